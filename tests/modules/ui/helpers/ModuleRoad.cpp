/*
 * Drives the application's windows mostly with simulated mouse and key input, so a test goes
 * through the same widgets a user does. Helpers look up live widgets by object name, title, key or
 * type, act on them, let pending events run, and report failure through false, nullptr or -1
 * instead of asserting. The usual path runs from a command page through an icon to a list window,
 * a record row and then a record editor. Editors are answered by callbacks queued in
 * EditorAnswers, which has to exist, with its answers queued, before the step that opens the
 * editor.
 */
#include "modules/ui/helpers/ModuleRoad.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/ui/ModalDialog.h"
#include "doclist/ListMenus.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "shell/ui/frmMain.h"
#include "support/ui/GridTyping.h"

namespace modroad {

namespace {

QListWidget* PageList(QWidget* page, bool related) {
  return page ? page->findChild<QListWidget*>(related ? QStringLiteral("lstRelFunc") : QStringLiteral("lstNav")) : nullptr;
}

fields::ControlItem* Field(recordeditor::ui::dlgInputEx& editor, const QString& field) {
  return editor.Items().GetItem(field);
}

// Keys for ASCII text; Chinese comes in through the input method, as a
// committed string.
void TypeText(QWidget* box, const QString& text) {
  // One character outside ASCII sends the whole text as a single commit: "A201" is typed key by
  // key, "A空" is not. Empty text counts as ASCII and sends no key.
  bool ascii = true;
  for (const QChar c : text) ascii = ascii && c.unicode() < 128;
  if (ascii) {
    QTest::keyClicks(box, text);
    return;
  }
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QCoreApplication::sendEvent(box, &typed);
}

}  // namespace

QWidget* ShownPage(const QString& caption) {
  QWidget* found = nullptr;
  // allWidgets() also lists hidden widgets, hence the visibility test. The loop does not stop at a
  // match, so the last one visited is returned.
  for (QWidget* w : QApplication::allWidgets())
    if (w->objectName() == QStringLiteral("dlgCommand") && w->isVisible() && w->windowTitle() == caption) found = w;
  return found;
}

QWidget* OpenPage(int command, const QString& caption) {
  shell::frmMain::Instance()->Execute(command, caption);
  QApplication::processEvents();
  return ShownPage(caption);
}

bool ClickIcon(QWidget* page, const QString& key, bool related) {
  QListWidget* list = PageList(page, related);
  if (!list) return false;
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* item = list->item(i);
    if (item->data(Qt::UserRole).toString() != key) continue;
    // visualItemRect is in viewport coordinates, so an icon scrolled out of sight would have its
    // centre outside the clickable area. The click goes to the viewport for the same reason.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QApplication::processEvents();
    return true;
  }
  return false;
}

doclist::frmDocument* ListOf(int softOrType) {
  doclist::frmDocument* found = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* l = qobject_cast<doclist::frmDocument*>(w); l && l->isVisible() && l->SoftID() == softOrType) found = l;
  return found;
}

// The scan starts below the fixed rows so that a heading cannot match, and clicks the first row
// whose text equals the code. An unknown column key gives false before any click.
bool ClickRecord(doclist::frmDocument& list, const QString& code, const QString& codeKey) {
  list.LoadMainGrid({});
  grid::FlexGrid* g = list.GetActiveGrid();
  const int col = g->ColIndex(codeKey);
  if (col < 0) return false;
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (g->TextMatrix(r, col) == code) return testsupport::ClickCell(*g, r, col);
  return false;
}

bool DoubleClickRecord(doclist::frmDocument& list, const QString& code, const QString& codeKey) {
  if (!ClickRecord(list, code, codeKey)) return false;
  grid::FlexGrid* g = list.GetActiveGrid();
  // The row is the one ClickRecord's click has just made current, so the code is not searched for
  // a second time.
  const bool ok = testsupport::DoubleClickCell(*g, g->Row(), g->ColIndex(codeKey));
  QApplication::processEvents();
  return ok;
}

void CloseList(doclist::frmDocument* list) {
  if (!list) return;
  QWidget* frame = list->parentWidget();
  while (frame && !qobject_cast<QMdiSubWindow*>(frame)) frame = frame->parentWidget();
  // Without an MDI frame the list either floats in its own window, which is closed, or sits inside
  // the main window. In the latter case only the list itself is closed, since window() would be
  // the main window.
  if (frame) frame->close();
  else if (list->window() != shell::frmMain::Instance()) list->window()->close();  // a floating list
  else list->close();
  QApplication::processEvents();
}

bool ClickTab(doclist::frmDocument& list, const QString& caption) {
  QTabBar* bar = list.PropTabBar();
  if (!bar) return false;
  // Gives 1 when the click made the tab current, 0 when the tab was clicked but did not become
  // current, and -1 when no visible tab has that text. Only -1 lets the search go on to the first
  // row.
  const auto clickIn = [](QTabBar* strip, const QString& text) -> int {
    for (int i = 0; i < strip->count(); ++i) {
      if (strip->tabText(i) != text || !strip->isTabVisible(i)) continue;
      QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(i).center());
      QApplication::processEvents();
      return strip->currentIndex() == i ? 1 : 0;
    }
    return -1;
  };
  if (const int found = clickIn(bar, caption); found >= 0) return found == 1;
  // A list with a first tab row: the tab sits in one of its sets.
  QTabBar* first = list.PropTabBarM();
  if (!first || !first->isVisible()) return false;
  // Choosing a first-row tab can change what the property bar shows, so the caption is looked up
  // again after each one. If it is in the second set, the lookups give -1, -1 and then 1. When
  // nothing is found, the last set chosen stays selected.
  for (int i = 0; i < first->count(); ++i) {
    if (first->tabText(i).isEmpty() || clickIn(first, first->tabText(i)) != 1) continue;
    if (const int found = clickIn(bar, caption); found >= 0) return found == 1;
  }
  return false;
}

namespace {

// The key is the action's object name, not its caption. A hidden or disabled button gives false,
// because a click on it would do nothing and still look like success.
bool ClickBarAction(QToolBar* bar, const QString& key) {
  QAction* a = bar ? bar->findChild<QAction*>(key) : nullptr;
  QWidget* button = a ? bar->widgetForAction(a) : nullptr;
  if (!button || !button->isVisible() || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  return true;
}

}  // namespace

// The code is looked for in ClickRecord's default column. A list that opened but lacks the record
// stays open even though nullptr comes back.
doclist::frmDocument* ListOnRecord(const QString& key, bool related, int softOrType, const QString& code) {
  QWidget* page = OpenPage(1826, QStringLiteral("物资管理"));
  if (!page || !ClickIcon(page, key, related)) return nullptr;
  doclist::frmDocument* list = ListOf(softOrType);
  return list && ClickRecord(*list, code) ? list : nullptr;
}

bool ClickPropButton(doclist::frmDocument& list, const QString& key) {
  return ClickBarAction(list.findChild<QToolBar*>(QStringLiteral("tbrPropEx")), key);
}

bool ClickListButton(doclist::frmDocument& list, const QString& key) { return ClickBarAction(list.TopToolbar(1), key); }

// The menu is built anew for the call and never popped up; its action is triggered directly. True
// means an enabled entry was triggered, not that its command succeeded: the command may merely
// have shown a message.
bool ClickRecordMenu(doclist::frmDocument& list, const QString& caption) {
  std::unique_ptr<QMenu> menu(list.BuildPopupMenu(doclist::ListMenuKind::Record));
  if (!menu) return false;
  for (QAction* a : menu->actions())
    if (a->text() == caption && a->isEnabled()) {
      a->trigger();
      QApplication::processEvents();
      return true;
    }
  return false;
}

int PropRow(doclist::frmDocument& list, const QString& key, const QString& text) {
  grid::FlexGrid* g = list.PropGrid();
  const int col = g ? g->ColIndex(key) : -1;
  if (col < 0) return -1;
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (g->TextMatrix(r, col) == text) return r;
  return -1;
}

namespace {

// Types `text` over what the form box holds.
bool TypeInto(fields::ControlItem* item, const QString& text) {
  // A plain text box comes first, then the line edit of a combo, which is null unless the combo is
  // editable, and last the multi-line box.
  if (!item) return false;
  QLineEdit* box = item->txtBox;
  if (!box && item->cmbBox) box = item->cmbBox->lineEdit();
  if (box) {
    if (!box->isEnabled() || box->isReadOnly()) return false;
    box->setFocus();
    box->selectAll();
    // Clears the old value separately, because empty text sends no key that would replace the
    // selection.
    QTest::keyClick(box, Qt::Key_Delete);
    TypeText(box, text);
    // Comparing afterwards catches input the box altered or refused, such as text cut by a length
    // limit.
    return box->text() == text;
  }
  if (QPlainTextEdit* memo = item->txtBoxMul) {
    memo->setFocus();
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Delete);
    TypeText(memo, text);
    return memo->toPlainText() == text;
  }
  return false;
}

}  // namespace

bool TypeField(recordeditor::ui::dlgInputEx& editor, const QString& field, const QString& text) {
  return TypeInto(Field(editor, field), text);
}

bool TypeFormField(doclist::frmDocument& list, const QString& field, const QString& text) {
  return list.RecordForm() && TypeInto(list.RecordForm()->GetItem(field), text);
}

bool ChooseField(recordeditor::ui::dlgInputEx& editor, const QString& field, const QString& text) {
  fields::ControlItem* item = Field(editor, field);
  QComboBox* combo = item ? item->cmbBox.data() : nullptr;
  if (!combo || !combo->isEnabled()) return false;
  // Entering the box loads its list; then the arrow keys step to the entry.
  combo->setFocus();
  QApplication::processEvents();
  const int wanted = combo->findText(text);
  if (wanted < 0) return false;
  // Steps one entry per key, so going from index 0 to 2 takes two Down presses and passes through
  // entry 1. If the box already stands on the entry no key is sent, and the field's own text must
  // then agree with it.
  if (combo->currentIndex() > wanted)
    while (combo->currentIndex() > wanted) QTest::keyClick(combo, Qt::Key_Up);
  else if (combo->currentIndex() < wanted)
    while (combo->currentIndex() < wanted) QTest::keyClick(combo, Qt::Key_Down);
  else if (combo->currentIndex() == wanted && item->Text() != text)
    return false;
  return combo->currentText() == text;
}

bool TickField(recordeditor::ui::dlgInputEx& editor, const QString& field, bool on) {
  fields::ControlItem* item = Field(editor, field);
  QCheckBox* box = item ? item->chkBox.data() : nullptr;
  if (!box || !box->isEnabled()) return false;
  // A click toggles, so it is sent only when the state differs. It lands near the left edge
  // because a check box wider than its label ignores clicks in the empty space to the right.
  if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
  return box->isChecked() == on;
}

// A field the editor lacks reads as an empty string, just like an empty box.
QString FieldText(recordeditor::ui::dlgInputEx& editor, const QString& field) {
  fields::ControlItem* item = Field(editor, field);
  return item ? item->Text() : QString();
}

bool FieldEnabled(recordeditor::ui::dlgInputEx& editor, const QString& field) {
  fields::ControlItem* item = Field(editor, field);
  return item && item->mCtrl && item->mCtrl->isEnabled();
}

bool ClickDetailButton(recordeditor::ui::dlgInputEx& editor, const QString& key) {
  QToolBar* bar = editor.DetailToolBar();
  QAction* a = bar ? bar->findChild<QAction*>(key) : nullptr;
  QWidget* button = a ? bar->widgetForAction(a) : nullptr;
  if (!button || !button->isEnabled()) return false;
  QTest::mouseClick(button, Qt::LeftButton);
  QApplication::processEvents();
  return true;
}

// True means the click was sent; the editor may still refuse to save and stay open.
bool PressOK(recordeditor::ui::dlgInputEx& editor) {
  auto* ok = editor.findChild<QAbstractButton*>(QStringLiteral("OK"));
  if (!ok || !ok->isEnabled()) return false;
  QTest::mouseClick(ok, Qt::LeftButton);
  QApplication::processEvents();
  return true;
}

// Receives the modal dialogs while an EditorAnswers lives. The lambda keeps a plain pointer to its
// owner, so the owner must stay at the same address.
struct EditorAnswers::Scope {
  explicit Scope(EditorAnswers* owner)
      : handler([owner](QDialog& d) {
          auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
          if (!editor) {
            if (owner->others_) owner->others_(d);
            return;
          }
          ++owner->shown_;
          // An editor beyond the queued answers is still counted, so shown() can prove that no
          // further form opened: three answered editors and a refused fourth attempt leave it at
          // 3.
          if (owner->queue_.isEmpty()) return;
          // The answer leaves the queue before it runs, so an editor opened from within it gets
          // the next answer.
          const Fill fill = owner->queue_.takeFirst();
          fill(*editor);
        }) {}
  core::Modal::ScopedHandler handler;
};

EditorAnswers::EditorAnswers() : scope_(new Scope(this)) {}
// Deleting here, where Scope is a complete type, removes the handler before the queue it reads is
// destroyed.
EditorAnswers::~EditorAnswers() { delete scope_; }
void EditorAnswers::then(Fill fill) { queue_.append(std::move(fill)); }
bool EditorAnswers::allUsed() const { return queue_.isEmpty(); }

// The image format follows the suffix of the name; engine 1 turns "a.png" into "pg-a.png", so the
// two engines' pictures do not overwrite each other.
bool Shot(QWidget& window, const QString& name, int engine) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts/modules");
  QDir().mkpath(dir);
  return window.grab().save(dir + QLatin1Char('/') + (engine == 1 ? QStringLiteral("pg-") : QString()) + name);
}

}  // namespace modroad
