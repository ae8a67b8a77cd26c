#pragma once
// The barcode box of the bill window without widgets: scanned lines split
// into codes and quantities, a code added to the line that carries it or
// as new goods (by barcode, else as a scale barcode), and batch scanning
// with storage positions.

#include <functional>

#include <QList>
#include <QString>

#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace goods {
class LineGrid;
}

namespace billwindow {

// The character between code and quantity: TAB for "Tab键", "," for "逗号",
// none for anything else (the whole line is the code).
QChar BarCodeSeparator(const QString& setting);

struct Scan {
  QString code;
  core::Decimal quantity = 1;
};
struct ScanList {
  QList<Scan> scans;
  bool badQuantity = false;  // a quantity that is no number ended the list there
};
// Lines split at line breaks; each at its first separator.
ScanList SplitScans(const QString& text, QChar separator);

struct ScanContext {
  int orderType = 0;
  QString scaleMask;  // empty: the account set's mask
  // The goods whose `field` ("BarCode", "Code") equals the value; a line with
  // an empty Code when there is none.
  std::function<goods::MtlPtr(const QString& value, const QString& field)> lookup;
  // Stock-take bills: the book amount of a line in the header's warehouse.
  std::function<core::Decimal(const goods::clsMtl&)> bookAmount;
  // Adds the goods as a new line of the bill.
  std::function<void(const goods::MtlPtr&)> insert;
};

// One scanned code: raises the line that carries the barcode, or adds the
// goods of the barcode, or of the scale barcode (whose amount then replaces
// `quantity`). False when nothing matched.
bool InsertMtlByCodeOne(goods::LineGrid& grid, const QString& code, core::Decimal& quantity, const ScanContext& ctx);

struct ScanOutcome {
  int handled = 0;       // scans taken (matched or not)
  bool stopped = false;  // a bad quantity ended the scans; the box keeps its text
};
ScanOutcome InsertMtlByCodeLines(goods::LineGrid& grid, const QString& text, QChar separator, const ScanContext& ctx);

// Batch scanning: an 8-character batch number brings the stored line of
// that batch (with the current position), a 10- or 11-character code is a
// storage position for the batches that follow.
enum class BatchScan { Added, AlreadyListed, Position, NotFound, Ignored };
struct BatchContext {
  QString position;  // kept between scans
  std::function<goods::MtlPtr(const QString& batch)> lookup;
  std::function<void(const goods::MtlPtr&)> insert;
};
BatchScan InsertMtlByPiHao(goods::LineGrid& grid, const QString& text, BatchContext& ctx);

}  // namespace billwindow
