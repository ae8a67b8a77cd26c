// Desks on one PostgreSQL account set, each on its own connection and thread:
// two desks adding lines to the same bill at once keep both lines, and eight
// desks checking out in pairs over the same groups settle every group once,
// with no settlement code or id drawn twice and no failure but the told
// conflicts; two desks checking out two groups of one technician at once
// leave him idle.

#include <QtTest>

#include <atomic>
#include <latch>
#include <optional>
#include <thread>

#include "billwindow/ConsumptionDesk.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "goods/clsMtl.h"
#include "platform/PromptService.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ThreadSafePrompter.h"

namespace {

using billwindow::desk::DeskBill;

const QDateTime kDesksNow(QDate(2026, 12, 14), QTime(20, 0));
constexpr int kDeskCount = 8;
// Checkouts each desk tries: a dozen in the suite's run; the long run sets
// TV_DESK_CHECKOUTS (500 for the figure of eight desks at 500 checkouts).
int groupsPerPair() {
  const int asked = qEnvironmentVariableIntValue("TV_DESK_CHECKOUTS");
  return asked > 0 ? asked : 12;
}

QString deskCard(int g, int i) { return QStringLiteral("G%1-%2").arg(g).arg(i); }
QString deskBill(int g, int i) { return QStringLiteral("GB%1-%2").arg(g).arg(i); }

// The bar's drinks the desks sell, on file as in the demo set.
bool fileDeskDrinks(core::DbTool& db) {
  const struct {
    int id;
    const char* code;
    const char* name;
  } drinks[] = {{108, "0511", "椰汁"}, {109, "0512", "酸梅汤"}, {110, "0513", "苏打水"}};
  for (const auto& d : drinks)
    if (db.Scalar(QStringLiteral("Select Count(*) From Pub_CJB Where Code=?"), {QString::fromUtf8(d.code)}).toInt() == 0 &&
        !db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, Unit) Values (?, ?, ?, '瓶')"),
                    {d.id, QString::fromUtf8(d.code), QString::fromUtf8(d.name)}))
      return false;
  return true;
}

// Group g: two open cards, the second attached to the first, a line on each.
bool openDeskGroups(core::DbTool& db, int groups) {
  if (!fileDeskDrinks(db)) return false;
  core::ScopedTransaction tx(db);
  for (int g = 0; g < groups; ++g)
    for (int i = 0; i < 2; ++i) {
      const int id = g * 2 + i + 1;
      if (!db.Execute(QStringLiteral("Insert Into YL_SP (ID, Code, Name, ObjID, State, BillCode, ParentID, ParentCode) "
                                     "Values (?, ?, ?, 1, 1, ?, ?, ?)"),
                      {id, deskCard(g, i), deskCard(g, i), deskBill(g, i), i ? g * 2 + 1 : 0,
                       i ? deskCard(g, 0) : QString()}) ||
          !db.Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, TotalPrice, YJMoney, "
                                     "BeginDate, BillDate) Values (?, ?, ?, '正在消费', 20, 0, ?, ?)"),
                      {id, deskBill(g, i), deskCard(g, i), kDesksNow.addSecs(-3600), kDesksNow.addSecs(-3600)}) ||
          !db.Execute(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, XFDate, Amount, "
                                     "CJPrice, OriginPrice, Price, SumP, StopJS, IsRoom) "
                                     "Values (?, ?, '0513', '苏打水', 3, ?, 1, 20, 20, 20, 20, 1, 0)"),
                      {id, deskBill(g, i), kDesksNow.addSecs(-3600)}))
        return false;
    }
  return tx.Commit();
}

DeskBill deskKind(core::DbTool& db, int msgID, const QString& card) {
  DeskBill bill;
  bill.msgID = msgID;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From YL_SP Where Code=?"), {card});
  if (rs && !rs->Eof()) bill.tile.Serial(true, *rs);
  bill.work = bill.tile;
  bill.itemTable = QStringLiteral("YL_SP");
  bill.word = QStringLiteral("手牌");
  bill.kind.lineTable = QStringLiteral("Hotel_XFMX");
  bill.kind.itemTableEx = QStringLiteral("YL_SP");
  bill.kind.format = QStringLiteral("yyyymmdd");
  return bill;
}

// The checkout of group g as the window prepares it, paid in cash.
bool deskCheckout(billstest::Books& b, int g, DeskBill& bill) {
  DeskBill tile = deskKind(b.db(), 1166, deskCard(g, 0));
  if (!billwindow::desk::PrepareDeskBill(b.session(), b.sys(), 2605, 1166, tile.tile, bill)) return false;
  bill.work.BKZFMoney = bill.work.SSMoney();
  return bill.tiles.size() == 2;
}

// A second connection to the same server database.
bool openDeskConnection(core::DbTool& db, const QString& name) {
  testsupport::PgCluster::instance().configure(db, name);
  return db.Open();
}

// Desks of their own, each a connection and a session as the books' user.
struct Desks {
  std::vector<std::shared_ptr<core::DbTool>> dbs;
  std::vector<std::unique_ptr<params::AccountSession>> sessions;
  bool open(billstest::Books& b, int count) {
    for (int d = 0; d < count; ++d) {
      dbs.push_back(std::make_shared<core::DbTool>());
      if (!openDeskConnection(*dbs.back(), b.db().DBName())) return false;
      sessions.push_back(std::make_unique<params::AccountSession>(
          dbs.back(), params::AccountSession::Parts{b.session().user(), b.session().params(), 27, {}}));
    }
    return true;
  }
  QString error() const { return dbs.empty() ? QString() : dbs.back()->LastError(); }
};

}  // namespace

class TestTwoDesks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void linesAddedAtOnceAreAllKept();
  void eightDesksSettleEachGroupOnce();
  void technicianOfTwoGroupsCheckedOutAtOnceGoesIdle();
};

void TestTwoDesks::linesAddedAtOnceAreAllKept() {
  TV_REQUIRE_PG();
  billstest::Books b;
  QVERIFY2(b.open(1), qPrintable(b.error()));
  b.clock().set(kDesksNow);
  QVERIFY(openDeskGroups(b.db(), 1));
  const auto otherConnection = std::make_shared<core::DbTool>();
  core::DbTool& otherDb = *otherConnection;
  QVERIFY2(openDeskConnection(otherDb, b.db().DBName()), qPrintable(otherDb.LastError()));
  params::AccountSession other(otherConnection, {b.session().user(), b.session().params(), 27, {}});
  // Both windows read the bill with its one line, then each adds a drink.
  std::vector<DeskBill> desks;
  for (int d = 0; d < 2; ++d) {
    DeskBill bill = deskKind(b.db(), 1164, deskCard(0, 0));
    bill.kind.listID = 2603;
    bill.kind.headerTable = QStringLiteral("Hotel_BKKD");
    core::RecordsetPtr rs = b.db().OpenRecordset(QStringLiteral("Select * From Hotel_XFMX Where BillCode=?"), {deskBill(0, 0)});
    QVERIFY(rs && !rs->Eof());
    auto stored = std::make_shared<goods::clsMtl>();
    stored->Serial(true, *rs);
    stored->IsSaved = true;
    auto added = std::make_shared<goods::clsMtl>();
    added->Code = d ? QStringLiteral("0511") : QStringLiteral("0512");
    added->name = d ? QStringLiteral("椰汁") : QStringLiteral("酸梅汤");
    added->SetAmount(core::Decimal(1));
    added->SetCJPrice(core::Decimal(10 + d));
    bill.lines = {stored, added};
    desks.push_back(std::move(bill));
  }
  testsupport::ThreadSafePrompter prompter(QStringLiteral("还未开单"));
  std::latch start(2);
  bool saved[2] = {false, false};
  auto desk = [&](int i, params::AccountSession& session) {
    start.arrive_and_wait();
    saved[i] = billwindow::desk::SaveOrderEx(session, desks[size_t(i)], {});
  };
  std::thread second(desk, 1, std::ref(other));
  desk(0, b.session());
  second.join();
  QVERIFY2(saved[0] && saved[1], qPrintable(prompter.others().join(u'|')));
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode=?", {deskBill(0, 0)}), 3);
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where BillCode=? And CLCode In ('0511', '0512')", {deskBill(0, 0)}), 2);
  QCOMPARE(b.count("Select Count(Distinct ID) From Hotel_XFMX"), b.count("Select Count(*) From Hotel_XFMX"));
}

void TestTwoDesks::eightDesksSettleEachGroupOnce() {
  TV_REQUIRE_PG();
  billstest::Books b;
  QVERIFY2(b.open(1), qPrintable(b.error()));
  b.clock().set(kDesksNow);
  const int perDesk = groupsPerPair();
  const int groups = kDeskCount / 2 * perDesk;
  QVERIFY(openDeskGroups(b.db(), groups));
  Desks desks;
  QVERIFY2(desks.open(b, kDeskCount), qPrintable(desks.error()));
  testsupport::ThreadSafePrompter prompter(QStringLiteral("还未开单"));
  std::atomic<int> settled{0}, refused{0};
  std::latch start(kDeskCount);
  // Desks 2k and 2k+1 settle the same groups in the same order, each from
  // the checkout its window prepared before the race.
  std::vector<std::vector<DeskBill>> prepared(kDeskCount);
  for (int d = 0; d < kDeskCount; ++d) {
    prepared[size_t(d)].resize(size_t(perDesk));
    for (int i = 0; i < perDesk; ++i)
      QVERIFY(deskCheckout(b, d / 2 * perDesk + i, prepared[size_t(d)][size_t(i)]));
  }
  auto desk = [&](int d) {
    start.arrive_and_wait();
    for (DeskBill& bill : prepared[size_t(d)]) {
      if (billwindow::desk::SaveOrderEx(*desks.sessions[size_t(d)], bill, {})) ++settled;
      else ++refused;
    }
  };
  std::vector<std::thread> threads;
  for (int d = 0; d < kDeskCount; ++d) threads.emplace_back(desk, d);
  for (std::thread& t : threads) t.join();
  QVERIFY2(prompter.others().isEmpty(), qPrintable(prompter.others().join(u'|')));
  QCOMPARE(settled.load(), groups);
  QCOMPARE(refused.load(), prompter.told());
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB"), groups);
  QCOMPARE(b.count("Select Count(Distinct BillCode) From Hotel_SFB"), groups);
  QCOMPARE(b.count("Select Count(Distinct ID) From Hotel_SFB"), groups);
  QCOMPARE(b.count("Select Count(*) From Hotel_BKKD Where RZState='已经离店'"), 2 * groups);
  QCOMPARE(b.count("Select Count(*) From YL_SP Where State=0 And BillCode=''"), 2 * groups);
  // Each settlement row settles its own group's two bills.
  QCOMPARE(b.count("Select Count(*) From Hotel_SFB S Where (Select Count(*) From Hotel_BKKD H Where "
                   "H.RelBillCode=S.BillCode)<>2"),
           0);
}

// Two desks checking out at once two groups served by the same technician
// used to leave him busy: each read the other group's lines as still running.
void TestTwoDesks::technicianOfTwoGroupsCheckedOutAtOnceGoesIdle() {
  TV_REQUIRE_PG();
  billstest::Books b;
  QVERIFY2(b.open(1), qPrintable(b.error()));
  b.clock().set(kDesksNow);
  QVERIFY(openDeskGroups(b.db(), 2));
  QVERIFY(b.exec("Insert Into YL_JS (ID, Code, Name, JSState, OrderNo) Values (1, 'J01', '王芳', '忙', 1)"));
  QVERIFY(b.catalogueGoods(QStringLiteral("0601"), QStringLiteral("足疗")));
  for (int g = 0; g < 2; ++g)
    QVERIFY(b.exec("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, XFDate, Amount, CJPrice, "
                   "OriginPrice, Price, SumP, StopJS, IsRoom, CodeEx) "
                   "Values (?, ?, '0601', '足疗', 1, ?, 1, 0, 0, 0, 0, 0, 0, 'J01')",
                   {10 + g, deskBill(g, 0), kDesksNow.addSecs(-1800)}));
  Desks desks;
  QVERIFY2(desks.open(b, 2), qPrintable(desks.error()));
  DeskBill prepared[2];
  for (int g = 0; g < 2; ++g) QVERIFY(deskCheckout(b, g, prepared[g]));
  // A third connection holds both groups' tiles, so that both checkouts
  // reach their release before either commits.
  core::DbTool holderDb;
  QVERIFY2(openDeskConnection(holderDb, b.db().DBName()), qPrintable(holderDb.LastError()));
  std::optional<core::ScopedTransaction> hold(std::in_place, holderDb);
  QVERIFY(hold->ok());
  QVERIFY(holderDb.Execute(QStringLiteral("Select ID From YL_SP Where BillCode<>'' For Update")));
  testsupport::ThreadSafePrompter prompter(QStringLiteral("还未开单"));
  bool saved[2] = {false, false};
  std::vector<std::thread> threads;
  for (int d = 0; d < 2; ++d)
    threads.emplace_back(
        [&, d] { saved[d] = billwindow::desk::SaveOrderEx(*desks.sessions[size_t(d)], prepared[d], {}); });
  // Both desks stand waiting, in the release or for the technician's row.
  const QString waiting = QStringLiteral(
      "Select Count(*) From pg_stat_activity Where datname=current_database() And wait_event_type='Lock' And "
      "query Like '%YL_JS%'");
  bool bothWaiting = false;
  for (int i = 0; i < 6000 && !bothWaiting; ++i) {
    bothWaiting = b.count(waiting) == 2;
    if (!bothWaiting) QThread::msleep(10);
  }
  hold->Rollback();
  hold.reset();
  for (std::thread& t : threads) t.join();
  QVERIFY(bothWaiting);
  QVERIFY2(saved[0] && saved[1], qPrintable(prompter.others().join(u'|')));
  QCOMPARE(b.count("Select Count(*) From Hotel_XFMX Where StopJS<>1"), 0);
  QCOMPARE(b.scalar("Select JSState From YL_JS Where Code='J01'").toString(), QStringLiteral("闲"));
}

TV_TEST_GUILESS_MAIN(TestTwoDesks)
#include "tst_twodesks.moc"
