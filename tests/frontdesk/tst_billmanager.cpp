// The bill manager's operations: a settled bill deleted whole (every guest
// bill it closed), refused for a non-administrator, kept on No; bookings
// deleted together, a protected row refusing the whole deletion, a reserved
// tile freed only when nothing else holds it.

#include <QtTest>

#include "core/Globals.h"
#include "frontdesk/BillManager.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSysSetting.h"
#include "rooms/helpers/RoomsTestDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using frontdesk::ManagerResult;
using roomstest::At;

namespace {

// Settlement S1 closed the bills K1 (tile A1) and K2 (tile A2); S2 closed K3.
bool addSettledBills(roomstest::Desk& d) {
  bool ok = d.openBill("K1", "A1", At(12, 8)) && d.openBill("K2", "A2", At(12, 8)) && d.openBill("K3", "A3", At(12, 8));
  ok = ok && d.exec("Update Hotel_BKKD Set RelBillCode='S1', RZState='已经离店' Where BillCode In ('K1','K2')") &&
       d.exec("Update Hotel_BKKD Set RelBillCode='S2', RZState='已经离店' Where BillCode='K3'") &&
       d.exec("Update Hotel Set State=0, BillCode=''");  // the guests left
  // K2 and K3 left a deposit of 50 each.
  for (int i = 2; i <= 3; ++i)
    ok = ok && d.insert("Hotel_YJGL", {{"ID", i}, {"Code", QStringLiteral("A%1").arg(i)}, {"BillCode", QStringLiteral("YJ%1").arg(i)},
                                       {"RelBillCode", QStringLiteral("K%1").arg(i)}, {"TotalPrice", 50}, {"SKMode", "现金"},
                                       {"BillDate", At(12, 9)}}) &&
         d.exec(QStringLiteral("Update Hotel_BKKD Set YJMoney=50 Where BillCode='K%1'").arg(i));
  // Each settled in cash for its bills' lines, the deposit counted.
  const auto settled = [&](int id, const char* code, const char* tile, int total) {
    return d.insert("Hotel_SFB", {{"ID", id}, {"BillCode", code}, {"Code", tile}, {"TotalSumHK", total},
                                  {"TotalPrice", total}, {"YJMoney", 50}, {"SSMoney", total - 50}, {"JSState", "已结账"},
                                  {"SKMode", "现金"}});
  };
  return ok && settled(1, "S1", "A1", 200) && settled(2, "S2", "A3", 100);
}

// S1's row in the list.
const frontdesk::SettledRow kS1{1, QStringLiteral("S1"), QStringLiteral("K1"), QStringLiteral("A1"), QStringLiteral("已结账")};

int billRows(roomstest::Desk& d, const QString& bill) {
  int n = 0;
  for (const char* table : {"Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB"})
    n += d.scalar(QStringLiteral("Select Count(*) From %1 Where BillCode='%2'").arg(QLatin1String(table), bill)).toInt();
  return n;
}

// The deposit rows of a guest bill: how many, and what they hold.
QString depositRows(roomstest::Desk& d, const QString& bill) {
  return QStringLiteral("%1 rows, %2")
      .arg(d.scalar("Select Count(*) From Hotel_YJGL Where RelBillCode=?", {bill}).toInt())
      .arg(d.dec("Select Coalesce(Sum(TotalPrice), 0) From Hotel_YJGL Where RelBillCode=?", {bill}).toString(2));
}

}  // namespace

class TestBillManager : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() {
    params::gAutoLog = 0;
    params::gLoginID = 0;
  }
  void cleanup() {
    params::gLoginID = 0;
    params::mdlSystem::InitUserPermAll(0);
  }
  void deleteSettledBillWhole_data() { testsupport::AddEngineRows(); }
  void deleteSettledBillWhole();
  void deleteSettledBillNeedsAdministrator_data() { testsupport::AddEngineRows(); }
  void deleteSettledBillNeedsAdministrator();
  void deleteBookings_data();
  void deleteBookings();
};

void TestBillManager::deleteSettledBillWhole() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(addSettledBills(d));
  // A leisure room K2 took as a line and its checkout left 开单 (as it
  // used to): the deletion frees it.
  QVERIFY(d.insert("YL_Hotel", {{"ID", 1}, {"Code", "R1"}, {"Name", "大包"}, {"ObjID", 1}, {"OrderNo", 1}, {"State", 1},
                                {"BillCode", "K2"}}));
  prompter.answerMessage(platform::No);
  QCOMPARE(frontdesk::DeleteSettledBill(d.session(), kS1), ManagerResult::Cancelled);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("确信要删除账单[S1],删除账单后将强制删除该账单消费的明细及结账信息！"));
  QCOMPARE(billRows(d, "K2"), 2);
  QCOMPARE(depositRows(d, "K2"), QStringLiteral("1 rows, 50.00"));

  prompter.answerMessage(platform::Yes);
  QCOMPARE(frontdesk::DeleteSettledBill(d.session(), kS1), ManagerResult::Done);
  // The second tile's bill goes too, although the row named only the first.
  for (const char* bill : {"S1", "K1", "K2"}) QCOMPARE(billRows(d, bill), 0);
  QCOMPARE(billRows(d, "S2"), 1);
  QCOMPARE(billRows(d, "K3"), 2);
  QCOMPARE(d.scalar("Select Count(*) From Sys_Log Where BillCode='S1|A1'").toInt(), 1);
  // K2's deposit row stays and is handed back in cash now; K1 left none.
  QCOMPARE(depositRows(d, "K1"), QStringLiteral("0 rows, 0.00"));
  QCOMPARE(depositRows(d, "K2"), QStringLiteral("2 rows, 0.00"));
  QCOMPARE(d.scalar("Select Remark From Hotel_YJGL Where RelBillCode='K2' And TotalPrice<0").toString(),
           QStringLiteral("删除单据退押金"));
  QCOMPARE(d.scalar("Select SKMode From Hotel_YJGL Where RelBillCode='K2' And TotalPrice<0").toString(), QStringLiteral("现金"));
  QCOMPARE(depositRows(d, "K3"), QStringLiteral("1 rows, 50.00"));
  QCOMPARE(d.scalar("Select State From YL_Hotel Where Code='R1'").toInt(), 0);
  QCOMPARE(d.scalar("Select BillCode From YL_Hotel Where Code='R1'").toString(), QString());
}

void TestBillManager::deleteSettledBillNeedsAdministrator() {
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(addSettledBills(d));
  QVERIFY(d.insert("Sys_Users", {{"ID", 5}, {"Code", "05"}, {"Name", "cashier"}, {"ParentID", 1}}));
  QVERIFY(d.insert("Sys_Permission", {{"UserID", 5}, {"RoleID", 103}, {"PermString", "XXXXXXXXXXXXXXX"}}));
  params::gLoginID = 5;
  params::mdlSystem::InitUserPermAll(0);
  QCOMPARE(frontdesk::DeleteSettledBill(d.session(), kS1), ManagerResult::Denied);
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！")));
  QCOMPARE(prompter.asked().size(), 1);  // no question after the refusal
  QCOMPARE(billRows(d, "S1"), 1);
  QCOMPARE(billRows(d, "K1"), 2);
  QCOMPARE(depositRows(d, "K2"), QStringLiteral("1 rows, 50.00"));
}

void TestBillManager::deleteBookings_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("protectedRow");
  QTest::addColumn<bool>("freeItems");
  QTest::addColumn<int>("left");
  QTest::addColumn<QString>("states");  // A1 A2 A3 after the deletion
  for (int engine : {0, 1}) {
    const QString e = engine == 0 ? QStringLiteral("sqlite: ") : QStringLiteral("pg: ");
    QTest::newRow(qPrintable(e + "rooms freed")) << engine << false << true << 1 << "0 2 1";
    QTest::newRow(qPrintable(e + "other bookings keep rooms")) << engine << false << false << 1 << "2 2 1";
    QTest::newRow(qPrintable(e + "protected row stops all")) << engine << true << true << 3 << "2 2 1";
  }
}

void TestBillManager::deleteBookings() {
  QFETCH(bool, protectedRow);
  QFETCH(bool, freeItems);
  QFETCH(int, left);
  QFETCH(QString, states);
  ROOMS_OPEN(d);
  testsupport::ScriptedPrompter prompter;
  // A1 reserved by YD1; A2 reserved by YD2 and YD3; A3 opened meanwhile.
  QVERIFY(d.insert("Hotel", {{"ID", 1}, {"Code", "A1"}, {"State", 2}, {"BillCode", ""}}));
  QVERIFY(d.insert("Hotel", {{"ID", 2}, {"Code", "A2"}, {"State", 2}, {"BillCode", ""}}));
  QVERIFY(d.insert("Hotel", {{"ID", 3}, {"Code", "A3"}, {"State", 1}, {"BillCode", "K9"}}));
  QVERIFY(d.openBill("K9", "A3", At(12, 8)));
  QVERIFY(d.insert("Hotel_Order", {{"ID", 1}, {"BillCode", "YD1"}, {"Code", "A1"}}));
  QVERIFY(d.insert("Hotel_Order", {{"ID", 2}, {"BillCode", "YD2"}, {"Code", "A2"}}));
  QVERIFY(d.insert("Hotel_Order", {{"ID", 3}, {"BillCode", "YD3"}, {"Code", "A2"}}));
  const QVector<frontdesk::BookingRow> rows{{1, "A1", "YD1", false}, {2, "A2", "YD2", protectedRow}};
  const ManagerResult result = frontdesk::DeleteBookings(d.session(), rows, "Hotel_Order", "Hotel", freeItems);
  QCOMPARE(result, protectedRow ? ManagerResult::Denied : ManagerResult::Done);
  QCOMPARE(prompter.lastMessage(), protectedRow ? QStringLiteral("不能删除系统初始化数据！") : QString());
  QCOMPARE(d.scalar("Select Count(*) From Hotel_Order").toInt(), left);
  QStringList got;
  for (const char* code : {"A1", "A2", "A3"})
    got << d.scalar(QStringLiteral("Select State From Hotel Where Code='%1'").arg(QLatin1String(code))).toString();
  QCOMPARE(got.join(QLatin1Char(' ')), states);
}

TV_TEST_GUILESS_MAIN(TestBillManager)
#include "tst_billmanager.moc"
