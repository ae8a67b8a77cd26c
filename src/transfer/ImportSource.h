#pragma once
// Import sources and the source grid. A workbook (.xlsx, a sheet chosen by
// name) or a CSV text (UTF-8) is read into the source grid's layout: row 0
// the mapping caption of each column, row 1 the mapping row, data from row
// 2; column 0 the row numbers (every reader adds it, so no source column
// ever sits in the column the imports skip). Formats no reader here takes
// (.xls, .mdb) and damaged files are refused with one message.

#include <optional>

#include <QString>
#include <QStringList>

#include "params/clsCalcParm.h"
#include "transfer/Workbook.h"

namespace grid {
class FlexGridModel;
}

namespace transfer {

// The rows of a source file: a sheet of a workbook (the first when
// `sheet` is empty) or a CSV text; the first row is the header line.
std::optional<Sheet> ReadImportSource(const QString& path, const QString& sheet, QString* error = nullptr);
// The sheets a workbook offers; empty for a CSV text.
std::optional<QStringList> ImportSourceSheets(const QString& path, QString* error = nullptr);

// Fills the source grid from the rows (header first).
void FillSourceGrid(grid::FlexGridModel& g, const Sheet& rows);

// Pre-matches headers: a column whose row-1 text (row 2 when empty), in
// capitals, is a caption of the dictionary shows that caption in rows 0
// and 1 and takes its field key. With `dropHeaderRow` the row 2 goes.
void MatchSourceHeaders(grid::FlexGridModel& g, const params::CalcParmDict& captions, bool dropHeaderRow);
// The user chose `caption` in the mapping row of a column.
void SetMappingCaption(grid::FlexGridModel& g, int col, const QString& caption, const params::CalcParmDict& captions);
// Every column's key again from its row-0 text (empty when no caption).
void AutoMatchColumns(grid::FlexGridModel& g, const params::CalcParmDict& captions);
// At least one column is mapped to a field.
bool HasMappedColumn(const grid::FlexGridModel& g, const params::CalcParmDict& captions);

}  // namespace transfer
