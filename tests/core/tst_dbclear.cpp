// Data clearing and compaction: the clearing groups as the edition's
// TableList gives them, and clearing that empties every ticked table or, when
// one refuses, none of them.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/ShippedData.h"
#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/helpers/FakeSession.h"
#include "core/mdlDBClear.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace core;
using testsupport::ScriptedPrompter;

namespace {
// Flattens the groups into one string so that a data row can state its expectation as text:
// "A:T1|T2;" becomes "A=T1,T2", and several groups are joined with ';'.
QString groupsText(const QList<mdlDBClear::Group>& groups) {
  QStringList out;
  for (const auto& g : groups) out << g.name + '=' + mdlDBClear::TableNames(g.Func).join(',');
  return out.join(';');
}

// Three tables with a row each; deleting from "Blocked" is refused by a trigger.
bool prepare(DbTool& db, int engine) {
  for (const char* t : {"T1", "T2", "Blocked"})
    if (!db.Execute(QStringLiteral("CREATE TABLE %1 (ID INTEGER, Name VARCHAR(20))").arg(QLatin1String(t))) ||
        !db.Execute(QStringLiteral("Insert Into %1 (ID, Name) Values (1, 'x')").arg(QLatin1String(t))))
      return false;
  // Engine 0 is SQLite, the other PostgreSQL, and each needs its own trigger language.
  // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so bringing
  // back tables emptied earlier is up to ClearGroups().
  if (engine == 0)
    return db.session()->runNative(
        QStringLiteral("CREATE TRIGGER t_block BEFORE DELETE ON Blocked BEGIN SELECT RAISE(ABORT, 'blocked'); END"), {},
        nullptr);
  // The function has to exist before the trigger can name it, hence the order of the two calls.
  // The exception puts the surrounding PostgreSQL transaction into a failed state that accepts no
  // further work until it is rolled back.
  return db.session()->runNative(QStringLiteral("CREATE FUNCTION tv_block() RETURNS trigger LANGUAGE plpgsql AS "
                                                "$$BEGIN RAISE EXCEPTION 'blocked'; END$$"),
                                 {}, nullptr) &&
         db.session()->runNative(QStringLiteral("CREATE TRIGGER t_block BEFORE DELETE ON blocked FOR EACH ROW "
                                                "EXECUTE FUNCTION tv_block()"),
                                 {}, nullptr);
}

int rows(DbTool& db, const QString& table) { return db.Scalar(QStringLiteral("Select Count(*) From ") + table).toInt(); }
}  // namespace

// The clearing tests follow one path: ParseTableList() turns the text into groups, the caller
// passes the indexes of the ticked ones, and ClearGroups() answers with an outcome, the table that
// refused and the tables that were missing.
class TestDBClear : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void tableListGroups_data();
  void tableListGroups();
  void clearingIsAllOrNothing_data() { testsupport::AddEngineRows(); }
  void clearingIsAllOrNothing();
  void onlyAdministratorsClear();
  void shippedGroupsOfTheEdition();
  void compactionClosesTheSetAndSaysHowItWent();
};

void TestDBClear::tableListGroups_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("groups");
  // A group counts only once its ';' is reached, so B:T3 is dropped.
  QTest::newRow("last group without its ;") << "A:T1|T2;B:T3" << "A=T1,T2";
  QTest::newRow("empty name skipped") << "A:T1||T2;" << "A=T1,T2";
  // Without a colon the whole text is the table list and the group's name stays empty.
  QTest::newRow("no caption") << "T9;" << "=T9";
  // The first colon ends the name; a later one belongs to the table name.
  QTest::newRow("colon in the list") << "A:T1:x;" << "A=T1:x";
  QTest::newRow("nothing") << "" << "";
}

void TestDBClear::tableListGroups() {
  QFETCH(QString, text);
  QFETCH(QString, groups);
  QCOMPARE(groupsText(mdlDBClear::ParseTableList(text)), groups);
}

void TestDBClear::clearingIsAllOrNothing() {
  // What used to go wrong: tables were emptied one by one without a
  // transaction, and "清除数据成功！" came whatever happened.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::TempProgramFolder tmp;
  DbTool db;
  QVERIFY(testsupport::OpenFreshDb(db, engine, tmp.path()));
  QVERIFY2(prepare(db, engine), qPrintable(db.LastError()));
  // ClearGroups() is not handed this object but still goes by it: its admin flag decides about the
  // right to clear, and its logRows collect what is logged.
  FakeSession session;
  // Index 0 is T1 and T2, 1 is the table whose trigger refuses, 2 is a table that does not exist.
  const auto groups = mdlDBClear::ParseTableList(QStringLiteral("甲:T1|T2;乙:Blocked;丙:NoSuchTable;"));

  // T1 and T2 come before the refusing table, so their rows can only still be there if their
  // deletion was undone.
  auto r = mdlDBClear::ClearGroups(db, groups, {0, 1});
  QCOMPARE(r.outcome, mdlDBClear::ClearResult::Failed);
  QCOMPARE(r.table, QStringLiteral("Blocked"));
  QCOMPARE(rows(db, "T1"), 1);
  QCOMPARE(rows(db, "T2"), 1);
  QVERIFY(session.logRows.isEmpty());

  // A table that does not exist is no failure: it is listed in missing, and the ticked tables that
  // do exist are emptied. Blocked is not ticked and keeps its row.
  r = mdlDBClear::ClearGroups(db, groups, {0, 2});
  QCOMPARE(r.outcome, mdlDBClear::ClearResult::Cleared);
  QCOMPARE(r.missing, QStringList{"NoSuchTable"});
  QCOMPARE(rows(db, "T1"), 0);
  QCOMPARE(rows(db, "T2"), 0);
  QCOMPARE(rows(db, "Blocked"), 1);
  QCOMPARE(session.logRows, (QStringList{"数据清理/数据清理/删除", "数据清理/数据清理/删除"}));
  // Nothing ticked: nothing happens, and nothing is logged.
  session.logRows.clear();
  QCOMPARE(mdlDBClear::ClearGroups(db, groups, {}).outcome, mdlDBClear::ClearResult::Cleared);
  QVERIFY(session.logRows.isEmpty());
  QVERIFY(db.Execute("Insert Into T1 (ID) Values (2)"));  // the connection is not left in a failed transaction
}

// T1 has no trigger that refuses, so the row left in it shows that the missing right alone stopped
// the clearing.
void TestDBClear::onlyAdministratorsClear() {
  testsupport::TempProgramFolder tmp;
  DbTool db;
  QVERIFY(testsupport::OpenFreshDb(db, 0, tmp.path()));
  QVERIFY(prepare(db, 0));
  FakeSession session;
  session.admin = false;
  const auto r = mdlDBClear::ClearGroups(db, mdlDBClear::ParseTableList("甲:T1;"), {0});
  QCOMPARE(r.outcome, mdlDBClear::ClearResult::Denied);
  QCOMPARE(rows(db, "T1"), 1);
}

void TestDBClear::shippedGroupsOfTheEdition() {
  testsupport::TempProgramFolder tmp;
  DbTool sys;
  QVERIFY(testsupport::OpenShippedDb(sys, 0, tmp.path(), ShippedData::kSystem));
  const auto groups = mdlDBClear::ParseTableList(mdlDBClear::ReadTableList(sys, 27));
  QCOMPARE(groups.size(), 5);
  QCOMPARE(groups[0].name, QStringLiteral("营业单据"));
  QCOMPARE(groups[4].name, QStringLiteral("操作日志"));
  QCOMPARE(mdlDBClear::TableNames(groups[4].Func), QStringList{"Sys_Log"});
  // An unknown number gives an empty text, which ParseTableList() turns into no groups, as the
  // "nothing" row shows.
  QCOMPARE(mdlDBClear::ReadTableList(sys, 9999), QString());
}

void TestDBClear::compactionClosesTheSetAndSaysHowItWent() {
  testsupport::TempProgramFolder tmp;
  auto db = std::make_shared<DbTool>();
  QVERIFY(testsupport::OpenShippedDb(*db, 0, tmp.path(), ShippedData::kTemplate));
  // The name is noted now because the connection object is gone after the compaction.
  const QString file = db->FileName();
  ScriptedPrompter prompter;
  DbToolPtr conn = db;
  // Leaves conn as the only owner, so that when DBCompactDatabase() resets it no other pointer
  // keeps the connection alive.
  db.reset();
  QVERIFY(mdlSystem::DBCompactDatabase(conn));
  QVERIFY(!conn);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功压缩数据库了！"));
  DbTool again;
  again.SetFileName(file);
  QVERIFY(again.Open());
  // The user row of the template is still there, so the compacted file kept its data.
  QCOMPARE(again.Scalar("Select Count(*) From Sys_Users Where Name='Admin'").toInt(), 1);
  again.Close();

  // A file that is no database is not reported as compacted.
  QVERIFY(tmp.writeFile("junk.sys", QByteArray(4096, 'j')));
  // The 4096 letters lack the header of an SQLite file, and the connection is never opened here;
  // the failure has to come out of the compaction itself.
  auto junk = std::make_shared<DbTool>();
  junk->SetFileName(tmp.path() + "/junk.sys");
  conn = junk;
  junk.reset();
  QVERIFY(!mdlSystem::DBCompactDatabase(conn));
  // The pointer is cleared after a failure too, so a caller has to open the set again either way.
  QVERIFY(!conn);
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("压缩数据库失败！")));
}

TV_TEST_GUILESS_MAIN(TestDBClear)
#include "tst_dbclear.moc"
