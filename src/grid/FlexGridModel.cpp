/*
 * Holds the grid's rows, columns and flags, and presents the rows below the fixed ones to Qt as a
 * table model. Grid row numbers include the fixed rows and model rows do not, so Qt's begin and
 * end calls get rows less fixedRows_. Cell, row and column setters ignore invalid positions.
 * Between BeginBulk and EndBulk their notifications are recorded in flags, and structural edits
 * share a single model reset. The outline, the key lookup and the sorted list of selected rows are
 * derived data that edits adjust or mark dirty.
 */
#include "grid/FlexGridModel.h"

#include <algorithm>

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

#include "grid/CellFormat.h"
#include "grid/CellText.h"
#include "grid/ColorCode.h"

namespace grid {

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {
  rows_.resize(1);
  cols_.resize(1);
}

FlexGridModel::~FlexGridModel() = default;

// ---------------------------------------------------------------- plumbing

const FlexGridModel::Row* FlexGridModel::rowAt(int r) const { return IsValidRow(r) ? &rows_[size_t(r)] : nullptr; }
// Null for an invalid row. The pointer goes into rows_ and does not survive an insert, a removal
// or a resize that moves the rows.
FlexGridModel::Row* FlexGridModel::rowAt(int r) { return IsValidRow(r) ? &rows_[size_t(r)] : nullptr; }

// Extras are a short unsorted list per row, searched by column. Null is the normal answer for a
// cell without special properties.
const FlexGridModel::CellExtra* FlexGridModel::extra(int r, int c) const {
  const Row* row = rowAt(r);
  if (!row || !row->extras) return nullptr;
  for (const CellExtra& e : *row->extras)
    if (e.col == c) return &e;
  return nullptr;
}

// Finds or creates the entry; r must be valid. The reference holds only until another entry is
// added to the same row, because the vector may then move its elements.
FlexGridModel::CellExtra& FlexGridModel::extraFor(int r, int c) {
  Row& row = rows_[size_t(r)];
  if (!row.extras) row.extras = std::make_unique<std::vector<CellExtra>>();
  for (CellExtra& e : *row.extras)
    if (e.col == c) return e;
  row.extras->push_back(CellExtra{});
  row.extras->back().col = c;
  return row.extras->back();
}

// Drops only the typed value; colours, alignment, picture and the other extras of the cell stay. r
// must be valid.
void FlexGridModel::clearValue(int r, int c) {
  Row& row = rows_[size_t(r)];
  if (!row.extras) return;
  for (CellExtra& e : *row.extras)
    if (e.col == c) e.value = QVariant();
}

// Turns a grid position into a model index: with 2 fixed rows, grid row 3 is model row 1. Fixed
// rows give an invalid index.
QModelIndex FlexGridModel::IndexOf(int r, int c) const {
  if (r < fixedRows_ || !IsValidRow(r) || !IsValidCol(c)) return {};
  return index(r - fixedRows_, c);
}

// In bulk mode only a flag is set, and EndBulk later reports the whole table. Otherwise a fixed
// cell repaints the header and a data cell is reported alone.
void FlexGridModel::cellChanged(int r, int c) {
  if (bulkDepth_ > 0) {
    (r < fixedRows_ ? bulkHeader_ : bulkData_) = true;
    return;
  }
  if (r < fixedRows_) {
    Q_EMIT headerChanged();
    return;
  }
  const QModelIndex i = IndexOf(r, c);
  Q_EMIT dataChanged(i, i);
  // In these merge modes a changed text can change which cells are joined.
  if (mergeCells_ >= MergeFree && mergeCells_ <= MergeRestrictAll) Q_EMIT mergeInputChanged();
}

void FlexGridModel::rowsChangedLayout(int first, int last) {
  if (bulkDepth_ > 0) {
    bulkData_ = true;
    // Row layout changes count as data changes in bulk mode; the header is marked only if the
    // range touches a fixed row.
    if (first < fixedRows_) bulkHeader_ = true;
    return;
  }
  if (first < fixedRows_) Q_EMIT headerChanged();
  Q_EMIT rowLayoutChanged(first, last);
}

void FlexGridModel::columnChanged(int c) {
  if (bulkDepth_ > 0) {
    bulkData_ = bulkHeader_ = true;
    return;
  }
  Q_EMIT columnLayoutChanged(c);
  // A negative c stands for the columns as a whole and sends the layout signal only, without
  // dataChanged.
  if (c >= 0 && rowCount() > 0) Q_EMIT dataChanged(index(0, c), index(rowCount() - 1, c));
}

void FlexGridModel::beginStructure() {
  if (bulkDepth_ > 0) {
    // The first structural edit of a bulk opens the reset and later ones join it. Qt's begin and
    // end calls must pair up, so a second beginResetModel is not allowed here.
    if (!bulkReset_) {
      beginResetModel();
      bulkReset_ = true;
    }
    return;
  }
  beginResetModel();
}

void FlexGridModel::endStructure() {
  invalidateOutline();
  // The reset stays open until the outermost EndBulk closes it.
  if (bulkDepth_ > 0) return;
  endResetModel();
  Q_EMIT headerChanged();
  Q_EMIT columnLayoutChanged(-1);
  Q_EMIT rowLayoutChanged(0, Rows() - 1);
  Q_EMIT selectionFlagsChanged();
}

void FlexGridModel::invalidateOutline() { outlineDirty_ = true; }

// Keeps the sorted list of selected rows valid across inserts and removals,
// so that selection stays cheap while rows are added one by one.
void FlexGridModel::rowsInsertedAt(int pos, int count) {
  invalidateOutline();
  // A dirty list is rebuilt from the row flags by SelectedRows, so adjusting it would be wasted
  // work.
  if (selectedDirty_) return;
  // Inserting one row at 3 turns the list 1, 3, 5 into 1, 4, 6. The order is kept, so no sorting
  // is needed.
  for (int& r : selectedCache_)
    if (r >= pos) r += count;
}

// Call before the rows first..last are erased.
void FlexGridModel::rowsErased(int first, int last) {
  invalidateOutline();
  // The collapsed flags are read from the rows themselves, which is why this has to run while they
  // still exist.
  for (int r = first; r <= last; ++r)
    if (rows_[size_t(r)].collapsed) --collapsedCount_;
  if (selectedDirty_) return;
  const int n = last - first + 1;
  std::vector<int> kept;
  kept.reserve(selectedCache_.size());
  // Erasing rows 2 to 3 turns the list 1, 2, 5 into 1, 3: row 2 drops out and row 5 moves up by
  // two.
  for (int r : selectedCache_) {
    if (r < first) kept.push_back(r);
    else if (r > last) kept.push_back(r - n);
  }
  selectedCache_.swap(kept);
}

// Changes the flag and keeps the list in step, without a signal; callers notify. r must be valid.
void FlexGridModel::setSelectedFlag(int r, bool on) {
  Row& row = rows_[size_t(r)];
  if (row.selected == on) return;
  row.selected = on;
  if (selectedDirty_) return;
  // The list is sorted, so the binary search finds both the place to insert and the entry to
  // remove.
  const auto it = std::lower_bound(selectedCache_.begin(), selectedCache_.end(), r);
  if (on) selectedCache_.insert(it, r);
  else if (it != selectedCache_.end() && *it == r) selectedCache_.erase(it);
}

// Calls nest: only the EndBulk that brings the depth back to 0 sends the collected signals.
void FlexGridModel::BeginBulk() { ++bulkDepth_; }

void FlexGridModel::EndBulk() {
  // A call without a matching BeginBulk does nothing.
  if (bulkDepth_ == 0 || --bulkDepth_ > 0) return;
  // The flags are copied and cleared before any signal, so a slot that starts a bulk of its own
  // does not inherit them.
  const bool reset = bulkReset_, data = bulkData_, header = bulkHeader_;
  bulkReset_ = bulkData_ = bulkHeader_ = false;
  // A reset already makes views read everything again, so dataChanged is sent only without one.
  // The remaining signals are sent whichever flag was set.
  if (reset) endResetModel();
  else if (data && rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  if (reset || data || header) {
    Q_EMIT headerChanged();
    Q_EMIT columnLayoutChanged(-1);
    Q_EMIT rowLayoutChanged(0, Rows() - 1);
    Q_EMIT selectionFlagsChanged();
    Q_EMIT mergeInputChanged();
  }
}

// ---------------------------------------------------------------- size

void FlexGridModel::setRows(int n) {
  n = std::max(0, n);
  const int old = Rows();
  if (n == old) return;
  // Cutting into the fixed rows changes the header as well as the model's rows, so the whole model
  // is reset instead of reporting a row removal.
  if (n < fixedRows_) {
    beginStructure();
    rowsErased(n, old - 1);
    rows_.resize(size_t(n));
    fixedRows_ = n;
    endStructure();
    return;
  }
  // Outside a bulk, Qt is told the exact rows. Inside one, beginStructure needs no endStructure
  // here, because EndBulk closes the reset.
  const bool fine = bulkDepth_ == 0;
  if (n > old) {
    // With 1 fixed row, growing from 3 to 5 rows reports model rows 2 to 3.
    if (fine) beginInsertRows({}, old - fixedRows_, n - 1 - fixedRows_);
    else beginStructure();
    rows_.resize(size_t(n));
    invalidateOutline();
    if (fine) endInsertRows();
  } else {
    if (fine) beginRemoveRows({}, n - fixedRows_, old - 1 - fixedRows_);
    else beginStructure();
    // Must precede the resize, as it looks at the rows that are about to go.
    rowsErased(n, old - 1);
    rows_.resize(size_t(n));
    if (fine) endRemoveRows();
  }
  // Added rows are not selected, so only a removal can change the selection.
  if (fine && n < old) Q_EMIT selectionFlagsChanged();
}

void FlexGridModel::setCols(int n) {
  n = std::max(0, n);
  const int old = Cols();
  if (n == old) return;
  const bool fine = bulkDepth_ == 0;
  if (n > old) {
    if (fine) beginInsertColumns({}, old, n - 1);
    else beginStructure();
    cols_.resize(size_t(n));
    if (fine) endInsertColumns();
  } else {
    if (fine) beginRemoveColumns({}, n, old - 1);
    else beginStructure();
    cols_.resize(size_t(n));
    // Texts and extras past the new width are deleted, so that widening the grid later brings up
    // empty cells and not the old ones.
    for (Row& row : rows_) {
      if (row.text.size() > size_t(n)) row.text.resize(size_t(n));
      if (row.extras)
        row.extras->erase(std::remove_if(row.extras->begin(), row.extras->end(),
                                         [n](const CellExtra& e) { return e.col >= n; }),
                          row.extras->end());
    }
    if (fine) endRemoveColumns();
  }
  // The fixed columns can never outnumber the columns that are left.
  fixedCols_ = std::min(fixedCols_, n);
  keyIndexDirty_ = true;
  if (fine) {
    Q_EMIT columnLayoutChanged(-1);
    Q_EMIT headerChanged();
  }
}

// Moves the border between header and data; existing rows keep their content. Every model row
// number shifts with it, hence the full reset. Rows are added when the grid has fewer than n, but
// none are removed.
void FlexGridModel::setFixedRows(int n) {
  n = std::max(0, n);
  if (n == fixedRows_) return;
  beginStructure();
  if (n > Rows()) rows_.resize(size_t(n));
  fixedRows_ = n;
  endStructure();
}

void FlexGridModel::setFixedCols(int n) {
  n = std::max(0, n);
  if (n == fixedCols_) return;
  beginStructure();
  // Missing columns are added here, and the reset covers both the new columns and the new border.
  if (n > Cols()) {
    cols_.resize(size_t(n));
    keyIndexDirty_ = true;
  }
  fixedCols_ = n;
  endStructure();
}

// The position is clamped, so a new row never lands among the fixed rows and a position past the
// end appends. The row actually used is returned.
int FlexGridModel::InsertRow(int pos) {
  pos = std::clamp(pos, fixedRows_, Rows());
  const bool fine = bulkDepth_ == 0;
  if (fine) beginInsertRows({}, pos - fixedRows_, pos - fixedRows_);
  else beginStructure();
  rows_.insert(rows_.begin() + pos, Row{});
  rowsInsertedAt(pos, 1);
  if (fine) endInsertRows();
  return pos;
}

// Tabs separate the cells of the item, and parts beyond the last column are dropped. A negative
// index appends.
int FlexGridModel::AddItem(const QString& item, int index) {
  const int pos = InsertRow(index < 0 ? Rows() : index);
  if (!item.isEmpty()) {
    const QStringList parts = item.split(QLatin1Char('\t'));
    for (int c = 0; c < parts.size() && c < Cols(); ++c) setTextMatrix(pos, c, parts[c]);
  }
  return pos;
}

void FlexGridModel::RemoveRows(int first, int count) {
  if (count <= 0 || first < 0 || first >= Rows()) return;
  // A count reaching past the end removes up to the last row.
  const int last = std::min(Rows() - 1, first + count - 1);
  if (first < fixedRows_ || bulkDepth_ > 0) {
    beginStructure();
    // Counts how many of the removed rows are fixed: with 2 fixed rows, removing 1 to 3 takes one
    // of them and leaves 1. The outer max keeps the result at 0 when the range lies wholly in the
    // data.
    fixedRows_ -= std::max(0, std::min(last, fixedRows_ - 1) - first + 1);
    rowsErased(first, last);
    rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
    endStructure();
    return;
  }
  beginRemoveRows({}, first - fixedRows_, last - fixedRows_);
  // Runs before the erase, because it reads the flags of the rows being removed.
  rowsErased(first, last);
  rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
  endRemoveRows();
  Q_EMIT selectionFlagsChanged();
}

void FlexGridModel::RemoveItem(int row) { RemoveRows(row, 1); }

// Reserves capacity only; the row count does not change and no signal is needed.
void FlexGridModel::ReserveRows(int n) { rows_.reserve(size_t(std::max(n, 0))); }

int FlexGridModel::AppendRow(const QStringList& texts, const QVariant& rowData) {
  std::vector<QString> row;
  const int n = std::min<int>(int(texts.size()), Cols());
  // Without texts the row's vector stays empty, which reads as a row of empty cells and costs no
  // allocation.
  if (n > 0) {
    row.resize(size_t(Cols()));
    for (int c = 0; c < n; ++c) row[size_t(c)] = texts[c];
  }
  return AppendRowTexts(std::move(row), rowData);
}

// Takes over the caller's vector instead of copying the strings. The row is filled before it joins
// the model, so one insertion is reported and no change per cell.
int FlexGridModel::AppendRowTexts(std::vector<QString>&& texts, const QVariant& rowData) {
  Row row;
  if (!texts.empty()) {
    // A stored row is either empty or as wide as the grid here: short input is padded, surplus
    // texts are dropped.
    texts.resize(size_t(Cols()));
    row.text = std::move(texts);
  }
  row.data = rowData;
  const int pos = Rows();
  const bool fine = bulkDepth_ == 0;
  if (fine) beginInsertRows({}, pos - fixedRows_, pos - fixedRows_);
  else beginStructure();
  rows_.push_back(std::move(row));
  rowsInsertedAt(pos, 1);
  if (fine) endInsertRows();
  return pos;
}

void FlexGridModel::AppendRows(int count) {
  if (count > 0) setRows(Rows() + count);
}

// Moves rows first to last so that the block starts at newFirst afterwards. Callers must pass rows
// for which the block fits at its new place.
void FlexGridModel::moveRowBlock(int first, int last, int newFirst) {
  if (newFirst == first) return;
  const int n = last - first + 1;
  // A move that touches the fixed rows cannot be expressed as a move within the model, so it is
  // done as a reset.
  const bool fine = bulkDepth_ == 0 && first >= fixedRows_ && newFirst >= fixedRows_;
  if (fine) {
    // Qt wants the destination in numbering from before the move. Rows 2 to 3 moved to 5 go before
    // row 7, since the two rows they leave behind close up.
    const int dest = newFirst < first ? newFirst : newFirst + n;
    beginMoveRows({}, first - fixedRows_, last - fixedRows_, {}, dest - fixedRows_);
  } else {
    beginStructure();
  }
  auto b = rows_.begin();
  // Rotating shifts the block and the rows it passes in one go, and each row takes its flags and
  // extras along.
  if (newFirst < first) std::rotate(b + newFirst, b + first, b + last + 1);
  else std::rotate(b + first, b + last + 1, b + newFirst + n);
  invalidateOutline();
  // The selected flags moved with their rows, so the list of row numbers no longer fits and is
  // rebuilt on demand.
  selectedDirty_ = true;
  if (fine) {
    endMoveRows();
    const int lo = std::min(first, newFirst), hi = std::max(last, newFirst + n - 1);
    Q_EMIT rowLayoutChanged(lo, hi);
    Q_EMIT selectionFlagsChanged();
  } else {
    endStructure();
  }
}

void FlexGridModel::setRowPosition(int row, int pos) {
  if (!IsValidRow(row) || !IsValidRow(pos) || row == pos) return;
  moveRowBlock(row, row, pos);
}

void FlexGridModel::setColPosition(int col, int pos) {
  if (!IsValidCol(col) || !IsValidCol(pos) || col == pos) return;
  const bool fine = bulkDepth_ == 0;
  // As with rows, Qt counts the target before the move, so a move to the right names the column
  // after pos.
  if (fine) beginMoveColumns({}, col, col, {}, pos > col ? pos + 1 : pos);
  else beginStructure();
  // Moving column 1 to 3 turns A B C D into A C D B. The same step serves the columns and the
  // texts of every row.
  auto rotate = [col, pos](auto& v) {
    auto b = v.begin();
    if (pos < col) std::rotate(b + pos, b + col, b + col + 1);
    else std::rotate(b + col, b + col + 1, b + pos + 1);
  };
  rotate(cols_);
  const int lo = std::min(col, pos), hi = std::max(col, pos);
  // Gives the new number of an old column. For a move from 1 to 3, column 1 becomes 3, 2 becomes 1
  // and 3 becomes 2; columns outside that span keep their number.
  auto mapCol = [col, pos, lo, hi](int c) {
    if (c < lo || c > hi) return c;
    if (c == col) return pos;
    return pos > col ? c - 1 : c + 1;
  };
  for (Row& row : rows_) {
    // A row whose texts end before the span has only empty cells there and can stay short. Any
    // other is widened first, because the rotation needs elements up to the far end of the span.
    if (row.text.size() > size_t(lo)) {
      row.text.resize(size_t(Cols()));
      rotate(row.text);
    }
    if (row.extras)
      for (CellExtra& e : *row.extras) e.col = mapCol(e.col);
  }
  // The outline column is meant to follow its content, so its number is mapped as well.
  if (outlineCol_ >= lo && outlineCol_ <= hi) outlineCol_ = mapCol(outlineCol_);
  keyIndexDirty_ = true;
  if (fine) {
    endMoveColumns();
    Q_EMIT columnLayoutChanged(-1);
    Q_EMIT headerChanged();
  } else {
    endStructure();
  }
}

// ---------------------------------------------------------------- columns

QString FlexGridModel::ColKey(int c) const { return IsValidCol(c) ? cols_[size_t(c)].key : QString(); }

void FlexGridModel::setColKey(int c, const QString& key) {
  if (!IsValidCol(c)) return;
  cols_[size_t(c)].key = key;
  keyIndexDirty_ = true;
}

// Ignores letter case and returns -1 for an empty or unknown key. The lookup is rebuilt here on
// first use after a change, so code that alters keys or column numbers has to set keyIndexDirty_.
int FlexGridModel::ColIndex(const QString& key) const {
  if (key.isEmpty()) return -1;
  if (keyIndexDirty_) {
    keyIndex_.clear();
    for (int c = Cols() - 1; c >= 0; --c)  // the first column of a key wins
      if (!cols_[size_t(c)].key.isEmpty()) keyIndex_.insert(cols_[size_t(c)].key.toLower(), c);
    keyIndexDirty_ = false;
  }
  return keyIndex_.value(key.toLower(), -1);
}

int FlexGridModel::ColWidth(int c) const {
  if (!IsValidCol(c)) return 0;
  const int w = cols_[size_t(c)].width;
  // A negative width stands for the default; 0 is a real width.
  return w < 0 ? kDefaultColWidth : w;
}

void FlexGridModel::setColWidth(int c, int twips) {
  if (!IsValidCol(c) || cols_[size_t(c)].width == twips) return;
  cols_[size_t(c)].width = twips;
  columnChanged(c);
}

bool FlexGridModel::ColHidden(int c) const { return IsValidCol(c) && cols_[size_t(c)].hidden; }

void FlexGridModel::setColHidden(int c, bool hidden) {
  if (!IsValidCol(c) || cols_[size_t(c)].hidden == hidden) return;
  cols_[size_t(c)].hidden = hidden;
  columnChanged(c);
  // columnChanged does not send the header signal, so it is added here. In bulk mode columnChanged
  // has already marked the header.
  if (bulkDepth_ == 0) Q_EMIT headerChanged();
}

int FlexGridModel::ColDataType(int c) const { return IsValidCol(c) ? cols_[size_t(c)].dataType : 0; }

void FlexGridModel::setColDataType(int c, int type) {
  if (!IsValidCol(c)) return;
  cols_[size_t(c)].dataType = type;
  columnChanged(c);
}

QString FlexGridModel::ColFormat(int c) const { return IsValidCol(c) ? cols_[size_t(c)].format : QString(); }

void FlexGridModel::setColFormat(int c, const QString& format) {
  if (!IsValidCol(c)) return;
  cols_[size_t(c)].format = format;
  columnChanged(c);
}

int FlexGridModel::ColAlignment(int c) const {
  if (!IsValidCol(c)) return AlignGeneral;
  const int a = cols_[size_t(c)].alignment;
  // A negative value means unset. An explicit AlignGeneral looks the same to the caller.
  return a < 0 ? AlignGeneral : a;
}

void FlexGridModel::setColAlignment(int c, int alignment) {
  if (!IsValidCol(c)) return;
  cols_[size_t(c)].alignment = alignment;
  columnChanged(c);
}

int FlexGridModel::FixedAlignment(int c) const {
  if (!IsValidCol(c)) return AlignCenterCenter;
  const int a = cols_[size_t(c)].fixedAlignment;
  return a < 0 ? AlignCenterCenter : a;
}

// Affects fixed cells only, so just the header is notified and no data cell is reported.
void FlexGridModel::setFixedAlignment(int c, int alignment) {
  if (!IsValidCol(c)) return;
  cols_[size_t(c)].fixedAlignment = alignment;
  if (bulkDepth_ > 0) bulkHeader_ = true;
  else Q_EMIT headerChanged();
}

QString FlexGridModel::ColComboList(int c) const { return IsValidCol(c) ? cols_[size_t(c)].comboText : QString(); }

void FlexGridModel::setColComboList(int c, const QString& list) {
  if (!IsValidCol(c)) return;
  Column& col = cols_[size_t(c)];
  col.comboText = list;
  // The list is parsed once here, and painting and lookups use the result. Both forms must be set
  // together, or ColComboList would disagree with the list in use.
  col.combo = ComboList::Parse(list);
  columnChanged(c);
}

const ComboList& FlexGridModel::ColCombo(int c) const {
  // The static empty list gives the returned reference something to refer to when the column is
  // invalid.
  static const ComboList kNone;
  return IsValidCol(c) ? cols_[size_t(c)].combo : kNone;
}

bool FlexGridModel::MergeCol(int c) const { return IsValidCol(c) && cols_[size_t(c)].merge; }

void FlexGridModel::setMergeCol(int c, bool merge) {
  if (!IsValidCol(c) || cols_[size_t(c)].merge == merge) return;
  cols_[size_t(c)].merge = merge;
  if (bulkDepth_ > 0) {
    bulkHeader_ = bulkData_ = true;
    return;
  }
  Q_EMIT headerChanged();
  Q_EMIT mergeInputChanged();
}

QVariant FlexGridModel::ColData(int c) const { return IsValidCol(c) ? cols_[size_t(c)].data : QVariant(); }

// Free data for the caller that this class does not display, so no signal is sent.
void FlexGridModel::setColData(int c, const QVariant& v) {
  if (IsValidCol(c)) cols_[size_t(c)].data = v;
}

// ---------------------------------------------------------------- rows

QVariant FlexGridModel::RowData(int r) const {
  const Row* row = rowAt(r);
  return row ? row->data : QVariant();
}

void FlexGridModel::setRowData(int r, const QVariant& v) {
  if (Row* row = rowAt(r)) row->data = v;
}

// Returns the stored height as it is, and -1 for an invalid row.
int FlexGridModel::RowHeight(int r) const {
  const Row* row = rowAt(r);
  return row ? row->height : -1;
}

void FlexGridModel::setRowHeight(int r, int twips) {
  Row* row = rowAt(r);
  if (!row || row->height == twips) return;
  row->height = twips;
  rowsChangedLayout(r, r);
}

bool FlexGridModel::RowHidden(int r) const {
  const Row* row = rowAt(r);
  return row && row->hidden;
}

void FlexGridModel::setRowHidden(int r, bool hidden) {
  Row* row = rowAt(r);
  if (!row || row->hidden == hidden) return;
  row->hidden = hidden;
  rowsChangedLayout(r, r);
}

bool FlexGridModel::IsSubtotal(int r) const {
  const Row* row = rowAt(r);
  return row && row->subtotal;
}

void FlexGridModel::setIsSubtotal(int r, bool on) {
  Row* row = rowAt(r);
  if (!row || row->subtotal == on) return;
  row->subtotal = on;
  outlineDirty_ = true;
  // A subtotal row can change the nesting of the rows after it, so everything from here to the end
  // is reported.
  rowsChangedLayout(r, Rows() - 1);
}

int FlexGridModel::RowOutlineLevel(int r) const {
  const Row* row = rowAt(r);
  return row ? row->level : 0;
}

void FlexGridModel::setRowOutlineLevel(int r, int level) {
  Row* row = rowAt(r);
  if (!row || row->level == level) return;
  row->level = level;
  // The outline is marked dirty before the notification, so a slot that asks for it does not get
  // the old nesting.
  outlineDirty_ = true;
  rowsChangedLayout(r, Rows() - 1);
}

int FlexGridModel::IsCollapsed(int r) const {
  const Row* row = rowAt(r);
  return row && row->collapsed ? OutlineCollapsed : OutlineExpanded;
}

void FlexGridModel::setIsCollapsed(int r, int state) {
  Row* row = rowAt(r);
  const bool on = state == OutlineCollapsed;
  if (!row || row->collapsed == on) return;
  row->collapsed = on;
  // The count can move by exactly one, because an unchanged state has already returned above.
  collapsedCount_ += on ? 1 : -1;
  outlineDirty_ = true;
  // Collapsing affects the rows of this node, so the report stops at its last row.
  rowsChangedLayout(r, NodeLastRow(r));
}

bool FlexGridModel::MergeRow(int r) const {
  const Row* row = rowAt(r);
  return row && row->merge;
}

void FlexGridModel::setMergeRow(int r, bool merge) {
  Row* row = rowAt(r);
  if (!row || row->merge == merge) return;
  row->merge = merge;
  if (bulkDepth_ > 0) {
    bulkHeader_ = bulkData_ = true;
    return;
  }
  // Merging in a data row leaves the header alone, unlike a merged column, which runs through
  // both.
  if (r < fixedRows_) Q_EMIT headerChanged();
  Q_EMIT mergeInputChanged();
}

int FlexGridModel::InsertSubtotalRow(int pos, int level, const QString& label, int labelCol) {
  // InsertRow may clamp the position, so everything below uses the returned one.
  pos = InsertRow(pos);
  Row& row = rows_[size_t(pos)];
  // The fields are set directly and not through their setters, so the rows below are reported once
  // instead of twice.
  row.subtotal = true;
  row.level = level;
  outlineDirty_ = true;
  if (!label.isEmpty() && IsValidCol(labelCol)) setTextMatrix(pos, labelCol, label);
  rowsChangedLayout(pos, Rows() - 1);
  return pos;
}

// ---------------------------------------------------------------- selection flags

bool FlexGridModel::IsSelected(int r) const {
  const Row* row = rowAt(r);
  return row && row->selected;
}

void FlexGridModel::setIsSelected(int r, bool on) {
  Row* row = rowAt(r);
  if (!row || row->selected == on) return;
  setSelectedFlag(r, on);
  if (bulkDepth_ == 0) Q_EMIT selectionFlagsChanged();
}

// Rebuilds the list if it is dirty. The scan runs upwards, which gives the ascending order that
// the binary search in setSelectedFlag relies on.
int FlexGridModel::SelectedRows() const {
  if (selectedDirty_) {
    selectedCache_.clear();
    for (int r = 0; r < Rows(); ++r)
      if (rows_[size_t(r)].selected) selectedCache_.push_back(r);
    selectedDirty_ = false;
  }
  return int(selectedCache_.size());
}

int FlexGridModel::SelectedRow(int n) const {
  // Calling SelectedRows also refreshes the list, so the access below never sees an outdated one.
  if (n < 0 || n >= SelectedRows()) return -1;
  return selectedCache_[size_t(n)];
}

void FlexGridModel::ClearSelectedRows() {
  // With a valid list only the selected rows are visited, which is cheap in a large grid with few
  // of them selected.
  if (!selectedDirty_) {
    if (selectedCache_.empty()) return;
    for (int r : selectedCache_) rows_[size_t(r)].selected = false;
    selectedCache_.clear();
    if (bulkDepth_ == 0) Q_EMIT selectionFlagsChanged();
    return;
  }
  SelectRowRange(0, Rows() - 1, false);
  // No row is selected any more, so an empty list is correct and need not be rebuilt.
  selectedCache_.clear();
  selectedDirty_ = false;
}

void FlexGridModel::SelectRowRange(int first, int last, bool on) {
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  // In an empty grid last becomes -1 and the loop does not run.
  last = std::min(last, Rows() - 1);
  // Small ranges keep the list of selected rows; large ones rebuild it later.
  const bool small = last - first < 64;
  bool changed = false;
  for (int r = first; r <= last; ++r) {
    if (rows_[size_t(r)].selected == on) continue;
    changed = true;
    // Up to 64 rows, such as 0 to 63, update the list one by one. From 65 on only the flags are
    // set, as repeated inserts into the sorted list would shift its tail each time.
    if (small) setSelectedFlag(r, on);
    else rows_[size_t(r)].selected = on;
  }
  if (!changed) return;
  if (!small) selectedDirty_ = true;
  if (bulkDepth_ == 0) Q_EMIT selectionFlagsChanged();
}

// ---------------------------------------------------------------- merging and colours

void FlexGridModel::setMergeCells(int mode) {
  if (mergeCells_ == mode) return;
  mergeCells_ = mode;
  if (bulkDepth_ > 0) {
    bulkHeader_ = bulkData_ = true;
    return;
  }
  Q_EMIT headerChanged();
  Q_EMIT mergeInputChanged();
}

void FlexGridModel::setSubtotalBackColor(quint32 code) {
  subtotalBack_ = code;
  // Passing -1 reports a layout change for all columns and no changed cell data.
  columnChanged(-1);
}

void FlexGridModel::setWordWrap(bool on) {
  if (wordWrap_ == on) return;
  wordWrap_ = on;
  // Sent at once even inside a bulk, as this setting has no flag for EndBulk.
  Q_EMIT gridSettingsChanged();
}

void FlexGridModel::setRowHeightMin(int twips) {
  twips = std::max(0, twips);
  if (rowHeightMin_ == twips) return;
  rowHeightMin_ = twips;
  Q_EMIT gridSettingsChanged();
}

// ---------------------------------------------------------------- Qt model

int FlexGridModel::rowCount(const QModelIndex& parent) const {
  // The model is a flat table, so an index as parent has no children. Fixed rows are left out;
  // they belong to the header.
  return parent.isValid() ? 0 : std::max(0, Rows() - fixedRows_);
}

int FlexGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Cols(); }

// The cell's own properties come first, then those of the column or row, then a default that
// depends on the role.
QVariant FlexGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int r = GridRow(index), c = index.column();
  if (!IsValidRow(r) || !IsValidCol(c)) return {};
  const Row& row = rows_[size_t(r)];
  const CellExtra* e = extra(r, c);
  switch (role) {
    case Qt::DisplayRole:
      return DisplayText(r, c);
    case Qt::EditRole:
      return TextMatrix(r, c);
    case Qt::TextAlignmentRole: {
      if (e && e->alignment >= 0) return QVariant::fromValue(AlignmentFlags(e->alignment));
      const Column& col = cols_[size_t(c)];
      if (col.dataType == TypeBoolean) return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
      // General alignment decides nothing by itself and falls through to the choice by content
      // below.
      if (col.alignment >= 0 && col.alignment != AlignGeneral) return QVariant::fromValue(AlignmentFlags(col.alignment));
      // In a column without a type each cell is judged by its own text: "12" goes right and "abc"
      // left. Columns with codes are excluded, because the number kept there is not what the cell
      // shows.
      const bool numeric = IsNumericType(col.dataType) ||
                           (col.dataType == TypeEmpty && !col.combo.hasCodes() && ParseNumber(TextMatrix(r, c)));
      return QVariant::fromValue(Qt::Alignment(numeric ? Qt::AlignRight | Qt::AlignVCenter
                                                       : Qt::AlignLeft | Qt::AlignVCenter));
    }
    case Qt::BackgroundRole:
      // System colours are resolved on each request, so the result follows the application's
      // current palette.
      if (e && e->hasBack) return QBrush(ColorFromCode(e->back, QGuiApplication::palette()));
      // The subtotal colour fills the row only when no outline bar is set, and a cell's own colour
      // still wins.
      if (row.subtotal && outlineBar_ == OutlineBarNone)
        return QBrush(ColorFromCode(subtotalBack_, QGuiApplication::palette()));
      return {};
    case Qt::ForegroundRole:
      if (e && e->hasFore) return QBrush(ColorFromCode(e->fore, QGuiApplication::palette()));
      return {};
    case Qt::DecorationRole:
      if (e && e->picture.isValid()) return e->picture;
      return {};
    default:
      return {};
  }
}

// Goes through setTextMatrix, which drops the typed value and sends dataChanged, so nothing is
// emitted here.
bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  setTextMatrix(GridRow(index), index.column(), value.toString());
  return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Fixed columns are part of the model, unlike fixed rows, so they are kept from selection and
  // editing by their flags.
  if (index.column() < fixedCols_) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Row headers show the text of column 0. Sections count from the first data row, hence the
  // offset.
  if (o == Qt::Vertical) return TextMatrix(section + fixedRows_, 0);
  // Column headers use the first fixed row only. Without fixed rows, row 0 is data and must not
  // appear as a title.
  return fixedRows_ > 0 ? TextMatrix(0, section) : QString();
}

}  // namespace grid
