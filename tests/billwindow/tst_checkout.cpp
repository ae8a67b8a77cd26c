// The front desk's money on both engines, taken the way the cashier takes
// it on the demo bath house's evening: the board's operation on a tile (its
// checks and the bill type it opens), the bill window's preparation of the
// bill, what the window sets when its boxes are clicked, and its OK (the
// checks, then the writer). Opening, booking, deposits, checkout in cash
// and by card, settling a bill left on account, merge, split and change of
// tile, what the shift handover counts afterwards, and what happens when
// two desks race or a statement fails.

#include <QtTest>

#include <latch>
#include <thread>

#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "billwindow/PaymentKinds.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/PasswordHash.h"
#include "core/ShippedData.h"
#include "core/db/Recordset.h"
#include "core/db/StatementFault.h"
#include "frontdesk/BillManager.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/Handover.h"
#include "frontdesk/OrderMng.h"
#include "goods/GoodsContext.h"
#include "goods/clsMtl.h"
#include "params/mdlSysSetting.h"
#include "records/ReCode.h"
#include "rooms/RoomCharging.h"
#include "rooms/mdlHotelOps.h"
#include "support/BooksCheck.h"
#include "support/ShippedDb.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ThreadSafePrompter.h"

namespace {

using billwindow::BillEditor;
using billwindow::PayKind;
using billwindow::PaymentKinds;
using billwindow::desk::DeskBill;
using billwindow::desk::Op;
using core::Decimal;
using frontdesk::kOwnPage;
using frontdesk::kRoomPage;
using testsupport::D;

const QDate kRoadDay(2026, 12, 14);
QDateTime roadAt(int hour, int minute = 0) { return QDateTime(kRoadDay, QTime(hour, minute)); }

// One bill window in the consumption mode, as the board or the bill manager
// opened it: its editor with the prepared bill, and its payment-kind boxes.
struct RoadWindow {
  std::unique_ptr<BillEditor> e;
  std::unique_ptr<PaymentKinds> pay;
  rooms::clsHotel& room() { return *e->Room(); }
  DeskBill& desk() { return *e->Desk(); }
  // A goods line picked from the tree: code, name, quantity and price.
  void addGoods(const QString& code, const QString& name, const char* amount, const char* price) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Code = code;
    line->name = name;
    line->MtlType = int(goods::LineKind::Dish);
    line->SetAmount(D(amount));
    line->SetCJPrice(D(price));
    line->SetOriginPrice(D(price));
    desk().lines.push_back(line);
  }
};

// The demo bath house's evening on the row's engine, with the desk's road.
class CheckoutRoad {
 public:
  CheckoutRoad() = default;
  ~CheckoutRoad() {
    billwindow::desk::DeskMode::SetWindowHooks({});
    billwindow::SetConsumptionModeFactory({});
    rooms::mdlHotel::NextStep().showConsumptionBill = nullptr;
  }

  bool open(int engine) {
    if (!b.open(engine)) return false;
    b.clock().set(roadAt(14));
    QString error;
    if (!core::ShippedData::LoadDemoRows(b.db(), &error)) {
      qWarning() << error;
      return false;
    }
    billwindow::desk::InstallDeskMode();
    billwindow::desk::DeskMode::SetWindowHooks([this](BillEditor& editor) {
      billwindow::desk::CheckHooks hooks;
      editor.FillDeskHooks(hooks);
      hooks.askPassword = [this] { return password; };
      return hooks;
    });
    return true;
  }

  // The bill window the board's operation `op` opens on the tile (null
  // when the board refused or opened none; the message was told).
  // `reservation` answers the reservation list of a reserved tile; `trips`
  // receives the round trips of the window's preparation alone.
  RoadWindow board(int op, const QString& code, int page = kOwnPage, const QString& reservation = {},
                   qint64* trips = nullptr) {
    RoadWindow w;
    frontdesk::OpWindows windows;
    windows.openBill = [&](const rooms::HotelPtr& tile, int orderType, int opId) {
      const qint64 before = b.db().RoundTrips();
      w = window(*tile, orderType, opId);
      if (trips) *trips = b.db().RoundTrips() - before;
    };
    windows.pickReservation = [&](const QString&) -> std::optional<QString> { return reservation; };
    frontdesk::OpContext context;
    context.tile = frontdesk::LoadTileRecord(b.session(), page, code);
    context.page = page;
    int id = op;
    frontdesk::RunOperation(b.session(), id, context, windows);
    return w;
  }

  // The bill window opened on a record (the bill manager, the follow-on
  // step): prepared as the window's load prepares it.
  RoadWindow window(const rooms::clsHotel& record, int orderType, int op) {
    RoadWindow w;
    w.e = std::make_unique<BillEditor>(b.session(), b.sys());
    w.e->InitEx(record, orderType, 0, 0, {});
    w.e->SetMsgID(op);
    billwindow::ProposeTendered(*w.e->Room());
    if (!w.e->LoadOrderEx()) {
      w.e.reset();
      return w;
    }
    w.pay = std::make_unique<PaymentKinds>(*w.e->Room());
    w.pay->SetOnAccountEnabled(!w.desk().settlesAgain);
    billwindow::OpeningTendered(*w.e->Room());
    return w;
  }

  // The checkout window of the card as the board opens it, and the round
  // trips of the window's preparation alone (the board's read of the tile
  // left out).
  RoadWindow checkoutWindow(const QString& code, qint64& trips) {
    rooms::HotelPtr tile;
    int orderType = 0;
    {
      const goods::SessionScope scope(b.session());
      tile = frontdesk::LoadTileRecord(b.session(), kOwnPage, code);
      if (!tile) return {};
      orderType = rooms::mdlHotel::GetOrderTypeByCmd(1166, tile->IsHotel);
    }
    const qint64 before = b.db().RoundTrips();
    RoadWindow w = window(*tile, orderType, 1166);
    trips = b.db().RoundTrips() - before;
    return w;
  }

  // The list row of the bill manager's on-account list opened with 结账.
  RoadWindow settleOnAccount(const QString& settlement) {
    const goods::SessionScope scope(b.session());
    const std::optional<frontdesk::ManagerConfig> config = frontdesk::LoadManagerConfig(b.sys(), 43);
    if (!config) return {};
    const QString code = b.scalar("Select Code From v_HotelSFB Where BillCode=?", {settlement}).toString();
    const Decimal owed = b.dec("Select GZMoney From v_HotelSFB Where BillCode=?", {settlement});
    const frontdesk::RowOpening o =
        frontdesk::PlanRowOpening(*config, frontdesk::ManagerItemTable(27, 0), 0, 1166, code, settlement, owed);
    if (!o.record) return {};
    return window(*o.record, o.orderType, 1166);
  }

  // The settled list's 修改账单 on a settlement.
  RoadWindow settleAgain(const QString& settlement) {
    const goods::SessionScope scope(b.session());
    rooms::HotelPtr s = rooms::mdlHotel::GetHotelByCode(settlement, QStringLiteral("v_HotelSFB"), QStringLiteral("BillCode"));
    if (!s) return {};
    s->FlagF = 3;
    return window(*s, rooms::mdlHotel::GetOrderTypeByCmd(1166, s->IsHotel), 1166);
  }

  // The window's OK.
  bool ok(RoadWindow& w) { return w.e && w.e->ProcSaveOrder(); }
  // The OK and the exchanges with the server it took; -1 when it failed.
  qint64 tripsOfOk(RoadWindow& w) {
    if (!w.e) return -1;
    const qint64 before = b.db().RoundTrips();
    if (!ok(w)) return -1;
    return b.db().RoundTrips() - before;
  }

  // A hand card opened now with goods lines: its bill code.
  QString openCard(const QString& code, const char* amount = nullptr, const char* price = "10") {
    RoadWindow open = board(1162, code);
    if (!ok(open)) return {};
    if (amount) {
      RoadWindow add = board(1164, code);
      if (!add.e) return {};
      add.addGoods(QStringLiteral("0511"), QStringLiteral("椰汁"), amount, price);
      if (!ok(add)) return {};
    }
    return b.scalar("Select BillCode From YL_SP Where Code=?", {code}).toString();
  }

  // A deposit taken on the tile's bill.
  bool deposit(const QString& code, const char* amount, int page = kOwnPage) {
    RoadWindow w = board(1165, code, page);
    if (!w.e) return false;
    w.room().YJMoney = D(amount);
    return ok(w);
  }

  // Another desk's settlement saved under that code, with the departed
  // guest's bill it settles.
  bool otherDeskSettled(int id, const QString& code) {
    return b.insert("Hotel_SFB", {{"ID", id}, {"BillCode", code}, {"Code", "X"}, {"JSState", "已结账"},
                                  {"BillDate", roadAt(14)}}) &&
           otherDeskBill(id, code);
  }
  bool otherDeskBill(int id, const QString& code) {
    return b.insert("Hotel_BKKD", {{"ID", 9000 + id}, {"BillCode", QStringLiteral("OTHER-%1").arg(id)}, {"Code", "X"},
                                   {"RelBillCode", code}, {"RZState", "已经离店"}, {"YJMoney", 0}});
  }

  // The settled list's row of A001's settlement, as 历史明细 shows it.
  frontdesk::SettledRow listed(const QString& settlement) {
    return {b.scalar("Select ID From Hotel_SFB Where BillCode=?", {settlement}).toLongLong(), settlement,
            QStringLiteral("SPKD-DEMO-01"), QStringLiteral("A001"),
            text("Select JSState From Hotel_SFB Where BillCode=?", {settlement})};
  }

  // A handover of the shift at that time: the next shift starts there.
  bool handOver(const QDateTime& at) {
    const int id = b.count("Select Count(*) From Hotel_JBGL") + 1;
    return b.insert("Hotel_JBGL", {{"ID", id}, {"BillDate", at}, {"BeginDate", at}, {"JBMan", "张三"},
                                   {"BillMan", "李四"}, {"JJMoney", 0}, {"OutDepartMent", ""}});
  }
  std::optional<frontdesk::ShiftFigures> shift() { return frontdesk::LoadShift(b.db(), QString(), b.clock().now()); }

  QString text(const QString& sql, const QVariantList& params = {}) { return b.scalar(sql, params).toString(); }

  billstest::Books b;
  std::optional<QString> password;
};

#define ROAD_OPEN(r)                \
  QFETCH(int, engine);              \
  if (engine == 1) TV_REQUIRE_PG(); \
  CheckoutRoad r;                   \
  QVERIFY2(r.open(engine), qPrintable(r.b.error()))

}  // namespace

class TestCheckout : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void openingWritesBillsTilesAndDeposit_data() { testsupport::AddEngineRows(); }
  void openingWritesBillsTilesAndDeposit();
  void reservationOpensOnTheTilesOwnRecord_data() { testsupport::AddEngineRows(); }
  void reservationOpensOnTheTilesOwnRecord();
  void secondDeskCannotOpenTheSameTile_data() { testsupport::AddEngineRows(); }
  void secondDeskCannotOpenTheSameTile();
  void openingNamesTheTileAnotherDeskOpened_data() { testsupport::AddEngineRows(); }
  void openingNamesTheTileAnotherDeskOpened();
  void openingWhoseProposedCodeWasTakenOpensUnderTheNext_data() { testsupport::AddEngineRows(); }
  void openingWhoseProposedCodeWasTakenOpensUnderTheNext();
  void failedDepositRowLeavesNoOpening_data();
  void failedDepositRowLeavesNoOpening();
  void bookingIsHeldFromTheArrival_data() { testsupport::AddEngineRows(); }
  void bookingIsHeldFromTheArrival();
  void bookingTakesOnlyTilesOfItsOwnTable_data() { testsupport::AddEngineRows(); }
  void bookingTakesOnlyTilesOfItsOwnTable();
  void quickBillIsSettledUnderItsOwnCode_data() { testsupport::AddEngineRows(); }
  void quickBillIsSettledUnderItsOwnCode();
  void addingConsumptionDropsTheTopUpOfTheRoomEditions_data() { testsupport::AddEngineRows(); }
  void addingConsumptionDropsTheTopUpOfTheRoomEditions();
  void depositConfirmedAtZeroWritesNoDeposit_data() { testsupport::AddEngineRows(); }
  void depositConfirmedAtZeroWritesNoDeposit();
  void checkoutRefusals_data();
  void checkoutRefusals();
  void checkoutSettlesTheGroup_data();
  void checkoutSettlesTheGroup();
  void nestedGroupIsChargedAsItIsClosed_data() { testsupport::AddEngineRows(); }
  void nestedGroupIsChargedAsItIsClosed();
  void checkoutStatementsDoNotGrowWithTheGroup_data() { testsupport::AddEngineRows(); }
  void checkoutWindowReadsTheGroupInAFewExchanges_data() { testsupport::AddEngineRows(); }
  void checkoutWindowReadsTheGroupInAFewExchanges();
  void checkoutStatementsDoNotGrowWithTheGroup();
  void openingAndAddingWaitOnFewRoundTrips_data() { testsupport::AddEngineRows(); }
  void openingAndAddingWaitOnFewRoundTrips();
  void checkoutOkWaitsOnTwoExchanges_data() { testsupport::AddEngineRows(); }
  void checkoutOkWaitsOnTwoExchanges();
  void addingTheSameGoodsAgainKeepsOneStockRow_data() { testsupport::AddEngineRows(); }
  void addingTheSameGoodsAgainKeepsOneStockRow();
  void drinksMoveTheirStockRowWithoutSummingHistory_data();
  void drinksMoveTheirStockRowWithoutSummingHistory();
  void deskWindowsReadInOneExchange_data() { testsupport::AddEngineRows(); }
  void deskWindowsReadInOneExchange();
  void takenCodeSettlesUnderANewOne_data() { testsupport::AddEngineRows(); }
  void takenCodeSettlesUnderANewOne();
  void codeSavedDuringTheCommitSettlesUnderTheNextCode();
  void secondDeskCannotSettleTheSameGroup_data() { testsupport::AddEngineRows(); }
  void secondDeskCannotSettleTheSameGroup();
  void onAccountBillSettledLaterCollectsWhatIsOwed_data();
  void onAccountBillSettledLaterCollectsWhatIsOwed();
  void freeCheckoutHandsTheDepositBack_data();
  void freeCheckoutHandsTheDepositBack();
  void cardPayment_data();
  void cardPayment();
  void cardPaidBillSettledAgainNeedsTheAmountOnce_data() { testsupport::AddEngineRows(); }
  void cardPaidBillSettledAgainNeedsTheAmountOnce();
  void depositAboveTheBillIsPaidBackInCashOnly_data() { testsupport::AddEngineRows(); }
  void depositAboveTheBillIsPaidBackInCashOnly();
  void deletedCardSettlementGivesTheMemberHisMoneyBack_data() { testsupport::AddEngineRows(); }
  void deletedCardSettlementGivesTheMemberHisMoneyBack();
  void memberTotalsMoveWithEachSettlement_data() { testsupport::AddEngineRows(); }
  void memberTotalsMoveWithEachSettlement();
  void settledBillTakesNothingMore_data() { testsupport::AddEngineRows(); }
  void settledBillTakesNothingMore();
  void emptyCardsAddingRefusedAsBefore_data();
  void emptyCardsAddingRefusedAsBefore();
  void lineSavedMeanwhileRefusesTheCheckout_data() { testsupport::AddEngineRows(); }
  void lineSavedMeanwhileRefusesTheCheckout();
  void checkoutChainedFromAddConsumptionSettlesItsOwnGroup_data() { testsupport::AddEngineRows(); }
  void checkoutChainedFromAddConsumptionSettlesItsOwnGroup();
  void cardLyingOnTheReaderLoadsOnce();
  void mergeSplitAndChange_data() { testsupport::AddEngineRows(); }
  void mergeSplitAndChange();
  void roomChangeKeepsTheStayCharging_data();
  void roomChangeKeepsTheStayCharging();
  void addConsumptionKeepsAnotherDesksLineAndDeposit_data() { testsupport::AddEngineRows(); }
  void addConsumptionKeepsAnotherDesksLineAndDeposit();
  void twoConnectionsRaceForOneTile_data();
  void twoConnectionsRaceForOneTile();
};

void TestCheckout::openingWritesBillsTilesAndDeposit() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  // A hand card: its bill under the kind's code, the card taken, no room charge.
  RoadWindow card = r.board(1162, QStringLiteral("A003"));
  QVERIFY(card.e);
  QCOMPARE(card.desk().status, QStringLiteral("手牌号：A003"));
  QVERIFY2(r.ok(card), qPrintable(prompter.lastMessage()));
  const QString cardCode = r.text("Select BillCode From YL_SP Where Code='A003'");
  QVERIFY(cardCode.startsWith(QStringLiteral("SPKD")));
  QCOMPARE(card.room().BillCode, cardCode);
  QCOMPARE(r.text("Select RZState From Hotel_BKKD Where BillCode=?", {cardCode}), QStringLiteral("正在消费"));
  QCOMPARE(r.b.scalar("Select FlagF From Hotel_BKKD Where BillCode=?", {cardCode}).toInt(), 2);
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A003'").toInt(), 1);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {cardCode}), 0);
  // A card opened with a deposit: its receipt is the bill's deposit.
  RoadWindow paid = r.board(1162, QStringLiteral("A004"));
  QVERIFY(paid.e);
  paid.room().YJMoney = D("50");
  QVERIFY2(r.ok(paid), qPrintable(prompter.lastMessage()));
  const QString paidCode = r.text("Select BillCode From YL_SP Where Code='A004'");
  QVERIFY(paidCode.startsWith(QStringLiteral("SPKD")) && paidCode != cardCode);
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {paidCode}), D("50"));
  QCOMPARE(r.b.dec("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?", {paidCode}), D("50"));

  // A guest room with two more rooms from the tree: three bills, the room
  // charges, the parents, and the deposit of one day on the main bill only.
  RoadWindow rooms = r.board(1162, QStringLiteral("204"), kRoomPage);
  QVERIFY(rooms.e);
  QCOMPARE(rooms.room().YJMoney, D("100"));
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), rooms.desk(), QStringLiteral("205")).isEmpty());
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), rooms.desk(), QStringLiteral("303")).isEmpty());
  QCOMPARE(billwindow::desk::AddDeskTile(r.b.session(), rooms.desk(), QStringLiteral("201")),
           QStringLiteral("201已经开单,不能重复开单！"));
  QVERIFY2(r.ok(rooms), qPrintable(prompter.lastMessage()));
  const QString main = rooms.room().BillCode;
  QCOMPARE(r.b.count("Select Count(Distinct BillCode) From Hotel_BKKD Where Code In ('204','205','303')"), 3);
  QCOMPARE(r.text("Select CLName From Hotel_XFMX Where BillCode=?", {main}), QStringLiteral("主房间费"));
  QCOMPARE(r.b.scalar("Select MtlType From Hotel_XFMX Where BillCode=?", {main}).toInt(), 6);
  // Each room is charged by its own rate list from the moment it opens.
  QCOMPARE(r.b.scalar("Select RateType From Hotel_XFMX Where CLCode='303'").toInt(), 2);
  QCOMPARE(r.b.scalar("Select RateType From Hotel_XFMX Where CLCode='205'").toInt(), 1);
  for (const char* attached : {"205", "303"}) {
    QCOMPARE(r.b.scalar("Select ParentID From Hotel Where Code=?", {attached}).toInt(), 4);
    QCOMPARE(r.text("Select ParentCode From Hotel Where Code=?", {attached}), QStringLiteral("204"));
  }
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {main}), D("100"));
  QCOMPARE(r.b.dec("Select Sum(YJMoney) From Hotel_BKKD Where Code In ('205','303')"), Decimal());
  QCOMPARE(r.text("Select SKMode From Hotel_YJGL Where RelBillCode=?", {main}), QStringLiteral("现金"));

  // A further deposit of 80 with one more day, then the same receipt saved as 90.
  RoadWindow deposit = r.board(1165, QStringLiteral("204"), kRoomPage);
  QVERIFY(deposit.e);
  QCOMPARE(deposit.room().YJMoney, Decimal());
  QVERIFY(deposit.room().BillCode.startsWith(QStringLiteral("KFYJ")));
  deposit.room().YJMoney = D("80");
  deposit.room().XZDays = 1;
  QVERIFY2(r.ok(deposit), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {main}), D("180"));
  QCOMPARE(r.b.scalar("Select YZDays From Hotel_BKKD Where BillCode=?", {main}).toInt(), 2);
  deposit.room().YJMoney = D("90");
  deposit.room().XZDays = 0;
  QVERIFY2(r.ok(deposit), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {main}), D("190"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_YJGL Where RelBillCode=?", {main}), 2);
}

// A reserved room used to open on the reservation's record: the rooms
// attached to it named the reservation's ID as their main tile (the ID of
// another room) and the deposit and prices were the reservation's.
void TestCheckout::reservationOpensOnTheTilesOwnRecord() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update Hotel Set PriceYJ=120 Where Code='203'"));
  RoadWindow w = r.board(1162, QStringLiteral("203"), kRoomPage, QStringLiteral("KFYD-DEMO-01"));
  QVERIFY(w.e);
  QCOMPARE(w.room().YJMoney, D("120"));
  QCOMPARE(w.room().Customer, QStringLiteral("刘女士"));
  // The arrival is now, not the booked arrival the reservation kept.
  QVERIFY(r.b.scalar("Select BeginDate From Hotel_Order Where BillCode='KFYD-DEMO-01'").toDateTime() != roadAt(14));
  QCOMPARE(w.room().BeginDate, roadAt(14));
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), w.desk(), QStringLiteral("204")).isEmpty());
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select ParentID From Hotel Where Code='204'").toInt(), 3);
  QCOMPARE(r.b.count("Select Count(*) From Hotel Where ParentID=1"), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_Order Where BillCode='KFYD-DEMO-01'"), 0);
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where Code='203' And RZState='正在消费'"), D("120"));
}

void TestCheckout::secondDeskCannotOpenTheSameTile() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  // Both desks see the card free; the first one opens it.
  RoadWindow first = r.board(1162, QStringLiteral("A003"));
  RoadWindow second = r.board(1162, QStringLiteral("A003"));
  QVERIFY(first.e && second.e);
  QVERIFY(r.ok(first));
  const QString typed = second.room().BillCode;
  QVERIFY(!r.ok(second));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("A003已经开单,不能重复开单！"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where Code='A003'"), 1);
  QCOMPARE(r.text("Select BillCode From YL_SP Where Code='A003'"), first.room().BillCode);
  // The refused window keeps what was typed.
  QCOMPARE(second.room().BillCode, typed);
  QCOMPARE(second.room().FlagF, 0);
}

// Two cards opened together, the second one opened by another desk while the
// window stood: the refusal names that card, and neither card is opened.
void TestCheckout::openingNamesTheTileAnotherDeskOpened() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow both = r.board(1162, QStringLiteral("A005"));
  QVERIFY(both.e);
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), both.desk(), QStringLiteral("A006")).isEmpty());
  RoadWindow other = r.board(1162, QStringLiteral("A006"));
  QVERIFY(other.e);
  QVERIFY2(r.ok(other), qPrintable(prompter.lastMessage()));
  const int bills = r.b.count("Select Count(*) From Hotel_BKKD");
  QVERIFY(!r.ok(both));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("A006已经开单,不能重复开单！"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD"), bills);
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A005'").toInt(), 0);
  QCOMPARE(r.text("Select BillCode From YL_SP Where Code='A006'"), other.room().BillCode);
}

// Two desks open two cards with the same proposed code: the second one's
// bill is left out by the code's index, and its save runs again under the
// next free code instead of failing; each card holds its own bill.
void TestCheckout::openingWhoseProposedCodeWasTakenOpensUnderTheNext() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow first = r.board(1162, QStringLiteral("A003"));
  RoadWindow second = r.board(1162, QStringLiteral("A004"));
  QVERIFY(first.e && second.e);
  QCOMPARE(second.room().BillCode, first.room().BillCode);
  QVERIFY2(r.ok(first), qPrintable(prompter.lastMessage()));
  QVERIFY2(r.ok(second), qPrintable(prompter.lastMessage()));
  const QString one = r.text("Select BillCode From YL_SP Where Code='A003'");
  const QString two = r.text("Select BillCode From YL_SP Where Code='A004'");
  QCOMPARE(one, first.room().BillCode);
  QCOMPARE(two, second.room().BillCode);
  QVERIFY(two != one);
  QVERIFY(two.startsWith(QStringLiteral("SPKD")));
  QCOMPARE(r.text("Select Code From Hotel_BKKD Where BillCode=?", {two}), QStringLiteral("A004"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where Code In ('A003','A004')"), 2);
}

void TestCheckout::failedDepositRowLeavesNoOpening_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("tile");
  QTest::addColumn<QString>("deposit");  // typed in the window (empty: the room's day)
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "guest room") << engine << "204" << "";
    // On a server a hand card's rows go with the commit, which then fails.
    QTest::newRow(e + "hand card") << engine << "A003" << "50";
  }
}

void TestCheckout::failedDepositRowLeavesNoOpening() {
  ROAD_OPEN(r);
  QFETCH(QString, tile);
  QFETCH(QString, deposit);
  testsupport::ScriptedPrompter prompter;
  const bool room = deposit.isEmpty();
  const QString items = room ? QStringLiteral("Hotel") : QStringLiteral("YL_SP");
  // The deposit row cannot be written: the opening before it must go too.
  QVERIFY(r.b.exec("Drop Table Hotel_YJGL"));
  RoadWindow w = r.board(1162, tile, room ? kRoomPage : kOwnPage);
  QVERIFY(w.e);
  if (!room) w.room().YJMoney = D(qPrintable(deposit));
  QVERIFY(w.room().YJMoney > Decimal());
  const int bills = r.b.count("Select Count(*) From Hotel_BKKD");
  QVERIFY(!r.ok(w));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("保存失败")));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD"), bills);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where CLCode=?", {tile}), 0);
  QCOMPARE(r.b.scalar(QStringLiteral("Select State From %1 Where Code=?").arg(items), {tile}).toInt(), 0);
  QCOMPARE(r.b.db().TransDepth(), 0);
}

void TestCheckout::bookingIsHeldFromTheArrival() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  // Booked from the rooms' page without a tile: the rooms come from the tree.
  RoadWindow booking = r.board(1163, QString(), kRoomPage);
  QVERIFY(booking.e);
  QCOMPARE(booking.desk().itemTable, QStringLiteral("Hotel"));
  QVERIFY(booking.room().BillCode.startsWith(QStringLiteral("KFYD")));
  QCOMPARE(booking.room().BeginDate, roadAt(14).addDays(1));
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), booking.desk(), QStringLiteral("204")).isEmpty());
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), booking.desk(), QStringLiteral("201")).isEmpty());
  booking.room().BeginDate = roadAt(18);
  const qint64 trips = r.tripsOfOk(booking);
  QVERIFY2(trips > 0, qPrintable(prompter.lastMessage()));
  // Two rooms booked used to wait on a server 23 times (savepoints around
  // each code's draw and each row).
  if (engine == 1) QVERIFY2(trips <= 10, qPrintable(QString::number(trips)));
  QCOMPARE(r.b.scalar("Select RemainTimes From Hotel_Order Where Code='204'").toDateTime(), QDateTime(kRoadDay, QTime(18, 28, 48)));
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='204'").toInt(), 2);
  // A tile that is not free keeps its state; the booking is written all the same.
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='201'").toInt(), 1);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_Order Where Code In ('201','204')"), 2);
}

// A booking started on a hand card used to book the card's code as a room,
// and then (the other way round) the hand card itself. In the bath-house
// editions a booking is a guest-room booking whatever page it comes from:
// the card is no room, so nothing is listed and nothing of it is booked.
void TestCheckout::bookingTakesOnlyTilesOfItsOwnTable() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow card = r.board(1163, QStringLiteral("A003"));
  QVERIFY(card.e);
  QCOMPARE(card.desk().itemTable, QStringLiteral("Hotel"));
  QCOMPARE(card.desk().word, QStringLiteral("房间"));
  QVERIFY(card.desk().guestRoom);
  QCOMPARE(card.desk().status, QStringLiteral("房间号：A003"));
  QVERIFY(card.desk().tiles.empty());
  QVERIFY2(r.ok(card), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A003'").toInt(), 0);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_Order Where Code='A003'"), 0);
  RoadWindow room = r.board(1163, QStringLiteral("204"), kRoomPage);
  QVERIFY(room.e);
  QCOMPARE(int(room.desk().tiles.size()), 1);
  QCOMPARE(room.desk().tiles.front().code, QStringLiteral("204"));
  QVERIFY(room.room().BillCode.startsWith(QStringLiteral("KFYD")));
  QVERIFY2(r.ok(room), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.scalar("Select State From Hotel Where Code='204'").toInt(), 2);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_Order Where Code='204'"), 1);
  QCOMPARE(r.b.count("Select Count(*) From Hotel Where Code='A003'"), 0);
}

void TestCheckout::quickBillIsSettledUnderItsOwnCode() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow quick = r.board(1180, QString());
  QVERIFY(quick.e);
  QCOMPARE(quick.room().BeginDate, roadAt(14));
  QCOMPARE(quick.room().EndDate, roadAt(16, 24));
  QVERIFY(quick.desk().status.isEmpty());
  quick.addGoods(QStringLiteral("0510"), QStringLiteral("咖啡"), "2", "18");
  // The window's totals: the line's list price and its charge.
  quick.room().TotalSumHK = D("36");
  quick.room().TotalPrice = D("36");
  quick.pay->Recompute();
  QCOMPARE(quick.room().BKZFMoney, D("36"));
  QVERIFY2(r.ok(quick), qPrintable(prompter.lastMessage()));
  const QString code = quick.room().BillCode;
  QVERIFY(code.startsWith(QStringLiteral("SPWM")));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where BillCode=?", {code}), 1);
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB Where BillCode=?", {code}), D("36"));
  QCOMPARE(r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {code}), D("36"));
}

// Adding consumption in the room editions drops the bill's old top-up, and
// the lines shown are charged up to now.
void TestCheckout::addingConsumptionDropsTheTopUpOfTheRoomEditions() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.insert("Hotel_XFMX", {{"ID", 90}, {"BillCode", "KFKD-DEMO-01"}, {"CLCode", "201"},
                                    {"CLName", "最低消费补差价"}, {"IsRoom", 0}, {"Amount", 1}, {"SumP", 14},
                                    {"OriginPrice", 14}, {"CJPrice", 14}, {"Price", 14}, {"StopJS", 1}}));
  params::AccountSession hotel(r.b.dbPtr(), {r.b.session().user(), r.b.session().params(), 21, {}});
  const rooms::HotelPtr tile = frontdesk::LoadTileRecord(hotel, kRoomPage, QStringLiteral("201"));
  QVERIFY(tile);
  DeskBill bill;
  QVERIFY(billwindow::desk::PrepareDeskBill(hotel, r.b.sys(), 2103, 1164, *tile, bill));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'"), 0);
  for (const goods::MtlPtr& line : bill.lines) QVERIFY(line->name != QStringLiteral("最低消费补差价"));
  QCOMPARE(bill.work.TotalPrice, r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode='KFKD-DEMO-01'"));
  // Edition 27 keeps it: it has no top-up of its own to drop.
  QVERIFY(r.b.insert("Hotel_XFMX", {{"ID", 91}, {"BillCode", "KFKD-DEMO-01"}, {"CLCode", "201"},
                                    {"CLName", "最低消费补差价"}, {"IsRoom", 0}, {"Amount", 1}, {"SumP", 14},
                                    {"StopJS", 1}}));
  RoadWindow add = r.board(1164, QStringLiteral("201"), kRoomPage);
  QVERIFY(add.e);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where CLName='最低消费补差价'"), 1);
}

// A deposit confirmed with nothing typed used to book the bill's whole
// consumption as a cash deposit.
void TestCheckout::depositConfirmedAtZeroWritesNoDeposit() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow w = r.board(1165, QStringLiteral("A001"));
  QVERIFY(w.e);
  QCOMPARE(w.room().TotalPrice, Decimal());
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_YJGL Where RelBillCode='SPKD-DEMO-01'"), 0);
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode='SPKD-DEMO-01'"), Decimal());
  QCOMPARE(r.shift()->deposits, D("100"));  // the room's deposit of the evening only
}

void TestCheckout::checkoutRefusals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");  // the box clicked, -1 none
  QTest::addColumn<QString>("remark");
  QTest::addColumn<QString>("onAccount");
  QTest::addColumn<QString>("paid");  // empty: as the window proposes
  QTest::addColumn<QString>("message");
  QTest::addColumn<int>("minimum");  // the card's minimum consumption; the question is answered No
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "one cent short") << engine << -1 << "" << "" << "113.99" << "付款金额不足!" << 0;
    QTest::newRow(e + "free without remark") << engine << int(PayKind::Free) << "" << "" << "" << "请在备注处输入免费或退单的原因!" << 0;
    QTest::newRow(e + "refund without remark") << engine << int(PayKind::Cancelled) << " " << "" << "" << "请在备注处输入免费或退单的原因!" << 0;
    QTest::newRow(e + "on account 0") << engine << int(PayKind::OnAccount) << "" << "0" << "" << "挂账金额必须大于0，否则没必要挂账操作!" << 0;
    QTest::newRow(e + "on account negative") << engine << int(PayKind::OnAccount) << "" << "-5" << "" << "挂账金额必须大于0，否则没必要挂账操作!" << 0;
    QTest::newRow(e + "below the minimum") << engine << -1 << "" << "" << "" << "当前消费小于最低消费[200]，是否确定结账？" << 200;
  }
}

void TestCheckout::checkoutRefusals() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QFETCH(int, kind);
  QFETCH(QString, remark);
  QFETCH(QString, onAccount);
  QFETCH(QString, paid);
  QFETCH(QString, message);
  QFETCH(int, minimum);
  if (minimum) {
    QVERIFY(r.b.exec(QStringLiteral("Update YL_SP Set MinConsume=%1 Where Code='A001'").arg(minimum)));
    prompter.answerMessage(platform::No);
  }
  RoadWindow w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w.e);
  QCOMPARE(w.room().SSMoney(), D("114"));
  QCOMPARE(w.room().BKZFMoney, D("114"));
  if (kind >= 0) w.pay->Set(PayKind(kind), true);
  w.room().Remark = remark;
  if (!onAccount.isEmpty()) w.pay->SetOnAccount(D(onAccount.toUtf8().constData()));
  if (!paid.isEmpty()) w.pay->SetTendered(D(paid.toUtf8().constData()));
  QVERIFY(!r.ok(w));
  QCOMPARE(prompter.lastMessage(), message);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 0);
  QCOMPARE(r.text("Select RZState From Hotel_BKKD Where BillCode='SPKD-DEMO-01'"), QStringLiteral("正在消费"));
}

void TestCheckout::checkoutSettlesTheGroup_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("cleaning");
  QTest::addColumn<int>("released");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "hand cards with cleaning time") << engine << kOwnPage << "20" << 0;
    QTest::newRow(e + "rooms with cleaning time") << engine << kRoomPage << "20" << 3;
    QTest::newRow(e + "rooms without") << engine << kRoomPage << "" << 0;
  }
}

void TestCheckout::checkoutSettlesTheGroup() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QFETCH(int, page);
  QFETCH(QString, cleaning);
  QFETCH(int, released);
  r.b.tune([&](params::SystemParams& p) { p.charging.txtJF[8] = cleaning; });
  const QString items = page == kOwnPage ? QStringLiteral("YL_SP") : QStringLiteral("Hotel");
  const QString main = page == kOwnPage ? QStringLiteral("A001") : QStringLiteral("201");
  const QString other = page == kOwnPage ? QStringLiteral("A002") : QStringLiteral("202");
  if (page == kRoomPage) {
    RoadWindow open = r.board(1162, other, kRoomPage);
    QVERIFY(r.ok(open));
  }
  // The other tile is merged into the main tile's group ...
  RoadWindow merge = r.board(1167, main, page);
  QVERIFY(merge.e);
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), merge.desk(), other).isEmpty());
  prompter.answerMessage(platform::Yes);
  QVERIFY2(r.ok(merge), qPrintable(prompter.lastMessage()));
  // ... and checked out from the attached tile: the whole group pays.
  r.b.clock().set(roadAt(16));
  RoadWindow w = r.board(1166, other, page);
  QVERIFY(w.e);
  QCOMPARE(int(w.desk().tiles.size()), 2);
  const Decimal total = r.b.dec(QStringLiteral("Select Sum(TotalPrice) From Hotel_BKKD Where BillCode In (Select BillCode "
                                               "From %1 Where Code In (?, ?))").arg(items), {main, other});
  QCOMPARE(w.room().TotalPrice, total);
  QCOMPARE(w.desk().status, QStringLiteral("消费金额：") + w.room().TotalSumHK.toString());
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  const QString settlement = w.room().BillCode;
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 1);
  QCOMPARE(r.text("Select JSState From Hotel_SFB"), QStringLiteral("已结账"));
  QCOMPARE(r.text("Select SKMode From Hotel_SFB"), QStringLiteral("现金"));
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB"), total);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where RZState='已经离店' And RelBillCode=?", {settlement}), 2);
  QCOMPARE(r.b.count(QStringLiteral("Select Count(*) From %1 Where Code In (?, ?) And State=? And BillCode='' And "
                                    "ParentID=0").arg(items),
                     {main, other, released}),
           2);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where StopJS=0 And BillCode In (Select BillCode From Hotel_BKKD "
                     "Where RelBillCode=?)",
                     {settlement}),
           0);
  if (page == kOwnPage) QCOMPARE(r.text("Select JSState From YL_JS Where Code='J02'"), QStringLiteral("闲"));
}

// A main tile merged into another brings its attached tiles: B003 under
// A002, then A002 under A001, leaves both under A001, and A001's checkout
// settles the three bills; no tile stays attached to a tile that was.
void TestCheckout::nestedGroupIsChargedAsItIsClosed() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  for (const auto& [main, attached] : {std::pair{QStringLiteral("A002"), QStringLiteral("B003")},
                                       std::pair{QStringLiteral("A001"), QStringLiteral("A002")}}) {
    RoadWindow merge = r.board(1167, main);
    QVERIFY(merge.e);
    QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), merge.desk(), attached).isEmpty());
    prompter.answerMessage(platform::Yes);
    QVERIFY2(r.ok(merge), qPrintable(prompter.lastMessage()));
  }
  QCOMPARE(r.text("Select ParentCode From YL_SP Where Code='B003'"), QStringLiteral("A001"));
  QCOMPARE(r.text("Select ParentCode From YL_SP Where Code='A002'"), QStringLiteral("A001"));
  RoadWindow w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w.e);
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  const QString settlement = w.room().BillCode;
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where RelBillCode=?", {settlement}), 3);
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB Where BillCode=?", {settlement}),
           r.b.dec("Select Sum(TotalPrice) From Hotel_BKKD Where RelBillCode=?", {settlement}));
  QCOMPARE(r.text("Select RZState From Hotel_BKKD Where BillCode='SPKD-DEMO-03'"), QStringLiteral("已经离店"));
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where Code In ('A001','A002','B003') And (State<>0 Or ParentID<>0)"), 0);
}

// A group is settled with one statement per kind of row: a group of three
// bills sends as many statements as a single bill, and only a handful.
void TestCheckout::checkoutStatementsDoNotGrowWithTheGroup() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  for (const char* card : {"A005", "A006", "A007", "A008"}) QVERIFY(!r.openCard(QString::fromLatin1(card), "2").isEmpty());
  RoadWindow merge = r.board(1167, QStringLiteral("A005"));
  QVERIFY(merge.e);
  for (const char* card : {"A006", "A007"})
    QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), merge.desk(), QString::fromLatin1(card)).isEmpty());
  prompter.answerMessage(platform::Yes);
  QVERIFY(r.ok(merge));
  const auto statementsOf = [&](const QString& card) -> qint64 {
    RoadWindow w = r.board(1166, card);
    if (!w.e) return -1;
    const qint64 before = r.b.db().StatementCount();
    if (!r.ok(w)) return -1;
    return r.b.db().StatementCount() - before;
  };
  const qint64 group = statementsOf(QStringLiteral("A005"));
  const qint64 single = statementsOf(QStringLiteral("A008"));
  QVERIFY2(single > 0 && group > 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(group, single);
  QVERIFY2(group <= 14, qPrintable(QString::number(group)));
  // On a server, desks that proposed the same code pass over the one saved
  // meanwhile within the claim: the checkout sends no statement more (it
  // used to count the day's settlements again and claim a second batch).
  if (engine == 1) {
    QVERIFY(!r.openCard(QStringLiteral("A009"), "2").isEmpty());
    RoadWindow w = r.board(1166, QStringLiteral("A009"));
    QVERIFY(w.e);
    QVERIFY(r.otherDeskSettled(98, w.room().BillCode));
    const qint64 before = r.b.db().StatementCount();
    QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
    QCOMPARE(r.b.db().StatementCount() - before, single);
  }
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where Code In ('A005','A006','A007','A008') And State=0"), 4);
}

// The checkout window of a group of three hand cards, A001 with its running
// service of J02: each preparation shows the group's tiles, every line of
// its bills as stored once the running service is charged to now, and the
// bills' totals. On a server it reads in one exchange (the tiles with their
// bills, the lines with the sums, the proposed number), one more when the
// charge moved (written, and the lines read again after the commit), and
// leaves no transaction open while the window waits for the cashier. A lone
// card's window reads in one too.
void TestCheckout::checkoutWindowReadsTheGroupInAFewExchanges() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow merge = r.board(1167, QStringLiteral("A001"));
  QVERIFY(merge.e);
  for (const char* card : {"A002", "B003"})
    QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), merge.desk(), QString::fromLatin1(card)).isEmpty());
  prompter.answerMessage(platform::Yes);
  QVERIFY2(r.ok(merge), qPrintable(prompter.lastMessage()));
  std::shared_ptr<core::DbTool> watcher;
  qint64 deskPid = 0;
  if (engine == 1) {
    watcher = std::make_shared<core::DbTool>();
    testsupport::PgCluster::instance().configure(*watcher, r.b.db().DBName());
    QVERIFY2(watcher->Open(), qPrintable(watcher->LastError()));
    deskPid = r.b.scalar("Select pg_backend_pid()").toLongLong();
  }
  const qint64 service = r.b.scalar("Select ID From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CodeEx='J02'").toLongLong();
  QVERIFY(service > 0);
  struct Step {
    QTime at;
    bool moves;  // the service's charge moves since the step before
  };
  // The first two steps prepare the statements on the connection (the
  // proposal counts the whole day the first time): not counted.
  const Step steps[] = {
      {QTime(15, 0), true}, {QTime(15, 0), false}, {QTime(15, 0), false}, {QTime(21, 30), true}, {QTime(21, 30), false}};
  for (const Step& step : steps) {
    r.b.clock().set(QDateTime(kRoadDay, step.at));
    const QString label = step.at.toString() + (step.moves ? QStringLiteral(" moved") : QStringLiteral(" again"));
    const Decimal storedBefore = r.b.dec("Select Amount From Hotel_XFMX Where ID=?", {service});
    qint64 trips = 0;
    RoadWindow w = r.checkoutWindow(QStringLiteral("B003"), trips);
    QVERIFY2(w.e, qPrintable(label));
    // The group, led by its main card.
    QStringList tiles;
    for (const billwindow::desk::TileLine& t : w.desk().tiles) tiles << t.code;
    QCOMPARE(tiles.first(), QStringLiteral("A001"));
    tiles.sort();
    QCOMPARE(tiles, (QStringList{"A001", "A002", "B003"}));
    // The service charged to now, stored and shown.
    const QDateTime started = r.b.scalar("Select XFDate From Hotel_XFMX Where ID=?", {service}).toDateTime();
    const Decimal units = rooms::charging::ServiceUnits(r.b.session().charging(), started, r.b.clock().now());
    QCOMPARE(r.b.dec("Select Amount From Hotel_XFMX Where ID=?", {service}), units);
    QCOMPARE(units != storedBefore, step.moves);
    // Every stored line of the group shown once, as stored.
    const QString group = QStringLiteral("(Select BillCode From YL_SP Where Code In ('A001','A002','B003'))");
    QCOMPARE(qint64(w.desk().lines.size()), qint64(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode In " + group)));
    for (const goods::MtlPtr& line : w.desk().lines) {
      QCOMPARE(r.b.dec("Select Amount From Hotel_XFMX Where ID=?", {line->ID}), line->Amount());
    }
    // Each bill's totals are its lines'; the window's are the group's.
    QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD B Where B.BillCode In " + group +
                       " And B.TotalPrice<>(Select Sum(X.SumP) From Hotel_XFMX X Where X.BillCode=B.BillCode)"),
             0);
    QCOMPARE(w.room().TotalPrice, r.b.dec("Select Sum(TotalPrice) From Hotel_BKKD Where BillCode In " + group));
    QCOMPARE(w.desk().preparedLines, r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode In " + group));
    QCOMPARE(w.desk().status, QStringLiteral("消费金额：") + w.room().TotalSumHK.toString());
    QVERIFY(!w.room().BillCode.isEmpty());
    QCOMPARE(r.b.db().TransDepth(), 0);
    if (engine == 1) {
      qInfo() << label << "round trips" << trips;
      if (&step - steps >= 2) QVERIFY2(trips <= (step.moves ? 2 : 1), qPrintable(label + QStringLiteral(": %1").arg(trips)));
      QCOMPARE(watcher->Scalar(QStringLiteral("Select state From pg_stat_activity Where pid=?"), {deskPid}).toString(),
               QStringLiteral("idle"));
    }
  }
  // A lone card's window: its one bill.
  const QString lone = r.openCard(QStringLiteral("A004"), "2");
  QVERIFY(!lone.isEmpty());
  qint64 trips = 0;
  RoadWindow card = r.checkoutWindow(QStringLiteral("A004"), trips);
  QVERIFY(card.e);
  QCOMPARE(card.desk().tiles.size(), std::size_t(1));
  QCOMPARE(card.desk().tiles.front().billCode, lone);
  QCOMPARE(qint64(card.desk().lines.size()), qint64(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {lone})));
  QCOMPARE(card.room().TotalPrice, r.b.dec("Select TotalPrice From Hotel_BKKD Where BillCode=?", {lone}));
  QCOMPARE(card.desk().preparedLines, r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {lone}));
  qInfo() << "one card: round trips" << trips;
  if (engine == 1) QVERIFY2(trips <= 1, qPrintable(QString::number(trips)));
  // And the group settles on the last window's figures.
  RoadWindow w = r.board(1166, QStringLiteral("B003"));
  QVERIFY(w.e);
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where RelBillCode=?", {w.room().BillCode}), 3);
  // The checks after the mark, and the window's reads of the group's tiles
  // and lines, ran on the one plan the server keeps for each, not on one
  // made afresh for this checkout's codes.
  if (engine == 1) {
    for (const char* statement : {"Select (Select Min(Code) From YL_SP Where State=% And BillCode Not In%",
                                  "Select S.tv_yj, S.tv_tp, S.tv_hk, S.tv_lines, S.tv_listed, X.* From%",
                                  "Select T.ID As tv_tile%"}) {
      core::RecordsetPtr plans = r.b.db().OpenRecordset(
          QStringLiteral("Select Sum(custom_plans), Sum(generic_plans) From pg_prepared_statements Where statement Like ?"),
          {QString::fromLatin1(statement)});
      QVERIFY2(plans && !plans->Eof(), qPrintable(r.b.db().LastError()));
      QVERIFY2(plans->Field(1).toLongLong() > 0, statement);
      QVERIFY2(plans->Field(0).toLongLong() == 0, statement);
    }
  }
}

// The OK of an opening and of an added drink used to send each row and each
// check on its own (tile, bill, code look-ups, savepoints, the recharge):
// 18 to 20 exchanges with a server while the desk waited. Each kind of row
// now goes in one statement, so the count stays the same however many
// tiles an opening takes; a hand card's opening goes with its commit, its
// bill numbers drawn while the window read the cards.
void TestCheckout::openingAndAddingWaitOnFewRoundTrips() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  // A card opened and served first: the connection has its statements
  // ready, as a desk's has after its first guest.
  QVERIFY(!r.openCard(QStringLiteral("A004"), "1").isEmpty());
  const qint64 beforeWindow = r.b.db().RoundTrips();
  RoadWindow open = r.board(1162, QStringLiteral("A005"));
  const qint64 window = r.b.db().RoundTrips() - beforeWindow;
  const qint64 opening = r.tripsOfOk(open);
  QVERIFY2(opening > 0, qPrintable(prompter.lastMessage()));
  RoadWindow add = r.board(1164, QStringLiteral("A005"));
  QVERIFY(add.e);
  add.addGoods(QStringLiteral("0511"), QStringLiteral("椰汁"), "1", "9");
  const qint64 adding = r.tripsOfOk(add);
  QVERIFY2(adding > 0, qPrintable(prompter.lastMessage()));
  // A second round on the same card: the line it holds is looked up with
  // the bill's check.
  RoadWindow again = r.board(1164, QStringLiteral("A005"));
  QVERIFY(again.e);
  QCOMPARE(int(again.desk().lines.size()), 1);
  again.addGoods(QStringLiteral("0511"), QStringLiteral("椰汁"), "2", "9");
  const qint64 addingAgain = r.tripsOfOk(again);
  QVERIFY2(addingAgain > 0, qPrintable(prompter.lastMessage()));
  // Three hand cards opened at once cost what one does.
  RoadWindow three = r.board(1162, QStringLiteral("A006"));
  QVERIFY(three.e);
  for (const char* card : {"A007", "A008"})
    QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), three.desk(), QString::fromLatin1(card)).isEmpty());
  const qint64 openingThree = r.tripsOfOk(three);
  QVERIFY2(openingThree > 0, qPrintable(prompter.lastMessage()));
  qInfo() << "round trips of the opening's window" << window << "of the OK: opening" << opening << "three cards"
          << openingThree << "adding" << adding << "adding to a line" << addingAgain;
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where Code In ('A005','A006','A007','A008') And State=1"), 4);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where CLCode='0511' And BillCode=(Select BillCode From YL_SP "
                     "Where Code='A005')"),
           2);
  if (engine != 1) return;
  // The bill's number is drawn with the window's own reads, not on its own.
  QVERIFY2(window <= 2, qPrintable(QString::number(window)));
  QVERIFY2(opening <= 1, qPrintable(QString::number(opening)));
  QCOMPARE(openingThree, opening);
  // A card holding no line: its new lines' numbers came with the window's
  // read, so the bill's check goes with them.
  QVERIFY2(adding <= 2, qPrintable(QString::number(adding)));
  QVERIFY2(addingAgain <= 3, qPrintable(QString::number(addingAgain)));
}

// The desk's default warehouse is left empty in the shipped account set:
// its lines stand under '' in the stock movements, and the goods' stock
// figure is kept under '' too, one row that each adding moves (it used to
// look for its row under no name at all, never found it, and added one more
// row with every drink).
void TestCheckout::addingTheSameGoodsAgainKeepsOneStockRow() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(params::gDftCK.isEmpty());
  const QString code = r.openCard(QStringLiteral("A004"), "1", "10");
  QVERIFY2(!code.isEmpty(), qPrintable(prompter.lastMessage()));
  for (const char* amount : {"2", "3"}) {
    RoadWindow add = r.board(1164, QStringLiteral("A004"));
    QVERIFY(add.e);
    add.addGoods(QStringLiteral("0511"), QStringLiteral("椰汁"), amount, "10");
    QVERIFY2(r.ok(add), qPrintable(prompter.lastMessage()));
    QCOMPARE(r.b.count("Select Count(*) From JXC_CKCJB Where CLCode='0511'"), 1);
  }
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='0511' And CKName=''", {code}), 3);
  QCOMPARE(r.b.count("Select Count(*) From JXC_CKCJB Where CLCode='0511' And CKName=''"), 1);
  // The figure is what the movements of no warehouse sum to: the demo's
  // earlier sale of two (loaded without a warehouse, NULL) and the six sold
  // here.
  const Decimal moved =
      r.b.dec("Select Sum(IOType*Amount) From v_cjkcYL Where CLCode='0511' And (CKName='' Or CKName Is Null)");
  QCOMPARE(moved, D("-8"));
  QCOMPARE(r.b.dec("Select Amount From JXC_CKCJB Where CLCode='0511'"), moved);
  QCOMPARE(r.text("Select GG From JXC_CKCJB Where CLCode='0511'").trimmed(), QStringLiteral("1"));
}

void TestCheckout::drinksMoveTheirStockRowWithoutSummingHistory_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("warehouse");
  for (int engine = 0; engine < 2; ++engine)
    for (const char* w : {"", "吧台"})
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + QStringLiteral(": ") +
                               (*w ? QString::fromUtf8(w) : QStringLiteral("no warehouse"))))
          << engine << QString::fromUtf8(w);
}

// A drink added used to sum the goods' whole history in the desk's
// warehouse to refresh its stock row: the more a drink had sold, the longer
// each adding took. The row now moves by the drinks just added (the history
// is summed only for a goods with no running row yet), and still equals the
// history after each adding.
void TestCheckout::drinksMoveTheirStockRowWithoutSummingHistory() {
  QFETCH(int, engine);
  QFETCH(QString, warehouse);
  if (engine == 1) TV_REQUIRE_PG();
  CheckoutRoad r;
  QVERIFY2(r.open(engine), qPrintable(r.b.error()));
  testsupport::ScriptedPrompter prompter;
  const QString keptCK = params::gDftCK;
  params::gDftCK = warehouse;
  int summed = 0;
  const auto restore = qScopeGuard([&] {
    params::gDftCK = keptCK;
    core::StatementFault::Install({});
  });
  const QString code = r.openCard(QStringLiteral("A004"), "1", "10");
  QVERIFY2(!code.isEmpty(), qPrintable(prompter.lastMessage()));
  const QString pair = warehouse.isEmpty() ? QStringLiteral("(CKName='' Or CKName Is Null)") : QStringLiteral("CKName='吧台'");
  const auto add = [&](const char* amount) {
    RoadWindow w = r.board(1164, QStringLiteral("A004"));
    if (!w.e) return false;
    w.addGoods(QStringLiteral("0511"), QStringLiteral("椰汁"), amount, "10");
    return r.ok(w);
  };
  QVERIFY2(add("1"), qPrintable(prompter.lastMessage()));
  // From now on a sum over the goods' history fails the save.
  core::StatementFault::Install([&summed](const QString& sql) {
    const bool sums = sql.contains(QStringLiteral("Sum(IOType*Amount)"), Qt::CaseInsensitive);
    summed += sums ? 1 : 0;
    return sums;
  });
  for (const char* amount : {"2", "3"}) {
    QVERIFY2(add(amount), qPrintable(prompter.lastMessage()));
    QCOMPARE(summed, 0);
    QCOMPARE(r.b.count("Select Count(*) From JXC_CKCJB Where CLCode='0511' And " + pair), 1);
    QCOMPARE(r.b.dec("Select Amount From JXC_CKCJB Where CLCode='0511' And " + pair),
             r.b.dec("Select Sum(IOType*Amount) From v_cjkcYL Where CLCode='0511' And " + pair));
  }
  core::StatementFault::Install({});
  // The opening's drink and the three added.
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode='0511'", {code}), 4);
}

// The OK of a checkout used to wait on three exchanges with a server inside
// its transaction (the code's claim, the checks, the release with the
// settlement), the transaction idle on the server between them. The claim
// and the checks now go in one, the writes with the commit: one card's
// checkout and a group's with a running service charged, on their
// settlement codes, the group's bills naming theirs, no transaction left.
void TestCheckout::checkoutOkWaitsOnTwoExchanges() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow one = r.board(1166, QStringLiteral("A002"));
  QVERIFY(one.e);
  const qint64 single = r.tripsOfOk(one);
  QVERIFY2(single > 0, qPrintable(prompter.lastMessage()));
  const QString oneCode = one.room().BillCode;
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where BillCode=?", {oneCode}), 1);
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A002'").toInt(), 0);

  RoadWindow merge = r.board(1167, QStringLiteral("A001"));
  QVERIFY(merge.e);
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), merge.desk(), QStringLiteral("B003")).isEmpty());
  prompter.answerMessage(platform::Yes);
  QVERIFY2(r.ok(merge), qPrintable(prompter.lastMessage()));
  r.b.clock().set(roadAt(21, 30));
  RoadWindow group = r.board(1166, QStringLiteral("B003"));
  QVERIFY(group.e);
  const Decimal shown = group.desk().preparedLines;
  const qint64 grouped = r.tripsOfOk(group);
  QVERIFY2(grouped > 0, qPrintable(prompter.lastMessage()));
  qInfo() << "round trips of the checkout's OK: one card" << single << "a group" << grouped;
  const QString groupCode = group.room().BillCode;
  QVERIFY(groupCode != oneCode);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where RelBillCode=? And RZState='已经离店'", {groupCode}), 2);
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where Code In ('A001','B003') And State=0 And BillCode=''"), 2);
  QCOMPARE(r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode In (Select BillCode From Hotel_BKKD Where "
                   "RelBillCode=?)",
                   {groupCode}),
           shown);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where CodeEx='J02' And StopJS<>1"), 0);
  QCOMPARE(r.b.db().TransDepth(), 0);
  if (engine != 1) return;
  QVERIFY2(single <= 2, qPrintable(QString::number(single)));
  QVERIFY2(grouped <= 2, qPrintable(QString::number(grouped)));
}

// The opening window reads the tile's own record (a reserved room) and
// proposes the bill's number; the adding window reads the bill and its
// lines with the running charges brought to now; the booking window the
// room's record and the booking's number; the deposit window the bill and
// the deposit's number. On a server each is one
// exchange (two when a charge moved: written, and the lines read again
// after the commit), and what they show is what is stored.
void TestCheckout::deskWindowsReadInOneExchange() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  // A card opened and served first: the connection has its statements
  // ready, as a desk's has after its first guest.
  QVERIFY(!r.openCard(QStringLiteral("A004"), "1").isEmpty());
  qint64 opening = -1, reserved = -1, adding = -1, moved = -1;
  RoadWindow open = r.board(1162, QStringLiteral("A005"), kOwnPage, {}, &opening);
  QVERIFY(open.e);
  const QString proposed = open.room().BillCode;
  QVERIFY(!proposed.isEmpty());
  QCOMPARE(open.desk().proposedCode, proposed);
  QCOMPARE(qint64(open.desk().codesAfter.size()), qint64(15));
  QVERIFY2(r.ok(open), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.text("Select BillCode From YL_SP Where Code='A005'"), proposed);
  // A reserved room opens on its own record: its deposit.
  QVERIFY(r.b.exec("Update Hotel Set PriceYJ=120 Where Code='203'"));
  RoadWindow room = r.board(1162, QStringLiteral("203"), kRoomPage, QStringLiteral("KFYD-DEMO-01"), &reserved);
  QVERIFY(room.e);
  QCOMPARE(room.room().YJMoney, D("120"));
  QVERIFY(!room.room().BillCode.isEmpty() && room.room().BillCode != proposed);
  // Adding to the card opened with a drink: its bill and its lines.
  RoadWindow add = r.board(1164, QStringLiteral("A004"), kOwnPage, {}, &adding);
  QVERIFY(add.e);
  const QString bill = r.text("Select BillCode From YL_SP Where Code='A004'");
  QCOMPARE(add.room().BillCode, bill);
  QCOMPARE(qint64(add.desk().lines.size()), qint64(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {bill})));
  QCOMPARE(add.room().TotalPrice, r.b.dec("Select Sum(SumP) From Hotel_XFMX Where BillCode=?", {bill}));
  // Adding to A001, whose service of J02 runs: charged to now when the clock moved.
  r.b.clock().set(roadAt(21));
  RoadWindow running = r.board(1164, QStringLiteral("A001"), kOwnPage, {}, &moved);
  QVERIFY(running.e);
  const qint64 service =
      r.b.scalar("Select ID From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CodeEx='J02'").toLongLong();
  const QDateTime started = r.b.scalar("Select XFDate From Hotel_XFMX Where ID=?", {service}).toDateTime();
  const Decimal units = rooms::charging::ServiceUnits(r.b.session().charging(), started, r.b.clock().now());
  QCOMPARE(r.b.dec("Select Amount From Hotel_XFMX Where ID=?", {service}), units);
  bool shown = false;
  for (const goods::MtlPtr& line : running.desk().lines) {
    QCOMPARE(r.b.dec("Select Amount From Hotel_XFMX Where ID=?", {line->ID}), line->Amount());
    shown = shown || line->ID == service;
  }
  QVERIFY(shown);
  QCOMPARE(running.room().TotalPrice, r.b.dec("Select TotalPrice From Hotel_BKKD Where BillCode='SPKD-DEMO-01'"));
  // A booking started on a room: the room's record and the booking's number.
  qint64 booking = -1;
  RoadWindow book = r.board(1163, QStringLiteral("204"), kRoomPage, {}, &booking);
  QVERIFY(book.e);
  QCOMPARE(int(book.desk().tiles.size()), 1);
  QCOMPARE(book.desk().tiles.front().code, QStringLiteral("204"));
  QVERIFY(book.room().BillCode.startsWith(QStringLiteral("KFYD")));
  // A deposit on A004's bill: the bill and the deposit's number, which its OK stores.
  qint64 deposit = -1;
  RoadWindow paid = r.board(1165, QStringLiteral("A004"), kOwnPage, {}, &deposit);
  QVERIFY(paid.e);
  QCOMPARE(paid.room().Customer, r.text("Select Customer From Hotel_BKKD Where BillCode=?", {bill}));
  const QString depositCode = paid.room().BillCode;
  QVERIFY(!depositCode.isEmpty() && depositCode != bill);
  paid.room().YJMoney = D("30");
  QVERIFY2(r.ok(paid), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select Sum(YJMoney) From Hotel_YJGL Where BillCode=?", {depositCode}), D("30"));
  QCOMPARE(r.b.db().TransDepth(), 0);
  qInfo() << "round trips of the window: opening" << opening << "reserved room" << reserved << "adding" << adding
          << "adding, a charge moved" << moved << "booking" << booking << "deposit" << deposit;
  if (engine != 1) return;
  QVERIFY2(opening <= 1, qPrintable(QString::number(opening)));
  QVERIFY2(reserved <= 1, qPrintable(QString::number(reserved)));
  QVERIFY2(adding <= 1, qPrintable(QString::number(adding)));
  QVERIFY2(moved <= 2, qPrintable(QString::number(moved)));
  QVERIFY2(booking <= 1, qPrintable(QString::number(booking)));
  QVERIFY2(deposit <= 1, qPrintable(QString::number(deposit)));
}

// The code the window proposed was saved by another desk meanwhile: the
// checkout is settled under the next code, and its bills name that one.
void TestCheckout::takenCodeSettlesUnderANewOne() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w.e);
  const QString proposed = w.room().BillCode;
  QVERIFY(r.otherDeskSettled(99, proposed));
  // On a server another desk is saving the next two codes right now (it
  // holds their claims): the checkout passes over them too.
  QVERIFY2(proposed.endsWith(QStringLiteral("01")), qPrintable(proposed));
  const QString stem = proposed.chopped(2);
  core::DbTool otherDb;
  if (engine == 1) {
    testsupport::PgCluster::instance().configure(otherDb, r.b.db().DBName());
    QVERIFY2(otherDb.Open(), qPrintable(otherDb.LastError()));
    QVERIFY(otherDb.BeginTrans());
    for (const QString& held : {stem + QStringLiteral("02"), stem + QStringLiteral("03")})
      QVERIFY(otherDb.Scalar(QStringLiteral("Select pg_try_advisory_xact_lock(hashtext('hotel_sfb'), hashtext(?))"), {held})
                  .toBool());
  }
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QVERIFY(w.room().BillCode != proposed);
  QCOMPARE(w.room().BillCode, stem + (engine == 1 ? QStringLiteral("04") : QStringLiteral("02")));
  if (engine == 1) QVERIFY(otherDb.RollbackTrans());
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where BillCode=? And Code='A002'", {w.room().BillCode}), 1);
  QCOMPARE(r.text("Select RelBillCode From Hotel_BKKD Where BillCode='SPKD-DEMO-02'"), w.room().BillCode);
}

// On a server the settlement row goes with the commit. A writer that does
// not claim codes saves the code the checkout claimed while the checkout
// commits: the commit fails on the code's unique index, and the checkout is
// saved again under the next code, once, with nothing of the failed try left.
void TestCheckout::codeSavedDuringTheCommitSettlesUnderTheNextCode() {
  TV_REQUIRE_PG();
  const int engine = 1;
  CheckoutRoad r;
  QVERIFY(r.open(engine));
  testsupport::ScriptedPrompter prompter;
  RoadWindow w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w.e);
  const QString proposed = w.room().BillCode;
  QVERIFY2(proposed.endsWith(QStringLiteral("01")), qPrintable(proposed));
  const QString dbName = r.b.db().DBName();
  std::latch inserted(2);
  QString otherError;
  std::thread other([&] {
    core::DbTool db;
    testsupport::PgCluster::instance().configure(db, dbName);
    bool ok = db.Open() && db.BeginTrans() &&
              db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, Code, JSState, BillDate) "
                                        "Values (97, ?, 'X', '已结账', ?)"),
                         {proposed, roadAt(14)});
    if (!ok) otherError = db.LastError();
    inserted.arrive_and_wait();
    // Commits once the checkout waits for this row (or after ten seconds).
    for (int i = 0; ok && i < 1000; ++i) {
      const QVariant waiting = db.Scalar(
          QStringLiteral("Select Count(*) From pg_stat_activity Where datname=current_database() And "
                         "wait_event_type='Lock' And pid<>pg_backend_pid()"));
      if (waiting.toInt() > 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (ok && !db.CommitTrans()) otherError = db.LastError();
  });
  inserted.arrive_and_wait();
  const bool settled = r.ok(w);
  other.join();
  QVERIFY2(otherError.isEmpty(), qPrintable(otherError));
  QVERIFY2(settled, qPrintable(prompter.lastMessage()));
  QVERIFY(r.otherDeskBill(97, proposed));
  const QString next = proposed.chopped(2) + QStringLiteral("02");
  QCOMPARE(w.room().BillCode, next);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where BillCode=?", {proposed}), 1);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB Where Code='A002'"), 1);
  QCOMPARE(r.text("Select RelBillCode From Hotel_BKKD Where BillCode='SPKD-DEMO-02'"), next);
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where Code='A002' And State=0"), 1);
}

void TestCheckout::secondDeskCannotSettleTheSameGroup() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow first = r.board(1166, QStringLiteral("A002"));
  RoadWindow second = r.board(1166, QStringLiteral("A002"));
  QVERIFY(first.e && second.e);
  QVERIFY(r.ok(first));
  QVERIFY(!r.ok(second));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该手牌还未开单，无法结账"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 1);
}

void TestCheckout::onAccountBillSettledLaterCollectsWhatIsOwed_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("signedFor");
  QTest::addColumn<QString>("owed");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "nothing signed") << engine << "0" << "200";
    // The owed amount used to leave out what was signed for.
    QTest::newRow(e + "10 signed for") << engine << "10" << "190";
  }
}

// A bill put on account was refused when settled from the bill manager
// ("挂账金额必须大于0…"), or, ticked on account again, booked the owed amount
// as received with nothing tendered.
void TestCheckout::onAccountBillSettledLaterCollectsWhatIsOwed() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QFETCH(QString, signedFor);
  QFETCH(QString, owed);
  const Decimal owes = D(owed.toUtf8().constData());
  // The shift starts with this guest: the demo evening's money lies before.
  QVERIFY(r.handOver(roadAt(13, 59)));
  const QString bill = r.openCard(QStringLiteral("A003"), "26");
  QVERIFY2(!bill.isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(r.deposit(QStringLiteral("A003"), "60"));
  // 16:00 the guest leaves with 200 on account.
  r.b.clock().set(roadAt(16));
  RoadWindow w = r.board(1166, QStringLiteral("A003"));
  QVERIFY(w.e);
  QCOMPARE(w.room().TotalPrice, D("260"));
  if (signedFor != "0") {
    w.pay->Set(PayKind::SignFor, true);
    QVERIFY(w.pay->ConfirmSignFor(QString(), QString(), D(signedFor.toUtf8().constData()), QStringLiteral("张三"),
                                  [](const QString&, const QString&) { return true; }));
  }
  w.pay->Set(PayKind::OnAccount, true);
  QCOMPARE(w.pay->OnAccountText(), owes);
  QCOMPARE(w.room().SSMoney(), Decimal());
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  const QString settlement = w.room().BillCode;
  QCOMPARE(r.text("Select JSState From Hotel_SFB Where BillCode=?", {settlement}), QStringLiteral("挂账"));
  QCOMPARE(r.b.dec("Select GZMoney From v_HotelSFB Where BillCode=?", {settlement}), owes);
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A003'").toInt(), 0);
  // The drawer holds the 60 deposit and nothing of the 200 left on account.
  const std::optional<frontdesk::ShiftFigures> leaving = r.shift();
  QVERIFY(leaving);
  QCOMPARE(leaving->deposits, D("60"));
  QCOMPARE(leaving->settlements, D("60"));
  QCOMPARE(leaving->signFor, D(signedFor.toUtf8().constData()));
  QVERIFY(r.handOver(roadAt(17)));

  // 18:00 he comes back and pays it from the on-account list.
  r.b.clock().set(roadAt(18));
  RoadWindow later = r.settleOnAccount(settlement);
  QVERIFY(later.e);
  QVERIFY(later.desk().settlesAgain);
  QCOMPARE(later.desk().status, QStringLiteral("结账单号：") + settlement);
  QVERIFY(later.room().JSState.isEmpty());
  QCOMPARE(later.room().SSMoney(), owes);
  QCOMPARE(later.room().BKZFMoney, owes);
  // The on-account box is off: ticking it changes nothing.
  later.pay->Set(PayKind::OnAccount, true);
  QVERIFY(later.room().JSState.isEmpty());
  later.pay->SetTendered(owes - D("1"));
  QVERIFY(!r.ok(later));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("付款金额不足!"));
  later.pay->SetTendered(owes);
  QVERIFY2(r.ok(later), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 1);
  QCOMPARE(r.text("Select JSState From Hotel_SFB"), QStringLiteral("已结账"));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB"), owes);
  const std::optional<frontdesk::ShiftFigures> shift = r.shift();
  QVERIFY(shift);
  QCOMPARE(shift->deposits, Decimal());
  QCOMPARE(shift->settlements, owes);
}

void TestCheckout::freeCheckoutHandsTheDepositBack_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("word");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "free") << engine << int(PayKind::Free) << "免费";
    QTest::newRow(e + "cancelled") << engine << int(PayKind::Cancelled) << "退单";
  }
}

// A free or cancelled checkout ticks 退押金 but used to book no refund: the
// drawer handed the deposit back while the handover still counted it.
void TestCheckout::freeCheckoutHandsTheDepositBack() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QFETCH(int, kind);
  QFETCH(QString, word);
  QVERIFY(r.deposit(QStringLiteral("A002"), "50"));
  QVERIFY(r.handOver(roadAt(15)));
  r.b.clock().set(roadAt(16));
  RoadWindow w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w.e);
  w.pay->Set(PayKind(kind), true);
  QVERIFY(w.pay->Checked(PayKind::DepositRefund));
  QCOMPARE(w.room().ZLMoney, D("50"));
  w.room().Remark = QStringLiteral("店庆");
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.text("Select SKMode From Hotel_SFB"), word);
  QCOMPARE(r.b.dec("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode='SPKD-DEMO-02'"), Decimal());
  const std::optional<frontdesk::ShiftFigures> shift = r.shift();
  QVERIFY(shift);
  QCOMPARE(shift->deposits, D("-50"));
  QCOMPARE(shift->settlements, D("-50"));
}

void TestCheckout::cardPayment_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("card");
  QTest::addColumn<QString>("useFlag");
  QTest::addColumn<QString>("balance");
  QTest::addColumn<QString>("password");  // the card's own
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");  // empty: paid
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "enough after the cash deposit") << engine << "8001" << "可用" << "74" << "1234" << "1234" << "";
    QTest::newRow(e + "card not usable") << engine << "8001" << "不可用" << "74" << "1234" << "1234" << "卡片处于不可用状态，不能结账！";
    QTest::newRow(e + "balance short") << engine << "8001" << "可用" << "73" << "1234" << "1234" << "卡内余额为[73]<当前消费金额[74]";
    QTest::newRow(e + "wrong password") << engine << "8001" << "可用" << "74" << "1234" << "4321" << "密码不正确，请重新输入,无法结账!";
    // Typing nothing would fail the password check: the card without one is never asked.
    QTest::newRow(e + "card without password") << engine << "8001" << "可用" << "74" << "" << "" << "";
    QTest::newRow(e + "no card number") << engine << "" << "可用" << "74" << "1234" << "1234" << "储值卡扣除时，卡号不能为空！";
  }
}

void TestCheckout::cardPayment() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QFETCH(QString, card);
  QFETCH(QString, useFlag);
  QFETCH(QString, balance);
  QFETCH(QString, password);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  QVERIFY(r.b.exec("Update Mem_Pay Set JFValue=?", {QVariant::fromValue(D(balance.toUtf8().constData()))}));
  QVERIFY(r.b.exec("Update Member Set UseFlag=?, Pwd=?, TotalJE=(Select Sum(JFValue) From Mem_Pay) Where Code='8001'",
                   {useFlag, password.isEmpty() ? QString() : core::PasswordHash::Make(password, 1000)}));
  QVERIFY(r.deposit(QStringLiteral("A001"), "40"));  // a cash deposit
  r.password = typed;
  RoadWindow w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w.e);
  w.room().SKMode = QStringLiteral("储值卡扣除");
  w.room().CustomerCode = card;
  const bool paid = r.ok(w);
  if (!message.isEmpty()) {
    QVERIFY(!paid);
    QCOMPARE(prompter.lastMessage(), message);
    QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 0);
    return;
  }
  QVERIFY2(paid, qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select SSMoney From Hotel_SFB"), D("74"));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), Decimal());
  QCOMPARE(r.b.dec("Select TotalXFCZK From Member Where Code='8001'"), D("74"));
  QCOMPARE(r.b.dec("Select TotalXF From Member Where Code='8001'"), D("114"));
}

// Settling a card-paid bill again was refused unless the card held the
// amount twice: the balance tested had this bill's payment taken off.
void TestCheckout::cardPaidBillSettledAgainNeedsTheAmountOnce() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.b.exec("Update Mem_Pay Set JFValue=20"));
  QVERIFY(r.b.exec("Update Member Set TotalJE=20 Where Code='8001'"));
  RoadWindow w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w.e);
  w.room().SKMode = QStringLiteral("储值卡扣除");
  w.room().CustomerCode = QStringLiteral("8001");
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  const QString settlement = w.room().BillCode;
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), Decimal());
  RoadWindow again = r.settleAgain(settlement);
  QVERIFY(again.e);
  QVERIFY(again.desk().totalEditable);
  QCOMPARE(again.desk().status, QStringLiteral("结账单号：") + settlement);
  QCOMPARE(again.room().SSMoney(), D("20"));
  QVERIFY2(r.ok(again), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 1);
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), Decimal());
  // One cent more than the card ever held is still refused.
  RoadWindow more = r.settleAgain(settlement);
  QVERIFY(more.e);
  more.room().TotalPrice = D("20.01");
  more.pay->Recompute();
  QVERIFY(!r.ok(more));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("卡内余额为[20]<当前消费金额[20.01]"));
}

// A deposit above the consumption paid "by card": the card was credited the
// surplus while the window handed it back in cash as well.
void TestCheckout::depositAboveTheBillIsPaidBackInCashOnly() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(r.handOver(roadAt(14)));
  r.b.clock().set(roadAt(14, 5));
  QVERIFY(r.deposit(QStringLiteral("A002"), "50"));
  RoadWindow w = r.board(1166, QStringLiteral("A002"));
  QVERIFY(w.e);
  QCOMPARE(w.room().BKZFMoney, Decimal());
  QCOMPARE(w.room().ZLMoney, D("30"));
  w.room().SKMode = QStringLiteral("储值卡扣除");
  w.room().CustomerCode = QStringLiteral("8001");
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.text("Select SKMode From Hotel_SFB"), QStringLiteral("现金"));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("2000"));
  QCOMPARE(r.b.dec("Select TotalXFCZK From Member Where Code='8001'"), Decimal());
  // The drawer took 50 and gave 30 back: the shift counts 20.
  QCOMPARE(r.shift()->deposits, D("50"));
  QCOMPARE(r.shift()->settlements, D("20"));
}

// Deleting a card-paid settlement left the member's balance and card
// spending as they were after the payment.
void TestCheckout::deletedCardSettlementGivesTheMemberHisMoneyBack() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow w = r.board(1166, QStringLiteral("A001"));
  QVERIFY(w.e);
  w.room().SKMode = QStringLiteral("储值卡扣除");
  w.room().CustomerCode = QStringLiteral("8001");
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("1886"));
  prompter.answerMessage(platform::Yes);
  QCOMPARE(frontdesk::DeleteSettledBill(r.b.session(), r.listed(w.room().BillCode)), frontdesk::ManagerResult::Done);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 0);
  QCOMPARE(r.b.dec("Select TotalJE From Member Where Code='8001'"), D("2000"));
  QCOMPARE(r.b.dec("Select TotalXFCZK From Member Where Code='8001'"), Decimal());
  QCOMPARE(r.b.dec("Select TotalXF From Member Where Code='8001'"), Decimal());
}

void TestCheckout::memberTotalsMoveWithEachSettlement() {
  // The card's totals move by what each save changes, his other settlement
  // kept as it is: a checkout that fails, one by card, the bill settled
  // again in cash and by card at less, and the settlement deleted.
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  const auto pay = [&](RoadWindow& w, const QString& mode) {
    w.room().SKMode = mode;
    w.room().CustomerCode = QStringLiteral("8001");
    return r.ok(w);
  };
  const QString card = QStringLiteral("储值卡扣除"), cash = QStringLiteral("现金");
  const auto holds = [&](const char* step, const char* je, const char* xf, const char* czk) {
    const Decimal a = r.b.dec("Select TotalJE From Member Where Code='8001'"),
                  b = r.b.dec("Select TotalXF From Member Where Code='8001'"),
                  c = r.b.dec("Select TotalXFCZK From Member Where Code='8001'");
    const testsupport::BooksReport books = testsupport::CheckBooks(r.b.db());
    if (a == D(je) && b == D(xf) && c == D(czk) && books.read && books.breaks.empty()) return true;
    qWarning("%s: balance %s, spent %s, by card %s; %s", step, qPrintable(a.toString()), qPrintable(b.toString()),
             qPrintable(c.toString()), qPrintable(books.text()));
    return false;
  };
  RoadWindow earlier = r.board(1166, QStringLiteral("A002"));
  QVERIFY2(pay(earlier, card), qPrintable(prompter.lastMessage()));
  QVERIFY(holds("his earlier checkout", "1980", "20", "20"));

  RoadWindow checkout = r.board(1166, QStringLiteral("A001"));
  QVERIFY(checkout.e);
  RoadWindow add = r.board(1164, QStringLiteral("A001"));
  add.addGoods(QStringLiteral("0513"), QStringLiteral("苏打水"), "1", "8");
  QVERIFY2(r.ok(add), qPrintable(prompter.lastMessage()));
  QVERIFY(!pay(checkout, card));
  QVERIFY(holds("a checkout the lines changed under", "1980", "20", "20"));

  RoadWindow w = r.board(1166, QStringLiteral("A001"));
  QVERIFY2(pay(w, card), qPrintable(prompter.lastMessage()));
  const QString settlement = w.room().BillCode;
  QVERIFY(holds("a card checkout", "1858", "142", "142"));

  RoadWindow inCash = r.settleAgain(settlement);
  QVERIFY2(pay(inCash, cash), qPrintable(prompter.lastMessage()));
  QVERIFY(holds("settled again in cash", "1980", "142", "20"));

  RoadWindow less = r.settleAgain(settlement);
  QVERIFY(less.e);
  less.room().TotalPrice = D("100");
  less.pay->Recompute();
  QVERIFY2(pay(less, card), qPrintable(prompter.lastMessage()));
  QVERIFY(holds("settled again by card at less", "1880", "120", "120"));

  prompter.answerMessage(platform::Yes);
  QCOMPARE(frontdesk::DeleteSettledBill(r.b.session(), r.listed(settlement)), frontdesk::ManagerResult::Done);
  QVERIFY(holds("the settlement deleted", "1980", "20", "20"));

  RoadWindow quick = r.board(1180, QString());
  QVERIFY(quick.e);
  quick.addGoods(QStringLiteral("0510"), QStringLiteral("咖啡"), "2", "18");
  quick.room().TotalSumHK = D("36");
  quick.room().TotalPrice = D("36");
  quick.pay->Recompute();
  QVERIFY2(pay(quick, card), qPrintable(prompter.lastMessage()));
  QVERIFY(holds("a quick bill by card", "1944", "56", "56"));
}

// Windows opened on a bill that another desk then settled used to write
// their lines, deposit or guest data onto the closed bill.
void TestCheckout::settledBillTakesNothingMore() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow add = r.board(1164, QStringLiteral("A002"));
  RoadWindow deposit = r.board(1165, QStringLiteral("A002"));
  RoadWindow registration = r.board(1173, QStringLiteral("A002"));
  QVERIFY(add.e && deposit.e && registration.e);
  RoadWindow checkout = r.board(1166, QStringLiteral("A002"));
  QVERIFY(r.ok(checkout));
  add.addGoods(QStringLiteral("0513"), QStringLiteral("苏打水"), "1", "8");
  QVERIFY(!r.ok(add));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("手牌:A002已经结账，不能增加消费！"));
  deposit.room().YJMoney = D("30");
  QVERIFY(!r.ok(deposit));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("手牌:A002已经结账，不能续退押金！"));
  registration.room().Customer = QStringLiteral("周先生");
  QVERIFY(!r.ok(registration));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("手牌:A002已经结账，不能更改宾客信息！"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-02'"), 1);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_YJGL Where RelBillCode='SPKD-DEMO-02'"), 0);
  QVERIFY(r.text("Select Customer From Hotel_BKKD Where BillCode='SPKD-DEMO-02'").isEmpty());
}

void TestCheckout::emptyCardsAddingRefusedAsBefore_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("settle");  // else the goods is re-coded
  QTest::addColumn<QString>("message");
  for (int engine = 0; engine < 2; ++engine) {
    const QString e = testsupport::EngineName(engine) + QStringLiteral(": ");
    QTest::newRow(qPrintable(e + "settled meanwhile")) << engine << true << QStringLiteral("手牌:A005已经结账，不能增加消费！");
    QTest::newRow(qPrintable(e + "goods re-coded meanwhile"))
        << engine << false << QStringLiteral("商品[0513]已不存在（编码已被修改），请重新选择该商品！");
  }
}

// A card holding no line sends the bill's check with the new lines (their
// numbers came with the window's read): a bill settled, or a goods re-coded,
// while the window was open still refuses the OK with its message and
// leaves nothing written; the window then takes the goods again.
void TestCheckout::emptyCardsAddingRefusedAsBefore() {
  QFETCH(int, engine);
  QFETCH(bool, settle);
  QFETCH(QString, message);
  if (engine == 1) TV_REQUIRE_PG();
  CheckoutRoad r;
  QVERIFY2(r.open(engine), qPrintable(r.b.error()));
  testsupport::ScriptedPrompter prompter;
  RoadWindow open = r.board(1162, QStringLiteral("A005"));
  QVERIFY2(r.ok(open), qPrintable(prompter.lastMessage()));
  const QString bill = r.text("Select BillCode From YL_SP Where Code='A005'");
  QVERIFY(!bill.isEmpty());
  RoadWindow add = r.board(1164, QStringLiteral("A005"));
  QVERIFY(add.e);
  QCOMPARE(int(add.desk().lines.size()), 0);
  if (settle) {
    RoadWindow checkout = r.board(1166, QStringLiteral("A005"));
    QVERIFY2(r.ok(checkout), qPrintable(prompter.lastMessage()));
  } else {
    // 重编 of the goods at another desk.
    records::ReCodeOptions options;
    options.prefix = QStringLiteral("X");
    options.lengthText = QStringLiteral("4");
    const qint64 goods = r.b.scalar("Select ID From Pub_CJB Where Code='0513'").toLongLong();
    const records::ReCodeResult recoded =
        records::ReCode(r.b.db(), QStringLiteral("Pub_CJB"), {records::ReCodeRow{1, goods, QStringLiteral("0513"), {}, {}}}, options);
    QVERIFY2(recoded.ok, qPrintable(recoded.reason));
  }
  const int stock = r.b.count("Select Count(*) From JXC_CKCJB");
  add.addGoods(QStringLiteral("0513"), QStringLiteral("苏打水"), "1", "8");
  QVERIFY(!r.ok(add));
  QCOMPARE(prompter.lastMessage(), message);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {bill}), 0);
  QCOMPARE(r.b.count("Select Count(*) From JXC_CKCJB"), stock);
  QCOMPARE(r.b.db().TransDepth(), 0);
  if (settle) return;
  // Chosen again under its new code, the drink goes in.
  const QString code = r.text("Select Code From Pub_CJB Where Name='苏打水'");
  QVERIFY(code != QStringLiteral("0513"));
  RoadWindow again = r.board(1164, QStringLiteral("A005"));
  QVERIFY(again.e);
  again.addGoods(code, QStringLiteral("苏打水"), "1", "8");
  QVERIFY2(r.ok(again), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode=?", {bill, code}), 1);
}

// A line another desk saved after the checkout showed its total used to be
// stopped with the group and never paid.
void TestCheckout::lineSavedMeanwhileRefusesTheCheckout() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  RoadWindow checkout = r.board(1166, QStringLiteral("A002"));
  QVERIFY(checkout.e);
  RoadWindow add = r.board(1164, QStringLiteral("A002"));
  add.addGoods(QStringLiteral("0513"), QStringLiteral("苏打水"), "1", "8");
  QVERIFY2(r.ok(add), qPrintable(prompter.lastMessage()));
  QVERIFY(!r.ok(checkout));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("账单消费已经变动，当前消费金额为[28]，请重新结账！"));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 0);
  QCOMPARE(r.text("Select RZState From Hotel_BKKD Where BillCode='SPKD-DEMO-02'"), QStringLiteral("正在消费"));
  RoadWindow again = r.board(1166, QStringLiteral("A002"));
  QVERIFY2(r.ok(again), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_SFB"), D("28"));
}

// 结账 in the add-consumption window hands its record to the checkout: that
// record carried the bill row's ID, which is another tile's (B003's bill has
// ID 3, tile A003 has ID 3), so the checkout settled the other tile's group.
void TestCheckout::checkoutChainedFromAddConsumptionSettlesItsOwnGroup() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  const QString a003 = r.openCard(QStringLiteral("A003"), "1");
  QVERIFY(!a003.isEmpty());
  RoadWindow next;
  rooms::mdlHotel::NextStep().showConsumptionBill = [&](const rooms::HotelPtr& h, int orderType, int op) {
    next = r.window(*h, orderType, op);
  };
  RoadWindow add = r.board(1164, QStringLiteral("B003"));
  QVERIFY(add.e);
  add.addGoods(QStringLiteral("0513"), QStringLiteral("苏打水"), "1", "8");
  QVERIFY(r.ok(add));
  // The window's 结账: the checkout follows on the tile of the record it holds.
  frontdesk::RunFollowOn(r.b.session(), 1164, add.room(), false, frontdesk::DeskBillWindows());
  QVERIFY(next.e);
  QCOMPARE(next.e->GetMsgID(), 1166);
  QCOMPARE(int(next.desk().tiles.size()), 1);
  QCOMPARE(next.desk().tiles.front().billCode, QStringLiteral("SPKD-DEMO-03"));
  QCOMPARE(next.room().TotalPrice, D("46"));
  QVERIFY2(r.ok(next), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.text("Select RZState From Hotel_BKKD Where BillCode='SPKD-DEMO-03'"), QStringLiteral("已经离店"));
  QCOMPARE(r.text("Select RZState From Hotel_BKKD Where BillCode=?", {a003}), QStringLiteral("正在消费"));
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A003'").toInt(), 1);
}

void TestCheckout::cardLyingOnTheReaderLoadsOnce() {
  billwindow::desk::CardPoll poll;
  int loads = 0;
  for (int tick = 0; tick < 5; ++tick) loads += poll.Tick(QStringLiteral("M1")) ? 1 : 0;
  QCOMPARE(loads, 1);
  // Taken off and laid again: loaded again; another card at once: loaded.
  QVERIFY(!poll.Tick(std::nullopt));
  QVERIFY(poll.Tick(QStringLiteral("M1")));
  QVERIFY(poll.Tick(QStringLiteral("M2")));
}

void TestCheckout::mergeSplitAndChange() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  // The merge offers the other open main tiles, not the tile itself.
  RoadWindow merge = r.board(1167, QStringLiteral("A001"));
  QVERIFY(merge.e);
  QVERIFY(merge.desk().status.isEmpty());
  QStringList offered;
  for (const auto& t : merge.desk().offered) offered << t.code;
  QVERIFY(offered.contains(QStringLiteral("A002")) && offered.contains(QStringLiteral("B003")));
  QVERIFY(!offered.contains(QStringLiteral("A001")));
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), merge.desk(), QStringLiteral("A002")).isEmpty());
  QVERIFY(billwindow::desk::AddDeskTile(r.b.session(), merge.desk(), QStringLiteral("B003")).isEmpty());
  prompter.answerMessage(platform::Yes);
  QVERIFY2(r.ok(merge), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From YL_SP Where ParentID=1 And ParentCode='A001'"), 2);
  const Decimal merged = r.board(1166, QStringLiteral("A001")).room().TotalPrice;
  QVERIFY(merged > Decimal());

  // The split offers the groups only.
  RoadWindow split = r.board(1168, QStringLiteral("B003"));
  QVERIFY(split.e);
  QCOMPARE(split.desk().status, QStringLiteral("手牌号：B003"));
  offered.clear();
  for (const auto& t : split.desk().offered) offered << t.code;
  QCOMPARE(offered, (QStringList{QStringLiteral("A001"), QStringLiteral("A002"), QStringLiteral("B003")}));
  split.desk().tiles = {split.desk().offered.back()};
  QVERIFY(r.ok(split));
  QCOMPARE(r.b.scalar("Select ParentID From YL_SP Where Code='B003'").toInt(), 0);
  QCOMPARE(r.b.scalar("Select ParentID From YL_SP Where Code='A002'").toInt(), 1);
  // The two groups left charge what the one group charged, no line twice.
  const Decimal left = r.board(1166, QStringLiteral("A001")).room().TotalPrice;
  const Decimal out = r.board(1166, QStringLiteral("B003")).room().TotalPrice;
  QVERIFY(left > Decimal() && out > Decimal());
  QCOMPARE(left + out, merged);

  RoadWindow change = r.board(1171, QStringLiteral("A001"));
  QVERIFY(change.e);
  QCOMPARE(change.desk().status, QStringLiteral("原手牌号：A001类型：男宾"));
  QVERIFY(change.desk().tip.isEmpty());
  change.room().Code = QStringLiteral("A030");
  prompter.answerMessage(platform::Yes);
  QVERIFY2(r.ok(change), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.text("Select BillCode From YL_SP Where Code='A030'"), QStringLiteral("SPKD-DEMO-01"));
  QCOMPARE(r.b.scalar("Select State From YL_SP Where Code='A001'").toInt(), 0);
  QCOMPARE(r.text("Select ParentCode From YL_SP Where Code='A002'"), QStringLiteral("A030"));
  QCOMPARE(r.text("Select Code From Hotel_BKKD Where BillCode='SPKD-DEMO-01'"), QStringLiteral("A030"));

  // A tile that is not free, and a code nobody has, are refused.
  const QList<QPair<QString, QString>> refusals{{"A002", "新手牌是非可供状态，请选择可供的手牌！"},
                                                {"Z99", "手牌号Z99 不存在，请重新输入！"},
                                                {"A030", "新手牌号跟原手牌号相同！"}};
  for (const auto& rf : refusals) {
    RoadWindow again = r.board(1171, QStringLiteral("A030"));
    QVERIFY(again.e);
    again.room().Code = rf.first;
    QVERIFY(!r.ok(again));
    QCOMPARE(prompter.lastMessage(), rf.second);
  }
}

void TestCheckout::roomChangeKeepsTheStayCharging_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("target");
  QTest::addColumn<bool>("dropOld");
  QTest::addColumn<QString>("running");  // CLCode:CLName of the bill's running lines
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "same type") << engine << "202" << false << "0211:足底按摩,202:房间费";
    QTest::newRow(e + "other type, old line dropped") << engine << "303" << true << "0211:足底按摩,303:房间费";
    QTest::newRow(e + "other type, old line kept") << engine << "303" << false << "0211:足底按摩,303:房间费";
  }
}

// A change to a room of the same type stopped the timing of every line of
// the bill and wrote none: the room and the technician charged nothing
// more for the rest of the stay.
void TestCheckout::roomChangeKeepsTheStayCharging() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  QFETCH(QString, target);
  QFETCH(bool, dropOld);
  QFETCH(QString, running);
  RoadWindow change = r.board(1171, QStringLiteral("201"), kRoomPage);
  QVERIFY(change.e);
  QCOMPARE(change.desk().tip,
           QStringLiteral("注意：调换同类型房间时，房价更改无效！\r\n类型不同时，不输入房价则目标房价同原房间相同！"));
  change.room().Code = target;
  prompter.answerMessage(platform::Yes);  // the change itself
  if (target == "303") prompter.answerMessage(dropOld ? platform::Yes : platform::No);
  QVERIFY2(r.ok(change), qPrintable(prompter.lastMessage()));
  QStringList got;
  auto rs = r.b.db().OpenRecordset(
      "Select CLCode, CLName From Hotel_XFMX Where BillCode='KFKD-DEMO-01' And StopJS=0 Order By CLCode");
  for (; rs && !rs->Eof(); rs->MoveNext()) got << rs->Text("CLCode") + ":" + rs->Text("CLName");
  QCOMPARE(got.join(","), running);
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='KFKD-DEMO-01' And CLCode='201'"),
           target == "303" && dropOld ? 0 : (target == "303" ? 1 : 0));
  QCOMPARE(r.text("Select Code From Hotel_BKKD Where BillCode='KFKD-DEMO-01'"), target);
}

void TestCheckout::addConsumptionKeepsAnotherDesksLineAndDeposit() {
  ROAD_OPEN(r);
  testsupport::ScriptedPrompter prompter;
  // The window reads the bill, then another desk adds a line and a deposit.
  RoadWindow w = r.board(1164, QStringLiteral("A002"));
  QVERIFY(w.e);
  w.desk().headerFields = {QStringLiteral("Remark"), QStringLiteral("YJMoney")};
  RoadWindow other = r.board(1164, QStringLiteral("A002"));
  other.addGoods(QStringLiteral("0513"), QStringLiteral("苏打水"), "1", "8");
  QVERIFY(r.ok(other));
  QVERIFY(r.deposit(QStringLiteral("A002"), "50"));
  w.addGoods(QStringLiteral("0510"), QStringLiteral("咖啡"), "2", "18");
  w.room().Remark = QStringLiteral("靠窗");
  QVERIFY2(r.ok(w), qPrintable(prompter.lastMessage()));
  QCOMPARE(r.b.count("Select Count(*) From Hotel_XFMX Where BillCode='SPKD-DEMO-02'"), 3);
  QCOMPARE(r.b.dec("Select YJMoney From Hotel_BKKD Where BillCode='SPKD-DEMO-02'"), D("50"));
  QCOMPARE(r.b.dec("Select TotalPrice From Hotel_BKKD Where BillCode='SPKD-DEMO-02'"), D("64"));
  QCOMPARE(r.text("Select Remark From Hotel_BKKD Where BillCode='SPKD-DEMO-02'"), QStringLiteral("靠窗"));
}

void TestCheckout::twoConnectionsRaceForOneTile_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("settle");
  QTest::addColumn<QString>("refusal");
  QTest::newRow("pg opening one card") << 1 << false << "A003已经开单,不能重复开单！";
  QTest::newRow("pg settling one group") << 1 << true << "该手牌还未开单，无法结账";
}

// Two desks on two server connections save the same tile at the same moment:
// one wins, the other is told and writes nothing.
void TestCheckout::twoConnectionsRaceForOneTile() {
  ROAD_OPEN(r);
  QFETCH(bool, settle);
  QFETCH(QString, refusal);
  const auto otherConnection = std::make_shared<core::DbTool>();
  core::DbTool& otherDb = *otherConnection;
  testsupport::PgCluster::instance().configure(otherDb, r.b.db().DBName());
  QVERIFY2(otherDb.Open(), qPrintable(otherDb.LastError()));
  params::AccountSession other(otherConnection, {r.b.session().user(), r.b.session().params(), r.b.session().softID(), {}});
  const QString card = settle ? QStringLiteral("A002") : QStringLiteral("A003");
  std::vector<DeskBill> desks(2);
  params::AccountSession* sessions[2] = {&r.b.session(), &other};
  for (int i = 0; i < 2; ++i) {
    const rooms::HotelPtr tile = frontdesk::LoadTileRecord(*sessions[i], kOwnPage, card);
    QVERIFY(tile);
    const int op = settle ? 1166 : 1162;
    QVERIFY(billwindow::desk::PrepareDeskBill(*sessions[i], r.b.sys(), frontdesk::OrderTypeOf(op, kOwnPage), op, *tile,
                                              desks[size_t(i)]));
    desks[size_t(i)].work.BKZFMoney = desks[size_t(i)].work.SSMoney();
  }
  testsupport::ThreadSafePrompter prompter;
  std::latch start(2);
  bool saved[2] = {false, false};
  auto desk = [&](int i) {
    start.arrive_and_wait();
    billwindow::desk::CheckHooks hooks;
    saved[i] = billwindow::desk::SaveOrderEx(*sessions[i], desks[size_t(i)], hooks);
  };
  std::thread second(desk, 1);
  desk(0);
  second.join();

  QCOMPARE(int(saved[0]) + int(saved[1]), 1);
  QCOMPARE(prompter.messages(), QStringList{refusal});
  const int winner = saved[0] ? 0 : 1;
  if (settle) {
    QCOMPARE(r.b.count("Select Count(*) From Hotel_SFB"), 1);
    QCOMPARE(r.text("Select BillCode From Hotel_SFB"), desks[size_t(winner)].work.BillCode);
  } else {
    QCOMPARE(r.b.count("Select Count(*) From Hotel_BKKD Where Code='A003'"), 1);
    QCOMPARE(r.text("Select BillCode From YL_SP Where Code='A003'"), desks[size_t(winner)].work.BillCode);
  }
}

TV_TEST_GUILESS_MAIN(TestCheckout)
#include "tst_checkout.moc"
