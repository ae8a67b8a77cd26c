// Printing a bill through its template on the headless print target: the
// template and print-once refusals, printing that executes a bill only when
// it printed, the new-lines print of a front-desk bill marking only the
// lines it printed, and kitchen tickets one job per goods-group printer.

#include <QtTest>

#include "billwindow/BillPrint.h"
#include "bills/helpers/BillsTestDb.h"
#include "reports/templates/Sheet.h"
#include "reports/templates/TabFormat.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using testsupport::ReportTarget;

namespace {

// A template of lines alone: code and amount per detail row.
QString LinesTemplate(const QString& folder) {
  // Three rows by two columns: a title in row 1, the detail row in row 2, nothing in row 3. The
  // template names two line fields and no header field, so it serves sales bills and front-desk
  // bills alike.
  reports::Sheet s(3, 2);
  // The kitchen ticket test skips this exact text when it collects goods codes from the printed
  // rows, so the two must change together.
  s.SetText(1, 1, QStringLiteral("单据"));
  s.SetFormula(2, 1, QStringLiteral("=[CLCode]"));
  s.SetFormula(2, 2, QStringLiteral("=[Amount]"));
  // The detail zone starts and ends at row 2, so a single template row is repeated for the records
  // and the record count can be compared with the stored lines.
  s.SetDetailZone(2, 2);
  const QString path = folder + QStringLiteral("/bill.tab");
  // A failed save is reported as an empty path, not as a test failure here. The file name is
  // fixed, so a second call with the same folder overwrites the first template.
  return reports::tabformat::SaveFile(path, s) ? path : QString();
}

// A stored sales bill (header only) with its executed flag.
bool AddSalesBill(billstest::Books& b, const QString& code, int flagE) {
  // Besides the header this stores one line, A01 with amount 2, which gives the print a detail
  // record. Both rows take ID 1, so a test adds one such bill to its books.
  return b.insert(QStringLiteral("JXC_IOCK"), {{"ID", 1}, {"Code", code}, {"OrderType", 41}, {"FlagE", flagE}}) &&
         b.insert(QStringLiteral("JXC_IOCKCJB"), {{"ID", 1}, {"BillCode", code}, {"CLCode", "A01"}, {"Amount", 2}});
}

// The job keeps pointers to the database and to the order, so the caller's books and order must
// outlive every use of the job.
billwindow::BillPrintJob SalesJob(billstest::Books& b, const QString& path, const bills::clsOrder& order) {
  billwindow::BillPrintJob job;
  job.db = &b.db();
  job.msgID = 1401;
  job.templatePath = path;
  // This is a copy taken now. A test that wants another flag sets it on the order before calling
  // this helper, or on the job afterwards.
  job.flagE = order.FlagE;
  // With this setting at 1, the tests expect a bill that really printed to have its stored FlagE
  // go from 0 to 1.
  job.settings.printExec = 1;
  job.data.order = &order;
  job.data.headerTable = QStringLiteral("JXC_IOCK");
  job.data.lineTable = QStringLiteral("JXC_IOCKCJB");
  job.data.orderType = 41;
  // False means the right is held. Both callbacks grant everything by default, and a test replaces
  // one of them to have a print refused.
  job.denied = [](int, int) { return false; };
  job.deniedMsg = [](int, int) { return false; };
  return job;
}

// A front-desk bill of added consumption on hand card S01.
billwindow::BillPrintJob DeskJob(billstest::Books& b, const QString& path) {
  // No order is attached here, unlike in the sales job. The bill is found through the room data
  // and its bill code.
  billwindow::BillPrintJob job;
  job.db = &b.db();
  job.msgID = 1164;
  job.consumption = true;
  job.templatePath = path;
  job.data.command = 1164;
  job.data.roomBill = true;
  job.data.room.Code = job.data.boardRoom.Code = QStringLiteral("S01");
  // The code must match the one AddDeskLine writes, or the job would find none of the test's
  // lines.
  job.data.room.BillCode = job.data.boardRoom.BillCode = QStringLiteral("XF0001");
  job.data.headerTable = QStringLiteral("Hotel_BKKD");
  job.data.lineTable = QStringLiteral("Hotel_XFMX");
  job.data.orderType = 2603;
  job.denied = [](int, int) { return false; };
  job.deniedMsg = [](int, int) { return false; };
  // True reports that the window's unsaved lines were stored. The new-lines test swaps in false to
  // see the print stop.
  job.saveNewLines = [] { return true; };
  return job;
}

// The id also serves as the line's order number, and the amount is fixed at 1. In these tests
// mtlType 0 stands for goods and 2 for a room item; printFlag 1 marks a line as already printed.
bool AddDeskLine(billstest::Books& b, int id, const QString& code, int mtlType, int printFlag) {
  return b.insert(QStringLiteral("Hotel_XFMX"), {{"ID", id}, {"BillCode", "XF0001"}, {"CLCode", code},
                                                 {"MtlType", mtlType}, {"PrintFlag", printFlag}, {"OrderNo", id},
                                                 {"Amount", 1}});
}

int PrintFlagOf(billstest::Books& b, int id) {
  // Here count reads an integer column and does not count rows: the result is the flag of the line
  // with this ID.
  return b.count(QStringLiteral("Select PrintFlag From Hotel_XFMX Where ID=?"), {id});
}

}  // namespace

// Qt Test calls a slot's _data partner first and then runs the slot once per row, which is how a
// test is repeated on both engines. Each test opens its own books and report target, so rows and
// printed jobs do not carry over from one test to the next.
class TestBillPrint : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void missingTemplateWritesNothing_data() { testsupport::AddEngineRows(); }
  void missingTemplateWritesNothing();
  void printExecutesOnlyWhenPrinted_data();
  void printExecutesOnlyWhenPrinted();
  // This one has no data slot: it opens engine 0 itself and runs once.
  void printedBillPrintsAgainOnlyForAdministrators();
  void newLinesPrintMarksOnlyPrintedLines_data() { testsupport::AddEngineRows(); }
  void newLinesPrintMarksOnlyPrintedLines();
  void shippedBillFormsPrintHeaderAndLines_data() { testsupport::AddEngineRows(); }
  void shippedBillFormsPrintHeaderAndLines();
  void kitchenTicketsJoinGoodsGroupsByGroupId_data() { testsupport::AddEngineRows(); }
  void kitchenTicketsJoinGoodsGroupsByGroupId();

 private:
  // Shared by the tests and removed with the test object. LinesTemplate writes bill.tab into it;
  // the missing-template test relies on none.tab not being there.
  QTemporaryDir dir_;
};

// The refusal has to come before any effect: no job printed, no window shown, and FlagE still 0
// although the job asks for printed bills to be executed.
void TestBillPrint::missingTemplateWritesNothing() {
  BILLS_OPEN(b);
  ReportTarget target;
  QVERIFY(AddSalesBill(b, QStringLiteral("XS01"), 0));
  bills::clsOrder order = billstest::Header(41, QStringLiteral("XS01"));
  billwindow::BillPrintJob job = SalesJob(b, dir_.filePath(QStringLiteral("none.tab")), order);
  const auto r = billwindow::PrintBill(job, {});
  QCOMPARE(r.refusal, billwindow::MissingTemplateMessage(job.templatePath));
  QVERIFY(!r.ran);
  QVERIFY(target.printed().isEmpty() && target.shown().isEmpty());
  QCOMPARE(b.count(QStringLiteral("Select FlagE From JXC_IOCK Where Code='XS01'")), 0);
}

void TestBillPrint::printExecutesOnlyWhenPrinted_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("direct");
  QTest::addColumn<bool>("printFromPreview");
  // The expected result of the first print. It is compared with the stored FlagE, and 1 also means
  // that markedExecuted must be true.
  QTest::addColumn<int>("flagE");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    QTest::addRow("%s preview closed unprinted", e) << engine << 0 << false << 0;
    QTest::addRow("%s printed from the preview", e) << engine << 0 << true << 1;
    QTest::addRow("%s printed directly", e) << engine << 1 << false << 1;
  }
}

void TestBillPrint::printExecutesOnlyWhenPrinted() {
  BILLS_OPEN(b);
  QFETCH(int, direct);
  QFETCH(bool, printFromPreview);
  QFETCH(int, flagE);
  ReportTarget target;
  // Without this answer the preview closes unprinted, which is the case the first row of each
  // engine needs.
  if (printFromPreview) target.answerWindow(ReportTarget::WindowAnswer::Print);
  QVERIFY(AddSalesBill(b, QStringLiteral("XS01"), 0));
  bills::clsOrder order = billstest::Header(41, QStringLiteral("XS01"));
  billwindow::BillPrintJob job = SalesJob(b, LinesTemplate(dir_.path()), order);
  // The second option chooses the way out: 1 prints directly, 0 goes through the preview.
  const auto r = billwindow::PrintBill(job, {0, direct, 0, 0});
  // A preview closed unprinted still counts as run, so ran alone does not tell that anything was
  // printed. The next two checks make that distinction.
  QVERIFY(r.ran);
  QCOMPARE(r.markedExecuted, flagE == 1);
  QCOMPARE(b.count(QStringLiteral("Select FlagE From JXC_IOCK Where Code='XS01'")), flagE);
  // A voided bill is never marked.
  QVERIFY(b.db().Execute(QStringLiteral("Update JXC_IOCK Set FlagE=-1")));
  // The job holds its own copy of the flag, so the change in the table has to be repeated here.
  // The direct print that follows would otherwise be one that turns the flag to 1; it must stay
  // -1.
  job.flagE = -1;
  billwindow::PrintBill(job, {0, 1, 0, 0});
  QCOMPARE(b.count(QStringLiteral("Select FlagE From JXC_IOCK Where Code='XS01'")), -1);
}

void TestBillPrint::printedBillPrintsAgainOnlyForAdministrators() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  ReportTarget target;
  QVERIFY(AddSalesBill(b, QStringLiteral("XS01"), 1));
  bills::clsOrder order = billstest::Header(41, QStringLiteral("XS01"));
  // Set before SalesJob is called, because that helper copies the flag into the job.
  order.FlagE = 1;
  billwindow::BillPrintJob job = SalesJob(b, LinesTemplate(dir_.path()), order);
  job.settings.printOne = 1;
  // Only right 1073 is denied, so the refusal below is tied to that right and to no other question
  // the print asks.
  job.denied = [](int id, int) { return id == 1073; };
  const auto refused = billwindow::PrintBill(job, {0, 1, 0, 0});
  QCOMPARE(refused.refusal, QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!"));
  QVERIFY(target.printed().isEmpty());
  // Design and export are not prints.
  QVERIFY(billwindow::PrintBill(job, {1, 0, 0, 0}).ran);
  // The design run opens a window and adds nothing to the printed jobs, so the print-once rule
  // does not stop it.
  QCOMPARE(target.shown().size(), 1);
  job.denied = [](int, int) { return false; };
  QVERIFY(billwindow::PrintBill(job, {0, 1, 0, 0}).ran);
  QCOMPARE(target.printed().size(), 1);
  // Without the print right nothing happens (the right shows its own message).
  job.deniedMsg = [](int, int oper) { return oper == 7; };
  // With right 1073 granted again the reprint went through just above, so here it is the print
  // right alone that stops the job. The printed count stays at 1.
  QVERIFY(!billwindow::PrintBill(job, {0, 1, 0, 0}).ran);
  QCOMPARE(target.printed().size(), 1);
}

void TestBillPrint::newLinesPrintMarksOnlyPrintedLines() {
  BILLS_OPEN(b);
  ReportTarget target;
  QVERIFY(AddDeskLine(b, 1, QStringLiteral("A01"), 0, 1));  // printed before
  QVERIFY(AddDeskLine(b, 2, QStringLiteral("A02"), 0, 0));  // new
  QVERIFY(AddDeskLine(b, 3, QStringLiteral("R01"), 2, 0));  // room item: never on a ticket
  QVERIFY(AddDeskLine(b, 4, QStringLiteral("A03"), 0, 0));  // new
  QVERIFY(b.insert(QStringLiteral("Hotel_XFMX"), {{"ID", 5}, {"BillCode", "XF0002"}, {"CLCode", "A01"},
                                                  {"PrintFlag", 0}}));  // another bill
  billwindow::BillPrintJob job = DeskJob(b, LinesTemplate(dir_.path()));
  // A preview closed unprinted marks nothing.
  QVERIFY(billwindow::PrintBill(job, {0, 0, 0, 1}).ran);
  QCOMPARE(PrintFlagOf(b, 2), 0);
  // The last option asks for the new lines alone. The unprinted preview before it left both flags
  // at 0, so this run still finds the two lines.
  const auto r = billwindow::PrintBill(job, {0, 1, 0, 1});
  QCOMPARE(r.job.outcome, reports::JobOutcome::Printed);
  QCOMPARE(target.printed().size(), 1);
  QCOMPARE(target.printed().first().records, 2);
  QCOMPARE(PrintFlagOf(b, 2), 1);
  QCOMPARE(PrintFlagOf(b, 4), 1);
  QCOMPARE(PrintFlagOf(b, 3), 0);
  QCOMPARE(PrintFlagOf(b, 5), 0);
  // Lines that could not be saved are not printed.
  job.saveNewLines = [] { return false; };
  // The failed save ends the job before it reaches the printer, so ran is false and the count
  // below does not grow.
  QVERIFY(!billwindow::PrintBill(job, {0, 1, 0, 1}).ran);
  QCOMPARE(target.printed().size(), 1);
}

// The forms come from the source tree, so a change to either template's layout can break the row
// numbers checked here. The apostrophes in the bill code and the customer name check that such
// values get through the queries and onto the page intact.
void TestBillPrint::shippedBillFormsPrintHeaderAndLines() {
  BILLS_OPEN(b);
  ReportTarget target;
  const QString folder = QStringLiteral(TV_SOURCE_DIR) + QStringLiteral("/data/reports/进销存单据/");
  // A sale of two goods lines through the goods form.
  QVERIFY(b.insert(QStringLiteral("JXC_IOCK"), {{"ID", 1}, {"Code", "XS'01"}, {"OrderType", 41}, {"FlagE", 0},
                                                {"OrderCaption", "销售出库单"}, {"Customer", "O'Brien"},
                                                {"OutCK", "吧台"}, {"TotalPrice", 46}}));
  QVERIFY(b.insert(QStringLiteral("JXC_IOCKCJB"), {{"ID", 1}, {"BillCode", "XS'01"}, {"CLCode", "A01"},
                                                   {"CLName", "矿泉水"}, {"Amount", 3}, {"Price", 2}, {"SumP", 6}}));
  QVERIFY(b.insert(QStringLiteral("JXC_IOCKCJB"), {{"ID", 2}, {"BillCode", "XS'01"}, {"CLCode", "B01"},
                                                   {"CLName", "红酒"}, {"Amount", 1}, {"Price", 40}, {"SumP", 40}}));
  bills::clsOrder sale = billstest::Header(41, QStringLiteral("XS'01"));
  billwindow::BillPrintJob job = SalesJob(b, folder + QStringLiteral("商品单据.tab"), sale);
  QVERIFY(billwindow::PrintBill(job, {0, 1, 0, 0}).ran);
  QCOMPARE(target.printed().size(), 1);
  QCOMPARE(target.printed().first().records, 2);
  // Rows from 1: caption, code and partner, warehouses, headings, the lines, the total.
  QCOMPARE(target.rowText(0, 1).section(QLatin1Char('\t'), 0, 0), QStringLiteral("销售出库单"));
  QVERIFY2(target.rowText(0, 2).contains(QStringLiteral("单号：XS'01")), qPrintable(target.rowText(0, 2)));
  QVERIFY2(target.rowText(0, 2).contains(QStringLiteral("O'Brien")), qPrintable(target.rowText(0, 2)));
  QVERIFY2(target.rowText(0, 3).contains(QStringLiteral("出库仓库：吧台")), qPrintable(target.rowText(0, 3)));
  // Cells are joined by tabs and empty cells keep theirs, so the text also fixes the columns.
  // Numbers come out with two decimals: amount 3 prints as 3.00.
  QCOMPARE(target.rowText(0, 5), QStringLiteral("A01\t矿泉水\t\t\t3.00\t2.00\t6.00\t"));
  // The two lines fill rows 5 and 6, which puts the total in row 7. Amounts 3 and 1 give 4.00, and
  // sums 6 and 40 give 46.00.
  QCOMPARE(target.rowText(0, 7), QStringLiteral("合计\t\t\t\t4.00\t\t46.00\t"));
  // A payment settling one purchase through the fee form.
  QVERIFY(b.insert(QStringLiteral("JXC_SFB"), {{"ID", 1}, {"Code", "FK01"}, {"OrderType", 71}, {"FlagE", 0},
                                               {"OrderCaption", "采购付款单"}, {"Vender", "供货商甲"},
                                               {"TotalPrice", 300}}));
  QVERIFY(b.insert(QStringLiteral("JXC_SFDetail"), {{"ID", 1}, {"BillCode", "FK01"}, {"RelBillCode", "CG01"},
                                                    {"RelTotalPrice", 500}, {"BCSFMoney", 300}}));
  bills::clsOrder payment = billstest::Header(71, QStringLiteral("FK01"));
  billwindow::BillPrintJob fee = SalesJob(b, folder + QStringLiteral("费用单据.tab"), payment);
  // SalesJob points at the goods tables and kind 41, so a payment has to replace both tables and
  // the order type before printing.
  fee.data.headerTable = QStringLiteral("JXC_SFB");
  fee.data.lineTable = QStringLiteral("JXC_SFDetail");
  fee.data.orderType = 71;
  QVERIFY(billwindow::PrintBill(fee, {0, 1, 0, 0}).ran);
  QCOMPARE(target.printed().size(), 2);
  QCOMPARE(target.printed().last().records, 1);
  // The first argument is the index of the printed job, so 1 is the payment and 0 was the sale.
  QCOMPARE(target.rowText(1, 1).section(QLatin1Char('\t'), 0, 0), QStringLiteral("采购付款单"));
  QVERIFY2(target.rowText(1, 2).contains(QStringLiteral("供货商甲")), qPrintable(target.rowText(1, 2)));
  QVERIFY2(target.rowText(1, 5).startsWith(QStringLiteral("CG01")), qPrintable(target.rowText(1, 5)));
  // The amount settled by this payment is 300, while the related bill's total is 500, so finding
  // 300.00 shows that the settled amount is on the line.
  QVERIFY2(target.rowText(1, 5).contains(QStringLiteral("300.00")), qPrintable(target.rowText(1, 5)));
}

void TestBillPrint::kitchenTicketsJoinGoodsGroupsByGroupId() {
  BILLS_OPEN(b);
  ReportTarget target;
  target.setPrinters({QStringLiteral("PDF"), QStringLiteral("BAR"), QStringLiteral("KITCHEN")}, QStringLiteral("PDF"));
  // The snack group's code equals a drink's goods code: groups join by GroupID only.
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 11}, {"Code", "D02"}, {"Name", "酒水"}, {"DftPrint", "BAR"}}));
  // The codes are crossed on purpose: this kitchen group has code D01, the same as a beer in group
  // 11. A join that also matched codes would put D01 on the KITCHEN ticket.
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"),
                   {{"ID", 12}, {"Code", "D01"}, {"Name", "小吃"}, {"DftPrint", "KITCHEN"}}));
  QVERIFY(b.addGoods(QStringLiteral("D01"), QStringLiteral("啤酒"), {{"GroupID", 11}}));
  QVERIFY(b.addGoods(QStringLiteral("D02"), QStringLiteral("可乐"), {{"GroupID", 11}}));
  QVERIFY(b.addGoods(QStringLiteral("K01"), QStringLiteral("薯条"), {{"GroupID", 12}}));
  QVERIFY(AddDeskLine(b, 1, QStringLiteral("D01"), 0, 0));
  QVERIFY(AddDeskLine(b, 2, QStringLiteral("K01"), 0, 0));
  QVERIFY(AddDeskLine(b, 3, QStringLiteral("D02"), 0, 0));
  billwindow::BillPrintJob job = DeskJob(b, LinesTemplate(dir_.path()));
  job.settings.printByType = 1;
  const auto r = billwindow::PrintBill(job, {0, 1, 0, 0});
  // The count covers the tickets alone. The target holds three jobs, because the bill itself is
  // printed as well.
  QCOMPARE(r.kitchenJobs, 2);
  QCOMPARE(target.printed().size(), 3);
  // Each ticket carries the lines of its printer's groups, and only those.
  QMap<QString, QStringList> codes;
  // Jobs 0 and 1 are the tickets. Keying the codes by printer keeps the check independent of which
  // ticket came first.
  for (int i = 0; i < 2; ++i) {
    QStringList& list = codes[target.printed().at(i).printer];
    for (int r = 0; r <= target.printed().at(i).rows; ++r) {
      // The template's title row, then one row per line: code and quantity.
      const QString code = target.rowText(i, r).section(QLatin1Char('\t'), 0, 0);
      if (!code.isEmpty() && code != QStringLiteral("单据")) list << code;
    }
    // Sorted so that the comparison does not depend on the order of lines on the ticket. The
    // record count is then checked against the codes found, which would show a record printed
    // without a code.
    list.sort();
    QCOMPARE(target.printed().at(i).records, list.size());
  }
  QCOMPARE(codes.value(QStringLiteral("BAR")), (QStringList{"D01", "D02"}));
  QCOMPARE(codes.value(QStringLiteral("KITCHEN")), QStringList{"K01"});
  // The bill itself goes to the program's printer, after the tickets.
  QCOMPARE(target.printed().last().printer, QStringLiteral("PDF"));
  // The tickets read the printers once and then one query per printer,
  // however many lines the bill has.
  for (int id = 4; id < 24; ++id)
    QVERIFY(AddDeskLine(b, id, id % 2 ? QStringLiteral("K01") : QStringLiteral("D01"), 0, 0));
  // Taken after the inserts, so the difference below covers the ticket printing alone.
  const qint64 before = b.db().StatementCount();
  QString error;
  // Called directly, without PrintBill, so no job for the bill itself follows and the last two
  // printed jobs are the tickets.
  QCOMPARE(billwindow::PrintKitchenTickets(b.db(), QStringLiteral("XF0001"), LinesTemplate(dir_.path()), nullptr, {},
                                           &error),
           2);
  QVERIFY2(error.isEmpty(), qPrintable(error));
  QCOMPARE(b.db().StatementCount() - before, qint64(3));
  // Ids 4 to 23 add 20 lines to the first 3. Ten go to each goods code, so BAR carries 12 and
  // KITCHEN 11, together 23.
  QCOMPARE(target.printed().at(target.printed().size() - 2).records + target.printed().last().records, 23);
  // One kitchen printer for all: no tickets, the bill goes there.
  job.settings.printAfter = 1;
  job.settings.printerAfter = QStringLiteral("KITCHEN");
  const auto unified = billwindow::PrintBill(job, {0, 1, 0, 0});
  QCOMPARE(unified.kitchenJobs, 0);
  // Three jobs from the first print, two tickets from the direct call and this single bill make
  // six.
  QCOMPARE(target.printed().size(), 6);
  QCOMPARE(target.printed().last().printer, QStringLiteral("KITCHEN"));
}

// The class is declared in this source file, so its generated moc code has to be included here,
// after the declaration.
TV_TEST_MAIN(TestBillPrint)
#include "tst_billprint.moc"
