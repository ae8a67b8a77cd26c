/*
 * Layers small SQL helpers over DbTool: writes go through Exec and reads through Sums or Rows, and
 * a failed statement is logged with its text and the database's last error. Latest builds on Rows,
 * and CopyNewest chains Latest and Exec into one read followed by one update. Table and column
 * names are spliced into the text, so callers must pass fixed names; ids and values are bound to
 * the ? marks in order.
 */
#include "fieldrules/RuleSql.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"

namespace fieldrules::rulesql {

namespace {

const core::ModuleLog kRuleSqlLog(QStringLiteral("mdlControl"));

}  // namespace

bool Exec(core::DbTool& db, const QString& proc, const QString& sql, const QVariantList& values) {
  if (db.Execute(sql, values)) return true;
  return kRuleSqlLog.Fail(proc, sql, db.LastError());
}

bool LockRow(core::DbTool& db, const QString& proc, const QString& table, qint64 id) {
  // Writing ID onto itself changes no data but makes the engine take the write lock.
  return Exec(db, proc, QStringLiteral("Update %1 Set ID=ID Where ID=?").arg(table), {id});
}

std::optional<QList<core::Decimal>> Sums(core::DbTool& db, const QString& proc, const QString& sql,
                                         const QVariantList& values) {
  const core::RecordsetPtr rs = db.OpenRecordset(sql, values);
  if (!rs) {
    kRuleSqlLog.Error(proc, sql, db.LastError());
    return std::nullopt;
  }
  QList<core::Decimal> out;
  // At Eof each column still yields a zero, so the list has one entry per selected column and
  // callers may index it by position.
  for (int i = 0; i < rs->FieldCount(); ++i)
    out << (rs->Eof() ? core::Decimal() : core::Decimal::FromVariant(rs->Field(i)));
  return out;
}

core::RecordsetPtr Rows(core::DbTool& db, const QString& proc, const QString& sql, const QVariantList& values) {
  core::RecordsetPtr rs = db.OpenRecordset(sql, values);
  if (!rs) kRuleSqlLog.Error(proc, sql, db.LastError());
  return rs;
}

core::RecordsetPtr Latest(core::DbTool& db, const QString& proc, const QString& table, qint64 parent,
                          const QString& orderBy, bool ascending) {
  const QString dir = ascending ? QStringLiteral("Asc") : QStringLiteral("Desc");
  // With ddDate and descending order this ends in "Order By ddDate Desc, ID Desc"; %3 is used
  // twice so that the tie-break runs the same way as the date.
  return Rows(db, proc,
              QStringLiteral("Select Top 1 * From %1 Where ObjID=? Order By %2 %3, ID %3").arg(table, orderBy, dir),
              {parent});
}

bool CopyNewest(core::DbTool& db, const QString& proc, const QString& table, const QString& master, qint64 parent,
                const QString& orderBy, const QList<std::pair<QString, QString>>& columns) {
  // A record without a master has nothing to update, which counts as success.
  if (parent <= 0) return true;
  const core::RecordsetPtr rs = Latest(db, proc, table, parent, orderBy);
  if (!rs) return false;
  if (rs->Eof()) return true;
  QStringList sets;
  QVariantList values;
  for (const auto& [from, to] : columns) {
    // A missing source column fails the whole copy before anything is written.
    if (!rs->HasField(from)) return kRuleSqlLog.Fail(proc, table, QStringLiteral("no column ") + from);
    sets << to + QStringLiteral("=?");
    values << rs->Field(from);
  }
  // The master's id is bound last because its ? stands after those of the Set list.
  values << parent;
  return Exec(db, proc, QStringLiteral("Update %1 Set %2 Where ID=?").arg(master, sets.join(QLatin1Char(','))), values);
}

}  // namespace fieldrules::rulesql
