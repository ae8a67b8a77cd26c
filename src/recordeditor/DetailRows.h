#pragma once
// The detail rows of a record: rows of the record type's detail table whose
// relation column holds the record's ID, shown in the detail grid. Saving
// keeps each row's ID: rows the grid shows with an ID are updated, rows
// without one are added under a drawn ID (written back into the grid),
// and the record's rows no longer in the grid are deleted. A row the
// nested editor saved thus stays one row.

#include <QString>

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace recordeditor {

struct DetailTable {
  QString table;           // written to
  QString view;            // read from; empty: the table
  QString relField = QStringLiteral("PID");
};

// The record's rows into the grid (its data rows replaced). False when
// they cannot be read (logged).
bool LoadProp(core::DbTool& db, const DetailTable& detail, qint64 recordId, grid::FlexGridModel& grid);
// The grid's rows become the record's rows; inside the caller's
// transaction. Columns whose key names no column of the table are not
// written; an empty number or a text that is no date is written as NULL.
// False when a statement failed (`error` says why).
bool SaveProp(core::DbTool& db, const DetailTable& detail, qint64 recordId, grid::FlexGridModel& grid,
              QString* error = nullptr);

}  // namespace recordeditor
