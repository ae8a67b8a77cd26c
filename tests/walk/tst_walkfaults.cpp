// The faults the random walks found, each as the shortest road that showed
// it, taken through the same windows on the demo evening of both engines;
// the books are checked at the end of each.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/LineCommands.h"
#include "billwindow/PaymentKinds.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/OrderMng.h"
#include "goods/GoodsContext.h"
#include "records/ReCode.h"
#include "goods/LineTable.h"
#include "goods/clsMtl.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelOps.h"
#include "support/BooksCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "walk/helpers/DeskRoad.h"
#include "walk/helpers/WalkDraw.h"
#include "walk/helpers/WalkCase.h"
#include "walk/helpers/WalkOffice.h"
#include "walk/helpers/WalkRun.h"
#include "walk/helpers/WalkSteps.h"

namespace {

using testsupport::D;

// 商品管理 › 重编 of every goods (所有行): W001, W002, …
void recodeAllGoods(core::DbTool& db) {
  QList<records::ReCodeRow> rows;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select ID, Code From Pub_CJB Order By ID"));
  for (int r = 1; rs && !rs->Eof(); rs->MoveNext(), ++r)
    rows << records::ReCodeRow{r, rs->Int(QStringLiteral("ID")), rs->Text(QStringLiteral("Code")), {}, {}};
  records::ReCodeOptions all;
  all.prefix = QStringLiteral("W");
  all.lengthText = QStringLiteral("3");
  const records::ReCodeResult recoded = records::ReCode(db, QStringLiteral("Pub_CJB"), rows, all);
  QVERIFY2(recoded.ok, qPrintable(recoded.reason));
}

}  // namespace

class TestWalkFaults : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void depositTakenWhileTheCheckoutIsOpenRefusesIt_data() { testsupport::AddEngineRows(); }
  void depositTakenWhileTheCheckoutIsOpenRefusesIt();
  void cardThatPaysNothingMustBeAMembers_data();
  void cardThatPaysNothingMustBeAMembers();
  void cancelledSettlementSettledAgainChargesNothing_data();
  void cancelledSettlementSettledAgainChargesNothing();
  void billOfGoodsRecodedMeanwhileIsRefused_data() { testsupport::AddEngineRows(); }
  void billOfGoodsRecodedMeanwhileIsRefused();
  void deskLinesOfGoodsRecodedMeanwhileAreRefused_data() { testsupport::AddEngineRows(); }
  void deskLinesOfGoodsRecodedMeanwhileAreRefused();
  void mergeIntoATileCheckedOutMeanwhileIsRefused_data() { testsupport::AddEngineRows(); }
  void mergeIntoATileCheckedOutMeanwhileIsRefused();
  void checkoutOfAGroupMergedIntoMeanwhileIsRefused_data() { testsupport::AddEngineRows(); }
  void checkoutOfAGroupMergedIntoMeanwhileIsRefused();
  void deleteOfABillSettledMeanwhileIsRefused_data() { testsupport::AddEngineRows(); }
  void deleteOfABillSettledMeanwhileIsRefused();
  void roomChargeGivenAwayMovesNoStock_data() { testsupport::AddEngineRows(); }
  void roomChargeGivenAwayMovesNoStock();
  void lookOnlyClerkCannotSettleWhatIsOwed_data();
  void lookOnlyClerkCannotSettleWhatIsOwed();
  void settledServiceLineKeepsATechnicianWhoExists_data();
  void settledServiceLineKeepsATechnicianWhoExists();
};

// Two desks: one checked a group out while the other took a deposit on it;
// the settlement kept the deposit the window had read, and the deposit
// taken meanwhile stood in no settlement (two desks, seed 4, round 13).
void TestWalkFaults::depositTakenWhileTheCheckoutIsOpenRefusesIt() {
  WALK_SET(set);
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  QCOMPARE(checkout->room().YJMoney, core::Decimal());
  walktest::WindowPtr deposit = road.board(1165, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(deposit);
  deposit->room().YJMoney = D("300");
  QVERIFY2(deposit->ok(), qPrintable(set.prompter().lastMessage()));
  QVERIFY(!checkout->ok());
  QCOMPARE(set.prompter().lastMessage(), QStringLiteral("账单押金已经变动，当前押金为[300]，请重新结账！"));
  QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB"), 0);
  walktest::BooksBalance(set);
  // Checked out again, the window reckons with the deposit.
  walktest::WindowPtr again = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(again);
  QCOMPARE(again->room().YJMoney, D("300"));
  QVERIFY2(again->ok(), qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().dec("Select YJMoney From Hotel_SFB"), D("300"));
  walktest::BooksBalance(set);
}

void TestWalkFaults::cardThatPaysNothingMustBeAMembers_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("card");
  QTest::addColumn<bool>("settled");
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    QTest::newRow(qPrintable(e + QStringLiteral(" card no member holds"))) << engine << QStringLiteral("9999") << false;
    QTest::newRow(qPrintable(e + QStringLiteral(" member's card"))) << engine << QStringLiteral("8001") << true;
  }
}

// A hand card opened with a deposit of 100 and checked out at once by the
// stored-value card 9999, which no member holds: the deposit covered the
// bill, the card paid nothing, the rest went back in cash, and the
// settlement named card 9999 all the same (seed 16, Open then Checkout).
void TestWalkFaults::cardThatPaysNothingMustBeAMembers() {
  QFETCH(QString, card);
  QFETCH(bool, settled);
  WALK_SET(set);
  walktest::WindowPtr open = road.board(1162, QStringLiteral("A018"), frontdesk::kOwnPage);
  QVERIFY(open);
  open->room().YJMoney = D("100");
  QVERIFY2(open->ok(), qPrintable(set.prompter().lastMessage()));
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A018"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  QCOMPARE(checkout->room().TotalPrice, core::Decimal());
  checkout->room().SKMode = QStringLiteral("储值卡扣除");
  checkout->room().CustomerCode = card;
  QCOMPARE(checkout->ok(), settled);
  if (settled) {
    QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB Where SKMode='现金' And CustomerCode='8001'"), 1);
  } else {
    QCOMPARE(set.prompter().lastMessage(), QStringLiteral("编号9999不存在，请重新输入!"));
    QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB"), 0);
  }
  walktest::BooksBalance(set);
}

void TestWalkFaults::cancelledSettlementSettledAgainChargesNothing_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");  // the payment-kind box ticked when settled again; -1: none (cash)
  QTest::addColumn<QString>("mode");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "cash") << engine << -1 << QStringLiteral("现金");
    QTest::newRow(e + "免费") << engine << int(billwindow::PayKind::Free) << QStringLiteral("免费");
    QTest::newRow(e + "退单") << engine << int(billwindow::PayKind::Cancelled) << QStringLiteral("退单");
  }
}

// A settlement that cancelled its bill (退单, its lines gone with it),
// settled again from 历史明细, charged the total its lines had come to: made
// free it was stored free of 286 with no line left, settled in cash it kept
// "退单" as its payment mode and collected the total (seed 9, step 38;
// shortest: Checkout#2623185552, SettleAgain#661718213). It comes to what
// its bill still holds: nothing.
void TestWalkFaults::cancelledSettlementSettledAgainChargesNothing() {
  WALK_SET(set);
  QFETCH(int, kind);
  QFETCH(QString, mode);
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  QVERIFY(checkout->room().TotalPrice > core::Decimal());
  checkout->pay->Set(billwindow::PayKind::Cancelled, true);
  checkout->room().Remark = QStringLiteral("客人投诉");
  QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  const QString settlement = set.books().scalar("Select BillCode From Hotel_SFB Where Code='A001'").toString();
  QCOMPARE(set.books().scalar("Select JSState From Hotel_SFB Where BillCode=?", {settlement}).toString(), QStringLiteral("退单"));
  walktest::BooksBalance(set);

  // 历史明细 修改账单.
  rooms::HotelPtr record;
  {
    const goods::SessionScope scope(set.books().session());
    record = frontdesk::SettlementToReopen(set.books().db(), settlement);
  }
  QVERIFY(record);
  walktest::WindowPtr again = road.window(*record, rooms::mdlHotel::GetOrderTypeByCmd(1166, record->IsHotel), 1166);
  QVERIFY(again);
  QCOMPARE(again->room().TotalPrice, core::Decimal());
  QCOMPARE(again->room().TotalSumHK, core::Decimal());
  if (kind >= 0) {
    again->pay->Set(billwindow::PayKind(kind), true);
    again->room().Remark = QStringLiteral("招待");
  }
  QVERIFY2(again->ok(), qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB Where Code='A001'"), 1);
  QCOMPARE(set.books().dec("Select TotalPrice From Hotel_SFB Where BillCode=?", {settlement}), core::Decimal());
  QCOMPARE(set.books().dec("Select SSMoney From Hotel_SFB Where BillCode=?", {settlement}), core::Decimal());
  QCOMPARE(set.books().scalar("Select SKMode From Hotel_SFB Where BillCode=?", {settlement}).toString(), mode);
  walktest::BooksBalance(set);
}

// A purchase receipt entered while 商品管理 re-coded every goods (重编 of
// 所有行) was saved with its lines under the old codes: stock lines and a
// stock cache of goods nobody has (two desks, seed 11, round 90: a price
// change beside the re-code). The save now refuses, and writes nothing.
void TestWalkFaults::billOfGoodsRecodedMeanwhileIsRefused() {
  WALK_SET(set);
  core::DbTool& db = set.books().db();
  walktest::WalkOffice office(set.books().session(), set.books().sys());
  walktest::Draw draw(7);
  QString text;
  std::optional<walktest::Pending> receipt = office.bill(draw, 31, text);
  QVERIFY(receipt);
  QVERIFY2(text.contains(QLatin1Char('x')), qPrintable(text));
  recodeAllGoods(db);
  QVERIFY(!receipt->ok());
  QVERIFY2(set.prompter().lastMessage().contains(QStringLiteral("已不存在（编码已被修改）")),
           qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().count("Select Count(*) From JXC_IOCK"), 0);
  QCOMPARE(set.books().count("Select Count(*) From JXC_IOCKCJB"), 0);
  walktest::BooksBalance(set);
}

// 增加消费 open while 商品管理 re-coded every goods: the OK wrote the lines
// under the old codes, which no goods holds any more (two desks, seed 20;
// at one desk: 增加消费 on B003, 重编 of every goods, OK).
// The OK now refuses and writes nothing; the window's lines stay to be
// chosen again.
void TestWalkFaults::deskLinesOfGoodsRecodedMeanwhileAreRefused() {
  WALK_SET(set);
  core::DbTool& db = set.books().db();
  set.desk().setClerkSteps(false);
  const int lines = set.books().count("Select Count(*) From Hotel_XFMX");
  QString text;
  std::optional<walktest::Pending> adding = set.desk().prepare({walktest::WalkOp::AddLines, 2}, text);
  QVERIFY2(adding && adding->window, qPrintable(text + set.prompter().lastMessage()));
  QVERIFY2(text.contains(QLatin1Char('x')), qPrintable(text));
  recodeAllGoods(db);
  QVERIFY(!adding->ok());
  QVERIFY2(set.prompter().lastMessage().contains(QStringLiteral("已不存在（编码已被修改），请重新选择该商品！")),
           qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().count("Select Count(*) From Hotel_XFMX"), lines);
  QCOMPARE(set.books().count("Select Count(*) From Hotel_XFMX x Where MtlType In (0, 1, 3) And Not Exists "
                             "(Select 1 From Pub_CJB c Where c.Code=x.CLCode)"),
           0);
  walktest::BooksBalance(set);
  // Chosen again under the new codes, the goods go in.
  std::optional<walktest::Pending> again = set.desk().prepare({walktest::WalkOp::AddLines, 2}, text);
  QVERIFY(again);
  QVERIFY2(again->ok(), qPrintable(set.prompter().lastMessage()));
  QVERIFY(set.books().count("Select Count(*) From Hotel_XFMX") > lines);
  walktest::BooksBalance(set);
}

// Two desks: one merged B003 into A001 while the other checked A001 out;
// B003 stayed attached to a tile no longer open, its bill unsettled (two
// desks, seeds 12 and 19). The checkout that went first refuses the merge.
void TestWalkFaults::mergeIntoATileCheckedOutMeanwhileIsRefused() {
  WALK_SET(set);
  walktest::WindowPtr merge = road.board(1167, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(merge);
  QVERIFY(billwindow::desk::AddDeskTile(set.books().session(), merge->desk(), QStringLiteral("B003")).isEmpty());
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  QVERIFY(!merge->ok());
  QCOMPARE(set.prompter().lastMessage(), QStringLiteral("手牌:A001已经结账，不能合并！"));
  QCOMPARE(set.books().count("Select ParentID From YL_SP Where Code='B003'"), 0);
  QCOMPARE(set.books().count("Select State From YL_SP Where Code='B003'"), 1);
  walktest::BooksBalance(set);
}

// The other order: the merge went first, and the checkout window opened
// before it would have settled A001 alone, leaving B003 attached to it. It
// is refused; opened again, it settles B003's bill with A001's.
void TestWalkFaults::checkoutOfAGroupMergedIntoMeanwhileIsRefused() {
  WALK_SET(set);
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  walktest::WindowPtr merge = road.board(1167, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(merge);
  QVERIFY(billwindow::desk::AddDeskTile(set.books().session(), merge->desk(), QStringLiteral("B003")).isEmpty());
  QVERIFY2(merge->ok(), qPrintable(set.prompter().lastMessage()));
  QVERIFY(!checkout->ok());
  QCOMPARE(set.prompter().lastMessage(), QStringLiteral("手牌[B003]已经并入该账单，请重新结账！"));
  QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB"), 0);
  walktest::BooksBalance(set);
  walktest::WindowPtr again = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(again);
  QVERIFY2(again->ok(), qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().count("Select Count(*) From YL_SP Where Code In ('A001', 'B003') And State=0 And ParentID=0"), 2);
  QCOMPARE(set.books().count("Select Count(*) From Hotel_BKKD Where BillCode='SPKD-DEMO-03' And RelBillCode=?",
                             {again->room().BillCode}),
           1);
  walktest::BooksBalance(set);
}

// Two desks: one checked B030 out while the other deleted its bill (删除单据)
// from the board as it showed the tile; the deletion took the settled bill's
// guest bill and deposit away from its settlement (two desks with the code
// changes on, seed 16). The deletion is refused.
void TestWalkFaults::deleteOfABillSettledMeanwhileIsRefused() {
  WALK_SET(set);
  params::AccountSession& session = set.books().session();
  frontdesk::OpContext context;
  context.tile = frontdesk::LoadTileRecord(session, frontdesk::kOwnPage, QStringLiteral("A001"));
  context.page = frontdesk::kOwnPage;
  QVERIFY(context.tile && !context.tile->BillCode.isEmpty());
  frontdesk::OpWindows windows;
  windows.askAuthoriser = [&set](const QString&) -> std::optional<std::pair<QString, QString>> {
    return std::pair{set.staff().manager, set.staff().managerPassword};
  };
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  const int guestBills = set.books().count("Select Count(*) From Hotel_BKKD");
  QVERIFY(!frontdesk::DeleteOpenBill(session, context, windows));
  QVERIFY2(set.prompter().lastMessage().contains(QStringLiteral("已经结账或已经变动，不能删除")),
           qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().count("Select Count(*) From Hotel_BKKD"), guestBills);
  walktest::BooksBalance(set);
}

// A hand card changed for one of another type takes a room charge of its
// own, named after the new card; changed again, that charge stays on the
// bill, and given away (消费赠单) and saved, the line
// refreshed the stock cache of a goods of that name, which no goods list
// holds (soak seed 34, step 109; shortest, 15 steps: ChangeTile#2036241184,
// Checkout#1856776753, Checkout#3517718781, Open#3767242030, Open#2544394519,
// Open#825128364, AddLines#1812595979, Checkout#3713783932, Merge#3352199573,
// Checkout#1841514211, Checkout#1343748703, ChangeTile#2514621194,
// AddLines#2403523745, AddLines#2978194938, GiftLine#2679917446). A room
// charge moves no stock.
void TestWalkFaults::roomChargeGivenAwayMovesNoStock() {
  WALK_SET(set);
  walktest::WindowPtr change = road.board(1171, QStringLiteral("B003"), frontdesk::kOwnPage);
  QVERIFY(change);
  change->room().Code = QStringLiteral("A011");
  QVERIFY2(change->ok(), qPrintable(set.prompter().lastMessage()));
  // Changed again, for B027, A011's charge staying on the bill.
  {
    testsupport::ScriptedPrompter keep;
    keep.answerMessage(platform::Yes);
    keep.answerMessage(platform::No);
    walktest::WindowPtr again = road.board(1171, QStringLiteral("A011"), frontdesk::kOwnPage);
    QVERIFY(again);
    again->room().Code = QStringLiteral("B027");
    QVERIFY2(again->ok(), qPrintable(keep.lastMessage()));
    QCOMPARE(keep.lastMessage(), QStringLiteral("您已经选择了不同类型的房间，是否删除原房间的开房及消费信息？"));
  }
  walktest::BooksBalance(set);

  walktest::WindowPtr add = road.board(1164, QStringLiteral("B027"), frontdesk::kOwnPage);
  QVERIFY(add && add->grid);
  int row = -1;
  for (int r = add->grid->FixedRows(); r < add->grid->Rows(); ++r)
    if (const goods::MtlPtr l = add->grid->RowMtl(r); l && l->Code == QStringLiteral("A011")) row = r;
  QVERIFY(row >= 0);
  QCOMPARE(add->grid->RowMtl(row)->MtlType, int(goods::LineKind::RoomCharge));
  billwindow::LineContext ctx;
  ctx.orderType = add->e->OrderType();
  ctx.msgID = add->e->GetMsgID();
  ctx.consumption = true;
  ctx.ownCode = add->room().Code;
  ctx.denied = [](int perm, int oper) { return params::mdlSystem::IsOperDeniedMsg(perm, oper); };
  ctx.askReason = [](const QString&, const QString& dft) { return dft; };
  ctx.checkUser = [&set](const QString& user, const QString& password, int funcID, int oper, bool* right) {
    return params::mdlSystem::CheckAuthUser(set.books().db(), user, password, funcID, oper, right);
  };
  const billwindow::LineResult given =
      billwindow::GiftLine(*add->grid, row, set.staff().manager, set.staff().managerPassword, ctx);
  QVERIFY2(given.ok, qPrintable(given.message));
  add->e->SetChanged();
  QVERIFY2(add->ok(), qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().dec("Select SumP From Hotel_XFMX Where CLCode='A011'"), core::Decimal());
  QCOMPARE(set.books().count("Select Count(*) From JXC_CKCJB Where CLCode='A011'"), 0);
  walktest::BooksBalance(set);
}

void TestWalkFaults::lookOnlyClerkCannotSettleWhatIsOwed_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sequence");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "cash (seed 73)") << engine << QStringLiteral("Checkout#1771899735, SettleOnAccount#3114246468");
    QTest::newRow(e + "free 退押金 (seed 85)") << engine << QStringLiteral("Checkout#665417150, SettleOnAccount#1271299826");
  }
}

// A clerk who may only look settled a bill left on account from the
// on-account list's row: only the list window asked the board's right to
// 结账, not the row's opening the window calls (soak seeds 73, 81 and 85 on
// both engines, each shortest at two steps: a checkout on account, then the
// clerk's settling). The opening asks it now; the clerk is refused and
// nothing is written.
void TestWalkFaults::lookOnlyClerkCannotSettleWhatIsOwed() {
  QFETCH(int, engine);
  QFETCH(QString, sequence);
  if (engine == 1) TV_REQUIRE_PG();
  const walktest::WalkResult result = walktest::RunWalk(engine, walktest::StepsFromText(sequence));
  QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
  QVERIFY2(!result.broken, qPrintable(result.log.join(u'\n') + u'\n' + (result.broken ? result.broken->what : QString())));
  QCOMPARE(result.clerk, 1);
  QCOMPARE(result.denied, 1);
}

void TestWalkFaults::settledServiceLineKeepsATechnicianWhoExists_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("written");
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    QTest::newRow(qPrintable(e + QStringLiteral(" no technician's code"))) << engine << QStringLiteral("备注1") << false;
    QTest::newRow(qPrintable(e + QStringLiteral(" another technician"))) << engine << QStringLiteral("J01") << true;
  }
}

// 历史明细's line grid: a settled service line's technician (CodeEx) typed
// over with a code no technician has was stored, the line then naming
// nobody (seed 10, step 82; shortest: the service added, the bill checked
// out, the cell typed). Another technician's code is taken.
void TestWalkFaults::settledServiceLineKeepsATechnicianWhoExists() {
  QFETCH(int, engine);
  QFETCH(QString, typed);
  QFETCH(bool, written);
  if (engine == 1) TV_REQUIRE_PG();
  walktest::WalkSet set;
  QString error;
  QVERIFY2(set.open(engine, &error), qPrintable(error));
  set.prompter().setYesChance(100);
  set.desk().setClerkSteps(false);
  for (const walktest::WalkStep& step :
       walktest::StepsFromText(QStringLiteral("AddLines#1119005533, RetypeLine#2264878823"))) {
    QString text;
    std::optional<walktest::Pending> p = set.desk().prepare(step, text);
    QVERIFY2(p && p->ok(), qPrintable(text + u' ' + set.prompter().lastMessage()));
  }
  core::DbTool& db = set.books().db();
  const qint64 line = db.Scalar(QStringLiteral("Select Min(ID) From Hotel_XFMX Where MtlType=1 And CodeEx<>? And CodeEx<>''"),
                                {typed})
                          .toLongLong();
  QVERIFY2(line > 0, "no service line");
  const QString before = db.Scalar(QStringLiteral("Select CodeEx From Hotel_XFMX Where ID=?"), {line}).toString();
  frontdesk::LineCellEdit edit;
  edit.table = QStringLiteral("Hotel_XFMX");
  edit.key = QStringLiteral("CodeEx");
  edit.text = typed;
  edit.id = line;
  QCOMPARE(frontdesk::WriteLineCell(set.books().session(), 1195, edit, {}), written);
  QCOMPARE(db.Scalar(QStringLiteral("Select CodeEx From Hotel_XFMX Where ID=?"), {line}).toString(), written ? typed : before);
  if (!written) QCOMPARE(set.prompter().lastMessage(), QStringLiteral("技师资料[备注1]不存在，不能保存！"));
  const testsupport::BooksReport report = testsupport::CheckBooks(db);
  QVERIFY2(report.read && report.breaks.empty(), qPrintable(report.text()));
}

TV_TEST_GUILESS_MAIN(TestWalkFaults)
#include "tst_walkfaults.moc"
