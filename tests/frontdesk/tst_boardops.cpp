// Operations on a tile: the default operation of each state, the bill type
// by command and page, each refusal, and the run with the windows scripted:
// the bill window, the reservation list and the state editor.

#include <QtTest>

#include "core/Globals.h"

#include "frontdesk/BoardOps.h"
#include "params/AccountSession.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using frontdesk::DeskOp;
using frontdesk::OpKind;
using roomstest::At;

namespace {

rooms::HotelPtr opsTile(const QString& code, int state, int id = 1) {
  auto t = std::make_shared<rooms::clsHotel>();
  t->ID = id;
  t->Code = code;
  t->State = state;
  return t;
}

// What the scripted windows were asked.
struct OpsWindows {
  QList<int> billOps;
  QList<int> billTypes;
  rooms::HotelPtr billTile;
  QList<int> orders;
  QStringList reservationCodes;
  std::optional<QString> reservationAnswer;
  std::optional<int> stateAnswer;
  int stateEdits = 0;

  frontdesk::OpWindows windows() {
    frontdesk::OpWindows w;
    w.openBill = [this](const rooms::HotelPtr& t, int type, int op) {
      billTile = t;
      billTypes << type;
      billOps << op;
    };
    w.openOrder = [this](int type, int op) { orders << type << op; };
    w.pickReservation = [this](const QString& code) {
      reservationCodes << code;
      return reservationAnswer;
    };
    w.editState = [this](const rooms::clsHotel&, const QString&) {
      ++stateEdits;
      return stateAnswer;
    };
    return w;
  }
};

}  // namespace

class TestBoardOps : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { core::gSoftID = 27; }
  void defaultOperationByState_data();
  void defaultOperationByState();
  void orderTypeByCommandAndPage_data();
  void orderTypeByCommandAndPage();
  void refusals_data();
  void refusals();
  void doubleClickRunsDefault_data() { testsupport::AddEngineRows(); }
  void doubleClickRunsDefault();
  void reservationCancelledOrPicked_data() { testsupport::AddEngineRows(); }
  void reservationCancelledOrPicked();
  void stateChangeOnlyWhileNoBillIsOpen_data() { testsupport::AddEngineRows(); }
  void stateChangeOnlyWhileNoBillIsOpen();
  void expensesOpenTheOrdinaryBill_data() { testsupport::AddEngineRows(); }
  void expensesOpenTheOrdinaryBill();
  void missingWindowSaysNotAvailable_data() { testsupport::AddEngineRows(); }
  void missingWindowSaysNotAvailable();
};

void TestBoardOps::defaultOperationByState_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("warning");
  QTest::newRow("free") << 0 << 27 << 1162 << "";
  QTest::newRow("reserved") << 2 << 27 << 1162 << "";
  QTest::newRow("open, hand cards") << 1 << 27 << 1164 << "";
  QTest::newRow("open, hotel edition") << 1 << 21 << 1166 << "";
  QTest::newRow("cleaning") << 3 << 27 << 0 << "";
  QTest::newRow("repair") << 4 << 27 << 0 << "";
  QTest::newRow("kept") << 5 << 27 << 0 << "";
  QTest::newRow("disabled") << 6 << 27 << 0 << "该房 已经停用！";
}

void TestBoardOps::defaultOperationByState() {
  QFETCH(int, state);
  QFETCH(int, softID);
  QFETCH(int, op);
  QFETCH(QString, warning);
  QString said;
  QCOMPARE(frontdesk::DefaultOperation(state, softID, &said), op);
  QCOMPARE(said, warning);
}

void TestBoardOps::orderTypeByCommandAndPage_data() {
  QTest::addColumn<int>("op");
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("orderType");
  QTest::newRow("open, cards") << 1162 << 0 << 2602;
  QTest::newRow("open, rooms") << 1162 << 1 << 2102;
  QTest::newRow("book, rooms") << 1163 << 1 << 2101;
  QTest::newRow("checkout, cards") << 1166 << 0 << 2605;
  QTest::newRow("change tile, cards") << 1171 << 0 << 2610;
  QTest::newRow("quick bill, cards") << 1180 << 0 << 2609;
  QTest::newRow("quick bill, rooms") << 1180 << 1 << 2209;
  QTest::newRow("expenses, cards") << 1194 << 0 << 2613;
  QTest::newRow("state change opens none") << 1170 << 0 << 0;
}

void TestBoardOps::orderTypeByCommandAndPage() {
  QFETCH(int, op);
  QFETCH(int, page);
  QFETCH(int, orderType);
  QCOMPARE(frontdesk::OrderTypeOf(op, page), orderType);
}

void TestBoardOps::refusals_data() {
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("code");
  QTest::addColumn<int>("state");
  QTest::addColumn<QString>("refusal");
  QTest::newRow("open on an open tile") << 1162 << "A1" << 1 << "请选择可供的房间开单！";
  QTest::newRow("open on cleaning") << 1162 << "A1" << 3 << "";
  QTest::newRow("open, no tile") << 1162 << "" << 0 << "";
  QTest::newRow("add, no tile") << 1164 << "" << 0 << "请选择已经开单的房间号！";
  QTest::newRow("add on free") << 1164 << "A1" << 0 << "房间:A1还未开单，不能增加消费！";
  QTest::newRow("deposit, no tile") << 1165 << "" << 0 << "请选择已经开单的房间号！";
  QTest::newRow("deposit on free") << 1165 << "A1" << 0 << "房间:A1还未开单，不能续退押金！";
  QTest::newRow("checkout, no tile") << 1166 << "" << 0 << "请选择结账的房间号！";
  QTest::newRow("checkout on free") << 1166 << "A1" << 0 << "该房间还未开单，无法结账";
  QTest::newRow("merge on free") << 1167 << "A1" << 0 << "当前所选还未开单，无法合并!";
  QTest::newRow("split on free") << 1168 << "A1" << 0 << "当前所选还未开单，无法拆分!";
  QTest::newRow("state change on open") << 1170 << "A1" << 1 << "当前房态为占用状态，请结账后再更改房态!";
  QTest::newRow("change tile on free") << 1171 << "A1" << 0 << "A1还未开单，无法更换房间！";
  QTest::newRow("registration on free") << 1173 << "A1" << 0 << "A1还未开单，无法更改宾客信息！";
  QTest::newRow("add on open") << 1164 << "A1" << 1 << "";
  QTest::newRow("booking checks nothing") << 1163 << "A1" << 1 << "";
  QTest::newRow("quick bill checks nothing") << 1180 << "" << 6 << "";
}

void TestBoardOps::refusals() {
  QFETCH(int, op);
  QFETCH(QString, code);
  QFETCH(int, state);
  QFETCH(QString, refusal);
  QCOMPARE(frontdesk::TileRefusal(op, *opsTile(code, state), QStringLiteral("房间")), refusal);
}

void TestBoardOps::doubleClickRunsDefault() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  OpsWindows w;
  const frontdesk::OpWindows windows = w.windows();

  int id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 0), 0, {}, {}}, windows), OpKind::BillWindow);
  QCOMPARE(id, 1162);
  QCOMPARE(w.billTypes.last(), 2602);
  QCOMPARE(w.billTile->IsHotel, 0);

  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("801", 1), 1, {}, {}}, windows), OpKind::BillWindow);
  QCOMPARE(id, 1164);
  QCOMPARE(w.billTypes.last(), 2103);
  QCOMPARE(w.billTile->IsHotel, 1);

  // A disabled tile says so and opens nothing; cleaning opens nothing quietly.
  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A2", 6), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("该房 已经停用！")});
  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A3", 3), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(w.billOps.size(), 2);

  // A refusal is shown and opens nothing.
  id = 1166;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 0), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该房间还未开单，无法结账"));
  QCOMPARE(w.billOps.size(), 2);

  // F4 with no tile selected works on an empty record.
  id = 1162;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {nullptr, 0, {}, {}}, windows), OpKind::BillWindow);
  QVERIFY(w.billTile->Code.isEmpty());
  // 1201 passes the checks and does nothing.
  id = 1201;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 0), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(w.billOps.size(), 3);
}

void TestBoardOps::reservationCancelledOrPicked() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"Code", "A1"}, {"Customer", "O'Brien"},
                                   {"BeginDate", At(12, 8)}, {"RemainTimes", At(12, 20)}}));
  OpsWindows w;
  const frontdesk::OpWindows windows = w.windows();
  int id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 2), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(w.reservationCodes, QStringList{QStringLiteral("A1")});
  QVERIFY(w.billOps.isEmpty());

  w.reservationAnswer = QStringLiteral("YD1");
  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 2), 0, {}, {}}, windows), OpKind::PickReservation);
  QCOMPARE(w.billOps, QList<int>{1162});
  QCOMPARE(w.billTile->BillCode, QStringLiteral("YD1"));
  QCOMPARE(w.billTile->Customer, QStringLiteral("O'Brien"));
  QCOMPARE(w.billTile->State, 2);

  // A reservation that is gone meanwhile opens nothing.
  w.reservationAnswer = QStringLiteral("YD9");
  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 2), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请选择一个预定信息开单！"));
  QCOMPARE(w.billOps.size(), 1);
}

void TestBoardOps::stateChangeOnlyWhileNoBillIsOpen() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(d.insert("YL_SP", {{"ID", 1}, {"Code", "A1"}, {"State", 0}, {"BillCode", ""}}));
  QVERIFY(d.insert("YL_SP", {{"ID", 2}, {"Code", "A2"}, {"State", 0}, {"BillCode", ""}}));
  OpsWindows w;
  int redraws = 0;
  int totals = 0;
  frontdesk::OpContext ctx{opsTile("A1", 0), 0, [&](const rooms::HotelPtr&) { ++redraws; }, [&] { ++totals; }};

  // Cancelled: nothing written, the totals still refreshed.
  int id = 1170;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, ctx, w.windows()), OpKind::Nothing);
  QCOMPARE(totals, 1);
  QCOMPARE(redraws, 0);

  w.stateAnswer = 3;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, ctx, w.windows()), OpKind::StateEditor);
  QCOMPARE(d.scalar("Select State From YL_SP Where Code='A1'").toInt(), 3);
  QCOMPARE(ctx.tile->State, 3);
  QCOMPARE(redraws, 1);
  QCOMPARE(totals, 2);

  // Another workstation opened a bill on A2 after this board loaded it.
  QVERIFY(d.exec("Update YL_SP Set State=1 Where Code='A2'"));
  ctx.tile = opsTile("A2", 0, 2);
  w.stateAnswer = 6;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, ctx, w.windows()), OpKind::StateEditor);
  QCOMPARE(d.scalar("Select State From YL_SP Where Code='A2'").toInt(), 1);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("当前房态为占用状态，请结账后再更改房态!"));
  QCOMPARE(redraws, 1);
  QCOMPARE(totals, 3);
}

void TestBoardOps::expensesOpenTheOrdinaryBill() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  OpsWindows w;
  int id = 1194;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 1), 0, {}, {}}, w.windows()), OpKind::OrdinaryBill);
  QCOMPARE(w.orders, (QList<int>{2613, 1194}));
  QVERIFY(w.billOps.isEmpty());
}

void TestBoardOps::missingWindowSaysNotAvailable() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  int id = 1162;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 0), 0, {}, {}}, {}), OpKind::Nothing);
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("暂不可用")));
}

TV_TEST_GUILESS_MAIN(TestBoardOps)
#include "tst_boardops.moc"
