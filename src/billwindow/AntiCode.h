#pragma once
// Anti-counterfeit codes on boxes and cartons: how many pieces a code
// stands for in the standard and the mixed scheme, and when a scanned code
// is refused because it, its box or its carton is already booked.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "goods/clsMtl.h"

namespace goods {
class LineGrid;
}

namespace billwindow {

// Standard scheme: 8 characters 48 pieces, 9 → 96, 10 or 11 → 12; 0 for
// any other length (not a box code).
int StandardPieces(int length);

// Mixed scheme (8, 10 or 12 characters; 0 for other lengths). Nothing when
// the first character must be read as a digit and is none: the scan is
// refused.
std::optional<int> MixedPieces(const QString& code, bool incoming);

// Mixed scheme, outgoing: the code, or the box of its first 8 characters,
// is already listed; or a single item of a carton (12 characters not ending
// in "00") whose carton code (first 10 + "00") is listed.
bool MixedRefused(const QString& code, const QStringList& listed);

// What a scan in anti-counterfeit mode needs of the bill and the books.
struct AntiCodeContext {
  bool incoming = true;  // direction 1; every other direction is outgoing here
  bool mixed = false;    // the mixed scheme (AnitCodeMode 1), else the standard one
  QString billCode;
  // The goods of a goods barcode, and of a goods code; null or an empty
  // Code when none.
  std::function<goods::MtlPtr(const QString& barcode)> goodsByBarcode;
  std::function<goods::MtlPtr(const QString& code)> goodsByCode;
  // A box code received before: its goods code ("" when none), the goods
  // barcode and the incoming line.
  std::function<QString(const QString& antiCode, QString& barCode, goods::MtlPtr& line)> received;
  // Adds a line as a new row at the end of the lines.
  std::function<void(const goods::MtlPtr&)> insert;
};

// One scan: a goods barcode selects or adds its line; a box code is booked
// into the detail rows (BillCode, CLCode, AntiCode, BarCode, Amount) and
// raises its goods line by the pieces. `currentRow` is the line grid's
// current row in, the row of the line the scan worked on out. True when a
// code was booked or a line added.
bool InsertMtlByAntiCode(goods::LineGrid& lines, goods::LineGrid& detail, const QString& code,
                         const AntiCodeContext& ctx, int& currentRow);

}  // namespace billwindow
