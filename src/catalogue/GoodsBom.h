#pragma once
// The bill of material of a goods (SC_BOM, one row per component): loading
// it into a line grid, the refusals while the goods is audited, and saving
// the grid's rows in place of the stored ones. The goods record's audit
// state decides: an audited bill of material is not changed.

#include <QDateTime>
#include <QString>

#include "core/db/DbTool.h"
#include "goods/LineGrid.h"
#include "goods/Outcome.h"
#include "goods/clsMtl.h"

namespace catalogue {

inline constexpr int kBomGrid = 154;

// The grid's data rows become the components of `parentCode` in their
// order, one goods line per row; the number of rows, -1 when unreadable.
int LoadBom(goods::LineGrid& grid, core::DbTool& db, const QString& parentCode);

// A change of the bill of material (adding, deleting, moving, saving rows)
// of the goods `goodsID`, refused while the stored record is audited: the
// refusal to show, empty when the change may go on.
enum class BomChange { Add, Delete, Move, Save };
QString BomChangeRefusal(core::DbTool& db, qint64 goodsID, BomChange change);

// Stores the grid's rows (rows without a code are left out) as the bill of
// material of `parent`, after the loop check, in one transaction: a failure
// keeps the stored rows. The first save records `user` and `now` as the
// goods' maker (only those two columns are written; `parent` takes them).
goods::Outcome SaveBom(core::DbTool& db, goods::LineGrid& grid, goods::clsMtl& parent, const QString& user,
                       const QDateTime& now);

}  // namespace catalogue
