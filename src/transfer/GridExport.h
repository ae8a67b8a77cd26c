#pragma once
// What the export of a window's grid decides without a screen: the kinds
// the export wizard offers, the file it targets, the sheet a grid becomes,
// and where the column export puts each value.

#include <QDate>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include "transfer/Workbook.h"

namespace grid {
class FlexGridModel;
}

namespace transfer {

// The export wizard's kinds, in list order (the number is stored).
enum class ExportKind { Excel = 0, Database = 1, Csv = 2 };
inline constexpr int kExportKinds = 3;
QString KindListText(ExportKind kind);
QString KindNote(ExportKind kind);
QString KindExtension(ExportKind kind);  // ".xlsx", ".db", ".csv"
// The list entry a stored "ExportType" selects: the first when out of range.
int StoredKindIndex(int stored);

// The wizard's file name: the caption (or "导出文件") and the date as
// yyyyMMdd, with every "|" taken out.
QString DefaultExportName(const QString& caption, const QDate& today);
// The folder joined with the typed name's base (folder and extension
// dropped) and the kind's extension.
QString ExportTarget(const QString& folder, const QString& fileName, ExportKind kind);

struct GridSheetOptions {
  QString sheetName;
  QStringList protectedColumns;  // field keys left out
  bool rowHeights = false;       // rows take the height of the first data row
};
// The grid as a sheet: one heading row of captions, then every shown data
// row; hidden, zero-width, fixed and protected columns are left out.
// Cells of numeric columns are numbers taken from the grid's values, not
// from their formatted text.
Sheet SheetFromGrid(const grid::FlexGridModel& g, const GridSheetOptions& options = {});

// The column export: the values per sheet row from the text box ("3"; a
// text that rounds to 0 or is no number gives 1).
int ValuesPerRow(const QString& text);
// The place (column, row; from 0) of each data row's value: every other
// sheet column, a new sheet row after each grid row whose number is a
// multiple of n.
QList<QPoint> ColumnExportPlaces(int fixedRows, int rows, int n);
// Fills the sheet with the column's values at those places.
void FillColumnExport(Sheet& sheet, const grid::FlexGridModel& g, int col, int n);

}  // namespace transfer
