// The operation log: which calls write a row, what the row holds, and how an
// older account set without the statistics columns is written.

#include <QtTest>

#include "bills/mdlJxcLog.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

// Runs AddLogInfoEx and AddLoginLog against a scratch database and reads back what reached
// Sys_Log. Before each test row init() fills the globals a log row is built from, a test then
// opens its own database into db_, makes the call and counts or reads the rows, and cleanup()
// closes the database again. Because those globals are process-wide, a test that needs another
// logging switch or database version changes it after init() and before the call. The account set
// with the old table is built by hand, since the shipped one already has the statistics columns.
class TestOperationLog : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void rowIsWrittenWhenLoggingIsOnOrForced_data();
  void rowIsWrittenWhenLoggingIsOnOrForced();
  void flagsFollowTheAction_data();
  void flagsFollowTheAction();
  void olderAccountSetGetsRowsWithoutMissingColumns();
  void loginRowCarriesTheLoginTime();

 private:
  // Declared before db_, so it is destroyed after it and the database is closed before its folder
  // goes.
  testsupport::TempProgramFolder folder_;
  // Stands still at this moment, which is why OccurTime, TJYear and TJMonth can be compared
  // exactly.
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 4, 7), QTime(10, 0, 0))};
  // Null until a test opens a database; rows() dereferences it unchecked, so opening comes first.
  std::unique_ptr<core::DbTool> db_;
  bool open(int engine);
  // Counts the whole table, so the expected 0, 1 and 2 hold only if the opened set starts with an
  // empty log.
  int rows() { return db_->Scalar(QStringLiteral("Select Count(*) From Sys_Log")).toInt(); }
};

bool TestOperationLog::open(int engine) {
  db_ = std::make_unique<core::DbTool>();
  // One test object serves all rows and shares folder_, so the counter gives each opening a new
  // subfolder (1, 2, 3...) and no row sees the log of an earlier one.
  static int n = 0;
  return testsupport::OpenShippedDb(*db_, engine, folder_.sub(QString::number(++n)), QStringLiteral("tmptv"));
}

void TestOperationLog::init() {
  // Each value differs from the others, so two columns written the wrong way round would show in
  // the comparisons.
  params::gUserName = QStringLiteral("cashier");
  core::gComputerName = QStringLiteral("desk-1");
  core::gLocalIP = QStringLiteral("10.0.0.5");
  core::gWinUser = QStringLiteral("front");
  core::gLoginTime = QStringLiteral("2026-04-07 09:59:00");
  core::gDBVer = 18;
  params::gAutoLog = 1;
}

void TestOperationLog::cleanup() {
  // Also runs after a failed test, so the database is closed before the next open(). Globals not
  // cleared here are set again by init().
  db_.reset();
  params::gUserName.clear();
  params::gAutoLog = 0;
}

void TestOperationLog::rowIsWrittenWhenLoggingIsOnOrForced_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("autoLog");
  QTest::addColumn<int>("force");
  QTest::addColumn<int>("written");
  // All four pairs of switch and force on each engine: a row is expected when either is 1, so only
  // 0 with 0 gives none.
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    QTest::newRow(qPrintable(e + " on")) << engine << 1 << 0 << 1;
    QTest::newRow(qPrintable(e + " off")) << engine << 0 << 0 << 0;
    QTest::newRow(qPrintable(e + " off forced")) << engine << 0 << 1 << 1;
    QTest::newRow(qPrintable(e + " on forced")) << engine << 1 << 1 << 1;
  }
}

void TestOperationLog::rowIsWrittenWhenLoggingIsOnOrForced() {
  QFETCH(int, engine);
  QFETCH(int, autoLog);
  QFETCH(int, force);
  QFETCH(int, written);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(open(engine));
  // Replaces the 1 that init() set; it must precede the call, which gets only the force value as
  // an argument.
  params::gAutoLog = autoLog;
  bills::mdlJxc::AddLogInfoEx(*db_, QStringLiteral("XS20260407-001"), QStringLiteral("销售单"),
                              QStringLiteral("增加操作"), force);
  QCOMPARE(rows(), written);
  // With logging off and not forced the count of 0 is the whole test; there is no row to read.
  if (!written) return;
  core::RecordsetPtr rs = db_->OpenRecordset(QStringLiteral("Select * From Sys_Log"));
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Text(QStringLiteral("BillCode")), QStringLiteral("XS20260407-001"));
  QCOMPARE(rs->Text(QStringLiteral("Operation")), QStringLiteral("销售单"));
  QCOMPARE(rs->Text(QStringLiteral("Action")), QStringLiteral("增加操作"));
  QCOMPARE(rs->Text(QStringLiteral("LoginUserName")), QStringLiteral("cashier"));
  QCOMPARE(rs->Text(QStringLiteral("ComputerName")), QStringLiteral("desk-1"));
  QCOMPARE(rs->Text(QStringLiteral("ComputerIP")), QStringLiteral("10.0.0.5"));
  QCOMPARE(rs->Text(QStringLiteral("ComputerUser")), QStringLiteral("front"));
  QCOMPARE(rs->Int(QStringLiteral("TJYear")), 2026);
  QCOMPARE(rs->Int(QStringLiteral("TJMonth")), 4);
  // The moment of the program's clock, as the log viewer reads it.
  QCOMPARE(rs->Date(QStringLiteral("OccurTime")), QDateTime(QDate(2026, 4, 7), QTime(10, 0, 0)));
  // A new login row is active from the start (the table's default).
  QCOMPARE(rs->Text(QStringLiteral("Resultion")), QStringLiteral("1"));
}

void TestOperationLog::flagsFollowTheAction_data() {
  QTest::addColumn<QString>("action");
  // An invalid QVariant stands for a column that must be Null, a valid one for a flag of 1.
  // Logging in sets FlagL, logging out neither flag, and another action FlagO.
  QTest::addColumn<QVariant>("flagL");
  QTest::addColumn<QVariant>("flagO");
  QTest::newRow("Login") << "Login" << QVariant(1) << QVariant();
  QTest::newRow("登陆") << "登陆" << QVariant(1) << QVariant();
  QTest::newRow("logout 退出") << "退出" << QVariant() << QVariant();
  QTest::newRow("LoginOut") << "LoginOut" << QVariant() << QVariant();
  // The comparison is exact: a lower-case login counts as an operation.
  QTest::newRow("login lower case") << "login" << QVariant() << QVariant(1);
  QTest::newRow("删除操作") << "删除操作" << QVariant() << QVariant(1);
}

void TestOperationLog::flagsFollowTheAction() {
  QFETCH(QString, action);
  QFETCH(QVariant, flagL);
  QFETCH(QVariant, flagO);
  QVERIFY(open(0));
  // Force is 0, so the row depends on the switch that init() turned on.
  bills::mdlJxc::AddLogInfoEx(*db_, QStringLiteral("X"), QStringLiteral("op"), action, 0);
  core::RecordsetPtr rs = db_->OpenRecordset(QStringLiteral("Select FlagL, FlagO From Sys_Log"));
  QVERIFY(rs && !rs->Eof());
  // Null is checked apart from the value, so a 0 written into the flag that does not apply fails
  // here.
  QCOMPARE(rs->IsNull(QStringLiteral("FlagL")), !flagL.isValid());
  QCOMPARE(rs->IsNull(QStringLiteral("FlagO")), !flagO.isValid());
  if (flagL.isValid()) QCOMPARE(rs->Int(QStringLiteral("FlagL")), 1);
  if (flagO.isValid()) QCOMPARE(rs->Int(QStringLiteral("FlagO")), 1);
}

void TestOperationLog::olderAccountSetGetsRowsWithoutMissingColumns() {
  // An account set from before the statistics columns: version 12, and its
  // table lacks them.
  db_ = std::make_unique<core::DbTool>();
  // Starts without a Sys_Log; the Create below has no "if not exists" and would fail on the
  // shipped set.
  QVERIFY(testsupport::OpenFreshDb(*db_, 0, folder_.path(), QStringLiteral("old")));
  QVERIFY(db_->Execute(QStringLiteral("Create Table Sys_Log (ID INTEGER PRIMARY KEY AUTOINCREMENT, BillCode TEXT, "
                                      "Operation TEXT, Action TEXT, LoginUserName TEXT, ComputerName TEXT, "
                                      "ComputerIP TEXT, ComputerUser TEXT, Resultion TEXT DEFAULT '1')")));
  core::gDBVer = 12;
  bills::mdlJxc::AddLogInfoEx(*db_, QStringLiteral("X"), QStringLiteral("op"), QStringLiteral("删除操作"), 0);
  QCOMPARE(rows(), 1);
  // Version 13 writes the statistics columns; the table has none, so they are left out.
  core::gDBVer = 13;
  bills::mdlJxc::AddLogInfoEx(*db_, QStringLiteral("Y"), QStringLiteral("op"), QStringLiteral("删除操作"), 0);
  QCOMPARE(rows(), 2);
  // Leaving out the missing columns must not cost the others: the row still carries the user's
  // name.
  QCOMPARE(db_->Scalar(QStringLiteral("Select LoginUserName From Sys_Log Where BillCode='Y'")).toString(),
           QStringLiteral("cashier"));
}

void TestOperationLog::loginRowCarriesTheLoginTime() {
  QVERIFY(open(0));
  // AddLoginLog takes no database argument, so the global is lent this one. The empty deleter
  // leaves ownership with db_; a normal one would delete the database a second time.
  core::gDbAdo = std::shared_ptr<core::DbTool>(db_.get(), [](core::DbTool*) {});
  bills::mdlJxc::AddLoginLog();
  params::gAutoLog = 0;
  bills::mdlJxc::AddLoginLog();  // the log is off: no second row
  // Comes before the first check, because a failing QCOMPARE returns at once and would leave the
  // global pointing at a database that cleanup() destroys.
  core::gDbAdo.reset();
  QCOMPARE(rows(), 1);
  core::RecordsetPtr rs = db_->OpenRecordset(QStringLiteral("Select * From Sys_Log"));
  // A login has no bill, so BillCode holds the text of gLoginTime: 09:59, not the clock's 10:00.
  QCOMPARE(rs->Text(QStringLiteral("BillCode")), QStringLiteral("2026-04-07 09:59:00"));
  QCOMPARE(rs->Text(QStringLiteral("Operation")), QStringLiteral("登陆"));
  QCOMPARE(rs->Text(QStringLiteral("Action")), QStringLiteral("Login"));
  QCOMPARE(rs->Int(QStringLiteral("FlagL")), 1);
}

TV_TEST_GUILESS_MAIN(TestOperationLog)
#include "tst_operationlog.moc"
