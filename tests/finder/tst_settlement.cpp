// Receipts and payments from the money lists: one bill per run of marked
// rows of a partner, one line per marked row, the source bills' settled
// amounts and the partners' totals, all or nothing, on both engines.

#include <QtTest>

#include "core/db/Recordset.h"
#include "finder/Settlement.h"
#include "finder/helpers/FinderDb.h"
#include "finder/SettlementBooks.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using finder::SettleRow;

namespace {

// Tests the settlement generator by writing delivery bills to a scratch database, marking amounts
// on list rows held in memory, and reading the results back with SQL. Customers go in first, then
// their deliveries, then rows that name the same bill codes; GenerateSettlements gets those rows
// together with the books that do its writing. The rows and the stored bills are built apart, so a
// test can make them disagree and expect a refusal. Two tests need no database: they check how
// marked rows group into runs and what the amount and flag edits answer.
Decimal Dec(const char* t) { return Decimal::FromVariant(QString::fromLatin1(t)); }

// Stores one sales delivery and adds its total to the customer's overall and unpaid totals. The
// customer must already be on file: the Update matches by Code and would change no row otherwise.
// Any name other than 甲 is filed under C2.
bool Delivery(findertest::Books& b, int id, const QString& code, const QString& customer, const char* total,
              const QVariantMap& more = {}) {
  // The extra columns go in first, so the fixed ones inserted after them win when both name the
  // same column.
  QVariantMap row = more;
  row.insert("ID", id);
  row.insert("Code", code);
  row.insert("OrderType", 41);
  row.insert("InOutType", -1);
  row.insert("Customer", customer);
  row.insert("CustomerCode", customer == QStringLiteral("甲") ? "C1" : "C2");
  row.insert("TotalPrice", QString::fromLatin1(total));
  row.insert("BillDate", QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  // The customer's totals hold the delivery, as a saved delivery leaves them.
  const QVariant amount = QVariant::fromValue(Dec(total));
  return b.insert("JXC_IOCK", row) &&
         b.exec("Update Pub_Customer Set TotalJE=Coalesce(TotalJE,0)+?, TotalWSFMoney=Coalesce(TotalWSFMoney,0)+? "
                "Where Code=?",
                {amount, amount, row.value("CustomerCode")});
}

// Builds the list's view of a bill without looking at the database, so code, partner and total
// match a stored bill just as far as the caller makes them. An empty `now` stands for an unmarked
// row. The settled and returned amounts stay at their defaults unless a test sets them.
SettleRow Row(const QString& code, const QString& customer, const char* total, const char* now) {
  SettleRow r;
  r.code = code;
  r.partner = customer;
  r.customerCode = customer == QStringLiteral("甲") ? "C1" : "C2";
  // This is the total the list shows; codeOfAnotherPartnersBillRefused passes 300 for a bill
  // stored with 150.
  r.total = Dec(total);
  r.now = Dec(now);
  r.billDate = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
  return r;
}

// The common starting point: 甲 (C1) owes 200 + 300 = 500 on two deliveries, 乙 (C2) owes 150 on
// one. The customers come before the deliveries because Delivery adds to their totals, and the
// chain stops at the first insert that fails.
struct Fixture {
  bool setUp(findertest::Books& b) {
    return b.insert("Pub_Customer", {{"ID", 1}, {"Code", "C1"}, {"Name", "甲"}}) &&
           b.insert("Pub_Customer", {{"ID", 2}, {"Code", "C2"}, {"Name", "乙"}}) &&
           Delivery(b, 1, "XS-1", "甲", "200") && Delivery(b, 2, "XS-2", "甲", "300") &&
           Delivery(b, 3, "XS-3", "乙", "150");
  }
};

// Operator and time for the new bills; newBillStartsUnaudited expects this operator back in
// BillMan. The date is later than the deliveries' 5 March, so a bill date copied from a source can
// be told from this one.
finder::SettleContext Context() {
  return {QStringLiteral("张三"), QDateTime(QDate(2024, 3, 20), QTime(15, 30)), 2};
}

}  // namespace

// Qt Test calls the slot named like a test plus _data first and runs the test once per row it
// adds. The database tests take their rows from AddEngineRows; runsOfMarkedRows has its own table
// and editChecks runs once.
class TestSettlement : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void runsOfMarkedRows_data();
  void runsOfMarkedRows();
  void editChecks();
  void receiptsPerCustomer_data() { testsupport::AddEngineRows(); }
  void receiptsPerCustomer();
  void faultAtSecondReceiptWritesNothing_data() { testsupport::AddEngineRows(); }
  void faultAtSecondReceiptWritesNothing();
  void rerunAfterSuccessWritesNothing_data() { testsupport::AddEngineRows(); }
  void rerunAfterSuccessWritesNothing();
  void settledMeanwhileElsewhereRefused_data() { testsupport::AddEngineRows(); }
  void settledMeanwhileElsewhereRefused();
  void codeOfAnotherPartnersBillRefused_data() { testsupport::AddEngineRows(); }
  void codeOfAnotherPartnersBillRefused();
  void newBillStartsUnaudited_data() { testsupport::AddEngineRows(); }
  void newBillStartsUnaudited();
  void longRunWritesEveryLine_data() { testsupport::AddEngineRows(); }
  void longRunWritesEveryLine();
};

void TestSettlement::runsOfMarkedRows_data() {
  QTest::addColumn<QStringList>("partners");
  QTest::addColumn<QStringList>("amounts");
  QTest::addColumn<QStringList>("runs");  // partner:rows
  // Row 1 has no amount and drops out, so 甲-style neighbours are not needed for a run: A keeps row
  // 0 alone and B gets row 2.
  QTest::newRow("A, A unmarked, B") << QStringList{"A", "A", "B"} << QStringList{"200", "", "150"}
                                    << QStringList{"A:0", "B:2"};
  // Runs follow the list's order and are not gathered by partner: A at rows 0 and 2 is cut in two
  // by the marked B between them.
  QTest::newRow("A, B, A: three") << QStringList{"A", "B", "A"} << QStringList{"1", "2", "3"}
                                  << QStringList{"A:0", "B:1", "A:2"};
  // Here B carries no amount, so it is passed over and A's rows 0 and 2 join in one run.
  QTest::newRow("unmarked rows do not end a run") << QStringList{"A", "B", "A"} << QStringList{"1", "", "3"}
                                                  << QStringList{"A:0,2"};
  QTest::newRow("negative and zero do not mark") << QStringList{"A", "A"} << QStringList{"-5", "0"} << QStringList{};
}

void TestSettlement::runsOfMarkedRows() {
  QFETCH(QStringList, partners);
  QFETCH(QStringList, amounts);
  QFETCH(QStringList, runs);
  QList<SettleRow> rows;
  for (int i = 0; i < partners.size(); ++i) {
    SettleRow r;
    r.partner = partners[i];
    // An empty text must come out as an amount that does not mark the row; the first and third
    // cases rely on it.
    r.now = Decimal::LeadingNumber(amounts[i]);
    rows << r;
  }
  QStringList got;
  // Flattens a run to text such as "A:0,2", so one comparison checks partner, row order and the
  // number of runs. The numbers are positions in the input list, unmarked rows counted.
  for (const finder::SettleRun& run : finder::RunsOf(rows)) {
    QStringList idx;
    for (int i : run.rows) idx << QString::number(i);
    got << run.partner + QLatin1Char(':') + idx.join(QLatin1Char(','));
  }
  QCOMPARE(got, runs);
}

void TestSettlement::editChecks() {
  const finder::SettleMode receipts = finder::SettleModeOf(1404);
  QList<SettleRow> rows{Row("a", "甲", "200", "200"), Row("b", "甲", "300", ""), Row("c", "乙", "150", "150")};
  // Row b is unmarked, so the total is 200 + 150 = 350 across both partners, although they would
  // get separate bills.
  QCOMPARE(finder::ConfirmText(receipts, finder::GrandTotal(finder::RunsOf(rows))),
           QStringLiteral("本次收款额为:350是否确认收款？"));
  QCOMPARE(finder::ConfirmText(finder::SettleModeOf(1405), Dec("1200.5")), QStringLiteral("本次付款额为:1200.5是否确认付款？"));
  QVERIFY(finder::NothingMarkedText(receipts).startsWith(QStringLiteral("请设置需要收款的内容")));
  // 400 over an unpaid 350 is refused and keeps the editor open.
  auto e = finder::CheckAmountEdit(Dec("350"), QStringLiteral("400"));
  QVERIFY(e.cancel);
  QCOMPARE(e.warning, QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"));
  // Text after the leading number is dropped: "80元" is accepted and the cell is rewritten as 80.
  e = finder::CheckAmountEdit(Dec("350"), QStringLiteral("80元"));
  QVERIFY(!e.cancel);
  QCOMPARE(e.cellText, QStringLiteral("80"));
  // With nothing unpaid the edit is not cancelled, unlike the 400 over 350 above: the user is
  // warned, the editor may close and the cell is emptied.
  e = finder::CheckAmountEdit(Dec("0"), QStringLiteral("10"));
  QVERIFY(!e.cancel);
  QCOMPARE(e.warning, QStringLiteral("无未收付款金额不能收付！"));
  QVERIFY(e.cellText.isEmpty());
  // A tick on a row with nothing unpaid is refused; on 350 it takes 350.
  auto f = finder::CheckFlagEdit(Dec("0"), true);
  QVERIFY(f.cancel);
  QCOMPARE(f.warning, QStringLiteral("无未收付款金额不能收付！"));
  f = finder::CheckFlagEdit(Dec("350"), true);
  QVERIFY(!f.cancel);
  QCOMPARE(f.amountText, QStringLiteral("350"));
  // Taking the tick off clears the amount, which unmarks the row.
  QVERIFY(finder::CheckFlagEdit(Dec("350"), false).amountText.isEmpty());
  SettleRow unpaid = Row("d", "甲", "1000", "");
  unpaid.settled = Dec("300");
  unpaid.returned = Dec("100");
  // Returned goods reduce the debt as payments do: 1000 - 300 - 100 = 600.
  QCOMPARE(unpaid.unpaid(), Dec("600"));
}

// Checks the whole chain of writes after a good run: bill headers, lines, the sources' settled
// amounts and the customers' totals. A second run on the same database then shows that bills
// follow runs, not customers.
void TestSettlement::receiptsPerCustomer() {
  FINDER_OPEN(b);
  QVERIFY2(Fixture().setUp(b), qPrintable(b.error()));
  const QList<SettleRow> rows{Row("XS-1", "甲", "200", "200"), Row("XS-2", "甲", "300", ""),
                              Row("XS-3", "乙", "150", "150")};
  const auto r = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(),
                                             finder::SettlementBooksOfBills(b.db(), b.sys()));
  QVERIFY2(r.ok, qPrintable(r.why));
  // XS-2 is unmarked, so 甲's run holds XS-1 alone and 乙's holds XS-3: two bills with one line
  // apiece.
  QCOMPARE(r.bills.size(), 2);
  QCOMPARE(b.count("Select Count(*) From JXC_SFB Where OrderType=81"), 2);
  for (const finder::NewBill& nb : r.bills)
    QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where BillCode=?", {nb.code}), 1);
  // The returned bills keep the order of the runs, which lets the checks pick 甲 by index 0 and 乙
  // by index 1.
  QCOMPARE(b.scalar("Select Customer From JXC_SFB Where Code=?", {r.bills[0].code}).toString(), QStringLiteral("甲"));
  QCOMPARE(b.dec("Select TotalPrice From JXC_SFB Where Code=?", {r.bills[1].code}), Dec("150"));
  QCOMPARE(b.scalar("Select Remark From JXC_SFB Where Code=?", {r.bills[0].code}).toString(),
           QStringLiteral("直接生成[XS-1]"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-1'"), Dec("200"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-2'"), Dec("0"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-3'"), Dec("150"));
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Customer Where Code='C1'"), Dec("200"));
  // The unpaid total falls by what was settled: 500 - 200 = 300, which is the untouched XS-2.
  QCOMPARE(b.dec("Select TotalWSFMoney From Pub_Customer Where Code='C1'"), Dec("300"));
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Customer Where Code='C2'"), Dec("150"));
  // A, B, A gives three bills.
  QVERIFY(Delivery(b, 4, "XS-4", "甲", "50"));
  QVERIFY(Delivery(b, 5, "XS-5", "乙", "50"));
  // Part payments on bills that nothing has settled yet. The customers alternate, so 甲 gets two
  // receipts here, and the count of 2 from the first run grows to 5.
  const QList<SettleRow> three{Row("XS-2", "甲", "300", "10"), Row("XS-5", "乙", "50", "5"), Row("XS-4", "甲", "50", "5")};
  const auto r3 = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), three, Context(),
                                              finder::SettlementBooksOfBills(b.db(), b.sys()));
  QVERIFY2(r3.ok, qPrintable(r3.why));
  QCOMPARE(r3.bills.size(), 3);
  QCOMPARE(b.count("Select Count(*) From JXC_SFB Where OrderType=81"), 5);
}

// Makes the second of two receipts fail after the first was really written, so there is something
// to roll back. A fault on the first call would leave the undo untested.
void TestSettlement::faultAtSecondReceiptWritesNothing() {
  FINDER_OPEN(b);
  QVERIFY2(Fixture().setUp(b), qPrintable(b.error()));
  const QList<SettleRow> rows{Row("XS-1", "甲", "200", "200"), Row("XS-3", "乙", "150", "150")};
  finder::SettlementBooks books = finder::SettlementBooksOfBills(b.db(), b.sys());
  int calls = 0;
  // The original function is copied out before it is replaced; the wrapper needs it to pass the
  // other calls on.
  const auto real = books.addBill;
  // Captures by reference, which holds because `books`, `calls` and `real` all live until the test
  // ends.
  books.addBill = [&](const finder::NewBillRequest& req, QString* why) -> std::optional<finder::NewBill> {
    if (++calls == 2) {
      *why = QStringLiteral("磁盘已满");
      return std::nullopt;
    }
    return real(req, why);
  };
  const auto r = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(), books);
  QVERIFY(!r.ok);
  // The reason set by the failing step reaches the caller unchanged.
  QCOMPARE(r.why, QStringLiteral("磁盘已满"));
  // The first receipt was created and then undone, so its code must not be reported.
  QVERIFY(r.bills.isEmpty());
  QCOMPARE(b.count("Select Count(*) From JXC_SFB"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail"), 0);
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-1'"), Dec("0"));
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Customer Where Code='C1'"), Dec("0"));
  // The marks are the caller's rows: untouched, so the same run can go again.
  QVERIFY(rows[0].marked() && rows[1].marked());
  // Runs the same rows with fresh books that have no fault built in. It succeeds because the
  // rollback left both bills unsettled.
  const auto again = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(),
                                                 finder::SettlementBooksOfBills(b.db(), b.sys()));
  QVERIFY2(again.ok, qPrintable(again.why));
  QCOMPARE(b.count("Select Count(*) From JXC_SFB"), 2);
}

// A rerun used to write the same receipts again.
void TestSettlement::rerunAfterSuccessWritesNothing() {
  FINDER_OPEN(b);
  QVERIFY2(Fixture().setUp(b), qPrintable(b.error()));
  const QList<SettleRow> rows{Row("XS-1", "甲", "200", "200")};
  const auto books = finder::SettlementBooksOfBills(b.db(), b.sys());
  QVERIFY(finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(), books).ok);
  const auto r = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(), books);
  QVERIFY(!r.ok);
  QVERIFY2(r.why.contains(QStringLiteral("XS-1")), qPrintable(r.why));
  QCOMPARE(b.count("Select Count(*) From JXC_SFB"), 1);
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-1'"), Dec("200"));
}

// XS-3 has 150 - 100 = 50 left while its row still marks 150. XS-1 comes first in the list and is
// in order, yet it must stay at 0, since one refused row stops the whole run.
void TestSettlement::settledMeanwhileElsewhereRefused() {
  FINDER_OPEN(b);
  QVERIFY2(Fixture().setUp(b), qPrintable(b.error()));
  const QList<SettleRow> rows{Row("XS-1", "甲", "200", "200"), Row("XS-3", "乙", "150", "150")};
  // Another desk settled 100 of XS-3 after the list was loaded.
  QVERIFY(b.exec("Update JXC_IOCK Set YSFMoney=100 Where Code='XS-3'"));
  const auto r = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(),
                                             finder::SettlementBooksOfBills(b.db(), b.sys()));
  QVERIFY(!r.ok);
  QVERIFY2(r.why.contains(QStringLiteral("XS-3")), qPrintable(r.why));
  QCOMPARE(b.count("Select Count(*) From JXC_SFB"), 0);
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-1'"), Dec("0"));
}

// A row whose code was changed to another customer's bill used to settle
// that bill and copy its header into 甲's receipt.
void TestSettlement::codeOfAnotherPartnersBillRefused() {
  FINDER_OPEN(b);
  QVERIFY2(Fixture().setUp(b), qPrintable(b.error()));
  // Both rows say 甲, so they form one run, but XS-3 is stored under 乙. The 150 marked is no more
  // than that bill owes, so the refusal has to come from comparing partners.
  const QList<SettleRow> rows{Row("XS-1", "甲", "200", "200"), Row("XS-3", "甲", "300", "150")};
  const auto r = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(),
                                             finder::SettlementBooksOfBills(b.db(), b.sys()));
  QVERIFY(!r.ok);
  QCOMPARE(r.why, QStringLiteral("单据[XS-3]不是[甲]的单据，请刷新后重试"));
  QCOMPARE(b.count("Select Count(*) From JXC_SFB"), 0);
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail"), 0);
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-3'"), Dec("0"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-1'"), Dec("0"));
}

// The receipt used to copy the source's audit mark, auditor and flags.
void TestSettlement::newBillStartsUnaudited() {
  FINDER_OPEN(b);
  QVERIFY2(b.insert("Pub_Customer", {{"ID", 1}, {"Code", "C1"}, {"Name", "甲"}}), qPrintable(b.error()));
  QVERIFY(Delivery(b, 1, "XS-1", "甲", "100.456",
                   {{"CheckFlag", 1}, {"CheckCode", "李四"}, {"FlagE", 1}, {"FlowID", 7}, {"AuthStatus", "办理审结"}}));
  QList<SettleRow> rows{Row("XS-1", "甲", "100.456", "100.456")};
  const auto r = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(),
                                             finder::SettlementBooksOfBills(b.db(), b.sys()));
  QVERIFY2(r.ok, qPrintable(r.why));
  const QString code = r.bills.first().code;
  QVERIFY(code.startsWith(QStringLiteral("XSSK")));
  const core::RecordsetPtr rs = b.db().OpenRecordset(QStringLiteral("Select * From JXC_SFB Where Code=?"), {code});
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Int("CheckFlag"), 0);
  // QString comparison treats null and empty as equal, so a NULL column and an empty text both
  // pass.
  QCOMPARE(rs->Text("CheckCode"), QString());
  QCOMPARE(rs->Int("FlagE"), 0);
  QCOMPARE(rs->Int("FlowID"), 0);
  QCOMPARE(rs->Text("AuthStatus"), QString());
  QCOMPARE(rs->Text("BillMan"), QStringLiteral("张三"));
  QCOMPARE(rs->Text("InAccount"), QStringLiteral("现金"));
  // The link to the source is kept in OldCode, while the receipt's own code is new and starts with
  // XSSK.
  QCOMPARE(rs->Text("OldCode"), QStringLiteral("XS-1"));
  // The header amount is rounded to two places: 100.456 becomes 100.46.
  QCOMPARE(Decimal::FromVariant(rs->Field("TotalPrice")), Dec("100.46"));
}

// A customer's run longer than one statement of lines takes: every marked
// row is a line with its own values, a bill marked twice settles both marks,
// and each source holds what its lines settled.
void TestSettlement::longRunWritesEveryLine() {
  FINDER_OPEN(b);
  QVERIFY2(Fixture().setUp(b), qPrintable(b.error()));
  constexpr int kMore = 130;
  for (int i = 0; i < kMore; ++i)
    QVERIFY2(Delivery(b, 10 + i, QStringLiteral("XL-%1").arg(i, 3, 10, QLatin1Char('0')), "甲", "100"),
             qPrintable(b.error()));
  QList<SettleRow> rows{Row("XS-1", "甲", "200", "50")};
  for (int i = 0; i < kMore; ++i) {
    SettleRow r = Row(QStringLiteral("XL-%1").arg(i, 3, 10, QLatin1Char('0')), "甲", "100", "");
    // Amounts cycle through 1 to 50 and the settled figures through 0 to 2, so neighbouring lines
    // differ and a value written to the wrong line is noticed. They stay well below the total of
    // 100.
    r.now = Decimal(1 + i % 50);
    // Set on the list row alone; the stored delivery has nothing settled. This separates what a
    // line takes from the row from what the bill itself holds.
    r.settled = Decimal(i % 3);
    rows << r;
  }
  // XS-1 is marked a second time within the same run. Its two marks must add up, 50 + 70.25 =
  // 120.25, and not overwrite each other.
  rows << Row("XS-1", "甲", "200", "70.25") << Row("XS-3", "乙", "150", "15");
  const auto r = finder::GenerateSettlements(b.db(), finder::SettleModeOf(1404), rows, Context(),
                                             finder::SettlementBooksOfBills(b.db(), b.sys()));
  QVERIFY2(r.ok, qPrintable(r.why));
  QCOMPARE(r.bills.size(), 2);
  const QString first = r.bills[0].code;
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where BillCode=?", {first}), kMore + 2);
  // The 132 lines of 甲 and the one of 乙 have 133 different IDs, so numbering does not start over
  // for the second bill.
  QCOMPARE(b.count("Select Count(Distinct ID) From JXC_SFDetail"), kMore + 3);
  // A spread of 131 over 132 distinct IDs means the first bill's lines are numbered without a gap.
  QCOMPARE(b.count("Select Max(ID)-Min(ID) From JXC_SFDetail Where BillCode=?", {first}), kMore + 1);
  Decimal total;
  for (int i = 0; i < kMore; ++i) {
    const QString code = QStringLiteral("XL-%1").arg(i, 3, 10, QLatin1Char('0'));
    const core::RecordsetPtr line = b.db().OpenRecordset(
        QStringLiteral("Select BCSFMoney, YSFMoney, WSFMoney, RelTotalPrice, RelOrderType, RelBillDate From JXC_SFDetail "
                       "Where RelBillCode=?"),
        {code});
    QVERIFY(line && !line->Eof());
    QCOMPARE(Decimal::FromVariant(line->Field("BCSFMoney")), Decimal(1 + i % 50));
    QCOMPARE(Decimal::FromVariant(line->Field("YSFMoney")), Decimal(i % 3));
    // The unpaid amount on a line is the one before this settlement. For i = 4 the line holds 5
    // settled now, 1 settled earlier and 99 unpaid.
    QCOMPARE(Decimal::FromVariant(line->Field("WSFMoney")), Decimal(100 - i % 3));
    QCOMPARE(Decimal::FromVariant(line->Field("RelTotalPrice")), Decimal(100));
    QCOMPARE(line->Int("RelOrderType"), 41);
    QCOMPARE(line->Field("RelBillDate").toDateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    // The bill's settled amount grows from its own stored value, not from the row's figure: for i
    // = 4 it is 5, not 6.
    QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code=?", {code}), Decimal(1 + i % 50));
    total += Decimal(1 + i % 50);
  }
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-1'"), Dec("120.25"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-2'"), Dec("0"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='XS-3'"), Dec("15"));
  // The XL amounts sum to 2 × 1275 + 465 = 3015, so the header and the customer's settled total
  // both come to 3135.25.
  QCOMPARE(b.dec("Select TotalPrice From JXC_SFB Where Code=?", {first}), total + Dec("120.25"));
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Customer Where Code='C1'"), total + Dec("120.25"));
  QCOMPARE(b.dec("Select TotalYSFMoney From Pub_Customer Where Code='C2'"), Dec("15"));
}

// The moc include after this line is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the class's meta-object code would be missing at link time.
TV_TEST_GUILESS_MAIN(TestSettlement)
#include "tst_settlement.moc"
