#pragma once
// Rows bound to a template: field names and the values of each record,
// copied out of a recordset (or built by an analysis). The report works on
// its own copy, so nothing it does to the rows (blank records added to fill
// a page) can reach the database.

#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/db/DbTool.h"

namespace reports {

class DataTable {
 public:
  DataTable() = default;
  explicit DataTable(QStringList fields);
  // Every row of the recordset from its first; the recordset's position is
  // put back afterwards.
  static DataTable FromRecordset(core::Recordset& rs);
  static DataTable FromRecordset(const core::RecordsetPtr& rs) { return rs ? FromRecordset(*rs) : DataTable(); }

  bool IsNull() const { return fields_.isEmpty(); }  // nothing bound
  const QStringList& Fields() const { return fields_; }
  // Field position without regard to case; -1 when the rows have no such field.
  int FieldIndex(const QString& name) const;
  bool HasField(const QString& name) const { return FieldIndex(name) >= 0; }

  int RecordCount() const { return int(rows_.size()); }
  // Invalid QVariant for a record or field that is not there; null for an empty value.
  QVariant Value(int record, int field) const;
  QVariant Value(int record, const QString& name) const { return Value(record, FieldIndex(name)); }

  void AppendRecord(QVariantList values);  // padded or cut to the fields
  void AppendBlankRecords(int count);
  void SetValue(int record, const QString& name, const QVariant& value);

 private:
  QStringList fields_;
  QHash<QString, int> index_;  // lower-case name -> position
  std::vector<QVariantList> rows_;
};

// A value as a template cell shows it: numbers plainly, dates as
// "yyyy-MM-dd" (with the time when it is not midnight), null as empty.
QString ValueText(const QVariant& value);

}  // namespace reports
