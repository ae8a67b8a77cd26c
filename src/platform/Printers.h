#pragma once
// The printers of this workstation. The print system is reached through Qt's
// print support, which only windows link; the program installs its answer
// here at start-up (platform/ui/QtPrinters.h) so that settings and other
// logic can ask without linking it.

#include <functional>

#include <QString>
#include <QStringList>

namespace platform {

struct PrinterQuery {
  std::function<QString()> defaultName;
  std::function<QStringList()> names;
};

void SetPrinterQuery(PrinterQuery query);
bool PrinterQueryInstalled();
// "" / none while nothing is installed.
QString DefaultPrinterName();
QStringList PrinterNames();

}  // namespace platform
