#include "core/db/IdCounter.h"

#include "core/Decimal.h"
#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace core {

std::optional<qint64> DrawIds(DbTool& db, const QString& table, const QString& field, int count,
                              const IdPeriod* period) {
  auto s = db.session();
  if (!DbTool::IsValidIdentifier(table) || !DbTool::IsValidIdentifier(field) ||
      (period && !DbTool::IsValidIdentifier(period->dateField)) || count < 1) {
    s->lastError = QStringLiteral("invalid name for a next number");
    return std::nullopt;
  }
  if (!db.IsOpen()) {
    db.Execute(QStringLiteral("SELECT 1"));  // sets the error
    return std::nullopt;
  }
  ScopedTransaction tx(db);
  if (!tx.ok()) return std::nullopt;
  if (!s->pg() && !s->idCounterReady) {
    if (!db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tv_idcounter (tbl TEXT NOT NULL, fld TEXT NOT NULL,"
                                   " period INTEGER NOT NULL, val INTEGER NOT NULL, PRIMARY KEY (tbl, fld, period))")))
      return std::nullopt;
    s->idCounterReady = true;
  }
  QString sql = QStringLiteral("SELECT max(%1) FROM %2").arg(DbTool::QuoteIdentifier(field), DbTool::QuoteIdentifier(table));
  QVariantList params;
  int periodKey = 0;
  if (period) {
    sql += QStringLiteral(" WHERE year(%1) = ? AND month(%1) = ?").arg(DbTool::QuoteIdentifier(period->dateField));
    params << period->year << period->month;
    periodKey = period->year * 100 + period->month;
  }
  RecordsetPtr rs = db.OpenRecordset(sql, params);
  if (!rs) return std::nullopt;
  const QVariant maxValue = rs->Field(0);
  const qint64 next = maxValue.isNull() ? 1 : Decimal::FromVariant(maxValue).toInt64() + 1;
  const QString upsert =
      QStringLiteral("INSERT INTO tv_idcounter (tbl, fld, period, val) VALUES (?, ?, ?, ?)"
                     " ON CONFLICT (tbl, fld, period) DO UPDATE SET val = %1(tv_idcounter.val + ?, excluded.val)"
                     " RETURNING val")
          .arg(s->pg() ? QStringLiteral("greatest") : QStringLiteral("max"));
  RowSet r;
  const qint64 last = next + count - 1;
  if (!s->runNative(upsert, {Dialect::FoldName(table), Dialect::FoldName(field), periodKey, last, count}, &r) ||
      r.rows() != 1)
    return std::nullopt;
  const qint64 drawnLast = r.at(0, 0).toLongLong();
  if (!tx.Commit()) return std::nullopt;
  return drawnLast - count + 1;
}

}  // namespace core
