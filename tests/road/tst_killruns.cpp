// A desk killed in the middle of its checkouts: a copy of this program
// settles open hand-card bills one after another on a SQLite account set and
// is killed with SIGKILL at a random moment, over and over. After every kill
// the file is sound and every bill is either fully settled (bill, settlement
// row and free card) or untouched (open bill on an open card, no settlement).

#include <cstdio>

#include <QProcess>
#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include "billwindow/ConsumptionDesk.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"
#include "rooms/clsHotel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

constexpr int kKillTrials = 50;
constexpr int kBillsPerTrial = 6;

// "--worker killruns": settles every open card of the set, then waits to be killed.
int runKillWorker(int, char**) {
  auto db = std::make_shared<core::DbTool>();
  if (!testsupport::OpenFromEnvironment(*db)) return 3;
  auto sys = std::make_shared<core::DbTool>();
  sys->SetDbType(0);
  sys->SetFileName(qEnvironmentVariable("TVDB_SYS"));
  if (!sys->Open()) return 4;
  core::gDbAdo = db;
  core::gDbSys = sys;
  core::gDBVer = 18;
  params::gUserName = QStringLiteral("张三");
  params::gLoginID = 1;
  params::AccountSession::Parts parts;
  parts.user.name = params::gUserName;
  parts.user.loginID = params::gLoginID;
  parts.params.MoneyLen = 2;
  parts.softID = 27;
  params::AccountSession session(db, parts);
  testsupport::ScriptedPrompter prompter;
  std::printf("READY\n");
  std::fflush(stdout);
  for (;;) {
    core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From YL_SP Where State=1 Order By ID"));
    if (!rs) return 5;
    if (rs->Eof()) break;
    rooms::clsHotel tile;
    tile.Serial(true, *rs);
    billwindow::desk::DeskBill bill;
    if (!billwindow::desk::PrepareDeskBill(session, *sys, 2605, 1166, tile, bill)) return 6;
    bill.work.BKZFMoney = bill.work.SSMoney();
    if (!billwindow::desk::SaveOrderEx(session, bill, {})) {
      std::fprintf(stderr, "checkout %s: %s\n", qPrintable(tile.Code), qPrintable(prompter.lastMessage()));
      return 7;
    }
    std::printf("SETTLED %s\n", qPrintable(tile.Code));
    std::fflush(stdout);
  }
  std::printf("DONE\n");
  std::fflush(stdout);
  QThread::sleep(60);
  return 0;
}

// Open bills on fresh cards, one line each.
bool openKillBills(billstest::Books& b, int trial) {
  for (int i = 0; i < kBillsPerTrial; ++i) {
    const int id = 1000 + trial * kBillsPerTrial + i;
    const QString card = QStringLiteral("K%1").arg(id);
    const QString code = QStringLiteral("KB%1").arg(id);
    const QDateTime at = b.clock().now().addSecs(-3600);
    if (!b.insert(QStringLiteral("YL_SP"), {{"ID", id}, {"Code", card}, {"Name", card}, {"State", 1},
                                            {"BillCode", code}, {"ParentID", 0}, {"ParentCode", ""}, {"ObjID", 1}}) ||
        !b.insert(QStringLiteral("Hotel_BKKD"), {{"ID", id}, {"BillCode", code}, {"Code", card}, {"RZState", "正在消费"},
                                                 {"BeginDate", at}, {"BillDate", at}, {"YJMoney", 0},
                                                 {"TotalPrice", 38}, {"TotalSumHK", 38}}) ||
        !b.insert(QStringLiteral("Hotel_XFMX"), {{"ID", id}, {"BillCode", code}, {"CLCode", "0104"}, {"CLName", "桑拿"},
                                                 {"MtlType", 1}, {"XFDate", at}, {"Amount", 1}, {"CJPrice", 38},
                                                 {"OriginPrice", 38}, {"Price", 38}, {"SumP", 38}, {"StopJS", 1}}))
      return false;
  }
  return true;
}

}  // namespace

class TestKillRuns : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void killedCheckoutsLeaveBillsWholeOrUntouched();
};

void TestKillRuns::killedCheckoutsLeaveBillsWholeOrUntouched() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QProcessEnvironment env = testsupport::ConnectionEnvironment(b.db());
  env.insert(QStringLiteral("TVDB_SYS"), b.sys().FileName());
  int reported = 0;  // checkouts the desk said were done
  for (int trial = 0; trial < kKillTrials; ++trial) {
    QVERIFY(openKillBills(b, trial));
    QProcess desk;
    desk.setProcessEnvironment(env);
    desk.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--worker"), QStringLiteral("killruns")});
    QVERIFY(desk.waitForStarted(30000));
    QByteArray out;
    QDeadlineTimer ready(60000);
    while (!out.contains("READY") && !ready.hasExpired() && desk.state() != QProcess::NotRunning) {
      desk.waitForReadyRead(200);
      out += desk.readAllStandardOutput();
    }
    QVERIFY2(out.contains("READY"), desk.readAllStandardError().constData());
    // A moment somewhere in the run of checkouts: after some of them, then a
    // little later, inside the next one or between two.
    const int waitFor = QRandomGenerator::global()->bounded(0, kBillsPerTrial);
    QDeadlineTimer settling(60000);
    while (out.count("SETTLED") < waitFor && !settling.hasExpired() && desk.state() != QProcess::NotRunning) {
      desk.waitForReadyRead(200);
      out += desk.readAllStandardOutput();
    }
    QVERIFY2(out.count("SETTLED") >= waitFor, desk.readAllStandardError().constData());
    QThread::msleep(QRandomGenerator::global()->bounded(0, 20));
    desk.kill();
    QVERIFY(desk.waitForFinished(30000));
    // Killed, not ended by a failed checkout of its own.
    QVERIFY2(desk.exitStatus() == QProcess::CrashExit, desk.readAllStandardError().constData());
    out += desk.readAllStandardOutput();
    reported += int(out.count("SETTLED"));

    core::DbTool after;
    after.SetDbType(0);
    after.SetFileName(b.db().FileName());
    QVERIFY2(after.Open(), qPrintable(after.LastError()));
    QCOMPARE(after.Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    for (int i = 0; i < kBillsPerTrial; ++i) {
      const int id = 1000 + trial * kBillsPerTrial + i;
      const QString code = QStringLiteral("KB%1").arg(id);
      const QString state = after.Scalar(QStringLiteral("Select RZState From Hotel_BKKD Where BillCode=?"), {code}).toString();
      const QString rel = after.Scalar(QStringLiteral("Select RelBillCode From Hotel_BKKD Where BillCode=?"), {code}).toString();
      const int card = after.Scalar(QStringLiteral("Select State From YL_SP Where ID=?"), {id}).toInt();
      const int settlements =
          rel.isEmpty() ? 0 : after.Scalar(QStringLiteral("Select Count(*) From Hotel_SFB Where BillCode=?"), {rel}).toInt();
      if (state == QStringLiteral("已经离店")) {
        QVERIFY2(settlements == 1 && card == 0, qPrintable(code + QStringLiteral(" settled only in part")));
      } else {
        QCOMPARE(state, QStringLiteral("正在消费"));
        QVERIFY2(rel.isEmpty() && card == 1, qPrintable(code + QStringLiteral(" touched but not settled")));
      }
    }
    // No settlement row without its bill.
    QCOMPARE(after.Scalar(QStringLiteral("Select Count(*) From Hotel_SFB S Where Not Exists (Select 1 From Hotel_BKKD "
                                         "H Where H.RelBillCode=S.BillCode)"))
                 .toInt(),
             0);
    after.Close();
    // The next trial starts from whatever this one left: its open bills are settled too.
  }
  // Every checkout the desk reported done before its kill stayed done.
  QVERIFY(reported > 0);
  QVERIFY(b.count("Select Count(*) From Hotel_BKKD Where BillCode Like 'KB%' And RZState='已经离店'") >= reported);
}

TV_TEST_WORKER("killruns", runKillWorker)
TV_TEST_GUILESS_MAIN(TestKillRuns)

#include "tst_killruns.moc"
