/*
 * Decides what the room picker shows and accepts. PickerTablesFor names the tables,
 * LoadPickerTiles reads tiles from the item table, and the two refusal functions turn a tile's
 * State into a message or an empty string.
 */
#include "frontdesk/RoomPicker.h"

#include <cmath>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Dialect.h"

namespace frontdesk {

namespace {

const core::ModuleLog kLog(QStringLiteral("dlgHotel"));

}  // namespace

PickerTables PickerTablesFor(int type, bool merge, const QString& dftGroup, const QString& dftItems) {
  PickerTables t{dftGroup, dftItems, type == 22 ? QStringLiteral("餐桌") : QStringLiteral("房间")};
  // Types other than 29 keep the default tables in merge mode too.
  if (type != 29) return t;
  // The rooms' view: the tiles of every group are ordered by their group's place.
  if (merge) return {QStringLiteral("Hotel_Group"), QStringLiteral("v_Hotel"), QStringLiteral("房间")};
  return {QStringLiteral("YL_HotelGroup"), QStringLiteral("V_YL_Hotel"), QStringLiteral("房间")};
}

int PickerColumns(int gridWidthTwips) {
  // 9000 twips give 7.5 - 1 = 6.5, which lround takes away from zero to 7; 1200 twips give 0 and
  // so one column.
  const int columns = int(std::lround(double(gridWidthTwips) / 1200.0 - 1.0));
  return columns < 1 ? 1 : columns;
}

bool LoadPickerTiles(core::DbTool& db, const QString& itemTable, int group, std::vector<rooms::HotelPtr>& tiles) {
  // Emptied first, so a failed load hands back no old tiles.
  tiles.clear();
  // The name is pasted into the SQL text, as a parameter cannot stand for a table, so it must pass
  // as an identifier first; the group is bound as a parameter.
  if (!core::IsValidIdentifier(itemTable)) {
    kLog.Error(QStringLiteral("LoadMainRs"), itemTable, QStringLiteral("the item table is no name"));
    return false;
  }
  const QString sql = group != 0
                          ? QStringLiteral("Select * From %1 Where ObjID=? Order By ObjID, OrderNo").arg(itemTable)
                          : QStringLiteral("Select * From %1 Order By GroupOrderNo, OrderNo").arg(itemTable);
  core::RecordsetPtr rs = group != 0 ? db.OpenRecordset(sql, {group}) : db.OpenRecordset(sql);
  if (!rs) {
    kLog.Error(QStringLiteral("LoadMainRs"), sql, db.LastError());
    return false;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    auto tile = std::make_shared<rooms::clsHotel>();
    tile->Serial(true, *rs);
    tiles.push_back(std::move(tile));
  }
  return true;
}

QString FreeRoomRefusal(const rooms::clsHotel& tile) {
  return tile.State == 0 ? QString() : QStringLiteral("该房间为非可供状态，请选择可供的房间！");
}

QString MergeRoomRefusal(const rooms::clsHotel& tile) {
  return tile.State == 1 ? QString() : QStringLiteral("该房间为非开单，请选择开单的房间并入账单！");
}

}  // namespace frontdesk
