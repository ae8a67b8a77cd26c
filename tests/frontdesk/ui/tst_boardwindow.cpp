// The board window on a shipped account set: tiles in their state colours,
// the totals, a double click and the commands reaching the operations, a
// reload that keeps the current tile, the clock's upkeep; and a picture of
// the board with tiles in all seven states (test-artifacts/board_states.png).

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QtTest>
#include <QMdiSubWindow>
#include <QMdiArea>

#include <QSplitter>
#include <QTableView>
#include <QTabWidget>
#include <QTreeWidget>

#include "admin/helpers/AdminSettings.h"
#include "core/Globals.h"
#include "grid/ui/dlgGridSet.h"

#include "core/mdlReg.h"
#include "frontdesk/ui/frmHotel.h"
#include "core/DbPositionStore.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "frontdesk/helpers/SysDb.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ScriptedPrompter.h"
#include "support/ui/DialogDriver.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using roomstest::At;

namespace {

// A session of the desk's set with the shipped state colours.
params::AccountSessionPtr windowSession(roomstest::Desk& d, int softID = 27) {
  params::AccountSession::Parts parts;
  parts.user = d.session().user();
  parts.params = d.session().params();
  parts.softID = softID;
  params::LoadStateColors(d.db(), QStringLiteral("Sys_Color"), softID, parts.colors);
  return std::make_shared<params::AccountSession>(d.dbPtr(), parts);
}

// Eight hand cards in two groups: states 0..6 and one more open card.
bool windowCards(roomstest::Desk& d) {
  if (!d.insert("YL_SPGroup", {{"ID", 1}, {"Name", "男宾"}, {"OrderNo", 1}})) return false;
  if (!d.insert("YL_SPGroup", {{"ID", 2}, {"Name", "女宾"}, {"OrderNo", 2}})) return false;
  const int states[] = {0, 1, 2, 3, 4, 5, 6, 1};
  for (int i = 0; i < 8; ++i) {
    const QString code = QStringLiteral("A%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    const QString bill = states[i] == 1 ? QStringLiteral("B%1").arg(i + 1) : QString();
    if (!d.insert("YL_SP", {{"ID", i + 1}, {"Code", code}, {"State", states[i]}, {"ObjID", i < 4 ? 1 : 2},
                            {"OrderNo", i + 1}, {"BillCode", bill}}))
      return false;
    if (!bill.isEmpty() && !d.openBill(bill, code, At(12, 8))) return false;
  }
  return d.exec("Update Hotel_BKKD Set Customer='O''Brien' Where BillCode='B2'");
}

QString windowArtifact(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

}  // namespace

namespace {
// A board's account set with the workstation's stores, as a restart finds
// what the board kept.
struct KeptBoard {
  roomstest::Desk d;
  frontdesktest::SysDb sys;
  admintest::WorkstationStores stores;
  bool open() { return d.open(0) && sys.open(); }
};
}  // namespace

class TestBoardWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { core::gSoftID = 27; }
  void quickFindTakesTheTileByItsCode_data() { testsupport::AddEngineRows(); }
  void quickFindTakesTheTileByItsCode();
  void quickFindLabelNamesNoKeyOfAnotherCommand_data() { testsupport::AddEngineRows(); }
  void quickFindLabelNamesNoKeyOfAnotherCommand();
  void sidePanelCaptionsByEdition_data();
  void sidePanelCaptionsByEdition();
  void loadsTilesAndTotals_data() { testsupport::AddEngineRows(); }
  void loadsTilesAndTotals();
  void groupTreeLoadsChildGroupsOnExpand_data() { testsupport::AddEngineRows(); }
  void groupTreeLoadsChildGroupsOnExpand();
  void doubleClickAndCommands_data() { testsupport::AddEngineRows(); }
  void doubleClickAndCommands();
  void reloadKeepsCurrentTile_data() { testsupport::AddEngineRows(); }
  void reloadKeepsCurrentTile();
  void reloadShowsTheCurrentTilesLinesAnew_data() { testsupport::AddEngineRows(); }
  void reloadShowsTheCurrentTilesLinesAnew();
  void reloadsOnceOnPublishedChanges_data() { testsupport::AddEngineRows(); }
  void reloadsOnceOnPublishedChanges();
  void lineTotalsSumTheLines_data() { testsupport::AddEngineRows(); }
  void lineTotalsSumTheLines();
  void clockRunsUpkeepOnTick121_data() { testsupport::AddEngineRows(); }
  void clockRunsUpkeepOnTick121();
  void fontSizeThatIsNoNumberRefused_data() { testsupport::AddEngineRows(); }
  void fontSizeThatIsNoNumberRefused();
  void tileMenuFollowsTheSelectedTile_data() { testsupport::AddEngineRows(); }
  void tileMenuFollowsTheSelectedTile();
  void keepsItsPagesPanesAndFont();
  void opensMaximisedAndKeepsItsWindowState_data();
  void opensMaximisedAndKeepsItsWindowState();
  void cellsAfterTheLastTileAreNoTiles();
  void roomPageShowsItsTilesAtItsFirstShowing_data() { testsupport::AddEngineRows(); }
  void roomPageShowsItsTilesAtItsFirstShowing();
  void restartKeepsThePanelsAndWholeColumns();
  void screenshotSevenStates();
};

namespace {

QAction* boardMenuAction(QMenu* menu, const QString& caption) {
  for (QAction* a : menu->actions()) {
    if (a->text() == caption) return a;
    if (a->menu())
      if (QAction* inner = boardMenuAction(a->menu(), caption)) return inner;
  }
  return nullptr;
}

}  // namespace

void TestBoardWindow::tileMenuFollowsTheSelectedTile() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  testsupport::ScriptedPrompter prompter;
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  board.SelectCell(0, 1);  // A02, open
  QMenu* menu = board.PopupMenu(frontdesk::BoardMenuKind::Tiles);
  QVERIFY(!boardMenuAction(menu, QStringLiteral("宾客开单[F4]"))->isEnabled());
  QVERIFY(boardMenuAction(menu, QStringLiteral("删除当前开单"))->isEnabled());
  QVERIFY(boardMenuAction(menu, QStringLiteral("显示状态"))->isChecked());
  // Choosing an entry runs its command: 显示状态 switches the state words off.
  QVERIFY(board.TileGrid(0)->model()->TextMatrix(0, 1).contains(QStringLiteral("开单")));
  boardMenuAction(menu, QStringLiteral("显示状态"))->trigger();
  QCoreApplication::processEvents();  // a chosen entry runs once the menu is done
  QVERIFY(!board.TileGrid(0)->model()->TextMatrix(0, 1).contains(QStringLiteral("开单")));
  delete menu;
  board.SelectCell(0, 0);  // A01, free
  menu = board.PopupMenu(frontdesk::BoardMenuKind::Tiles);
  QVERIFY(boardMenuAction(menu, QStringLiteral("宾客开单[F4]"))->isEnabled());
  QVERIFY(!boardMenuAction(menu, QStringLiteral("删除当前开单"))->isEnabled());
  QVERIFY(!boardMenuAction(menu, QStringLiteral("显示状态"))->isChecked());
  delete menu;
}

// 快速定位: a code typed in any case and Enter select its tile, its group
// first; a code no tile has leaves the board as it was, without a word.
void TestBoardWindow::quickFindTakesTheTileByItsCode() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  board.show();
  auto* find = board.findChild<QLineEdit*>(QStringLiteral("txtCode"));
  QVERIFY(find);
  find->setFocus();
  QTest::keyClicks(find, QStringLiteral("a06"));
  QTest::keyClick(find, Qt::Key_Return);
  QVERIFY(board.CurrentTile());
  QCOMPARE(board.CurrentTile()->Code, QStringLiteral("A06"));
  QVERIFY(find->text().isEmpty());
  QCOMPARE(frontdesk::TileAt(*board.TileGrid(0)->model(), 0, 0)->Code, QStringLiteral("A05"));
  QTest::keyClicks(find, QStringLiteral("Z99"));
  QTest::keyClick(find, Qt::Key_Return);
  QCOMPARE(board.CurrentTile()->Code, QStringLiteral("A06"));
  QCOMPARE(find->text(), QStringLiteral("Z99"));
  QVERIFY(prompter.messageTexts().isEmpty());
}

// The box read 快速定位(F3) while F3 opens 会员查询 from anywhere in the
// main window (the board's box is reached by a click): it names no key.
void TestBoardWindow::quickFindLabelNamesNoKeyOfAnotherCommand() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  frontdesk::frmHotel board(windowSession(d));
  auto* find = board.findChild<QLineEdit*>(QStringLiteral("txtCode"));
  QVERIFY(find);
  QString label;
  for (const QLabel* l : board.findChildren<QLabel*>())
    if (l->buddy() == find) label = l->text();
  QCOMPARE(label, QStringLiteral("快速定位"));
}

void TestBoardWindow::sidePanelCaptionsByEdition_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("soft");
  QTest::addColumn<QString>("captions");
  QTest::newRow("guest rooms") << 0 << 21 << "当前选中房态|总房态";
  QTest::newRow("bath house") << 0 << 27 << "当前选中房间状态|所有房间";
}

// The state page names its two figures by edition; each board page keeps a
// note pad under its clock.
void TestBoardWindow::sidePanelCaptionsByEdition() {
  ROOMS_OPEN(d);
  QFETCH(int, soft);
  QFETCH(QString, captions);
  core::gSoftID = soft;
  frontdesk::frmHotel board(windowSession(d, soft));
  QStringList texts;
  for (QLabel* label : board.findChildren<QLabel*>()) texts << label->text();
  for (const QString& caption : captions.split(u'|')) QVERIFY2(texts.contains(caption), qPrintable(caption));
  QCOMPARE(texts.count(QStringLiteral("便签")), 2);
  QVERIFY(board.findChild<QPlainTextEdit*>(QStringLiteral("txtNote0")));
}

void TestBoardWindow::loadsTilesAndTotals() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  grid::FlexGridModel& m = *board.TileGrid(0)->model();
  QCOMPARE(m.Cols(), 10);
  QCOMPARE(m.Rows(), 1);
  QCOMPARE(frontdesk::TileAt(m, 0, 7)->Code, QStringLiteral("A08"));
  QVERIFY(board.TotalsText().endsWith(QStringLiteral("上座率:25%")));
  QVERIFY(board.TotalsText().startsWith(QStringLiteral("房间总数:8")));
  // The open card A02 takes the shipped colours of 开单.
  QCOMPARE(m.Cell(grid::CellBackColor, 0, 1, 0, 1).toUInt(), 3937500u);
  QCOMPARE(m.Cell(grid::CellBackColor, 0, 0, 0, 0).toUInt(), 9498256u);
  QVERIFY(m.TextMatrix(0, 1).contains(QStringLiteral("O'Brien")));
  // Nothing is selected after a load; selecting a tile shows its lines.
  board.SelectCell(0, 1);
  QCOMPARE(board.CurrentTile()->BillCode, QStringLiteral("B2"));
  QVERIFY(board.LinesGrid(0)->model()->Rows() > board.LinesGrid(0)->model()->FixedRows());
  board.SelectCell(0, 0);
  QCOMPARE(board.LinesGrid(0)->model()->Rows(), board.LinesGrid(0)->model()->FixedRows());
}

// The group 男宾 has a group of its own, 贵宾, holding the card A02: the
// tree shows 男宾 as expandable, reads 贵宾 when it is expanded, and a click
// on 贵宾 shows its card.
void TestBoardWindow::groupTreeLoadsChildGroupsOnExpand() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  QVERIFY(d.insert("YL_SPGroup", {{"ID", 3}, {"ParentID", 1}, {"Name", "贵宾"}, {"OrderNo", 3}}));
  QVERIFY(d.exec("Update YL_SP Set ObjID=3 Where Code='A02'"));
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  auto* tree = board.findChild<QTreeWidget*>(QStringLiteral("treeGroup0"));
  QVERIFY(tree);
  QTreeWidgetItem* root = tree->topLevelItem(0);
  QCOMPARE(root->childCount(), 2);
  QTreeWidgetItem* men = root->child(0);
  QTreeWidgetItem* women = root->child(1);
  QCOMPARE(men->text(0), QStringLiteral("男宾"));
  QCOMPARE(men->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  QCOMPARE(men->childCount(), 0);
  tree->expandItem(men);
  QCOMPARE(men->childCount(), 1);
  QTreeWidgetItem* vip = men->child(0);
  QCOMPARE(vip->text(0), QStringLiteral("贵宾"));
  // A group without groups of its own loses its indicator once expanded.
  tree->expandItem(women);
  QCOMPARE(women->childCount(), 0);
  QCOMPARE(women->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
  // Expanded again, nothing is read twice.
  tree->collapseItem(men);
  tree->expandItem(men);
  QCOMPARE(men->childCount(), 1);
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  tree->scrollToItem(vip);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(vip).center());
  grid::FlexGridModel& m = *board.TileGrid(0)->model();
  QCOMPARE(m.Rows(), 1);
  QCOMPARE(frontdesk::TileAt(m, 0, 0)->Code, QStringLiteral("A02"));
  QVERIFY(!frontdesk::TileAt(m, 0, 1));
}

void TestBoardWindow::doubleClickAndCommands() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  testsupport::ScriptedPrompter prompter;
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  QList<int> ops;
  QList<int> types;
  board.Windows().openBill = [&](const rooms::HotelPtr&, int type, int op) {
    ops << op;
    types << type;
  };
  grid::FlexGrid* g = board.TileGrid(0);
  const std::pair<int, int> clicks[] = {{0, 1162}, {1, 1164}};
  for (const auto& [col, op] : clicks) {
    board.SelectCell(0, col);
    emit g->DblClick();
    QCOMPARE(ops.last(), op);
  }
  // The reserved card A03 asks for its reservation first; cancelled, nothing opens.
  QStringList asked;
  board.Windows().pickReservation = [&](const QString& code) {
    asked << code;
    return std::optional<QString>();
  };
  board.SelectCell(0, 2);
  emit g->DblClick();
  QCOMPARE(asked, QStringList{QStringLiteral("A03")});
  QCOMPARE(ops.size(), 2);
  // The disabled card A07 says so and opens nothing.
  board.SelectCell(0, 6);
  emit g->DblClick();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该房 已经停用！"));
  QCOMPARE(ops.size(), 2);
  // F4 opens a bill of the page: 2602 here, 2102 on the guest-room page.
  board.SelectCell(0, 0);
  board.WinCmdMsg(1162, {}, {});
  QCOMPARE(types.last(), 2602);
  QVERIFY(d.insert("Hotel", {{"ID", 1}, {"Code", "801"}, {"State", 0}, {"BillCode", ""}}));
  board.SetCurrentPage(frontdesk::kRoomPage);
  board.LoadMainRs();
  board.SelectCell(0, 0);
  board.WinCmdMsg(1162, {}, {});
  QCOMPARE(types.last(), 2102);
  board.WinCmdMsg(1180, {}, {});
  QCOMPARE(types.last(), 2209);
  // The quick toolbar's 快餐外卖 is the same command.
  const int opened = int(types.size());
  board.ButtonClick(QStringLiteral("kcwm"));
  QCOMPARE(int(types.size()), opened + 1);
  QCOMPARE(ops.last(), 1180);
  QCOMPARE(types.last(), 2209);
  // A refusal of the tile's state.
  board.WinCmdMsg(1166, {}, {});
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该房间还未开单，无法结账"));
}

void TestBoardWindow::reloadKeepsCurrentTile() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  QList<rooms::HotelPtr> opened;
  board.Windows().openBill = [&](const rooms::HotelPtr& t, int, int) { opened << t; };
  board.SelectCell(0, 0);
  // Another workstation opens a bill on A01; the timer reloads before F5.
  QVERIFY(d.openBill("B9", "A01", At(12, 9)));
  QVERIFY(d.exec("Update YL_SP Set State=1, BillCode='B9' Where Code='A01'"));
  board.LoadMainRs();
  QCOMPARE(board.CurrentTile()->Code, QStringLiteral("A01"));
  QCOMPARE(board.CurrentTile()->BillCode, QStringLiteral("B9"));
  board.WinCmdMsg(1164, {}, {});
  QCOMPARE(opened.size(), 1);
  QCOMPARE(opened.last()->BillCode, QStringLiteral("B9"));
  // The operation gets the tile's whole record, the bill's columns with it.
  QCOMPARE(opened.last()->RZState, QStringLiteral("正在消费"));
  QCOMPARE(opened.last()->BeginDate, At(12, 9));
}

void TestBoardWindow::reloadShowsTheCurrentTilesLinesAnew() {
  ROOMS_OPEN(d);
  frontdesktest::SysDb sys;
  QVERIFY(sys.open());
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  QVERIFY(d.addLine(50, "B2", 0, At(12, 9), "30"));
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  board.SelectCell(0, 1);
  QCOMPARE(board.CurrentTile()->BillCode, QStringLiteral("B2"));
  const QString card = board.CurrentTile()->Code;
  const grid::FlexGridModel& lines = *board.LinesGrid(frontdesk::kOwnPage)->model();
  QCOMPARE(lines.Rows() - lines.FixedRows(), 3);  // two lines and their total
  // Another desk deletes the card's bill: after the reload its pane lists nothing.
  QVERIFY(d.exec("Delete From Hotel_XFMX Where BillCode='B2'"));
  QVERIFY(d.exec("Delete From Hotel_BKKD Where BillCode='B2'"));
  QVERIFY(d.exec("Update YL_SP Set State=0, BillCode='' Where Code=?", {card}));
  board.LoadMainRs();
  QCOMPARE(board.CurrentTile()->Code, card);
  QCOMPARE(lines.Rows(), lines.FixedRows());
  // A new guest on it with a drink: the reload shows the new bill's lines.
  QVERIFY(d.openBill("B9", card, At(12, 30)));
  QVERIFY(d.exec("Update YL_SP Set State=1, BillCode='B9' Where Code=?", {card}));
  QVERIFY(d.addLine(51, "B9", 0, At(12, 31), "12"));
  board.LoadMainRs();
  QCOMPARE(lines.Rows() - lines.FixedRows(), 3);  // its charge, the drink and their total
  const QString total = lines.TextMatrix(lines.Rows() - 1, lines.ColIndex(QStringLiteral("SumP")));
  QVERIFY2(core::Decimal::LeadingNumber(total) == core::Decimal(112), qPrintable(total));
}

void TestBoardWindow::reloadsOnceOnPublishedChanges() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  const params::AccountSessionPtr session = windowSession(d);
  frontdesk::frmHotel board(session);
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  const grid::FlexGridModel& tiles = *board.TileGrid(frontdesk::kOwnPage)->model();
  const QString before = tiles.TextMatrix(0, 0);
  int loads = 0;
  connect(board.TileGrid(frontdesk::kOwnPage)->model(), &QAbstractItemModel::modelReset, this, [&] { ++loads; });
  // Another window saves a bill on A01: the board learns it from the hub,
  // whatever the number of changes that save published.
  QVERIFY(d.openBill("B9", "A01", At(12, 9)));
  QVERIFY(d.exec("Update YL_SP Set State=1, BillCode='B9' Where Code='A01'"));
  session->changes().Publish(core::ChangeKind::Tile, QStringLiteral("A01"));
  session->changes().Publish(core::ChangeKind::Bill, QStringLiteral("B9"));
  QCOMPARE(tiles.TextMatrix(0, 0), before);
  QTRY_VERIFY(tiles.TextMatrix(0, 0) != before);
  QVERIFY(tiles.TextMatrix(0, 0).contains(QStringLiteral("开单")));
  QCoreApplication::processEvents();
  QCOMPARE(loads, 1);
  // A member's change shows no tile.
  QVERIFY(d.exec("Delete From Hotel_XFMX Where BillCode='B9'"));
  QVERIFY(d.exec("Delete From Hotel_BKKD Where BillCode='B9'"));
  QVERIFY(d.exec("Update YL_SP Set State=0, BillCode='' Where Code='A01'"));
  session->changes().Publish(core::ChangeKind::Member, QStringLiteral("M1"));
  QCoreApplication::processEvents();
  QVERIFY(tiles.TextMatrix(0, 0).contains(QStringLiteral("开单")));
}

void TestBoardWindow::lineTotalsSumTheLines() {
  ROOMS_OPEN(d);
  frontdesktest::SysDb sys;
  QVERIFY(sys.open());
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  QVERIFY(d.addLine(50, "B2", 0, At(12, 9), "30"));
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  board.SelectCell(0, 1);
  QCOMPARE(board.CurrentTile()->BillCode, QStringLiteral("B2"));
  const grid::FlexGridModel& lines = *board.LinesGrid(frontdesk::kOwnPage)->model();
  QCOMPARE(lines.Rows() - lines.FixedRows(), 3);  // two lines and their total
  const int last = lines.Rows() - 1;
  QCOMPARE(core::Decimal::LeadingNumber(lines.TextMatrix(last, lines.ColIndex(QStringLiteral("SumP")))), core::Decimal(130));
  QCOMPARE(core::Decimal::LeadingNumber(lines.TextMatrix(last, lines.ColIndex(QStringLiteral("Amount")))), core::Decimal(2));
}

void TestBoardWindow::clockRunsUpkeepOnTick121() {
  ROOMS_OPEN(d);
  QVERIFY(d.insert("Hotel", {{"ID", 1}, {"Code", "801"}, {"State", 0}, {"BillCode", ""}}));
  QVERIFY(d.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"Code", "801"}, {"BeginDate", At(12, 8)},
                                   {"RemainTimes", At(12, 20)}, {"AutoCancel", 1}}));
  frontdesk::frmHotel board(windowSession(d));
  for (int i = 0; i < 120; ++i) board.Tick();
  QCOMPARE(d.scalar("Select State From Hotel Where Code='801'").toInt(), 0);
  board.Tick();  // the 121st: the reservation window takes the room
  QCOMPARE(d.scalar("Select State From Hotel Where Code='801'").toInt(), 2);
}

void TestBoardWindow::fontSizeThatIsNoNumberRefused() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  frontdesk::frmHotel board(windowSession(d));
  const qreal before = board.TileGrid(0)->font().pointSizeF();
  prompter.answerInput(QStringLiteral("大"));
  board.WinCmdMsg(2, {}, {});
  QCOMPARE(prompter.lastMessage(), QStringLiteral("字体大小必须是数字！"));
  QCOMPARE(board.TileGrid(0)->font().pointSizeF(), before);
  QVERIFY(core::mdlReg::SettingText(core::mdlReg::ReadAppSetting(QStringLiteral("grdFontSize"), 12)) != QStringLiteral("大"));
  prompter.answerInput(QStringLiteral("14"));
  board.WinCmdMsg(2, {}, {});
  QCOMPARE(board.TileGrid(0)->font().pointSizeF(), 14.0);
}

// The page choice and captions, the pane sizes, the tile font with its
// weight and the column settings, as a restart finds them.
void TestBoardWindow::keepsItsPagesPanesAndFont() {
  KeptBoard kept;
  QVERIFY2(kept.open(), qPrintable(kept.d.error()));
  roomstest::Desk& d = kept.d;
  testsupport::ScriptedPrompter prompter;
  core::gSysIni.WriteString(QStringLiteral("SysInfo"), QStringLiteral("TabCaption0"), QStringLiteral("手牌区"));
  QList<int> panes;
  {
    frontdesk::frmHotel board(windowSession(d));
    QCOMPARE(board.findChild<QTabWidget*>(QStringLiteral("TabMain"))->tabText(0), QStringLiteral("手牌区"));
    // 显示第二个面板, then a restart: only the room page, under its own caption.
    board.WinCmdMsg(8, {}, {});
    core::mdlReg::WriteAppSetting(QStringLiteral("TabCaption1"), QStringLiteral("客房区"));
    // The font is asked with its weight.
    board.Windows().askFont = [](const QString& size, int bold) -> std::optional<std::pair<QString, int>> {
      return size == QStringLiteral("12") && bold == 1 ? std::make_optional(std::make_pair(QStringLiteral("14"), 0))
                                                       : std::nullopt;
    };
    board.WinCmdMsg(2, {}, {});
    QCOMPARE(board.TileGrid(0)->font().pointSizeF(), 14.0);
    QVERIFY(!board.TileGrid(0)->font().bold());
    // The column settings of the technician grid and of the lines.
    for (int id : {1127, 1261}) {
      board.WinCmdMsg(id, {}, {});
      QTRY_VERIFY(board.findChild<grid::dlgGridSet*>());
      delete board.findChild<grid::dlgGridSet*>();
    }
    board.resize(1200, 700);
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    auto* main = board.findChild<QSplitter*>(QStringLiteral("elcMain"));
    panes = main->sizes();
    panes[1] = 330;
    panes[0] = main->width() - 330 - main->handleWidth();
    main->setSizes(panes);
    panes = main->sizes();
    QVERIFY(board.close());
  }
  frontdesk::frmHotel again(windowSession(d));
  auto* tabs = again.findChild<QTabWidget*>(QStringLiteral("TabMain"));
  QVERIFY(!tabs->isTabVisible(0));
  QVERIFY(tabs->isTabVisible(1));
  QCOMPARE(again.CurrentPage(), frontdesk::kRoomPage);
  QCOMPARE(tabs->tabText(1), QStringLiteral("客房区"));
  QCOMPARE(again.TileGrid(0)->font().pointSizeF(), 14.0);
  QVERIFY(!again.TileGrid(0)->font().bold());
  again.resize(1200, 700);
  again.show();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  auto* main = again.findChild<QSplitter*>(QStringLiteral("elcMain"));
  QTRY_VERIFY2(qAbs(main->sizes().value(1) - panes.value(1)) <= 2,
               qPrintable(QString::number(main->sizes().value(1)) + QStringLiteral(" <> ") + QString::number(panes.value(1))));
}

// Used to go wrong: the board opened at 820 x 585 in the main window with
// half its columns hidden, and forgot that it had been maximised. It fills
// the main window the first time, then opens as it was left.
void TestBoardWindow::opensMaximisedAndKeepsItsWindowState_data() {
  QTest::addColumn<bool>("inDatabase");
  QTest::newRow("places in the settings") << false;
  // The shipped edition keeps window places in the system database, where a
  // first showing stores the place it has.
  QTest::newRow("places in the system database") << true;
}

void TestBoardWindow::opensMaximisedAndKeepsItsWindowState() {
  QFETCH(bool, inDatabase);
  KeptBoard kept;
  QVERIFY2(kept.open(), qPrintable(kept.d.error()));
  roomstest::Desk& d = kept.d;
  testsupport::ScriptedPrompter prompter;
  struct Places {
    std::unique_ptr<core::DbPositionStore> store;
    ~Places() {
      core::mdlReg::gRegUseDb = 0;
      core::mdlReg::gRegDb = nullptr;
    }
  } places;
  if (inDatabase) {
    places.store = std::make_unique<core::DbPositionStore>(kept.sys.db());
    core::mdlReg::UseDatabasePositions(places.store.get());
  }
  QMdiArea area;
  area.resize(1300, 700);
  area.show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  const auto open = [&]() -> QMdiSubWindow* {
    auto* board = new frontdesk::frmHotel(windowSession(d));
    QMdiSubWindow* sub = area.addSubWindow(board);
    board->show();
    sub->show();
    return sub;
  };
  QMdiSubWindow* sub = open();
  QVERIFY(sub->isMaximized());
  // Made smaller by the user, closed with the program, opened again: as left.
  sub->showNormal();
  sub->setGeometry(20, 30, 900, 500);
  QVERIFY(sub->widget()->close());
  delete sub;
  sub = open();
  QVERIFY(!sub->isMaximized());
  QCOMPARE(sub->size(), QSize(900, 500));
  sub->showMaximized();
  QVERIFY(sub->widget()->close());
  delete sub;
  sub = open();
  QVERIFY(sub->isMaximized());
  // Maximised, it fills the main window (it used to keep the kept normal
  // size under its maximised state, its columns cut off).
  QCOMPARE(sub->geometry(), area.viewport()->rect());
  QVERIFY(sub->widget()->close());
  delete sub;
}

// Used to go wrong: the page not shown at the start stayed blank when its tab
// was clicked, until the board's timed reload (and a click on its selected
// 所有 changed nothing).
void TestBoardWindow::roomPageShowsItsTilesAtItsFirstShowing() {
  ROOMS_OPEN(d);
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  QVERIFY(d.insert("Hotel", {{"ID", 1}, {"Code", "801"}, {"State", 0}, {"OrderNo", 1}, {"BillCode", ""}}));
  QVERIFY(d.insert("Hotel", {{"ID", 2}, {"Code", "802"}, {"State", 2}, {"OrderNo", 2}, {"BillCode", ""}}));
  testsupport::ScriptedPrompter prompter;
  frontdesk::frmHotel board(windowSession(d));
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  board.resize(1200, 700);
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  QVERIFY(!frontdesk::TileAt(*board.TileGrid(1)->model(), 0, 0));
  testsupport::ClickTab(board.findChild<QTabWidget*>(QStringLiteral("TabMain"))->tabBar(), frontdesk::kRoomPage);
  QCOMPARE(board.CurrentPage(), frontdesk::kRoomPage);
  const rooms::HotelPtr first = frontdesk::TileAt(*board.TileGrid(1)->model(), 0, 0);
  QVERIFY(first);
  QCOMPARE(first->Code, QStringLiteral("801"));
  QVERIFY(frontdesk::TileAt(*board.TileGrid(1)->model(), 0, 1));
  QVERIFY(prompter.messageTexts().isEmpty());
}

// Used to go wrong: after a restart whose main window came to its full size
// only after the board had opened (the window manager maximises it late),
// the side panel and the lines pane grew, and the tiles kept the column count
// of the width kept at closing: the last column stood cut behind a scroll
// bar. The panels keep their sizes and the tiles take the columns that fit.
void TestBoardWindow::restartKeepsThePanelsAndWholeColumns() {
  KeptBoard kept;
  QVERIFY2(kept.open(), qPrintable(kept.d.error()));
  roomstest::Desk& d = kept.d;
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  testsupport::ScriptedPrompter prompter;
  QMdiArea area;
  area.resize(1300, 700);
  area.show();
  QVERIFY(QTest::qWaitForWindowExposed(&area));
  const auto open = [&]() {
    auto* board = new frontdesk::frmHotel(windowSession(d));
    QMdiSubWindow* sub = area.addSubWindow(board);
    board->show();
    sub->show();
    return board;
  };
  const auto sideOf = [](frontdesk::frmHotel* b) { return b->findChild<QSplitter*>(QStringLiteral("elcMain")); };
  const auto linesOf = [](frontdesk::frmHotel* b) { return b->findChild<QSplitter*>(QStringLiteral("elcRight0")); };

  frontdesk::frmHotel* board = open();
  QTRY_VERIFY(sideOf(board)->sizes().value(1) > 0 && linesOf(board)->sizes().value(1) > 0);
  QList<int> sizes = sideOf(board)->sizes();
  sizes[0] += sizes[1] - 250;
  sizes[1] = 250;
  sideOf(board)->setSizes(sizes);
  sizes = linesOf(board)->sizes();
  sizes[0] += sizes[1] - 150;
  sizes[1] = 150;
  linesOf(board)->setSizes(sizes);
  const int side = sideOf(board)->sizes().value(1);
  const int lines = linesOf(board)->sizes().value(1);
  QVERIFY(board->close());
  delete board->parentWidget();

  // The restart: the main window small at first, then maximised.
  area.resize(900, 560);
  board = open();
  QCoreApplication::processEvents();
  area.resize(1300, 700);
  QTRY_VERIFY2(qAbs(sideOf(board)->sizes().value(1) - side) <= 2,
               qPrintable(QString::number(sideOf(board)->sizes().value(1)) + QStringLiteral(" <> ") + QString::number(side)));
  QTRY_VERIFY2(qAbs(linesOf(board)->sizes().value(1) - lines) <= 2,
               qPrintable(QString::number(linesOf(board)->sizes().value(1)) + QStringLiteral(" <> ") + QString::number(lines)));
  grid::FlexGrid* tiles = board->TileGrid(0);
  const auto columnsFit = [&] {
    int width = 0;
    for (int c = 0; c < tiles->model()->Cols(); ++c) width += tiles->ColWidth(c) / 15;
    return tiles->model()->Cols() > 8 && width <= tiles->view()->viewport()->width();
  };
  QTRY_VERIFY2(columnsFit(), qPrintable(QString::number(tiles->model()->Cols()) + QStringLiteral(" columns in ") +
                                        QString::number(tiles->view()->viewport()->width())));
  QVERIFY(board->close());
  delete board->parentWidget();
}

// The board once drew blank white tiles after the last one (the grid's lines
// framed the empty cells) and a grey header cell on a page not loaded yet.
void TestBoardWindow::cellsAfterTheLastTileAreNoTiles() {
  roomstest::Desk d;
  QVERIFY2(d.open(0), qPrintable(d.error()));
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  frontdesk::frmHotel board(windowSession(d));
  board.resize(1600, 800);
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  // The room page is not loaded: no rows, no fixed cells.
  const grid::FlexGridModel& rooms = *board.TileGrid(frontdesk::kRoomPage)->model();
  QCOMPARE(rooms.FixedRows(), 0);
  QCOMPARE(rooms.FixedCols(), 0);
  QCOMPARE(rooms.Rows(), 0);
  // Eight tiles in ten columns: the cells (0,8) and (0,9) have none.
  QTableView* view = board.TileGrid(frontdesk::kOwnPage)->view();
  QVERIFY(!frontdesk::TileAt(*board.TileGrid(frontdesk::kOwnPage)->model(), 0, 8));
  view->scrollTo(view->model()->index(0, 8));
  QApplication::processEvents();
  const QRect last = view->visualRect(view->model()->index(0, 7));
  const QRect empty = view->visualRect(view->model()->index(0, 8));
  QVERIFY(empty.isValid() && last.isValid());
  const QImage shot = view->viewport()->grab().toImage();
  QVERIFY(empty.right() + 1 < shot.width() && empty.bottom() + 4 < shot.height());
  const QColor area = shot.pixelColor(empty.center().x(), empty.bottom() + 4);  // below the last row
  QCOMPARE(area, view->palette().color(QPalette::Base));
  // Inside the empty cell, on its lines and where it meets the last tile:
  // all one with the area below.
  const QList<QPoint> spots{empty.center(), QPoint(empty.right() + 1, empty.center().y()),
                            QPoint(empty.center().x(), empty.bottom() + 1), QPoint(empty.center().x(), empty.top()),
                            QPoint(last.right() + 1, last.bottom() + 1)};
  for (const QPoint& p : spots)
    QVERIFY2(shot.pixelColor(p) == area, qPrintable(QStringLiteral("%1,%2: %3").arg(p.x()).arg(p.y()).arg(shot.pixelColor(p).name())));
  // The tiles themselves keep their colours, and the view the tile font.
  QVERIFY(shot.pixelColor(last.center()) != area);
  QCOMPARE(view->font(), board.TileGrid(frontdesk::kOwnPage)->font());
}

void TestBoardWindow::screenshotSevenStates() {
  roomstest::Desk d;
  QVERIFY2(d.open(0), qPrintable(d.error()));
  QVERIFY2(windowCards(d), qPrintable(d.error()));
  QVERIFY(d.exec("Update Hotel_BKKD Set YDLKDate=? Where BillCode='B8'", {At(12, 9, 5)}));
  frontdesk::frmHotel board(windowSession(d));
  if (QFontDatabase::families().contains(QStringLiteral("WenQuanYi Micro Hei")))
    board.setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 10));
  board.resize(1400, 800);
  board.SetCurrentPage(frontdesk::kOwnPage);
  board.LoadMainRs();
  board.SelectCell(0, 1);
  board.Tick();
  board.show();
  QVERIFY(QTest::qWaitForWindowExposed(&board));
  const QImage shot = board.grab().toImage();
  QVERIFY(shot.save(windowArtifact(QStringLiteral("board_states.png"))));
  // The open tile's colour (the shipped 开单 back colour) is on the picture.
  const QColor open(3937500 & 0xFF, (3937500 >> 8) & 0xFF, (3937500 >> 16) & 0xFF);
  bool found = false;
  for (int y = 0; y < shot.height() && !found; y += 3)
    for (int x = 0; x < shot.width() && !found; x += 3) found = shot.pixelColor(x, y) == open;
  QVERIFY(found);
}

TV_TEST_MAIN(TestBoardWindow)
#include "tst_boardwindow.moc"
