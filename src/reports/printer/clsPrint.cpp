/*
 * Holds the one printer choice that the program's jobs share, and asks the current PrintTarget for
 * the queue names and the system default. The choice starts empty and is filled from the system
 * default when first asked for. With no target set, the name list and the default are both empty,
 * so SetPrintTarget has to run before any printer can be found. ChoosePrinter lets a name given
 * for the job win and falls back to the shared choice.
 */
#include "reports/printer/clsPrint.h"

#include "reports/templates/PrintTarget.h"

namespace reports {

namespace {

QStringList installed() {
  PrintTarget* t = CurrentPrintTarget();
  return t ? t->Printers() : QStringList();
}

QString systemDefault() {
  PrintTarget* t = CurrentPrintTarget();
  return t ? t->DefaultPrinter() : QString();
}

}  // namespace

QString clsPrint::CurrentPrinter() {
  // An empty answer is not kept as a choice: the next call asks again, so a target set later still
  // counts.
  if (mstrCurrentPrinter.isEmpty()) mstrCurrentPrinter = systemDefault();
  return mstrCurrentPrinter;
}

QString clsPrint::GetDftPrintName() {
  mstrSavedPrinter = CurrentPrinter();
  mstrCurrentPrinter = mstrSavedPrinter;
  return mstrSavedPrinter;
}

bool clsPrint::SetPrinterAsDefault(const QString& deviceName) {
  if (!mstrCurrentPrinter.isEmpty() && deviceName == mstrCurrentPrinter) return true;
  if (deviceName.isEmpty() || !installed().contains(deviceName)) return false;
  mstrCurrentPrinter = deviceName;
  return true;
}

clsPrint::PrinterList clsPrint::LoadCmbPrint() {
  PrinterList list;
  // Makes sure a current printer is filled in before the lookup below searches for it.
  GetDftPrintName();
  for (const QString& name : installed())
    if (!name.trimmed().isEmpty()) list.names << name;
  list.selected = int(list.names.lastIndexOf(mstrCurrentPrinter));
  return list;
}

QString clsPrint::GetCmbListString() {
  // Each name is closed by a bar and the list by one more, as the cell lists
  // of the goods-group grid read it; the names themselves stay as they are.
  const QStringList names = installed();
  if (names.isEmpty()) return {};
  QString out;
  for (const QString& name : names) out += name + '|';
  return out + '|';
}

void clsPrint::Reset() {
  mstrCurrentPrinter.clear();
  mstrSavedPrinter.clear();
}

clsPrint& gPrint() {
  static clsPrint print;
  return print;
}

namespace {
PrintTarget* gTarget = nullptr;
}

void SetPrintTarget(PrintTarget* target) { gTarget = target; }
PrintTarget* CurrentPrintTarget() { return gTarget; }

QString ChoosePrinter(const QString& named) { return named.isEmpty() ? gPrint().CurrentPrinter() : named; }

}  // namespace reports
