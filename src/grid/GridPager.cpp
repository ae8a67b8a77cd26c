/*
 * Reads one page of a query at a time, choosing for each page the cheapest way the pages already
 * read allow. OpenPage remembers the first and last key of every non-empty page, and later calls
 * turn those edges into Where conditions in place of an OFFSET. With a single order column
 * openOrdered does the same with pairs of column value and key. The remembered edges and the row
 * count hold only for the current order, so SetOrder and SetKeyDescending both end in Reset.
 */
#include "grid/GridPager.h"

#include "core/db/Recordset.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExPage.h"

namespace grid {

GridPager::GridPager(core::DbTool& db, QString sql, QVariantList params, QString keyField, int pageSize)
    : db_(db), sql_(std::move(sql)), key_(std::move(keyField)), params_(std::move(params)),
      pageSize_(std::max(pageSize, 1)) {
  // The query is embedded as a subquery, where a closing semicolon would be a syntax error.
  sql_ = sql_.trimmed();
  while (sql_.endsWith(QLatin1Char(';'))) sql_.chop(1);
}

core::RecordsetPtr GridPager::OpenPage(int pageNo) {
  pageNo = std::max(pageNo, 1);
  const QString key = SqlName(key_);
  if (key.isEmpty()) return nullptr;
  core::RecordsetPtr rs;
  const QString inner = QStringLiteral("Select * From (") + sql_ + QStringLiteral(") tvPage");
  if (!order_.isEmpty()) {
    // Several order columns have no single edge value to compare with, so these pages go by
    // OFFSET; the key at the end makes the order of equal rows definite.
    if (orderColumn_.isEmpty())
      return mdlGridEx::OpenPageBySQL(db_, inner + QStringLiteral(" Order By ") + order_ + QLatin1Char(',') + key,
                                      params_, pageNo, pageSize_);
    rs = openOrdered(pageNo);
    // An empty page leaves no edges behind. Reading the last row first and then MoveFirst also
    // hands the recordset over standing on its first row.
    if (rs && rs->RecordCount() > 0) {
      rs->MoveLast();
      last_.insert(pageNo, rs->Field(key_));
      lastOrder_.insert(pageNo, rs->IsNull(orderColumn_) ? QVariant() : rs->Field(orderColumn_));
      rs->MoveFirst();
      first_.insert(pageNo, rs->Field(key_));
      firstOrder_.insert(pageNo, rs->IsNull(orderColumn_) ? QVariant() : rs->Field(orderColumn_));
    }
    return rs;
  }
  const QString outer = inner + QStringLiteral(" Where ") + key;
  const QString dir = descending_ ? QStringLiteral(" Desc") : QString();
  const QString tail = QStringLiteral(" Order By ") + key + dir + QStringLiteral(" LIMIT ?");
  // A page read before starts again at its own first key, so rows added or deleted on earlier
  // pages do not shift it. The query's own values are bound first because its "?" come first in
  // the text.
  if (first_.contains(pageNo)) {
    rs = db_.OpenRecordset(outer + (descending_ ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?")) + tail,
                           QVariantList(params_) << first_.value(pageNo) << pageSize_);
  } else if (last_.contains(pageNo - 1)) {
    rs = db_.OpenRecordset(outer + (descending_ ? QStringLiteral(" < ?") : QStringLiteral(" > ?")) + tail,
                           QVariantList(params_) << last_.value(pageNo - 1) << pageSize_);
  } else if (!descending_ && first_.contains(pageNo + 1)) {
    // The page before one read: the rows below its first key, read downwards.
    rs = db_.OpenRecordset(QStringLiteral("Select * From (") + outer + QStringLiteral(" < ? Order By ") + key +
                               QStringLiteral(" Desc LIMIT ?) tvBack Order By ") + key,
                           QVariantList(params_) << first_.value(pageNo + 1) << pageSize_);
  } else if (const qint64 after = descending_ ? -1 : rowsAfter(pageNo); after >= 0) {
    // A far page nearer the end than the start: the offset counted from the
    // end skips fewer rows.
    const qint64 rows = std::min<qint64>(pageSize_, count_ - qint64(pageNo - 1) * pageSize_);
    // Counts from the end and then restores ascending order. With 95 rows and 10 per page, page 10
    // asks for 5 rows at offset 0; asking for 10 would pull in five rows of page 9.
    rs = db_.OpenRecordset(QStringLiteral("Select * From (Select * From (") + sql_ + QStringLiteral(") tvPage Order By ") +
                               key + QStringLiteral(" Desc LIMIT ? OFFSET ?) tvBack Order By ") + key,
                           QVariantList(params_) << rows << after);
  } else {
    rs = mdlGridEx::OpenPageBySQL(db_, inner + QStringLiteral(" Order By ") + key + dir, params_, pageNo, pageSize_);
  }
  if (rs && rs->RecordCount() > 0) {
    rs->MoveLast();
    last_.insert(pageNo, rs->Field(key_));
    rs->MoveFirst();
    first_.insert(pageNo, rs->Field(key_));
  }
  return rs;
}

// The key runs upwards even when the column is descending, so the key comparison is ">" or ">=" in
// both directions.
core::RecordsetPtr GridPager::openOrdered(int pageNo) {
  const QString key = SqlName(key_), col = SqlName(orderColumn_);
  const QString inner = QStringLiteral("Select * From (") + sql_ + QStringLiteral(") tvPage");
  const QString order = QStringLiteral(" Order By ") + col + (orderDesc_ ? QStringLiteral(" Desc,") : QStringLiteral(",")) + key;
  // Where the engine sorts empty values: SQLite before every value,
  // PostgreSQL after every value (in ascending order).
  const bool nullsAfter = (db_.engine() == core::Engine::Postgres) != orderDesc_;
  // The from lambda appends its values here as it builds the condition, so it must run once and
  // before the page size is added for LIMIT.
  QVariantList params = params_;
  // The rows from (inclusive) or after the row (value, key) in the list's order.
  const auto from = [&](const QVariant& value, const QVariant& k, bool inclusive) {
    const QString keyCmp = key + (inclusive ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
    // A comparison with null never holds, so an edge without a value needs its own condition. If
    // nulls come last, only nulls with a larger key remain; if they come first, all rows with a
    // value follow as well.
    if (value.isNull()) {
      params << k;
      return nullsAfter ? QStringLiteral("(") + col + QStringLiteral(" Is Null And ") + keyCmp + QLatin1Char(')')
                        : QStringLiteral("(") + col + QStringLiteral(" Is Not Null Or ") + keyCmp + QLatin1Char(')');
    }
    // The value is bound twice, for the comparison and for the tie. After a last row with Code B
    // and ID 7 come codes above B, then code B with an ID above 7.
    params << value << value << k;
    QString c = QStringLiteral("(") + col + (orderDesc_ ? QStringLiteral(" < ?") : QStringLiteral(" > ?")) +
                QStringLiteral(" Or (") + col + QStringLiteral(" = ? And ") + keyCmp + QLatin1Char(')');
    if (nullsAfter) c += QStringLiteral(" Or ") + col + QStringLiteral(" Is Null");
    return c + QLatin1Char(')');
  };
  QString where;
  if (pageNo == 1) return db_.OpenRecordset(inner + order + QStringLiteral(" LIMIT ?"), params << pageSize_);
  if (first_.contains(pageNo)) where = from(firstOrder_.value(pageNo), first_.value(pageNo), true);
  else if (last_.contains(pageNo - 1)) where = from(lastOrder_.value(pageNo - 1), last_.value(pageNo - 1), false);
  else return mdlGridEx::OpenPageBySQL(db_, inner + order, params_, pageNo, pageSize_);
  return db_.OpenRecordset(inner + QStringLiteral(" Where ") + where + order + QStringLiteral(" LIMIT ?"),
                           params << pageSize_);
}

// With 95 rows and 10 per page, page 8 starts after 70 rows and has 15 behind it, so 15 is
// returned; page 4 has 30 before and 55 behind, giving -1. A negative count_ means not counted or
// failed, and no count is started here.
qint64 GridPager::rowsAfter(int pageNo) const {
  if (count_ < 0) return -1;
  const qint64 start = qint64(pageNo - 1) * pageSize_;
  if (start >= count_) return -1;
  const qint64 after = std::max<qint64>(count_ - start - pageSize_, 0);
  return after < start ? after : -1;
}

// -2 means not counted yet. A failed count stays -1 and is not tried again until Reset.
qint64 GridPager::RecordCount() {
  if (count_ == -2) count_ = mdlGridEx::CountBySQL(db_, sql_, params_);
  return count_;
}

void GridPager::SetOrder(const QString& orderColumns) {
  order_ = orderColumns.trimmed();
  orderColumn_.clear();
  orderDesc_ = false;
  const QStringList words = order_.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // "Code Desc" sets the column and the direction; "Code,Name" leaves orderColumn_ empty, and
  // OpenPage then uses order_ as a whole.
  if (!order_.contains(QLatin1Char(',')) && !words.isEmpty() && words.size() <= 2 && !SqlName(words[0]).isEmpty()) {
    const QString dir = words.size() == 2 ? words[1].toLower() : QString();
    if (dir.isEmpty() || dir == QLatin1String("asc") || dir == QLatin1String("desc")) {
      orderColumn_ = words[0];
      orderDesc_ = dir == QLatin1String("desc");
    }
  }
  Reset();
}

void GridPager::SetKeyDescending(bool descending) {
  descending_ = descending;
  Reset();
}

void GridPager::Reset() {
  count_ = -2;
  first_.clear();
  last_.clear();
  firstOrder_.clear();
  lastOrder_.clear();
}

}  // namespace grid
