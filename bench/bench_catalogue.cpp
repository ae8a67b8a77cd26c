// The goods catalogue on a large account set: opening (the group tree's top
// level, the count and first page of every goods), a group's first page, a
// typed text's first page, a page move, and the stock page of a goods over
// 20 warehouses.
// Usage: bench_catalogue [sqlite|pg] [goods]   (default sqlite, 100,000)

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "catalogue/GoodsList.h"
#include "catalogue/GoodsStock.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/mdlIndexTree.h"
#include "BenchBooks.h"
#include "BenchMedian.h"
#include "BenchStats.h"

namespace {

constexpr int kGroups = 500;
constexpr int kWarehouses = 20;
// Rows to a page. With the default 100,000 goods over 500 groups a group also holds 200 goods, so
// it fills exactly one page.
constexpr int kPage = 200;

// Empties the three tables before filling them, so the row counts printed later depend on this
// data alone. Deletes and inserts share one transaction, which is committed only when each of them
// succeeded.
bool Fill(core::DbTool& db, int goods) {
  core::ScopedTransaction tx(db);
  if (!db.Execute(QStringLiteral("Delete From Pub_CJB")) || !db.Execute(QStringLiteral("Delete From Pub_CJGroup")) ||
      !db.Execute(QStringLiteral("Delete From JXC_CK")))
    return false;
  // Each group has parent 0, so the tree is flat and opening its top level has to deal with all
  // 500 groups.
  for (int g = 1; g <= kGroups; ++g)
    if (!db.Execute(QStringLiteral("Insert Into Pub_CJGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"),
                    {g, QStringLiteral("G%1").arg(g), QStringLiteral("分组%1").arg(g), g}))
      return false;
  for (int k = 1; k <= kWarehouses; ++k)
    if (!db.Execute(QStringLiteral("Insert Into JXC_CK (ID, Name, OrderNo) Values (?, ?, ?)"),
                    {k, QStringLiteral("仓库%1").arg(k), k}))
      return false;
  // Multiplying by 7919 scatters the codes against the IDs: goods 1 gets C0007919 and goods 13
  // gets C0002947. With 100,000 goods the two numbers share no factor, so no code occurs twice.
  // The order number runs from 0 to 49 and is therefore shared by 2,000 goods, which leaves many
  // ties in a list sorted by it.
  for (int i = 1; i <= goods; ++i) {
    if (!db.Execute(QStringLiteral("Insert Into Pub_CJB (ID, Code, Name, GroupID, SalePrice, OrderNo) "
                                   "Values (?, ?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("C%1").arg((i * 7919) % goods, 7, 10, QLatin1Char('0')),
                     QStringLiteral("商品%1").arg(i), i % kGroups + 1, i % 100, i % 50})) {
      std::fprintf(stderr, "insert %d: %s\n", i, qPrintable(db.LastError()));
      return false;
    }
  }
  return tx.Commit();
}

// Count and first page of a list, as the window loads it.
int FirstPage(core::DbTool& db, const catalogue::ListFilter& f) {
  // Returns the number of rows on the page, or -1 when the filter gives no statement or the page
  // cannot be opened. The count is taken first and handed to the page read; the page move in main
  // passes none.
  const auto list = catalogue::ListStatement(f);
  if (!list) return -1;
  const qint64 count = catalogue::CountList(db, *list);
  const core::RecordsetPtr rs = catalogue::OpenListPage(db, *list, 1, kPage, count);
  return rs ? rs->RecordCount() : -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int engine = argc > 1 && QByteArray(argv[1]) == "pg" ? 1 : 0;
  const int goods = argc > 2 ? QByteArray(argv[2]).toInt() : 100000;
  bench::Books books;
  if (!books.Open(engine == 1)) return 1;
  // The reference belongs to books, which has to stay alive for as long as db is used.
  core::DbTool& db = books.db();
  QElapsedTimer fill;
  fill.start();
  if (!Fill(db, goods)) return 1;
  std::printf("filled %d goods in %d groups, %d warehouses: %.1f s\n", goods, kGroups, kWarehouses,
              fill.elapsed() / 1000.0);
  // A set in use has the planner's statistics.
  if (!bench::GatherStatistics(db, engine)) return 1;

  int rows = 0;
  // A new tree is built in each run, so no nodes of an earlier run are left in it. The empty
  // filter lists the goods of all groups.
  const double open = bench::MedianMs(5, [&] {
    dictionaries::IndexTree tree;
    dictionaries::Node* root = tree.Add(nullptr, QStringLiteral("0K"), QStringLiteral("所有"));
    dictionaries::mdlIndex::LoadIndex(tree, db, root, 0, true, QString());
    rows = FirstPage(db, {});
  });
  std::printf("open (tree's top level, count and first page): %.1f ms (%d rows)\n", open, rows);

  catalogue::ListFilter group;
  // Group 137 holds the goods whose number leaves 136 when divided by 500: 136, 636 and so on up
  // to 99636, which makes 200 of the default 100,000.
  group.groupIds = {137};
  const double groupFirst = bench::MedianMs(5, [&] { rows = FirstPage(db, group); });
  std::printf("a group's first page: %.1f ms (%d rows)\n", groupFirst, rows);

  catalogue::SearchInput typed;
  typed.key = QStringLiteral("Name");
  // Names are 商品 followed by the goods number, so this text fits 123, 1230 to 1239 and 12300 to
  // 12399: 111 of the default 100,000 goods, less than a page.
  typed.text = QStringLiteral("商品123");
  catalogue::ListFilter search;
  search.condition = catalogue::SearchCondition(typed);
  const double searchFirst = bench::MedianMs(5, [&] { rows = FirstPage(db, search); });
  std::printf("a typed text's first page: %.1f ms (%d rows)\n", searchFirst, rows);
  // The engine is tested first because pg_indexes exists only in PostgreSQL. The index name is in
  // lower case here because PostgreSQL folds unquoted names that way.
  if (db.DbType() == 1 && db.Scalar(QStringLiteral("SELECT count(*) FROM pg_indexes WHERE indexname = 'ix_pub_cjb_nametext'")).toInt()) {
    // The same without the name's trigram index: the baseline of this run.
    if (db.Execute(QStringLiteral("DROP INDEX ix_Pub_CJB_NameText"))) {
      const double without = bench::MedianMs(5, [&] { rows = FirstPage(db, search); });
      // The ratio is the time with the index over the time without it, so 5 ms against 50 ms
      // prints 0.10x and a value below 1 is a gain.
      std::printf("  without the name's trigram index: %.1f ms (%d rows); with it %.2fx of that\n", without, rows,
                  searchFirst / without);
      // The index is put back so that the measurements after this one run on the same set of
      // indexes as those before.
      db.ExecuteScript(QStringLiteral("CREATE TEXT INDEX ix_Pub_CJB_NameText ON Pub_CJB (Name);"));
    }
  }

  const auto all = catalogue::ListStatement({});
  int page = 2;
  // The page number goes up with each run, starting at 2, so no run reads again the page that the
  // one before has just fetched. The set must hold enough goods for these pages; the default gives
  // 500.
  const double move = bench::MedianMs(5, [&] {
    const core::RecordsetPtr rs = catalogue::OpenListPage(db, *all, page++, kPage);
    rows = rs ? rs->RecordCount() : -1;
  });
  std::printf("page move: %.1f ms (%d rows)\n", move, rows);

  // The first showing adds the cache rows; later ones only read.
  const QString code = QStringLiteral("C%1").arg(4242, 7, 10, QLatin1Char('0'));
  QElapsedTimer first;
  first.start();
  // Timed once and not as a median, because the rows can be added only by the first call for this
  // code. The repeated calls below would hide that cost.
  auto stock = catalogue::LoadStockRows(db, code, QString());
  const double stockFirst = first.nsecsElapsed() / 1e6;
  const double stockRead = bench::MedianMs(5, [&] { stock = catalogue::LoadStockRows(db, code, QString()); });
  std::printf("stock page over %d warehouses: first %.1f ms (rows added), then %.1f ms (%lld rows)\n", kWarehouses,
              stockFirst, stockRead, stock ? qint64(stock->size()) : -1);
  return 0;
}
