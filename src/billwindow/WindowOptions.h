#pragma once
// The bill window's own choices, kept per bill kind between sessions: the
// print and entry options of its check boxes, the input mode and the
// barcode separator, and the key of its stored place. Read when the window
// opens, written when it closes.

#include <QString>

namespace billwindow {

struct WindowOptions {
  int showFZInput = 0;   // the entry strip shown ("辅助输入")
  int printDirect = 0;   // print straight to the printer
  int mergeCode = 0;     // print lines of one goods code as one
  int barCodeMode = 0;   // scans mix goods barcodes and box codes
  int inputMode = 0;     // 0 barcode scanning, 1 the manual input row
  int printGroup = 0;    // print grouped by goods group
  int bCard = 0;         // make the door card when opening
  int showCode = 1;      // the pick tree shows goods codes
  int printOrder = 0;    // print after confirming
  QString barCodeSep = QStringLiteral("Tab键");  // shared by every kind
  int gclInputType = 1;  // size entry; shared by every kind
};

// "dlgOrder" + word + the kind's OrderList id.
QString KindSettingKey(const QString& word, int listID);
// The stored choices of a kind (defaults for what was never stored; a
// stored number that is no number counts 0).
WindowOptions ReadWindowOptions(int listID);
void WriteWindowOptions(int listID, const WindowOptions& options);
// The place of the window: one for editing, one ("_1") for viewing and finding.
QString PlaceSuffix(int listID, int seeMode);

}  // namespace billwindow
