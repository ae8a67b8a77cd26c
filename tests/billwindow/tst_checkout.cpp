// The consumption mode's checks and writers on both engines: opening tiles
// with their deposit, deposits, booking, checkout with cash and the member
// card, merge, split and change of tile, and what happens when two desks
// race or a statement fails.

#include <QtTest>

#include <latch>
#include <thread>

#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "goods/clsMtl.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ThreadSafePrompter.h"

namespace {

using billwindow::desk::DeskBill;
using billwindow::desk::Op;
using billwindow::desk::TileLine;
using core::Decimal;
using testsupport::D;

const QDateTime kCoNow(QDate(2026, 12, 14), QTime(10, 0));

// A tile of the item table (YL_SP hand cards, Hotel guest rooms).
bool coTile(billstest::Books& b, const QString& table, int id, const QString& code, int state = 0,
            const QString& group = QStringLiteral("标准间"), const char* priceDay = "0") {
  return b.insert(table, {{"ID", id}, {"Code", code}, {"Name", code}, {"State", state}, {"BillCode", ""},
                          {"ParentID", 0}, {"ParentCode", ""}, {"ObjID", group == "标准间" ? 1 : 2},
                          {"PriceDay", QVariant::fromValue(D(priceDay))}});
}

// An open bill on a tile (tile state 1 with the code).
bool coOpen(billstest::Books& b, const QString& table, int id, const QString& code, const QString& billCode,
            const char* total = "0") {
  return b.insert("Hotel_BKKD", {{"ID", id}, {"BillCode", billCode}, {"Code", code}, {"RZState", "正在消费"},
                                 {"TotalPrice", QVariant::fromValue(D(total))}, {"BeginDate", kCoNow.addSecs(-3600)},
                                 {"BillDate", kCoNow.addSecs(-3600)}, {"YJMoney", 0}}) &&
         b.exec(QStringLiteral("Update %1 Set State=1, BillCode=? Where Code=?").arg(table), {billCode, code});
}

bool coLine(billstest::Books& b, int id, const QString& billCode, const QString& clCode, int mtlType,
            const char* price, const QString& technician = {}) {
  return b.insert("Hotel_XFMX", {{"ID", id}, {"BillCode", billCode}, {"CLCode", clCode}, {"CLName", clCode},
                                 {"MtlType", mtlType}, {"XFDate", kCoNow.addSecs(-3600)},
                                 {"Amount", QVariant::fromValue(D("1"))}, {"CJPrice", QVariant::fromValue(D(price))},
                                 {"OriginPrice", QVariant::fromValue(D(price))}, {"Price", QVariant::fromValue(D(price))},
                                 {"SumP", QVariant::fromValue(D(price))}, {"StopJS", 0}, {"IsRoom", mtlType == 6},
                                 {"CodeEx", technician}});
}

rooms::clsHotel coRecord(billstest::Books& b, const QString& table, const QString& code) {
  rooms::clsHotel h;
  auto rs = b.db().OpenRecordset(QStringLiteral("Select * From %1 Where Code=?").arg(table), {code});
  if (rs && !rs->Eof()) h.Serial(true, *rs);
  return h;
}

DeskBill coBill(billstest::Books& b, Op op, const QString& itemTable, const QString& code) {
  DeskBill bill;
  bill.msgID = billwindow::desk::Code(op);
  bill.tile = coRecord(b, itemTable, code);
  bill.work = bill.tile;
  bill.itemTable = itemTable;
  bill.word = itemTable == "YL_SP" ? QStringLiteral("手牌") : QStringLiteral("房间");
  bill.guestRoom = itemTable == "Hotel";
  bill.kind.listID = 2602;
  bill.kind.headerTable = QStringLiteral("Hotel_BKKD");
  bill.kind.lineTable = QStringLiteral("Hotel_XFMX");
  bill.kind.itemTableEx = itemTable;
  bill.kind.preCode = QStringLiteral("KD");
  bill.kind.format = QStringLiteral("yyyymmdd");
  return bill;
}

// A checkout of the group whose bills are given as tile code / bill code.
DeskBill coCheckout(billstest::Books& b, const QString& itemTable, const QList<QPair<QString, QString>>& group,
                    const char* total) {
  DeskBill bill = coBill(b, Op::Checkout, itemTable, group.first().first);
  bill.kind.headerTable = QStringLiteral("Hotel_SFB");
  bill.kind.listID = 2605;
  bill.kind.preCode = QStringLiteral("JZ");
  bill.work.BillCode = QStringLiteral("JZ-proposed");
  bill.work.TotalPrice = D(total);
  bill.work.TotalSumHK = D(total);
  for (const auto& g : group) bill.tiles.push_back(TileLine{g.first, {}, {}, g.second, {}, {}, {}, {}, {}});
  auto rs = b.db().OpenRecordset(QStringLiteral("Select * From Hotel_XFMX Order By ID"));
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, *rs);
    line->IsSaved = true;
    bill.lines.push_back(line);
  }
  return bill;
}

bool coSave(billstest::Books& b, DeskBill& bill, std::optional<QString> password = std::nullopt) {
  billwindow::desk::CheckHooks hooks;
  hooks.askPassword = [password] { return password; };
  return billwindow::desk::SaveOrderEx(b.session(), bill, hooks);
}

TileLine coRow(const QString& code) { return TileLine{code, code, {}, {}, {}, {}, {}, {}, {}}; }

QString coText(billstest::Books& b, const QString& sql, const QVariantList& params = {}) {
  return b.scalar(sql, params).toString();
}

}  // namespace

class TestCheckout : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void openingWritesBillsTilesAndDeposit_data() { testsupport::AddEngineRows(); }
  void openingWritesBillsTilesAndDeposit();
  void secondDeskCannotOpenTheSameTile_data() { testsupport::AddEngineRows(); }
  void secondDeskCannotOpenTheSameTile();
  void failedDepositRowLeavesNoOpening_data() { testsupport::AddEngineRows(); }
  void failedDepositRowLeavesNoOpening();
  void bookingIsHeldFromTheArrival_data() { testsupport::AddEngineRows(); }
  void bookingIsHeldFromTheArrival();
  void checkoutRefusals_data();
  void checkoutRefusals();
  void checkoutSettlesTheGroup_data();
  void checkoutSettlesTheGroup();
  void checkoutStatementsDoNotGrowWithTheGroup_data() { testsupport::AddEngineRows(); }
  void checkoutStatementsDoNotGrowWithTheGroup();
  void takenCodeSettlesUnderANewOne_data() { testsupport::AddEngineRows(); }
  void takenCodeSettlesUnderANewOne();
  void secondDeskCannotSettleTheSameGroup_data() { testsupport::AddEngineRows(); }
  void secondDeskCannotSettleTheSameGroup();
  void onAccountSettlementLeavesTheTiles_data() { testsupport::AddEngineRows(); }
  void onAccountSettlementLeavesTheTiles();
  void cardPayment_data();
  void cardPayment();
  void cardLyingOnTheReaderLoadsOnce();
  void mergeSplitAndChange_data() { testsupport::AddEngineRows(); }
  void mergeSplitAndChange();
  void roomChangeByType_data();
  void roomChangeByType();
  void addConsumptionKeepsAnotherDesksLineAndDeposit_data() { testsupport::AddEngineRows(); }
  void addConsumptionKeepsAnotherDesksLineAndDeposit();
  void windowOpensAndSettlesThroughItsMode_data() { testsupport::AddEngineRows(); }
  void windowOpensAndSettlesThroughItsMode();
  void twoConnectionsRaceForOneTile_data();
  void twoConnectionsRaceForOneTile();

 private:
  void openBooks(billstest::Books& b);
};

void TestCheckout::openBooks(billstest::Books& b) {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY2(b.open(engine), qPrintable(b.error()));
  b.clock().set(kCoNow);
}

void TestCheckout::openingWritesBillsTilesAndDeposit() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(coTile(b, "YL_SP", 1, "A007"));
  QVERIFY(coTile(b, "Hotel", 1, "203", 0, "标准间", "100"));
  QVERIFY(coTile(b, "Hotel", 2, "204"));
  QVERIFY(coTile(b, "Hotel", 3, "205"));

  // A hand card: the bill, the card taken with its code, no room charge.
  DeskBill card = coBill(b, Op::Open, "YL_SP", "A007");
  card.tiles = {coRow("A007")};
  QVERIFY2(coSave(b, card), qPrintable(prompter.lastMessage()));
  const QString cardCode = coText(b, "Select BillCode From Hotel_BKKD Where Code='A007'");
  QVERIFY(!cardCode.isEmpty());
  QCOMPARE(card.work.BillCode, cardCode);
  QCOMPARE(coText(b, "Select RZState From Hotel_BKKD Where Code='A007'"), QStringLiteral("正在消费"));
  QCOMPARE(b.scalar("Select FlagF From Hotel_BKKD Where Code='A007'").toInt(), 2);
  QCOMPARE(b.scalar("Select State From YL_SP Where Code='A007'").toInt(), 1);
  QCOMPARE(coText(b, "Select BillCode From YL_SP Where Code='A007'"), cardCode);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {cardCode}), 0);

  // A guest room with a deposit of 150 for one day.
  DeskBill room = coBill(b, Op::Open, "Hotel", "203");
  room.work.YJMoney = D("150");
  room.work.YZDays = 1;
  room.tiles = {coRow("203")};
  room.tiles[0].price = D("100");
  room.tiles[0].originPrice = D("100");
  QVERIFY2(coSave(b, room), qPrintable(prompter.lastMessage()));
  const QString roomCode = room.work.BillCode;
  QCOMPARE(coText(b, "Select CLName From Hotel_XFMX Where BillCode=?", {roomCode}), QStringLiteral("主房间费"));
  QCOMPARE(b.scalar("Select MtlType From Hotel_XFMX Where BillCode=?", {roomCode}).toInt(), 6);
  QCOMPARE(b.dec("Select TotalPrice From Hotel_YJGL Where RelBillCode=?", {roomCode}), D("150"));
  QCOMPARE(coText(b, "Select SKMode From Hotel_YJGL Where RelBillCode=?", {roomCode}), QStringLiteral("现金"));
  QCOMPARE(b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {roomCode}), D("150"));
  QCOMPARE(b.scalar("Select YZDays From Hotel_BKKD Where BillCode=?", {roomCode}).toInt(), 1);

  // A further deposit of 80 with one more day, then the same receipt saved as 90.
  DeskBill deposit = coBill(b, Op::Deposit, "Hotel", "203");
  deposit.tile.BillCode = roomCode;
  deposit.work.BillCode = QStringLiteral("YJ-proposed");
  deposit.work.YJMoney = D("80");
  deposit.work.XZDays = 1;
  QVERIFY2(coSave(b, deposit), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {roomCode}), D("230"));
  QCOMPARE(b.scalar("Select YZDays From Hotel_BKKD Where BillCode=?", {roomCode}).toInt(), 2);
  deposit.work.YJMoney = D("90");
  deposit.work.XZDays = 0;
  QVERIFY2(coSave(b, deposit), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.dec("Select YJMoney From Hotel_BKKD Where BillCode=?", {roomCode}), D("240"));
  QCOMPARE(b.count("Select Count(*) From Hotel_YJGL Where RelBillCode=?", {roomCode}), 2);

  // A main room with two attached rooms: three bills, parents set, the
  // deposit on the main bill only.
  DeskBill group = coBill(b, Op::Open, "Hotel", "204");
  group.work.YJMoney = D("300");
  group.tiles = {coRow("204"), coRow("205")};
  QVERIFY(coTile(b, "Hotel", 4, "206"));
  group.tiles.push_back(coRow("206"));
  QVERIFY2(coSave(b, group), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(Distinct BillCode) From Hotel_BKKD Where Code In ('204','205','206')"), 3);
  QCOMPARE(b.scalar("Select ParentID From Hotel Where Code='204'").toInt(), 0);
  for (const char* attached : {"205", "206"}) {
    QCOMPARE(b.scalar("Select ParentID From Hotel Where Code=?", {attached}).toInt(), 2);
    QCOMPARE(coText(b, "Select ParentCode From Hotel Where Code=?", {attached}), QStringLiteral("204"));
    QCOMPARE(b.scalar("Select State From Hotel Where Code=?", {attached}).toInt(), 1);
  }
  QCOMPARE(b.dec("Select YJMoney From Hotel_BKKD Where Code='204'"), D("300"));
  QCOMPARE(b.dec("Select Sum(YJMoney) From Hotel_BKKD Where Code In ('205','206')"), Decimal());
}

void TestCheckout::secondDeskCannotOpenTheSameTile() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(coTile(b, "YL_SP", 1, "A007"));
  // Both desks see the card free; the first one opens it.
  DeskBill first = coBill(b, Op::Open, "YL_SP", "A007");
  DeskBill second = first;
  first.tiles = second.tiles = {coRow("A007")};
  QVERIFY(coSave(b, first));
  const rooms::clsHotel typed = second.work;
  QVERIFY(!coSave(b, second));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("A007已经开单,不能重复开单！"));
  QCOMPARE(b.count("Select Count(*) From Hotel_BKKD Where Code='A007'"), 1);
  QCOMPARE(coText(b, "Select BillCode From YL_SP Where Code='A007'"), first.work.BillCode);
  // The refused window keeps what was typed.
  QCOMPARE(second.work.FlagF, typed.FlagF);
  QCOMPARE(second.work.BillCode, typed.BillCode);
}

void TestCheckout::failedDepositRowLeavesNoOpening() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  // The deposit row cannot be written: the opening before it must go too.
  QVERIFY(b.exec("Drop Table Hotel_YJGL"));
  QVERIFY(coTile(b, "Hotel", 1, "203", 0, "标准间", "100"));
  DeskBill room = coBill(b, Op::Open, "Hotel", "203");
  room.work.YJMoney = D("150");
  room.tiles = {coRow("203")};
  QVERIFY(!coSave(b, room));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("保存失败")));
  QCOMPARE(b.count("Select Count(*) From Hotel_BKKD"), 0);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX"), 0);
  QCOMPARE(b.scalar("Select State From Hotel Where Code='203'").toInt(), 0);
  QCOMPARE(room.work.FlagF, 0);
}

void TestCheckout::bookingIsHeldFromTheArrival() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(coTile(b, "Hotel", 1, "203"));
  QVERIFY(coTile(b, "Hotel", 2, "204", 1));
  DeskBill booking = coBill(b, Op::Book, "Hotel", "203");
  booking.kind.headerTable = QStringLiteral("Hotel_Order");
  booking.work.BeginDate = kCoNow.addDays(1);
  booking.work.YDLKDate = kCoNow.addDays(2);
  booking.tiles = {coRow("203"), coRow("204")};
  QVERIFY2(coSave(b, booking), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.scalar("Select RemainTimes From Hotel_Order Where Code='203'").toDateTime(),
           QDateTime(QDate(2026, 12, 15), QTime(10, 28, 48)));
  QCOMPARE(b.scalar("Select State From Hotel Where Code='203'").toInt(), 2);
  // A tile that is not free keeps its state; the booking is written all the same.
  QCOMPARE(b.scalar("Select State From Hotel Where Code='204'").toInt(), 1);
  QCOMPARE(b.count("Select Count(*) From Hotel_Order"), 2);
}

void TestCheckout::checkoutRefusals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("settle");
  QTest::addColumn<QString>("remark");
  QTest::addColumn<QString>("onAccount");
  QTest::addColumn<QString>("paid");
  QTest::addColumn<QString>("message");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "one cent short") << engine << "" << "" << "0" << "155.49" << "付款金额不足!";
    QTest::newRow(e + "free without remark") << engine << "免费" << "" << "0" << "0" << "请在备注处输入免费或退单的原因!";
    QTest::newRow(e + "refund without remark") << engine << "退单" << " " << "0" << "0" << "请在备注处输入免费或退单的原因!";
    QTest::newRow(e + "on account 0") << engine << "挂账" << "" << "0" << "0" << "挂账金额必须大于0，否则没必要挂账操作!";
    QTest::newRow(e + "on account negative") << engine << "挂账" << "" << "-5" << "200" << "挂账金额必须大于0，否则没必要挂账操作!";
  }
}

void TestCheckout::checkoutRefusals() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QFETCH(QString, settle);
  QFETCH(QString, remark);
  QFETCH(QString, onAccount);
  QFETCH(QString, paid);
  QFETCH(QString, message);
  QVERIFY(coTile(b, "YL_SP", 1, "A"));
  QVERIFY(coOpen(b, "YL_SP", 1, "A", "KA", "155.5"));
  DeskBill bill = coCheckout(b, "YL_SP", {{"A", "KA"}}, "155.5");
  bill.work.JSState = settle;
  bill.work.Remark = remark;
  bill.onAccount = D(onAccount.toUtf8().constData());
  bill.work.BKZFMoney = D(paid.toUtf8().constData());
  const rooms::clsHotel typed = bill.work;
  QVERIFY(!coSave(b, bill));
  QCOMPARE(prompter.lastMessage(), message);
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 0);
  QCOMPARE(coText(b, "Select RZState From Hotel_BKKD Where BillCode='KA'"), QStringLiteral("正在消费"));
  QCOMPARE(bill.work.SKMode, typed.SKMode);
  QCOMPARE(bill.work.EndDate, typed.EndDate);
}

void TestCheckout::checkoutSettlesTheGroup_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("items");
  QTest::addColumn<QString>("cleaning");
  QTest::addColumn<int>("released");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "hand cards with cleaning time") << engine << "YL_SP" << "20" << 0;
    QTest::newRow(e + "rooms with cleaning time") << engine << "Hotel" << "20" << 3;
    QTest::newRow(e + "rooms without") << engine << "Hotel" << "" << 0;
  }
}

void TestCheckout::checkoutSettlesTheGroup() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QFETCH(QString, items);
  QFETCH(QString, cleaning);
  QFETCH(int, released);
  b.tune([&](params::SystemParams& p) { p.charging.txtJF[8] = cleaning; });
  QVERIFY(coTile(b, items, 1, "A"));
  QVERIFY(coTile(b, items, 2, "B"));
  QVERIFY(coOpen(b, items, 1, "A", "KA", "90"));
  QVERIFY(coOpen(b, items, 2, "B", "KB", "65.5"));
  QVERIFY(b.exec(QStringLiteral("Update %1 Set ParentID=1, ParentCode='A' Where Code='B'").arg(items)));
  QVERIFY(b.insert("YL_JS", {{"ID", 1}, {"Code", "J1"}, {"JSState", "忙"}, {"OrderNo", 1}}));
  QVERIFY(coLine(b, 11, "KA", "A", 0, "90"));
  QVERIFY(coLine(b, 12, "KB", "按摩", 1, "65.5", "J1"));
  DeskBill bill = coCheckout(b, items, {{"A", "KA"}, {"B", "KB"}}, "155.5");
  bill.work.BKZFMoney = D("155.5");
  QVERIFY2(coSave(b, bill), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 1);
  const QString settlement = coText(b, "Select BillCode From Hotel_SFB");
  QCOMPARE(bill.work.BillCode, settlement);
  QCOMPARE(coText(b, "Select JSState From Hotel_SFB"), QStringLiteral("已结账"));
  QCOMPARE(coText(b, "Select SKMode From Hotel_SFB"), QStringLiteral("现金"));
  QCOMPARE(b.count("Select Count(*) From Hotel_BKKD Where RZState='已经离店' And RelBillCode=?", {settlement}), 2);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From %1 Where State=? And BillCode='' And ParentID=0").arg(items), {released}), 2);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where StopJS=1"), 2);
  QCOMPARE(coText(b, "Select JSState From YL_JS Where Code='J1'"), QStringLiteral("闲"));
}

// A group is settled with one statement per kind of row: a group of three
// bills with ten lines and two technicians sends as many statements as a
// single bill, and only a handful.
void TestCheckout::checkoutStatementsDoNotGrowWithTheGroup() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("YL_JS", {{"ID", 1}, {"Code", "J1"}, {"JSState", "忙"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("YL_JS", {{"ID", 2}, {"Code", "J2"}, {"JSState", "忙"}, {"OrderNo", 2}}));
  const QStringList cards{"S", "A", "B", "C", "D"};
  for (int i = 0; i < cards.size(); ++i) {
    QVERIFY(coTile(b, "YL_SP", i + 1, cards[i]));
    QVERIFY(coOpen(b, "YL_SP", i + 1, cards[i], "K" + cards[i], "30"));
  }
  QVERIFY(coLine(b, 1, "KS", "S", 0, "30"));
  QVERIFY(coLine(b, 2, "KD", "D", 0, "30"));
  for (int l = 0; l < 10; ++l)
    QVERIFY(coLine(b, 11 + l, "K" + cards[1 + l % 3], "L" + QString::number(l), l % 5 == 0 ? 1 : 0, "9",
                   l == 0 ? "J1" : (l == 5 ? "J2" : "")));
  int saves = 0;
  // Each checkout under the code its window proposed.
  const auto statementsOf = [&](const QList<QPair<QString, QString>>& group, const char* total) -> qint64 {
    DeskBill bill = coCheckout(b, "YL_SP", group, total);
    bill.work.BillCode = QStringLiteral("JZ-%1").arg(++saves);
    bill.work.BKZFMoney = D(total);
    const qint64 before = b.db().StatementCount();
    if (!coSave(b, bill)) return -1;
    return b.db().StatementCount() - before;
  };
  QVERIFY2(statementsOf({{"S", "KS"}}, "30") > 0, qPrintable(prompter.lastMessage()));
  const qint64 group = statementsOf({{"A", "KA"}, {"B", "KB"}, {"C", "KC"}}, "90");
  const qint64 single = statementsOf({{"D", "KD"}}, "30");
  QVERIFY2(single > 0 && group > 0, qPrintable(prompter.lastMessage()));
  QCOMPARE(group, single);
  QVERIFY2(group <= 13, qPrintable(QString::number(group)));
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 3);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where StopJS=1"), 12);
  QCOMPARE(b.count("Select Count(*) From YL_JS Where JSState='闲'"), 2);
  QCOMPARE(b.count("Select Count(*) From YL_SP Where State=0 And BillCode=''"), 5);
}

// The code the window proposed was saved by another desk meanwhile: the
// checkout is settled under the next code, and its bills name that one.
void TestCheckout::takenCodeSettlesUnderANewOne() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(coTile(b, "YL_SP", 1, "A"));
  QVERIFY(coOpen(b, "YL_SP", 1, "A", "KA", "90"));
  QVERIFY(coLine(b, 11, "KA", "A", 0, "90"));
  QVERIFY(b.insert("Hotel_SFB", {{"ID", 1}, {"BillCode", "JZ-proposed"}, {"Code", "X"}, {"JSState", "已结账"},
                                 {"BillDate", kCoNow}}));
  DeskBill bill = coCheckout(b, "YL_SP", {{"A", "KA"}}, "90");
  bill.work.BKZFMoney = D("90");
  QVERIFY2(coSave(b, bill), qPrintable(prompter.lastMessage()));
  QVERIFY(bill.work.BillCode != "JZ-proposed");
  QVERIFY(!bill.work.BillCode.isEmpty());
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 2);
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB Where BillCode=? And Code='A'", {bill.work.BillCode}), 1);
  QCOMPARE(coText(b, "Select RelBillCode From Hotel_BKKD Where BillCode='KA'"), bill.work.BillCode);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where StopJS=1"), 1);
}

void TestCheckout::secondDeskCannotSettleTheSameGroup() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(coTile(b, "YL_SP", 1, "A"));
  QVERIFY(coOpen(b, "YL_SP", 1, "A", "KA", "90"));
  DeskBill first = coCheckout(b, "YL_SP", {{"A", "KA"}}, "90");
  DeskBill second = first;
  first.work.BKZFMoney = second.work.BKZFMoney = D("90");
  QVERIFY(coSave(b, first));
  QVERIFY(!coSave(b, second));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("该手牌还未开单，无法结账"));
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 1);
}

void TestCheckout::onAccountSettlementLeavesTheTiles() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(coTile(b, "YL_SP", 1, "A"));
  QVERIFY(coOpen(b, "YL_SP", 1, "A", "KA", "100"));
  DeskBill bill = coCheckout(b, "YL_SP", {{"A", "KA"}}, "100");
  bill.work.JSState = QStringLiteral("挂账");
  bill.onAccount = D("100");
  QVERIFY2(coSave(b, bill), qPrintable(prompter.lastMessage()));
  const QString settlement = bill.work.BillCode;
  QCOMPARE(coText(b, "Select JSState From Hotel_SFB"), QStringLiteral("挂账"));
  // A new guest takes the card; then the bill on account is settled.
  QVERIFY(coOpen(b, "YL_SP", 2, "A", "KA2", "20"));
  DeskBill later = coCheckout(b, "YL_SP", {{"A", "KA"}}, "100");
  later.tile.BillCode = settlement;
  later.tile.JSState = QStringLiteral("挂账");
  later.work.BillCode = settlement;
  later.work.BKZFMoney = D("100");
  QVERIFY2(coSave(b, later), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 1);
  QCOMPARE(coText(b, "Select JSState From Hotel_SFB"), QStringLiteral("已结账"));
  QCOMPARE(coText(b, "Select BillCode From YL_SP Where Code='A'"), QStringLiteral("KA2"));
  QCOMPARE(b.scalar("Select State From YL_SP Where Code='A'").toInt(), 1);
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
    QTest::newRow(e + "enough after the cash deposit") << engine << "M1" << "可用" << "250" << "1234" << "1234" << "";
    QTest::newRow(e + "card not usable") << engine << "M1" << "不可用" << "250" << "1234" << "1234" << "卡片处于不可用状态，不能结账！";
    QTest::newRow(e + "balance short") << engine << "M1" << "可用" << "230" << "1234" << "1234" << "卡内余额为[230]<当前消费金额[240]";
    QTest::newRow(e + "wrong password") << engine << "M1" << "可用" << "250" << "1234" << "4321" << "密码不正确，请重新输入,无法结账!";
    // Typing nothing would fail the password check: the card without one is never asked.
    QTest::newRow(e + "card without password") << engine << "M1" << "可用" << "250" << "" << "" << "";
    QTest::newRow(e + "no card number") << engine << "" << "可用" << "250" << "1234" << "1234" << "储值卡扣除时，卡号不能为空！";
  }
}

void TestCheckout::cardPayment() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QFETCH(QString, card);
  QFETCH(QString, useFlag);
  QFETCH(QString, balance);
  QFETCH(QString, password);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  QVERIFY(b.insert("Member", {{"ID", 1}, {"Code", "M1"}, {"Name", "王五"}, {"UseFlag", useFlag},
                              {"Pwd", password.isEmpty() ? QString() : core::PasswordHash::Make(password, 1000)}}));
  QVERIFY(b.insert("Mem_Pay", {{"ID", 1}, {"ObjID", 1}, {"JFValue", QVariant::fromValue(D(balance.toUtf8().constData()))}}));
  QVERIFY(b.exec("Update Member Set TotalJE=(Select Sum(JFValue) From Mem_Pay) Where ID=1"));
  QVERIFY(coTile(b, "YL_SP", 1, "A"));
  QVERIFY(coOpen(b, "YL_SP", 1, "A", "KA", "320"));
  DeskBill bill = coCheckout(b, "YL_SP", {{"A", "KA"}}, "320");
  bill.work.YJMoney = D("80");  // a cash deposit
  bill.work.SKMode = QStringLiteral("储值卡扣除");
  bill.work.CustomerCode = card;
  bill.work.BKZFMoney = D("240");
  const bool paid = coSave(b, bill, typed);
  if (!message.isEmpty()) {
    QVERIFY(!paid);
    QCOMPARE(prompter.lastMessage(), message);
    QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 0);
    return;
  }
  QVERIFY2(paid, qPrintable(prompter.lastMessage()));
  QCOMPARE(b.dec("Select SSMoney From Hotel_SFB"), D("240"));
  QCOMPARE(b.dec("Select TotalJE From Member Where ID=1"), D("10"));
  QCOMPARE(b.dec("Select TotalXFCZK From Member Where ID=1"), D("240"));
  QCOMPARE(b.dec("Select TotalXF From Member Where ID=1"), D("320"));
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
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  int id = 0;
  for (const char* code : {"A012", "A015", "A020", "A030"}) QVERIFY(coTile(b, "YL_SP", ++id, code));
  QVERIFY(coOpen(b, "YL_SP", 1, "A012", "K12"));
  QVERIFY(coOpen(b, "YL_SP", 2, "A015", "K15"));
  QVERIFY(coOpen(b, "YL_SP", 3, "A020", "K20"));
  QVERIFY(coLine(b, 1, "K12", "可乐", 0, "5"));

  DeskBill merge = coBill(b, Op::Merge, "YL_SP", "A012");
  merge.kind.headerTable = QStringLiteral("YL_SP");
  merge.tiles = {coRow("A012"), coRow("A015"), coRow("A020")};
  prompter.answerMessage(platform::Yes);
  QVERIFY2(coSave(b, merge), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From YL_SP Where ParentID=1 And ParentCode='A012'"), 2);

  DeskBill split = coBill(b, Op::Split, "YL_SP", "A020");
  split.kind.headerTable = QStringLiteral("YL_SP");
  split.tiles = {coRow("A020")};
  QVERIFY(coSave(b, split));
  QCOMPARE(b.scalar("Select ParentID From YL_SP Where Code='A020'").toInt(), 0);
  QCOMPARE(b.scalar("Select ParentID From YL_SP Where Code='A015'").toInt(), 1);

  DeskBill change = coBill(b, Op::ChangeTile, "YL_SP", "A012");
  change.work.Code = QStringLiteral("A030");
  prompter.answerMessage(platform::Yes);
  QVERIFY2(coSave(b, change), qPrintable(prompter.lastMessage()));
  QCOMPARE(coText(b, "Select BillCode From YL_SP Where Code='A030'"), QStringLiteral("K12"));
  QCOMPARE(b.scalar("Select State From YL_SP Where Code='A030'").toInt(), 1);
  QCOMPARE(b.scalar("Select State From YL_SP Where Code='A012'").toInt(), 0);
  QCOMPARE(coText(b, "Select ParentCode From YL_SP Where Code='A015'"), QStringLiteral("A030"));
  QCOMPARE(b.scalar("Select StopJS From Hotel_XFMX Where ID=1").toInt(), 1);
  QCOMPARE(coText(b, "Select Code From Hotel_BKKD Where BillCode='K12'"), QStringLiteral("A030"));

  // A tile that is not free, and a code nobody has, are refused.
  const QList<QPair<QString, QString>> refusals{{"A020", "新手牌是非可供状态，请选择可供的手牌！"},
                                                {"Z99", "手牌号Z99 不存在，请重新输入！"},
                                                {"A030", "新手牌号跟原手牌号相同！"}};
  for (const auto& r : refusals) {
    DeskBill again = coBill(b, Op::ChangeTile, "YL_SP", "A030");
    again.work.Code = r.first;
    QVERIFY(!coSave(b, again));
    QCOMPARE(prompter.lastMessage(), r.second);
  }
  // A merge onto a code without a bill row is refused, nothing written.
  DeskBill lost = coBill(b, Op::Merge, "YL_SP", "A020");
  lost.kind.headerTable = QStringLiteral("YL_SP");
  lost.work.Code = QStringLiteral("Z99");
  lost.tiles = {coRow("A020")};
  prompter.answerMessage(platform::Yes);
  QVERIFY(!coSave(b, lost));
  QCOMPARE(b.scalar("Select ParentID From YL_SP Where Code='A020'").toInt(), 0);
}

void TestCheckout::roomChangeByType_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("target");
  QTest::addColumn<bool>("dropOld");
  QTest::addColumn<QString>("lines");  // CLCode:CLName of the bill's lines
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg " : "sqlite ";
    QTest::newRow(e + "same type") << engine << "202" << false << "202:主房间费";
    QTest::newRow(e + "other type, old line dropped") << engine << "301" << true << "301:房间费";
    QTest::newRow(e + "other type, old line kept") << engine << "301" << false << "201:主房间费,301:房间费";
  }
}

void TestCheckout::roomChangeByType() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QFETCH(QString, target);
  QFETCH(bool, dropOld);
  QFETCH(QString, lines);
  QVERIFY(coTile(b, "Hotel", 1, "201", 0, "标准间", "100"));
  QVERIFY(coTile(b, "Hotel", 2, "202", 0, "标准间", "100"));
  QVERIFY(coTile(b, "Hotel", 3, "301", 0, "套房", "300"));
  QVERIFY(coOpen(b, "Hotel", 1, "201", "K201", "100"));
  QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "K201"}, {"CLCode", "201"}, {"CLName", "主房间费"},
                                  {"MtlType", 6}, {"IsRoom", 1}, {"Amount", QVariant::fromValue(D("1"))}}));
  DeskBill change = coBill(b, Op::ChangeTile, "Hotel", "201");
  change.tile.GroupName = QStringLiteral("标准间");
  change.work.Code = target;
  // The lookup reads a view of the rooms with their type and price.
  change.kind.itemTableEx = QStringLiteral("v_co_hotel");
  QVERIFY(b.exec("Create View v_co_hotel As Select ID, Code, State, PriceDay, PriceDay As Price, PriceDay As "
                 "OriginPrice, Case When Code='301' Then '套房' Else '标准间' End As GroupName From Hotel"));
  prompter.answerMessage(platform::Yes);  // the change itself
  if (target == "301") prompter.answerMessage(dropOld ? platform::Yes : platform::No);
  QVERIFY2(coSave(b, change), qPrintable(prompter.lastMessage()));
  QStringList got;
  auto rs = b.db().OpenRecordset("Select CLCode, CLName From Hotel_XFMX Where BillCode='K201' Order By CLCode");
  for (; rs && !rs->Eof(); rs->MoveNext()) got << rs->Text("CLCode") + ":" + rs->Text("CLName");
  QCOMPARE(got.join(","), lines);
  QCOMPARE(coText(b, "Select Code From Hotel_BKKD Where BillCode='K201'"), target);
  if (target == "301") QCOMPARE(b.dec("Select CJPrice From Hotel_XFMX Where CLName='房间费'"), D("300"));
}

void TestCheckout::addConsumptionKeepsAnotherDesksLineAndDeposit() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(coTile(b, "YL_SP", 1, "A"));
  QVERIFY(coOpen(b, "YL_SP", 1, "A", "KA"));
  QVERIFY(coLine(b, 1, "KA", "可乐", 0, "5"));
  // The window reads the bill, then another desk adds a line and a deposit.
  DeskBill bill = coBill(b, Op::AddConsumption, "YL_SP", "A");
  bill.tile.BillCode = bill.work.BillCode = QStringLiteral("KA");
  bill.headerFields = {QStringLiteral("Remark"), QStringLiteral("YJMoney")};
  auto rs = b.db().OpenRecordset("Select * From Hotel_XFMX Where ID=1");
  auto stored = std::make_shared<goods::clsMtl>();
  stored->Serial(true, *rs);
  stored->IsSaved = true;
  QVERIFY(coLine(b, 2, "KA", "雪碧", 0, "6"));
  QVERIFY(b.exec("Update Hotel_BKKD Set YJMoney=50 Where BillCode='KA'"));
  auto added = std::make_shared<goods::clsMtl>();
  added->Code = QStringLiteral("啤酒");
  added->name = QStringLiteral("啤酒");
  added->SetAmount(D("2"));
  added->SetCJPrice(D("10"));
  bill.lines = {stored, added};
  bill.work.Remark = QStringLiteral("靠窗");
  QVERIFY2(coSave(b, bill), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode='KA'"), 3);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where ID In (1, 2)"), 2);
  QCOMPARE(b.dec("Select YJMoney From Hotel_BKKD Where BillCode='KA'"), D("50"));
  QCOMPARE(coText(b, "Select Remark From Hotel_BKKD Where BillCode='KA'"), QStringLiteral("靠窗"));
}

void TestCheckout::windowOpensAndSettlesThroughItsMode() {
  billstest::Books b;
  openBooks(b);
  testsupport::ScriptedPrompter prompter;
  billwindow::desk::InstallDeskMode();
  QVERIFY(coTile(b, "YL_SP", 1, "A007"));
  QVERIFY(coTile(b, "YL_SP", 2, "A008"));
  // Opening prepares the card's bill with a proposed code and saves it.
  billwindow::BillEditor open(b.session(), b.sys());
  open.InitEx(coRecord(b, "YL_SP", "A007"), 2602, 0, 0, {});
  open.SetMsgID(billwindow::desk::Code(Op::Open));
  QVERIFY(open.LoadOrderEx());
  QVERIFY2(open.ProcSaveOrder(), qPrintable(prompter.lastMessage()));
  const QString bill = coText(b, "Select BillCode From YL_SP Where Code='A007'");
  QVERIFY(bill.startsWith(QStringLiteral("SPKD")));
  QCOMPARE(open.Room()->BillCode, bill);
  // A second card attached to the first, then the checkout of the group.
  QVERIFY(coOpen(b, "YL_SP", 9, "A008", "K8"));
  QVERIFY(b.exec("Update YL_SP Set ParentID=1, ParentCode='A007' Where Code='A008'"));
  billwindow::BillEditor checkout(b.session(), b.sys());
  checkout.InitEx(coRecord(b, "YL_SP", "A008"), 2605, 0, 0, {});
  checkout.SetMsgID(billwindow::desk::Code(Op::Checkout));
  QVERIFY(checkout.LoadOrderEx());
  QVERIFY2(checkout.ProcSaveOrder(), qPrintable(prompter.lastMessage()));
  const QString settlement = coText(b, "Select BillCode From Hotel_SFB");
  QVERIFY(settlement.startsWith(QStringLiteral("SPJZ")));
  QCOMPARE(b.count("Select Count(*) From Hotel_BKKD Where RelBillCode=? And RZState='已经离店'", {settlement}), 2);
  QCOMPARE(b.count("Select Count(*) From YL_SP Where State=0 And BillCode=''"), 2);
  billwindow::SetConsumptionModeFactory({});
}


void TestCheckout::twoConnectionsRaceForOneTile_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("settle");
  QTest::addColumn<QString>("refusal");
  QTest::newRow("pg opening one card") << 1 << false << "A007已经开单,不能重复开单！";
  QTest::newRow("pg settling one group") << 1 << true << "该手牌还未开单，无法结账";
}

// Two desks on two server connections save the same tile at the same moment:
// one wins, the other is told and writes nothing.
void TestCheckout::twoConnectionsRaceForOneTile() {
  QFETCH(bool, settle);
  QFETCH(QString, refusal);
  billstest::Books b;
  openBooks(b);
  QVERIFY(coTile(b, "YL_SP", 1, "A007"));
  if (settle) {
    QVERIFY(coOpen(b, "YL_SP", 1, "A007", "KA", "90"));
    QVERIFY(coLine(b, 11, "KA", "A007", 0, "90"));
  }
  core::DbTool otherDb;
  testsupport::PgCluster::instance().configure(otherDb, b.db().DBName());
  QVERIFY2(otherDb.Open(), qPrintable(otherDb.LastError()));
  params::AccountSession other(otherDb, {b.session().user(), b.session().params(), b.session().softID(), {}});

  std::vector<DeskBill> desks;
  for (int i = 0; i < 2; ++i) {
    if (settle) {
      desks.push_back(coCheckout(b, "YL_SP", {{"A007", "KA"}}, "90"));
      desks.back().work.BKZFMoney = D("90");
    } else {
      desks.push_back(coBill(b, Op::Open, "YL_SP", "A007"));
      desks.back().tiles = {coRow("A007")};
    }
  }
  testsupport::ThreadSafePrompter prompter;
  std::latch start(2);
  bool saved[2] = {false, false};
  auto desk = [&](int i, params::AccountSession& session) {
    start.arrive_and_wait();
    billwindow::desk::CheckHooks hooks;
    saved[i] = billwindow::desk::SaveOrderEx(session, desks[i], hooks);
  };
  std::thread second(desk, 1, std::ref(other));
  desk(0, b.session());
  second.join();

  QCOMPARE(int(saved[0]) + int(saved[1]), 1);
  QCOMPARE(prompter.messages(), QStringList{refusal});
  const int winner = saved[0] ? 0 : 1;
  if (settle) {
    QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), 1);
    QCOMPARE(coText(b, "Select BillCode From Hotel_SFB"), desks[winner].work.BillCode);
    QCOMPARE(b.count("Select Count(*) From Hotel_BKKD Where RZState='已经离店'"), 1);
  } else {
    QCOMPARE(b.count("Select Count(*) From Hotel_BKKD Where Code='A007'"), 1);
    QCOMPARE(coText(b, "Select BillCode From YL_SP Where Code='A007'"), desks[winner].work.BillCode);
    // The loser's window keeps what was typed.
    QCOMPARE(desks[1 - winner].work.FlagF, 0);
  }
}

TV_TEST_GUILESS_MAIN(TestCheckout)
#include "tst_checkout.moc"
