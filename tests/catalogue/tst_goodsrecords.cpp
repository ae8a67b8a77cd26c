// Goods records: rows dropped on a group, a goods line taken as a record,
// the used-goods test before an edit, and deleting goods with their
// pictures, on both engines.

#include <QtTest>

#include "catalogue/GoodsRecords.h"
#include "catalogue/helpers/CatalogueRows.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using cataloguetest::Goods;
using cataloguetest::Group;

namespace {

// Checks how goods records are moved between groups, inserted, tested for use and deleted, by
// calling the catalogue functions and then reading the tables back. GroupOf reads the stored group
// directly, so a move is judged by the database and not by the returned outcome alone. The tests
// for refusals check both that the outcome is not ok and that the rows are as before. The login is
// shared by the tests: one of them signs in as a cashier, and the cleanup after it restores the
// administrator.
qint64 GroupOf(findertest::Books& b, qint64 id) {
  return b.scalar(QStringLiteral("Select GroupID From Pub_CJB Where ID = ?"), {id}).toLongLong();
}

// Inserts a row and no file; owner goes to ObjID, which holds the ID of the goods.
bool Picture(findertest::Books& b, qint64 id, qint64 owner) {
  return b.insert(QStringLiteral("Pub_CJImg"), {{"ID", id}, {"ObjID", owner}, {"FileName", "p"}});
}

}  // namespace

class TestGoodsRecords : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test runs this after each data row of each test, also after a failed one, so the cashier's
  // login does not leak into the next test.
  void cleanup() { cataloguetest::LoginAdmin(); }
  void dropMovesAllRowsIntoGroup_data() { testsupport::AddEngineRows(); }
  void dropMovesAllRowsIntoGroup();
  void dropRefusals_data();
  void dropRefusals();
  void dropWithoutEditRightRefused_data() { testsupport::AddEngineRows(); }
  void dropWithoutEditRightRefused();
  void takenLineWithExistingCodeRefused_data() { testsupport::AddEngineRows(); }
  void takenLineWithExistingCodeRefused();
  void billLinesMakeGoodsUsed_data() { testsupport::AddEngineRows(); }
  void billLinesMakeGoodsUsed();
  void deleteByIdOnlyWithPictures_data() { testsupport::AddEngineRows(); }
  void deleteByIdOnlyWithPictures();
  void usedGoodsNotDeleted_data();
  void usedGoodsNotDeleted();
};

void TestGoodsRecords::dropMovesAllRowsIntoGroup() {
  FINDER_OPEN(b);
  QVERIFY(Group(b, 3, 0, "03", "饮料") && Group(b, 7, 0, "07", "食品"));
  QVERIFY(Goods(b, 1, "01", "a", 3) && Goods(b, 2, "02", "b", 0) && Goods(b, 3, "03", "c", 3) &&
          Goods(b, 4, "04", "d", 3));
  // The goods start in different groups, 1 and 3 in group 3 and 2 in group 0, and all have to
  // arrive in group 7. The empty scope at the end sets no limit on the target.
  const goods::Outcome o = catalogue::MoveGoodsToGroup(b.db(), {1, 2, 3}, 7, 0, {});
  QVERIFY2(o.ok, qPrintable(o.reason));
  QCOMPARE(GroupOf(b, 1), 7);
  QCOMPARE(GroupOf(b, 2), 7);
  QCOMPARE(GroupOf(b, 3), 7);
  // Goods 4 shares group 3 with two of the moved goods but was not in the list, so it must stay.
  QCOMPARE(GroupOf(b, 4), 3);
}

void TestGoodsRecords::dropRefusals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<qint64>("target");
  QTest::addColumn<QList<qint64>>("scope");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    // Goods may lie in group 0, as goods 2 does in the test above, but they cannot be dropped
    // there.
    QTest::newRow("root" + e) << engine << qint64(0) << QList<qint64>{};
    // Group 7 exists, so the refusal can come only from the scope, which allows group 3 alone.
    QTest::newRow("outside the scope" + e) << engine << qint64(7) << QList<qint64>{3};
    // The scope is empty here, so it is the missing group 99 that has to be noticed.
    QTest::newRow("no such group" + e) << engine << qint64(99) << QList<qint64>{};
  }
}

void TestGoodsRecords::dropRefusals() {
  FINDER_OPEN(b);
  QFETCH(qint64, target);
  QFETCH(QList<qint64>, scope);
  QVERIFY(Group(b, 3, 0, "03", "饮料") && Group(b, 7, 0, "07", "食品"));
  QVERIFY(Goods(b, 1, "01", "a", 3));
  const goods::Outcome o = catalogue::MoveGoodsToGroup(b.db(), {1}, target, 0, scope);
  QVERIFY(!o.ok);
  QVERIFY(!o.reason.isEmpty());
  // A refused drop leaves the goods in its old group.
  QCOMPARE(GroupOf(b, 1), 3);
}

void TestGoodsRecords::dropWithoutEditRightRefused() {
  FINDER_OPEN(b);
  // The same kind of move succeeds for the administrator in the first test, so the refusal below
  // comes from the login.
  QVERIFY(Group(b, 3, 0, "03", "饮料") && Group(b, 7, 0, "07", "食品") && Goods(b, 1, "01", "a", 3));
  QVERIFY2(cataloguetest::LoginCashier(b), qPrintable(b.error()));
  // Without a rights id of its own the window checks the goods command's.
  QVERIFY(!catalogue::MoveGoodsToGroup(b.db(), {1}, 7, 0, {}).ok);
  QCOMPARE(GroupOf(b, 1), 3);
}

void TestGoodsRecords::takenLineWithExistingCodeRefused() {
  FINDER_OPEN(b);
  QVERIFY(Goods(b, 1, "0501", "矿泉水", 3));
  goods::clsMtl line;
  line.Code = QStringLiteral("0501");
  line.name = QStringLiteral("另一个");
  // The existing goods has another name and another group; the equal code alone is enough for the
  // refusal.
  const goods::Outcome o = catalogue::InsertGoodsLine(b.db(), line, 4);
  QVERIFY(!o.ok);
  QCOMPARE(o.reason, QStringLiteral("编码0501已经存在，请重新输入!"));
  QCOMPARE(cataloguetest::GoodsCount(b), 1);
  // Only the code changes before the second try, which shows that nothing else in the line stood
  // in the way.
  line.Code = QStringLiteral("0502");
  QVERIFY2(catalogue::InsertGoodsLine(b.db(), line, 4).ok, qPrintable(b.db().LastError()));
  // The group comes from the third argument, 4, and not from the line.
  QCOMPARE(b.scalar(QStringLiteral("Select GroupID From Pub_CJB Where Code = '0502'")).toInt(), 4);
  QCOMPARE(cataloguetest::GoodsCount(b), 2);
}

void TestGoodsRecords::billLinesMakeGoodsUsed() {
  FINDER_OPEN(b);
  QVERIFY(Goods(b, 1, "0501", "a", 0) && Goods(b, 2, "0502", "b", 0) && Goods(b, 3, "O'1", "c", 0));
  // One goods appears in a stock line and the other in an order line, so a test that looked at one
  // table alone would miss one of them. Goods 0502 is in neither.
  QVERIFY(b.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "X1"}, {"CLCode", "0501"}}));
  QVERIFY(b.insert("JXC_OrderCJB", {{"ID", 1}, {"BillCode", "X2"}, {"CLCode", "O'1"}}));
  QVERIFY(catalogue::HasBillLines(b.db(), "0501"));
  // The apostrophe in the code must be matched as data; pasted into the statement it would break
  // the literal.
  QVERIFY(catalogue::HasBillLines(b.db(), "O'1"));
  QVERIFY(!catalogue::HasBillLines(b.db(), "0502"));
}

void TestGoodsRecords::deleteByIdOnlyWithPictures() {
  FINDER_OPEN(b);
  QVERIFY(Goods(b, 1, "01", "a", 0) && Goods(b, 2, "02", "b", 0) && Goods(b, 3, "03", "c", 0));
  // Pictures 1 and 2 belong to goods 1 and picture 3 to goods 2; goods 3 has none, so deleting it
  // also covers the case without pictures.
  QVERIFY(Picture(b, 1, 1) && Picture(b, 2, 1) && Picture(b, 3, 2));
  // An empty or zero ID names no goods: nothing else goes.
  QVERIFY(catalogue::DeleteGoods(b.db(), {0, -1}).ok);
  QCOMPARE(cataloguetest::GoodsCount(b), 3);
  QList<qint64> gone;
  QVERIFY(catalogue::DeleteGoods(b.db(), {1, 3}, &gone).ok);
  // The list reports the deleted IDs in the order in which they were asked for.
  QCOMPARE(gone, (QList<qint64>{1, 3}));
  QCOMPARE(b.count("Select Count(*) From Pub_CJB Where ID = 2"), 1);
  QCOMPARE(cataloguetest::GoodsCount(b), 1);
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg Where ObjID = 1"), 0);
  // Goods 2 was not deleted, so its picture stays while both pictures of goods 1 are gone.
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg Where ObjID = 2"), 1);
}

void TestGoodsRecords::usedGoodsNotDeleted_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("table");
  // The whole row travels as a map because the tables name the goods in different columns, CLCode
  // in the three line tables and Code in SC_BOM.
  QTest::addColumn<QVariantMap>("row");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("stock line" + e) << engine << "JXC_IOCKCJB" << QVariantMap{{"ID", 1}, {"CLCode", "02"}};
    QTest::newRow("order line" + e) << engine << "JXC_OrderCJB" << QVariantMap{{"ID", 1}, {"CLCode", "02"}};
    QTest::newRow("consumption line" + e) << engine << "Hotel_XFMX" << QVariantMap{{"ID", 1}, {"CLCode", "02"}};
    // Goods 02 is used here as a component of 01; the parent is not among the goods to be deleted.
    QTest::newRow("component of a BOM" + e)
        << engine << "SC_BOM" << QVariantMap{{"ID", 1}, {"ParentCode", "01"}, {"Code", "02"}};
  }
}

void TestGoodsRecords::usedGoodsNotDeleted() {
  FINDER_OPEN(b);
  QFETCH(QString, table);
  QFETCH(QVariantMap, row);
  QVERIFY(Goods(b, 1, "01", "a", 0) && Goods(b, 2, "02", "b", 0) && Goods(b, 3, "03", "c", 0));
  QVERIFY(Picture(b, 1, 2));
  QVERIFY2(b.insert(table, row), qPrintable(b.error()));
  QList<qint64> gone;
  // The deletion is not all or nothing: 2 is in use and stays, 3 is free and goes, and the outcome
  // is still not ok. A caller therefore has to read gone even after a failure to know which rows
  // to drop from its list.
  const goods::Outcome o = catalogue::DeleteGoods(b.db(), {2, 3}, &gone);
  QVERIFY(!o.ok);
  // The reason must name the code of the goods that was kept, so the user can tell which one it
  // was.
  QVERIFY2(o.reason.contains(QStringLiteral("02")), qPrintable(o.reason));
  QCOMPARE(gone, QList<qint64>{3});
  QCOMPARE(b.count("Select Count(*) From Pub_CJB Where ID = 2"), 1);
  // The picture stays with its goods: a refused deletion must not remove the pictures first.
  QCOMPARE(b.count("Select Count(*) From Pub_CJImg Where ObjID = 2"), 1);
}

TV_TEST_GUILESS_MAIN(TestGoodsRecords)
#include "tst_goodsrecords.moc"
