// The report browser's result: the grid and its pages, the option boxes that
// shape its columns, the chart, and the bill behind a row.

#include "reports/ui/frmReport.h"

#include <algorithm>

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>

#include "core/DbGlobals.h"
#include "grid/mdlGridExPage.h"
#include "grid/ui/FlexGrid.h"
#include "platform/PromptService.h"
#include "reports/ReportHandOff.h"
#include "reports/ReportLog.h"
#include "reports/ReportRowBill.h"

namespace reports {

namespace {
const ModuleLog kResultLog(QStringLiteral("frmReport"));
}  // namespace

// Works on data rows only: the row must lie from FixedRows up to, but not including, Rows and
// carry RowData 0. It collects the keys and texts of the non-fixed columns as two parallel lists,
// and SeeOrderOfRow finds the bill from them.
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

// Called by RunReport once result_, anlyParms_ and anlyColumns_ are set. It goes back to page 1,
// so a page number from the previous result is not carried over. After a failed built-in run
// result_ is null, and the same call then empties the grid and the chart.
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

// The order matters: the layout comes first, then the rows, then the column visibility.
// applyAnalysisColumns runs last, so its hidden flag wins where an option box governs the same
// column.
void frmReport::showPage() {
  grid::FlexGridModel& g = *grid_->model();
  if (!result_) {
    g.setRows(g.FixedRows());
    return;
  }
  LayoutResultGrid(dbs_.system, g, *result_, def_ ? def_->GridType : 0);
  const int records = result_->RecordCount();
  if (usePaging_ == 1) lblPageInfo_->setText(PageText(curPage_, pageCount_, records));
  // Subtotal and total follow their boxes while the report shows them.
  const bool ownTotal = def_ && BringsOwnTotal(*def_);
  // isHidden() tells whether the box itself was hidden, so a ticked box still counts while the
  // window is not yet on screen; isVisible() would be false then.
  const auto shownOn = [this, ownTotal](ReportOption o) {
    return !ownTotal && !optionBoxes_[o]->isHidden() && options_[o] == 1;
  };
  if (records > 0)
    grid::mdlGridEx::LoadGridByRsSum(g, *result_, shownOn(ReportOption::ShowXJ), shownOn(ReportOption::ShowZJ), true,
                                     options_[ReportOption::Megre], usePaging_ == 1 ? curPage_ : 1,
                                     usePaging_ == 1 ? pageSize_ : 0);
  else
    g.setRows(g.FixedRows());
  // drawChart and the print hand-off use this same recordset, so its cursor is left on the first
  // record.
  if (records > 0) result_->MoveFirst();
  applyColumnOptions();
  applyAnalysisColumns();
}

// Only the subtotal and total choices are written to the report's row, where chooseReport reads
// them back. Colour, size and batch columns change at once; the other options wait for the next
// showPage or RunReport that reads them.
void frmReport::optionClicked(ReportOption option, bool on) {
  options_[option] = on ? 1 : 0;
  if (def_ && dbs_.system) {
    if (option == ReportOption::ShowXJ) StoreShowXJ(*dbs_.system, tableName_, def_->ID, options_[option]);
    if (option == ReportOption::ShowZJ) StoreShowZJ(*dbs_.system, tableName_, def_->ID, options_[option]);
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
    // At most two header rows get the caption: with one fixed row only row 0, with three rows 0
    // and 1.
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
  // Turning a page reads from the held result without a new query. fillGrid would not do here,
  // since it returns to page 1.
  curPage_ = m.page;
  showPage();
}

void frmReport::drawChart() {
  QChart* chart = static_cast<QChartView*>(chartView_)->chart();
  // Clearing comes before the checks below, so a report that draws no chart does not keep the
  // slices of an earlier one.
  chart->removeAllSeries();
  chartSlices_.clear();
  // Built-in analyses draw no chart.
  if (!def_ || def_->ChartNumber() <= 0 || def_->IsBuiltIn() || !result_ || result_->RecordCount() == 0) return;
  const PieData pie = PieOf(*result_);
  if (!pie.ok) {
    kResultLog.Error(QStringLiteral("LoadCharToGrid"), QString(), QStringLiteral("no Name or SumCount in the result"));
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
    // The legend must take the name first, because the slice's label is overwritten with its share
    // further down.
    if (i < markers.size()) markers[i]->setLabel(slices[i]->label());
    QFont f = slices[i]->labelFont();
    f.setPointSize(10);
    slices[i]->setLabelFont(f);
    // percentage() is a fraction from 0 to 1: values 1 and 3 give 0.25 and 0.75, shown as 25.00%
    // and 75.00%.
    slices[i]->setLabel(QString::number(slices[i]->percentage() * 100, 'f', 2) + '%');
    slices[i]->setLabelPosition(QPieSlice::LabelOutside);
    slices[i]->setLabelVisible(true);
  }
}

}  // namespace reports
