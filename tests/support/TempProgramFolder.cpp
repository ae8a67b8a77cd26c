/*
 * Redirects the platform layer's program and user configuration folders into a temporary directory
 * while an instance lives, with file helpers that take paths relative to it. The redirection goes
 * through free functions rather than per-object state, so an instance destroyed while another is
 * alive clears the folders for both.
 */
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/mdlReg.h"
#include "platform/Paths.h"

namespace testsupport {

TempProgramFolder::TempProgramFolder() {
  platform::SetProgramFolder(dir_.path());
  platform::SetUserConfigFolder(dir_.path() + QStringLiteral("/.config"));
  QDir().mkpath(dir_.path() + QStringLiteral("/Log"));
}

TempProgramFolder::~TempProgramFolder() {
  // Runs before dir_ is destroyed, so the settings are cleared while the directory still exists.
  platform::SetProgramFolder({});
  platform::SetUserConfigFolder({});
}

QString TempProgramFolder::sub(const QString& name) const {
  const QString p = dir_.path() + '/' + name;
  QDir().mkpath(p);
  return p;
}

bool TempProgramFolder::writeFile(const QString& relativePath, const QByteArray& content) const {
  const QString p = dir_.path() + '/' + relativePath;
  // QFile::open creates no folders: for "a/b.txt", "a" must exist first.
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile f(p);
  if (!f.open(QIODevice::WriteOnly)) return false;
  return f.write(content) == content.size();
}

QByteArray TempProgramFolder::readFile(const QString& relativePath) const {
  QFile f(dir_.path() + '/' + relativePath);
  // An unreadable file and an empty one look alike to the caller.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

void ForgetSettingKeys() {
  core::mdlReg::gRegUseIni = 0;
  core::mdlReg::gRegBaseKey.clear();
  core::mdlReg::gRegPostionKey.clear();
  core::mdlReg::gRegSettingKey.clear();
  core::mdlReg::gRegWzdFileKey.clear();
  core::mdlReg::gRegRecentFileKey.clear();
}

}  // namespace testsupport
