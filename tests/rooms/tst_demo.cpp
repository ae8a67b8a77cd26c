// The demo bath house: its rows arrive in a newly made account set when the
// demo is asked for, and never otherwise.

#include <QtTest>

#include "core/DataFileGlobals.h"
#include "core/Globals.h"
#include "core/ShippedData.h"
#include "core/ShippedInstall.h"
#include "core/db/DbPasswords.h"
#include "core/db/DbTool.h"
#include "core/mdlAccountSetFile.h"
#include "platform/Paths.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// The order of these members matters: countsOf fills them by position, and since all are int a
// swapped pair would still compile.
struct DemoCounts {
  int cards = 0, cardGroups = 0, rooms = 0, technicians = 0, rates = 0, demoGoods = 0, defaultGoods = 0;
};

// Goods from the demo and from the default file share the table Pub_CJB and are told apart by
// code: three demo codes, and 0201, which a new set has with or without the demo.
DemoCounts countsOf(core::DbTool& db) {
  auto n = [&db](const char* sql) { return db.Scalar(QString::fromUtf8(sql)).toInt(); };
  return {n("Select Count(*) From YL_SP"),
          n("Select Count(*) From YL_SPGroup"),
          n("Select Count(*) From Hotel"),
          n("Select Count(*) From YL_JS"),
          n("Select Count(*) From YL_RateList"),
          n("Select Count(*) From Pub_CJB Where Code In ('0209','0104','0510')"),
          n("Select Count(*) From Pub_CJB Where Code='0201'")};
}

// Engine type, file name and password all have to be set before Open uses them.
bool openFile(core::DbTool& db, const QString& path) {
  db.SetDbType(0);
  db.SetFileName(path);
  db.SetPassword(core::AccountSetDbPassword());
  return db.Open();
}

}  // namespace

// Qt Test runs init and cleanup around each test function, and around each data row of demoRows,
// so no run sees another's files.
class TestDemo : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void newSetWithDemo();
  void newSetWithoutDemo();
  void demoRows_data() { testsupport::AddEngineRows(); }
  void demoRows();

 private:
  std::unique_ptr<testsupport::TempProgramFolder> tmp_;
};

void TestDemo::init() {
  tmp_ = std::make_unique<testsupport::TempProgramFolder>();
  QVERIFY(core::ShippedInstall::InstallIfFresh(tmp_->path(), QStringLiteral(TV_BINARY_DIR "/bin")).ok);
  // These are program-wide variables that outlive a test, so they are set again for each run.
  core::gRunInfo = 0;
  core::gDftDBMtlFile = QStringLiteral("tvDftMtl.sys");
}

void TestDemo::cleanup() {
  // Cleanup also runs after a failed test. Without this, the variable set by one test would make
  // the DemoRequested check in newSetWithoutDemo fail.
  qunsetenv("TVBATH_DEMO");
  tmp_.reset();
}

void TestDemo::newSetWithDemo() {
  // The request has to be in the environment before the account set is made, because the demo rows
  // go in at creation.
  qputenv("TVBATH_DEMO", "1");
  QVERIFY(platform::DemoRequested());
  const QString path = tmp_->path() + QStringLiteral("/tvbathData.sys");
  QVERIFY(core::mdlSystem::EnsureAccountSetFile(path));
  core::DbTool db;
  QVERIFY2(openFile(db, path), qPrintable(db.LastError()));
  const DemoCounts c = countsOf(db);
  QCOMPARE(c.cards, 60);
  QCOMPARE(c.cardGroups, 2);
  QCOMPARE(c.rooms, 12);
  QCOMPARE(c.technicians, 8);
  QCOMPARE(c.rates, 3);
  QCOMPARE(c.demoGoods, 3);
  QCOMPARE(c.defaultGoods, 1);  // the default goods file came first
  // Reading through the view also checks that the cards are tied to their group: 30 of the 60
  // belong to this one.
  QCOMPARE(db.Scalar(QStringLiteral("Select Count(*) From v_YL_SP Where GroupName='女宾'")).toInt(), 30);
}

void TestDemo::newSetWithoutDemo() {
  const QString path = tmp_->path() + QStringLiteral("/tvbathData.sys");
  QVERIFY(!platform::DemoRequested());
  QVERIFY(core::mdlSystem::EnsureAccountSetFile(path));
  // An existing set stays as it is, demo or not.
  qputenv("TVBATH_DEMO", "1");
  // The second call finds the file already there. It must report success and add nothing, so the
  // counts below are still those of the set made without the demo.
  QVERIFY(core::mdlSystem::EnsureAccountSetFile(path));
  core::DbTool db;
  QVERIFY2(openFile(db, path), qPrintable(db.LastError()));
  const DemoCounts c = countsOf(db);
  QCOMPARE(c.cards, 0);
  QCOMPARE(c.rooms, 0);
  QCOMPARE(c.technicians, 0);
  QCOMPARE(c.rates, 0);
  QCOMPARE(c.demoGoods, 0);
  QCOMPARE(c.defaultGoods, 1);
}

// Loads the demo rows directly into a database opened from the template, without the environment
// variable, so that the same rows are tried on both engines.
void TestDemo::demoRows() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QString error;
  QVERIFY2(testsupport::OpenShippedDb(db, engine, tmp_->path(), core::ShippedData::kTemplate, &error),
           qPrintable(error));
  QVERIFY2(core::ShippedData::LoadDemoRows(db, &error), qPrintable(error));
  const DemoCounts c = countsOf(db);
  QCOMPARE(c.cards, 60);
  QCOMPARE(c.rooms, 12);
  QCOMPARE(c.rates, 3);
  // Four of the 12 rooms must turn up under this group name, which needs the group links as well
  // as the room rows.
  QCOMPARE(db.Scalar(QStringLiteral("Select Count(*) From v_Hotel Where IsHotel=1 And GroupName='豪华间'")).toInt(), 4);
}

TV_TEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
