// The module command dispatcher without a window: the approval lists'
// conditions hold the logged-in user's name so that it matches itself on
// both engines ("%" and "_" in a name are no wildcards, a quote does not
// end the text), page commands that do what a main-window command does
// reach that command's handler, and the named command ids keep their codes.

#include <QtTest>

#include "core/db/DbTool.h"
#include "params/ParamGlobals.h"
#include "shell/CommandId.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace shell;

namespace {

// The condition the list window of a page command would be given.
// The condition of a list command and its bound values.
std::pair<QString, QVariantList> ListCondition(int id) {
  std::pair<QString, QVariantList> condition;
  mdlNav::Services().showList = [&condition](const mdlNav::ListSpec& spec) {
    for (const mdlNav::ListSetting& s : spec.settings)
      if (s.kind == mdlNav::ListSetting::SqlCont) condition = {s.text, s.params};
  };
  mdlNav::WinCmdMsg(id);
  mdlNav::Services() = mdlNav::NavServices{};
  return condition;
}

}  // namespace

class TestNavConditions : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup();
  void approvalListsMatchTheUserNameLiterally_data();
  void approvalListsMatchTheUserNameLiterally();
  void pageBackupReachesTheMainWindowHandler();
  void namedIdsKeepTheirCodes();
};

void TestNavConditions::cleanup() {
  params::gUserName.clear();
  CommandRegistry::Clear();
}

void TestNavConditions::approvalListsMatchTheUserNameLiterally_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("rows");
  // The name used to go into "like '%…%'" as it was: "cashier_1" also found
  // the bills of cashierX1, and "a%b" every name with an a before a b.
  for (int engine : {0, 1}) {
    const char* e = engine ? "pg " : "sqlite ";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "underscore")) << engine << "cashier_1" << "1";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "percent")) << engine << "a%b" << "3";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "quote")) << engine << "O'Neil" << "4";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "a name inside another is no match")) << engine << "cashier" << "";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "whole entry of a list")) << engine << "李" << "7,8";
    QTest::newRow(qPrintable(QString::fromLatin1(e) + "the longer name")) << engine << "李四" << "6";
  }
}

void TestNavConditions::approvalListsMatchTheUserNameLiterally() {
  QFETCH(int, engine);
  QFETCH(QString, user);
  QFETCH(QString, rows);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::TempProgramFolder folder;
  core::DbTool db;
  QVERIFY(testsupport::OpenFreshDatabase(db, engine, folder.path() + QStringLiteral("/nav.sys")));
  QVERIFY(db.Execute(QStringLiteral("Create Table Bills (ID INTEGER, nextauthman VARCHAR(50), AuthEdManList VARCHAR(50), "
                                    "ParentID INTEGER)")));
  const QStringList names{QStringLiteral("cashier_1"), QStringLiteral("cashierX1"), QStringLiteral("a%b"),
                          QStringLiteral("O'Neil"), QStringLiteral("axxb"), QStringLiteral("李四"),
                          QStringLiteral("王五,李"), QStringLiteral("李,赵六")};
  for (int i = 0; i < names.size(); ++i)
    QVERIFY(db.Execute(QStringLiteral("Insert Into Bills Values (?, ?, ?, 0)"), {i + 1, names[i], names[i]}));
  params::gUserName = user;
  for (ModuleCommandId list : {ModuleCommandId::MyApprovals, ModuleCommandId::ApprovedByMe}) {
    const auto [condition, values] = ListCondition(Code(list));
    QVERIFY(condition.endsWith(QStringLiteral(" And ParentID=0")));
    QVERIFY2(!condition.contains(user), "the name is bound, never in the text");
    const core::RecordsetPtr found = db.OpenRecordset(
        QStringLiteral("Select ID From Bills Where ") + condition + QStringLiteral(" Order By ID"), values);
    QVERIFY2(found, qPrintable(db.LastError() + QStringLiteral(" | ") + condition));
    QStringList ids;
    for (; !found->Eof(); found->MoveNext()) ids << found->Text(QStringLiteral("ID"));
    QCOMPARE(ids.join(','), rows);
  }
  db.Close();
}

void TestNavConditions::pageBackupReachesTheMainWindowHandler() {
  // The page icons of backup and restore said "not available" although the
  // main window had its handlers: one registry serves both now.
  testsupport::TempProgramFolder folder;
  testsupport::ScriptedPrompter prompter;
  QStringList ran;
  CommandRegistry::Register(Code(CommandId::Backup), [&ran](const CommandContext& c) {
    ran << QStringLiteral("backup %1").arg(c.id);
    return true;
  });
  CommandRegistry::Register(Code(CommandId::Restore), [&ran](const CommandContext& c) {
    ran << QStringLiteral("restore %1").arg(c.id);
    return true;
  });
  for (ModuleCommandId id : {ModuleCommandId::Backup, ModuleCommandId::BackupEx, ModuleCommandId::Restore,
                             ModuleCommandId::RestoreEx})
    mdlNav::WinCmdMsg(Code(id));
  QCOMPARE(ran, (QStringList{"backup 1186", "backup 1186", "restore 1187", "restore 1187"}));
  QVERIFY(prompter.asked().isEmpty());
  // A page command of its own still says so when nobody serves it.
  mdlNav::WinCmdMsg(Code(ModuleCommandId::PayrollPeriod));
  QCOMPARE(prompter.lastMessage(), CommandRegistry::NotAvailableMessage(1308, QString()));
}

void TestNavConditions::namedIdsKeepTheirCodes() {
  QCOMPARE(Code(CommandId::ShiftHandover), 1172);
  QCOMPARE(Code(CommandId::Cut), 57635);
  QCOMPARE(Code(CommandId::Copy), 57634);
  QCOMPARE(Code(CommandId::Paste), 57637);
  QCOMPARE(Code(ModuleCommandId::BackupEx), 1247);
  QCOMPARE(SameAsMainCommand(ModuleCommandId::RestoreEx), std::optional<CommandId>(CommandId::Restore));
  QVERIFY(!SameAsMainCommand(ModuleCommandId::PayrollPeriod));
  QCOMPARE(mdlNav::KindOf(Code(ModuleCommandId::BackupEx)), mdlNav::Kind::Service);
}

TV_TEST_GUILESS_MAIN(TestNavConditions)
#include "tst_navconditions.moc"
