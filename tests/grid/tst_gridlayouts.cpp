// Grid layouts from GridList / GridDisp: the start-up cache, the layout
// object laid onto a grid, grid set-up with hidden cost and protected
// columns, column widths saved and read back, and the ORDER BY text.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/mdlSystemSysDb.h"
#include "grid/FlexGridModel.h"
#include "grid/clsGridDisp.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExSetup.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/Permissions.h"
#include "params/mdlSoftParm.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;


// Checks how GridList and GridDisp rows become a clsGridDisp layout, and how that layout
// configures a FlexGridModel. The database tests open their databases with GRID_OPEN_DBS, set any
// globals the loader reads, call the mdlGridEx functions and then compare the grid, the cache or
// the stored rows. They meet in gGridDispDict, which holds layouts under the grid type followed by
// K, such as 9001K. Because a cached layout hides later table changes, tests that need a fresh
// read reload it or clear the dictionary first. The remaining tests drive clsGridDisp or a grid
// directly, without a database.
class TestGridLayouts : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup();
  void startUpCachesGridListOnly_data();
  void startUpCachesGridListOnly();
  void layoutRowsGiveColumns_data() { testsupport::AddEngineRows(); }
  void layoutRowsGiveColumns();
  void secondSetUpReadsNoColumns_data() { testsupport::AddEngineRows(); }
  void secondSetUpReadsNoColumns();
  void orderByIsKeptPerTablePrefix_data() { testsupport::AddEngineRows(); }
  void orderByIsKeptPerTablePrefix();
  void widthsSavedOnCloseComeBack_data() { testsupport::AddEngineRows(); }
  void widthsSavedOnCloseComeBack();
  void costAndProtectedColumnsHidden_data() { testsupport::AddEngineRows(); }
  void costAndProtectedColumnsHidden();
  void layoutObjectRules();
  void reapplyByKeyStopsAtAMissingKey();
  void layoutsWithoutRows_data() { testsupport::AddEngineRows(); }
  void layoutsWithoutRows();
  void rowNumberColumnWidth_data();
  void rowNumberColumnWidth();
};

// Qt Test runs this after every test function and every data row. Without it the permissions
// loaded for user 5, or edition 27 left in gSoftID, would carry over into the next test.
void TestGridLayouts::cleanup() {
  params::mdlSystem::ClearUserPermissions();
  core::gSoftID = 0;
}

void TestGridLayouts::startUpCachesGridListOnly_data() {
  QTest::addColumn<int>("softId");
  QTest::addColumn<QString>("softIds");
  QTest::addColumn<int>("sysVer");
  QTest::addColumn<QStringList>("keys");
  // The formula text is expected of layout 9001 alone, and it is compared only when that layout is
  // cached. The "shared only" and "empty list" rows therefore never test this column.
  QTest::addColumn<QString>("funcList");
  // "shared": every layout shipped for all editions (SoftID 0), read from
  // the system database; the test's own are 9001-9003 of edition 27.
  // "edition": the layouts of edition 27, the test's own 9001-9003 and any
  // shipped for that edition alone.
  const QStringList own{"edition"};
  QTest::newRow("edition list") << 27 << "0,27" << 5 << QStringList{"shared"} + own << "SumLR=SumP-Amount";
  QTest::newRow("shared only") << 27 << "0" << 5 << QStringList{"shared"} << "";
  QTest::newRow("older system database: no formulas") << 27 << "27" << 4 << own << "";
  // The list is empty here as in the last row, but software number 0 means no filter at all, so
  // everything is cached. With number 27 the same empty list caches nothing.
  QTest::newRow("no software number: every row") << 0 << "" << 5 << QStringList{"shared"} + own
                                                 << "SumLR=SumP-Amount";
  // The list names no software number: the query cannot be made, nothing is cached.
  QTest::newRow("empty list") << 27 << "" << 5 << QStringList{} << "";
}

// Expands the markers in the expected keys into real grid types read from the system database, so
// layouts may be added to that database without changing the data rows. The globals are set before
// InitGridDispFromDB, which is handed only the database.
void TestGridLayouts::startUpCachesGridListOnly() {
  QFETCH(int, softId);
  QFETCH(QString, softIds);
  QFETCH(int, sysVer);
  QFETCH(QStringList, keys);
  QFETCH(QString, funcList);
  GRID_OPEN_DBS(0, true);
  // removeAll returns how many entries it removed, so a single call both tests for the marker and
  // takes it out before the real keys are added.
  if (keys.removeAll(QStringLiteral("shared"))) {
    const auto rs = dbs.sys().OpenRecordset(QStringLiteral("Select GridType From GridList Where SoftID = 0"));
    QVERIFY(rs);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) keys << rs->Text("GridType") + QStringLiteral("K");
    // Guards the expectation itself: if the query came back empty, the comparison below could pass
    // without any shared layout having been cached.
    QVERIFY(keys.contains(QStringLiteral("100K")));
  }
  if (keys.removeAll(QStringLiteral("edition"))) {
    const auto rs = dbs.sys().OpenRecordset(QStringLiteral("Select GridType From GridList Where SoftID = 27"));
    QVERIFY(rs);
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) keys << rs->Text("GridType") + QStringLiteral("K");
    QVERIFY(keys.contains(QStringLiteral("9001K")));
  }
  // Both sides are sorted because neither the queries nor the dictionary promise an order. A grid
  // type listed under both editions can have only one dictionary key, hence the removal of
  // duplicates.
  keys.removeDuplicates();
  keys.sort();
  core::gSoftID = softId;
  core::gSysVer = sysVer;
  params::gStrGridListIndex = softIds;
  mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  QStringList got = gGridDispDict.keys();
  got.sort();
  QCOMPARE(got, keys);
  // value() gives a null pointer for a key that is not cached, so these checks are skipped in rows
  // that leave 9001 out. Its absence has already been checked by comparing the key lists.
  if (const clsGridDispPtr d = gGridDispDict.value(QStringLiteral("9001K"))) {
    QCOMPARE(d->Count(), 0);  // columns come with the first set-up
    QCOMPARE(d->GetFixRows(), 2);
    QCOMPARE(d->GetFuncList(), funcList);
  }
  if (const clsGridDispPtr d = gGridDispDict.value(QStringLiteral("9002K"))) {
    QCOMPARE(d->GetRowHeightMin(), 360);
    QCOMPARE(d->GetWordWrap(), 1);
  }
  if (const clsGridDispPtr d = gGridDispDict.value(QStringLiteral("9003K"))) QCOMPARE(d->GetRowHeightMin(), 300);
  // An empty cache must come with a logged error, which tells the refused query apart from one
  // that simply found no rows.
  if (keys.isEmpty()) QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExInitGridDispFromDB")));
}

void TestGridLayouts::layoutRowsGiveColumns() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  core::gSoftID = 27;
  params::gStrGridListIndex = QStringLiteral("0,27");
  mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  FlexGridModel g;
  g.setObjectName(QStringLiteral("grdMain"));
  // Starts with more rows than the layout's header needs, so that the drop to two rows below shows
  // that the set-up emptied the grid.
  g.setRows(5);
  mdlGridEx::InitGrid(g, 9001, true, 0);
  QCOMPARE(g.Cols(), 10);
  QCOMPARE(g.Rows(), 2);  // emptied down to its two header rows
  QCOMPARE(g.FixedRows(), 2);
  QCOMPARE(g.FixedCols(), 1);
  QCOMPARE(g.Tag(), QStringLiteral("9001"));
  const QStringList keys{"Area", "Code", "Name", "Amount", "SumP", "SumLR", "SumRealPrice", "PerSumLR", "ID"};
  const QStringList captions{"区域", "编码", "名称", "数量", "金额", "利润", "实收", "利润率%", "ID"};
  const int widths[] = {900, 1000, 1600, 900, 1200, 1100, 1100, 1000, 600};
  for (int i = 0; i < keys.size(); ++i) {
    // Column 0 is the row-number column, so layout entry i lands in grid column i + 1. SumP, entry
    // 4, is therefore the column 5 whose type, format and alignment are checked after the loop.
    const int c = i + 1;
    QCOMPARE(g.ColKey(c), keys[i]);
    QCOMPARE(g.TextMatrix(0, c), captions[i]);
    QCOMPARE(g.TextMatrix(1, c), captions[i]);
    QCOMPARE(g.ColWidth(c), widths[i]);
    QCOMPARE(g.ColHidden(c), keys[i] == QLatin1String("ID"));
    QCOMPARE(g.FixedAlignment(c), int(AlignCenterCenter));
    QVERIFY(g.MergeCol(c));
  }
  QCOMPARE(g.ColDataType(5), int(TypeDouble));
  QCOMPARE(g.ColFormat(5), QStringLiteral("#,##0.00"));
  QCOMPARE(g.ColAlignment(5), int(AlignRightCenter));
  QCOMPARE(g.ColAlignment(1), int(AlignLeftCenter));
  QCOMPARE(g.ColWidth(0), 300);
  QCOMPARE(g.RowHeight(0), 250);
  QCOMPARE(g.RowHeight(1), 250);
  QVERIFY(g.MergeRow(0) && g.MergeRow(1));
  QCOMPARE(g.MergeCells(), int(MergeFixedOnly));
  QCOMPARE(g.RowHeightMin(), 300);

  FlexGridModel one;
  mdlGridEx::InitGrid(one, 9002, true, 0);
  QCOMPARE(one.FixedRows(), 1);
  // A single header row is 350 high, while each of the two header rows of layout 9001 is 250.
  QCOMPARE(one.RowHeight(0), 350);
  QCOMPARE(one.RowHeightMin(), 360);
  QVERIFY(one.WordWrap());
  // Columns come in OrderNo order whatever order the rows were written in.
  QCOMPARE(one.ColKey(1), QStringLiteral("Code"));
  QCOMPARE(one.ColKey(2), QStringLiteral("Name"));
}

void TestGridLayouts::secondSetUpReadsNoColumns() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9002, true, 0);
  // Changes the caption behind the cached layout. The second grid must still show the old text,
  // which proves that its set-up did not read GridDisp again.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Update GridDisp Set Caption='改了' Where GridType=9002")));
  FlexGridModel again;
  mdlGridEx::InitGrid(again, 9002, true, 0);
  QCOMPARE(again.TextMatrix(0, 1), QStringLiteral("编码"));
  // A reload reads the rows again.
  mdlGridEx::ReloadGridDisp(&again, 9002, 0);
  QCOMPARE(again.TextMatrix(0, 1), QStringLiteral("改了"));
  // Grid type 0 changes nothing.
  FlexGridModel none;
  // A column count set by hand serves as a marker: any set-up work for type 0 would replace it.
  none.setCols(3);
  mdlGridEx::InitGrid(none, 0, true, 0);
  QCOMPARE(none.Cols(), 3);
  QVERIFY(none.Tag().isEmpty());
}

// Follows the sort text from layout to query. The kept text must depend on the table prefix as
// well as on the grid type, and it must last until the layout is reloaded.
void TestGridLayouts::orderByIsKeptPerTablePrefix() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9003, true, 0);
  mdlGridEx::InitGrid(g, 9002, true, 0);
  // Name has a sort mode but no sort position; Area's sort mode is no direction.
  QCOMPARE(mdlGridEx::GetGridOrderBy(9003, false, QString()), QStringLiteral(" Order By Remark,Code Desc,Area"));
  // Used to keep the first caller's prefix for every later caller.
  QCOMPARE(mdlGridEx::GetGridOrderBy(9003, false, QStringLiteral("T")),
           QStringLiteral(" Order By T.Remark,T.Code Desc,T.Area"));
  QCOMPARE(mdlGridEx::GetGridOrderBy(9003, true, QString()), QStringLiteral(" Order By Remark,Code Desc,Area"));
  QCOMPARE(mdlGridEx::GetGridOrderBy(9002, false, QString()), QString());
  // The second argument asks for a fallback to ID when the layout has no sort columns. Layout 9003
  // has some, so the flag changes nothing in its text above.
  QCOMPARE(mdlGridEx::GetGridOrderBy(9002, true, QString()), QStringLiteral(" Order By ID"));
  QCOMPARE(mdlGridEx::GetGridOrderBy(9002, true, QStringLiteral("G")), QStringLiteral(" Order By G.ID"));
  // The text runs on the account set's engine.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, Code, Remark, Area) Values (1, 'B', 'x', 'n')")));
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, Code, Remark, Area) Values (2, 'C', 'x', 'n')")));
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_Sale (ID, Code, Remark, Area) Values (3, 'A', 'a', 'n')")));
  // Remark puts row 3 first, as 'a' sorts before 'x'. Rows 1 and 2 tie on 'x', and Code Desc then
  // puts 'C' (row 2) before 'B' (row 1), giving 3;2;1. Area is equal throughout and decides
  // nothing.
  QCOMPARE(gridtest::Rows(dbs.ado(), QStringLiteral("Select T.ID From T_Sale T") +
                                         mdlGridEx::GetGridOrderBy(9003, false, QStringLiteral("T"))),
           QStringLiteral("3;2;1"));
  // A layout reload drops the kept texts.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Update GridDisp Set SqlNo=0 Where GridType=9003")));
  // The sort positions are already gone from the table, yet the old text is still returned. Only
  // after the reload does the fallback to ID appear, with the prefix asked for.
  QCOMPARE(mdlGridEx::GetGridOrderBy(9003, false, QStringLiteral("T")), QStringLiteral(" Order By T.Remark,T.Code Desc,T.Area"));
  mdlGridEx::ReloadGridDisp(&g, 9003, 0);
  QCOMPARE(mdlGridEx::GetGridOrderBy(9003, true, QStringLiteral("T")), QStringLiteral(" Order By T.ID"));
}

void TestGridLayouts::widthsSavedOnCloseComeBack() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9001, true, 0);
  g.setColWidth(2, 1777);
  g.setColWidth(5, 2500);
  mdlGridEx::SaveGridColWidth(&g, 9001);
  QCOMPARE(gridtest::Rows(dbs.sys(), QStringLiteral("Select Width From GridDisp Where GridType=9001 Order By OrderNo")),
           QStringLiteral("900;1777;1600;900;2500;1100;1100;1000;600"));
  // Saving must update the cached layout as well as the table, otherwise a grid set up later in
  // the same run would get the old width.
  QCOMPARE(gGridDispDict.value(QStringLiteral("9001K"))->Item(QStringLiteral("SumP"))->Width, 2500);
  // The next window that sets the grid up shows them.
  gGridDispDict.clear();
  FlexGridModel next;
  mdlGridEx::InitGrid(next, 9001, true, 0);
  QCOMPARE(next.ColWidth(2), 1777);
  QCOMPARE(next.ColWidth(5), 2500);
  // Grid type 0 writes nothing.
  next.setColWidth(2, 10);
  mdlGridEx::SaveGridColWidth(&next, 0);
  // GridDisp row 902 describes column 2, so a write under type 0 would show here as 10 instead of
  // 1777.
  QCOMPARE(dbs.sys().Scalar(QStringLiteral("Select Width From GridDisp Where ID=902")).toInt(), 1777);
}

void TestGridLayouts::costAndProtectedColumnsHidden() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  // The shipped function tree refuses operation 6 of 1245 (cost prices) by default.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID) Values (5, '05', 'cashier', 1)")));
  params::gLoginID = 5;
  params::mdlSystem::InitUserPermAll(0);
  // Checks the precondition: unless the operation is really refused for user 5, the hidden cost
  // columns below would prove nothing. The login must be set before InitUserPermAll loads the
  // rights.
  QVERIFY(params::mdlSystem::IsOperDenied(1245, 6));
  // The parameter name ends in the grid type, so this list applies to layout 9003. Remark is
  // followed by a bar and counts as listed; Area ends the text without one and does not.
  params::mdlSystem::SetParm(QStringLiteral("fieldcrypt9003"), QStringLiteral("Remark|Area"));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9003, true, 1245);
  QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("CostPrice"))));
  QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("SumCost"))));
  QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Remark"))));
  // Only keys followed by a bar are listed.
  QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("Area"))));
  QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("Code"))));
  // A right the user holds hides no protected column.
  FlexGridModel other;
  // Same layout, but with 0 in place of 1245. Remark must be visible again, so hiding it in the
  // first grid may not mark the shared layout, while the cost column stays hidden in both.
  mdlGridEx::InitGrid(other, 9003, true, 0);
  QVERIFY(!other.ColHidden(other.ColIndex(QStringLiteral("Remark"))));
  QVERIFY(other.ColHidden(other.ColIndex(QStringLiteral("CostPrice"))));
}

void TestGridLayouts::layoutObjectRules() {
  clsGridDisp d;
  // A minimum of 260 or 0 reads back as 300, while 270 is kept. The value is read twice to show
  // that reading does not change the answer.
  d.SetRowHeightMin(260);
  QCOMPARE(d.GetRowHeightMin(), 300);
  QCOMPARE(d.GetRowHeightMin(), 300);
  d.SetRowHeightMin(270);
  QCOMPARE(d.GetRowHeightMin(), 270);
  d.SetRowHeightMin(0);
  QCOMPARE(d.GetRowHeightMin(), 300);
  QVERIFY(d.AddCol("Code", "编码", 1000, 8, 1, "", false, 0, 0));
  // Keys are unique whatever their letter case: the second "code" is refused, and the count and
  // the first caption stay as they were. Item also finds a key in any case, counts positions from
  // 1, and gives null past the end.
  QVERIFY(!d.AddCol("code", "again", 1000, 8, 1, "", false, 0, 0));
  QVERIFY(d.AddCol("Sum", "金额", 1200, 5, 7, "0.00", false, 0, 0));
  QCOMPARE(d.Count(), 2);
  QCOMPARE(d.Item(2)->Key, QStringLiteral("Sum"));
  QCOMPARE(d.Item(QStringLiteral("CODE"))->Caption, QStringLiteral("编码"));
  QVERIFY(!d.Item(3));

  // Each pair is the width asked for column 0 and the width it gets: 0 falls back to 300, 200 is
  // raised to 250, and 400 is kept.
  const int fixCols[][2] = {{0, 300}, {200, 250}, {400, 400}};
  for (const auto& fc : fixCols) {
    FlexGridModel g;
    d.SetFixRows(1);
    d.SetFixColWidth(fc[0]);
    d.LoadToGrid(g, true);
    QCOMPARE(g.ColWidth(0), fc[1]);
  }
  // Without captions the rows and header texts stay; keys and widths are set.
  FlexGridModel g;
  g.setCols(5);
  g.setRows(4);
  g.setTextMatrix(0, 1, QStringLiteral("旧"));
  g.setTextMatrix(3, 2, QStringLiteral("12"));
  d.LoadToGrid(g, false);
  // The layout's two columns plus the row-number column make 3, so the grid shrinks from 5 even
  // when captions are left alone.
  QCOMPARE(g.Cols(), 3);
  QCOMPARE(g.Rows(), 4);
  QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("旧"));
  QCOMPARE(g.TextMatrix(3, 2), QStringLiteral("12"));
  QCOMPARE(g.ColKey(2), QStringLiteral("Sum"));
  QCOMPARE(g.ColWidth(2), 1200);
  // An empty layout leaves the row-number column and the header rows.
  clsGridDisp empty;
  empty.SetFixRows(2);
  FlexGridModel e;
  empty.LoadToGrid(e, true);
  QCOMPARE(e.Cols(), 1);
  QCOMPARE(e.Rows(), 2);
  // Read back from a grid.
  clsGridDisp back;
  back.SetFixRows(1);
  // The load without captions wrote no header text for this column, so it is filled in here for
  // LoadFromGrid to pick up as the caption.
  g.setTextMatrix(0, 2, QStringLiteral("金额"));
  back.LoadFromGrid(g);
  QCOMPARE(back.Count(), 2);
  QCOMPARE(back.Item(2)->Caption, QStringLiteral("金额"));
  QCOMPARE(back.Item(2)->Format, QStringLiteral("0.00"));
}

void TestGridLayouts::reapplyByKeyStopsAtAMissingKey() {
  clsGridDisp d;
  d.SetFixRows(1);
  for (const char* k : {"A", "B", "C"}) QVERIFY(d.AddCol(k, QString::fromLatin1(k) + "!", 700, 8, 1, "", false, 0, 0));
  FlexGridModel g;
  g.setCols(4);
  g.setRows(1);
  // The grid starts as B, A, X against a layout of A, B, C. Column 1 must become A and column 2 B;
  // then C is not found, so the work stops and X stays in column 3.
  const char* keys[] = {"", "B", "A", "X"};
  for (int c = 0; c < 4; ++c) g.setColKey(c, QString::fromLatin1(keys[c]));
  g.setMergeCells(MergeFixedOnly);
  d.UpdateGridDispEx(&g);
  QCOMPARE(g.ColKey(1), QStringLiteral("A"));
  QCOMPARE(g.ColKey(2), QStringLiteral("B"));
  QCOMPARE(g.TextMatrix(0, 1), QStringLiteral("A!"));
  QCOMPARE(g.ColKey(3), QStringLiteral("X"));
  // Merging was MergeFixedOnly before the call. The early way out leaves it at MergeNever, so a
  // caller cannot count on the old setting after a missing key.
  QCOMPARE(g.MergeCells(), int(MergeNever));
  QVERIFY(!g.InBulk());  // the bulk change ends on the early way out too
}

void TestGridLayouts::layoutsWithoutRows() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridList (ID, GridType, ChineseName, FuncList) Values (1, 9100, '空', 'a=1')")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, IsHidden) Values (9200, 1, 'X', 'x', 0)")));
  clsGridDisp listOnly;
  // A layout needs rows in both tables. With only a GridList row CreatePage returns false but has
  // already taken over the formulas; with only GridDisp rows it takes no columns at all.
  QVERIFY(!listOnly.CreatePage(9100));
  QCOMPARE(listOnly.GetFuncList(), QStringLiteral("a=1"));
  clsGridDisp columnsOnly;
  QVERIFY(!columnsOnly.CreatePage(9200));
  QCOMPARE(columnsOnly.Count(), 0);
  // Set up anyway: one header row, no columns, tried again next time.
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9200, true, 0);
  QCOMPARE(g.Cols(), 1);
  QCOMPARE(g.FixedRows(), 1);
  QVERIFY(gGridDispDict.contains(QStringLiteral("9200K")));
  // A column row whose hidden flag is no Boolean ends the load there.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridList (ID, GridType) Values (2, 9300)")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], IsHidden) Values (9300, 1, 'A', 0)")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], IsHidden) Values (9300, 2, 'B', NULL)")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], IsHidden) Values (9300, 3, 'C', 0)")));
  clsGridDisp broken;
  QVERIFY(!broken.CreatePage(9300));
  // Column A was added before the NULL flag of B stopped the load, and the valid C after it is not
  // reached. A false result can therefore leave a partly filled layout.
  QCOMPARE(broken.Count(), 1);
}

// The width grows by 125 for each digit of the row count: one digit gives 250, two 375, three 500
// and four 625. The cases 9 and 10, and 999 and 1000, sit on either side of a step.
void TestGridLayouts::rowNumberColumnWidth_data() {
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("width");
  QTest::newRow("9 rows") << 9 << 250;
  QTest::newRow("10 rows") << 10 << 375;
  QTest::newRow("999 rows") << 999 << 500;
  QTest::newRow("1000 rows") << 1000 << 625;
}

void TestGridLayouts::rowNumberColumnWidth() {
  QFETCH(int, rows);
  QFETCH(int, width);
  FlexGridModel g;
  // setRows counts header rows too, so the digits are those of the grid's total row count.
  g.setRows(rows);
  mdlGridEx::SetRowNoColWidth(g);
  QCOMPARE(g.ColWidth(0), width);
}

TV_TEST_GUILESS_MAIN(TestGridLayouts)
#include "tst_gridlayouts.moc"
