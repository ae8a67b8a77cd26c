#pragma once
// The look of a tile grid (the board's pages, the room picker): no fixed
// rows or columns and no rows until the tiles are laid in, wrapped text, and
// grid lines in the colour of the empty area, so that the cells after the last
// tile are not drawn as blank tiles.

namespace grid {
class FlexGrid;
}

namespace frontdesk {

// rowHeightMin in twips.
void InitBoardGrid(grid::FlexGrid& tiles, int rowHeightMin);

}  // namespace frontdesk
