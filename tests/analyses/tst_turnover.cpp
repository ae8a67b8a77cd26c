// Goods turnover on both engines: the stock structure of a year, prices,
// purchases against sales and a period against the one before, over a few
// bills whose figures are worked out by hand below.

#include <memory>

#include <QtTest>

#include "analyses/mdlRptTurnover.h"
#include "core/db/Recordset.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace turnovertest {

struct TurnLine {
  int type;
  QDate day;
  const char* code;
  const char* unit;
  int io;
  int amount;
  QVariant sumP;
  QVariant price = {};
  int cost = 0;
  const char* partner = "";
  const char* batch = "";
};

class TurnBooks {
 public:
  explicit TurnBooks(int engine) { ok_ = books_.open(engine) && fill(); }
  bool ok() const { return ok_; }
  core::DbTool& db() { return books_.db(); }
  QString error() const { return books_.error(); }

 private:
  bool line(const TurnLine& l) {
    const int id = ++ids_;
    const QString code = QStringLiteral("T%1").arg(id);
    const bool buy = l.type < 40;
    return books_.insert("JXC_IOCK", {{"ID", id}, {"Code", code}, {"OrderType", l.type}, {"FlagE", 0},
                                      {buy ? "Vender" : "Customer", QString::fromUtf8(l.partner)},
                                      {"BillDate", QDateTime(l.day, QTime(10, 0))}}) &&
           books_.insert("JXC_IOCKCJB", {{"ID", id}, {"BillCode", code}, {"CLCode", QString::fromUtf8(l.code)},
                                         {"CLName", "货"}, {"Unit", QString::fromUtf8(l.unit)}, {"XHType", ""},
                                         {"CKName", "主仓"}, {"IOType", l.io}, {"Amount", l.amount}, {"SumP", l.sumP},
                                         {"Price", l.price}, {"CostPrice", l.cost}, {"PiHao", QString::fromUtf8(l.batch)},
                                         {"EditFlag", 0}});
  }
  bool fill() {
    const QVariant none(QMetaType::fromType<int>());
    const auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    return  // Stock structure, 2026: 0501 10 in (20), 4 out (12); 0601 10 in (30); 2025 not counted.
        line({31, d(2026, 3, 1), "0501", "瓶", 1, 10, 20}) && line({41, d(2026, 3, 2), "0501", "瓶", -1, 4, 12}) &&
        line({31, d(2026, 3, 3), "0601", "瓶", 1, 10, 30}) && line({31, d(2025, 3, 3), "0501", "瓶", 1, 100, 100}) &&
        // Prices in April: 0701 瓶 at 10 × 1 (甲) and 20 × 99 (乙); 0701 箱 at 20 (丁); a return at 5.
        line({31, d(2026, 4, 1), "0701", "瓶", 1, 1, 10, 10, 0, "甲"}) &&
        line({31, d(2026, 4, 2), "0701", "瓶", 1, 99, 1980, 20, 0, "乙"}) &&
        line({31, d(2026, 4, 3), "0701", "箱", 1, 1, 20, 20, 0, "丁"}) &&
        line({33, d(2026, 4, 4), "0701", "瓶", -1, 1, 5, 5, 0, "甲"}) &&
        // Two batches of 0801 in May: 5 of P1 and 3 of P2 at cost 2; 2 of P1 sold at 5.
        line({31, d(2026, 5, 1), "0801", "个", 1, 5, 10, 2, 2, "", "P1"}) &&
        line({31, d(2026, 5, 2), "0801", "个", 1, 3, 6, 2, 2, "", "P2"}) &&
        line({41, d(2026, 5, 3), "0801", "个", -1, 2, 10, 5, 2, "", "P1"}) &&
        // Sales of 0901: December 2025 4, January 6, February 40 (80), March 50 (100);
        // 0901 箱 2 in March; 0902 5 given away in February, 6 sold in March (10).
        line({41, d(2025, 12, 10), "0901", "瓶", -1, 4, 8}) && line({41, d(2026, 1, 10), "0901", "瓶", -1, 6, 12}) &&
        line({41, d(2026, 2, 10), "0901", "瓶", -1, 40, 80}) && line({41, d(2026, 3, 10), "0901", "瓶", -1, 50, 100}) &&
        line({41, d(2026, 3, 11), "0901", "箱", -1, 2, 48}) && line({41, d(2026, 2, 12), "0902", "瓶", -1, 5, 0}) &&
        line({41, d(2026, 3, 12), "0902", "瓶", -1, 6, 10});
  }
  reportstest::Books books_;
  bool ok_ = false;
  int ids_ = 0;
};

// The rows of a result as "key|key…" → a copy of the named figures.
QHash<QString, QHash<QString, Decimal>> Figures(core::Recordset& rs, const QStringList& keys, const QStringList& names) {
  QHash<QString, QHash<QString, Decimal>> out;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    QStringList k;
    for (const QString& key : keys) k << rs.Text(key);
    QHash<QString, Decimal>& row = out[k.join('|')];
    for (const QString& n : names) row.insert(n, rs.Dec(n));
  }
  return out;
}

}  // namespace turnovertest

class TestTurnover : public QObject {
  Q_OBJECT

  std::unique_ptr<turnovertest::TurnBooks> books_[2];
  turnovertest::TurnBooks* booksOf(int engine) {
    auto& b = books_[engine];
    if (!b) b = std::make_unique<turnovertest::TurnBooks>(engine);
    return b->ok() ? b.get() : nullptr;
  }

 private slots:
  void cleanupTestCase() {
    for (auto& b : books_) b.reset();
  }

  // The totals spanned all years: the shares are of the chosen year.
  void structureTotalsTakeTheChosenYear_data() { testsupport::AddEngineRows(); }
  void structureTotalsTakeTheChosenYear() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    turnovertest::TurnBooks* b = booksOf(engine);
    QVERIFY2(b, books_[engine] ? qPrintable(books_[engine]->error()) : "");
    namespace a = analyses::mdlRpt;
    const a::AnlyResult r = a::AnlyCKKCJG(b->db(), 2026, a::GroupFieldList(false, false));
    QVERIFY2(r.ok, qPrintable(r.error));
    const auto f = turnovertest::Figures(*r.rows, {"CLCode", "Unit"}, {"SumAmount", "SumPrice", "PerAmount", "PerPrice"});
    // The year's net quantity over every goods of the set, 2025 left out:
    // 0501 6, 0601 10, 0701 100, 0801 6, 0901 -96 and -2, 0902 -11.
    const Decimal ta = Decimal(6 + 10 + (1 + 99 + 1 - 1) + (5 + 3 - 2) + (-6 - 40 - 50) - 2 + (-5 - 6));
    QCOMPARE(ta, Decimal(13));
    QCOMPARE(f["0501|瓶"]["SumAmount"], Decimal(6));
    QCOMPARE(f["0501|瓶"]["SumPrice"], Decimal(8));
    QCOMPARE(f["0501|瓶"]["PerAmount"].round(4), (Decimal(600) / ta).round(4));
    Decimal shares;
    for (const auto& row : f) shares += row["PerAmount"];
    QCOMPARE(shares.round(2), Decimal(100));
  }

  // Extremes were matched by the goods code alone: the 箱 line at 20 became a
  // partner of the 瓶 row's highest price. Each group finds its own.
  void pricesMatchExtremesInTheirGroup_data() { testsupport::AddEngineRows(); }
  void pricesMatchExtremesInTheirGroup() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    turnovertest::TurnBooks* b = booksOf(engine);
    QVERIFY(b);
    namespace a = analyses::mdlRpt;
    const a::AnlyResult r = a::AnlyIOPrice(b->db(), 1, QDate(2026, 4, 1).startOfDay(), QDateTime(QDate(2026, 4, 30), QTime(23, 59, 59)),
                                           a::GroupFieldList(false, false));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows->RecordCount(), 2);
    r.rows->MoveFirst();
    QCOMPARE(r.rows->Text("Unit"), QStringLiteral("瓶"));
    QCOMPARE(r.rows->Dec("maxprice"), Decimal(20));
    QCOMPARE(r.rows->Dec("minprice"), Decimal(10));
    QCOMPARE(r.rows->Dec("avgprice"), Decimal(15));
    QCOMPARE(r.rows->Text("MaxVender"), QStringLiteral("乙"));
    QCOMPARE(r.rows->Text("MinVender"), QStringLiteral("甲"));
    r.rows->MoveNext();
    QCOMPARE(r.rows->Text("Unit"), QStringLiteral("箱"));
    QCOMPARE(r.rows->Text("MaxVender"), QStringLiteral("丁"));
  }

  // With two batches the purchases failed, and a sale updated every row of
  // its goods: each batch is a row of its own.
  void purchaseSalesStockKeysEachBatch_data() { testsupport::AddEngineRows(); }
  void purchaseSalesStockKeysEachBatch() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    turnovertest::TurnBooks* b = booksOf(engine);
    QVERIFY(b);
    namespace a = analyses::mdlRpt;
    const a::AnlyResult r = a::AnlyPurchaseSaleStock(b->db(), QDate(2026, 5, 1).startOfDay(),
                                                     QDateTime(QDate(2026, 5, 31), QTime(23, 59, 59)),
                                                     {QStringLiteral(" and CLCode = ?"), {QStringLiteral("0801")}},
                                                     a::GroupFieldList(false, true));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows->RecordCount(), 2);
    const auto f = turnovertest::Figures(*r.rows, {"PiHao"},
                                         {"QCAmount", "QCSumPrice", "QMAmount", "QMSumPrice", "BQAmount", "BQCusVal1", "BQCusVal2"});
    QCOMPARE(f["P1"]["QCAmount"], Decimal(5));
    QCOMPARE(f["P1"]["QCSumPrice"], Decimal(10));
    QCOMPARE(f["P1"]["QMAmount"], Decimal(2));
    QCOMPARE(f["P1"]["QMSumPrice"], Decimal(10));
    QCOMPARE(f["P1"]["BQAmount"], Decimal(-3));
    QCOMPARE(f["P1"]["BQCusVal1"], Decimal::FromVariant(QStringLiteral("0.4")));
    QCOMPARE(f["P1"]["BQCusVal2"], Decimal(0));
    QCOMPARE(f["P2"]["QCAmount"], Decimal(3));
    QCOMPARE(f["P2"]["QMAmount"], Decimal(0));
    QCOMPARE(f["P2"]["BQCusVal1"], Decimal(0));
  }

  // Two units of one code failed the run, one previous figure 0 left the
  // other percentage 0, and January did nothing: each is mended here.
  void periodComparison_data() {
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("quarter");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("expected");  // PreAmount, SumAmount, IncAmount, PerAmount, PerSumPrice
    for (int engine : {0, 1}) {
      const char* e = engine ? "pg " : "sqlite ";
      QTest::newRow(qPrintable(QString(e) + "march")) << engine << false << 3 << "0901|瓶" << QStringList{"40", "50", "10", "25", "25"};
      QTest::newRow(qPrintable(QString(e) + "new unit")) << engine << false << 3 << "0901|箱" << QStringList{"0", "2", "2", "100", "100"};
      QTest::newRow(qPrintable(QString(e) + "given away")) << engine << false << 3 << "0902|瓶" << QStringList{"5", "6", "1", "20", "100"};
      QTest::newRow(qPrintable(QString(e) + "january")) << engine << false << 1 << "0901|瓶" << QStringList{"4", "6", "2", "50", "50"};
      QTest::newRow(qPrintable(QString(e) + "first quarter")) << engine << true << 1 << "0901|瓶" << QStringList{"4", "96", "92", "2300", "2300"};
    }
  }
  void periodComparison() {
    QFETCH(int, engine);
    QFETCH(bool, quarter);
    QFETCH(int, number);
    QFETCH(QString, row);
    QFETCH(QStringList, expected);
    if (engine == 1) TV_REQUIRE_PG();
    turnovertest::TurnBooks* b = booksOf(engine);
    QVERIFY(b);
    namespace a = analyses::mdlRpt;
    const a::AnlyResult r = a::AnlyIOAmountByPeriod(b->db(), -1, 2026, {quarter, number}, a::GroupFieldList(false, false));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QStringList names{"PreAmount", "SumAmount", "IncAmount", "PerAmount", "PerSumPrice"};
    const auto f = turnovertest::Figures(*r.rows, {"CLCode", "Unit"}, names);
    QVERIFY2(f.contains(row), qPrintable(QStringList(f.keys()).join(',')));
    for (int i = 0; i < names.size(); ++i)
      QCOMPARE(f[row][names[i]].round(4), Decimal::FromVariant(expected[i]));
  }

  void periodComparisonWithoutAPeriodIsTold() {
    turnovertest::TurnBooks* b = booksOf(0);
    QVERIFY(b);
    namespace a = analyses::mdlRpt;
    const a::AnlyResult r = a::AnlyIOAmountByPeriod(b->db(), -1, 2026, {false, 0}, a::GroupFieldList(false, false));
    QVERIFY(!r.ok);
    QCOMPARE(r.error, a::kChoosePeriod);
    QVERIFY(!a::AnlyIOAmountByPeriod(b->db(), -1, 2026, {true, 5}, a::GroupFieldList(false, false)).ok);
  }
};

TV_TEST_GUILESS_MAIN(TestTurnover)
#include "tst_turnover.moc"
