/*
 * Copies a recordset into rows of its own, looks values up by record and field, and turns a value
 * into the text a cell shows. Names are matched in lower case through an index built once in the
 * constructor. Each row is as wide as the field list, which SetValue relies on when it indexes
 * into a row.
 */
#include "reports/templates/DataTable.h"

#include <QDateTime>

#include "core/Decimal.h"
#include "core/db/Recordset.h"

namespace reports {

DataTable::DataTable(QStringList fields) : fields_(std::move(fields)) {
  // A name that repeats reads its first column, as a recordset does: a bill's
  // print query puts the window's amounts before the stored row's columns.
  for (int i = 0; i < fields_.size(); ++i) {
    const QString key = fields_[i].toLower();
    if (!index_.contains(key)) index_.insert(key, i);
  }
}

DataTable DataTable::FromRecordset(core::Recordset& rs) {
  DataTable t(rs.FieldNames());
  // An empty or closed recordset still passes on the field names it reports, so the table can know
  // its fields without having rows.
  if (!rs.IsOpen() || rs.RecordCount() == 0) return t;
  const int pos = rs.AbsolutePosition();
  t.rows_.reserve(size_t(rs.RecordCount()));
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    QVariantList row;
    row.reserve(t.fields_.size());
    // Reads by position, so that columns with the same name each keep their own value.
    for (int f = 0; f < t.fields_.size(); ++f) row << rs.Field(f);
    t.rows_.push_back(std::move(row));
  }
  // The loop leaves the recordset at its end, so a position that was the end needs no move. Any
  // other position that is not a row number goes to the first row.
  if (pos > 0) rs.SetAbsolutePosition(pos);
  else if (pos != core::Recordset::kPosEOF) rs.MoveFirst();
  return t;
}

int DataTable::FieldIndex(const QString& name) const { return index_.value(name.trimmed().toLower(), -1); }

QVariant DataTable::Value(int record, int field) const {
  if (record < 0 || record >= RecordCount() || field < 0 || field >= fields_.size()) return {};
  return rows_[size_t(record)].value(field);
}

void DataTable::AppendRecord(QVariantList values) {
  while (values.size() < fields_.size()) values << QVariant();
  values.resize(fields_.size());
  rows_.push_back(std::move(values));
}

void DataTable::AppendBlankRecords(int count) {
  // AppendRecord pads the empty list with one invalid QVariant per field.
  for (int i = 0; i < count; ++i) AppendRecord({});
}

void DataTable::SetValue(int record, const QString& name, const QVariant& value) {
  const int f = FieldIndex(name);
  // An unknown field or a record out of range is ignored without a message.
  if (record >= 0 && record < RecordCount() && f >= 0) rows_[size_t(record)][f] = value;
}

QString ValueText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  // Decimal is not a built-in Qt type, so it is recognised by its metatype before the switch on
  // the type numbers.
  if (v.metaType() == QMetaType::fromType<core::Decimal>()) return v.value<core::Decimal>().toString();
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime d = v.toDateTime();
      // 1899-12-30 is day zero of OLE automation dates; a value on that day is a time without a
      // date, so only the time is shown.
      if (d.date() == QDate(1899, 12, 30)) return d.time().toString(QStringLiteral("HH:mm:ss"));
      return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("yyyy-MM-dd"))
                                     : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float:
      // Goes through Decimal so that floating-point values are written the way Decimal values are.
      return core::Decimal::FromDouble(v.toDouble()).toString();
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
      return v.toString();
  }
}

}  // namespace reports
