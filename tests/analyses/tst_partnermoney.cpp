// Partner money: amounts of a report query converted by money type, and the
// ageing of open amounts of sales and purchase bills.

#include <QtTest>

#include "analyses/mdlRptMoney.h"
#include "core/db/Recordset.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace analyses;
using core::Decimal;

// Checks two calculations against figures worked out by hand: the ageing of open bill amounts into
// day columns, and the sums per partner and money type converted to a base money. The ageing tests
// insert bills and run AnlySFB with a fixed date as today, so the clock does not matter. The money
// tests fill a small table, read it back as a recordset and hand that to AnlyIOMoneyType. Each
// _data slot feeds the test slot of the same name, which QtTest runs once per data row.
class TestPartnerMoney : public QObject {
  Q_OBJECT

 private slots:
  // Pairs sit on both sides of a column's upper limit: 30 days is still column 1 and 31 is column
  // 2, 90 is 4 and 91 is 5, 731 is 8 and 732 is 9. A bill not yet due (-5) shares column 1 with
  // one due today.
  void ageColumns_data() {
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("column");
    const int rows[][2] = {{-5, 1}, {0, 1},   {29, 1},  {30, 1},  {31, 2},  {40, 3},  {41, 4},  {90, 4},  {91, 5},
                           {180, 5}, {181, 6}, {270, 6}, {271, 7}, {365, 7}, {366, 8}, {731, 8}, {732, 9}};
    // The day count becomes the row's name, so a failure tells which value broke.
    for (const auto& r : rows) QTest::newRow(qPrintable(QString::number(r[0]))) << r[0] << r[1];
  }
  void ageColumns() {
    QFETCH(int, days);
    QFETCH(int, column);
    QCOMPARE(mdlRpt::AgeColumn(days), column);
  }

  // AddEngineRows supplies the engine column, so the body runs once for each engine row.
  void ageing_data() { testsupport::AddEngineRows(); }
  void ageing() {
    REPORTS_OPEN(b);
    const QDate today(2026, 3, 10);
    int id = 0;
    // Adds one bill that is daysAgo less term days overdue and has total less paid open. The
    // counter gives each bill its own ID and Code.
    auto bill = [&](int type, const QVariant& customer, int daysAgo, int term, const char* total, const char* paid,
                    int flagE = 0) {
      return b.insert("JXC_IOCK", {{"ID", ++id}, {"Code", QStringLiteral("X%1").arg(id)}, {"OrderType", type},
                                   {"Customer", customer}, {"Vender", "供应商"},
                                   {"BillDate", QDateTime(today.addDays(-daysAgo), QTime(9, 0))}, {"SFKTimeLimit", term},
                                   {"TotalPrice", testsupport::V(total)}, {"YSFMoney", testsupport::V(paid)}, {"FlagE", flagE}});
    };
    QVERIFY(bill(41, "甲", 30, 0, "100", "0"));    // Days1
    QVERIFY(bill(41, "甲", 200, 20, "50", "10"));  // 180 days overdue: Days5
    QVERIFY(bill(41, "乙", 731, 0, "70", "0"));    // Days8
    QVERIFY(bill(41, "乙", 800, 0, "80", "0", -1));  // voided: left out
    QVERIFY(bill(41, QVariant(QMetaType::fromType<QString>()), 5, 0, "5", "0"));  // no customer
    QVERIFY(bill(41, "丙", 10, 0, "60", "60"));   // settled: a row of 0
    QVERIFY(bill(31, "甲", 10, 0, "999", "0"));   // a purchase
    QString error;
    const ResultTable t = mdlRpt::AnlySFB(b.db(), 1, today, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    auto row = [&](const QString& who) { return t.FindRow(QStringLiteral("Customer"), who); };
    // 甲, 乙, 丙 and the missing customer make 4; the voided bill and the purchase add no row.
    QCOMPARE(t.Rows(), 4);
    QCOMPARE(Decimal::FromVariant(t.Get(row("甲"), "Days1")), Decimal(100));
    QCOMPARE(Decimal::FromVariant(t.Get(row("甲"), "Days5")), Decimal(40));
    QCOMPARE(Decimal::FromVariant(t.Get(row("乙"), "Days8")), Decimal(70));
    // A column that received no amount stays Null instead of 0.
    QVERIFY(t.Get(row("乙"), "Days9").isNull());
    // The Null customer is found under the empty name.
    QCOMPARE(Decimal::FromVariant(t.Get(row(QString()), "Days1")), Decimal(5));
    // Compared as text because a Null would give an empty string: the settled bill must leave a
    // written 0.
    QCOMPARE(t.Get(row("丙"), "Days1").toString(), QStringLiteral("0"));
    // Side -1 takes the purchase bills and groups by Vender, where side 1 took the sales by
    // Customer. Only the bill of 999 is on this side, so it is row 0.
    const ResultTable p = mdlRpt::AnlySFB(b.db(), -1, today, &error);
    QCOMPARE(p.Rows(), 1);
    QCOMPARE(p.Get(0, "Vender").toString(), QStringLiteral("供应商"));
    QCOMPARE(Decimal::FromVariant(p.Get(0, "Days1")), Decimal(999));
  }

  // A bill whose FlagE was never written (Null) used to fall out of the ageing.
  void ageingCountsBillsWithoutFlagE_data() { testsupport::AddEngineRows(); }
  void ageingCountsBillsWithoutFlagE() {
    REPORTS_OPEN(b);
    const QDate today(2026, 3, 10);
    // A typed Null, not a 0. In SQL a test such as FlagE <> -1 is not true for Null, so a filter
    // without a case for Null would drop bill 2.
    const QVariant none(QMetaType::fromType<int>());
    for (const auto& [id, flagE] : {std::pair{1, QVariant(0)}, std::pair{2, none}, std::pair{3, QVariant(-1)}})
      QVERIFY(b.insert("JXC_IOCK", {{"ID", id}, {"Code", QStringLiteral("N%1").arg(id)}, {"OrderType", 41},
                                    {"Customer", "丁"}, {"BillDate", QDateTime(today.addDays(-3), QTime(9, 0))},
                                    {"SFKTimeLimit", 0}, {"TotalPrice", 10 * id}, {"YSFMoney", 0}, {"FlagE", flagE}}));
    QString error;
    const ResultTable t = mdlRpt::AnlySFB(b.db(), 1, today, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(t.Rows(), 1);
    // 10 of the written bill and 20 of the unwritten one; the voided 30 stays out.
    QCOMPARE(Decimal::FromVariant(t.Get(0, "Days1")), Decimal(30));
  }

  // Report 8 on PostgreSQL: the grouped rows came in hash order, so one
  // partner's money types were apart and 显示小计 split its subtotal.
  void moneyTypesOrderedByPartner_data() { testsupport::AddEngineRows(); }
  void moneyTypesOrderedByPartner() {
    REPORTS_OPEN(b);
    QVERIFY(b.db().ExecuteScript(QStringLiteral(
        "CREATE TABLE T_IO (\n ID INTEGER,\n CorpCode VARCHAR(20),\n Customer VARCHAR(20),\n MoneyType VARCHAR(20),\n"
        " SumAmount MONEY,\n SumHK MONEY,\n SumCessP MONEY,\n SumPrice MONEY\n);\n")));
    // The codes and moneys are shuffled, so a result that merely followed its input order would
    // fail.
    const char* codes[] = {"C3", "C1", "C2", "C1", "C3", "C2"};
    const char* money[] = {"人民币", "美元", "美元", "人民币", "美元", "人民币"};
    for (int i = 0; i < 6; ++i)
      QVERIFY(b.insert("T_IO", {{"ID", i + 1}, {"CorpCode", codes[i]}, {"Customer", QStringLiteral("客户%1").arg(codes[i])},
                                {"MoneyType", money[i]}, {"SumAmount", 1}, {"SumHK", 1}, {"SumCessP", 0}, {"SumPrice", 1}}));
    auto rows = b.db().OpenRecordset(QStringLiteral("Select * From T_IO Order By ID"));
    QVERIFY(rows);
    // Here -1 goes with Customer, the reverse of AnlySFB, where 1 is the customers' side. The rate
    // function is left empty because only the order is checked.
    const ResultTable t = mdlRpt::AnlyIOMoneyType(-1, *rows, {});
    QStringList got;
    for (int r = 0; r < t.Rows(); ++r) got << t.Get(r, "CorpCode").toString() + ':' + t.Get(r, "MoneyType").toString();
    // Ordered by code, then by money type; 人民币 comes before 美元 by character code.
    QCOMPARE(got, (QStringList{"C1:人民币", "C1:美元", "C2:人民币", "C2:美元", "C3:人民币", "C3:美元"}));
  }

  void moneyTypes_data() { testsupport::AddEngineRows(); }
  void moneyTypes() {
    REPORTS_OPEN(b);
    QVERIFY(b.db().ExecuteScript(QStringLiteral(
        "CREATE TABLE T_IO (\n ID INTEGER,\n CorpCode VARCHAR(20),\n Vender VARCHAR(20),\n MoneyType VARCHAR(20),\n"
        " SumAmount MONEY,\n SumHK MONEY,\n SumCessP MONEY,\n SumPrice MONEY\n);\n")));
    QVERIFY(b.insert("T_IO", {{"ID", 1}, {"CorpCode", "V1"}, {"Vender", "甲"}, {"MoneyType", "美元"}, {"SumAmount", 2},
                              {"SumHK", 10}, {"SumCessP", 1}, {"SumPrice", 11}}));
    QVERIFY(b.insert("T_IO", {{"ID", 2}, {"CorpCode", "V1"}, {"Vender", "甲"}, {"MoneyType", "人民币"}, {"SumAmount", 1},
                              {"SumHK", 5}, {"SumCessP", 0}, {"SumPrice", 5}}));
    QVERIFY(b.insert("T_IO", {{"ID", 3}, {"CorpCode", "V2"}, {"Vender", "乙"}, {"MoneyType", "日元"}, {"SumAmount", 3},
                              {"SumHK", 100}, {"SumCessP", 0}}));  // SumPrice empty: counts 0
    auto rows = b.db().OpenRecordset(QStringLiteral("Select * From T_IO Order By ID"));
    QVERIFY(rows);
    // Returns the rate and writes the base money through the reference. 美元 converts to 人民币 at 7;
    // any other money is its own base at 1, so 日元 stays out of the 人民币 sums.
    const mdlRpt::MoneyRate rate = [](const QString& money, QString& base) {
      if (money == QStringLiteral("美元")) {
        base = QStringLiteral("人民币");
        return Decimal(7);
      }
      base = money;
      return Decimal(1);
    };
    const ResultTable t = mdlRpt::AnlyIOMoneyType(1, *rows, rate);
    // Both moneys of V1 end in 人民币 and merge into one row; V2 keeps a row of its own.
    QCOMPARE(t.Rows(), 2);
    QCOMPARE(t.Get(0, "MoneyType").toString(), QStringLiteral("人民币"));
    // 2 × 7 + 1 = 15; likewise 10 × 7 + 5 = 75 and 11 × 7 + 5 = 82 below.
    QCOMPARE(Decimal::FromVariant(t.Get(0, "SumAmountEx")), Decimal(15));
    QCOMPARE(Decimal::FromVariant(t.Get(0, "SumHKEx")), Decimal(75));
    QCOMPARE(Decimal::FromVariant(t.Get(0, "SumPriceEx")), Decimal(82));
    QCOMPARE(t.Get(1, "Vender").toString(), QStringLiteral("乙"));
    QCOMPARE(Decimal::FromVariant(t.Get(1, "SumPriceEx")), Decimal());
    // Side 1 works by Vender, so the result must not carry a Customer column.
    QVERIFY(t.ColumnIndex(QStringLiteral("Customer")) < 0);
  }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in a .cpp; without
// it the meta-object code is missing at link time.
TV_TEST_GUILESS_MAIN(TestPartnerMoney)
#include "tst_partnermoney.moc"
