#include "transfer/ui/dlgImpData.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "bills/mdlJxcMember.h"
#include "core/Progress.h"
#include "core/WaitCursor.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "core/mdlReg.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSystemLists.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "transfer/ImportSource.h"
#include "transfer/RecordImport.h"

namespace transfer::ui {

namespace {

QString ImpSetting(const char* box) { return QStringLiteral("dlgImpData") + QString::fromLatin1(box); }

}  // namespace

dlgImpData::dlgImpData(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgImpData"));
  setWindowTitle(QStringLiteral("导入记录"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  QAction* importAction = tbrTop_->addAction(QStringLiteral("导入"));
  importAction->setObjectName(QStringLiteral("Import"));
  importAction->setEnabled(false);
  QAction* exitAction = tbrTop_->addAction(QStringLiteral("退出"));
  exitAction->setObjectName(QStringLiteral("Exit"));
  top->addWidget(tbrTop_);
  top->addWidget(new QLabel(QStringLiteral("请选择导入组"), this));
  cmbGroup_ = new QComboBox(this);
  cmbGroup_->setObjectName(QStringLiteral("cmbGroup"));
  top->addWidget(cmbGroup_, 1);
  chkAutoGroup_ = new QCheckBox(QStringLiteral("自动匹配分组"), this);
  chkAutoGroup_->setObjectName(QStringLiteral("chkAutoGroup"));
  top->addWidget(chkAutoGroup_);
  root->addLayout(top);

  auto* options = new QHBoxLayout;
  auto* range = new QGroupBox(QStringLiteral("范围："), this);
  auto* rangeLayout = new QVBoxLayout(range);
  optAll_ = new QRadioButton(QStringLiteral("全部行"), range);
  optAll_->setObjectName(QStringLiteral("optRang0"));
  optSel_ = new QRadioButton(QStringLiteral("选定行"), range);
  optSel_->setObjectName(QStringLiteral("optRang1"));
  rangeLayout->addWidget(optAll_);
  rangeLayout->addWidget(optSel_);
  options->addWidget(range);
  auto* files = new QGridLayout;
  files->addWidget(new QLabel(QStringLiteral("从文件导入："), this), 0, 0);
  txtFile_ = new QLineEdit(this);
  txtFile_->setObjectName(QStringLiteral("txtFile"));
  txtFile_->setReadOnly(true);
  files->addWidget(txtFile_, 0, 1);
  auto* cmdBrow = new QPushButton(QStringLiteral("..."), this);
  cmdBrow->setObjectName(QStringLiteral("cmdBrow"));
  files->addWidget(cmdBrow, 0, 2);
  files->addWidget(new QLabel(QStringLiteral("工作表："), this), 1, 0);
  cmbSheet_ = new QComboBox(this);
  cmbSheet_->setObjectName(QStringLiteral("cmbSheet"));
  files->addWidget(cmbSheet_, 1, 1);
  auto* cmdBrowEx = new QPushButton(QStringLiteral("重新载入"), this);
  cmdBrowEx->setObjectName(QStringLiteral("cmdBrowEx"));
  files->addWidget(cmdBrowEx, 1, 2);
  options->addLayout(files, 1);
  auto* checks = new QVBoxLayout;
  const auto box = [&](const char* name, const QString& text) {
    auto* c = new QCheckBox(text, this);
    c->setObjectName(QString::fromLatin1(name));
    checks->addWidget(c);
    return c;
  };
  chkCheck_ = box("chkCheck", QStringLiteral("编码相同时弹出提示"));
  chkCheckName_ = box("chkCheckName", QStringLiteral("名称相同时弹出提示"));
  chkDftDate_ = box("chkDftDate", QStringLiteral("日期为空时默认为当前日期"));
  chkImpCol_ = box("chkImpCol", QStringLiteral("编码相同时合并导入内容"));
  options->addLayout(checks);
  root->addLayout(options);

  grdTbl_ = new grid::FlexGrid(this);
  grdTbl_->setObjectName(QStringLiteral("grdTbl"));
  grdTbl_->setEditable(2);
  root->addWidget(grdTbl_, 1);
  resize(787, 501);  // 11805 × 7515 twips

  // Stored choices; the merge option starts clear in every new dialog.
  (core::mdlReg::ReadAppSetting(QStringLiteral("ImportDataRang"), 0).toInt() == 1 ? optSel_ : optAll_)
      ->setChecked(true);
  chkCheck_->setChecked(core::mdlReg::ReadAppSetting(ImpSetting("chkCheck"), 0).toInt() == 1);
  chkCheckName_->setChecked(core::mdlReg::ReadAppSetting(ImpSetting("chkCheckName"), 0).toInt() == 1);
  chkDftDate_->setChecked(core::mdlReg::ReadAppSetting(ImpSetting("chkDftDate"), 0).toInt() == 1);
  chkAutoGroup_->setChecked(core::mdlReg::ReadAppSetting(ImpSetting("chkAutoGroup"), 0).toInt() == 1);
  cmbGroup_->setEnabled(!chkAutoGroup_->isChecked());

  connect(importAction, &QAction::triggered, this, &dlgImpData::DoImport);
  connect(exitAction, &QAction::triggered, this, &QDialog::close);
  connect(cmdBrow, &QPushButton::clicked, this, &dlgImpData::browse);
  connect(cmdBrowEx, &QPushButton::clicked, this, [this] {
    if (!txtFile_->text().isEmpty()) OpenSource(txtFile_->text(), cmbSheet_->currentText());
  });
  connect(cmbSheet_, &QComboBox::activated, this, [this] {
    if (!loadingSource_ && !txtFile_->text().isEmpty()) OpenSource(txtFile_->text(), cmbSheet_->currentText());
  });
  connect(chkAutoGroup_, &QCheckBox::toggled, this, [this](bool on) { cmbGroup_->setEnabled(!on); });
  connect(cmbGroup_, &QComboBox::activated, this, [this] {
    if (cmbGroup_->currentIndex() >= 0) groupID_ = cmbGroup_->currentData().toLongLong();
  });
  // The mapping row offers the target captions; the data rows are plain text.
  connect(grdTbl_, &grid::FlexGrid::BeforeEdit, this, [this](int row, int col, bool& cancel) {
    if (row < 1 || col < 1) {
      cancel = true;
      return;
    }
    grdTbl_->setColComboList(col, row == 1 ? captionList_ : QString());
  });
  connect(grdTbl_, &grid::FlexGrid::AfterEdit, this, [this](int row, int col) {
    if (row == 1) ChooseTarget(col, grdTbl_->TextMatrix(1, col));
  });
}

dlgImpData::~dlgImpData() = default;

void dlgImpData::Init(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType,
                      const QString& strTableGroup, const QString& strTable, const QString& strCaption,
                      std::function<void(const QList<qint64>&)> imported) {
  // Everything a caller sets is set again: nothing of the previous caller
  // (its table, groups or fields) survives into this one.
  frmP_ = frmP;
  db_ = db;
  propRows_ = false;
  parentTable_.clear();
  gridType_ = lngGridType;
  parentID_ = lngParentID;
  groupID_ = lngParentID;
  tableGroup_ = strTableGroup;
  table_ = strTable;
  imported_ = std::move(imported);
  fields_.Clear();
  captionList_ = QStringLiteral("无|") + params::mdlSystem::GetGridDispList(gridType_, fields_, QStringLiteral("Caption"));
  if (strCaption != caption_) {
    caption_ = strCaption;
    setWindowTitle(QStringLiteral("导入记录[") + caption_ + QLatin1Char(']'));
  }
  loadGroups();
  if (grdTbl_->Rows() > 1) AutoMatchColumns(*grdTbl_->model(), fields_);
}

void dlgImpData::loadGroups() {
  cmbGroup_->clear();
  if (!db_ || tableGroup_.isEmpty() || !core::DbTool::IsValidIdentifier(tableGroup_)) return;
  const core::RecordsetPtr rs = db_->OpenRecordset(
      QStringLiteral("SELECT ID, Name FROM %1 ORDER BY OrderNo").arg(core::DbTool::QuoteIdentifier(tableGroup_)));
  if (!rs) return;
  for (; !rs->Eof(); rs->MoveNext()) cmbGroup_->addItem(rs->Field(1).toString(), rs->Field(0));
  for (int i = 0; i < cmbGroup_->count(); ++i)
    if (cmbGroup_->itemData(i).toLongLong() == parentID_) cmbGroup_->setCurrentIndex(i);
}

void dlgImpData::InitProp(QWidget* frmP, core::DbTool* db, qint64 lngParentID, int lngGridType,
                          const QString& strParentTable, const QString& strTable, const QString& strCaption,
                          std::function<void(const QList<qint64>&)> imported) {
  Init(frmP, db, lngParentID, lngGridType, QString(), strTable, strCaption, std::move(imported));
  propRows_ = true;
  parentTable_ = strParentTable;
}

void dlgImpData::browse() {
  const QString path = core::mdlFile::ShowOpenFileDialog(txtFile_->text(), QStringLiteral("imp"));
  if (!path.isEmpty()) OpenSource(path);
}

bool dlgImpData::OpenSource(const QString& path, const QString& sheet) {
  QString error;
  const auto sheets = ImportSourceSheets(path, &error);
  const auto rows = sheets ? ReadImportSource(path, sheet, &error) : std::nullopt;
  if (!rows) {
    platform::MsgBox(error, platform::Buttons::Ok, platform::Icon::Warning);
    return false;
  }
  loadingSource_ = true;
  cmbSheet_->clear();
  cmbSheet_->addItems(*sheets);
  const int at = cmbSheet_->findText(sheet.isEmpty() ? rows->name : sheet, Qt::MatchFixedString);
  if (at >= 0) cmbSheet_->setCurrentIndex(at);
  loadingSource_ = false;
  txtFile_->setText(path);
  FillSourceGrid(*grdTbl_->model(), *rows);
  MatchSourceHeaders(*grdTbl_->model(), fields_, false);
  if (QAction* a = tbrTop_->findChild<QAction*>(QStringLiteral("Import"))) a->setEnabled(true);
  return true;
}

void dlgImpData::ChooseTarget(int col, const QString& caption) {
  SetMappingCaption(*grdTbl_->model(), col, caption, fields_);
}

void dlgImpData::DoImport() {
  grid::FlexGridModel& g = *grdTbl_->model();
  if (g.Rows() <= 2) {
    platform::MsgBox(QStringLiteral("没有要导入的数据！"), platform::Buttons::Ok, platform::Icon::Information);
    return;
  }
  if (!optAll_->isChecked()) {
    bool any = false;
    for (int r = 2; r < g.Rows() && !any; ++r) any = g.IsSelected(r);
    if (!any) {
      platform::MsgBox(QStringLiteral("请先选定要导入的行！"), platform::Buttons::Ok, platform::Icon::Information);
      return;
    }
  }
  AutoMatchColumns(g, fields_);
  if (!HasMappedColumn(g, fields_)) {
    platform::MsgBox(QStringLiteral("请至少选定一列匹配，在第一行中下拉选择，再导入！"), platform::Buttons::Ok,
                     platform::Icon::Information);
    return;
  }
  if (!db_) return;
  const DuplicateQuestion ask = [](const QString& value) {
    return platform::MsgBox(QStringLiteral("已经存在记录[") + value + QStringLiteral("]是否继续导入！"),
                            platform::Buttons::YesNo, platform::Icon::Question) == platform::Yes;
  };
  RecordImportResult result;
  bool merged = false;
  if (propRows_) {
    PropertyImportSpec spec;
    spec.table = table_;
    spec.parentTable = parentTable_;
    spec.parentID = parentID_;
    spec.allRows = optAll_->isChecked();
    spec.askCode = chkCheck_->isChecked();
    spec.askName = chkCheckName_->isChecked();
    spec.today = platform::Today();
    const QString table = table_;
    const core::WaitCursor wait;
    core::Progress::On(QStringLiteral("正在导入数据！"));
    result = ImportPropertyRows(*db_, g, spec, ask, [table](qint64 id, const QString& code) {
      return bills::mdlJxc::UpdateMemberTotal(table, int(id), code);
    });
    core::Progress::Off();
  } else {
    RecordImportSpec spec;
    spec.table = table_;
    spec.currentGroup = groupID_;
    spec.allRows = optAll_->isChecked();
    spec.askCode = chkCheck_->isChecked();
    spec.askName = chkCheckName_->isChecked();
    spec.merge = chkImpCol_->isChecked();
    spec.defaultDate = chkDftDate_->isChecked();
    spec.today = platform::Today();
    spec.autoGroup = chkAutoGroup_->isChecked();
    if (spec.autoGroup && core::DbTool::IsValidIdentifier(tableGroup_)) {
      const core::RecordsetPtr rs = db_->OpenRecordset(
          QStringLiteral("SELECT ID, Name FROM %1 ORDER BY OrderNo").arg(core::DbTool::QuoteIdentifier(tableGroup_)));
      for (; rs && !rs->Eof(); rs->MoveNext()) spec.groups.append({rs->Field(0).toLongLong(), rs->Field(1).toString()});
    }
    merged = spec.merge;
    const core::WaitCursor wait;
    core::Progress::On(QStringLiteral("正在导入数据！"));
    result = ImportRecords(*db_, g, spec, ask);
    core::Progress::Off();
  }
  platform::MsgBox(result.message, platform::Buttons::Ok, result.ok ? platform::Icon::Information : platform::Icon::Critical);
  if (result.ok && !result.ids.isEmpty() && imported_) imported_(result.ids);
  else if (result.ok && merged && result.stored > 0 && imported_) imported_({});
}

void dlgImpData::storeOptions() {
  core::mdlReg::WriteAppSetting(QStringLiteral("ImportDataDbType"), txtFile_->text().endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ? 2 : 0);
  core::mdlReg::WriteAppSetting(QStringLiteral("ImportDataRang"), optAll_->isChecked() ? 0 : 1);
  core::mdlReg::WriteAppSetting(ImpSetting("chkCheck"), chkCheck_->isChecked() ? 1 : 0);
  core::mdlReg::WriteAppSetting(ImpSetting("chkCheckName"), chkCheckName_->isChecked() ? 1 : 0);
  core::mdlReg::WriteAppSetting(ImpSetting("chkDftDate"), chkDftDate_->isChecked() ? 1 : 0);
  core::mdlReg::WriteAppSetting(ImpSetting("chkAutoGroup"), chkAutoGroup_->isChecked() ? 1 : 0);
  core::mdlReg::WriteAppSetting(QStringLiteral("ImportDataFile"), txtFile_->text());
}

void dlgImpData::closeEvent(QCloseEvent* event) {
  storeOptions();
  QDialog::closeEvent(event);
}

}  // namespace transfer::ui
