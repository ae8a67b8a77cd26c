// The report browser's conditions: the date frames and the condition controls
// of the chosen report, choosing a report, the date presets, running it.

#include "reports/ui/frmReport.h"

#include <algorithm>

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/WaitCursor.h"
#include "core/mdlReg.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItems.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/FlexGrid.h"
#include "fields/ui/mdlControlCombo.h"
#include "fields/ui/mdlControlSearch.h"
#include "params/Permissions.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"
#include "reports/ReportDates.h"

namespace reports {

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const char* const kListLoaded = "tvListLoaded";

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
  if (def_ && dbs_.system)
    fields::mdlControl::InitDynamicControlSql(*dbs_.system, ctrlItems_, this, frameSQLCon_, def_->GridType, 2);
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
      if (table.isEmpty() || !dbs_.account) return;
      // The groups of the grid type's group table, by ID, after 所有.
      combo->clear();
      combo->addItem(QStringLiteral("所有"));
      combo->setCurrentIndex(0);
      QString key;
      fields::mdlControl::LoadComboListBySql(combo, dbs_.account,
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

void frmReport::chooseReport(int id, bool run) {
  // The column widths and the template chosen for the report being left.
  if (def_ && def_->GridType > 0 && grid_->Cols() > grid_->FixedCols())
    grid::mdlGridEx::SaveGridColWidth(grid_, def_->GridType);
  if (def_ && cmbFile_->count() > 0)
    core::mdlReg::WriteAppSetting(TemplateChoiceSetting(def_->ID), cmbFile_->currentIndex());
  anlyType_ = id;
  def_.reset();
  if (dbs_.system) def_ = LoadAnlyDefinition(*dbs_.system, tableName_, id);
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
  if (!def_ || !dbs_.account) return false;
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
      reports::RunReport(*dbs_.account, *def_, frame, controls, DayStart(), platform::Today(), options);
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

}  // namespace reports
