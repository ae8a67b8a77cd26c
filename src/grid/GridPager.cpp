#include "grid/GridPager.h"

#include "core/db/Recordset.h"
#include "grid/GridUtil.h"
#include "grid/mdlGridExPage.h"

namespace grid {

GridPager::GridPager(core::DbTool& db, QString sql, QVariantList params, QString keyField, int pageSize)
    : db_(db), sql_(std::move(sql)), key_(std::move(keyField)), params_(std::move(params)),
      pageSize_(std::max(pageSize, 1)) {
  sql_ = sql_.trimmed();
  while (sql_.endsWith(QLatin1Char(';'))) sql_.chop(1);
}

core::RecordsetPtr GridPager::OpenPage(int pageNo) {
  pageNo = std::max(pageNo, 1);
  const QString key = SqlName(key_);
  if (key.isEmpty()) return nullptr;
  core::RecordsetPtr rs;
  const QString inner = QStringLiteral("Select * From (") + sql_ + QStringLiteral(") tvPage");
  if (!order_.isEmpty())
    return mdlGridEx::OpenPageBySQL(db_, inner + QStringLiteral(" Order By ") + order_ + QLatin1Char(',') + key,
                                    params_, pageNo, pageSize_);
  const QString outer = inner + QStringLiteral(" Where ") + key;
  const QString dir = descending_ ? QStringLiteral(" Desc") : QString();
  const QString tail = QStringLiteral(" Order By ") + key + dir + QStringLiteral(" LIMIT ?");
  if (first_.contains(pageNo)) {
    rs = db_.OpenRecordset(outer + (descending_ ? QStringLiteral(" <= ?") : QStringLiteral(" >= ?")) + tail,
                           QVariantList(params_) << first_.value(pageNo) << pageSize_);
  } else if (last_.contains(pageNo - 1)) {
    rs = db_.OpenRecordset(outer + (descending_ ? QStringLiteral(" < ?") : QStringLiteral(" > ?")) + tail,
                           QVariantList(params_) << last_.value(pageNo - 1) << pageSize_);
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

qint64 GridPager::RecordCount() {
  if (count_ == -2) count_ = mdlGridEx::CountBySQL(db_, sql_, params_);
  return count_;
}

void GridPager::SetOrder(const QString& orderColumns) {
  order_ = orderColumns.trimmed();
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
}

}  // namespace grid
