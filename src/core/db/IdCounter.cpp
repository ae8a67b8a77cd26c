#include "core/db/IdCounter.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include "core/Decimal.h"
#include "core/db/DbSession.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace core {

namespace {

// The period key of the counter that counts below the smallest number (the
// others are 0, or year * 100 + month).
constexpr int kBelowKey = -1;

// SQLite: makes the counter table when it is missing (`created` says so).
bool counterTableThere(DbTool& db, DbSession& session, bool outermost, bool& created) {
  DbSession* s = &session;
  // Made earlier in the transaction at a level still open: it is there
  // (the catalogue is not searched again at every draw of a long unit that
  // met the first draw of an account set).
  if (!s->pg() && !s->idCounterReady && !(s->idCounterMadeAt > 0 && s->depth() >= s->idCounterMadeAt)) {
    // Made only when missing: a statement that changes the schema makes the
    // connection forget every prepared statement and table it knew, which a
    // draw inside each bill's save would otherwise cost every time.
    RowSet have;
    if (!s->runNative(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'tv_idcounter'"), {},
                      &have))
      return false;
    if (have.rows() != 1 || have.at(0, 0).toLongLong() == 0) {
      if (!db.Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS tv_idcounter (tbl TEXT NOT NULL, fld TEXT NOT NULL,"
                                     " period INTEGER NOT NULL, val INTEGER NOT NULL, PRIMARY KEY (tbl, fld, period))")))
        return false;
      created = true;
      if (!outermost) s->idCounterMadeAt = s->depth();
    } else if (outermost || s->idCounterMadeAt == 0) {
      // There before this transaction: it stays.
      s->idCounterReady = true;
      s->idCounterMadeAt = 0;
    }
  }
  return true;
}

// With `ahead`, a draw that can wait in the session (on a server, alone,
// without a period) is queued there and given back in it instead.
std::optional<qint64> drawIn(DbTool& db, const QString& table, const QString& field, int count, const IdPeriod* period,
                             bool below, std::shared_ptr<AheadStatement>* ahead, std::optional<ScopedTransaction>& tx) {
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
  // The counter table made inside a caller's transaction is gone again when
  // that transaction rolls back: only a table made at the outermost level is
  // known to stay.
  const bool outermost = s->depth() == 0;
  // Alone, the look-up and the raise are one transaction; inside a caller's
  // they are part of it (no savepoint of their own: two round trips fewer),
  // and a failed draw fails the caller's work rather than giving no number.
  // On a server the draw without a period is one statement, a transaction by
  // itself: alone it needs no BEGIN and COMMIT of its own, and the counter
  // row is held for that one statement only.
  if (outermost && !(s->pg() && !period)) {
    tx.emplace(db);
    if (!tx->ok()) return std::nullopt;
  }
  bool created = false;
  if (!counterTableThere(db, *s, outermost, created)) return std::nullopt;
  // The schema's names as the engine keeps them, for a statement sent as it is.
  const auto native = [&](const QString& name) { return DbTool::QuoteIdentifier(s->pg() ? Dialect::FoldName(name) : name); };
  // PostgreSQL hands the raised counter back with the raise (one round trip).
  // SQLite reads it after: its RETURNING gathers the row in a temporary table
  // first, which costs three times the raise, and the read cannot see another
  // connection's raise, as this one holds the write lock until its end.
  const bool returning = s->pg();
  const QString conflict =
      QStringLiteral(" ON CONFLICT (tbl, fld, period) DO UPDATE SET val = %1(tv_idcounter.val + ?, excluded.val)")
          .arg(below ? (s->pg() ? QStringLiteral("least") : QStringLiteral("min"))
                     : (s->pg() ? QStringLiteral("greatest") : QStringLiteral("max"))) +
      (returning ? QStringLiteral(" RETURNING val") : QString());
  const qint64 step = below ? -1 : 1;
  const int periodKey = below ? kBelowKey : period ? period->year * 100 + period->month : 0;
  const QVariantList counterKey{Dialect::FoldName(table), Dialect::FoldName(field), periodKey};
  RowSet r;
  if (!period) {
    // The look-up and the raise in one statement (SQLite reads the ON after
    // a SELECT as a join's without the WHERE), added in 64 bits as the
    // counter counts: a 32-bit column at its largest goes on past it.
    const QString edge = below ? QStringLiteral("min") : QStringLiteral("max");
    // Alone on a server the statement is its own transaction, and its commit
    // need not wait for the log's flush (the row is then released at once):
    // a row that takes the number commits later, durably, and its flush
    // carries the raise with it; a raise lost in a crash lost no row, and the
    // look-up of the largest number starts past every saved row anyway.
    const QString sql =
        outermost && s->pg()
            ? QStringLiteral("INSERT INTO tv_idcounter (tbl, fld, period, val) SELECT ?, ?, ?,"
                             " CAST(coalesce((SELECT %1(%2) FROM %3), 0) AS BIGINT) + ?"
                             " FROM (SELECT set_config('synchronous_commit', 'off', true)) AS unflushed")
                      .arg(edge, native(field), native(table)) +
                  conflict
            : QStringLiteral("INSERT INTO tv_idcounter (tbl, fld, period, val) SELECT ?, ?, ?, CAST(coalesce(%1(%2), 0) AS BIGINT) + ?"
                             " FROM %3 WHERE true")
                      .arg(edge, native(field), native(table)) +
                  conflict;
    const QVariantList values = counterKey + QVariantList{step * count, step * count};
    if (ahead && outermost && s->pg()) {
      *ahead = s->runAhead(sql, values);
      return std::nullopt;
    }
    if (!s->runNative(sql, values, returning ? &r : nullptr)) return std::nullopt;
  } else {
    const QString edgeOf = QStringLiteral("%1(%2)").arg(below ? QStringLiteral("min") : QStringLiteral("max"),
                                                        DbTool::QuoteIdentifier(field));
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE year(%3) = ? AND month(%3) = ?")
                            .arg(edgeOf, DbTool::QuoteIdentifier(table), DbTool::QuoteIdentifier(period->dateField));
    RecordsetPtr rs = db.OpenRecordset(sql, {period->year, period->month});
    if (!rs) return std::nullopt;
    const QVariant edge = rs->Field(0);
    const qint64 last = (edge.isNull() ? 0 : Decimal::FromVariant(edge).toInt64()) + step * count;
    if (!s->runNative(QStringLiteral("INSERT INTO tv_idcounter (tbl, fld, period, val) VALUES (?, ?, ?, ?)") + conflict,
                      counterKey + QVariantList{last, step * count}, returning ? &r : nullptr))
      return std::nullopt;
  }
  if (!returning &&
      !s->runNative(QStringLiteral("SELECT val FROM tv_idcounter WHERE tbl = ? AND fld = ? AND period = ?"), counterKey, &r))
    return std::nullopt;
  if (r.rows() != 1) return std::nullopt;
  const qint64 drawnLast = r.at(0, 0).toLongLong();
  if (tx && !tx->Commit()) return std::nullopt;
  if (created && outermost) s->idCounterReady = true;
  return drawnLast - step * (count - 1);
}

std::optional<qint64> draw(DbTool& db, const QString& table, const QString& field, int count, const IdPeriod* period,
                           bool below, std::shared_ptr<AheadStatement>* ahead = nullptr) {
  std::optional<ScopedTransaction> tx;
  const std::optional<qint64> drawn = drawIn(db, table, field, count, period, below, ahead, tx);
  if (!drawn && tx && tx->ok()) {
    // The rollback of the draw's own transaction clears the reason it failed.
    const QString reason = db.session()->lastError;
    tx.reset();
    if (db.session()->lastError.isEmpty()) db.session()->lastError = reason;
  }
  return drawn;
}

}  // namespace

std::optional<qint64> DrawnIds::First() {
  const std::shared_ptr<DbSession> s = session_.lock();
  if (ahead_) {
    if (!ahead_->done && s) s->sendAhead();
    if (ahead_->ok && ahead_->rows.rows() == 1) first_ = ahead_->rows.at(0, 0).toLongLong() - (count_ - 1);
    else error_ = ahead_->done && !ahead_->error.isEmpty() ? ahead_->error : QStringLiteral("the number was not drawn");
    ahead_.reset();
  }
  if (!first_ && s) s->lastError = error_;
  return first_;
}

bool DrawnIds::Known() const { return !ahead_ || ahead_->done; }

std::shared_ptr<DrawnIds> DrawIdsAhead(DbTool& db, const QString& table, const QString& field, int count,
                                       const IdPeriod* period) {
  std::shared_ptr<DrawnIds> d(new DrawnIds);
  d->first_ = draw(db, table, field, count, period, false, &d->ahead_);
  d->session_ = db.session();
  d->count_ = count;
  if (!d->ahead_ && !d->first_) d->error_ = db.LastError();
  return d;
}

std::optional<qint64> DrawIds(DbTool& db, const QString& table, const QString& field, int count,
                              const IdPeriod* period) {
  return draw(db, table, field, count, period, false);
}

std::optional<std::vector<qint64>> DrawIdsTogether(DbTool& db, const std::vector<IdDraw>& draws) {
  auto s = db.session();
  std::vector<qint64> firsts;
  if (draws.empty()) return firsts;
  QSet<QString> keys;
  bool valid = true;
  for (const IdDraw& d : draws) {
    valid = valid && DbTool::IsValidIdentifier(d.table) && DbTool::IsValidIdentifier(d.field) && d.count >= 1;
    keys.insert(Dialect::FoldName(d.table) + QLatin1Char('.') + Dialect::FoldName(d.field));
  }
  if (!valid || keys.size() != int(draws.size())) {
    s->lastError = QStringLiteral("invalid name for a next number");
    return std::nullopt;
  }
  // Alone (its own transaction), or a single draw: each as DrawIds draws it.
  if (s->depth() == 0 || draws.size() == 1) {
    for (const IdDraw& d : draws) {
      const auto first = DrawIds(db, d.table, d.field, d.count);
      if (!first) return std::nullopt;
      firsts.push_back(*first);
    }
    return firsts;
  }
  if (!db.IsOpen()) {
    db.Execute(QStringLiteral("SELECT 1"));  // sets the error
    return std::nullopt;
  }
  bool created = false;
  if (!counterTableThere(db, *s, false, created)) return std::nullopt;
  // One row a counter, each raised as DrawIds raises it: past the larger of
  // its last number and the largest in its column, by its own count.
  const auto native = [&](const QString& name) { return DbTool::QuoteIdentifier(s->pg() ? Dialect::FoldName(name) : name); };
  QStringList rows;
  QString steps;
  QVariantList values, stepValues;
  for (const IdDraw& d : draws) {
    rows << QStringLiteral("SELECT ?, ?, 0, CAST(coalesce((SELECT max(%1) FROM %2), 0) AS BIGINT) + ?")
                .arg(native(d.field), native(d.table));
    values << Dialect::FoldName(d.table) << Dialect::FoldName(d.field) << qint64(d.count);
    steps += QStringLiteral(" WHEN excluded.tbl = ? AND excluded.fld = ? THEN CAST(? AS BIGINT)");
    stepValues << Dialect::FoldName(d.table) << Dialect::FoldName(d.field) << qint64(d.count);
  }
  const QString sql = QStringLiteral("INSERT INTO tv_idcounter (tbl, fld, period, val) %1 WHERE true"
                                     " ON CONFLICT (tbl, fld, period) DO UPDATE SET val = %2(tv_idcounter.val + CASE%3 END,"
                                     " excluded.val)")
                          .arg(rows.join(QStringLiteral(" UNION ALL ")),
                               s->pg() ? QStringLiteral("greatest") : QStringLiteral("max"), steps) +
                      (s->pg() ? QStringLiteral(" RETURNING tbl, fld, val") : QString());
  RowSet r;
  if (!s->runNative(sql, values + stepValues, s->pg() ? &r : nullptr)) return std::nullopt;
  if (!s->pg()) {
    QStringList marks;
    QVariantList tables;
    for (const IdDraw& d : draws) {
      marks << QStringLiteral("?");
      tables << Dialect::FoldName(d.table);
    }
    if (!s->runNative(QStringLiteral("SELECT tbl, fld, val FROM tv_idcounter WHERE period = 0 AND tbl IN (%1)")
                          .arg(marks.join(QStringLiteral(", "))),
                      tables, &r))
      return std::nullopt;
  }
  QHash<QString, qint64> last;
  for (int i = 0; i < r.rows(); ++i)
    last.insert(r.at(i, 0).toString() + QLatin1Char('.') + r.at(i, 1).toString(), r.at(i, 2).toLongLong());
  for (const IdDraw& d : draws) {
    const auto found = last.constFind(Dialect::FoldName(d.table) + QLatin1Char('.') + Dialect::FoldName(d.field));
    if (found == last.constEnd()) {
      s->lastError = QStringLiteral("the number of %1 was not drawn").arg(d.table);
      return std::nullopt;
    }
    firsts.push_back(*found - (d.count - 1));
  }
  return firsts;
}

std::optional<qint64> DrawIdBelow(DbTool& db, const QString& table, const QString& field) {
  return draw(db, table, field, 1, nullptr, true);
}

}  // namespace core
