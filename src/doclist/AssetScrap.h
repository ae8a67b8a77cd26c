#pragma once
// The scrapped copy of an asset: its row of the register EquipMent, as it
// stands once the scrapping form was saved, copied into Equip_BF under the
// same ID (an earlier copy replaced), in one transaction.

#include <QString>

namespace core {
class DbTool;
}

namespace doclist {

struct ScrapCopy {
  bool ok = false;
  QString error;  // why nothing was written
};
// The columns both tables have are copied by name.
ScrapCopy CopyAssetToScrapped(core::DbTool& db, qint64 assetId);

}  // namespace doclist
