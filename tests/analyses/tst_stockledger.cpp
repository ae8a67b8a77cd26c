// The stock analyses on both engines over one small set of bills whose
// figures are worked out by hand below: the stock ledger (all warehouses, by
// warehouse, units merged, by goods group), the stock-take book stock of a
// warehouse and the goods detail ledger with its paging.

#include <memory>

#include <QtTest>

#include "analyses/StockTakeLines.h"
#include "analyses/mdlRptStock.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "grid/GridPager.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
namespace a = analyses::mdlRpt;

namespace stockledgertest {

const QDateTime kStkBegin(QDate(2026, 3, 1), QTime(0, 0));
const QDateTime kStkEnd(QDate(2026, 3, 31), QTime(23, 59, 59));

struct StkLine {
  const char* code;
  const char* unit;
  const char* warehouse;
  int io;
  const char* amount;
  const char* cost;
  const char* xhType = "";
};

class StockBooks {
 public:
  explicit StockBooks(int engine) { ok_ = books_.open(engine) && fill(); }
  bool ok() const { return ok_; }
  QString error() const { return books_.error(); }
  core::DbTool& db() { return books_.db(); }
  reportstest::Books& books() { return books_; }

 private:
  bool bill(int type, const QDateTime& date, const std::vector<StkLine>& lines) {
    const int id = ++bills_;
    const QString code = QStringLiteral("B%1").arg(id);
    if (!books_.insert("JXC_IOCK", {{"ID", id}, {"Code", code}, {"OrderType", type}, {"BillDate", date},
                                    {"OrderCaption", QStringLiteral("单据%1").arg(type)}, {"Customer", "客户甲"}, {"FlagE", 0}}))
      return false;
    for (const StkLine& l : lines) {
      const QVariant xh = *l.xhType == '-' ? QVariant(QMetaType::fromType<QString>()) : QVariant(QString::fromUtf8(l.xhType));
      if (!books_.insert("JXC_IOCKCJB", {{"ID", ++lines_},
                                         {"BillCode", code},
                                         {"CLCode", QString::fromUtf8(l.code)},
                                         {"CLName", QStringLiteral("商品") + QString::fromUtf8(l.code)},
                                         {"Unit", QString::fromUtf8(l.unit)},
                                         {"XHType", xh},
                                         {"CKName", QString::fromUtf8(l.warehouse)},
                                         {"IOType", l.io},
                                         {"Amount", testsupport::V(l.amount)},
                                         {"CostPrice", testsupport::V(l.cost)},
                                         {"Price", testsupport::V(l.cost)},
                                         {"CusVal1", 1},
                                         {"EditFlag", 0}}))
        return false;
    }
    return true;
  }
  static QDateTime at(int month, int day, int hour = 10) { return QDateTime(QDate(2026, month, day), QTime(hour, 0)); }

  bool fill() {
    // 0501 at cost 2: 10 bought before the period; within it 5 bought (at
    // the very begin), 1 returned to the vendor, 3 sold, 1 taken back, 2 moved
    // from 主仓 to 吧台; 100 bought after the period.
    // Goods groups: 0501 is a drink; 0601 too; 0701 has no group row. The
    // goods come first: a line naming goods the catalogue lacks brings a
    // record of its own along.
    return books_.insert("Pub_CJGroup", {{"ID", 7}, {"Code", "01"}, {"Name", "饮料"}}) &&
           books_.insert("Pub_CJB", {{"ID", 1}, {"Code", "0501"}, {"Name", "商品0501"}, {"GroupID", 7}, {"CostPrice", 2},
                                     {"SalePrice", 5}}) &&
           books_.insert("Pub_CJB", {{"ID", 2}, {"Code", "0601"}, {"Name", "商品0601"}, {"GroupID", 7}}) &&
           bill(31, at(2, 1), {{"0501", "瓶", "主仓", 1, "10", "2"}}) &&
           bill(31, kStkBegin, {{"0501", "瓶", "主仓", 1, "5", "2"}}) &&
           bill(33, at(3, 5), {{"0501", "瓶", "主仓", -1, "1", "2"}}) &&
           bill(41, at(3, 10), {{"0501", "瓶", "主仓", -1, "3", "2"}}) &&
           bill(42, at(3, 12), {{"0501", "瓶", "主仓", 1, "1", "2"}}) &&
           bill(57, at(3, 15), {{"0501", "瓶", "主仓", -1, "2", "2"}, {"0501", "瓶", "吧台", 1, "2", "2"}}) &&
           bill(31, at(4, 2), {{"0501", "瓶", "主仓", 1, "100", "2"}}) &&
           // 0601 kept in cartons of 24 and in bottles.
           bill(31, at(2, 2), {{"0601", "箱", "主仓", 1, "2", "48"}, {"0601", "瓶", "主仓", 1, "5", "2"}}) &&
           // 0701 in and out within the period: closing 0.
           bill(31, at(3, 2), {{"0701", "个", "主仓", 1, "1", "3"}}) &&
           bill(41, at(3, 3), {{"0701", "个", "主仓", -1, "1", "3"}}) &&
           // AB01, a code with capitals; its model once empty and once missing.
           bill(31, at(3, 4), {{"AB01", "个", "主仓", 1, "4", "1", ""}, {"AB01", "个", "主仓", 1, "1", "1", "-"}}) &&
           // 0801: 10 before the period, an issue of 3 at cost 2 at the end moment.
           bill(31, at(1, 5), {{"0801", "个", "主仓", 1, "10", "2"}}) &&
           bill(41, kStkEnd, {{"0801", "个", "主仓", -1, "3", "2"}}) &&
           // 0901: untouched stock in two warehouses, moved in 主仓 only.
           bill(31, at(1, 6), {{"0901", "个", "主仓", 1, "4", "1"}, {"0901", "个", "吧台", 1, "6", "1"}}) &&
           bill(41, at(3, 20), {{"0901", "个", "主仓", -1, "1", "1"}}) &&
           // A void bill counts nowhere.
           bill(31, at(3, 21), {{"0501", "瓶", "主仓", 1, "1000", "2"}}) &&
           books_.exec(QStringLiteral("Update JXC_IOCK Set FlagE=-1 Where Code=?"), {QStringLiteral("B%1").arg(bills_)}) &&
           // 0902 in 吧台, sold at the front desk: 1 before now, 1 after.
           bill(31, at(1, 7), {{"0902", "瓶", "吧台", 1, "5", "2"}}) &&
           books_.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "F1"}, {"XFDate", at(3, 20)}, {"CLCode", "0902"},
                                        {"CLName", "商品0902"}, {"Unit", "瓶"}, {"XHType", ""}, {"CKName", "吧台"},
                                        {"Amount", 1}, {"CostPrice", 2}, {"MtlType", 0}}) &&
           books_.insert("Hotel_XFMX", {{"ID", 2}, {"BillCode", "F2"}, {"XFDate", at(4, 20)}, {"CLCode", "0902"},
                                        {"CLName", "商品0902"}, {"Unit", "瓶"}, {"XHType", ""}, {"CKName", "吧台"},
                                        {"Amount", 1}, {"CostPrice", 2}, {"MtlType", 0}});
  }

  reportstest::Books books_;
  bool ok_ = false;
  int bills_ = 0, lines_ = 0;
};

// Rows of a result by the text of their key columns joined with "|".
QHash<QString, int> StkRowsBy(core::Recordset& rs, const QStringList& keys) {
  QHash<QString, int> rows;
  int n = 0;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++n) {
    QStringList parts;
    for (const QString& k : keys) parts << rs.Text(k);
    rows.insert(parts.join('|'), n);
  }
  return rows;
}

Decimal StkAt(core::Recordset& rs, int row, const QString& field) {
  rs.MoveFirst();
  for (int i = 0; i < row; ++i) rs.MoveNext();
  return rs.Dec(field);
}

}  // namespace stockledgertest

using namespace stockledgertest;

class TestStockLedger : public QObject {
  Q_OBJECT

  std::unique_ptr<StockBooks> books_[2];

  StockBooks* booksOf(int engine) {
    auto& b = books_[engine];
    if (!b) b = std::make_unique<StockBooks>(engine);
    return b->ok() ? b.get() : nullptr;
  }

  a::StockLedgerArgs ledgerArgs() const {
    a::StockLedgerArgs args;
    args.begin = kStkBegin;
    args.end = kStkEnd;
    args.groupFields = a::GroupFieldList(false, false);
    return args;
  }

 private slots:
  void initTestCase() { core::gUseYLStockView = 1; }
  void cleanupTestCase() {
    for (auto& b : books_) b.reset();
    core::gUseYLStockView = 0;
  }

  void groupFieldList() {
    QCOMPARE(a::GroupFieldList(false, false), (QStringList{"CLCode", "Unit", "CLName", "XHType"}));
    QCOMPARE(a::GroupFieldList(true, true), (QStringList{"CLCode", "Unit", "CLName", "XHType", "Color", "SizeEx", "PiHao"}));
  }

  // In and out by the movement classes, transfers only by warehouse, a
  // movement at the begin in the period, a void bill nowhere.
  void ledgerOfOneGoods_data() { testsupport::AddEngineRows(); }
  void ledgerOfOneGoods() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY2(b, books_[engine] ? qPrintable(books_[engine]->error()) : "");
    a::StockLedgerArgs args = ledgerArgs();
    args.cond = {QStringLiteral(" and CLCode = ?"), {QStringLiteral("0501")}};
    const a::AnlyResult r = a::AnlyCKCJB(b->db(), args);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows->RecordCount(), 1);
    const QStringList columns{"QCAmount", "BQAmountIn", "BQAmountOut", "BQAmount", "QMAmount"};
    const QList<Decimal> expected{Decimal(10), Decimal(4), Decimal(2), Decimal(2), Decimal(12)};
    for (int i = 0; i < columns.size(); ++i) {
      QCOMPARE(r.rows->Dec(columns[i]), expected[i]);
      // Values at cost 2.
      QCOMPARE(r.rows->Dec(QString(columns[i]).replace("Amount", "SumPrice")), expected[i] * Decimal(2));
    }
    QCOMPARE(r.rows->Dec("QMCusVal1"), Decimal(12));

    args.byWarehouse = true;
    const a::AnlyResult w = a::AnlyCKCJB(b->db(), args);
    QVERIFY2(w.ok, qPrintable(w.error));
    QCOMPARE(w.rows->RecordCount(), 2);
    const QHash<QString, int> rows = StkRowsBy(*w.rows, {"CKName"});
    QCOMPARE(StkAt(*w.rows, rows["主仓"], "QCAmount"), Decimal(10));
    QCOMPARE(StkAt(*w.rows, rows["主仓"], "BQAmountIn"), Decimal(4));
    QCOMPARE(StkAt(*w.rows, rows["主仓"], "BQAmountOut"), Decimal(4));
    QCOMPARE(StkAt(*w.rows, rows["主仓"], "QMAmount"), Decimal(10));
    QCOMPARE(StkAt(*w.rows, rows["吧台"], "BQAmountIn"), Decimal(2));
    QCOMPARE(StkAt(*w.rows, rows["吧台"], "BQAmountOut"), Decimal(0));
    QCOMPARE(StkAt(*w.rows, rows["吧台"], "QMAmount"), Decimal(2));
    // A front-desk sale leaves its warehouse within the period.
    args.cond.params = {QStringLiteral("0902")};
    const a::AnlyResult desk = a::AnlyCKCJB(b->db(), args);
    QVERIFY(desk.ok);
    QCOMPARE(desk.rows->Dec("BQAmountOut"), Decimal(1));
    QCOMPARE(desk.rows->Dec("QMAmount"), Decimal(4));
  }

  // The condition was lower-cased and spliced in: 'AB01' found nothing on
  // PostgreSQL. It keeps its case and its value is bound.
  void conditionKeepsItsCaseAndBindsItsValues_data() { testsupport::AddEngineRows(); }
  void conditionKeepsItsCaseAndBindsItsValues() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    a::StockLedgerArgs args = ledgerArgs();
    args.cond = {QStringLiteral("And CLCode = ? And CKName <> ?"), {QStringLiteral("AB01"), QStringLiteral("O'Neil")}};
    const a::AnlyResult r = a::AnlyCKCJB(b->db(), args);
    QVERIFY2(r.ok, qPrintable(r.error));
    // An empty model and a missing one are one key.
    QCOMPARE(r.rows->RecordCount(), 1);
    QCOMPARE(r.rows->Text("CLCode"), QStringLiteral("AB01"));
    QCOMPARE(r.rows->Dec("QMAmount"), Decimal(5));
  }

  void hideZeroClosingAndGroupForms_data() { testsupport::AddEngineRows(); }
  void hideZeroClosingAndGroupForms() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    a::StockLedgerArgs args = ledgerArgs();
    a::AnlyResult all = a::AnlyCKCJB(b->db(), args);
    QVERIFY2(all.ok, qPrintable(all.error));
    QVERIFY(StkRowsBy(*all.rows, {"CLCode"}).contains("0701"));
    // Rows come ordered by goods code, so subtotals gather whole groups.
    QStringList codes;
    for (all.rows->MoveFirst(); !all.rows->Eof(); all.rows->MoveNext()) codes << all.rows->Text("CLCode");
    QStringList sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(codes, sorted);
    args.hideZeroClosing = true;
    const a::AnlyResult hidden = a::AnlyCKCJB(b->db(), args);
    QVERIFY(hidden.ok);
    QVERIFY(!StkRowsBy(*hidden.rows, {"CLCode"}).contains("0701"));
    QCOMPARE(hidden.rows->RecordCount(), all.rows->RecordCount() - 1);

    args.hideZeroClosing = false;
    args.groupForm = 1;
    const a::AnlyResult withGroup = a::AnlyCKCJB(b->db(), args);
    QVERIFY2(withGroup.ok, qPrintable(withGroup.error));
    const QHash<QString, int> g = StkRowsBy(*withGroup.rows, {"CLCode"});
    withGroup.rows->MoveFirst();
    for (int i = 0; i < g["0501"]; ++i) withGroup.rows->MoveNext();
    QCOMPARE(withGroup.rows->Text("GroupName"), QStringLiteral("饮料"));
    QCOMPARE(withGroup.rows->Dec("SalePrice"), Decimal(5));

    args.groupForm = 2;
    const a::AnlyResult groups = a::AnlyCKCJB(b->db(), args);
    QVERIFY2(groups.ok, qPrintable(groups.error));
    const QHash<QString, int> byGroup = StkRowsBy(*groups.rows, {"GroupName"});
    QCOMPARE(byGroup.size(), 2);  // 饮料, and the goods without a group
    // 0501 closes at 12, 0601 at 2 + 5 in its two units (not merged here).
    QCOMPARE(StkAt(*groups.rows, byGroup["饮料"], "SumQMAmount"), Decimal(19));
    QCOMPARE(StkAt(*groups.rows, byGroup["饮料"], "SumQCSumPrice"), Decimal(20 + 96 + 10));
  }

  void unitMerge_data() { testsupport::AddEngineRows(); }
  void unitMerge() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    a::StockLedgerArgs args = ledgerArgs();
    args.cond = {QStringLiteral(" and CLCode = ?"), {QStringLiteral("0601")}};
    args.unitMerge = true;
    const a::AnlyResult r = a::AnlyCKCJB(b->db(), args);
    QVERIFY2(r.ok, qPrintable(r.error));
    // 2 箱 of 24 and 5 瓶 meet as 53 瓶; values are plain sums.
    QCOMPARE(r.rows->RecordCount(), 1);
    QCOMPARE(r.rows->Text("Unit"), QStringLiteral("瓶"));
    QCOMPARE(r.rows->Dec("SumQCAmount"), Decimal(53));
    QCOMPARE(r.rows->Dec("SumQMAmount"), Decimal(53));
    QCOMPARE(r.rows->Dec("SumQMSumPrice"), Decimal(106));
  }

  // A unit name listed twice in the unit conversions doubled the merged rows and their sums.
  void unitMergeCountsARepeatedUnitOnce_data() { testsupport::AddEngineRows(); }
  void unitMergeCountsARepeatedUnitOnce() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    QVERIFY(b->books().insert("Sys_UnitTran", {{"ID", 90}, {"BaseUnit", "瓶"}, {"Name", "箱"}, {"XS", 24}, {"OrderNo", 5}}));
    a::StockLedgerArgs args = ledgerArgs();
    args.cond = {QStringLiteral(" and CLCode = ?"), {QStringLiteral("0601")}};
    args.unitMerge = true;
    const a::AnlyResult r = a::AnlyCKCJB(b->db(), args);
    QVERIFY(b->db().Execute(QStringLiteral("Delete From Sys_UnitTran Where ID=90")));
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows->RecordCount(), 1);
    QCOMPARE(r.rows->Dec("SumQCAmount"), Decimal(53));
    QCOMPARE(r.rows->Dec("SumQMSumPrice"), Decimal(106));
  }

  // The stock-take read v_cjkc while the book quantity reads v_cjkcYL: the
  // front-desk sales of 吧台 were booked back. Both read one view now.
  void stockTakeCountsFrontDeskSales_data() { testsupport::AddEngineRows(); }
  void stockTakeCountsFrontDeskSales() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    const a::AnlyResult none = a::AnlyPDCKCJB(b->db(), QStringLiteral("  "), kStkEnd);
    QVERIFY(!none.ok);
    QCOMPARE(none.error, a::kNoStockTakeWarehouse);
    const a::AnlyResult r = a::AnlyPDCKCJB(b->db(), QStringLiteral("吧台"), QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QHash<QString, int> rows = StkRowsBy(*r.rows, {"CLCode"});
    QCOMPARE(rows.keys().size(), 3);  // 0501, 0901 and 0902
    QCOMPARE(StkAt(*r.rows, rows["0501"], "QMAmount"), Decimal(2));
    QCOMPARE(StkAt(*r.rows, rows["0501"], "CostPrice"), Decimal(2));
    // 5 bought, 1 sold at the front desk; the sale after now does not count.
    QCOMPARE(StkAt(*r.rows, rows["0902"], "QMAmount"), Decimal(4));
    QCOMPARE(StkAt(*r.rows, rows["0902"], "QMSumPrice"), Decimal(8));
    QCOMPARE(StkAt(*r.rows, rows["0901"], "QMAmount"), Decimal(6));
    // A warehouse name is a bound value, quote and all.
    const a::AnlyResult quoted = a::AnlyPDCKCJB(b->db(), QStringLiteral("O'Neil"), kStkEnd);
    QVERIFY2(quoted.ok, qPrintable(quoted.error));
    QCOMPARE(quoted.rows->RecordCount(), 0);
  }

  // The stock-take bill's lines: the book stock of its warehouse, counted
  // quantity preset; without a warehouse it is said why.
  void stockTakeBookLines_data() { testsupport::AddEngineRows(); }
  void stockTakeBookLines() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    const analyses::StockTakeBook none = analyses::StockTakeBookLines(b->db(), QString(), kStkEnd);
    QVERIFY(!none.ok);
    QCOMPARE(none.error, a::kNoStockTakeWarehouse);
    const analyses::StockTakeBook f =
        analyses::StockTakeBookLines(b->db(), QStringLiteral("吧台"), QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
    QVERIFY2(f.ok, qPrintable(f.error));
    QCOMPARE(f.lines.size(), 3);
    const auto lineOf = [&f](const QString& code) {
      for (const goods::MtlPtr& m : f.lines)
        if (m->Code == code) return m;
      return goods::MtlPtr();
    };
    // 0501 at the goods' cost 2: 2 moved in.
    const goods::MtlPtr line = lineOf(QStringLiteral("0501"));
    QVERIFY(line);
    QCOMPARE(line->ID, -1);
    QCOMPARE(line->Amount(), Decimal(0));
    QCOMPARE(line->CKName, QStringLiteral("吧台"));
    QCOMPARE(line->CJPrice(), Decimal(2));
    QCOMPARE(line->PDAmount, Decimal(2));
    // 0902: the front-desk sale counts.
    const goods::MtlPtr sold = lineOf(QStringLiteral("0902"));
    QVERIFY(sold);
    QCOMPARE(sold->QMAmount, Decimal(4));
    QCOMPARE(sold->PDAmount, Decimal(4));
  }

  // 期初, the movements, 期末; a movement at the end moment before 期末.
  void detailLedgerRows_data() { testsupport::AddEngineRows(); }
  void detailLedgerRows() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    a::DetailLedgerArgs args;
    args.begin = kStkBegin;
    args.end = kStkEnd;
    args.groupFields = a::GroupFieldList(false, false);
    args.cond = {QStringLiteral(" and CLCode In (?, ?)"), {QStringLiteral("0801"), QStringLiteral("0501")}};
    const a::DetailLedger d = a::AnlyCJBMX(b->db(), args);
    QVERIFY2(d.ok, qPrintable(d.error));
    QStringList seen;
    for (d.rows->MoveFirst(); !d.rows->Eof(); d.rows->MoveNext())
      seen << d.rows->Text("CLCode") + ':' + d.rows->Text("OrderCaption") + ':' + d.rows->Dec("Amount").toString() + ':' +
                  d.rows->Dec("Sump").toString();
    const QStringList expected{
        "0501:期初:10:20",    "0501:单据31:5:10", "0501:单据33:-1:2", "0501:单据41:-3:6", "0501:单据42:1:2",
        "0501:单据57:-2:4",   "0501:单据57:2:4",  "0501:期末:12:24",  "0801:期初:10:20",
        "0801:单据41:-3:6",   "0801:期末:7:14"};
    QCOMPARE(seen, expected);

    // Pages in the same order, kind before date, ties by ID.
    grid::GridPager pager(b->db(), d.select, {}, QStringLiteral("ID"), 5);
    pager.SetOrder(d.order);
    QCOMPARE(pager.RecordCount(), qint64(expected.size()));
    QStringList paged;
    for (int page = 1; page <= 3; ++page) {
      core::RecordsetPtr rs = pager.OpenPage(page);
      QVERIFY(rs);
      for (; !rs->Eof(); rs->MoveNext()) paged << rs->Text("CLCode") + ':' + rs->Text("OrderCaption");
    }
    QCOMPARE(paged.size(), expected.size());
    QCOMPARE(paged.last(), QStringLiteral("0801:期末"));
    QCOMPARE(paged.at(7), QStringLiteral("0501:期末"));
  }

  // Hide without movement kept goods by warehouse and deleted by code: each
  // group is judged on its own.
  void hideWithoutMovementJudgesEachGroup_data() { testsupport::AddEngineRows(); }
  void hideWithoutMovementJudgesEachGroup() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    a::DetailLedgerArgs args;
    args.begin = kStkBegin;
    args.end = kStkEnd;
    args.groupFields = a::GroupFieldList(false, false);
    args.byWarehouse = true;
    args.hideWithoutMovement = true;
    args.cond = {QStringLiteral(" and CLCode = ?"), {QStringLiteral("0901")}};
    const a::DetailLedger d = a::AnlyCJBMX(b->db(), args);
    QVERIFY2(d.ok, qPrintable(d.error));
    QStringList seen;
    for (d.rows->MoveFirst(); !d.rows->Eof(); d.rows->MoveNext())
      seen << d.rows->Text("CKName") + ':' + d.rows->Text("OrderCaption") + ':' + d.rows->Dec("Amount").toString();
    QCOMPARE(seen, (QStringList{"主仓:期初:4", "主仓:单据41:-1", "主仓:期末:3"}));
    args.hideWithoutMovement = false;
    const a::DetailLedger all = a::AnlyCJBMX(b->db(), args);
    QVERIFY(all.ok);
    QCOMPARE(all.rows->RecordCount(), 5);
  }

  // Desks of one login shared the work tables, and runs emptied them: each
  // run's rows are its connection's own.
  void eachRunOwnsItsRows_data() { testsupport::AddEngineRows(); }
  void eachRunOwnsItsRows() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    core::DbTool other;
    other.SetDbType(b->db().DbType());
    other.SetFileName(b->db().FileName());
    other.SetDBName(b->db().DBName());
    other.SetUserName(b->db().UserName());
    other.SetPassword(b->db().Password());
    QVERIFY2(other.Open(), qPrintable(other.LastError()));
    a::DetailLedgerArgs args;
    args.begin = kStkBegin;
    args.end = kStkEnd;
    args.groupFields = a::GroupFieldList(false, false);
    args.cond = {QStringLiteral(" and CLCode = ?"), {QStringLiteral("0501")}};
    const a::DetailLedger mine = a::AnlyCJBMX(b->db(), args);
    args.cond.params = {QStringLiteral("0801")};
    const a::DetailLedger theirs = a::AnlyCJBMX(other, args);
    QVERIFY2(mine.ok && theirs.ok, qPrintable(mine.error + theirs.error));
    const QString count = QStringLiteral("Select Count(*) From ") + a::kDetailLedgerTable;
    QCOMPARE(b->books().count(count + QStringLiteral(" Where CLCode <> '0501'")), 0);
    QCOMPARE(b->books().count(count), 8);
    auto rs = other.OpenRecordset(theirs.select + QStringLiteral(" Where CLCode = '0801'"));
    QVERIFY(rs);
    QCOMPARE(rs->RecordCount(), 3);
    // Two ledgers at once each read their own figures.
    a::StockLedgerArgs ledger = ledgerArgs();
    ledger.cond = {QStringLiteral(" and CLCode = ?"), {QStringLiteral("0801")}};
    const a::AnlyResult l1 = a::AnlyCKCJB(b->db(), ledger);
    ledger.cond.params = {QStringLiteral("0501")};
    const a::AnlyResult l2 = a::AnlyCKCJB(other, ledger);
    QVERIFY(l1.ok && l2.ok);
    QCOMPARE(l1.rows->Dec("QMAmount"), Decimal(7));
    QCOMPARE(l2.rows->Dec("QMAmount"), Decimal(12));
    other.Close();
  }

  // A step that fails shows nothing and says why.
  void aFailedRunShowsNoRows_data() { testsupport::AddEngineRows(); }
  void aFailedRunShowsNoRows() {
    QFETCH(int, engine);
    if (engine == 1) TV_REQUIRE_PG();
    StockBooks* b = booksOf(engine);
    QVERIFY(b);
    a::StockLedgerArgs args = ledgerArgs();
    args.cond = {QStringLiteral(" and NoSuchColumn = ?"), {1}};
    const a::AnlyResult r = a::AnlyCKCJB(b->db(), args);
    QVERIFY(!r.ok);
    QVERIFY(!r.rows);
    QVERIFY(!r.error.isEmpty());
    a::DetailLedgerArgs d;
    d.begin = kStkBegin;
    d.end = kStkEnd;
    d.groupFields = args.groupFields;
    d.cond = args.cond;
    const a::DetailLedger dl = a::AnlyCJBMX(b->db(), d);
    QVERIFY(!dl.ok);
    QVERIFY(!dl.rows);
  }
};

TV_TEST_GUILESS_MAIN(TestStockLedger)
#include "tst_stockledger.moc"
