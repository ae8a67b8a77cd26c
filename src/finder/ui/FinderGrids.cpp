/*
 * Lays out a grid by its type, caching the layout first when a system database is given, since
 * InitGrid itself takes no database.
 */
#include "finder/ui/FinderGrids.h"

#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"

namespace finder {

void InitFinderGrid(grid::FlexGrid& g, core::DbTool* sysDb, int gridType, bool withCaptions) {
  if (sysDb) grid::mdlGridEx::CacheLayout(*sysDb, gridType);
  grid::mdlGridEx::InitGrid(g, gridType, withCaptions);
}

}  // namespace finder
