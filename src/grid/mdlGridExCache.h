#pragma once
// The layout cache gGridDispDict (clsGridDisp.h): its start-up fill and the
// ORDER BY text list windows build from a layout's sorted columns.

#include <QString>

#include "grid/clsGridDisp.h"

namespace grid::mdlGridEx {

// One layout without columns per GridList row of the system database `sys`
// (none: nothing is cached, the reason logged) of the software numbers in
// gStrGridListIndex (every row when the software number is 0): header rows,
// word wrap, minimum row height and (system-database version 5 on) the
// formula list. The columns are read when a window first sets a grid of the
// type up. A failed query is logged and caches nothing.
void InitGridDispFromDB(core::DbTool* sys);

// The cached layout of a grid type, nullptr when none.
clsGridDispPtr CachedGridDisp(int gridType);

// " Order By " + the grid type's sorted columns (GridDisp.SqlNo > 0, in
// SqlNo order, each prefixed "prefix." and followed by its SortMode), e.g.
// " Order By T.Code Asc,T.Name". Without sorted columns: " Order By ID" (or
// prefix.ID) when useDefaultId, else "". The text is kept in the layout per
// prefix until the layout is reloaded. Keys that are no valid names and
// sort modes other than Asc / Desc are left out.
QString GetGridOrderBy(int gridType, bool useDefaultId = false, const QString& prefix = {});

}  // namespace grid::mdlGridEx
