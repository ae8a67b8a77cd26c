// What an account set made by an older version is brought up to when it
// opens, before its rights are read: one rights row per holder and right
// (the rights table's unique index), tiles re-linked to the top main tile
// where an older merge left a tile attached under a tile that is attached
// itself, and the row versions the saves compare (a set without them would
// let a save write over another desk's change).

#include "admin/PermRights.h"
#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/db/DbTool.h"
#include "core/ShippedData.h"
#include "core/mdlFile.h"
#include "rooms/TileLinks.h"
#include "shell/ui/ModuleHooks.h"

namespace app {

void InstallAccountUpgrades() {
  shell::Hooks().upgradeAccountSet = [] {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return;
    admin::EnsureUniquePermissions(session->db());
    QString why;
    if (!core::ShippedData::EnsureRowVersions(session->db(), &why))
      core::mdlFile::WriteErrorLog(QStringLiteral("mdlMain"), QStringLiteral("EnsureRowVersions"), QString(), why);
    if (!rooms::mdlHotel::RelinkNestedTiles(session->db(), &why))
      core::mdlFile::WriteErrorLog(QStringLiteral("mdlHotel"), QStringLiteral("RelinkNestedTiles"), QString(), why);
  };
}

}  // namespace app
