#pragma once
// The export wizard "导出向导": the kind of file (workbook, database copy or
// CSV text), its name and its folder. It writes nothing itself; it checks
// the choice and remembers it for the next export. A caller makes a fresh
// wizard per export, calls Init, shows it through core::Modal and reads the
// result fields when mRet is 1.

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace transfer::ui {

class dlgExport final : public QDialog {
  Q_OBJECT
 public:
  explicit dlgExport(QWidget* parent = nullptr);

  // 1 after 确定, 2 after 取消, 0 when closed any other way.
  int mRet = 0;
  int mlngExportType = 0;  // transfer::ExportKind
  QString mstrFileName;
  QString mstrPath;
  int mlImpExpType = 0;
  int mlngUseRptTemp = 1;

  void Init(int lType, QWidget* frmDoc, const QString& strCaption);
  // "导出到Excel时自动调整格式", read after 确定.
  bool AdjustExcelFormat() const;
  // The file 确定 would write.
  QString TargetPath() const;

  QListWidget* lstType() const { return lstType_; }
  QLineEdit* txtFileName() const { return txtFileName_; }
  QComboBox* cmbFilePath() const { return cmbFilePath_; }
  QCheckBox* chkExcelType() const { return chkExcelType_; }
  QCheckBox* chkUseRptTemp() const { return chkUseRptTemp_; }
  QLineEdit* lblNote() const { return lblNote_; }

 public Q_SLOTS:
  void lstType_Click();
  void cmdOk_Click();
  void cmdCancel_Click();
  void cmbBrowFilePath_Click();
  void cmdBrowFolder_Click();

 private:
  QLabel* lblType_ = nullptr;
  QListWidget* lstType_ = nullptr;
  QLineEdit* lblNote_ = nullptr;
  QCheckBox* chkUseRptTemp_ = nullptr;
  QCheckBox* chkExcelType_ = nullptr;
  QLineEdit* txtFileName_ = nullptr;
  QComboBox* cmbFilePath_ = nullptr;
  QPushButton* cmbBrowFilePath_ = nullptr;
  QPushButton* cmdBrowFolder_ = nullptr;
  QPushButton* cmdOk_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QString caption_;
  QPointer<QWidget> frmDoc_;
};

}  // namespace transfer::ui
