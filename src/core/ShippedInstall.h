#pragma once
// A fresh program folder (no Data folder at all) gets the shipped files before
// anything reads them: the databases in Data and SysInfo.ini beside them. They
// come from the copies the build placed beside the executable, or, when those
// are missing, are built from the sources embedded in the program. Once the
// folder exists nothing is installed again: a file missing later is the
// start-up's own warning.

#include <QString>
#include <QStringList>

namespace core::ShippedInstall {

struct Result {
  bool installed = false;  // the folder was fresh and the files were put in
  bool ok = true;          // false: something could not be written (see error)
  QStringList built;       // files made from the embedded sources
  QStringList copied;      // files copied from the build
  QString error;
};

// `programFolder` is checked for a Data folder; `shippedFolder` is where the
// build put Data/*.sys and SysInfo.ini (the executable's folder). Installed
// files are private to the user (0600).
Result InstallIfFresh(const QString& programFolder, const QString& shippedFolder);

}  // namespace core::ShippedInstall
