// The bill window as the board opens it on the demo bath house, on both
// engines: its desk layout (status label, OK instead of saving and stepping,
// the follow-on and print options with their stored choices), the receipt a
// cash checkout prints (read back from the PDF), the reservation picked in
// the pick-one list by ticking its row, the tiles of a merge and a split
// moved between their two lists with ">>" and "<<", a booking from the hand
// cards made a guest-room booking, and the prices of an opening typed into
// its tile list.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include "app/InstallServices.h"
#include "rooms/TileLinks.h"
#include "shell/ui/ModuleHooks.h"

#include "admin/helpers/AdminSettings.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/Globals.h"
#include "core/ShippedData.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/ui/dlgWzdList.h"
#include "frontdesk/ui/frmHotel.h"
#include "frontdesk/ui/helpers/DeskWindows.h"
#include "goods/GoodsContext.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "params/mdlSysSetting.h"
#include "reports/templates/SheetPainter.h"
#include "rooms/mdlHotelOps.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

// The board on the page of the tile, reloaded, with the tile current.
bool selectTile(frontdesk::frmHotel& board, int page, const QString& code) {
  board.SetCurrentPage(page);
  board.LoadMainRs();
  int row = -1, col = -1;
  if (!frontdesk::FindTileCell(*board.TileGrid(page)->model(), code, row, col)) return false;
  board.SelectCell(row, col);
  return board.CurrentTile() && board.CurrentTile()->Code == code;
}

int tileRow(grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

// The change window's header: the new tile's code typed over the old one.
bool typeNewTile(dlgOrder& w, const QString& tile) {
  QLineEdit* code = nullptr;
  for (QLineEdit* box : w.findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QLineEdit*>())
    if (box->objectName().endsWith(QStringLiteral("code"), Qt::CaseInsensitive) && box->isVisible()) code = box;
  if (!code) return false;
  code->setFocus();
  code->selectAll();
  QTest::keyClicks(code, tile);
  return true;
}

// The main tile a hand card is attached to: "code/id".
QString mainTileOf(desktest::DeskWindows& r, const char* code) {
  return r.b.scalar("Select ParentCode || '/' || ParentID From YL_SP Where Code=?", {QString::fromLatin1(code)}).toString();
}

// The board's operation on a tile with the program's own opener: the window
// at the size and place the program gives it, none of the test's.
dlgOrder* openAtItsOwnSize(desktest::DeskWindows& r, int op, const QString& tile) {
  r.windows.openBill = [&r](const rooms::HotelPtr& t, int orderType, int msg) {
    if (r.bill) r.bill->close();
    r.bill = new dlgOrder(*r.session, r.b.sys());
    r.bill->setObjectName(QStringLiteral("dlgOrder"));
    r.bill->InitEx(*t, orderType, 0, 0, {});
    r.bill->SetMsgID(msg);
    r.bill->LoadWindow();
    r.bill->show();
  };
  return r.board(op, tile);
}

// The pixels a line edit leaves for its text (its contents less the line
// edit's own margins, two pixels a side, and any text margins) against the
// pixels its text needs; empty when the whole text shows.
QString cutText(QLineEdit* box) {
  QStyleOptionFrame option;
  option.initFrom(box);
  option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
  const QRect inside = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
  const QMargins margins = box->textMargins();
  const int room = inside.width() - 4 - margins.left() - margins.right();
  const int needed = box->fontMetrics().horizontalAdvance(box->text());
  if (room >= needed) return {};
  return QStringLiteral("%1 \"%2\": %3 px for %4 px").arg(box->objectName(), box->text()).arg(room).arg(needed);
}

}  // namespace

class TestDeskBills : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void boardOpensTheBillInItsDeskMode_data() { testsupport::AddEngineRows(); }
  void boardOpensTheBillInItsDeskMode();
  void cashCheckoutReceiptShowsTheBill_data() { testsupport::AddEngineRows(); }
  void cashCheckoutReceiptShowsTheBill();
  void reservationTickedInThePickListOpensItsBill_data() { testsupport::AddEngineRows(); }
  void reservationTickedInThePickListOpensItsBill();
  void handCardF2BooksAGuestRoom_data() { testsupport::AddEngineRows(); }
  void handCardF2BooksAGuestRoom();
  void negativeStockCountsWhatTheDeskSold_data() { testsupport::AddEngineRows(); }
  void negativeStockCountsWhatTheDeskSold();
  void mergingAGroupBringsItsTiles_data() { testsupport::AddEngineRows(); }
  void mergingAGroupBringsItsTiles();
  void mergeMovesTilesBetweenItsTwoLists_data() { testsupport::AddEngineRows(); }
  void mergeMovesTilesBetweenItsTwoLists();
  void storedNestedMergeIsRepairedWhenTheSetOpens_data() { testsupport::AddEngineRows(); }
  void storedNestedMergeIsRepairedWhenTheSetOpens();
  void splitMovesTilesInAndOut_data() { testsupport::AddEngineRows(); }
  void splitMovesTilesInAndOut();
  void openingTakesThePricesTypedIntoItsTileList_data() { testsupport::AddEngineRows(); }
  void openingTakesThePricesTypedIntoItsTileList();
  void settledBillOpensAgainWithItsTotalTypable_data() { testsupport::AddEngineRows(); }
  void settledBillOpensAgainWithItsTotalTypable();
  void printNewPrintsTheLinesNotPrintedYet_data() { testsupport::AddEngineRows(); }
  void printNewPrintsTheLinesNotPrintedYet();
  void roomChangeShowsItsTipAndMovesTheBill_data() { testsupport::AddEngineRows(); }
  void roomChangeShowsItsTipAndMovesTheBill();
  void changedAttachedCardStaysInItsGroup_data() { testsupport::AddEngineRows(); }
  void changedAttachedCardStaysInItsGroup();
  void mergedCheckoutShowsTheChosenBillsLines_data() { testsupport::AddEngineRows(); }
  void mergedCheckoutShowsTheChosenBillsLines();
  void checkoutHeaderShowsWholeValues_data() { testsupport::AddEngineRows(); }
  void checkoutHeaderShowsWholeValues();
  void bookingAndOpeningShowWholeDates_data();
  void bookingAndOpeningShowWholeDates();
  void checkoutAndMergeListsNameTheirTiles_data() { testsupport::AddEngineRows(); }
  void checkoutAndMergeListsNameTheirTiles();
  void checkoutStaysOnTheScreenWhenAPaymentKindIsTicked_data() { testsupport::AddEngineRows(); }
  void checkoutStaysOnTheScreenWhenAPaymentKindIsTicked();

 private:
  QTemporaryDir dir_;
};

void TestDeskBills::boardOpensTheBillInItsDeskMode() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  core::mdlReg::WriteAppSetting(QStringLiteral("chkRelOper1162"), 1);
  core::mdlReg::WriteAppSetting(QStringLiteral("dlgOrderchkPrintOrder2602"), 0);
  dlgOrder* w = r.board(1162, QStringLiteral("A003"));
  QVERIFY(w);
  QCOMPARE(w->FlagLabel()->text(), QStringLiteral("手牌号：A003"));
  QVERIFY(w->Action(QStringLiteral("OK"))->isVisible());
  for (const char* hidden : {"Save", "Add", "Delete", "First", "Pre", "Next", "Last", "SaveAdd", "JZ"})
    QVERIFY2(!w->Action(QString::fromLatin1(hidden))->isVisible(), hidden);
  // A running clock in place of the date picker; the new bill's date and maker.
  QVERIFY(!w->findChild<QWidget*>(QStringLiteral("dtpDate"))->isVisible());
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblDate"))->text(), QStringLiteral("时间:\n2026-12-14 14:00:00"));
  QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblBillDate"))->text(), QStringLiteral("制单时间"));
  QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtBillDate"))->text(), QStringLiteral("2026-12-14 14:00:00"));
  QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("txtBillMan"))->text(), r.session->user().name);
  QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("chkShowFZInPut"))->isVisible());
  auto* relOper = w->findChild<QCheckBox*>(QStringLiteral("chkRelOper"));
  auto* printOrder = w->findChild<QCheckBox*>(QStringLiteral("chkPrintOrder"));
  QVERIFY(relOper && printOrder);
  QVERIFY(relOper->isVisible() && relOper->isChecked());
  QCOMPARE(relOper->text(), QStringLiteral("开单后立即增加消费"));
  QVERIFY(printOrder->isVisible() && !printOrder->isChecked());
  // The choices are the operator's: both are kept for the next opening.
  QTest::mouseClick(relOper, Qt::LeftButton);
  QTest::mouseClick(printOrder, Qt::LeftButton);
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("dlgOrderchkPrintOrder2602"), 0).toInt(), 1);
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("chkRelOper1162"), 1).toInt(), 0);
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A003'").toInt(), 1);

  // Adding consumption may go on to the checkout; the checkout says 结账.
  w = r.board(1164, QStringLiteral("A003"));
  QVERIFY(w);
  QVERIFY(w->Action(QStringLiteral("JZ"))->isVisible());
  // Its lines are edited from the related bar: 增加消费 adds an empty line.
  QStringList keys;
  QToolButton* add = nullptr;
  for (QAction* a : w->RelOperBar()->actions()) {
    if (!a->isVisible()) continue;
    keys << a->text();
    if (a->text() == QStringLiteral("增加消费")) add = qobject_cast<QToolButton*>(w->RelOperBar()->widgetForAction(a));
    if (a->text() == QStringLiteral("打印")) QCOMPARE(a->toolTip(), QStringLiteral("打印新增加的消费(Ctrl+P)"));
  }
  QCOMPARE(keys.join(QLatin1Char('/')), QStringLiteral("增加消费/消费退单/删除消费/打印"));
  QVERIFY(w->RelOperBar()->isVisible() && add);
  QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("chkShowFZInPut"))->isVisible());
  QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("chkShowCode"))->isVisible());
  const int rows = w->LineGrid()->Rows();
  QTest::mouseClick(add, Qt::LeftButton);
  QCOMPARE(w->LineGrid()->Rows(), rows + 1);
  w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w);
  QCOMPARE(w->Action(QStringLiteral("OK"))->text(), QStringLiteral("结账"));
  QVERIFY(w->FlagLabel()->text().startsWith(QStringLiteral("消费金额：")));
  relOper = w->findChild<QCheckBox*>(QStringLiteral("chkRelOper"));
  QCOMPARE(relOper->text(), QStringLiteral("结帐后立刻打印账单"));
  QVERIFY(!w->findChild<QCheckBox*>(QStringLiteral("chkPrintOrder"))->isVisible());
  w->close();
}

// The receipt of a checkout used to print empty: the window asked the
// ordinary bills' tables for the settlement and the settlement's code for
// the lines. Its 实收金额 then printed the amount due (114 for 200 paid).
void TestDeskBills::cashCheckoutReceiptShowsTheBill() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  core::mdlReg::WriteAppSetting(QStringLiteral("chkRelOper1166"), 1);
  dlgOrder* w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w);
  QVERIFY(w->findChild<QCheckBox*>(QStringLiteral("chkRelOper"))->isChecked());
  // The payment mode opens on the first of its list.
  QComboBox* mode = nullptr;
  for (QComboBox* box : w->findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QComboBox*>())
    if (box->objectName().endsWith(QStringLiteral("skmode"), Qt::CaseInsensitive)) mode = box;
  QVERIFY(mode);
  QCOMPARE(mode->currentText(), QStringLiteral("现金"));
  // The tendered amount is typed first, over the proposed one; Enter gives the change.
  auto* tendered = qobject_cast<QLineEdit*>(w->focusWidget());
  QVERIFY(tendered && tendered->objectName().endsWith(QStringLiteral("bkzfmoney"), Qt::CaseInsensitive));
  QCOMPARE(tendered->selectedText(), QStringLiteral("114"));
  QTest::keyClicks(tendered, QStringLiteral("200"));
  QTest::keyClick(tendered, Qt::Key_Return);
  QLineEdit* change = nullptr;
  for (QLineEdit* box : w->findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QLineEdit*>())
    if (box->objectName().endsWith(QStringLiteral("zlmoney"), Qt::CaseInsensitive)) change = box;
  QVERIFY(change);
  QCOMPARE(change->text(), QStringLiteral("86"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A001'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY2(target.printed().size() == 1,
           qPrintable(QString::number(target.shown().size()) + prompter.messageTexts().join(u'|')));
  const testsupport::ReportTarget::PrintJob& job = target.printed().first();
  QCOMPARE(job.records, 3);
  const QString pdf = dir_.filePath(QStringLiteral("receipt-%1.pdf").arg(QTest::currentDataTag()).replace(u' ', u'-'));
  QString error;
  QVERIFY2(reports::WritePdf(*job.report, *job.pagination, pdf, &error), qPrintable(error));
  const QString text = desktest::PdfText(pdf);
  for (const QString& expected :
       {QStringLiteral("结账单"), QStringLiteral("手牌：A001"), QStringLiteral("单号：") + settlement, QStringLiteral("桑拿"),
        QStringLiteral("头部按摩"), QStringLiteral("苏打水"), QStringLiteral("114.00"), QStringLiteral("付款方式：现金")})
    QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
  // What the guest handed over and his change, under their own words.
  const QRegularExpression received(QStringLiteral("实收金额\\s*200\\.00")), changeBack(QStringLiteral("找零\\s*86\\.00"));
  QVERIFY2(text.contains(received) && text.contains(changeBack), qPrintable(text));
}

void TestDeskBills::reservationTickedInThePickListOpensItsBill() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  frontdesk::frmHotel board(r.session);
  board.Windows().openBill = r.windows.openBill;
  QVERIFY(selectTile(board, frontdesk::kRoomPage, QStringLiteral("203")));
  int lists = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* list = qobject_cast<frontdesk::dlgWzdList*>(&d);
      if (!list) return;
      ++lists;
      grid::FlexGrid& g = *list->Grid();
      QCOMPARE(list->windowTitle(), QStringLiteral("预订单选择"));
      // Confirming without a tick is refused; the list stays.
      list->ProcOpenFile();
      QCOMPARE(prompter.lastMessage(), QStringLiteral("请选择一个预定信息开单！"));
      // A cell of another column takes no typing.
      QVERIFY(!testsupport::OpenCellEditor(g, g.FixedRows(), g.ColIndex(QStringLiteral("BillCode"))));
      QVERIFY(testsupport::TickCell(g, g.FixedRows(), g.ColIndex(QStringLiteral("IsSel"))));
      list->findChild<QAction*>(QStringLiteral("OK"))->trigger();
    });
    int id = 1162;
    board.ProcOper(id);
  }
  QCOMPARE(lists, 1);
  QVERIFY(r.bill);
  QCOMPARE(r.bill->GetMsgID(), 1162);
  QCOMPARE(r.bill->FlagLabel()->text(), QStringLiteral("房间号：203"));
  QCOMPARE(r.bill->editor().Room()->Customer, QStringLiteral("刘女士"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='203'").toInt(), 1);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_Order Where Code='203'"), 0);
}

// Used to go wrong: F2 on a hand card booked the hand card itself. A
// booking is a guest-room booking whatever page it is started from: on the
// free hand card A006 it lists no tile (A006 is no room) and takes its rooms
// from the tree of room groups; confirmed, room 204 is reserved (A006 stays
// free), and F4 on the room opens its bill from the reservation.
void TestDeskBills::handCardF2BooksAGuestRoom() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  frontdesk::frmHotel board(r.session);
  board.Windows().openBill = r.windows.openBill;
  QVERIFY(selectTile(board, frontdesk::kOwnPage, QStringLiteral("A006")));
  // The main window's F2.
  board.WinCmdMsg(1163, QStringLiteral("宾客预定"), {});
  QVERIFY(r.bill);
  QCOMPARE(r.bill->GetMsgID(), 1163);
  QCOMPARE(r.bill->FlagLabel()->text(), QStringLiteral("房间号：A006"));
  QCOMPARE(r.bill->editor().Desk()->itemTable, QStringLiteral("Hotel"));
  grid::FlexGrid& listed = *r.bill->LeftGrid();
  QVERIFY(listed.isVisible());
  QCOMPARE(listed.Rows(), listed.FixedRows());
  QTreeWidget* tree = r.bill->PickTreeWidget();
  QVERIFY(tree->isVisible());
  QStringList groups;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) groups << tree->topLevelItem(i)->text(0);
  QCOMPARE(groups, (QStringList{QStringLiteral("标准间"), QStringLiteral("豪华间")}));
  QTreeWidgetItem* standard = tree->topLevelItem(0);
  tree->expandItem(standard);
  QTreeWidgetItem* room = nullptr;
  for (int i = 0; i < standard->childCount(); ++i)
    if (standard->child(i)->text(0).contains(QStringLiteral("204"))) room = standard->child(i);
  QVERIFY(room);
  tree->setCurrentItem(room);
  r.bill->SelectButton(0)->click();
  QVERIFY(tileRow(listed, QStringLiteral("204")) > 0);
  const QString booking = r.bill->editor().Room()->BillCode;
  QVERIFY(booking.startsWith(QStringLiteral("SPYD")));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='204'").toInt(), 2);
  QCOMPARE(r.b.scalar("Select Code From Hotel_Order Where BillCode=?", {booking}).toString(), QStringLiteral("204"));
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A006'").toInt(), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_Order Where Code='A006'"), 0);
  QVERIFY(selectTile(board, frontdesk::kRoomPage, QStringLiteral("204")));
  QVERIFY(board.CurrentTile()->GetCellText(1).contains(QStringLiteral("预订")));

  // F4 on the booked room: its reservation is picked and its bill opens.
  int lists = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* list = qobject_cast<frontdesk::dlgWzdList*>(&d);
      if (!list) return;
      ++lists;
      grid::FlexGrid& g = *list->Grid();
      const int row = testsupport::RowWithText(g, QStringLiteral("BillCode"), booking);
      QVERIFY(row > 0);
      QVERIFY(testsupport::TickCell(g, row, g.ColIndex(QStringLiteral("IsSel"))));
      list->findChild<QAction*>(QStringLiteral("OK"))->trigger();
    });
    board.WinCmdMsg(1162, QStringLiteral("宾客开单"), {});
  }
  QCOMPARE(lists, 1);
  QVERIFY(r.bill);
  QCOMPARE(r.bill->GetMsgID(), 1162);
  QCOMPARE(r.bill->FlagLabel()->text(), QStringLiteral("房间号：204"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='204'").toInt(), 1);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_Order Where BillCode=?", {booking}), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where Code='204' And RZState='正在消费'"), 1);
}

void TestDeskBills::negativeStockCountsWhatTheDeskSold() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  const QString keptCK = params::gDftCK;
  params::gDftCK = QStringLiteral("吧台");
  const auto restore = qScopeGuard([&] { params::gDftCK = keptCK; });
  params::SystemParams p = r.session->params();
  p.AllowZeroKC = 0;
  r.session->SetParams(p);
  const QString stockSql = QStringLiteral("Select Sum(Amount*IOType) From v_cjkcYL Where CKName='吧台' And CLCode='0511'");
  const core::Decimal before = core::Decimal::FromVariant(r.b.scalar(stockSql));
  // The purchase that leaves 3 at the bar.
  QVERIFY(r.b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "CGRK-1"}, {"OrderType", 31}, {"InOutType", 1}, {"FlagE", 0},
                                  {"BillDate", r.b.clock().now()}, {"InCK", "吧台"}}));
  QVERIFY(r.b.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "CGRK-1"}, {"CLCode", "0511"}, {"CLName", "椰汁"},
                                     {"CKName", "吧台"}, {"IOType", 1},
                                     {"Amount", QVariant::fromValue(core::Decimal(3) - before)}}));
  QCOMPARE(core::Decimal::FromVariant(r.b.scalar(stockSql)), core::Decimal(3));
  const auto drinks = [&](const char* tile, int amount, int op = 1164) {
    dlgOrder* w = r.board(op, QString::fromLatin1(tile));
    if (!w) return false;
    goods::clsMtl juice;
    juice.Code = QStringLiteral("0511");
    juice.name = QStringLiteral("椰汁");
    juice.SalePrice = 10;
    juice.SetOriginPrice(10);
    juice.SetAmount(amount);
    return w->InsertMtl(juice, true) == fields::PickAnswer::Done && r.pressOK();
  };
  QVERIFY(drinks("A001", 3));
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(core::Decimal::FromVariant(r.b.scalar(stockSql)), core::Decimal());
  const QString secondLines = QStringLiteral("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-02'");
  const int second = r.b.count(secondLines);
  QVERIFY(drinks("A002", 2));
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("商品[0511  椰汁]在仓库 [吧台]中当前库存为")));
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("将出现负库存")));
  // Refused: nothing written, the window stays with the lines typed.
  QVERIFY(r.bill && r.bill->isVisible());
  QCOMPARE(r.b.count(secondLines), second);
  QCOMPARE(core::Decimal::FromVariant(r.b.scalar(stockSql)), core::Decimal());
  r.bill->close();

  // The quick bill (快餐外卖) sells from the same bar under the same rule.
  const char* receipts = "Select Count(*) From Hotel_SFB";
  const int settled = r.b.count(receipts);
  const qsizetype told = prompter.messageTexts().size();
  QVERIFY(drinks("A002", 2, 1180));
  QCOMPARE(prompter.messageTexts().size(), told + 1);
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("将出现负库存")), qPrintable(prompter.lastMessage()));
  QVERIFY(r.bill && r.bill->isVisible());
  QCOMPARE(r.b.count(receipts), settled);
  r.bill->close();
  // 2 more bought: the quick bill of 2 is settled and the bar is empty again.
  QVERIFY(r.b.insert("JXC_IOCK", {{"ID", 2}, {"Code", "CGRK-2"}, {"OrderType", 31}, {"InOutType", 1}, {"FlagE", 0},
                                  {"BillDate", r.b.clock().now()}, {"InCK", "吧台"}}));
  QVERIFY(r.b.insert("JXC_IOCKCJB", {{"ID", 2}, {"BillCode", "CGRK-2"}, {"CLCode", "0511"}, {"CLName", "椰汁"},
                                     {"CKName", "吧台"}, {"IOType", 1}, {"Amount", 2}}));
  QVERIFY(drinks("A002", 2, 1180));
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(prompter.messageTexts().size(), told + 1);
  QCOMPARE(r.b.count(receipts), settled + 1);
  QCOMPARE(core::Decimal::FromVariant(r.b.scalar(stockSql)), core::Decimal());
  // Made while A002 was selected, the quick bill is no bill of A002's: A002
  // keeps its one open bill.
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where Code='A002'"), 1);
  QCOMPARE(r.b.scalar("Select BillCode From YL_SP Where Code='A002'").toString(), QStringLiteral("SPKD-DEMO-02"));
}

// B003 is attached to A002; A002 is then merged into A001 with ">>" from
// the offered list: B003 comes along under A001, so A001's checkout settles
// all three and no tile is left under a tile that is attached itself.
void TestDeskBills::mergingAGroupBringsItsTiles() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update YL_SP Set ParentID=(Select ID From YL_SP Where Code='A002'), ParentCode='A002' "
                   "Where Code='B003'"));
  dlgOrder* w = r.board(1167, QStringLiteral("A001"));
  QVERIFY(w);
  grid::FlexGrid& offered = *w->LeftGrid();
  QVERIFY(offered.isVisible());
  const int group = tileRow(offered, QStringLiteral("A002"));
  QVERIFY(group > 0);
  QCOMPARE(offered.model()->NodeChildren(group), 1);
  QVERIFY(testsupport::ClickCell(offered, group, offered.ColIndex(QStringLiteral("Code"))));
  w->SelectButton(0)->click();
  QVERIFY(tileRow(*w->LineGrid(), QStringLiteral("A002")) > 0);
  prompter.answerMessage(platform::Yes);
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.messageTexts().join(u'|')));
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("合并账单后，主单将负责支付所有子单的消费款项！")});
  const QString mainID = r.b.scalar("Select ID From YL_SP Where Code='A001'").toString();
  for (const char* code : {"A002", "B003"}) QCOMPARE(mainTileOf(r, code), QStringLiteral("A001/") + mainID);
}

// Used to go wrong: a tile taken into a merge stayed in the offered list,
// and taking it again warned 该手牌已经选择！. The merge moves rows between
// its two lists: a taken tile is hidden in the offered list, ">>" again
// changes nothing, "<<" shows it there again; the merge's own tile stays.
void TestDeskBills::mergeMovesTilesBetweenItsTwoLists() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  dlgOrder* w = r.board(1167, QStringLiteral("A001"));
  QVERIFY(w);
  grid::FlexGrid& offered = *w->LeftGrid();
  grid::FlexGrid& taken = *w->LineGrid();
  QVERIFY(offered.isVisible() && taken.isVisible());
  QVERIFY(!w->PickTreeWidget()->isVisible());
  const int code = offered.ColIndex(QStringLiteral("Code"));
  const int takenCode = taken.ColIndex(QStringLiteral("Code"));
  QVERIFY(code > 0 && takenCode > 0);
  // The merge starts from its own tile; the other open tiles are offered.
  QCOMPARE(tileRow(taken, QStringLiteral("A001")), taken.FixedRows());
  QCOMPARE(tileRow(offered, QStringLiteral("A001")), -1);
  const int a002 = tileRow(offered, QStringLiteral("A002"));
  QVERIFY(a002 > 0);
  QVERIFY(testsupport::ClickCell(offered, a002, code));
  QToolButton* in = w->SelectButton(0);
  QToolButton* out = w->SelectButton(1);
  QVERIFY(in->isVisible() && out->isVisible());
  in->click();
  QVERIFY(offered.RowHidden(a002));
  QVERIFY(tileRow(taken, QStringLiteral("A002")) > 0);
  in->click();
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(taken.Rows() - taken.FixedRows(), 2);
  // Given back, it shows again where it was offered.
  QVERIFY(testsupport::ClickCell(taken, tileRow(taken, QStringLiteral("A002")), takenCode));
  out->click();
  QCOMPARE(tileRow(taken, QStringLiteral("A002")), -1);
  QVERIFY(!offered.RowHidden(a002));
  // The tile the merge was asked on is its main tile: it is not given back.
  QVERIFY(testsupport::ClickCell(taken, tileRow(taken, QStringLiteral("A001")), takenCode));
  out->click();
  QCOMPARE(tileRow(taken, QStringLiteral("A001")), taken.FixedRows());
  QCOMPARE(tileRow(offered, QStringLiteral("A001")), -1);
  // A double click takes a tile as ">>" does; the merge attaches it.
  QVERIFY(testsupport::DoubleClickCell(offered, a002, code));
  QVERIFY(tileRow(taken, QStringLiteral("A002")) > 0);
  QVERIFY(offered.RowHidden(a002));
  prompter.answerMessage(platform::Yes);
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.messageTexts().join(u'|')));
  const QString mainID = r.b.scalar("Select ID From YL_SP Where Code='A001'").toString();
  QCOMPARE(mainTileOf(r, "A002"), QStringLiteral("A001/") + mainID);
  QCOMPARE(r.b.scalar("Select ParentID From YL_SP Where Code='A001'").toInt(), 0);
}

// An older merge left B003 under A002 when A002 went under A001: A001's
// group missed B003, and B003 stayed open under a tile that the checkout
// freed. Opening the account set re-links it to the top main tile, so
// A001's checkout settles all three.
void TestDeskBills::storedNestedMergeIsRepairedWhenTheSetOpens() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update YL_SP Set ParentID=(Select ID From YL_SP Where Code='A001'), ParentCode='A001' "
                   "Where Code='A002'"));
  QVERIFY(r.b.exec("Update YL_SP Set ParentID=(Select ID From YL_SP Where Code='A002'), ParentCode='A002' "
                   "Where Code='B003'"));
  app::InstallAccountUpgrades();
  QVERIFY(shell::Hooks().upgradeAccountSet);
  shell::Hooks().upgradeAccountSet();
  const QString mainID = r.b.scalar("Select ID From YL_SP Where Code='A001'").toString();
  for (const char* code : {"A002", "B003"}) QCOMPARE(mainTileOf(r, code), QStringLiteral("A001/") + mainID);
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where ParentID<>0 And ParentID In (Select ID From YL_SP Where ParentID<>0)"), 0);
  // Again: nothing to do, nothing changes.
  QString why;
  QVERIFY2(rooms::mdlHotel::RelinkNestedTiles(r.b.db(), &why), qPrintable(why));
  QCOMPARE(mainTileOf(r, "B003"), QStringLiteral("A001/") + mainID);
  const QStringList bills = {r.b.scalar("Select BillCode From YL_SP Where Code='A001'").toString(),
                             r.b.scalar("Select BillCode From YL_SP Where Code='A002'").toString(),
                             r.b.scalar("Select BillCode From YL_SP Where Code='B003'").toString()};
  dlgOrder* w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w);
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A001'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));
  for (const QString& bill : bills)
    QCOMPARE(r.b.scalar("Select RelBillCode From Hotel_BKKD Where BillCode=?", {bill}).toString(), settlement);
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where Code In ('A001','A002','B003') And (State<>0 Or ParentID<>0)"), 0);
}

// The checkout as the board opens it, at the size the program gives it (no
// stored place): 单据编号, 制单时间 and 制单人 show their whole values (they
// were cut to "201", "2:32" and "min").
void TestDeskBills::checkoutHeaderShowsWholeValues() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  dlgOrder* w = openAtItsOwnSize(r, 1166, QStringLiteral("A001"));
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  const struct {
    QLineEdit* box;
    QString value;
  } boxes[] = {{w->CodeBox(), QString()},
               {w->findChild<QLineEdit*>(QStringLiteral("txtBillDate")), QString()},
               {w->findChild<QLineEdit*>(QStringLiteral("txtBillMan")), r.session->user().name}};
  for (const auto& b : boxes) {
    QVERIFY(b.box && b.box->isVisible());
    const QString text = b.box->text();
    if (!b.value.isEmpty()) QCOMPARE(text, b.value);
    QVERIFY2(!text.isEmpty(), qPrintable(b.box->objectName()));
    const QString cut = cutText(b.box);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
  }
  // The settlement's own number.
  QVERIFY2(boxes[0].box->text().startsWith(QStringLiteral("SPJZ2026")), qPrintable(boxes[0].box->text()));
  QVERIFY2(QDateTime::fromString(boxes[1].box->text(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid(),
           qPrintable(boxes[1].box->text()));
  w->editor().SetChanged(false);
  w->close();
}

void TestDeskBills::bookingAndOpeningShowWholeDates_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("tile");
  // The layout is the engine's no more than the screen's: one engine.
  QTest::newRow("booking") << 0 << 1163 << QStringLiteral("A006");
  QTest::newRow("opening") << 0 << 1162 << QStringLiteral("A006");
}

// 到达时间 and 离开时间 of a booking or an opening showed their dates cut
// ("026-12-18 09:12:29"): the boxes hold the whole date and time now.
void TestDeskBills::bookingAndOpeningShowWholeDates() {
  QFETCH(int, op);
  QFETCH(QString, tile);
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  dlgOrder* w = openAtItsOwnSize(r, op, tile);
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  for (const char* field : {"begindate", "enddate"}) {
    QLineEdit* box = nullptr;
    for (QLineEdit* b : w->findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QLineEdit*>())
      if (b->objectName().endsWith(QLatin1String(field), Qt::CaseInsensitive) && b->isVisible()) box = b;
    QVERIFY2(box && !box->text().isEmpty(), field);
    const QString cut = cutText(box);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
  }
  w->editor().SetChanged(false);
  w->close();
}

// The checkout's list of the bills it settles and the merge's lists of
// tiles showed each tile's code with 名称 and 类别 empty.
void TestDeskBills::checkoutAndMergeListsNameTheirTiles() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  const auto named = [&](grid::FlexGrid& g, const QString& code) {
    const int row = tileRow(g, code);
    const QString name = row > 0 ? g.TextMatrix(row, g.ColIndex(QStringLiteral("Name"))) : QString();
    const QString group = row > 0 ? g.TextMatrix(row, g.ColIndex(QStringLiteral("GroupName"))) : QString();
    return name + QLatin1Char('/') + group;
  };
  const auto expected = [&](const char* code) {
    return r.b.scalar("Select T.Name From YL_SP T Where T.Code=?", {QString::fromLatin1(code)}).toString() +
           QLatin1Char('/') +
           r.b.scalar("Select G.Name From YL_SP T, YL_SPGroup G Where G.ID=T.ObjID And T.Code=?",
                      {QString::fromLatin1(code)})
               .toString();
  };
  QVERIFY(!expected("A001").endsWith(QLatin1Char('/')));
  dlgOrder* w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w);
  QCOMPARE(named(*w->LeftGrid(), QStringLiteral("A001")), expected("A001"));
  w->editor().SetChanged(false);
  w->close();
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  w = r.board(1167, QStringLiteral("A001"));
  QVERIFY(w);
  QCOMPARE(named(*w->LineGrid(), QStringLiteral("A001")), expected("A001"));
  QCOMPARE(named(*w->LeftGrid(), QStringLiteral("A002")), expected("A002"));
  w->editor().SetChanged(false);
  w->close();
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join(u'|')));
}

// Ticking a payment kind in the checkout shows its boxes (the on-account
// amount, the sign-for user and amount) under the kinds: the window keeps its
// width and stays within the screen (it had grown past the screen's right
// edge, title-bar buttons and all). Each kind is ticked and cleared again
// with a click, as the cashier does.
void TestDeskBills::checkoutStaysOnTheScreenWhenAPaymentKindIsTicked() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  dlgOrder* w = openAtItsOwnSize(r, 1166, QStringLiteral("A001"));
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w));
  QScreen* screen = w->screen();
  QVERIFY(screen);
  const int room = screen->availableGeometry().width();
  const int opened = w->width();
  // A header field the header's height cuts off at the bottom, if any.
  const auto cutField = [w] {
    auto* header = w->findChild<QWidget*>(QStringLiteral("frameLine"));
    auto* fields = w->findChild<QWidget*>(QStringLiteral("frameFields"));
    for (QWidget* c : fields->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      if (c->isVisibleTo(fields) && c->mapTo(header, QPoint(0, c->height())).y() > header->height())
        return c->objectName();
    return QString();
  };
  QCOMPARE(cutField(), QString());
  QVERIFY2(w->frameGeometry().width() <= room,
           qPrintable(QStringLiteral("%1 px opened on %2 px").arg(w->frameGeometry().width()).arg(room)));
  const struct {
    int kind;
    const char* shown;  // a box the tick shows, or none
  } kinds[] = {{1, "txtGZMoney"}, {5, nullptr}, {0, "txtQDMoney"}};
  for (const auto& k : kinds) {
    QCheckBox* box = w->FkTypeBox(k.kind);
    QVERIFY(box && box->isVisible() && !box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY2(box->isChecked(), qPrintable(box->text()));
    if (k.shown) QTRY_VERIFY2(w->findChild<QLineEdit*>(QLatin1String(k.shown))->isVisible(), k.shown);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    const QString what = QStringLiteral("%1 ticked: window %2 px (opened %3), least %4 px, screen %5 px")
                             .arg(box->text())
                             .arg(w->frameGeometry().width())
                             .arg(opened)
                             .arg(w->minimumSizeHint().width())
                             .arg(room);
    QVERIFY2(w->width() <= opened, qPrintable(what));
    QVERIFY2(w->frameGeometry().width() <= room, qPrintable(what));
    QVERIFY2(w->minimumSizeHint().width() <= room, qPrintable(what));
    QVERIFY2(w->minimumWidth() <= room, qPrintable(what));
    QCOMPARE(cutField(), QString());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    QVERIFY2(!box->isChecked(), qPrintable(box->text()));
  }
  w->editor().SetChanged(false);
  w->close();
}

// A split offers the groups with the tiles attached to each; ">>" takes
// attached tiles out of the list (never a group's main tile), "<<" gives
// them back, and the save detaches what the split lists.
void TestDeskBills::splitMovesTilesInAndOut() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update YL_SP Set ParentID=1, ParentCode='A001' Where Code In ('A002','B003')"));
  dlgOrder* w = r.board(1168, QStringLiteral("A001"));
  QVERIFY(w);
  grid::FlexGrid& offered = *w->LeftGrid();
  grid::FlexGrid& taken = *w->LineGrid();
  QVERIFY(offered.isVisible() && !w->PickTreeWidget()->isVisible());
  QCOMPARE(offered.Rows() - offered.FixedRows(), 3);
  const int group = tileRow(offered, QStringLiteral("A001"));
  QVERIFY(group > 0);
  QCOMPARE(offered.model()->NodeChildren(group), 2);
  QToolButton* in = w->SelectButton(0);
  QToolButton* out = w->SelectButton(1);
  QVERIFY(in->isVisible() && out->isVisible());
  // Nothing moved: nothing is written and the window stays.
  QVERIFY(r.pressOK());
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请选择要拆分的手牌！"));
  QVERIFY(r.bill && r.bill->isVisible());
  const int code = offered.ColIndex(QStringLiteral("Code"));
  QVERIFY(testsupport::ClickCell(offered, group, code));
  in->click();
  QCOMPARE(taken.Rows(), taken.FixedRows());
  for (const QString& tile : {QStringLiteral("A002"), QStringLiteral("B003")}) {
    QVERIFY(testsupport::ClickCell(offered, tileRow(offered, tile), code));
    in->click();
    QVERIFY(tileRow(taken, tile) > 0);
    QCOMPARE(tileRow(offered, tile), -1);
  }
  QVERIFY(testsupport::ClickCell(taken, tileRow(taken, QStringLiteral("A002")), taken.ColIndex(QStringLiteral("Code"))));
  out->click();
  QCOMPARE(tileRow(taken, QStringLiteral("A002")), -1);
  QVERIFY(tileRow(offered, QStringLiteral("A002")) > 0);
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.scalar("Select ParentID From YL_SP Where Code='B003'").toInt(), 0);
  QCOMPARE(r.b.scalar("Select ParentID From YL_SP Where Code='A002'").toInt(), 1);
}

void TestDeskBills::openingTakesThePricesTypedIntoItsTileList() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  dlgOrder* w = r.board(1162, QStringLiteral("204"), frontdesk::kRoomPage);
  QVERIFY(w);
  grid::FlexGrid& list = *w->LeftGrid();
  QVERIFY(list.isVisible());
  const int row = tileRow(list, QStringLiteral("204"));
  QVERIFY(row > 0);
  QVERIFY(!testsupport::OpenCellEditor(list, row, list.ColIndex(QStringLiteral("Code"))));
  QVERIFY(testsupport::TypeIntoCell(list, row, list.ColIndex(QStringLiteral("Price")), QStringLiteral("88")));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.dec("Select Price From Hotel_BKKD Where Code='204' And RZState='正在消费'"), testsupport::D("88"));
  // A typed price is the discount of the room's list price (it used to keep the old discount).
  const core::Decimal listPrice = r.b.dec("Select OriginPrice From Hotel_BKKD Where Code='204' And RZState='正在消费'");
  QVERIFY(!listPrice.isZero() && listPrice != testsupport::D("88"));
  const core::Decimal off =
      r.b.dec("Select Agio From Hotel_BKKD Where Code='204' And RZState='正在消费'") - testsupport::D("88") / listPrice;
  QVERIFY2(off < testsupport::D("0.0001") && off > testsupport::D("-0.0001"), qPrintable(off.toString()));
}

// A room change warns that a room of the same type keeps its price; a hand
// card change has nothing to warn of.
void TestDeskBills::roomChangeShowsItsTipAndMovesTheBill() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  dlgOrder* w = r.board(1171, QStringLiteral("A001"));
  QVERIFY(w);
  auto* tip = w->findChild<QLabel*>(QStringLiteral("lblTipMsg"));
  QVERIFY(tip && !tip->isVisible());
  QCOMPARE(w->FlagLabel()->text(), QStringLiteral("原手牌号：A001类型：") + w->editor().Room()->GroupName);

  w = r.board(1171, QStringLiteral("201"), frontdesk::kRoomPage);
  QVERIFY(w);
  tip = w->findChild<QLabel*>(QStringLiteral("lblTipMsg"));
  QVERIFY(tip && tip->isVisible());
  QCOMPARE(tip->text(),
           QStringLiteral("注意：调换同类型房间时，房价更改无效！\r\n类型不同时，不输入房价则目标房价同原房间相同！"));
  QVERIFY(w->FlagLabel()->text().startsWith(QStringLiteral("原房间号：201类型：")));
  QVERIFY(typeNewTile(*w, QStringLiteral("202")));
  prompter.answerMessage(platform::Yes);
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.scalar("Select Code From Hotel_BKKD Where BillCode='KFKD-DEMO-01'").toString(), QStringLiteral("202"));
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='202'").toInt(), 1);
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='201'").toInt(), 0);
}

// A hand card attached to A002 changed for a free one: the new card took
// its main tile's id but not its code, so deleting A002's bill (which
// detaches by code) left it attached to a free card. It takes both now, and
// the old card leaves the group whole.
void TestDeskBills::changedAttachedCardStaysInItsGroup() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update YL_SP Set ParentID=(Select ID From YL_SP Where Code='A002'), ParentCode='A002' "
                   "Where Code='B003'"));
  const QString groupID = r.b.scalar("Select ID From YL_SP Where Code='A002'").toString();
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A006'").toInt(), 0);
  dlgOrder* w = r.board(1171, QStringLiteral("B003"));
  QVERIFY(w);
  QVERIFY(typeNewTile(*w, QStringLiteral("A006")));
  prompter.answerMessage(platform::Yes);
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(mainTileOf(r, "A006"), QStringLiteral("A002/") + groupID);
  QCOMPARE(mainTileOf(r, "B003"), QStringLiteral("/0"));
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='B003'").toInt(), 0);
  // A002's checkout settles the group, the new card with it.
  QVERIFY(r.board(1166, QStringLiteral("A002")));
  QVERIFY(r.pressOK());
  QTRY_VERIFY2(!r.bill || !r.bill->isVisible(), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where Code In ('A002','A006') And (State<>0 Or ParentID<>0)"), 0);
}

// A settlement made again may have its total corrected; a first checkout
// takes the total the lines give.
void TestDeskBills::settledBillOpensAgainWithItsTotalTypable() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  const auto totalBox = [&r]() -> QLineEdit* {
    for (QLineEdit* box : r.bill->findChild<QWidget*>(QStringLiteral("frameFields"))->findChildren<QLineEdit*>())
      if (box->objectName().endsWith(QStringLiteral("totalprice"), Qt::CaseInsensitive)) return box;
    return nullptr;
  };
  QVERIFY(r.board(1166, QStringLiteral("A001")));
  QVERIFY(totalBox() && totalBox()->isReadOnly());
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  const QString settlement = r.b.scalar("Select BillCode From Hotel_SFB Where Code='A001'").toString();
  QVERIFY2(!settlement.isEmpty(), qPrintable(prompter.lastMessage()));

  // The settled list's 修改账单.
  rooms::HotelPtr settled;
  {
    const goods::SessionScope scope(*r.session);
    settled = rooms::mdlHotel::GetHotelByCode(settlement, QStringLiteral("v_HotelSFB"), QStringLiteral("BillCode"));
  }
  QVERIFY(settled);
  settled->FlagF = 3;
  r.windows.openBill(settled, rooms::mdlHotel::GetOrderTypeByCmd(1166, settled->IsHotel), 1166);
  QVERIFY(r.bill);
  QCOMPARE(r.bill->FlagLabel()->text(), QStringLiteral("结账单号：") + settlement);
  QLineEdit* total = totalBox();
  QVERIFY(total && !total->isReadOnly() && total->isEnabled());
  total->setFocus();
  total->selectAll();
  QTest::keyClicks(total, QStringLiteral("110"));
  QCOMPARE(total->text(), QStringLiteral("110"));
  QVERIFY(r.pressOK());
  QTRY_VERIFY(!r.bill || !r.bill->isVisible());
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 1);
  QCOMPARE(core::Decimal::FromVariant(r.b.scalar("Select TotalPrice From Hotel_SFB")).toString(), QStringLiteral("110"));
}

// A checkout of merged hand cards lists the main bill with the merged one
// under it; the row chosen in the list shows only that bill's lines, the main
// bill all of them, and moving along one row changes nothing.
void TestDeskBills::mergedCheckoutShowsTheChosenBillsLines() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update YL_SP Set ParentID=1, ParentCode='A001' Where Code='A002'"));
  dlgOrder* w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w);
  grid::FlexGrid& list = *w->LeftGrid();
  QVERIFY(list.isVisible());
  const int main = tileRow(list, QStringLiteral("A001"));
  const int merged = tileRow(list, QStringLiteral("A002"));
  QVERIFY(main > 0 && merged > main);
  QCOMPARE(list.NodeChildren(main), 1);
  grid::FlexGrid& lines = *w->LineGrid();
  const auto shown = [&lines] {
    QStringList names;
    const int c = lines.ColIndex(QStringLiteral("CLName"));
    for (int row = lines.FixedRows(); row < lines.Rows(); ++row)
      if (!lines.RowHidden(row)) names << lines.TextMatrix(row, c);
    names.sort();
    return names;
  };
  const QStringList all{QStringLiteral("头部按摩"), QStringLiteral("桑拿"), QStringLiteral("椰汁"), QStringLiteral("苏打水")};
  QStringList sortedAll = all;
  sortedAll.sort();
  QCOMPARE(shown(), sortedAll);
  QVERIFY(testsupport::ClickCell(list, merged, list.ColIndex(QStringLiteral("Code"))));
  QCOMPARE(shown(), QStringList{QStringLiteral("椰汁")});
  QVERIFY(testsupport::ClickCell(list, merged, list.ColIndex(QStringLiteral("BillCode"))));
  QCOMPARE(shown(), QStringList{QStringLiteral("椰汁")});
  QVERIFY(testsupport::ClickCell(list, main, list.ColIndex(QStringLiteral("Code"))));
  QCOMPARE(shown(), sortedAll);
  // The list is for choosing: a typed key opens no editor.
  QVERIFY(!testsupport::OpenCellEditor(list, merged, list.ColIndex(QStringLiteral("Code"))));
  w->close();
}

// 打印 of the related bar while adding consumption saves the bill and prints
// the lines added since it was last saved, once: the stored ones are not
// printed again.
void TestDeskBills::printNewPrintsTheLinesNotPrintedYet() {
  DESK_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  dlgOrder* w = r.board(1164, QStringLiteral("A001"));
  QVERIFY(w);
  const goods::clsMtl juice = desktest::Juice(2);
  QCOMPARE(w->InsertMtl(juice, true), fields::PickAnswer::Done);
  QAction* print = nullptr;
  for (QAction* a : w->RelOperBar()->actions())
    if (a->objectName() == QStringLiteral("relPrintNew")) print = a;
  QVERIFY(print && print->isVisible());
  auto* button = qobject_cast<QToolButton*>(w->RelOperBar()->widgetForAction(print));
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
  QVERIFY2(target.printed().size() == 1, qPrintable(prompter.messageTexts().join(u'|')));
  QCOMPARE(target.printed().first().records, 1);
  const QString pdf = dir_.filePath(QStringLiteral("new-lines-%1.pdf").arg(QTest::currentDataTag()));
  QString error;
  QVERIFY2(reports::WritePdf(*target.printed().first().report, *target.printed().first().pagination, pdf, &error),
           qPrintable(error));
  const QString text = desktest::PdfText(pdf);
  QVERIFY2(text.contains(QStringLiteral("椰汁")) && !text.contains(QStringLiteral("桑拿")), qPrintable(text));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And PrintFlag=0"), 0);
  target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(target.printed().size(), 2);
  QCOMPARE(target.printed().last().records, 0);
  w->close();
}

TV_TEST_MAIN(TestDeskBills)
#include "tst_deskbills.moc"
