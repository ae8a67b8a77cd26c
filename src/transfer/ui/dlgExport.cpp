/*
 * Builds the export wizard and turns the user's choice of kind, name and folder into result fields
 * for the caller. Init must run before the wizard is shown: it fills the folder and kind lists
 * from the stored settings and proposes a file name. Picking a kind refreshes the dependent
 * controls, and the OK handler checks the input, asks before overwriting and only then sets mRet
 * to 1. Some choices are stored as soon as they are made, so they outlast a cancelled wizard.
 */
#include "transfer/ui/dlgExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "core/ui/ComboBoxList.h"
#include "core/ui/mdlRegPlaces.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "platform/ShellService.h"
#include "transfer/GridExport.h"

namespace transfer::ui {

dlgExport::dlgExport(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgExport"));
  setWindowTitle(QStringLiteral("导出向导"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  lblType_ = new QLabel(QStringLiteral("导出类型："), this);
  lblType_->setObjectName(QStringLiteral("lblType"));
  lstType_ = new QListWidget(this);
  lstType_->setObjectName(QStringLiteral("lstType"));
  left->addWidget(lblType_);
  left->addWidget(lstType_);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("描述："), this));
  lblNote_ = new QLineEdit(this);
  lblNote_->setObjectName(QStringLiteral("lblNote"));
  lblNote_->setReadOnly(true);
  right->addWidget(lblNote_);
  chkUseRptTemp_ = new QCheckBox(QStringLiteral("导出Excel使用默认报表模板"), this);
  chkUseRptTemp_->setObjectName(QStringLiteral("chkUseRptTemp"));
  chkExcelType_ = new QCheckBox(QStringLiteral("导出到Excel时自动调整格式"), this);
  chkExcelType_->setObjectName(QStringLiteral("chkExcelType"));
  right->addWidget(chkUseRptTemp_);
  right->addWidget(chkExcelType_);
  right->addStretch();
  top->addLayout(left, 1);
  top->addLayout(right, 1);
  root->addLayout(top);
  auto* files = new QGridLayout;
  files->addWidget(new QLabel(QStringLiteral("文件名称："), this), 0, 0);
  txtFileName_ = new QLineEdit(this);
  txtFileName_->setObjectName(QStringLiteral("txtFileName"));
  files->addWidget(txtFileName_, 0, 1, 1, 3);
  files->addWidget(new QLabel(QStringLiteral("文件路径："), this), 1, 0);
  cmbFilePath_ = new QComboBox(this);
  cmbFilePath_->setObjectName(QStringLiteral("cmbFilePath"));
  files->addWidget(cmbFilePath_, 1, 1);
  cmbBrowFilePath_ = new QPushButton(QStringLiteral("..."), this);
  cmbBrowFilePath_->setObjectName(QStringLiteral("cmbBrowFilePath"));
  files->addWidget(cmbBrowFilePath_, 1, 2);
  cmdBrowFolder_ = new QPushButton(QStringLiteral("打开"), this);
  cmdBrowFolder_->setObjectName(QStringLiteral("cmdBrowFolder"));
  files->addWidget(cmdBrowFolder_, 1, 3);
  files->setColumnStretch(1, 1);
  root->addLayout(files);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  cmdOk_ = new QPushButton(QStringLiteral("确定"), this);
  cmdOk_->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel_ = new QPushButton(QStringLiteral("取消"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  buttons->addWidget(cmdOk_);
  buttons->addWidget(cmdCancel_);
  root->addLayout(buttons);
  resize(593, 395);  // 8892 × 5928 twips

  connect(lstType_, &QListWidget::currentRowChanged, this, [this] { lstType_Click(); });
  connect(cmdOk_, &QPushButton::clicked, this, &dlgExport::cmdOk_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &dlgExport::cmdCancel_Click);
  connect(cmbBrowFilePath_, &QPushButton::clicked, this, &dlgExport::cmbBrowFilePath_Click);
  connect(cmdBrowFolder_, &QPushButton::clicked, this, &dlgExport::cmdBrowFolder_Click);
  // Uses clicked, not toggled, so setting the box from the stored value below does not write the
  // setting back. A user's click is stored at once, without waiting for OK.
  connect(chkUseRptTemp_, &QCheckBox::clicked, this, [this] {
    mlngUseRptTemp = chkUseRptTemp_->isChecked() ? 1 : 0;
    core::mdlReg::WriteAppSetting(QStringLiteral("UseRptTemp"), mlngUseRptTemp);
  });

  // The form's load step: the remembered report-template choice.
  mlngUseRptTemp = core::mdlReg::ReadAppSetting(QStringLiteral("UseRptTemp"), 1).toInt() != 0 ? 1 : 0;
  chkUseRptTemp_->setChecked(mlngUseRptTemp == 1);
  // Unlike the template choice this one is not remembered; each new wizard starts with it clear.
  chkExcelType_->setChecked(false);
}

void dlgExport::Init(int lType, QWidget* frmDoc, const QString& strCaption) {
  core::mdlReg::LoadComboHistory(this, cmbFilePath_);
  caption_ = strCaption;
  // Without a remembered folder the default output folder is added and chosen, so the path does
  // not start out blank.
  if (cmbFilePath_->currentIndex() < 0 || cmbFilePath_->currentText().isEmpty()) {
    core::AddToComboBoxList(cmbFilePath_, core::gDftPathOutput);
    cmbFilePath_->setCurrentIndex(0);
  }
  const int stored = core::mdlReg::ReadAppSetting(QStringLiteral("ImpExpcmbFilePath"), 0).toInt();
  // The stored index may no longer fit the list: with 3 folders a stored 5 is ignored and the
  // current choice stays.
  if (stored >= 0 && stored < cmbFilePath_->count()) cmbFilePath_->setCurrentIndex(stored);
  mlImpExpType = lType;
  frmDoc_ = frmDoc;
  lblType_->setText(QStringLiteral("导出类型："));
  {
    // Keeps clearing and filling the list from running lstType_Click, which would store a kind
    // while the list is still being set up. It runs once, explicitly, after this block.
    const QSignalBlocker quiet(lstType_);
    lstType_->clear();
    for (int k = 0; k < kExportKinds; ++k) {
      auto* item = new QListWidgetItem(KindListText(ExportKind(k)), lstType_);
      // The kind travels with the item; the handlers read it from here, not from the row number.
      item->setData(Qt::UserRole, k);
    }
    lstType_->setCurrentRow(StoredKindIndex(core::mdlReg::ReadAppSetting(QStringLiteral("ExportType"), 0).toInt()));
  }
  lstType_Click();
  // Must come after lstType_Click, which overwrites the name box with mstrFileName.
  txtFileName_->setText(DefaultExportName(caption_, platform::Today()));
}

// The box is merely hidden for kinds other than a workbook, not cleared, so this can be true for
// them too.
bool dlgExport::AdjustExcelFormat() const { return chkExcelType_->isChecked(); }

// Reads the controls as they stand now, so it also works before OK; the OK handler builds its path
// with the same function.
QString dlgExport::TargetPath() const {
  return ExportTarget(cmbFilePath_->currentText(), txtFileName_->text().trimmed(), ExportKind(mlngExportType));
}

// Runs on every change of the current row, by mouse or keyboard, and once from Init. With no
// current item it leaves everything as it was.
void dlgExport::lstType_Click() {
  const QListWidgetItem* item = lstType_->currentItem();
  if (!item) return;
  mlngExportType = item->data(Qt::UserRole).toInt();
  txtFileName_->setText(mstrFileName);
  chkExcelType_->setVisible(mlngExportType == int(ExportKind::Excel));
  core::mdlReg::WriteAppSetting(QStringLiteral("ExportType"), lstType_->currentRow());
  lblNote_->setText(KindNote(ExportKind(mlngExportType)));
}

void dlgExport::cmdOk_Click() {
  if (txtFileName_->text().trimmed().isEmpty()) {
    platform::MsgBox(QStringLiteral("文件名不能为空！请重新输入！"), platform::Buttons::Ok, platform::Icon::Warning);
    txtFileName_->setFocus();
    return;
  }
  // The folder choice is stored before the remaining checks, so it is kept even when the user then
  // declines to overwrite. The same holds for mstrPath and mstrFileName, which count as a result
  // only once mRet is 1.
  core::mdlReg::SaveComboHistory(this, cmbFilePath_);
  core::mdlReg::WriteAppSetting(QStringLiteral("ImpExpcmbFilePath"), cmbFilePath_->currentIndex());
  mstrPath = cmbFilePath_->currentText();
  mstrFileName = txtFileName_->text().trimmed();
  const QListWidgetItem* item = lstType_->currentItem();
  if (!item) {
    platform::MsgBox(QStringLiteral("请选择导出文件类型！"), platform::Buttons::Ok, platform::Icon::Warning);
    return;
  }
  const QString path = ExportTarget(mstrPath, mstrFileName, ExportKind(item->data(Qt::UserRole).toInt()));
  // Declining leaves the wizard open with the focus on the name, so another one can be typed.
  if (QFileInfo::exists(path) &&
      platform::MsgBox(QStringLiteral("文件") + path + QStringLiteral("已经存在！确实要覆盖吗？"),
                       platform::Buttons::OkCancel, platform::Icon::Information) != platform::Ok) {
    txtFileName_->setFocus();
    return;
  }
  mlngExportType = item->data(Qt::UserRole).toInt();
  // Set before accept, which ends the dialog and lets the caller read the fields.
  mRet = 1;
  accept();
}

// Closing by the title bar or Escape does not pass through here, so mRet stays 0 in those cases.
void dlgExport::cmdCancel_Click() {
  mRet = 2;
  reject();
}

void dlgExport::cmbBrowFilePath_Click() {
  const QString folder = core::mdlFile::BrowseForFolderAt(cmbFilePath_->currentText());
  // An empty folder means nothing was picked; the current choice stays.
  if (folder.isEmpty()) return;
  cmbFilePath_->setCurrentIndex(core::AddToComboBoxList(cmbFilePath_, folder));
}

void dlgExport::cmdBrowFolder_Click() {
  const QString folder = cmbFilePath_->currentText();
  if (!folder.isEmpty()) platform::ShellService::instance().openPath(folder);
}

}  // namespace transfer::ui
