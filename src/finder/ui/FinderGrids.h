#pragma once
// Lays a grid of the finder's windows out by its grid type. The finder's
// layouts are columns (GridDisp) without a grid list row: a layout the
// cache does not know yet is read from its columns alone.

namespace core {
class DbTool;
}
namespace grid {
class FlexGrid;
}

namespace finder {

void InitFinderGrid(grid::FlexGrid& grid, core::DbTool* sysDb, int gridType, bool withCaptions);

}  // namespace finder
