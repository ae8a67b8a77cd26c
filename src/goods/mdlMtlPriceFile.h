#pragma once
// Price files: the prices of a bill's goods lines carried out to a file and
// back into the lines of a bill. A price file is a copy of the goods exchange
// file template (Data/tvMtl.mtl) whose table Pub_CJPrice holds one row per
// goods line, keyed by goods code and unit.

#include <QString>

#include "goods/GoodsGridAccess.h"

namespace goods::mdlMtl {

// Data/tvMtl.mtl under the program folder (under its parent with RunInfo 1).
QString PriceFileTemplatePath();

// Writes the grid's lines into the file. A file that does not exist is made
// from the template and then holds exactly the grid's lines. An existing price
// file is never emptied: the rows of the exported codes and units take the new
// prices and the other lines are added. A file without Pub_CJPrice is refused.
// All or nothing; false with the reason in `error`.
bool ExportPriceFile(GoodsGridAccess& grid, const QString& path, QString* error = nullptr);
// Sets CostPrice, SalePrice, the deal price and the taxed price of every grid
// line whose code and unit the file holds (the first row of each), and
// rewrites the derived columns of every row. False with the reason in `error`
// (a row without a line stops it there).
bool ImportPriceFile(GoodsGridAccess& grid, const QString& path, QString* error = nullptr);
// The bill window's "impprice" (mode 1) and "expprice" (any other mode): asks
// for the file, runs the import or export, and says so when it succeeded.
// Failures go to the error log.
void ImpExpPriceFile(GoodsGridAccess& grid, int mode);

}  // namespace goods::mdlMtl
