#pragma once
// The result of one analysis run: rows in memory, named like the columns
// of the analysis's work table, owned by the run that made them (two
// desks running the same report never share or overwrite each other's
// rows). It becomes a recordset for the report grid and the print hand-off.

#include <vector>

#include <QStringList>
#include <QVariant>

#include "core/db/DbTool.h"
#include "core/db/DbValue.h"

namespace analyses {

class ResultTable {
 public:
  using Kind = core::dbvalue::Kind;
  struct Column {
    QString name;
    Kind kind;
  };
  explicit ResultTable(std::vector<Column> columns);

  int Columns() const { return int(columns_.size()); }
  int Rows() const { return int(rows_.size()); }
  int ColumnIndex(const QString& name) const;
  // A new row of nulls; returns its index.
  int AddRow();
  void Set(int row, const QString& column, const QVariant& value);
  QVariant Get(int row, const QString& column) const;
  // The first row whose column holds the text, -1 when none.
  int FindRow(const QString& column, const QString& text) const;
  void SortBy(const QString& column, bool descending, int firstRow = 0, int lastRow = -1);

  // A recordset over a copy of the rows, not tied to any database.
  core::RecordsetPtr ToRecordset() const;

 private:
  std::vector<Column> columns_;
  std::vector<QVariantList> rows_;
};

}  // namespace analyses
