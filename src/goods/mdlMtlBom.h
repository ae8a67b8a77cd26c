#pragma once
// Bills of material (SC_BOM: the components of a goods, Amount per unit of
// the goods): the check that a BOM never makes a goods part of itself, and
// component lines for bill grids (one level deep).

#include <QString>

#include "goods/LineGrid.h"
#include "goods/Outcome.h"
#include "goods/clsMtl.h"

namespace goods::mdlMtl {

// Checks the new components of `code` (the grid's column keyed Code) against
// the stored BOMs below them. A repetition fails the check, the reason
// "该物料清单存在循环引用问题！" with each path where one was found (A->B->A),
// one to a line, for the window to show.
Outcome IsValidBOM(LineGrid& grid, const QString& code);
// Walks the stored BOM below `code`; `path` names the goods above it (joined
// by ","). Appends a line break + path + "," + repeated code to `result` for every
// component already on the path. True while `result` is empty.
bool IsValidBOMCode(const QString& code, const QString& parent, const QString& path, QString& result);
// Replaces every line of the grid that has a BOM (and any other selected
// row) with its component lines, appended after the remaining lines.
void ProcBacthEdit(LineGrid& grid);
// Fills the grid with the component lines of the header goods (its Code and
// Amount), IDs -1, -2 …; a goods without BOM leaves the grid as it is.
void InsertBomLines(LineGrid& grid, const clsMtl& headerGoods);

}  // namespace goods::mdlMtl
