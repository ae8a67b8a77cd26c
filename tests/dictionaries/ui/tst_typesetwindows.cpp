// The type settings and the dictionary editor through the main window's
// commands on the demo bath house: hand-card groups and cards, free codes,
// occupied cards, rights of 1246, and screenshots of both windows.

#include <functional>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "billwindow/ConsumptionDesk.h"
#include "core/DbGlobals.h"
#include "core/db/Recordset.h"
#include "core/db/StatementFault.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/TypeSettings.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "fields/ui/ControlItem.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "fields/ui/ControlItems.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "params/Permissions.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/BooksCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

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

int rows(const grid::FlexGrid& g) { return g.Rows() - g.FixedRows(); }

int rowOf(const grid::FlexGrid& g, const QString& key, const QString& text) {
  return testsupport::RowWithText(g, key, text);
}

// Types into a cell as a user does: double-click, the keys, Enter.
bool typeInto(grid::FlexGrid& g, int row, const QString& key, const QString& text) {
  return testsupport::TypeIntoCell(g, row, g.ColIndex(key), text);
}

// Clicks the button of toolbar `bar` that carries the key.
bool clickTool(QWidget& w, const QString& bar, const QString& key) { return testsupport::ClickToolKey(w, bar, key); }

// Clicks the node of that key as a user does, opening its parents first.
bool clickNode(dictionaries::ui::IndexTreeView& view, const QString& key) {
  dictionaries::Node* node = view.tree().Find(key);
  if (!node) return false;
  const QModelIndex index = view.IndexOf(node);
  view.scrollTo(index);
  const QRect r = view.visualRect(index);
  if (!r.isValid()) return false;
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, r.center());
  QCoreApplication::processEvents();
  return true;
}

// Right-clicks the node and chooses the pop-up entry of that caption.
bool rightClickChoose(dictionaries::ui::IndexTreeView& view, dictionaries::Node* node, const QString& caption) {
  if (!node) return false;
  return testsupport::RightClickChoose(view.viewport(), view.visualRect(view.IndexOf(node)).center(), caption);
}

// Right-clicks the grid's cell (on an empty grid, its blank area) and
// chooses the pop-up entry of that caption.
bool rightClickCellChoose(grid::FlexGrid& g, int row, const QString& key, const QString& caption) {
  QWidget* viewport = g.view()->viewport();
  if (row >= g.Rows()) return testsupport::RightClickChoose(viewport, viewport->rect().center(), caption);
  g.ShowCell(row, g.ColIndex(key));
  QCoreApplication::processEvents();
  const QRect r = g.view()->visualRect(g.model()->IndexOf(row, g.ColIndex(key)));
  return r.isValid() && testsupport::RightClickChoose(viewport, r.center(), caption);
}

// Opens the drop-down of the toolbar button and chooses the entry.
bool chooseToolMenu(QWidget& w, const QString& key, const QString& caption) {
  auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("tbrTop"));
  if (!toolbar) return false;
  for (QAction* a : toolbar->actions())
    if (a->data().toString() == key && a->isVisible() && a->menu())
      for (QAction* item : a->menu()->actions())
        if (item->text() == caption && item->isVisible()) {
          item->trigger();
          QCoreApplication::processEvents();
          return true;
        }
  return false;
}

QStringList visibleTools(QWidget& w) {
  QStringList out;
  if (auto* toolbar = w.findChild<QToolBar*>(QStringLiteral("tbrTop")))
    for (QAction* a : toolbar->actions())
      if (a->isVisible() && !a->data().toString().isEmpty()) out << a->data().toString();
  return out;
}

QStringList texts(const QList<dictionaries::Node*>& nodes) {
  QStringList out;
  for (const dictionaries::Node* n : nodes) out << dictionaries::IndexTree::Text(n);
  return out;
}

// Opens page 18 (工具 → 物资管理) and clicks the icon of that key.
bool clickPageIcon(const QString& key) {
  shell::frmMain::Instance()->Execute(1826, QStringLiteral("物资管理"));
  return testsupport::ClickPageIcon(key, true);
}

dlgTypeSetEx* openTypeSettings() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgTypeSetEx*>(top); d && d->isVisible()) return d;
  return nullptr;
}

QVariant sysScalar(const QString& sql, const QVariantList& params = {}) {
  const auto rs = core::gDbSys->OpenRecordset(sql, params);
  if (!rs || rs->Eof()) return {};
  return rs->Field(0);
}

// Shows a modal window that a handler met, so that it can be clicked.
bool showUp(QDialog& d) {
  d.resize(760, 460);
  d.show();
  return QTest::qWaitForWindowExposed(&d);
}

// Removes operation `oper` of command 1246 from Admin's rights.
void denyTypeSettings(int oper) {
  QString perm = QStringLiteral("AAAAAAAXAAXXXXX");
  perm[oper - 1] = QLatin1Char('X');
  shelltest::ShellFixture::exec("Update Sys_Permission Set PermString = ? Where RoleID In (Select ID From Sys_Roles Where Code = '1246')", {perm});
  params::mdlSystem::InitUserPermAll(0);
}

// 手牌设置 opened by its command and its first group clicked; `typing` is
// given the cards' grid and the row of card A010, then the window closes.
// False when the window did not come.
bool onHandCardA010(const std::function<void(grid::FlexGrid& cards, int a010)>& typing) {
  bool shown = false;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dlgTypeSetEx*>(&d);
    if (!w) return;
    shown = true;
    [&] {
      QVERIFY(showUp(d));
      grid::FlexGrid& groups = *w->grdLeft();
      QVERIFY(testsupport::ClickCell(groups, groups.FixedRows(), groups.ColIndex("Name")));
      grid::FlexGrid& cards = *w->grdPage();
      const int a010 = rowOf(cards, "Code", "A010");
      QVERIFY(a010 >= cards.FixedRows());
      typing(cards, a010);
    }();
    d.reject();
  });
  shell::frmMain::Instance()->Execute(1199, QStringLiteral("手牌设置"));
  return shown;
}

// Another workstation takes the card: 宾客开单 of it saved on a connection
// and session of its own. Empty when the bill is open, else why not.
QString openAtAnotherDesk(const QString& card) {
  const auto connection = std::make_shared<core::DbTool>();
  const core::DbTool& like = *core::gDbAdo;
  connection->SetDbType(like.DbType());
  connection->SetFileName(like.FileName());
  connection->SetDBName(like.DBName());
  connection->SetUserName(like.UserName());
  connection->SetPassword(like.Password());
  if (!connection->Open()) return QStringLiteral("open: ") + connection->LastError();
  const params::AccountSessionPtr program = app::CurrentSession();
  if (!program) return QStringLiteral("no session");
  params::AccountSession desk(connection, {program->user(), program->params(), program->softID(), {}});
  const rooms::HotelPtr tile = frontdesk::LoadTileRecord(desk, frontdesk::kOwnPage, card);
  if (!tile) return QStringLiteral("no tile ") + card;
  billwindow::desk::DeskBill bill;
  if (!billwindow::desk::PrepareDeskBill(desk, *core::gDbSys, frontdesk::OrderTypeOf(1162, frontdesk::kOwnPage), 1162,
                                         *tile, bill))
    return QStringLiteral("prepare: ") + connection->LastError();
  if (!billwindow::desk::SaveOrderEx(desk, bill, {})) return QStringLiteral("save: ") + connection->LastError();
  return {};
}

}  // namespace

class TestTypeSetWindows : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { qputenv("TVBATH_DEMO", "1"); }
  void cleanupTestCase() { qunsetenv("TVBATH_DEMO"); }
  void handCardsByCommand_data() { testsupport::AddEngineRows(); }
  void handCardsByCommand();
  void rightsOfTypeSettings();
  void treeModeDeleteMovesCards();
  void dictionaryEditor();
  void guestRoomsByToolbar_data() { testsupport::AddEngineRows(); }
  void guestRoomsByToolbar();
  void dictionaryValueAddedAndTyped_data() { testsupport::AddEngineRows(); }
  void dictionaryValueAddedAndTyped();
  void keeperCheckCoversEverySelectedRow();
  void payrollSetsFromThePage();
  void typeSettingsFromThePage_data() { testsupport::AddEngineRows(); }
  void typeSettingsFromThePage();
  void handCardTypingAsksTheEditRightAndKeepsTheBoardsStates_data();
  void handCardTypingAsksTheEditRightAndKeepsTheBoardsStates();
  void cardTakenAtTheDeskBeforeTheWriteKeepsItsCodeAndState_data();
  void cardTakenAtTheDeskBeforeTheWriteKeepsItsCodeAndState();
};

void TestTypeSetWindows::handCardsByCommand() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  const QString shot = engine == 1 ? QStringLiteral("pg-typesetex_261.png") : QStringLiteral("typesetex_261.png");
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
    QVERIFY(showUp(d));
    // The first group's cards.
    QVERIFY(testsupport::ClickCell(groups, groups.FixedRows(), groups.ColIndex("Name")));
    grid::FlexGrid& cards = *w->grdPage();
    QVERIFY(cards.Rows() - cards.FixedRows() >= 30);
    QVERIFY(column(cards, "Code").contains("A030"));
    // AddSame after A030: A031.
    const int a030 = rowOf(cards, "Code", "A030");
    QVERIFY(testsupport::ClickCell(cards, a030, cards.ColIndex("Name")));
    QVERIFY(clickTool(*w, "tbrTop", "AddSame"));
    QCOMPARE(cards.TextMatrix(cards.Row(), cards.ColIndex("Code")), QStringLiteral("A031"));
    // Written when the user confirms it.
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A031'").toInt(), 0);
    QWidget* editor = testsupport::CurrentEditor(cards);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A031'").toInt(), 1);
    // A name typed into a card's row is stored.
    const int a004 = rowOf(cards, "Code", "A004");
    QVERIFY(typeInto(cards, a004, "Name", QStringLiteral("贵宾4号")));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Name From YL_SP Where Code = 'A004'").toString(),
             QStringLiteral("贵宾4号"));
    QCOMPARE(cards.TextMatrix(a004, cards.ColIndex("Name")), QStringLiteral("贵宾4号"));
    // The ID column takes no typing.
    QVERIFY(!testsupport::OpenCellEditor(cards, a004, cards.ColIndex("ID")));
    // A002 typed on A005: refused, the cell keeps A005.
    const int a005 = rowOf(cards, "Code", "A005");
    typeInto(cards, a005, "Code", "A002");
    QCOMPARE(prompter.lastMessage(), QStringLiteral("编码A002已经存在，请重新输入!"));
    QCOMPARE(cards.TextMatrix(a005, cards.ColIndex("Code")), QStringLiteral("A005"));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A005'").toInt(), 1);
    // "维修" writes 4, "可供" 0.
    const int a006 = rowOf(cards, "Code", "A006");
    QVERIFY(typeInto(cards, a006, "State", QStringLiteral("维修")));
    QCOMPARE(shelltest::ShellFixture::scalar("Select State From YL_SP Where Code = 'A006'").toInt(), 4);
    QVERIFY(typeInto(cards, a006, "State", QStringLiteral("可供")));
    QCOMPARE(shelltest::ShellFixture::scalar("Select State From YL_SP Where Code = 'A006'").toInt(), 0);
    // A card with a booking: neither the toolbar nor the pop-up deletes it.
    shelltest::ShellFixture::exec("Update YL_SP Set State = 2 Where Code = 'A003'");
    const int a003 = rowOf(cards, "Code", "A003");
    QVERIFY(testsupport::ClickCell(cards, a003, cards.ColIndex("Code")));
    prompter.clear();
    QVERIFY(clickTool(*w, "tbrTop", "Delete"));
    QVERIFY(rightClickCellChoose(cards, a003, "Code", QStringLiteral("删除")));
    QCOMPARE(cards.TextMatrix(0, cards.ColIndex("Name")), QStringLiteral("手牌名称"));
    const QString occupied = QStringLiteral("该手牌已处于占用状态，无法删除！");
    QCOMPARE(prompter.messageTexts(), (QStringList{occupied, occupied}));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A003'").toInt(), 1);
    // The group holding it is kept too.
    groups.setRow(groups.FixedRows());
    w->GroupCommand("delete");
    QCOMPARE(prompter.lastMessage(), occupied);
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SPGroup").toInt(), 2);
    w->grab().save(artifact(shot));
    d.reject();
  });
  shell::frmMain::Instance()->Execute(1199, QStringLiteral("手牌设置"));
  QVERIFY(shown);
  QVERIFY(QFile::exists(artifact(shot)));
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
  QVERIFY(showUp(w));
  grid::FlexGrid& left = *w.grdLeft();
  grid::FlexGrid& page = *w.grdPage();
  QVERIFY(testsupport::ClickCell(left, left.FixedRows(), left.ColIndex("Name")));
  QVERIFY(page.Rows() > page.FixedRows());
  // Every way in to a new group or card: the two toolbars and both grids' pop-ups.
  const QList<QPair<QString, std::function<bool()>>> commands{
      {"group 增加", [&] { return clickTool(w, "tbrGroup", "Add"); }},
      {"group pop-up 增加", [&] { return rightClickCellChoose(left, left.FixedRows(), "Name", QStringLiteral("增加")); }},
      {"增加", [&] { return clickTool(w, "tbrTop", "Add"); }},
      {"类似", [&] { return clickTool(w, "tbrTop", "AddSame"); }},
      {"pop-up 增加", [&] { return rightClickCellChoose(page, page.FixedRows(), "Name", QStringLiteral("增加")); }}};
  for (const auto& [name, run] : commands) {
    prompter.clear();
    QVERIFY2(run(), qPrintable(name));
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
  // The shipped tree list 4031 工程类别, reached as a user does: 系统设置 on
  // the main window, its node in the navigation tree.
  shell::frmMain::Instance()->Execute(1182, QStringLiteral("系统设置"));
  dlgTypeSet* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgTypeSet*>(top); d && d->isVisible()) w = d;
  QVERIFY(w);
  w->resize(760, 460);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QVERIFY(clickNode(*w->treeNavigate(), "4031K"));
  QCOMPARE(w->Key(), QStringLiteral("4031K"));
  QCOMPARE(w->GetGridShowTree(), 1);
  QVERIFY(w->treeRight()->isVisible());
  QVERIFY(!w->grdPage()->isVisible());
  QCOMPARE(visibleTools(*w), (QStringList{"Add", "Edit", "Delete", "Import", "Left", "Right", "Up", "Down", "Exit"}));
  auto& values = w->treeRight()->tree();
  QCOMPARE(texts(values.TopNodes()), (QStringList{"土建", "安装", "装修"}));
  w->grab().save(artifact("typeset_tree.png"));
  {
    // 删除 on the value's pop-up deletes the value after the question.
    const qint64 id = dictionaries::IndexTree::NodeID(values.TopNodes().value(2));
    QVERIFY(clickNode(*w->treeRight(), QString::number(id) + QLatin1Char('K')));
    prompter.answerMessage(platform::Ok);
    QVERIFY(rightClickChoose(*w->treeRight(), values.TopNodes().value(2), QStringLiteral("删除")));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Pub_TypeDetail Where ID = ?", {id}).toInt(), 0);
    QCOMPARE(texts(values.TopNodes()), (QStringList{"土建", "安装"}));
  }
  // 增加下级 under 土建 from the pop-up: the record editor takes code and name.
  dictionaries::Node* parent = values.TopNodes().value(0);
  const qint64 parentId = dictionaries::IndexTree::NodeID(parent);
  auto addChild = [&](const QString& code, const QString& name, const std::function<bool()>& road) -> QVariant {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInputEx"), [&](QDialog& d) {
      auto& editor = static_cast<recordeditor::ui::dlgInputEx&>(d);
      editor.Items().GetItem(QStringLiteral("Code"))->SetText(code);
      editor.Items().GetItem(QStringLiteral("Name"))->SetText(name);
      QVERIFY(testsupport::Click(d, QStringLiteral("OK")));
    });
    prompter.clear();
    if (!road()) return {};
    if (!prompter.asked().isEmpty() || script.met() != QStringList{QStringLiteral("dlgInputEx")}) return {};
    return shelltest::ShellFixture::scalar("Select ID From Pub_TypeDetail Where Name = ?", {name});
  };
  QVERIFY(clickNode(*w->treeRight(), dictionaries::IndexTree::Key(parent)));
  const QVariant added = addChild(QStringLiteral("0101"), QStringLiteral("基础工程"),
                                  [&] { return rightClickChoose(*w->treeRight(), parent, QStringLiteral("增加下级")); });
  QVERIFY(added.isValid());
  QCOMPARE(shelltest::ShellFixture::scalar("Select ParentID From Pub_TypeDetail Where ID = ?", {added}).toLongLong(),
           parentId);
  QCOMPARE(shelltest::ShellFixture::scalar("Select ObjID From Pub_TypeDetail Where ID = ?", {added}).toInt(), 4031);
  dictionaries::Node* child = values.Find(QString::number(added.toLongLong()) + QLatin1Char('K'));
  QVERIFY(child);
  QCOMPARE(dictionaries::IndexTree::Text(child), QStringLiteral("0101|基础工程"));
  QCOMPARE(dictionaries::IndexTree::Parent(child), parent);
  // The toolbar's 增加 drop-down, 增加下级: a second child.
  QVERIFY(clickNode(*w->treeRight(), dictionaries::IndexTree::Key(parent)));
  const QVariant second = addChild(QStringLiteral("0102"), QStringLiteral("主体工程"),
                                   [&] { return chooseToolMenu(*w, "Add", QStringLiteral("增加下级")); });
  QVERIFY(second.isValid());
  QCOMPARE(shelltest::ShellFixture::scalar("Select ParentID From Pub_TypeDetail Where ID = ?", {second}).toLongLong(),
           parentId);
  // 向左 takes it out after its parent, 向右 back under the value before it.
  QVERIFY(clickNode(*w->treeRight(), dictionaries::IndexTree::Key(child)));
  QVERIFY(clickTool(*w, "tbrTop", "Left"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select ParentID From Pub_TypeDetail Where ID = ?", {added}).toLongLong(), 0);
  child = values.Find(QString::number(added.toLongLong()) + QLatin1Char('K'));
  QVERIFY(child && !dictionaries::IndexTree::Parent(child));
  QCOMPARE(values.PreviousSibling(child), parent);
  QVERIFY(clickTool(*w, "tbrTop", "Right"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select ParentID From Pub_TypeDetail Where ID = ?", {added}).toLongLong(),
           parentId);
  // The flat list beside it still opens in the grid.
  QVERIFY(clickNode(*w->treeNavigate(), "4030K"));
  QCOMPARE(w->GetGridShowTree(), 0);
  QVERIFY(w->grdPage()->isVisible());
  QVERIFY(!w->treeRight()->isVisible());
  // The first value of an empty tree list belongs to the list.
  shelltest::ShellFixture::exec("Delete From Pub_TypeDetail Where ObjID = 4031");
  QVERIFY(clickNode(*w->treeNavigate(), "4031K"));
  QCOMPARE(w->treeRight()->tree().Count(), 0);
  QVERIFY(clickTool(*w, "tbrTop", "Add"));
  QCOMPARE(w->treeRight()->tree().Count(), 1);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_TypeDetail Where ObjID = 4031").toString(),
           QStringLiteral("所有"));
  w->close();
  QVERIFY(QFile::exists(artifact("typeset_tree.png")));
}

// 客房设置 on the main toolbar: a guest room added, named, priced and
// deleted through the window; 包房设置 opens the leisure rooms; rooms that
// share a code are told when the window closes.
void TestTypeSetWindows::guestRoomsByToolbar() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  const QString shot = engine == 1 ? QStringLiteral("pg-typesetex_31.png") : QStringLiteral("typesetex_31.png");
  bool shown = false;
  qint64 added = 0;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* w = qobject_cast<dlgTypeSetEx*>(&d);
    if (!w) return;
    shown = true;
    QCOMPARE(w->Definition().id, 31);
    QCOMPARE(w->windowTitle(), QStringLiteral("客房设置"));
    QVERIFY(showUp(d));
    grid::FlexGrid& groups = *w->grdLeft();
    QVERIFY(groups.Rows() > groups.FixedRows());
    // A group's name is typed in its row.
    QVERIFY(typeInto(groups, groups.FixedRows() + 1, "Name", QStringLiteral("豪华套间")));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Hotel_Group Where ID = 2").toString(),
             QStringLiteral("豪华套间"));
    QVERIFY(testsupport::ClickCell(groups, groups.FixedRows(), groups.ColIndex("Name")));
    grid::FlexGrid& rooms = *w->grdPage();
    const int before = rooms.Rows();
    QVERIFY(clickTool(d, "tbrTop", "Add"));
    QCOMPARE(rooms.Rows(), before + 1);
    const int row = rooms.Row();
    QVERIFY(rooms.TextMatrix(row, rooms.ColIndex("ID")).isEmpty());
    QVERIFY(typeInto(rooms, row, "Code", QStringLiteral("888")));
    added = rooms.TextMatrix(row, rooms.ColIndex("ID")).toLongLong();
    QVERIFY(added > 0);
    QVERIFY(typeInto(rooms, row, "Name", QStringLiteral("总统套房")));
    QVERIFY(typeInto(rooms, row, "PriceDay", QStringLiteral("688")));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Hotel Where ID = ?", {added}).toString(),
             QStringLiteral("总统套房"));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Code From Hotel Where ID = ?", {added}).toString(),
             QStringLiteral("888"));
    QCOMPARE(shelltest::ShellFixture::scalar("Select PriceDay From Hotel Where ID = ?", {added}).toDouble(), 688.0);
    w->grab().save(artifact(shot));
    // Deleted after the question.
    QVERIFY(testsupport::ClickCell(rooms, row, rooms.ColIndex("Name")));
    prompter.answerMessage(platform::Yes);
    QVERIFY(clickTool(d, "tbrTop", "Delete"));
    QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Hotel Where ID = ?", {added}).toInt(), 0);
    QCOMPARE(rows(rooms), before - rooms.FixedRows());
    // Two rooms sharing a code (an account set from before the unique
    // index), told when the window closes.
    QVERIFY(shelltest::ShellFixture::exec("Drop Index ix_Hotel_Code"));
    QVERIFY(shelltest::ShellFixture::exec("Update Hotel Set Code = '201' Where Code = '202'"));
    d.reject();
  });
  prompter.clear();
  shell::frmMain::Instance()->Execute(1176, QStringLiteral("客房设置"));
  QVERIFY(shown);
  QVERIFY(added > 0);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("以下房间号出现相同情况，请及时修改，否则无法保证计算结果正确！   201"));
  QVERIFY(QFile::exists(artifact(shot)));
  // 包房设置: the leisure rooms.
  int leisure = 0;
  core::Modal::ScopedHandler second([&](QDialog& d) {
    if (auto* w = qobject_cast<dlgTypeSetEx*>(&d)) leisure = w->Definition().id;
    d.reject();
  });
  shell::frmMain::Instance()->Execute(1176, QStringLiteral("包房设置"));
  QCOMPARE(leisure, 264);
}

// A value added to a flat list and typed: its name, and the pinyin initials.
void TestTypeSetWindows::dictionaryValueAddedAndTyped() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  // 类别维护 on the toolbar opens the editor, modeless, on the list used last.
  core::mdlReg::WriteAppSetting(dlgTypeSet::kLastListSetting, QStringLiteral("51K"));
  shell::frmMain::Instance()->Execute(1174, QStringLiteral("类别维护"));
  dlgTypeSet* w = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dlgTypeSet*>(top); d && d->isVisible()) w = d;
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QCOMPARE(w->Key(), QStringLiteral("51K"));
  grid::FlexGrid& g = *w->grdPage();
  const int before = g.Rows();
  QVERIFY(clickTool(*w, "tbrTop", "Add"));
  QCOMPARE(g.Rows(), before + 1);
  const int row = g.Row();
  const qint64 id = g.TextMatrix(row, g.ColIndex("ID")).toLongLong();
  QVERIFY(typeInto(g, row, "Name", QStringLiteral("保安部")));
  QVERIFY(typeInto(g, row, "Code", QStringLiteral("08")));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_TypeDetail Where ID = ?", {id}).toString(),
           QStringLiteral("保安部"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select ObjID From Pub_TypeDetail Where ID = ?", {id}).toInt(), 51);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Code From Pub_TypeDetail Where ID = ?", {id}).toString(),
           QStringLiteral("08"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select SName From Pub_TypeDetail Where ID = ?", {id}).toString(),
           QStringLiteral("BAB"));
  QCOMPARE(g.TextMatrix(row, g.ColIndex("SName")), QStringLiteral("BAB"));
  // System rows keep their flag.
  QVERIFY(!testsupport::OpenCellEditor(g, row, g.ColIndex("IsSys")));
  w->grab().save(artifact(engine == 1 ? QStringLiteral("pg-typeset_51.png") : QStringLiteral("typeset_51.png")));
  // 导入 opens the import window for the list's values.
  QVERIFY(clickTool(*w, "tbrTop", "Import"));
  QWidget* import = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("dlgImpData") && top->isVisible()) import = top;
  QVERIFY2(import, qPrintable(prompter.lastMessage()));
  import->close();
  w->close();
  // The warehouses' list: 用户仓库权限设置 opens the permission window on them.
  dlgTypeSet ck;
  ck.Init("54K", core::gDbAdo.get(), "Pub_TypeDetail", false);
  QVERIFY(ck.Load());
  QCOMPARE(ck.Table(), QStringLiteral("JXC_CK"));
  QVERIFY(showUp(ck));
  grid::FlexGrid& stores = *ck.grdPage();
  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgPerm"), [](QDialog& d) { d.reject(); });
  QVERIFY(rightClickCellChoose(stores, stores.FixedRows(), "Name", QStringLiteral("用户仓库权限设置")));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgPerm")});
}

// The keeper check of list 86 looked at the current row only: a keeper of
// assets among the other selected rows was deleted.
void TestTypeSetWindows::keeperCheckCoversEverySelectedRow() {
  shelltest::ShellFixture fx;
  QVERIFY(fx.start());
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(shelltest::ShellFixture::exec(
      "Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, TblName, GridType, IsTree) "
      "Values (86, 0, 90, 'BGMan', '保管员', '', 12, 0)"));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into Pub_TypeDetail (ObjID, ID, Code, Name, OrderNo) Values "
                                        "(86, 8601, '1', '张三', 1), (86, 8602, '2', '李四', 2)"));
  QVERIFY(shelltest::ShellFixture::exec("Insert Into EquipMent (ID, Code, Name, BGMan) Values (1, 'E1', '水泵', '李四')"));
  dlgTypeSet w;
  w.Init("86K", core::gDbAdo.get(), "Pub_TypeDetail", false);
  QVERIFY(w.Load());
  w.resize(640, 400);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  grid::FlexGrid& g = *w.grdPage();
  QCOMPARE(column(g, "Name"), (QStringList{"张三", "李四"}));
  // 张三 current, 李四 taken along by Shift+Down.
  QVERIFY(testsupport::ClickCell(g, g.FixedRows(), g.ColIndex("Name")));
  testsupport::PressGridKey(g, Qt::Key_Down, Qt::ShiftModifier);
  QCOMPARE(g.SelectedRows(), 2);
  prompter.answerMessage(platform::Yes);
  QVERIFY(clickTool(w, "tbrTop", "Delete"));
  QCOMPARE(prompter.messageTexts().first(),
           QStringLiteral("保管员【李四】还有在保管的资产，请先把该保管员名下的资产转移给别人保管，再删除该保管员"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From Pub_TypeDetail Where ObjID = 86").toInt(), 2);
}

// 工资帐套设置 on the module page: the payroll sets and their items, rebuilt
// from the payroll columns by the pop-up's 自动填充数据; the items every set
// needs cannot be deleted.
void TestTypeSetWindows::payrollSetsFromThePage() {
  shelltest::ShellFixture fx;
  QVERIFY(fx.start());
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(clickPageIcon(QStringLiteral("1303K")));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  dlgTypeSetEx* w = openTypeSettings();
  QVERIFY(w);
  QCOMPARE(w->windowTitle(), QStringLiteral("工资帐套设置"));
  QVERIFY(QTest::qWaitForWindowExposed(w));
  grid::FlexGrid& sets = *w->grdLeft();
  QCOMPARE(column(sets, "Name"), QStringList{QStringLiteral("月薪帐套")});
  QVERIFY(testsupport::ClickCell(sets, sets.FixedRows(), sets.ColIndex("Name")));
  QCOMPARE(w->GroupID(), 1);
  prompter.answerMessage(platform::Ok);
  QVERIFY(rightClickCellChoose(*w->grdPage(), w->grdPage()->FixedRows(), "Name", QStringLiteral("自动填充数据")));
  QCOMPARE(prompter.messageTexts().first(),
           QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From GZ_ZTDetail Where ObjID = 1").toInt(), 20);
  QCOMPARE(shelltest::ShellFixture::scalar("Select Format From GZ_ZTDetail Where ObjID = 1 And Code = 'SJ'").toString(),
           QStringLiteral("0.00"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Alignment From GZ_ZTDetail Where ObjID = 1 And Code = 'EmpMan'").toInt(),
           1);
  grid::FlexGrid& items = *w->grdPage();
  QCOMPARE(rows(items), 20);
  const int sj = rowOf(items, "Code", "SJ");
  QVERIFY(testsupport::ClickCell(items, sj, items.ColIndex("Name")));
  prompter.clear();
  QVERIFY(clickTool(*w, "tbrTop", "Delete"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("字段[SJ]实发工资不能删除！\n如果不想显示，可以取消显示钩钩!"));
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From GZ_ZTDetail Where ObjID = 1").toInt(), 20);
  w->grab().save(artifact(QStringLiteral("typesetex_21.png")));
  w->close();
}

// 类别设置 and 报表模板 on the module page: the value lists of the account
// set in grid mode, the report groups of the system database in tree mode.
void TestTypeSetWindows::typeSettingsFromThePage() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  {
    QVERIFY(clickPageIcon(QStringLiteral("1355K")));
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    dlgTypeSetEx* w = openTypeSettings();
    QVERIFY(w);
    QCOMPARE(w->Definition().id, 27);
    QCOMPARE(w->windowTitle(), QStringLiteral("类别设置"));
    QCOMPARE(w->ShowType(), 0);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    grid::FlexGrid& lists = *w->grdLeft();
    const int department = rowOf(lists, "Name", QStringLiteral("部门"));
    QVERIFY(department > 0);
    QVERIFY(testsupport::ClickCell(lists, department, lists.ColIndex("Name")));
    QCOMPARE(w->GroupID(), 51);
    grid::FlexGrid& values = *w->grdPage();
    QVERIFY(column(values, "Name").contains(QStringLiteral("前厅部")));
    const int before = values.Rows();
    QVERIFY(clickTool(*w, "tbrTop", "Add"));
    QCOMPARE(values.Rows(), before + 1);
    const int row = values.Row();
    QVERIFY(typeInto(values, row, "Name", QStringLiteral("保安部")));
    const qint64 id = values.TextMatrix(row, values.ColIndex("ID")).toLongLong();
    QCOMPARE(shelltest::ShellFixture::scalar("Select ObjID From Pub_TypeDetail Where ID = ?", {id}).toInt(), 51);
    QCOMPARE(shelltest::ShellFixture::scalar("Select Name From Pub_TypeDetail Where ID = ?", {id}).toString(),
             QStringLiteral("保安部"));
    w->grab().save(artifact(engine == 1 ? QStringLiteral("pg-typesetex_27.png") : QStringLiteral("typesetex_27.png")));
    w->close();
  }
  {
    QVERIFY(clickPageIcon(QStringLiteral("1357K")));
    dlgTypeSetEx* w = openTypeSettings();
    QVERIFY(w);
    QCOMPARE(w->Definition().id, 30);
    QCOMPARE(w->windowTitle(), QStringLiteral("报表模板"));
    QVERIFY(w->ShowType() != 0);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(w->treeGroup()->isVisible());
    QVERIFY(!w->grdLeft()->isVisible());
    auto& groups = w->treeGroup()->tree();
    QVERIFY(groups.Contains("300K"));
    // A group under 库存报表, by 下级 and the code-and-name prompt: a row of
    // the system database, not of the account set.
    QVERIFY(clickNode(*w->treeGroup(), "300K"));
    QCOMPARE(w->GroupID(), 300);
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInputDB"), [](QDialog& d) {
      testsupport::SetText(d, "txtCode", QStringLiteral("09"));
      testsupport::SetText(d, "txtName", QStringLiteral("吧台盘点"));
      testsupport::Click(d, "cmdOK");
    });
    QVERIFY(clickTool(*w, "tbrGroup", "GroupAddChild"));
    QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInputDB")});
    const QVariant added = sysScalar(QStringLiteral("Select ID From AnlyList Where Name = ?"), {QStringLiteral("吧台盘点")});
    QVERIFY(added.isValid());
    QCOMPARE(sysScalar(QStringLiteral("Select ParentID From AnlyList Where ID = ?"), {added}).toInt(), 300);
    QVERIFY(groups.Contains(QString::number(added.toLongLong()) + QLatin1Char('K')));
    // A template row of the new group, in the detail grid beside the tree.
    QVERIFY(clickNode(*w->treeGroup(), QString::number(added.toLongLong()) + QLatin1Char('K')));
    QCOMPARE(w->GroupID(), added.toLongLong());
    grid::FlexGrid& files = *w->grdPage();
    QVERIFY(files.isVisible());
    QVERIFY(clickTool(*w, "tbrTop", "Add"));
    QCOMPARE(rows(files), 1);
    QCOMPARE(sysScalar(QStringLiteral("Select Count(*) From AnlyDftRptFile Where ObjID = ?"), {added}).toInt(), 0);
    QWidget* editor = testsupport::CurrentEditor(files);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(sysScalar(QStringLiteral("Select Count(*) From AnlyDftRptFile Where ObjID = ?"), {added}).toInt(), 1);
    w->grab().save(artifact(engine == 1 ? QStringLiteral("pg-typesetex_30.png") : QStringLiteral("typesetex_30.png")));
    w->close();
  }
}

// 手牌设置 took typing without the edit right (A010's 全天价 58 → 1, no
// message); 开单 or 预订 chosen in a free card's 状态 was stored with no bill
// or booking behind it, and nothing freed the card afterwards.
void TestTypeSetWindows::handCardTypingAsksTheEditRightAndKeepsTheBoardsStates_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("denied");  // operation 3 (修改) of 1246 taken away
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("message");  // empty: none
  // The denial names the user: filled in as the case runs.
  const QString denial = QStringLiteral("<denied>");
  const QString board = dictionaries::BoardStateMessage();
  for (int engine : {0, 1}) {
    const QString e = engine ? QStringLiteral("/pg") : QStringLiteral("/sqlite");
    QTest::newRow(qPrintable("全天价 without the edit right" + e)) << engine << true << "PriceDay" << "1" << "58" << denial;
    QTest::newRow(qPrintable("状态 without the edit right" + e)) << engine << true << "State" << "维修" << "0" << denial;
    QTest::newRow(qPrintable("开单 on a free card" + e)) << engine << false << "State" << "开单" << "0" << board;
    QTest::newRow(qPrintable("预订 on a free card" + e)) << engine << false << "State" << "预订" << "0" << board;
    QTest::newRow(qPrintable("整理清洁 on a free card" + e)) << engine << false << "State" << "整理清洁" << "3" << QString();
    QTest::newRow(qPrintable("全天价 with the edit right" + e)) << engine << false << "PriceDay" << "60" << "60" << QString();
  }
}

void TestTypeSetWindows::handCardTypingAsksTheEditRightAndKeepsTheBoardsStates() {
  QFETCH(int, engine);
  QFETCH(bool, denied);
  QFETCH(QString, key);
  QFETCH(QString, typed);
  QFETCH(QString, stored);
  QFETCH(QString, message);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  if (denied) denyTypeSettings(3);
  if (message == QLatin1String("<denied>")) message = params::mdlSystem::OperDeniedMessage();
  const QString read = QStringLiteral("Select %1 From YL_SP Where Code = 'A010'").arg(key);
  QCOMPARE(shelltest::ShellFixture::scalar("Select State From YL_SP Where Code = 'A010'").toInt(), 0);
  QCOMPARE(shelltest::ShellFixture::scalar("Select PriceDay From YL_SP Where Code = 'A010'").toDouble(), 58.0);
  testsupport::ScriptedPrompter prompter;
  const bool shown = onHandCardA010([&](grid::FlexGrid& cards, int a010) {
    const QString before = cards.TextMatrix(a010, cards.ColIndex(key));
    prompter.clear();
    typeInto(cards, a010, key, typed);
    if (message.isEmpty()) {
      QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
    } else {
      QCOMPARE(prompter.messageTexts(), QStringList{message});
      // The cell keeps what the card has.
      QCOMPARE(cards.TextMatrix(a010, cards.ColIndex(key)), before);
    }
  });
  QVERIFY(shown);
  QCOMPARE(QString::number(shelltest::ShellFixture::scalar(read).toDouble()), stored);
  // No card is open or booked without its bill or booking.
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

// A card the desk opened a bill on after 手牌设置 had found it free, just
// before the window wrote the typed cell, was given the typed state (维修
// with a bill open on it) or code (a code its bill does not name).
void TestTypeSetWindows::cardTakenAtTheDeskBeforeTheWriteKeepsItsCodeAndState_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("key");
  QTest::addColumn<QString>("typed");
  for (int engine : {0, 1}) {
    const QString e = engine ? QStringLiteral("/pg") : QStringLiteral("/sqlite");
    QTest::newRow(qPrintable("状态 维修" + e)) << engine << "State" << "维修";
    QTest::newRow(qPrintable("编码 A099" + e)) << engine << "Code" << "A099";
  }
}

void TestTypeSetWindows::cardTakenAtTheDeskBeforeTheWriteKeepsItsCodeAndState() {
  QFETCH(int, engine);
  QFETCH(QString, key);
  QFETCH(QString, typed);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture fx;
  QVERIFY(fx.start(engine));
  QVERIFY(fx.loginAs(QStringLiteral("Admin")));
  QCOMPARE(shelltest::ShellFixture::scalar("Select State From YL_SP Where Code = 'A010'").toInt(), 0);
  testsupport::ScriptedPrompter prompter;
  // The desk opens its bill as the window's write of the card is about to go.
  const QRegularExpression cardWrite(QStringLiteral(R"(^\s*update\s+"?yl_sp"?\s+set\b)"),
                                     QRegularExpression::CaseInsensitiveOption);
  bool deskDone = false;
  QString deskError;
  const bool shown = onHandCardA010([&](grid::FlexGrid& cards, int a010) {
    const QString before = cards.TextMatrix(a010, cards.ColIndex(key));
    prompter.clear();
    core::StatementFault::InstallStep([&](const QString& sql) {
      if (deskDone || !cardWrite.match(sql).hasMatch()) return;
      deskDone = true;
      deskError = openAtAnotherDesk(QStringLiteral("A010"));
    });
    typeInto(cards, a010, key, typed);
    core::StatementFault::InstallStep({});
    QVERIFY(deskDone);
    QVERIFY2(deskError.isEmpty(), qPrintable(deskError));
    QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("该行已开单或预订，不能修改编码和状态！")});
    QCOMPARE(cards.TextMatrix(a010, cards.ColIndex(key)), before);
  });
  core::StatementFault::InstallStep({});
  QVERIFY(shown);
  // The card is the desk's: open, under its code, with the bill it names.
  QCOMPARE(shelltest::ShellFixture::scalar("Select Count(*) From YL_SP Where Code = 'A010' And State = 1").toInt(), 1);
  const QString bill = shelltest::ShellFixture::scalar("Select BillCode From YL_SP Where Code = 'A010'").toString();
  QVERIFY(!bill.isEmpty());
  QCOMPARE(shelltest::ShellFixture::scalar("Select Code From Hotel_BKKD Where BillCode = ?", {bill}).toString(),
           QStringLiteral("A010"));
  const testsupport::BooksReport books = testsupport::CheckBooks(*core::gDbAdo);
  QVERIFY2(books.read && books.breaks.empty(), qPrintable(books.text()));
}

TV_TEST_MAIN(TestTypeSetWindows)
#include "tst_typesetwindows.moc"
