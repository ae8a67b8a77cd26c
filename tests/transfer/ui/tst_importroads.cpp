// Imports and exports of the list windows on both engines, the way a user
// takes them: a GBK CSV of members through the member list's import
// command, blank codes kept blank, property rows under the group chosen in
// the dialog, another account set's members appended with their top-ups
// (and the attempt in the operation log), and a database copy by a user who
// may not see cost prices or the protected columns, limited to his groups.

#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtCore5Compat/QTextCodec>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/ShippedData.h"
#include "core/mdlSystemSysDb.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ComboBoxList.h"
#include "core/ui/ModalDialog.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/clsOrder.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "doclist/ListConfig.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "finder/ui/dlgInput.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/mdlSysSetting.h"
#include "params/Permissions.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/BooksCheck.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"
#include "transfer/CsvText.h"
#include "transfer/XlsxReader.h"
#include "transfer/XlsxWriter.h"
#include "transfer/helpers/TestFiles.h"
#include "transfer/ui/dlgExport.h"
#include "transfer/ui/dlgImpData.h"

using shelltest::ShellFixture;

namespace {

// The list window a command opens, made the active one.
doclist::frmDocument* OpenListOfRoads(int command) {
  testsupport::ScriptedPrompter opening;
  if (command == 1704) shell::mdlNav::WinCmdMsg(command, QString(), QString());
  else shell::frmMain::Instance()->Execute(command, QString());
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) {
      main->Workspace()->setActiveSubWindow(sub);
      // No group kept: the records show once 查询 runs.
      if (QAction* find = d->TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"))) find->trigger();
      return d;
    }
  return nullptr;
}

// F3 pressed on the main window: the member list 快速查询 with its tabs,
// every member shown (查询).
doclist::frmDocument* QuickFindOfRoads() {
  if (!ShellFixture::pressKey(Qt::Key_F3)) return nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(top); d && d->isVisible() && d->List()->GetTableName() == "Member") {
      if (QAction* find = d->List()->TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"))) find->trigger();
      return d->List();
    }
  return nullptr;
}

transfer::ui::dlgImpData* ShownDialogOfRoads() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<transfer::ui::dlgImpData*>(w); d && d->isVisible()) return d;
  return nullptr;
}

transfer::ui::dlgImpData* MemberImportOfRoads() {
  {
    testsupport::ScriptedPrompter quiet;
    shell::frmMain::Instance()->Execute(1076, QStringLiteral("导入数据"));
  }
  return ShownDialogOfRoads();
}

QString CaptionOfRoads(const params::CalcParmDict& fields, const QString& key) {
  const auto item = fields.Item(key);
  return item ? item->name : QString();
}

int CountOf(const QString& sql, const QVariantList& params = {}) { return ShellFixture::scalar(sql, params).toInt(); }

// Clerk 7 limited to customer group 1, with the given rights rows (function
// code, permission string), logged in; then the customer list (module 2) as
// the main window shows its lists. Null when a step fails.
doclist::frmDocument* CustomerListOfClerkInGroupOne(const QList<std::pair<const char*, const char*>>& rights) {
  if (!ShellFixture::addUser(7, QStringLiteral("clerk"), QStringLiteral("pw"))) return nullptr;
  const int scope = params::mdlSystem::GetGroupPermBase(QStringLiteral("Pub_CusGroup")) + 27;
  for (const auto& [code, perm] : rights)
    if (!ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                            "Select 7, ID, ? From Sys_Roles Where Code=?",
                            {QString::fromLatin1(perm), QString::fromLatin1(code)}))
      return nullptr;
  if (!ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (7, ?, '|1|')", {scope}))
    return nullptr;
  ShellFixture::answerLogin(QStringLiteral("clerk"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  if (params::gUserName != QLatin1String("clerk")) return nullptr;
  doclist::ListConfig config;
  doclist::Init(config, core::gDbSys.get(), core::gSysVer, 2, false);
  if (config.tableGroup != QLatin1String("Pub_CusGroup")) return nullptr;
  auto* list = new doclist::frmDocument(app::CurrentSession(), config);
  shell::frmMain::Instance()->ShowMdiChild(list);
  return list;
}

// Another account-set file at `path`: the template with these rows.
bool OtherAccountSet(const QString& path, const QStringList& rows) {
  if (!core::ShippedData::CreateSqliteFile(path, core::ShippedData::kTemplate)) return false;
  core::DbTool other;
  other.SetDbType(0);
  other.SetFileName(path);
  if (!other.Open()) return false;
  for (const QString& sql : rows)
    if (!other.Execute(sql)) return false;
  other.Close();
  return true;
}

struct RoadsRun {
  testsupport::FakeClock clock{QDateTime(QDate(2025, 11, 30), QTime(10, 0))};
  ShellFixture f;
  ~RoadsRun() {
    if (auto* d = ShownDialogOfRoads()) d->close();
    if (shell::frmMain* main = shell::frmMain::Instance()) main->Workspace()->closeAllSubWindows();
  }
};

}  // namespace

class TestImportRoads : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }
  void gbkCsvOfMembersImports_data() { testsupport::AddEngineRows(); }
  void gbkCsvOfMembersImports();
  void blankCodesStayBlank_data() { testsupport::AddEngineRows(); }
  void blankCodesStayBlank();
  void topUpsImportFromTheMemberTab_data() { testsupport::AddEngineRows(); }
  void topUpsImportFromTheMemberTab();
  void accountSetCopyBringsTopUpsAndIsLogged_data() { testsupport::AddEngineRows(); }
  void accountSetCopyBringsTopUpsAndIsLogged();
  void importOfTheOpenSetsOwnFileKeepsItsLocks();
  void accountSetCopyRenamesTakenCodes_data() { testsupport::AddEngineRows(); }
  void accountSetCopyRenamesTakenCodes();
  void databaseCopyKeepsCostAndProtectedColumnsAndScope_data() { testsupport::AddEngineRows(); }
  void databaseCopyKeepsCostAndProtectedColumnsAndScope();
  void dictionaryTreeImportsFromAWorkbook_data() { testsupport::AddEngineRows(); }
  void dictionaryTreeImportsFromAWorkbook();
  void billWindowImportsLinesAndUnitPrices_data() { testsupport::AddEngineRows(); }
  void billWindowImportsLinesAndUnitPrices();
  void reCodingExportsItsOldCodes();
  void memberImportStoresEveryMappedColumn_data() { testsupport::AddEngineRows(); }
  void memberImportStoresEveryMappedColumn();
  void importKeepsToTheUsersGroups_data() { testsupport::AddEngineRows(); }
  void importKeepsToTheUsersGroups();
  void chosenRowsGoAfterTheCurrentRow_data() { testsupport::AddEngineRows(); }
  void chosenRowsGoAfterTheCurrentRow();

 private:
  QTemporaryDir dir_;
};

// A CSV that a Chinese-locale spreadsheet saved as "ANSI" comes in as the
// members it names (the reading of such files is guarded in
// tst_workbookfiles: csvSavedAsGbkIsRead).
void TestImportRoads::gbkCsvOfMembersImports() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  QVERIFY(OpenListOfRoads(1704));
  transfer::ui::dlgImpData* d = MemberImportOfRoads();
  QVERIFY(d);
  const QString code = CaptionOfRoads(d->Fields(), QStringLiteral("Code"));
  const QString name = CaptionOfRoads(d->Fields(), QStringLiteral("Name"));
  QVERIFY(!code.isEmpty() && !name.isEmpty());
  const QString path = dir_.filePath(QStringLiteral("gbk%1.csv").arg(engine));
  QTextCodec* gbk = QTextCodec::codecForName("GBK");
  QVERIFY(gbk);
  QVERIFY(transfertest::WriteBytes(
      path, gbk->fromUnicode(code + "," + name + "\r\nG01,张三\r\nG02,\"李四,二\"\r\nG03,王五\r\n")));
  testsupport::ScriptedPrompter prompter;
  // CSV chosen, the file picked with "...": the file dialog lists every
  // file (it used to offer only *.xlsx *.xls, which hid the CSV texts).
  QRadioButton* csv = d->findChild<QRadioButton*>(QStringLiteral("optDbType2"));
  QVERIFY(csv);
  QTest::mouseClick(csv, Qt::LeftButton);
  QVERIFY(csv->isChecked());
  prompter.answerFiles({path});
  QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdBrow")), Qt::LeftButton);
  QVERIFY(!prompter.asked().isEmpty());
  const testsupport::AskedPrompt asked = prompter.asked().first();
  QCOMPARE(asked.kind, testsupport::AskedPrompt::Files);
  QCOMPARE(asked.text, QStringLiteral("打开"));
  QCOMPARE(asked.filter, QString());
  QCOMPARE(d->findChild<QLineEdit*>(QStringLiteral("txtFile"))->text(), path);
  d->DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入3记录！对于重复记录系统会自动加上后缀字母"));
  QCOMPARE(ShellFixture::scalar("Select Name From Member Where Code='G02'").toString(), QStringLiteral("李四,二"));
  QCOMPARE(CountOf("Select Count(*) From Member Where Code In ('G01','G02','G03')"), 3);
}

// Guards blankCodesStayBlank: rows without a code were stored as "", "_B",
// "_C"… as if each blank were a taken code.
void TestImportRoads::blankCodesStayBlank() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec("Insert Into Member (ID, Code, Name) Values (1, 'M1', '老会员')"));
  QVERIFY(OpenListOfRoads(1704));
  transfer::ui::dlgImpData* d = MemberImportOfRoads();
  QVERIFY(d);
  const QString code = CaptionOfRoads(d->Fields(), QStringLiteral("Code"));
  const QString name = CaptionOfRoads(d->Fields(), QStringLiteral("Name"));
  transfer::Sheet rows;
  rows.rows.push_back({code, name});
  rows.rows.push_back({QString(), QStringLiteral("无卡一")});
  rows.rows.push_back({QStringLiteral("  "), QStringLiteral("无卡二")});
  rows.rows.push_back({QString(), QStringLiteral("无卡三")});
  rows.rows.push_back({QStringLiteral("M1"), QStringLiteral("重号")});
  const QString path = dir_.filePath(QStringLiteral("blank%1.csv").arg(engine));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(path));
  d->DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入4记录！对于重复记录系统会自动加上后缀字母"));
  for (const char* n : {"无卡一", "无卡二", "无卡三"})
    QVERIFY2(ShellFixture::scalar("Select Code From Member Where Name=?", {QString::fromUtf8(n)}).toString().trimmed().isEmpty(), n);
  QCOMPARE(CountOf("Select Count(*) From Member"), 5);
  QCOMPARE(ShellFixture::scalar("Select Code From Member Where Name='重号'").toString(), QStringLiteral("M1_B"));
}

// The member list's tab 充值导入, reached with F3 (its 导入 is the property-row import): the
// rows belong to the current record, shown in the dialog's group box, and
// the member's totals follow; the tab 充值记录 beside it has no 导入.
void TestImportRoads::topUpsImportFromTheMemberTab() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  for (const QVariantList& m : QList<QVariantList>{{1, "M1", "张三"}, {2, "M2", "李四"}})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?, ?, ?)"), m));
  doclist::frmDocument* list = QuickFindOfRoads();
  QVERIFY(list);
  list->window()->resize(1100, 700);
  QVERIFY(QTest::qWaitForWindowExposed(list));
  grid::FlexGrid* g = list->GetActiveGrid();
  const int codeCol = g->ColIndex(QStringLiteral("Code"));
  int m1 = -1;
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (g->TextMatrix(r, codeCol) == QLatin1String("M1")) m1 = r;
  QVERIFY(m1 > 0);
  QVERIFY(testsupport::ClickCell(*g, m1, codeCol));
  // The tab strip: 充值记录 has no 导入, 充值导入 has.
  auto* bar = list->findChild<QTabBar*>(QStringLiteral("TabPropEx"));
  QVERIFY(bar);
  auto tabNamed = [&](const QString& caption) {
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == caption) return i;
    return -1;
  };
  QToolBar* tools = list->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
  QVERIFY(tools);
  QAction* import = tools->findChild<QAction*>(QStringLiteral("Import"));
  QVERIFY(import);
  const int records = tabNamed(QStringLiteral("充值记录"));
  const int imports = tabNamed(QStringLiteral("充值导入"));
  QVERIFY(records >= 0 && imports >= 0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(records).center());
  QVERIFY(!import->isVisible());
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(imports).center());
  QVERIFY(import->isVisible());
  {
    testsupport::ScriptedPrompter quiet;
    QWidget* button = tools->widgetForAction(import);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  transfer::ui::dlgImpData* d = ShownDialogOfRoads();
  QVERIFY(d);
  QCOMPARE(d->cmbGroup()->currentText(), QStringLiteral("张三"));
  transfer::Sheet rows;
  rows.rows.push_back({QStringLiteral("充值单号"), QStringLiteral("充值金额"), QStringLiteral("备注")});
  rows.rows.push_back({QStringLiteral("CZ01"), QStringLiteral("100"), QStringLiteral("一")});
  rows.rows.push_back({QStringLiteral("CZ02"), QStringLiteral("50"), QStringLiteral("二")});
  const QString path = dir_.filePath(QStringLiteral("topups%1.csv").arg(engine));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(path));
  d->DoImport();
  QCOMPARE(CountOf("Select Count(*) From Mem_Pay Where ObjID=1"), 2);
  QCOMPARE(ShellFixture::scalar("Select TotalJE From Member Where ID=1").toDouble(), 150.0);
  list->window()->close();
}

// Guards accountSetCopyBringsTopUpsAndIsLogged: the table import dropped the
// tables of the list's tabs (the members came without their top-ups) and
// left no operation-log row.
void TestImportRoads::accountSetCopyBringsTopUpsAndIsLogged() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  // The account set already holds a member with a top-up.
  QVERIFY(ShellFixture::exec("Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'M1', '老会员', 10)"));
  QVERIFY(ShellFixture::exec("Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue) Values (1, 1, 'P-OLD', 10)"));
  // Another account-set file: two members, three top-ups.
  const QString source = dir_.filePath(QStringLiteral("other%1.db").arg(engine));
  QVERIFY(OtherAccountSet(source, {"Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values (5, 0, 'G5', '金卡', 1)",
                                   "Insert Into Member (ID, Code, Name, GroupID, TotalJE) Values (1, 'S1', '甲', 5, 150)",
                                   "Insert Into Member (ID, Code, Name, GroupID, TotalJE) Values (2, 'S2', '乙', 5, 20)",
                                   "Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue) Values (1, 1, 'P1', 100)",
                                   "Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue) Values (2, 1, 'P2', 50)",
                                   "Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue) Values (3, 2, 'P3', 20)"}));
  doclist::frmDocument* list = OpenListOfRoads(1704);
  QVERIFY(list);
  const int autoLog = params::gAutoLog;
  params::gAutoLog = 1;
  testsupport::ScriptedPrompter prompter;
  prompter.answerFiles({source});
  prompter.answerMessage(platform::Ok);
  list->ButtonMenuClick(QStringLiteral("impgroup"));
  params::gAutoLog = autoLog;
  QCOMPARE(prompter.messageTexts().size(), 1);  // the question before the group is appended
  const qint64 s1 = ShellFixture::scalar("Select ID From Member Where Code='S1'").toLongLong();
  const qint64 s2 = ShellFixture::scalar("Select ID From Member Where Code='S2'").toLongLong();
  QVERIFY(s1 > 1 && s2 > 1 && s1 != s2);
  QCOMPARE(CountOf("Select Count(*) From Mem_Pay"), 4);
  QCOMPARE(ShellFixture::scalar("Select Sum(JFValue) From Mem_Pay Where ObjID=?", {s1}).toDouble(), 150.0);
  QCOMPARE(ShellFixture::scalar("Select Sum(JFValue) From Mem_Pay Where ObjID=?", {s2}).toDouble(), 20.0);
  QCOMPARE(ShellFixture::scalar("Select ObjID From Mem_Pay Where BillCode='P-OLD'").toInt(), 1);
  // The members' group came along and the members point to it.
  const qint64 group = ShellFixture::scalar("Select ID From Mem_Group Where Code='G5'").toLongLong();
  QCOMPARE(ShellFixture::scalar("Select GroupID From Member Where ID=?", {s2}).toLongLong(), group);
  QCOMPARE(CountOf("Select Count(*) From Sys_Log Where BillCode='ProcImportTable' And Operation='导入操作' "
                   "And Action='导入Mem_Group|Member'"),
           1);
}

// What an outside reader (the sqlite3 shell, another process) counts.
QString OutsideCount(const QString& file, const QString& sql) {
  QProcess shell;
  shell.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file, sql});
  if (!shell.waitForFinished(30000)) return QStringLiteral("(sqlite3 did not finish)");
  return QString::fromUtf8(shell.readAllStandardOutput()).trimmed() + QString::fromUtf8(shell.readAllStandardError());
}

// Guards importOfTheOpenSetsOwnFileKeepsItsLocks: 导入 of the open set's own
// file read its header and copied it by plain file handles; closing them
// dropped SQLite's locks of the whole program (POSIX locks belong to the
// process), so the next outside reader deleted the write-ahead log and the
// program's later writes were visible to no other reader.
void TestImportRoads::importOfTheOpenSetsOwnFileKeepsItsLocks() {
  RoadsRun run;
  QVERIFY(run.f.start(0));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  const QString file = core::gDbAdo->FileName();
  // A committed write of the program (an operation-log row).
  const QString write = QStringLiteral("Insert Into Sys_Log (BillCode, Action) Values (?, 'lock')");
  QVERIFY(ShellFixture::exec(write, {QStringLiteral("SF901")}));
  doclist::frmDocument* list = OpenListOfRoads(1704);
  QVERIFY(list);
  testsupport::ScriptedPrompter prompter;
  prompter.answerFiles({file});
  prompter.answerMessage(platform::Ok);
  list->ButtonMenuClick(QStringLiteral("impgroup"));
  const QString count = QStringLiteral("Select Count(*) From Sys_Log Where Action='lock'");
  QCOMPARE(OutsideCount(file, count), QStringLiteral("1"));
  QVERIFY2(QFileInfo::exists(file + QStringLiteral("-wal")), "the outside reader deleted the program's log");
  // The program's next write is seen by the next reader at once.
  QVERIFY(ShellFixture::exec(write, {QStringLiteral("SF902")}));
  QCOMPARE(OutsideCount(file, count), QStringLiteral("2"));
  QVERIFY(QFileInfo::exists(file + QStringLiteral("-wal")));
}

// Guards accountSetCopyRenamesTakenCodes: the copy of another set's members
// kept their card numbers, so two members shared one (a card payment could
// go to the wrong one), and a top-up number both sets used made the whole
// copy fail.
void TestImportRoads::accountSetCopyRenamesTakenCodes() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec("Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'S1', '老会员', 10)"));
  QVERIFY(ShellFixture::exec("Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue) Values (1, 1, 'P1', 10)"));
  const QString source = dir_.filePath(QStringLiteral("taken%1.db").arg(engine));
  QVERIFY(OtherAccountSet(source, {"Insert Into Member (ID, Code, Name, TotalJE) Values (1, 'S1', '甲', 100)",
                                   "Insert Into Member (ID, Code, Name, TotalJE) Values (2, 'S2', '乙', 50)",
                                   "Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue) Values (1, 1, 'P1', 100)",
                                   "Insert Into Mem_Pay (ID, ObjID, BillCode, JFValue) Values (2, 2, 'P2', 50)"}));
  doclist::frmDocument* list = OpenListOfRoads(1704);
  QVERIFY(list);
  // 高级 → 导入主表信息, the file picked, the question answered 确定.
  QAction* copy = list->TopToolbar(2)->findChild<QAction*>(QStringLiteral("ImpGroup"));
  QVERIFY(copy);
  testsupport::ScriptedPrompter prompter;
  prompter.answerFiles({source});
  prompter.answerMessage(platform::Ok);
  copy->trigger();
  QCOMPARE(prompter.messageTexts().size(), 2);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("导入完成。以下编号在本帐套中已被占用，导入时加上了后缀：\n"
                                                  "编号 S1 → S1_B\n单号 P1 → P1_B"));
  QCOMPARE(CountOf("Select Count(*) From Member"), 3);
  QCOMPARE(CountOf("Select Count(*) From Member Where Code = 'S1'"), 1);
  QCOMPARE(ShellFixture::scalar("Select Name From Member Where Code = 'S1'").toString(), QStringLiteral("老会员"));
  const qint64 copied = ShellFixture::scalar("Select ID From Member Where Code = 'S1_B'").toLongLong();
  QVERIFY(copied > 1);
  QCOMPARE(ShellFixture::scalar("Select Name From Member Where ID = ?", {copied}).toString(), QStringLiteral("甲"));
  // Each top-up stays with its member.
  QCOMPARE(ShellFixture::scalar("Select ObjID From Mem_Pay Where BillCode = 'P1'").toLongLong(), 1);
  QCOMPARE(ShellFixture::scalar("Select ObjID From Mem_Pay Where BillCode = 'P1_B'").toLongLong(), copied);
  QCOMPARE(ShellFixture::scalar("Select M.Code From Mem_Pay P Inner Join Member M On M.ID = P.ObjID Where P.BillCode = 'P2'")
               .toString(),
           QStringLiteral("S2"));
}

// Guards databaseCopyKeepsCostAndProtectedColumnsAndScope: the database copy
// wrote every group's records and every column, cost prices and the grid
// type's protected columns included, whatever the user may see; the column
// export listed the columns the grid hides.
void TestImportRoads::databaseCopyKeepsCostAndProtectedColumnsAndScope() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  // Customers in two groups, with sales lines (a tab of the test's) at a cost.
  for (const QVariantList& g : QList<QVariantList>{{1, "G1", "本店"}, {2, "G2", "别店"}})
    QVERIFY(ShellFixture::exec("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, 1)", g));
  for (const QVariantList& c : QList<QVariantList>{{1, "C1", "甲", 1, 500}, {2, "C2", "乙", 2, 600}, {3, "C3", "丙", 0, 700}})
    QVERIFY(ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name, GroupID, TotalJE) Values (?, ?, ?, ?, ?)", c));
  testsupport::BooksBrokenOnPurpose(testsupport::BooksIdentity::Partners,
                                    "customers carry sales totals without bills so the copy can be seen to empty a protected column");
  for (const QVariantList& l : QList<QVariantList>{{1, 1}, {2, 2}, {3, 3}})
    QVERIFY(ShellFixture::exec("Insert Into JXC_OrderCJB (ID, ObjID, CLCode, CostPrice, Price) Values (?, ?, 'X', 12.5, 20)", l));
  params::mdlSystem::SetParm(QStringLiteral("fieldcrypt2013"), QStringLiteral("TotalJE|"));
  core::DbTool& sys = *core::gDbSys;
  QVERIFY2(sys.Execute("Insert Into TabPropInfo (ID, SoftID, ObjID, OrderNo, TabData, GridType, GridChild, HasToolBar, "
                       "TabVisible, TabCaption, TableName, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) "
                       "Values (9201, 2, 0, 1, 0, 4019, 0, 0, 1, '销售明细', 'JXC_OrderCJB', '', '', 0, 5, 0)"),
           qPrintable(sys.LastError()));
  // A clerk: no cost prices (1245), no protected columns of the list (1190),
  // only the first group of customers.
  doclist::frmDocument* list =
      CustomerListOfClerkInGroupOne({{"1245", "AAAAAXAAAAAAAAA"}, {"1190", "AAAAAXAAAAAAAAA"}});
  QVERIFY(list);

  // The column export offers only what the list shows the clerk.
  testsupport::DialogScript script;
  QStringList offered;
  script.on(QStringLiteral("dlgInput"), [&](QDialog& d) {
    auto& box = static_cast<finder::dlgInput&>(d);
    for (int i = 0; i < box.cmbField()->count(); ++i) offered << box.cmbField()->itemText(i);
    d.reject();
  });
  {
    testsupport::ScriptedPrompter quiet;
    list->ButtonMenuClick(QStringLiteral("ExportField"));
  }
  QVERIFY(!offered.isEmpty());
  for (const QString& f : offered) QVERIFY2(!f.startsWith(QStringLiteral("TotalJE|")), qPrintable(f));

  const QString folder = dir_.filePath(QStringLiteral("copy%1").arg(engine));
  QVERIFY(QDir().mkpath(folder));
  script.on(QStringLiteral("dlgExport"), [&](QDialog& d) {
    auto& w = static_cast<transfer::ui::dlgExport&>(d);
    w.lstType()->setCurrentRow(1);
    w.cmbFilePath()->setCurrentIndex(core::AddToComboBoxList(w.cmbFilePath(), folder));
    w.txtFileName()->setText(QStringLiteral("customers"));
    w.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
  });
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::No);
  list->ButtonMenuClick(QStringLiteral("Export"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的目录? 单击是打开相应的文件夹目录！"));
  core::DbTool copy;
  copy.SetDbType(0);
  copy.SetFileName(folder + QStringLiteral("/customers.db"));
  QVERIFY(copy.Open());
  // Group 1 and the customers outside every group; nothing of group 2.
  QCOMPARE(copy.Scalar("Select Count(*) From Pub_CusGroup").toInt(), 1);
  QCOMPARE(copy.Scalar("Select Count(*) From Pub_Customer Where Code In ('C1','C3')").toInt(), 2);
  QCOMPARE(copy.Scalar("Select Count(*) From Pub_Customer Where Code='C2'").toInt(), 0);
  QCOMPARE(copy.Scalar("Select Count(*) From Pub_Customer Where TotalJE<>0").toInt(), 0);
  QCOMPARE(copy.Scalar("Select Count(*) From JXC_OrderCJB").toInt(), 2);
  QCOMPARE(copy.Scalar("Select Count(*) From JXC_OrderCJB Where ObjID=2").toInt(), 0);
  QCOMPARE(copy.Scalar("Select Count(*) From JXC_OrderCJB Where CostPrice<>0").toInt(), 0);
  QCOMPARE(copy.Scalar("Select Sum(Price) From JXC_OrderCJB").toDouble(), 40.0);
  copy.Close();
}

// The dictionary editor's 导入 on a value tree: the workbook's rows become
// values of the list shown, and the dialog asks for the window to be opened
// again to show them.
void TestImportRoads::dictionaryTreeImportsFromAWorkbook() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  const int before = CountOf("Select Count(*) From Pub_TypeDetail Where ObjID=4031");
  shell::frmMain::Instance()->Execute(1182, QStringLiteral("系统设置"));
  dictionaries::ui::dlgTypeSet* editor = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<dictionaries::ui::dlgTypeSet*>(w); t && t->isVisible()) editor = t;
  QVERIFY(editor);
  dictionaries::Node* list = editor->treeNavigate()->tree().Find(QStringLiteral("4031K"));
  QVERIFY(list);
  // The shipped tree list, chosen in the navigation tree.
  const QModelIndex at = editor->treeNavigate()->IndexOf(list);
  editor->treeNavigate()->scrollTo(at);
  QTest::mouseClick(editor->treeNavigate()->viewport(), Qt::LeftButton, {},
                    editor->treeNavigate()->visualRect(at).center());
  QCOMPARE(editor->Key(), QStringLiteral("4031K"));
  QCOMPARE(editor->GetGridShowTree(), 1);
  {
    testsupport::ScriptedPrompter quiet;
    QToolBar* tools = editor->tbrTop();
    QAction* import = nullptr;
    for (QAction* a : tools->actions())
      if (a->data().toString() == QLatin1String("Import")) import = a;
    QVERIFY(import && import->isVisible());
    QTest::mouseClick(tools->widgetForAction(import), Qt::LeftButton);
  }
  transfer::ui::dlgImpData* d = ShownDialogOfRoads();
  QVERIFY(d);
  QVERIFY(d->TreeMode());
  const QString name = CaptionOfRoads(d->Fields(), QStringLiteral("Name"));
  const QString code = CaptionOfRoads(d->Fields(), QStringLiteral("Code"));
  QVERIFY(!name.isEmpty());
  transfer::Sheet rows;
  rows.name = QStringLiteral("工程类别");
  rows.rows.push_back({code.isEmpty() ? QStringLiteral("编码") : code, name});
  rows.rows.push_back({QStringLiteral("D1"), QStringLiteral("导入一部")});
  rows.rows.push_back({QStringLiteral("D2"), QStringLiteral("导入二部")});
  transfer::Workbook book;
  book.sheets << rows;
  const QString path = dir_.filePath(QStringLiteral("tree%1.xlsx").arg(engine));
  QVERIFY(transfer::WriteXlsx(book, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(d->OpenSource(path), qPrintable(prompter.lastMessage()));
  d->DoImport();
  QCOMPARE(prompter.lastMessage(),
           QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母,请退出后重新加载窗体！"));
  QCOMPARE(CountOf("Select Count(*) From Pub_TypeDetail Where ObjID=4031"), before + 2);
  QCOMPARE(CountOf("Select Count(*) From Pub_TypeDetail Where ObjID=4031 And Name='导入二部'"), 1);
  // Opened again, the tree shows them.
  editor->LoadList(list);
  QStringList shown;
  for (dictionaries::Node* n : editor->treeRight()->tree().TopNodes()) shown << dictionaries::IndexTree::Text(n);
  QVERIFY2(shown.contains(QStringLiteral("导入一部")), qPrintable(shown.join(',')));
  editor->close();
}

// The bill window's line toolbar: 导入 brings goods lines from a file (an
// unknown code named, the totals following), 导入单价 the prices of a price
// file into the lines.
void TestImportRoads::billWindowImportsLinesAndUnitPrices() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  for (const QVariantList& g : QList<QVariantList>{{901, "G1", "红酒", 10}, {902, "G2", "啤酒", 5}})
    QVERIFY(ShellFixture::exec("Insert Into Pub_CJB (ID, Code, Name, SalePrice) Values (?, ?, ?, ?)", g));
  // The warehouse the bill is saved into.
  QVERIFY(ShellFixture::exec("Insert Into JXC_CK (ID, Code, Name, OrderNo) Values (901, '901', '主仓库', 901)"));
  QPointer<billwindow::ui::dlgOrder> w = new billwindow::ui::dlgOrder(*app::CurrentSession(), *core::gDbSys);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->Init(nullptr, 31, 0, 0, {});
  w->editor().SetDenied([](int, int) { return false; });
  w->LoadWindow();
  w->show();
  {
    testsupport::ScriptedPrompter quiet;
    w->tbrProp_ButtonClick(QStringLiteral("Import"));
  }
  transfer::ui::dlgImpData* d = ShownDialogOfRoads();
  QVERIFY(d);
  QCOMPARE(d->ImportKind(), 1);
  QVERIFY(!d->cmbGroup()->isVisible());
  const QString code = CaptionOfRoads(d->Fields(), QStringLiteral("CLCode"));
  const QString amount = CaptionOfRoads(d->Fields(), QStringLiteral("Amount"));
  const QString price = CaptionOfRoads(d->Fields(), QStringLiteral("Price"));
  QVERIFY(!code.isEmpty() && !amount.isEmpty() && !price.isEmpty());
  transfer::Sheet rows;
  rows.rows.push_back({code, amount, price});
  rows.rows.push_back({QStringLiteral("G1"), QStringLiteral("2"), QStringLiteral("15")});
  rows.rows.push_back({QStringLiteral("X9"), QStringLiteral("1"), QStringLiteral("1")});
  rows.rows.push_back({QStringLiteral("G2"), QStringLiteral("4"), QStringLiteral("5")});
  const QString path = dir_.filePath(QStringLiteral("lines%1.csv").arg(engine));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(path));
  d->chkCodeAuto()->setChecked(true);
  d->DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导入2条记录!\n以下编码 X9 在系统中的基本商品资料不存在，无法导入!"));
  goods::ModelLineGrid lines(*w->LineGrid()->model());
  QCOMPARE(lines.Rows() - lines.FixedRows(), 2);
  QCOMPARE(lines.RowMtl(lines.FixedRows())->Code, QStringLiteral("G1"));
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("50"));
  d->DoCancel();
  QVERIFY(!d->isVisible());

  // The lines' prices out to a price file, changed there, and read back.
  const QString priceFile = dir_.filePath(QStringLiteral("prices%1.mtl").arg(engine));
  prompter.answerFiles({priceFile});
  w->tbrProp_ButtonClick(QStringLiteral("ExpPrice"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功导出！"));
  {
    core::DbTool file;
    file.SetDbType(0);
    file.SetFileName(priceFile);
    QVERIFY(file.Open());
    QVERIFY(file.Execute("Update Pub_CJPrice Set Price=30, CJPrice=30 Where Code='G1'"));
    file.Close();
  }
  prompter.answerFiles({priceFile});
  w->tbrProp_ButtonClick(QStringLiteral("ImpPrice"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功导入！"));
  QCOMPARE(lines.RowMtl(lines.FixedRows())->Price().toString(), QStringLiteral("30"));
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("80"));
  // The save counts the imported lines again before it reads the header.
  bills::HeaderControl* ck = w->Header() ? w->Header()->GetItem(QStringLiteral("inck")) : nullptr;
  QVERIFY(ck);
  ck->SetText(QStringLiteral("主仓库"));
  QVERIFY2(w->CmdBars_Execute(int(billwindow::ui::BillCmd::Save)), qPrintable(prompter.lastMessage()));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const QString bill = w->CodeBox()->text();
  for (const char* column : {"TotalPrice", "TotalSumHK"})
    QCOMPARE(ShellFixture::scalar(QStringLiteral("Select %1 From JXC_IOCK Where Code='%2'").arg(QLatin1String(column), bill))
                 .toDouble(),
             80.0);
  w->close();
}

// The re-coding's automatic export: the list goes straight to a workbook
// with each row's code from before in a column "旧编码" beside the new codes;
// the column leaves the list again.
void TestImportRoads::reCodingExportsItsOldCodes() {
  RoadsRun run;
  QVERIFY(run.f.start(0));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  for (const QVariantList& m : QList<QVariantList>{{1, "OLD1", "张三"}, {2, "OLD2", "李四"}})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?, ?, ?)"), m));
  doclist::frmDocument* list = OpenListOfRoads(1704);
  QVERIFY(list);
  const int cols = list->GetActiveGrid()->Cols();
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgReCode"), [](QDialog& d) {
    testsupport::SetChecked(d, QStringLiteral("optRange0"), true);
    testsupport::SetChecked(d, QStringLiteral("optType0"), true);
    testsupport::SetChecked(d, QStringLiteral("optReCodeType0"), true);
    testsupport::SetText(d, QStringLiteral("txtPreCode"), QStringLiteral("N"));
    testsupport::SetText(d, QStringLiteral("txtCodeLen"), QStringLiteral("3"));
    testsupport::SetChecked(d, QStringLiteral("chkRecodeAutoExport"), true);
    testsupport::Click(d, QStringLiteral("cmdOk"));
  });
  const QString path = dir_.filePath(QStringLiteral("recode.xlsx"));
  testsupport::ScriptedPrompter prompter;
  prompter.answerFiles({path});
  prompter.answerMessage(platform::No);  // do not open the file
  list->WinCmdMsg(1159, QString(), QString());
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgReCode")});
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导出,是否打开相应的文件? 单击是打开相应的文件！"));
  const auto sheet = transfer::ReadXlsxSheet(path, {});
  QVERIFY(sheet);
  int old = -1, code = -1;
  for (int c = 0; c < sheet->ColCount(); ++c) {
    if (sheet->Text(0, c) == QStringLiteral("旧编码")) old = c;
    if (sheet->Text(1, c).startsWith(QLatin1Char('N'))) code = c;
  }
  QStringList seen;
  for (int r = 0; r < std::min(3, sheet->RowCount()); ++r)
    for (int c = 0; c < sheet->ColCount(); ++c) seen << sheet->Text(r, c);
  QVERIFY2(old >= 0 && code >= 0, qPrintable(seen.join('|')));
  QCOMPARE(old + 1, code);  // beside the codes
  QStringList pairs;
  for (int r = 1; r < sheet->RowCount(); ++r) pairs << sheet->Text(r, old) + QLatin1Char('>') + sheet->Text(r, code);
  QVERIFY2(pairs.contains(QStringLiteral("OLD1>N001")) || pairs.contains(QStringLiteral("OLD1>N002")), qPrintable(pairs.join(',')));
  QCOMPARE(list->GetActiveGrid()->Cols(), cols);
  QCOMPARE(CountOf("Select Count(*) From Member Where Code Like 'N%'"), 2);
}

// "选定行": without a chosen data row the dialog says so (message 2); rows
// chosen as in a list box (a click, then Ctrl and a click) are the ones
// imported, and "导入内容插入到选定行之后" orders the new records after the
// caller's current row.
void TestImportRoads::chosenRowsGoAfterTheCurrentRow() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  for (int i = 1; i <= 3; ++i)
    QVERIFY(ShellFixture::exec("Insert Into Pub_CJB (ID, Code, Name, OrderNo) Values (?, ?, ?, ?)",
                               {9000 + i, QStringLiteral("TG%1").arg(i), QStringLiteral("旧%1").arg(i), i}));
  // The caller's list: the three goods, the first one current.
  grid::FlexGrid list;
  list.setCols(3);
  list.setFixedRows(1);
  list.setRows(4);
  list.setColKey(1, QStringLiteral("ID"));
  list.setColKey(2, QStringLiteral("Code"));
  for (int i = 1; i <= 3; ++i) {
    list.setTextMatrix(i, 1, QString::number(9000 + i));
    list.setTextMatrix(i, 2, QStringLiteral("TG%1").arg(i));
  }
  list.setRow(1);
  transfer::ui::dlgImpData d;
  d.Init(nullptr, &app::CurrentSession()->db(), 0, 4, QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"),
         QStringLiteral("商品资料"), {}, &list);
  d.show();
  transfer::Sheet rows;
  rows.rows.push_back({QStringLiteral("编码"), QStringLiteral("名称")});
  for (int i = 1; i <= 4; ++i) rows.rows.push_back({QStringLiteral("TN%1").arg(i), QStringLiteral("新%1").arg(i)});
  const QString path = dir_.filePath(QStringLiteral("chosen%1.csv").arg(engine));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d.OpenSource(path));
  d.optSelRows()->setChecked(true);
  d.DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请选定数据内容，再导入！      "));
  // N1 by a click, N3 added with Ctrl.
  grid::FlexGrid& g = *d.grdTbl();
  QVERIFY(testsupport::ClickCell(g, 2, 1));
  g.ShowCell(4, 1);
  QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                    g.view()->visualRect(g.model()->IndexOf(4, 1)).center());
  QCoreApplication::processEvents();
  QVERIFY(g.IsSelected(2) && !g.IsSelected(3) && g.IsSelected(4));
  d.chkImpRowPos()->setChecked(true);
  d.DoImport();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
  QStringList order;
  core::RecordsetPtr rs = app::CurrentSession()->db().OpenRecordset(
      "Select Code From Pub_CJB Where Code In ('TG1','TG2','TG3','TN1','TN2','TN3','TN4') Order By OrderNo");
  for (; rs && !rs->Eof(); rs->MoveNext()) order << rs->Field(0).toString();
  QCOMPARE(order, (QStringList{"TG1", "TN1", "TN3", "TG2", "TG3"}));
  d.close();
}

// A new user's member file: 会员卡号,姓名,电话,卡类型 imported under the group
// VIP chosen in 请选择导入组.
void TestImportRoads::memberImportStoresEveryMappedColumn() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values (3, 0, 'G3', 'VIP', 1)"));
  QVERIFY(OpenListOfRoads(1704));
  transfer::ui::dlgImpData* d = MemberImportOfRoads();
  QVERIFY(d);
  // No group chosen yet: the box shows none (it showed VIP and used none).
  QCOMPARE(d->cmbGroup()->currentText(), QString());
  QCOMPARE(d->CurrentGroup(), 0);
  transfer::Sheet rows;
  // A balance is never imported: only top-ups make it (the list shows it, the
  // mapping does not offer it).
  QVERIFY(!d->Fields().Exists(QStringLiteral("TotalJE")));
  QVERIFY(!d->Fields().Exists(QStringLiteral("TotalJF")));
  rows.rows.push_back({QStringLiteral("会员卡号"), QStringLiteral("姓名"), QStringLiteral("电话"), QStringLiteral("卡类型"),
                       QStringLiteral("储值余额"), QStringLiteral("生日")});
  rows.rows.push_back({QStringLiteral("V01"), QStringLiteral("张三"), QStringLiteral("13800000001"), QStringLiteral("金卡"),
                       QStringLiteral("500"), QStringLiteral("1990-01-01")});
  rows.rows.push_back({QStringLiteral("V02"), QStringLiteral("李四"), QStringLiteral("13800000002"), QStringLiteral("银卡"),
                       QStringLiteral("300"), QString()});
  const QString path = dir_.filePath(QStringLiteral("vip%1.csv").arg(engine));
  QVERIFY(transfer::WriteCsv(rows, path));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(path));
  // 请选择导入组: VIP, chosen with the keys.
  d->cmbGroup()->setFocus();
  QTest::keyClick(d->cmbGroup(), Qt::Key_Down);
  QCOMPARE(d->cmbGroup()->currentText(), QStringLiteral("VIP"));
  QToolBar* top = d->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(top);
  QTest::mouseClick(top->widgetForAction(top->findChild<QAction*>(QStringLiteral("Import"))), Qt::LeftButton);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母\n"
                                                  "以下列没有对应的字段，没有导入：储值余额、生日"));
  core::RecordsetPtr rs = app::CurrentSession()->db().OpenRecordset(
      "Select Code, Phone, MemCardType, GroupID, TotalJE From Member Where Code In ('V01','V02') Order By Code");
  QStringList stored;
  for (; rs && !rs->Eof(); rs->MoveNext())
    stored << QStringList{rs->Field(0).toString(), rs->Field(1).toString(), rs->Field(2).toString(),
                          QString::number(rs->Field(3).toInt()), QString::number(rs->Field(4).toDouble())}
                  .join('|');
  QCOMPARE(stored, (QStringList{"V01|13800000001|金卡|3|0", "V02|13800000002|银卡|3|0"}));
}

// Guards importKeepsToTheUsersGroups: a clerk limited to one group of
// customers changed the customers of every group by merging on their codes,
// and automatic grouping put new customers into groups he may not see.
void TestImportRoads::importKeepsToTheUsersGroups() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  RoadsRun run;
  QVERIFY(run.f.start(engine));
  QVERIFY(run.f.loginAs(QStringLiteral("Admin")));
  for (const QVariantList& g : QList<QVariantList>{{1, "G1", "本店"}, {2, "G2", "别店"}})
    QVERIFY(ShellFixture::exec("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)",
                               {g[0], g[1], g[2], g[0]}));
  for (const QVariantList& c : QList<QVariantList>{{1, "C1", "甲", 1}, {2, "C2", "乙", 2}, {3, "C3", "丙", 0}})
    QVERIFY(ShellFixture::exec("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (?, ?, ?, ?)", c));
  // The import command and the customer list allowed in full.
  QVERIFY(CustomerListOfClerkInGroupOne({{"1076", "AAAAAAAAAAAAAAA"}, {"1190", "AAAAAAAAAAAAAAA"}}));
  {
    testsupport::ScriptedPrompter quiet;
    shell::frmMain::Instance()->Execute(1076, QStringLiteral("导入数据"));
    QVERIFY2(quiet.messageTexts().isEmpty(), qPrintable(quiet.messageTexts().join('|')));
  }
  transfer::ui::dlgImpData* d = ShownDialogOfRoads();
  QVERIFY(d);
  // The group box offers the clerk's group only.
  QStringList offered;
  for (int i = 0; i < d->cmbGroup()->count(); ++i) offered << d->cmbGroup()->itemText(i);
  QCOMPARE(offered, QStringList{QStringLiteral("本店")});
  const QString code = CaptionOfRoads(d->Fields(), QStringLiteral("Code"));
  const QString name = CaptionOfRoads(d->Fields(), QStringLiteral("Name"));
  const QString group = CaptionOfRoads(d->Fields(), QStringLiteral("GroupName"));
  QVERIFY(!code.isEmpty() && !name.isEmpty() && !group.isEmpty());
  const auto click = [](QWidget* w) {
    QVERIFY(w && w->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(8, w->height() / 2));
  };
  QToolBar* top = d->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(top);
  QWidget* importButton = top->widgetForAction(top->findChild<QAction*>(QStringLiteral("Import")));

  // Merging on codes: his customer and the one outside every group change,
  // the other group's customer does not.
  transfer::Sheet merge;
  merge.rows.push_back({code, name});
  for (const char* c : {"C1", "C2", "C3"}) merge.rows.push_back({QString::fromLatin1(c), QStringLiteral("改") + c});
  const QString mergePath = dir_.filePath(QStringLiteral("scope-merge%1.csv").arg(engine));
  QVERIFY(transfer::WriteCsv(merge, mergePath));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d->OpenSource(mergePath));
  if (d->chkAutoGroup()->isChecked()) click(d->chkAutoGroup());
  if (!d->chkImpCol()->isChecked()) click(d->chkImpCol());
  QVERIFY(d->chkImpCol()->isChecked());
  click(importButton);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
  QCOMPARE(ShellFixture::scalar("Select Name From Pub_Customer Where Code='C1'").toString(), QStringLiteral("改C1"));
  QCOMPARE(ShellFixture::scalar("Select Name From Pub_Customer Where Code='C3'").toString(), QStringLiteral("改C3"));
  QCOMPARE(ShellFixture::scalar("Select Name From Pub_Customer Where Code='C2'").toString(), QStringLiteral("乙"));

  // Automatic grouping finds his group by name; the other group's name
  // finds none, so that customer goes outside every group.
  transfer::Sheet grouped;
  grouped.rows.push_back({code, name, group});
  grouped.rows.push_back({QStringLiteral("N1"), QStringLiteral("新一"), QStringLiteral("本店")});
  grouped.rows.push_back({QStringLiteral("N2"), QStringLiteral("新二"), QStringLiteral("别店")});
  const QString groupPath = dir_.filePath(QStringLiteral("scope-group%1.csv").arg(engine));
  QVERIFY(transfer::WriteCsv(grouped, groupPath));
  QVERIFY(d->OpenSource(groupPath));
  click(d->chkImpCol());
  QVERIFY(!d->chkImpCol()->isChecked());
  click(d->chkAutoGroup());
  QVERIFY(d->chkAutoGroup()->isChecked());
  click(importButton);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母"));
  QCOMPARE(ShellFixture::scalar("Select GroupID From Pub_Customer Where Code='N1'").toInt(), 1);
  QCOMPARE(ShellFixture::scalar("Select GroupID From Pub_Customer Where Code='N2'").toInt(), 0);
  QCOMPARE(CountOf("Select Count(*) From Pub_Customer Where GroupID=2"), 1);
  click(d->chkAutoGroup());
}

TV_TEST_MAIN(TestImportRoads)
#include "tst_importroads.moc"
