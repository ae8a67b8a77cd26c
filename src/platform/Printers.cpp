/*
 * Keeps the installed printer callbacks in one shared object and answers with an empty name or
 * list where a callback is unset.
 */
#include "platform/Printers.h"

namespace platform {

namespace {
PrinterQuery& query() {
  static PrinterQuery q;
  return q;
}
}  // namespace

void SetPrinterQuery(PrinterQuery q) { query() = std::move(q); }
bool PrinterQueryInstalled() { return query().defaultName && query().names; }
QString DefaultPrinterName() { return query().defaultName ? query().defaultName() : QString(); }
QStringList PrinterNames() { return query().names ? query().names() : QStringList(); }

}  // namespace platform
