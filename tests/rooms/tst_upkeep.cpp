// The periodic upkeep of the board on both engines: cleaning time, hourly
// bills turning into day bills, the recharge of every running bill, and
// reservations taking and releasing their rooms.

#include <QtTest>

#include "core/db/DbSession.h"
#include "params/ParamGlobals.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "rooms/mdlHotelRate.h"
#include "rooms/mdlHotelUpkeep.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using roomstest::At;
using roomstest::D;
namespace mdlHotel = rooms::mdlHotel;

namespace {

int stateOf(roomstest::Desk& d, const QString& table, const QString& code) {
  return d.scalar(QStringLiteral("Select State From %1 Where Code=?").arg(table), {code}).toInt();
}

bool room(roomstest::Desk& d, const QString& table, int id, const QString& code, int state) {
  return d.insert(table, {{"ID", id}, {"Code", code}, {"State", state}, {"BillCode", ""}});
}

}  // namespace

class TestUpkeep : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleaningEnds_data() { testsupport::AddEngineRows(); }
  void cleaningEnds();
  void reservations_data() { testsupport::AddEngineRows(); }
  void reservations();
  void hourlySwitchReachesTheCharge_data() { testsupport::AddEngineRows(); }
  void hourlySwitchReachesTheCharge();
  void hourlySwitchAtClockTime_data() { testsupport::AddEngineRows(); }
  void hourlySwitchAtClockTime();
  void rechargesEveryRunningBill_data() { testsupport::AddEngineRows(); }
  void rechargesEveryRunningBill();
  void unchangedChargesAreNotWrittenAgain_data() { testsupport::AddEngineRows(); }
  void unchangedChargesAreNotWrittenAgain();
  void oneBillThatCannotBeChargedHoldsBackNoOther_data();
  void oneBillThatCannotBeChargedHoldsBackNoOther();
  void rateListAddedElsewhereIsRead_data() { testsupport::AddEngineRows(); }
  void rateListAddedElsewhereIsRead();
  void refusedWriteOfOneBillHoldsBackNoOther_data() { testsupport::AddEngineRows(); }
  void refusedWriteOfOneBillHoldsBackNoOther();
};

void TestUpkeep::cleaningEnds() {
  ROOMS_OPEN(d);
  d.tune([](params::ChargingRules& r) { r.txtJF[8] = QStringLiteral("20"); });
  QVERIFY(room(d, "Hotel", 1, "R1", 3));
  QVERIFY(room(d, "Hotel", 2, "R2", 3));  // no departure at all
  QVERIFY(room(d, "YL_Hotel", 1, "K1", 3));
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 1}, {"BillCode", "B1"}, {"Code", "R1"}, {"RZState", "已经离店"},
                                  {"EndDate", At(12, 14)}}));
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 2}, {"BillCode", "B0"}, {"Code", "R1"}, {"RZState", "已经离店"},
                                  {"EndDate", At(11, 9)}}));
  QVERIFY(d.insert("Hotel_BKKD", {{"ID", 3}, {"BillCode", "B3"}, {"Code", "K1"}, {"RZState", "已经离店"},
                                  {"EndDate", At(12, 13)}}));
  d.clock().set(At(12, 14, 20));
  bool changed = false;
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QVERIFY(changed);  // K1 of the leisure rooms
  QCOMPARE(stateOf(d, "Hotel", "R1"), 3);  // exactly the cleaning time: not yet
  QCOMPARE(stateOf(d, "YL_Hotel", "K1"), 0);
  changed = false;
  mdlHotel::UpdateHotelQDState(d.session(), "Hotel", changed);
  QVERIFY(!changed);
  d.clock().set(At(12, 14, 21));
  mdlHotel::UpdateHotelQDState(d.session(), "Hotel", changed);
  QVERIFY(changed);
  QCOMPARE(stateOf(d, "Hotel", "R1"), 0);
  QCOMPARE(stateOf(d, "Hotel", "R2"), 3);
  // Only the tile tables may be named.
  bool other = false;
  mdlHotel::UpdateHotelQDState(d.session(), "Hotel_BKKD", other);
  QVERIFY(!other);
}

void TestUpkeep::reservations() {
  ROOMS_OPEN(d);
  QVERIFY(room(d, "Hotel", 1, "R1", 0));  // its booking window is open
  QVERIFY(room(d, "Hotel", 2, "R2", 2));  // its auto-cancelled booking ran out
  QVERIFY(room(d, "Hotel", 3, "R3", 2));  // its booking ran out, kept by hand
  QVERIFY(room(d, "Hotel", 4, "R4", 1));  // open bill: never touched
  QVERIFY(d.openBill("K4", "R4", At(12, 6)));
  QVERIFY(room(d, "Hotel", 5, "R5", 0));  // its booking starts tomorrow
  auto booking = [&](int id, const QString& code, const QDateTime& from, const QDateTime& to, int autoCancel) {
    return d.insert("Hotel_Order", {{"ID", id}, {"BillCode", QStringLiteral("YD%1").arg(id)}, {"Code", code},
                                    {"BeginDate", from}, {"RemainTimes", to}, {"AutoCancel", autoCancel}});
  };
  QVERIFY(booking(1, "R1", At(12, 8), At(12, 20), 1));
  QVERIFY(booking(2, "R2", At(11, 8), At(12, 8), 1));
  QVERIFY(booking(3, "R3", At(11, 8), At(12, 8), 0));
  QVERIFY(booking(4, "R4", At(12, 8), At(12, 20), 1));
  QVERIFY(booking(5, "R5", At(13, 8), At(13, 20), 1));
  d.clock().set(At(12, 9));
  QVERIFY(mdlHotel::UpdateHotelOrder(d.session(), "Hotel"));
  QCOMPARE(stateOf(d, "Hotel", "R1"), 2);
  QCOMPARE(stateOf(d, "Hotel", "R2"), 0);
  QCOMPARE(stateOf(d, "Hotel", "R3"), 2);
  QCOMPARE(stateOf(d, "Hotel", "R4"), 1);
  QCOMPARE(stateOf(d, "Hotel", "R5"), 0);
  QCOMPARE(d.count("Select Count(*) From Hotel_Order Where BillCode='YD2'"), 0);
  QCOMPARE(d.count("Select Count(*) From Hotel_Order"), 4);

  // When R1's hold ends it is released and its booking deleted in one go.
  d.clock().set(At(12, 20, 1));
  QVERIFY(mdlHotel::UpdateHotelOrder(d.session(), "Hotel"));
  QCOMPARE(stateOf(d, "Hotel", "R1"), 0);
  QCOMPARE(d.count("Select Count(*) From Hotel_Order Where Code='R1'"), 0);
  QVERIFY(!mdlHotel::UpdateHotelOrder(d.session(), "Sys_Users"));
}

// The switch used to mark only the bill header as a day bill while the room
// line, which is what is charged, went on being charged by the hour.
void TestUpkeep::hourlySwitchReachesTheCharge() {
  ROOMS_OPEN(d);
  d.tune([](params::ChargingRules& r) { r.chkJF[2] = 0; });
  QVERIFY2(d.openBill("B1", "R1", At(12, 10), 1, 0, "40"), qPrintable(d.error()));
  QVERIFY(d.exec("Update Hotel_BKKD Set PriceDay=300 Where BillCode='B1'"));
  bool changed = false;
  d.clock().set(At(12, 16, 59));
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.scalar("Select HourJF From Hotel_BKKD Where BillCode='B1'").toInt(), 1);
  QCOMPARE(d.dec("Select SumP From Hotel_XFMX Where ID=100"), Decimal(7 * 40));
  d.clock().set(At(12, 17, 0));
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.scalar("Select HourJF From Hotel_BKKD Where BillCode='B1'").toInt(), 0);
  QCOMPARE(d.scalar("Select HourJF From Hotel_XFMX Where ID=100").toInt(), 0);
  QCOMPARE(d.dec("Select Price From Hotel_XFMX Where ID=100"), Decimal(300));
  QCOMPARE(d.dec("Select Amount From Hotel_XFMX Where ID=100"), Decimal(1));
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), Decimal(300));
}

void TestUpkeep::hourlySwitchAtClockTime() {
  ROOMS_OPEN(d);
  d.tune([](params::ChargingRules& r) { r.chkJF[1] = 0; });
  QVERIFY2(d.openBill("B1", "R1", At(12, 23), 1, 0, "40"), qPrintable(d.error()));
  bool changed = false;
  d.clock().set(At(13, 0, 30));  // 00:00 plus 30 minutes of grace: not yet
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.scalar("Select HourJF From Hotel_XFMX Where ID=100").toInt(), 1);
  d.clock().set(At(13, 0, 31));
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.scalar("Select HourJF From Hotel_XFMX Where ID=100").toInt(), 0);
  QCOMPARE(d.dec("Select Price From Hotel_XFMX Where ID=100"), Decimal(40));  // no day price: its own
}

void TestUpkeep::rechargesEveryRunningBill() {
  ROOMS_OPEN(d);
  d.tune([](params::ChargingRules& r) { r.chkJF[1] = r.chkJF[2] = 0; });
  QVERIFY(d.openBill("B1", "R1", At(12, 14), 0, 0, "100"));
  QVERIFY(d.openBill("B2", "R2", At(12, 10), 1, 0, "40"));
  QVERIFY(d.addLine(201, "B2", 1, At(12, 10), "98"));
  QVERIFY(d.openBill("B3", "R3", At(12, 10), 1, 0, "40"));
  QVERIFY(d.exec("Update Hotel_BKKD Set RZState='已经离店' Where BillCode='B3'"));
  QVERIFY(d.exec("Update Hotel Set State=0, BillCode='' Where Code='R3'"));  // the guest left
  QVERIFY(d.openBill("B4", "R4", At(12, 10), 1, 0, "40"));
  QVERIFY(d.exec("Update Hotel_XFMX Set StopJS=1 Where BillCode='B4'"));
  QVERIFY(d.addLine(401, "B4", 1, At(12, 10), "98"));
  d.clock().set(At(12, 19));
  bool changed = false;
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), Decimal(100));
  QCOMPARE(d.dec("Select Amount From Hotel_XFMX Where ID=201"), Decimal(11));  // 540 - 5 minutes in units of 50
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B2'"), Decimal(9 * 40 + 11 * 98));
  QCOMPARE(d.dec("Select SumP From Hotel_XFMX Where BillCode='B3'"), Decimal(40));  // departed: untouched
  QCOMPARE(d.dec("Select Amount From Hotel_XFMX Where ID=401"), Decimal(1));       // no running room line
}

// Every tick rewrote every running line and bill even when nothing moved (on
// a server each written row is a new row version): a second tick at the same
// minute writes no row.
void TestUpkeep::unchangedChargesAreNotWrittenAgain() {
  ROOMS_OPEN(d);
  d.tune([](params::ChargingRules& r) { r.chkJF[1] = r.chkJF[2] = 0; });
  QVERIFY(d.openBill("B1", "R1", At(12, 14), 0, 0, "100"));
  QVERIFY(d.openBill("B2", "R2", At(12, 10), 1, 0, "40"));
  QVERIFY(d.addLine(201, "B2", 1, At(12, 10), "98"));
  d.clock().set(At(12, 19));
  bool changed = false;
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B2'"), Decimal(9 * 40 + 11 * 98));
  // The rows' versions (PostgreSQL) or the connection's count of changed
  // rows (SQLite) before and after the second tick.
  const QString versions = engine == 1 ? QStringLiteral("Select string_agg(xmin::text, ',') From (Select xmin From "
                                                        "hotel_xfmx Union All Select xmin From hotel_bkkd) v")
                                       : QStringLiteral("Select total_changes()");
  const QString before = d.scalar(versions).toString();
  QVERIFY(!before.isEmpty());
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.scalar(versions).toString(), before);
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B2'"), Decimal(9 * 40 + 11 * 98));
  // A minute that moves the charge is written.
  d.clock().set(At(12, 20));
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QVERIFY(d.scalar(versions).toString() != before);
}

void TestUpkeep::oneBillThatCannotBeChargedHoldsBackNoOther_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("spoil");  // what makes bill B2 unchargeable
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    QTest::newRow(qPrintable(e + ": unknown rate list")) << engine << QStringLiteral("Update Hotel_XFMX Set RateType=77 Where ID=200");
    QTest::newRow(qPrintable(e + ": no start time")) << engine << QStringLiteral("Update Hotel_XFMX Set XFDate=Null Where ID=200");
    QTest::newRow(qPrintable(e + ": service without start"))
        << engine << QStringLiteral("Update Hotel_XFMX Set XFDate=Null Where ID=201");
  }
}

// One open bill whose room line had a rate list the workstation did not know,
// or a start time that could not be read, rolled back the recharge of every
// open bill.
void TestUpkeep::oneBillThatCannotBeChargedHoldsBackNoOther() {
  ROOMS_OPEN(d);
  QFETCH(QString, spoil);
  d.tune([](params::ChargingRules& r) { r.chkJF[1] = r.chkJF[2] = 0; });
  mdlHotel::InitRateList(d.session());
  QVERIFY(d.openBill("B1", "R1", At(12, 10), 1, 0, "40"));
  QVERIFY(d.openBill("B2", "R2", At(12, 10), 1, 0, "40"));
  QVERIFY(d.addLine(201, "B2", 1, At(12, 10), "98"));
  QVERIFY(d.openBill("B3", "R3", At(12, 10), 1, 0, "40"));
  QVERIFY(d.exec(spoil));
  d.clock().set(At(12, 13));
  bool changed = false;
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), Decimal(3 * 40));
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B3'"), Decimal(3 * 40));
  // The bill that cannot be charged keeps its lines and totals as they were.
  QCOMPARE(d.dec("Select SumP From Hotel_XFMX Where ID=200"), Decimal(40));
  QCOMPARE(d.dec("Select Amount From Hotel_XFMX Where ID=201"), Decimal(1));
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B2'"), Decimal());
  QVERIFY(d.log().contains(QStringLiteral("B2")));
}

// A rate list added on another workstation after this one read them.
void TestUpkeep::rateListAddedElsewhereIsRead() {
  ROOMS_OPEN(d);
  d.tune([](params::ChargingRules& r) { r.chkJF[1] = r.chkJF[2] = 0; });
  mdlHotel::InitRateList(d.session());
  QVERIFY(d.insert("YL_RateList", {{"ID", 5}, {"Name", "夜场"}, {"OrderNo", 1}, {"Price0", 30}, {"Price1", 30},
                                   {"Price2", 30}, {"Price3", 30}, {"PointTimeA", "08:00:00"},
                                   {"PointTimeB", "12:00:00"}, {"PointTimeC", "18:00:00"}}));
  QVERIFY(d.openBill("B1", "R1", At(12, 10), 1, 5, "0"));
  d.clock().set(At(12, 12));
  bool changed = false;
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), Decimal(2 * 30));
  QVERIFY(mdlHotel::RateOf(d.session(), 5));
}

// A write the database refused for one bill rolled back every bill's recharge.
void TestUpkeep::refusedWriteOfOneBillHoldsBackNoOther() {
  ROOMS_OPEN(d);
  d.tune([](params::ChargingRules& r) { r.chkJF[1] = r.chkJF[2] = 0; });
  QVERIFY(d.openBill("B1", "R1", At(12, 10), 1, 0, "40"));
  QVERIFY(d.openBill("B2", "R2", At(12, 10), 1, 0, "40"));
  QVERIFY(d.openBill("B3", "R3", At(12, 10), 1, 0, "40"));
  const auto session = d.db().session();
  if (engine == 0) {
    QVERIFY(session->runNative(QStringLiteral("CREATE TRIGGER t_refuse BEFORE UPDATE ON Hotel_XFMX "
                                              "WHEN NEW.BillCode='B2' BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                               {}, nullptr));
  } else {
    QVERIFY(session->runNative(QStringLiteral("CREATE FUNCTION tv_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                              "$$BEGIN RAISE EXCEPTION 'refused'; END$$"),
                               {}, nullptr));
    QVERIFY(session->runNative(QStringLiteral("CREATE TRIGGER t_refuse BEFORE UPDATE ON hotel_xfmx FOR EACH ROW "
                                              "WHEN (NEW.billcode = 'B2') EXECUTE FUNCTION tv_refuse()"),
                               {}, nullptr));
  }
  d.clock().set(At(12, 13));
  bool changed = false;
  mdlHotel::UpdateAmountDays(d.session(), changed);
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B1'"), Decimal(3 * 40));
  QCOMPARE(d.dec("Select TotalPrice From Hotel_BKKD Where BillCode='B3'"), Decimal(3 * 40));
  QCOMPARE(d.dec("Select SumP From Hotel_XFMX Where BillCode='B2'"), Decimal(40));
  QVERIFY(d.log().contains(QStringLiteral("refused")));
}

TV_TEST_GUILESS_MAIN(TestUpkeep)
#include "tst_upkeep.moc"
