#pragma once
// The goods module's side of the grid routines (grid::GoodsLineServices): new
// rows hold goods lines, codes are looked up in the goods master, and lines
// move between a grid row and their goods line by column key. The program's
// composition root installs them (with the size groups of gSizeGroupDict).

#include "grid/GridHooks.h"

namespace goods {

grid::GoodsLineServices GridGoodsLineServices();

}  // namespace goods
