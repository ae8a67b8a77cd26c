/*
 * Edits a report template as a table. SheetModel presents a Sheet to Qt and writes typed text or
 * formulas back, CellDelegate paints borders, marks and pictures, and SheetDesigner keeps sizes,
 * merged blocks and selection in step with the sheet. Typed changes and dragged sizes go straight
 * into the sheet and end in sheetEdited. Code that changes the sheet directly has to call
 * Refresh() afterwards. The sheet is held by plain pointer and must outlive its use here; its rows
 * and columns count from 1, Qt's from 0.
 */
#include "reports/ui/SheetDesigner.h"

#include <QApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "reports/templates/Chart.h"
#include "reports/templates/LedgerCell.h"

namespace reports::ui {

namespace {

// Tints for the detail zone and the header rows, seen only where a cell has no fill of its own.
const QColor kZoneColor(255, 250, 215);
const QColor kHeaderRowsColor(228, 238, 250);

QPen penOf(const BorderLine& b) {
  QPen pen(QColor::fromRgba(b.color));
  switch (b.style) {
    case LineStyle::Medium: pen.setWidth(2); break;
    case LineStyle::Thick: pen.setWidth(3); break;
    case LineStyle::Dot: pen.setStyle(Qt::DotLine); break;
    case LineStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case LineStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case LineStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  return pen;
}

// Draws the cell as Qt does, then its border lines and a corner mark for
// cells that carry user values.
class CellDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* model = qobject_cast<const SheetModel*>(index.model());
    // An index of another model, or a model without a sheet, is drawn the plain Qt way.
    if (!model || !model->sheet()) return QStyledItemDelegate::paint(p, option, index);
    const Sheet& s = *model->sheet();
    const int r = index.row() + 1, c = index.column() + 1;
    const CellStyle& st = s.Style(r, c);
    // Account-book cells: the place lines, and the names or digits in place of the text.
    const std::optional<double> amount = st.kind == CellKind::Finance && s.Formula(r, c).isEmpty()
                                             ? ParseShownNumber(s.Text(r, c))
                                             : std::nullopt;
    if (st.kind == CellKind::FinanceHead || amount) {
      // Only the text is taken out of the option, so background and selection are still drawn by
      // the style before the ledger lines go on top.
      QStyleOptionViewItem blank = option;
      initStyleOption(&blank, index);
      blank.text.clear();
      const QWidget* view = option.widget;
      (view ? view->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &blank, p, view);
    } else {
      QStyledItemDelegate::paint(p, option, index);
    }
    if (st.kind != CellKind::Normal)
      PaintLedgerCell(*p, QRectF(option.rect), st.kind, index.data(Qt::FontRole).value<QFont>(),
                      QColor::fromRgba(st.textColor), amount);
    const QRect rect = option.rect.adjusted(0, 0, -1, -1);
    // The view paints all cells with the same painter, so pen and brush changes must not carry
    // over to the next one.
    p->save();
    // The sheet's light grid, then the border lines on the cell edges; a
    // line two cells share is drawn once, by the cell above or to the left.
    p->setPen(QColor(215, 215, 215));
    p->drawLine(rect.topRight(), rect.bottomRight());
    p->drawLine(rect.bottomLeft(), rect.bottomRight());
    auto line = [&](const BorderLine& b, QPoint a, QPoint z) {
      if (b.style == LineStyle::None) return;
      p->setPen(penOf(b));
      p->drawLine(a, z);
    };
    const CellRange m = s.MergedRange(r, c);
    // The upper neighbour's bottom line wins: if B1 has a bottom line and B2 a top line, only B1's
    // is drawn. The left edge below follows the same rule with the right line of the cell before
    // it.
    if (r == 1 || s.Style(r - 1, c).borders[kBottom].style == LineStyle::None)
      line(st.borders[kTop], rect.topLeft(), rect.topRight());
    if (c == 1 || s.Style(r, c - 1).borders[kRight].style == LineStyle::None)
      line(st.borders[kLeft], rect.topLeft(), rect.bottomLeft());
    // Qt paints a merged block once, through its top left cell, so the far edges come from the
    // block's last row and column. For B2:D4 the bottom line is taken from B4 and the right line
    // from D2.
    line(s.Style(m.r2, c).borders[kBottom], rect.bottomLeft(), rect.bottomRight());
    line(s.Style(r, m.c2).borders[kRight], rect.topRight(), rect.bottomRight());
    if (st.diagonal == Diagonal::Down) p->setPen(Qt::black), p->drawLine(rect.topLeft(), rect.bottomRight());
    if (st.diagonal == Diagonal::Up) p->setPen(Qt::black), p->drawLine(rect.bottomLeft(), rect.topRight());
    const Cell& cell = s.At(r, c);
    if (cell.userNumber != 0 || !cell.userString.isEmpty()) {
      QPolygon mark;
      mark << rect.topRight() << rect.topRight() + QPoint(-6, 0) << rect.topRight() + QPoint(0, 6);
      p->setPen(Qt::NoPen);
      p->setBrush(QColor(200, 40, 40));
      p->drawPolygon(mark);
    }
    if (cell.picture && !cell.picture->image.isNull()) {
      // Fits the picture into the cell less a small margin and keeps its proportions: 200 x 100 in
      // a free area of 80 x 20 is drawn as 40 x 20, centred.
      QSize size = cell.picture->image.size().scaled(rect.size() - QSize(2, 2), Qt::KeepAspectRatio);
      p->drawImage(QRect(rect.center() - QPoint(size.width() / 2, size.height() / 2), size), cell.picture->image);
    }
    p->restore();
  }
};

}  // namespace

// The pointer changes between the two reset calls, so views drop their old indexes before they see
// the new size. Null is allowed and gives an empty table.
void SheetModel::SetSheet(Sheet* sheet) {
  beginResetModel();
  sheet_ = sheet;
  endResetModel();
}

// A full reset, as there is no telling what changed in the sheet. It also clears the view's
// current cell and selection, which SheetDesigner::Refresh() restores.
void SheetModel::Refresh() {
  beginResetModel();
  endResetModel();
}

// A table has no child rows, so a valid parent always gives 0.
int SheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() || !sheet_ ? 0 : sheet_->Rows(); }

int SheetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || !sheet_ ? 0 : sheet_->Cols();
}

// Every style role is answered from the cell's style, so the view needs no formatting of its own.
QVariant SheetModel::data(const QModelIndex& index, int role) const {
  if (!sheet_ || !index.isValid()) return {};
  const int r = index.row() + 1, c = index.column() + 1;
  const Cell& cell = sheet_->At(r, c);
  const CellStyle& st = sheet_->StyleById(cell.style);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      // A formula takes precedence over the text, both on display and in the editor, so editing a
      // formula cell starts from the formula.
      return cell.formula.isEmpty() ? cell.text : cell.formula;
    case Qt::FontRole: {
      QFont f(st.fontName.isEmpty() ? sheet_->DefaultFont() : st.fontName);
      f.setPointSizeF(st.fontSize);
      f.setBold(st.bold);
      f.setItalic(st.italic);
      f.setUnderline(st.underline);
      return f;
    }
    case Qt::TextAlignmentRole: {
      int a = st.hAlign == HAlign::Center ? Qt::AlignHCenter : st.hAlign == HAlign::Right ? Qt::AlignRight : Qt::AlignLeft;
      a |= st.vAlign == VAlign::Top ? Qt::AlignTop : st.vAlign == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
      return a;
    }
    case Qt::BackgroundRole:
      // The cell's own fill comes first, then the detail zone, then the header rows; a row in both
      // ranges gets the zone's tint.
      if (qAlpha(st.backColor) != 0) return QColor::fromRgba(st.backColor);
      if (sheet_->HasDetailZone() && r >= sheet_->DetailFirst() && r <= sheet_->DetailLast()) return kZoneColor;
      if (r <= sheet_->HeaderRows()) return kHeaderRowsColor;
      return {};
    case Qt::ForegroundRole:
      return QColor::fromRgba(st.textColor);
    case Qt::ToolTipRole: {
      QStringList tip;
      if (cell.userNumber != 0) tip << QStringLiteral("用户自定义数值：%1").arg(cell.userNumber);
      if (!cell.userString.isEmpty()) tip << QStringLiteral("用户自定义字符串：") + cell.userString;
      return tip.isEmpty() ? QVariant() : tip.join('\n');
    }
    default:
      return {};
  }
}

// Input starting with "=" is stored as a formula and empties the text; anything else is stored as
// text and empties the formula. Clearing the other side matters because data() would go on showing
// an old formula instead of the new text.
bool SheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!sheet_ || !index.isValid() || role != Qt::EditRole) return false;
  const int r = index.row() + 1, c = index.column() + 1;
  const QString text = value.toString();
  if (text.startsWith('=')) {
    sheet_->SetFormula(r, c, text);
    sheet_->SetText(r, c, QString());
  } else {
    sheet_->SetFormula(r, c, QString());
    sheet_->SetText(r, c, text);
  }
  emit dataChanged(index, index);
  emit edited();
  return true;
}

Qt::ItemFlags SheetModel::flags(const QModelIndex& index) const {
  // Every cell is editable, including those that hold formulas.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
  if (orientation == Qt::Horizontal) return ColumnLetters(section + 1);
  const int r = section + 1;
  // Rows of the detail zone are marked in the header: row 5 inside the zone reads "5 明细", outside
  // it just 5.
  if (sheet_ && sheet_->HasDetailZone() && r >= sheet_->DetailFirst() && r <= sheet_->DetailLast())
    return QStringLiteral("%1 明细").arg(r);
  return r;
}

// The model is set once here and only its sheet changes later, so the selection model and these
// connections last as long as the view.
SheetDesigner::SheetDesigner(QWidget* parent) : QTableView(parent), model_(new SheetModel(this)) {
  setObjectName(QStringLiteral("ExcelRpt"));
  setModel(model_);
  setItemDelegate(new CellDelegate(this));
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  horizontalHeader()->setDefaultSectionSize(Sheet::kDefaultColWidth);
  verticalHeader()->setDefaultSectionSize(Sheet::kDefaultRowHeight);
  verticalHeader()->setMinimumSectionSize(4);
  setWordWrap(true);
  setShowGrid(false);
  connect(model_, &SheetModel::edited, this, &SheetDesigner::sheetEdited);
  // A size equal to the sheet's is not an edit; only a real difference is stored and reported.
  // Section 0 is sheet column 1.
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (sheet() && sheet()->ColWidth(section + 1) != size) {
      sheet()->SetColWidth(section + 1, size);
      emit sheetEdited();
    }
  });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    if (sheet() && sheet()->RowHeight(section + 1) != size) {
      sheet()->SetRowHeight(section + 1, size);
      emit sheetEdited();
    }
  });
}

void SheetDesigner::SetSheet(Sheet* sheet) {
  model_->SetSheet(sheet);
  // SetSheet() may run many times on the same selection model; the unique connection keeps
  // currentCellChanged from being sent several times per move.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &SheetDesigner::currentCellChanged,
          Qt::UniqueConnection);
  applyLayout();
}

// Reads the current cell and selection before the model reset wipes them, then puts them back once
// sizes and spans are set.
void SheetDesigner::Refresh() {
  const int r = CurrentRow(), c = CurrentCol();
  const CellRange sel = Selection();
  model_->Refresh();
  applyLayout();
  if (r > 0 && c > 0) {
    SelectCell(r, c);
    // Setting the current cell leaves just that cell selected, so a larger range has to be
    // selected after it.
    if (!sel.IsSingle())
      selectionModel()->select(QItemSelection(model_->index(sel.r1 - 1, sel.c1 - 1), model_->index(sel.r2 - 1, sel.c2 - 1)),
                               QItemSelectionModel::ClearAndSelect);
  }
}

// Copies column widths, row heights and merged blocks from the sheet into the view. Old spans go
// first, as those of the previous state would otherwise remain, even when there is no sheet any
// more.
void SheetDesigner::applyLayout() {
  Sheet* s = sheet();
  clearSpans();
  if (!s) return;
  // The headers stay silent while sizes are loaded, so the resize handlers of the constructor do
  // not run for each section.
  const QSignalBlocker h(horizontalHeader()), v(verticalHeader());
  for (int c = 1; c <= s->Cols(); ++c) setColumnWidth(c - 1, s->ColWidth(c));
  for (int r = 1; r <= s->Rows(); ++r) setRowHeight(r - 1, s->RowHeight(r));
  for (const CellRange& m : s->Merges()) setSpan(m.r1 - 1, m.c1 - 1, m.Rows(), m.Cols());
}

// Returns the smallest rectangle around the selected cells: B2, C2, B3 and C3 give rows 2 to 3,
// columns 2 to 3. With nothing selected it is the current cell, or (1,1) without one, so callers
// always get a valid position.
CellRange SheetDesigner::Selection() const {
  const QModelIndexList picked = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
  if (picked.isEmpty()) return CellRange::Single(std::max(1, CurrentRow()), std::max(1, CurrentCol()));
  int r1 = INT_MAX, c1 = INT_MAX, r2 = 0, c2 = 0;
  for (const QModelIndex& i : picked) {
    r1 = std::min(r1, i.row() + 1);
    c1 = std::min(c1, i.column() + 1);
    r2 = std::max(r2, i.row() + 1);
    c2 = std::max(c2, i.column() + 1);
  }
  return {r1, c1, r2, c2};
}

// 0 means no current cell, as sheet rows and columns start at 1.
int SheetDesigner::CurrentRow() const { return currentIndex().isValid() ? currentIndex().row() + 1 : 0; }
int SheetDesigner::CurrentCol() const { return currentIndex().isValid() ? currentIndex().column() + 1 : 0; }

void SheetDesigner::SelectCell(int row, int col) {
  const QModelIndex i = model_->index(row - 1, col - 1);
  // The model returns an invalid index for a position outside the sheet, and the current cell then
  // stays where it is.
  if (i.isValid()) setCurrentIndex(i);
}

// Charts are painted after the table, so they lie over the cells they cover. They are drawn from
// the sheet on each paint and therefore follow changed values once the view repaints.
void SheetDesigner::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  const Sheet* s = sheet();
  if (!s || s->Charts().empty()) return;
  QPainter p(viewport());
  for (const SheetChart& chart : s->Charts()) {
    const QModelIndex first = model_->index(chart.place.r1 - 1, chart.place.c1 - 1);
    // A chart reaching past the sheet is cut to its last row and column: rows 5 to 30 on a sheet
    // of 20 rows end at 20. One that starts outside has no valid first cell and is skipped.
    const QModelIndex last = model_->index(std::min(chart.place.r2, s->Rows()) - 1, std::min(chart.place.c2, s->Cols()) - 1);
    if (!first.isValid() || !last.isValid()) continue;
    // visualRect() gives viewport coordinates, so the chart moves with scrolling.
    const QRect rect = visualRect(first).united(visualRect(last));
    if (rect.intersects(event->rect())) PaintChart(p, chart, ChartDataOf(*s, chart), rect);
  }
}

}  // namespace reports::ui
