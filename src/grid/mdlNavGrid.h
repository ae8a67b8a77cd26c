#pragma once
// Finishing a loaded page of a list: rows painted in the colour of the
// dictionary value they show, and the page caption under the grid.

#include <memory>

#include <QHash>
#include <QString>

namespace core {
class DbTool;
class Recordset;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlNav {

// Colour numbers (red + 256 x green + 65536 x blue) by value name + "K".
using DicColorDict = QHash<QString, quint32>;
using DicColorDictPtr = std::shared_ptr<const DicColorDict>;

// Paints every data row whose cell in a colour column (GridDisp.FlagC > 0)
// holds a dictionary value with a colour; grid types 4249 and 4251 also
// paint rows whose FlagE cell is 1 green. A colour column missing from the
// grid, or a FlagE cell that is no number, ends the painting (logged). The
// colour columns come from the system database `sys`, the dictionaries from
// the account set `account`.
void GridSetColor(core::DbTool& sys, core::DbTool& account, FlexGridModel& grid, int gridType);
// The colours of the values of the dictionary with that code (letter case
// ignored, as in every dictionary lookup; the first value of a name in
// OrderNo order wins), read once per program run; nullptr when the query
// fails. Value names match exactly.
DicColorDictPtr GetDicColorKey(core::DbTool& account, const QString& code);
// Forgets every colour dictionary read (for another account set).
void ClearDicColorDicts();

// Page count of recordCount records in pages of pageSize (below 1 counts
// as 1), and the label text "当前页[2]共[3]页：共[45]条记录" (a window's label
// takes it: grid/ui/FlexGridOps.h).
int PageCount(qint64 recordCount, int pageSize);
QString PageCaptionText(qint64 recordCount, int pageCount, int currentPage);

}  // namespace grid::mdlNav
