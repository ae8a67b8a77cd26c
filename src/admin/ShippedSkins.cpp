/*
 * Copies the files under the resource root :/skins/ into the Skin folder, subfolders kept, and
 * sorts their names into written and failed.
 */
#include "admin/ShippedSkins.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace admin {

SkinInstall InstallShippedSkins(const QString& programFolder) {
  SkinInstall result;
  if (programFolder.trimmed().isEmpty()) return result;
  const QDir target(programFolder + QStringLiteral("/Skin"));
  const QString root = QStringLiteral(":/skins/");
  for (QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString source = it.next();
    const QString name = source.mid(root.size());
    const QString path = target.filePath(name);
    if (QFileInfo::exists(path)) continue;
    QFile in(source);
    // QSaveFile gives the file its final name only at commit, so a broken copy leaves nothing that
    // the exists test would skip on the next run.
    QSaveFile out(path);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !in.open(QIODevice::ReadOnly) ||
        !out.open(QIODevice::WriteOnly) || out.write(in.readAll()) != in.size() || !out.commit()) {
      result.failed << name + QStringLiteral(": ") + out.errorString();
      continue;
    }
    result.written << name;
  }
  return result;
}

}  // namespace admin
