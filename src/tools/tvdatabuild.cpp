// Build-time tool: tvdatabuild <data folder> <program folder>
// Makes <program folder>/Data/<file>.sys for every shipped database from the
// text sources, the empty grid style template Data/style.grd, and copies
// SysInfo.ini beside the program. Existing files are
// replaced, so a changed source always reaches the build.

#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "core/ShippedData.h"
#include "grid/mdlGridExStyle.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: tvdatabuild <data folder> <program folder>\n");
    return 2;
  }
  core::ShippedData::SetSourceRoot(args[1]);
  const QString dataDir = args[2] + QStringLiteral("/Data");
  QDir().mkpath(dataDir);
  for (const QString& name : core::ShippedData::Names()) {
    const QString target = dataDir + '/' + core::ShippedData::FileName(name);
    const QString temp = target + QStringLiteral(".building");
    QFile::remove(temp);
    QString error;
    if (!core::ShippedData::CreateSqliteFile(temp, name, &error)) {
      std::fprintf(stderr, "tvdatabuild: %s: %s\n", qPrintable(name), qPrintable(error));
      return 1;
    }
    QFile::remove(target);
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    if (!QFile::rename(temp, target)) {
      std::fprintf(stderr, "tvdatabuild: cannot write %s\n", qPrintable(target));
      return 1;
    }
  }
  QString error;
  if (!grid::mdlGridEx::CreateStyleTemplate(dataDir + QStringLiteral("/style.grd"), &error)) {
    std::fprintf(stderr, "tvdatabuild: style.grd: %s\n", qPrintable(error));
    return 1;
  }
  const QString ini = args[2] + QStringLiteral("/SysInfo.ini");
  QFile::remove(ini);
  if (!QFile::copy(args[1] + QStringLiteral("/SysInfo.ini"), ini)) {
    std::fprintf(stderr, "tvdatabuild: cannot copy SysInfo.ini\n");
    return 1;
  }
  return 0;
}
