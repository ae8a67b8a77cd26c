#pragma once
// Price files: the prices of a bill's goods lines carried out to a file and
// back into the lines of a bill. A price file is a copy of the goods exchange
// file template (Data/tvMtl.mtl) whose table Pub_CJPrice holds one row per
// goods line, keyed by goods code and unit.

#include <QString>

#include "goods/LineGrid.h"

namespace goods::mdlMtl {

// Data/tvMtl.mtl under the program folder (under its parent with RunInfo 1).
QString PriceFileTemplatePath();

// Writes the grid's lines into the file, which afterwards holds exactly
// those lines, one row each, whether it existed or not. The lines go into a
// new copy of the template that replaces the file only once it is complete:
// a failed export leaves the file as it was. An existing file without
// Pub_CJPrice is refused. False with the reason in `error`.
bool ExportPriceFile(LineGrid& grid, const QString& path, QString* error = nullptr);
// Sets CostPrice, SalePrice, the deal price and the taxed price of every grid
// line whose code and unit the file holds (the first row of each), and
// rewrites the derived columns of every row. False with the reason in `error`
// (a row without a line stops it there).
bool ImportPriceFile(LineGrid& grid, const QString& path, QString* error = nullptr);
// The bill window's "impprice" (mode 1) and "expprice" (any other mode): asks
// for the file, runs the import or export, and says so when it succeeded.
// Failures go to the error log.
void ImpExpPriceFile(LineGrid& grid, int mode);

}  // namespace goods::mdlMtl
