// The board without its window: columns and rows of the tiles, the totals
// text and its counting on both engines, the departure mark, the technician
// list with the minutes left, the one-second clock, and the tiles of a page
// laid into the grid model.

#include <QtTest>

#include "core/Globals.h"

#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardTiles.h"
#include "grid/FlexGridModel.h"
#include "grid/GridHooks.h"
#include "grid/GridTypes.h"
#include "grid/mdlGridExLoad.h"
#include "params/AccountSession.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using roomstest::At;

namespace {

// An open card holds a bill of its own (K + its code) unless one is given.
bool layoutCard(roomstest::Desk& d, int id, const QString& code, int state, int group = 1, const QVariantMap& more = {}) {
  // OrderNo follows the id, so cards added with rising ids are also laid out in that order within
  // their group.
  QVariantMap row{{"ID", id}, {"Code", code}, {"State", state}, {"ObjID", group}, {"OrderNo", id}, {"BillCode", ""}};
  // Only an open card without a given BillCode gets a bill made for it. A caller that passes one
  // has to open that bill itself, as the tests do with B1, B2 and B5.
  const bool ownBill = state == 1 && !more.contains(QStringLiteral("BillCode"));
  if (ownBill) row.insert(QStringLiteral("BillCode"), QStringLiteral("K") + code);
  // Inserting into a QVariantMap replaces an existing key, so the caller's values override the
  // defaults set above, the empty BillCode included.
  for (auto it = more.begin(); it != more.end(); ++it) row.insert(it.key(), it.value());
  // The bill is opened only once the card's row is stored; a failed insert ends the expression
  // there.
  return d.insert(QStringLiteral("YL_SP"), row) && (!ownBill || d.openBill(QStringLiteral("K") + code, code, At(12, 8)));
}

bool layoutGroups(roomstest::Desk& d) {
  return d.insert("YL_SPGroup", {{"ID", 1}, {"Name", "男宾"}, {"OrderNo", 1}}) &&
         d.insert("YL_SPGroup", {{"ID", 2}, {"Name", "女宾"}, {"OrderNo", 2}});
}

// Every card that is not open counts as free; a test that needs other states has to correct free
// itself.
frontdesk::StateCounts layoutCounts(int total, int open) {
  frontdesk::StateCounts c;
  c.total = total;
  c.open = open;
  c.free = total - open;
  return c;
}

}  // namespace

class TestBoardLayout : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void columnsAndRows_data();
  void columnsAndRows();
  void occupancyRate_data();
  void occupancyRate();
  void totalsText();
  void statesCountedWholeTable_data() { testsupport::AddEngineRows(); }
  void statesCountedWholeTable();
  void departureMark_data();
  void departureMark();
  void clockUpkeepAndReload();
  void autoRefreshTyped_data();
  void autoRefreshTyped();
  void techniciansWithMinutesLeft_data() { testsupport::AddEngineRows(); }
  void techniciansWithMinutesLeft();
  void tilesOfPageInGrid_data() { testsupport::AddEngineRows(); }
  void tilesOfPageInGrid();
  void tilesQueryText();
  void currentTileReadWhole_data() { testsupport::AddEngineRows(); }
  void currentTileReadWhole();
};

void TestBoardLayout::columnsAndRows_data() {
  QTest::addColumn<int>("gridWidth");
  QTest::addColumn<int>("colWidth");
  QTest::addColumn<int>("tiles");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("rows");
  // The expected values fit a width reduced by 200 before the division: 11800 / 1200 = 9.83,
  // rounded to 10 columns. 23 tiles then fill two rows and start a third.
  QTest::newRow("defaults: 9.83 rounds to 10") << 12000 << 1200 << 23 << 10 << 3;
  QTest::newRow("25 tiles, last row of 5") << 12000 << 1200 << 25 << 10 << 3;
  // 4800 / 1200 would give 4 columns, but the count does not go below 8.
  QTest::newRow("narrow grid keeps 8") << 5000 << 1200 << 8 << 8 << 1;
  QTest::newRow("no tiles, no rows") << 12000 << 1200 << 0 << 10 << 0;
  // A column width of 0 would divide by zero, so 600 takes its place: 11800 / 600 = 19.67 gives 20
  // columns, and 40 tiles fill exactly two rows.
  QTest::newRow("stored width 0 counts as 600") << 12000 << 0 << 40 << 20 << 2;
  // 12600 / 1200 = 10.5 is a tie and goes to the even 10, so the eleventh tile needs a second row.
  // Rounding halves up would give 11 columns and a single row.
  QTest::newRow("half rounds to even (10.5 -> 10)") << 12800 << 1200 << 11 << 10 << 2;
  // 13800 / 1200 = 11.5 is a tie as well, but here the even neighbour is the upper one.
  QTest::newRow("half rounds to even (11.5 -> 12)") << 14000 << 1200 << 12 << 12 << 1;
}

void TestBoardLayout::columnsAndRows() {
  QFETCH(int, gridWidth);
  QFETCH(int, colWidth);
  QFETCH(int, tiles);
  QFETCH(int, columns);
  QFETCH(int, rows);
  const int c = frontdesk::ColumnCount(gridWidth, colWidth);
  QCOMPARE(c, columns);
  // The rows are worked out from the columns just computed, not from the expected ones, so the two
  // functions are tested as a pair.
  QCOMPARE(frontdesk::RowCount(tiles, c), rows);
}

void TestBoardLayout::occupancyRate_data() {
  QTest::addColumn<int>("total");
  QTest::addColumn<int>("open");
  QTest::addColumn<QString>("rate");
  QTest::newRow("8 cards, 2 open") << 8 << 2 << "25";
  // The rate has at most two decimals, rounded: 1 / 6 is 16.666... and becomes 16.67. Trailing
  // zeros are dropped, which is why 3 of 10 gives "30" and 1 of 8 gives "12.5".
  QTest::newRow("6 with 1") << 6 << 1 << "16.67";
  QTest::newRow("10 with 3") << 10 << 3 << "30";
  QTest::newRow("3 with 1") << 3 << 1 << "33.33";
  QTest::newRow("8 with 1") << 8 << 1 << "12.5";
  QTest::newRow("3 with 2") << 3 << 2 << "66.67";
  QTest::newRow("all open") << 4 << 4 << "100";
}

void TestBoardLayout::occupancyRate() {
  QFETCH(int, total);
  QFETCH(int, open);
  QFETCH(QString, rate);
  QCOMPARE(frontdesk::OccupancyRate(layoutCounts(total, open)), rate);
}

void TestBoardLayout::totalsText() {
  frontdesk::StateCounts c = layoutCounts(8, 2);
  // The helper had set free to 6; with 3 the states add up to the total again: 3 + 2 + 1 + 1 + 1 =
  // 8.
  c.free = 3;
  c.reserved = 1;
  c.cleaning = 1;
  c.disabled = 1;
  const QString text = frontdesk::TotalsText(27, c);
  QCOMPARE(text, QStringLiteral("房间总数:8\r\r当前可供:3\r\r当前占用:2\r\r当前预订:1\r\r当前清理:1\r\r当前停用:1\r\r上座率:25%"));
  // The first argument changes the wording only: 21 has another label for the rate and 22 another
  // one for the total, while the numbers stay the same.
  QVERIFY(frontdesk::TotalsText(21, c).endsWith(QStringLiteral("\r\r总入住率:25%")));
  QVERIFY(frontdesk::TotalsText(22, c).startsWith(QStringLiteral("餐桌总数:8")));
  // Nothing counted: the panel keeps its text.
  QVERIFY(frontdesk::TotalsText(27, frontdesk::StateCounts{}).isEmpty());
}

void TestBoardLayout::statesCountedWholeTable() {
  ROOMS_OPEN(d);
  QVERIFY(layoutGroups(d));
  // States 0, 1 and 6 occur twice, the others once. The five counters checked below add up to 8 of
  // the 10 cards, so two cards show up in the total alone.
  const int states[] = {0, 0, 1, 1, 2, 3, 4, 5, 6, 6};
  int id = 0;
  for (int s : states) {
    ++id;
    // The group alternates between 2 and 1, so a count limited to one group would find 5 cards
    // instead of 10.
    QVERIFY2(layoutCard(d, id, QStringLiteral("S%1").arg(id), s, id % 2 + 1), qPrintable(d.error()));
  }
  const auto c = frontdesk::CountStates(d.db(), frontdesk::CountedTable(27, frontdesk::kOwnPage));
  QVERIFY(c);
  QCOMPARE(c->total, 10);
  QCOMPARE(c->free, 2);
  QCOMPARE(c->open, 2);
  QCOMPARE(c->reserved, 1);
  QCOMPARE(c->cleaning, 1);
  QCOMPARE(c->disabled, 2);  // repair and kept appear in the total only
  // 2 open of 10 in total; the cards in no counter of their own still weigh on the rate.
  QVERIFY(frontdesk::TotalsText(27, *c).endsWith(QStringLiteral("上座率:20%")));
  // The guest-room page of edition 27 counts Hotel, which is empty.
  const auto rooms = frontdesk::CountStates(d.db(), frontdesk::CountedTable(27, frontdesk::kRoomPage));
  QVERIFY(rooms);
  QCOMPARE(rooms->total, 0);
  // The table name becomes part of the statement and cannot be bound, so text that is more than a
  // name gives an empty result. The count after it shows that no row was deleted.
  QVERIFY(!frontdesk::CountStates(d.db(), QStringLiteral("YL_SP; Delete From YL_SP")));
  QCOMPARE(d.count("Select Count(*) From YL_SP"), 10);
}

void TestBoardLayout::departureMark_data() {
  QTest::addColumn<int>("minutesAway");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<bool>("marked");
  QTest::newRow("9 minutes away") << 9 << true << true;
  // The limit itself is outside: a departure is marked when less than ten minutes remain, and one
  // already past stays marked.
  QTest::newRow("10 minutes away") << 10 << true << false;
  QTest::newRow("past") << -30 << true << true;
  QTest::newRow("not a date") << 0 << false << false;
}

void TestBoardLayout::departureMark() {
  QFETCH(int, minutesAway);
  QFETCH(bool, valid);
  QFETCH(bool, marked);
  const QDateTime now = At(12, 9);
  // A default QDateTime is invalid and stands for a departure that was never entered; it must not
  // be taken for one in the past.
  const QDateTime departure = valid ? now.addSecs(minutesAway * 60) : QDateTime();
  QCOMPARE(frontdesk::DepartureSoon(departure, now), marked);
}

void TestBoardLayout::clockUpkeepAndReload() {
  frontdesk::BoardClock clock;
  QCOMPARE(clock.AutoRefresh(), 30);
  QList<qint64> upkeepTicks;
  QList<qint64> reloadTicksPg;
  // Each pass stands for one second, numbered from 1, so the recorded values are the numbers of
  // the ticks.
  for (int i = 1; i <= 250; ++i) {
    const auto step = clock.Tick(1);
    if (step.upkeep) upkeepTicks << i;
    if (step.reload) reloadTicksPg << i;
  }
  // Upkeep comes on the tick after 120 full ones, not on the 120th, and then every 120 ticks: 121,
  // 241.
  QCOMPARE(upkeepTicks, (QList<qint64>{121, 241}));
  QCOMPARE(reloadTicksPg.first(), 30);
  // With the default of 30 the reloads fall on ticks 30, 60 and so on up to 240, which makes 8
  // within 250 ticks.
  QCOMPARE(reloadTicksPg.size(), 8);
  // A single-user set never reloads on the clock.
  frontdesk::BoardClock single;
  bool reloaded = false;
  // 90 ticks would be enough for three reloads at the default interval, so a clock that ignored
  // its argument would be noticed.
  for (int i = 0; i < 90; ++i) reloaded = reloaded || single.Tick(0).reload;
  QVERIFY(!reloaded);
  // Interval 0 switches it off.
  frontdesk::BoardClock off;
  off.SetAutoRefresh(0);
  // The flag is still false after the check above, so it can be used again. The argument is 1
  // here, which leaves the interval of 0 as the only reason not to reload.
  for (int i = 0; i < 90; ++i) reloaded = reloaded || off.Tick(1).reload;
  QVERIFY(!reloaded);
}

void TestBoardLayout::autoRefreshTyped_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("seconds");
  QTest::newRow("number") << "45" << 45;
  QTest::newRow("rounded") << "12.6" << 13;
  // Reading stops at the first character that is not part of the number, so a unit typed behind it
  // does no harm.
  QTest::newRow("leading number") << "20秒" << 20;
  // Text without a number gives 0, the same value that switches the reload off in the clock test
  // above.
  QTest::newRow("no number") << "abc" << 0;
  QTest::newRow("empty") << "" << 0;
}

void TestBoardLayout::autoRefreshTyped() {
  QFETCH(QString, text);
  QFETCH(int, seconds);
  QCOMPARE(frontdesk::BoardClock::ParseAutoRefresh(text), seconds);
}

void TestBoardLayout::techniciansWithMinutesLeft() {
  ROOMS_OPEN(d);
  QVERIFY(d.insert("YL_JS", {{"ID", 1}, {"Code", "J01"}, {"Name", "小王"}, {"JSState", "忙"}}));
  QVERIFY(d.insert("YL_JS", {{"ID", 2}, {"Code", "J02"}, {"Name", "小李"}, {"JSState", "闲"}}));
  QVERIFY(layoutCard(d, 1, QStringLiteral("S1"), 1, 1, {{"BillCode", "B1"}}));
  QVERIFY(d.openBill("B1", "S1", At(12, 8)));
  // The minutes left are counted from this clock and not from the system time: services ending at
  // 9:30 and 9:45 have 30 and 45 minutes to go.
  d.clock().set(At(12, 9));
  QVERIFY(d.addLine(11, "B1", 1, At(12, 8, 40), "98", {{"CodeEx", "J01"}, {"XQDate", At(12, 9, 30)}}));
  QVERIFY(d.addLine(12, "B1", 1, At(12, 8, 50), "98", {{"CodeEx", "J01"}, {"XQDate", At(12, 9, 45)}}));
  grid::FlexGridModel g;
  g.setFixedRows(1);
  g.setCols(5);
  const QStringList keys{"", "JSCode", "Name", "JSState", "LeftTime"};
  // The columns are found by key. Column 0 is left without one, so the loop starts at 1.
  for (int c = 1; c < keys.size(); ++c) g.setColKey(c, keys[c]);
  // All three filters load into the same grid. The row counts 3, 1 and 2 therefore also show that
  // a load replaces the rows of the one before.
  auto load = [&](frontdesk::TechnicianFilter f) {
    grid::mdlGridEx::LoadGridBySQL(g, d.db(), frontdesk::TechniciansSql(f), true, 0, false,
                                   frontdesk::TechniciansParams(d.clock().now()));
  };
  load(frontdesk::TechnicianFilter::All);
  const int code = g.ColIndex(QStringLiteral("JSCode"));
  const int left = g.ColIndex(QStringLiteral("LeftTime"));
  QVERIFY(code >= 0 && left >= 0);
  QCOMPARE(g.Rows() - g.FixedRows(), 3);
  // The values are gathered first and then searched, so the test does not depend on the order of
  // the rows.
  QStringList codes;
  QStringList minutes;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    codes << g.TextMatrix(r, code);
    minutes << g.TextMatrix(r, left);
  }
  QCOMPARE(codes.count(QStringLiteral("J01")), 2);  // two services, listed twice
  QCOMPARE(codes.count(QStringLiteral("J02")), 1);
  QVERIFY(minutes.contains(QStringLiteral("30")));
  QVERIFY(minutes.contains(QStringLiteral("45")));
  load(frontdesk::TechnicianFilter::Idle);
  QCOMPARE(g.Rows() - g.FixedRows(), 1);
  QCOMPARE(g.TextMatrix(g.FixedRows(), g.ColIndex(QStringLiteral("JSCode"))), QStringLiteral("J02"));
  load(frontdesk::TechnicianFilter::Busy);
  // The busy filter keeps both rows of J01: it limits the technicians, while the list still has
  // one row per service.
  QCOMPARE(g.Rows() - g.FixedRows(), 2);
}

void TestBoardLayout::tilesOfPageInGrid() {
  ROOMS_OPEN(d);
  // The loads below name a page but no edition, so the edition has to be set in this global before
  // the first of them.
  core::gSoftID = 27;
  QVERIFY(layoutGroups(d));
  // Cards 1 to 12 go into group 1 and 13 to 23 into group 2. Only A05 is open, and it names its
  // bill B5, so the helper opens none and the test does it next.
  for (int i = 1; i <= 23; ++i)
    QVERIFY2(layoutCard(d, i, QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')), i == 5 ? 1 : 0, i <= 12 ? 1 : 2,
                        i == 5 ? QVariantMap{{"BillCode", "B5"}} : QVariantMap{}),
             qPrintable(d.error()));
  QVERIFY(d.openBill("B5", "A05", At(12, 8)));
  QVERIFY(d.exec("Update YL_SP Set BillCode='B5' Where Code='A05'"));
  // The departure is set on the bill, not on the card: 9:09 is nine minutes after the test clock's
  // time and so just inside the limit of ten.
  QVERIFY(d.exec("Update Hotel_BKKD Set YDLKDate=? Where BillCode='B5'", {At(12, 9, 9)}));

  std::vector<rooms::HotelPtr> tiles;
  // Group 0 and state -1 mean no restriction, so the whole page is loaded.
  QVERIFY(frontdesk::LoadTiles(d.session(), {frontdesk::kOwnPage, 0, -1}, tiles));
  QCOMPARE(int(tiles.size()), 23);
  QCOMPARE(tiles.front()->Code, QStringLiteral("A01"));
  QCOMPARE(tiles.back()->Code, QStringLiteral("A23"));  // group 2 after group 1

  // The colour index is the state plus one: state 0 (free) takes entry 1 and state 1 (open) entry
  // 2. Distinct numbers show in the checks below which entry a cell took.
  params::StateColors colors;
  colors.fore[1] = 11;
  colors.back[1] = 101;
  colors.fore[2] = 22;
  colors.back[2] = 202;
  // The mark's image is registered before the grid is filled, so that the cell of A05 has a
  // picture to show.
  grid::SetGridImage(frontdesk::kDepartureMark, QImage(16, 16, QImage::Format_ARGB32));
  grid::FlexGridModel g;
  frontdesk::TileLook look;
  // This gives 10 columns, so the 23 tiles take three rows and the last one holds only three of
  // them.
  look.columns = frontdesk::ColumnCount(12000, 1200);
  look.now = d.clock().now();
  frontdesk::FillTileGrid(g, tiles, colors, look);
  QCOMPARE(g.Cols(), 10);
  QCOMPARE(g.Rows(), 3);
  QCOMPARE(g.FixedRows(), 0);
  // Left to right, then down: A12 is row 1, column 1.
  QCOMPARE(frontdesk::TileAt(g, 1, 1)->Code, QStringLiteral("A12"));
  // Row 2, column 3 would be the 24th tile (2 * 10 + 3 = index 23). An empty cell yields a null
  // pointer, which a caller must test before using it.
  QVERIFY(!frontdesk::TileAt(g, 2, 3));  // beyond the last tile
  QCOMPARE(g.Cell(grid::CellBackColor, 0, 0, 0, 0).toUInt(), 101u);
  // A05 is the fifth tile and so sits in row 0, column 4.
  QCOMPARE(g.Cell(grid::CellForeColor, 0, 4, 0, 4).toUInt(), 22u);  // A05 open
  QCOMPARE(g.Cell(grid::CellBackColor, 0, 4, 0, 4).toUInt(), 202u);
  QVERIFY(g.TextMatrix(0, 0).startsWith(QStringLiteral("A01\n可供\n男宾")));
  // A05 leaves in 9 minutes: marked; the others are not.
  QVERIFY(g.Cell(grid::CellPicture, 0, 4, 0, 4).isValid());
  QVERIFY(!g.Cell(grid::CellPicture, 0, 3, 0, 3).isValid());

  // A state filter and a group narrow the page.
  QVERIFY(frontdesk::LoadTiles(d.session(), {frontdesk::kOwnPage, 0, 1}, tiles));
  // The vector is the one that held 23 tiles: a load replaces its content instead of appending to
  // it.
  QCOMPARE(int(tiles.size()), 1);
  QVERIFY(frontdesk::LoadTiles(d.session(), {frontdesk::kOwnPage, 2, -1}, tiles));
  QCOMPARE(int(tiles.size()), 11);
  // The page of guest rooms reads Hotel.
  QVERIFY(d.insert("Hotel", {{"ID", 1}, {"Code", "801"}, {"State", 0}, {"BillCode", ""}}));
  QVERIFY(frontdesk::LoadTiles(d.session(), {frontdesk::kRoomPage, 0, -1}, tiles));
  QCOMPARE(int(tiles.size()), 1);
  QCOMPARE(tiles.front()->IsHotel, 1);

  // A reload keeps the current tile by its code, with the fresh record.
  QVERIFY(frontdesk::LoadTiles(d.session(), {frontdesk::kOwnPage, 0, -1}, tiles));
  // The grid has to be filled again after the load, because its cells still refer to the records
  // of the earlier one.
  frontdesk::FillTileGrid(g, tiles, colors, look);
  int row = -1;
  int col = -1;
  // The code is found in any case: "a05" leads to the tile A05.
  QVERIFY(frontdesk::FindTileCell(g, QStringLiteral("a05"), row, col));
  QCOMPARE(row, 0);
  QCOMPARE(col, 4);
  QCOMPARE(frontdesk::TileAt(g, row, col)->BillCode, QStringLiteral("B5"));
  // A code that is not on the page is reported by the return value; row and col must not be used
  // then.
  QVERIFY(!frontdesk::FindTileCell(g, QStringLiteral("Z9"), row, col));
}

void TestBoardLayout::tilesQueryText() {
  // An empty condition becomes 1=1, so further parts can follow with And. Without a group the
  // tiles are sorted by the order of the groups first.
  QCOMPARE(frontdesk::TilesSql("v_YL_SP", "", -1, 0),
           QStringLiteral("Select * From v_YL_SP Where 1=1 Order By GroupOrderNo, OrderNo"));
  // A state of 0 or more and a group other than 0 each add a part behind the given condition. With
  // a group chosen the order starts with ObjID instead of GroupOrderNo.
  QCOMPARE(frontdesk::TilesSql("v_Hotel", "ObjID In (3,0)", 2, 7),
           QStringLiteral("Select * From v_Hotel Where ObjID In (3,0) And State = 2 And ObjID=7 Order By ObjID, OrderNo"));
  // The optional last argument replaces the star, so a page can be read with fewer columns than a
  // single record.
  QCOMPARE(frontdesk::TilesSql("v_YL_SP", "", -1, 3, "ID, Code"),
           QStringLiteral("Select ID, Code From v_YL_SP Where 1=1 And ObjID=3 Order By ObjID, OrderNo"));
  // The tables depend on edition and page together: page 1 is Hotel in edition 27, but CY_Table in
  // 22 and YL_Hotel in 24.
  QCOMPARE(frontdesk::PageTablesOf(27, 0).view, QStringLiteral("v_YL_SP"));
  QCOMPARE(frontdesk::PageTablesOf(27, 1).itemTable, QStringLiteral("Hotel"));
  QCOMPARE(frontdesk::PageTablesOf(24, 0).view, QStringLiteral("V_YL_Hotel"));
  QCOMPARE(frontdesk::PageTablesOf(22, 1).itemTable, QStringLiteral("CY_Table"));
  QCOMPARE(frontdesk::CountedTable(24, 1), QStringLiteral("YL_Hotel"));
}

// The page's tiles carry what their cells show; the tile an operation acts
// on is read whole, fresh from the database, on both pages.
void TestBoardLayout::currentTileReadWhole() {
  ROOMS_OPEN(d);
  core::gSoftID = 27;
  QVERIFY(layoutGroups(d));
  QVERIFY(layoutCard(d, 1, "A01", 0, 1, {{"PriceDay", QVariant::fromValue(roomstest::D("88"))}}));
  QVERIFY(layoutCard(d, 2, "A02", 1, 2, {{"BillCode", "B2"}}));
  QVERIFY(d.openBill("B2", "A02", At(12, 8)));
  // The values are written after the bill is opened, because the update needs its row. They give
  // the two ways of reading different results: a flag of 2 and a total of 120 exist only on the
  // bill.
  QVERIFY(d.exec("Update Hotel_BKKD Set FlagF=2, TotalPrice=120, Customer='王五', YDLKDate=? Where BillCode='B2'",
                 {At(12, 9, 5)}));
  QVERIFY(d.insert("Hotel", {{"ID", 1}, {"Code", "801"}, {"State", 0}, {"BillCode", ""},
                             {"PriceYJ", QVariant::fromValue(roomstest::D("150"))}}));

  std::vector<rooms::HotelPtr> tiles;
  QVERIFY(frontdesk::LoadTiles(d.session(), {frontdesk::kOwnPage, 0, -1}, tiles));
  QCOMPARE(int(tiles.size()), 2);
  // Tiles are sorted by group, so the card in group 2 comes last, and that is A02.
  const rooms::HotelPtr cell = tiles.back();
  // What the cell draws and tests is there ...
  QCOMPARE(cell->Code, QStringLiteral("A02"));
  QCOMPARE(cell->State, 1);
  QCOMPARE(cell->BillCode, QStringLiteral("B2"));
  QCOMPARE(cell->GroupName, QStringLiteral("女宾"));
  QCOMPARE(cell->Customer, QStringLiteral("王五"));
  QCOMPARE(cell->YDLKDate, At(12, 9, 5));
  QCOMPARE(cell->BeginDate, At(12, 8));
  // ... the bill's money and marks are not: they come with the whole record.
  QCOMPARE(cell->FlagF, 0);
  // The bill holds 120 at this point. The zero shows that a tile from the page must not be used
  // for money; an operation has to load the record first.
  QCOMPARE(cell->TotalPrice.toString(), QStringLiteral("0"));

  // The record is looked up by page and code and not taken from the loaded tiles.
  const rooms::HotelPtr open = frontdesk::LoadTileRecord(d.session(), frontdesk::kOwnPage, QStringLiteral("A02"));
  QVERIFY(open);
  QCOMPARE(open->BillCode, QStringLiteral("B2"));
  QCOMPARE(open->FlagF, 2);
  QCOMPARE(open->TotalPrice.toString(), QStringLiteral("120"));
  QCOMPARE(open->GroupName, QStringLiteral("女宾"));
  QCOMPARE(open->IsHotel, 0);
  const rooms::HotelPtr free = frontdesk::LoadTileRecord(d.session(), frontdesk::kOwnPage, QStringLiteral("A01"));
  QVERIFY(free);
  QCOMPARE(free->PriceDay.toString(), QStringLiteral("88"));
  // A free tile has no bill but still yields a record, with its own price; only an unknown code
  // yields a null pointer.
  QVERIFY(free->BillCode.isEmpty());
  const rooms::HotelPtr room = frontdesk::LoadTileRecord(d.session(), frontdesk::kRoomPage, QStringLiteral("801"));
  QVERIFY(room);
  QCOMPARE(room->PriceYJ.toString(), QStringLiteral("150"));
  // The page decides this mark: a record read from the guest rooms has 1, one from the edition's
  // own page 0.
  QCOMPARE(room->IsHotel, 1);
  // A code no tile has (any more): nothing, and a code is matched as it is.
  QVERIFY(!frontdesk::LoadTileRecord(d.session(), frontdesk::kOwnPage, QStringLiteral("Z9")));
  // The whole text is compared as one code. If the quote ended the value, the condition would be
  // true for A02 and a record would come back.
  QVERIFY(!frontdesk::LoadTileRecord(d.session(), frontdesk::kOwnPage, QStringLiteral("A02' Or '1'='1")));
}

TV_TEST_GUILESS_MAIN(TestBoardLayout)
#include "tst_boardlayout.moc"
