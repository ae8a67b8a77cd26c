#include "reports/ui/frmReport.h"

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Decimal.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "reports/ReportDates.h"
#include "reports/ReportHandOff.h"
#include "reports/ReportJob.h"
#include "reports/ReportLog.h"
#include "reports/mdlRptRemind.h"
#include "shell/CommandRegistry.h"

namespace reports {

namespace {
constexpr int kIdRole = Qt::UserRole + 1;
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}  // namespace

frmReport::frmReport(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmReport"));
  setAttribute(Qt::WA_DeleteOnClose);
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("treeGroup"));
  tree_->setHeaderHidden(true);
  chkShowRemind_ = new QCheckBox(QStringLiteral("启动时自动显示提醒内容"), this);
  chkShowRemind_->setObjectName(QStringLiteral("chkShowRemind"));
  chkShowRemind_->hide();
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(tree_);
  leftLayout->addWidget(chkShowRemind_);

  lblReport_ = new QLabel(this);
  dtpStart_ = new QDateTimeEdit(this);
  dtpStart_->setObjectName(QStringLiteral("dtpStart"));
  dtpEnd_ = new QDateTimeEdit(this);
  dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
  for (QDateTimeEdit* e : {dtpStart_, dtpEnd_}) {
    e->setDisplayFormat(kDateFormat);
    e->setCalendarPopup(true);
  }
  auto* query = new QPushButton(QStringLiteral("查询"), this);
  query->setObjectName(QStringLiteral("cmdQuery"));
  auto* preview = new QPushButton(QStringLiteral("预览"), this);
  preview->setObjectName(QStringLiteral("cmdPreview"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  cmbPreset_ = new QComboBox(this);
  cmbPreset_->setObjectName(QStringLiteral("cmbPreset"));
  cmbPreset_->addItem(QStringLiteral("日期"));
  for (const DatePresetInfo& p : DatePresets())
    cmbPreset_->addItem(QString::fromUtf8(p.caption), QString::fromLatin1(p.key));
  auto* exportGrid = new QPushButton(QStringLiteral("导出"), this);
  exportGrid->setObjectName(QStringLiteral("cmdExport"));
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("起始日期"), this));
  top->addWidget(dtpStart_);
  top->addWidget(new QLabel(QStringLiteral("终止日期"), this));
  top->addWidget(dtpEnd_);
  top->addStretch();
  top->addWidget(cmbPreset_);
  top->addWidget(query);
  top->addWidget(exportGrid);
  top->addWidget(preview);
  top->addWidget(close);

  grid_ = new QTableWidget(this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(lblReport_);
  rightLayout->addLayout(top);
  rightLayout->addWidget(grid_);

  auto* split = new QSplitter(this);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split);
  resize(900, 560);

  connect(query, &QPushButton::clicked, this, [this] { RunReport(); });
  connect(preview, &QPushButton::clicked, this, [this] { PreviewReport(); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  // Export of the result grid comes with the import and export functions.
  connect(exportGrid, &QPushButton::clicked, this,
          [] { shell::CommandRegistry::ShowNotAvailable(0, QStringLiteral("导出")); });
  connect(cmbPreset_, &QComboBox::activated, this, [this](int index) {
    if (index > 0) ApplyDatePreset(cmbPreset_->itemData(index).toString());
  });
  connect(tree_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    if (!item) return;
    const bool group = item->childCount() > 0;
    // In reminder and click-run modes a report runs as soon as it is chosen.
    if (group && (remindFlag_ || clickSql_)) return;
    chooseReport(item->data(0, kIdRole).toInt(), (remindFlag_ || clickSql_) && !group);
  });
  connect(chkShowRemind_, &QCheckBox::toggled, this, [](bool on) {
    core::mdlReg::WriteAppSetting(mdlRpt::ShowRemindSetting(core::gSoftID), on ? 1 : 0);
  });
}

void frmReport::Init(int anlyType, const QString& tableName, const QString& rptIndex, bool showNav) {
  anlyType_ = anlyType;
  tableName_ = tableName;
  rptIndex_ = rptIndex;
  showNav_ = showNav;
  showDebug_ = 0;
  caption_ = QStringLiteral("报表统计");
  remindFlag_ = 0;
}

void frmReport::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!loaded_) LoadWindow();
}

void frmReport::closeEvent(QCloseEvent* e) {
  core::mdlReg::WriteAppSetting(mdlRpt::kTipAnlyTypeSetting, anlyType_);
  QWidget::closeEvent(e);
}

void frmReport::LoadWindow() {
  loaded_ = true;
  setWindowTitle(caption_);
  tree_->parentWidget()->setVisible(showNav_);
  chkShowRemind_->setVisible(remindFlag_ == 1);
  {
    const QSignalBlocker block(chkShowRemind_);
    chkShowRemind_->setChecked(
        core::mdlReg::ReadAppSetting(mdlRpt::ShowRemindSetting(core::gSoftID), 0).toInt() == 1);
  }
  const QDate today = platform::Today();
  const QTime dayStart = DayStartOf(core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString());
  const DefaultDates d = DefaultConditionDates(today, dayStart, core::gSoftID);
  dtpStart_->setDateTime(d.start2);
  dtpEnd_->setDateTime(d.end2);

  tree_->clear();
  if (core::gDbSys) {
    ReportTreeOptions o;
    o.rootList = rptIndex_;
    o.remindOnly = remindFlag_ == 1;
    o.showHidden = core::mdlReg::ReadAppSetting(QStringLiteral("ShowHideRpt"), 0).toInt() == 1;
    const bool marks = remindFlag_ == 1 || clickSql_ == 1;
    std::vector<QTreeWidgetItem*> stack;
    for (const ReportTreeRow& r : LoadReportTree(*core::gDbSys, tableName_, o)) {
      stack.resize(std::min<size_t>(stack.size(), size_t(r.level)));
      const QString text = marks ? mdlRpt::MarkedText(r.key(), r.name) : r.name;
      auto* item = stack.empty() ? new QTreeWidgetItem(tree_, {text}) : new QTreeWidgetItem(stack.back(), {text});
      item->setData(0, kIdRole, r.id);
      stack.push_back(item);
    }
    tree_->expandAll();
  }
  if (anlyType_ >= 0) {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
      if ((*it)->data(0, kIdRole).toInt() == anlyType_) tree_->setCurrentItem(*it);
    chooseReport(anlyType_, remindFlag_ == 1 && tree_->currentItem() && tree_->currentItem()->parent());
  }
}

void frmReport::chooseReport(int id, bool run) {
  anlyType_ = id;
  def_.reset();
  if (core::gDbSys) def_ = LoadAnlyDefinition(*core::gDbSys, tableName_, id);
  lblReport_->setText(def_ ? def_->Name : QString());
  if (!showNav_ && def_) setWindowTitle(def_->Name);
  if (run && def_) RunReport();
}

bool frmReport::ApplyDatePreset(const QString& key) {
  const std::optional<DatePreset> preset = DatePresetByKey(key);
  if (!preset) return false;
  const QTime dayStart = DayStartOf(core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString());
  const DateRange range = PresetRange(*preset, platform::Today(), dayStart);
  dtpStart_->setDateTime(range.begin);
  dtpEnd_->setDateTime(range.end);
  return RunReport();
}

bool frmReport::RunReport() {
  if (!def_ || !core::gDbAdo) return false;
  if (!params::mdlSystem::IsRptAllowedMsg(def_->ID)) return false;
  ConditionFrame frame;
  frame.sqlConType = def_->SqlConType;
  frame.start = dtpStart_->dateTime();
  frame.end = dtpEnd_->dateTime();
  frame.year = QString::number(frame.start.date().year());
  const QTime dayStart = DayStartOf(core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString());
  const ReportRun r = reports::RunReport(*core::gDbAdo, *def_, frame, {}, dayStart, platform::Today());
  if (!r.ok) {
    platform::Warn(r.error.isEmpty() ? QStringLiteral("报表查询失败") : r.error);
    return false;
  }
  result_ = r.result;
  anlyParms_ = r.parms;
  fillGrid();
  return true;
}

void frmReport::fillGrid() {
  grid_->clear();
  grid_->setRowCount(0);
  if (!result_) return;
  const QStringList fields = result_->FieldNames();
  grid_->setColumnCount(int(fields.size()));
  grid_->setHorizontalHeaderLabels(fields);
  int row = 0;
  for (result_->MoveFirst(); !result_->Eof(); result_->MoveNext(), ++row) {
    grid_->insertRow(row);
    for (int c = 0; c < fields.size(); ++c)
      grid_->setItem(row, c, new QTableWidgetItem(result_->Text(fields[c])));
  }
  if (result_->RecordCount() > 0) result_->MoveFirst();
}

void frmReport::PreviewReport() {
  if (!def_ || !result_) {
    platform::Info(QStringLiteral("请先查询报表"));
    return;
  }
  QString group;
  if (def_->ParentID != 0 && core::gDbSys)
    if (auto parent = LoadAnlyDefinition(*core::gDbSys, tableName_, def_->ParentID)) group = parent->Name;
  const QString file = def_->RptFileName.isEmpty() ? QStringLiteral("默认报表") : def_->RptFileName;
  const QString path = GetRptFileName(GetRptFolder(core::gDftPathRpt, group), file);
  if (path.isEmpty()) {
    platform::Warn(QStringLiteral("报表模板路径无效"));
    return;
  }
  const QString begin = dtpStart_->dateTime().toString(kDateFormat);
  const HandOffParms h = BuildPrintParms(*core::gDbAdo, anlyParms_, begin, dtpEnd_->dateTime(), params::gUserName);
  if (!h.ok) {
    platform::Warn(h.error);
    return;
  }
  ReportJob job(path);
  job.SetRecordsets(nullptr, result_);
  job.SetHeader(BuildHeaderRow(*core::gDbAdo, begin, dtpEnd_->dateTime(), params::gUserName, platform::Today()));
  job.SetParms(h.parms, def_->Name);
  job.Preview(false);
}

namespace mdlRpt {

namespace {
QPointer<frmReport>& window() {
  static QPointer<frmReport> w;
  return w;
}
QWidget* owner() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain")) return w;
  return nullptr;
}
frmReport* showWindow(const std::function<void(frmReport&)>& setUp) {
  if (!window()) {
    window() = new frmReport(owner());
    window()->setWindowFlag(Qt::Window);
  }
  setUp(*window());
  window()->show();
  window()->raise();
  window()->activateWindow();
  return window();
}
int tipAnlyType() {
  return int(core::Decimal::LeadingNumber(core::mdlReg::ReadAppSetting(kTipAnlyTypeSetting, 1).toString()).toInt64());
}
frmReport* showRemindWindow() {
  const int id = tipAnlyType();
  return showWindow([id](frmReport& w) {
    w.Init(id, QStringLiteral("AnlyList"), params::gRptStrIndex, true);
    w.SetParm(core::gShowDebug);
    w.SetRemindFlag();
    w.SetCaption(QStringLiteral("提醒显示"));
  });
}
}  // namespace

frmReport* ShowReport(int anlyType, bool showNav) {
  return showWindow([&](frmReport& w) {
    w.Init(anlyType, QStringLiteral("AnlyList"), params::gRptStrIndex, showNav);
    w.SetParm(core::gShowDebug);
  });
}

frmReport* ShowReportWindow(int anlyType, const QString& table, const QString& rptIndex, bool showNav, int debugParm) {
  return showWindow([&](frmReport& w) {
    w.Init(anlyType, table, rptIndex, showNav);
    if (debugParm >= 0) w.SetParm(debugParm);
  });
}

void ShowRemind() {
  if (core::mdlReg::ReadAppSetting(ShowRemindSetting(core::gSoftID), 0).toInt() != 1) return;
  showRemindWindow();
}

frmReport* ShowRemindNow() { return showRemindWindow(); }

}  // namespace mdlRpt

}  // namespace reports
