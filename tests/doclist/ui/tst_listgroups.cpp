// The list window's group tree and what it remembers, on the real program
// road and on both engines: groups added, renamed, moved and deleted from
// the group menu with their rights; the group shown, the sum row and the
// search field come back at the next opening; the e-mail of the chosen rows
// and of the group.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QSplitter>
#include <QUrl>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "core/mdlReg.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "doclist/ListConfig.h"
#include "doclist/ListMenus.h"
#include "doclist/ui/frmDocument.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "grid/ui/FlexGrid.h"
#include "params/Permissions.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/FakeShell.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace {

doclist::ListConfig Customers() {
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 2, false);
  c.mdiChild = false;
  return c;
}

bool AddCustomerGroups() {
  return ShellFixture::exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                           "(1, 0, 'G1', '华东', 1), (2, 0, 'G2', '华南', 2), (3, 2, 'G3', '广州', 1)")) &&
         ShellFixture::exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, GroupID, Email) Values "
                                           "(1, 'C1', '上海公司', 1, 'sh@example.com'), "
                                           "(2, 'C2', '广州公司', 3, 'gz@example.com'), "
                                           "(3, 'C3', '深圳公司', 2, '')"));
}

dictionaries::ui::IndexTreeView* GroupTree(doclist::frmDocument& w) {
  return w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeGroup"));
}

// Where the group of that name shows in the tree (scrolled into view); an
// invalid point when no group bears it.
QPoint GroupPoint(doclist::frmDocument& w, const QString& name) {
  dictionaries::ui::IndexTreeView* view = GroupTree(w);
  for (dictionaries::Node* n : view->tree().AllNodes()) {
    if (dictionaries::IndexTree::Text(n) != name) continue;
    const QModelIndex index = view->IndexOf(n);
    view->scrollTo(index);
    const QRect cell = view->visualRect(index);
    return QPoint(cell.left() + 4, cell.center().y());
  }
  return QPoint(-1, -1);
}

// Clicks the group of that name in the tree.
bool ClickGroupNamed(doclist::frmDocument& w, const QString& name) {
  const QPoint at = GroupPoint(w, name);
  if (at.x() < 0) return false;
  QTest::mouseClick(GroupTree(w)->viewport(), Qt::LeftButton, {}, at);
  return true;
}

// Chooses the entry of that id in the menu the control's right click builds.
bool ChooseEntry(doclist::frmDocument& w, doclist::ListMenuKind kind, int id) {
  std::unique_ptr<QMenu> menu(w.BuildPopupMenu(kind));
  for (QAction* a : menu->findChildren<QAction*>())
    if (!a->isSeparator() && !a->menu() && a->data().toInt() == id) {
      a->trigger();
      // The entry's command runs once the menu is done with the click.
      QCoreApplication::sendPostedEvents();
      return true;
    }
  return false;
}

}  // namespace

class TestListGroups : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void groupsMaintainedFromTheGroupMenu_data() { testsupport::AddEngineRows(); }
  void groupsMaintainedFromTheGroupMenu();
  void nextOpeningShowsTheSameGroupSumsAndField_data() { testsupport::AddEngineRows(); }
  void nextOpeningShowsTheSameGroupSumsAndField();
  void emailToRowsAndGroup();
  void propertyAreaHiddenAndShownAgain();
  void keptGroupLoadedOnlyWhenItIsABranch_data();
  void keptGroupLoadedOnlyWhenItIsABranch();
  void noLeftPaneShowsTheNewest50EvenWithLoadAll_data() { testsupport::AddEngineRows(); }
  void noLeftPaneShowsTheNewest50EvenWithLoadAll();
  void searchFieldOfAnotherLayoutFallsBackToTheFormsChoice();
  void codedColumnsShowTheirWords();
  void firstGroupFromTheRootsMenu_data() { testsupport::AddEngineRows(); }
  void firstGroupFromTheRootsMenu();
  void theOnlyTopGroupShowsEveryRecord_data() { testsupport::AddEngineRows(); }
  void theOnlyTopGroupShowsEveryRecord();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<ShellFixture> f_;
};

void TestListGroups::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  f_ = std::make_unique<ShellFixture>();
}

void TestListGroups::cleanup() {
  f_.reset();
  clock_.reset();
}

void TestListGroups::groupsMaintainedFromTheGroupMenu() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomerGroups());
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  doclist::frmDocument w(app::CurrentSession(), Customers());
  w.resize(1100, 700);
  w.show();
  const auto codeAndName = [](const char* code, const char* name) {
    return [code, name](QDialog& d) {
      testsupport::SetText(d, QStringLiteral("txtCode"), QString::fromUtf8(code));
      testsupport::SetText(d, QStringLiteral("txtName"), QString::fromUtf8(name));
      testsupport::Click(d, QStringLiteral("cmdOK"));
    };
  };

  // A group beside 华东, one under it, a new name, a move down.
  QVERIFY(ClickGroupNamed(w, QStringLiteral("华东")));
  script.on(QStringLiteral("dlgInputDB"), codeAndName("G4", "华北"));
  QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Group, 1035));
  QVERIFY(ClickGroupNamed(w, QStringLiteral("华东")));
  script.on(QStringLiteral("dlgInputDB"), codeAndName("G5", "南京"));
  QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Group, 1036));
  QVERIFY(ClickGroupNamed(w, QStringLiteral("南京")));
  script.on(QStringLiteral("dlgInputDB"), codeAndName("G5", "苏州"));
  QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Group, 1038));
  QVERIFY(ClickGroupNamed(w, QStringLiteral("华东")));
  QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Group, 1042));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select ParentID From Pub_CusGroup Where Name='华北'")).toInt(), 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select ParentID From Pub_CusGroup Where Name='苏州'")).toInt(), 1);
  QVERIFY(ShellFixture::scalar(QStringLiteral("Select OrderNo From Pub_CusGroup Where Name='华东'")).toInt() >
          ShellFixture::scalar(QStringLiteral("Select OrderNo From Pub_CusGroup Where Name='华南'")).toInt());
  QStringList shown;
  for (const dictionaries::Node* n : GroupTree(w)->tree().AllNodes()) shown << dictionaries::IndexTree::Text(n);
  QVERIFY2(shown.contains(QStringLiteral("华北")) && shown.contains(QStringLiteral("苏州")), qPrintable(shown.join(',')));

  // Deleting a group is an administrator's: without operation 1 of 1249 it
  // is refused; with it the group goes and its records move to no group.
  QVERIFY(doclisttest::GiveRight(1249, QStringLiteral("XAAAAAAAAAAAAAA")));
  QVERIFY(ClickGroupNamed(w, QStringLiteral("广州")));
  prompter.clear();
  QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Group, 1037));
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(prompter.messageTexts().first().contains(QStringLiteral("只有管理员才有此权限")));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Pub_CusGroup Where ID=3")).toInt(), 1);
  QVERIFY(doclisttest::GiveRight(1249, QStringLiteral("AAAAAAAAAAAAAAA")));
  prompter.clear();
  prompter.answerMessage(platform::Ok);
  QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Group, 1037));
  QVERIFY2(prompter.messageTexts().size() <= 1, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Pub_CusGroup Where ID=3")).toInt(), 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select GroupID From Pub_Customer Where ID=2")).toInt(), 0);

  // Without the group right's add operation nothing is added.
  QVERIFY(doclisttest::GiveRight(1034, QStringLiteral("AXAAAAAAAAAAAAA")));
  const int before = ShellFixture::scalar(QStringLiteral("Select Count(*) From Pub_CusGroup")).toInt();
  prompter.clear();
  QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Group, 1035));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Pub_CusGroup")).toInt(), before);
  QCOMPARE(prompter.messageTexts().size(), 1);
}

void TestListGroups::nextOpeningShowsTheSameGroupSumsAndField() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomerGroups());
  // Each customer bought goods for ten times his id on a sale not yet paid.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, InOutType, CustomerCode, Customer, "
                                            "TotalPrice) Select ID, 'XS' || Code, 41, -1, Code, Name, ID*10 From Pub_Customer")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Update Pub_Customer Set TotalJE=ID*10, TotalWSFMoney=ID*10")));
  testsupport::ScriptedPrompter prompter;
  {
    doclist::frmDocument w(app::CurrentSession(), Customers());
    w.resize(1100, 700);
    w.show();
    // No group kept yet: group 2 (华南) opens.
    QCOMPARE(doclisttest::ListedCodes(w), (QStringList{QStringLiteral("C2"), QStringLiteral("C3")}));
    QVERIFY(ClickGroupNamed(w, QStringLiteral("华东")));
    QCOMPARE(doclisttest::ListedCodes(w), QStringList{QStringLiteral("C1")});
    auto* sums = w.findChild<QCheckBox*>(QStringLiteral("chkShowSum"));
    QTest::mouseClick(sums, Qt::LeftButton, {}, QPoint(4, sums->height() / 2));
    QVERIFY(sums->isChecked());
    QVERIFY(doclisttest::ChooseSearchField(w, QStringLiteral("名称")));
  }
  // The same window again: the group, the sum row and the field as left.
  doclist::frmDocument w(app::CurrentSession(), Customers());
  w.resize(1100, 700);
  w.show();
  QCOMPARE(w.CurrentGroupId(), 1);
  QCOMPARE(doclisttest::ListedCodes(w), QStringList{QStringLiteral("C1")});
  QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("chkShowSum"))->isChecked());
  grid::FlexGrid* sum = w.SumGrid();
  QVERIFY(sum->isVisible());
  const int total = sum->ColIndex(QStringLiteral("TotalJE"));
  if (total >= 0) QCOMPARE(sum->TextMatrix(0, total).toDouble(), 10.0);
  QCOMPARE(w.SearchField()->currentText(), QStringLiteral("名称"));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

void TestListGroups::emailToRowsAndGroup() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomerGroups());
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  doclist::frmDocument w(app::CurrentSession(), Customers());
  w.resize(1100, 700);
  w.show();
  // The root: every customer.
  QVERIFY(ClickGroupNamed(w, dictionaries::IndexTree::Text(GroupTree(w)->tree().AllNodes().value(0))));
  grid::FlexGrid* g = w.GetActiveGrid();
  // 发送Email: the chosen rows' addresses; the group's: its records and those
  // of the groups below it.
  QVERIFY(testsupport::ClickCell(*g, g->FixedRows(), g->ColIndex(QStringLiteral("Code"))));
  w.WinCmdMsg(1149, QString(), QString());
  QCOMPARE(shell.opened.value(0), QUrl(QStringLiteral("mailto:sh@example.com")));
  QVERIFY(ClickGroupNamed(w, QStringLiteral("华南")));
  w.WinCmdMsg(1080, QString(), QString());
  QCOMPARE(shell.opened.value(1), QUrl(QStringLiteral("mailto:gz@example.com")));
  // A row without an address says so.
  QVERIFY(testsupport::ClickCell(*g, g->FixedRows() + 1, g->ColIndex(QStringLiteral("Code"))));
  w.WinCmdMsg(1149, QString(), QString());
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("在选定的用户中没有Email，请重新选择！")});
  QCOMPARE(shell.opened.size(), 2);
}

// 显示隐藏属性 once said it was not available: it collapses the property
// area and opens it again at the height it had, kept for the next opening.
void TestListGroups::propertyAreaHiddenAndShownAgain() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '张三')")));
  testsupport::ScriptedPrompter prompter;
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
  c.mdiChild = false;
  const auto area = [](doclist::frmDocument& w) { return w.findChild<QWidget*>(QStringLiteral("elcPropEx")); };
  int open = 0;
  {
    doclist::frmDocument w(app::CurrentSession(), c);
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    open = area(w)->height();
    QVERIFY2(open > 20, qPrintable(QString::number(open)));
    QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Record, 1158));
    QCOMPARE(area(w)->height(), 0);
  }
  {
    // Still hidden at the next opening; shown again at its former height.
    doclist::frmDocument w(app::CurrentSession(), c);
    w.resize(1000, 700);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(area(w)->height(), 0);
    QVERIFY(ChooseEntry(w, doclist::ListMenuKind::Record, 1158));
    QVERIFY(qAbs(area(w)->height() - open) <= 2);
  }
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// The group shown at opening: the one kept last time (group 2 when none was
// kept). It used to fall back to every record whenever no branch was kept;
// the root, or a group gone since, now shows nothing until the user clicks
// a group, unless the caller asked for the whole list.
void TestListGroups::keptGroupLoadedOnlyWhenItIsABranch_data() {
  QTest::addColumn<int>("kept");  // -100: nothing kept
  QTest::addColumn<int>("loadAll");
  QTest::addColumn<int>("hideTreeGroup");
  QTest::addColumn<QString>("selected");  // the group node chosen in the tree, "" none
  QTest::addColumn<QStringList>("codes");
  const QStringList all{"C1", "C2", "C3"}, none;
  QTest::newRow("nothing kept: group 2") << -100 << 0 << 0 << "华南" << QStringList{"C2", "C3"};
  QTest::newRow("a group below another") << 3 << 0 << 0 << "广州" << QStringList{"C2"};
  QTest::newRow("the root") << 0 << 0 << 0 << "客户" << none;
  QTest::newRow("the root, whole list asked") << 0 << 1 << 0 << "客户" << all;
  QTest::newRow("a group gone since") << 99 << 0 << 0 << "" << none;
  QTest::newRow("a group gone since, whole list asked") << 99 << 1 << 0 << "" << all;
  QTest::newRow("no group tree") << 2 << 0 << 1 << "" << none;
  QTest::newRow("no group tree, whole list asked") << 2 << 1 << 1 << "" << all;
}

void TestListGroups::keptGroupLoadedOnlyWhenItIsABranch() {
  QFETCH(int, kept);
  QFETCH(int, loadAll);
  QFETCH(int, hideTreeGroup);
  QFETCH(QString, selected);
  QFETCH(QStringList, codes);
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomerGroups());
  doclist::ListConfig c = Customers();
  c.caption = QStringLiteral("客户");
  c.loadAll = loadAll;
  c.hideTreeGroup = hideTreeGroup;
  const QString key = c.formName + QStringLiteral("CurGroupIndex") + QString::number(c.gridType);
  // An empty setting reads as none kept.
  core::mdlReg::WriteAppSetting(key, kept == -100 ? QVariant(QString()) : QVariant(kept));
  core::mdlReg::WriteAppSetting(c.formName + QStringLiteral("chkSqlUnion"), 1);
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), c);
  w.resize(1100, 700);
  w.show();
  QCOMPARE(doclisttest::ListedCodes(w), codes);
  const dictionaries::Node* chosen = GroupTree(w)->tree().SelectedItem();
  QCOMPARE(dictionaries::IndexTree::Text(chosen), selected);
  // Without the group tree there is nothing to combine the navigation with.
  auto* sqlUnion = w.findChild<QCheckBox*>(QStringLiteral("chkSqlUnion"));
  QCOMPARE(sqlUnion->isHidden(), hideTreeGroup == 1);
  QCOMPARE(sqlUnion->isChecked(), hideTreeGroup != 1);
  // A click on the root shows every record.
  if (hideTreeGroup != 1) {
    QVERIFY(ClickGroupNamed(w, QStringLiteral("客户")));
    QCOMPARE(doclisttest::ListedCodes(w).size(), 3);
  }
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// Without the left pane the newest fifty show at once, whether or not the
// caller asked for the whole list (that asked once for every record); a
// caller's condition shows all that match.
void TestListGroups::noLeftPaneShowsTheNewest50EvenWithLoadAll() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  for (int i = 1; i <= 60; ++i)
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (?, ?, ?, 0)"),
                               {i, QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("客户%1").arg(i)}));
  testsupport::ScriptedPrompter prompter;
  doclist::ListConfig c = Customers();
  c.showNav = false;
  c.loadAll = 1;
  {
    doclist::frmDocument w(app::CurrentSession(), c);
    QCOMPARE(doclisttest::ListedCodes(w).size(), 50);
  }
  c.sqlCont = QStringLiteral(" and ID>?");
  c.sqlContParams = {5};
  doclist::frmDocument w(app::CurrentSession(), c);
  QCOMPARE(doclisttest::ListedCodes(w).size(), 55);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// The search field kept for a layout that now has fewer fields gives way to
// the entry kept under the window's name, with that field's value list.
void TestListGroups::searchFieldOfAnotherLayoutFallsBackToTheFormsChoice() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomerGroups());
  doclist::ListConfig c = Customers();
  core::mdlReg::WriteAppSetting(QStringLiteral("cmbField") + QString::number(c.gridType), 99);
  core::mdlReg::WriteAppSetting(c.formName + QStringLiteral("cmbField"), 1);
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), c);
  QVERIFY(w.SearchField()->count() >= 2);
  QCOMPARE(w.SearchField()->currentIndex(), 1);
  QCOMPARE(w.SearchValue()->itemText(0), QStringLiteral("所有"));
  // Past the end: the last entry.
  core::mdlReg::WriteAppSetting(c.formName + QStringLiteral("cmbField"), 500);
  doclist::frmDocument again(app::CurrentSession(), c);
  QCOMPARE(again.SearchField()->currentIndex(), again.SearchField()->count() - 1);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// The hand-tag list shows each tag's state as a word (可供, 开单), not as
// the stored code.
void TestListGroups::codedColumnsShowTheirWords() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // Tag 002 open: it holds the open bill that names it.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into YL_SP (ID, Code, Name, State, BillCode) Values "
                                            "(1, '001', '一号', 0, ''), (2, '002', '二号', 1, 'SPKD1')")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values "
                                            "(1, 'SPKD1', '002', '正在消费')")));
  doclist::ListConfig c;
  QString table;
  doclist::InitEx(c, core::gDbSys.get(), core::gSysVer, 261, table, false);
  c.mdiChild = false;
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), c);
  w.resize(1000, 600);
  w.show();
  grid::FlexGrid* g = w.GetActiveGrid();
  const int state = g->ColIndex(QStringLiteral("State"));
  QVERIFY(state >= 0);
  // Newest first.
  QCOMPARE(doclisttest::ListedCodes(w), (QStringList{"002", "001"}));
  const auto shown = [&](int r) { return g->model()->DisplayText(r, state); };
  QCOMPARE(shown(g->FixedRows()), QStringLiteral("开单"));
  QCOMPARE(g->TextMatrix(g->FixedRows(), state), QStringLiteral("1"));
  QCOMPARE(shown(g->FixedRows() + 1), QStringLiteral("可供"));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// A new set: no group yet, the list's top node highlighted as it opens. The
// first entry of its pop-up (增加分组) once did nothing (the tree held no
// selection behind the highlight); it adds a group of the top level.
void TestListGroups::firstGroupFromTheRootsMenu() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  doclist::ListConfig c = Customers();
  c.caption = QStringLiteral("客户");
  doclist::frmDocument w(app::CurrentSession(), c);
  w.resize(1100, 700);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  bool asked = false;
  script.on(QStringLiteral("dlgInputDB"), [&asked](QDialog& d) {
    asked = true;
    QVERIFY(d.windowTitle().contains(QStringLiteral("分组维护")));
    QVERIFY(testsupport::SetText(d, QStringLiteral("txtCode"), QStringLiteral("G1")));
    QVERIFY(testsupport::SetText(d, QStringLiteral("txtName"), QStringLiteral("华东")));
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  QVERIFY(testsupport::RightClickChoose(GroupTree(w)->viewport(), GroupPoint(w, QStringLiteral("客户")),
                                        QStringLiteral("增加分组")));
  // The entry's command runs once the menu is done with the click.
  QCoreApplication::sendPostedEvents();
  QVERIFY2(asked, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select ParentID From Pub_CusGroup Where Name='华东'")).toInt(), 0);
  QVERIFY(GroupPoint(w, QStringLiteral("华东")).x() >= 0);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// A group table whose one top group is "所有": clicking it shows every record,
// those of no group too (GroupID 0, where the records of a deleted group go);
// the groups below it show their branch.
void TestListGroups::theOnlyTopGroupShowsEveryRecord() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                            "(1, 0, '', '所有', 1), (2, 1, 'G1', '华东', 0), (3, 1, 'G2', '华南', 1)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values "
                                            "(1, 'C1', '上海公司', 2), (2, 'C2', '广州公司', 3), (3, 'C3', '散客', 0)")));
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), Customers());
  w.resize(1100, 700);
  w.show();
  QVERIFY(ClickGroupNamed(w, QStringLiteral("所有")));
  QCOMPARE(doclisttest::ListedCodes(w), (QStringList{"C1", "C2", "C3"}));
  QVERIFY(ClickGroupNamed(w, QStringLiteral("华东")));
  QCOMPARE(doclisttest::ListedCodes(w), QStringList{"C1"});
  // 华南 deleted from the pop-up: 广州公司 goes to no group and still shows under 所有.
  QVERIFY(ClickGroupNamed(w, QStringLiteral("华南")));
  QCOMPARE(doclisttest::ListedCodes(w), QStringList{"C2"});
  prompter.answerMessage(platform::Ok);
  QVERIFY(testsupport::RightClickChoose(GroupTree(w)->viewport(), GroupPoint(w, QStringLiteral("华南")),
                                        QStringLiteral("删除分组")));
  QCoreApplication::sendPostedEvents();
  QVERIFY2(prompter.messageTexts().value(0).contains(QStringLiteral("转移到所有分组下")),
           qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select GroupID From Pub_Customer Where ID=2")).toInt(), 0);
  QVERIFY(ClickGroupNamed(w, QStringLiteral("所有")));
  QCOMPARE(doclisttest::ListedCodes(w), (QStringList{"C1", "C2", "C3"}));
}

TV_TEST_MAIN(TestListGroups)
#include "tst_listgroups.moc"
