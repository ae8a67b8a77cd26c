#pragma once
// Import sources and the source grid. A workbook (.xlsx or .xls, a sheet
// chosen by name) or a CSV text (UTF-8) is read into the source grid's
// layout: row 0 the mapping caption of each column, row 1 the mapping row,
// data from row 2; column 0 the row numbers (every reader adds it, so no
// source column ever sits in the column the imports skip). Formats no
// reader here takes (.mdb without an opener, .xls in a build without
// libfreexl) and damaged files are refused with one message.

#include <functional>
#include <memory>
#include <optional>

#include <QString>
#include <QStringList>

#include "params/clsCalcParm.h"
#include "transfer/Workbook.h"

namespace grid {
class FlexGridModel;
}

namespace transfer {

// A database file whose user tables are import sources (an Access file).
class TableSource {
 public:
  virtual ~TableSource() = default;
  // The user tables in the file's order.
  virtual std::optional<QStringList> Tables(QString* error) = 0;
  // A table's rows, its column names first.
  virtual std::optional<Sheet> Rows(const QString& table, QString* error) = 0;
};
// Opens a file as a table source; nullptr with the reason when it cannot.
using TableSourceOpener = std::function<std::unique_ptr<TableSource>(const QString& path, QString* error)>;
// The opener of Access files (.mdb, .accdb); without one they are refused.
// Returns the one it replaces.
TableSourceOpener SetAccessSourceOpener(TableSourceOpener opener);

// The rows of a source file: a sheet of a workbook or a table of an Access
// file (the first when `sheet` is empty) or a CSV text; the first row is
// the header line.
std::optional<Sheet> ReadImportSource(const QString& path, const QString& sheet, QString* error = nullptr);
// The sheets a workbook (the tables an Access file) offers; empty for a CSV
// text.
std::optional<QStringList> ImportSourceSheets(const QString& path, QString* error = nullptr);

// Fills the source grid from the rows (header first): the heading and the
// rows and columns that hold a text, each row numbered by its place in the
// source. False (the grid as it was, `error` the reason) when even those
// are more than a sheet may hold.
bool FillSourceGrid(grid::FlexGridModel& g, const Sheet& rows, QString* error = nullptr);
bool FillSourceGrid(grid::FlexGridModel& g, SheetTexts&& rows, QString* error = nullptr);
// Reads a source (as ReadImportSource) straight into the source grid (as
// FillSourceGrid): a workbook's sheet in one pass, without a sheet of
// values between. Gives the name of the sheet read; a refused file leaves
// the grid as it was.
std::optional<QString> ReadSourceGrid(grid::FlexGridModel& g, const QString& path, const QString& sheet,
                                      QString* error = nullptr);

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
// "\n以下列没有对应的字段，没有导入：…" naming the source columns that hold data
// but feed no field (by their header, else "第N列"); empty when every one does.
QString UnmappedColumnsNote(const grid::FlexGridModel& g, const params::CalcParmDict& captions);

}  // namespace transfer
