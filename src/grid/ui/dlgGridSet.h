#pragma once
// "表格设置": the layout of one grid type edited by the user. One row per
// column (GridDisp) with its key, caption, shown flag, width, data type,
// alignment, format, sort position and direction and search flag, plus the
// grid-wide values of GridList (row height, header rows, word wrap, formula
// list). Moves, added and deleted rows are written at once; cell edits are
// saved by OK / Apply, which also lay the caller's grid out again.
//
//   grid::dlgGridSet dlg(frmMain);
//   dlg.SetMsgID(msgId);                 // list windows only
//   dlg.Init(grdMain, gridType, 0, grdSum);
//   dlg.exec();                          // or show()

#include <memory>

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace core {
class DbTool;
class Recordset;
}

namespace grid {

class FlexGrid;

class dlgGridSet : public QDialog {
  Q_OBJECT

 public:
  // On the system database `systemDb` (the grid layouts) and the account
  // set `accountDb` (the fields of the grid type's table); either may be
  // missing, and what needs it then does nothing.
  dlgGridSet(core::DbTool* systemDb, core::DbTool* accountDb, QWidget* parent = nullptr);
  // On the program's system database and open account set.
  explicit dlgGridSet(QWidget* parent = nullptr);
  ~dlgGridSet() override;

  // The caller's grid and its optional second grid (either may be null),
  // the grid type, and 1 for the sort view (sort position and direction
  // instead of width, type, alignment and format). The dialog closes with
  // the caller's window.
  void Init(FlexGrid* Grid, int lGridType, int lShowSqlNo = 0, FlexGrid* GridSum = nullptr);
  void SetMsgID(int lMsgID) { msgID_ = lMsgID; }

  // Saves, rebuilds the cached layout and lays the caller's grids out again.
  // False when the save was refused: the dialog keeps its edits.
  bool ApplySetting();
  // Writes the grid-wide values and (after a cell edit) every column row, in
  // one transaction. False when the database refused: nothing is saved and
  // the caller's grid stays as it was.
  bool SaveGridSetting();
  // True when the grid type has no table, for "groupname", and for a field
  // of the recordset (letter case ignored).
  bool IsExistField(const QString& sField, const core::Recordset* rs) const;
  // Adds or drops a column of the account set's table; always false.
  bool RsFieldAdd(const QString& sField, int aType, const QString& strTable);
  bool RsFeildDelete(const QString& sField, const QString& strTable);
  // A toolbar button by its key (top, up, down, bottom, add, delete, ok,
  // apply, cancel).
  void ButtonClick(const QString& key);

  int CurrentGridType() const { return currentType_; }
  QString TableName() const { return tableName_; }

  bool IsChangeGrid = false;
  int ModalResult = 0;

  // Controls, named as the language captions and tests find them.
  QComboBox* cmbGrid = nullptr;
  QLabel* lblGrid = nullptr;
  QToolBar* tbrTop = nullptr;
  FlexGrid* grdCols = nullptr;
  QPushButton* cmdCheck = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* txtFuncList = nullptr;
  QCheckBox* chkShow = nullptr;
  QCheckBox* chkWordWrap = nullptr;
  QLabel* lblRowHeight = nullptr;
  QLineEdit* txtRowHeigh = nullptr;
  QLabel* lblFixRows = nullptr;
  QLineEdit* txtFixRows = nullptr;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void done(int r) override;

 private:
  void buildControls();
  void FormLoad();
  void FormUnload();
  void InitSetting();
  void cmbGridClick();
  void LoadRows(int gridType);
  void chkShowClick();
  void grdBeforeEdit(int row, int col, bool& cancel);
  void grdValidateEdit(int row, int col, bool& cancel);
  int AddRecordRow();
  void DeleteRows();
  void ApplyToCallerGrid();
  void prepareSettingsGrid();
  void followCallersWindow();

  core::DbTool* sys_ = nullptr;
  core::DbTool* account_ = nullptr;
  QPointer<FlexGrid> grid_;
  QPointer<FlexGrid> gridSum_;
  QPointer<QObject> callerClosing_;  // the caller's window while its close runs
  int currentType_ = 0;
  int givenType_ = 0;
  int showSqlNo_ = 0;
  int msgID_ = 0;
  QString tableName_;
  std::shared_ptr<core::Recordset> fields_;  // the table's columns, no rows
  bool loaded_ = false;
  bool unloaded_ = false;
};

}  // namespace grid
