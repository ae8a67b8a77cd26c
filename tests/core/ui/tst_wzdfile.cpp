// The account-set list and its procedures on both engines, without the
// window: create from the template, open with a login, delete, rename, mark,
// import; codes are checked, names are stored exactly as typed, and a
// refused deletion leaves the sets and the logged-in user alone.

#include <deque>

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/PasswordHash.h"
#include "core/ShippedData.h"
#include "core/db/DbServerTool.h"
#include "core/db/DbTool.h"
#include "core/helpers/FakeSession.h"
#include "core/ui/dlgWzdFile.h"
#include "core/mdlLogin.h"
#include "core/mdlSystemServer.h"
#include "core/mdlWzdFile.h"
#include "support/AccountSetFixture.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace core;
using testsupport::AccountSetFixture;
using testsupport::ScriptedPrompter;

namespace {
// The window's side of the procedures, answered by the test.
struct Answers {
  // Replies to the code and name dialog, taken from the front. An entry of nullopt is a cancelled
  // dialog, and so is an empty queue.
  std::deque<std::optional<CodeName>> codes;
  QString user = QStringLiteral("Admin");
  QString password;
  int backups = 0;
  QStringList codeCaptions;

  // The callbacks capture this, so the Answers object must outlive the context and stay where it
  // is. They read user and password when called, so a test can change these after building the
  // context. The management connection is taken as a raw pointer at this moment, so call it after
  // SETUP.
  mdlWzdFile::Context context() {
    mdlWzdFile::Context ctx;
    ctx.mng = gDbMng.get();
    ctx.ui.inputCodeName = [this](const QString& caption, const QString&, const QString&) {
      codeCaptions << caption;
      if (codes.empty()) return std::optional<CodeName>();
      auto c = codes.front();
      codes.pop_front();
      return c;
    };
    // Passes through the login window's own check.
    ctx.ui.login = [this](DbTool& set) -> std::optional<LoginUser> {
      // The check runs against the set handed in, not the open one, and any outcome but Ok looks
      // like a cancelled login to the caller.
      const auto r = mdlLogin::CheckLogin(set, user, password);
      if (r.outcome != mdlLogin::CheckResult::Ok) return std::nullopt;
      return LoginUser{r.userName, r.loginID};
    };
    // Only counts the call; the connection passed in is left untouched.
    ctx.ui.backup = [this](DbToolPtr&) { ++backups; };
    return ctx;
  }
};

// On engine 0 a set is the file named by DBSource, on engine 1 a database found by DBName on the
// management server.
bool setExists(int engine, const mdlWzdFile::DbListRow& row) {
  if (engine == 0) return QFile::exists(row.DBSource);
  return DbServerTool::For(*gDbMng).Exists(row.DBName);
}

// Creates a set of that name; the network edition says "增加成功" first.
std::optional<mdlWzdFile::DbListRow> create(Answers& ui, ScriptedPrompter& prompter, int engine, const QString& stem,
                                            const QString& name) {
  // The code is made unique from the stem, so callers must use the DBName of the returned row and
  // not the stem.
  ui.codes.push_back(CodeName{AccountSetFixture::uniqueCode(stem), name});
  if (engine == 1) prompter.answerMessage(platform::Ok);
  auto ctx = ui.context();
  return mdlWzdFile::CreateSet(ctx);
}

// Counts rows and not just presence, so a test comparing with 1 also catches a set listed twice.
int listed(const QString& code) {
  return gDbMng->Scalar(QStringLiteral("Select Count(*) From DBList Where DBName=?"), {code}).toInt();
}

const QString kDeleteQuestion =
    QStringLiteral("删除帐套需要有该帐套管理员权限才可以删除,如果选择是将会弹出登录对话确认框确认您是否有删除权限！确信要删除帐套吗？");
const QString kBackupNotice = QStringLiteral("在删除帐套前，请先备份该帐套，然后再删除该帐套，点击确定开始备份帐套");

// A macro and not a function, because QVERIFY2 returns from the function it stands in and f has to
// live in the test's own scope until its end. The PostgreSQL requirement comes before the fixture
// is built.
#define SETUP(f, engine)                                \
  if (engine == 1) TV_REQUIRE_PG();                     \
  AccountSetFixture f;                                  \
  {                                                     \
    QString e_;                                         \
    QVERIFY2(f.setUp(engine, &e_), qPrintable(e_));     \
  }
}  // namespace

// Tests with a _data function built by AddEngineRows run once for each engine row and fetch the
// number as engine; the others fix it in SETUP, 0 for files and 1 for the server.
class TestWzdFile : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void createOpenDelete_data() { testsupport::AddEngineRows(); }
  void createOpenDelete();
  void namesAreStoredAsTyped_data() { testsupport::AddEngineRows(); }
  void namesAreStoredAsTyped();
  void refusedRenameTellsTheUser();
  void columnWidthsAreKeptForTheNextOpening();
  void codesMustNameAFileOrDatabase_data();
  void codesMustNameAFileOrDatabase();
  void refusedDeleteChangesNothing_data() { testsupport::AddEngineRows(); }
  void refusedDeleteChangesNothing();
  void proposalSkipsListedAndTakenCodes_data() { testsupport::AddEngineRows(); }
  void proposalSkipsListedAndTakenCodes();
  void defaultMarkIsOnOneRowAtMost();
  void importOfFiles();
  void importOfServerBackup();
  void serverSetsNeedTheRightToCreateDatabases();
  void existingDatabaseIsListedOnlyWhenAsked();
  void missingSetIsReported_data() { testsupport::AddEngineRows(); }
  void missingSetIsReported();
  void windowMarksOneDefaultAndNeedsARow();
};

// Follows one set through its whole life: created, opened with a login, deleted while it is still
// the open one.
void TestWzdFile::createOpenDelete() {
  QFETCH(int, engine);
  SETUP(f, engine);
  FakeSession session;
  Answers ui;
  const QString code = AccountSetFixture::uniqueCode("shop");
  ui.codes.push_back(CodeName{code, QStringLiteral("总店")});
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  if (engine == 1) prompter.answerMessage(platform::Ok);  // "增加成功"

  const auto row = mdlWzdFile::CreateSet(ctx);
  QVERIFY2(row, qPrintable(prompter.lastMessage()));
  QCOMPARE(ui.codeCaptions, QStringList{QStringLiteral("新建帐套")});
  QCOMPARE(row->DBName, code);
  // DBSource is a file path on engine 0, for instance the work folder plus "/" plus the code plus
  // ".sys"; on engine 1 it repeats the address of the management connection.
  QCOMPARE(row->DBSource, engine == 0 ? f.workFolder() + '/' + code + ".sys" : gDbMng->FileName());
  QVERIFY(setExists(engine, *row));
  QCOMPARE(listed(code), 1);
  if (engine == 1) QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("帐套") + code + QStringLiteral("增加成功")});

  // Open it and log in as its first user, through the password check.
  QVERIFY(mdlWzdFile::OpenSet(ctx, *row));
  QVERIFY(gDbAdo && gDbAdo->IsOpen());
  QCOMPARE(gDBCaption, QStringLiteral("总店"));
  // One login was made current by the opening; the count is compared again after the deletion.
  QCOMPARE(session.madeCurrent.size(), 1);
  QCOMPARE(session.madeCurrent[0].name, QStringLiteral("Admin"));
  // A new set's Admin has an empty password, stored as a hash that verifies against the empty
  // string. That is why the default Answers can log in.
  QVERIFY(PasswordHash::Verify(QString(), gDbAdo->Scalar("Select Pwd From Sys_Users Where Name='Admin'").toString()));
  QCOMPARE(gDbAdo->Scalar("Select Cont From Sys_Info Where Code='CorpName'").toString(), QStringLiteral("Tivasko软件"));

  // Delete it: backup offered, question, login, the grid's question.
  prompter.clear();
  // Replies are queued in the order the questions come: Ok to the backup notice, Yes to the
  // deletion, Yes to the row. The login between the last two goes through ui.login and uses up no
  // reply.
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Yes);
  prompter.answerMessage(platform::Yes);
  QVERIFY(mdlWzdFile::DeleteSet(ctx, *row));
  QCOMPARE(prompter.messageTexts(),
           (QStringList{kBackupNotice, kDeleteQuestion, QStringLiteral("删除下列行：\n总店")}));
  QCOMPARE(ui.backups, 1);
  QVERIFY(!setExists(engine, *row));
  QCOMPARE(listed(code), 0);
  // The deleted set was the open one: it is closed, not left dangling.
  QVERIFY(!gDbAdo);
  // Still 1: the login that confirms the deletion checks the rights and does not become the
  // current user.
  QCOMPARE(session.madeCurrent.size(), 1);
}

void TestWzdFile::namesAreStoredAsTyped() {
  QFETCH(int, engine);
  SETUP(f, engine);
  FakeSession session;
  Answers ui;
  // Holds both kinds of quotes, a semicolon and a comment mark, so a statement pasted together
  // from the name would break or run its second half. Stored properly, it reads back character for
  // character.
  const QString name = QStringLiteral("O'Brien \"浴\" 店'; Delete From DBList;--");
  const QString code = AccountSetFixture::uniqueCode("quote");
  ui.codes.push_back(CodeName{code, name});
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  if (engine == 1) prompter.answerMessage(platform::Ok);
  const auto row = mdlWzdFile::CreateSet(ctx);
  QVERIFY(row);
  // value(0) gives an empty row when the list is empty, so a missing row fails the comparison
  // instead of reading out of range.
  QCOMPARE(mdlWzdFile::LoadDbList(*gDbMng).value(0).ChineseName, name);

  prompter.answerInput(QStringLiteral("It's 新名"));
  QCOMPARE(mdlWzdFile::RenameSet(ctx, *row), std::optional<QString>(QStringLiteral("It's 新名")));
  QCOMPARE(prompter.asked().last().text, QStringLiteral("请输入新的帐套名称"));
  const auto rows = mdlWzdFile::LoadDbList(*gDbMng);
  QCOMPARE(rows.size(), 1);
  QCOMPARE(rows[0].ChineseName, QStringLiteral("It's 新名"));
  // A cancelled rename changes nothing.
  prompter.answerInput(std::nullopt);
  QVERIFY(!mdlWzdFile::RenameSet(ctx, *row));
  QCOMPARE(mdlWzdFile::LoadDbList(*gDbMng).value(0).ChineseName, QStringLiteral("It's 新名"));
}

// Runs on the server engine because the column length matters here: PostgreSQL refuses a text that
// is too long, while SQLite does not enforce declared lengths.
void TestWzdFile::refusedRenameTellsTheUser() {
  // A name the server refused (longer than the column) was only logged: the
  // window kept the old name and said nothing.
  SETUP(f, 1);
  FakeSession session;
  Answers ui;
  ui.codes.push_back(CodeName{AccountSetFixture::uniqueCode("long"), QStringLiteral("总店")});
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  const auto row = mdlWzdFile::CreateSet(ctx);
  QVERIFY(row);
  // Drops the message from the creation, so that the count of 1 below covers the rename alone.
  prompter.clear();
  // 120 times the same character, longer than the name column takes.
  prompter.answerInput(QString(120, QChar(0x5E97)));
  QVERIFY(!mdlWzdFile::RenameSet(ctx, *row));
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("帐套名称修改失败！\n")), qPrintable(prompter.lastMessage()));
  QCOMPARE(prompter.asked().last().icon, platform::Icon::Warning);
  QCOMPARE(mdlWzdFile::LoadDbList(*gDbMng).value(0).ChineseName, QStringLiteral("总店"));
  // Blanks around a name are not stored; a name of blanks is no name.
  prompter.answerInput(QStringLiteral("  分店 "));
  QCOMPARE(mdlWzdFile::RenameSet(ctx, *row), std::optional<QString>(QStringLiteral("分店")));
  prompter.answerInput(QStringLiteral("   "));
  QVERIFY(!mdlWzdFile::RenameSet(ctx, *row));
  QCOMPARE(mdlWzdFile::LoadDbList(*gDbMng).value(0).ChineseName, QStringLiteral("分店"));
}

// The message column tells whether the refusal is spoken: true expects the invalid-code text,
// false expects silence.
void TestWzdFile::codesMustNameAFileOrDatabase_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("code");
  QTest::addColumn<bool>("message");
  QTest::newRow("quote") << 0 << "a'b" << true;
  QTest::newRow("statement") << 0 << "x; drop table DBList" << true;
  // Joined to the work folder as a file name, this code would give "../evil.sys" and land one
  // level above it.
  QTest::newRow("path") << 0 << "../evil" << true;
  QTest::newRow("leading digit") << 0 << "1abc" << true;
  // An empty code is refused without a message.
  QTest::newRow("empty") << 0 << "" << false;
  // The double quote delimits identifiers in PostgreSQL, so it would end a quoted database name
  // early.
  QTest::newRow("pg quote") << 1 << "a\"b" << true;
}

void TestWzdFile::codesMustNameAFileOrDatabase() {
  QFETCH(int, engine);
  QFETCH(QString, code);
  QFETCH(bool, message);
  SETUP(f, engine);
  FakeSession session;
  Answers ui;
  ui.codes.push_back(CodeName{code, QStringLiteral("店")});
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  QVERIFY(!mdlWzdFile::CreateSet(ctx));
  QCOMPARE(prompter.messageTexts(), message ? QStringList{mdlWzdFile::InvalidCodeMessage()} : QStringList());
  // A refusal has to come before anything is written, so neither a list row nor a file may be left
  // over.
  QCOMPARE(gDbMng->Scalar("Select Count(*) From DBList").toInt(), 0);
  QCOMPARE(QDir(f.workFolder()).entryList(QDir::Files), QStringList());
}

void TestWzdFile::refusedDeleteChangesNothing() {
  // What used to go wrong: the login of a refused deletion (and of a set
  // that was then not opened) had already replaced the logged-in user and
  // the open account set.
  QFETCH(int, engine);
  SETUP(f, engine);
  FakeSession session;
  Answers ui;
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  // Two sets are needed: the first stays open while the deletion of the second is refused, so any
  // effect on the open one shows.
  const auto open = create(ui, prompter, engine, "keep", QStringLiteral("营业中"));
  const auto other = create(ui, prompter, engine, "other", QStringLiteral("另一个"));
  QVERIFY(open && other);
  QVERIFY(mdlWzdFile::OpenSet(ctx, *open));
  // Kept to compare later: the global must still point to this very connection, not to a new one
  // for the same set.
  const DbToolPtr openConnection = gDbAdo;

  session.admin = false;
  prompter.clear();
  // Two replies are enough, since the missing right stops the deletion after the login and before
  // the question about the row.
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Yes);
  QVERIFY(!mdlWzdFile::DeleteSet(ctx, *other));
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("用户Admin没有对该操作的权限，需要具有管理员权限的才能删除帐套！\n\n") +
               QStringLiteral("管理员可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
  // The right is asked for once, with the value 2; a second call or another value would fail here.
  QCOMPARE(session.adminAskedFor, QList<int>{2});
  QVERIFY(setExists(engine, *other));
  QCOMPARE(listed(other->DBName), 1);
  QCOMPARE(gDbAdo, openConnection);
  QVERIFY(gDbAdo->IsOpen());
  QCOMPARE(gDBCaption, QStringLiteral("营业中"));
  // The 1 comes from opening the first set; the login for the refused deletion added nothing.
  QCOMPARE(session.madeCurrent.size(), 1);

  // Declining the question or the login stops as early.
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::No);
  QVERIFY(!mdlWzdFile::DeleteSet(ctx, *other));
  QCOMPARE(prompter.messageTexts(), (QStringList{kBackupNotice, kDeleteQuestion}));
  session.admin = true;
  // Takes effect in the existing context, because the login callback reads the password at each
  // call. It stays wrong for the OpenSet further down as well.
  ui.password = QStringLiteral("wrong");
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Yes);
  QVERIFY(!mdlWzdFile::DeleteSet(ctx, *other));
  QVERIFY(setExists(engine, *other));
  QCOMPARE(listed(other->DBName), 1);

  // A refused login opens nothing either: the open set stays the open one.
  QVERIFY(!mdlWzdFile::OpenSet(ctx, *other));
  QCOMPARE(gDbAdo, openConnection);
  QCOMPARE(gDBCaption, QStringLiteral("营业中"));
  QCOMPARE(session.madeCurrent.size(), 1);
}

void TestWzdFile::proposalSkipsListedAndTakenCodes() {
  QFETCH(int, engine);
  SETUP(f, engine);
  FakeSession session;
  Answers ui;
  auto ctx = ui.context();
  // An empty list lacks 0, and the count begins one above that, at 1.
  QCOMPARE(mdlWzdFile::ProposeCode(ctx), QStringLiteral("tvbath1"));
  // The counting starts above the first number the list lacks ...
  QVERIFY(mdlWzdFile::AddDbListRow(*gDbMng, {"tvbath0", QString(), QString(), QDateTime::currentDateTime(), 0}));
  // With tvbath0 listed the first missing number is 1, so the proposal is 2 although tvbath1 is
  // free.
  QCOMPARE(mdlWzdFile::ProposeCode(ctx), QStringLiteral("tvbath2"));
  // ... and goes on past files or databases that exist without a row.
  if (engine == 0) {
    // Opening for writing creates an empty file, and the temporary closes it at once. Its mere
    // existence is enough to take the code; it need not be a valid set.
    QVERIFY(QFile(mdlWzdFile::SetFilePath("tvbath2")).open(QIODevice::WriteOnly));
  } else {
    // Creates the database directly on the test cluster, past the list, so only a look at the
    // server can tell that the code is taken.
    DbTool db;
    testsupport::PgCluster::instance().configure(db, "tvbath2");
    QVERIFY2(db.CreateNew(), qPrintable(db.LastError()));
  }
  QCOMPARE(mdlWzdFile::ProposeCode(ctx), QStringLiteral("tvbath3"));
}

void TestWzdFile::defaultMarkIsOnOneRowAtMost() {
  SETUP(f, 0);
  for (const char* c : {"a1", "b1", "c1"})
    QVERIFY(mdlWzdFile::AddDbListRow(*gDbMng, {c, QString(), QString(), QDateTime::currentDateTime(), 0}));
  QVERIFY(mdlWzdFile::SetDefaultMark(*gDbMng, "a1", true));
  // Marking c1 must clear a1 in the same call; the count of 1 and the name together prove the mark
  // moved.
  QVERIFY(mdlWzdFile::SetDefaultMark(*gDbMng, "c1", true));
  QCOMPARE(gDbMng->Scalar("Select Count(*) From DBList Where IsDft=1").toInt(), 1);
  QCOMPARE(gDbMng->Scalar("Select DBName From DBList Where IsDft=1").toString(), QStringLiteral("c1"));
  // Clearing the mark gives it to no other row, so having no default is a valid state.
  QVERIFY(mdlWzdFile::SetDefaultMark(*gDbMng, "c1", false));
  QCOMPARE(gDbMng->Scalar("Select Count(*) From DBList Where IsDft=1").toInt(), 0);
}

void TestWzdFile::importOfFiles() {
  SETUP(f, 0);
  FakeSession session;
  Answers ui;
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  // Not one of ours: no Sys_DBInfo.
  const QString foreign = f.path() + "/foreign.sys";
  QVERIFY(ShippedData::CreateSqliteFile(foreign, ShippedData::kManagement));
  prompter.answerFiles({foreign});
  QVERIFY(!mdlWzdFile::ImportSet(ctx));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("数据库 不是Tivasko软件系列的数据库！请检查后再导入！"));
  // An account set from elsewhere is copied into the work folder and listed without a name.
  const QString outside = f.path() + "/outside.sys";
  QVERIFY(ShippedData::CreateSqliteFile(outside, ShippedData::kTemplate));
  // No code is queued, and the dialog callback would answer none, so the import of a file has to
  // find its code by itself. The list is still empty here, which gives tvbath1.
  prompter.answerFiles({outside});
  const auto row = mdlWzdFile::ImportSet(ctx);
  QVERIFY2(row, qPrintable(prompter.lastMessage()));
  QCOMPARE(row->DBName, QStringLiteral("tvbath1"));
  QCOMPARE(row->ChineseName, QString());
  QCOMPARE(row->DBSource, mdlWzdFile::SetFilePath("tvbath1"));
  QVERIFY(QFile::exists(row->DBSource));
  // The original must survive: the import copies the file and does not move it.
  QVERIFY(QFile::exists(outside));
  // The file that already lies in its place is listed without a copy.
  QVERIFY(ShippedData::CreateSqliteFile(mdlWzdFile::SetFilePath("tvbath2"), ShippedData::kTemplate));
  // The code is the name the file already has in the work folder, so tvbath2 is listed without
  // asking.
  prompter.answerFiles({mdlWzdFile::SetFilePath("tvbath2")});
  const auto again = mdlWzdFile::ImportSet(ctx);
  QVERIFY(again);
  QCOMPARE(again->DBName, QStringLiteral("tvbath2"));
}

// Goes the full round on the server: creates a set, backs it up to an archive, then restores that
// archive under a new code.
void TestWzdFile::importOfServerBackup() {
  SETUP(f, 1);
  FakeSession session;
  Answers ui;
  const QString code = AccountSetFixture::uniqueCode("src");
  ui.codes.push_back(CodeName{code, QStringLiteral("来源")});
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  const auto source = mdlWzdFile::CreateSet(ctx);
  QVERIFY(source);
  const QString archive = f.path() + "/src.bak";
  DbServerTool server = DbServerTool::For(*gDbMng);
  QVERIFY2(server.Backup(code, archive), qPrintable(server.LastError()));

  const QString imported = AccountSetFixture::uniqueCode("imp");
  // Unlike a file, a server backup needs a code and a name from the user, so the dialog's reply is
  // queued along with the archive.
  ui.codes.push_back(CodeName{imported, QStringLiteral("导入的")});
  prompter.answerFiles({archive});
  const auto row = mdlWzdFile::ImportSet(ctx);
  QVERIFY2(row, qPrintable(prompter.lastMessage()));
  QCOMPARE(ui.codeCaptions.last(), QStringLiteral("导入帐套"));
  // An imported server set keeps no address, whereas a created one carries that of the management
  // server.
  QCOMPARE(row->DBSource, QString());
  QVERIFY(server.Exists(imported));
  // An existing database is not overwritten by an import.
  ui.codes.push_back(CodeName{imported, QStringLiteral("again")});
  prompter.answerFiles({archive});
  QVERIFY(!mdlWzdFile::ImportSet(ctx));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("帐套") + imported + QStringLiteral(" 已经存在,请重新输入!"));
  // The imported set opens (its source is empty: the management server serves).
  QVERIFY(mdlWzdFile::OpenSet(ctx, *row));
  QCOMPARE(gDbAdo->DBName(), imported);
}

void TestWzdFile::serverSetsNeedTheRightToCreateDatabases() {
  SETUP(f, 1);
  auto& pg = testsupport::PgCluster::instance();
  const QString role = AccountSetFixture::uniqueCode("clerkrole");
  // Roles belong to the whole PostgreSQL cluster and not to one database, hence the unique name.
  // It is joined into the text because CREATE ROLE takes no bound parameters.
  QVERIFY(gDbMng->Execute(QStringLiteral("CREATE ROLE ") + role + QStringLiteral(" LOGIN PASSWORD 'pw' NOCREATEDB")));
  DbTool asClerk;
  asClerk.SetDbType(1);
  asClerk.SetFileName(pg.address());
  asClerk.SetUserName(role);
  asClerk.SetPassword(QStringLiteral("pw"));
  // The clerk connects to the same management database, so only the role differs between the two
  // connections.
  asClerk.SetDBName(gDbMng->DBName());
  // Both answers are checked, so a function that says the same for everyone would fail.
  QVERIFY(!DbServerTool::For(asClerk).CanCreateDatabases());
  QVERIFY(DbServerTool::For(*gDbMng).CanCreateDatabases());

  FakeSession session;
  Answers ui;
  auto ctx = ui.context();
  // Replaces the fixture's connection in this context alone; gDbMng keeps its full rights. The
  // pointer does not own asClerk, which must live through the call.
  ctx.mng = &asClerk;
  ScriptedPrompter prompter;
  QVERIFY(!mdlWzdFile::CreateSet(ctx));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("只有具有创建数据库权限的数据库用户才能创建帐套！")));
  // The right is checked before the code is asked for, so the user types nothing in vain.
  QVERIFY(ui.codeCaptions.isEmpty());
}

void TestWzdFile::existingDatabaseIsListedOnlyWhenAsked() {
  SETUP(f, 1);
  FakeSession session;
  const QString code = AccountSetFixture::uniqueCode("orphan");
  QString error;
  // Makes the database without a list row, the state in which CreateSet finds the code taken on
  // the server but not in the list.
  QVERIFY2(mdlSystem::CreateServerAccountSet(*gDbMng, code, &error), qPrintable(error));
  Answers ui;
  // Queued twice, because each CreateSet call asks anew and uses up one entry, even when the user
  // then declines.
  ui.codes.push_back(CodeName{code, QStringLiteral("孤儿")});
  ui.codes.push_back(CodeName{code, QStringLiteral("孤儿")});
  auto ctx = ui.context();
  ScriptedPrompter prompter;
  prompter.answerMessage(platform::No);
  QVERIFY(!mdlWzdFile::CreateSet(ctx));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("数据库中已经存在帐套[") + code + QStringLiteral("],是否添加到帐套列表！"));
  QCOMPARE(listed(code), 0);
  prompter.answerMessage(platform::Yes);
  // Yes makes the creation succeed by adding the row for the database that is already there.
  QVERIFY(mdlWzdFile::CreateSet(ctx));
  QCOMPARE(listed(code), 1);
}

void TestWzdFile::missingSetIsReported() {
  QFETCH(int, engine);
  SETUP(f, engine);
  FakeSession session;
  Answers ui;
  auto ctx = ui.context();
  // A row with nothing behind it: on engine 0 its path leads to no file, on engine 1 the source is
  // empty and no database has that name.
  const mdlWzdFile::DbListRow gone{QStringLiteral("gone_set"), QStringLiteral("没了"),
                                   engine == 0 ? f.workFolder() + "/gone_set.sys" : QString(),
                                   QDateTime::currentDateTime(), 0};
  QVERIFY(mdlWzdFile::AddDbListRow(*gDbMng, gone));
  ScriptedPrompter prompter;
  QVERIFY(!mdlWzdFile::OpenSet(ctx, gone));
  QCOMPARE(prompter.lastMessage(),
           engine == 0 ? QStringLiteral("文件") + gone.DBSource + QStringLiteral("不存在！请删掉该帐套后新建一个帐套！")
                       : QStringLiteral("数据库gone_set 不存在！请联系系统管理员删掉该帐套后新建一个帐套！"));
  QVERIFY(!gDbAdo);
  // Deleting it offers to drop the row, and only Yes does.
  prompter.clear();
  // Engine 0 shows one message more, so its queue is Ok, Ok, No against Ok, No on the server. A
  // missing reply would shift the No onto an earlier message.
  if (engine == 0) prompter.answerMessage(platform::Ok);  // the connect's own message
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::No);
  QVERIFY(!mdlWzdFile::DeleteSet(ctx, gone));
  QCOMPARE(listed(gone.DBName), 1);
  QVERIFY(prompter.messageTexts().contains(QStringLiteral("删除下列行：\n没了")));
  if (engine == 0) prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Ok);
  // The second round differs from the first only in this last reply, so the row's removal hangs on
  // it alone.
  prompter.answerMessage(platform::Yes);
  QVERIFY(mdlWzdFile::DeleteSet(ctx, gone));
  QCOMPARE(listed(gone.DBName), 0);
}

void TestWzdFile::windowMarksOneDefaultAndNeedsARow() {
  SETUP(f, 0);
  FakeSession session;
  for (const char* c : {"a1", "b1"})
    QVERIFY(mdlWzdFile::AddDbListRow(*gDbMng, {c, QString(c) + "店", QString(), QDateTime::currentDateTime(), 0}));
  // Built after the rows were added, so the grid can show both of them from the start.
  dlgWzdFile wzd(core::gDbSys.get());
  QTableWidget* grid = wzd.grid();
  QCOMPARE(grid->rowCount(), 2);
  const int dft = 4;  // the layout's last column
  QCOMPARE(grid->horizontalHeaderItem(dft)->text(), QStringLiteral("缺省"));
  // Only the mark can be edited.
  QVERIFY(!(grid->item(0, 0)->flags() & Qt::ItemIsEditable));
  grid->item(0, dft)->setCheckState(Qt::Checked);
  // Ticking the second row has to untick the first in the grid and move the mark in the table, so
  // both sides are compared. Setting the state from code takes the place of a click.
  grid->item(1, dft)->setCheckState(Qt::Checked);
  QCOMPARE(grid->item(0, dft)->checkState(), Qt::Unchecked);
  QCOMPARE(gDbMng->Scalar("Select DBName From DBList Where IsDft=1").toString(), QStringLiteral("b1"));
  grid->item(1, dft)->setCheckState(Qt::Unchecked);
  QCOMPARE(gDbMng->Scalar("Select Count(*) From DBList Where IsDft=1").toInt(), 0);

  ScriptedPrompter prompter;
  // Cell -1, -1 leaves the grid without a current row although it has two, so each command below
  // must refuse by itself.
  grid->setCurrentCell(-1, -1);
  wzd.tbrTop_ButtonClick("ok");
  wzd.ProcRenameFile();
  wzd.tbrTop_ButtonClick("DELETE");
  QCOMPARE(prompter.messageTexts(),
           (QStringList{"请选定要打开的帐套！", "请选定要修改的帐套！", "请选定要删除的帐套！"}));
  // Still 0: asking for "ok" without a row neither closes the window nor reports a choice.
  QCOMPARE(wzd.ModalResult, 0);
}

void TestWzdFile::columnWidthsAreKeptForTheNextOpening() {
  // Nothing saved the list's column widths: every opening showed the
  // layout's widths again.
  SETUP(f, 0);
  FakeSession session;
  QVERIFY(mdlWzdFile::AddDbListRow(*gDbMng, {"a1", "总店", QString(), QDateTime::currentDateTime(), 0}));
  // The test supplies a system database of its own, since the widths must outlive the window that
  // saved them.
  auto sys = std::make_shared<DbTool>();
  const QString sysPath = f.path() + QStringLiteral("/Data/tvcfg.sys");
  QVERIFY(ShippedData::CreateSqliteFile(sysPath, ShippedData::kSystem));
  sys->SetFileName(sysPath);
  QVERIFY(sys->Open());
  gDbSys = sys;
  int before = 0;
  {
    // The first window is destroyed at the end of its block, so the second can take the width only
    // from what was stored.
    dlgWzdFile wzd(core::gDbSys.get());
    before = wzd.grid()->columnWidth(1);
    // An offset from the current width, not a fixed number, makes sure the value differs from the
    // layout's; a width of 100 would become 137.
    wzd.grid()->setColumnWidth(1, before + 37);
    // Closes by way of Rejected, so widths are kept even when no set was chosen. done is virtual,
    // and the call through QDialog still reaches an override in the window.
    static_cast<QDialog&>(wzd).done(QDialog::Rejected);
  }
  {
    dlgWzdFile again(core::gDbSys.get());
    QCOMPARE(again.grid()->columnWidth(1), before + 37);
  }
  // The global would otherwise keep the database open after the test, although its file lies in
  // the fixture's folder.
  gDbSys.reset();
}

TV_TEST_MAIN(TestWzdFile)
#include "tst_wzdfile.moc"
