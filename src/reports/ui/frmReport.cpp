// The report browser's set-up: its panes and controls, loading the window,
// the settings kept on closing, the stored query, and the openers (mdlRpt).

#include "reports/ui/frmReport.h"

#include <functional>

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/ui/ToolBarIcons.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "grid/ui/FlexGrid.h"
#include "fields/ui/mdlControlSplitter.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "reports/ReportDates.h"
#include "reports/ReportLog.h"
#include "reports/mdlRptRemind.h"
#include "grid/ui/GridExportHook.h"

namespace reports {

namespace {
const QString kSqlLikeSetting = QStringLiteral("frmReportSqlLike");
const ModuleLog kFormLog(QStringLiteral("frmReport"));
}  // namespace

namespace {

// The condition strip's scroll area scrolls sideways only: it is as high as
// the strip needs (and its scroll bar), so the splitter never cuts the
// strip's fields off at the bottom; a field added to the strip asks again.
class StripScroll final : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize minimumSizeHint() const override { return withStripHeight(QScrollArea::minimumSizeHint(), true); }
  QSize sizeHint() const override { return withStripHeight(QScrollArea::sizeHint(), false); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == widget() && e->type() == QEvent::LayoutRequest) updateGeometry();
    return QScrollArea::eventFilter(o, e);
  }

 private:
  QSize withStripHeight(QSize s, bool minimum) const {
    if (!widget()) return s;
    const int strip = minimum ? widget()->minimumSizeHint().height() : widget()->sizeHint().height();
    s.setHeight(strip + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth());
    return s;
  }
};

}  // namespace

frmReport::frmReport(QWidget* parent) : frmReport({core::gDbSys.get(), core::gDbAdo.get()}, parent) {}

frmReport::frmReport(ReportDatabases dbs, QWidget* parent) : QWidget(parent), dbs_(dbs) {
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
  // The strip scrolls sideways when the window is narrower than its row of
  // option boxes: they made the window at least 1540 pixels wide, wider
  // than a 1366 pixel screen.
  auto* stripScroll = new StripScroll(this);
  stripScroll->setObjectName(QStringLiteral("elcTopScroll"));
  stripScroll->setFrameShape(QFrame::NoFrame);
  stripScroll->setWidgetResizable(true);
  stripScroll->setWidget(strip);
  elcSqlCont_->addWidget(stripScroll);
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

void frmReport::setVisible(bool visible) {
  if (visible && !placed_ && !isVisible()) {
    placed_ = true;
    // The kept place is taken before the window manager frames the window:
    // taken once it was shown, it went by a guessed title bar, and the
    // window came back a few pixels lower each time it was opened.
    core::mdlReg::LoadFormPositionKeyed(this, QStringLiteral("frmReport") + QString::number(remindFlag_));
    // No wider or higher than the screen: a window kept from a larger screen
    // would hide its right side and its close box.
    QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen && !isMaximized()) {
      const QSize room = screen->availableGeometry().size() - QSize(16, 40);
      if (width() > room.width() || height() > room.height()) resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
    }
  }
  QWidget::setVisible(visible);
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
  // The reminder window keeps its place apart from the ordinary one (taken
  // before the first showing).
  if (!placed_) {
    placed_ = true;
    core::mdlReg::LoadFormPositionKeyed(this, QStringLiteral("frmReport") + QString::number(remindFlag_));
  }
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
  if (!def_ || !dbs_.system) return;
  // The report keeps running the query it was loaded with until it is chosen again.
  if (!StoreSqlQuery(*dbs_.system, tableName_, def_->ID, txtSql_->toPlainText(),
                     params::mdlSystem::IsAdministratorRight()))
    kFormLog.Error(QStringLiteral("txtSql_Validate"), QString::number(def_->ID), QStringLiteral("报表查询未保存"));
}

namespace mdlRpt {

namespace {
QPointer<frmReport>& window() {
  static QPointer<frmReport> w;
  return w;
}

frmReport* showWindow(const ReportDatabases& dbs, const std::function<void(frmReport&)>& setUp) {
  // A window left open on other databases goes; the new one reads the ones asked for.
  if (window() && window()->Databases() != dbs) delete window();
  if (!window()) {
    window() = new frmReport(dbs, MainWindow());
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
frmReport* showRemindWindow(const ReportDatabases& dbs) {
  const int id = tipAnlyType();
  return showWindow(dbs, [id](frmReport& w) {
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

frmReport* ShowReport(const ReportDatabases& dbs, int anlyType, bool showNav) {
  return showWindow(dbs, [&](frmReport& w) {
    w.Init(anlyType, QStringLiteral("AnlyList"), params::gRptStrIndex, showNav);
    w.SetParm(core::gShowDebug);
  });
}

frmReport* ShowReportWindow(const ReportDatabases& dbs, int anlyType, const QString& table, const QString& rptIndex,
                            bool showNav, int debugParm, bool clickRun) {
  return showWindow(dbs, [&](frmReport& w) {
    w.Init(anlyType, table, rptIndex, showNav);
    if (debugParm >= 0) w.SetParm(debugParm);
    if (clickRun) w.SetClickSql();
  });
}

void ShowRemind(const ReportDatabases& dbs) {
  if (core::mdlReg::ReadAppSetting(ShowRemindSetting(core::gSoftID), 0).toInt() != 1) return;
  showRemindWindow(dbs);
}

frmReport* ShowRemindNow(const ReportDatabases& dbs) { return showRemindWindow(dbs); }

}  // namespace mdlRpt

}  // namespace reports
