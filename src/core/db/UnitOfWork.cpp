/*
 * Helpers that work on a DbTool's session: one runs work inside a transaction level, one hands out
 * empty recordsets for new rows, and one locks rows by key.
 */
#include "core/db/UnitOfWork.h"

#include <QStringList>

#include "core/db/DbSession.h"
#include "core/db/Recordset.h"

namespace core {

bool RunJoined(DbTool& db, bool whole, const std::function<bool()>& work) {
  const auto s = db.session();
  if (!s->begin(whole, true)) return false;
  const int depth = s->depth();
  if (!work()) {
    // Rolls back only while our level is still the innermost one.
    if (s->depth() == depth) s->rollback();
    return false;
  }
  // A unit inside that was left open is an error of the work.
  if (s->depth() != depth) return false;
  return s->commit();
}

RecordsetPtr OpenNewRows(DbTool& db, const QString& table) {
  const auto s = db.session();
  if (!DbTool::IsValidIdentifier(table)) {
    s->lastError = QStringLiteral("invalid table name: ") + table;
    return nullptr;
  }
  // The condition matches no row, so only the columns come back.
  const QString sql = QStringLiteral("Select * From %1 Where 1=2").arg(table);
  // Refused as the query would be.
  if (!s->isOpen() || s->failed()) return db.OpenRecordset(sql);
  // The session keeps one model per table name; later calls copy it and send no query.
  auto found = s->newRows.constFind(table);
  if (found == s->newRows.constEnd()) {
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) return rs;
    RowSet columns;
    columns.names = rs->FieldNames();
    for (int c = 0; c < rs->FieldCount(); ++c) columns.kinds.push_back(rs->FieldKind(c));
    auto model = std::make_shared<Recordset>(s, std::move(columns), rs->Table());
    model->PrepareWrites();
    found = s->newRows.insert(table, std::move(model));
    // The one just read serves this time: it is the same as a copy.
    return rs;
  }
  // The copy sends no statement, so an earlier error is cleared here.
  s->lastError.clear();
  return std::make_shared<Recordset>(*found.value());
}

bool LockRows(DbTool& db, const QString& table, const QString& key, const QVariantList& keys) {
  if (keys.isEmpty()) return true;
  const auto s = db.session();
  if (!DbTool::IsValidIdentifier(table) || !DbTool::IsValidIdentifier(key)) {
    s->lastError = QStringLiteral("invalid name: ") + table + QLatin1Char('.') + key;
    return false;
  }
  // For other database types nothing is sent and the call succeeds.
  if (db.DbType() != 1) return true;
  QStringList marks;
  for (qsizetype i = 0; i < keys.size(); ++i) marks << QStringLiteral("?");
  // The fixed order makes callers with overlapping keys lock them in the same sequence, which
  // helps avoid deadlocks. Keys without a row are not reported.
  return db.OpenRecordset(QStringLiteral("Select %2 From %1 Where %2 In (%3) Order By %2 For Update")
                              .arg(table, key, marks.join(QLatin1Char(','))),
                          keys) != nullptr;
}

}  // namespace core
