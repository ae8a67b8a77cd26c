// Loading the software parameters of the edition from SoftParm of the
// system database: the columns, their null and version rules, and the ends.

#include <QtTest>

#include "core/DataFileGlobals.h"
#include "core/Globals.h"
#include "core/ProgramEnd.h"
#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/mdlSystemSysDb.h"
#include "params/mdlSoftParm.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace core;

// Loads the edition's parameters from a shipped system database opened in a temporary program
// folder and checks which globals change. A test edits the SoftParm table with SQL, calls
// InitSoftParm, and compares the globals with the stored values or with the marker "before", which
// shows that a global was left alone. init must run first, because it sets the edition, the
// version and the markers the expectations build on. The failing loads are judged by the return
// value, the program-end state and the log in the temporary folder.
class TestSoftParm : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void editionRow();
  void softIdZeroReadsNothing();
  void nullColumns();
  void newerColumnsOnlyFromVersion3_data();
  void newerColumnsOnlyFromVersion3();
  void numberAtTheStartOfTheText();
  void endings_data();
  void endings();

 private:
  std::unique_ptr<testsupport::TempProgramFolder> tmp_;
};

void TestSoftParm::init() {
  // make_unique alone would build the new folder while the old one still existed, and the old
  // destructor would then run after the new constructor.
  tmp_.reset();
  tmp_ = std::make_unique<testsupport::TempProgramFolder>();
  // The ended state is global. Left over from one row of endings, it would let the next row pass
  // without the load ending anything.
  ResetProgramEnd();
  gSoftID = 27;
  // Version 5 is past the limit of 3, so tests that don't set a version get the newer columns too;
  // editionRow needs this for DBIDIndex.
  gSysVer = 5;
  gDbSys = std::make_unique<DbTool>();
  QString error;
  QVERIFY2(testsupport::OpenShippedDb(*gDbSys, 0, tmp_->path(), ShippedData::kSystem, &error), qPrintable(error));
  params::gDBIDIndex = params::gCheckList = params::gStrIndex = QStringLiteral("before");
}

void TestSoftParm::cleanup() {
  // The database was opened with the folder's path, so it is closed before the folder goes;
  // Windows won't delete a file that is still open.
  core::mdlSystem::CloseSystemDatabases();
  tmp_.reset();
}

void TestSoftParm::editionRow() {
  // These three columns get known values; the other expectations below come from the shipped row
  // itself.
  QVERIFY(gDbSys->Execute(QStringLiteral("Update SoftParm Set StrIndex='1,2', DBIDIndex='604', RptStrIndex='3'")));
  QVERIFY(params::mdlSoftParm::InitSoftParm(core::gDbSys.get()));
  QCOMPARE(gSoftName, QStringLiteral("洗浴管理系统"));
  QCOMPARE(params::gSoftGridType, 0);
  QCOMPARE(params::gTableGroup, QStringLiteral("YL_SPGroup"));
  QCOMPARE(params::gTableName, QStringLiteral("YL_SP"));
  QCOMPARE(params::gStrIndex, QStringLiteral("1,2"));
  QCOMPARE(params::gRptStrIndex, QStringLiteral("3"));
  QCOMPARE(params::gRoleStrIndex, QStringLiteral("1"));
  QCOMPARE(params::gStrGridListIndex, QStringLiteral("0,27"));
  QCOMPARE(gDftDBMtlFile, QStringLiteral("tvDftMtl.sys"));
  QCOMPARE(params::gTableColor, QStringLiteral("Sys_Color"));
  QCOMPARE(params::gColorObjID, 27);
  QCOMPARE(params::gDBIDIndex, QStringLiteral("604"));
  QVERIFY(!ProgramEnded());
}

void TestSoftParm::softIdZeroReadsNothing() {
  gSoftID = 0;
  // A null pointer is accepted only because the edition is 0. With edition 27 the same null
  // pointer ends the program, as the "no database" row of endings shows.
  gDbSys.reset();  // nothing is asked of the database
  QVERIFY(params::mdlSoftParm::InitSoftParm(core::gDbSys.get()));
  QCOMPARE(params::gStrIndex, QStringLiteral("before"));
  QVERIFY(!ProgramEnded());
}

void TestSoftParm::nullColumns() {
  QVERIFY(gDbSys->Execute(QStringLiteral("Update SoftParm Set Caption=Null, StrIndex=Null, TableName=Null, ColorObjID=Null")));
  // 9 rather than 0, so that a null turned into 0 can be told from a null that leaves the number
  // alone.
  params::gColorObjID = 9;
  gSoftName = QStringLiteral("x");
  QVERIFY(params::mdlSoftParm::InitSoftParm(core::gDbSys.get()));
  QCOMPARE(gSoftName, QString());                          // null reads as empty text
  QCOMPARE(params::gTableName, QString());
  QCOMPARE(params::gStrIndex, QStringLiteral("before"));   // null leaves it
  QCOMPARE(params::gColorObjID, 9);
}

void TestSoftParm::newerColumnsOnlyFromVersion3_data() {
  QTest::addColumn<int>("sysVer");
  QTest::addColumn<bool>("dropColumns");
  QTest::addColumn<QString>("checkList");
  // The columns exist and hold values here, so "before" can only come from the version check.
  QTest::newRow("version 2") << 2 << false << "before";
  QTest::newRow("version 3") << 3 << false << ",12,30";
  // The version promises columns that the table lacks. The load must still succeed and leave both
  // globals as they were.
  QTest::newRow("version 3 without the columns") << 3 << true << "before";
}

void TestSoftParm::newerColumnsOnlyFromVersion3() {
  QFETCH(int, sysVer);
  QFETCH(bool, dropColumns);
  QFETCH(QString, checkList);
  QVERIFY(gDbSys->Execute(QStringLiteral("Update SoftParm Set CheckList=',12,30', DBIDIndex='604'")));
  // The columns are dropped after the update, because the update names them and would fail without
  // them.
  if (dropColumns) {
    QVERIFY(gDbSys->Execute(QStringLiteral("Alter Table SoftParm Drop Column CheckList")));
    QVERIFY(gDbSys->Execute(QStringLiteral("Alter Table SoftParm Drop Column DBIDIndex")));
  }
  gSysVer = sysVer;
  QVERIFY(params::mdlSoftParm::InitSoftParm(core::gDbSys.get()));
  QCOMPARE(params::gCheckList, checkList);
  // DBIDIndex shares the fate of CheckList: both stay "before", or both are read, giving "604"
  // here.
  QCOMPARE(params::gDBIDIndex, checkList == QStringLiteral("before") ? checkList : QStringLiteral("604"));
  // An older column, read in each of the three rows: skipping the newer ones must not cost the
  // rest.
  QCOMPARE(params::gTableName, QStringLiteral("YL_SP"));
}

void TestSoftParm::numberAtTheStartOfTheText() {
  // The system database is a SQLite file, which keeps text in a number column.
  QVERIFY(gDbSys->Execute(QStringLiteral("Update SoftParm Set GridType='12ab', ColorObjID='x'")));
  QVERIFY(params::mdlSoftParm::InitSoftParm(core::gDbSys.get()));
  QCOMPARE(params::gSoftGridType, 12);
  // Text without a leading number gives 0. It does not keep the old value, as a null in this
  // column does.
  QCOMPARE(params::gColorObjID, 0);
}

void TestSoftParm::endings_data() {
  QTest::addColumn<int>("kind");  // 0 no row, 1 no table, 2 no database
  QTest::addColumn<QString>("logged");
  QTest::newRow("no row") << 0 << "mdlSoftPramInitSoftParm() Err(0):无法读取软件配置信息";
  QTest::newRow("no table") << 1 << "mdlSoftPramInitSoftParm() Err(0):rs 为空 数据库访问出错！27";
  QTest::newRow("no database") << 2 << "mdlSoftPramInitSoftParm() Err(0):gDbSys 错误数据库访问出错！27";
}

void TestSoftParm::endings() {
  QFETCH(int, kind);
  QFETCH(QString, logged);
  if (kind == 0) QVERIFY(gDbSys->Execute(QStringLiteral("Delete From SoftParm")));
  if (kind == 1) QVERIFY(gDbSys->Execute(QStringLiteral("Drop Table SoftParm")));
  // Leaves a null pointer while the edition is still 27, so the load can't take the early way out
  // that edition 0 has.
  if (kind == 2) gDbSys.reset();
  QVERIFY(!params::mdlSoftParm::InitSoftParm(core::gDbSys.get()));
  QVERIFY(ProgramEnded());
  const QString log = QString::fromUtf8(tmp_->readFile(QStringLiteral("Log/ErrorOper.log")));
  QVERIFY2(log.contains(logged), qPrintable(log));
  // One line end means one entry: a failure must not be logged again on its way out.
  QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
}

TV_TEST_GUILESS_MAIN(TestSoftParm)
#include "tst_softparm.moc"
