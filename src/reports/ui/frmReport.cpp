#include "reports/ui/frmReport.h"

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
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QCursor>
#include <QVBoxLayout>

#include "core/Decimal.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "fields/ui/ControlItems.h"
#include "grid/mdlGridExPage.h"
#include "grid/ui/FlexGrid.h"
#include "fields/ui/mdlControlCombo.h"
#include "fields/ui/mdlControlSearch.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "reports/ReportDates.h"
#include "reports/ReportHandOff.h"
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
  auto* preview = new QPushButton(QStringLiteral("预览"), this);
  preview->setObjectName(QStringLiteral("cmdPreview"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  cmbPreset_ = new QComboBox(this);
  cmbPreset_->setObjectName(QStringLiteral("cmbPreset"));
  cmbPreset_->addItem(QStringLiteral("日期"));
  for (const DatePresetInfo& p : DatePresets())
    cmbPreset_->addItem(QString::fromUtf8(p.caption), QString::fromLatin1(p.key));
  cmbFile_ = new QComboBox(this);
  cmbFile_->setObjectName(QStringLiteral("cmbFile"));
  cmbFile_->setMinimumWidth(120);
  auto* exportGrid = new QPushButton(QStringLiteral("导出"), this);
  exportGrid->setObjectName(QStringLiteral("cmdExport"));
  frameRow->addStretch();
  auto* top = new QHBoxLayout;
  top->addStretch();
  top->addWidget(cmbFile_);
  top->addWidget(cmbPreset_);
  top->addWidget(query);
  top->addWidget(exportGrid);
  top->addWidget(preview);
  top->addWidget(close);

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
  auto* condStrip = new QVBoxLayout;
  condStrip->addLayout(optionLine);
  condStrip->addWidget(frameSQLCon_);

  // The list tab: the grid and, for a paged result, the page bar.
  pageBar_ = new QWidget(this);
  pageBar_->setObjectName(QStringLiteral("tbrPage"));
  auto* pageRow = new QHBoxLayout(pageBar_);
  pageRow->setContentsMargins(0, 0, 0, 0);
  for (const auto& [key, caption] : {std::pair{"First", "首页"}, std::pair{"Pre", "上一页"}, std::pair{"Next", "下一页"},
                                     std::pair{"Last", "末页"}}) {
    auto* b = new QToolButton(pageBar_);
    b->setObjectName(QString::fromLatin1(key));
    b->setText(QString::fromUtf8(caption));
    const QString k = QString::fromLatin1(key);
    connect(b, &QToolButton::clicked, this, [this, k] { PageButton(k); });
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

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addWidget(lblReport_);
  rightLayout->addLayout(frameRow);
  rightLayout->addLayout(top);
  rightLayout->addLayout(condStrip);
  rightLayout->addWidget(tabRpt_, 1);

  auto* split = new QSplitter(this);
  split->addWidget(left);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split);
  resize(900, 560);

  tree_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(tree_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { showPopupMenu(1, tree_->mapToGlobal(at)); });
  connect(grid_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) showPopupMenu(0, QCursor::pos());
  });
  connect(grid_, &grid::FlexGrid::DblClick, this, [this] { SeeOrder(grid_->Row()); });
  connect(query, &QPushButton::clicked, this, [this] { RunReport(); });
  connect(preview, &QPushButton::clicked, this, [this] { PreviewReport(); });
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
  core::mdlReg::WriteAppSetting(mdlRpt::kTipAnlyTypeSetting, anlyType_);
  for (const ReportOptionBox& o : ReportOptionBoxes())
    if (!o.setting.isEmpty()) core::mdlReg::WriteAppSetting(o.setting, options_[o.option]);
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
  // A group chooses nothing; in reminder and click-run modes a report runs
  // as soon as it is chosen.
  if (dictionaries::IndexTree::ChildCount(node) > 0) return;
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
  switch (id) {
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
      if (!current || !core::gDbSys) return;
      const std::optional<QString> name = platform::InputBox(QStringLiteral("报表名称"), QStringLiteral("修改报表名称"),
                                                             dictionaries::IndexTree::Text(current));
      if (!name || name->trimmed().isEmpty()) return;
      if (!StoreReportName(*core::gDbSys, tableName_, currentID, *name)) {
        platform::Warn(QStringLiteral("保存失败"));
        return;
      }
      dictionaries::IndexTree::SetText(current, name->trimmed());
      if (currentID == anlyType_ && def_) {
        def_->Name = name->trimmed();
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
    if ((*own)(*core::gDbAdo, {anlyType_, CurrentFrame()})) RunReport();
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
  // The template chosen for the report being left.
  if (def_ && cmbFile_->count() > 0)
    core::mdlReg::WriteAppSetting(TemplateChoiceSetting(def_->ID), cmbFile_->currentIndex());
  anlyType_ = id;
  def_.reset();
  if (core::gDbSys) def_ = LoadAnlyDefinition(*core::gDbSys, tableName_, id);
  lblReport_->setText(def_ ? def_->Name : QString());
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
  const SqlCondition controls = GetCondSql(typed, anlyType_, 0);
  AnalysisOptions options;
  options.showXJ = options_[ReportOption::ShowXJ];
  options.showZJ = options_[ReportOption::ShowZJ];
  options.sizeColor = options_[ReportOption::ShowSizeColor];
  options.batch = options_[ReportOption::ShowPiHao];
  options.qmShowZero = options_[ReportOption::QMShowZero];
  options.showZero = options_[ReportOption::ShowZero];
  const ReportRun r =
      reports::RunReport(*core::gDbAdo, *def_, frame, controls, DayStart(), platform::Today(), options);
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

void frmReport::PreviewReport() {
  if (!def_ || !result_) {
    platform::Info(QStringLiteral("请先查询报表"));
    return;
  }
  QString group;
  if (def_->ParentID != 0 && core::gDbSys)
    if (auto parent = LoadAnlyDefinition(*core::gDbSys, tableName_, def_->ParentID)) group = parent->Name;
  const QString file = rptFileName_.isEmpty() ? kDefaultTemplate : rptFileName_;
  const QString path = GetRptFileName(GetRptFolder(core::gDftPathRpt, group), file);
  if (path.isEmpty()) {
    platform::Warn(QStringLiteral("报表模板路径无效"));
    return;
  }
  const ConditionFrame frame = CurrentFrame();
  const QString begin = frame.start.toString(kDateFormat);
  const HandOffParms h = BuildPrintParms(*core::gDbAdo, anlyParms_, begin, frame.end, params::gUserName);
  if (!h.ok) {
    platform::Warn(h.error);
    return;
  }
  ReportJob job(path);
  job.SetRecordsets(nullptr, result_);
  job.SetHeader(BuildHeaderRow(*core::gDbAdo, begin, frame.end, params::gUserName, platform::Today()));
  printGrid_ = PrintGridOf(*result_, def_->GridType);
  job.SetParms(h.parms, def_->Name, printGrid_.get());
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
