// Building goods lines from the rows of a line table and writing them into a
// goods grid, against reading the same rows raw.
// Usage: bench_goods_lines [sqlite|pg] [lines]

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "support/ShippedDb.h"
#include "BenchMedian.h"

namespace {

constexpr int kRuns = 9;
const QString kQuery = QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ? Order By OrderNo");

bool fill(core::DbTool& db, int lines) {
  if (!db.BeginTrans()) return false;
  for (int i = 1; i <= lines; ++i) {
    const auto dec = [](qint64 raw) { return core::Decimal::FromRaw(raw).toVariant(); };
    if (!db.Execute(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, OrderNo, CLCode, CLName, Unit, FZUnit, "
                                   "UBAmount, UAmount1, UAmount2, Amount, CJPrice, OriginPrice, Agio, Cess, Price, "
                                   "CostPrice, SalePrice, SumP, CKName, IOType, XFDate, PiHao, Remark) "
                                   "Values (?, 'B1', ?, ?, ?, '瓶', '箱=12=144', 1, 2, 0, ?, ?, ?, ?, 13, 0, ?, ?, 0, "
                                   "'吧台', -1, ?, ?, ?)"),
                    {i, i, QStringLiteral("G%1").arg(i % 500, 4, 10, QChar('0')), QStringLiteral("商品名称 %1").arg(i),
                     dec(25'000'000LL + i), dec(8'500'000), dec(10'000'000), dec(850'000), dec(6'000'000),
                     dec(12'000'000), QDateTime(QDate(2026, 1, 15), QTime(9, 0)).addSecs(i),
                     QStringLiteral("2026011%1").arg(i % 10), i % 3 ? QString() : QStringLiteral("赠")}))
      return false;
  }
  return db.CommitTrans();
}

// The keys of a typical bill line grid.
QStringList billKeys() {
  return {"ID", "CLCode", "CLName", "Unit", "FZUnit", "UBAmount", "UAmount1", "UAmount2", "Amount", "OriginPrice",
          "Agio", "CJPrice", "Cess", "Price", "SumCess", "SumP", "CostPrice", "SalePrice", "PiHao", "ExpDate",
          "XFDate", "Remark", "Memos", "CusText1", "RelBillCode"};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  const int lines = argc > 2 ? QByteArray(argv[2]).toInt() : 10000;
  QTemporaryDir dir;
  core::DbTool db;
  QString error;
  if (!testsupport::OpenShippedDb(db, pg ? 1 : 0, dir.path(), QStringLiteral("tmptv"), &error) || !fill(db, lines)) {
    std::fprintf(stderr, "no database: %s %s\n", qPrintable(error), qPrintable(db.LastError()));
    return 1;
  }

  qint64 check = 0;
  goods::LineTable grid(billKeys());
  // The query alone: the layer reads all rows when it opens the recordset.
  auto open = [&] { check += db.OpenRecordset(kQuery, {"B1"})->RecordCount(); };
  // Raw: the query and every column of every row read as the layer returns it.
  auto raw = [&] {
    auto rs = db.OpenRecordset(kQuery, {"B1"});
    for (; !rs->Eof(); rs->MoveNext())
      for (int c = 0; c < rs->FieldCount(); ++c) check += rs->Field(c).isNull() ? 0 : 1;
  };
  // The same query made into goods lines.
  auto built = [&] {
    auto rs = db.OpenRecordset(kQuery, {"B1"});
    for (; !rs->Eof(); rs->MoveNext()) {
      goods::clsMtl m;
      m.Serial(true, *rs);
      check += m.OrderNo;
    }
  };
  // Lines into a grid as the bill window loads a bill.
  auto loaded = [&] { check += goods::mdlMtl::LoadMtlRsToGrid(grid, db, kQuery, {"B1"}) ? 1 : 0; };
  // Every row's derived columns (unit split, taxed price, sums, expiry).
  auto tails = [&] {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) goods::mdlMtl::UpdateTailGridByRow(grid, r);
  };
  // One warm-up round, then the rounds interleaved so that a busy machine
  // slows every kind of work alike; the median of each is reported.
  const std::vector<std::function<void()>> work{open, raw, built, loaded, tails};
  std::vector<std::vector<double>> ms(work.size());
  for (int round = 0; round <= kRuns; ++round)
    for (size_t w = 0; w < work.size(); ++w) {
      QElapsedTimer t;
      t.start();
      work[w]();
      if (round > 0) ms[w].push_back(double(t.nsecsElapsed()) / 1e6);
    }
  const double rawMs = bench::Median(ms[1]);
  if (grid.Rows() != lines + 1) {
    std::fprintf(stderr, "grid holds %d rows\n", grid.Rows());
    return 1;
  }

  auto row = [&](const char* what, double ms) {
    std::printf("| %s | %s | %.1f ms | %.0f | %.2f |\n", pg ? "PostgreSQL" : "SQLite", what, ms, lines / (ms / 1000.0),
                ms / rawMs);
  };
  std::printf("| engine | work | time | lines/s | time / raw read |\n|---|---|---|---|---|\n");
  row("query alone (recordset opened)", bench::Median(ms[0]));
  row("raw row read", rawMs);
  row("rows into goods lines", bench::Median(ms[2]));
  row("goods lines into the grid (load)", bench::Median(ms[3]));
  row("derived columns of every row", bench::Median(ms[4]));
  std::fprintf(stderr, "(check %lld)\n", check);
  return 0;
}
