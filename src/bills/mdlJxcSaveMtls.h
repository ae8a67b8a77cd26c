#pragma once
// Writing the goods lines of a bill into the line table of its order type:
// empty rows leave the grid, the lines are numbered in grid order, keep their
// IDs (new lines, and every line once `newIDs` is 1, draw new ones), take the
// bill's direction and warehouse (order types above 10), post their stock and
// cost (above 10), and finally every bill the lines reference is brought up
// to date. One unit of work: on failure nothing of it stays written.
// The caller removes the bill's earlier lines first.

#include <vector>

#include <QString>

#include "bills/clsOrder.h"
#include "goods/LineGrid.h"
#include "goods/clsMtl.h"

namespace bills::mdlJxc {

// Line numbers drawn before the lines are written (with the header's, in
// one statement): `count` numbers from `first`. Taken when exactly that
// many lines draw; otherwise the lines draw their own.
struct DrawnLineIds {
  qint64 first = 0;
  int count = 0;
};

// The grid's rows: a row without a line gets one from its cells; a row whose
// quantity is 0 (when the grid has an Amount column) or whose code and name
// are empty is removed from the grid.
bool SaveMtls(const clsOrder& order, goods::LineGrid& grid, int ioType, const QString& ckName, int& newIDs,
              const DrawnLineIds* drawn = nullptr);
// The lines as given (no row is dropped), changed in place like the grid's.
bool SaveMtlLines(const clsOrder& order, const std::vector<goods::MtlPtr>& lines, int ioType, const QString& ckName,
                  int& newIDs, const DrawnLineIds* drawn = nullptr);

// Removes the rows SaveMtls leaves out and gives how many of the lines left
// will draw a number when SaveMtls writes them first (newIDs 0).
int LinesDrawingIds(goods::LineGrid& grid);

// The lines of a grid as SaveMtls takes them (rows without a line read from
// their cells; nothing removed).
std::vector<goods::MtlPtr> GridLines(goods::LineGrid& grid);

}  // namespace bills::mdlJxc
