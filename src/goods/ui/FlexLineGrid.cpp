/*
 * Ties a grid control's model to ModelLineGrid; the callback makes a row current and shows it, at
 * column 0 when no column is current.
 */
#include "goods/ui/FlexLineGrid.h"

#include "grid/ui/FlexGrid.h"

namespace goods {

FlexLineGrid::FlexLineGrid(grid::FlexGrid& grid)
    : ModelLineGrid(*grid.model(),
                    [&grid](int r) {
                      grid.setRow(r);
                      grid.ShowCell(r, grid.Col() >= 0 ? grid.Col() : 0);
                    }),
      g_(grid) {}

void FlexLineGrid::setRedraw(bool on) { g_.setRedraw(on ? 1 : 0); }

}  // namespace goods
