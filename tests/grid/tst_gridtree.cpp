// Tree grids: a group table loaded one level at a time when the user opens
// a node, goods hung under a group without sub-groups, two-level trees in
// one pass, and top-level rows without children removed.

#include <QtTest>

#include "core/Progress.h"
#include "grid/FlexGridModel.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExTree.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;


namespace {

// Groups 饮品 (1) with 茶 (3) and 酒 (4), 食品 (2); items and goods under 茶
// and 食品.
bool AddGroups(core::DbTool& db) {
  return gridtest::Exec(db, {
      "Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (1, 0, 'D', '饮品', 1)",
      "Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (2, 0, 'F', '食品', 2)",
      "Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (3, 1, 'D1', '茶', 1)",
      "Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (4, 1, 'D2', '酒', 2)",
      "Insert Into T_GroupItem (ID, Code, Name, GroupID, OrderNo) Values (11, 'T01', '龙井', 3, 2)",
      "Insert Into T_GroupItem (ID, Code, Name, GroupID, OrderNo) Values (12, 'T02', '普洱', 3, 1)",
      "Insert Into T_GroupItem (ID, Code, Name, GroupID, OrderNo) Values (13, 'F01', '果盘', 2, 1)",
      "Insert Into Pub_CJB (ID, Code, Name, GroupID, Remark) Values (11, 'T01', '龙井', 3, 'D')",
      "Insert Into Pub_CJB (ID, Code, Name, GroupID, Remark) Values (12, 'T02', '普洱', 3, 'D')",
      "Insert Into Pub_CJB (ID, Code, Name, GroupID, Remark) Values (13, 'F01', '果盘', 2, 'X')",
  });
}

class ProgressLog : public core::Progress::Sink {
 public:
  ProgressLog() { core::Progress::SetSink(this); }
  ~ProgressLog() override { core::Progress::SetSink(nullptr); }
  void SetProgressOn(const QString& caption, const QString&) override {
    on = true;
    captions << caption;
  }
  void SetProgressValue(int v) override { values << v; }
  void SetProgressOff() override { on = false; }
  bool on = false;
  QStringList captions;
  QList<int> values;
};

int RowOf(const FlexGridModel& g, const QString& name) { return g.FindRow(name, g.ColIndex(QStringLiteral("Name"))); }

// What a window does when the user opens or closes a node: opening loads
// what the node's placeholder says is missing.
void ToggleNode(FlexGridModel& g, core::DbTool& db, int row) {
  const bool opening = g.IsCollapsed(row) == OutlineCollapsed;
  g.setIsCollapsed(row, opening ? OutlineExpanded : OutlineCollapsed);
  if (!opening || row < g.FixedRows() || g.NodeChildren(row) == 0) return;
  const int first = g.GetNodeRow(row, NodeFirstChild);
  if (g.RowData(first).toInt() == -1)
    mdlGridEx::LoadGridChild(g, db, QStringLiteral("T_GroupItem"), row, QStringLiteral("GroupID"));
  else if (g.RowData(first).toInt() == -2)
    mdlGridEx::LoadGridIndex(g, db, QStringLiteral("Pub_CJGroup"), row);
}

}  // namespace

class TestGridTree : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void nodesLoadOnExpand_data() { testsupport::AddEngineRows(); }
  void nodesLoadOnExpand();
  void placeholdersDecideWhatLoads_data() { testsupport::AddEngineRows(); }
  void placeholdersDecideWhatLoads();
  void twoLevelTreeInOnePass_data() { testsupport::AddEngineRows(); }
  void twoLevelTreeInOnePass();
};

void TestGridTree::nodesLoadOnExpand() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddGroups(dbs.ado()));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9002, true, 0);
  ProgressLog progress;
  mdlGridEx::LoadGridIndex(g, dbs.ado(), QStringLiteral("Pub_CJGroup"), 0);
  QCOMPARE(g.OutlineCol(), 1);
  const int drinks = RowOf(g, QStringLiteral("饮品")), food = RowOf(g, QStringLiteral("食品"));
  QVERIFY(drinks > 0 && food > 0);
  for (int r : {drinks, food}) {
    QCOMPARE(g.IsCollapsed(r), int(OutlineCollapsed));
    QCOMPARE(g.NodeChildren(r), 1);
    QCOMPARE(g.RowHeight(r + 1), 2);
  }
  QCOMPARE(g.RowData(drinks).toInt(), 1);
  QCOMPARE(g.RowData(drinks + 1).toInt(), -2);  // has sub-groups
  QCOMPARE(g.RowData(food + 1).toInt(), -1);    // items may hang here

  ToggleNode(g, dbs.ado(), RowOf(g, QStringLiteral("饮品")));
  const int tea = RowOf(g, QStringLiteral("茶"));
  QVERIFY(tea > 0);
  QCOMPARE(g.NodeChildren(RowOf(g, QStringLiteral("饮品"))), 2);
  QCOMPARE(g.RowOutlineLevel(tea), 1);
  QCOMPARE(g.RowData(tea).toInt(), 3);
  QCOMPARE(g.RowData(tea + 1).toInt(), -1);
  QCOMPARE(g.TextMatrix(tea, g.ColIndex(QStringLiteral("Code"))), QStringLiteral("D1"));

  ToggleNode(g, dbs.ado(), tea);
  const int longjing = RowOf(g, QStringLiteral("龙井"));
  QVERIFY(longjing > tea);
  QCOMPARE(g.RowOutlineLevel(longjing), 2);
  QCOMPARE(g.NodeChildren(tea), 2);
  QCOMPARE(g.RowData(g.GetNodeRow(tea, NodeFirstChild)).toInt(), 12);  // in OrderNo order

  ToggleNode(g, dbs.ado(), RowOf(g, QStringLiteral("食品")));
  QVERIFY(RowOf(g, QStringLiteral("果盘")) > 0);
  QVERIFY(!progress.on);

  // Closing and opening again loads nothing more.
  const int rows = g.Rows();
  ToggleNode(g, dbs.ado(), RowOf(g, QStringLiteral("饮品")));
  ToggleNode(g, dbs.ado(), RowOf(g, QStringLiteral("饮品")));
  QCOMPARE(g.IsCollapsed(RowOf(g, QStringLiteral("饮品"))), int(OutlineExpanded));
  QCOMPARE(g.Rows(), rows);
  QVERIFY(!progress.on);
  QVERIFY(progress.captions.contains(QStringLiteral("开始加载数据")));
}

void TestGridTree::placeholdersDecideWhatLoads() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddGroups(dbs.ado()));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9002, true, 0);
  mdlGridEx::LoadGridIndex(g, dbs.ado(), QStringLiteral("Pub_CJGroup"), 0);
  const int drinks = RowOf(g, QStringLiteral("饮品"));
  // Items go only under a -1 placeholder.
  mdlGridEx::LoadGridChild(g, dbs.ado(), QStringLiteral("T_GroupItem"), drinks, QStringLiteral("GroupID"));
  QCOMPARE(g.NodeChildren(drinks), 1);
  QCOMPARE(g.RowData(drinks + 1).toInt(), -2);
  // An extra condition narrows the items; none left removes the placeholder.
  const int food = RowOf(g, QStringLiteral("食品"));
  // An item table the query cannot read leaves the placeholder for a later try.
  mdlGridEx::LoadGridChild(g, dbs.ado(), QStringLiteral("No_Items"), food, QStringLiteral("GroupID"));
  QCOMPARE(g.RowData(food + 1).toInt(), -1);
  mdlGridEx::LoadGridChild(g, dbs.ado(), QStringLiteral("T_GroupItem"), food, QStringLiteral("GroupID"),
                           QStringLiteral("Code <> 'F01'"));
  QCOMPARE(g.NodeChildren(food), 0);
  // A group table without ParentID fails and is logged; the grid keeps its rows.
  const int rows = g.Rows();
  mdlGridEx::LoadGridIndex(g, dbs.ado(), QStringLiteral("Pub_Bank"), 0);
  QCOMPARE(g.Rows(), rows);
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExLoadGridIndex")));
}

void TestGridTree::twoLevelTreeInOnePass() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddGroups(dbs.ado()));
  FlexGridModel g;
  mdlGridEx::InitGrid(g, 9002, true, 0);
  QString child = QStringLiteral("Select * From Pub_CJGroup");
  mdlGridEx::LoadGridIndexEx(g, dbs.ado(), QStringLiteral("Select * From Pub_CJGroup Where ParentID=0 Order By OrderNo"),
                             child, QStringLiteral("ParentID"), QStringLiteral("ID"), false);
  QCOMPARE(child, QStringLiteral("select * from pub_cjgroup"));
  QCOMPARE(gridtest::GridRows(g, gridtest::Cols(g, {"Name"})), QStringLiteral("饮品;茶;酒;食品"));
  QCOMPARE(g.RowOutlineLevel(2), 1);
  mdlGridEx::GridDelNoChild(g);
  QCOMPARE(gridtest::GridRows(g, {0, g.ColIndex(QStringLiteral("Name"))}), QStringLiteral("1|饮品;2|茶;3|酒"));

  // Text keys are bound as text; a child query with a condition is joined by And.
  FlexGridModel t;
  mdlGridEx::InitGrid(t, 9002, true, 0);
  QString goods = QStringLiteral("Select * From Pub_CJB Where GroupID > 0");
  mdlGridEx::LoadGridIndexEx(t, dbs.ado(), QStringLiteral("Select * From Pub_CJGroup Where ParentID=0 Order By OrderNo"),
                             goods, QStringLiteral("Remark"), QStringLiteral("Code"), true);
  QCOMPARE(gridtest::GridRows(t, gridtest::Cols(t, {"Name"})), QStringLiteral("饮品;龙井;普洱;食品"));
  // A master query without rows leaves the grid as it was.
  mdlGridEx::LoadGridIndexEx(t, dbs.ado(), QStringLiteral("Select * From Pub_CJGroup Where ID=0"), goods,
                             QStringLiteral("Remark"), QStringLiteral("Code"), true);
  QCOMPARE(t.Rows(), 5);
}

TV_TEST_GUILESS_MAIN(TestGridTree)
#include "tst_gridtree.moc"
