#pragma once
// The printer of this program's next print jobs. The system's default
// printer is never changed: a bill that is to print on another printer (one
// per goods group, or the user's setting) picks that printer here for its
// job and picks the former one again afterwards. The printers are the
// machine's (CUPS) queues.

#include <QString>
#include <QStringList>

namespace reports {

class clsPrint {
 public:
  // The printer the next job uses, recorded as the one to come back to.
  QString GetDftPrintName();
  // Picks the printer for the next jobs. True at once for the printer
  // already picked; false (nothing changes) for an empty name or a printer
  // the machine does not have.
  bool SetPrinterAsDefault(const QString& deviceName);
  QString CurrentPrinter();

  struct PrinterList {
    QStringList names;
    int selected = -1;  // the current printer, -1 when it is not listed
  };
  // The installed printers for a printer box, the current one selected.
  PrinterList LoadCmbPrint();
  // The installed printers as a cell list: "A|B||".
  QString GetCmbListString();

  // Forgets the picks (a new session, tests).
  void Reset();

 private:
  QString mstrCurrentPrinter;
  QString mstrSavedPrinter;
};

// The program's one printer object.
clsPrint& gPrint();

}  // namespace reports
