// What an account set made by an older version is brought up to when it
// opens, before its rights are read: one rights row per holder and right
// (the rights table's unique index), and tiles re-linked to the top main
// tile where an older merge left a tile attached under a tile that is
// attached itself.

#include "admin/PermRights.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "rooms/TileLinks.h"
#include "shell/ui/ModuleHooks.h"

namespace app {

void InstallAccountUpgrades() {
  shell::Hooks().upgradeAccountSet = [] {
    if (!core::gDbAdo) return;
    admin::EnsureUniquePermissions(*core::gDbAdo);
    QString why;
    if (!rooms::mdlHotel::RelinkNestedTiles(*core::gDbAdo, &why))
      core::mdlFile::WriteErrorLog(QStringLiteral("mdlHotel"), QStringLiteral("RelinkNestedTiles"), QString(), why);
  };
}

}  // namespace app
