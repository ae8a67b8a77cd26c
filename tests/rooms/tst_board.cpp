// What the board shows of a room record: tile text, detail text of both
// pages and of catering tables, the list of attached tiles, and room-grid rows.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"
#include "rooms/helpers/OpsBooks.h"
#include "rooms/mdlHotelOps.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace rooms;
using core::Decimal;
using testsupport::D;

namespace {

// A tile open since 12:30 (the fixed clock stands at 14:00).
HotelPtr sampleTile(int state) {
  // Most fields hold different values, so a text that mixes two of them up does not match.
  auto h = std::make_shared<clsHotel>();
  h->Code = "A01";
  h->State = state;
  h->Customer = "张三";
  h->Tel = "139";
  h->RoomTel = "8001";
  h->Address = "一楼";
  h->BeginDate = rooms::dates::Parse("2026-12-12 12:30:00");
  h->EndDate = rooms::dates::Parse("2026-12-13 12:00:00");
  h->RemainTimes = rooms::dates::Parse("2026-12-12 18:00:00");
  // HourJF is left at its default; the expected texts show the day price of 300 as the standard
  // price, not the hourly 40.
  h->PriceDay = D("300");
  h->PriceHour = D("40");
  h->Price = D("270");
  h->YJMoney = D("500");
  h->TotalPrice = D("450.5");
  h->MinConsume = D("200");
  h->CanHourJF = 1;
  return h;
}

// Row 0 is the heading and row 1 the single data row; the keys start at column 1.
std::unique_ptr<grid::FlexGridModel> roomGrid(const QStringList& keys) { return opstest::KeyedGrid(keys, 1); }

}  // namespace

// Checks the record's texts and grid conversion in memory, and the attached list and the query
// loading against the fixtures on both engines. The _data slots supply the rows that the test slot
// of the same name fetches by column name.
class TestBoard : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void tileText_data();
  void tileText();
  void detailText_data();
  void detailText();
  void attachedTiles_data();
  void attachedTiles();
  void gridRowBothWays();
  void roomRowsFromQuery_data() { testsupport::AddEngineRows(); }
  void roomRowsFromQuery();

 private:
  // Standing at 14:00, it turns the sample's start at 12:30 into the 1小时30分 of the expected texts.
  testsupport::FakeClock clock_{opstest::kStart};
};

// The parts come in a fixed order: code, state word, group, main tile or guest, remark, charging.
// An empty guest, main tile or remark takes its line with it.
void TestBoard::tileText_data() {
  QTest::addColumn<int>("showState");
  QTest::addColumn<int>("state");
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QString>("customer");
  QTest::addColumn<QString>("remark");
  QTest::addColumn<int>("hourJF");
  QTest::addColumn<QString>("text");
  QTest::newRow("code alone") << 0 << 1 << "" << "" << "" << 0 << "A08";
  QTest::newRow("attached day tile") << 1 << 1 << "A05" << "" << "" << 0 << "A08\n开单\nVIP\n主:A05\n全天房";
  QTest::newRow("hourly with guest and remark") << 1 << 1 << "" << "张三" << "加床" << 1
                                                << "A08\n开单\nVIP\n张三\n加床\n钟点房";
  // State 9 has no word, yet its line stays as an empty one between code and group, and no
  // charging line follows.
  QTest::newRow("state outside the words") << 1 << 9 << "" << "" << "" << 0 << "A08\n\nVIP";
  // HourJF is 1 here, but only the open tiles show how they charge.
  QTest::newRow("reserved: no charging") << 1 << 2 << "" << "" << "" << 1 << "A08\n预订\nVIP";
  // With showState 0 the state, group and charging lines all go, while the guest stays.
  QTest::newRow("states hidden") << 0 << 1 << "" << "李四" << "" << 1 << "A08\n李四";
}

void TestBoard::tileText() {
  QFETCH(int, showState);
  clsHotel h;
  h.Code = "A08";
  h.GroupName = "VIP";
  QFETCH(int, state);
  h.State = state;
  QFETCH(QString, parent);
  h.ParentCode = parent;
  QFETCH(QString, customer);
  h.Customer = customer;
  QFETCH(QString, remark);
  h.Remark = remark;
  QFETCH(int, hourJF);
  h.HourJF = hourJF;
  QTEST(h.GetCellText(showState), "text");
}

// softID picks the page: 22 gives the catering table, 27 and 21 the room page. The state then
// picks the block of lines within it.
void TestBoard::detailText_data() {
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("canHourJF");
  QTest::addColumn<QString>("text");
  QTest::newRow("hand card open") << 27 << 1 << 1
      << "房间编号:A01\n\n宾客姓名:张三\n标准单价:300\n折后单价:270\n\n房间电话:8001\n所在区域:一楼\n\n"
         "进店时间:2026-12-12 12:30:00\n已用时间:1小时30分\n\n已交押金:500\n应收金额:450.5\n\n"
         "钟点计费:450.5\n\n子房间号:\n";
  // Differs from the row above in two places: the elapsed time gains a day part, 0天, and the
  // charge is labelled 全天房.
  QTest::newRow("guest room open by the day") << 21 << 1 << 0
      << "房间编号:A01\n\n宾客姓名:张三\n标准单价:300\n折后单价:270\n\n房间电话:8001\n所在区域:一楼\n\n"
         "进店时间:2026-12-12 12:30:00\n已用时间:0天1小时30分\n\n已交押金:500\n应收金额:450.5\n\n"
         "全天房:450.5\n\n子房间号:\n";
  // The same BeginDate that is the arrival of an open tile is shown here as the expected arrival,
  // and no price appears.
  QTest::newRow("reserved") << 27 << 2 << 1
      << "房间编号:A01\n\n预定宾客:张三\n\n宾客电话:139\n\n房间电话:8001\n\n所在区域:一楼\n\n"
         "预抵时间:2026-12-12 12:30:00\n\n预离时间:2026-12-13 12:00:00\n\n保留时间:2026-12-12 18:00:00\n\n";
  QTest::newRow("cleaning") << 21 << 3 << 1 << "房间编号:A01\n\n标准单价:300\n\n房间电话:8001\n\n所在区域:一楼\n\n";
  QTest::newRow("table open") << 22 << 1 << 0
      << "餐桌编号:A01\n\n最低消费:200\n\n所在区域:一楼\n\n进店时间:2026-12-12 12:30:00\n\n"
         "已用时间:1小时30分\n\n应收金额:450.5\n\n";
  QTest::newRow("table reserved") << 22 << 2 << 0
      << "餐桌编号:A01\n\n预定宾客:张三\n\n宾客电话:139\n\n预抵时间:2026-12-12 12:30:00\n\n"
         "保留时间:2026-12-12 18:00:00\n\n最低消费:200\n\n所在区域:一楼\n\n";
  QTest::newRow("table free") << 22 << 0 << 0 << "餐桌编号:A01\n\n最低消费:200\n\n所在区域:一楼\n\n";
}

void TestBoard::detailText() {
  QFETCH(int, softID);
  QFETCH(int, state);
  QFETCH(int, canHourJF);
  const HotelPtr h = sampleTile(state);
  h->CanHourJF = canHourJF;
  // The call also writes OriginPrice, which sampleTile() leaves unset, so the comparison after it
  // depends on this order. Tables and reserved tiles keep the unset value.
  QTEST(h->GetDetailText(softID), "text");
  // The standard price was refreshed from the charging mode.
  QCOMPARE(h->OriginPrice, softID != 22 && state != 2 ? D("300") : Decimal());
}

void TestBoard::attachedTiles_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("attached");
  QTest::addColumn<QString>("list");
  // Six and seven stand on both sides of the line break. After the sixth code comes a comma and a
  // break even when nothing follows, whereas shorter lists end without a comma.
  const QPair<int, const char*> rows[] = {
      {0, ""}, {1, "C1"}, {2, "C1,C2"}, {6, "C1,C2,C3,C4,C5,C6,\n"}, {7, "C1,C2,C3,C4,C5,C6,\nC7"}};
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable(QStringLiteral("%1: %2 attached").arg(testsupport::EngineName(engine)).arg(r.first)))
          << engine << r.first << QString(r.second);
}

void TestBoard::attachedTiles() {
  // Has to come first: it declares b and skips the PostgreSQL row when there is no server.
  OPS_OPEN(b);
  QFETCH(int, attached);
  // Each attached card holds a bill of its own.
  for (int i = 1; i <= attached; ++i) {
    const QString code = QStringLiteral("C%1").arg(i);
    // ParentID 1 and ParentCode K01 hang the card under the fixtures' card K01.
    QVERIFY2(b.insert("YL_SP", {{"ID", 10 + i}, {"Code", code}, {"ParentID", 1}, {"ParentCode", "K01"}, {"State", 1},
                                {"BillCode", code}}) &&
                 b.insert("Hotel_BKKD", {{"ID", 100 + i}, {"BillCode", code}, {"Code", code}, {"RZState", "正在消费"}}),
             qPrintable(b.error()));
  }
  const HotelPtr h = sampleTile(1);
  // The record's code is still A01 while the cards name K01 as their parent, so they can only be
  // found through the ID.
  h->ID = 1;
  // A wrong count on purpose: the call below has to replace it, also with 0 when nothing is
  // attached.
  h->FJCount = 99;
  QTEST(h->GetChildCodeList(), "list");
  QCOMPARE(h->FJCount, attached);
  // The detail text of an open tile always lists them; their count only from two on.
  const QString detail = h->GetDetailText(27);
  QFETCH(QString, list);
  QVERIFY(detail.contains(QStringLiteral("子房间号:") + list + "\n"));
  // Compares two booleans, so the count line must be missing for 0 and 1 just as it must be there
  // from 2 on.
  QCOMPARE(detail.endsWith(QStringLiteral("子房间数:%1\n\n").arg(attached)), attached >= 2);
}

// SerialGridRow() writes the record into the row when its first argument is true and reads the row
// into the record when it is false.
void TestBoard::gridRowBothWays() {
  auto g = roomGrid({"Code", "name", "State", "Agio", "TotalSumHK", "YHMoney", "SKMode", "ID", "Memo"});
  auto col = [&](const char* key) { return g->ColIndex(QString::fromLatin1(key)); };
  // These cells are filled beforehand to show which ones the writing leaves alone.
  g->setTextMatrix(1, col("SKMode"), "现金");
  g->setTextMatrix(1, col("ID"), "77");
  g->setTextMatrix(1, col("Memo"), "留着");
  auto h = std::make_shared<clsHotel>();
  h->Code = "K01";
  h->name = "手牌1";
  h->State = 1;
  h->Agio = Decimal();
  // The discount cell is derived from these two: 12.345 less 10 is 2.345, shown as 2.34. Rounding
  // before subtracting gives the same, so the check does not tell the two apart.
  h->TotalSumHK = D("12.345");
  h->TotalPrice = D("10");
  QVERIFY(h->SerialGridRow(true, *g, 1));
  QCOMPARE(g->TextMatrix(1, col("Code")), QStringLiteral("K01"));
  QCOMPARE(g->TextMatrix(1, col("State")), QStringLiteral("1"));
  QCOMPARE(g->TextMatrix(1, col("Agio")), QStringLiteral("1"));          // a rate of 0 shows as 1
  QCOMPARE(g->TextMatrix(1, col("TotalSumHK")), QStringLiteral("12.34"));  // two decimals, half to even
  QCOMPARE(g->TextMatrix(1, col("YHMoney")), QStringLiteral("2.34"));
  QCOMPARE(g->TextMatrix(1, col("SKMode")), QStringLiteral("现金"));     // an empty mode leaves the cell
  QCOMPARE(g->TextMatrix(1, col("ID")), QStringLiteral("77"));           // never written
  QCOMPARE(g->TextMatrix(1, col("Memo")), QStringLiteral("留着"));
  // The row carries the shared record itself, not a copy: the pointers are compared.
  QCOMPARE(g->RowData(1).value<HotelPtr>(), h);

  // Rounding half up would make 3 of this; half to even gives 2.
  g->setTextMatrix(1, col("State"), "2.5");
  g->setTextMatrix(1, col("name"), "新名");
  g->setTextMatrix(1, col("Agio"), "0.5");
  // A fresh record, so the texts and numbers checked below come from the cells, apart from Agio.
  clsHotel back;
  QVERIFY(back.SerialGridRow(false, *g, 1));
  // The ID travels one way: read from the grid although the writing skips it.
  QCOMPARE(back.ID, 77);
  QCOMPARE(back.State, 2);  // whole number, half to even
  QCOMPARE(back.name, QStringLiteral("新名"));
  QCOMPARE(back.Agio, Decimal(1));  // not read back
  QCOMPARE(back.SKMode, QStringLiteral("现金"));
  // The grid holds the rounded text, so the round trip loses the third decimal of 12.345.
  QCOMPARE(back.TotalSumHK, D("12.34"));

  // A strict whole-number cell that is empty ends the reading.
  auto strict = roomGrid({"Code", "AmountBed", "name"});
  // Column 2, AmountBed, stays empty between the two filled cells.
  strict->setTextMatrix(1, 1, "K09");
  strict->setTextMatrix(1, 3, "后面");
  clsHotel partial;
  QVERIFY(!partial.SerialGridRow(false, *strict, 1));
  // What was read before the stop remains in the record, so a false result does not mean an
  // untouched one.
  QCOMPARE(partial.Code, QStringLiteral("K09"));
  QVERIFY(partial.name.isEmpty());
}

void TestBoard::roomRowsFromQuery() {
  OPS_OPEN(b);
  auto g = roomGrid({"Code", "OriginPrice", "Price", "State"});
  // Leaves the heading row alone, so the row counts below are 1 plus the loaded records.
  g->setRows(1);
  // No tile has this code: an empty result adds no row.
  mdlHotel::LoadHotelInfo(*g, b.db(), "Select * From v_YL_SP Where Code=?", {"K99"});
  QCOMPARE(g->Rows(), 1);
  // The query's order decides, not that of the parameters: K01 lands in row 1 and K02 in row 2.
  mdlHotel::LoadHotelInfo(*g, b.db(), "Select * From v_YL_SP Where Code=? Or Code=? Order By Code", {"K02", "K01"});
  QCOMPARE(g->Rows(), 3);
  QCOMPARE(g->TextMatrix(2, 1), QStringLiteral("K02"));
  QCOMPARE(g->TextMatrix(2, 2), QStringLiteral("30"));  // priced by its charging mode
  QCOMPARE(g->TextMatrix(2, 3), QStringLiteral("30"));
  QVERIFY(g->RowData(2).value<HotelPtr>());
  // A failing query leaves the row count as it was, heading plus two.
  mdlHotel::LoadHotelInfo(*g, b.db(), "Select * From NoSuchView", {});
  QCOMPARE(g->Rows(), 3);
}

TV_TEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
