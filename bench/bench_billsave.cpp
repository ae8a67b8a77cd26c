// Saving a sales delivery bill with all its postings (header, goods lines,
// stock of every goods in its warehouse, the customer's totals) against the
// same row writes issued raw in one transaction, on both engines, 10 and 100
// lines.
// Usage: bench_billsave [sqlite|pg|both] [runs] [lines (10 and 100 when left out)]
//
// Besides the elapsed times, the CPU time of this thread (user and system)
// for each: on a machine shared with other work it leaves out the time the
// thread waited for a core. (It leaves out PostgreSQL's server too, so its
// ratio means something on SQLite only.)

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bills/OrderTypes.h"
#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "core/db/ScopedTransaction.h"
#include "goods/mdlMtlStock.h"
#include "BenchMedian.h"

namespace {

constexpr int kGoods = 100;

QString goodsCode(const char* prefix, int i) { return QStringLiteral("%1%2").arg(prefix).arg(i, 4, 10, QChar('0')); }

// Goods for the saved bills (S...) and for the raw writes (R...), each with a
// stock row in the main warehouse, and a customer for each.
bool prepare(billstest::Books& b) {
  for (int i = 1; i <= kGoods; ++i)
    for (const char* p : {"S", "R"}) {
      const QString code = goodsCode(p, i);
      if (!b.addGoods(code, QStringLiteral("商品") + code) ||
          !b.insert(QStringLiteral("JXC_CKCJB"), {{"ID", (p[0] == 'S' ? 0 : kGoods) + i},
                                                  {"CKName", QStringLiteral("主仓库")},
                                                  {"CLCode", code},
                                                  {"Amount", 0}}))
        return false;
    }
  return b.addCustomer(QStringLiteral("C1"), QStringLiteral("顾客一")) &&
         b.addCustomer(QStringLiteral("C2"), QStringLiteral("顾客二"));
}

// The program's save of a new bill of `lines` goods lines.
bool saveBill(billstest::Books& b, int serial, int lines) {
  bills::clsOrder o = billstest::Header(int(bills::OrderType::SalesDelivery), QStringLiteral("XS%1").arg(serial, 6, 10, QChar('0')));
  billstest::SetPartner(o, QStringLiteral("C1"), QStringLiteral("顾客一"));
  std::vector<goods::MtlPtr> ms;
  for (int i = 1; i <= lines; ++i) ms.push_back(billstest::Line(goodsCode("S", i), "1", "10"));
  o.TotalPrice = core::Decimal(10 * lines);
  auto grid = billstest::GoodsGrid(ms);
  bills::BillSave s;
  s.order = &o;
  s.isNew = true;
  s.goodsGrid = grid.get();
  return bills::mdlJxc::SaveOrderPosted(b.session(), s);
}

// The same row writes, one statement each, in one transaction: the header,
// every line, every line's stock row, the customer's totals.
[[gnu::noinline]] bool rawWrites(core::DbTool& db, int serial, int lines) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return false;
  const qint64 base = 10'000'000LL + qint64(serial) * 1000;
  const QString code = QStringLiteral("RX%1").arg(serial, 6, 10, QChar('0'));
  const QDateTime when(QDate(2026, 1, 15), QTime(9, 30));
  const QString ck = QStringLiteral("主仓库");
  if (!db.Execute(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, CustomerCode, Customer, "
                                 "TotalPrice, YSFMoney, OutCK, InOutType, Agio, BillMan, BillDate) "
                                 "Values (?, ?, 41, '销售出库单', 'C2', '顾客二', ?, 0, ?, -1, 1, '张三', ?)"),
                  {base, code, QVariant::fromValue(core::Decimal(10 * lines)), ck, when}))
    return false;
  for (int i = 1; i <= lines; ++i) {
    const QString g = goodsCode("R", i);
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, Amount, "
                                   "OriginPrice, CJPrice, Price, Agio, CKName, IOType) "
                                   "Values (?, ?, ?, ?, ?, '瓶', 1, 10, 10, 10, 1, ?, -1)"),
                    {base + i, code, i, g, QStringLiteral("商品") + g, ck}) ||
        !db.Execute(QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = Amount - 1 Where CKName = ? And CLCode = ?"),
                    {ck, g}))
      return false;
  }
  if (!db.Execute(QStringLiteral("Update Pub_Customer Set TotalJE = TotalJE + ?, TotalWSFMoney = TotalWSFMoney + ? "
                                 "Where Code = 'C2'"),
                  {QVariant::fromValue(core::Decimal(10 * lines)), QVariant::fromValue(core::Decimal(10 * lines))}))
    return false;
  return tx.Commit();
}

// CPU time of this thread so far, in milliseconds.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
  double save = 0, raw = 0;
  double saveCpu = 0, rawCpu = 0;
  qint64 saveStatements = 0, rawStatements = 0;
  int stockOff = 0;  // pairs whose cache differs from the summed stock after the rounds
};

bool measure(int engine, int runs, int lines, Figures& f, QString& error) {
  billstest::Books b;
  if (!b.open(engine) || !prepare(b)) {
    error = b.error() + ' ' + b.db().LastError();
    return false;
  }
  core::DbTool& db = b.db();
  std::vector<double> save, raw, saveCpu, rawCpu;
  int serial = 0;
  for (int round = 0; round <= runs; ++round) {
    ++serial;
    QElapsedTimer t;
    const qint64 s0 = db.StatementCount();
    const double c0 = threadCpuMs();
    t.start();
    if (!saveBill(b, serial, lines)) {
      error = QStringLiteral("save: ") + db.LastError();
      return false;
    }
    const double saveMs = double(t.nsecsElapsed()) / 1e6;
    const double c1 = threadCpuMs();
    const qint64 s1 = db.StatementCount();
    t.restart();
    if (!rawWrites(db, serial, lines)) {
      error = QStringLiteral("raw: ") + db.LastError();
      return false;
    }
    const double rawMs = double(t.nsecsElapsed()) / 1e6;
    const double c2 = threadCpuMs();
    // The first round warms the caches (statements, table catalogue).
    if (round == 0) continue;
    save.push_back(saveMs);
    raw.push_back(rawMs);
    saveCpu.push_back(c1 - c0);
    rawCpu.push_back(c2 - c1);
    f.saveStatements = s1 - s0;
    f.rawStatements = db.StatementCount() - s1;
  }
  f.save = bench::Median(save);
  f.raw = bench::Median(raw);
  f.saveCpu = bench::Median(saveCpu);
  f.rawCpu = bench::Median(rawCpu);
  // The stock kept by movement against the sum (the raw writes keep theirs
  // by hand).
  const auto drift = goods::mdlMtl::StockCacheDrift(db);
  if (!drift) {
    error = QStringLiteral("stock check: ") + db.LastError();
    return false;
  }
  f.stockOff = int(drift->size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QByteArray which = argc > 1 ? QByteArray(argv[1]) : QByteArray("both");
  const int runs = argc > 2 ? QByteArray(argv[2]).toInt() : 15;
  const std::vector<int> lineCounts = argc > 3 ? std::vector<int>{QByteArray(argv[3]).toInt()} : std::vector<int>{10, 100};
  std::vector<int> engines;
  if (which != "pg") engines.push_back(0);
  if (which != "sqlite") engines.push_back(1);
  std::printf("| engine | lines | save | raw transaction | save / raw | statements: save | raw | save per line | stock off "
              "| CPU: save | raw | save / raw |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int engine : engines)
    for (int lines : lineCounts) {
      Figures f;
      QString error;
      if (!measure(engine, runs, lines, f, error)) {
        std::fprintf(stderr, "%s, %d lines: %s\n", engine ? "PostgreSQL" : "SQLite", lines, qPrintable(error));
        return 1;
      }
      std::printf("| %s | %d | %.2f ms | %.2f ms | %.1fx | %lld | %lld | %.1f | %d | %.2f ms | %.2f ms | %.1fx |\n",
                  engine ? "PostgreSQL" : "SQLite", lines, f.save, f.raw, f.save / f.raw, f.saveStatements, f.rawStatements,
                  double(f.saveStatements) / lines, f.stockOff, f.saveCpu, f.rawCpu, f.saveCpu / f.rawCpu);
      std::fflush(stdout);
    }
  return 0;
}
