#pragma once
// The scrapped copy of an asset: its row of the register EquipMent, as it
// stands when it is scrapped, copied into Equip_BF under the same ID and
// marked with the asset (ObjID), an earlier copy replaced, in one
// transaction. The scrapping list keeps the asset after it leaves the
// register.

#include <QString>

namespace core {
class DbTool;
}

namespace records {

struct ScrapCopy {
  bool ok = false;
  QString error;  // why nothing was written
};
// The columns both tables have are copied by name.
ScrapCopy CopyAssetToScrapped(core::DbTool& db, qint64 assetId);

}  // namespace records
