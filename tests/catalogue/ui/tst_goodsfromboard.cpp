// The catalogue opened from the front-desk board's quick toolbar (商品管理) on
// the program's road, on both engines: the board keeps the toolbar hidden,
// its key opens the shared catalogue without a rights id of its own, and
// the goods command's rights hold there as they do through the command: a
// user without its audit right sees no cost price in the list or the price
// page and may not reach it through the column settings; one without its
// delete right deletes nothing.

#include <QAction>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

#include "app/InstallServices.h"
#include "catalogue/GoodsMenus.h"
#include "catalogue/GoodsRights.h"
#include "catalogue/ui/frmGoods.h"
#include "catalogue/ui/helpers/GoodsWindowRows.h"
#include "core/Decimal.h"
#include "frontdesk/ui/frmHotel.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "transfer/ExportLimits.h"

using shelltest::ShellFixture;

namespace {

// Presses the board's hidden 商品管理 button; the catalogue it shows.
catalogue::ui::frmGoods* GoodsFromBoard(frontdesk::frmHotel& board) {
  auto* bar = board.findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QAction* spgl = bar ? bar->findChild<QAction*>(QStringLiteral("spgl")) : nullptr;
  if (!spgl) return nullptr;
  spgl->trigger();
  catalogue::ui::frmGoods* w = cataloguewin::OpenCatalogue();
  if (w) w->ClickGroup(QStringLiteral("3K"));
  return w;
}

QString CostShown(catalogue::ui::frmGoods& w) {
  grid::FlexGrid& g = *w.List();
  const int col = g.ColIndex(QStringLiteral("CostPrice"));
  if (col < 0 || g.Rows() <= g.FixedRows()) return QString();
  return core::Decimal::LeadingNumber(g.TextMatrix(g.FixedRows(), col)).toString();
}

// The only goods: 0501 矿泉水 in group 3, sold at 5, bought at 2.
bool OneGoodsWithCost() {
  return ShellFixture::exec(QStringLiteral("Delete From Pub_CJB")) &&
         ShellFixture::exec(QStringLiteral("Delete From Pub_CJGroup")) &&
         cataloguewin::GroupRow(3, 0, QStringLiteral("饮料")) &&
         cataloguewin::GoodsRow(1, QStringLiteral("0501"), QStringLiteral("矿泉水"), 3, 5) &&
         ShellFixture::exec(QStringLiteral("Update Pub_CJB Set CostPrice = 2 Where ID = 1"));
}

}  // namespace

class TestGoodsFromBoard : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup() { cataloguewin::CloseCatalogues(); }
  void boardButtonKeepsTheGoodsRights_data() { testsupport::AddEngineRows(); }
  void boardButtonKeepsTheGoodsRights();
  void costColumnLeavesOnSwitchToCashier_data() { testsupport::AddEngineRows(); }
  void costColumnLeavesOnSwitchToCashier();
  void costHiddenWhenEitherRightIsDenied_data();
  void costHiddenWhenEitherRightIsDenied();
};

void TestGoodsFromBoard::boardButtonKeepsTheGoodsRights() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  ShellFixture f;
  QVERIFY(f.start(engine));
  app::InstallFrontDesk();
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  auto* board = qobject_cast<frontdesk::frmHotel*>(
      shell::frmMain::Instance()->GetActiveFormByName(QStringLiteral("frmHotel")));
  QVERIFY(board);
  auto* bar = board->findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QVERIFY(bar);
  QVERIFY(bar->isHidden());
  // The program gives the board its catalogue opener.
  QVERIFY(board->Windows().openGoods);

  QVERIFY(OneGoodsWithCost());

  // With every right the cost price shows: the catalogue is the goods
  // command's window, only without an id of its own.
  catalogue::ui::frmGoods* w = GoodsFromBoard(*board);
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  QCOMPARE(w->MsgID(), 0);
  QCOMPARE(cataloguewin::ListedCodes(*w), QStringList{QStringLiteral("0501")});
  QCOMPARE(CostShown(*w), core::Decimal(2).toString());
  QVERIFY(w->PriceGrid()->ColIndex(QStringLiteral("CostPrice")) >= 0);
  cataloguewin::CloseCatalogues();

  // Without the goods command's audit right no grid holds the cost price,
  // and the column settings that could bring it back are refused.
  cataloguewin::DenyOper(catalogue::kGoodsCommand, int(catalogue::GoodsOper::Audit));
  cataloguewin::DenyOper(catalogue::kGoodsCommand, int(catalogue::GoodsOper::Delete));
  w = GoodsFromBoard(*board);
  QVERIFY(w);
  QCOMPARE(w->MsgID(), 0);
  QCOMPARE(cataloguewin::ListedCodes(*w), QStringList{QStringLiteral("0501")});
  QCOMPARE(w->List()->ColIndex(QStringLiteral("CostPrice")), -1);
  QCOMPARE(w->PriceGrid()->ColIndex(QStringLiteral("CostPrice")), -1);
  QVERIFY(w->List()->ColIndex(QStringLiteral("SalePrice")) >= 0);
  prompter.clear();
  w->ProcPopupCmd(catalogue::cmd::kColumns, catalogue::MenuKind::List);
  QCOMPARE(prompter.lastMessage(), catalogue::ColumnSettingsRefusal());
  QCOMPARE(w->List()->ColIndex(QStringLiteral("CostPrice")), -1);

  // Opened this way the window once let any cashier delete goods.
  w->List()->setRow(w->List()->FixedRows());
  prompter.clear();
  w->ProcPopupCmd(catalogue::cmd::kDelGoods, catalogue::MenuKind::List);
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("没有对该操作的权限")), qPrintable(prompter.lastMessage()));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Pub_CJB")).toInt(), 1);
}

// The catalogue dropped the cost columns only when it loaded: a manager's
// open catalogue kept showing cost prices to the cashier who took over.
void TestGoodsFromBoard::costColumnLeavesOnSwitchToCashier() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(OneGoodsWithCost());
  // A cashier who may look at the goods but not at their cost.
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                            "Select 3, ID, 'AXXXXXXXXXXXXXX' From Sys_Roles Where Code = '1245'")));

  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  w->ClickGroup(QStringLiteral("3K"));
  QCOMPARE(CostShown(*w), core::Decimal(2).toString());
  w->Tabs()->setCurrentIndex(1);
  QVERIFY(w->PriceGrid()->ColIndex(QStringLiteral("CostPrice")) >= 0);

  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("切换用户"));
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));
  QVERIFY(w->isVisible());
  QCOMPARE(w->List()->ColIndex(QStringLiteral("CostPrice")), -1);
  QCOMPARE(w->PriceGrid()->ColIndex(QStringLiteral("CostPrice")), -1);
  QCOMPARE(cataloguewin::ListedCodes(*w), QStringList{QStringLiteral("0501")});
  QVERIFY(cataloguewin::SaveShot(*w, engine == 1 ? QStringLiteral("pg-catalogue_cashier.png")
                                                 : QStringLiteral("catalogue_cashier.png")));
}

void TestGoodsFromBoard::costHiddenWhenEitherRightIsDenied_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("denied");  // the operation of 1245 denied, 0 none
  for (int engine : {0, 1})
    for (int oper : {0, 5, 6})
      QTest::newRow(qPrintable(QStringLiteral("%1 deny %2").arg(engine ? "pg" : "sqlite").arg(oper))) << engine << oper;
}

// The catalogue hid cost prices when operation 5 of 1245 was denied, the
// lists and the copy export when operation 6 was: a user denied one and
// allowed the other saw cost somewhere. Denied either, cost is hidden in
// the catalogue, the lists (and what they print) and the exports alike.
void TestGoodsFromBoard::costHiddenWhenEitherRightIsDenied() {
  QFETCH(int, engine);
  QFETCH(int, denied);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 31), QTime(18, 0)));
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(OneGoodsWithCost());
  if (denied != 0) cataloguewin::DenyOper(catalogue::kGoodsCommand, denied);
  const bool hidden = denied != 0;

  catalogue::ui::frmGoods* w = cataloguewin::OpenFromPage();
  QVERIFY2(w, qPrintable(prompter.lastMessage()));
  w->ClickGroup(QStringLiteral("3K"));
  QCOMPARE(w->List()->ColIndex(QStringLiteral("CostPrice")) < 0, hidden);
  QCOMPARE(catalogue::CostPriceVisible(), !hidden);

  // A list's grid with the cost columns, as every list lays it out.
  grid::FlexGridModel list;
  list.setCols(4);
  list.setColKey(1, QStringLiteral("Name"));
  list.setColKey(2, QStringLiteral("CostPrice"));
  list.setColKey(3, QStringLiteral("SumCost"));
  grid::mdlGridEx::GridHideCostCols(list, QStringLiteral("CostPrice"));
  QCOMPARE(list.ColHidden(2), hidden);
  QCOMPARE(list.ColHidden(3), hidden);
  QVERIFY(!list.ColHidden(1));
  // The copy export and the file export leave them out alike.
  const transfer::ExportLimits limits = transfer::ExportLimitsOf(QString(), 0, 0);
  QCOMPARE(limits.protectedColumns.contains(QStringLiteral("CostPrice")), hidden);
}

TV_TEST_MAIN(TestGoodsFromBoard)
#include "tst_goodsfromboard.moc"
