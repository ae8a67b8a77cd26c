/*
 * Locates the program and settings folders and checks paths against a folder. Both folders are
 * worked out anew on each call, with an override taking precedence, so a change made by a setter
 * takes effect at the next call. The path checks work on cleaned absolute paths, and the
 * permission helpers change the file itself.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
// A function-local static is built on first use, so the override also works when called during
// another file's static initialisation.
QString& programFolderOverride() {
  static QString folder;
  return folder;
}
QString& configFolderOverride() {
  static QString folder;
  return folder;
}
QString stripTrailingSeparator(QString p) {
  while (p.size() > 1 && (p.endsWith('/') || p.endsWith('\\'))) p.chop(1);
  return p;
}
}  // namespace

// A fixed text, so renaming the executable does not change the file names built from it.
QString ExeName() { return QStringLiteral("tvbath"); }

QString ProgramFolder() {
  if (!programFolderOverride().isEmpty()) return programFolderOverride();
  const QString env = qEnvironmentVariable("TVBATH_HOME");
  if (!env.isEmpty()) return stripTrailingSeparator(QDir(env).absolutePath());
  // Qt knows the executable's folder only once the application object exists; before that the
  // current folder serves.
  if (QCoreApplication::instance()) return stripTrailingSeparator(QCoreApplication::applicationDirPath());
  return stripTrailingSeparator(QDir::currentPath());
}

void SetProgramFolder(const QString& folder) {
  // Empty text removes the override. It must not pass through QDir, which would turn it into the
  // current folder.
  programFolderOverride() = folder.isEmpty() ? QString() : stripTrailingSeparator(QDir(folder).absolutePath());
}

QString UserConfigFolder() {
  // The override is returned as it is, without the subfolder appended below.
  if (!configFolderOverride().isEmpty()) return configFolderOverride();
  QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/Orvasoft");
}

void SetUserConfigFolder(const QString& folder) { configFolderOverride() = stripTrailingSeparator(folder); }

bool IsInsideFolder(const QString& path, const QString& folder) {
  if (path.isEmpty() || folder.isEmpty()) return false;
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString p = QDir::cleanPath(QDir(base).absoluteFilePath(path));
  // The added separator keeps "/a/bc" from counting as inside "/a/b"; a root folder already ends
  // with one.
  return p == base || p.startsWith(base.endsWith('/') ? base : base + '/');
}

QString SafeJoin(const QString& folder, const QString& name) {
  if (name.isEmpty() || QDir::isAbsolutePath(name)) return {};
  // Cleaning resolves ".." before the check: "/d" with "../x" becomes "/x" and is refused.
  const QString joined = QDir::cleanPath(folder + '/' + name);
  if (!IsInsideFolder(joined, folder)) return {};
  return joined;
}

bool MakePrivate(const QString& path) {
  // Replaces the whole permission set, so group, other and execute rights go. The file must
  // already exist.
  return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void ResetFileAttributes(const QString& path) {
  QFileInfo fi(path);
  if (!fi.exists()) return;
  // Adds owner rights and keeps the rest: 0444 becomes 0644.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

bool DemoRequested() { return qEnvironmentVariable("TVBATH_DEMO") == QLatin1String("1"); }

}  // namespace platform
