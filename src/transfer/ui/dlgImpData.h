#pragma once
// The import dialog "导入记录": the user opens a workbook or CSV text into
// the source grid, maps its columns onto the fields of the grid type in the
// mapping row (row 1), sets the options and imports the rows into the
// target table. Every entry resets what the previous caller set, so a
// reused dialog never writes another table's groups.

#include <functional>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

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
}

namespace transfer::ui {

class dlgImpData final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgImpData(QWidget* parent = nullptr);
  ~dlgImpData() override;

  // The import into `strTable` of the grid type's fields; `imported` shows
  // the written records in the calling window.
  void Init(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType, const QString& strTableGroup,
            const QString& strTable, const QString& strCaption,
            std::function<void(const QList<qint64>&)> imported);
  // The import of rows under records of `strParentTable` (a property tab's
  // rows): each row's record by its ObjCode cell, else record
  // `lngParentID`; the member totals of every member that received rows.
  void InitProp(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType, const QString& strParentTable,
                const QString& strTable, const QString& strCaption, std::function<void(const QList<qint64>&)> imported);
  bool PropertyRows() const { return propRows_; }
  // Reads a source into the grid; false (the user told, the grid kept)
  // when it cannot be read.
  bool OpenSource(const QString& path, const QString& sheet = {});
  // The import button: checks, then the record or property-row import.
  void DoImport();
  QString GetCaption() const { return caption_; }

  grid::FlexGrid* grdTbl() const { return grdTbl_; }
  QComboBox* cmbGroup() const { return cmbGroup_; }
  QComboBox* cmbSheet() const { return cmbSheet_; }
  QCheckBox* chkCheck() const { return chkCheck_; }
  QCheckBox* chkCheckName() const { return chkCheckName_; }
  QCheckBox* chkImpCol() const { return chkImpCol_; }
  QCheckBox* chkAutoGroup() const { return chkAutoGroup_; }
  QCheckBox* chkDftDate() const { return chkDftDate_; }
  QRadioButton* optAllRows() const { return optAll_; }
  // The mapping row's choice for a column, as the drop-down commits it.
  void ChooseTarget(int col, const QString& caption);
  const params::CalcParmDict& Fields() const { return fields_; }
  qint64 CurrentGroup() const { return groupID_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void browse();
  void loadGroups();
  void storeOptions();

  QToolBar* tbrTop_ = nullptr;
  QComboBox* cmbGroup_ = nullptr;
  QCheckBox* chkAutoGroup_ = nullptr;
  QLineEdit* txtFile_ = nullptr;
  QComboBox* cmbSheet_ = nullptr;
  QRadioButton* optAll_ = nullptr;
  QRadioButton* optSel_ = nullptr;
  QCheckBox* chkCheck_ = nullptr;
  QCheckBox* chkCheckName_ = nullptr;
  QCheckBox* chkDftDate_ = nullptr;
  QCheckBox* chkImpCol_ = nullptr;
  grid::FlexGrid* grdTbl_ = nullptr;

  QPointer<QWidget> frmP_;
  core::DbTool* db_ = nullptr;
  int gridType_ = 0;
  QString tableGroup_;
  QString table_;
  QString caption_;
  qint64 parentID_ = 0;
  qint64 groupID_ = 0;
  params::CalcParmDict fields_;
  QString captionList_;
  std::function<void(const QList<qint64>&)> imported_;
  bool loadingSource_ = false;
  bool propRows_ = false;
  QString parentTable_;
};

}  // namespace transfer::ui
