// Technicians: the busy state and the rotation queue when a service starts,
// and the upkeep that stops services whose planned units have run out.

#include <QtTest>

#include "rooms/helpers/OpsBooks.h"
#include "rooms/mdlHotelJS.h"
#include "support/BooksCheck.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace rooms;
using opstest::kStart;

namespace {

// A running service of `tech` on the bill, started `minutesAgo` before the
// fixed start time, planned for `units` units.
bool addService(opstest::Books& b, int id, const QString& bill, const QString& tech, int minutesAgo, const QVariant& units) {
  return b.addLine(id, bill, 1, kStart.addSecs(-60 * minutesAgo), "100", {{"CodeEx", tech}, {"Amount", units}});
}

}  // namespace

class TestJS : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void serviceStart_data();
  void serviceStart();
  void overRunServicesStop_data();
  void overRunServicesStop();
  void technicianWithAnotherRunningServiceStaysBusy_data() { testsupport::AddEngineRows(); }
  void technicianWithAnotherRunningServiceStaysBusy();
};

void TestJS::serviceStart_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("tech");
  QTest::addColumn<QString>("turn");
  QTest::addColumn<int>("busyOption");
  QTest::addColumn<QString>("busyBefore");  // codes made busy before
  QTest::addColumn<QString>("queue");
  QTest::addColumn<QString>("states");      // A B C D
  struct Row {
    const char* name;
    const char* tech;
    const char* turn;
    int option;
    const char* busy;
    const char* queue;
    const char* states;
  };
  const Row rows[] = {
      // The turn taker goes last, everybody behind him moves up.
      {"rotation", "B", "轮单", 1, "", "A,C,D,B", "闲忙闲闲"},
      {"rotation of the last", "D", "轮单", 1, "", "A,B,C,D", "闲闲闲忙"},
      {"chosen by the guest", "B", "选单", 1, "", "A,B,C,D", "闲忙闲闲"},
      {"busy stays busy", "C", "选单", 1, "C", "A,B,C,D", "闲闲忙闲"},
      {"busy option off", "B", "轮单", 0, "", "A,C,D,B", "闲闲闲闲"},
      // Used to move everybody up and leave a hole at the end of the queue.
      {"unknown technician", "X", "轮单", 1, "", "A,B,C,D", "闲闲闲闲"},
  };
  for (int engine : {0, 1})
    for (const Row& r : rows)
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + ": " + r.name))
          << engine << QString::fromUtf8(r.tech) << QString::fromUtf8(r.turn) << r.option << QString(r.busy)
          << QString(r.queue) << QString::fromUtf8(r.states);
}

void TestJS::serviceStart() {
  OPS_OPEN(b);
  QFETCH(QString, tech);
  QFETCH(QString, turn);
  QFETCH(int, busyOption);
  QFETCH(QString, busyBefore);
  // The services as the saving of the lines leaves them: the line is
  // stored, then its technician is set busy (with the busy option off the
  // desk keeps no technician states, and no line is stored here).
  if (!busyBefore.isEmpty()) {
    QVERIFY(addService(b, 1, "K01", busyBefore, 10, 1));
    QVERIFY(b.exec("Update YL_JS Set JSState='忙' Where Code=?", {busyBefore}));
  }
  if (busyOption != 0) QVERIFY(addService(b, 2, "K01", tech, 0, 3));
  // A line naming a technician who is not on file is the case itself.
  if (b.count("Select Count(*) From YL_JS Where Code=?", {tech}) == 0)
    testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Codes, "a service names a technician not on file");
  gChageJSState = busyOption;
  QVERIFY(mdlHotel::SetJSBusy(tech, "足疗", 3, turn));
  QTEST(b.queue(), "queue");
  QTEST(b.states(), "states");
}

void TestJS::overRunServicesStop_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("hourMinutes");
  QTest::addColumn<int>("minutesAgo");
  QTest::addColumn<QString>("rzState");
  QTest::addColumn<int>("stopped");
  struct Row {
    const char* name;
    int hm, ago;
    const char* rz;
    int stopped;
  };
  // Two units of service.
  const Row rows[] = {
      {"planned time exactly used", 50, 100, "正在消费", 0},
      {"one minute over", 50, 101, "正在消费", 1},
      {"unit length unset counts 50 minutes", 0, 101, "正在消费", 1},
      {"unit length unset, inside 50-minute units", 0, 100, "正在消费", 0},
      {"guest already left", 50, 300, "已经离店", 0},
  };
  for (int engine : {0, 1})
    for (const Row& r : rows)
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + ": " + r.name))
          << engine << r.hm << r.ago << QString::fromUtf8(r.rz) << r.stopped;
}

void TestJS::overRunServicesStop() {
  OPS_OPEN(b);
  QFETCH(int, hourMinutes);
  QFETCH(int, minutesAgo);
  QFETCH(QString, rzState);
  QFETCH(int, stopped);
  QVERIFY(b.exec("Update Hotel_BKKD Set RZState=? Where BillCode='K01'", {rzState}));
  if (rzState != QStringLiteral("正在消费")) {
    // A departed guest's card is free again; the service was left running by hand.
    QVERIFY(b.exec("Update YL_SP Set State=0, BillCode='' Where Code='K01'"));
    testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Technicians,
                                      "a service of a departed guest left running with its technician busy");
  }
  QVERIFY(b.exec("Update YL_JS Set JSState='忙' Where Code='B'"));
  QVERIFY2(addService(b, 1, "K01", "B", minutesAgo, 2), qPrintable(b.error()));
  b.tune([&](params::ChargingRules& r) { r.HourMinutes = hourMinutes; });
  mdlHotel::UpdateJSStateAll(b.session());
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=1"), stopped);
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='B'").toString(),
           stopped ? QStringLiteral("闲") : QStringLiteral("忙"));
  // The stop moment is kept, so a restart can leave the stopped time out.
  if (stopped) QCOMPARE(b.scalar("Select StopDate From Hotel_XFMX Where ID=1").toDateTime(), kStart);
}

// Stopping one service used to free a technician who still served another guest.
void TestJS::technicianWithAnotherRunningServiceStaysBusy() {
  OPS_OPEN(b);
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 9}, {"BillCode", "K02"}, {"Code", "K02"}, {"RZState", "正在消费"}}));
  QVERIFY(b.exec("Update YL_SP Set State=1, BillCode='K02' Where Code='K02'"));
  QVERIFY(b.exec("Update YL_JS Set JSState='忙' Where Code='A'"));
  QVERIFY(addService(b, 1, "K01", "A", 120, 1));
  QVERIFY(addService(b, 2, "K02", "A", 20, 1));
  mdlHotel::UpdateJSStateAll(b.session());
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=1"), 1);
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=2"), 0);
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='A'").toString(), QStringLiteral("忙"));
  b.clock().advanceMinutes(40);
  mdlHotel::UpdateJSStateAll(b.session());
  QCOMPARE(b.count("Select StopJS From Hotel_XFMX Where ID=2"), 1);
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='A'").toString(), QStringLiteral("闲"));
}

TV_TEST_GUILESS_MAIN(TestJS)
#include "tst_js.moc"
