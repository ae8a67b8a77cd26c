// The front desk's money: item and payment-mode ranking, the room revenue
// detail (new and continuing stays, goods) and the year against the year before.

#include <QtTest>

#include "analyses/mdlRptHotelSales.h"
#include "core/db/Recordset.h"
#include "analyses/helpers/AnalysesTest.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace analyses;
using analysestest::Row;
using reportstest::DT;
using core::Decimal;

namespace {

// Checks the hotel analyses on rows that each test writes for itself: Bill adds a stay and Line a
// charge on it, tied only by the BillCode made from the bill's number. Tests that need data open
// their own database, so IDs start at 1 again and nothing carries over from one engine to the
// next. A stay still running has no EndDate and the state 正在消费, and several figures below hang on
// that difference. The checkout rule is tested on plain text, without a database.
bool Bill(reportstest::Books& b, int id, const char* billDate, const QVariant& endDate, const char* state = "已经离店") {
  return b.insert("Hotel_BKKD", {{"ID", id}, {"BillCode", QStringLiteral("B%1").arg(id)}, {"Code", QStringLiteral("80%1").arg(id)},
                                 {"BillDate", DT(billDate)}, {"EndDate", endDate}, {"RZState", state},
                                 {"Customer", QStringLiteral("客%1").arg(id)}});
}

// The bill need not exist: the year test writes lines for B1 without any stay. The sum is given
// and not worked out from amount and price, so a discount is the gap between them, as in 2 x 10 =
// 20 charged at 18.
bool Line(reportstest::Books& b, int id, int bill, const char* name, int isRoom, const char* amount, const char* origin,
          const char* sum, const char* xfDate) {
  return b.insert("Hotel_XFMX", {{"ID", id}, {"BillCode", QStringLiteral("B%1").arg(bill)}, {"CLName", name}, {"IsRoom", isRoom},
                                 {"Amount", testsupport::V(amount)}, {"OriginPrice", testsupport::V(origin)},
                                 {"SumP", testsupport::V(sum)}, {"XFDate", DT(xfDate)}});
}


}  // namespace

class TestHotelSales : public QObject {
  Q_OBJECT

 private slots:
  void ranking_data() { testsupport::AddEngineRows(); }
  void ranking() {
    REPORTS_OPEN(b);
    // The items go by the end of the stay and not by the dates of its lines: the lines are of 9
    // March, a day before the period, and count because the bill ended on the 10th. Bill 2 has no
    // end, so its beer stays out.
    QVERIFY(Bill(b, 1, "2026-03-09 10:00:00", DT("2026-03-10 10:00:00")));
    QVERIFY(Bill(b, 2, "2026-03-10 10:00:00", QVariant(), "正在消费"));
    QVERIFY(Line(b, 1, 1, "啤酒", 0, "2", "10", "18", "2026-03-09 20:00:00"));
    QVERIFY(Line(b, 2, 1, "啤酒", 0, "1", "10", "10", "2026-03-09 21:00:00"));
    QVERIFY(Line(b, 3, 1, "搓背", 0, "1", "50", "40", "2026-03-09 22:00:00"));
    QVERIFY(Line(b, 4, 2, "啤酒", 0, "5", "10", "50", "2026-03-10 20:00:00"));  // an open bill
    QVERIFY(b.insert("Hotel_SFB", {{"ID", 1}, {"SKMode", "现金"}, {"TotalSumHK", 100}, {"TotalPrice", 90}, {"JSState", "已结"},
                                   {"BillDate", DT("2026-03-10 10:00:00")}}));
    QVERIFY(b.insert("Hotel_SFB", {{"ID", 2}, {"SKMode", "会员卡"}, {"TotalSumHK", 500}, {"TotalPrice", 450},
                                   {"JSState", "已结"}, {"BillDate", DT("2026-03-10 11:00:00")}}));
    QVERIFY(b.insert("Hotel_SFB", {{"ID", 3}, {"SKMode", "现金"}, {"TotalSumHK", 70}, {"TotalPrice", 70}, {"JSState", "退单"},
                                   {"BillDate", DT("2026-03-10 12:00:00")}}));
    // A mode whose list totals are missing counted as an error that ended the run.
    QVERIFY(b.insert("Hotel_SFB", {{"ID", 4}, {"SKMode", "挂账"}, {"TotalPrice", 30}, {"JSState", "已结"},
                                   {"BillDate", DT("2026-03-10 13:00:00")}}));
    // A column left out of the insert takes its default if it has one; the update makes sure that
    // it is Null.
    QVERIFY(b.exec(QStringLiteral("Update Hotel_SFB Set TotalSumHK=Null Where ID=4")));
    const mdlRpt::Ranking r = mdlRpt::AnlyHotelPHB(b.db(), DT("2026-03-10 00:00:00"), DT("2026-03-10 23:59:59"), {},
                                                   QStringLiteral(" Order By SumPrice Desc"));
    QVERIFY2(r.ok, qPrintable(r.error));
    const int beer = Row(r.items, QStringLiteral("啤酒"));
    // Counts lines and not bottles: amounts of 2 and 1 on two lines give 2.
    QCOMPARE(r.items.Get(beer, "SumCount").toInt(), 2);
    QCOMPARE(Decimal::FromVariant(r.items.Get(beer, "SumJZ")), Decimal(30));
    // The list price comes to 2 x 10 + 1 x 10 = 30 and the charge to 18 + 10 = 28, which leaves 2
    // as the discount.
    QCOMPARE(Decimal::FromVariant(r.items.Get(beer, "SumYHMoney")), Decimal(2));
    // Ranked by amount charged, the total last.
    QCOMPARE(r.modes.Get(0, "Name").toString(), QStringLiteral("会员卡"));
    QCOMPARE(r.modes.Get(1, "Name").toString(), QStringLiteral("现金"));
    QCOMPARE(r.modes.Get(2, "Name").toString(), QStringLiteral("挂账"));
    // The missing list total counts as 0, so the discount is 0 - 30 = -30.
    QCOMPARE(Decimal::FromVariant(r.modes.Get(2, "SumYHMoney")), Decimal(-30));
    QCOMPARE(r.modes.Get(3, "Name").toString(), QStringLiteral("合计"));
    QCOMPARE(r.modes.Get(3, "SumCount").toInt(), 3);
    // 450 + 90 + 30 = 570 over three payments; the 70 in state 退单 is in neither the sum nor the
    // count.
    QCOMPARE(Decimal::FromVariant(r.modes.Get(3, "SumPrice")), Decimal(570));
    // No payment at all: the total alone, all zero.
    const mdlRpt::Ranking none = mdlRpt::AnlyHotelPHB(b.db(), DT("2025-01-01 00:00:00"), DT("2025-01-01 23:59:59"), {}, {});
    QVERIFY(none.ok);
    QCOMPARE(none.modes.Rows(), 1);
    QCOMPARE(Decimal::FromVariant(none.modes.Get(0, "SumJZ")), Decimal());
  }

  void incomeDetail_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("ended");
    QTest::addColumn<bool>("continuing");
    // Checkout at 11:00 with 15 minutes of grace puts the limit at 11:15, and that minute already
    // belongs to the continuing side. The pair of rows around it runs on each engine.
    for (int e : {0, 1}) {
      const QString n = e ? QStringLiteral("pg ") : QStringLiteral("sqlite ");
      QTest::newRow(qPrintable(n + "11:14 is not continuing")) << e << "2026-03-10 11:14:00" << false;
      QTest::newRow(qPrintable(n + "11:15 is continuing")) << e << "2026-03-10 11:15:00" << true;
    }
  }
  void incomeDetail() {
    QFETCH(int, engine);
    QFETCH(QString, ended);
    QFETCH(bool, continuing);
    if (engine == 1) TV_REQUIRE_PG();
    reportstest::Books b;
    QVERIFY(b.open(engine));
    // The one stay whose fate depends on the data row: it began before the period and ended on its
    // day, so only the time of leaving decides whether its 400 is listed.
    QVERIFY(Bill(b, 1, "2026-03-08 15:00:00", QDateTime::fromString(ended, QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    QVERIFY(Bill(b, 2, "2026-03-10 16:00:00", QVariant(), "正在消费"));
    QVERIFY(Bill(b, 3, "2026-03-01 16:00:00", QVariant(), "正在消费"));
    QVERIFY(Line(b, 1, 1, "标准间", 1, "2", "200", "400", "2026-03-08 15:00:00"));
    QVERIFY(Line(b, 2, 2, "标准间", 1, "1", "200", "200", "2026-03-10 16:00:00"));
    // This stay is still open from before the period, so its whole 1800 counts as continuing
    // although the line is dated 1 March.
    QVERIFY(Line(b, 3, 3, "标准间", 1, "9", "200", "1800", "2026-03-01 16:00:00"));
    // Goods go by the date of the line itself: of the same stay, the beer of the 10th counts and
    // that of the 11th does not.
    QVERIFY(Line(b, 4, 3, "啤酒", 0, "2", "10", "20", "2026-03-10 18:00:00"));
    QVERIFY(Line(b, 5, 3, "啤酒", 0, "1", "10", "10", "2026-03-11 18:00:00"));  // after the period
    QString error;
    const auto rs = mdlRpt::AnlyHotelIncomeDetail(b.db(), DT("2026-03-10 00:00:00"), DT("2026-03-10 23:59:59"),
                                                  {QTime(11, 0), 15}, QString(), QStringLiteral("MemoF"), &error);
    QVERIFY2(rs, qPrintable(error));
    QStringList rows;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      rows << rs->Text(QStringLiteral("MemoF")) + ':' + rs->Text(QStringLiteral("BillCode")) + ':' +
                  rs->Dec(QStringLiteral("SumPrice")).toString();
    // Written in the order the sort below produces: 商, 新 and 续 rise by character code, and B1
    // comes before B3, which is why the optional row is added ahead of the last one.
    QStringList expected{QStringLiteral("商品消费:B3:20"), QStringLiteral("新开房:B2:200")};
    if (continuing) expected << QStringLiteral("续住房:B1:400");
    expected << QStringLiteral("续住房:B3:1800");
    // Ordered by the subtotal column, so each kind is one run of rows.
    QStringList sorted = rows;
    // Sorts a copy, because the check of the runs below needs the rows in the order they were
    // delivered.
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(sorted, expected);
    QStringList kinds;
    for (const QString& r : rows) kinds << r.section(':', 0, 0);
    QStringList runs = kinds;
    // unique drops only equal neighbours. Rows of one kind standing together leave one entry per
    // kind; 续住房, 新开房, 续住房 would leave three entries for two kinds and fail the comparison.
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
    QCOMPARE(runs.size(), QSet<QString>(kinds.begin(), kinds.end()).size());
  }

  void yearAgainstTheYearBefore_data() { testsupport::AddEngineRows(); }
  void yearAgainstTheYearBefore() {
    REPORTS_OPEN(b);
    // Four rooms, the number that the occupancy below is divided by.
    for (int i = 1; i <= 4; ++i) QVERIFY(b.insert("Hotel", {{"ID", i}, {"Code", QString::number(i)}}));
    QVERIFY(Line(b, 1, 1, "标准间", 1, "2", "200", "400", "2026-02-10 12:00:00"));
    QVERIFY(Line(b, 2, 1, "标准间", 1, "1", "200", "200", "2026-02-11 12:00:00"));
    QVERIFY(Line(b, 3, 1, "啤酒", 0, "1", "10", "10", "2026-02-11 13:00:00"));
    // Charged 30 at a list price of 10, so the May total shows that the sum of the line is added
    // up and not amount times price.
    QVERIFY(Line(b, 4, 1, "啤酒", 0, "1", "10", "30", "2026-05-01 13:00:00"));
    QVERIFY(Line(b, 5, 1, "标准间", 1, "0", "200", "0", "2025-02-01 12:00:00"));
    QVERIFY(Line(b, 6, 1, "标准间", 1, "1", "200", "100", "2024-02-01 12:00:00"));  // two years back
    QString error;
    // The day given is 10 March, yet all twelve months come back and the line of May is counted.
    const ResultTable t = mdlRpt::AnlyHotelYear(b.db(), QDate(2026, 3, 10), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(t.Rows(), 12);
    // Rows count from 0 and months from 1, so row 1 is February.
    QCOMPARE(t.Get(1, "MonthEx").toInt(), 2);
    // Two room lines, although their amounts add up to 3. The mean price does use the amounts: 600
    // / 3 = 200.
    QCOMPARE(t.Get(1, "SumFJS").toInt(), 2);
    // Two room lines over 4 rooms times the 28 days of February 2026. The expected value is left
    // as a division, since 2 / 112 has no short decimal form.
    QCOMPARE(Decimal::FromVariant(t.Get(1, "SumKFL")), Decimal(2) / Decimal(4 * 28));
    QCOMPARE(Decimal::FromVariant(t.Get(1, "SumFJFY")), Decimal(600));
    QCOMPARE(Decimal::FromVariant(t.Get(1, "PerPrice")), Decimal(200));
    // 600 for the rooms plus the beer at 10.
    QCOMPARE(Decimal::FromVariant(t.Get(1, "SumPrice")), Decimal(610));
    // A month ahead: no rooms, its other lines.
    QCOMPARE(t.Get(4, "SumFJS").toInt(), 0);
    QCOMPARE(Decimal::FromVariant(t.Get(4, "SumPrice")), Decimal(30));
    // Last year's February: quantities summing to 0 divide by 1.
    QCOMPARE(t.Get(1, "SumFJSPre").toInt(), 1);
    // 0 / 1 = 0. If the line of 2024 slipped in, the amounts would sum to 1 and the mean would be
    // 100.
    QCOMPARE(Decimal::FromVariant(t.Get(1, "PerPricePre")), Decimal());
    QCOMPARE(Decimal::FromVariant(t.Get(0, "SumPricePre")), Decimal());
  }

  void checkoutRuleFromTheParameters_data() {
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("grace");
    QTest::addColumn<QTime>("checkout");
    QTest::addColumn<int>("minutes");
    QTest::newRow("as stored") << "11:00" << "15" << QTime(11, 0) << 15;
    // Seconds may follow the time, and blanks around the number are ignored.
    QTest::newRow("one-digit hour, seconds") << "9:30:00" << " 30 " << QTime(9, 30) << 30;
    // Unreadable text is no error: the time becomes an invalid QTime and the grace 0 minutes, the
    // same as for empty parameters.
    QTest::newRow("no time, no number") << "25:00" << "x" << QTime() << 0;
    QTest::newRow("empty") << "" << "" << QTime() << 0;
  }
  void checkoutRuleFromTheParameters() {
    QFETCH(QString, time);
    QFETCH(QString, grace);
    const mdlRpt::CheckoutRule r = mdlRpt::CheckoutRuleOf(time, grace);
    // QTEST takes the expected value from the named column itself, so only the two inputs are
    // fetched above.
    QTEST(r.checkout, "checkout");
    QTEST(r.graceMinutes, "minutes");
  }
};

TV_TEST_GUILESS_MAIN(TestHotelSales)
#include "tst_hotelsales.moc"
