// Loading configured grids from SQL: plain loads, pages with group
// subtotals and a grand total, pages read by the database, the page
// caption, total rows and footers, and row colours from dictionaries.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "grid/FlexGridModel.h"
#include "grid/GridPager.h"
#include "grid/GridUtil.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExSelect.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTotals.h"
#include "grid/mdlNavGrid.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;
using gridtest::GridRows;


namespace {

// Two areas: A (two rows), B (three rows).
bool AddSales(core::DbTool& db) {
  return gridtest::Exec(
      db, {"Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (1, 'A', 'a1', '汗蒸', 1, 100, 10, 100)",
           "Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (2, 'A', 'a2', NULL, 2, 200.5, 20, 200)",
           "Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (3, 'B', 'b1', '足疗', 1, 50, 5, 40)",
           "Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (4, 'B', 'b2', '茶', 3, 30.25, 3, 30)",
           "Insert Into T_Sale (ID, Area, Code, Name, Amount, SumP, SumLR, SumRealPrice) Values (5, 'B', 'b3', '果盘', 1, 19.25, 2, 10)"});
}

const QString kSalesSql = QStringLiteral("Select * From T_Sale Order By Area, ID");

}  // namespace

class TestGridLoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void loadsByColumnKey_data() { testsupport::AddEngineRows(); }
  void loadsByColumnKey();
  void insertModeAndDistinctRows_data() { testsupport::AddEngineRows(); }
  void insertModeAndDistinctRows();
  void failedQueryLeavesTheGrid_data() { testsupport::AddEngineRows(); }
  void failedQueryLeavesTheGrid();
  void pageWithSubtotals_data();
  void pageWithSubtotals();
  void zeroDivisorDoesNotEndTheLoad_data() { testsupport::AddEngineRows(); }
  void zeroDivisorDoesNotEndTheLoad();
  void pagesReadByTheDatabase_data() { testsupport::AddEngineRows(); }
  void pagesReadByTheDatabase();
  void pagerMovesByKey_data() { testsupport::AddEngineRows(); }
  void pagerMovesByKey();
  void pagerMovesInOneColumnOrder_data();
  void pagerMovesInOneColumnOrder();
  void pageCaption_data();
  void pageCaption();
  void totalRows_data();
  void totalRows();
  void footerTotals();
  void formattedNumbersSumByValue();
  void totalsRoundOnlyToTheColumnFormat_data();
  void totalsRoundOnlyToTheColumnFormat();
  void rowColours_data() { testsupport::AddEngineRows(); }
  void rowColours();
  void colourDictionaryCodeIgnoresLetterCase_data() { testsupport::AddEngineRows(); }
  void colourDictionaryCodeIgnoresLetterCase();
};

void TestGridLoad::loadsByColumnKey() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddSales(dbs.ado()));
  FlexGridModel g;
  g.setCols(5);
  g.setRows(2);
  g.setFixedRows(2);
  // Keys in another letter case load; a key without a field stays empty.
  const char* keys[] = {"", "code", "NAME", "Nothing", "sump"};
  for (int c = 0; c < 5; ++c) g.setColKey(c, QString::fromLatin1(keys[c]));
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), QStringLiteral("Select Code, Name, SumP, Remark From T_Sale Where ID<? Order By ID"),
                           true, 0, false, {4});
  QCOMPARE(GridRows(g), QStringLiteral("1|a1|汗蒸||100;2|a2|||200.5;3|b1|足疗||50"));
  QVERIFY(!g.IsSubtotal(2));
  QCOMPARE(g.ColWidth(0), 250);
  // Tree levels: subtotal flag and outline level on every row.
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), QStringLiteral("Select Code From T_Sale Where ID=5"), false, 2, true);
  QCOMPARE(g.Rows(), 6);
  QVERIFY(g.IsSubtotal(5));
  QCOMPARE(g.RowOutlineLevel(5), 2);
  // An empty result with the clear flag leaves the header rows.
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), QStringLiteral("Select Code From T_Sale Where ID=0"), true);
  QCOMPARE(g.Rows(), 2);
}

void TestGridLoad::insertModeAndDistinctRows() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddSales(dbs.ado()));
  FlexGridModel g;
  g.setCols(2);
  g.setColKey(1, QStringLiteral("Code"));
  for (const char* t : {"x1", "x2", "x3", "x4"}) g.AddItem(QStringLiteral("\t") + QString::fromLatin1(t));
  core::RecordsetPtr rs = dbs.ado().OpenRecordset(QStringLiteral("Select Code From T_Sale Where ID<=3 Order By ID"));
  QVERIFY(rs);
  // Below current row 3, each new row becoming the current one.
  QCOMPARE(mdlGridEx::LoadGridByRs(g, *rs, false, 0, true, 1, 0, 0, 3), 6);
  QCOMPARE(GridRows(g, {1}), QStringLiteral("x1;x2;x3;a1;a2;b1;x4"));

  // One row per distinct first-column value; column 0 holds the grid index.
  FlexGridModel d;
  d.setCols(3);
  d.setRows(2);
  d.setFixedRows(2);
  d.setColKey(1, QStringLiteral("Area"));
  d.setColKey(2, QStringLiteral("Code"));
  rs = dbs.ado().OpenRecordset(QStringLiteral("Select Area, Code From T_Sale Order By ID Desc"));
  QVERIFY(rs);
  mdlGridEx::LoadGridByRsEx(d, *rs, true);
  QCOMPARE(GridRows(d), QStringLiteral("2|B|b3;3|A|a2"));
  QCOMPARE(rs->AbsolutePosition(), 1);
  mdlGridEx::LoadGridByRsEx(d, *rs, false);
  QCOMPARE(d.Rows(), 6);
}

void TestGridLoad::failedQueryLeavesTheGrid() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGridModel g;
  g.setCols(2);
  g.AddItem(QStringLiteral("1\tkeep"));
  const QString sql = QStringLiteral("Select * From No_Such_Table");
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), sql, true);
  QCOMPARE(GridRows(g), QStringLiteral("1|keep"));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExLoadGridBySQL([数据库应该升级]") + sql + ')'));
}

void TestGridLoad::pageWithSubtotals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("group");
  QTest::addColumn<bool>("total");
  QTest::addColumn<int>("pageNo");
  QTest::addColumn<int>("pageSize");
  QTest::addColumn<bool>("result");
  QTest::addColumn<QString>("rows");   // column 0, Area, Amount, SumP, SumLR, PerSumLR, then the row data
  const struct {
    const char* name;
    bool group, total;
    int pageNo, pageSize;
    bool result;
    const char* rows;
  } cases[] = {
      {"groups and total", true, true, 1, 0, true,
       "2|A|1|100|10||0;3|A|2|200.5|20||0;4|小计：|3|300.5|30||1;5|B|1|50|5||0;6|B|3|30.25|3||0;7|B|1|19.25|2||0;"
       "|小计：|5|99.5|10||1;|合计：|8|400|40|10.53|"},
      {"total without groups", false, true, 1, 0, true,
       "2|A|1|100|10||0;3|A|2|200.5|20||0;4|B|1|50|5||0;5|B|3|30.25|3||0;6|B|1|19.25|2||0;|合计：|8|400|40|10.53|"},
      {"second page of two", true, true, 2, 2, true, "2|B|1|50|5||0;3|B|3|30.25|3||0;|小计：|4|80.25|8||1;|合计：|4|80.25|8|11.43|"},
      {"groups across a page", true, false, 1, 3, true, "2|A|1|100|10||0;3|A|2|200.5|20||0;4|小计：|3|300.5|30||1;5|B|1|50|5||0;|小计：|1|50|5||1"},
      // Page size 1 used to load every record from the page on.
      {"page size one", false, false, 3, 1, true, "2|B|1|50|5||0"},
      {"page past the end", true, true, 2, 5, false, ""},
  };
  for (int engine : {0, 1})
    for (const auto& c : cases)
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + ": " + c.name))
          << engine << c.group << c.total << c.pageNo << c.pageSize << c.result << QString::fromUtf8(c.rows);
}

void TestGridLoad::pageWithSubtotals() {
  QFETCH(int, engine);
  QFETCH(bool, group);
  QFETCH(bool, total);
  QFETCH(int, pageNo);
  QFETCH(int, pageSize);
  QFETCH(bool, result);
  QFETCH(QString, rows);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddSales(dbs.ado()));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9001, true, 0);
  g.AddItem(QStringLiteral("old"));
  core::RecordsetPtr rs = dbs.ado().OpenRecordset(kSalesSql);
  QVERIFY(rs);
  QCOMPARE(mdlGridEx::LoadGridByRsSum(g, *rs, group, total, true, 1, pageNo, pageSize), result);
  QCOMPARE(g.MergeCells(), int(MergeRestrictColumns));
  QStringList got;
  const QList<int> cols = gridtest::Cols(g, {"Area", "Amount", "SumP", "SumLR", "PerSumLR"});
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    QStringList f{g.TextMatrix(r, 0)};
    for (int c : cols) f << g.TextMatrix(r, c);
    f << (g.RowData(r).isValid() ? g.RowData(r).toString() : QString());
    got << f.join('|');
  }
  QCOMPARE(got.join(';'), rows);
}

void TestGridLoad::zeroDivisorDoesNotEndTheLoad() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddSales(dbs.ado()));
  QVERIFY(dbs.ado().Execute(QStringLiteral("Update T_Sale Set SumRealPrice=0")));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9001, true, 0);
  core::RecordsetPtr rs = dbs.ado().OpenRecordset(kSalesSql);
  // Used to end the load with a division by zero, leaving no row-number width.
  QVERIFY(mdlGridEx::LoadGridByRsSum(g, *rs, false, true, true, 0, 1, 0));
  const int last = g.Rows() - 1;
  QCOMPARE(g.TextMatrix(last, 1), QStringLiteral("合计："));
  QCOMPARE(g.TextMatrix(last, g.ColIndex(QStringLiteral("SumLR"))), QStringLiteral("40"));
  QCOMPARE(g.TextMatrix(last, g.ColIndex(QStringLiteral("PerSumLR"))), QString());
  QCOMPARE(g.MergeCells(), int(MergeFixedOnly));
}

void TestGridLoad::pagesReadByTheDatabase() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddSales(dbs.ado()));
  const QString sql = QStringLiteral("Select * From T_Sale Where SumP > ? Order By Area, ID;");
  QCOMPARE(mdlGridEx::CountBySQL(dbs.ado(), sql, {20}), 4);
  core::RecordsetPtr rs = mdlGridEx::OpenPageBySQL(dbs.ado(), sql, {20}, 2, 3);
  QVERIFY2(rs, qPrintable(dbs.ado().LastError()));
  QCOMPARE(rs->RecordCount(), 1);
  QCOMPARE(rs->Int(QStringLiteral("ID")), 4);
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9001, true, 0);
  QVERIFY(mdlGridEx::LoadGridPageBySQL(g, dbs.ado(), sql, {20}, 1, 3, true, true));
  QCOMPARE(GridRows(g, gridtest::Cols(g, {"Code", "SumP"})),
           QStringLiteral("a1|100;a2|200.5;|300.5;b1|50;|50;|350.5"));
  // A failing query leaves the grid as it was.
  QVERIFY(!mdlGridEx::LoadGridPageBySQL(g, dbs.ado(), QStringLiteral("Select * From Nowhere"), {}, 1, 3, true, true));
  QCOMPARE(g.Rows(), 8);
}

void TestGridLoad::pagerMovesInOneColumnOrder_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("order");
  for (int engine : {0, 1})
    for (const char* order : {"Code Asc", "Code Desc", "Code"})
      QTest::newRow(QByteArray(engine == 0 ? "sqlite " : "pg ") + order) << engine << QString::fromLatin1(order);
}

// Pages in the order of one column (equal and empty values among them) are
// the engine's own order, page after page and read again, whether the
// neighbour is found by value and key or by offset.
void TestGridLoad::pagerMovesInOneColumnOrder() {
  QFETCH(int, engine);
  QFETCH(QString, order);
  GRID_OPEN_DBS(engine, true);
  const QStringList codes{"B", "A", "", "C", "A", "NULL", "B", "NULL", "A", "D", "NULL"};
  for (int i = 0; i < codes.size(); ++i)
    QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, Code, SumP) Values (?, ?, 1)"),
                              {20 - i, codes[i] == QLatin1String("NULL") ? QVariant() : QVariant(codes[i])}));
  auto ids = [](const core::RecordsetPtr& rs) {
    QStringList out;
    for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Text(QStringLiteral("ID"));
    return out;
  };
  const QString sql = QStringLiteral("Select ID, Code From T_Sale Where SumP = ?");
  const QStringList all = ids(dbs.ado().OpenRecordset(sql + QStringLiteral(" Order By ") + order + QStringLiteral(", ID"), {1}));
  QCOMPARE(all.size(), codes.size());
  GridPager pager(dbs.ado(), sql, {1}, QStringLiteral("ID"), 3);
  pager.SetOrder(order);
  QStringList walked;
  for (int page = 1; page <= 4; ++page) walked += ids(pager.OpenPage(page));
  QCOMPARE(walked, all);
  QVERIFY(ids(pager.OpenPage(5)).isEmpty());
  // Read again from its first row, and a page jumped to.
  QCOMPARE(ids(pager.OpenPage(2)), all.mid(3, 3));
  GridPager jumped(dbs.ado(), sql, {1}, QStringLiteral("ID"), 3);
  jumped.SetOrder(order);
  QCOMPARE(ids(jumped.OpenPage(3)), all.mid(6, 3));
  QCOMPARE(ids(jumped.OpenPage(4)), all.mid(9));
}

void TestGridLoad::pagerMovesByKey() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  for (int i = 1; i <= 23; ++i)
    QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, Code, SumP) Values (?, ?, ?)"),
                              {i * 3, QStringLiteral("C%1").arg(i), i % 2}));
  GridPager pager(dbs.ado(), QStringLiteral("Select ID, Code From T_Sale Where SumP = ?"), {1}, QStringLiteral("ID"), 5);
  auto ids = [](const core::RecordsetPtr& rs) {
    QStringList out;
    for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Text(QStringLiteral("ID"));
    return out.join(',');
  };
  QCOMPARE(pager.RecordCount(), 12);
  // Page 2 read by offset, then its neighbours by key, then back again.
  QCOMPARE(ids(pager.OpenPage(2)), QStringLiteral("33,39,45,51,57"));
  QCOMPARE(ids(pager.OpenPage(3)), QStringLiteral("63,69"));
  QCOMPARE(ids(pager.OpenPage(2)), QStringLiteral("33,39,45,51,57"));
  QCOMPARE(ids(pager.OpenPage(1)), QStringLiteral("3,9,15,21,27"));
  QCOMPARE(ids(pager.OpenPage(4)), QString());
  // A record added before page 2 shows once the pages are read afresh.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, Code, SumP) Values (4, 'N', 1)")));
  QCOMPARE(ids(pager.OpenPage(2)), QStringLiteral("33,39,45,51,57"));
  pager.Reset();
  QCOMPARE(pager.RecordCount(), 13);
  QCOMPARE(ids(pager.OpenPage(2)), QStringLiteral("27,33,39,45,51"));

  // Counted, a far page nearer the end is read from the end (the last one
  // short), and the page before it by key; one nearer the start by offset.
  GridPager counted(dbs.ado(), QStringLiteral("Select ID, Code From T_Sale Where SumP = ?"), {1}, QStringLiteral("ID"), 3);
  QCOMPARE(counted.RecordCount(), 13);
  QCOMPARE(ids(counted.OpenPage(5)), QStringLiteral("69"));
  QVERIFY(dbs.ado().LastSql().contains(QLatin1String("desc"), Qt::CaseInsensitive));
  QCOMPARE(ids(counted.OpenPage(4)), QStringLiteral("51,57,63"));
  QCOMPARE(ids(counted.OpenPage(3)), QStringLiteral("33,39,45"));
  counted.Reset();
  QCOMPARE(counted.RecordCount(), 13);
  QCOMPARE(ids(counted.OpenPage(4)), QStringLiteral("51,57,63"));
  QVERIFY(dbs.ado().LastSql().contains(QLatin1String("desc"), Qt::CaseInsensitive));
  QCOMPARE(ids(counted.OpenPage(2)), QStringLiteral("15,21,27"));
  QVERIFY(!dbs.ado().LastSql().contains(QLatin1String("desc"), Qt::CaseInsensitive));
  QCOMPARE(ids(counted.OpenPage(6)), QString());
}

void TestGridLoad::pageCaption_data() {
  QTest::addColumn<int>("records");
  QTest::addColumn<int>("pageSize");
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("pages");
  QTest::addColumn<QString>("caption");
  QTest::newRow("45 in 20s") << 45 << 20 << 2 << 3 << "当前页[2]共[3]页：共[45]条记录";
  QTest::newRow("40 in 20s") << 40 << 20 << 1 << 2 << "当前页[1]共[2]页：共[40]条记录";
  QTest::newRow("none") << 0 << 20 << 1 << 0 << "当前页[1]共[0]页：共[0]条记录";
}

void TestGridLoad::pageCaption() {
  QFETCH(int, records);
  QFETCH(int, pageSize);
  QFETCH(int, page);
  QFETCH(int, pages);
  QFETCH(QString, caption);
  QCOMPARE(mdlNav::PageCount(records, pageSize), pages);
  QCOMPARE(mdlNav::PageCaptionText(records, pages, page), caption);
}

namespace {
// A grid of 3 data rows: Code (text), Qty (number), Price (number, a price
// column, or another column without a total), Note (text holding numbers).
void TotalsGrid(FlexGridModel& g, const QString& noTotalKey = QStringLiteral("PRICE")) {
  g.setCols(5);
  g.setRows(1);
  const QString keys[] = {QString(), QStringLiteral("Code"), QStringLiteral("Qty"), noTotalKey, QStringLiteral("Note")};
  for (int c = 0; c < 5; ++c) g.setColKey(c, keys[c]);
  g.setColDataType(2, TypeDouble);
  g.setColDataType(3, TypeDouble);
  g.AddItem(QStringLiteral("1\tA\t1.5\t10\t7"));
  g.AddItem(QStringLiteral("2\tB\t2\t12.5\t7"));
  g.AddItem(QStringLiteral("3\tC\t\tx\t7"));
}
}  // namespace

void TestGridLoad::totalRows_data() {
  QTest::addColumn<QString>("noTotalKey");
  QTest::newRow("price") << "PRICE";
  QTest::newRow("discount") << "agio";
  QTest::newRow("tax rate") << "Cess";
}

void TestGridLoad::totalRows() {
  QFETCH(QString, noTotalKey);
  FlexGridModel a;
  TotalsGrid(a, noTotalKey);
  mdlGridEx::GridAddTotalRowByRs(a, nullptr, false);
  QCOMPARE(GridRows(a, {1, 2, 3, 4}, 4), QStringLiteral("合计：|3.5|22.5|"));

  FlexGridModel b;
  TotalsGrid(b, noTotalKey);
  mdlGridEx::GridAddTotalRow(b, false, true);
  // The price column used to show a total "0" (the tax rate the sum of the
  // rates); neither has a total.
  QCOMPARE(GridRows(b, {1, 2, 3, 4}, 4), QStringLiteral("合计：|3.5||"));
  // Refreshing twice gives one and the same total row.
  b.RemoveItem(1);
  mdlGridEx::GridRefreshTotalRow(b);
  mdlGridEx::GridRefreshTotalRow(b);
  QCOMPARE(b.Rows(), 4);
  QCOMPARE(GridRows(b, {1, 2, 3}, 3), QStringLiteral("合计：|2|"));
  QVERIFY(b.IsSubtotal(3));
  b.RemoveItem(1);
  b.RemoveItem(1);
  mdlGridEx::GridRefreshTotalRow(b);
  QCOMPARE(GridRows(b, {1, 2, 3}), QStringLiteral("合计：|0|"));

  // Marked rows only: the subtotal rows.
  FlexGridModel m;
  TotalsGrid(m);
  m.setRowData(2, 1);
  m.setRowData(3, 1);
  mdlGridEx::GridAddTotalRow(m, true, true);
  QCOMPARE(m.TextMatrix(4, 2), QStringLiteral("2"));
  // A numeric first visible column shows its sum in place of the label.
  FlexGridModel n;
  TotalsGrid(n);
  n.setColHidden(1, true);
  mdlGridEx::GridAddTotalRow(n, false, true);
  QCOMPARE(n.TextMatrix(4, 2), QStringLiteral("3.5"));
}

void TestGridLoad::footerTotals() {
  FlexGridModel g, footer;
  TotalsGrid(g);
  g.setCols(7);
  g.setColKey(5, QStringLiteral("SumLR"));
  g.setColKey(6, QStringLiteral("SumCost"));
  for (int c : {5, 6}) g.setColDataType(c, TypeDouble);
  g.setTextMatrix(1, 5, QStringLiteral("10"));
  g.setTextMatrix(2, 5, QStringLiteral("15"));
  g.setTextMatrix(1, 6, QStringLiteral("60"));
  g.setTextMatrix(3, 6, QStringLiteral("40"));
  g.setColWidth(0, 480);
  footer.setCols(8);
  footer.setRows(1);
  for (int c = 0; c < 7; ++c) footer.setColKey(c, g.ColKey(c));
  footer.setColKey(7, QStringLiteral("SumLRRate"));
  for (int i = 0; i < 2; ++i) {
    mdlGridEx::GridUpdateFooterTotal(g, footer);
    // The text column Note and the price column used to show a total "0".
    QCOMPARE(GridRows(footer, {1, 2, 3, 4, 5, 6, 7}, 0), QStringLiteral("合计：|3.5|||25|100|25"));
  }
  QCOMPARE(footer.ColWidth(0), 480);
  g.setTextMatrix(1, 6, QStringLiteral("0"));
  g.setTextMatrix(3, 6, QString());
  footer.setTextMatrix(0, 7, QStringLiteral("9"));
  mdlGridEx::GridUpdateFooterTotal(g, footer);
  QCOMPARE(footer.TextMatrix(0, 7), QStringLiteral("9"));  // no rate is computed without a cost
}

void TestGridLoad::formattedNumbersSumByValue() {
  // A "#,##0" column shows 1,200; its sums read the stored 1200, never the shown text.
  FlexGridModel g;
  g.setCols(2);
  g.setColKey(1, QStringLiteral("SumP"));
  g.setColDataType(1, TypeDouble);
  g.setColFormat(1, QStringLiteral("#,##0"));
  g.AddItem(QStringLiteral("1\t1200"));
  g.AddItem(QStringLiteral("2\t0.335"));
  QCOMPARE(g.DisplayText(1, 1), QStringLiteral("1,200"));
  QCOMPARE(mdlGridEx::GridColSum(g, QStringLiteral("SumP")), core::Decimal::Parse(QStringLiteral("1200.335")).value());
  mdlGridEx::GridAddTotalRow(g, false, true);
  QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("1200"));  // as many decimals as the format shows
  QCOMPARE(TotalText(core::Decimal::Parse(QStringLiteral("1.2345")).value(), QStringLiteral("0.000")),
           QStringLiteral("1.235"));
}

void TestGridLoad::totalsRoundOnlyToTheColumnFormat_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("total");
  // Three cells of 0.125. Totals used to be rounded to 2 decimals whatever
  // the column showed: 0.38 under no format at all.
  QTest::newRow("no format: the exact sum") << "" << "0.375";
  QTest::newRow("general number: the exact sum") << "General Number" << "0.375";
  QTest::newRow("two decimals") << "0.00" << "0.38";
  QTest::newRow("money") << "#,##0.00" << "0.38";
  QTest::newRow("named money format") << "Standard" << "0.38";
  QTest::newRow("three decimals") << "0.000" << "0.375";
  QTest::newRow("one decimal") << "0.0" << "0.4";
  QTest::newRow("whole numbers") << "#,##0" << "0";
  QTest::newRow("per cent with one decimal") << "0.0%" << "0.375";
}

void TestGridLoad::totalsRoundOnlyToTheColumnFormat() {
  QFETCH(QString, format);
  QFETCH(QString, total);
  FlexGridModel g;
  g.setCols(3);
  g.setColKey(1, QStringLiteral("Code"));
  g.setColKey(2, QStringLiteral("SumP"));
  g.setColDataType(2, TypeDouble);
  g.setColFormat(2, format);
  for (int r = 1; r <= 3; ++r) g.AddItem(QStringLiteral("%1\tx\t0.125").arg(r));
  // The total rows and the footer share the rule.
  mdlGridEx::GridAddTotalRow(g, false, true);
  QCOMPARE(g.TextMatrix(4, 2), total);
  mdlGridEx::GridRefreshTotalRow(g);
  QCOMPARE(g.Rows(), 5);
  QCOMPARE(g.TextMatrix(4, 2), total);
  g.RemoveItem(4);
  FlexGridModel footer;
  footer.setCols(3);
  footer.setRows(1);
  mdlGridEx::GridUpdateFooterTotal(g, footer);
  QCOMPARE(footer.TextMatrix(0, 2), total);
}

void TestGridLoad::rowColours() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddSales(dbs.ado()));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Update GridDisp Set FlagC=1 Where ID=901")));
  QVERIFY(gridtest::Exec(dbs.ado(), {
      "Insert Into Pub_TypeList (ID, Code, Name) Values (900, 'Area', '区域')",
      "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, BackColor) Values (900, 901, 'A', 1, 255)",
      "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, BackColor) Values (900, 902, 'A', 2, 65535)",
      "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, BackColor) Values (900, 903, 'B', 3, 0)",
  }));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9001, true, 0);
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), kSalesSql, true);
  g.setTextMatrix(3, 1, QStringLiteral("a"));  // another letter case is no match
  mdlNav::GridSetColor(dbs.sys(), dbs.ado(), g, 9001);
  auto back = [&g](int r, int c) { return g.Cell(CellBackColor, r, c, r, c); };
  QCOMPARE(back(2, 1).toUInt(), 255u);
  QCOMPARE(back(2, 5).toUInt(), 255u);
  QVERIFY(!back(2, 0).isValid() || back(2, 0).toUInt() != 255u);
  QVERIFY(!back(3, 1).isValid() || back(3, 1).toUInt() != 255u);
  QVERIFY(!back(4, 1).isValid() || back(4, 1).toUInt() == 0u);
  // The colours are read once per run.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Update Pub_TypeDetail Set BackColor=16711680 Where ID=901")));
  mdlNav::GridSetColor(dbs.sys(), dbs.ado(), g, 9001);
  QCOMPARE(back(2, 1).toUInt(), 255u);

  // Two grid types paint rows whose FlagE is 1 green; a cell that is no number ends it.
  FlexGridModel f;
  f.setCols(2);
  f.setColKey(1, QStringLiteral("FlagE"));
  for (const char* t : {"1", "0", "-1", "", "1"}) f.AddItem(QStringLiteral("\t") + QString::fromLatin1(t));
  mdlNav::GridSetColor(dbs.sys(), dbs.ado(), f, 4249);
  QCOMPARE(f.Cell(CellBackColor, 1, 1, 1, 1).toUInt(), 65280u);
  QVERIFY(f.Cell(CellBackColor, 2, 1, 2, 1).toUInt() != 65280u);
  QVERIFY(f.Cell(CellBackColor, 5, 1, 5, 1).toUInt() != 65280u);
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExGridSetColor")));
}

void TestGridLoad::colourDictionaryCodeIgnoresLetterCase() {
  // The layout's key "AREA" named the dictionary "Area" in another letter
  // case: every other dictionary lookup found it, the row colours did not.
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddSales(dbs.ado()));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Update GridDisp Set FlagC=1, [Key]='AREA' Where ID=901")));
  QVERIFY(gridtest::Exec(dbs.ado(), {
      "Insert Into Pub_TypeList (ID, Code, Name) Values (900, 'Area', '区域')",
      "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, BackColor) Values (900, 901, 'A', 1, 255)",
  }));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9001, true, 0);
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), kSalesSql, true);
  mdlNav::GridSetColor(dbs.sys(), dbs.ado(), g, 9001);
  QCOMPARE(g.Cell(CellBackColor, 2, 1, 2, 1).toUInt(), 255u);
  // One dictionary whatever the letter case it is asked for in.
  QCOMPARE(mdlNav::GetDicColorKey(dbs.ado(), QStringLiteral("area")), mdlNav::GetDicColorKey(dbs.ado(), QStringLiteral("AREA")));
  QVERIFY(mdlNav::GetDicColorKey(dbs.ado(), QStringLiteral("area"))->contains(QStringLiteral("AK")));
}

TV_TEST_GUILESS_MAIN(TestGridLoad)
#include "tst_gridload.moc"
