// The demo bath house on both engines: an evening under way when the set is
// made. Its rows must agree with each other the way the desk's own writers
// leave them (tiles and open bills, the reservation and its room, running
// services and busy technicians, the member's balance and its payments),
// and its times must sit around the moment the set is made.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcMember.h"
#include "core/ShippedData.h"
#include "core/db/Recordset.h"
#include "core/db/FieldMap.h"
#include "rooms/mdlHotelCalc.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

const QDateTime kEveningNow(QDate(2026, 12, 14), QTime(21, 15));

QDateTime eveningDate(billstest::Books& b, const QString& sql, const QVariantList& params = {}) {
  return core::fieldvalue::DateOf(b.scalar(sql, params));
}

}  // namespace

// The shipped template on the row's engine with the demo rows loaded at the
// evening's moment, as `b`.
#define EVENING_OPEN(b)                                                              \
  BILLS_OPEN(b);                                                                     \
  b.clock().set(kEveningNow);                                                        \
  {                                                                                  \
    QString demoError;                                                               \
    QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &demoError), qPrintable(demoError)); \
  }

class TestDemoEvening : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void tilesAndOpenBillsAgree_data() { testsupport::AddEngineRows(); }
  void tilesAndOpenBillsAgree();
  void timesSitAroundTheMomentTheSetIsMade_data();
  void timesSitAroundTheMomentTheSetIsMade();
  void runningServicesKeepTheirTechniciansBusy_data() { testsupport::AddEngineRows(); }
  void runningServicesKeepTheirTechniciansBusy();
  void memberBalanceSurvivesARecount_data() { testsupport::AddEngineRows(); }
  void memberBalanceSurvivesARecount();
  void recomputedTotalsAreTheLines_data() { testsupport::AddEngineRows(); }
  void recomputedTotalsAreTheLines();
};

void TestDemoEvening::tilesAndOpenBillsAgree() {
  EVENING_OPEN(b);
  // Every open tile names a bill that is being consumed on that tile, and
  // every such bill has its tile open.
  for (const char* tiles : {"YL_SP", "Hotel"}) {
    const QString t = QString::fromLatin1(tiles);
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From %1 T Where T.State=1 And Not Exists (Select 1 From "
                                    "Hotel_BKKD H Where H.BillCode=T.BillCode And H.Code=T.Code And "
                                    "H.RZState='正在消费')")
                         .arg(t)),
             0);
  }
  QCOMPARE(b.count("Select Count(*) From Hotel_BKKD H Where H.RZState='正在消费' And Not Exists (Select 1 From "
                   "YL_SP T Where T.BillCode=H.BillCode And T.State=1) And Not Exists (Select 1 From Hotel T Where "
                   "T.BillCode=H.BillCode And T.State=1)"),
           0);
  QVERIFY(b.count("Select Count(*) From YL_SP Where State=1") >= 2);
  QCOMPARE(b.count("Select Count(*) From Hotel Where State=1"), 1);
  // The reserved room carries its reservation's code.
  QCOMPARE(b.count("Select Count(*) From Hotel T Inner Join Hotel_Order O On O.BillCode=T.BillCode And O.Code=T.Code "
                   "Where T.State=2"),
           1);
  QCOMPARE(b.count("Select Count(*) From Hotel Where State=2"), 1);
  // The room's deposit is the deposit row of its bill.
  QCOMPARE(b.scalar("Select Sum(YJMoney) From Hotel_YJGL Where RelBillCode=(Select BillCode From Hotel Where "
                    "State=1)")
               .toDouble(),
           b.scalar("Select YJMoney From Hotel_BKKD Where BillCode=(Select BillCode From Hotel Where State=1)")
               .toDouble());
}

void TestDemoEvening::timesSitAroundTheMomentTheSetIsMade_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<int>("seconds");  // from the moment the set is made
  const struct {
    const char* name;
    const char* sql;
    int seconds;
  } rows[] = {
      {"first hand card arrived", "Select BeginDate From Hotel_BKKD Where Code='A001'", -90 * 60},
      {"room opened", "Select BillDate From Hotel_BKKD Where Code='201'", -60 * 60},
      {"service on the room started", "Select XFDate From Hotel_XFMX Where CLCode='0211'", -30 * 60},
      {"reservation arrives", "Select BeginDate From Hotel_Order Where Code='203'", 90 * 60},
      // held 0.02 of a day from the arrival, as the booking writer holds one
      {"reservation held until", "Select RemainTimes From Hotel_Order Where Code='203'", 90 * 60 + 1728},
  };
  for (int engine : {0, 1})
    for (const auto& r : rows)
      QTest::newRow(qPrintable((QString::fromLatin1(engine == 0 ? "sqlite " : "pg ") + QString::fromUtf8(r.name))))
          << engine << QString::fromUtf8(r.sql) << r.seconds;
}

void TestDemoEvening::timesSitAroundTheMomentTheSetIsMade() {
  QFETCH(QString, sql);
  QFETCH(int, seconds);
  EVENING_OPEN(b);
  QCOMPARE(eveningDate(b, sql), kEveningNow.addSecs(seconds));
}

void TestDemoEvening::runningServicesKeepTheirTechniciansBusy() {
  EVENING_OPEN(b);
  // A busy technician serves a running line of an open bill, and a running
  // service line names a busy technician.
  QCOMPARE(b.count("Select Count(*) From YL_JS J Where J.JSState='忙' And Not Exists (Select 1 From Hotel_XFMX X "
                   "Inner Join Hotel_BKKD H On H.BillCode=X.BillCode Where X.CodeEx=J.Code And X.StopJS=0 And "
                   "H.RZState='正在消费')"),
           0);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX X Where X.StopJS=0 And X.CodeEx<>'' And Not Exists (Select 1 "
                   "From YL_JS J Where J.Code=X.CodeEx And J.JSState='忙')"),
           0);
  QVERIFY(b.count("Select Count(*) From YL_JS Where JSState='忙'") >= 1);
}

void TestDemoEvening::memberBalanceSurvivesARecount() {
  EVENING_OPEN(b);
  const QString code = b.scalar("Select Code From Member Where MemCardType='储值卡'").toString();
  QVERIFY(!code.isEmpty());
  const double shown = b.scalar("Select TotalJE From Member Where Code=?", {code}).toDouble();
  QVERIFY(shown > 0);
  // The balance the member shows is the one its payments give.
  QVERIFY(bills::mdlJxc::UpdateMemberTotalByCode(QStringLiteral("hotel_sfb"), code));
  QCOMPARE(b.scalar("Select TotalJE From Member Where Code=?", {code}).toDouble(), shown);
  QCOMPARE(b.scalar("Select UseFlag From Member Where Code=?", {code}).toString(), QStringLiteral("可用"));
}

void TestDemoEvening::recomputedTotalsAreTheLines() {
  EVENING_OPEN(b);
  QStringList bills;
  auto rs = b.db().OpenRecordset(QStringLiteral("Select BillCode From Hotel_BKKD Where RZState='正在消费'"));
  QVERIFY(rs);
  for (; !rs->Eof(); rs->MoveNext()) bills << rs->Text(QStringLiteral("BillCode"));
  QCOMPARE(bills.size(), 4);
  for (const QString& bill : bills) {
    QVERIFY2(rooms::mdlHotel::CalcHotel(b.session(), bill), qPrintable(bill));
    const double lines = b.scalar("Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {bill}).toDouble();
    QVERIFY2(lines > 0, qPrintable(bill));
    QCOMPARE(b.scalar("Select TotalPrice From Hotel_BKKD Where BillCode=?", {bill}).toDouble(), lines);
  }
}

TV_TEST_GUILESS_MAIN(TestDemoEvening)
#include "tst_demoevening.moc"
