#pragma once
// The room picker's rules without its window: the tables it shows by
// edition and mode, its column count, the tiles of a group, and whether the
// chosen tile may be taken.

#include <vector>

#include <QString>

#include "rooms/clsHotel.h"

namespace core {
class DbTool;
}

namespace frontdesk {

// What the picker shows. `merge`: rooms with an open bill to merge into.
struct PickerTables {
  QString groupTable;
  QString itemTable;
  QString word;  // "房间" or "餐桌"
};
// `dftGroup` / `dftItems`: the software's own group and item tables.
PickerTables PickerTablesFor(int type, bool merge, const QString& dftGroup, const QString& dftItems);

// Columns for a grid of that width (twips): width / 1200 - 1, rounded, and
// at least one, so that a narrow window still lays the tiles out.
int PickerColumns(int gridWidthTwips);

// The tiles of a group (0: all) of the item table, in display order. False
// when the query failed (logged).
bool LoadPickerTiles(core::DbTool& db, const QString& itemTable, int group, std::vector<rooms::HotelPtr>& tiles);

// Why the chosen tile cannot be taken ("" when it can): a free room for a
// room-charge line, a room with an open bill to merge into. Without a
// chosen tile the picker takes nothing.
QString FreeRoomRefusal(const rooms::clsHotel& tile);
QString MergeRoomRefusal(const rooms::clsHotel& tile);

}  // namespace frontdesk
