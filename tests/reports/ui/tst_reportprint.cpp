// Printing from the report browser: previews that stay open while the
// report runs again, the grid on paper as the user sees it (its subtotal and
// total rows), the preview tab's PDF, the template opened for design, the
// chart printed, and the header totals of the asset registries.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include "core/Globals.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "reports/ReportHandOff.h"
#include "reports/ReportOptions.h"
#include "reports/ShippedTemplates.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/templates/PreviewDocument.h"
#include "reports/ui/QtPrintTarget.h"
#include "reports/ui/frmPreview.h"
#include "reports/ui/frmReport.h"
#include "grid/FlexGridModel.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using reportstest::DT;

namespace {

// Two stored reports of the room group with their layouts: the bookings of
// the business day, and bookings by customer with subtotal and total.
bool SetUpPrintBooks(reportstest::Books& b) {
  const bool ok =
      b.insertSys("AnlyList", {{"ID", 900}, {"ParentID", 0}, {"Name", "客房报表"}, {"OrderNo", 1}}) &&
      b.insertSys("AnlyList", {{"ID", 902}, {"ParentID", 900}, {"Name", "预订明细"}, {"OrderNo", 1},
                               {"SqlQuery", "Select BillCode, Customer From Hotel_YDGL Order By BillCode"},
                               {"SqlConType", 2}, {"DateCode", "BillDate"}}) &&
      b.insertSys("AnlyList", {{"ID", 906}, {"ParentID", 900}, {"Name", "客户预订"}, {"OrderNo", 2}, {"GridType", 2903},
                               {"SqlConType", -1}, {"ShowXJ", 1}, {"ShowZJ", 1},
                               {"SqlQuery", "Select Customer, BillCode, 2 As Amount From Hotel_YDGL"}}) &&
      b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 1}, {"Key", "Customer"}, {"Caption", "客户名称"},
                               {"DataType", 0}, {"SqlNo", 1}, {"SortMode", "Asc"}}) &&
      b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 2}, {"Key", "BillCode"}, {"Caption", "预订单号"},
                               {"DataType", 0}, {"SqlNo", 2}, {"SortMode", "Asc"}}) &&
      b.insertSys("GridDisp", {{"GridType", 2903}, {"OrderNo", 3}, {"Key", "Amount"}, {"Caption", "人数"},
                               {"DataType", 3}}) &&
      b.insert("Hotel_YDGL", {{"ID", 1}, {"BillCode", "YD1"}, {"Customer", "张三"}, {"BillDate", DT("2026-03-10 10:00:00")}}) &&
      b.insert("Hotel_YDGL", {{"ID", 2}, {"BillCode", "YD2"}, {"Customer", "李四"}, {"BillDate", DT("2026-02-10 10:00:00")}}) &&
      b.insert("Hotel_YDGL", {{"ID", 3}, {"BillCode", "YD3"}, {"Customer", "张三"}, {"BillDate", DT("2026-02-11 10:00:00")}}) &&
      b.insert("Sys_Users", {{"ID", 6}, {"Code", "06"}, {"Name", "经理"}, {"ParentID", 1}, {"IsTemp", 0},
                             {"UserAuthID", 0}, {"PermID", 0}}) &&
      b.insert("Sys_Permission", {{"UserID", 6}, {"RoleID", 100027}, {"PermString", "|900|902|906|909|"}, {"IsRpt", 1}});
  core::gSoftID = 27;
  params::gLoginID = 6;
  params::gUserName = QStringLiteral("经理");
  params::gRptStrIndex = QStringLiteral("900");
  params::mdlSystem::InitUserPermAll(0);
  reports::InstallShippedTemplates(b.reportFolder());
  return ok;
}

QList<reports::ui::frmPreview*> PrintPreviews() {
  QList<reports::ui::frmPreview*> shown;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<reports::ui::frmPreview*>(w); p && p->isVisible()) shown << p;
  return shown;
}

// The texts of a filled report, cells joined by tabs and rows by new lines.
QString ReportText(const reports::Report& r) {
  QStringList rows;
  for (int row = 1; row <= r.Rows(); ++row) {
    QStringList cells;
    for (int col = 1; col <= r.Cols(); ++col) cells << r.DisplayText(row, col);
    rows << cells.join('\t');
  }
  return rows.join('\n');
}

// A date preset chosen from the browser's list, as the user picks it.
void ChoosePreset(reports::frmReport* w, const QString& key) {
  auto* presets = w->findChild<QComboBox*>(QStringLiteral("cmbPreset"));
  const int i = presets->findData(key);
  presets->setCurrentIndex(i);
  Q_EMIT presets->activated(i);
}

template <typename T>
T* Child(QWidget* w, const char* name) {
  return w->findChild<T*>(QString::fromLatin1(name));
}

void CloseAll(reports::frmReport* w) {
  for (reports::ui::frmPreview* p : PrintPreviews()) p->close();
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestReportPrint : public QObject {
  Q_OBJECT

  reports::ui::QtPrintTarget target_;

 private slots:
  void init() { reports::SetPrintTarget(&target_); }
  void cleanup() {
    reports::SetPrintTarget(nullptr);
    core::gSoftID = 0;
    // The report roots these tests give the user are no program's start:
    // the road's tests after them read the shipped parameters' own roots.
    params::gRptStrIndex.clear();
  }

  // A second preview freed the grid an open first preview still copied:
  // refreshing the first read freed memory.
  void twoPreviewsOpenTheFirstRefreshed_data() { testsupport::AddEngineRows(); }
  void twoPreviewsOpenTheFirstRefreshed() {
    REPORTS_OPEN(b);
    QVERIFY2(SetUpPrintBooks(b), qPrintable(b.error()));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    Child<QPushButton>(w, "cmdQuery")->click();
    QCOMPARE(w->ResultGrid()->Rows() - w->ResultGrid()->FixedRows(), 1);
    Child<QToolButton>(w, "cmdPreview")->click();
    QCOMPARE(PrintPreviews().size(), 1);
    reports::ui::frmPreview* first = PrintPreviews().first();
    // The whole period now, previewed in a second window.
    ChoosePreset(w, QStringLiteral("AllDate"));
    QCOMPARE(w->ResultGrid()->Rows() - w->ResultGrid()->FixedRows(), 3);
    Child<QToolButton>(w, "cmdPreview")->click();
    QCOMPARE(PrintPreviews().size(), 2);
    // The first window, filled again from the design tab, still shows its own run.
    testsupport::ClickTab(first->Tabs(), 1);
    testsupport::ClickTab(first->Tabs(), 0);
    QCOMPARE(first->Tabs()->currentIndex(), 0);
    const QString text = ReportText(*first->Document().Filled());
    QVERIFY2(text.contains(QStringLiteral("YD1")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("YD2")), qPrintable(text));
    // And the browser, run again after its previews, leaves both whole.
    Child<QPushButton>(w, "cmdQuery")->click();
    first->Action(QStringLiteral("PrintPreview"))->trigger();
    QVERIFY(!ReportText(*first->Document().Filled()).contains(QStringLiteral("YD3")));
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    CloseAll(w);
  }

  // The print copy reloaded the result: the 小计 and 合计 rows of the grid
  // never reached paper, and the preview tab could not write a PDF.
  void printedDefaultReportHasItsTotals_data() { testsupport::AddEngineRows(); }
  void printedDefaultReportHasItsTotals() {
    REPORTS_OPEN(b);
    QVERIFY2(SetUpPrintBooks(b), qPrintable(b.error()));
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 906, true);
    QVERIFY(w->OptionBox(reports::ReportOption::ShowZJ)->isChecked());
    Child<QPushButton>(w, "cmdQuery")->click();
    grid::FlexGridModel& g = *w->ResultGrid()->model();
    QCOMPARE(g.TextMatrix(g.Rows() - 1, g.ColIndex(QStringLiteral("Customer"))), QStringLiteral("合计："));
    Child<QToolButton>(w, "cmdPreview")->click();
    QCOMPARE(PrintPreviews().size(), 1);
    reports::ui::frmPreview* p = PrintPreviews().first();
    QVERIFY(p->findChild<QWidget*>(QStringLiteral("tbPreview"))->isVisible());
    const QString text = ReportText(*p->Document().Filled());
    QVERIFY2(text.contains(QStringLiteral("小计：")) && text.contains(QStringLiteral("合计：\t\t6")), qPrintable(text));
    // The preview tab writes the filled pages as a PDF.
    const QString pdf = reportstest::ArtifactPath(QStringLiteral("report_totals_%1.pdf").arg(engine));
    QFile::remove(pdf);
    prompter.answerFiles({pdf});
    prompter.answerMessage(platform::No);
    p->Action(QStringLiteral("PreviewPdf"))->trigger();
    QVERIFY(QFile::exists(pdf));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils) is not installed");
    QProcess read;
    read.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(read.waitForFinished(30000));
    const QString paper = QString::fromUtf8(read.readAllStandardOutput());
    QVERIFY2(paper.contains(QStringLiteral("合计")) && paper.contains(QStringLiteral("客户预订")), qPrintable(paper));
    CloseAll(w);
  }

  void designTemplateAndPrintChartFromTheBrowser() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY2(SetUpPrintBooks(b), qPrintable(b.error()));
    QVERIFY(b.insertSys("AnlyList", {{"ID", 909}, {"ParentID", 900}, {"Name", "客户分布"}, {"OrderNo", 3}, {"ChartType", "1"},
                                     {"SqlConType", -1},
                                     {"SqlQuery", "Select Customer As Name, Count(*) As SumCount From Hotel_YDGL "
                                                  "Group By Customer"}}));
    reports::SetPrintTarget(nullptr);
    testsupport::ReportTarget headless;
    testsupport::ScriptedPrompter prompter;
    reports::frmReport* w = reports::mdlRpt::ShowReport(b.dbs(), 902, true);
    // 报表设置 opens the report's template in the designer, without a run.
    auto* preview = Child<QToolButton>(w, "cmdPreview");
    preview->menu()->findChild<QAction*>(QStringLiteral("RptDesign"))->trigger();
    QCOMPARE(headless.shown().size(), 1);
    QCOMPARE(headless.shown().first().viewType, int(reports::PreviewDocument::kDesign));
    QVERIFY(headless.shown().first().document->FileName().endsWith(QStringLiteral("/客房报表/默认报表.tab")));
    // A missing template says so and shows nothing.
    Child<QPushButton>(w, "cmdQuery")->click();
    w->TemplateBox()->setItemText(0, QStringLiteral("没有这个"));
    Q_EMIT w->TemplateBox()->activated(0);
    preview->click();
    QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("报表文件[")));
    QVERIFY(prompter.lastMessage().endsWith(QStringLiteral("不存在，请选择相应的报表文件！")));
    QCOMPARE(headless.shown().size(), 1);
    // With the chart in front, 打印 prints the chart through the template.
    w->ClickNode(QStringLiteral("909K"));
    Child<QPushButton>(w, "cmdQuery")->click();
    testsupport::ClickTab(w->ResultTabs()->tabBar(), 0);
    preview->click();
    QCOMPARE(headless.printed().size(), 1);
    QCOMPARE(headless.shown().size(), 1);
    CloseAll(w);
  }

  // The asset registries print their totals in the header row.
  void headerTotalsOfTheAssetRegistries_data() {
    QTest::addColumn<int>("gridType");
    QTest::addColumn<bool>("totals");
    QTest::newRow("5112") << 5112 << true;
    QTest::newRow("5118") << 5118 << true;
    QTest::newRow("other") << 2903 << false;
  }
  void headerTotalsOfTheAssetRegistries() {
    QFETCH(int, gridType);
    QFETCH(bool, totals);
    grid::FlexGridModel g;
    g.setCols(3);
    g.setFixedRows(1);
    g.setRows(3);
    g.setColKey(1, QStringLiteral("SumAmount"));
    g.setColKey(2, QStringLiteral("SumP"));
    g.setTextMatrix(1, 1, QStringLiteral("2"));
    g.setTextMatrix(2, 1, QStringLiteral("5"));
    g.setTextMatrix(2, 2, QStringLiteral("12.50"));
    const auto t = reports::ReportTotalsOf(g, gridType);
    QCOMPARE(bool(t), totals);
    if (!t) return;
    QCOMPARE(core::Decimal::FromVariant(t->first), core::Decimal(5));
    QCOMPARE(core::Decimal::FromVariant(t->second), *core::Decimal::Parse(QStringLiteral("12.5")));
    grid::FlexGridModel empty;
    empty.setCols(3);
    empty.setFixedRows(1);
    empty.setRows(1);
    QVERIFY(!reports::ReportTotalsOf(empty, gridType));
  }
};

TV_TEST_MAIN(TestReportPrint)
#include "tst_reportprint.moc"
