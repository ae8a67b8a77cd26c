/*
 * Reads a finder search through two statements: one closed by ID and fetched in pages, and one
 * kept for sums in the database. Open has to succeed first, since it stores the connection, both
 * statements and the column names the other methods use. LoadNext advances the row count and the
 * end mark, and LoadAll repeats it. UpdateFooter overwrites the grid's own totals with database
 * sums only while the end mark is unset.
 */
#include "finder/FinderPages.h"

#include <algorithm>
#include <optional>

#include "core/db/Recordset.h"
#include "core/ModuleLog.h"
#include "grid/FlexGridModel.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExPage.h"
#include "grid/mdlGridExTotals.h"

namespace finder {

namespace {

const core::ModuleLog kPagesLog(QStringLiteral("dlgFindOrder"));

// The unpaid amount of a bill, as the list computes it per row.
const QStringList kUnpaidKeys{QStringLiteral("TotalPrice"), QStringLiteral("YSFMoney"), QStringLiteral("YTMoney"),
                               QStringLiteral("YUSFK")};

}  // namespace

SqlPiece FinderPagedQuery(const FinderFilter& f) {
  SqlPiece q = FinderQuery(f);
  if (q.isEmpty()) return q;
  // Rows with equal sort values have no fixed order, so ID breaks the tie: "BillDate" at the end
  // becomes "BillDate, ID". Typed values are bound and cannot bring an " Order By " into this
  // test.
  q.add(q.text.contains(QLatin1String(" Order By "), Qt::CaseInsensitive) ? QStringLiteral(", ID")
                                                                           : QStringLiteral(" Order By ID"));
  return q;
}

bool FinderPages::Open(core::DbTool& db, const FinderFilter& f, grid::FlexGridModel& grid, int pageSize) {
  FinderFilter unordered = f;
  unordered.msgId = 0;
  const SqlPiece paged = FinderPagedQuery(f);
  if (paged.isEmpty()) return false;
  const core::RecordsetPtr rs = grid::mdlGridEx::OpenPageBySQL(db, paged.text, paged.params, 1, pageSize);
  if (!rs) {
    kPagesLog.Error(QStringLiteral("LoadRsOrderToGrid"), paged.text, db.LastError());
    return false;
  }
  // The members change only after the first page was read, so a failed search leaves the earlier
  // one ready for LoadNext. The connection must outlive the paging.
  db_ = &db;
  paged_ = paged;
  whole_ = FinderQuery(unordered);
  fields_ = rs->FieldNames();
  pageSize_ = std::max(pageSize, 1);
  summed_ = false;
  sums_.clear();
  loaded_ = rs->RecordCount();
  done_ = loaded_ < pageSize_;
  grid::mdlGridEx::LoadGridByRs(grid, *rs, true);
  return true;
}

int FinderPages::LoadNext(grid::FlexGridModel& grid) {
  if (done_ || !db_) return 0;
  // Every page before the last is full, so the row count gives the page: 400 rows at 200 a page
  // ask for page 3. A failed read leaves the count alone, and the next call asks again.
  const int pageNo = loaded_ / pageSize_ + 1;
  const core::RecordsetPtr rs = grid::mdlGridEx::OpenPageBySQL(*db_, paged_.text, paged_.params, pageNo, pageSize_);
  if (!rs) {
    kPagesLog.Error(QStringLiteral("LoadRsOrderToGrid"), paged_.text, db_->LastError());
    return -1;
  }
  const int n = rs->RecordCount();
  loaded_ += n;
  // Only a short page marks the end, so exactly 400 bills at 200 a page take a third, empty read.
  done_ = n < pageSize_;
  if (n > 0) grid::mdlGridEx::LoadGridByRs(grid, *rs, false);
  return n;
}

bool FinderPages::LoadAll(grid::FlexGridModel& grid) {
  int n = 0;
  while (!done_ && (n = LoadNext(grid)) > 0) {
  }
  return n >= 0;
}

// Column names cannot be bound, hence the identifier test. A key given twice is summed twice and
// inserted with the same figure.
QHash<QString, core::Decimal> FinderPages::ColumnSums(const QStringList& keys) {
  QHash<QString, core::Decimal> sums;
  QStringList columns;
  for (const QString& key : keys)
    if (core::DbTool::IsValidIdentifier(key) && fields_.contains(key, Qt::CaseInsensitive)) columns << key;
  if (columns.isEmpty() || !db_) return sums;
  QStringList parts;
  for (int i = 0; i < columns.size(); ++i)
    parts << QStringLiteral("Sum(%1) As s%2").arg(columns[i]).arg(i);
  const core::RecordsetPtr rs = db_->OpenRecordset(
      QStringLiteral("Select ") + parts.join(QStringLiteral(", ")) + QStringLiteral(" From (") + whole_.text +
          QStringLiteral(") tvSum"),
      whole_.params);
  if (!rs) {
    kPagesLog.Error(QStringLiteral("LoadRsOrderToGrid"), whole_.text, db_->LastError());
    return sums;
  }
  for (int i = 0; i < columns.size() && !rs->Eof(); ++i) sums.insert(columns[i], rs->Dec(QStringLiteral("s%1").arg(i)));
  return sums;
}

void FinderPages::UpdateFooter(grid::FlexGridModel& g, grid::FlexGridModel& footer) {
  grid::mdlGridEx::GridUpdateFooterTotal(g, footer);
  if (done_ || footer.Rows() < 1) return;
  // Pages are unread: the header table's columns are summed over every
  // found bill; columns the list makes (typed amounts) only live in rows read.
  const int last = std::min(g.Cols(), footer.Cols());
  // The sums are taken once per search and reused as more pages arrive. A failed query is not
  // repeated until the next Open.
  if (!summed_) {
    QStringList keys = kUnpaidKeys;
    for (int c = g.FixedCols(); c < last; ++c)
      if (grid::IsNumericCol(g, c) && !grid::HasNoTotal(g.ColKey(c))) keys << g.ColKey(c);
    sums_ = ColumnSums(keys);
    summed_ = true;
  }
  auto sumOf = [this](const QString& key) -> std::optional<core::Decimal> {
    for (auto it = sums_.cbegin(); it != sums_.cend(); ++it)
      if (it.key().compare(key, Qt::CaseInsensitive) == 0) return it.value();
    return std::nullopt;
  };
  for (int c = g.FixedCols(); c < last; ++c) {
    const QString key = g.ColKey(c);
    if (!grid::IsNumericCol(g, c) || grid::HasNoTotal(key)) continue;
    std::optional<core::Decimal> whole;
    if (key.compare(QLatin1String("WSFMoney"), Qt::CaseInsensitive) != 0) {
      whole = sumOf(key);
    } else {
      // The unpaid amount of each row: its total less the parts the list shows.
      core::Decimal unpaid;
      for (int i = 0; i < kUnpaidKeys.size(); ++i) {
        // A part whose column is not in the list is not subtracted: 1000, 300, 100 and 50 give
        // 550, or 600 without a YUSFK column.
        if (g.ColIndex(kUnpaidKeys[i]) < 0) continue;
        const core::Decimal part = sumOf(kUnpaidKeys[i]).value_or(core::Decimal());
        unpaid = i == 0 ? part : unpaid - part;
      }
      whole = unpaid;
    }
    if (whole) footer.setTextMatrix(0, c, grid::TotalText(*whole, g.ColFormat(c)));
  }
}

}  // namespace finder
