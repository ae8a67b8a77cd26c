#pragma once
// Goods lines in goods grids: a line into its row (its values under the
// columns keyed with their names, the row's colours, on request the derived
// columns), a query's lines into a grid, and a row's cells back into a line.
// Values move by column key and as values (numbers stay numbers); the grid's
// column formats decide what the user sees.

#include <QString>
#include <QVariantList>

#include "goods/LineGrid.h"
#include "goods/clsMtl.h"

namespace core {
class DbTool;
}

namespace goods::mdlMtl {

// Stores the line as the row's row data (the same object), numbers the row in
// column 0, writes every column whose key the grid has and colours the row:
// columns 0 to 3 green for a line not yet saved, grey for a negative or
// returned line, the whole row green for an edited line. With updateTail the
// derived columns follow. False for no line; a row outside the grid writes
// nothing.
bool UpdateMtlToGrid(LineGrid& grid, const MtlPtr& line, int row, bool updateTail);
// The derived columns of the row's line: unit split, taxed price (4
// decimals), tax and line amount (MoneyLen decimals, half to even), the other
// sums, and the expiry date from a batch number that begins with a date
// (yyyymmdd) plus the shelf life. Changes the line's unit parts and ExpDate.
void UpdateTailGridByRow(LineGrid& grid, int row);
// Replaces the grid's data rows with the lines of a query (one new line per
// row, marked saved; no derived columns), showing the main window's progress.
// True when lines were loaded.
bool LoadMtlRsToGrid(LineGrid& grid, core::DbTool& db, const QString& sql, const QVariantList& params = {});

// The row's cells into the line, by key: codes, names and texts as stored,
// numbers by value, the list price, deal price and discount through their
// setters in that order (the discount decides the deal price), the Price
// cell into SalePrice; OrderNo becomes the row index; an ID cell only when
// above 0.
void UpdateGridRowToMtl(LineGrid& grid, int row, clsMtl& line);
// The short form for the pick-list grid; Code, Name, Amount, XHType, Unit and
// ProductArea must be columns (a missing one is logged and ends the read).
void UpdateGridRowToMtlEx(LineGrid& grid, int row, clsMtl& line);

// Called by the bill window after an edit it has no own handling for.
inline void UpdateRowAfterEdit(LineGrid&, int) {}

}  // namespace goods::mdlMtl
