#pragma once
// The grid control every window uses: a FlexGridModel shown by a table view
// with a multi-row, merging header, a row-number column, cell editors for
// text, drop-down lists, dates, check boxes and cell buttons, an outline tree
// and subtotal rows.
//
// Rows and columns count from 0 with the fixed (header) rows and columns
// first; column 0 is the row-number column. Sizes are twips (15 per pixel).
// The API keeps the names the grid routines use (Rows, TextMatrix, RowData,
// Cell(CellBackColor, …), IsSubtotal, MoveNode …) so they read like the
// algorithms they implement.
//
// Events are Qt signals with the classic names. Signals with a `bool&
// cancel` (or another reference) argument must be connected with a direct
// connection (the default for objects on the same thread); a queued
// connection would hand the handler a copy and the cancel would be lost.
//
// Bulk loading: setRedraw(0) suspends view updates and model signals; the
// rows are then appended cheaply and setRedraw(1) shows them in one go.
//
// A FlexGrid converts to its FlexGridModel, so every grid routine that works
// on the data alone (loading, totals, layouts …, declared over the model)
// takes the control as it is; routines that need the current cell, the editor
// or the screen take the control itself (grid/ui/FlexGridOps.h).

#include <functional>

#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "core/Decimal.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"

class QMimeData;
class QTableView;

namespace grid {

class FlexTableView;
class FlexHeaderView;
class FlexRowHeader;
class FlexGridDelegate;

class FlexGrid : public QWidget {
  Q_OBJECT

 public:
  explicit FlexGrid(QWidget* parent = nullptr);
  ~FlexGrid() override;

  FlexGridModel* model() const { return model_; }
  operator FlexGridModel&() { return *model_; }
  operator const FlexGridModel&() const { return *model_; }
  QTableView* view() const;

  // ---- size
  int Rows() const { return model_->Rows(); }
  void setRows(int n) { model_->setRows(n); }
  int Cols() const { return model_->Cols(); }
  void setCols(int n) { model_->setCols(n); }
  int FixedRows() const { return model_->FixedRows(); }
  void setFixedRows(int n) { model_->setFixedRows(n); }
  int FixedCols() const { return model_->FixedCols(); }
  void setFixedCols(int n) { model_->setFixedCols(n); }
  int AddItem(const QString& item, int index = -1) { return model_->AddItem(item, index); }
  int InsertRow(int pos) { return model_->InsertRow(pos); }
  void RemoveItem(int row) { model_->RemoveItem(row); }
  void ReserveRows(int n) { model_->ReserveRows(n); }
  int AppendRow(const QStringList& texts, const QVariant& rowData = {}) { return model_->AppendRow(texts, rowData); }
  int AppendRowTexts(std::vector<QString>&& texts, const QVariant& rowData = {}) {
    return model_->AppendRowTexts(std::move(texts), rowData);
  }
  void setRowPosition(int row, int pos) { model_->setRowPosition(row, pos); }
  void setColPosition(int col, int pos) { model_->setColPosition(col, pos); }

  // ---- position (-1 = no current row / column)
  int Row() const { return clampRow(row_); }
  void setRow(int r);
  int Col() const { return col_ < Cols() ? col_ : Cols() - 1; }
  void setCol(int c);
  // Makes (r, c) current in one step; false when a BeforeRowColChange
  // handler cancelled (or the cell does not exist).
  bool setCurrentCell(int r, int c);
  int RowSel() const { return clampRow(rowSel_); }
  void setRowSel(int r);
  int ColSel() const { return colSel_ < Cols() ? colSel_ : Cols() - 1; }
  void setColSel(int c);
  void Select(int r1, int c1, int r2 = -1, int c2 = -1);
  void ShowCell(int r, int c);
  int TopRow() const;
  void setTopRow(int r);
  int BottomRow() const;
  int LeftCol() const;
  int RowPos(int r) const;   // twips from the top of the grid's client area
  int ColPos(int c) const;   // twips from its left edge
  QRect CellRect(int r, int c) const;  // pixels, in this widget's coordinates
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }

  // ---- columns
  QString ColKey(int c) const { return model_->ColKey(c); }
  void setColKey(int c, const QString& key) { model_->setColKey(c, key); }
  int ColIndex(const QString& key) const { return model_->ColIndex(key); }
  int ColWidth(int c) const { return model_->ColWidth(c); }
  void setColWidth(int c, int twips) { model_->setColWidth(c, twips); }
  bool ColHidden(int c) const { return model_->ColHidden(c); }
  void setColHidden(int c, bool hidden) { model_->setColHidden(c, hidden); }
  int ColDataType(int c) const { return model_->ColDataType(c); }
  void setColDataType(int c, int type) { model_->setColDataType(c, type); }
  QString ColFormat(int c) const { return model_->ColFormat(c); }
  void setColFormat(int c, const QString& f) { model_->setColFormat(c, f); }
  int ColAlignment(int c) const { return model_->ColAlignment(c); }
  void setColAlignment(int c, int a) { model_->setColAlignment(c, a); }
  int FixedAlignment(int c) const { return model_->FixedAlignment(c); }
  void setFixedAlignment(int c, int a) { model_->setFixedAlignment(c, a); }
  QString ColComboList(int c) const { return model_->ColComboList(c); }
  void setColComboList(int c, const QString& list) { model_->setColComboList(c, list); }
  bool MergeCol(int c) const { return model_->MergeCol(c); }
  void setMergeCol(int c, bool m) { model_->setMergeCol(c, m); }
  QVariant ColData(int c) const { return model_->ColData(c); }
  void setColData(int c, const QVariant& v) { model_->setColData(c, v); }

  // ---- rows
  QVariant RowData(int r) const { return model_->RowData(r); }
  void setRowData(int r, const QVariant& v) { model_->setRowData(r, v); }
  int RowHeight(int r) const;              // twips, the default height for rows never sized
  void setRowHeight(int r, int twips) { model_->setRowHeight(r, twips); }
  bool RowHidden(int r) const { return model_->RowHidden(r); }
  void setRowHidden(int r, bool h) { model_->setRowHidden(r, h); }
  bool IsSubtotal(int r) const { return model_->IsSubtotal(r); }
  void setIsSubtotal(int r, bool on) { model_->setIsSubtotal(r, on); }
  int RowOutlineLevel(int r) const { return model_->RowOutlineLevel(r); }
  void setRowOutlineLevel(int r, int level) { model_->setRowOutlineLevel(r, level); }
  int IsCollapsed(int r) const { return model_->IsCollapsed(r); }
  void setIsCollapsed(int r, int state) { model_->setIsCollapsed(r, state); }
  bool MergeRow(int r) const { return model_->MergeRow(r); }
  void setMergeRow(int r, bool m) { model_->setMergeRow(r, m); }
  int InsertSubtotalRow(int pos, int level, const QString& label = QString(), int labelCol = -1) {
    return model_->InsertSubtotalRow(pos, level, label, labelCol);
  }
  bool IsSelected(int r) const { return model_->IsSelected(r); }
  void setIsSelected(int r, bool on) { model_->setIsSelected(r, on); }
  int SelectedRows() const { return model_->SelectedRows(); }
  int SelectedRow(int n) const { return model_->SelectedRow(n); }

  // ---- outline nodes
  int OutlineCol() const { return model_->OutlineCol(); }
  void setOutlineCol(int c) { model_->setOutlineCol(c); }
  int OutlineBar() const { return model_->OutlineBar(); }
  void setOutlineBar(int style) { model_->setOutlineBar(style); }
  int ParentNode(int r) const { return model_->ParentNode(r); }
  int NodeChildren(int r) const { return model_->NodeChildren(r); }
  int NodeLastRow(int r) const { return model_->NodeLastRow(r); }
  int GetNodeRow(int r, int relation) const { return model_->GetNodeRow(r, relation); }
  int MoveNode(int r, int move);           // keeps the moved node current when it was
  int AddNode(int r, int relation, const QString& text = QString()) { return model_->AddNode(r, relation, text); }

  // ---- cells
  QString TextMatrix(int r, int c) const { return model_->TextMatrix(r, c); }
  void setTextMatrix(int r, int c, const QString& t) { model_->setTextMatrix(r, c, t); }
  double ValueMatrix(int r, int c) const { return model_->ValueMatrix(r, c); }
  void setValueMatrix(int r, int c, const QVariant& v) { model_->setValueMatrix(r, c, v); }
  core::Decimal DecimalMatrix(int r, int c) const { return model_->DecimalMatrix(r, c); }
  QString DisplayText(int r, int c) const { return model_->DisplayText(r, c); }
  // Omitted bounds (-1) default to the current cell: row1 = Row, col1 = Col,
  // row2 = row1 (RowSel when row1 was omitted), col2 = col1 (ColSel likewise).
  QVariant Cell(int property, int r1 = -1, int c1 = -1, int r2 = -1, int c2 = -1) const;
  void setCell(int property, int r1, int c1, int r2, int c2, const QVariant& value);
  int FindRow(const QString& text, int col, int startRow = -1, bool caseSensitive = false,
              bool fullMatch = true) const {
    return model_->FindRow(text, col, startRow, caseSensitive, fullMatch);
  }

  // ---- grid
  int MergeCells() const { return model_->MergeCells(); }
  void setMergeCells(int mode) { model_->setMergeCells(mode); }
  int Redraw() const { return redraw_ ? 1 : 0; }
  void setRedraw(int on);
  bool WordWrap() const { return model_->WordWrap(); }
  void setWordWrap(bool on) { model_->setWordWrap(on); }
  int RowHeightMin() const { return model_->RowHeightMin(); }
  void setRowHeightMin(int twips) { model_->setRowHeightMin(twips); }
  int Editable() const { return editable_; }
  void setEditable(int mode);

  // What the user may type into, stated once where the grid is set up: the
  // editing mode, the columns that never take typing (or the only ones that
  // do) and a gate asked at every edit, which says when the window's rights
  // or state (a stored, audited or voided bill, a view-only list) forbid
  // typing for now. The view, the check boxes and the cell buttons all ask
  // CanType, so a window never has to remember to switch editing on or off.
  struct EditRules {
    int mode = EditKeyboardMouse;
    QStringList lockedKeys;            // column keys that never take typing
    QStringList onlyKeys;              // when not empty: the only keys that take typing
    std::function<bool()> writable;    // unset: always
    std::function<bool(int row, int col)> cellTypable;  // unset: every other cell
  };
  void SetEditRules(EditRules rules);
  // Whether the user may type into that cell now (BeforeEdit is asked after).
  bool CanType(int row, int col) const;
  // Whether the grid takes any change from the user now (rows added or deleted).
  bool IsWritable() const;
  bool AllowSelection() const { return allowSelection_; }
  void setAllowSelection(bool on);
  bool AllowBigSelection() const { return allowBigSelection_; }
  void setAllowBigSelection(bool on);
  int SelectionMode() const { return selectionMode_; }
  void setSelectionMode(int mode);
  // 0: Tab leaves the grid; 1: Tab moves between cells.
  int TabBehavior() const { return tabBehavior_; }
  void setTabBehavior(int mode);
  // Column 0 shows 1, 2, 3 … for the data rows instead of its stored texts.
  bool AutoRowNumbers() const { return autoRowNumbers_; }
  void setAutoRowNumbers(bool on);
  // 0: no drops; 1: drops raise DragOver and OLEDragDrop.
  int OLEDropMode() const { return oleDropMode_; }
  void setOLEDropMode(int mode);
  quint32 SubtotalBackColor() const { return model_->SubtotalBackColor(); }
  void setSubtotalBackColor(quint32 code) { model_->setSubtotalBackColor(code); }
  QString Tag() const { return model_->Tag(); }
  void setTag(const QString& tag) { model_->setTag(tag); }
  QString Name() const { return objectName(); }

  // ---- editing
  // Opens the editor on the current cell (whatever Editable says); BeforeEdit
  // may refuse.
  void EditCell();
  bool IsEditing() const { return !editor_.isNull(); }
  // The text the open editor would store (the code of a drop-down item);
  // after editing, the last committed text.
  QString EditText() const;
  void setEditText(const QString& text);
  // Closes the editor, storing its text (through ValidateEdit) or dropping it.
  void FinishEditing(bool commit = true);
  // Stores what the open editor holds, as a click on another cell would,
  // before a command reads the cells; false when ValidateEdit refused it
  // (the cell keeps its old text). True when no editor is open.
  bool TakeTyping();
  // While ValidateEdit runs: the user stored the text with Enter or Tab (not
  // by clicking elsewhere or by the program).
  bool StoredByKey() const { return storedByKey_; }

  // ---- keys
  // The Enter key (outside an editor, or after an edit closed with Enter)
  // calls this handler; without one, or when it returns false, the grid
  // moves to the next cell.
  using EnterKeyHandler = std::function<bool(FlexGrid&)>;
  void setEnterKeyHandler(EnterKeyHandler handler) { enterHandler_ = std::move(handler); }
  // Queues a keystroke for the grid, handled after the caller returns.
  void SendKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The default Enter move: next visible cell to the right, then the first
  // cell of the next shown row.
  void MoveToNextCell();

  // Recomputes merged data cells now (normally done after the event loop
  // settles).
  void RefreshMerges();

 Q_SIGNALS:
  void BeforeEdit(int row, int col, bool& cancel);
  void ValidateEdit(int row, int col, bool& cancel);
  void AfterEdit(int row, int col);
  // The user closed the editor without storing its text (Escape).
  void EditCancelled(int row, int col);
  void BeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
  void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
  void SelChange();
  void CellButtonClick(int row, int col);
  void BeforeCollapse(int row, int state, bool& cancel);
  void AfterCollapse(int row, int state);
  // Buttons 1 left, 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt; x, y twips.
  void BeforeMouseDown(int button, int shift, double x, double y, bool& cancel);
  void MouseDown(int button, int shift, double x, double y);
  void MouseUp(int button, int shift, double x, double y);
  void Click();
  void DblClick();
  // Virtual-key code (13 Enter, 8 Backspace, 46 Delete, 37-40 arrows …);
  // set keyCode to 0 to swallow the key.
  void KeyDown(int& keyCode, int shift);
  void DragOver(const QMimeData* data, int row, int col, bool& accept);
  void OLEDragDrop(const QMimeData* data, int row, int col);
  // A column width changed by the user (row is -1).
  void AfterUserResize(int row, int col);

 protected:
  // The Enter key; calls the handler, or MoveToNextCell.
  virtual void EnterKey();
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class FlexTableView;
  friend class FlexGridDelegate;
  friend class FlexHeaderView;
  friend class FlexRowHeader;

  // A remembered row beyond the last row (rows dropped while Redraw was off)
  // reads as the last data row, or -1.
  int clampRow(int r) const { return r < Rows() ? r : (Rows() - 1 >= FixedRows() ? Rows() - 1 : -1); }
  int defaultRowPx() const;
  int rowPx(int r) const;
  int fixedRowsHeightPx() const;
  void resolveRange(int& r1, int& c1, int& r2, int& c2) const;

  // view -> grid
  bool askRowColChange(int r, int c);
  void viewCurrentChanged(int r, int c);
  void viewSelectionChanged();
  bool viewBeforeEdit(int r, int c);
  void editorOpened(QWidget* editor, int r, int c);
  void commitEdit(int r, int c, const QString& text);
  void editorClosed(int hint);
  void toggleCheck(int r, int c);
  void userToggleNode(int r);
  void clickCellButton(int r, int c);
  bool fireBeforeMouseDown(Qt::MouseButton b, Qt::KeyboardModifiers m, const QPoint& gridPos);
  void fireMouse(int kind, Qt::MouseButton b, Qt::KeyboardModifiers m, const QPoint& gridPos);
  void setMouseCell(int r, int c) { mouseRow_ = r; mouseCol_ = c; }
  bool handleKey(int qtKey, Qt::KeyboardModifiers m);

  // model -> view
  void syncAll();
  void syncGridSettings();
  void syncColumns(int c);
  void syncRows(int first, int last, bool fromReset);
  void syncHeaderGeometry();
  void syncCurrentToView();
  void syncSelectionToView();
  void scheduleMerges();
  void afterStructureChange();
  bool viewLive() const { return redraw_; }
  void setSelectionRangeFlags();

  FlexGridModel* model_ = nullptr;
  FlexTableView* view_ = nullptr;
  FlexHeaderView* header_ = nullptr;
  FlexRowHeader* rowHeader_ = nullptr;
  FlexGridDelegate* delegate_ = nullptr;

  int row_ = -1, col_ = -1, rowSel_ = -1, colSel_ = -1;
  int mouseRow_ = -1, mouseCol_ = -1;
  int askedRow_ = -2, askedCol_ = -2;
  bool redraw_ = true;
  int editable_ = EditNone;
  EditRules editRules_;
  bool hasEditRules_ = false;
  bool allowSelection_ = true;
  bool allowBigSelection_ = true;
  int selectionMode_ = SelFree;
  int tabBehavior_ = 1;
  bool autoRowNumbers_ = false;
  int oleDropMode_ = 0;

  QPointer<QWidget> editor_;
  int editRow_ = -1, editCol_ = -1;
  QString editText_;
  bool pendingAfterEdit_ = false;
  bool enterAfterEdit_ = false;
  bool storedByKey_ = false;
  bool lastCommitRefused_ = false;
  bool lastCloseRefused_ = false;  // the editor closed last had its text refused
  EnterKeyHandler enterHandler_;

  bool syncing_ = false;           // the grid itself is moving the view
  bool userResizing_ = false;      // a mouse button is down on the column header
  bool mergesPending_ = false;
  bool hasDataSpans_ = false;
};

}  // namespace grid
