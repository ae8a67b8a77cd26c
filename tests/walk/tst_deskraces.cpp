// Two desks at the step that matters: one desk's window reads, the other
// desk changes what it read and commits, and the first presses OK. The
// save refuses with its message and writes nothing (it states what it
// expects to change, core/db/RowAsRead.h); the books hold after. On the
// demo evening of both engines (on SQLite the other desk is another window
// of the same program).

#include <QtTest>

#include "billwindow/ConsumptionDesk.h"
#include "billwindow/PaymentKinds.h"
#include "bills/CodeCarry.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/RowAsRead.h"
#include "frontdesk/BillManager.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/OrderMng.h"
#include "goods/LineTable.h"
#include "goods/clsMtl.h"
#include "params/AccountSession.h"
#include "platform/PromptService.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelOps.h"
#include "rooms/mdlHotelXF.h"
#include "support/BooksCheck.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "walk/helpers/DeskRoad.h"
#include "walk/helpers/WalkDraw.h"
#include "walk/helpers/WalkCase.h"
#include "walk/helpers/WalkOffice.h"
#include "walk/helpers/WalkRun.h"

class TestDeskRaces : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void billOfPartnerChangedMeanwhileIsRefused_data();
  void billOfPartnerChangedMeanwhileIsRefused();
  void cardChangedAtTwoDesksOnce_data() { testsupport::AddEngineRows(); }
  void cardChangedAtTwoDesksOnce();
  void changeOfABillGoneMeanwhileIsRefused_data();
  void changeOfABillGoneMeanwhileIsRefused();
  void timingRestartedOnABillCheckedOutIsRefused_data() { testsupport::AddEngineRows(); }
  void timingRestartedOnABillCheckedOutIsRefused();
  void settlementReopenedAtTwoDesksOnce_data();
  void settlementReopenedAtTwoDesksOnce();
  void quickBillSavedAgainOverAnotherDesksChangeIsRefused_data();
  void quickBillSavedAgainOverAnotherDesksChangeIsRefused();
  void settlementDeletedAfterAnotherDesksChangeIsRefused_data();
  void settlementDeletedAfterAnotherDesksChangeIsRefused();
  void splitOfAGroupCheckedOutMeanwhileIsRefused_data();
  void splitOfAGroupCheckedOutMeanwhileIsRefused();
};

void TestDeskRaces::billOfPartnerChangedMeanwhileIsRefused_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("orderType");
  QTest::addColumn<bool>("rename");
  QTest::addColumn<QString>("message");
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine) + QLatin1Char(' ');
    QTest::newRow(qPrintable(e + "vendor re-coded")) << engine << 31 << false
                                                    << QStringLiteral("供应商[鲜果供应商]已不存在（编码已被修改），请重新选择该供应商！");
    QTest::newRow(qPrintable(e + "vendor renamed")) << engine << 31 << true
                                                   << QStringLiteral("供应商[鲜果供应商]的名称已被修改，请重新选择该供应商！");
    QTest::newRow(qPrintable(e + "customer re-coded")) << engine << 41 << false
                                                      << QStringLiteral("客户[协议单位甲]已不存在（编码已被修改），请重新选择该客户！");
    QTest::newRow(qPrintable(e + "customer renamed")) << engine << 41 << true
                                                     << QStringLiteral("客户[协议单位甲]的名称已被修改，请重新选择该客户！");
  }
}

// A purchase receipt's window open with its vendor picked while another desk
// re-coded the vendor (重新编码) or renamed him: F9 wrote the receipt under
// the old code (re-coded: he was owed it twice over, under a code nobody
// holds) or with an empty code and the old name (renamed: owed nothing).
// The same for a customer's sales bill. F9 now refuses, as for goods
// re-coded meanwhile, and writes nothing; picked again, the bill goes in.
void TestDeskRaces::billOfPartnerChangedMeanwhileIsRefused() {
  WALK_SET(set);
  QFETCH(int, orderType);
  QFETCH(bool, rename);
  QFETCH(QString, message);
  core::DbTool& db = set.books().db();
  walktest::WalkOffice office(set.books().session(), set.books().sys());
  const bool vendor = orderType == 31;
  const QString table = vendor ? QStringLiteral("Pub_Vender") : QStringLiteral("Pub_Customer");
  const QString code = vendor ? QStringLiteral("V01") : QStringLiteral("C01");
  // The draw that picks the first partner and a goods line.
  std::optional<walktest::Pending> bill;
  QString text;
  for (quint64 seed = 1; seed < 64 && !(bill && text.contains(code) && text.contains(QLatin1Char('x'))); ++seed) {
    walktest::Draw draw(seed);
    bill = office.bill(draw, orderType, text);
  }
  QVERIFY2(bill && text.contains(code), qPrintable(text));
  // The other desk changes the partner and commits.
  bills::CodeChange change;
  change.id = set.books().scalar(QStringLiteral("Select ID From %1 Where Code='%2'").arg(table, code)).toLongLong();
  change.oldCode = code;
  change.newCode = rename ? code : code + QStringLiteral("9");
  change.oldName = set.books().scalar(QStringLiteral("Select Name From %1 Where Code='%2'").arg(table, code)).toString();
  change.newName = rename ? QStringLiteral("东方饮业") : change.oldName;
  const bills::CodeCarryResult changed =
      bills::ChangeCodes(db, vendor ? bills::CodeOwner::Vendor : bills::CodeOwner::Customer, {change});
  QVERIFY2(changed.ok, qPrintable(changed.reason));
  const int headers = set.books().count("Select Count(*) From JXC_IOCK");
  QVERIFY(!bill->ok());
  QCOMPARE(set.prompter().lastMessage(), QStringLiteral("保存失败：") + message);
  QCOMPARE(set.books().count("Select Count(*) From JXC_IOCK"), headers);
  QCOMPARE(set.books().count("Select Count(*) From JXC_IOCKCJB"), 0);
  walktest::BooksBalance(set);
  // Picked again (the list shows the partner as he is now), it is saved
  // under his code and name, and his totals take it.
  std::optional<walktest::Pending> again;
  for (quint64 seed = 1; seed < 64 && !(again && text.contains(change.newCode + QLatin1Char(' '))); ++seed) {
    walktest::Draw draw(seed);
    again = office.bill(draw, orderType, text);
  }
  QVERIFY2(again && again->ok(), qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().count(QStringLiteral("Select Count(*) From JXC_IOCK Where CustomerCode='%1' And %2=?")
                                 .arg(change.newCode, vendor ? QStringLiteral("Vender") : QStringLiteral("Customer")),
                             {change.newName}),
           1);
  walktest::BooksBalance(set);
}

// Both desks changed A001's card (更换手牌), one to A014 and one to B007:
// the second took B007 for the bill and freed A001 once more, and A014
// stayed occupied with a bill that names B007. The second change now finds
// A001 no longer holding the bill its window read, and writes nothing.
void TestDeskRaces::cardChangedAtTwoDesksOnce() {
  WALK_SET(set);
  const QString bill = set.books().scalar("Select BillCode From YL_SP Where Code='A001'").toString();
  walktest::WindowPtr first = road.board(1171, QStringLiteral("A001"), frontdesk::kOwnPage);
  walktest::WindowPtr second = road.board(1171, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(first && second);
  first->room().Code = QStringLiteral("A014");
  second->room().Code = QStringLiteral("B007");
  QVERIFY2(first->ok(), qPrintable(set.prompter().lastMessage()));
  QVERIFY(!second->ok());
  QCOMPARE(set.prompter().lastMessage(), core::ChangedMessage(QStringLiteral("手牌[A001]")));
  QCOMPARE(set.books().scalar("Select BillCode From YL_SP Where Code='A014'").toString(), bill);
  QCOMPARE(set.books().count("Select State From YL_SP Where Code='B007'"), 0);
  QCOMPARE(set.books().count("Select State From YL_SP Where Code='A001'"), 0);
  QCOMPARE(set.books().scalar("Select Code From Hotel_BKKD Where BillCode=?", {bill}).toString(), QStringLiteral("A014"));
  walktest::BooksBalance(set);
}

void TestDeskRaces::changeOfABillGoneMeanwhileIsRefused_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("deleted");  // else checked out
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine) + QLatin1Char(' ');
    QTest::newRow(qPrintable(e + "checked out")) << engine << false;
    QTest::newRow(qPrintable(e + "deleted")) << engine << true;
  }
}

// 更换房间 (here 更换手牌) open at one desk while the other checked the bill
// out or deleted it: the change took the new card for the bill all the
// same, and it stayed open without an open bill. The change now finds the
// card it read free, and writes nothing.
void TestDeskRaces::changeOfABillGoneMeanwhileIsRefused() {
  WALK_SET(set);
  QFETCH(bool, deleted);
  params::AccountSession& session = set.books().session();
  walktest::WindowPtr change = road.board(1171, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(change);
  change->room().Code = QStringLiteral("A014");
  if (deleted) {
    frontdesk::OpContext context;
    context.tile = frontdesk::LoadTileRecord(session, frontdesk::kOwnPage, QStringLiteral("A001"));
    context.page = frontdesk::kOwnPage;
    frontdesk::OpWindows windows;
    windows.askAuthoriser = [&set](const QString&) -> std::optional<std::pair<QString, QString>> {
      return std::pair{set.staff().manager, set.staff().managerPassword};
    };
    QVERIFY2(frontdesk::DeleteOpenBill(session, context, windows), qPrintable(set.prompter().lastMessage()));
  } else {
    walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
    QVERIFY(checkout);
    QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  }
  QVERIFY(!change->ok());
  QCOMPARE(set.prompter().lastMessage(), core::ChangedMessage(QStringLiteral("手牌[A001]")));
  QCOMPARE(set.books().count("Select State From YL_SP Where Code='A014'"), 0);
  QCOMPARE(set.books().scalar("Select BillCode From YL_SP Where Code='A014'").toString(), QString());
  walktest::BooksBalance(set);
}

// 重新计时 of a stopped service at one desk while the other checked the bill
// out: the line ran again on a settled bill and its technician stayed 忙
// with no running service. The restart now finds the bill settled and
// changes nothing; the technician stays free.
void TestDeskRaces::timingRestartedOnABillCheckedOutIsRefused() {
  WALK_SET(set);
  params::AccountSession& session = set.books().session();
  // The service of J02 on A001 stopped first, at this desk.
  const auto serviceOf = [](walktest::DeskWindow& w) -> goods::MtlPtr {
    for (int r = w.grid->FixedRows(); r < w.grid->Rows(); ++r)
      if (const goods::MtlPtr l = w.grid->RowMtl(r); l && l->CodeEx == QStringLiteral("J02")) return l;
    return nullptr;
  };
  const auto timing = [&session](goods::clsMtl& line, bool stop) {
    goods::Outcome r = rooms::mdlHotel::ProcEditStopJS(session, line, stop, true);
    if (!r.ok && !r.reason.isEmpty()) platform::Warn(r.reason);
    return r.ok;
  };
  {
    walktest::WindowPtr w = road.board(1164, QStringLiteral("A001"), frontdesk::kOwnPage);
    QVERIFY(w && w->grid);
    const goods::MtlPtr service = serviceOf(*w);
    QVERIFY(service);
    QVERIFY(timing(*service, true));
  }
  QCOMPARE(set.books().scalar("Select JSState From YL_JS Where Code='J02'").toString(), QStringLiteral("闲"));
  walktest::WindowPtr lines = road.board(1164, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(lines && lines->grid);
  const goods::MtlPtr stopped = serviceOf(*lines);
  QVERIFY(stopped && stopped->StopJS == 1);
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  QVERIFY(!timing(*stopped, false));
  QVERIFY2(set.prompter().lastMessage().contains(QStringLiteral("已被其他窗口或其他电脑修改")),
           qPrintable(set.prompter().lastMessage()));
  QCOMPARE(set.books().count("Select StopJS From Hotel_XFMX Where ID=?", {stopped->ID}), 1);
  QCOMPARE(set.books().scalar("Select JSState From YL_JS Where Code='J02'").toString(), QStringLiteral("闲"));
  walktest::BooksBalance(set);
}

void TestDeskRaces::settlementReopenedAtTwoDesksOnce_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("other");  // what the other desk does meanwhile
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine) + QLatin1Char(' ');
    for (const char* other : {"settle", "settle again"})
      QTest::newRow(qPrintable(e + QLatin1String(other))) << engine << QString::fromLatin1(other);
  }
}

// Both desks opened 挂帐管理's 结账 of one bill left on account and pressed
// OK: the second settled it once more over the first's settlement (its
// takings booked again, the deposit 0 while its bills' deposits held the
// first settlement's); the same when the other desk settled it again
// (修改账单) meanwhile. The second now finds the settlement it read
// replaced, and writes nothing.
void TestDeskRaces::settlementReopenedAtTwoDesksOnce() {
  WALK_SET(set);
  QFETCH(QString, other);
  params::AccountSession& session = set.books().session();
  const QString bill = set.books().scalar("Select BillCode From YL_SP Where Code='A001'").toString();
  {
    walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
    QVERIFY(checkout);
    checkout->pay->Set(billwindow::PayKind::OnAccount, true);
    QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  }
  const QString settlement = set.books().scalar("Select RelBillCode From Hotel_BKKD Where BillCode=?", {bill}).toString();
  QVERIFY(!settlement.isEmpty());
  const core::Decimal owed = core::Decimal::FromVariant(
      set.books().scalar("Select GZMoney From v_HotelSFB Where BillCode=?", {settlement}));
  QVERIFY(owed > core::Decimal(0));
  const int isHotel = int(set.books().scalar("Select IsHotel From Hotel_SFB Where BillCode=?", {settlement}).toInt());
  // 挂帐管理's row opened with 结账.
  const auto settleWindow = [&]() -> walktest::WindowPtr {
    const std::optional<frontdesk::ManagerConfig> config = frontdesk::LoadManagerConfig(set.books().sys(), 43);
    if (!config) return nullptr;
    const frontdesk::RowOpening o =
        frontdesk::PlanRowOpening(*config, frontdesk::ManagerItemTable(session.softID(), isHotel), isHotel, 1166,
                                  QStringLiteral("A001"), settlement, owed);
    return o.record ? road.window(*o.record, o.orderType, 1166) : nullptr;
  };
  walktest::WindowPtr mine = settleWindow();
  QVERIFY(mine);
  if (other == QLatin1String("settle")) {
    walktest::WindowPtr theirs = settleWindow();
    QVERIFY(theirs);
    QVERIFY2(theirs->ok(), qPrintable(set.prompter().lastMessage()));
  } else {
    const rooms::HotelPtr record = frontdesk::SettlementToReopen(set.books().db(), settlement);
    QVERIFY(record);
    walktest::WindowPtr theirs =
        road.window(*record, rooms::mdlHotel::GetOrderTypeByCmd(1166, record->IsHotel), 1166);
    QVERIFY(theirs);
    QVERIFY2(theirs->ok(), qPrintable(set.prompter().lastMessage()));
  }
  const int settlements = set.books().count("Select Count(*) From Hotel_SFB");
  const int deposits = set.books().count("Select Count(*) From Hotel_YJGL");
  QVERIFY(!mine->ok());
  QCOMPARE(set.prompter().lastMessage(), core::ChangedMessage(QStringLiteral("结账单[") + settlement + QStringLiteral("]")));
  QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB"), settlements);
  QCOMPARE(set.books().count("Select Count(*) From Hotel_YJGL"), deposits);
  walktest::BooksBalance(set);
}

// What the other desk does meanwhile in the bill manager (历史明细) to a
// settlement this desk's window holds: nothing, settle it again
// (修改账单), delete it (删除), name a technician on its first line (the
// line grid), or a settlement left on account: settle it (挂帐管理 结账).
enum class Meanwhile { Nothing, SettleAgain, Delete, NameTechnician, Settle };

void AddMeanwhileRows(std::initializer_list<std::pair<const char*, Meanwhile>> rows) {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("other");
  for (int engine : {0, 1})
    for (const auto& [name, other] : rows)
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + QLatin1Char(' ') + QLatin1String(name)))
          << engine << int(other);
}

// The other desk's step on settlement `code`, through the list's own doors.
bool OtherDesk(walktest::WalkSet& set, walktest::DeskRoad& road, Meanwhile other, const QString& code) {
  params::AccountSession& session = set.books().session();
  core::RecordsetPtr rs = set.books().db().OpenRecordset(
      QStringLiteral("Select ID, Code, KDBillCode, JSState, GZMoney, IsHotel From v_HotelSFB Where BillCode=?"), {code});
  if (!rs || rs->Eof()) return false;
  const frontdesk::SettledRow row{rs->Int(QStringLiteral("ID")), code, rs->Text(QStringLiteral("KDBillCode")),
                                  rs->Text(QStringLiteral("Code")), rs->Text(QStringLiteral("JSState"))};
  const int isHotel = int(rs->Int(QStringLiteral("IsHotel")));
  switch (other) {
    case Meanwhile::Nothing: return true;
    case Meanwhile::Delete: return frontdesk::DeleteSettledBill(session, row) == frontdesk::ManagerResult::Done;
    case Meanwhile::NameTechnician: {
      const qint64 line = set.books()
                              .scalar("Select Min(ID) From Hotel_XFMX Where BillCode In (?, ?)", {code, row.guestBill})
                              .toLongLong();
      return frontdesk::WriteLineCell(session, 1195, {QStringLiteral("Hotel_XFMX"), QStringLiteral("CodeEx"), 8,
                                                      QStringLiteral("J03"), line},
                                      {});
    }
    case Meanwhile::SettleAgain: {
      const rooms::HotelPtr record = frontdesk::SettlementToReopen(set.books().db(), code);
      if (!record) return false;
      walktest::WindowPtr w = road.window(*record, rooms::mdlHotel::GetOrderTypeByCmd(1166, record->IsHotel), 1166);
      if (!w) return false;
      // Settled again for less: the guest was given a discount.
      w->room().TotalPrice = w->room().TotalPrice - core::Decimal(5);
      w->pay->Recompute();
      return w->ok();
    }
    case Meanwhile::Settle: {
      const std::optional<frontdesk::ManagerConfig> config = frontdesk::LoadManagerConfig(set.books().sys(), 43);
      if (!config) return false;
      const frontdesk::RowOpening o = frontdesk::PlanRowOpening(
          *config, frontdesk::ManagerItemTable(session.softID(), isHotel), isHotel, 1166, row.itemCode, code,
          core::Decimal::FromVariant(rs->Field(QStringLiteral("GZMoney"))));
      walktest::WindowPtr w = o.record ? road.window(*o.record, o.orderType, 1166) : nullptr;
      return w && w->ok();
    }
  }
  return false;
}

void TestDeskRaces::quickBillSavedAgainOverAnotherDesksChangeIsRefused_data() {
  AddMeanwhileRows(
      {{"nothing", Meanwhile::Nothing}, {"technician named", Meanwhile::NameTechnician}, {"deleted", Meanwhile::Delete}});
}

// A quick bill (快餐外卖) saved, its window still open (saved to print), while
// the other desk named a technician on its line or deleted it in the bill
// manager; then saved again here: the save replaced the bill, its lines
// and its settlement by code, so the other desk's change was undone, or
// the deleted bill stood again. It now finds the bill it wrote changed and
// writes nothing; saved again with nobody between, it still goes.
void TestDeskRaces::quickBillSavedAgainOverAnotherDesksChangeIsRefused() {
  WALK_SET(set);
  QFETCH(int, other);
  walktest::WindowPtr quick = road.board(1180, QString(), frontdesk::kOwnPage);
  QVERIFY(quick && quick->grid);
  const std::shared_ptr<goods::clsMtl> drink = quick->pick(QStringLiteral("0511"));
  QVERIFY(drink);
  drink->SetAmount(2);
  quick->insertLine(drink);
  quick->totals();
  QVERIFY2(quick->ok(), qPrintable(set.prompter().lastMessage()));
  const QString code = quick->room().BillCode;
  QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB Where BillCode=?", {code}), 1);
  QVERIFY2(OtherDesk(set, road, Meanwhile(other), code), qPrintable(set.prompter().lastMessage()));
  const auto rows = [&] {
    return QStringList{set.books().scalar("Select Count(*) From Hotel_BKKD Where BillCode=?", {code}).toString(),
                       set.books().scalar("Select Count(*) From Hotel_XFMX Where BillCode=?", {code}).toString(),
                       set.books().scalar("Select Sum(TotalPrice) From Hotel_SFB Where BillCode=?", {code}).toString()};
  };
  const QStringList before = rows();
  const bool saved = quick->ok();
  if (Meanwhile(other) == Meanwhile::Nothing) {
    QVERIFY2(saved, qPrintable(set.prompter().lastMessage()));
    QCOMPARE(set.books().count("Select Count(*) From Hotel_SFB Where BillCode=?", {code}), 1);
  } else {
    QVERIFY(!saved);
    const QString what = QStringLiteral("账单[") + code + QLatin1Char(']');
    QCOMPARE(set.prompter().lastMessage(),
             Meanwhile(other) == Meanwhile::Delete ? core::GoneMessage(what) : core::ChangedMessage(what));
    QCOMPARE(rows(), before);
  }
  walktest::BooksBalance(set);
}

void TestDeskRaces::settlementDeletedAfterAnotherDesksChangeIsRefused_data() {
  AddMeanwhileRows({{"deleted", Meanwhile::Delete}, {"settled again", Meanwhile::SettleAgain}, {"settled", Meanwhile::Settle}});
}

// 历史明细 showed a settlement and the administrator pressed 删除 while the
// other desk deleted it too, settled it again (修改账单), or settled it
// from being on account: the deletion went ahead on what it had not seen
// (a deposit handed back a second time; the other desk's new settlement
// deleted unseen). It now finds the settlement it listed gone or
// replaced, writes nothing, and the list reads again.
void TestDeskRaces::settlementDeletedAfterAnotherDesksChangeIsRefused() {
  WALK_SET(set);
  QFETCH(int, other);
  // A001's bill with a deposit, checked out (on account where the other
  // desk settles it).
  {
    walktest::WindowPtr deposit = road.board(1165, QStringLiteral("A001"), frontdesk::kOwnPage);
    QVERIFY(deposit);
    deposit->room().YJMoney = core::Decimal(50);
    QVERIFY2(deposit->ok(), qPrintable(set.prompter().lastMessage()));
    walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
    QVERIFY(checkout);
    if (Meanwhile(other) == Meanwhile::Settle) checkout->pay->Set(billwindow::PayKind::OnAccount, true);
    QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  }
  const QString bill = set.books().scalar("Select BillCode From Hotel_BKKD Where Code='A001' Order By ID Desc").toString();
  const QString settlement = set.books().scalar("Select RelBillCode From Hotel_BKKD Where BillCode=?", {bill}).toString();
  QVERIFY(!settlement.isEmpty());
  // The row as this desk's list shows it.
  core::RecordsetPtr rs = set.books().db().OpenRecordset(
      QStringLiteral("Select ID, KDBillCode, JSState From v_HotelSFB Where BillCode=?"), {settlement});
  QVERIFY(rs && !rs->Eof());
  const frontdesk::SettledRow mine{rs->Int(QStringLiteral("ID")), settlement, rs->Text(QStringLiteral("KDBillCode")),
                                   QStringLiteral("A001"), rs->Text(QStringLiteral("JSState"))};
  QVERIFY2(OtherDesk(set, road, Meanwhile(other), settlement), qPrintable(set.prompter().lastMessage()));
  const auto rows = [&] {
    QStringList out;
    for (const char* sql : {"Select Count(*) From Hotel_SFB", "Select Count(*) From Hotel_BKKD",
                            "Select Count(*) From Hotel_XFMX", "Select Count(*) From Hotel_YJGL"})
      out << set.books().scalar(sql).toString();
    return out;
  };
  const QStringList before = rows();
  QCOMPARE(frontdesk::DeleteSettledBill(set.books().session(), mine), frontdesk::ManagerResult::Overtaken);
  const QString what = QStringLiteral("结账单[") + settlement + QLatin1Char(']');
  QCOMPARE(set.prompter().lastMessage(),
           Meanwhile(other) == Meanwhile::Delete ? core::GoneMessage(what) : core::ChangedMessage(what));
  QCOMPARE(rows(), before);
  walktest::BooksBalance(set);
}

void TestDeskRaces::splitOfAGroupCheckedOutMeanwhileIsRefused_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("regrouped");  // A002 opened again and merged into A003's group
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine) + QLatin1Char(' ');
    QTest::newRow(qPrintable(e + "checked out")) << engine << false;
    QTest::newRow(qPrintable(e + "checked out, opened into another group")) << engine << true;
  }
}

// 拆分账单 of A002 (merged into A001) open at one desk while the other checked
// the group out, and perhaps opened A002 again into A003's group: the split
// said it was done, and took A002 out of A003's group, whose checkout then
// left A002's bill open. It now finds A002 no longer as it listed it, and
// writes nothing.
void TestDeskRaces::splitOfAGroupCheckedOutMeanwhileIsRefused() {
  WALK_SET(set);
  QFETCH(bool, regrouped);
  params::AccountSession& session = set.books().session();
  const auto merge = [&](const QString& main, const QString& attached) {
    walktest::WindowPtr w = road.board(1167, main, frontdesk::kOwnPage);
    return w && billwindow::desk::AddDeskTile(session, w->desk(), attached).isEmpty() && w->ok();
  };
  QVERIFY2(merge(QStringLiteral("A001"), QStringLiteral("A002")), qPrintable(set.prompter().lastMessage()));
  walktest::WindowPtr split = road.board(1168, QStringLiteral("A002"), frontdesk::kOwnPage);
  QVERIFY(split);
  split->desk().tiles.clear();
  for (const billwindow::desk::TileLine& t : split->desk().offered)
    if (t.code == QStringLiteral("A002")) split->desk().tiles.push_back(t);
  QCOMPARE(int(split->desk().tiles.size()), 1);
  // The other desk.
  walktest::WindowPtr checkout = road.board(1166, QStringLiteral("A001"), frontdesk::kOwnPage);
  QVERIFY(checkout);
  QVERIFY2(checkout->ok(), qPrintable(set.prompter().lastMessage()));
  if (regrouped) {
    for (const char* code : {"A002", "A003"}) {
      walktest::WindowPtr open = road.board(1162, QLatin1String(code), frontdesk::kOwnPage);
      QVERIFY2(open && open->ok(), qPrintable(set.prompter().lastMessage()));
    }
    QVERIFY2(merge(QStringLiteral("A003"), QStringLiteral("A002")), qPrintable(set.prompter().lastMessage()));
  }
  const QString parentBefore = set.books().scalar("Select ParentCode From YL_SP Where Code='A002'").toString();
  QCOMPARE(parentBefore, regrouped ? QStringLiteral("A003") : QString());
  QVERIFY(!split->ok());
  QCOMPARE(set.prompter().lastMessage(), core::ChangedMessage(QStringLiteral("手牌[A002]")));
  QCOMPARE(set.books().scalar("Select ParentCode From YL_SP Where Code='A002'").toString(), parentBefore);
  walktest::BooksBalance(set);
}

TV_TEST_GUILESS_MAIN(TestDeskRaces)
#include "tst_deskraces.moc"
