// System parameters: the shipped defaults, absent and unreadable values,
// text values such as "06:00", single reads and writes, and the refill of
// an empty table from the template, on both engines.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/helpers/ParamsFixture.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace params;

namespace {
// Checks how the system parameters travel between the table Pub_ParmSet, the dictionary gParmDict
// and the typed globals such as gNeedAudit. Apart from the calendar check, a test opens an account
// set on the engine of its data row, shapes the table with plain SQL, calls LoadPubParmSet and
// compares globals, dictionary and table. The globals are shared by the whole process, so init()
// resets them before a row starts. A ScriptedPrompter has to exist before the call whose messages
// it records. The refill tests also install a template source, which must be in place before the
// load that finds the table empty.
const QString kTemplateWarning = QStringLiteral("系统检测到您的配置文件[tmptv.sys]不是最新版本！请联系我们升级最新版本！");

// toInt() gives 0 for a result that holds no number, so a parent of 0 proves little by itself; the
// caller that expects 0 has read the row's value first.
int ParentOf(core::DbTool& db, const QString& code) {
  return db.Scalar(QStringLiteral("Select ParentID From Pub_ParmSet Where Code=?"), {code}).toInt();
}
}  // namespace

class TestParmSet : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test calls init() before every data row, not just once per function, so the SQLite row
  // cannot hand its globals to the PostgreSQL row.
  void init() { paramstest::ResetGlobals(); }
  void cleanupTestCase() { paramstest::ResetGlobals(); }
  void monthDays();
  // Qt Test pairs a slot with the slot of the same name plus _data and runs it once per row added
  // there; a new engine test needs both slots.
  void shippedDefaults_data() { paramstest::AddEngineColumn(); }
  void shippedDefaults();
  void absentAndUnreadableValues_data() { paramstest::AddEngineColumn(); }
  void absentAndUnreadableValues();
  void singleReadsAndWrites_data() { paramstest::AddEngineColumn(); }
  void singleReadsAndWrites();
  void emptyTableRefilledFromTemplate_data() { paramstest::AddEngineColumn(); }
  void emptyTableRefilledFromTemplate();
  void emptyTableWithoutTemplateGetsDefaultRows_data() { paramstest::AddEngineColumn(); }
  void emptyTableWithoutTemplateGetsDefaultRows();
  void emptyTemplateStopsAfterThreeReads_data() { paramstest::AddEngineColumn(); }
  void emptyTemplateStopsAfterThreeReads();
  void setParmKeepsMemoryEqualToTheTable_data() { paramstest::AddEngineColumn(); }
  void setParmKeepsMemoryEqualToTheTable();
  void missingTableIsCreatedForTextValues_data() { paramstest::AddEngineColumn(); }
  void missingTableIsCreatedForTextValues();

 private:
  // Returns null when the account set cannot be opened, so callers check it before use. Rows are
  // changed through this pointer and loaded through core::gDbAdo, which means both have to reach
  // the same tables.
  core::DbTool* open(int engine);
  // Qt Test runs all slots on one object, so this folder lasts for the whole run; the log of a
  // refused write is read from it.
  testsupport::TempProgramFolder folder_;
};

// The reason is printed here because the caller's QVERIFY(db) would report no more than a null
// pointer.
core::DbTool* TestParmSet::open(int engine) {
  QString error;
  core::DbTool* db = paramstest::OpenAccountSet(engine, &error);
  if (!db) qWarning() << error;
  return db;
}

void TestParmSet::monthDays() {
  // 2024 divides by 4 and is no century year, so February has 29 days; 2023 gives 28.
  QCOMPARE(mdlSystem::GetMonthDays(2024, 2), 29);
  QCOMPARE(mdlSystem::GetMonthDays(2023, 2), 28);
  // December is the month whose successor lies in the next year, which a calculation through the
  // following month has to get right.
  QCOMPARE(mdlSystem::GetMonthDays(2023, 12), 31);
  QCOMPARE(mdlSystem::GetMonthDays(2023, 1), 31);
  QCOMPARE(mdlSystem::GetMonthDays(2023, 4), 30);
}

void TestParmSet::shippedDefaults() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  // Exec hands back an error text that is empty on success, so comparing with QString() shows the
  // database's message when a statement fails.
  QCOMPARE(paramstest::Exec(*db, {"Update Pub_ParmSet Set Value='1' Where Code='ImgSaveMode'",
                                  "Update Pub_ParmSet Set Value='8.5' Where Code='Cess'"}),
           QString());
  testsupport::ScriptedPrompter prompter;
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(gNeedAudit, 1);
  QCOMPARE(gAllowSameMakeOrder, 1);
  QCOMPARE(gAuditSame, 0);
  QCOMPARE(gAmountLen, 2);
  QCOMPARE(gMoneyLen, 2);
  // The raw form of a Decimal counts millionths: 8.5 * 1000000 = 8500000.
  QCOMPARE(gCess, core::Decimal::FromRaw(8500000));
  QCOMPARE(gZDDays, 22);
  QCOMPARE(gJFEnable, (std::array<int, 4>{1, 1, 1, 1}));
  QCOMPARE(gJFTime[0], QStringLiteral("06:00"));
  QCOMPARE(gJFTime[2], QStringLiteral("18:00"));
  QCOMPARE(gJFTime[6], QStringLiteral("00:00"));
  // The entries of gJFTime are plain text; index 8 holds "0" and not a time, so code that reads
  // them cannot expect hh:mm everywhere.
  QCOMPARE(gJFTime[8], QStringLiteral("0"));
  QCOMPARE(gStrBarCodeMode, QString());
  QCOMPARE(gUseServerShare, QStringLiteral("0"));
  QCOMPARE(gUsePermGroup, 0);
  QCOMPARE(gImgSaveMode, 0);  // file mode whatever is stored
  // The dictionary keeps the stored text "1" even though the global made from it is forced to 0,
  // so the two may differ for this code.
  QCOMPARE(gParmDict.value(QStringLiteral("ImgSaveMode")), QStringLiteral("1"));
  QCOMPARE(gParmDict.value(QStringLiteral("SysLock")), QStringLiteral("0"));
}

// Three loads follow one another without a reset, and the values left by one are the starting
// point of the next; the order of the blocks matters.
void TestParmSet::absentAndUnreadableValues() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  // A second NeedAudit row (higher ID) does not win.
  QCOMPARE(paramstest::Exec(*db, {"Insert Into Pub_ParmSet (ParentID, Code, Value) Values (0, 'NeedAudit', '0')"}), QString());
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QCOMPARE(gNeedAudit, 1);
  // A switch that holds no number (or nothing) keeps its value; a number
  // reads its leading number.
  QCOMPARE(paramstest::Exec(*db, {"Update Pub_ParmSet Set Value='yes' Where Code='NeedAudit'",
                                  "Update Pub_ParmSet Set Value='' Where Code='chkJF1'",
                                  "Update Pub_ParmSet Set Value='3 位' Where Code='MoneyLen'",
                                  "Update Pub_ParmSet Set Value='1.6' Where Code='AllowZeroKC'"}),
           QString());
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  // The update hit both NeedAudit rows, so no readable number is left and the 1 comes from the
  // load before.
  QCOMPARE(gNeedAudit, 1);
  QCOMPARE(gJFEnable[1], 1);
  QCOMPARE(gMoneyLen, 3);
  // 1.6 becomes 2: a fraction is rounded, not cut off.
  QCOMPARE(gAllowZeroKC, 2);
  // Only ZDDays stored: the others take their absent values.
  QCOMPARE(paramstest::Exec(*db, {"Delete From Pub_ParmSet",
                                  "Insert Into Pub_ParmSet (ParentID, Code, Value) Values (1, 'ZDDays', '25')"}),
           QString());
  // A value that is neither the stored nor the absent one, so the 22 below must come from the load
  // and not from what was in memory.
  gWHDays = 5;
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QCOMPARE(gZDDays, 25);
  QCOMPARE(gWHDays, 22);
  QCOMPARE(gNeedAudit, 0);
  // The absent value is not the shipped one: AmountLen is 2 in the shipped table but 0 when its
  // row is gone.
  QCOMPARE(gAmountLen, 0);
  // A missing row sets the switch to 0, while an unreadable value, tested above, leaves it alone.
  QCOMPARE(gJFEnable[1], 0);
  QCOMPARE(gJFTime[0], QString());
  // The load replaces the dictionary; codes from the earlier loads would otherwise still be
  // counted.
  QCOMPARE(gParmDict.size(), 1);
}

void TestParmSet::singleReadsAndWrites() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  // A code that is nowhere is written with its default.
  QCOMPARE(mdlSystem::GetParm(QStringLiteral("RSAutoCalcAge"), QStringLiteral("2026-01-01")), QStringLiteral("2026-01-01"));
  // The different default "x" shows that the first read really stored its default in the table.
  QCOMPARE(mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("RSAutoCalcAge"), QStringLiteral("x")), QStringLiteral("2026-01-01"));
  QCOMPARE(ParentOf(*db, QStringLiteral("RSAutoCalcAge")), 0);
  QCOMPARE(mdlSystem::GetParm(QStringLiteral("RSAutoCalcAge"), QStringLiteral("other")), QStringLiteral("2026-01-01"));
  // Times and lists are text.
  mdlSystem::SetParm(QStringLiteral("txtJF0"), QStringLiteral("06:30"));
  mdlSystem::SetParm(QStringLiteral("fieldcrypt4249"), QStringLiteral("CBPrice|CBMoney"));
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QCOMPARE(gJFTime[0], QStringLiteral("06:30"));
  QCOMPARE(mdlSystem::GetParm(QStringLiteral("fieldcrypt4249"), QString()), QStringLiteral("CBPrice|CBMoney"));
  // Field lists of the record editor stay out of the dictionary.
  mdlSystem::SetParm(QStringLiteral("fieldlistHotel"), QStringLiteral("Code|Name"));
  // The parent -1 marks these rows; a code without special treatment, such as RSAutoCalcAge above,
  // gets 0.
  QCOMPARE(ParentOf(*db, QStringLiteral("fieldlistHotel")), -1);
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QVERIFY(!gParmDict.contains(QStringLiteral("fieldlistHotel")));
  QCOMPARE(mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("fieldlistHotel"), QString()), QStringLiteral("Code|Name"));
  QCOMPARE(mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("nothere"), QStringLiteral("d")), QStringLiteral("d"));
  // Codes are compared exactly; a quote is just text.
  mdlSystem::SetParm(QStringLiteral("O'Brien"), QStringLiteral("1"));
  QCOMPARE(mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("O'Brien"), QString()), QStringLiteral("1"));
  QCOMPARE(mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("o'brien"), QStringLiteral("-")), QStringLiteral("-"));
  // txtJF0 was shipped and then written again, so one row means that SetParm updates an existing
  // code and does not add a second.
  QCOMPARE(db->Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet Where Code='txtJF0'")).toInt(), 1);
}

void TestParmSet::emptyTableRefilledFromTemplate() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  std::unique_ptr<core::DbTool> tmp = paramstest::OpenTemplate(engine);
  QVERIFY(tmp);
  QCOMPARE(paramstest::Exec(*db, {"Delete From Pub_ParmSet"}), QString());
  int opened = 0;
  // The lambda refers to the locals opened and tmp, so this source may be called only while the
  // function runs.
  mdlSystem::SetParmTemplateSource(mdlSystem::ParmTemplateFromDb([&] {
    ++opened;
    return tmp.get();
  }));
  testsupport::ScriptedPrompter prompter;
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(opened, 1);
  QCOMPARE(gNeedAudit, 1);
  QCOMPARE(gJFTime[0], QStringLiteral("06:00"));
  QCOMPARE(db->Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet")).toInt(),
           tmp->Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet")).toInt());
  // Rows added afterwards number themselves after the copied ones.
  mdlSystem::SetParm(QStringLiteral("NewCode"), QStringLiteral("v"));
  // Rows copied with explicit IDs do not advance a PostgreSQL sequence by themselves, so the next
  // number has to be checked after a copy.
  QVERIFY(db->Scalar(QStringLiteral("Select ID From Pub_ParmSet Where Code='NewCode'")).toInt() >
          db->Scalar(QStringLiteral("Select ID From Pub_ParmSet Where Code='txtJF8'")).toInt());
}

void TestParmSet::emptyTableWithoutTemplateGetsDefaultRows() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Delete From Pub_ParmSet"}), QString());
  // A null database stands for a template that cannot be opened; the load then warns once and
  // writes built-in rows.
  mdlSystem::SetParmTemplateSource(mdlSystem::ParmTemplateFromDb([] { return nullptr; }));
  testsupport::ScriptedPrompter prompter;
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QCOMPARE(prompter.messageTexts(), QStringList{kTemplateWarning});
  QCOMPARE(gNeedAudit, 1);
  QCOMPARE(gAmountLen, 2);
  QCOMPARE(gJFTime[0], QStringLiteral("06:00"));
  QCOMPARE(gJFEnable[3], 1);
  QCOMPARE(db->Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet")).toInt(), 22);
  QCOMPARE(ParentOf(*db, QStringLiteral("txtJF3")), 2);
  QCOMPARE(ParentOf(*db, QStringLiteral("MoneyLen")), 1);
}

void TestParmSet::emptyTemplateStopsAfterThreeReads() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Delete From Pub_ParmSet"}), QString());
  int fills = 0;
  mdlSystem::SetParmTemplateSource([&](core::DbTool&) {
    ++fills;
    return true;  // a copy that brings no rows
  });
  // 7 is a marker: the load would have to overwrite it if it applied any value, including the
  // absent value 0.
  gNeedAudit = 7;
  testsupport::ScriptedPrompter prompter;
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  // The sequence is read, fill, read, fill, read: three reads with two fills between them, after
  // which the load gives up.
  QCOMPARE(fills, 2);
  QVERIFY(prompter.asked().isEmpty());
  // A table with no rows at all leaves the globals as they were, unlike a table with a single row,
  // where missing codes take their absent values.
  QCOMPARE(gNeedAudit, 7);
}

void TestParmSet::setParmKeepsMemoryEqualToTheTable() {
  // A refused write used to change the value in memory all the same.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  // A written value reaches the dictionary and the parameter it names.
  QVERIFY(mdlSystem::SetParm(QStringLiteral("MoneyLen"), QStringLiteral("4")));
  QCOMPARE(gParmDict.value(QStringLiteral("MoneyLen")), QStringLiteral("4"));
  QCOMPARE(gMoneyLen, 4);
  QCOMPARE(mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("MoneyLen"), QString()), QStringLiteral("4"));
  // Only that one: a parameter poked in memory stays as it is.
  gNeedAudit = 9;
  QVERIFY(mdlSystem::SetParm(QStringLiteral("txtJF1"), QStringLiteral("13:00")));
  QCOMPARE(gJFTime[1], QStringLiteral("13:00"));
  QCOMPARE(gNeedAudit, 9);

  // Without the table the next write must fail, which gives the refused write on both engines.
  QCOMPARE(paramstest::Exec(*db, {"Drop Table Pub_ParmSet"}), QString());
  QString error;
  QVERIFY(!mdlSystem::SetParm(QStringLiteral("MoneyLen"), QStringLiteral("1"), &error));
  QVERIFY(!error.isEmpty());
  // Still 4 and not the refused 1: memory may change only after the table has accepted the value.
  QCOMPARE(gParmDict.value(QStringLiteral("MoneyLen")), QStringLiteral("4"));
  QCOMPARE(gMoneyLen, 4);
  QVERIFY(QString::fromUtf8(folder_.readFile(QStringLiteral("Log/ErrorOper.log"))).contains(QStringLiteral("mdlSystemSetParm(MoneyLen)")));
}

void TestParmSet::missingTableIsCreatedForTextValues() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = open(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Drop Table Pub_ParmSet"}), QString());
  gNeedAudit = 1;
  testsupport::ScriptedPrompter prompter;
  mdlSystem::LoadPubParmSet(*core::gDbAdo);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("检测到数据库结构过旧，可能需要升级,请联系开发商升级数据库！")});
  // Loading without a table just reports and keeps the values in memory; creating the table is the
  // separate step below.
  QCOMPARE(gNeedAudit, 1);
  mdlSystem::InitParmSetTable(*db);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("系统参数表不存在，请联系开发商索取最新版本数据库！"));
  QVERIFY(db->TableExists(QStringLiteral("Pub_ParmSet")));
  // The table is created empty; neither template nor default rows are added by this step.
  QCOMPARE(db->Scalar(QStringLiteral("Select Count(*) From Pub_ParmSet")).toInt(), 0);
  // The created table holds times: its Value is text.
  mdlSystem::SetParm(QStringLiteral("txtJF0"), QStringLiteral("06:00"));
  QCOMPARE(mdlSystem::GetParmFromDB(*core::gDbAdo, QStringLiteral("txtJF0"), QString()), QStringLiteral("06:00"));
}

// The moc file is included below because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
TV_TEST_GUILESS_MAIN(TestParmSet)
#include "tst_parmset.moc"
