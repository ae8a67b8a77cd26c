// The member list on a large account set: opening the list (count and first
// page) against the raw count plus page query, a page move, and a group's
// first page, in ID order and in the layout's Code order; then the member's
// 消费记录 tab over as many settlements as members.
// Usage: bench_doclist [sqlite|pg] [members]   (default sqlite, 1,000,000)

#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "doclist/ListConfig.h"
#include "doclist/ListPages.h"
#include "doclist/ListQuery.h"
#include "doclist/PropTabs.h"
#include "grid/mdlGridExPage.h"
#include "support/ShippedDb.h"
#include "BenchMedian.h"
#include "BenchStats.h"

namespace {

constexpr int kGroups = 500;
// Rows per page, used by the raw query and by ListPages alike so that both fetch the same amount.
constexpr int kPage = 600;

// Groups and members go in within a single transaction, which spares a commit for each row.
bool Fill(core::DbTool& db, int members) {
  core::ScopedTransaction tx(db);
  for (int g = 1; g <= kGroups; ++g)
    if (!db.Execute(QStringLiteral("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"),
                    {g, QStringLiteral("G%1").arg(g), QStringLiteral("分组%1").arg(g), g}))
      return false;
  for (int i = 1; i <= members; ++i) {
    // The group is i % 500 + 1, so member 136 falls in group 137 and a million members give each
    // group 2,000.
    if (!db.Execute(QStringLiteral("Insert Into Member (ID, Code, Name, GroupID, TotalJE) Values (?, ?, ?, ?, ?)"),
                    {i, QStringLiteral("M%1").arg((i * 7919) % members, 8, 10, QLatin1Char('0')),
                     QStringLiteral("会员%1").arg(i), i % kGroups + 1, i % 1000})) {
      std::fprintf(stderr, "insert %d: %s\n", i, qPrintable(db.LastError()));
      return false;
    }
    // Progress goes to stderr, leaving stdout to the results.
    if (i % 200000 == 0) std::fprintf(stderr, "  %d members\n", i);
  }
  return tx.Commit();
}

// The list reads the view v_member, the same one the raw queries use, and ties members to groups
// through GroupID.
doclist::ListConfig Members() {
  doclist::ListConfig c;
  c.tableName = QStringLiteral("Member");
  c.viewName = QStringLiteral("v_member");
  c.tableGroup = QStringLiteral("Mem_Group");
  c.parentKey = QStringLiteral("GroupID");
  c.tgField = QStringLiteral("GroupID");
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const int engine = argc > 1 && QByteArray(argv[1]) == "pg" ? 1 : 0;
  const int members = argc > 2 ? QByteArray(argv[2]).toInt() : 1000000;
  // Declared before the database object and so destroyed after it: QTemporaryDir deletes its
  // directory when it goes, by which time the database object is gone.
  QTemporaryDir dir;
  core::DbTool db;
  QString error;
  if (!testsupport::OpenShippedDb(db, engine, dir.path(), QStringLiteral("tmptv"), &error)) {
    std::fprintf(stderr, "open: %s\n", qPrintable(error));
    return 1;
  }
  QElapsedTimer fill;
  fill.start();
  if (!Fill(db, members)) return 1;
  std::printf("filled %d members in %d groups: %.1f s\n", members, kGroups, fill.elapsed() / 1000.0);
  // Done after the fill and before the first timing, so that the query plans rest on the loaded
  // rows.
  if (!bench::GatherStatistics(db, engine)) return 1;

  for (const bool byCode : {false, true}) {
    const char* order = byCode ? "Code order" : "ID order";
    // ID follows Code to settle ties, which gives the raw page one definite order.
    const QString rawOrder = byCode ? QStringLiteral(" Order By Code, ID") : QStringLiteral(" Order By ID");
    const double raw = bench::MedianMs(5, [&] {
      grid::mdlGridEx::CountBySQL(db, QStringLiteral("Select * From v_member Where 1=1"));
      grid::mdlGridEx::OpenPageBySQL(db, QStringLiteral("Select * From v_member Where 1=1") + rawOrder, {}, 1, kPage);
    });
    // Built outside the timing, so the open figure covers only ListPages' work on a ready
    // statement. In the ID pass pageOrder stays as the builder left it.
    doclist::LoadStatement st = doclist::BuildLoadStatement(Members(), {}, {}, 0, {});
    if (byCode) st.pageOrder = QStringLiteral("Code");
    doclist::ListPages pages;
    const double open = bench::MedianMs(5, [&] { pages.Load(db, st, kPage); });
    // Each run makes two moves, to the first page and to the next, so the median is halved to give
    // the cost of one.
    const double next = bench::MedianMs(5, [&] {
      pages.MoveTo(doclist::ListPages::Move::First);
      pages.MoveTo(doclist::ListPages::Move::Next);
    }) / 2;
    // Group 137 holds 2,000 of a million members, which makes four pages: three of 600 and one of
    // 200.
    doclist::LoadStatement group = doclist::BuildLoadStatement(Members(), {}, {137}, 0, {});
    if (byCode) group.pageOrder = QStringLiteral("Code");
    const double groupFirst = bench::MedianMs(5, [&] { pages.Load(db, group, kPage); });
    // The pages object was last loaded with the group's statement, so RecordCount gives the
    // group's rows and not the whole list's.
    std::printf("%s: raw count+page %.1f ms, open %.1f ms (%.2fx), page move %.1f ms, group's first page %.1f ms "
                "(%lld rows)\n",
                order, raw, open, open / raw, next, groupFirst, pages.RecordCount());
  }

  // The settlements of one member (a card code with ten of them) in the
  // member list's 消费记录 tab, against the raw indexed read.
  {
    core::ScopedTransaction tx(db);
    // Codes repeat every members / 10 + 1 rows. With a million members that is 100,001, so code
    // 4242 falls on rows 4242, 104243 and so on up to 904251: ten settlements.
    for (int i = 1; i <= members; ++i)
      if (!db.Execute(QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, ObjID, OrderType, TotalPrice) "
                                     "Values (?, ?, ?, ?, 3, ?)"),
                      {i, QStringLiteral("S%1").arg(i), QStringLiteral("M%1").arg(i % (members / 10 + 1), 8, 10, QLatin1Char('0')),
                       i % 300, i % 500})) {
        std::fprintf(stderr, "settlement %d: %s\n", i, qPrintable(db.LastError()));
        return 1;
      }
    if (!tx.Commit()) return 1;
  }
  if (!bench::GatherStatistics(db, engine, QStringLiteral("Hotel_SFB"))) return 1;
  doclist::clsProp tab;
  tab.TableName = QStringLiteral("Hotel_SFB");
  tab.ControlType = doclist::kPropGrid;
  // Must be padded exactly as in the fill, here M00004242. The code occurs only from 42,420
  // members up; with fewer, both reads find no rows.
  const QString code = QStringLiteral("M%1").arg(4242, 8, 10, QLatin1Char('0'));
  bench::PrintPlan(db, engine, "the tab's query", QStringLiteral("Select * From Hotel_SFB Where CustomerCode=? Order By ID"),
                   {code});
  // MoveLast takes the raw read through to its last row, so that more than opening the recordset
  // is timed.
  const double rawTab = bench::MedianMs(9, [&] {
    core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From Hotel_SFB Where CustomerCode=? Order By ID"), {code});
    if (rs) rs->MoveLast();
  });
  qint64 rows = 0;
  // The statement is built inside the timed part, so this figure holds the tab's own preparation
  // as well as the read.
  const double tabLoad = bench::MedianMs(9, [&] {
    const doclist::PropStatement st = doclist::PropGridStatement(tab, 4242, code, QString(), 3001, QString(),
                                                                 QStringLiteral(" Order By ID"));
    core::RecordsetPtr rs = db.OpenRecordset(st.sql, st.params);
    // Keeps the count of the last run for the printed line; -1 there means that no recordset was
    // opened.
    rows = rs ? rs->RecordCount() : -1;
  });
  std::printf("消费记录 tab over %d settlements: raw %.2f ms, tab %.2f ms (%lld rows)\n", members, rawTab, tabLoad, rows);
  return 0;
}
