#pragma once
// Small pieces the grid routines share: rows and columns by kind, the map
// from grid columns to recordset fields, sums of cells, names in SQL, and a
// batch of statements that skips the ones the database refuses.

#include <optional>
#include <vector>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "core/Decimal.h"
#include "core/ModuleLog.h"

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace grid {

class FlexGridModel;

// The error log of the grid routines (module "mdlGridEx").
const core::ModuleLog& GridLog();

bool HasDataRows(const FlexGridModel& g);
// The first non-fixed column that is not hidden; 0 when all are hidden.
int FirstVisibleCol(const FlexGridModel& g);
// A column summed by the total rows: data type 5 (number) or 3 (long).
bool IsNumericCol(const FlexGridModel& g, int c);
// Unit price, discount, deal price and undiscounted price of a goods line.
bool IsPriceKey(const QString& key);
// A number column whose rows add up to nothing a total row could show: the
// price columns and the tax rate (Cess; two lines at 13 % are not 26 %).
bool HasNoTotal(const QString& key);

// For every grid column, the index of the recordset field its key names
// (letter case ignored); -1 for fixed columns and columns without a field.
std::vector<int> FieldMap(const FlexGridModel& g, const core::Recordset& rs);

// The numeric value a loaded cell holds: numbers as they are, texts by
// their leading number (the value the stored cell text reads as).
core::Decimal CellDecimalOf(const QVariant& value);
// A total as stored text: rounded to as many decimals as the column's
// number format shows of the value; under no format (or one that fixes no
// decimals), the exact sum.
QString TotalText(core::Decimal sum, const QString& format);
// Decimals of the stored value a number format shows ("#,##0.00" 2,
// "0.0%" 3, "Fixed" 2); nullopt when it fixes none.
std::optional<int> FormatDecimals(const QString& format);

// A table or column name from configuration, quoted for a statement; empty
// when it is no valid identifier (the caller refuses the statement).
QString SqlName(const QString& name);

// One bulk change of the model for the length of a scope: a grid showing it
// redraws once at the end instead of after every cell.
class BulkChange {
 public:
  explicit BulkChange(FlexGridModel& g);
  ~BulkChange();
  BulkChange(const BulkChange&) = delete;
  BulkChange& operator=(const BulkChange&) = delete;

 private:
  FlexGridModel& g_;
};

// Statements that belong to one action, run in one transaction. Each runs
// in a savepoint of its own, so a refused one is undone alone and the rest
// go on (the classic "skip a failing statement"); Commit() makes them all
// durable at once, which also spares a disk sync per row.
class StatementBatch {
 public:
  explicit StatementBatch(core::DbTool& db);
  ~StatementBatch();
  StatementBatch(const StatementBatch&) = delete;
  StatementBatch& operator=(const StatementBatch&) = delete;

  bool Run(const QString& sql, const QVariantList& params = {});
  bool Commit();
  // The reason the last refused statement gave.
  QString LastError() const { return lastError_; }

 private:
  core::DbTool& db_;
  bool active_ = false;
  QString lastError_;
};

}  // namespace grid
