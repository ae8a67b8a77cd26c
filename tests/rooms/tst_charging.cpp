// Charging a room bill on both engines: the day rule, hourly charging with
// grace minutes, rate-list lines, technician service units, bill totals and
// the totals of a group of attached rooms.

#include <functional>

#include <QtTest>

#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelRate.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/BooksCheck.h"
#include "support/TestRegistry.h"

using core::Decimal;
using roomstest::At;
using roomstest::D;
namespace mdlHotel = rooms::mdlHotel;

namespace {

// One row per engine and case: the case rows are added by `rows` under each
// engine's name.
void engineRows(const std::function<void(const QString&)>& rows) {
  // The case functions get just this prefix and work the engine number back out of it: a leading
  // "pg" means 1, anything else 0. A renamed engine 1 would have its rows run as engine 0.
  for (int engine : {0, 1}) rows(testsupport::EngineName(engine) + QLatin1Char(':'));
}

// Both helpers read the stored line back by ID, so the checks see what the recharge wrote to the
// database and not what an object still holds in memory. ID 100 is the room line that exists once
// openBill has run.
Decimal lineAmount(roomstest::Desk& d, int id) { return d.dec("Select Amount From Hotel_XFMX Where ID=?", {id}); }
Decimal lineSum(roomstest::Desk& d, int id) { return d.dec("Select SumP From Hotel_XFMX Where ID=?", {id}); }

}  // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. Tests
// that vary by engine alone take their rows from AddEngineRows; the others add an engine column
// next to their own columns.
class TestCharging : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void dayRule_data();
  void dayRule();
  void hourlyWithGrace_data();
  void hourlyWithGrace();
  void rateListLine_data() { testsupport::AddEngineRows(); }
  void rateListLine();
  void serviceUnits_data();
  void serviceUnits();
  void stoppedLinesAreNotRecharged_data() { testsupport::AddEngineRows(); }
  void stoppedLinesAreNotRecharged();
  void billWithoutLines_data() { testsupport::AddEngineRows(); }
  void billWithoutLines();
  void groupTotals_data() { testsupport::AddEngineRows(); }
  void groupTotals();
};

void TestCharging::dayRule_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<QDateTime>("now");
  QTest::addColumn<int>("halfDayUp");  // chkJF3: a half day counts a whole one
  QTest::addColumn<QString>("days");
  engineRows([](const QString& e) {
    const int engine = e.startsWith(QLatin1String("pg")) ? 1 : 0;
    // At takes day, hour and optional minutes. A stay of one hour already costs a full day, and so
    // does one that ends at 10:00 the next morning.
    QTest::newRow(qPrintable(e + "14:00 to 15:00")) << engine << At(12, 14) << At(12, 15) << 1 << "1";
    QTest::newRow(qPrintable(e + "14:00 to 19:00")) << engine << At(12, 14) << At(12, 19) << 1 << "1";
    QTest::newRow(qPrintable(e + "14:00 to 10:00 next day")) << engine << At(12, 14) << At(13, 10) << 1 << "1";
    // Leaving at 13:00 instead of 10:00 adds half a day. The 1.5 is raised to 2 because halfDayUp
    // is 1.
    QTest::newRow(qPrintable(e + "14:00 to 13:00 next day")) << engine << At(12, 14) << At(13, 13) << 1 << "2";
    QTest::newRow(qPrintable(e + "14:00 to 10:00 two days on")) << engine << At(12, 14) << At(14, 10) << 1 << "2";
    QTest::newRow(qPrintable(e + "05:00 to 05:30")) << engine << At(12, 5) << At(12, 5, 30) << 1 << "1";
    // The full-day time (18:00 plus 30 minutes of grace) against the minute
    // before it, with half days left as they are: the rounding of half days
    // would give 2 on both sides and hide a wrong boundary.
    QTest::newRow(qPrintable(e + "full-day time plus grace")) << engine << At(12, 14) << At(13, 18, 30) << 0 << "2";
    QTest::newRow(qPrintable(e + "a minute before it")) << engine << At(12, 14) << At(13, 18, 29) << 0 << "1.5";
    // The same span as the row above, with the option on: 1.5 becomes 2.
    QTest::newRow(qPrintable(e + "half day rounded up")) << engine << At(12, 14) << At(13, 18, 29) << 1 << "2";
  });
}

void TestCharging::dayRule() {
  QFETCH(QDateTime, start);
  QFETCH(QDateTime, now);
  QFETCH(int, halfDayUp);
  QFETCH(QString, days);
  ROOMS_OPEN(d);
  // The option is set for both values, so no row depends on the desk's default. It has to be in
  // place before the bill is charged.
  d.tune([&](params::ChargingRules& r) { r.chkJF[3] = halfDayUp; });
  // The two zeros mean charging by day and no rate list. The hourly test passes 1 and 0 here, the
  // rate-list test 1 and 3.
  QVERIFY2(d.openBill("B1", "A01", start, 0, 0, "98"), qPrintable(d.error()));
  // The recharge counts up to the desk's clock, so the clock is moved after opening and before
  // CalcHotel.
  d.clock().set(now);
  rooms::clsHotel room;
  QVERIFY(mdlHotel::CalcHotel(d.session(), "B1", &room));
  // The days travel as text because half days occur, and decimal arithmetic keeps the products
  // exact: 1.5 * 98 = 147.
  const Decimal n = *Decimal::Parse(days);
  QCOMPARE(lineAmount(d, 100), n);
  QCOMPARE(lineSum(d, 100), n * 98);
  // The bill has a single line, so the line sum, the stored bill total and both totals handed back
  // in the room object must be the same figure.
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), n * 98);
  QCOMPARE(room.TotalPrice, n * 98);
  QCOMPARE(room.TotalSumHK, n * 98);
}

void TestCharging::hourlyWithGrace_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<int>("hours");
  engineRows([](const QString& e) {
    const int engine = e.startsWith(QLatin1String("pg")) ? 1 : 0;
    // The first hour is charged from the moment of opening, so 0 minutes already count as 1.
    QTest::newRow(qPrintable(e + "just opened")) << engine << 0 << 1;
    QTest::newRow(qPrintable(e + "10 min")) << engine << 10 << 1;
    QTest::newRow(qPrintable(e + "60 min")) << engine << 60 << 1;
    QTest::newRow(qPrintable(e + "65 min, inside the grace")) << engine << 65 << 1;
    QTest::newRow(qPrintable(e + "66 min")) << engine << 66 << 2;
    // The grace is granted once, on top of the full hours: 185 = 3 * 60 + 5 still counts 3.
    QTest::newRow(qPrintable(e + "185 min")) << engine << 185 << 3;
  });
}

void TestCharging::hourlyWithGrace() {
  QFETCH(int, minutes);
  QFETCH(int, hours);
  ROOMS_OPEN(d);
  QVERIFY2(d.openBill("B1", "A01", At(12, 10), 1, 0, "40"), qPrintable(d.error()));
  d.clock().set(At(12, 10).addSecs(60 * minutes));
  mdlHotel::CalcHotel(d.session(), "B1");
  QCOMPARE(lineAmount(d, 100), Decimal(hours));
  QCOMPARE(lineSum(d, 100), Decimal(hours * 40));
  // The price per hour stays 40 however many hours are charged; the hours go into Amount and SumP.
  QCOMPARE(d.dec("Select OriginPrice From Hotel_XFMX Where ID=100"), Decimal(40));
  // The bare calculation, given the same start and end, must agree with what the recharge stored
  // on the line.
  QCOMPARE(mdlHotel::GetHourAmount(d.session().charging(), At(12, 10), d.clock().now()),
           Decimal(hours));
}

void TestCharging::rateListLine() {
  ROOMS_OPEN(d);
  // Price0 applies before PointTimeA and Price1 from there on. The stay charged below runs from
  // 07:30 to 08:30, so it uses the prices 10 and 20 and never reaches the other two.
  QVERIFY(d.insert("YL_RateList", {{"ID", 3}, {"Name", "Day rate"}, {"OrderNo", 1},
                                   {"Price0", QVariant::fromValue(D("10"))}, {"Price1", QVariant::fromValue(D("20"))},
                                   {"Price2", QVariant::fromValue(D("30"))}, {"Price3", QVariant::fromValue(D("15"))},
                                   {"PointTimeA", "08:00:00"}, {"PointTimeB", "12:00:00"}, {"PointTimeC", "18:00:00"}}));
  // Read the lists after the insert, so that list 3 is known when the bill is charged.
  mdlHotel::InitRateList(d.session());
  QVERIFY2(d.openBill("B1", "A01", At(12, 7, 30), 1, 3, "0"), qPrintable(d.error()));
  // An hourly line without a list that follows it keeps no breakdown of its own.
  QVERIFY(d.addLine(101, "B1", 6, At(12, 7, 30), "40", {{"IsRoom", 1}, {"HourJF", 1}, {"Remark", "old"}}));
  d.clock().set(At(12, 8, 30));
  mdlHotel::CalcHotel(d.session(), "B1");
  // A line with a rate list is stored as one unit whose price is the whole sum. Each half hour
  // counts as 0.6 here: 0.6 * 10 + 0.6 * 20 = 18.
  QCOMPARE(lineAmount(d, 100), Decimal(1));
  QCOMPARE(lineSum(d, 100), Decimal(18));
  QCOMPARE(d.dec("Select Price From Hotel_XFMX Where ID=100"), Decimal(18));
  // The breakdown is compared character by character. The first part has a full-width colon after
  // its bracket and the second has none, and a lone carriage return separates them.
  QCOMPARE(d.scalar("Select Remark From Hotel_XFMX Where ID=100").toString(),
           QStringLiteral("[开始:07:30:00 结束:08:00:00(：0.6*10=6)]") + QChar(13) +
               QStringLiteral("[开始:08:00:00 结束:08:30:00(0.6*20=12)]"));
  QCOMPARE(d.scalar("Select Remark From Hotel_XFMX Where ID=101").toString(), QString());
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), Decimal(18 + 40));

  // A list the dictionary does not know, even once the lists were read
  // again, stops the recharge: nothing changes and the caller is told.
  QVERIFY(d.exec("Update Hotel_XFMX Set RateType=9 Where ID=100"));
  d.clock().set(At(12, 12, 30));
  QVERIFY(!mdlHotel::CalcHotel(d.session(), "B1"));
  QCOMPARE(lineSum(d, 100), Decimal(18));
  QCOMPARE(lineAmount(d, 101), Decimal(1));
}

void TestCharging::serviceUnits_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("unitMinutes");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<int>("units");
  engineRows([](const QString& e) {
    const int engine = e.startsWith(QLatin1String("pg")) ? 1 : 0;
    // The first pair names its type and the rest take it over. Units are 50 minutes with 5 of
    // grace after the full units: 55 is still 1, 56 is 2, 105 = 2 * 50 + 5 is still 2, and 106 is
    // 3.
    for (auto [m, u] : {std::pair{3, 1}, {5, 1}, {40, 1}, {55, 1}, {56, 2}, {105, 2}, {106, 3}})
      QTest::newRow(qPrintable(e + QStringLiteral("%1 min").arg(m))) << engine << 50 << m << u;
    QTest::newRow(qPrintable(e + "no unit set: hours")) << engine << 0 << 66 << 2;
  });
}

void TestCharging::serviceUnits() {
  QFETCH(int, unitMinutes);
  QFETCH(int, minutes);
  QFETCH(int, units);
  ROOMS_OPEN(d);
  d.tune([&](params::ChargingRules& r) { r.HourMinutes = unitMinutes; });
  QVERIFY2(d.openBill("B1", "A01", At(12, 14), 0, 0, "0"), qPrintable(d.error()));
  // Technician J01, serving.
  QVERIFY(d.insert("YL_JS", {{"ID", 1}, {"Code", "J01"}, {"JSState", "忙"}}));
  // The old remark is there to be cleared by the recharge. The room itself was opened at price 0.
  QVERIFY(d.addLine(200, "B1", 1, At(12, 14), "98", {{"CodeEx", "J01"}, {"Remark", "x"}}));
  d.clock().set(At(12, 14).addSecs(60 * minutes));
  mdlHotel::CalcHotel(d.session(), "B1");
  QCOMPARE(lineAmount(d, 200), Decimal(units));
  QCOMPARE(lineSum(d, 200), Decimal(units * 98));
  QCOMPARE(d.scalar("Select Remark From Hotel_XFMX Where ID=200").toString(), QString());
}

// A stopped room line used to take the day count of a running line with the
// same item code, so stopping a room's timing did not stop its charge.
void TestCharging::stoppedLinesAreNotRecharged() {
  ROOMS_OPEN(d);
  QVERIFY2(d.openBill("B1", "A01", At(12, 14), 0, 0, "100"), qPrintable(d.error()));
  // This line shares the item code A01 with the running room line and started two days before it,
  // so a recharge that matched by code or ignored StopJS would change its amount of 1.
  QVERIFY(d.addLine(101, "B1", 6, At(10, 14), "100", {{"CLCode", "A01"}, {"IsRoom", 1}, {"StopJS", 1}}));
  QVERIFY(d.addLine(102, "B1", 1, At(12, 9), "98", {{"StopJS", 1}}));
  // A plain goods line, 2 * 8 = 16, has no running time. It must keep its sum and still count in
  // the bill total.
  QVERIFY(d.addLine(103, "B1", 0, At(12, 9), "8", {{"Amount", QVariant::fromValue(D("2"))}, {"SumP", 16}}));
  d.clock().set(At(14, 13));
  mdlHotel::CalcHotel(d.session(), "B1");
  QCOMPARE(lineAmount(d, 100), Decimal(3));  // 12th 14:00 to 14th 13:00: 2.5, raised to 3
  QCOMPARE(lineAmount(d, 101), Decimal(1));
  QCOMPARE(lineSum(d, 101), Decimal(100));
  QCOMPARE(lineAmount(d, 102), Decimal(1));
  QCOMPARE(lineSum(d, 102), Decimal(98));
  QCOMPARE(lineSum(d, 103), Decimal(16));
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), Decimal(300 + 100 + 98 + 16));
  QCOMPARE(d.dec("Select TotalSumHK From Hotel_BKKD Where BillCode='B1'"), Decimal(300 + 100 + 98 + 16));
}

void TestCharging::billWithoutLines() {
  ROOMS_OPEN(d);
  // The bill and the room object start with stale totals, so a recharge that simply skipped a bill
  // without lines would leave 50, 60 or 7 behind.
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "B0"}, {"Code", "A01"}, {"RZState", "正在消费"},
                                  {"TotalPrice", 50}, {"TotalSumHK", 60}}));
  QVERIFY(d.insert("YL_SP", {{"ID", 1}, {"Code", "A01"}, {"Name", "A01"}, {"State", 1}, {"BillCode", "B0"}}));
  rooms::clsHotel room;
  room.TotalPrice = 7;
  mdlHotel::CalcHotel(d.session(), "B0", &room);
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B0'"), Decimal(0));
  QCOMPARE(d.dec("Select TotalSumHK From Hotel_BKKD Where BillCode='B0'"), Decimal(0));
  QCOMPARE(room.TotalPrice, Decimal(0));
}

void TestCharging::groupTotals() {
  ROOMS_OPEN(d);
  // Room 1 is the main room; 2 and 3 are attached to it; 4 is attached but
  // not open; 5 belongs to nobody.
  struct Tile {
    // Money is kept as text so that D can build exact decimals; 100.005 has no exact binary
    // floating-point value.
    int id, parent, state;
    const char *code, *bill, *total, *deposit;
  };
  // The group should come to 100.005 + 20 + 30 = 150.005, with deposits of 50 + 10 = 60. The two
  // rooms at 1000 would show at once if either were counted.
  const Tile tiles[] = {{1, 0, 1, "R1", "K1", "100.005", "50"},
                        {2, 1, 1, "R2", "K2", "20", "10"},
                        {3, 1, 1, "R3", "K3", "30", "0"},
                        {4, 1, 0, "R4", "K4", "1000", "0"},
                        {5, 0, 1, "R5", "K5", "1000", "0"}};
  int n = 1;
  for (const Tile& t : tiles) {
    QVERIFY2(d.insert("Hotel", {{"ID", t.id}, {"Code", t.code}, {"ParentID", t.parent}, {"State", t.state},
                                {"BillCode", t.bill}, {"ObjID", 1}, {"OrderNo", t.id}}),
             qPrintable(d.error()));
    QVERIFY(d.insert("Hotel_BKKD", {{"ID", n++}, {"BillCode", t.bill}, {"Code", t.code}, {"RZState", "正在消费"},
                                    {"IsHotel", 1}, {"TotalPrice", QVariant::fromValue(D(t.total))},
                                    {"TotalSumHK", QVariant::fromValue(D(t.total))},
                                    {"YJMoney", QVariant::fromValue(D(t.deposit))}}));
    // A deposit is on the books twice: as YJMoney on the bill and as a row here that points to the
    // bill through RelBillCode. A zero deposit gets no row.
    if (D(t.deposit) != Decimal())
      QVERIFY(d.insert("Hotel_YJGL", {{"ID", t.id}, {"BillCode", QStringLiteral("YJ%1").arg(t.id)},
                                      {"RelBillCode", t.bill}, {"TotalPrice", QVariant::fromValue(D(t.deposit))}}));
  }
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Tiles,
                                    "an attached room that is not open keeps an open bill, which the group leaves out");
  rooms::clsHotel main;
  main.ID = 1;
  main.IsHotel = 1;
  // With false the stored bill totals are added up as they are. These bills have no lines, so a
  // recharge would wipe the totals, which is why that case comes last.
  mdlHotel::CalcHotels(d.session(), main, false);
  // Rounding half up would give 150.01. TotalSumHK is left unrounded.
  QCOMPARE(main.TotalPrice, D("150"));  // 150.005 to 2 decimals, half to even
  QCOMPARE(main.TotalSumHK, D("150.005"));
  QCOMPARE(main.YJMoney, D("60"));

  // Starting from an attached room must lead through ParentID to the whole group, not to room 3's
  // own 30.
  rooms::clsHotel attached;
  attached.ID = 3;
  attached.ParentID = 1;
  attached.IsHotel = 1;
  mdlHotel::CalcHotels(d.session(), attached, false);
  QCOMPARE(attached.TotalSumHK, D("150.005"));

  // Recharging first: bills without lines total 0.
  mdlHotel::CalcHotels(d.session(), main, true);
  QCOMPARE(main.TotalPrice, Decimal(0));
}

TV_TEST_GUILESS_MAIN(TestCharging)
#include "tst_charging.moc"
