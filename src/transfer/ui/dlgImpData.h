#pragma once
// The import dialog "导入记录": the user opens a workbook, Access table or
// CSV text into the source grid, maps its columns onto the fields of the
// grid type in the mapping row (row 1), sets the options and imports the
// chosen rows: as records of a table (kind 0, also into a dictionary's value
// tree), as lines of the caller's detail grid (kind 1) or as property rows
// under the caller's records (kind 2). Every entry resets what the previous
// caller set, so a reused dialog never writes another table's groups.

#include <functional>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include "grid/mdlGridExBatch.h"
#include "params/clsCalcParm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolBar;

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
class FlexGridModel;
}

namespace transfer::ui {

class dlgImpData final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgImpData(QWidget* parent = nullptr);
  ~dlgImpData() override;

  // Kind 0: the import into `strTable` of the grid type's fields; `imported`
  // shows the written records in the calling window. `grid` is the window's
  // record grid, whose order is written when the rows go after its current
  // row.
  void Init(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType, const QString& strTableGroup,
            const QString& strTable, const QString& strCaption,
            std::function<void(const QList<qint64>&)> imported, grid::FlexGrid* grid = nullptr);
  // Kind 2: rows under records of `strParentTable` (a property tab's rows):
  // each row's record by its ObjCode cell, else record `lngParentID`; the
  // member totals of every member that received rows.
  void InitProp(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType, const QString& strParentTable,
                const QString& strTable, const QString& strCaption, std::function<void(const QList<qint64>&)> imported);
  // Kind 0 in tree mode: the values of a dictionary tree, records of
  // `strTable` under record `lngParentID` (the value list).
  void InitTree(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType, const QString& strTable,
                const QString& strCaption);
  // Kind 1: rows into the caller's grid as lines of `strTable` owned by
  // record `lObjID`; `linesImported` runs after each import. With a field
  // name the caller takes the rows itself: the field is offered in the
  // mapping (as `fieldCaption` when the grid type lacks it) and the import
  // hands the source grid, the chosen rows selected, to `takeRows`.
  void InitEx(QWidget* frmP, grid::FlexGrid* grid, int lngGridType, const QString& strTable, qint64 lObjID,
              std::function<void()> linesImported, const QString& strFieldName = {},
              const QString& fieldCaption = {}, std::function<void(grid::FlexGridModel&)> takeRows = {});
  // Kind 0: the fields for which `column` answers true are neither offered
  // in the mapping nor written (a file's column of that caption is named as
  // not imported).
  void LeaveOut(const std::function<bool(const QString& column)>& column);
  // Kind 0: the owner of the table's records, through which a merge writes
  // each record it changes (its lock, its columns' rights, its after-save
  // rules); unset, the codes' own rules.
  void SetRecordRules(grid::mdlGridEx::BatchEditRules rules) { recordRules_ = std::move(rules); }
  int ImportKind() const { return kind_; }
  // Lines: asked before each import; false imports nothing.
  void SetLinesWritable(std::function<bool()> writable) { linesWritable_ = std::move(writable); }
  bool PropertyRows() const { return kind_ == 2; }
  bool TreeMode() const { return treeMode_; }
  // Reads a source into the grid; false (the user told, the grid kept)
  // when it cannot be read.
  bool OpenSource(const QString& path, const QString& sheet = {});
  // The import button: checks, then the import of the dialog's kind.
  void DoImport();
  // The cancel button: the dialog hides and keeps what it holds.
  void DoCancel();
  QString GetCaption() const { return caption_; }

  grid::FlexGrid* grdTbl() const { return grdTbl_; }
  QComboBox* cmbGroup() const { return cmbGroup_; }
  QComboBox* cmbSheet() const { return cmbSheet_; }
  QCheckBox* chkCheck() const { return chkCheck_; }
  QCheckBox* chkCheckName() const { return chkCheckName_; }
  QCheckBox* chkCodeAuto() const { return chkCodeAuto_; }
  QCheckBox* chkImpCol() const { return chkImpCol_; }
  QCheckBox* chkImpRowPos() const { return chkImpRowPos_; }
  QCheckBox* chkAutoGroup() const { return chkAutoGroup_; }
  QCheckBox* chkDftDate() const { return chkDftDate_; }
  QRadioButton* optAllRows() const { return optAll_; }
  QRadioButton* optSelRows() const { return optSel_; }
  // The mapping row's choice for a column, as the drop-down commits it.
  void ChooseTarget(int col, const QString& caption);
  const params::CalcParmDict& Fields() const { return fields_; }
  qint64 CurrentGroup() const { return groupID_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void browse();
  void loadGroups();
  // The user's data scope on the groups (by ID) and on a table's records
  // (by GroupID); empty when he is not limited.
  QString GroupScope() const;
  QString ScopeOnRecords(const QString& table) const;
  void storeOptions();
  void reset(QWidget* frmP, int gridType, const QString& strCaption, const QString& captionPrefix);
  void importLines();
  void orderAfterCurrentRow(const QList<qint64>& ids);

  QToolBar* tbrTop_ = nullptr;
  QComboBox* cmbGroup_ = nullptr;
  QCheckBox* chkAutoGroup_ = nullptr;
  QRadioButton* optDbType_[3] = {};
  QLineEdit* txtFile_ = nullptr;
  QComboBox* cmbSheet_ = nullptr;
  QRadioButton* optAll_ = nullptr;
  QRadioButton* optSel_ = nullptr;
  QCheckBox* chkCheck_ = nullptr;
  QCheckBox* chkCheckName_ = nullptr;
  QCheckBox* chkCodeAuto_ = nullptr;
  QCheckBox* chkDftDate_ = nullptr;
  QCheckBox* chkImpCol_ = nullptr;
  QCheckBox* chkImpRowPos_ = nullptr;
  grid::FlexGrid* grdTbl_ = nullptr;

  QPointer<QWidget> frmP_;
  QPointer<grid::FlexGrid> mGrid_;
  core::DbTool* db_ = nullptr;
  int kind_ = 0;
  bool loadingParents_ = false;  // InitProp fills the group box itself
  bool treeMode_ = false;
  int gridType_ = 0;
  QString tableGroup_;
  QString table_;
  grid::mdlGridEx::BatchEditRules recordRules_;
  QString caption_;
  qint64 parentID_ = 0;
  qint64 groupID_ = 0;
  params::CalcParmDict fields_;
  QString captionList_;
  std::function<void(const QList<qint64>&)> imported_;
  std::function<void()> linesImported_;
  std::function<bool()> linesWritable_;
  std::function<void(grid::FlexGridModel&)> takeRows_;
  bool loadingSource_ = false;
  QString parentTable_;
};

}  // namespace transfer::ui
