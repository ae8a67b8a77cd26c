// The front desk's checkout: a group of three hand-card bills with ten lines
// (two of them a technician's services) settled through the consumption
// mode's save, against the same row writes done by hand in one transaction;
// and on PostgreSQL eight desks on eight connections settling 200 groups
// each, two desks always after the same group, so that every group is
// settled once and every other try is told, none failing; then the same
// desks each on groups of their own, against the engine's own TPC-B
// transaction (pgbench on the same cluster) at one client and at as many
// clients as desks. The program's own road is timed beside it: one desk
// opening a hand card, adding a drink and checking it out through the
// board's operation and the bill window (round trips per step), and eight
// desks checking out groups of their own that way.
// Usage: bench_checkout [sqlite|pg] [runs] [desks] [checkouts per desk] [pgbench seconds]

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <latch>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <sched.h>
#include <sys/resource.h>

#include "billwindow/BillEditor.h"
#include "billwindow/ConsumptionDesk.h"
#include "billwindow/DeskLayout.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "goods/GoodsContext.h"
#include "goods/clsMtl.h"
#include "params/OrderCode.h"
#include "platform/PromptService.h"
#include "support/PgCluster.h"
#include "support/ThreadSafePrompter.h"
#include "BenchMedian.h"
#include "BenchRatio.h"

namespace {

using billwindow::desk::DeskBill;
using billwindow::desk::TileLine;
using testsupport::D;

const QDateTime kBenchNow(QDate(2026, 12, 14), QTime(20, 0));
constexpr int kBillsPerGroup = 3;
constexpr int kLinesPerGroup = 10;

QString cardOf(int group, int bill) { return QStringLiteral("C%1-%2").arg(group).arg(bill); }
QString billOf(int group, int bill) { return QStringLiteral("K%1-%2").arg(group).arg(bill); }

// Groups [first, first + count) of three open cards, the first the main one,
// with ten lines among them (lines 0 and 5 a technician's services).
bool openGroups(core::DbTool& db, int first, int count) {
  core::ScopedTransaction tx(db);
  for (int g = first; g < first + count; ++g) {
    for (int b = 0; b < kBillsPerGroup; ++b) {
      const int id = g * kBillsPerGroup + b + 1;
      if (!db.Execute(QStringLiteral("Insert Into YL_SP (ID, Code, Name, ObjID, State, BillCode, ParentID, ParentCode) "
                                     "Values (?, ?, ?, 1, 1, ?, ?, ?)"),
                      {id, cardOf(g, b), cardOf(g, b), billOf(g, b), b ? g * kBillsPerGroup + 1 : 0,
                       b ? cardOf(g, 0) : QString()}) ||
          !db.Execute(QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, TotalPrice, YJMoney, "
                                     "BeginDate, BillDate) Values (?, ?, ?, '正在消费', 30, 0, ?, ?)"),
                      {id, billOf(g, b), cardOf(g, b), kBenchNow.addSecs(-3600), kBenchNow.addSecs(-3600)}))
        return false;
    }
    for (int l = 0; l < kLinesPerGroup; ++l) {
      const bool service = l % 5 == 0;
      if (!db.Execute(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, XFDate, Amount, "
                                     "CJPrice, OriginPrice, Price, SumP, StopJS, IsRoom, CodeEx) "
                                     "Values (?, ?, ?, ?, ?, ?, 1, 9, 9, 9, 9, 0, 0, ?)"),
                      {g * kLinesPerGroup + l + 1, billOf(g, l % kBillsPerGroup), QStringLiteral("L%1").arg(l),
                       QStringLiteral("L%1").arg(l), service ? 1 : 0, kBenchNow.addSecs(-3600),
                       service ? QStringLiteral("J%1").arg(g) : QString()}))
        return false;
    }
    if (!db.Execute(QStringLiteral("Insert Into YL_JS (ID, Code, JSState, OrderNo) Values (?, ?, '忙', ?)"),
                    {g + 1, QStringLiteral("J%1").arg(g), g + 1}))
      return false;
  }
  return tx.Commit();
}

// The statistics a server's autovacuum keeps of the tables a checkout reads
// (pgbench's own set-up vacuums its tables the same way); without them the
// planner guesses, and marked the bills through the (Code, RZState) index,
// reading every open bill.
void analyzeDesk(core::DbTool& db, bool pg) {
  // Trying a change of the server's tables without a rebuild: statements
  // separated by ";" run before the statistics are gathered.
  static bool tried = false;
  if (pg && !tried && qEnvironmentVariableIsSet("TV_BENCH_TRY_SQL")) {
    tried = true;
    for (const QString& st : qEnvironmentVariable("TV_BENCH_TRY_SQL").split(QLatin1Char(';'), Qt::SkipEmptyParts))
      if (!db.Execute(st)) std::fprintf(stderr, "%s: %s\n", qPrintable(st), qPrintable(db.LastError()));
  }
  bench::AnalyzeTables(db, pg, {"Hotel_BKKD", "Hotel_XFMX", "Hotel_SFB", "YL_SP", "YL_JS"});
}

// The checkout of a group as the window prepares it: its bills and saved lines, paid in cash.
DeskBill checkoutOf(core::DbTool& db, int g) {
  DeskBill bill;
  bill.msgID = billwindow::desk::Code(billwindow::desk::Op::Checkout);
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From YL_SP Where Code=?"), {cardOf(g, 0)});
  if (rs && !rs->Eof()) bill.tile.Serial(true, *rs);
  bill.work = bill.tile;
  bill.itemTable = QStringLiteral("YL_SP");
  bill.word = QStringLiteral("手牌");
  bill.kind.listID = 2605;
  bill.kind.headerTable = QStringLiteral("Hotel_SFB");
  bill.kind.lineTable = QStringLiteral("Hotel_XFMX");
  bill.kind.itemTableEx = QStringLiteral("YL_SP");
  bill.kind.preCode = QStringLiteral("JZ");
  bill.kind.format = QStringLiteral("yyyymmdd");
  // The code the window proposes when it opens the checkout.
  QString date = kBenchNow.toString(QStringLiteral("yyyy-MM-dd"));
  bill.work.BillCode = params::mdlSystem::GetOrderCodeEx(db, 0, bill.kind.headerTable, QStringLiteral("BillCode"),
                                                         bill.kind.preCode, bill.kind.format, date,
                                                         QStringLiteral("BillDate"), {}, &bill.codesAfter);
  bill.work.TotalPrice = bill.work.TotalSumHK = bill.work.BKZFMoney = D("90");
  QVariantList codes;
  for (int b = 0; b < kBillsPerGroup; ++b) {
    bill.tiles.push_back(TileLine{cardOf(g, b), {}, {}, billOf(g, b), {}, {}, {}, {}, {}});
    codes << billOf(g, b);
  }
  rs = db.OpenRecordset(QStringLiteral("Select * From Hotel_XFMX Where BillCode In (?, ?, ?) Order By ID"), codes);
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, *rs);
    line->IsSaved = true;
    // The total the window showed, which the checkout compares with the
    // stored lines once it holds the bills.
    bill.preparedLines += line->SumP();
    bill.lines.push_back(line);
  }
  return bill;
}

// The rows a checkout of group g writes, by hand: the settlement, each bill
// marked left, each card freed, each bill's lines stopped, the technicians idle.
// `drawFirst`: the settlement's number drawn before the transaction, as the
// checkout does on a server (desks then never wait on the counter row).
bool rawCheckout(core::DbTool& db, int g, bool drawFirst = false) {
  std::optional<qint64> drawn;
  if (drawFirst) drawn = core::DrawIds(db, QStringLiteral("Hotel_SFB"), QStringLiteral("ID"));
  core::ScopedTransaction tx(db);
  const int id = drawn ? int(*drawn) : dictionaries::mdlIndex::GetNextID(&db, QStringLiteral("Hotel_SFB"));
  const QString code = QStringLiteral("JZR%1").arg(g);
  if (!db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, Code, JSState, SKMode, TotalPrice, SSMoney, "
                                 "BillDate, BillMan) Values (?, ?, ?, '已结账', '现金', 90, 90, ?, 'bench')"),
                  {id, code, cardOf(g, 0), kBenchNow}))
    return false;
  for (int b = 0; b < kBillsPerGroup; ++b) {
    if (!db.Execute(QStringLiteral("Update Hotel_BKKD Set RZState='已经离店', RelBillCode=?, EndDate=? "
                                   "Where BillCode=? And RZState='正在消费'"),
                    {code, kBenchNow, billOf(g, b)}) ||
        !db.Execute(QStringLiteral("Update YL_SP Set ParentID=0, ParentCode='', BillCode='', State=0 "
                                   "Where Code=? And BillCode=?"),
                    {cardOf(g, b), billOf(g, b)}) ||
        !db.Execute(QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where BillCode=?"), {billOf(g, b)}))
      return false;
  }
  if (!db.Execute(QStringLiteral("Update YL_JS Set JSState='闲' Where Code=?"), {QStringLiteral("J%1").arg(g)}))
    return false;
  return tx.Commit();
}

// The processor time spent on the cores this process may run on (the
// benchmark, its server and pgbench are pinned to the same ones), read from
// /proc/stat, and this process's own time: whether a phase was bound by the
// processors or by waiting, and how much processor time one checkout or one
// TPC-B transaction takes.
struct CpuMeter {
  double busy = 0, all = 0, self = 0;  // seconds

  static CpuMeter Now() {
    CpuMeter m;
    cpu_set_t mask;
    CPU_ZERO(&mask);
    const bool masked = sched_getaffinity(0, sizeof(mask), &mask) == 0;
    QFile f(QStringLiteral("/proc/stat"));
    if (f.open(QIODevice::ReadOnly)) {
      const long hz = sysconf(_SC_CLK_TCK);
      for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith("cpu") || line.size() < 4 || line.at(3) == ' ') continue;
        const QList<QByteArray> f2 = line.simplified().split(' ');
        const int cpu = f2.at(0).mid(3).toInt();
        if (masked && !CPU_ISSET(cpu, &mask)) continue;
        double total = 0, idle = 0;
        for (qsizetype i = 1; i < f2.size() && i <= 8; ++i) {
          total += f2.at(i).toDouble();
          if (i == 4 || i == 5) idle += f2.at(i).toDouble();  // idle, iowait
        }
        m.all += total / double(hz);
        m.busy += (total - idle) / double(hz);
      }
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    m.self = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    return m;
  }
  // "the cores 97% busy, 5.1 ms of processor a checkout (the desks' process 2.0 ms)"
  static QString Since(const CpuMeter& a, double work, const char* what) {
    const CpuMeter b = Now();
    const double all = b.all - a.all;
    if (all <= 0 || work <= 0) return {};
    return QStringLiteral("the cores %1% busy, %2 ms of processor a %3 (this process %4 ms)")
        .arg((b.busy - a.busy) / all * 100, 0, 'f', 0)
        .arg((b.busy - a.busy) / work * 1000, 0, 'f', 2)
        .arg(QLatin1String(what))
        .arg((b.self - a.self) / work * 1000, 0, 'f', 2);
  }
};

// The same rows by hand, each kind in one statement over the group (as the
// checkout groups them), the settlement's number drawn before: the fewest
// statements that write these rows.
bool rawCheckoutGrouped(core::DbTool& db, int g) {
  const std::optional<qint64> id = core::DrawIds(db, QStringLiteral("Hotel_SFB"), QStringLiteral("ID"));
  if (!id) return false;
  core::ScopedTransaction tx(db);
  const QString code = QStringLiteral("JZG%1").arg(g);
  QVariantList bills, cards;
  for (int b = 0; b < kBillsPerGroup; ++b) {
    bills << billOf(g, b);
    cards << cardOf(g, b);
  }
  if (!db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, Code, JSState, SKMode, TotalPrice, SSMoney, "
                                 "BillDate, BillMan) Values (?, ?, ?, '已结账', '现金', 90, 90, ?, 'bench')"),
                  {int(*id), code, cardOf(g, 0), kBenchNow}) ||
      !db.Execute(QStringLiteral("Update Hotel_BKKD Set RZState='已经离店', RelBillCode=?, EndDate=? "
                                 "Where BillCode In (?, ?, ?) And RZState='正在消费'"),
                  QVariantList{code, kBenchNow} + bills) ||
      !db.Execute(QStringLiteral("Update YL_SP Set ParentID=0, ParentCode='', BillCode='', State=0 Where Code In (?, ?, ?)"),
                  cards) ||
      !db.Execute(QStringLiteral("Update Hotel_XFMX Set StopJS=1 Where BillCode In (?, ?, ?)"), bills) ||
      !db.Execute(QStringLiteral("Update YL_JS Set JSState='闲' Where Code=?"), {QStringLiteral("J%1").arg(g)}))
    return false;
  return tx.Commit();
}

// What pgbench reports of a run.
struct TpcbRun {
  bool ok = false;
  double tps = 0;
  double latencyMs = 0;
  QString output;
};

// pgbench of the cluster's own binaries on database `dbName` of the cluster.
TpcbRun pgbench(const QStringList& args, const QString& dbName, int waitSecs) {
  auto& pg = testsupport::PgCluster::instance();
  QString program = pg.binFolder() + QStringLiteral("/pgbench");
  if (!QFileInfo(program).isExecutable()) program = QStringLiteral("pgbench");
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PGPASSWORD"), pg.password());
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, QStringList{QStringLiteral("-h"), pg.host(), QStringLiteral("-p"), QString::number(pg.port()),
                               QStringLiteral("-U"), pg.user()} +
                       args + QStringList{dbName});
  TpcbRun r;
  if (!p.waitForFinished(waitSecs * 1000)) {
    p.kill();
    p.waitForFinished();
  }
  r.output = QString::fromUtf8(p.readAll());
  r.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  const auto tps = QRegularExpression(QStringLiteral("tps = ([0-9.]+)")).match(r.output);
  const auto latency = QRegularExpression(QStringLiteral("latency average = ([0-9.]+) ms")).match(r.output);
  if (tps.hasMatch()) r.tps = tps.captured(1).toDouble();
  if (latency.hasMatch()) r.latencyMs = latency.captured(1).toDouble();
  return r;
}

// Where the desks' time goes on the server while they run: what each desk's
// backend is doing, sampled every 2 ms from pg_stat_activity (working,
// waiting on a lock or the log's flush, or idle waiting for the desk's next
// statement inside or between transactions), and each statement's own
// execution time from pg_stat_statements when the server preloads it
// (TV_PG_SERVER_OPTIONS="-c shared_preload_libraries=pg_stat_statements").
class ServerProfile {
 public:
  void Start(const QString& dbName, int excludedPid, core::DbTool& db) {
    statements_ = db.Scalar(QStringLiteral("SELECT count(*) FROM pg_settings WHERE name = 'shared_preload_libraries' "
                                           "And setting Like '%pg_stat_statements%'"))
                      .toInt() > 0 &&
                  db.Execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements")) &&
                  db.Scalar(QStringLiteral("SELECT count(*) FROM (SELECT pg_stat_statements_reset()) r")).isValid();
    sampler_ = std::thread([this, dbName, excludedPid] {
      core::DbTool own;
      testsupport::PgCluster::instance().configure(own, dbName);
      if (!own.Open()) return;
      const QString sql = QStringLiteral(
          "SELECT state, wait_event_type, wait_event FROM pg_stat_activity WHERE datname = current_database() "
          "And pid <> pg_backend_pid() And pid <> ? And backend_type = 'client backend'");
      while (!stop_) {
        const core::RecordsetPtr rs = own.OpenRecordset(sql, {excludedPid});
        if (rs) for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
          const QString state = rs->Field(0).toString(), type = rs->Field(1).toString(), event = rs->Field(2).toString();
          QString what;
          if (state == QLatin1String("active")) what = type.isEmpty() ? QStringLiteral("server working") : type + ':' + event;
          else if (state == QLatin1String("idle in transaction")) what = QStringLiteral("idle in a transaction (the desk's turn)");
          else what = QStringLiteral("idle between transactions (the desk's turn)");
          ++samples_[what];
          ++total_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }

  void Stop() {
    stop_ = true;
    if (sampler_.joinable()) sampler_.join();
  }

  // `byCalls`: the statements sent most often first (the round trips), else
  // the costliest.
  void Print(core::DbTool& db, double wallMs, int desks, bool byCalls = false) const {
    std::printf("where the desks' backends were (%lld samples):\n", total_);
    std::vector<std::pair<qint64, QString>> sorted;
    for (auto it = samples_.begin(); it != samples_.end(); ++it) sorted.push_back({it.value(), it.key()});
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [n, what] : sorted) std::printf("  %5.1f%%  %s\n", 100.0 * n / std::max<qint64>(1, total_), qPrintable(what));
    if (!statements_) {
      std::printf("(no pg_stat_statements: start with TV_PG_SERVER_OPTIONS=\"-c shared_preload_libraries=pg_stat_statements\")\n");
      return;
    }
    const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral(
        "SELECT calls, total_exec_time, rows, query, plans, total_plan_time FROM pg_stat_statements WHERE dbid = "
        "(SELECT oid FROM pg_database WHERE datname = current_database()) ORDER BY ") +
        (byCalls ? QStringLiteral("calls DESC") : QStringLiteral("total_exec_time DESC")));
    if (!rs) return;
    double all = 0, planned = 0;
    qint64 calls = 0, plans = 0;
    QStringList lines;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      const double ms = rs->Field(1).toDouble();
      const qint64 n = rs->Field(0).toLongLong(), p = rs->Field(4).toLongLong();
      const double planMs = rs->Field(5).toDouble();
      all += ms;
      planned += planMs;
      calls += n;
      plans += p;
      // With pg_stat_statements.track_planning on: how often the statement
      // was planned, and what a plan cost.
      const QString plan =
          p > 0 ? QStringLiteral("  %1 plans %2 ms each").arg(p, 6).arg(planMs / double(p), 6, 'f', 3) : QString();
      if (lines.size() < 16)
        lines << QStringLiteral("  %1 calls  %2 ms  %3 ms each%4  %5")
                     .arg(n, 7)
                     .arg(ms, 8, 'f', 0)
                     .arg(ms / double(std::max<qint64>(1, n)), 6, 'f', 3)
                     .arg(plan, rs->Field(3).toString().simplified().left(110));
    }
    std::printf("statements executed on the server: %lld, %.0f ms of execution in all (%.1f%% of %d desks x %.0f ms)\n", calls,
                all, 100.0 * all / std::max(1.0, desks * wallMs), desks, wallMs);
    if (plans > 0) std::printf("  planned %lld times, %.0f ms of planning in all\n", plans, planned);
    for (const QString& l : lines) std::printf("%s\n", qPrintable(l));
  }

 private:
  std::thread sampler_;
  std::atomic<bool> stop_{false};
  QHash<QString, qint64> samples_;
  qint64 total_ = 0;
  bool statements_ = false;
};

// The program's own road at a desk, as the cashier takes it: the board's
// operation on the tile (its checks and the bill kind it opens), the bill
// window's preparation of the bill, and the window's OK (its checks, then
// the writer). Round trips to the server are counted per step.
struct RoadTrips {
  qint64 board = 0, window = 0, save = 0;
  int runs = 0;
  qint64 total() const { return board + window + save; }
  QString perRun() const {
    const double n = runs ? runs : 1;
    return QStringLiteral("board %1, window %2, save %3: %4 a run")
        .arg(board / n, 0, 'f', 1)
        .arg(window / n, 0, 'f', 1)
        .arg(save / n, 0, 'f', 1)
        .arg(total() / n, 0, 'f', 1);
  }
};

// Runs operation `op` on hand card `code` through the board and the bill
// window; `fill` acts on the prepared window before its OK. True when the
// window's OK wrote the bill.
bool roadStep(params::AccountSession& session, core::DbTool& sys, int op, const QString& code,
              const std::function<void(billwindow::BillEditor&)>& fill, RoadTrips& trips) {
  core::DbTool& db = session.db();
  const goods::SessionScope scope(session);
  const qint64 start = db.RoundTrips();
  qint64 opened = -1, prepared = -1;
  std::unique_ptr<billwindow::BillEditor> editor;
  frontdesk::OpWindows windows;
  windows.openBill = [&](const rooms::HotelPtr& tile, int orderType, int opId) {
    opened = db.RoundTrips();
    editor = std::make_unique<billwindow::BillEditor>(session, sys);
    editor->InitEx(*tile, orderType, 0, 0, {});
    editor->SetMsgID(opId);
    billwindow::ProposeTendered(*editor->Room());
    if (!editor->LoadOrderEx()) {
      editor.reset();
      return;
    }
    billwindow::OpeningTendered(*editor->Room());
    prepared = db.RoundTrips();
  };
  frontdesk::OpContext context;
  context.tile = frontdesk::LoadTileRecord(session, frontdesk::kOwnPage, code);
  context.page = frontdesk::kOwnPage;
  int id = op;
  frontdesk::RunOperation(session, id, context, windows);
  if (!editor) return false;
  if (fill) fill(*editor);
  const bool saved = editor->ProcSaveOrder();
  trips.board += opened - start;
  trips.window += prepared - opened;
  trips.save += db.RoundTrips() - prepared;
  ++trips.runs;
  return saved;
}

// Free hand cards for the opening and adding runs: F0, F1, ...; and the
// drink they add in the catalogue (a line of goods the catalogue does not
// hold is refused).
bool freeCards(core::DbTool& db, int count) {
  core::ScopedTransaction tx(db);
  if (!db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name) Values (9000000, 'L1', 'L1')"))) return false;
  for (int i = 0; i < count; ++i)
    if (!db.Execute(QStringLiteral("Insert Into YL_SP (ID, Code, Name, ObjID, State, BillCode, ParentID, ParentCode) "
                                   "Values (?, ?, ?, 1, 0, '', 0, '')"),
                    {9000000 + i, QStringLiteral("F%1").arg(i), QStringLiteral("F%1").arg(i)}))
      return false;
  return tx.Commit();
}

void addDrink(billwindow::BillEditor& e) {
  auto line = std::make_shared<goods::clsMtl>();
  line->Code = QStringLiteral("L1");
  line->name = QStringLiteral("L1");
  line->MtlType = int(goods::LineKind::Dish);
  line->SetAmount(D("1"));
  line->SetCJPrice(D("9"));
  line->SetOriginPrice(D("9"));
  e.Desk()->lines.push_back(line);
}

}  // namespace


int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 51;
  const int desks = argc > 3 ? QByteArray(argv[3]).toInt() : 8;
  const int perDesk = argc > 4 ? QByteArray(argv[4]).toInt() : 200;
  const int tpcbSecs = argc > 5 ? QByteArray(argv[5]).toInt() : 10;
  testsupport::ThreadSafePrompter prompter(QStringLiteral("还未开单"));

  billstest::Books b;
  if (!b.open(pg ? 1 : 0)) {
    std::fprintf(stderr, "no database: %s\n", qPrintable(b.error()));
    return 1;
  }
  b.clock().set(kBenchNow);
  // The bill window's consumption mode, as the program installs it; the
  // window's own hooks give no password (none is asked on these roads).
  billwindow::desk::InstallDeskMode();
  billwindow::desk::DeskMode::SetWindowHooks([](billwindow::BillEditor& editor) {
    billwindow::desk::CheckHooks hooks;
    editor.FillDeskHooks(hooks);
    return hooks;
  });
  // Groups 0 .. 2*runs-1: the even ones through the save, the odd ones by hand.
  if (!openGroups(b.db(), 0, 2 * runs)) {
    std::fprintf(stderr, "%s\n", qPrintable(b.db().LastError()));
    return 1;
  }
  analyzeDesk(b.db(), pg);
  std::vector<double> saved, raw;
  qint64 savedStatements = 0, rawStatements = 0, preparedTrips = 0, savedTrips = 0, rawTrips = 0;
  for (int r = 0; r < runs; ++r) {
    qint64 trips = b.db().RoundTrips();
    DeskBill bill = checkoutOf(b.db(), 2 * r);
    preparedTrips = b.db().RoundTrips() - trips;
    trips = b.db().RoundTrips();
    QElapsedTimer t;
    qint64 before = b.db().StatementCount();
    t.start();
    if (!billwindow::desk::SaveOrderEx(b.session(), bill, {})) {
      std::fprintf(stderr, "checkout refused or failed: %s\n", qPrintable(prompter.others().join(QLatin1Char('|'))));
      return 2;
    }
    saved.push_back(t.nsecsElapsed() / 1e6);
    savedStatements = b.db().StatementCount() - before;
    savedTrips = b.db().RoundTrips() - trips;
    trips = b.db().RoundTrips();
    before = b.db().StatementCount();
    t.restart();
    if (!rawCheckout(b.db(), 2 * r + 1)) {
      std::fprintf(stderr, "%s\n", qPrintable(b.db().LastError()));
      return 3;
    }
    raw.push_back(t.nsecsElapsed() / 1e6);
    rawStatements = b.db().StatementCount() - before;
    rawTrips = b.db().RoundTrips() - trips;
  }
  const double s = bench::Median(saved), w = bench::Median(raw);
  std::printf("%s, %d runs: checkout of %d bills with %d lines median %.2f ms, the same rows by hand %.2f ms (%.2fx)\n",
              pg ? "PostgreSQL" : "SQLite", runs, kBillsPerGroup, kLinesPerGroup, s, w, w > 0 ? s / w : 0);
  std::printf("statements sent: checkout %lld, by hand %lld\n", savedStatements, rawStatements);
  std::printf("round trips: the window's preparation %lld, the checkout %lld, by hand %lld\n", preparedTrips, savedTrips,
              rawTrips);


  // The program's own road, one desk: a hand card opened, a drink added,
  // the card checked out; round trips per step. Run last: its bills and
  // lines take ids from the counter, which the groups made by hand above
  // do not.
  const auto oneDeskRoad = [&]() -> int {
    if (!freeCards(b.db(), runs)) {
      std::fprintf(stderr, "%s\n", qPrintable(b.db().LastError()));
      return 1;
    }
    prompter.answerQuestions(platform::Yes);
    RoadTrips opening, adding, leaving;
    std::vector<double> roadOpen, roadAdd, roadLeave;
    for (int r = 0; r < runs; ++r) {
      const QString card = QStringLiteral("F%1").arg(r);
      QElapsedTimer t;
      t.start();
      const bool opened = roadStep(b.session(), b.sys(), 1162, card, {}, opening);
      roadOpen.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      const bool added = opened && roadStep(b.session(), b.sys(), 1164, card, addDrink, adding);
      roadAdd.push_back(t.nsecsElapsed() / 1e6);
      t.restart();
      const bool left = added && roadStep(b.session(), b.sys(), 1166, card, {}, leaving);
      roadLeave.push_back(t.nsecsElapsed() / 1e6);
      if (!left) {
        std::fprintf(stderr, "the road stopped at card %s: %s\n", qPrintable(card),
                     qPrintable(prompter.others().join(QLatin1Char('|'))));
        return 2;
      }
    }
    prompter.answerQuestions(platform::Cancel);
    std::printf("the program's road, one desk, median of %d: opening %.2f ms, adding a drink %.2f ms, checkout %.2f ms\n",
                runs, bench::Median(roadOpen), bench::Median(roadAdd), bench::Median(roadLeave));
    std::printf("  round trips, opening: %s\n", qPrintable(opening.perRun()));
    std::printf("  round trips, adding a drink: %s\n", qPrintable(adding.perRun()));
    std::printf("  round trips, checkout: %s\n", qPrintable(leaving.perRun()));
    return 0;
  };
  if (!pg || desks < 2) return oneDeskRoad();

  // Desks 2k and 2k+1 settle the same groups in the same order.
  const int first = 2 * runs;
  const int groups = (desks + 1) / 2 * perDesk;
  if (!openGroups(b.db(), first, groups)) {
    std::fprintf(stderr, "%s\n", qPrintable(b.db().LastError()));
    return 1;
  }
  analyzeDesk(b.db(), pg);
  std::vector<std::shared_ptr<core::DbTool>> dbs;
  std::vector<std::unique_ptr<params::AccountSession>> sessions;
  for (int d = 0; d < desks; ++d) {
    dbs.push_back(std::make_shared<core::DbTool>());
    testsupport::PgCluster::instance().configure(*dbs.back(), b.db().DBName());
    if (!dbs.back()->Open()) {
      std::fprintf(stderr, "%s\n", qPrintable(dbs.back()->LastError()));
      return 1;
    }
    sessions.push_back(std::make_unique<params::AccountSession>(
        dbs.back(), params::AccountSession::Parts{b.session().user(), b.session().params(), 27, {}}));
  }
  std::atomic<int> settled{0}, refused{0};
  std::latch start(desks);
  QElapsedTimer wall;
  auto desk = [&](int d) {
    start.arrive_and_wait();
    for (int i = 0; i < perDesk; ++i) {
      const int g = first + d / 2 * perDesk + i;
      DeskBill bill = checkoutOf(*dbs[d], g);
      if (billwindow::desk::SaveOrderEx(*sessions[d], bill, {})) ++settled;
      else ++refused;
    }
  };
  wall.start();
  std::vector<std::thread> threads;
  for (int d = 0; d < desks; ++d) threads.emplace_back(desk, d);
  for (std::thread& t : threads) t.join();
  const double ms = wall.nsecsElapsed() / 1e6;
  const int failed = refused.load() - prompter.told();
  std::printf("%d desks x %d checkouts: %d settled, %d told \"还未开单\", %d failed, %d groups; %.0f ms, %.1f tries/s\n",
              desks, perDesk, settled.load(), prompter.told(), failed, groups, ms, desks * perDesk / (ms / 1000));
  for (const QString& m : prompter.others()) std::printf("  other message: %s\n", qPrintable(m));
  if (failed != 0 || settled.load() != groups) return 4;

  // Throughput: each desk on groups of its own, nobody waiting on another.
  const int own = first + groups;
  if (!openGroups(b.db(), own, desks * perDesk)) {
    std::fprintf(stderr, "%s\n", qPrintable(b.db().LastError()));
    return 1;
  }
  analyzeDesk(b.db(), pg);
  std::atomic<int> ownSettled{0};
  std::latch ownStart(desks);
  auto ownDesk = [&](int d) {
    ownStart.arrive_and_wait();
    for (int i = 0; i < perDesk; ++i) {
      DeskBill bill = checkoutOf(*dbs[d], own + d * perDesk + i);
      if (billwindow::desk::SaveOrderEx(*sessions[d], bill, {})) ++ownSettled;
    }
  };
  ServerProfile profile;
  profile.Start(b.db().DBName(), b.db().Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), b.db());
  // A profiler started from outside can wait for this line.
  std::printf("the desks settle their own groups now\n");
  std::fflush(stdout);
  wall.restart();
  const CpuMeter ownCpu = CpuMeter::Now();
  threads.clear();
  for (int d = 0; d < desks; ++d) threads.emplace_back(ownDesk, d);
  for (std::thread& t : threads) t.join();
  const double ownMs = wall.nsecsElapsed() / 1e6;
  const QString ownCpuText = CpuMeter::Since(ownCpu, ownSettled.load(), "checkout");
  profile.Stop();
  const double checkoutsPerSec = ownSettled.load() / (ownMs / 1000);
  std::printf("%d desks x %d checkouts of their own groups: %d settled, %.0f ms, %.1f checkouts/s\n", desks, perDesk,
              ownSettled.load(), ownMs, checkoutsPerSec);
  std::printf("  %s\n", qPrintable(ownCpuText));
  profile.Print(b.db(), ownMs, desks);

  // The same, each desk taking the program's own road (the board's
  // operation, the window's preparation, its checks and the save) on groups
  // of its own, each desk with its own connections.
  const int roadFirst = own + desks * perDesk;
  if (!openGroups(b.db(), roadFirst, desks * perDesk)) {
    std::fprintf(stderr, "%s\n", qPrintable(b.db().LastError()));
    return 1;
  }
  analyzeDesk(b.db(), pg);
  std::vector<std::unique_ptr<core::DbTool>> systems;
  for (int d = 0; d < desks; ++d) {
    systems.push_back(std::make_unique<core::DbTool>());
    systems.back()->SetDbType(0);
    systems.back()->SetFileName(b.sys().FileName());
    if (!systems.back()->Open()) {
      std::fprintf(stderr, "%s\n", qPrintable(systems.back()->LastError()));
      return 1;
    }
  }
  const int settlementsBefore = b.count("Select Count(*) From Hotel_SFB");
  std::vector<RoadTrips> roadTrips(static_cast<size_t>(desks));
  std::atomic<int> roadSettled{0}, roadFailed{0};
  std::latch roadStart(desks);
  auto roadDesk = [&](int d) {
    roadStart.arrive_and_wait();
    for (int i = 0; i < perDesk; ++i) {
      if (roadStep(*sessions[size_t(d)], *systems[size_t(d)], 1166, cardOf(roadFirst + d * perDesk + i, 0), {},
                   roadTrips[size_t(d)]))
        ++roadSettled;
      else
        ++roadFailed;
    }
  };
  prompter.answerQuestions(platform::Yes);
  const int messagesBefore = int(prompter.others().size());
  ServerProfile roadProfile;
  roadProfile.Start(b.db().DBName(), b.db().Scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt(), b.db());
  // A profiler started from outside can wait for this line too.
  std::printf("the desks take the program's road now\n");
  std::fflush(stdout);
  wall.restart();
  const CpuMeter roadCpu = CpuMeter::Now();
  threads.clear();
  for (int d = 0; d < desks; ++d) threads.emplace_back(roadDesk, d);
  for (std::thread& t : threads) t.join();
  const double roadMs = wall.nsecsElapsed() / 1e6;
  const QString roadCpuText = CpuMeter::Since(roadCpu, roadSettled.load(), "checkout");
  roadProfile.Stop();
  prompter.answerQuestions(platform::Cancel);
  RoadTrips roadSum;
  for (const RoadTrips& t : roadTrips) {
    roadSum.board += t.board;
    roadSum.window += t.window;
    roadSum.save += t.save;
    roadSum.runs += t.runs;
  }
  const int roadSaved = b.count("Select Count(*) From Hotel_SFB") - settlementsBefore;
  const int duplicateCodes = b.count("Select Count(*) - Count(Distinct BillCode) From Hotel_SFB");
  const int duplicateIds = b.count("Select Count(*) - Count(Distinct ID) From Hotel_SFB");
  const double roadPerSec = roadSettled.load() / (roadMs / 1000);
  std::printf("%d desks x %d checkouts on the program's road: %d settled (%d rows), %d failed, %d duplicate codes, "
              "%d duplicate ids; %.0f ms, %.1f checkouts/s\n",
              desks, perDesk, roadSettled.load(), roadSaved, roadFailed.load(), duplicateCodes, duplicateIds, roadMs,
              roadPerSec);
  std::printf("  round trips a checkout: %s\n  %s\n", qPrintable(roadSum.perRun()), qPrintable(roadCpuText));
  const QStringList roadMessages = prompter.others().mid(messagesBefore);
  for (const QString& m : roadMessages.mid(0, 5)) std::printf("  message: %s\n", qPrintable(m));
  roadProfile.Print(b.db(), roadMs, desks, true);

  // The same rows written by hand, each desk on groups of its own: what the
  // rows alone cost, with fourteen statements (no reading, no checks) and
  // with each kind of row in one statement (the fewest that write them).
  int nextGroup = roadFirst + desks * perDesk;
  const auto byHand = [&](const char* how, const std::function<bool(core::DbTool&, int)>& write) -> double {
    const int firstGroup = nextGroup;
    nextGroup += desks * perDesk;
    if (!openGroups(b.db(), firstGroup, desks * perDesk)) {
      std::fprintf(stderr, "%s\n", qPrintable(b.db().LastError()));
      return -1;
    }
    analyzeDesk(b.db(), pg);
    std::atomic<int> done{0};
    std::latch go(desks);
    auto handDesk = [&](int d) {
      go.arrive_and_wait();
      for (int i = 0; i < perDesk; ++i)
        if (write(*dbs[d], firstGroup + d * perDesk + i)) ++done;
    };
    wall.restart();
    const CpuMeter cpu = CpuMeter::Now();
    threads.clear();
    for (int d = 0; d < desks; ++d) threads.emplace_back(handDesk, d);
    for (std::thread& t : threads) t.join();
    const double ms = wall.nsecsElapsed() / 1e6;
    const QString cpuText = CpuMeter::Since(cpu, done.load(), "checkout");
    const double perSec = done.load() / (ms / 1000);
    std::printf("%d desks x %d checkouts by hand (%s): %d written, %.0f ms, %.1f checkouts/s\n  %s\n", desks, perDesk,
                how, done.load(), ms, perSec, qPrintable(cpuText));
    return perSec;
  };
  const double rawPerSec =
      byHand("the same rows", [](core::DbTool& db, int g) { return rawCheckout(db, g, true); });
  const double groupedPerSec = byHand("each kind of row in one statement", rawCheckoutGrouped);
  if (rawPerSec < 0 || groupedPerSec < 0) return 1;

  // The engine's TPC-B transaction on the same cluster, one scale unit per desk.
  const QString tpcbDb = testsupport::PgCluster::instance().createDatabase(QStringLiteral("pgbench"));
  if (tpcbDb.isEmpty()) {
    std::fprintf(stderr, "no database for pgbench: %s\n", qPrintable(testsupport::PgCluster::instance().error()));
    return 5;
  }
  const TpcbRun init = pgbench({QStringLiteral("-i"), QStringLiteral("-q"), QStringLiteral("-s"), QString::number(desks)},
                               tpcbDb, 600);
  if (!init.ok) {
    std::fprintf(stderr, "pgbench -i failed: %s\n", qPrintable(init.output));
    return 5;
  }
  const auto tpcb = [&](int clients) {
    return pgbench({QStringLiteral("-n"), QStringLiteral("-c"), QString::number(clients), QStringLiteral("-j"),
                    QString::number(clients), QStringLiteral("-T"), QString::number(tpcbSecs)},
                   tpcbDb, tpcbSecs + 120);
  };
  const TpcbRun one = tpcb(1);
  const CpuMeter manyCpu = CpuMeter::Now();
  const TpcbRun many = tpcb(desks);
  const QString manyCpuText = CpuMeter::Since(manyCpu, many.tps * tpcbSecs, "transaction");
  if (!one.ok || !many.ok) {
    std::fprintf(stderr, "pgbench failed: %s\n%s\n", qPrintable(one.output), qPrintable(many.output));
    return 5;
  }
  std::printf("pgbench TPC-B, 1 client: %.1f tps, latency %.3f ms; the checkout takes %.2fx one transaction\n", one.tps,
              one.latencyMs, one.latencyMs > 0 ? s / one.latencyMs : 0);
  std::printf("pgbench TPC-B, %d clients: %.1f tps; %d desks reach %.3fx of it\n", desks, many.tps, desks,
              many.tps > 0 ? checkoutsPerSec / many.tps : 0);
  std::printf("  %s\n", qPrintable(manyCpuText));
  std::printf("the same rows by hand at %d desks reach %.3fx of TPC-B at %d clients, each kind in one statement %.3fx\n",
              desks, many.tps > 0 ? rawPerSec / many.tps : 0, desks, many.tps > 0 ? groupedPerSec / many.tps : 0);
  std::printf("the program's road at %d desks: %.3fx of the same rows by hand (each kind in one statement), %.3fx of "
              "TPC-B at %d clients\n",
              desks, groupedPerSec > 0 ? roadPerSec / groupedPerSec : 0, many.tps > 0 ? roadPerSec / many.tps : 0,
              desks);
  return oneDeskRoad();
}
