/*
 * Fills a program folder that has no Data entry yet. InstallIfFresh creates the folder, then
 * copies or builds each database in turn, and last provides SysInfo.ini if there is none. The
 * helpers return false with the reason in the error text, which ends the installation at that
 * file. Both database routes write under a temporary name and rename as the last step.
 */
#include "core/ShippedInstall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/ShippedData.h"
#include "core/mdlFile.h"
#include "platform/Paths.h"

namespace core::ShippedInstall {

namespace {
// Copies through a temporary name, so a half-written file never looks installed.
bool copyFile(const QString& from, const QString& to, QString* error) {
  const QString temp = to + QStringLiteral(".installing");
  // QFile::copy does not overwrite, so a leftover from an interrupted run would block this one.
  QFile::remove(temp);
  if (!QFile::copy(from, temp)) {
    *error = QStringLiteral("cannot copy ") + from;
    return false;
  }
  // Permissions are narrowed before the rename, so the final name appears with them already set.
  platform::MakePrivate(temp);
  if (!QFile::rename(temp, to)) {
    QFile::remove(temp);
    *error = QStringLiteral("cannot write ") + to;
    return false;
  }
  return true;
}

// Same steps as copyFile, but CreateSqliteFile makes the content and gets the error pointer to
// report through.
bool buildFile(const QString& name, const QString& to, QString* error) {
  const QString temp = to + QStringLiteral(".installing");
  QFile::remove(temp);
  if (!ShippedData::CreateSqliteFile(temp, name, error)) return false;
  platform::MakePrivate(temp);
  if (!QFile::rename(temp, to)) {
    QFile::remove(temp);
    *error = QStringLiteral("cannot write ") + to;
    return false;
  }
  return true;
}

bool writeSysInfo(const QString& to, QString* error) {
  const QByteArray text = ShippedData::SysInfoIni();
  QSaveFile f(to);
  // Empty text counts as a failure. Until commit succeeds, QSaveFile leaves the target name
  // untouched.
  if (text.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
    *error = QStringLiteral("cannot write ") + to;
    return false;
  }
  platform::MakePrivate(to);
  return true;
}
}  // namespace

Result InstallIfFresh(const QString& programFolder, const QString& shippedFolder) {
  Result r;
  const QString data = mdlFile::JoinPath(programFolder, QStringLiteral("Data"));
  if (QFileInfo::exists(data)) return r;
  // Set before any work, so it is true after a failure too; callers need ok as well.
  r.installed = true;
  if (!QDir().mkpath(data)) {
    r.ok = false;
    r.error = QStringLiteral("cannot create ") + data;
    return r;
  }
  QDir().mkpath(mdlFile::JoinPath(programFolder, QStringLiteral("Log")));

  const QString shippedData = mdlFile::JoinPath(shippedFolder, QStringLiteral("Data"));
  for (const QString& name : ShippedData::Names()) {
    const QString file = ShippedData::FileName(name);
    const QString target = mdlFile::JoinPath(data, file);
    const QString source = mdlFile::JoinPath(shippedData, file);
    // Decided file by file: one run can copy some databases and build others.
    const bool fromBuild = !shippedFolder.isEmpty() && QFileInfo(source).isFile();
    const bool done = fromBuild ? copyFile(source, target, &r.error) : buildFile(name, target, &r.error);
    if (!done) {
      // The folder was made just now: take it away, so the next start tries again.
      QDir(data).removeRecursively();
      r.ok = false;
      return r;
    }
    (fromBuild ? r.copied : r.built) << file;
  }

  const QString ini = mdlFile::JoinPath(programFolder, QStringLiteral("SysInfo.ini"));
  // An ini that is already there is kept, even when Data is new.
  if (!QFileInfo::exists(ini)) {
    const QString source = mdlFile::JoinPath(shippedFolder, QStringLiteral("SysInfo.ini"));
    const bool fromBuild = !shippedFolder.isEmpty() && QFileInfo(source).isFile();
    const bool done = fromBuild ? copyFile(source, ini, &r.error) : writeSysInfo(ini, &r.error);
    if (!done) {
      r.ok = false;
      return r;
    }
    (fromBuild ? r.copied : r.built) << QStringLiteral("SysInfo.ini");
  }
  return r;
}

}  // namespace core::ShippedInstall
