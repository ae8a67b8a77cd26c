#pragma once
// The data of a grid: rows x columns of cells counted from 0, the fixed
// (header) rows and columns first. Column 0 is the row-number column.
//
// Every cell keeps its stored text; the rarely used per-cell attributes
// (value, colours, picture, hidden data, check box, bold, alignment) live in
// a small per-row side list, so a row of plain text costs one string per
// written cell and nothing per empty one. Row and column attributes are plain
// fields. Nothing here is a widget: FlexGrid shows this model.
//
// Seen as a Qt model, the model's rows are the data rows only (grid row
// FixedRows() is Qt row 0) and its columns are all grid columns; the fixed
// rows are drawn by the grid's header.
//
// The grid-wide settings a layout gives (word wrap, minimum row height) and
// the grid's tag (the grid type of a configured grid) live here too, so the
// layout and the routines built on it work on the model alone; a FlexGrid
// showing the model follows them.
//
// Bulk changes: between BeginBulk() and EndBulk() no per-change signals are
// sent; a structural change turns into one model reset at EndBulk(). FlexGrid's
// Redraw(0) / Redraw(1) drive this.

#include <memory>
#include <vector>

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/Decimal.h"
#include "grid/ComboList.h"
#include "grid/GridTypes.h"

namespace grid {

class FlexGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit FlexGridModel(QObject* parent = nullptr);
  ~FlexGridModel() override;

  // ---- size
  int Rows() const { return int(rows_.size()); }
  void setRows(int n);                 // fewer rows drops rows at the end
  int Cols() const { return int(cols_.size()); }
  void setCols(int n);
  int FixedRows() const { return fixedRows_; }
  void setFixedRows(int n);
  int FixedCols() const { return fixedCols_; }
  void setFixedCols(int n);
  bool IsValidRow(int r) const { return r >= 0 && r < Rows(); }
  bool IsValidCol(int c) const { return c >= 0 && c < Cols(); }

  // AddItem: a row whose cells take the tab-separated texts (from column 0),
  // inserted at index (-1 = appended). Returns the new row.
  int AddItem(const QString& item, int index = -1);
  // An empty row at position pos (pos == Rows() appends). Returns pos.
  int InsertRow(int pos);
  void RemoveItem(int row);
  void RemoveRows(int first, int count);
  // Bulk appends: one row per text list (cells from column 0).
  void ReserveRows(int n);
  int AppendRow(const QStringList& texts, const QVariant& rowData = {});
  // The same taking the texts over (loaders build a row's texts once).
  int AppendRowTexts(std::vector<QString>&& texts, const QVariant& rowData = {});
  void AppendRows(int count);
  // Moves row `row` to position `pos`; rows in between shift by one.
  void setRowPosition(int row, int pos);
  void setColPosition(int col, int pos);

  // ---- columns
  QString ColKey(int c) const;
  void setColKey(int c, const QString& key);
  int ColIndex(const QString& key) const;  // not case-sensitive; -1 when none
  int ColWidth(int c) const;               // twips
  void setColWidth(int c, int twips);      // -1 = default
  bool ColHidden(int c) const;
  void setColHidden(int c, bool hidden);
  int ColDataType(int c) const;
  void setColDataType(int c, int type);
  QString ColFormat(int c) const;
  void setColFormat(int c, const QString& format);
  int ColAlignment(int c) const;           // AlignmentCode; AlignGeneral when unset
  void setColAlignment(int c, int alignment);
  int FixedAlignment(int c) const;         // header cells; AlignCenterCenter when unset
  void setFixedAlignment(int c, int alignment);
  QString ColComboList(int c) const;
  void setColComboList(int c, const QString& list);
  const ComboList& ColCombo(int c) const;
  bool MergeCol(int c) const;
  void setMergeCol(int c, bool merge);
  QVariant ColData(int c) const;
  void setColData(int c, const QVariant& v);

  // ---- rows
  QVariant RowData(int r) const;
  void setRowData(int r, const QVariant& v);
  int RowHeight(int r) const;              // twips, -1 = the grid's default height
  void setRowHeight(int r, int twips);
  bool RowHidden(int r) const;
  void setRowHidden(int r, bool hidden);
  bool IsSubtotal(int r) const;
  void setIsSubtotal(int r, bool on);
  int RowOutlineLevel(int r) const;
  void setRowOutlineLevel(int r, int level);
  int IsCollapsed(int r) const;            // OutlineExpanded or OutlineCollapsed
  void setIsCollapsed(int r, int state);
  bool MergeRow(int r) const;
  void setMergeRow(int r, bool merge);
  // Inserts a node row (subtotal flag, outline level) at pos; returns pos.
  int InsertSubtotalRow(int pos, int level, const QString& label = QString(), int labelCol = -1);

  // ---- selection flags (one per row; FlexGrid keeps them in step with the view)
  bool IsSelected(int r) const;
  void setIsSelected(int r, bool on);
  int SelectedRows() const;
  int SelectedRow(int n) const;            // n-th selected row in row order, -1 when none
  void ClearSelectedRows();
  void SelectRowRange(int first, int last, bool on);

  // ---- cells
  QString TextMatrix(int r, int c) const;
  void setTextMatrix(int r, int c, const QString& text);
  // Numeric value: the value stored with setValueMatrix, else the leading
  // number of the stored text ("True" counts -1). Never the shown text.
  double ValueMatrix(int r, int c) const;
  void setValueMatrix(int r, int c, const QVariant& value);
  core::Decimal DecimalMatrix(int r, int c) const;
  // What the cell shows: combo text for a stored code, column format applied.
  QString DisplayText(int r, int c) const;
  // Property over a range (bounds in any order, clipped to the grid). Reading
  // gives the top-left cell's property; text over several cells gives the
  // texts joined by tabs, rows joined by carriage returns.
  QVariant Cell(int property, int r1, int c1, int r2, int c2) const;
  void setCell(int property, int r1, int c1, int r2, int c2, const QVariant& value);
  // First row from startRow (default: the first data row) whose cell in col
  // equals text; col < 0 compares the row data's text. -1 when none.
  int FindRow(const QString& text, int col, int startRow = -1, bool caseSensitive = false,
              bool fullMatch = true) const;

  // ---- outline: nodes are subtotal rows; a plain row belongs to the node above it
  int OutlineCol() const { return outlineCol_; }
  void setOutlineCol(int c);
  int OutlineBar() const { return outlineBar_; }
  void setOutlineBar(int style);
  int ParentNode(int r) const;              // -1 for top-level rows
  int NodeChildren(int r) const;
  int NodeLastRow(int r) const;            // last row of the node's block (itself when no sub-rows)
  int NodeLevel(int r) const;              // level used for drawing (plain rows: parent + 1)
  int GetNodeRow(int r, int relation) const;  // NodeRelation; -1 when none
  // Moves the node with its sub-rows among its siblings (NodeMove). Returns
  // the node's new row, or -1 when it cannot move.
  int MoveNode(int r, int move);
  // A new node row in a relation to row r (NodeFirstChild, NodeLastChild,
  // NodeNextSibling, NodePreviousSibling); text goes into OutlineCol.
  int AddNode(int r, int relation, const QString& text = QString());
  // True when no collapsed node above hides the row and it is not hidden itself.
  bool IsRowShown(int r) const;
  // Shown state of every row, computed in one pass.
  std::vector<bool> ShownRows() const;
  bool HasCollapsedNodes() const;

  // ---- merging
  int MergeCells() const { return mergeCells_; }
  void setMergeCells(int mode);

  // ---- subtotal rows outside an outline are drawn in these colours
  quint32 SubtotalBackColor() const { return subtotalBack_; }
  void setSubtotalBackColor(quint32 code);

  // ---- grid-wide settings of a layout and the grid's tag
  bool WordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);
  int RowHeightMin() const { return rowHeightMin_; }  // twips
  void setRowHeightMin(int twips);
  QString Tag() const { return tag_; }
  void setTag(const QString& tag) { tag_ = tag; }

  // ---- bulk changes
  void BeginBulk();
  void EndBulk();
  bool InBulk() const { return bulkDepth_ > 0; }

  // ---- QAbstractTableModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
  int GridRow(const QModelIndex& index) const { return index.row() + fixedRows_; }
  QModelIndex IndexOf(int r, int c) const;

 Q_SIGNALS:
  // Width, hidden flag, type, format, alignment or list of a column (-1 = all).
  void columnLayoutChanged(int col);
  // Height, hidden flag, outline level, subtotal flag or collapsed state of rows.
  void rowLayoutChanged(int first, int last);
  // Anything drawn in the fixed rows (texts, heights, merge flags).
  void headerChanged();
  // Selection flags changed outside the view.
  void selectionFlagsChanged();
  // Texts that data merging depends on changed.
  void mergeInputChanged();
  // Word wrap or minimum row height changed.
  void gridSettingsChanged();

 private:
  struct CellExtra {
    int col = 0;
    QVariant value;    // typed value from setValueMatrix
    QVariant data;     // hidden data value
    QVariant picture;
    quint32 back = 0;
    quint32 fore = 0;
    bool hasBack = false;
    bool hasFore = false;
    qint8 bold = -1;   // -1 unset
    qint8 checked = 0; // 0 no box, 1 checked, 2 unchecked
    qint8 alignment = -1;
  };
  struct Row {
    std::vector<QString> text;  // grows only as far as cells are written
    QVariant data;
    std::unique_ptr<std::vector<CellExtra>> extras;
    int height = -1;
    int level = 0;
    bool hidden = false;
    bool subtotal = false;
    bool collapsed = false;
    bool selected = false;
    bool merge = false;
  };
  struct Column {
    QString key;
    int width = -1;
    bool hidden = false;
    int dataType = 0;
    QString format;
    int alignment = -1;
    int fixedAlignment = -1;
    QString comboText;
    ComboList combo;
    bool merge = false;
    QVariant data;
  };

  const Row* rowAt(int r) const;
  Row* rowAt(int r);
  const CellExtra* extra(int r, int c) const;
  CellExtra& extraFor(int r, int c);
  void clearValue(int r, int c);
  void cellChanged(int r, int c);
  void rowsChangedLayout(int first, int last);
  void columnChanged(int c);
  void beginStructure();
  void endStructure();
  void invalidateOutline();
  void ensureOutline() const;
  void moveRowBlock(int first, int last, int dest);
  void rowsInsertedAt(int pos, int count);
  void rowsErased(int first, int last);
  void setSelectedFlag(int r, bool on);
  void setCellProperty(int property, int r, int c, const QVariant& value);
  // Orders and clips a range to the grid; false when nothing is left.
  bool clipRange(int& r1, int& c1, int& r2, int& c2) const;
  QVariant cellProperty(int property, int r, int c) const;

  std::vector<Row> rows_;
  std::vector<Column> cols_;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int outlineCol_ = 0;
  int outlineBar_ = 0;
  int mergeCells_ = 0;
  quint32 subtotalBack_ = 0xD6F5FFu;  // pale yellow
  bool wordWrap_ = false;
  int rowHeightMin_ = 0;
  QString tag_;
  int bulkDepth_ = 0;
  bool bulkReset_ = false;
  bool bulkData_ = false;
  bool bulkHeader_ = false;

  mutable QHash<QString, int> keyIndex_;
  mutable bool keyIndexDirty_ = true;
  mutable std::vector<int> selectedCache_;
  mutable bool selectedDirty_ = true;
  mutable std::vector<int> parent_;     // outline parent per row
  mutable std::vector<int> lastRow_;    // last row of each node's block
  mutable std::vector<int> childCount_; // direct children of each row
  mutable bool outlineDirty_ = true;
  int collapsedCount_ = 0;
};

}  // namespace grid
