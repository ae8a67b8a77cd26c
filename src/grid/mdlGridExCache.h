#pragma once
// Filling the grid-layout cache at start-up.

namespace grid::mdlGridEx {

// Reads the GridList rows of the software numbers in gStrGridListIndex (every
// row when it is empty) with their GridDisp columns from the system database
// into gGridDispDict, replacing what was there. Errors are logged.
void InitGridDispFromDB();

}  // namespace grid::mdlGridEx
