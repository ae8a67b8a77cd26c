// The permission window on the program's road: opened by the menu's
// command, a user's ticks and reports saved, a locked operation shown red,
// and a user deleted only after the question.

#include <QDir>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QToolBar>
#include <QPushButton>
#include <QTableWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QtTest>

#include "admin/Users.h"
#include "admin/ui/dlgPerm.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "frontdesk/ui/frmHotel.h"
#include "road/ui/helpers/DeskWindows.h"
#include "finder/ui/dlgInput.h"
#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "core/mdlLogin.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "modules/ui/helpers/ModuleRoad.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "params/ParamGlobals.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using shelltest::ShellFixture;

namespace {

// A left click on a node of a tree view, as the user gives it.
void ClickNode(dictionaries::ui::IndexTreeView* view, dictionaries::Node* n) {
  const QRect r = view->visualRect(view->IndexOf(n));
  QVERIFY(r.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

// A click on the tick box of a tree node, where the view draws it.
void ClickNodeBox(dictionaries::ui::IndexTreeView* view, dictionaries::Node* n) {
  const QModelIndex index = view->IndexOf(n);
  QStyleOptionViewItem opt;
  opt.initFrom(view->viewport());
  opt.rect = view->visualRect(index);
  opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
  opt.text = index.data().toString();
  const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
  QVERIFY(box.isValid());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

}  // namespace

// The program on the row's engine at 14 December, Admin logged in.
#define PERM_OPEN_ON_ENGINE(f)                                                \
  QFETCH(int, engine);                                                        \
  if (engine == 1) TV_REQUIRE_PG();                                           \
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0))); \
  testsupport::ScriptedPrompter prompter;                                     \
  ShellFixture f;                                                             \
  QVERIFY(f.start(engine));                                                   \
  QVERIFY(f.loginAs(QStringLiteral("Admin")))

class TestPermWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rightsSavedThroughTheWindow();
  void templateChosenAndGroupsMarkedFromTheMenu();
  void reportFolderTickCarriesToChildrenAndUp();
  void roleTreeClickReloadsTheGrid();
  void failedRightsLoadCannotOverwrite_data() { testsupport::AddEngineRows(); }
  void failedRightsLoadCannotOverwrite();
  void newUserFiledUnderTheChosenGroup_data() { testsupport::AddEngineRows(); }
  void newUserFiledUnderTheChosenGroup();
  void usersGivenPermissionGroupsInTheUserList_data() { testsupport::AddEngineRows(); }
  void usersGivenPermissionGroupsInTheUserList();
  void userAddedWithNoNodeClickedCouldNotLogIn_data() { testsupport::AddEngineRows(); }
  void userAddedWithNoNodeClickedCouldNotLogIn();
  void roleTickGaveNothingButSaidSaved_data() { testsupport::AddEngineRows(); }
  void roleTickGaveNothingButSaidSaved();
};

void TestPermWindow::rightsSavedThroughTheWindow() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  const admin::UserAnswer user = admin::AddUser(app::CurrentSession()->db(), "收银2", "", "", 2);
  QVERIFY(user.ok);
  const int role = ShellFixture::scalar("Select ID From Sys_Roles Where Code='1178'").toInt();
  QVERIFY(ShellFixture::exec("Update Sys_Roles Set PermString='AAASAAAXAAXXXXX' Where ID=?", {role}));
  // A saved lock on another function shows red.
  const int other = ShellFixture::scalar("Select Min(ID) From Sys_Roles Where Code<>'0' And ID<>?", {role}).toInt();
  QVERIFY(ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, 'AXSXXXXXXXXXXXX')",
                             {user.id, other}));

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgPerm&>(d);
    QVERIFY(w.SelectUser(user.id));
    QCOMPARE(w.windowTitle(), QStringLiteral("权限管理[收银2]"));
    const int row = w.RowOfFunction(1178);
    QVERIFY(row > 0);
    QVERIFY(!w.Tick(row, 1));  // no row of its own yet: nothing ticked
    w.SetTick(row, 1, true);
    w.SetTick(row, 7, true);
    w.SetReportTicked(1, true);
    w.SetReportTicked(3, true);
    const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
    QDir().mkpath(dir);
    w.Grid()->scrollToTop();
    QVERIFY(w.grab().save(dir + QStringLiteral("/dlgPerm.png")));
    QVERIFY(w.SavePermission());
    // The select-all row ticks its whole column.
    w.SetTick(0, 2, true);
    QVERIFY(w.Tick(row, 2) && w.Tick(1, 2));
    // Every operation of every row, then the 删除 column cleared: no row keeps
    // its 全选 box ticked (each row's box used to stay ticked).
    w.SetTick(0, 9, true);
    QVERIFY(w.Tick(row, 4) && w.Tick(row, 9) && w.Tick(1, 9));
    w.SetTick(0, 4, false);
    for (int r = 1; r < w.Grid()->rowCount(); ++r) QVERIFY2(!w.Tick(r, 9) && !w.Tick(r, 4), qPrintable(QString::number(r)));
    // One row given 删除 again has every operation: its box is ticked again.
    w.SetTick(row, 4, true);
    QVERIFY(w.Tick(row, 9));
    QVERIFY(!w.Tick(1, 9));
    w.close();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("已经成功保存！")});
  QCOMPARE(ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {user.id, role})
               .toString(),
           QStringLiteral("AXXSXXAXXXXXXXX"));
  // Report 3 ticked its folder (100) as well.
  QCOMPARE(ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?",
                                {user.id, core::gSoftID + 100000})
               .toString(),
           QStringLiteral("|1|3|100|"));
  QCOMPARE(ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {user.id, other})
               .toString()
               .mid(2, 1),
           QStringLiteral("S"));
}

// The user tree's menu chooses a user's permission template in the input
// box and marks the rows with users below them as groups; the report tree
// shows the reports below their folders.
void TestPermWindow::templateChosenAndGroupsMarkedFromTheMenu() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  params::AccountSession& s = *app::CurrentSession();
  const admin::UserAnswer tmpl = admin::AddUser(s.db(), "模板", "", "", 2);
  const admin::UserAnswer taker = admin::AddUser(s.db(), "收银4", "", "", 2);
  QVERIFY(tmpl.ok && taker.ok);
  QVERIFY(admin::SetPermTemplate(s.db(), tmpl.id, true).ok);
  QVERIFY(ShellFixture::exec("Update Sys_Users Set IsGroup=0 Where ID=2"));

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgPerm&>(d);
    auto* reports = w.findChild<QTreeWidget*>(QStringLiteral("treeRpt"));
    QVERIFY(reports && reports->topLevelItemCount() > 0);
    QCOMPARE(reports->topLevelItem(0)->text(0), QStringLiteral("客房报表"));
    QVERIFY(reports->topLevelItem(0)->childCount() > 0);
    QVERIFY(w.SelectUser(taker.id));
    w.RunCommand(14);
    w.RunCommand(9);
    d.close();
  });
  script.on(QStringLiteral("dlgInput"), [&](QDialog& d) {
    auto& box = static_cast<finder::dlgInput&>(d);
    QCOMPARE(box.windowTitle(), QStringLiteral("请选择权限模板"));
    const int i = box.cmbEdit()->findText(QStringLiteral("模板"));
    QVERIFY(i >= 0);
    box.cmbEdit()->setCurrentIndex(i);
    box.cmdOK_Click();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(script.met(), (QStringList{"dlgPerm", "dlgInput"}));
  QCOMPARE(ShellFixture::scalar("Select UserAuthID From Sys_Users Where ID=?", {taker.id}).toInt(), tmpl.id);
  QCOMPARE(ShellFixture::scalar("Select IsGroup From Sys_Users Where ID=2").toInt(), 1);
  QCOMPARE(ShellFixture::scalar("Select IsGroup From Sys_Users Where ID=?", {taker.id}).toInt(), 0);
}

// Ticking a report folder ticks the reports below it (not their children)
// and every folder above it; unticking it unticks the reports below.
void TestPermWindow::reportFolderTickCarriesToChildrenAndUp() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  const admin::UserAnswer user = admin::AddUser(app::CurrentSession()->db(), "收银6", "", "", 2);
  QVERIFY(user.ok);
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgPerm&>(d);
    QVERIFY(w.SelectUser(user.id));
    auto* reports = w.findChild<QTreeWidget*>(QStringLiteral("treeRpt"));
    QVERIFY(reports);
    QTreeWidgetItem* folder = reports->topLevelItem(0);
    QVERIFY(folder && folder->childCount() > 0);
    const auto id = [](QTreeWidgetItem* i) { return i->data(0, Qt::UserRole).toInt(); };
    QTreeWidgetItem* leaf = folder->child(0);
    // A report ticked alone ticks its folder.
    w.SetReportTicked(id(leaf), true);
    QCOMPARE(folder->checkState(0), Qt::Checked);
    // The folder unticked unticks its reports and nothing above.
    w.SetReportTicked(id(folder), false);
    for (int i = 0; i < folder->childCount(); ++i) QCOMPARE(folder->child(i)->checkState(0), Qt::Unchecked);
    // The folder ticked ticks every report below it.
    w.SetReportTicked(id(folder), true);
    for (int i = 0; i < folder->childCount(); ++i) QCOMPARE(folder->child(i)->checkState(0), Qt::Checked);
    QVERIFY(w.SavePermission());
    w.close();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
  const QString saved = ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?",
                                             {user.id, core::gSoftID + 100000})
                            .toString();
  QVERIFY2(saved.count(QLatin1Char('|')) > 2, qPrintable(saved));
}

// The role tree shows the product's functions two levels deep; a click on
// another node reads the grid again (unsaved ticks go), the same node again
// changes nothing.
void TestPermWindow::roleTreeClickReloadsTheGrid() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  const admin::UserAnswer user = admin::AddUser(app::CurrentSession()->db(), "收银5", "", "", 2);
  QVERIFY(user.ok);
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgPerm&>(d);
    auto* roles = w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeRole"));
    auto* users = w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeUser"));
    QVERIFY(roles && users && roles->isVisible());
    dictionaries::IndexTree& rt = roles->tree();
    QCOMPARE(rt.TopNodes().size(), 1);
    dictionaries::Node* top = rt.TopNodes().first();
    QCOMPARE(dictionaries::IndexTree::Text(top), QStringLiteral("洗浴管理系统"));
    const QList<dictionaries::Node*> folders = dictionaries::IndexTree::Children(top);
    QVERIFY(folders.size() >= 2);
    QVERIFY(roles->isExpanded(roles->IndexOf(top)));
    const auto click = ClickNode;
    // A folder below the top opens onto nothing.
    roles->expand(roles->IndexOf(folders.first()));
    QCOMPARE(dictionaries::IndexTree::ChildCount(folders.first()), 0);
    // No user chosen yet: the grid stays empty.
    click(roles, folders.at(1));
    QCOMPARE(w.Grid()->rowCount(), 0);
    click(users, w.UserTree().Find(QString::number(user.id) + QLatin1Char('K')));
    QCOMPARE(w.windowTitle(), QStringLiteral("权限管理[收银5]"));
    const int row = w.RowOfFunction(1178);
    QVERIFY(row > 0);
    QVERIFY(!w.Tick(row, 1));
    w.SetTick(row, 1, true);
    click(roles, folders.at(1));  // the node clicked last: nothing happens
    QVERIFY(w.Tick(row, 1));
    click(roles, folders.first());
    QCOMPARE(w.RowOfFunction(1178), row);
    QVERIFY(!w.Tick(row, 1));  // read again: the unsaved tick is gone
    w.close();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
  QVERIFY(prompter.messageTexts().isEmpty());
}

// Guards failedRightsLoadCannotOverwrite: when a holder's saved rights could
// not be read the window showed every operation unticked, and 保存 then
// wrote "X" over every right the holder had.
void TestPermWindow::failedRightsLoadCannotOverwrite() {
  PERM_OPEN_ON_ENGINE(f);
  const admin::UserAnswer user = admin::AddUser(app::CurrentSession()->db(), "收银5", "", "", 2);
  QVERIFY(user.ok);
  const int role = ShellFixture::scalar("Select ID From Sys_Roles Where Code='1178'").toInt();
  QVERIFY(ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, 'AAAAAAAXAAXXXXX')",
                             {user.id, role}));
  QVERIFY(ShellFixture::exec("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, '|1|3|')",
                             {user.id, core::gSoftID + 100000}));
  const auto rights = [&] {
    QStringList all;
    const QVariant n = ShellFixture::scalar("Select Count(*) From Sys_Permission Where UserID=?", {user.id});
    all << n.toString();
    all << ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?", {user.id, role}).toString();
    all << ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=? And RoleID=?",
                                {user.id, core::gSoftID + 100000})
               .toString();
    return all;
  };
  const QStringList before = rights();
  testsupport::DialogScript script;
  bool refused = false;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgPerm&>(d);
    // The rights table cannot be read while the user is chosen.
    QVERIFY(ShellFixture::exec("Alter Table Sys_Permission Rename To Sys_Permission_Away"));
    QVERIFY(w.SelectUser(user.id));
    QVERIFY(ShellFixture::exec("Alter Table Sys_Permission_Away Rename To Sys_Permission"));
    QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("读取用户权限失败")));
    refused = !w.SavePermission();
    w.close();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
  QVERIFY(refused);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("用户权限没有读取成功，不能保存！请重新选择用户。"));
  QCOMPARE(rights(), before);
}

// A new group from the user tree's menu, then a new user with that group
// chosen, as an administrator clicks them: the user is filed under the
// chosen group (not under 系统管理员), shows there at once and after the
// window is opened again; each new row comes last among its siblings.
void TestPermWindow::newUserFiledUnderTheChosenGroup() {
  PERM_OPEN_ON_ENGINE(f);
  using dictionaries::IndexTree;
  const auto click = ClickNode;
  const auto typeUser = [](const QString& name) {
    return [name](QDialog& d) {
      QVERIFY(testsupport::SetText(d, QStringLiteral("txtUserName"), name));
      QVERIFY(testsupport::SetText(d, QStringLiteral("txtPwdNew"), QStringLiteral("8")));
      QVERIFY(testsupport::SetText(d, QStringLiteral("txtPwdCheck"), QStringLiteral("8")));
      QVERIFY(testsupport::Click(d, QStringLiteral("cmdOk")));
    };
  };
  const auto topTexts = [](IndexTree& t) {
    QStringList texts;
    for (dictionaries::Node* n : t.TopNodes()) texts << IndexTree::Text(n);
    return texts;
  };

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgPerm&>(d);
    auto* users = w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeUser"));
    QVERIFY(users);
    IndexTree& t = w.UserTree();
    dictionaries::Node* admins = t.Find(QStringLiteral("1K"));
    QVERIFY(admins);
    click(users, admins);
    // 增加分组 from the tree's menu: a top-level group, after 系统管理员.
    const QRect at = users->visualRect(users->IndexOf(admins));
    QVERIFY(testsupport::RightClickChoose(users->viewport(), at.center(), QStringLiteral("增加分组")));
    QTRY_COMPARE(topTexts(t), (QStringList{"系统管理员", "收银组"}));
    // The tree is read again after each addition: nodes are found by key.
    const QString groupKey = IndexTree::Key(t.TopNodes().last());
    const auto childrenOfGroup = [&] {
      QStringList texts;
      for (dictionaries::Node* n : IndexTree::Children(t.Find(groupKey))) texts << IndexTree::Text(n);
      return texts;
    };
    // The chosen group, then 增加用户 on the toolbar.
    click(users, t.Find(groupKey));
    QCOMPARE(w.windowTitle(), QStringLiteral("权限管理[收银组]"));
    auto* add = w.findChild<QPushButton*>(QStringLiteral("AddUser"));
    QVERIFY(add && add->isVisible());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(childrenOfGroup(), QStringList{QStringLiteral("收银7")});
    QCOMPARE(IndexTree::Text(t.SelectedItem()), QStringLiteral("收银7"));
    QCOMPARE(w.windowTitle(), QStringLiteral("权限管理[收银7]"));
    // A second user of the group comes after the first.
    click(users, t.Find(groupKey));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(childrenOfGroup(), (QStringList{"收银7", "收银8"}));
    d.close();
  });
  script.on(QStringLiteral("dlgAddUser"), typeUser(QStringLiteral("收银组")));
  script.on(QStringLiteral("dlgAddUser"), typeUser(QStringLiteral("收银7")));
  script.on(QStringLiteral("dlgAddUser"), typeUser(QStringLiteral("收银8")));
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(script.met(), (QStringList{"dlgPerm", "dlgAddUser", "dlgAddUser", "dlgAddUser"}));
  QVERIFY(prompter.messageTexts().isEmpty());

  const int group = ShellFixture::scalar("Select ID From Sys_Users Where Name=?", {"收银组"}).toInt();
  QVERIFY(group > 0);
  QCOMPARE(ShellFixture::scalar("Select ParentID From Sys_Users Where ID=?", {group}).toInt(), 0);
  for (const char* name : {"收银7", "收银8"})
    QCOMPARE(ShellFixture::scalar("Select ParentID From Sys_Users Where Name=?", {QString::fromUtf8(name)}).toInt(),
             group);

  // Opened again, the window shows the users under their group.
  testsupport::DialogScript again;
  again.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
    auto& w = static_cast<admin::ui::dlgPerm&>(d);
    IndexTree& t = w.UserTree();
    QCOMPARE(topTexts(t), (QStringList{"系统管理员", "收银组"}));
    QStringList children;
    for (dictionaries::Node* n : IndexTree::Children(t.Find(QString::number(group) + QLatin1Char('K'))))
      children << IndexTree::Text(n);
    QCOMPARE(children, (QStringList{"收银7", "收银8"}));
    const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
    QDir().mkpath(dir);
    QVERIFY(w.grab().save(dir + QStringLiteral("/dlgPerm-new-group.png")));
    d.close();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(again.met(), QStringList{QStringLiteral("dlgPerm")});
}

// Rights by permission group: 用户设置 opens the list of users, where a user
// is added with code, name, password and group, and moved to another group
// with 修改. The new user can log in; the password is kept only as a hash.
void TestPermWindow::usersGivenPermissionGroupsInTheUserList() {
  PERM_OPEN_ON_ENGINE(f);
  using recordeditor::ui::dlgInputEx;
  // Two permission groups, as the administrator makes them with 增加权限.
  QVERIFY(ShellFixture::exec("Insert Into Sys_PermGroup (ID, ParentID, Code, Name, OrderNo) Values (1, 0, '01', '所有', 1)"));
  QVERIFY(ShellFixture::exec("Insert Into Sys_PermGroup (ID, ParentID, Code, Name, OrderNo) Values (4, 1, '04', '收银组', 1)"));
  QVERIFY(ShellFixture::exec("Insert Into Sys_PermGroup (ID, ParentID, Code, Name, OrderNo) Values (5, 1, '05', '前台组', 2)"));

  const auto namesIn = [](doclist::frmDocument& list) {
    grid::FlexGrid* g = list.GetActiveGrid();
    const int col = g->ColIndex(QStringLiteral("Name"));
    QStringList names;
    for (int r = g->FixedRows(); col >= 0 && r < g->Rows(); ++r) names << g->TextMatrix(r, col);
    return names;
  };
  modroad::EditorAnswers editors;
  // 增加: code, name, the password twice and the group.
  editors.then([](dlgInputEx& e) {
    QVERIFY(modroad::TypeField(e, "Code", "07"));
    QVERIFY(modroad::TypeField(e, "Name", QStringLiteral("收银7")));
    QVERIFY(modroad::TypeField(e, "Pwd", "8"));
    QVERIFY(modroad::TypeField(e, "PwdEx", "8"));
    QVERIFY(modroad::ChooseField(e, "PermID", QStringLiteral("收银组")));
    QVERIFY(modroad::PressOK(e));
  });
  // 修改: the form shows the user's group; another is chosen.
  editors.then([](dlgInputEx& e) {
    QCOMPARE(modroad::FieldText(e, "Name"), QStringLiteral("收银7"));
    QCOMPARE(modroad::FieldText(e, "PermID"), QStringLiteral("收银组"));
    QCOMPARE(modroad::FieldText(e, "Pwd"), QString());
    QVERIFY(modroad::ChooseField(e, "PermID", QStringLiteral("前台组")));
    QVERIFY(modroad::PressOK(e));
  });
  int permWindows = 0;
  bool listShown = false;
  editors.others([&](QDialog& d) {
    if (d.objectName() == QLatin1String("dlgPerm")) {
      ++permWindows;
      auto& w = static_cast<admin::ui::dlgPerm&>(d);
      if (permWindows == 1) {
        // Rights by permission group, from the next opening on.
        QVERIFY(testsupport::Click(d, QStringLiteral("chkUserPermGorup")));
      } else {
        QVERIFY(w.PermGroupMode());
        auto* userSet = w.findChild<QPushButton*>(QStringLiteral("UserSet"));
        QVERIFY(userSet && userSet->isVisible());
        QTest::mouseClick(userSet, Qt::LeftButton);
      }
      d.close();
      return;
    }
    if (d.objectName() != QLatin1String("dlgCustomer")) return;
    listShown = true;
    doclist::frmDocument& list = *static_cast<doclist::dlgCustomer&>(d).List();
    // The users are there as the list opens.
    QVERIFY2(namesIn(list).contains(QStringLiteral("Admin")), qPrintable(namesIn(list).join(',')));
    QVERIFY(modroad::ClickListButton(list, QStringLiteral("Add")));
    QVERIFY2(namesIn(list).contains(QStringLiteral("收银7")), qPrintable(prompter.lastMessage()));
    QVERIFY(modroad::ClickRecord(list, QStringLiteral("收银7"), QStringLiteral("Name")));
    QVERIFY(modroad::ClickListButton(list, QStringLiteral("Edit")));
    d.close();
  });
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
  QCOMPARE(permWindows, 2);
  QVERIFY(listShown);
  QCOMPARE(editors.shown(), 2);
  QVERIFY2(editors.allUsed(), qPrintable(prompter.lastMessage()));

  core::RecordsetPtr rs = app::CurrentSession()->db().OpenRecordset(
      QStringLiteral("Select Code, PermID, ParentID, Pwd From Sys_Users Where Name=?"), {QStringLiteral("收银7")});
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Text(QStringLiteral("Code")), QStringLiteral("07"));
  QCOMPARE(rs->Int(QStringLiteral("PermID")), qint64(5));
  // Filed under the first user group, so it is a user and not a group.
  const qint64 admins = ShellFixture::scalar("Select ParentID From Sys_Users Where Name='Admin'").toLongLong();
  QCOMPARE(rs->Int(QStringLiteral("ParentID")), admins);
  const QString stored = rs->Text(QStringLiteral("Pwd"));
  QVERIFY(!stored.isEmpty() && stored != QLatin1String("8"));
  QVERIFY(core::PasswordHash::Verify(QStringLiteral("8"), stored));
  QCOMPARE(core::mdlLogin::CheckLogin(app::CurrentSession()->db(), QStringLiteral("收银7"), QStringLiteral("8")).outcome,
           core::mdlLogin::CheckResult::Ok);
}

TV_TEST_MAIN(TestPermWindow)
#include "tst_permwindow.moc"

// Guards roleTickGaveNothingButSaidSaved: a tick on a node of the function
// tree gave its functions nothing (the click read the grid again), 保存 said
// "已经成功保存！" and stored every operation refused, the tick was gone when
// the window opened again, and the new cashier was refused even at F4 宾客开单.
void TestPermWindow::roleTickGaveNothingButSaidSaved() {
  // The demo bath house, whose free hand card A010 takes the bill.
  qputenv("TVBATH_DEMO", "1");
  const auto noDemo = qScopeGuard([] { qunsetenv("TVBATH_DEMO"); });
  PERM_OPEN_ON_ENGINE(f);
  // The front-desk board opens at each login, as in the program.
  app::InstallFrontDesk();
  QVERIFY(ShellFixture::addUser(7, QStringLiteral("cashier2"), QStringLiteral("8")));
  // A010 chosen on the board and F4 pressed: the bill window it opened, closed again.
  const auto billAtF4 = [&]() -> int {
    auto* board = qobject_cast<frontdesk::frmHotel*>(
        shell::frmMain::Instance()->GetActiveFormByName(QStringLiteral("frmHotel")));
    if (!board || !roadtest::SelectTile(*board, QStringLiteral("A010"))) return -1;
    if (!roadtest::PressOn(*shell::frmMain::Instance(), Qt::Key_F4)) return -1;
    QPointer<billwindow::ui::dlgOrder> bill = roadtest::OpenBillWindow();
    if (!bill) return 0;
    const int msgID = bill->GetMsgID();
    bill->editor().SetChanged(false);
    bill->close();
    QApplication::processEvents();
    return msgID;
  };
  const auto switchTo = [](const QString& user, const QString& password) {
    ShellFixture::answerLogin(user, password);
    shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
    return params::gUserName == user;
  };

  const int frontDesk = ShellFixture::scalar("Select ID From Sys_Roles Where Code='0' And Name='前台营业'").toInt();
  QVERIFY(frontDesk > 0);
  {
    // The test's answers end before the next login, whose window the road answers.
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
      auto& w = static_cast<admin::ui::dlgPerm&>(d);
      auto* roles = w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeRole"));
      auto* users = w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeUser"));
      QVERIFY(roles && users);
      ClickNode(users, w.UserTree().Find(QStringLiteral("7K")));
      QCOMPARE(w.windowTitle(), QStringLiteral("权限管理[cashier2]"));
      const int open = w.RowOfFunction(1162);
      QVERIFY(open > 0);
      QVERIFY(!w.Tick(open, 1));
      // The node's box, as the administrator scrolls to it and clicks it.
      dictionaries::Node* node = roles->tree().Find(QString::number(frontDesk) + QLatin1Char('K'));
      QVERIFY(node);
      roles->scrollTo(roles->IndexOf(node));
      ClickNodeBox(roles, node);
      QVERIFY(w.RoleTicked(frontDesk));
      for (int position : {1, 2, 3, 4, 7, 9}) QVERIFY2(w.Tick(open, position), qPrintable(QString::number(position)));
      // A function elsewhere in the tree keeps what it had.
      QVERIFY(!w.Tick(w.RowOfFunction(1073), 1));
      QVERIFY(!w.RoleTicked(1));
      auto* save = w.findChild<QPushButton*>(QStringLiteral("Save"));
      QVERIFY(save);
      QTest::mouseClick(save, Qt::LeftButton);
      d.close();
    });
    shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
    QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
    QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("已经成功保存！")});
    QCOMPARE(ShellFixture::scalar("Select PermString From Sys_Permission Where UserID=7 And RoleID=(Select ID From "
                                  "Sys_Roles Where Code='1162')")
                 .toString()
                 .left(7),
             QStringLiteral("AAAAAAA"));

    // Opened again, the node shows its tick; one operation taken away clears it.
    testsupport::DialogScript again;
    again.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
      auto& w = static_cast<admin::ui::dlgPerm&>(d);
      QVERIFY(w.SelectUser(7));
      QVERIFY(w.RoleTicked(frontDesk));
      const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
      QDir().mkpath(dir);
      QVERIFY(w.grab().save(dir + QStringLiteral("/dlgPerm-role-tick.png")));
      w.SetTick(w.RowOfFunction(1162), 4, false);
      QVERIFY(!w.RoleTicked(frontDesk));
      d.close();
    });
    shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
    QCOMPARE(again.met(), QStringList{QStringLiteral("dlgPerm")});
  }

  // The new cashier opens a bill with F4 (the save used to write "X" for
  // every operation of every function, and he was refused).
  QVERIFY(switchTo(QStringLiteral("cashier2"), QStringLiteral("8")));
  QCOMPARE(billAtF4(), 1162);
}

// Guards userAddedWithNoNodeClickedCouldNotLogIn: 增加用户 pressed as the
// window opens, no node clicked, made a row of no group (ParentID 0), which
// the login window did not offer nor the handover's successor list. The
// window opens on the first group, and the user is filed under it.
void TestPermWindow::userAddedWithNoNodeClickedCouldNotLogIn() {
  PERM_OPEN_ON_ENGINE(f);
  {
    // The test's answers end before the login, whose window the road answers.
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgPerm"), [&](QDialog& d) {
      auto* add = d.findChild<QPushButton*>(QStringLiteral("AddUser"));
      QVERIFY(add && add->isVisible());
      QTest::mouseClick(add, Qt::LeftButton);
      d.close();
    });
    script.on(QStringLiteral("dlgAddUser"), [](QDialog& d) {
      QVERIFY(testsupport::SetText(d, QStringLiteral("txtUserName"), QStringLiteral("cashier3")));
      QVERIFY(testsupport::SetText(d, QStringLiteral("txtPwdNew"), QStringLiteral("8")));
      QVERIFY(testsupport::SetText(d, QStringLiteral("txtPwdCheck"), QStringLiteral("8")));
      QVERIFY(testsupport::Click(d, QStringLiteral("cmdOk")));
    });
    shell::frmMain::Instance()->Execute(1073, QStringLiteral("用户设置"));
    QCOMPARE(script.met(), (QStringList{"dlgPerm", "dlgAddUser"}));
    QCOMPARE(ShellFixture::scalar("Select ParentID From Sys_Users Where Name='cashier3'").toInt(),
             ShellFixture::scalar("Select Min(ID) From Sys_Users Where ParentID=0").toInt());
  }

  // He logs in.
  prompter.clear();
  ShellFixture::answerLogin(QStringLiteral("cashier3"), QStringLiteral("8"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QVERIFY2(params::gUserName == QStringLiteral("cashier3"), qPrintable(prompter.messageTexts().join('|')));

  // The handover offers him as one who takes over.
  QStringList successors;
  testsupport::DialogScript handover;
  handover.on(QStringLiteral("dlgHotelJBGL"), [&](QDialog& d) {
    auto* users = d.findChild<QComboBox*>(QStringLiteral("cmbUserID"));
    QVERIFY(users);
    for (int i = 0; i < users->count(); ++i) successors << users->itemText(i);
    d.close();
  });
  shell::frmMain::Instance()->Execute(1172, QStringLiteral("交班管理"));
  QVERIFY2(successors.contains(QStringLiteral("cashier3")), qPrintable(successors.join('|')));

}
