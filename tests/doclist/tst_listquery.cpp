// The statement a list loads: source, join, condition, group, the caller's
// fixed condition, the data scope and the order; each statement also runs
// on both engines over the shipped account set.

#include <QtTest>

#include "core/db/Recordset.h"
#include "doclist/ListConfig.h"
#include "doclist/ListQuery.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using doclist::ListConfig;

namespace {

// Without a view the group table stays set, so the statement goes through the join. Tests that
// want the bare table have to clear tableGroup as well.
ListConfig MemberList(bool view) {
  ListConfig c;
  c.tableName = QStringLiteral("Member");
  c.viewName = view ? QStringLiteral("v_member") : QString();
  c.tableGroup = QStringLiteral("Mem_Group");
  c.tgField = QStringLiteral("GroupID");
  c.parentKey = QStringLiteral("GroupID");
  c.gridType = 0;  // no layout: ordered by ID
  return c;
}

// Gives a braced list its type: a data row is filled with operator<<, which takes no bare braces,
// and the type must match the column's QList<qint64>.
QList<qint64> Ids(std::initializer_list<qint64> ids) { return QList<qint64>(ids); }

}  // namespace

// The statement is checked in two ways. statements() compares the exact text without a database,
// and statementsRun() opens such statements and counts rows, so a text that looks right but does
// not run is caught too. The other two tests cover what may enter the text unbound: configured
// names and ID lists.
class TestListQuery : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void statements_data();
  void statements();
  void statementsRun_data() { testsupport::AddEngineRows(); }
  void statementsRun();
  void namesOutsideConfigurationRefused_data();
  void namesOutsideConfigurationRefused();
  void idLists_data();
  void idLists();
};

void TestListQuery::statements_data() {
  QTest::addColumn<int>("kind");  // 0 view, 1 group join on GroupID, 2 on ObjID, 3 on another column, 4 no group
  QTest::addColumn<QString>("cond");
  QTest::addColumn<QList<qint64>>("groups");
  QTest::addColumn<QString>("sqlCont");
  QTest::addColumn<int>("top");
  QTest::addColumn<int>("showTree");
  QTest::addColumn<QString>("sql");

  // The constant 1=1 lets each following piece start with "and", whether or not another piece
  // comes before it.
  QTest::newRow("plain") << 0 << "" << QList<qint64>{} << "" << 0 << 0
                         << "Select * From v_member Where 1=1 Order By ID";
  // The join sits in a subselect that is again called M. Conditions outside it therefore see one
  // set of columns, in which Code and Name are the member's and the group's are renamed.
  QTest::newRow("join on GroupID")
      << 1 << "" << QList<qint64>{} << "" << 0 << 0
      << "Select * From (Select G.Code As GroupCode,G.Name As GroupName, M.* From Member As M Left Join Mem_Group As G On "
         "G.ID=M.GroupID) As M Where 1=1 Order By M.ID";
  // tgField decides the join column and, for ObjID, the names of the added columns too: ObjCode
  // and ObjName. Another column, as in the next row, keeps GroupCode and GroupName.
  QTest::newRow("join on ObjID")
      << 2 << "" << QList<qint64>{} << "" << 0 << 0
      << "Select * From (Select G.Code As ObjCode,G.Name As ObjName, M.* From Member As M Left Join Mem_Group As G On G.ID=M.ObjID) As M "
         "Where 1=1 Order By M.ID";
  QTest::newRow("join on another column")
      << 3 << "" << QList<qint64>{} << "" << 0 << 0
      << "Select * From (Select G.Code As GroupCode,G.Name As GroupName, M.* From Member As M Left Join Mem_Group As G On "
         "G.ID=M.MemGroup) As M Where 1=1 Order By M.ID";
  QTest::newRow("group 3,7,9") << 0 << "" << Ids({3, 7, 9}) << "" << 0 << 0
                               << "Select * From v_member Where 1=1 and GroupID In (3,7,9) Order By ID";
  // A condition replaces the group filter instead of adding to it. A search that should stay
  // within the selected group has to carry the group in its own text, as SearchBarCondition can.
  QTest::newRow("condition leaves the group out")
      << 0 << " and Name=?" << Ids({3}) << "" << 0 << 0 << "Select * From v_member Where 1=1 and Name=? Order By ID";
  // The list's fixed condition follows the group filter.
  QTest::newRow("extra condition") << 0 << "" << Ids({3}) << " and TotalJE>?" << 0 << 0
                                   << "Select * From v_member Where 1=1 and GroupID In (3) and TotalJE>? Order By ID";
  QTest::newRow("newest 50") << 0 << "" << QList<qint64>{} << "" << 50 << 0
                             << "Select Top 50 * From v_member Where 1=1 Order By ID desc";
  // In a join the limit is dropped and only the descending order remains, so a caller must not
  // count on getting at most 50 rows.
  QTest::newRow("newest 50 in a join")
      << 1 << "" << QList<qint64>{} << "" << 50 << 0
      << "Select * From (Select G.Code As GroupCode,G.Name As GroupName, M.* From Member As M Left Join Mem_Group As G On "
         "G.ID=M.GroupID) As M Where 1=1 Order By M.ID desc";
  // A showTree of 2 loads only the rows whose ParentID is 0.
  QTest::newRow("tree list") << 0 << "" << QList<qint64>{} << "" << 0 << 2
                             << "Select * From v_member Where 1=1 And ParentID=0 Order By ID";
  // With neither view nor group table the statement reads the table itself, and the group filter
  // still works on parentKey.
  QTest::newRow("no group table") << 4 << "" << Ids({3}) << "" << 0 << 0
                                  << "Select * From Member Where 1=1 and GroupID In (3) Order By ID";
}

void TestListQuery::statements() {
  QFETCH(int, kind);
  QFETCH(QString, cond);
  QFETCH(QList<qint64>, groups);
  QFETCH(QString, sqlCont);
  QFETCH(int, top);
  QFETCH(int, showTree);
  ListConfig c = MemberList(kind == 0);
  if (kind == 2) c.tgField = QStringLiteral("ObjID");
  if (kind == 3) c.tgField = QStringLiteral("MemGroup");
  if (kind == 4) c.tableGroup.clear();
  c.sqlCont = sqlCont;
  c.showTree = showTree;
  // The only condition with text in these rows has one placeholder, so one value goes with it; an
  // empty text gets none.
  fields::SqlCondition condition{cond, cond.isEmpty() ? QVariantList{} : QVariantList{QStringLiteral("x")}};
  const doclist::LoadStatement st = doclist::BuildLoadStatement(c, condition, groups, top, {});
  QVERIFY2(st.ok, qPrintable(st.error));
  QTEST(st.Sql(), "sql");
  // The flag follows the requested limit even for the join, where the text has no Top.
  QCOMPARE(st.newestFirst, top > 0);
}

void TestListQuery::statementsRun() {
  DOCLIST_OPEN(b);
  // 30 members over 10 groups make three a group, so groups 3, 7 and 9 give 9 rows.
  QVERIFY2(b.addMembers(30, 10), qPrintable(b.error()));
  // Member 31 belongs to group 0, which has no group row: an inner join would lose it. Having the
  // highest ID, it also has to come first in the newest five.
  QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", 31}, {"Code", "X"}, {"Name", "无组"}, {"GroupID", 0}}));
  struct Case {
    bool view;
    QList<qint64> groups;
    int top;
    int rows;
  };
  const QList<Case> cases = {
      {true, {}, 0, 31},       // every member, the one outside the groups too
      {false, {}, 0, 31},      // the join keeps members without a group
      {true, {3, 7, 9}, 0, 9},  // three groups of three
      {false, {3, 7, 9}, 0, 9},
      {true, {}, 5, 5},  // newest five
  };
  for (const Case& k : cases) {
    const ListConfig c = MemberList(k.view);
    const doclist::LoadStatement st = doclist::BuildLoadStatement(c, {}, k.groups, k.top, {});
    // Select Top is syntax of neither SQLite nor PostgreSQL, so the newest five pass only while
    // OpenRecordset copes with it on each engine.
    const core::RecordsetPtr rs = b.db().OpenRecordset(st.Sql(), st.params);
    QVERIFY2(rs, qPrintable(st.Sql() + QStringLiteral(": ") + b.db().LastError()));
    QCOMPARE(rs->RecordCount(), k.rows);
    if (k.top > 0) QCOMPARE(rs->Int(QStringLiteral("ID")), 31);
    // GroupName is added by the join, so its presence shows that the group table was really read.
    if (!k.view) QVERIFY(rs->HasField(QStringLiteral("GroupName")));
  }
  // A list read through its group table compares its own Code, Name and ID:
  // the names the group table has too once made every search fail.
  const doclist::LoadStatement own = doclist::BuildLoadStatement(
      MemberList(false), {QStringLiteral(" and Code=? and Name<>? and ID>0"), {QStringLiteral("M0003"), QStringLiteral("x")}}, {},
      0, {});
  // The values are bound in the order of the question marks: M0003 for Code, x for Name.
  const core::RecordsetPtr found = b.db().OpenRecordset(own.Sql(), own.params);
  QVERIFY2(found, qPrintable(own.Sql() + QStringLiteral(": ") + b.db().LastError()));
  QCOMPARE(found->RecordCount(), 1);
  QCOMPARE(found->Text(QStringLiteral("Code")), QStringLiteral("M0003"));
  // The scope of a grouped view follows the list's condition.
  ListConfig c = MemberList(true);
  const doclist::LoadStatement st =
      doclist::BuildLoadStatement(c, {}, {}, 0, {QStringLiteral(" and GroupID In (3,0)"), {}});
  // The scope is passed apart from the condition and is added to the text even though no condition
  // or group is given.
  QCOMPARE(st.Sql(), QStringLiteral("Select * From v_member Where 1=1 and GroupID In (3,0) Order By ID"));
  const core::RecordsetPtr rs = b.db().OpenRecordset(st.Sql(), st.params);
  QVERIFY(rs);
  // Three members of group 3 and member 31 of group 0 make four.
  QCOMPARE(rs->RecordCount(), 4);
}

// Each row spoils a single name. The view stays empty in the second row so that the group table is
// used at all.
void TestListQuery::namesOutsideConfigurationRefused_data() {
  QTest::addColumn<QString>("view");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("parentKey");
  QTest::newRow("view") << "v_member;drop table Member" << "" << "GroupID";
  QTest::newRow("group table") << "" << "Mem_Group G,Sys_Users" << "GroupID";
  QTest::newRow("group column") << "v_member" << "" << "GroupID)or(1=1";
}

void TestListQuery::namesOutsideConfigurationRefused() {
  QFETCH(QString, view);
  QFETCH(QString, group);
  QFETCH(QString, parentKey);
  ListConfig c = MemberList(false);
  c.viewName = view;
  c.tableGroup = group;
  c.parentKey = parentKey;
  // One group is passed so that parentKey becomes part of the statement; without it the last row
  // would have nothing to refuse.
  const doclist::LoadStatement st = doclist::BuildLoadStatement(c, {}, Ids({1}), 0, {});
  // A refusal is reported through ok and error, so a caller has to look at ok before it runs
  // Sql().
  QVERIFY(!st.ok);
  QVERIFY(!st.error.isEmpty());
}

void TestListQuery::idLists_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("piece");
  QTest::newRow("plain") << "3,7,9" << " and GroupID In (3,7,9)";
  QTest::newRow("blanks") << " 12, 5 " << " and GroupID In (12,5)";
  // An entry that is not wholly a number is dropped as a whole; its leading 1 is not kept.
  QTest::newRow("text dropped") << "3,1 or 1=1,7" << " and GroupID In (3,7)";
  // No IDs give no piece at all, so an empty list means no filter, not a filter that matches
  // nothing.
  QTest::newRow("empty") << "" << "";
}

void TestListQuery::idLists() {
  QFETCH(QString, text);
  QTEST(doclist::IdInPiece(QStringLiteral("GroupID"), doclist::ParseIdList(text)), "piece");
}

TV_TEST_GUILESS_MAIN(TestListQuery)
#include "tst_listquery.moc"
