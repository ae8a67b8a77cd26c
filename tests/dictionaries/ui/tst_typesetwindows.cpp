// The type settings and the dictionary editor through the main window's
// commands on the demo bath house: hand-card groups and cards, free codes,
// occupied cards, rights of 1246, and screenshots of both windows.

#include <QDir>
#include <QToolBar>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "grid/ui/FlexGrid.h"
#include "params/Permissions.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

using dictionaries::ui::dlgTypeSet;
using dictionaries::ui::dlgTypeSetEx;

QString artifact(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

QStringList column(const grid::FlexGrid& g, const QString& key) {
  QStringList out;
  const int c = g.ColIndex(key);
  for (int r = g.FixedRows(); r < g.Rows(); ++r) out << g.TextMatrix(r, c);
  return out;
}

int rowOf(const grid::FlexGrid& g, const QString& key, const QString& text) {
  const int c = g.ColIndex(key);
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == text) return r;
  return -1;
}

// Types into a cell through the grid's own editor.
void typeInto(grid::FlexGrid& g, int row, const QString& key, const QString& text) {
  g.setCurrentCell(row, g.ColIndex(key));
  g.EditCell();
  g.setEditText(text);
  g.FinishEditing(true);
}

// Removes operation `oper` of command 1246 from Admin's rights.
void denyTypeSettings(int oper) {
  QString perm = QStringLiteral("AAAAAAAXAAXXXXX");
  perm[oper - 1] = QLatin1Char('X');
  shelltest::ShellFixture::exec("Update Sys_Permission Set PermString = ? Where RoleID In (Select ID From Sys_Roles Where Code = '1246')", {perm});
  params::mdlSystem::InitUserPermAll(0);
}

}  // namespace

class TestTypeSetWindows : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { qputenv("TVBATH_DEMO", "1"); }
  void cleanupTestCase() { qunsetenv("TVBATH_DEMO"); }
  void handCardsByCommand();
  void rightsOfTypeSettings();
  void treeModeDeleteMovesCards();
  void dictionaryEditor();
};

void TestTypeSetWindows::handCardsByCommand() {
  shelltest::ShellFixture fx;
  QVERIFY(fx.start());
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  bool shown = false;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dlgTypeSetEx*>(&d);
    if (!w) return;
    shown = true;
    grid::FlexGrid& groups = *w->grdLeft();
    QCOMPARE(column(groups, "Name"), (QStringList{"男宾", "女宾"}));
    QCOMPARE(w->windowTitle(), QStringLiteral("手牌设置"));
    // The first group's cards.
    groups.setRow(groups.FixedRows());
    groups.setCurrentCell(groups.FixedRows(), groups.ColIndex("Name"));
    grid::FlexGrid& cards = *w->grdPage();
    QVERIFY(cards.Rows() - cards.FixedRows() >= 30);
    QVERIFY(column(cards, "Code").contains("A030"));
    // AddSame after A030: A031.
    const int a030 = rowOf(cards, "Code", "A030");
    cards.setRow(a030);
    w->DetailCommand("AddSame");
    QCOMPARE(cards.TextMatrix(cards.Row(), cards.ColIndex("Code")), QStringLiteral("A031"));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A031'").toInt(), 1);
    // A002 typed on A005: refused, the cell keeps A005.
    const int a005 = rowOf(cards, "Code", "A005");
    typeInto(cards, a005, "Code", "A002");
    QCOMPARE(prompter.lastMessage(), QStringLiteral("编码A002已经存在，请重新输入!"));
    QCOMPARE(cards.TextMatrix(a005, cards.ColIndex("Code")), QStringLiteral("A005"));
    // "可供" writes 0.
    const int a006 = rowOf(cards, "Code", "A006");
    typeInto(cards, a006, "State", "4");
    QCOMPARE(shelltest::ShellFixture::scalar("Select State From YL_SP Where Code = 'A006'").toInt(), 4);
    typeInto(cards, a006, "State", "0");
    QCOMPARE(shelltest::ShellFixture::scalar("Select State From YL_SP Where Code = 'A006'").toInt(), 0);
    // A card with a booking: neither the toolbar nor the pop-up deletes it.
    shelltest::ShellFixture::exec("Update YL_SP Set State = 2 Where Code = 'A003'");
    const int a003 = rowOf(cards, "Code", "A003");
    cards.setRow(a003);
    cards.setCurrentCell(a003, cards.ColIndex("Code"));
    prompter.clear();
    w->DetailCommand("Delete");
    w->PopupCommand(3);
    QCOMPARE(cards.TextMatrix(0, cards.ColIndex("Name")), QStringLiteral("手牌名称"));
    const QString occupied = QStringLiteral("该手牌已处于占用状态，无法删除！");
    QCOMPARE(prompter.messageTexts(), (QStringList{occupied, occupied}));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A003'").toInt(), 1);
    // The group holding it is kept too.
    groups.setRow(groups.FixedRows());
    w->GroupCommand("delete");
    QCOMPARE(prompter.lastMessage(), occupied);
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SPGroup").toInt(), 2);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->grab().save(artifact("typesetex_261.png"));
    d.reject();
  });
  shell::frmMain::Instance()->Execute(1199, QStringLiteral("手牌设置"));
  QVERIFY(shown);
  QVERIFY(QFile::exists(artifact("typesetex_261.png")));
}

void TestTypeSetWindows::rightsOfTypeSettings() {
  shelltest::ShellFixture fx;
  QVERIFY(fx.start());
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  denyTypeSettings(2);
  dlgTypeSetEx w;
  QVERIFY(w.Init(261));
  QVERIFY(w.Load());
  const int groups = shelltest::ShellFixture::scalar("Select Count(*) From YL_SPGroup").toInt();
  const int cards = shelltest::ShellFixture::scalar("Select Count(*) From YL_SP").toInt();
  w.grdLeft()->setRow(w.grdLeft()->FixedRows());
  const QList<QPair<QString, std::function<void()>>> commands{
      {"group add", [&] { w.GroupCommand("add"); }},   {"pop-up 11", [&] { w.PopupCommand(11); }},
      {"Add", [&] { w.DetailCommand("Add"); }},        {"AddSame", [&] { w.DetailCommand("AddSame"); }},
      {"pop-up 1", [&] { w.PopupCommand(1); }}};
  for (const auto& [name, run] : commands) {
    prompter.clear();
    run();
    QVERIFY2(prompter.messageTexts().size() == 1, qPrintable(name + ": " + prompter.messageTexts().join('|')));
    QVERIFY(prompter.lastMessage().contains(QStringLiteral("没有对该操作的权限")));
  }
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SPGroup").toInt(), groups);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP").toInt(), cards);
  // Without operation 1 the window does not open.
  denyTypeSettings(1);
  dlgTypeSetEx closed;
  QVERIFY(closed.Init(261));
  prompter.clear();
  QVERIFY(!closed.Load());
  QCOMPARE(prompter.messageTexts().size(), 1);
}

// Detail rows point to their group by ObjID: they were left under a deleted group.
void TestTypeSetWindows::treeModeDeleteMovesCards() {
  shelltest::ShellFixture fx;
  QVERIFY(fx.start());
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(shelltest::ShellFixture::exec(
      "Insert Into YL_SPGroup (ID, ParentID, Code, Name, OrderNo) Values (90, 1, '09', '贵宾', 3)"));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into YL_SP (ID, Code, Name, ObjID, State) Values (900, 'V001', '贵1', 90, 0)"));
  dlgTypeSetEx w;
  QVERIFY(w.Init(261, nullptr, 1));
  QVERIFY(w.Load());
  auto& tree = w.treeGroup()->tree();
  QVERIFY(tree.Contains("1K"));
  dictionaries::mdlIndex::LoadIndex(tree, *core::gDbAdo, tree.Find("1K"));
  QVERIFY(tree.Contains("90K"));
  tree.SetSelectedItem(tree.Find("90K"));
  prompter.answerMessage(platform::Ok);
  w.GroupCommand("Delete");
  QVERIFY(!tree.Contains("90K"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SPGroup Where ID = 90").toInt(), 0);
  QCOMPARE(shelltest::ShellFixture::scalar("Select ObjID From YL_SP Where ID = 900").toInt(), 0);
  w.resize(640, 400);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.grdPage()->width() > 100);
  w.grab().save(artifact("typesetex_261_tree.png"));
}

void TestTypeSetWindows::dictionaryEditor() {
  shelltest::ShellFixture fx;
  QVERIFY(fx.start());
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  // Grid display of list 51 alone.
  {
    dlgTypeSet w;
    w.Init("51K", core::gDbAdo.get(), "Pub_TypeDetail", false);
    QVERIFY(w.Load());
    QCOMPARE(w.windowTitle(), QStringLiteral("部门"));
    QCOMPARE(column(*w.grdPage(), "Name").value(0), QStringLiteral("前厅部"));
    QVERIFY(w.grdPage()->isVisibleTo(&w));
    w.resize(640, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(!w.treeNavigate()->isVisible());
    w.grab().save(artifact("typeset_grid.png"));
    w.reject();
  }
  // The list used last opens when no key is given.
  {
    dlgTypeSet w;
    w.Init(QString(), core::gDbAdo.get(), "Pub_TypeDetail", true);
    QVERIFY(w.Load());
    QCOMPARE(w.Key(), QStringLiteral("51K"));
  }
  // A tree list shows its values in the tree.
  shelltest::ShellFixture::exec("Update Pub_TypeList Set IsTree = 1 Where ID = 52");
  shelltest::ShellFixture::exec("Update Pub_TypeDetail Set ParentID = 0 Where ObjID = 52");
  {
    dlgTypeSet w;
    w.Init("52K", core::gDbAdo.get(), "Pub_TypeDetail", true);
    w.SetGridShowTree(0);
    QVERIFY(w.Load());
    QCOMPARE(w.GetGridShowTree(), 1);
    QVERIFY(w.treeRight()->isVisibleTo(&w));
    QVERIFY(w.treeRight()->tree().Count() >= 5);
    QVERIFY(w.treeNavigate()->tree().Contains("51K"));
    w.resize(640, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(w.treeRight()->width() > 100);
    w.grab().save(artifact("typeset_tree.png"));
    // Delete in tree display deletes the tree value.
    auto& values = w.treeRight()->tree();
    dictionaries::Node* first = values.TopNodes().value(0);
    QVERIFY(first);
    const qint64 id = dictionaries::IndexTree::NodeID(first);
    values.SetSelectedItem(first);
    prompter.answerMessage(platform::Ok);
    w.WinCmdMsg(3);
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Pub_TypeDetail Where ID = ?", {id}).toInt(), 0);
    // Adding a value needs the record editor, which says it is not there yet.
    values.SetSelectedItem(values.TopNodes().value(0));
    prompter.clear();
    w.WinCmdMsg(10);
    QVERIFY(prompter.lastMessage().contains(QStringLiteral("功能暂不可用")));
  }
  QVERIFY(QFile::exists(artifact("typeset_tree.png")));
  // The first value of an empty tree list belongs to the list.
  shelltest::ShellFixture::exec("Update Pub_TypeList Set IsTree = 1 Where ID = 53");
  shelltest::ShellFixture::exec("Delete From Pub_TypeDetail Where ObjID = 53");
  {
    dlgTypeSet w;
    w.Init("53K", core::gDbAdo.get(), "Pub_TypeDetail", true);
    QVERIFY(w.Load());
    QCOMPARE(w.treeRight()->tree().Count(), 0);
    w.WinCmdMsg(9);
    QCOMPARE(w.treeRight()->tree().Count(), 1);
    QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_TypeDetail Where ObjID = 53").toString(),
             QStringLiteral("所有"));
  }
  // 系统设置 on the main window opens the editor, modeless.
  shell::frmMain::Instance()->Execute(1182, QStringLiteral("系统设置"));
  dlgTypeSet* opened = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgTypeSet*>(top); d && d->isVisible()) opened = d;
  QVERIFY(opened);
  QVERIFY(opened->treeNavigate()->tree().Contains("51K"));
  opened->close();
}

TV_TEST_MAIN(TestTypeSetWindows)
#include "tst_typesetwindows.moc"
