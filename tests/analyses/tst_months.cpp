// The month analyses of one year on both engines: stock by month, purchases
// and sales by month, and the sales of the year with their gain, over a few
// bills whose figures are worked out by hand below.

#include <memory>

#include <QtTest>

#include "analyses/mdlRptMonths.h"
#include "core/db/Recordset.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace monthstest {

struct MonthLine {
  int type;
  int month;
  const char* unit;
  int io;
  int amount;
  QVariant sumP;
  int cjPrice = 0;
  int cost = 0;
  int cess = 0;
};

class MonthBooks {
 public:
  explicit MonthBooks(int engine) { ok_ = books_.open(engine) && fill(); }
  bool ok() const { return ok_; }
  core::DbTool& db() { return books_.db(); }
  QString error() const { return books_.error(); }

 private:
  bool line(const MonthLine& l, int year = 2026, int flagE = 0) {
    const int id = ++ids_;
    const QString code = QStringLiteral("M%1").arg(id);
    return books_.insert("JXC_IOCK", {{"ID", id}, {"Code", code}, {"OrderType", l.type}, {"FlagE", flagE},
                                      {"BillDate", QDateTime(QDate(year, l.month, 15), QTime(10, 0))}}) &&
           books_.insert("JXC_IOCKCJB", {{"ID", id}, {"BillCode", code}, {"CLCode", "0501"}, {"CLName", "可乐"},
                                         {"Unit", QString::fromUtf8(l.unit)}, {"XHType", ""}, {"CKName", "主仓"},
                                         {"IOType", l.io}, {"Amount", l.amount}, {"SumP", l.sumP}, {"CJPrice", l.cjPrice},
                                         {"CostPrice", l.cost}, {"SumCess", l.cess}, {"EditFlag", 0}});
  }
  bool fill() {
    const QVariant none(QMetaType::fromType<int>());
    // Purchases: March 10 瓶 (20), 2 瓶 back (4), 1 箱 (48); May 5 瓶 (10); one of 2025.
    // Sales: March 3 瓶 (15, deal 5, cost 2, tax 1), 1 瓶 back (5); April 2 瓶 (12, deal 6,
    // cost 2); June 1 瓶 without an amount; a void sale in July.
    return line({31, 3, "瓶", 1, 10, 20}) && line({33, 3, "瓶", -1, 2, 4}) && line({31, 3, "箱", 1, 1, 48}) &&
           line({31, 5, "瓶", 1, 5, 10}) && line({31, 5, "瓶", 1, 99, 99}, 2025) &&
           line({41, 3, "瓶", -1, 3, 15, 5, 2, 1}) && line({42, 3, "瓶", 1, 1, 5, 5, 2}) &&
           line({41, 4, "瓶", -1, 2, 12, 6, 2}) && line({48, 6, "瓶", -1, 1, none}) &&
           line({41, 7, "瓶", -1, 100, 100, 1, 1}, 2026, -1);
  }
  reportstest::Books books_;
  bool ok_ = false;
  int ids_ = 0;
};

// The row of a unit in a result ordered by the group.
bool MoveToUnit(core::Recordset& rs, const QString& unit) {
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    if (rs.Text(QStringLiteral("Unit")) == unit) return true;
  return false;
}

}  // namespace monthstest

class TestMonths : public QObject {
  Q_OBJECT

  std::unique_ptr<monthstest::MonthBooks> books_[2];
  monthstest::MonthBooks* booksOf(int engine) {
    auto& b = books_[engine];
    if (!b) b = std::make_unique<monthstest::MonthBooks>(engine);
    return b->ok() ? b.get() : nullptr;
  }

 private slots:
  void cleanupTestCase() {
    for (auto& b : books_) b.reset();
  }

  void readYear_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("year");  // 0: no year
    QTest::newRow("plain") << "2026" << 2026;
    QTest::newRow("blanks") << " 2025 " << 2025;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("words") << "2026 or 1=1" << 0;
    QTest::newRow("zero") << "0" << 0;
  }
  void readYear() {
    QFETCH(QString, text);
    QFETCH(int, year);
    const std::optional<int> y = analyses::mdlRpt::ReadYear(text);
    QCOMPARE(y.value_or(0), year);
  }

  // The last group overwrote a code's cells: each unit keeps its own row.
  void monthsKeyRowsByTheWholeGroup_data() { testsupport::AddEngineRows(); }
  void monthsKeyRowsByTheWholeGroup() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    monthstest::MonthBooks* b = booksOf(engine);
    QVERIFY2(b, books_[engine] ? qPrintable(books_[engine]->error()) : "");
    namespace a = analyses::mdlRpt;
    const QStringList group = a::GroupFieldList(false, false);
    const a::AnlyResult buy = a::AnlyIOAmountByMonth(b->db(), 1, 2026, group);
    QVERIFY2(buy.ok, qPrintable(buy.error));
    QCOMPARE(buy.rows->RecordCount(), 2);
    QVERIFY(monthstest::MoveToUnit(*buy.rows, "瓶"));
    QCOMPARE(buy.rows->Dec("Amount3"), Decimal(8));
    QCOMPARE(buy.rows->Dec("Sum3"), Decimal(16));
    QCOMPARE(buy.rows->Dec("Amount5"), Decimal(5));
    QCOMPARE(buy.rows->Dec("Amount"), Decimal(13));
    QCOMPARE(buy.rows->Dec("TotalPrice"), Decimal(26));
    QVERIFY(monthstest::MoveToUnit(*buy.rows, "箱"));
    QCOMPARE(buy.rows->Dec("Sum3"), Decimal(48));

    // An empty amount counts 0 (it stopped the run); a void bill nowhere.
    const a::AnlyResult sell = a::AnlyIOAmountByMonth(b->db(), -1, 2026, group);
    QVERIFY2(sell.ok, qPrintable(sell.error));
    QCOMPARE(sell.rows->RecordCount(), 1);
    QCOMPARE(sell.rows->Dec("Amount3"), Decimal(2));
    QCOMPARE(sell.rows->Dec("Sum3"), Decimal(10));
    QCOMPARE(sell.rows->Dec("Amount6"), Decimal(1));
    QCOMPARE(sell.rows->Dec("Sum6"), Decimal(0));
    QCOMPARE(sell.rows->Dec("Amount7"), Decimal(0));
    QCOMPARE(sell.rows->Dec("TotalPrice"), Decimal(22));

    // Stock by month: the year's movements up to each month's end.
    const a::AnlyResult stock = a::AnlyCKKCByMonth(b->db(), 2026, group);
    QVERIFY2(stock.ok, qPrintable(stock.error));
    QCOMPARE(stock.rows->RecordCount(), 2);
    QVERIFY(monthstest::MoveToUnit(*stock.rows, "瓶"));
    const int amounts[] = {0, 0, 6, 4, 9, 8, 8, 8, 8, 8, 8, 8};
    const int sums[] = {0, 0, 6, -6, 4, 4, 4, 4, 4, 4, 4, 4};
    for (int m = 1; m <= 12; ++m) {
      QCOMPARE(stock.rows->Dec(QStringLiteral("Amount%1").arg(m)), Decimal(amounts[m - 1]));
      QCOMPARE(stock.rows->Dec(QStringLiteral("Sum%1").arg(m)), Decimal(sums[m - 1]));
    }
    // A year without lines gives no rows.
    const a::AnlyResult none = a::AnlyIOAmountByMonth(b->db(), -1, 2024, group);
    QVERIFY(none.ok);
    QCOMPARE(none.rows->RecordCount(), 0);
  }

  void salesYearGain_data() { testsupport::AddEngineRows(); }
  void salesYearGain() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    monthstest::MonthBooks* b = booksOf(engine);
    QVERIFY(b);
    namespace a = analyses::mdlRpt;
    const a::SalesYear y = a::AnlySalesByMonthInYear(b->db(), 2026);
    QVERIFY2(y.ok, qPrintable(y.error));
    QCOMPARE(y.rows.Rows(), 12);
    auto dec = [&](int month, const char* column) { return Decimal::FromVariant(y.rows.Get(month - 1, column)); };
    QCOMPARE(dec(3, "SumCJPrice"), Decimal(10));
    QCOMPARE(dec(3, "SumPrice"), Decimal(10));
    QCOMPARE(dec(3, "SumCostPrice"), Decimal(4));
    QCOMPARE(dec(3, "SumCessP"), Decimal(1));
    QCOMPARE(dec(3, "SumAmount"), Decimal(2));
    QCOMPARE(dec(3, "SumGain"), Decimal(6));
    QCOMPARE(dec(3, "IncSumGain"), Decimal(6));
    QCOMPARE(dec(3, "PerSumGain"), Decimal(0));  // February gained 0
    QCOMPARE(dec(4, "SumGain"), Decimal(8));
    QCOMPARE(dec(4, "IncSumGain"), Decimal(2));
    QCOMPARE(dec(4, "PerSumGain").round(2), core::Decimal::FromVariant(QStringLiteral("33.33")));
    QCOMPARE(dec(5, "IncSumGain"), Decimal(-8));
    QCOMPARE(dec(5, "PerSumGain"), Decimal(-100));
    QCOMPARE(dec(1, "IncSumGain"), Decimal(0));
    QCOMPARE(dec(7, "SumPrice"), Decimal(0));  // the void sale
    // A year without sales shows twelve zero months.
    const a::SalesYear empty = a::AnlySalesByMonthInYear(b->db(), 2024);
    QVERIFY(empty.ok);
    QCOMPARE(empty.rows.Rows(), 12);
    QCOMPARE(Decimal::FromVariant(empty.rows.Get(11, "SumGain")), Decimal(0));
    QCOMPARE(empty.rows.Get(11, "Month").toInt(), 12);
  }
};

TV_TEST_GUILESS_MAIN(TestMonths)
#include "tst_months.moc"
