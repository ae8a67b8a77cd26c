#include "reports/ui/frmReport.h"

#include "core/ui/ToolBarIcons.h"
#include "grid/FlexGridModel.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabWidget>
#include <QToolButton>
#include <QMenu>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QCursor>
#include <QFileInfo>
#include <QVBoxLayout>

#include "core/Decimal.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "core/WaitCursor.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "finder/ui/dlgInput.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItems.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExStyle.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "goods/ModelLineGrid.h"
#include "bills/mdlJxcNextOrder.h"
#include "bills/mdlJxcRelExec.h"
#include "dictionaries/mdlIndexEdit.h"
#include "records/RecordDetail.h"
#include "grid/ui/FlexGrid.h"
#include "fields/ui/mdlControlCombo.h"
#include "fields/ui/mdlControlSearch.h"
#include "fields/ui/mdlControlSplitter.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "reports/ReportDates.h"
#include "reports/ReportHandOff.h"
#include "reports/LoginStats.h"
#include "reports/ReportJob.h"
#include "reports/ReportLog.h"
#include "reports/ReportRowBill.h"
#include "reports/mdlRptRemind.h"
#include "shell/CommandRegistry.h"
#include "grid/ui/GridExportHook.h"

namespace reports {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kSqlLikeSetting = QStringLiteral("frmReportSqlLike");
const char* const kListLoaded = "tvListLoaded";
const ModuleLog kFormLog(QStringLiteral("frmReport"));

QTime DayStart() {
  return DayStartOf(core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString());
}
}  // namespace

QWidget* frmReport::buildFrame(int kind) {
  const FrameLayout layout = ConditionFrameLayout(kind);
  FrameWidgets& f = frames_[size_t(kind)];
  const QString index = QString::number(kind);
  f.frame = new QWidget(this);
  f.frame->setObjectName(QStringLiteral("frameSql") + index);
  auto* row = new QHBoxLayout(f.frame);
  row->setContentsMargins(0, 0, 0, 0);
  auto picker = [&](const QString& name, const QString& caption, bool shown) {
    auto* e = new QDateTimeEdit(f.frame);
    e->setObjectName(name + index);
    e->setDisplayFormat(layout.dateFormat.isEmpty() ? kDateFormat : layout.dateFormat);
    e->setCalendarPopup(true);
    if (shown) {
      row->addWidget(new QLabel(caption, f.frame));
      row->addWidget(e);
    } else {
      e->hide();
    }
    return e;
  };
  // Frame 4 keeps its start picker hidden: it holds the first day.
  if (layout.start || layout.end) {
    f.start = picker(QStringLiteral("dtpStart"), QStringLiteral("起始日期"), layout.start);
    f.end = picker(QStringLiteral("dtpEnd"), QStringLiteral("终止日期"), layout.end);
  }
  if (layout.year) {
    f.year = new QSpinBox(f.frame);
    f.year->setObjectName(QStringLiteral("txtYear") + index);
    f.year->setRange(1900, 9999);
    f.year->setMinimumWidth(80);
    row->addWidget(new QLabel(QStringLiteral("年份"), f.frame));
    row->addWidget(f.year);
  }
  if (layout.period) {
    f.period = new QComboBox(f.frame);
    f.period->setObjectName(QStringLiteral("cmbPeriod") + index);
    f.period->setMinimumWidth(90);
    for (const PeriodItem& p : PeriodItems(kind)) f.period->addItem(p.caption, p.data);
    f.period->setCurrentIndex(-1);
    row->addWidget(new QLabel(QStringLiteral("时期"), f.frame));
    row->addWidget(f.period);
  }
  f.frame->hide();
  return f.frame;
}

size_t frmReport::frameIndex() const {
  // Without a frame of its own the report reads the range frame.
  if (def_ && def_->SqlConType >= 0 && def_->SqlConType < kConditionFrames) return size_t(def_->SqlConType);
  return 2;
}

void frmReport::setDefaultConditions() {
  const DefaultDates d = DefaultConditionDates(platform::Today(), DayStart(), core::gSoftID);
  frames_[0].start->setDateTime(d.start0);
  frames_[0].end->setDateTime(d.end0);
  frames_[2].start->setDateTime(d.start2);
  frames_[2].end->setDateTime(d.end2);
  frames_[3].start->setDate(d.start3);
  frames_[3].end->setDate(d.end3);
  frames_[4].start->setDateTime(QDateTime(d.start4, QTime(0, 0)));
  frames_[4].end->setDate(d.end4);
  for (const FrameWidgets& f : frames_)
    if (f.year) f.year->setValue(d.year);
}

void frmReport::showFrame() {
  const int kind = def_ ? def_->SqlConType : -1;
  for (int k = 0; k < kConditionFrames; ++k) frames_[size_t(k)].frame->setVisible(k == kind);
}

ConditionFrame frmReport::CurrentFrame() const {
  ConditionFrame frame;
  frame.sqlConType = def_ ? def_->SqlConType : -1;
  const FrameWidgets& f = frames_[frameIndex()];
  if (f.start) frame.start = f.start->dateTime();
  if (f.end) frame.end = f.end->dateTime();
  if (f.year) frame.year = f.year->text();
  if (f.period && f.period->currentIndex() >= 0) frame.period = f.period->currentData().toInt();
  return frame;
}

void frmReport::buildConditionControls() {
  condReady_ = false;
  delete ctrlItems_;  // removes the previous report's controls from the frame
  ctrlItems_ = new fields::ControlItems(this);
  connect(ctrlItems_, &fields::ControlItems::GotFocus, this,
          [this](fields::ControlItem* item) { conditionGotFocus(item); });
  // A combo's click runs its field's rule (a province fills its cities); a
  // date-range chooser sets its pickers itself.
  connect(ctrlItems_, &fields::ControlItems::Click, this, [this](fields::ControlItem* item) {
    if (!condReady_ || !item || !item->cmbBox || item->IsRangeSelector || !ctrlItems_) return;
    fieldrules::ui::CtrlItems_Click(*ctrlItems_, *item);
  });
  if (def_ && core::gDbSys)
    fields::mdlControl::InitDynamicControlSql(*core::gDbSys, ctrlItems_, this, frameSQLCon_, def_->GridType, 2);
  // The controls are placed by position, so the frame takes their extent.
  int bottom = 0, right = 0;
  for (const QWidget* child : frameSQLCon_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    bottom = std::max(bottom, child->geometry().bottom());
    right = std::max(right, child->geometry().right());
  }
  const bool any = ctrlItems_->Count() > 0;
  frameSQLCon_->setMinimumSize(any ? right + 6 : 0, any ? bottom + 6 : 0);
  condReady_ = true;
}

void frmReport::conditionGotFocus(fields::ControlItem* item) {
  if (!condReady_ || !item || !item->cmbBox || !ctrlItems_) return;
  const int gridType = def_ ? def_->GridType : 0;
  switch (ConditionListLoadOf(item->FieldName)) {
    case ConditionListLoad::GroupTable: {
      QComboBox* combo = item->cmbBox;
      if (combo->property(kListLoaded).toBool()) return;
      const QString table = GetTableGroup(gridType);
      if (table.isEmpty() || !core::gDbAdo) return;
      // The groups of the grid type's group table, by ID, after 所有.
      combo->clear();
      combo->addItem(QStringLiteral("所有"));
      combo->setCurrentIndex(0);
      QString key;
      fields::mdlControl::LoadComboListBySql(combo, core::gDbAdo.get(),
                                             QStringLiteral("Select * From ") + table + QStringLiteral("  Order By OrderNo"),
                                             QStringLiteral("Name"), key, false);
      combo->setProperty(kListLoaded, true);
      return;
    }
    case ConditionListLoad::Region:
      fields::mdlControl::CtrlItems_GotFocus(*ctrlItems_, item, gridType);
      return;
    case ConditionListLoad::Nothing:
    case ConditionListLoad::Once:
      // Their lists were loaded when the controls were built.
      return;
  }
}

frmReport::frmReport(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmReport"));
  setAttribute(Qt::WA_DeleteOnClose);
  tree_ = new dictionaries::ui::IndexTreeView(this);
  tree_->setObjectName(QStringLiteral("treeGroup"));
  tree_->setMinimumWidth(160);
  // Long report names make the tree scroll sideways instead of being cut.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  chkShowRemind_ = new QCheckBox(QStringLiteral("启动时自动显示提醒内容"), this);
  chkShowRemind_->setObjectName(QStringLiteral("chkShowRemind"));
  chkShowRemind_->hide();
  auto* left = new QWidget(this);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  leftLayout->addWidget(tree_);
  leftLayout->addWidget(chkShowRemind_);

  lblReport_ = new QLabel(this);
  auto* frameRow = new QHBoxLayout;
  frameRow->setContentsMargins(0, 0, 0, 0);
  for (int k = 0; k < kConditionFrames; ++k) frameRow->addWidget(buildFrame(k));
  auto* query = new QPushButton(QStringLiteral("查询"), this);
  query->setObjectName(QStringLiteral("cmdQuery"));
  // 打印 previews through the template; its drop-down opens the template in the designer.
  auto* preview = new QToolButton(this);
  preview->setObjectName(QStringLiteral("cmdPreview"));
  preview->setText(QStringLiteral("打印"));
  preview->setPopupMode(QToolButton::MenuButtonPopup);
  auto* printMenu = new QMenu(preview);
  QAction* design = printMenu->addAction(QStringLiteral("报表设置"));
  design->setObjectName(QStringLiteral("RptDesign"));
  connect(design, &QAction::triggered, this, [this] { ButtonMenuClick(QStringLiteral("rptdesign")); });
  preview->setMenu(printMenu);
  // 设置: the report templates, the reminder days and the business-day start.
  auto* settings = new QToolButton(this);
  settings->setObjectName(QStringLiteral("Set"));
  settings->setText(QStringLiteral("设置"));
  settings->setPopupMode(QToolButton::MenuButtonPopup);
  auto* setMenu = new QMenu(settings);
  for (const auto& [key, caption] : {std::pair{"dftrpt", "设置缺省报表"}, std::pair{"settipdays", "设置提前提醒天数"},
                                     std::pair{"setbc", "设置班次时间"}}) {
    QAction* item = setMenu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(key));
    const QString k = QString::fromLatin1(key);
    connect(item, &QAction::triggered, this, [this, k] { ButtonMenuClick(k); });
  }
  settings->setMenu(setMenu);
  connect(settings, &QToolButton::clicked, this, [this] { ButtonMenuClick(QStringLiteral("set")); });
  auto* close = new QPushButton(QStringLiteral("退出"), this);
  close->setObjectName(QStringLiteral("Exit"));
  cmbPreset_ = new QComboBox(this);
  cmbPreset_->setObjectName(QStringLiteral("cmbPreset"));
  cmbPreset_->addItem(QStringLiteral("日期"));
  for (const DatePresetInfo& p : DatePresets())
    cmbPreset_->addItem(QString::fromUtf8(p.caption), QString::fromLatin1(p.key));
  cmbFile_ = new QComboBox(this);
  cmbFile_->setObjectName(QStringLiteral("cmbFile"));
  cmbFile_->setMinimumWidth(120);
  auto* exportGrid = new QPushButton(QStringLiteral("导出"), this);
  exportGrid->setToolTip(QStringLiteral("导出到Excel"));
  exportGrid->setObjectName(QStringLiteral("cmdExport"));
  frameRow->addStretch();
  auto* top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(cmbFile_);
  top->addWidget(cmbPreset_);
  top->addWidget(query);
  top->addWidget(exportGrid);
  top->addWidget(preview);
  top->addWidget(settings);
  top->addWidget(close);
  for (const auto& [button, key] : {std::pair<QAbstractButton*, const char*>{query, "Find"}, {exportGrid, "Export"},
                                    {preview, "PrintPreview"}, {settings, "Set"}, {close, "Exit"}})
    core::mdlSystem::SetButtonPicture(button, QLatin1String(key));

  grid_ = new grid::FlexGrid(this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setEditable(0);
  // The condition controls of the chosen report are placed in this frame.
  frameSQLCon_ = new QWidget(this);
  frameSQLCon_->setObjectName(QStringLiteral("frameSQLCon"));
  chkSqlLike_ = new QCheckBox(QStringLiteral("模糊查询"), this);
  chkSqlLike_->setObjectName(QStringLiteral("chkSqlLike"));
  chkSqlLike_->setChecked(core::mdlReg::ReadAppSetting(kSqlLikeSetting, 1).toInt() == 1);
  // The option boxes; each report shows those that concern it.
  frameShow_ = new QWidget(this);
  frameShow_->setObjectName(QStringLiteral("frameShow"));
  auto* optionRow = new QHBoxLayout(frameShow_);
  optionRow->setContentsMargins(0, 0, 0, 0);
  for (const ReportOptionBox& o : ReportOptionBoxes()) {
    auto* box = new QCheckBox(o.caption, frameShow_);
    box->setObjectName(o.name);
    optionRow->addWidget(box);
    optionBoxes_[o.option] = box;
    options_[o.option] = 0;
    const ReportOption option = o.option;
    connect(box, &QCheckBox::clicked, this, [this, option](bool on) { optionClicked(option, on); });
  }
  optionRow->addStretch(1);
  // The option boxes take a line of their own: beside them a report with
  // many boxes left the condition controls no width at all.
  auto* optionLine = new QHBoxLayout;
  optionLine->addStretch(1);
  optionLine->addWidget(frameShow_);
  optionLine->addWidget(chkSqlLike_);
  // The report's stored query, for a window opened to debug.
  txtSql_ = new QPlainTextEdit(this);
  txtSql_->setObjectName(QStringLiteral("txtSql"));
  txtSql_->setMaximumHeight(90);
  txtSql_->hide();
  txtSql_->installEventFilter(this);
  auto* condStrip = new QVBoxLayout;
  condStrip->addLayout(optionLine);
  condStrip->addWidget(frameSQLCon_);
  condStrip->addWidget(txtSql_);

  // The list tab: the grid and, for a paged result, the page bar.
  pageBar_ = new QWidget(this);
  pageBar_->setObjectName(QStringLiteral("tbrPage"));
  auto* pageRow = new QHBoxLayout(pageBar_);
  pageRow->setContentsMargins(0, 0, 0, 0);
  const struct {
    const char* key;
    const char* caption;
    const char* tip;
  } pages[] = {{"First", "首页", "跳转到首项"}, {"Pre", "前页", "跳转到前项"}, {"Next", "后页", "跳转到下项"},
               {"Last", "末页", "跳转到最后项"}};
  for (const auto& [key, caption, tip] : pages) {
    auto* b = new QToolButton(pageBar_);
    b->setObjectName(QString::fromLatin1(key));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(tip));
    const QString k = QString::fromLatin1(key);
    connect(b, &QToolButton::clicked, this, [this, k] { PageButton(k); });
    core::mdlSystem::SetButtonPicture(b, k);
    pageRow->addWidget(b);
  }
  pageRow->addWidget(new QLabel(QStringLiteral("每页记录数"), pageBar_));
  txtPageSize_ = new QLineEdit(pageBar_);
  txtPageSize_->setObjectName(QStringLiteral("txtPageSize"));
  txtPageSize_->setMaximumWidth(80);
  pageRow->addWidget(txtPageSize_);
  lblPageInfo_ = new QLabel(pageBar_);
  lblPageInfo_->setObjectName(QStringLiteral("lblPageInfo"));
  pageRow->addWidget(lblPageInfo_, 1);
  pageBar_->hide();
  auto* listTab = new QWidget(this);
  listTab->setObjectName(QStringLiteral("elcPage"));
  auto* listLayout = new QVBoxLayout(listTab);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(grid_, 1);
  listLayout->addWidget(pageBar_);
  auto* chartView = new QChartView(this);
  chartView->setObjectName(QStringLiteral("msChartRpt"));
  chartView->setRenderHint(QPainter::Antialiasing);
  chartView_ = chartView;
  tabRpt_ = new QTabWidget(this);
  tabRpt_->setObjectName(QStringLiteral("tabRpt"));
  tabRpt_->addTab(chartView, QStringLiteral("图解式"));
  tabRpt_->addTab(listTab, QStringLiteral("列表式"));
  tabRpt_->setCurrentIndex(1);
  tabRpt_->tabBar()->hide();

  // The condition strip above the result; its height and the tree's width are kept.
  auto* strip = new QWidget(this);
  strip->setObjectName(QStringLiteral("elcTop"));
  auto* stripLayout = new QVBoxLayout(strip);
  stripLayout->setContentsMargins(0, 0, 0, 0);
  stripLayout->addWidget(lblReport_);
  stripLayout->addLayout(frameRow);
  stripLayout->addLayout(top);
  stripLayout->addLayout(condStrip);
  elcSqlCont_ = new QSplitter(Qt::Vertical, this);
  elcSqlCont_->setObjectName(QStringLiteral("elcSqlCont"));
  elcSqlCont_->setChildrenCollapsible(false);
  elcSqlCont_->addWidget(strip);
  elcSqlCont_->addWidget(tabRpt_);
  elcSqlCont_->setStretchFactor(1, 1);

  elcMain_ = new QSplitter(this);
  elcMain_->setObjectName(QStringLiteral("elcMain"));
  elcMain_->addWidget(left);
  elcMain_->addWidget(elcSqlCont_);
  elcMain_->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(elcMain_);
  resize(900, 560);

  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { showPopupMenu(1, tree_->mapToGlobal(at)); });
  connect(grid_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) showPopupMenu(0, QCursor::pos());
  });
  connect(grid_, &grid::FlexGrid::DblClick, this, [this] { SeeOrder(grid_->Row()); });
  connect(query, &QPushButton::clicked, this, [this] { RunReport(); });
  connect(preview, &QToolButton::clicked, this, [this] { ProcPrintPreview(0); });
  connect(close, &QPushButton::clicked, this, &QWidget::close);
  connect(exportGrid, &QPushButton::clicked, this, [this] {
    grid::GridExportRequest r;
    r.window = this;
    r.grid = grid_->model();
    r.caption = windowTitle();
    grid::ExportGrid(r);
  });
  connect(cmbPreset_, &QComboBox::activated, this, [this](int index) {
    if (index > 0) ApplyDatePreset(cmbPreset_->itemData(index).toString());
  });
  connect(tree_, &dictionaries::ui::IndexTreeView::nodeClicked, this, [this](dictionaries::Node* node) {
    if (node) ClickNode(dictionaries::IndexTree::Key(node));
  });
  connect(cmbFile_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) rptFileName_ = cmbFile_->itemText(index);
  });
  connect(txtPageSize_, &QLineEdit::textChanged, this, [this](const QString& text) {
    pageSize_ = int(core::Decimal::LeadingNumber(text).round(0, core::Decimal::Rounding::HalfEven).toInt64());
    core::mdlReg::WriteAppSetting(QStringLiteral("frmReportPageSize"), pageSize_);
  });
  connect(chkSqlLike_, &QCheckBox::toggled, this,
          [](bool on) { core::mdlReg::WriteAppSetting(kSqlLikeSetting, on ? 1 : 0); });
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
  loaded_ = false;
}

void frmReport::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!loaded_) LoadWindow();
}

void frmReport::closeEvent(QCloseEvent* e) {
  // Each step runs whatever became of the one before.
  core::mdlReg::SaveFormPositionKeyed(this, QStringLiteral("frmReport") + QString::number(remindFlag_));
  savePanes();
  if (txtSql_->isVisible() && txtSql_->document()->isModified()) storeSql();
  core::mdlReg::WriteAppSetting(mdlRpt::kTipAnlyTypeSetting, anlyType_);
  for (const ReportOptionBox& o : ReportOptionBoxes())
    if (!o.setting.isEmpty()) core::mdlReg::WriteAppSetting(o.setting, options_[o.option]);
  QWidget::closeEvent(e);
}

void frmReport::LoadWindow() {
  loaded_ = true;
  setWindowTitle(caption_);
  tree_->parentWidget()->setVisible(showNav_);
  // Only a window opened to debug shows the query; only the administrator changes it.
  txtSql_->setVisible(showDebug_ == 1);
  txtSql_->setReadOnly(!params::mdlSystem::IsAdministratorRight());
  chkShowRemind_->setVisible(remindFlag_ == 1);
  {
    const QSignalBlocker block(chkShowRemind_);
    chkShowRemind_->setChecked(
        core::mdlReg::ReadAppSetting(mdlRpt::ShowRemindSetting(core::gSoftID), 0).toInt() == 1);
  }
  setDefaultConditions();
  for (const ReportOptionBox& o : ReportOptionBoxes()) {
    if (o.setting.isEmpty()) continue;
    options_[o.option] = core::mdlReg::ReadAppSetting(o.setting, 0).toInt() == 1 ? 1 : 0;
    optionBoxes_[o.option]->setChecked(options_[o.option] == 1);
  }
  {
    const QSignalBlocker block(txtPageSize_);
    pageSize_ = core::mdlReg::ReadAppSetting(QStringLiteral("frmReportPageSize"), 600).toInt();
    txtPageSize_->setText(QString::number(pageSize_));
  }

  showHideRpt_ = core::mdlReg::ReadAppSetting(QStringLiteral("ShowHideRpt"), 0).toInt() == 1 ? 1 : 0;
  loadTree();
  if (anlyType_ >= 0) {
    dictionaries::IndexTree& tree = tree_->tree();
    dictionaries::Node* node = tree.Find(QString::number(anlyType_) + QLatin1Char('K'));
    if (node) tree.SetSelectedItem(node);
    chooseReport(anlyType_, remindFlag_ == 1 && node && dictionaries::IndexTree::Parent(node));
  }
  // The reminder window keeps its place apart from the ordinary one.
  core::mdlReg::LoadFormPositionKeyed(this, QStringLiteral("frmReport") + QString::number(remindFlag_));
  restorePanes();
}

void frmReport::restorePanes() {
  int state = 1;
  const QString row = objectName() + QStringLiteral("elcMain");
  if (showNav_) fields::mdlControl::RegLoadSaveElasticPos(row, elcMain_, fields::mdlControl::kElasticColWidth, 0, state);
  state = 1;
  fields::mdlControl::RegLoadSaveElasticPos(row, elcSqlCont_, fields::mdlControl::kElasticRowHeight, 0, state);
  panesRestored_ = true;
}

void frmReport::savePanes() {
  if (!panesRestored_) return;
  const QString row = objectName() + QStringLiteral("elcMain");
  // A hidden tree pane keeps the width it had when shown.
  if (showNav_) fields::mdlControl::RegSaveElasticPos(row, elcMain_, fields::mdlControl::kElasticColWidth, 0, 1);
  fields::mdlControl::RegSaveElasticPos(row, elcSqlCont_, fields::mdlControl::kElasticRowHeight, 0, 1);
}

bool frmReport::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the SQL box stores what was typed into it.
  if (watched == txtSql_ && event->type() == QEvent::FocusOut && txtSql_->document()->isModified()) storeSql();
  return QWidget::eventFilter(watched, event);
}

void frmReport::storeSql() {
  txtSql_->document()->setModified(false);
  if (!def_ || !core::gDbSys) return;
  // The report keeps running the query it was loaded with until it is chosen again.
  if (!StoreSqlQuery(*core::gDbSys, tableName_, def_->ID, txtSql_->toPlainText(),
                     params::mdlSystem::IsAdministratorRight()))
    kFormLog.Error(QStringLiteral("txtSql_Validate"), QString::number(def_->ID), QStringLiteral("报表查询未保存"));
}

void frmReport::loadTree() {
  dictionaries::IndexTree& tree = tree_->tree();
  tree.Clear();
  tree.SetTag(tableName_);
  if (!core::gDbSys) return;
  ReportTreeOptions o;
  o.rootList = rptIndex_;
  o.remindOnly = remindFlag_ == 1;
  o.showHidden = showHideRpt_ == 1;
  const bool marks = remindFlag_ == 1 || clickSql_ == 1;
  std::vector<dictionaries::Node*> stack;
  for (const ReportTreeRow& r : LoadReportTree(*core::gDbSys, tableName_, o)) {
    stack.resize(std::min<size_t>(stack.size(), size_t(r.level)));
    const QString text = marks ? mdlRpt::MarkedText(r.key(), r.name) : r.name;
    dictionaries::Node* node = tree.Add(stack.empty() ? nullptr : stack.back(), r.key(), text, 1, 0, r.level + 1);
    if (!node) break;  // a report met twice ends the branch
    stack.push_back(node);
  }
  for (dictionaries::Node* node : tree.AllNodes()) tree.SetExpanded(node, true);
}

void frmReport::ClickNode(const QString& key) {
  dictionaries::IndexTree& tree = tree_->tree();
  dictionaries::Node* node = tree.Find(key);
  if (!node) return;
  tree.SetSelectedItem(node);
  // A group chooses nothing, nor does the report on show; in reminder and
  // click-run modes a report runs as soon as it is chosen.
  if (dictionaries::IndexTree::ChildCount(node) > 0) return;
  if (def_ && int(dictionaries::IndexTree::NodeID(node)) == anlyType_) return;
  chooseReport(int(dictionaries::IndexTree::NodeID(node)), remindFlag_ || clickSql_);
}

QList<ReportMenuItem> frmReport::PopupItems(int kind) const {
  if (kind == 1) return TreeMenuItems(showDebug_, showHideRpt_ == 1);
  bool filePath = false;
  if (result_) {
    const QStringList fields = result_->FieldNames();
    for (int c = 1; c < fields.size(); ++c)
      if (fields[c].compare(QLatin1String("FilePath"), Qt::CaseInsensitive) == 0) filePath = true;
  }
  return GridMenuItems(anlyType_, filePath);
}

void frmReport::showPopupMenu(int kind, const QPoint& globalAt) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  for (const ReportMenuItem& item : PopupItems(kind)) {
    if (item.newGroup && !menu.isEmpty()) menu.addSeparator();
    QAction* a = menu.addAction(item.caption);
    a->setData(item.id);
    if (item.checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
  }
  if (QAction* chosen = menu.exec(globalAt)) ExecuteCommand(chosen->data().toInt());
}

void frmReport::ExecuteCommand(int id) {
  dictionaries::IndexTree& tree = tree_->tree();
  dictionaries::Node* current = tree.SelectedItem();
  const int currentID = current ? int(dictionaries::IndexTree::NodeID(current)) : -1;
  const int gridType = def_ ? def_->GridType : 0;
  switch (id) {
    case 1:
    case 1155: {
      // The result grid's column settings; 自定义排列顺序 with the sort column shown.
      grid::dlgGridSet dlg(mdlRpt::MainWindow());
      dlg.Init(grid_, gridType, id == 1155 ? 1 : 0, nullptr);
      core::Modal::Exec(dlg);
      return;
    }
    case 2:
      ReClacAmountExec();
      return;
    case 9: {
      if (!result_) return;
      goods::ModelLineGrid lines(*grid_->model());
      const goods::Outcome built = bills::mdlJxc::BuildUsageOrder(lines);
      if (!built.ok && !built.reason.isEmpty()) platform::Warn(built.reason);
      return;
    }
    case 11:
    case 12:
      grid::mdlGridEx::GridDispImpExp(id == 11 ? 1 : -1, grid_, gridType, 0, 0);
      return;
    case 13:
    case 14: {
      QString condition = QStringLiteral("SoftID In (") + params::gStrGridListIndex + QLatin1Char(')');
      grid::mdlGridEx::GridDispImpExpAll(id == 14 ? 1 : -1, condition);
      return;
    }
    case 17: {
      const int row = grid_->Row();
      if (row < grid_->FixedRows() || !records::OpenGridFileUrl(params::gServerHTTP, *grid_->model(), row))
        platform::Warn(QStringLiteral("没有可以查看的文件"));
      return;
    }
    case 19: {
      // The month of the year-and-month frame; its users without a login get their empty row.
      if (!core::gDbAdo) return;
      const ConditionFrame frame = CurrentFrame();
      const mdlRpt::UserOperResult r = mdlRpt::InitUserOper(*core::gDbAdo, frame.year.trimmed().toInt(), frame.period);
      if (!r.ok) platform::Warn(QStringLiteral("初始化未上线用户次数失败：") + r.error);
      else RunReport();
      return;
    }
    case 1035:
    case 1036:
      if (!core::gDbSys) return;
      dictionaries::mdlIndex::IndexAdd(tree, *core::gDbSys, id == 1036 ? 1 : 0);
      return;
    case 1037:
      // A report group is deleted only when nothing is left below it.
      if (!core::gDbSys) return;
      dictionaries::mdlIndex::IndexDel(tree, *core::gDbSys, tableName_, true, false,
                                       dictionaries::mdlIndex::DefaultEditServices(), QStringLiteral("ParentID"));
      return;
    case 8: {
      // Show every report with a box to hide it, or take the boxes away.
      showHideRpt_ = showHideRpt_ == 1 ? 0 : 1;
      if (showHideRpt_ == 1) {
        loadTree();
        tree.SetCheckboxes(true);
        const QList<int> hidden = core::gDbSys ? HiddenReports(*core::gDbSys) : QList<int>();
        for (dictionaries::Node* node : tree.AllNodes())
          dictionaries::IndexTree::SetChecked(node, hidden.contains(int(dictionaries::IndexTree::NodeID(node))));
      } else {
        tree.SetCheckboxes(false);
        for (dictionaries::Node* node : tree.AllNodes()) node->setData(QVariant(), Qt::CheckStateRole);
      }
      core::mdlReg::WriteAppSetting(QStringLiteral("ShowHideRpt"), showHideRpt_);
      return;
    }
    case 7: {
      // Every report of the tree is written: the checked ones hidden, the others shown.
      QList<int> ids, checked;
      QList<dictionaries::Node*> leaving;
      const bool boxes = tree.Checkboxes();
      for (dictionaries::Node* node : tree.AllNodes()) {
        const int rid = int(dictionaries::IndexTree::NodeID(node));
        ids << rid;
        if (boxes && dictionaries::IndexTree::Checked(node)) {
          checked << rid;
          leaving << node;
        }
      }
      if (!core::gDbSys || !StoreHiddenReports(*core::gDbSys, ids, checked)) {
        platform::Warn(QStringLiteral("保存失败"));
        return;
      }
      // Only the outermost hidden nodes are removed: each takes its branch along.
      QStringList leavingKeys;
      for (dictionaries::Node* node : leaving) {
        bool insideLeaving = false;
        for (dictionaries::Node* p = dictionaries::IndexTree::Parent(node); p; p = dictionaries::IndexTree::Parent(p))
          insideLeaving = insideLeaving || leaving.contains(p);
        if (!insideLeaving) leavingKeys << dictionaries::IndexTree::Key(node);
      }
      for (const QString& key : leavingKeys)
        if (dictionaries::Node* node = tree.Find(key)) tree.Remove(node);
      return;
    }
    case 1038: {
      // Code and name of the selected report or group, by the group prompt.
      if (!current || !core::gDbSys) return;
      tree.SetSelectedItem(current);
      if (!dictionaries::mdlIndex::IndexReName(tree, *core::gDbSys, QString())) return;
      if (currentID == anlyType_ && def_) {
        def_->Name = dictionaries::IndexTree::Text(current);
        lblReport_->setText(def_->Name);
      }
      return;
    }
    case 1041:
    case 1042: {
      if (!current || !core::gDbSys) return;
      if (!MoveReport(*core::gDbSys, tableName_, currentID, id == 1041 ? 0 : 1)) return;
      dictionaries::Node* parent = dictionaries::IndexTree::Parent(current);
      const int at = current->row();
      const int to = id == 1041 ? at - 1 : at + 1;
      const int siblings = parent ? parent->rowCount() : tree.model()->rowCount();
      if (to < 0 || to >= siblings) return;
      const bool expanded = tree.Expanded(current);
      tree.Relocate(current, parent, to);
      tree.SetExpanded(current, expanded);
      tree.SetSelectedItem(current);
      return;
    }
    default:
      break;
  }
  // A report's own command that a module installed.
  if (const ReportMenuCommand* own = FindReportMenuCommand(id); own && core::gDbAdo) {
    if ((*own)(*core::gDbAdo, {anlyType_, CurrentFrame(), grid_->model(), grid_->Row()})) RunReport();
    return;
  }
  // The grid settings, the layout files, the group edits and the commands of
  // other editions' reports come with the windows that provide them.
  for (int kind : {0, 1})
    for (const ReportMenuItem& item : PopupItems(kind))
      if (item.id == id) {
        shell::CommandRegistry::ShowNotAvailable(0, item.caption);
        return;
      }
}

// The executed quantities of the orders of the result, recomputed from the
// bills that executed them; then the report runs again.
void frmReport::ReClacAmountExec() {
  if (!result_) return;
  const bool sales = anlyType_ == 201 || anlyType_ == 202;
  const bool purchases = anlyType_ == 309 || anlyType_ == 310;
  if (!sales && !purchases) return;
  const int executing = sales ? 41 : 31;
  const int referenced = sales ? 2 : 1;
  QStringList codes;
  for (result_->MoveFirst(); !result_->Eof(); result_->MoveNext()) codes << result_->Text(QStringLiteral("BillCode"));
  for (const QString& code : codes) {
    if (!bills::mdlJxc::UpdateRelOrderExec(code, executing, referenced, nullptr) ||
        !bills::mdlJxc::UpdateRelOrderFlag(code, referenced, executing)) {
      kFormLog.Error(QStringLiteral("ReClacAmountExec"), code, QStringLiteral("执行量未能重新计算"));
      break;
    }
  }
  RunReport();
}

bool frmReport::SeeOrder(int row) {
  // Subtotal and total rows name no bill.
  if (!result_ || row < grid_->FixedRows() || row >= grid_->Rows() || grid_->RowData(row).toInt() != 0) return false;
  QStringList keys, texts;
  for (int c = grid_->FixedCols(); c < grid_->Cols(); ++c) {
    keys << grid_->ColKey(c);
    texts << grid_->TextMatrix(row, c);
  }
  return SeeOrderOfRow(keys, texts);
}

void frmReport::chooseReport(int id, bool run) {
  // The column widths and the template chosen for the report being left.
  if (def_ && def_->GridType > 0 && grid_->Cols() > grid_->FixedCols())
    grid::mdlGridEx::SaveGridColWidth(grid_, def_->GridType);
  if (def_ && cmbFile_->count() > 0)
    core::mdlReg::WriteAppSetting(TemplateChoiceSetting(def_->ID), cmbFile_->currentIndex());
  anlyType_ = id;
  def_.reset();
  if (core::gDbSys) def_ = LoadAnlyDefinition(*core::gDbSys, tableName_, id);
  lblReport_->setText(def_ ? def_->Name : QString());
  {
    const QSignalBlocker block(txtSql_);
    txtSql_->setPlainText(def_ ? def_->SqlQuery : QString());
    txtSql_->document()->setModified(false);
  }
  if (!showNav_ && def_) setWindowTitle(def_->Name);
  // Subtotal and total start from the report row; 按批号统计 starts off.
  options_[ReportOption::ShowXJ] = def_ && def_->ShowXJ == 1 ? 1 : 0;
  options_[ReportOption::ShowZJ] = def_ && def_->ShowZJ == 1 ? 1 : 0;
  options_[ReportOption::ShowPiHao] = 0;
  for (const ReportOptionBox& o : ReportOptionBoxes()) {
    QCheckBox* box = optionBoxes_[o.option];
    box->setChecked(options_[o.option] == 1);
    box->setVisible(ReportOptionShown(o.option, id));
  }
  showFrame();
  loadTemplates();
  usePaging_ = def_ && def_->ID == 5313 ? 1 : 0;
  pageBar_->hide();
  // Without a chart type the list shows alone.
  const bool chart = def_ && def_->ChartNumber() != 0;
  tabRpt_->tabBar()->setVisible(chart);
  if (!chart) tabRpt_->setCurrentIndex(1);
  // The tab widget places its pages anew only when asked.
  QEvent relayout(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(tabRpt_, &relayout);
  chartSlices_.clear();
  static_cast<QChartView*>(chartView_)->chart()->removeAllSeries();
  // Report 5119 starts on its month: from the 1st at the day's start to the next day's start.
  if (def_ && def_->ID == 5119) {
    const FrameWidgets& f = frames_[frameIndex()];
    if (def_->SqlConType >= 0 && f.start && f.end) {
      const QDate today = platform::Today();
      f.start->setDateTime(QDateTime(QDate(today.year(), today.month(), 1), DayStart()));
      f.end->setDateTime(QDateTime(today.addDays(1), DayStart()));
    }
  }
  // A reminder report starts from the present moment.
  if (def_ && def_->IsTip == 1) {
    const FrameWidgets& f = frames_[frameIndex()];
    if (def_->SqlConType >= 0 && f.start && f.end) {
      f.start->setDateTime(platform::Now());
      f.end->setDateTime(platform::Now());
    }
  }
  buildConditionControls();
  // The strip changed size: lay the panes out again before anything is shown.
  for (QWidget* w = frameSQLCon_->parentWidget(); w; w = w == this ? nullptr : w->parentWidget())
    if (w->layout()) w->layout()->activate();
  if (run && def_) RunReport();
}

void frmReport::ButtonMenuClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("rptdesign")) ProcPrintPreview(1);
  else if (k == QLatin1String("set")) openTemplateTypes(QString());
  else if (k == QLatin1String("dftrpt")) openTemplateTypes(QString::number(anlyType_) + QLatin1Char('K'));
  else if (k == QLatin1String("setbc")) setBusinessDay();
  else if (k == QLatin1String("settipdays")) setTipDays();
  else ApplyDatePreset(key);
}

// The template lists of the reports (the type setting of the report tree),
// on the current report when one is named.
void frmReport::openTemplateTypes(const QString& key) {
  auto* w = new dictionaries::ui::dlgTypeSet(mdlRpt::MainWindow());
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->InitEx(28, key);
  w->show();
}

void frmReport::setBusinessDay() {
  finder::dlgInput box({core::gDbAdo.get(), core::gDbSys.get(), params::gUserName}, mdlRpt::MainWindow());
  const QString current = core::mdlReg::ReadAppSetting(QStringLiteral("DayTimeStart"), QStringLiteral("00:00:00")).toString();
  box.Init(6, current);
  core::Modal::Exec(box);
  if (box.mRet != 1) return;
  const QString entry = box.Text().trimmed();
  if (!ReadDayTimeStart(entry)) {
    platform::Warn(kBadTimeMessage);
    return;
  }
  // From now on every report window's day runs from this time, this one's at once.
  core::mdlReg::WriteAppSetting(QStringLiteral("DayTimeStart"), entry);
}

void frmReport::setTipDays() {
  if (!def_ || !core::gDbSys) return;
  const std::optional<QString> answer = platform::InputBox(QStringLiteral("请输入相应提前提醒天数"), QStringLiteral("提醒设置"),
                                                           QString::number(def_->ReminderDays()));
  if (!answer || answer->trimmed().isEmpty()) return;
  bool ok = false;
  const int days = answer->trimmed().toInt(&ok);
  if (!ok || days < 0) {
    kFormLog.Error(QStringLiteral("tbrTop_ButtonClick"), *answer, QStringLiteral("提醒天数不是整数"));
    return;
  }
  // The report is not run again: the new days count from its next run.
  if (!StoreTipDays(*core::gDbSys, tableName_, def_->ID, days)) {
    platform::Warn(QStringLiteral("保存失败"));
    return;
  }
  def_->TipDays = days;
}

bool frmReport::ApplyDatePreset(const QString& key) {
  const std::optional<DatePreset> preset = DatePresetByKey(key);
  if (!preset) return false;
  // A frame without a date range keeps its values; the report still runs.
  QDateTimeEdit* start = StartPicker();
  QDateTimeEdit* end = EndPicker();
  if (def_ && ConditionFrameLayout(def_->SqlConType).end && start && end) {
    const DateRange range = PresetRange(*preset, platform::Today(), DayStart());
    start->setDateTime(range.begin);
    end->setDateTime(range.end);
  }
  return RunReport();
}

bool frmReport::RunReport() {
  if (dictionaries::Node* node = tree_->tree().SelectedItem(); node && dictionaries::IndexTree::ChildCount(node) > 0) {
    platform::Warn(QStringLiteral("请选择 要查询的报表！"));
    return false;
  }
  if (!def_ || !core::gDbAdo) return false;
  if (!params::mdlSystem::IsRptAllowedMsg(def_->ID)) return false;
  // A quarter frame without a chosen quarter runs on today's, and shows it.
  if (QComboBox* period = PeriodBox(); period && def_->SqlConType == 6 && period->currentIndex() < 0)
    period->setCurrentIndex(period->findData((platform::Today().month() - 1) / 3 + 1));
  const ConditionFrame frame = CurrentFrame();
  const SqlCondition typed = ctrlItems_ ? fields::mdlControl::GetDynamicControlSql(*ctrlItems_, result_.get(),
                                                                                   chkSqlLike_->isChecked() ? 1 : 0)
                                        : SqlCondition{};
  const SqlCondition controls = GetCondSql(typed, anlyType_, options_[ReportOption::ShowUnExec]);
  AnalysisOptions options;
  options.showXJ = options_[ReportOption::ShowXJ];
  options.showZJ = options_[ReportOption::ShowZJ];
  options.sizeColor = options_[ReportOption::ShowSizeColor];
  options.batch = options_[ReportOption::ShowPiHao];
  options.qmShowZero = options_[ReportOption::QMShowZero];
  options.showZero = options_[ReportOption::ShowZero];
  std::optional<core::WaitCursor> wait;
  if (def_->IsBuiltIn()) wait.emplace();
  const ReportRun r =
      reports::RunReport(*core::gDbAdo, *def_, frame, controls, DayStart(), platform::Today(), options);
  wait.reset();
  if (!r.ok) {
    // Figures of an earlier run, or half of this one, would pass for this run's.
    if (def_->IsBuiltIn()) {
      result_.reset();
      anlyParms_.clear();
      anlyColumns_.clear();
      fillGrid();
    }
    platform::Warn(r.error.isEmpty() ? QStringLiteral("报表查询失败") : r.error);
    return false;
  }
  if (r.paged) usePaging_ = 1;
  result_ = r.result;
  anlyParms_ = r.parms;
  anlyColumns_ = r.columns;
  fillGrid();
  return true;
}

void frmReport::fillGrid() {
  curPage_ = 1;
  pageCount_ = 0;
  pageBar_->setVisible(usePaging_ == 1);
  if (usePaging_ == 1 && result_) {
    const PageCount c = PagesOf(result_->RecordCount(), pageSize_);
    if (!c.ok) {
      // The rows of the previous run would pass for this run's.
      grid_->model()->setRows(grid_->FixedRows());
      lblPageInfo_->clear();
      platform::Warn(QStringLiteral("每页记录数无效"));
      return;
    }
    pageCount_ = c.pages;
  }
  showPage();
  drawChart();
}

void frmReport::showPage() {
  grid::FlexGridModel& g = *grid_->model();
  if (!result_) {
    g.setRows(g.FixedRows());
    return;
  }
  LayoutResultGrid(g, *result_, def_ ? def_->GridType : 0);
  const int records = result_->RecordCount();
  if (usePaging_ == 1) lblPageInfo_->setText(PageText(curPage_, pageCount_, records));
  // Subtotal and total follow their boxes while the report shows them.
  const bool ownTotal = def_ && BringsOwnTotal(*def_);
  const auto shownOn = [this, ownTotal](ReportOption o) {
    return !ownTotal && !optionBoxes_[o]->isHidden() && options_[o] == 1;
  };
  if (records > 0)
    grid::mdlGridEx::LoadGridByRsSum(g, *result_, shownOn(ReportOption::ShowXJ), shownOn(ReportOption::ShowZJ), true,
                                     options_[ReportOption::Megre], usePaging_ == 1 ? curPage_ : 1,
                                     usePaging_ == 1 ? pageSize_ : 0);
  else
    g.setRows(g.FixedRows());
  if (records > 0) result_->MoveFirst();
  applyColumnOptions();
  applyAnalysisColumns();
}

void frmReport::optionClicked(ReportOption option, bool on) {
  options_[option] = on ? 1 : 0;
  if (def_ && core::gDbSys) {
    if (option == ReportOption::ShowXJ) StoreShowXJ(*core::gDbSys, tableName_, def_->ID, options_[option]);
    if (option == ReportOption::ShowZJ) StoreShowZJ(*core::gDbSys, tableName_, def_->ID, options_[option]);
  }
  if (option == ReportOption::ShowSizeColor || option == ReportOption::ShowPiHao) applyColumnOptions();
}

// The colour, size and batch columns of the result follow their boxes.
void frmReport::applyColumnOptions() {
  for (int c = grid_->FixedCols(); c < grid_->Cols(); ++c) {
    const QString key = grid_->ColKey(c);
    if (key.compare(QLatin1String("Color"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("SizeEx"), Qt::CaseInsensitive) == 0)
      grid_->setColHidden(c, options_[ReportOption::ShowSizeColor] != 1);
    else if (key.compare(QLatin1String("PiHao"), Qt::CaseInsensitive) == 0)
      grid_->setColHidden(c, options_[ReportOption::ShowPiHao] != 1);
  }
}

// The columns the analysis shaped: its captions in the header rows.
void frmReport::applyAnalysisColumns() {
  grid::FlexGridModel& g = *grid_->model();
  for (const ReportRun::Column& column : anlyColumns_) {
    const int c = g.ColIndex(column.key);
    if (c < 0) continue;
    grid_->setColHidden(c, column.hidden);
    if (column.hidden) continue;
    for (int r = 0; r < std::min(g.FixedRows(), 2); ++r) g.setTextMatrix(r, c, column.caption);
  }
}

void frmReport::PageButton(const QString& key) {
  if (!result_ || result_->RecordCount() == 0) platform::Info(QStringLiteral("无数据库记录"));
  const PageMove m = MovePage(key, curPage_, pageCount_);
  if (!m.message.isEmpty()) {
    platform::Info(m.message);
    return;
  }
  curPage_ = m.page;
  showPage();
}

void frmReport::drawChart() {
  QChart* chart = static_cast<QChartView*>(chartView_)->chart();
  chart->removeAllSeries();
  chartSlices_.clear();
  // Built-in analyses draw no chart.
  if (!def_ || def_->ChartNumber() <= 0 || def_->IsBuiltIn() || !result_ || result_->RecordCount() == 0) return;
  const PieData pie = PieOf(*result_);
  if (!pie.ok) {
    kFormLog.Error(QStringLiteral("LoadCharToGrid"), QString(), QStringLiteral("no Name or SumCount in the result"));
    return;
  }
  chartSlices_ = pie.slices;
  auto* series = new QPieSeries(chart);
  series->setName(def_->Name);
  for (const PieSlice& s : pie.slices) series->append(s.label, s.value);
  chart->addSeries(series);
  chart->legend()->show();
  // The legend names the slices; the slices show their share.
  const QList<QLegendMarker*> markers = chart->legend()->markers(series);
  const QList<QPieSlice*> slices = series->slices();
  for (int i = 0; i < slices.size(); ++i) {
    if (i < markers.size()) markers[i]->setLabel(slices[i]->label());
    QFont f = slices[i]->labelFont();
    f.setPointSize(10);
    slices[i]->setLabelFont(f);
    slices[i]->setLabel(QString::number(slices[i]->percentage() * 100, 'f', 2) + '%');
    slices[i]->setLabelPosition(QPieSlice::LabelOutside);
    slices[i]->setLabelVisible(true);
  }
}

void frmReport::loadTemplates() {
  const QSignalBlocker block(cmbFile_);
  cmbFile_->clear();
  rptFileName_.clear();
  if (!def_ || !core::gDbSys) return;
  const int stored = core::mdlReg::ReadAppSetting(TemplateChoiceSetting(def_->ID), 0).toInt();
  const ReportTemplateList t = LoadTemplateList(*core::gDbSys, def_->ID, def_->RptFileName, stored);
  for (int i = 0; i < t.names.size(); ++i) cmbFile_->addItem(t.names[i], t.ids[i]);
  if (t.chosen >= 0) cmbFile_->setCurrentIndex(t.chosen);
  else {
    cmbFile_->addItem(t.fileName);
    cmbFile_->setCurrentIndex(0);
  }
  rptFileName_ = t.fileName;
}

QString frmReport::groupFolderText() const {
  // The report's group node; a report two levels down takes its top group.
  const dictionaries::IndexTree& tree = tree_->tree();
  if (dictionaries::Node* node = tree.Find(QString::number(anlyType_) + QLatin1Char('K'))) {
    dictionaries::Node* group = dictionaries::IndexTree::ChildCount(node) > 0 ? node : dictionaries::IndexTree::Parent(node);
    if (group && dictionaries::IndexTree::NodeTag(group).toInt() == 2 && dictionaries::IndexTree::Parent(group))
      group = dictionaries::IndexTree::Parent(group);
    if (group) {
      QString text = dictionaries::IndexTree::Text(group);
      if (text.endsWith(QLatin1String("[*]"))) text.chop(3);  // a reminder mark is no part of the folder
      return text;
    }
  }
  if (def_ && def_->ParentID != 0 && core::gDbSys)
    if (auto parent = LoadAnlyDefinition(*core::gDbSys, tableName_, def_->ParentID)) return parent->Name;
  return {};
}

QString frmReport::templatePath() const {
  const QString file = rptFileName_.isEmpty() ? kDefaultTemplate : rptFileName_;
  return GetRptFileName(GetRptFolder(core::gDftPathRpt, groupFolderText()), file);
}

bool frmReport::templateExists(const QString& path) const {
  if (!path.isEmpty() && QFileInfo::exists(path)) return true;
  platform::Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"));
  return false;
}

void frmReport::ProcPrintPreview(int kind) {
  // The chart tab prints its chart, whichever command asked.
  if (tabRpt_->currentIndex() == 0 && tabRpt_->tabBar()->isVisible()) {
    ProcPrintChart();
    return;
  }
  if (!def_ || !core::gDbAdo) return;
  if (kind == 0 && !result_) {
    platform::Info(QStringLiteral("请先查询报表"));
    return;
  }
  const QString path = templatePath();
  if (!templateExists(path)) return;
  // Frames without date pickers hand over no period.
  const int frame = def_->SqlConType;
  const bool dated = frame == 0 || frame == 2 || frame == 3 || frame == 4;
  const ConditionFrame values = CurrentFrame();
  const QString begin = dated ? values.start.toString(kDateFormat) : QString();
  const QDateTime end = dated ? values.end : QDateTime();
  const HandOffParms h = BuildPrintParms(*core::gDbAdo, anlyParms_, begin, end, params::gUserName);
  if (!h.ok) {
    kFormLog.Error(QStringLiteral("ProcPrintPreview"), path, h.error);
    platform::Warn(h.error);
    return;
  }
  ReportJob job(path);
  job.SetRecordsets(nullptr, result_);
  job.SetHeader(BuildHeaderRow(*core::gDbAdo, begin, end, params::gUserName, platform::Today(),
                               ReportTotalsOf(*grid_->model(), def_->GridType)));
  // The preview keeps its own copy of the grid as shown: a later run or
  // preview of this window leaves it whole.
  job.SetParms(h.parms, def_->Name, std::shared_ptr<const grid::FlexGridModel>(PrintGridOf(*grid_->model())));
  if (kind == 1) job.Design(false);
  else job.Preview(false);
}

void frmReport::ProcPrintChart() {
  const QString path = templatePath();
  if (!templateExists(path)) return;
  const QImage chart = chartView_->grab().toImage();
  ReportJob job(path);
  job.SetPicture(chart);
  const JobResult r = job.Print();
  if (r.outcome != JobOutcome::Printed) kFormLog.Error(QStringLiteral("ProcPrintChart"), path, r.error);
}

namespace mdlRpt {

namespace {
QPointer<frmReport>& window() {
  static QPointer<frmReport> w;
  return w;
}

frmReport* showWindow(const std::function<void(frmReport&)>& setUp) {
  if (!window()) {
    window() = new frmReport(MainWindow());
    window()->setWindowFlag(Qt::Window);
  }
  setUp(*window());
  // An open window takes the new set-up at once.
  if (window()->isVisible()) window()->LoadWindow();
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

QWidget* MainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmMain")) return w;
  return nullptr;
}

frmReport* ShowReport(int anlyType, bool showNav) {
  return showWindow([&](frmReport& w) {
    w.Init(anlyType, QStringLiteral("AnlyList"), params::gRptStrIndex, showNav);
    w.SetParm(core::gShowDebug);
  });
}

frmReport* ShowReportWindow(int anlyType, const QString& table, const QString& rptIndex, bool showNav, int debugParm,
                            bool clickRun) {
  return showWindow([&](frmReport& w) {
    w.Init(anlyType, table, rptIndex, showNav);
    if (debugParm >= 0) w.SetParm(debugParm);
    if (clickRun) w.SetClickSql();
  });
}

void ShowRemind() {
  if (core::mdlReg::ReadAppSetting(ShowRemindSetting(core::gSoftID), 0).toInt() != 1) return;
  showRemindWindow();
}

frmReport* ShowRemindNow() { return showRemindWindow(); }

}  // namespace mdlRpt

}  // namespace reports
