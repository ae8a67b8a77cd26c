// Records dropped on a group: moved together in one transaction or not at
// all, and every refusal named (view-only list, no right, scope, root,
// missing group, a record deleted meanwhile), on both engines.

#include <QtTest>

#include "doclist/GroupMove.h"
#include "doclist/ListConfig.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Drives MoveToGroup through one table of cases per engine and checks the returned result as well
// as the rows left behind. Each case starts from groups 1, 3 and 12 and four members in group 3.
// moves_data supplies the columns that moves fetches by name, and moves calls the function once
// before it counts members, so the counts show what the call left in the table.
doclist::ListConfig MemberList() {
  doclist::ListConfig c;
  c.tableName = QStringLiteral("Member");
  c.viewName = QStringLiteral("v_member");
  c.tableGroup = QStringLiteral("Mem_Group");
  c.parentKey = QStringLiteral("GroupID");
  return c;  // no group column: moves by GroupID
}

}  // namespace

class TestGroupMove : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void moves_data();
  void moves();
};

void TestGroupMove::moves_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QList<qint64>>("ids");
  QTest::addColumn<qint64>("target");
  QTest::addColumn<QString>("scope");
  QTest::addColumn<bool>("mayChange");
  QTest::addColumn<int>("browState");
  QTest::addColumn<int>("moved");  // -1: refused
  // Each case is added once per engine; the prefix keeps the row names distinct in the output.
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "three rows to group 12") << engine << QList<qint64>{1, 2, 3} << qint64(12) << "all" << true << 0 << 3;
    QTest::newRow(e + "scope allows 12") << engine << QList<qint64>{1, 2, 3} << qint64(12) << "3,12" << true << 0 << 3;
    // Group 1 exists, so the refusal here comes from the scope list and not from a missing group.
    QTest::newRow(e + "scope refuses 1") << engine << QList<qint64>{1, 2, 3} << qint64(1) << "3,12" << true << 0 << -1;
    QTest::newRow(e + "no edit right") << engine << QList<qint64>{1} << qint64(12) << "all" << false << 0 << -1;
    QTest::newRow(e + "view-only list") << engine << QList<qint64>{1} << qint64(12) << "all" << true << 1 << -1;
    QTest::newRow(e + "root") << engine << QList<qint64>{1} << qint64(0) << "all" << true << 0 << -1;
    QTest::newRow(e + "no such group") << engine << QList<qint64>{1} << qint64(99) << "all" << true << 0 << -1;
    // The second record was deleted meanwhile: the first is not moved either.
    QTest::newRow(e + "record gone") << engine << QList<qint64>{1, 77, 3} << qint64(12) << "all" << true << 0 << -1;
  }
}

void TestGroupMove::moves() {
  QFETCH(QList<qint64>, ids);
  QFETCH(qint64, target);
  QFETCH(QString, scope);
  QFETCH(bool, mayChange);
  QFETCH(int, browState);
  QFETCH(int, moved);
  DOCLIST_OPEN(b);
  // Target 99 is left out on purpose, since the "no such group" case relies on it.
  for (int g : {1, 3, 12})
    QVERIFY(b.insert(QStringLiteral("Mem_Group"), {{"ID", g}, {"Code", QStringLiteral("G%1").arg(g)}, {"Name", "组"}}));
  for (int i = 1; i <= 4; ++i)
    QVERIFY(b.insert(QStringLiteral("Member"), {{"ID", i}, {"Code", QStringLiteral("M%1").arg(i)}, {"GroupID", 3}}));
  doclist::ListConfig c = MemberList();
  c.browState = browState;
  doclist::GroupMove m;
  m.ids = ids;
  m.target = target;
  m.scope = scope;
  m.mayChange = mayChange;
  const doclist::GroupMoveResult r = doclist::MoveToGroup(b.db(), c, m);
  const int inTarget = b.count(QStringLiteral("Select Count(*) From Member Where GroupID=?"), {target});
  if (moved < 0) {
    QVERIFY(!r.moved);
    QVERIFY(!r.refusal.isEmpty());
    // All four members start in group 3, so four must still be there. For ids 1, 77, 3 this proves
    // that member 1 was not left in group 12.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Member Where GroupID=3")), 4);
  } else {
    QVERIFY2(r.moved, qPrintable(r.refusal));
    QCOMPARE(r.rows, moved);
    // Group 12 starts empty, so its count equals the number of rows moved.
    QCOMPARE(inTarget, moved);
    // Member 4 is in no id list; it must stay behind, which shows that the update touches just the
    // given ids.
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From Member Where ID=4 And GroupID=3")), 1);
  }
}

TV_TEST_GUILESS_MAIN(TestGroupMove)
#include "tst_groupmove.moc"
