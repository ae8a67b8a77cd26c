#pragma once
// The skins that come with the program: written into "Skin" of the program
// folder when a file is missing there, so the appearance window's local
// skins list them; a file already there (maybe changed by the user) stays.

#include <QString>
#include <QStringList>

namespace admin {

struct SkinInstall {
  QStringList written;  // files written, relative to the skin folder
  QStringList failed;   // "file: reason"
};

SkinInstall InstallShippedSkins(const QString& programFolder);

}  // namespace admin
