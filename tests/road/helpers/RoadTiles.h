#pragma once
// A tile's record as the board hands it to the bill window: read from its
// table by code, with the guest-room flag the board sets for the room page.

#include <QString>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "rooms/clsHotel.h"

namespace roadtest {

inline rooms::clsHotel TileByCode(core::DbTool& db, const QString& table, const QString& code) {
  rooms::clsHotel h;
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From %1 Where Code=?").arg(table), {code});
  if (rs && !rs->Eof()) h.Serial(true, *rs);
  h.IsHotel = table == QLatin1String("Hotel") ? 1 : 0;
  return h;
}

}  // namespace roadtest
