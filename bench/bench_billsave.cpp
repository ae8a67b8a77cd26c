// Saving a sales delivery bill with all its postings (header, goods lines,
// stock of every goods in its warehouse, the customer's totals) against the
// same row writes issued raw in one transaction, on both engines, 10 and 100
// lines.
//
// Two raw transactions: the narrow one writes a dozen columns of each row;
// the other writes the rows the save stored, every column that holds
// something (not NULL, not zero, not empty) in any row of its table, with
// the operation log's row, read back from the first bill saved.
// The save is timed from the save's call: the bill's header and its lines'
// grid are made first, as the window holds them when the user saves (the
// last column adds their making, as the save was timed up to 0a07f838).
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
#include "BenchBills.h"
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

// A new bill of `lines` goods lines as the window holds it, for the
// program's save.
bench::SalesDelivery newBill(int serial, int lines) {
  QStringList goods;
  for (int i = 1; i <= lines; ++i) goods << goodsCode("S", i);
  return bench::MakeSalesDelivery(serial, QStringLiteral("C1"), QStringLiteral("顾客一"), goods);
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

// The rows a saved bill stored, to be written again raw: per table the
// columns that hold something in any of its rows, and each row's values.
struct StoredRows {
  QStringList columns;
  std::vector<QVariantList> rows;
  QString insertSql;
};

bool holdsSomething(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return false;
  if (v.userType() == qMetaTypeId<core::Decimal>()) return !v.value<core::Decimal>().isZero();
  switch (v.typeId()) {
    case QMetaType::QString: return !v.toString().isEmpty();
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double: return v.toDouble() != 0;
    default: return true;
  }
}

bool readStored(core::DbTool& db, const QString& table, const QString& where, const QVariantList& params,
                const QStringList& leaveOut, StoredRows& out) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where %2").arg(table, where), params);
  if (!rs || rs->Eof()) return false;
  std::vector<int> used;
  for (int c = 0; c < rs->FieldCount(); ++c) {
    if (leaveOut.contains(rs->FieldName(c), Qt::CaseInsensitive)) continue;
    bool any = false;
    for (rs->MoveFirst(); !rs->Eof() && !any; rs->MoveNext()) any = holdsSomething(rs->Field(c));
    if (any) used.push_back(c);
  }
  for (int c : used) out.columns << rs->FieldName(c);
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
    QVariantList row;
    for (int c : used) row << rs->Field(c);
    out.rows.push_back(row);
  }
  out.insertSql = QStringLiteral("Insert Into %1 (%2) Values (%3)")
                      .arg(table, out.columns.join(QStringLiteral(", ")),
                           QStringList(out.columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
  return true;
}

struct SavedBill {
  StoredRows header, lines, log;
  int id = -1, code = -1, lineId = -1, billCode = -1, goodsCode = -1, goodsName = -1, logBill = -1;
};

bool readSavedBill(core::DbTool& db, const QString& code, SavedBill& b) {
  if (!readStored(db, QStringLiteral("JXC_IOCK"), QStringLiteral("Code = ?"), {code}, {}, b.header) ||
      !readStored(db, QStringLiteral("JXC_IOCKCJB"), QStringLiteral("BillCode = ? Order By OrderNo"), {code}, {}, b.lines) ||
      // The log's own numbering gives its ID.
      !readStored(db, QStringLiteral("Sys_Log"), QStringLiteral("BillCode = ?"), {code}, {QStringLiteral("ID")}, b.log))
    return false;
  b.id = int(b.header.columns.indexOf(QStringLiteral("ID")));
  b.code = int(b.header.columns.indexOf(QStringLiteral("Code")));
  b.lineId = int(b.lines.columns.indexOf(QStringLiteral("ID")));
  b.billCode = int(b.lines.columns.indexOf(QStringLiteral("BillCode")));
  b.goodsCode = int(b.lines.columns.indexOf(QStringLiteral("CLCode")));
  b.goodsName = int(b.lines.columns.indexOf(QStringLiteral("CLName")));
  b.logBill = int(b.log.columns.indexOf(QStringLiteral("BillCode")));
  return b.id >= 0 && b.code >= 0 && b.lineId >= 0 && b.billCode >= 0 && b.goodsCode >= 0 && b.goodsName >= 0 &&
         b.logBill >= 0;
}

// The saved bill's rows again under a new number and code, on the raw
// goods (R...), with the same stock and customer updates as the narrow
// raw transaction.
[[gnu::noinline]] bool rawSameRows(core::DbTool& db, const SavedBill& bill, int serial) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return false;
  const qint64 base = 20'000'000LL + qint64(serial) * 1000;
  const QString code = QStringLiteral("RY%1").arg(serial, 6, 10, QChar('0'));
  const QString ck = QStringLiteral("主仓库");
  QVariantList header = bill.header.rows.front();
  header[bill.id] = base;
  header[bill.code] = code;
  if (!db.Execute(bill.header.insertSql, header)) return false;
  core::Decimal total;
  for (size_t i = 0; i < bill.lines.rows.size(); ++i) {
    QVariantList line = bill.lines.rows[i];
    const QString g = goodsCode("R", int(i) + 1);
    line[bill.lineId] = base + qint64(i) + 1;
    line[bill.billCode] = code;
    line[bill.goodsCode] = g;
    line[bill.goodsName] = QStringLiteral("商品") + g;
    if (!db.Execute(bill.lines.insertSql, line) ||
        !db.Execute(QStringLiteral("Update JXC_CKCJB Set GG = '1', Amount = Amount - 1 Where CKName = ? And CLCode = ?"),
                    {ck, g}))
      return false;
    total += core::Decimal(10);
  }
  if (!db.Execute(QStringLiteral("Update Pub_Customer Set TotalJE = TotalJE + ?, TotalWSFMoney = TotalWSFMoney + ? "
                                 "Where Code = 'C2'"),
                  {QVariant::fromValue(total), QVariant::fromValue(total)}))
    return false;
  QVariantList log = bill.log.rows.front();
  log[bill.logBill] = code;
  if (!db.Execute(bill.log.insertSql, log)) return false;
  return tx.Commit();
}

// CPU time of this thread so far, in milliseconds.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
  double save = 0, raw = 0, same = 0, saveWithGrid = 0;
  double saveCpu = 0, rawCpu = 0, sameCpu = 0;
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
  std::vector<double> save, saveWithGrid, raw, saveCpu, rawCpu, same, sameCpu;
  SavedBill saved;
  int serial = 0;
  // One timed step: its elapsed and CPU milliseconds, or false with the error.
  const auto timed = [&](const char* what, const std::function<bool()>& step, double& ms, double& cpu) {
    QElapsedTimer t;
    const double c0 = threadCpuMs();
    t.start();
    if (!step()) {
      error = QLatin1String(what) + QStringLiteral(": ") + db.LastError();
      return false;
    }
    ms = double(t.nsecsElapsed()) / 1e6;
    cpu = threadCpuMs() - c0;
    return true;
  };
  for (int round = 0; round <= runs; ++round) {
    ++serial;
    double saveMs = 0, rawMs = 0, sameMs = 0, saveCpuMs = 0, rawCpuMs = 0, sameCpuMs = 0;
    const qint64 s0 = db.StatementCount();
    // The window's header and lines are there before the user saves (timed
    // apart: the measure up to 0a07f838 counted them in the save).
    QElapsedTimer made;
    made.start();
    bench::SalesDelivery bill = newBill(serial, lines);
    const double madeMs = double(made.nsecsElapsed()) / 1e6;
    if (!timed("save", [&] { return bench::SaveSalesDelivery(b, bill); }, saveMs, saveCpuMs)) return false;
    const qint64 s1 = db.StatementCount();
    if (!timed("raw", [&] { return rawWrites(db, serial, lines); }, rawMs, rawCpuMs)) return false;
    const qint64 s2 = db.StatementCount();
    if (round == 0 && !readSavedBill(db, QStringLiteral("XS%1").arg(serial, 6, 10, QChar('0')), saved)) {
      error = QStringLiteral("reading the saved bill back: ") + db.LastError();
      return false;
    }
    if (!timed("raw, the same rows", [&] { return rawSameRows(db, saved, serial); }, sameMs, sameCpuMs)) return false;
    // The first round warms the caches (statements, table catalogue).
    if (round == 0) continue;
    save.push_back(saveMs);
    saveWithGrid.push_back(saveMs + madeMs);
    raw.push_back(rawMs);
    same.push_back(sameMs);
    saveCpu.push_back(saveCpuMs);
    rawCpu.push_back(rawCpuMs);
    sameCpu.push_back(sameCpuMs);
    f.saveStatements = s1 - s0;
    f.rawStatements = s2 - s1;
  }
  f.save = bench::Median(save);
  f.saveWithGrid = bench::Median(saveWithGrid);
  f.raw = bench::Median(raw);
  f.same = bench::Median(same);
  f.saveCpu = bench::Median(saveCpu);
  f.rawCpu = bench::Median(rawCpu);
  f.sameCpu = bench::Median(sameCpu);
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
              "| CPU: save | raw | save / raw | raw, the same rows | save / it | CPU: it | save / it "
              "| save with its grid made / raw |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int engine : engines)
    for (int lines : lineCounts) {
      Figures f;
      QString error;
      if (!measure(engine, runs, lines, f, error)) {
        std::fprintf(stderr, "%s, %d lines: %s\n", engine ? "PostgreSQL" : "SQLite", lines, qPrintable(error));
        return 1;
      }
      std::printf("| %s | %d | %.2f ms | %.2f ms | %.2fx | %lld | %lld | %.1f | %d | %.2f ms | %.2f ms | %.1fx "
                  "| %.2f ms | %.1fx | %.2f ms | %.1fx | %.2fx |\n",
                  engine ? "PostgreSQL" : "SQLite", lines, f.save, f.raw, f.save / f.raw, f.saveStatements, f.rawStatements,
                  double(f.saveStatements) / lines, f.stockOff, f.saveCpu, f.rawCpu, f.saveCpu / f.rawCpu, f.same,
                  f.save / f.same, f.sameCpu, f.saveCpu / f.sameCpu, f.saveWithGrid / f.raw);
      std::fflush(stdout);
    }
  return 0;
}
