// The permission window in group-scope mode on the program's road: opened
// from the front desk's group tree, the scope of a template's taker refused,
// a holder's saved and limiting its lists; the mode cannot be switched on
// the open window; permission groups keep their rights under their own
// (negative) numbers.

#include <QAbstractButton>
#include <QAction>
#include <QToolBar>
#include <QtTest>

#include "admin/Users.h"
#include "admin/ui/dlgPerm.h"
#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/mdlSystemSysDb.h"
#include "doclist/ListConfig.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/ui/frmHotel.h"
#include "params/Permissions.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using shelltest::ShellFixture;

// Drives dlgPerm through the commands that open it and checks what each save leaves in the
// database. Each test starts the shell fixture, logs in as Admin, inserts its own rows and then
// registers handlers by dialog name; the command runs them while the window is open. Handlers for
// the same name answer successive openings in the order they were added, so they must be
// registered before the command and in the order expected. Once the command returns, script.met()
// shows which windows came up, and SQL on Sys_Permission and the group tables shows the result.
class TestGroupScopeWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void scopeFromTheFrontDesk();
  void permissionGroupsKeepTheirOwnRows();
  void scopeFromTheCustomerList();
  void deletedPermissionGroupTakesItsRights();
};

// One opening covers both outcomes: the save for the user who takes a template is refused, then
// the template's own scope is saved. A second opening by another command shows that the scope mode
// ends with the window.
void TestGroupScopeWindow::scopeFromTheFrontDesk() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  // Must come before the login: the front-desk board opens as part of logging in, and the lookup
  // of frmHotel below needs it.
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain* w = shell::frmMain::Instance();
  auto* board = qobject_cast<frontdesk::frmHotel*>(w->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  // The same table name serves the inserts and the role number below, so the rows ticked and the
  // scope read back belong to one tree.
  const QString table = frontdesk::PageTablesOf(core::gSoftID, 0).groupTable;
  // Three sibling groups at the top level. Only 902 is ticked later, so a scope that took in a
  // neighbour would show up as 901 or 903 in the saved string.
  for (int id : {901, 902, 903})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into %1 (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)").arg(table),
                               {id, QString::number(id), QStringLiteral("区") + QString::number(id), id}));
  params::AccountSession& s = *app::CurrentSession();
  const admin::UserAnswer tmpl = admin::AddUser(s.db(), "模板", "", "", 2);
  const admin::UserAnswer taker = admin::AddUser(s.db(), "收银2", "", "", 2);
  QVERIFY(admin::SetPermTemplate(s.db(), tmpl.id, true).ok);
  QVERIFY(admin::ChooseTemplate(s.db(), taker.id, tmpl.id).ok);
  // A group scope is stored as an ordinary Sys_Permission row. Its RoleID is the group table's
  // base plus the product number, which keeps the scopes of different group tables apart.
  const int role = params::mdlSystem::GetGroupPermBase(table) + core::gSoftID;

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& p = static_cast<admin::ui::dlgPerm&>(d);
    QVERIFY(p.GroupScopeMode());
    // The open window keeps its mode.
    QVERIFY(!admin::ui::dlgPerm::SetGroupSet(QStringLiteral("Pub_CJGroup")));
    // The taker has no rights of its own to edit, so the save must return false and leave only its
    // message behind.
    QVERIFY(p.SelectUser(taker.id));
    QVERIFY(!p.SavePermission());
    QVERIFY(p.SelectUser(tmpl.id));
    p.SetGroupTicked(902, true);
    // Run twice, the command must leave the ticks as they were: 902 on and 901 off.
    p.SelectPerm(QStringLiteral("unsel"));
    p.SelectPerm(QStringLiteral("unsel"));
    QVERIFY(p.GroupTicked(902) && !p.GroupTicked(901));
    QVERIFY(p.SavePermission());
    d.close();
  });
  board->WinCmdMsg(1034, QString(), QString());
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
  // Exactly two messages, in the order of the two saves: first the refusal naming the taker and
  // its template, then the confirmation for the template.
  const QStringList said = prompter.messageTexts();
  QCOMPARE(said.size(), 2);
  QVERIFY(said[0].startsWith(QStringLiteral("用户[收银2]是取了权限模板[模板]的权限设置")));
  QCOMPARE(said[1], QStringLiteral("已经成功保存！"));
  // The scope is stored as the ticked IDs with a bar before, between and after them, so a single
  // tick on 902 gives "|902|".
  QCOMPARE(ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {tmpl.id, role}).toString(),
           QStringLiteral("|902|"));
  // The refused save must not have left a row behind. The taker's scope therefore comes only
  // through ResolveHolder, which leads from the taker to the template, and GetScopeIDList gives it
  // without the bars as "902".
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Permission Where UserID=? And RoleID=?", {taker.id, role}).toInt(), 0);
  // The taker's lists follow the template's scope.
  QCOMPARE(params::mdlSystem::GetScopeIDList(s.db(), params::ResolveHolder(s.db(), taker.id, core::gDBVer, 0),
                                             params::mdlSystem::GetGroupPermBase(table), core::gSoftID),
           QStringLiteral("902"));

  // The next opening from the main window is in normal mode again.
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    QVERIFY(!static_cast<admin::ui::dlgPerm&>(d).GroupScopeMode());
    d.close();
  });
  w->Execute(1073, QStringLiteral("用户设置"));
  // met() keeps growing across commands, so 2 means one window for each of the two openings.
  QCOMPARE(script.met().size(), 2);
}

// Permission groups and users are numbered independently and share the UserID column of
// Sys_Permission. Group 4 must therefore be read and written as -4, and a row under 4 belongs to a
// user.
void TestGroupScopeWindow::permissionGroupsKeepTheirOwnRows() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec("Insert Into Sys_PermGroup (ID, ParentID, Code, Name, OrderNo) Values (4, 0, '04', '收银组', 1)"));
  const int role = ShellFixture::scalar("Select ID From Sys_Roles Where Code='1178'").toInt();
  // A row for user number 4 with the first ten operations allowed. If the window mixed up the two
  // numbers, the group would show these ticks or the save would overwrite them.
  QVERIFY(ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (4, ?, 'AAAAAAAAAAXXXXX')", {role}));

  testsupport::DialogScript script;
  // Rights by user: the box turns rights by group on for the next opening.
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& p = static_cast<admin::ui::dlgPerm&>(d);
    QVERIFY(!p.PermGroupMode());
    // The click stores the setting but leaves the open window in its mode, which is why the check
    // is the same before and after it.
    p.findChild<QAbstractButton*>(QStringLiteral("chkUserPermGorup"))->click();
    QVERIFY(!p.PermGroupMode());
    d.close();
  });
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& p = static_cast<admin::ui::dlgPerm&>(d);
    QVERIFY(p.PermGroupMode());
    // isVisibleTo asks whether the button would show when the window does, so the answer doesn't
    // depend on the window being on screen.
    QVERIFY(p.findChild<QWidget*>(QStringLiteral("UserSet"))->isVisibleTo(&p));
    QVERIFY(!p.findChild<QWidget*>(QStringLiteral("EditPwd"))->isVisibleTo(&p));
    // In group mode the window is given the group's positive number; the minus sign appears only
    // in the stored rows.
    QVERIFY(p.SelectUser(4));
    const int row = p.RowOfFunction(1178);
    // Row 0 is the select-all row, so a function's own row is above 0.
    QVERIFY(row > 0);
    QVERIFY(!p.Tick(row, 1));  // user 4's row is not the group's
    p.SetTick(row, 1, true);
    QVERIFY(p.SavePermission());
    d.close();
  });
  // Two openings are needed: the first turns the setting on, the second reads it.
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(script.met().size(), 2);
  QCOMPARE(ShellFixture::scalar("Select Value From Pub_ParmSet Where Code='UsePermGroup'").toString(), QStringLiteral("1"));
  const QString group = ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=-4 And RoleID=?", {role}).toString();
  // The save writes a character for each of the 15 positions, not just the ticked one. Tick 1
  // gives "A" and the unticked second position "X", so the string starts "AX"; user 4's row would
  // have given "AA".
  QCOMPARE(group.size(), 15);
  QCOMPARE(group.left(2), QStringLiteral("AX"));
  QCOMPARE(ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=4 And RoleID=?", {role}).toString(),
           QStringLiteral("AAAAAAAAAAXXXXX"));
}

// The customer list's group tree offers the same command: the window opens
// on the customers' groups, and the scope saved for a user limits that
// user's customer lists.
void TestGroupScopeWindow::scopeFromTheCustomerList() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  for (int id : {11, 12})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"),
                               {id, QString::number(id), QStringLiteral("片区") + QString::number(id), id}));
  params::AccountSession& s = *app::CurrentSession();
  const admin::UserAnswer user = admin::AddUser(s.db(), "收银3", "", "", 2);
  QVERIFY(user.ok);
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 2, false);
  // Checked before the list is built, because the scope read back at the end is looked up under
  // this same table's base.
  QCOMPARE(c.tableGroup, QStringLiteral("Pub_CusGroup"));
  // Declared after the fixture, so it is destroyed before it, while the session it was given still
  // exists.
  doclist::frmDocument list(app::CurrentSession(), c);

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& p = static_cast<admin::ui::dlgPerm&>(d);
    QVERIFY(p.GroupScopeMode());
    QVERIFY(p.SelectUser(user.id));
    p.SetGroupTicked(12, true);
    QVERIFY(p.GroupTicked(12) && !p.GroupTicked(11));
    QVERIFY(p.SavePermission());
    d.close();
  });
  // The command goes straight to the list, which is not opened through the main window here.
  list.WinCmdMsg(1034, QString(), QString());
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
  // This user takes no template, so the save goes through at once and the confirmation is the only
  // message.
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("已经成功保存！")});
  QCOMPARE(params::mdlSystem::GetScopeIDList(s.db(), params::ResolveHolder(s.db(), user.id, core::gDBVer, 0),
                                             params::mdlSystem::GetGroupPermBase(QStringLiteral("Pub_CusGroup")),
                                             core::gSoftID),
           QStringLiteral("12"));
}

// Deleting a permission group: the group row and its rights rows (under
// its negative number) go together, its members keep no number of it, and
// the user whose ID equals the group's number keeps its own rights.
void TestGroupScopeWindow::deletedPermissionGroupTakesItsRights() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  // Groups below the tree's root, as the window adds them.
  QVERIFY(ShellFixture::exec("Insert Into Sys_PermGroup (ID, ParentID, Code, Name, OrderNo) Values (1, 0, '01', '所有', 1)"));
  QVERIFY(ShellFixture::exec("Insert Into Sys_PermGroup (ID, ParentID, Code, Name, OrderNo) Values (4, 1, '04', '收银组', 1)"));
  QVERIFY(ShellFixture::exec("Insert Into Sys_PermGroup (ID, ParentID, Code, Name, OrderNo) Values (5, 1, '05', '前台组', 2)"));
  const int role = ShellFixture::scalar("Select ID From Sys_Roles Where Code='1178'").toInt();
  // Three holders of the same right: user 4, group 4 and group 5. Deleting group 4 may remove only
  // the row under -4; the other two catch a delete that drops the sign or reaches too far.
  for (int holder : {4, -4, -5})
    QVERIFY(ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, 'AAAAAAAAAAXXXXX')",
                               {holder, role}));
  params::AccountSession& s = *app::CurrentSession();
  const admin::UserAnswer member = admin::AddUser(s.db(), "组员", "", "", 2);
  QVERIFY(member.ok);
  // Makes the user a member of group 4, so the deletion has a reference to clear.
  QVERIFY(ShellFixture::exec("Update Sys_Users Set PermID=4 Where ID=?", {member.id}));

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    // Rights by group take effect from the next opening, so this first window only turns them on.
    d.findChild<QAbstractButton*>(QStringLiteral("chkUserPermGorup"))->click();
    d.close();
  });
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& p = static_cast<admin::ui::dlgPerm&>(d);
    QVERIFY(p.PermGroupMode());
    QVERIFY(p.SelectUser(4));
    // The answer must be waiting before the command runs, since the question is asked inside
    // RunCommand.
    prompter.answerMessage(platform::Ok);
    p.RunCommand(1037);
    // The seven characters are the fixed start of the question; what follows is left out of the
    // comparison.
    QCOMPARE(prompter.lastMessage().left(7), QStringLiteral("确实要删除分组"));
    // The deleted group can no longer be selected, while its sibling 5 still can.
    QVERIFY(!p.SelectUser(4));
    QVERIFY(p.SelectUser(5));
    // 用户设置: the users' list, modal, without any password column.
    p.findChild<QAbstractButton*>(QStringLiteral("UserSet"))->click();
    d.close();
  });
  script.on(QStringLiteral("dlgCustomer"), [&](QDialog& d) {
    auto& list = static_cast<doclist::dlgCustomer&>(d);
    QCOMPARE(list.List()->GetTableName(), QStringLiteral("Sys_Users"));
    QCOMPARE(list.List()->GetGridTye(), 534);
    grid::FlexGrid* g = list.List()->GetActiveGrid();
    // Finding Name first shows that the grid has its columns, so the -1 for Pwd means that column
    // is absent and not that the grid is empty.
    QVERIFY(g->ColIndex(QStringLiteral("Name")) >= 0);
    QCOMPARE(g->ColIndex(QStringLiteral("Pwd")), -1);
    // The group kept (2 at first) shows its users; 查询 shows them all.
    if (QAction* find = list.List()->TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"))) find->trigger();
    const int name = g->ColIndex(QStringLiteral("Name"));
    QStringList names;
    // Starts below the fixed heading rows, so only user records are collected.
    for (int r = g->FixedRows(); r < g->Rows(); ++r) names << g->TextMatrix(r, name);
    QVERIFY2(names.contains(QStringLiteral("组员")), qPrintable(names.join(',')));
    d.close();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  // The users' list comes last because it is opened from inside the second permission window.
  QCOMPARE(script.met(), (QStringList{"dlgPerm", "dlgPerm", "dlgCustomer"}));
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_PermGroup Where ID=4").toInt(), 0);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Permission Where UserID=-4").toInt(), 0);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Permission Where UserID=-5").toInt(), 1);
  QCOMPARE(ShellFixture::scalar("Select Count(*) From Sys_Permission Where UserID=4").toInt(), 1);
  // The member itself stays; only its group number goes back to 0, meaning no group.
  QCOMPARE(ShellFixture::scalar("Select PermID From Sys_Users Where ID=?", {member.id}).toInt(), 0);
}

// The class has Q_OBJECT in a .cpp file, so the moc output has to be included after it, as the
// next line does.
TV_TEST_MAIN(TestGroupScopeWindow)
#include "tst_groupscopewindow.moc"
