/*
 * Turns group field lists into SQL fragments and opens the finished query, returning either rows
 * or an error text.
 */
#include "analyses/AnlyQuery.h"

#include <QDate>

#include "analyses/AnlyCommon.h"
#include "core/db/Recordset.h"

namespace analyses::mdlRpt {

QStringList GroupKeys(const QStringList& groupFields, bool byWarehouse) {
  QStringList keys;
  if (byWarehouse) keys << QStringLiteral("CKName");
  for (const QString& f : groupFields) {
    const QString name = f.trimmed();
    // The names are pasted into SQL text, not bound, so only valid identifiers pass. Duplicates
    // are dropped regardless of case: "Name, name" keeps "Name".
    if (!name.isEmpty() && core::DbTool::IsValidIdentifier(name) && !keys.contains(name, Qt::CaseInsensitive)) keys << name;
  }
  return keys;
}

QString NzKeys(const QStringList& keys, bool named) {
  QStringList parts;
  for (const QString& k : keys)
    parts << QStringLiteral("Nz(") + k + QStringLiteral(",'')") + (named ? QStringLiteral(" As ") + k : QString());
  return parts.join(QStringLiteral(", "));
}

QString PrefixedKeys(const QStringList& keys, const QString& prefix) {
  QStringList parts;
  for (const QString& k : keys) parts << prefix + k;
  return parts.join(QStringLiteral(", "));
}

// The second bound is meant to be exclusive: 2023 gives 1 January 2023 and 1 January 2024.
QVariantList YearBounds(int year) { return {QDate(year, 1, 1).startOfDay(), QDate(year + 1, 1, 1).startOfDay()}; }

AnlyResult OpenAnalysis(core::DbTool& db, const QString& proc, const QString& sql, const QVariantList& params) {
  AnlyResult r;
  r.rows = db.OpenRecordset(sql, params);
  if (!r.rows) {
    kAnlyLog.Error(proc, sql, db.LastError());
    r.error = QStringLiteral("统计失败：") + db.LastError();
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace analyses::mdlRpt
