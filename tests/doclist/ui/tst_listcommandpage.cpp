// The list windows a user opens from a command page, on the program's road
// and on both engines: the 工具 menu's 物资管理 page carries the partner and
// staff lists and the approval and reminder lists; a click on an icon opens
// the list in the main window, the approval list with the logged-in user's
// records only.

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>
#include <QtTest>

#include "core/DbGlobals.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "shell/ui/dlgCommand.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;

namespace {

// Runs the command that opens the page, then looks the page up by its name. Gives null when no
// such window is found or it is of another type, so callers check the result before using it.
shell::PlaceList* OpenMaterialsPage() {
  shell::frmMain* w = shell::frmMain::Instance();
  w->Execute(1826, QStringLiteral("物资管理"));
  auto* page = qobject_cast<shell::dlgCommand*>(w->GetActiveFormByName(QStringLiteral("dlgCommand")));
  return page ? page->findChild<shell::PlaceList*>(QStringLiteral("lstNav")) : nullptr;
}

// Clicks the page's icon of that name; the list window it opened.
doclist::frmDocument* ClickIcon(shell::PlaceList& nav, const QString& name) {
  QListWidgetItem* icon = nullptr;
  // The loop does not stop at a match: were two icons to bear the name, the last would be clicked.
  for (int i = 0; i < nav.count(); ++i)
    if (nav.item(i)->text() == name) icon = nav.item(i);
  if (!icon) return nullptr;
  // visualItemRect gives viewport coordinates, so an icon scrolled out of sight would have its
  // centre outside the viewport and the click would miss it.
  nav.scrollToItem(icon);
  QTest::mouseClick(nav.viewport(), Qt::LeftButton, {}, nav.visualItemRect(icon).center());
  // Whatever sub window is active after the click counts as the one opened. A list left active
  // from before would be returned just the same, so callers also check its table, its state or
  // that the pointer differs.
  QMdiSubWindow* sub = shell::frmMain::Instance()->Workspace()->activeSubWindow();
  return sub ? qobject_cast<doclist::frmDocument*>(sub->widget()) : nullptr;
}

// The non-empty cells of a column, top to bottom. Blank cells are skipped, so an entry's position
// need not be its row. An unknown key gives an empty list, just as a grid without records does.
QStringList Column(const grid::FlexGrid& g, const QString& key) {
  QStringList out;
  const int c = g.ColIndex(key);
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
    if (!g.TextMatrix(r, c).isEmpty()) out << g.TextMatrix(r, c);
  return out;
}

}  // namespace

class TestListCommandPage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pageOpensPartnerAndApprovalLists_data() { testsupport::AddEngineRows(); }
  void pageOpensPartnerAndApprovalLists();
  void f3InTheMainWindowFocusesTheSearchValue();
};

void TestListCommandPage::pageOpensPartnerAndApprovalLists() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // Declared before the fixture, so the fixed time still holds while the fixture is torn down.
  testsupport::FakeClock clock(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, GroupID) Values (1, 'V1', '东方水业', 0)")));
  // With Admin logged in, A1 waits for him and A3 is his own bill, already passed on to boss. A2
  // is cashier's and waits for boss, so it must show in neither list.
  QVERIFY(ShellFixture::exec(QStringLiteral(
      "Insert Into OA_FlowAuthList (ID, ObjID, DBID, FlowID, Code, Name, BillMan, NextAuthMan, AuthEdManList, ParentID) "
      "Values (1, 11, 5303, 1, 'A1', '待审一', 'cashier', 'Admin', '', 0), "
      "(2, 12, 5303, 1, 'A2', '他人待审', 'cashier', 'boss', '', 0), "
      "(3, 13, 5303, 1, 'A3', '我的单据', 'Admin', 'boss', 'Admin', 0)")));

  shell::PlaceList* nav = OpenMaterialsPage();
  QVERIFY(nav);

  doclist::frmDocument* vendors = ClickIcon(*nav, QStringLiteral("供应商资料"));
  QVERIFY2(vendors, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(vendors->GetTableName(), QStringLiteral("Pub_Vender"));
  QVERIFY(qobject_cast<QMdiSubWindow*>(vendors->parentWidget()));
  // No vendor group kept: the list shows once the search runs.
  QVERIFY(Column(*vendors->GetActiveGrid(), QStringLiteral("Code")).isEmpty());
  QVERIFY(doclisttest::ShowAllRecords(*vendors));
  QCOMPARE(Column(*vendors->GetActiveGrid(), QStringLiteral("Code")), QStringList{QStringLiteral("V1")});

  nav = OpenMaterialsPage();
  QVERIFY(nav);
  doclist::frmDocument* mine = ClickIcon(*nav, QStringLiteral("待我审批"));
  QVERIFY2(mine, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(mine->GetTableName(), QStringLiteral("OA_FlowAuthList"));
  QCOMPARE(mine->GetAuthState(), 1);
  QVERIFY2(mine->windowTitle().endsWith(QStringLiteral("[审批]")), qPrintable(mine->windowTitle()));
  // Read without running a search: unlike the partner list, this one is filled as it opens.
  QCOMPARE(Column(*mine->GetActiveGrid(), QStringLiteral("Code")), QStringList{QStringLiteral("A1")});

  nav = OpenMaterialsPage();
  QVERIFY(nav);
  doclist::frmDocument* bills = ClickIcon(*nav, QStringLiteral("我的单据"));
  // Both icons lead to windows of the same class; the comparison proves that a second one opened
  // and the approval list was not simply returned again.
  QVERIFY(bills && bills != mine);
  QVERIFY(doclisttest::ShowAllRecords(*bills));
  // Even with all records asked for, the list stays limited to the user's own: A3, not three rows.
  QCOMPARE(Column(*bills->GetActiveGrid(), QStringLiteral("Code")), QStringList{QStringLiteral("A3")});

  nav = OpenMaterialsPage();
  QVERIFY(nav);
  doclist::frmDocument* reminders = ClickIcon(*nav, QStringLiteral("提醒事项"));
  QVERIFY2(reminders, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(reminders->GetAuthState(), 2);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// F3 in a list of the main window went to the main window's quick find of
// members instead of the list's search value.
void TestListCommandPage::f3InTheMainWindowFocusesTheSearchValue() {
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  shell::PlaceList* nav = OpenMaterialsPage();
  QVERIFY(nav);
  doclist::frmDocument* vendors = ClickIcon(*nav, QStringLiteral("供应商资料"));
  QVERIFY(vendors);
  shell::frmMain* main = shell::frmMain::Instance();
  // A widget has keyboard focus only inside the active window, so the main window is shown and
  // activated before the grid's view takes the focus.
  main->show();
  QApplication::setActiveWindow(main);
  QVERIFY(QTest::qWaitForWindowActive(main));
  grid::FlexGrid* g = vendors->GetActiveGrid();
  QWidget* view = g->findChild<QTableView*>();
  QVERIFY(view);
  view->setFocus();
  QVERIFY(view->hasFocus());
  // Sent to the grid's inner view, where a user's key press would arrive while working in the
  // list.
  QTest::keyClick(view, Qt::Key_F3);
  QWidget* search = vendors->findChild<QWidget*>(QStringLiteral("cmbValue"));
  QVERIFY(search && search->isVisible());
  QWidget* focused = QApplication::focusWidget();
  // The focus may rest on the search box itself or on a widget inside it.
  QVERIFY2(focused == search || search->isAncestorOf(focused), qPrintable(focused ? focused->objectName() : QString()));
  for (QWidget* top : QApplication::topLevelWidgets())
    QVERIFY2(!(top->objectName() == QLatin1String("dlgCustomer") && top->isVisible()), "the quick find opened");
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

TV_TEST_MAIN(TestListCommandPage)
#include "tst_listcommandpage.moc"
