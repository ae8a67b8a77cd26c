#pragma once
// The links of attached tiles kept whole: a tile is attached to a main tile,
// never to a tile that is attached itself.

class QString;

namespace core {
class DbTool;
}

namespace rooms::mdlHotel {

// Re-links every tile of the tile tables (hand cards, guest rooms, tables,
// leisure rooms) that is attached to a tile attached itself to the top main
// tile of its chain, as merging a group does now (older merges left such
// chains: the group settled at the middle tile left the lower tiles open
// under it). One unit; nothing is done where no chain is left. False with
// the reason when it could not be written (nothing is changed then).
bool RelinkNestedTiles(core::DbTool& db, QString* error = nullptr);

}  // namespace rooms::mdlHotel
