// The pick tree of front-desk bills: goods of a group once however often it
// is opened, sub-groups after the items, the rooms each operation lists, and
// what a double click adds.

#include <QtTest>

#include "billwindow/PickTree.h"
#include "bills/helpers/BillsTestDb.h"
#include "goods/LineTable.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::PickNode;

namespace {

// Node lists are reduced to their captions here, so one comparison covers both content and order.
// A PickTree is built from a group table, an item table, an operation number, a caption flag and
// an edition, and Expand returns the children for a key. The tree remembers which keys it has
// opened, so the order of calls matters and a fresh view needs a new tree. The double-click slot
// needs no database, as it calls plain functions on numbers and a line table.
QStringList Texts(const QList<PickNode>& nodes) {
  QStringList out;
  for (const PickNode& n : nodes) out << n.text;
  return out;
}

// An open card holds a guest bill of its own (K + its code).
bool AddHandCard(billstest::Books& b, int id, const char* code, int state) {
  // Only state 1 gets a bill, for example code S02 gives KS02. For the other states the code stays
  // empty and the Hotel_BKKD insert is skipped.
  const QString bill = state == 1 ? QStringLiteral("K") + QLatin1String(code) : QString();
  return b.insert(QStringLiteral("YL_SP"), {{"ID", id}, {"Code", code}, {"Name", QStringLiteral("手牌%1").arg(id)},
                                            {"ObjID", 1}, {"OrderNo", id}, {"State", state}, {"BillCode", bill}}) &&
         (bill.isEmpty() || b.insert(QStringLiteral("Hotel_BKKD"), {{"ID", id}, {"BillCode", bill}, {"Code", code},
                                                                    {"RZState", "正在消费"}}));
}

}  // namespace

class TestPickTree : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void goodsGroupOpensOnce_data() { testsupport::AddEngineRows(); }
  void goodsGroupOpensOnce();
  void roomsByOperation_data();
  void roomsByOperation();
  void doubleClickActions();
};

void TestPickTree::goodsGroupOpensOnce() {
  BILLS_OPEN(b);
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 1}, {"ParentID", 0}, {"Name", "酒水"}, {"OrderNo", 1}}));
  // ParentID 1 makes this a sub-group of the first, so it should show as a node under it while its
  // own goods stay out of that list.
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 2}, {"ParentID", 1}, {"Name", "啤酒"}, {"OrderNo", 1}}));
  QVERIFY(b.addGoods("A01", "矿泉水", {{"GroupID", 1}, {"SalePrice", 5}}));
  QVERIFY(b.addGoods("A02", "O'Brien 果汁", {{"GroupID", 1}, {"SalePrice", testsupport::V("12.5")}}));
  QVERIFY(b.addGoods("B01", "青岛", {{"GroupID", 2}, {"SalePrice", 8}}));
  billwindow::PickTree tree(b.db(), QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), 1164, true, 27);
  // The key is the group's ID followed by K.
  const QList<PickNode> first = tree.Expand(QStringLiteral("1K"));
  QCOMPARE(Texts(first), (QStringList{"A01|矿泉水[5]", "A02|O'Brien 果汁[12.5]", "啤酒"}));
  QVERIFY(first.last().group);
  QCOMPARE(billwindow::PickNodeCode(first.first()), QStringLiteral("A01"));
  // A second opening gives an empty list, which keeps the caller from adding the same children
  // twice.
  QVERIFY(tree.Expand(QStringLiteral("1K")).isEmpty());
  QCOMPARE(Texts(tree.Expand(QStringLiteral("2K"))), QStringList{"B01|青岛[8]"});
  // A new tree is needed because the first one has already opened 2K and would return nothing.
  // With the flag off the caption loses its code, yet PickNodeCode still finds B01, so the code
  // cannot come from the caption alone.
  billwindow::PickTree plain(b.db(), QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), 1164, false, 27);
  const QList<PickNode> names = plain.Expand(QStringLiteral("2K"));
  QCOMPARE(names.first().text, QStringLiteral("青岛[8]"));
  QCOMPARE(billwindow::PickNodeCode(names.first()), QStringLiteral("B01"));
}

void TestPickTree::roomsByOperation_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("msgID");
  QTest::addColumn<int>("softID");
  QTest::addColumn<QStringList>("texts");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    // The four cards have states 0, 1, 2 and 3 in order, so this operation lists states 0 and 2
    // and leaves out the card in use.
    QTest::addRow("%s open bill: free and reserved", e) << engine << 1162 << 27 << QStringList{"手牌1", "手牌3"};
    QTest::addRow("%s booking: all", e) << engine << 1163 << 27 << QStringList{"手牌1", "手牌2", "手牌3", "手牌4"};
    QTest::addRow("%s other operations: none", e) << engine << 1164 << 27 << QStringList{};
    // The choice of cards is the same as for edition 27; only the caption changes from name to
    // code.
    QTest::addRow("%s edition 21 shows codes", e) << engine << 1162 << 21 << QStringList{"S01", "S03"};
  }
}

void TestPickTree::roomsByOperation() {
  BILLS_OPEN(b);
  QFETCH(int, msgID);
  QFETCH(int, softID);
  QFETCH(QStringList, texts);
  const int states[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i)
    QVERIFY(AddHandCard(b, i + 1, QStringLiteral("S0%1").arg(i + 1).toLatin1().constData(), states[i]));
  // No group row is added in this test: the cards' ObjID of 1 is what ties them to the key 1K.
  billwindow::PickTree tree(b.db(), QStringLiteral("YL_SPGroup"), QStringLiteral("YL_SP"), msgID, false, softID);
  QCOMPARE(Texts(tree.Expand(QStringLiteral("1K"))), texts);
}

void TestPickTree::doubleClickActions() {
  using billwindow::PickAction;
  // With a first argument of 1 the second one selects the action: 0 goods, 1 technician, 2 room
  // item.
  QCOMPARE(billwindow::PickActionFor(1, 0), PickAction::Goods);
  QCOMPARE(billwindow::PickActionFor(1, 1), PickAction::Technician);
  QCOMPARE(billwindow::PickActionFor(1, 2), PickAction::RoomItem);
  QCOMPARE(billwindow::PickActionFor(3, 0), PickAction::RoomRow);
  QCOMPARE(billwindow::PickActionFor(2, 0), PickAction::None);
  goods::LineTable rows{QStringList{"Code", "Name"}};
  rows.setRows(2);
  rows.setTextMatrix(1, rows.ColIndex(QStringLiteral("Code")), QStringLiteral("S01"));
  // The result is the refusal itself, with the third argument worked into the sentence; an empty
  // string means that the room can still be added.
  QCOMPARE(billwindow::RoomAlreadyChosen(rows, QStringLiteral("S01"), QStringLiteral("房间")),
           QStringLiteral("该房间已经选择！"));
  QVERIFY(billwindow::RoomAlreadyChosen(rows, QStringLiteral("S02"), QStringLiteral("房间")).isEmpty());
}

TV_TEST_GUILESS_MAIN(TestPickTree)
#include "tst_picktree.moc"
