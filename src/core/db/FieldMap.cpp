/*
 * Does the part of record mapping that does not depend on the record class: it converts values to
 * and from columns and builds the INSERT and UPDATE texts with their marks. The FieldMap template
 * calls these functions, and the last two pass on to DbTool so that the header needs only its
 * forward declaration.
 */
#include "core/db/FieldMap.h"

#include <limits>

#include "core/db/DbTool.h"

namespace core {

namespace fieldvalue {

Decimal NumberOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QString) return Decimal::LeadingNumber(v.toString());
  return Decimal::FromVariant(v);
}

bool WholeNumber(Decimal v, int& out) {
  // Rounded first, then checked in 64 bits before narrowing: 2.5 gives 2, 3.5 gives 4. On failure
  // out is untouched.
  const qint64 n = v.round(0, Decimal::Rounding::HalfEven).toInt64();
  if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) return false;
  out = int(n);
  return true;
}

QDateTime DateOf(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  const QString t = v.toString().trimmed();
  // A format must match the whole text; a date alone gives midnight.
  for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss"}) {
    const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
    if (d.isValid()) return d;
  }
  return {};
}

// A null QString would be bound as NULL.
QVariant TextValue(const QString& s) { return s.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(s); }

// A typed null is still a valid QVariant, so the mapper writes NULL instead of skipping the
// column.
QVariant DateValue(const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDateTime)); }

}  // namespace fieldvalue

namespace fieldmap {

QString InsertSql(const QString& table, const QStringList& columns) {
  QStringList quoted, marks;
  for (const QString& c : columns) {
    quoted << DbTool::QuoteIdentifier(c);
    marks << QStringLiteral("?");
  }
  return QStringLiteral("Insert Into %1 (%2) Values (%3)")
      .arg(DbTool::QuoteIdentifier(table), quoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// The key's mark comes last, so its value must be bound last.
QString UpdateSql(const QString& table, const QStringList& columns, const QString& keyColumn) {
  QStringList sets;
  for (const QString& c : columns) sets << DbTool::QuoteIdentifier(c) + QStringLiteral("=?");
  return QStringLiteral("Update %1 Set %2 Where %3=?")
      .arg(DbTool::QuoteIdentifier(table), sets.join(QStringLiteral(", ")), DbTool::QuoteIdentifier(keyColumn));
}

bool HasColumn(const QStringList& have, const QString& column) {
  return have.isEmpty() || have.contains(column, Qt::CaseInsensitive);
}

bool Execute(DbTool& db, const QString& sql, const QVariantList& values) { return db.Execute(sql, values); }

QStringList TableColumns(DbTool& db, const QString& table) { return db.TableColumns(table); }

}  // namespace fieldmap
}  // namespace core
