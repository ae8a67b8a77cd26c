// The room picker's rules: the tables by edition and mode, at least one
// column however narrow, the tiles of a group or of all groups in their
// order, and which rooms each mode takes.

#include <QtTest>

#include "frontdesk/RoomPicker.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Two groups: 201 (free) and 202 (open) in 二楼, 101 (free) in 一楼 first.
bool addPickerRooms(roomstest::Desk& d) {
  // The groups' IDs and order numbers run opposite ways (ID 1 has OrderNo 2), and 101 is inserted
  // last, so neither ID order nor insertion order can pass for the right one. Tile 202 is stored
  // before its bill is opened.
  return d.insert("Hotel_Group", {{"ID", 1}, {"Name", "二楼"}, {"OrderNo", 2}, {"ParentID", 0}}) &&
         d.insert("Hotel_Group", {{"ID", 2}, {"Name", "一楼"}, {"OrderNo", 1}, {"ParentID", 0}}) &&
         d.insert("Hotel", {{"ID", 1}, {"Code", "201"}, {"ObjID", 1}, {"OrderNo", 1}, {"State", 0}}) &&
         d.insert("Hotel", {{"ID", 2}, {"Code", "202"}, {"ObjID", 1}, {"OrderNo", 2}, {"State", 1}, {"BillCode", "K202"}}) &&
         d.openBill("K202", "202", roomstest::At(12, 8)) &&
         d.insert("Hotel", {{"ID", 3}, {"Code", "101"}, {"ObjID", 2}, {"OrderNo", 1}, {"State", 0}});
}

}  // namespace

class TestRoomPicker : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void tablesByEditionAndMode_data();
  void tablesByEditionAndMode();
  void columnsAtLeastOne_data();
  void columnsAtLeastOne();
  void whichRoomsAreTaken_data();
  void whichRoomsAreTaken();
  void tilesOfAGroupInOrder_data() { testsupport::AddEngineRows(); }
  void tilesOfAGroupInOrder();
};

void TestRoomPicker::tablesByEditionAndMode_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("merge");
  QTest::addColumn<QString>("tables");
  // "G" and "T" in the expected texts are the caller's default tables handed back unchanged.
  // Edition 29 replaces them in both modes, each time with a different pair.
  QTest::newRow("foot massage picks leisure rooms") << 29 << false << "YL_HotelGroup V_YL_Hotel 房间";
  QTest::newRow("foot massage merges guest rooms") << 29 << true << "Hotel_Group v_Hotel 房间";
  // Catering keeps the default tables; only the word for the item changes.
  QTest::newRow("catering") << 22 << false << "G T 餐桌";
  QTest::newRow("hotel merge keeps the defaults") << 21 << true << "G T 房间";
}

void TestRoomPicker::tablesByEditionAndMode() {
  QFETCH(int, type);
  QFETCH(bool, merge);
  QFETCH(QString, tables);
  const frontdesk::PickerTables t = frontdesk::PickerTablesFor(type, merge, "G", "T");
  QCOMPARE(QStringList({t.groupTable, t.itemTable, t.word}).join(QLatin1Char(' ')), tables);
}

void TestRoomPicker::columnsAtLeastOne_data() {
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("columns");
  QTest::newRow("wide") << 12000 << 9;
  // The half is rounded up to 2, not cut to 1.
  QTest::newRow("rounded up") << 3000 << 2;  // 1.5
  QTest::newRow("narrow") << 1500 << 1;
  // Even a width of 0 must give one column.
  QTest::newRow("none wide") << 0 << 1;
}

void TestRoomPicker::columnsAtLeastOne() {
  QFETCH(int, width);
  QFETCH(int, columns);
  QCOMPARE(frontdesk::PickerColumns(width), columns);
}

void TestRoomPicker::whichRoomsAreTaken_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<QString>("free");
  QTest::addColumn<QString>("merge");
  const QString notFree = QStringLiteral("该房间为非可供状态，请选择可供的房间！");
  const QString notOpen = QStringLiteral("该房间为非开单，请选择开单的房间并入账单！");
  // An empty text means the room is accepted. State 0 passes only the free check and state 1 only
  // the merge check, so no state satisfies both modes.
  QTest::newRow("free") << 0 << "" << notOpen;
  QTest::newRow("open") << 1 << notFree << "";
  for (int state : {2, 3, 4, 5, 6}) QTest::newRow(qPrintable(QStringLiteral("state %1").arg(state))) << state << notFree << notOpen;
}

void TestRoomPicker::whichRoomsAreTaken() {
  QFETCH(int, state);
  QFETCH(QString, free);
  QFETCH(QString, merge);
  // The checks work on a tile built in memory, so no database is opened; only the state differs
  // from row to row.
  rooms::clsHotel tile;
  tile.Code = QStringLiteral("201");
  tile.State = state;
  QCOMPARE(frontdesk::FreeRoomRefusal(tile), free);
  QCOMPARE(frontdesk::MergeRoomRefusal(tile), merge);
}

void TestRoomPicker::tilesOfAGroupInOrder() {
  ROOMS_OPEN(d);
  QVERIFY(addPickerRooms(d));
  std::vector<rooms::HotelPtr> tiles;
  // The lambda holds tiles by reference, so each call lists the result of the latest load.
  auto codes = [&] {
    QStringList c;
    for (const rooms::HotelPtr& t : tiles) c << t->Code;
    return c.join(QLatin1Char(' '));
  };
  // Group 0 stands for all groups. Tile 101 comes first because its group has OrderNo 1, and the
  // tiles then follow their own order within each group.
  QVERIFY(frontdesk::LoadPickerTiles(d.db(), "v_Hotel", 0, tiles));
  QCOMPARE(codes(), QStringLiteral("101 201 202"));
  // The same vector is passed again: getting just 201 and 202 shows that a load replaces the
  // earlier tiles and does not append to them.
  QVERIFY(frontdesk::LoadPickerTiles(d.db(), "v_Hotel", 1, tiles));
  QCOMPARE(codes(), QStringLiteral("201 202"));
  QCOMPARE(tiles[1]->State, 1);
  // A table name cannot be a bound parameter, so one that is not a plain name is refused. The
  // vector must come back empty, or the two tiles of the previous load would look like a result.
  QVERIFY(!frontdesk::LoadPickerTiles(d.db(), "Hotel;Drop Table Hotel", 0, tiles));
  QVERIFY(tiles.empty());
}

TV_TEST_GUILESS_MAIN(TestRoomPicker)
#include "tst_roompicker.moc"
