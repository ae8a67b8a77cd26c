/*
 * Carries out cut, copy and paste on the focused control, and also keeps short recent-entry lists
 * and resets the inputs of a form. CommandTarget first raises a focus widget inside a grid to the
 * grid itself; EditCut, EditPaste and EditCopy then go through Command, which picks the handling
 * by control type. Cut and copy share the system clipboard and empty it before storing, so a
 * command without a selection does not leave older content behind.
 */
#include "fields/ui/mdlControlHelpers.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "grid/ui/FlexGrid.h"
#include "platform/Clock.h"

namespace fields::mdlControl {

namespace {

enum class Op { Cut, Paste, Copy };

QClipboard* Clip() { return QGuiApplication::clipboard(); }

// The open cell editor takes the command as its own key stroke.
void SendEditKey(QWidget* editor, Op op) {
  const int key = op == Op::Cut ? Qt::Key_X : op == Op::Paste ? Qt::Key_V : Qt::Key_C;
  // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
  QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
  QCoreApplication::sendEvent(editor, &press);
}

// Stores the text in the current cell through the grid's own editing, so
// read-only columns and cell checks apply.
void EditCurrentCell(grid::FlexGrid& g, const QString& text) {
  // The position is noted first and selected again at the end, because finishing an edit may move
  // the current cell. If the grid refuses to open the editor, the text is dropped.
  const int r = g.Row();
  const int c = g.Col();
  g.EditCell();
  if (g.IsEditing()) {
    g.setEditText(text);
    g.FinishEditing(true);
  }
  if (r >= 0 && c >= 0) g.Select(r, c);
}

void GridCommand(grid::FlexGrid& g, Op op) {
  if (op != Op::Paste) Clip()->clear();
  // With header rows only there is no cell to act on.
  if (g.Rows() <= g.FixedRows()) return;
  // While a cell is being edited the command belongs to its editor; if the focus lies outside the
  // grid, nothing is done.
  if (g.IsEditing()) {
    QWidget* focus = QApplication::focusWidget();
    if (focus && g.isAncestorOf(focus)) SendEditKey(focus, op);
    return;
  }
  const int r = g.Row();
  const int c = g.Col();
  if (r < 0 || c < 0) return;
  switch (op) {
    case Op::Cut:
      // Copied before the cell is emptied. In a read-only column the text still reaches the
      // clipboard while the cell keeps it.
      Clip()->setText(g.TextMatrix(r, c));
      EditCurrentCell(g, QString());
      break;
    case Op::Paste: EditCurrentCell(g, Clip()->text()); break;
    case Op::Copy: Clip()->setText(g.TextMatrix(r, c)); break;
  }
}

void LineCommand(QLineEdit& e, Op op) {
  // Text of a field with masked echo must not reach the clipboard. Cut and copy then only empty
  // the clipboard, and the field keeps its text.
  const bool secret = e.echoMode() != QLineEdit::Normal;
  switch (op) {
    case Op::Cut:
      if (e.isReadOnly()) return;
      Clip()->clear();
      if (secret) return;
      Clip()->setText(e.selectedText());
      if (e.hasSelectedText()) e.del();
      break;
    case Op::Paste:
      if (!e.isReadOnly()) e.paste();
      break;
    case Op::Copy:
      Clip()->clear();
      if (!secret) Clip()->setText(e.selectedText());
      break;
  }
}

template <class Edit>
void MultiLineCommand(Edit& e, Op op) {
  switch (op) {
    case Op::Cut:
      if (e.isReadOnly()) return;
      // The edit's own cut does nothing without a selection, so clearing first gives the same
      // empty clipboard as a single-line box.
      Clip()->clear();
      e.cut();
      break;
    case Op::Paste:
      if (!e.isReadOnly()) e.paste();
      break;
    case Op::Copy:
      Clip()->clear();
      e.copy();
      break;
  }
}

void Command(QWidget* control, Op op) {
  if (!control) return;
  if (auto* g = qobject_cast<grid::FlexGrid*>(control)) return GridCommand(*g, op);
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // A combo that is not editable has no line edit and ignores the commands.
    if (combo->lineEdit()) LineCommand(*combo->lineEdit(), op);
    return;
  }
  if (auto* e = qobject_cast<QLineEdit*>(control)) return LineCommand(*e, op);
  if (auto* e = qobject_cast<QPlainTextEdit*>(control)) return MultiLineCommand(*e, op);
  if (auto* e = qobject_cast<QTextEdit*>(control)) return MultiLineCommand(*e, op);
  // A control of another module (the report control) that offers the commands.
  const char* method = op == Op::Cut ? "OnCut" : op == Op::Paste ? "OnPaste" : "OnCopy";
  // Found by its signature without arguments, such as "OnCut()", so the control must expose it as
  // a slot or invokable method. One without it is skipped quietly.
  if (control->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0)
    QMetaObject::invokeMethod(control, method, Qt::DirectConnection);
}

// Starts at the parent, so a combo or date box does not count as inside itself, while its inner
// line edit does.
bool InsideListOrSpin(const QWidget* w) {
  for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
        qobject_cast<const QAbstractItemView*>(p))
      return true;
  }
  return false;
}

}  // namespace

int AddToComboBoxList(QComboBox* combo, const QString& text) {
  if (!combo) return -1;
  // MatchFixedString ignores case, so "abc" finds a held "ABC". The held entry keeps its place and
  // its index is returned.
  const int held = combo->findText(text, Qt::MatchFixedString);
  if (held >= 0) return held;
  combo->insertItem(0, text);
  // One entry goes per addition, also from a list that others filled longer.
  if (combo->count() >= 9) combo->removeItem(8);
  return 0;
}

void ClearFormCtrls(QWidget* form) {
  if (!form) return;
  for (QWidget* w : form->findChildren<QWidget*>()) {
    // Without this the inner line edits of combos, spin boxes and date boxes would be cleared too,
    // including that of a date just set.
    if (InsideListOrSpin(w)) continue;
    if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
      d->setDateTime(platform::Now());
      continue;
    }
    // Text boxes only; rich texts and lists keep what they hold.
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->clear();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->clear();
  }
}

// A focused cell editor sits inside its grid, so walking up the parents finds the grid. Outside a
// grid the focus widget itself is returned, null included.
QWidget* CommandTarget(QWidget* focus) {
  for (QWidget* w = focus; w; w = w->parentWidget())
    if (auto* g = qobject_cast<grid::FlexGrid*>(w)) return g;
  return focus;
}

void EditCut(QWidget* control) { Command(control, Op::Cut); }
void EditPaste(QWidget* control) { Command(control, Op::Paste); }
void EditCopy(QWidget* control) { Command(control, Op::Copy); }

}  // namespace fields::mdlControl
