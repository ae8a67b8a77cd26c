#include "finder/ui/FinderGrids.h"

#include <memory>

#include "grid/ui/FlexGrid.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExSetup.h"

namespace finder {

void InitFinderGrid(grid::FlexGrid& g, core::DbTool* sysDb, int gridType, bool withCaptions) {
  if (gridType != 0 && sysDb) {
    const QString key = grid::clsGridDisp::KeyOf(gridType);
    grid::clsGridDispPtr disp = grid::gGridDispDict.value(key);
    if (!disp) {
      disp = std::make_shared<grid::clsGridDisp>();
      disp->SetFixRows(1);
      disp->SetRowHeightMin(300);
      grid::gGridDispDict.insert(key, disp);
    }
    if (disp->Count() == 0 && !disp->CreatePage(gridType)) disp->CreatePageEx(*sysDb, gridType);
  }
  grid::mdlGridEx::InitGrid(g, gridType, withCaptions);
}

}  // namespace finder
