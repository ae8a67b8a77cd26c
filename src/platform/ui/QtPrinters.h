#pragma once
// The printers as Qt's print support sees them.

#include "platform/Printers.h"

namespace platform {

PrinterQuery QtPrinterQuery();

}  // namespace platform
