// The one job API: a bill printed through its template, a preview closed or
// printed from, the workbook and PDF outputs, the printer a job goes to, and
// the direct bill printing of the bill finder.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "bills/clsOrder.h"
#include "bills/mdlJxcPrint.h"
#include "core/db/Recordset.h"
#include "reports/ReportJob.h"
#include "reports/helpers/ReportsTestDb.h"
#include "reports/mdlRptPrint.h"
#include "reports/printer/clsPrint.h"
#include "reports/templates/TabFormat.h"
#include "support/FakeShell.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace reports;

namespace {

// A sales bill of six lines with a customer.
bool AddBill(reportstest::Books& b, const QString& code, int lines) {
  // The header ID is fixed at 1 and the line IDs start at 1, so a second bill in the same database
  // would repeat them. The customer text has to match the one LoadBill puts on its order.
  if (!b.insert("JXC_IOCK", {{"ID", 1}, {"Code", code}, {"OrderType", 41}, {"Customer", "张记浴室"},
                             {"BillDate", QDateTime(QDate(2026, 3, 10), QTime(10, 0))}}))
    return false;
  // Line i gets goods code Gi, amount i and price 2.5, so its money is i * 2.5. The expected
  // totals follow from this: six lines give 2.5 * 21 = 52.50, three give 15.
  for (int i = 1; i <= lines; ++i)
    if (!b.insert("JXC_IOCKCJB", {{"ID", i}, {"BillCode", code}, {"CLCode", QStringLiteral("G%1").arg(i)},
                                  {"CLName", QStringLiteral("毛巾%1").arg(i)}, {"Amount", i},
                                  {"CJPrice", testsupport::V("2.5")}}))
      return false;
  return true;
}

// Header-and-detail bill template: (1,1) = 1, (1,2) = 4; company cells,
// header fields, one detail row, a total.
Sheet BillTemplate() {
  // Row numbers here are template rows. Row 4 is repeated for the records, so in print the rows
  // below it move down by the number of records less one; with eight records the total goes from
  // row 5 to row 12.
  Sheet s(6, 4);
  s.SetUserNumber(CellRange::Single(1, 1), 1);
  // With 4 here a job fills its records up to a multiple of four, so six lines print as eight
  // records.
  s.SetUserNumber(CellRange::Single(1, 2), 4);
  s.SetText(1, 1, QStringLiteral("销售单"));
  // The two names are replaced by the company address and post code, joined with nothing between
  // them, as the expected text of row 2 shows.
  s.SetUserString(CellRange::Single(2, 1), QStringLiteral("l_corpaddress|l_corppost"));
  s.SetFormula(2, 3, QStringLiteral("=[Code]"));
  s.SetText(3, 1, QStringLiteral("编码"));
  s.SetFormula(4, 1, QStringLiteral("=[CLCode]"));
  s.SetFormula(4, 2, QStringLiteral("=[CLName]"));
  s.SetFormula(4, 3, QStringLiteral("=[Amount]"));
  s.SetFormula(4, 4, QStringLiteral("=[Amount]*[CJPrice]"));
  // One row, 4 to 4, makes up the detail zone, so a record takes exactly one printed row.
  s.SetDetailZone(4, 4);
  s.SetText(5, 1, QStringLiteral("合计"));
  // The range starts at the detail row and its end row is written as 0. In print the sum takes in
  // the rows of all records: six lines give 52.50, not the money of the first line alone.
  s.SetFormula(5, 4, QStringLiteral("=Sum(D4:D0)"));
  // Covers the money cell of the detail row and the total below it, which is why 15 prints as
  // 15.00. In a workbook these cells must still be stored as plain numbers.
  s.SetNumberStyle(CellRange(4, 4, 5, 4), NumberStyle::Thousands, 2);
  s.DrawBorder(CellRange(3, 1, 5, 4), BorderKind::All, LineStyle::Thin, 0xff000000);
  s.SetFormula(6, 4, QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
  return s;
}

// Returns the full path, or an empty string when saving fails. A ReportJob reads its template from
// this file, so changes to the sheet must be made before the call.
QString WriteTemplate(const QString& folder, const QString& name, const Sheet& s) {
  const QString path = folder + QLatin1Char('/') + name;
  return tabformat::SaveFile(path, s) ? path : QString();
}

// What a ReportJob needs for a bill: the two recordsets go in through SetRecordsets and the named
// values through SetParms.
struct BillJob {
  core::RecordsetPtr header, lines;
  QHash<QString, QString> parms;
};

// Reads the bill that AddBill stored under the same code. The order is filled by hand, not loaded,
// so its type 41 and customer must agree with what AddBill wrote.
BillJob LoadBill(reportstest::Books& b, const QString& code) {
  BillJob j;
  j.header = b.db().OpenRecordset(QStringLiteral("Select * From JXC_IOCK Where Code=?"), {code});
  // Ordering by ID keeps the lines in the order they were added, which the tests rely on when they
  // look for G6 in the sixth detail row.
  j.lines = b.db().OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Where BillCode=? Order By ID"), {code});
  bills::clsOrder order;
  order.SetOrderType(41);
  order.Code = code;
  order.Customer = QStringLiteral("张记浴室");
  bills::mdlJxc::BuildRptParm(j.parms, order, 41, QStringLiteral("JXC_IOCKCJB"));
  return j;
}

}  // namespace

// The class has no fields: a test builds its own books, fake target and prompter as locals. The
// printer choice behind gPrint() does outlive a test, so a test that changes it has to put it
// back.
class TestReportJob : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls the slot named after a test with _data first, then runs the test once for each
  // row it added.
  void billPrintsWithBlankRowsAndWritesNothing_data() { testsupport::AddEngineRows(); }
  void billPrintsWithBlankRowsAndWritesNothing() {
    REPORTS_OPEN(b);
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    QVERIFY2(AddBill(b, QStringLiteral("XS0001"), 6), qPrintable(b.error()));
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("销售单.tab"), BillTemplate());
    const BillJob bill = LoadBill(b, QStringLiteral("XS0001"));
    ReportJob job(path);
    job.SetRecordsets(bill.header, bill.lines);
    job.SetParms(bill.parms);
    const JobResult r = job.Print();
    QCOMPARE(r.outcome, JobOutcome::Printed);
    // No printer was named on the job, so the default one is reported.
    QCOMPARE(r.printer, QStringLiteral("PDF"));
    QCOMPARE(target.printed().size(), 1);
    const auto& printed = target.printed().first();
    // Six lines filled up to the next multiple of four.
    QCOMPARE(printed.records, 8);
    // Six template rows, less the one detail row, plus eight records make 13 printed rows.
    QCOMPARE(printed.rows, 6 - 1 + 8);
    // rowText joins the four cells of a row with tabs, so empty cells show as adjoining or
    // trailing tabs.
    QCOMPARE(target.rowText(0, 2), QStringLiteral("浙江省杭州市西湖区文三路100号310012\t\tXS0001\t"));
    // Detail starts at row 4, so record n is printed in row n + 3. Record 6 is in row 9 with 6 *
    // 2.5 = 15.00.
    QCOMPARE(target.rowText(0, 9), QStringLiteral("G6\t毛巾6\t6\t15.00"));
    QCOMPARE(target.rowText(0, 11), QStringLiteral("\t\t\t"));  // a blank record
    // Rows 10 and 11 are the blank records; they add nothing to the sum of the six lines.
    QCOMPARE(target.rowText(0, 12), QStringLiteral("合计\t\t\t52.50"));
    QCOMPARE(target.rowText(0, 13), QStringLiteral("\t\t\t第1页  共1页"));
    // Nothing reached the database and the caller's recordset is as it was.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKCJB")), 6);
    QCOMPARE(bill.lines->RecordCount(), 6);
    QVERIFY(prompter.asked().isEmpty());
  }

  void directBillPrinting_data() { testsupport::AddEngineRows(); }
  // The order carries just its type and code. The lines are not handed over, so PrintOrder has to
  // fetch them through the database it is given.
  void directBillPrinting() {
    REPORTS_OPEN(b);
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    QVERIFY2(AddBill(b, QStringLiteral("XS0002"), 6), qPrintable(b.error()));
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("销售单.tab"), BillTemplate());
    bills::clsOrder order;
    order.SetOrderType(41);
    order.Code = QStringLiteral("XS0002");
    const JobResult r = mdlRpt::PrintOrder(b.db(), order, path, QStringLiteral("Front-Desk"));
    QCOMPARE(r.outcome, JobOutcome::Printed);
    QCOMPARE(target.printed().first().printer, QStringLiteral("Front-Desk"));
    // Direct printing adds no blank records.
    QCOMPARE(target.printed().first().records, 6);
    // Field 2 counts from zero, so this is column 3 of the row, where the template has the bill
    // code.
    QCOMPARE(target.rowText(0, 2).section('\t', 2, 2), QStringLiteral("XS0002"));
  }

  // The bill finder printed a bill even when its template could not be opened.
  void printOrderStopsWhenTheTemplateDoesNotOpen_data() { testsupport::AddEngineRows(); }
  // Two failures that are reported differently: a file that exists but is no template puts its
  // text in the result's error, while a missing file also brings up a message for the user.
  void printOrderStopsWhenTheTemplateDoesNotOpen() {
    REPORTS_OPEN(b);
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    QVERIFY2(AddBill(b, QStringLiteral("XS0003"), 2), qPrintable(b.error()));
    bills::clsOrder order;
    order.SetOrderType(41);
    order.Code = QStringLiteral("XS0003");
    QFile bad(b.reportFolder() + QStringLiteral("/坏.tab"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("not a template");
    // Closing flushes the text to disk before PrintOrder opens the same file.
    bad.close();
    JobResult r = mdlRpt::PrintOrder(b.db(), order, bad.fileName());
    QCOMPARE(r.outcome, JobOutcome::Failed);
    QCOMPARE(r.error, QStringLiteral("打开报表文件出错!"));
    r = mdlRpt::PrintOrder(b.db(), order, b.reportFolder() + QStringLiteral("/没有.tab"));
    QCOMPARE(r.outcome, JobOutcome::Failed);
    QVERIFY(target.printed().isEmpty());
    // One message after two failed calls: the unreadable file raised none, and the one counted
    // here is about the missing file.
    QCOMPARE(prompter.messageTexts().size(), 1);
    QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("报表文件") + b.reportFolder()));
    QVERIFY(prompter.lastMessage().endsWith(QStringLiteral("不存在!\n请拷贝相应的文件拷贝到报表格式目录下")));
  }

  void previewOutcomes() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("a.tab"), BillTemplate());
    ReportJob job(path);
    // One column and no rows added: this test is about how the windows end, not about what is
    // printed.
    job.SetDetail(DataTable({QStringLiteral("CLCode")}));
    QCOMPARE(job.Preview().outcome, JobOutcome::ClosedUnprinted);
    // The fake closes a window unprinted unless told otherwise. This answer serves one window,
    // since the modeless preview below is closed unprinted again.
    target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
    QCOMPARE(job.Preview().outcome, JobOutcome::Printed);
    QCOMPARE(target.printed().size(), 1);
    // A modeless window answers at once and reports its end later.
    JobResult reported;
    // The lambda writes to reported by reference, so that variable must outlive the window. The
    // fake ends the window without an event loop, so the result can be checked straight away.
    const JobResult now = job.Preview(false, [&](const JobResult& r) { reported = r; });
    QCOMPARE(now.outcome, JobOutcome::ClosedUnprinted);
    QCOMPARE(reported.outcome, JobOutcome::ClosedUnprinted);
    // The three previews so far, in order: closed, printed from, modeless. Index 2 is therefore
    // the modeless one.
    QCOMPARE(target.shown().size(), 3);
    QVERIFY(!target.shown().at(2).modal);
    QCOMPARE(job.Design().outcome, JobOutcome::ClosedUnprinted);
    // The design window is recorded in the same list as the previews and is told apart by its view
    // type.
    QCOMPARE(target.shown().last().viewType, 1);
  }

  void templatesThatDoNotOpen() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    QFile xls(b.reportFolder() + QStringLiteral("/旧.xls"));
    QVERIFY(xls.open(QIODevice::WriteOnly));
    xls.write("\xd0\xcf\x11\xe0");
    xls.close();
    // An Excel workbook is not read: logged, no message.
    JobResult r = ReportJob(xls.fileName()).Print();
    QCOMPARE(r.outcome, JobOutcome::Failed);
    QVERIFY(prompter.asked().isEmpty());
    // No installed target: the job fails loudly instead of doing nothing.
    reports::SetPrintTarget(nullptr);
    // A good template, so that the failure can come from nothing but the absent print target.
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("a.tab"), BillTemplate());
    r = ReportJob(path).Print();
    QCOMPARE(r.outcome, JobOutcome::Failed);
    QCOMPARE(r.error, QStringLiteral("没有安装打印服务"));
    // Installs the same fake again, undoing the null target set above.
    reports::SetPrintTarget(&target);
  }

  void eachJobNamesItsPrinter() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    target.setPrinters({QStringLiteral("PDF"), QStringLiteral("Kitchen"), QStringLiteral("Bar")}, QStringLiteral("PDF"));
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("a.tab"), BillTemplate());
    // A reference to the shared printer choice. The jobs below are never handed this object, yet
    // they follow what is set on it.
    clsPrint& print = gPrint();
    const QString recorded = print.GetDftPrintName();
    QCOMPARE(recorded, QStringLiteral("PDF"));
    QVERIFY(print.SetPrinterAsDefault(recorded));
    QVERIFY(print.SetPrinterAsDefault(QStringLiteral("Kitchen")));
    // An unknown or empty name is refused and leaves the earlier choice standing, so the next job
    // still goes to Kitchen.
    QVERIFY(!print.SetPrinterAsDefault(QStringLiteral("不存在")));
    QVERIFY(!print.SetPrinterAsDefault(QString()));
    QCOMPARE(ReportJob(path).Print().printer, QStringLiteral("Kitchen"));
    ReportJob named(path);
    // A printer named on the job itself wins over the shared choice, which is still Kitchen at
    // this point.
    named.SetPrinter(QStringLiteral("Bar"));
    QCOMPARE(named.Print().printer, QStringLiteral("Bar"));
    // Puts back the choice recorded at the start. Without this, later jobs that name no printer
    // would go on asking for Kitchen.
    QVERIFY(print.SetPrinterAsDefault(recorded));
    QCOMPARE(ReportJob(path).Print().printer, QStringLiteral("PDF"));
    // The system's default is never touched.
    QCOMPARE(target.DefaultPrinter(), QStringLiteral("PDF"));
    const clsPrint::PrinterList list = print.LoadCmbPrint();
    QCOMPARE(list.names, (QStringList{QStringLiteral("PDF"), QStringLiteral("Kitchen"), QStringLiteral("Bar")}));
    // An index into names. The shared choice and the system default are both PDF again, which is
    // the first entry.
    QCOMPARE(list.selected, 0);
    QCOMPARE(print.GetCmbListString(), QStringLiteral("PDF|Kitchen|Bar||"));
    target.setPrinters({}, QString());
    QVERIFY(print.LoadCmbPrint().names.isEmpty());
    // With no printers the string is quite empty, without the two closing bars that end a filled
    // list.
    QCOMPARE(print.GetCmbListString(), QString());
  }

  void exportWritesAWorkbook() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    testsupport::FakeShell shell;
    QVERIFY(AddBill(b, QStringLiteral("XS0009"), 3));
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("a.tab"), BillTemplate());
    const BillJob bill = LoadBill(b, QStringLiteral("XS0009"));
    ReportJob job(path);
    job.SetRecordsets(bill.header, bill.lines);
    job.SetParms(bill.parms);
    const QString xlsx = reportstest::ArtifactPath(QStringLiteral("report_bill.xlsx"));
    // The answer has to be scripted before Export, which asks its question during the call.
    prompter.answerMessage(platform::No);
    JobResult r = job.Export(xlsx);
    QCOMPARE(r.outcome, JobOutcome::Exported);
    QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
    QVERIFY(shell.opened.isEmpty());
    prompter.answerMessage(platform::Yes);
    // The same path is exported a second time, now with Yes as the answer. The count of one below
    // shows that the first export opened nothing.
    r = job.Export(xlsx);
    QCOMPARE(shell.opened.size(), 1);
    QCOMPARE(shell.opened.first().toLocalFile(), xlsx);
    // The workbook holds the texts and the numbers as numbers.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) QSKIP("unzip is not installed");
    QProcess p;
    // With -p unzip writes both parts to standard output one after the other, so a single string
    // holds the shared texts as well as the cells of the sheet.
    p.start(unzip, {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(p.waitForFinished());
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY(xml.contains(QStringLiteral("毛巾2")));
    QVERIFY(xml.contains(QStringLiteral("XS0009")));
    QVERIFY(xml.contains(QStringLiteral("<v>15</v>")));  // 7.5 + 5 + 2.5 + (blank) = 15 in the total
    QVERIFY(xml.contains(QStringLiteral("<mergeCell")) || !xml.contains(QStringLiteral("mergeCells")));
  }

  // A goods code such as "00123" went into the workbook as the number 123.
  void exportKeepsCodesThatLookLikeNumbers() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    QVERIFY(AddBill(b, QStringLiteral("XS0011"), 1));
    // The bill has a single line, so this replaces its code G1 with one that has leading zeros.
    QVERIFY(b.db().Execute(QStringLiteral("Update JXC_IOCKCJB Set CLCode='00123' Where BillCode='XS0011'")));
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("a.tab"), BillTemplate());
    const BillJob bill = LoadBill(b, QStringLiteral("XS0011"));
    ReportJob job(path);
    job.SetRecordsets(bill.header, bill.lines);
    job.SetParms(bill.parms);
    const QString xlsx = reportstest::ArtifactPath(QStringLiteral("report_codes.xlsx"));
    // The second argument turns off the question about opening the file, so neither an answer nor
    // a fake shell is set up here.
    QCOMPARE(job.Export(xlsx, false).outcome, JobOutcome::Exported);
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) QSKIP("unzip is not installed");
    QProcess p;
    p.start(unzip, {QStringLiteral("-p"), xlsx, QStringLiteral("xl/sharedStrings.xml"), QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(p.waitForFinished());
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    QVERIFY2(xml.contains(QStringLiteral(">00123<")), qPrintable(xml.left(2000)));
    QVERIFY(!xml.contains(QStringLiteral("<v>123</v>")));
    // One line of amount 1 at price 2.5 gives 2.5, stored without the two decimals of its display
    // style.
    QVERIFY(xml.contains(QStringLiteral("<v>2.5</v>")));  // the amount of the formatted column stays a number
  }

  void pdfPagesRenderThroughPoppler() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    testsupport::ReportTarget target;
    testsupport::ScriptedPrompter prompter;
    QVERIFY(AddBill(b, QStringLiteral("XS0010"), 60));
    Sheet s = BillTemplate();
    s.SetUserNumber(CellRange::Single(1, 2), 0);
    // The first three rows, title to column captions, are repeated at the top of a page; the ink
    // check on page 2 depends on it.
    s.SetHeaderRows(3);
    s.Page().footerRows = 1;
    s.Page().preFooterRows = 1;
    s.SetColWidth(2, 200);
    // Saved after all the page settings, because the job works from the file and not from the
    // sheet in memory.
    const QString path = WriteTemplate(b.reportFolder(), QStringLiteral("a.tab"), s);
    const BillJob bill = LoadBill(b, QStringLiteral("XS0010"));
    ReportJob job(path);
    job.SetRecordsets(bill.header, bill.lines);
    job.SetParms(bill.parms);
    const QString pdf = reportstest::ArtifactPath(QStringLiteral("report_bill.pdf"));
    const JobResult r = job.ExportPdf(pdf);
    QCOMPARE(r.outcome, JobOutcome::Exported);
    QCOMPARE(r.pages, 2);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty()) QSKIP("pdftoppm (poppler-utils) is not installed");
    const QString stem = reportstest::ArtifactPath(QStringLiteral("report_bill_page"));
    QProcess p;
    // pdftoppm writes one picture per page and adds the page number to the stem, so two pages give
    // -1.png and -2.png. The resolution of 60 fixes the pixel sizes checked below.
    p.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, stem});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QImage page1(stem + QStringLiteral("-1.png"));
    QImage page2(stem + QStringLiteral("-2.png"));
    QVERIFY(!page1.isNull());
    QVERIFY(!page2.isNull());
    QVERIFY(!QFile::exists(stem + QStringLiteral("-3.png")));
    // A4 at 60 dots per inch, with ink on it: borders and text.
    QCOMPARE(page1.size(), QSize(496, 702));
    int dark = 0;
    // Counts pixels darker than mid grey, so faint smoothing at the edges of letters is left out.
    // The limit of 2000 is well under one percent of the 348192 pixels: it proves that something
    // was drawn, not what.
    for (int y = 0; y < page1.height(); ++y)
      for (int x = 0; x < page1.width(); ++x) dark += qGray(page1.pixel(x, y)) < 128;
    QVERIFY2(dark > 2000, qPrintable(QString::number(dark)));
    // Header rows repeat: page 2 has ink in its top band too.
    int top2 = 0;
    // At 60 dots per inch, pixel rows 40 to 89 lie about 17 to 38 mm below the top edge of the
    // paper.
    for (int y = 40; y < 90; ++y)
      for (int x = 0; x < page2.width(); ++x) top2 += qGray(page2.pixel(x, y)) < 128;
    QVERIFY(top2 > 100);
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included below it for the program to link.
TV_TEST_MAIN(TestReportJob)
#include "tst_reportjob.moc"
