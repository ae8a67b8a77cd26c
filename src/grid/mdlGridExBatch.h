#pragma once
// Setting one field to one value on every selected row: records of a table
// (one bound update per record, all or nothing) or goods lines of a bill
// grid (cells and lines only; the bill is saved later).

#include <functional>
#include <utility>

#include <QList>

#include <QVariant>

#include <QString>

namespace core {
class DbTool;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// What the table's owner says about its columns.
struct BatchEditRules {
  // Columns neither offered nor written: a key, a code other rows name,
  // totals other rows make.
  std::function<bool(const QString& column)> locked;
  // Writes the value into record `id` where a plain update would leave
  // rows behind (a name other rows carry); nullptr or false from `carries`:
  // the plain update. Returns why it could not (empty when written).
  std::function<bool(const QString& column)> carries;
  std::function<QString(core::DbTool& db, qint64 id, const QString& column, const QVariant& value)> write;
  // The records' owner writes each record's whole change itself (its lock,
  // the rights of its columns, its after-save rules): when set, every
  // record goes through it instead of the plain update and `write`.
  // Returns why record `id` may not take the change (empty when written).
  std::function<QString(core::DbTool& db, qint64 id, const QList<std::pair<QString, QVariant>>& columns)> writeRecord;
};

// Asks for the field and value (the batch-change prompt, remembered per the
// grid's Tag) and updates the records behind the selected rows (ID column)
// on the account set `db`, then their cells, all or nothing. Coded fields
// (GroupID, ObjID, MtlType …) store the chosen entry's number in a numeric
// column. A field that is no column of the table, or an update the database
// refuses, changes nothing (logged; the refusal is also shown).
void GridBatchEdit(FlexGridModel& grid, core::DbTool& db, const QString& table, const QString& groupTable,
                   const BatchEditRules& rules = {});
// The same on goods lines: each selected row's cell, read back into its line
// (by the goods module's line services; a message names them when missing).
void GridBatchEditMtl(FlexGridModel& grid, int gridType);

}  // namespace grid::mdlGridEx
