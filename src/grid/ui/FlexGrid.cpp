// FlexGrid: construction, properties, current cell and the model -> view sync.

#include "grid/ui/FlexGrid.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QTimer>
#include <QVBoxLayout>

#include "grid/FlexMerge.h"
#include "grid/ui/FlexGridDelegate.h"
#include "grid/ui/FlexHeaderView.h"
#include "grid/ui/FlexTableView.h"

namespace grid {

// The model holds the grid's content and sizes, and its signals drive the sync methods that copy
// column widths, hidden rows, merges and selection into the Qt view. The flag syncing_ marks
// changes the grid makes itself, so that their echoes are not taken for user actions. Grid row
// numbers include the fixed rows, while the view's row 0 is the first data row; the conversions by
// FixedRows() below follow from that.
FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent) {
  model_ = new FlexGridModel(this);
  view_ = new FlexTableView(this);
  header_ = new FlexHeaderView(this);
  rowHeader_ = new FlexRowHeader(this);
  delegate_ = new FlexGridDelegate(this);
  view_->setHorizontalHeader(header_);
  view_->setVerticalHeader(rowHeader_);
  view_->setModel(model_);
  view_->setItemDelegate(delegate_);
  view_->setCornerButtonEnabled(false);
  header_->setSectionResizeMode(QHeaderView::Interactive);
  header_->setStretchLastSection(false);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(view_);
  setFocusProxy(view_);

  // The corner above the row numbers shows column 0 of the fixed rows.
  for (QAbstractButton* b : view_->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) b->installEventFilter(this);
  header_->viewport()->installEventFilter(this);
  rowHeader_->viewport()->installEventFilter(this);

  connect(model_, &FlexGridModel::columnLayoutChanged, this, [this](int c) { syncColumns(c); });
  connect(model_, &FlexGridModel::rowLayoutChanged, this, [this](int f, int l) { syncRows(f, l, false); });
  connect(model_, &FlexGridModel::headerChanged, this, [this] { syncHeaderGeometry(); });
  // setSelectionRangeFlags changes many flags under syncing_ and then syncs once itself.
  connect(model_, &FlexGridModel::selectionFlagsChanged, this, [this] {
    if (!syncing_) syncSelectionToView();
  });
  connect(model_, &FlexGridModel::mergeInputChanged, this, &FlexGrid::scheduleMerges);
  connect(model_, &FlexGridModel::gridSettingsChanged, this, &FlexGrid::syncGridSettings);
  // The row passed in counts from the first data row: with one fixed row, 4 means grid row 5. Qt's
  // current index moves along with its row while row_ keeps its number, so an insertion at or
  // above the current row needs a resync.
  connect(model_, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int) {
    if (!viewLive()) return;
    if (model_->HasCollapsedNodes()) syncRows(FixedRows(), Rows() - 1, false);
    if (row_ >= first + FixedRows()) syncCurrentToView();
    scheduleMerges();
  });
  connect(model_, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int) {
    // The current cell is clamped first, because the syncs after it use row_ and col_ as valid
    // positions.
    if (!viewLive()) return;
    afterStructureChange();
    if (model_->HasCollapsedNodes()) syncRows(FixedRows(), Rows() - 1, false);
    if (row_ >= first + FixedRows() || rowSel_ >= Rows()) syncCurrentToView();
  });
  connect(model_, &QAbstractItemModel::rowsMoved, this, [this] {
    if (viewLive()) syncCurrentToView();
  });
  auto columnsChanged = [this] {
    if (!viewLive()) return;
    afterStructureChange();
    syncColumns(-1);
    syncCurrentToView();
  };
  connect(model_, &QAbstractItemModel::columnsInserted, this, columnsChanged);
  connect(model_, &QAbstractItemModel::columnsRemoved, this, columnsChanged);
  connect(model_, &QAbstractItemModel::columnsMoved, this, columnsChanged);
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { syncAll(); });
  // Only widths the user drags are written back: the header also resizes
  // sections by itself when columns move or hide.
  connect(header_, &QHeaderView::sectionResized, this, [this](int c, int, int size) {
    if (!userResizing_ || syncing_ || !redraw_ || header_->isSectionHidden(c)) return;
    // Writing the width can come back through syncColumns and resize the section again; under
    // syncing_ that does not count as a second drag.
    syncing_ = true;
    model_->setColWidth(c, PixelsToTwips(size));
    syncing_ = false;
    Q_EMIT AfterUserResize(-1, c);
  });

  // These setters reach into the view and headers, so they come after those exist; syncAll then
  // brings the view to the model's state.
  setEditable(EditNone);
  setSelectionMode(SelFree);
  setAllowBigSelection(true);
  syncAll();
}

FlexGrid::~FlexGrid() {
  // The view goes first, while the model and this object's members still
  // stand: an open editor closing during destruction calls back into us.
  if (editor_) FinishEditing(false);
  // From here on, model signals raised during the teardown no longer reach the sync methods.
  disconnect(model_, nullptr, this, nullptr);
  redraw_ = false;
  header_->viewport()->removeEventFilter(this);
  rowHeader_->viewport()->removeEventFilter(this);
  for (QAbstractButton* b : view_->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) b->removeEventFilter(this);
  // Both headers became children of the view when they were installed and are deleted with it, so
  // the pointers are dropped first.
  header_ = nullptr;
  rowHeader_ = nullptr;
  delete view_;
  view_ = nullptr;
}

QTableView* FlexGrid::view() const { return view_; }

// ---------------------------------------------------------------- sizes

int FlexGrid::defaultRowPx() const {
  // The font height plus 6 pixels, unless the model's minimum is larger: a 15-pixel font gives 21.
  return std::max(fontMetrics().height() + 6, TwipsToPixels(RowHeightMin()));
}

// A negative model height means the default height. A hidden fixed row counts as 0 here, whereas
// hidden data rows are hidden in the view by syncRows.
int FlexGrid::rowPx(int r) const {
  if (r < FixedRows() && model_->RowHidden(r)) return 0;
  const int h = model_->RowHeight(r);
  return h < 0 ? defaultRowPx() : std::max(1, TwipsToPixels(h));
}

int FlexGrid::fixedRowsHeightPx() const {
  int h = 0;
  for (int r = 0; r < FixedRows(); ++r) h += rowPx(r);
  return h;
}

// In twips, with the default height resolved, so the model's negative marker does not reach the
// caller; an invalid row gives 0.
int FlexGrid::RowHeight(int r) const {
  if (!model_->IsValidRow(r)) return 0;
  const int h = model_->RowHeight(r);
  return h < 0 ? PixelsToTwips(defaultRowPx()) : h;
}

// ---------------------------------------------------------------- grid settings

void FlexGrid::setRedraw(int on) {
  // Calls do not nest: a second switch-off is ignored, and a single switch-on ends the pause
  // however many came before.
  if (!on) {
    if (!redraw_) return;
    redraw_ = false;
    view_->setUpdatesEnabled(false);
    model_->BeginBulk();
    return;
  }
  if (redraw_) return;
  model_->EndBulk();  // its signals find the view switched off and are ignored
  // Set before syncAll, which does nothing while the view is switched off. Painting is enabled
  // last, so the user sees one finished repaint.
  redraw_ = true;
  syncAll();
  view_->setUpdatesEnabled(true);
}

// Word wrap and the minimum row height are the model's (a layout sets them).
void FlexGrid::syncGridSettings() {
  view_->setWordWrap(WordWrap());
  header_->viewport()->update();
  view_->viewport()->update();
  if (!viewLive()) return;
  rowHeader_->setDefaultSectionSize(defaultRowPx());
  syncRows(0, Rows() - 1, false);
}

void FlexGrid::setEditable(int mode) {
  editable_ = mode;
  QAbstractItemView::EditTriggers t = QAbstractItemView::NoEditTriggers;
  // Each mode includes the triggers of the one below it, so the mode constants must keep rising in
  // this order.
  if (mode >= EditKeyboard) t |= QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;
  if (mode >= EditKeyboardMouse) t |= QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked;
  view_->setEditTriggers(t);
  view_->viewport()->update();
}

// The rules bring their own edit mode. A later setEditable changes the mode but leaves the rules
// in force.
void FlexGrid::SetEditRules(EditRules rules) {
  editRules_ = std::move(rules);
  hasEditRules_ = true;
  setEditable(editRules_.mode);
}

bool FlexGrid::IsWritable() const {
  if (editable_ == EditNone) return false;
  return !hasEditRules_ || !editRules_.writable || editRules_.writable();
}

// A column must pass every test: an empty onlyKeys list restricts nothing, and a key in both lists
// is locked. The cell callback runs last, so it is asked just about data cells inside the grid.
bool FlexGrid::CanType(int row, int col) const {
  if (!IsWritable()) return false;
  if (row < FixedRows() || col < FixedCols() || row >= Rows() || col >= Cols()) return false;
  if (!hasEditRules_) return true;
  const QString key = ColKey(col);
  if (!editRules_.onlyKeys.isEmpty() && !editRules_.onlyKeys.contains(key, Qt::CaseInsensitive)) return false;
  if (editRules_.lockedKeys.contains(key, Qt::CaseInsensitive)) return false;
  if (editRules_.cellTypable && !editRules_.cellTypable(row, col)) return false;
  return true;
}

// List-box mode can pick separate rows; the other modes select one connected block. With selection
// disallowed a single item remains, which is still a whole row in the by-row modes.
static void ApplySelectionBehaviour(QTableView* v, bool allow, int mode) {
  v->setSelectionBehavior(mode == SelByRow || mode == SelListBox ? QAbstractItemView::SelectRows
                          : mode == SelByColumn                 ? QAbstractItemView::SelectColumns
                                                                : QAbstractItemView::SelectItems);
  v->setSelectionMode(!allow                ? QAbstractItemView::SingleSelection
                      : mode == SelListBox  ? QAbstractItemView::ExtendedSelection
                                            : QAbstractItemView::ContiguousSelection);
}

void FlexGrid::setAllowSelection(bool on) {
  allowSelection_ = on;
  ApplySelectionBehaviour(view_, allowSelection_, selectionMode_);
}

void FlexGrid::setSelectionMode(int mode) {
  selectionMode_ = mode;
  ApplySelectionBehaviour(view_, allowSelection_, selectionMode_);
  // The by-row modes widen the range to full rows, so the shown selection has to be rebuilt.
  syncSelectionToView();
}

void FlexGrid::setAllowBigSelection(bool on) {
  allowBigSelection_ = on;
  header_->setSectionsClickable(on);
  rowHeader_->setSectionsClickable(on);
}

void FlexGrid::setTabBehavior(int mode) {
  tabBehavior_ = mode;
  view_->setTabKeyNavigation(mode == 1);
}

void FlexGrid::setAutoRowNumbers(bool on) {
  autoRowNumbers_ = on;
  rowHeader_->viewport()->update();
}

void FlexGrid::setOLEDropMode(int mode) {
  oleDropMode_ = mode;
  view_->setAcceptDrops(mode == 1);
  // The viewport is the widget under the mouse, so it has to accept drops as well.
  view_->viewport()->setAcceptDrops(mode == 1);
  view_->setDropIndicatorShown(false);
}

// ---------------------------------------------------------------- current cell

bool FlexGrid::setCurrentCell(int r, int c) {
  // -1 is accepted and means no current row or column. The result is false for a position out of
  // range and for a move cancelled by a handler.
  if (r < -1 || r >= Rows() || c < -1 || c >= Cols()) return false;
  // Setting the same cell again shrinks the range to that cell and emits SelChange, but no row or
  // column change signals.
  if (r == row_ && c == col_) {
    rowSel_ = r;
    colSel_ = c;
    setSelectionRangeFlags();
    return true;
  }
  // The edit is completed before handlers are asked, so a cancelled move still leaves the editor
  // closed.
  if (IsEditing()) FinishEditing(true);
  bool cancel = false;
  Q_EMIT BeforeRowColChange(row_, col_, r, c, cancel);
  if (cancel) return false;
  const int oldRow = row_, oldCol = col_;
  row_ = rowSel_ = r;
  col_ = colSel_ = c;
  // SelChange is emitted from here, before AfterRowColChange; handlers of both already see the new
  // position.
  setSelectionRangeFlags();
  Q_EMIT AfterRowColChange(oldRow, oldCol, r, c);
  return true;
}

void FlexGrid::setRow(int r) {
  int c = col_;
  // With no current column yet, choosing a data row also picks the first data column.
  if (c < 0 && r >= FixedRows() && FixedCols() < Cols()) c = FixedCols();
  setCurrentCell(r, c);
}

void FlexGrid::setCol(int c) { setCurrentCell(row_, c); }

// Moves just the far end of the range; the current cell stays, so the row change signals are not
// emitted.
void FlexGrid::setRowSel(int r) {
  if (r < -1 || r >= Rows()) return;
  rowSel_ = r;
  setSelectionRangeFlags();
}

void FlexGrid::setColSel(int c) {
  if (c < -1 || c >= Cols()) return;
  colSel_ = c;
  setSelectionRangeFlags();
}

void FlexGrid::Select(int r1, int c1, int r2, int c2) {
  if (r2 < 0) r2 = r1;
  if (c2 < 0) c2 = c1;
  // The far corner is checked before anything moves, so a bad range changes nothing. Select(3, 1,
  // -1, 4) covers columns 1 to 4 of row 3.
  if (r2 >= Rows() || c2 >= Cols() || !setCurrentCell(r1, c1)) return;
  rowSel_ = r2;
  colSel_ = c2;
  setSelectionRangeFlags();
}

// The range Row..RowSel becomes the set of selected rows.
void FlexGrid::setSelectionRangeFlags() {
  syncing_ = true;
  model_->ClearSelectedRows();
  // A range touching the fixed rows flags no rows.
  if (row_ >= FixedRows() && rowSel_ >= FixedRows()) model_->SelectRowRange(row_, rowSel_, true);
  syncing_ = false;
  syncCurrentToView();
  Q_EMIT SelChange();
}

// An omitted start takes the current cell, and an omitted end then takes the end of the selection.
// With Row 2 and RowSel 5, rows -1, -1 become 2 to 5, but 4, -1 becomes row 4 alone.
void FlexGrid::resolveRange(int& r1, int& c1, int& r2, int& c2) const {
  const bool rowOmitted = r1 < 0, colOmitted = c1 < 0;
  if (r1 < 0) r1 = Row();
  if (c1 < 0) c1 = Col();
  if (r2 < 0) r2 = rowOmitted ? RowSel() : r1;
  if (c2 < 0) c2 = colOmitted ? ColSel() : c1;
}

QVariant FlexGrid::Cell(int property, int r1, int c1, int r2, int c2) const {
  resolveRange(r1, c1, r2, c2);
  // Still negative after resolving means there is no current cell to fall back on.
  if (r1 < 0 || c1 < 0) return {};
  return model_->Cell(property, r1, c1, r2, c2);
}

void FlexGrid::setCell(int property, int r1, int c1, int r2, int c2, const QVariant& value) {
  resolveRange(r1, c1, r2, c2);
  if (r1 < 0 || c1 < 0) return;
  model_->setCell(property, r1, c1, r2, c2, value);
}

int FlexGrid::MoveNode(int r, int move) {
  const int moved = model_->MoveNode(r, move);
  // The current row follows when it is the moved node itself.
  if (moved >= 0 && r == row_ && moved != r) {
    row_ = rowSel_ = moved;
    syncCurrentToView();
  }
  return moved;
}

// ---------------------------------------------------------------- scrolling and geometry

void FlexGrid::ShowCell(int r, int c) {
  if (!viewLive()) return;
  int col = c;
  // A fixed or hidden column cannot be scrolled to; the leftmost shown column stands in, which
  // keeps the horizontal position. In the same way a fixed row falls back to the top row.
  if (col < FixedCols() || ColHidden(col)) col = std::max(header_->logicalIndexAt(0), FixedCols());
  const int row = r < FixedRows() ? TopRow() : r;
  const QModelIndex idx = model_->IndexOf(row, col);
  view_->refreshGeometries();  // rows just added may not have reached the scroll bars yet
  if (idx.isValid()) view_->scrollTo(idx);
}

int FlexGrid::TopRow() const {
  // rowAt gives -1 when no row lies there; the first data row number is returned then.
  const int i = view_->rowAt(0);
  return i < 0 ? FixedRows() : i + FixedRows();
}

void FlexGrid::setTopRow(int r) {
  if (!viewLive()) return;
  const int col = std::max(header_->logicalIndexAt(0), FixedCols());
  const QModelIndex idx = model_->IndexOf(r, col);
  view_->refreshGeometries();
  if (idx.isValid()) view_->scrollTo(idx, QAbstractItemView::PositionAtTop);
}

int FlexGrid::BottomRow() const {
  const int i = view_->rowAt(view_->viewport()->height() - 1);
  if (i >= 0) return i + FixedRows();
  // The rows end above the bottom edge, so the last row not hidden is the answer. Without one the
  // result is FixedRows() - 1, and a loop from TopRow to BottomRow runs zero times.
  for (int r = Rows() - 1; r >= FixedRows(); --r)
    if (!view_->isRowHidden(r - FixedRows())) return r;
  return FixedRows() - 1;
}

int FlexGrid::LeftCol() const {
  const int c = header_->logicalIndexAt(0);
  return c < 0 ? FixedCols() : c;
}

QRect FlexGrid::CellRect(int r, int c) const {
  if (!model_->IsValidRow(r) || !model_->IsValidCol(c)) return {};
  const int fixed = FixedRows();
  // With fixed columns, column 0 is drawn by the row header and hidden in the table. That makes
  // four areas (corner, header, row header, table), each with its own coordinates to be mapped to
  // the grid widget.
  const bool rowHeaderCol = c == 0 && FixedCols() >= 1;
  if (r < fixed) {
    if (rowHeaderCol) {
      int top = 0;
      for (int i = 0; i < r; ++i) top += rowPx(i);
      return QRect(view_->mapTo(this, QPoint(view_->frameWidth(), view_->frameWidth() + top)),
                   QSize(rowHeader_->width(), rowPx(r)));
    }
    const QRect h = header_->fixedCellRect(r, c);
    return QRect(header_->viewport()->mapTo(this, h.topLeft()), h.size());
  }
  if (rowHeaderCol) {
    const int i = r - fixed;
    const QPoint p = rowHeader_->viewport()->mapTo(this, QPoint(0, rowHeader_->sectionViewportPosition(i)));
    return QRect(p, QSize(rowHeader_->width(), rowHeader_->sectionSize(i)));
  }
  const QRect v = view_->visualRect(model_->IndexOf(r, c));
  return QRect(view_->viewport()->mapTo(this, v.topLeft()), v.size());
}

int FlexGrid::RowPos(int r) const {
  // The row is measured in the leftmost shown column, limited to the columns that exist.
  const int c = std::min(std::max(LeftCol(), FixedCols()), Cols() - 1);
  return PixelsToTwips(CellRect(r, c).top());
}

int FlexGrid::ColPos(int c) const {
  const int r = std::min(TopRow(), Rows() - 1);
  return PixelsToTwips(CellRect(r < 0 ? 0 : r, c).left());
}

// ---------------------------------------------------------------- model -> view

void FlexGrid::afterStructureChange() {
  row_ = clampRow(row_);
  rowSel_ = clampRow(rowSel_);
  // After removals the column falls back to the last one, or to -1 when none are left.
  if (col_ >= Cols()) col_ = Cols() - 1;
  if (colSel_ >= Cols()) colSel_ = Cols() - 1;
}

void FlexGrid::syncAll() {
  if (!viewLive()) return;
  // Order matters: positions are clamped before use, columns and rows get their sizes next, and
  // merges come last because they are laid over the final rows and columns.
  afterStructureChange();
  rowHeader_->setDefaultSectionSize(defaultRowPx());
  syncColumns(-1);
  syncRows(0, Rows() - 1, true);
  syncHeaderGeometry();
  syncCurrentToView();
  RefreshMerges();
  view_->viewport()->update();
}

void FlexGrid::syncColumns(int c) {
  if (!viewLive()) return;
  // The old value is put back at the end, so a sync called from within another does not clear the
  // flag too early.
  const bool was = syncing_;
  syncing_ = true;
  const int first = c < 0 ? 0 : c, last = c < 0 ? Cols() - 1 : std::min(c, Cols() - 1);
  for (int i = first; i <= last; ++i) {
    const bool hide = ColHidden(i) || (i == 0 && FixedCols() >= 1);
    if (view_->isColumnHidden(i) != hide) view_->setColumnHidden(i, hide);
    const int px = TwipsToPixels(ColWidth(i));
    // A hidden section reports size 0, so comparing sizes says nothing; the width is set
    // regardless and is right once the column is shown.
    if (hide || header_->sectionSize(i) != px) header_->resizeSection(i, px);
  }
  rowHeader_->setVisible(FixedCols() >= 1 && Cols() > 0 && !ColHidden(0));
  rowHeader_->updateGeometry();
  view_->refreshGeometries();
  header_->invalidateSpans();
  view_->viewport()->update();
  syncing_ = was;
}

void FlexGrid::syncRows(int first, int last, bool fromReset) {
  if (!viewLive()) return;
  const int fixed = FixedRows();
  // Fixed rows are not rows of the view; their heights belong to the header's geometry, and the
  // loop starts at the first data row.
  if (first < fixed) syncHeaderGeometry();
  first = std::max(first, fixed);
  last = std::min(last, Rows() - 1);
  if (first > last) return;
  const bool outline = model_->HasCollapsedNodes();
  std::vector<bool> shown;
  // Once a node is collapsed, a row's visibility depends on its parents, so the list for the whole
  // tree replaces the row's own hidden flag.
  if (outline) shown = model_->ShownRows();
  const bool was = syncing_;
  syncing_ = true;
  for (int r = first; r <= last; ++r) {
    const int i = r - fixed;
    const bool hide = outline ? !shown[size_t(r)] : model_->RowHidden(r);
    if (view_->isRowHidden(i) != hide) view_->setRowHidden(i, hide);
    // After a full sync, rows of default height already have the default section size set by
    // syncAll; skipping them spares large grids a resize per row.
    if (fromReset && model_->RowHeight(r) < 0) continue;
    const int px = rowPx(r);
    if (hide || rowHeader_->sectionSize(i) != px) rowHeader_->resizeSection(i, px);
  }
  syncing_ = was;
  scheduleMerges();
}

void FlexGrid::syncHeaderGeometry() {
  if (!viewLive()) return;
  header_->invalidateSpans();
  header_->setVisible(FixedRows() > 0);
  header_->updateGeometry();
  view_->refreshGeometries();
  header_->viewport()->update();
  rowHeader_->viewport()->update();
  for (QAbstractButton* b : view_->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) b->update();
}

void FlexGrid::syncCurrentToView() {
  if (!viewLive()) return;
  const bool was = syncing_;
  syncing_ = true;
  QItemSelectionModel* sm = view_->selectionModel();
  const QModelIndex idx = model_->IndexOf(row_, col_ < 0 ? 0 : col_);
  // NoUpdate moves the current index without touching the selection, which syncSelectionToView
  // then rebuilds.
  if (idx.isValid()) sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
  else sm->clearCurrentIndex();
  syncing_ = was;
  syncSelectionToView();
  view_->viewport()->update();
}

void FlexGrid::syncSelectionToView() {
  if (!viewLive()) return;
  const int fixed = FixedRows(), lastCol = Cols() - 1;
  if (lastCol < 0) return;
  QItemSelection sel;
  // An empty range to begin with: no row is both at least -1 and at most -2, so without a current
  // range flagged rows are selected whole.
  int r1 = -1, r2 = -2;
  if (row_ >= fixed && rowSel_ >= fixed && col_ >= 0) {
    r1 = std::min(row_, rowSel_);
    r2 = std::max(row_, rowSel_);
    int c1 = std::min(col_, std::max(colSel_, 0)), c2 = std::max(col_, colSel_);
    if (selectionMode_ == SelByRow || selectionMode_ == SelListBox) {
      c1 = 0;
      c2 = lastCol;
    }
    sel.select(model_->IndexOf(r1, c1), model_->IndexOf(r2, c2));
  }
  // Rows flagged outside the range show as whole rows.
  const int n = model_->SelectedRows();
  // Neighbouring flagged rows are joined into runs, so rows 3, 4, 5, 8 need two selection ranges
  // instead of four.
  for (int i = 0; i < n;) {
    const int a = model_->SelectedRow(i);
    int b = a, j = i + 1;
    while (j < n && model_->SelectedRow(j) == b + 1) b = model_->SelectedRow(j++);
    i = j;
    const int from = std::max(a, fixed), to = b;
    // Cuts the current range out of a run, since it may cover just some columns. A run 3 to 10
    // with range 5 to 6 gives 3 to 4, jumps to 7, then gives 7 to 10.
    for (int s = from; s <= to;) {
      if (s >= r1 && s <= r2) {
        s = r2 + 1;
        continue;
      }
      const int e = (s < r1 && to >= r1) ? r1 - 1 : to;
      sel.select(model_->IndexOf(s, 0), model_->IndexOf(e, lastCol));
      s = e + 1;
    }
  }
  const bool was = syncing_;
  syncing_ = true;
  view_->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  syncing_ = was;
}

void FlexGrid::scheduleMerges() {
  if (mergesPending_ || !viewLive()) return;
  mergesPending_ = true;
  // Several changes in one pass of the event loop lead to one recalculation. The flag is cleared
  // before refreshing so that later changes can schedule again.
  QTimer::singleShot(0, this, [this] {
    mergesPending_ = false;
    RefreshMerges();
  });
}

void FlexGrid::RefreshMerges() {
  if (!viewLive()) return;
  header_->invalidateSpans();
  const QVector<CellSpan> spans = DataSpans(*model_);
  // Without old or new merges there is nothing to do. If there were merges before, an empty list
  // must still go on and clear them.
  if (spans.isEmpty() && !hasDataSpans_) return;
  view_->clearSpans();
  // Merged areas come in grid rows and are shifted to the view's rows, which leave out the fixed
  // ones.
  for (const CellSpan& s : spans) view_->setSpan(s.row - FixedRows(), s.col, s.rows, s.cols);
  hasDataSpans_ = !spans.isEmpty();
}

}  // namespace grid
