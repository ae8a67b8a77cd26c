// Operations on a tile: the default operation of each state, the bill type
// by command and page, each refusal, and the run with the windows scripted:
// the bill window, the reservation list and the state editor; the next
// step after a bill's OK, run as the board runs an operation.

#include <QtTest>

#include "core/Globals.h"
#include "core/PasswordHash.h"
#include "params/mdlSysSetting.h"

#include "core/Decimal.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/Handover.h"
#include "params/AccountSession.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using frontdesk::DeskOp;
using frontdesk::OpKind;
using roomstest::At;

namespace {

// IsHotel and BillCode keep their defaults: the run is expected to set the first from the page,
// and a test that needs a bill sets the second itself. Tests that work on a stored tile pass the
// ID of its row, which is 1 for A1.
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
  // Shares the tile object the operation handed over, so the tests can read what was filled in
  // before the window opened.
  rooms::HotelPtr billTile;
  // Type and command are appended in turn, two numbers per call: {2613, 1194} is a single opening.
  QList<int> orders;
  QStringList reservationCodes;
  // While empty, the reservation list answers as if the user had cancelled it.
  std::optional<QString> reservationAnswer;
  std::optional<int> stateAnswer;
  int stateEdits = 0;

  // The lambdas hold a pointer to this object, so it must outlive the returned windows and stay in
  // place. They read the answers when called, so a test may change an answer after taking the
  // windows.
  frontdesk::OpWindows windows() {
    // askAuthoriser is left unset here; the tests that delete a bill supply their own.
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
  // QtTest calls this before every test function and again for each data row. Edition 27 decides
  // what a double click on an open tile does: 1164 here, where edition 21 would give 1166.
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
  void deleteOpenBillNeedsOperation4_data();
  void deleteOpenBillNeedsOperation4();
  void deleteOpenBillRemovesEverythingInOneGo_data() { testsupport::AddEngineRows(); }
  void deleteOpenBillRemovesEverythingInOneGo();
  void followOnOpensTheNextStep_data();
  void followOnOpensTheNextStep();
};

void TestBoardOps::defaultOperationByState_data() {
  QTest::addColumn<int>("state");
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("op");
  QTest::addColumn<QString>("warning");
  QTest::newRow("free") << 0 << 27 << 1162 << "";
  QTest::newRow("reserved") << 2 << 27 << 1162 << "";
  // The edition matters for an open tile: the same state leads to adding consumption in one
  // edition and to checkout in the other.
  QTest::newRow("open, hand cards") << 1 << 27 << 1164 << "";
  QTest::newRow("open, hotel edition") << 1 << 21 << 1166 << "";
  QTest::newRow("cleaning") << 3 << 27 << 0 << "";
  QTest::newRow("repair") << 4 << 27 << 0 << "";
  QTest::newRow("kept") << 5 << 27 << 0 << "";
  // Operation 0 means there is nothing to run. States 3 to 5 give it silently, while state 6 also
  // fills in the warning.
  QTest::newRow("disabled") << 6 << 27 << 0 << "该房 已经停用！";
}

void TestBoardOps::defaultOperationByState() {
  QFETCH(int, state);
  QFETCH(int, softID);
  QFETCH(int, op);
  QFETCH(QString, warning);
  QString said;
  QCOMPARE(frontdesk::DefaultOperation(state, softID, &said), op);
  // An untouched, null string compares equal to the empty one of the quiet rows, so this also
  // catches a warning that should not be there.
  QCOMPARE(said, warning);
}

void TestBoardOps::orderTypeByCommandAndPage_data() {
  QTest::addColumn<int>("op");
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("orderType");
  // Page 0 gives 26xx types and page 1 gives 21xx for the same command, as 2602 and 2102 for 1162.
  // The quick bill breaks the pattern: 2609 on page 0 but 2209, not 2109, on page 1, so one type
  // cannot be calculated from the other.
  QTest::newRow("open, cards") << 1162 << 0 << 2602;
  QTest::newRow("open, rooms") << 1162 << 1 << 2102;
  QTest::newRow("book, rooms") << 1163 << 1 << 2101;
  QTest::newRow("checkout, cards") << 1166 << 0 << 2605;
  QTest::newRow("change tile, cards") << 1171 << 0 << 2610;
  QTest::newRow("quick bill, cards") << 1180 << 0 << 2609;
  QTest::newRow("quick bill, rooms") << 1180 << 1 << 2209;
  QTest::newRow("expenses, cards") << 1194 << 0 << 2613;
  // Type 0 tells that the command has no bill window.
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
  // An empty refusal means the operation may go on. For 1162 the open state is refused, while
  // cleaning and a missing tile both pass.
  QTest::newRow("open on an open tile") << 1162 << "A1" << 1 << "请选择可供的房间开单！";
  QTest::newRow("open on cleaning") << 1162 << "A1" << 3 << "";
  QTest::newRow("open, no tile") << 1162 << "" << 0 << "";
  // An empty code stands for no tile. Its state is 0 as well, so the code has to be looked at
  // before the state; otherwise the text for a tile without an open bill would appear with no code
  // in it.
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
  // The last two rows use a tile that other commands would refuse, an open one and one with no
  // code in state 6, to show that 1163 and 1180 look at neither.
  QTest::newRow("booking checks nothing") << 1163 << "A1" << 1 << "";
  QTest::newRow("quick bill checks nothing") << 1180 << "" << 6 << "";
}

void TestBoardOps::refusals() {
  QFETCH(int, op);
  QFETCH(QString, code);
  QFETCH(int, state);
  QFETCH(QString, refusal);
  // The tile is a temporary that dies at the end of this statement, so the check can only use it
  // during the call.
  QCOMPARE(frontdesk::TileRefusal(op, *opsTile(code, state), QStringLiteral("房间")), refusal);
}

void TestBoardOps::doubleClickRunsDefault() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  OpsWindows w;
  const frontdesk::OpWindows windows = w.windows();

  // Id 0 stands for a double click: RunOperation looks up the default operation of the tile's
  // state and writes it back through this variable.
  int id = 0;
  // The braces build an operation context: the tile, the page, the redraw callback and the totals
  // callback. Both callbacks are empty here, so the run has to manage without them.
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 0), 0, {}, {}}, windows), OpKind::BillWindow);
  QCOMPARE(id, 1162);
  QCOMPARE(w.billTypes.last(), 2602);
  // opsTile never sets IsHotel; the run takes it from the page, 0 for cards and 1 for rooms.
  QCOMPARE(w.billTile->IsHotel, 0);

  // Has to be cleared again, because the run before left 1162 in it and a value other than 0 is
  // taken as an explicit command.
  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("801", 1), 1, {}, {}}, windows), OpKind::BillWindow);
  QCOMPARE(id, 1164);
  // Tile 801 is open, so the default is 1164, and page 1 turns that into type 2103.
  QCOMPARE(w.billTypes.last(), 2103);
  QCOMPARE(w.billTile->IsHotel, 1);

  // A disabled tile says so and opens nothing; cleaning opens nothing quietly.
  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A2", 6), 0, {}, {}}, windows), OpKind::Nothing);
  // Compares the whole list of messages, which also shows that the two runs before said nothing.
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("该房 已经停用！")});
  id = 0;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A3", 3), 0, {}, {}}, windows), OpKind::Nothing);
  // The count stays at 1: state 3 has no default operation either, but adds no message.
  QCOMPARE(prompter.asked().size(), 1);
  QCOMPARE(w.billOps.size(), 2);

  // A refusal is shown and opens nothing.
  id = 1166;
  // With an explicit command the tile goes through the refusals: state 0 does not allow 1166, so
  // the text is shown and the count of opened bills stays at 2.
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 0), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该房间还未开单，无法结账"));
  QCOMPARE(w.billOps.size(), 2);

  // F4 with no tile selected works on an empty record.
  id = 1162;
  // The null tile becomes a record with an empty code, which 1162 accepts. The same null tile with
  // 1164 would be refused, as the refusal rows show.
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
  // The apostrophe in the customer's name has to survive the way from the database to the bill's
  // tile unchanged.
  QVERIFY(d.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"Code", "A1"}, {"Customer", "O'Brien"},
                                   {"BeginDate", At(12, 8)}, {"RemainTimes", At(12, 20)}}));
  OpsWindows w;
  const frontdesk::OpWindows windows = w.windows();
  int id = 0;
  // A reserved tile defaults to 1162, but the reservation list comes first. No answer is set yet,
  // so the list counts as cancelled and no bill window may open.
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 2), 0, {}, {}}, windows), OpKind::Nothing);
  QCOMPARE(w.reservationCodes, QStringList{QStringLiteral("A1")});
  QVERIFY(w.billOps.isEmpty());

  w.reservationAnswer = QStringLiteral("YD1");
  id = 0;
  // The result is PickReservation although the bill window opens too; the command passed to that
  // window is still 1162.
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 2), 0, {}, {}}, windows), OpKind::PickReservation);
  QCOMPARE(w.billOps, QList<int>{1162});
  // Bill code and customer come from the reservation's row, since opsTile set neither. State 2 is
  // kept, so opening the window does not yet mark the tile as open.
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
  // One context serves all three runs, so the counters add up: redraws move only after a
  // successful write, while totals move on every run.
  frontdesk::OpContext ctx{opsTile("A1", 0), 0, [&](const rooms::HotelPtr&) { ++redraws; }, [&] { ++totals; }};

  // Cancelled: nothing written, the totals still refreshed.
  int id = 1170;
  // No state answer is set, so the editor counts as cancelled. The id stays 1170 and can be used
  // again without a reset.
  QCOMPARE(frontdesk::RunOperation(d.session(), id, ctx, w.windows()), OpKind::Nothing);
  QCOMPARE(totals, 1);
  QCOMPARE(redraws, 0);

  w.stateAnswer = 3;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, ctx, w.windows()), OpKind::StateEditor);
  QCOMPARE(d.scalar("Select State From YL_SP Where Code='A1'").toInt(), 3);
  // The tile in memory has to follow the database, because the board draws from it.
  QCOMPARE(ctx.tile->State, 3);
  QCOMPARE(redraws, 1);
  QCOMPARE(totals, 2);

  // Another workstation opened a bill on A2 after this board loaded it.
  QVERIFY(d.openBill("B2", "A2", At(12, 9)));
  // Changes the row behind the board's back: the database says open while the tile built below
  // still says free.
  QVERIFY(d.exec("Update YL_SP Set State=1, BillCode='B2' Where Code='A2'"));
  ctx.tile = opsTile("A2", 0, 2);
  w.stateAnswer = 6;
  // The early check sees state 0 and lets the editor open, so the refusal has to come from looking
  // at the stored row when saving. The result is StateEditor all the same, because the editor did
  // run; it does not prove that anything was written.
  QCOMPARE(frontdesk::RunOperation(d.session(), id, ctx, w.windows()), OpKind::StateEditor);
  QCOMPARE(d.scalar("Select State From YL_SP Where Code='A2'").toInt(), 1);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("当前房态为占用状态，请结账后再更改房态!"));
  // Nothing was written, so there is no redraw, yet the totals below are refreshed a third time.
  QCOMPARE(redraws, 1);
  QCOMPARE(totals, 3);
}

void TestBoardOps::expensesOpenTheOrdinaryBill() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  OpsWindows w;
  int id = 1194;
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 1), 0, {}, {}}, w.windows()), OpKind::OrdinaryBill);
  // The extra parentheses keep the preprocessor from splitting the list at its comma, as braces do
  // not protect macro arguments. The two numbers are one call: type 2613 with command 1194.
  QCOMPARE(w.orders, (QList<int>{2613, 1194}));
  QVERIFY(w.billOps.isEmpty());
}

void TestBoardOps::missingWindowSaysNotAvailable() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  int id = 1162;
  // The last {} passes windows of which none is set. The run has to test for the window before
  // calling it and say so to the user instead.
  QCOMPARE(frontdesk::RunOperation(d.session(), id, {opsTile("A1", 0), 0, {}, {}}, {}), OpKind::Nothing);
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("暂不可用")));
}

namespace {

// Cashier 05 (password "pw") may delete bills (operation 4 of 1162),
// trainee 06 (password "pw") may open them but not delete.
bool addDeleteUsers(roomstest::Desk& d) {
  const QString pw = core::PasswordHash::Make(QStringLiteral("pw"), 1000);
  // The chain stops at the first insert that fails and returns false, which the caller's QVERIFY
  // reports. The two PermStrings differ only in their fourth letter, A for the cashier and X for
  // the trainee; that letter is operation 4.
  return d.insert("Sys_Users", {{"ID", 5}, {"Code", "05"}, {"Name", "cashier"}, {"ParentID", 1}, {"Pwd", pw}}) &&
         d.insert("Sys_Users", {{"ID", 6}, {"Code", "06"}, {"Name", "trainee"}, {"ParentID", 1}, {"Pwd", pw}}) &&
         d.insert("Sys_Permission", {{"UserID", 5}, {"RoleID", 162}, {"PermString", "AAAAXXXXXXXXXXX"}}) &&
         d.insert("Sys_Permission", {{"UserID", 6}, {"RoleID", 162}, {"PermString", "AAAXXXXXXXXXXXX"}});
}

// A card A1 with an open bill B1 (a service by technician J1, a deposit of
// 100 in cash), cards A2 and A3 attached to it with bills of their own, and
// another bill B2 on card A4 that J2 serves, with a deposit of 50.
bool addOpenBillRows(roomstest::Desk& d) {
  // Writes the deposit row and then the sum on the bill itself. The bill must exist by then, as an
  // Update that finds no row changes nothing; that is why deposits come last in the chain below.
  // Here BillCode and RelBillCode are equal, which is what later tells a deposit from its refund.
  const auto deposit = [&](int id, const char* tile, const char* bill, const char* money) {
    return d.insert("Hotel_YJGL", {{"ID", id}, {"Code", tile}, {"BillCode", bill}, {"RelBillCode", bill},
                                   {"TotalPrice", QVariant::fromValue(roomstest::D(money))}, {"SKMode", "现金"},
                                   {"BillDate", At(12, 8)}}) &&
           d.exec(QStringLiteral("Update Hotel_BKKD Set YJMoney=%1 Where BillCode='%2'").arg(money, bill));
  };
  // A2 and A3 point to A1 through both ParentID and ParentCode, so the ID of A1 must stay 1. A4
  // and J2 belong to the other bill and show that a delete touches nothing outside B1.
  return d.insert("YL_SP", {{"ID", 1}, {"Code", "A1"}, {"State", 1}, {"BillCode", "B1"}}) &&
         d.insert("YL_SP", {{"ID", 2}, {"Code", "A2"}, {"State", 1}, {"BillCode", "B4"}, {"ParentID", 1},
                            {"ParentCode", "A1"}}) &&
         d.insert("YL_SP", {{"ID", 3}, {"Code", "A3"}, {"State", 1}, {"BillCode", "B3"}, {"ParentID", 1},
                            {"ParentCode", "A1"}}) &&
         d.insert("YL_SP", {{"ID", 4}, {"Code", "A4"}, {"State", 1}, {"BillCode", "B2"}}) &&
         d.openBill("B1", "A1", At(12, 8)) && d.openBill("B2", "A4", At(12, 8)) &&
         d.openBill("B3", "A3", At(12, 8)) && d.openBill("B4", "A2", At(12, 8)) &&
         d.addLine(7, "B1", 1, At(12, 9), "80", {{"CodeEx", "J1"}}) &&
         d.addLine(8, "B2", 1, At(12, 9), "80", {{"CodeEx", "J2"}}) &&
         d.insert("YL_JS", {{"ID", 1}, {"Code", "J1"}, {"JSState", "忙"}}) &&
         d.insert("YL_JS", {{"ID", 2}, {"Code", "J2"}, {"JSState", "忙"}}) && deposit(1, "A1", "B1", "100") &&
         deposit(2, "A4", "B2", "50");
}

}  // namespace

void TestBoardOps::deleteOpenBillNeedsOperation4_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("answered");
  QTest::addColumn<QString>("message");
  // Repeats the five cases for each engine, ten rows in all. The engine's name is part of the row
  // name to keep the names distinct.
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite: " : "pg: ";
    QTest::newRow(qPrintable(QString(e) + "cancelled")) << engine << "" << "" << false << "";
    QTest::newRow(qPrintable(QString(e) + "without operation 4"))
        << engine << "trainee" << "pw" << true << "该用户没有删单的权限";
    // Only the case of the letters differs from the right password, so the comparison must be
    // exact.
    QTest::newRow(qPrintable(QString(e) + "wrong password"))
        << engine << "cashier" << "PW" << true << "用户cashier不存在或者密码错误！请重新输入";
    // The group's name does not count as a user, and gets the same message as a wrong password.
    QTest::newRow(qPrintable(QString(e) + "the administrators' group"))
        << engine << "系统管理员" << "" << true << "用户系统管理员不存在或者密码错误！请重新输入";
    // The quotes are part of the name and must be looked up as plain text; if they reached the SQL
    // unquoted, the condition would match every user.
    QTest::newRow(qPrintable(QString(e) + "no such user"))
        << engine << "x' Or '1'='1" << "pw" << true << "用户x' Or '1'='1不存在或者密码错误！请重新输入";
  }
}

void TestBoardOps::deleteOpenBillNeedsOperation4() {
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(bool, answered);
  QFETCH(QString, message);
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(addDeleteUsers(d));
  QVERIFY(addOpenBillRows(d));
  frontdesk::OpWindows windows;
  // Records the name the program proposes to the authorisation window.
  QString preset;
  // The return type is spelled out because the two returns differ: nullopt for a cancelled window,
  // a pair of name and password otherwise.
  windows.askAuthoriser = [&](const QString& who) -> std::optional<std::pair<QString, QString>> {
    preset = who;
    if (!answered) return std::nullopt;
    return std::make_pair(user, password);
  };
  rooms::HotelPtr tile = opsTile("A1", 1);
  // The delete needs the bill's code, and opsTile leaves it empty.
  tile->BillCode = QStringLiteral("B1");
  QVERIFY(!frontdesk::DeleteOpenBill(d.session(), {tile, 0, {}, {}}, windows));
  QCOMPARE(preset, QStringLiteral("张三"));
  // For the cancelled row this expects no message at all; cancelling is not an error.
  QCOMPARE(prompter.lastMessage(), message);
  // From here on the rows and the tile must be as before: a refusal comes before the first write.
  // The rows set up for B1 leave two lines in Hotel_XFMX.
  QCOMPARE(d.scalar("Select Count(*) From Hotel_BKKD Where BillCode='B1'").toInt(), 1);
  QCOMPARE(d.scalar("Select Count(*) From Hotel_XFMX Where BillCode='B1'").toInt(), 2);
  QCOMPARE(d.scalar("Select State From YL_SP Where Code='A1'").toInt(), 1);
  QCOMPARE(tile->State, 1);
}

void TestBoardOps::deleteOpenBillRemovesEverythingInOneGo() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  // Switches the log option off, so that the log row found at the end shows that deletions are
  // logged regardless of it.
  params::gAutoLog = 0;
  QVERIFY(addDeleteUsers(d));
  QVERIFY(addOpenBillRows(d));
  frontdesk::OpWindows windows;
  windows.askAuthoriser = [](const QString&) { return std::make_optional(std::make_pair(QStringLiteral("cashier"), QStringLiteral("pw"))); };

  // No tile selected: refused before anyone is asked.
  QVERIFY(!frontdesk::DeleteOpenBill(d.session(), {nullptr, 0, {}, {}}, windows));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请选定开单信息，再删除！"));

  rooms::HotelPtr tile = opsTile("A1", 1);
  tile->BillCode = QStringLiteral("B1");
  // Gives the tile a parent so that clearing it can be seen; an empty one would pass without any
  // work being done.
  tile->ParentCode = QStringLiteral("X");
  int redraws = 0;
  QVERIFY(frontdesk::DeleteOpenBill(d.session(), {tile, 0, [&](const rooms::HotelPtr&) { ++redraws; }, {}}, windows));
  QCOMPARE(redraws, 1);
  // The tile in memory is reset along with its row, otherwise the board would go on showing a bill
  // that no longer exists.
  QCOMPARE(tile->State, 0);
  QVERIFY(tile->BillCode.isEmpty());
  QVERIFY(tile->ParentCode.isEmpty());
  // Bill and lines must both be gone for B1, while B2 must keep at least one row in each table,
  // which catches a delete without its condition.
  for (const char* table : {"Hotel_BKKD", "Hotel_XFMX"}) {
    QCOMPARE(d.scalar(QStringLiteral("Select Count(*) From %1 Where BillCode='B1'").arg(table)).toInt(), 0);
    QCOMPARE(d.scalar(QStringLiteral("Select Count(*) From %1 Where BillCode='B2'").arg(table)).toInt() > 0, true);
  }
  // The deposit taken stays where it was counted; the guest gets it back in
  // cash under a deposit code of its own, which this shift's handover counts.
  QCOMPARE(d.scalar("Select Count(*) From Hotel_YJGL Where BillCode='B1'").toInt(), 1);
  // The deposit of 100 and its refund of -100 add up to 0.
  QCOMPARE(core::Decimal::FromVariant(d.scalar("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode='B1'")),
           core::Decimal());
  // The refund is one negative cash row with a BillCode other than B1. Its date must equal the
  // test clock's present time, so the clock may not move between the delete and this query.
  QCOMPARE(d.scalar("Select Count(*) From Hotel_YJGL Where RelBillCode='B1' And BillCode<>'B1' And TotalPrice<0 And "
                    "SKMode='现金' And Code='A1' And BillDate=?",
                    {d.clock().now()})
               .toInt(),
           1);
  QCOMPARE(d.scalar("Select Count(*) From Hotel_YJGL Where RelBillCode='B2'").toInt(), 1);
  // The shift holds the other bill's deposit only.
  const std::optional<frontdesk::ShiftFigures> shift = frontdesk::LoadShift(d.db(), QString(), d.clock().now());
  QVERIFY(shift);
  QCOMPARE(shift->deposits, roomstest::D("50"));
  // State, bill and parent in one string. In SQL a NULL in any of them makes the whole result
  // NULL, so the cleared columns must hold empty strings.
  QCOMPARE(d.scalar("Select State || '/' || BillCode || '/' || ParentCode From YL_SP Where Code='A1'").toString(),
           QStringLiteral("0//"));
  // The attached cards keep their own bills; both are detached.
  QCOMPARE(d.scalar("Select State || '/' || BillCode || '/' || ParentCode From YL_SP Where Code='A2'").toString(),
           QStringLiteral("1/B4/"));
  QCOMPARE(d.scalar("Select State || '/' || BillCode || '/' || ParentCode From YL_SP Where Code='A3'").toString(),
           QStringLiteral("1/B3/"));
  QCOMPARE(d.scalar("Select State From YL_SP Where Code='A4'").toInt(), 1);
  // J1's service was on the deleted bill, so he becomes free. J2 still serves B2 and stays busy.
  QCOMPARE(d.scalar("Select JSState From YL_JS Where Code='J1'").toString(), QStringLiteral("闲"));
  QCOMPARE(d.scalar("Select JSState From YL_JS Where Code='J2'").toString(), QStringLiteral("忙"));
  // Logged although the log option is off.
  QCOMPARE(d.scalar("Select Count(*) From Sys_Log Where BillCode='A1'").toInt(), 1);
}

void TestBoardOps::followOnOpensTheNextStep_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("finished");
  QTest::addColumn<bool>("guestRoom");
  QTest::addColumn<bool>("withTile");
  QTest::addColumn<int>("nextCmd");  // 0: nothing opens
  QTest::addColumn<int>("orderType");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    // The chain runs from 1162 to 1164 to 1166 and ends there; a command outside it, such as 1165,
    // leads nowhere.
    QTest::newRow(e + "open bill then add consumption") << engine << 1162 << false << true << 1164 << 2603;
    QTest::newRow(e + "add consumption then checkout") << engine << 1164 << false << true << 1166 << 2605;
    QTest::newRow(e + "guest room add consumption") << engine << 1162 << true << true << 1164 << 2103;
    QTest::newRow(e + "guest room checkout") << engine << 1164 << true << true << 1166 << 2105;
    QTest::newRow(e + "after checkout nothing") << engine << 1166 << false << true << 0 << 0;
    QTest::newRow(e + "after a deposit nothing") << engine << 1165 << false << true << 0 << 0;
    // Command 1162 does have a next step, but no row for K01 exists, so nothing may open.
    QTest::newRow(e + "no tile") << engine << 1162 << false << false << 0 << 0;
  }
}

// The bill's tile K01, open, read afresh on its page: the next step opens on
// it as the board opens an operation, the tile the board reads handed over.
void TestBoardOps::followOnOpensTheNextStep() {
  ROOMS_OPEN(d);
  QFETCH(int, finished);
  QFETCH(bool, guestRoom);
  QFETCH(bool, withTile);
  QFETCH(int, nextCmd);
  QFETCH(int, orderType);
  testsupport::ScriptedPrompter prompter;
  if (withTile) {
    // Guest rooms are stored in Hotel and cards in YL_SP, so the flag has to lead the run to the
    // right table. State 1 is needed because 1164 and 1166 refuse a tile that is not open.
    QVERIFY(d.insert(guestRoom ? "Hotel" : "YL_SP", {{"ID", 7}, {"Code", "K01"}, {"State", 1}, {"BillCode", "B7"}}));
    QVERIFY(d.openBill("B7", "K01", At(12, 0)));
  }
  // Carries only the two codes and no state, so the open state the next step needs can come only
  // from the stored row.
  rooms::clsHotel bill;
  bill.Code = QStringLiteral("K01");
  bill.BillCode = QStringLiteral("B7");
  OpsWindows w;
  const OpKind ran = frontdesk::RunFollowOn(d.session(), finished, bill, guestRoom, w.windows());
  QCOMPARE(ran, nextCmd ? OpKind::BillWindow : OpKind::Nothing);
  // This looks at the finished command alone: in the row without a tile it still gives 1164,
  // although nothing opens.
  QCOMPARE(frontdesk::FollowOnOperation(finished), finished == 1162 ? 1164 : finished == 1164 ? 1166 : 0);
  QCOMPARE(w.billOps, nextCmd ? QList<int>{nextCmd} : QList<int>());
  // Even when nothing opens the user is told nothing, since he did not ask for the next step.
  QVERIFY(prompter.asked().isEmpty());
  if (!nextCmd) return;
  QCOMPARE(w.billTypes, QList<int>{orderType});
  QCOMPARE(w.billTile->Code, QStringLiteral("K01"));
  QCOMPARE(w.billTile->BillCode, QStringLiteral("B7"));
  // Follows the guestRoom flag, in the same way as the page decides it for an operation started on
  // the board.
  QCOMPARE(w.billTile->IsHotel, guestRoom ? 1 : 0);
}

TV_TEST_GUILESS_MAIN(TestBoardOps)
#include "tst_boardops.moc"
