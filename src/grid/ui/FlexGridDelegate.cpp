/*
 * Paints the grid's cells and runs their editors, taking data from the grid's model and leaving
 * each decision about an edit to the grid. Painting sends fixed columns to their own painter,
 * draws plain cells in one style call, and builds outline and Boolean cells in layers. An edit
 * passes through createEditor, which reports the widget to the grid, then setEditorData, and on
 * commit setModelData, which hands the text to commitEdit. The key filter sets flags on the grid
 * before it closes an editor, because the grid reads them while the close is handled.
 */
#include "grid/ui/FlexGridDelegate.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "grid/CellText.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FixedCellPainter.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexTableView.h"
#include "platform/Clock.h"

namespace grid {

namespace {

QIcon EllipsisIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QApplication::palette().color(QPalette::ButtonText));
  p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("…"));
  return QIcon(pm);
}

// The horizontal stroke is there in both states and the vertical one is added when collapsed,
// giving a minus or a plus. The frame is drawn one pixel smaller because drawRect with a thin pen
// reaches one pixel past the rectangle's width and height.
void DrawOutlineBox(QPainter* p, const QRect& box, bool collapsed, const QPalette& pal) {
  p->save();
  p->fillRect(box, pal.color(QPalette::Base));
  p->setPen(pal.color(QPalette::Dark));
  p->drawRect(box.adjusted(0, 0, -1, -1));
  p->setPen(pal.color(QPalette::Text));
  const int cy = box.top() + box.height() / 2, cx = box.left() + box.width() / 2;
  p->drawLine(box.left() + 2, cy, box.right() - 2, cy);
  if (collapsed) p->drawLine(cx, box.top() + 2, cx, box.bottom() - 2);
  p->restore();
}

}  // namespace

// The grid is also the QObject parent, so it owns the delegate and grid_ stays valid for the
// delegate's life.
FlexGridDelegate::FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const FlexGridModel& m = *grid_->model();
  const int r = m.GridRow(index), c = index.column();
  const QWidget* w = opt.widget;
  QStyle* style = w ? w->style() : QApplication::style();

  // Fixed columns leave here, so the bold, check box, outline and button steps below never apply
  // to them. General alignment is turned into left-centre before the painter sees it.
  if (c < m.FixedCols()) {
    FixedCellLook look;
    look.text = m.DisplayText(r, c);
    const int a = m.ColAlignment(c);
    look.alignment = a == AlignGeneral ? AlignLeftCenter : a;
    look.wordWrap = grid_->WordWrap();
    PaintFixedCell(*painter, opt.rect, m, r, c, look, opt.palette, opt.font);
    return;
  }
  // A subtotal row is bold by itself only while no outline bar is shown; with a bar, the cell's
  // own bold setting decides.
  if (m.Cell(CellFontBold, r, c, r, c).toBool() || (m.IsSubtotal(r) && m.OutlineBar() == OutlineBarNone))
    opt.font.setBold(true);
  if (grid_->WordWrap()) opt.features |= QStyleOptionViewItem::WrapText;
  // CellChecked 1 gives a ticked box, 2 an empty one, and other values none. Boolean columns are
  // forced to 0 because their box is drawn further down from the cell text; otherwise a cell could
  // get two.
  const int boxState = m.ColDataType(c) == TypeBoolean ? 0 : m.Cell(CellChecked, r, c, r, c).toInt();
  if (boxState == 1 || boxState == 2) {
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = boxState == 1 ? Qt::Checked : Qt::Unchecked;
  }

  const bool outline = m.OutlineBar() != OutlineBarNone && c == m.OutlineCol();
  const bool boolean = m.ColDataType(c) == TypeBoolean;
  if (!outline && !boolean) {
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  } else {
    // First layer: the full cell's background, selection and focus frame without content. The tree
    // box and the indented content go on top, so this call has to come before them.
    QStyleOptionViewItem bg = opt;
    bg.text.clear();
    bg.icon = QIcon();
    bg.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration |
                     QStyleOptionViewItem::HasCheckIndicator);
    style->drawControl(QStyle::CE_ItemViewItem, &bg, painter, w);
    QRect content = opt.rect;
    if (outline) {
      const int level = m.NodeLevel(r);
      if (m.NodeChildren(r) > 0)
        DrawOutlineBox(painter, FlexTableView::OutlineBoxRect(opt.rect, level), m.IsCollapsed(r) == OutlineCollapsed,
                       opt.palette);
      // The clamp keeps a narrow column from producing an inverted rectangle: with left 100, right
      // 119 and an indent of 32, content starts at 119 instead of 132.
      content.setLeft(std::min(opt.rect.right(), opt.rect.left() + FlexTableView::OutlineIndent(level)));
    }
    if (boolean && !m.TextMatrix(r, c).isEmpty()) {  // an empty cell has no value to show
      const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, &opt, w);
      QStyleOptionViewItem chk = opt;
      chk.rect = FlexTableView::CheckBoxRect(content, opt.displayAlignment, size);
      // Text that TextBool cannot read shows as an unticked box. The focus flag is removed since
      // the background layer has already drawn the frame.
      const bool on = TextBool(m.TextMatrix(r, c)).value_or(false);
      chk.state = (chk.state & ~QStyle::State_HasFocus) | (on ? QStyle::State_On : QStyle::State_Off);
      style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &chk, painter, w);
    } else if (!boolean) {
      // Text, icon and any CellChecked box are drawn in the indented area. The brush and focus
      // flag are cleared so that neither is painted a second time inside the smaller rectangle.
      QStyleOptionViewItem fg = opt;
      fg.rect = content;
      fg.backgroundBrush = Qt::NoBrush;
      fg.state &= ~QStyle::State_HasFocus;
      style->drawControl(QStyle::CE_ItemViewItem, &fg, painter, w);
    }
  }

  // The button is painted just for the current cell when it can be typed in. It is left out while
  // an editor is open, as the line edit then carries its own ellipsis action.
  if (m.ColCombo(c).isButton() && grid_->CanType(r, c) && r == grid_->Row() && c == grid_->Col() &&
      !grid_->IsEditing()) {
    QStyleOptionButton b;
    b.rect = FlexTableView::CellButtonRect(opt.rect);
    b.text = QStringLiteral("…");
    b.state = QStyle::State_Enabled | QStyle::State_Raised;
    b.palette = opt.palette;
    style->drawControl(QStyle::CE_PushButton, &b, painter, w);
  }
}

// The column's list is tested before its data type, so a date column with a drop-down list gets
// the list and not the date box. editorOpened is called before returning, so the grid already
// knows the editor when the view asks for it to be filled.
QWidget* FlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const FlexGridModel& m = *grid_->model();
  const int r = m.GridRow(index), c = index.column();
  const ComboList& list = m.ColCombo(c);
  QWidget* editor = nullptr;
  if (list.isButton()) {
    auto* le = new QLineEdit(parent);
    le->setFrame(false);
    QAction* act = le->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
    FlexGrid* g = grid_;
    connect(act, &QAction::triggered, g, [g, r, c] { g->clickCellButton(r, c); });
    editor = le;
  } else if (!list.isEmpty()) {
    auto* cb = new QComboBox(parent);
    cb->setEditable(list.acceptsTyping());
    cb->setMaxVisibleItems(20);
    // The shown text and the stored code travel together: EditorText later reads the code back
    // from the item data.
    for (const ComboList::Item& it : list.items()) cb->addItem(it.text, it.stored);
    editor = cb;
  } else if (m.ColDataType(c) == TypeDate) {
    auto* de = new QDateEdit(parent);
    de->setCalendarPopup(true);
    de->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    editor = de;
  } else {
    auto* le = new QLineEdit(parent);
    le->setFrame(false);
    editor = le;
  }
  grid_->editorOpened(editor, r, c);
  return editor;
}

QString FlexGridDelegate::EditorText(QWidget* editor, const ComboList& list, const QString& current) {
  if (auto* cb = qobject_cast<QComboBox*>(editor)) {
    const QString text = cb->currentText();
    const int i = cb->currentIndex();
    // In an editable box the index can still point at the old item after the user has typed
    // something else, so the text must match too. With item "Red" stored as "1" and "Blue" typed,
    // the list is asked for "Blue", and the cell's current text is kept if it has no answer.
    if (i >= 0 && cb->itemText(i) == text) return cb->itemData(i).toString();
    return list.storedFor(text).value_or(current);
  }
  if (auto* de = qobject_cast<QDateEdit*>(editor)) return de->date().toString(QStringLiteral("yyyy-MM-dd"));
  if (auto* le = qobject_cast<QLineEdit*>(editor)) return le->text();
  return current;
}

void FlexGridDelegate::SetEditorText(QWidget* editor, const ComboList& list, const QString& stored) {
  if (auto* cb = qobject_cast<QComboBox*>(editor)) {
    // The index is valid for the box because createEditor added the items in list order. For a
    // code not in the list the selection is cleared, and an editable box shows the raw code
    // instead.
    const int i = list.indexOfStored(stored);
    cb->setCurrentIndex(i);
    if (i < 0 && cb->isEditable()) cb->setEditText(stored);
  } else if (auto* de = qobject_cast<QDateEdit*>(editor)) {
    const QDateTime dt = ParseCellDateTime(stored);
    de->setDate(dt.isValid() ? dt.date() : platform::Today());
  } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
    le->setText(stored);
  }
}

void FlexGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const FlexGridModel& m = *grid_->model();
  SetEditorText(editor, m.ColCombo(index.column()), m.TextMatrix(m.GridRow(index), index.column()));
}

void FlexGridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  const FlexGridModel& m = *grid_->model();
  const int r = m.GridRow(index), c = index.column();
  // The cell's present text is passed as the fallback, so an entry that cannot be stored reaches
  // commitEdit as an unchanged value.
  grid_->commitEdit(r, c, EditorText(editor, m.ColCombo(c), m.TextMatrix(r, c)));
}

void FlexGridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QStyledItemDelegate::updateEditorGeometry(editor, option, index);
  const FlexGridModel& m = *grid_->model();
  // In the outline column the editor starts after the indent, with the same clamp as paint, so
  // that it lines up with the content and leaves the tree box visible.
  if (m.OutlineBar() != OutlineBarNone && index.column() == m.OutlineCol()) {
    QRect g = option.rect;
    g.setLeft(std::min(g.right(), g.left() + FlexTableView::OutlineIndent(m.NodeLevel(m.GridRow(index)))));
    editor->setGeometry(g);
  }
}

void FlexGridDelegate::commitAndClose(QWidget* editor) {
  // The commit must come first: it leads to commitEdit, which sets the flags that editorClosed
  // uses to tell an accepted edit from a refused one.
  Q_EMIT commitData(editor);
  Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FlexGridDelegate::revertAndClose(QWidget* editor) {
  // No commit is sent, and editorClosed takes this hint as a cancelled edit.
  Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool FlexGridDelegate::eventFilter(QObject* object, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* ke = static_cast<QKeyEvent*>(event);
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
      // Set before closing because editorClosed reads and clears it, then performs the Enter move
      // if the edit was accepted. storedByKey_ is true just while the commit and close run.
      grid_->enterAfterEdit_ = true;
      grid_->storedByKey_ = true;
      commitAndClose(editor);
      grid_->storedByKey_ = false;
      return true;
    }
    if (editor && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab)) {
      grid_->storedByKey_ = true;
      // The base class commits and closes with a next or previous hint, which editorClosed turns
      // into the move to another cell.
      const bool done = QStyledItemDelegate::eventFilter(object, event);
      grid_->storedByKey_ = false;
      return done;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace grid
