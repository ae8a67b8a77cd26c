/*
 * Supplies the default printer and the printer names as callables that ask Qt on each call.
 */
#include "platform/ui/QtPrinters.h"

#include <QPrinterInfo>

namespace platform {

PrinterQuery QtPrinterQuery() {
  return {[] { return QPrinterInfo::defaultPrinterName(); }, [] { return QPrinterInfo::availablePrinterNames(); }};
}

}  // namespace platform
