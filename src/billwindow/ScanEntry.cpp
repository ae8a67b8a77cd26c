/*
 * Turns scanned text into bill lines. InsertMtlByCodeLines has SplitScans cut the text into codes
 * and quantities and hands each to InsertMtlByCodeOne, which updates a line already in the grid or
 * fetches the goods through the callbacks in ScanContext and inserts them. InsertMtlByPiHao is a
 * separate path for batch numbers and keeps the last scanned position in BatchContext between
 * calls.
 */
#include "billwindow/ScanEntry.h"

#include <QStringList>

#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "params/mdlSystemShared.h"

namespace billwindow {

namespace {

using core::Decimal;

constexpr int kStockTake = 56;

// The first data row whose cell of `key` holds the text exactly; -1 for
// none. A layout without the column compares the rows' lines.
int RowWith(const goods::LineGrid& grid, const QString& key, const QString& text) {
  const int c = grid.ColIndex(key);
  const bool batch = key == QLatin1String("PiHao");
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    if (c >= 0) {
      if (grid.TextMatrix(r, c) == text) return r;
    } else if (const goods::MtlPtr l = grid.RowMtl(r)) {
      if ((batch ? l->PiHao : l->BarCode) == text) return r;
    }
  }
  return -1;
}

// A lookup can also return a line with an empty code, which counts as not found.
bool Found(const goods::MtlPtr& line) { return line && !line->Code.isEmpty(); }

}  // namespace

QChar BarCodeSeparator(const QString& setting) {
  if (setting == QStringLiteral("Tab键")) return QLatin1Char('\t');
  if (setting == QStringLiteral("逗号")) return QLatin1Char(',');
  // Any other setting gives the null character, which SplitScans takes as codes without
  // quantities.
  return {};
}

ScanList SplitScans(const QString& text, QChar separator) {
  ScanList out;
  QString all = text;
  all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (const QString& line : all.split(QLatin1Char('\n'))) {
    Scan s;
    // With a comma, "6901,3" becomes code 6901 and quantity 3. A line without the separator is all
    // code and keeps the default quantity of Scan.
    const int p = separator.isNull() ? -1 : int(line.indexOf(separator));
    if (p >= 0) {
      s.code = line.left(p);
      const std::optional<Decimal> q = Decimal::Parse(line.mid(p + 1).trimmed());
      if (!q) {
        // Splitting ends at the first unreadable quantity, but the scans before it are kept, and
        // InsertMtlByCodeLines still enters them before reporting `stopped`.
        out.badQuantity = true;
        return out;
      }
      s.quantity = *q;
    } else {
      s.code = line;
    }
    out.scans << s;
  }
  return out;
}

bool InsertMtlByCodeOne(goods::LineGrid& grid, const QString& code, Decimal& quantity, const ScanContext& ctx) {
  const int row = RowWith(grid, QStringLiteral("BarCode"), code);
  if (row >= 0) {
    const goods::MtlPtr line = grid.RowMtl(row);
    if (!line) return false;
    if (ctx.orderType == kStockTake) {
      // The count is set, not added: scanning the same code again keeps it.
      line->PDAmount = quantity;
      line->QMAmount = ctx.bookAmount ? ctx.bookAmount(*line) : line->QMAmount;
      // The line's amount is the difference: 12 counted against 10 on the books gives 2, and 8
      // counted gives -2.
      line->SetAmount(line->PDAmount - line->QMAmount);
      goods::mdlMtl::UpdateMtlToGrid(grid, line, row, true);
    } else {
      line->SetAmount(line->Amount() + quantity);
      goods::mdlMtl::UpdateMtlToGrid(grid, line, row, true);
    }
    return true;
  }
  if (!ctx.lookup || !ctx.insert) return false;
  // The whole code is tried as a bar code first; only if that finds nothing is it parsed as a
  // scale code.
  goods::MtlPtr line = ctx.lookup(code, QStringLiteral("BarCode"));
  if (Found(line)) {
    line->SetAmount(quantity);
  } else {
    const params::mdlSystem::ScaleBarCode scale = ctx.scaleMask.isEmpty() ? params::mdlSystem::ParseScaleBarCode(code)
                                                               : params::mdlSystem::ParseScaleBarCode(code, ctx.scaleMask);
    // `quantity` is also an output: the caller's value is replaced by the one from the scale code.
    quantity = scale.quantity;
    line = ctx.lookup(scale.code, QStringLiteral("Code"));
    if (!Found(line)) return false;
    if (!scale.quantity.isZero()) {
      line->SetAmount(scale.quantity);
      if (!scale.money.isZero()) {
        // Money 15 with quantity 0.5 gives a price of 30; the surrounding checks keep the divisor
        // from being zero.
        line->SalePrice = scale.money / scale.quantity;
        line->SetCJPrice(line->SalePrice);
      }
    } else if (!scale.money.isZero() && !line->OriginPrice().isZero()) {
      // With money alone the quantity is derived: 20 at an origin price of 8 gives 2.5.
      quantity = scale.money / line->OriginPrice();
      line->SetAmount(quantity);
    }
  }
  ctx.insert(line);
  return true;
}

ScanOutcome InsertMtlByCodeLines(goods::LineGrid& grid, const QString& text, QChar separator, const ScanContext& ctx) {
  ScanOutcome out;
  const ScanList list = SplitScans(text, separator);
  for (const Scan& s : list.scans) {
    Decimal q = s.quantity;
    // Works on the copy `q`, since the quantity may be overwritten.
    InsertMtlByCodeOne(grid, s.code, q, ctx);
    ++out.handled;
  }
  out.stopped = list.badQuantity;
  return out;
}

BatchScan InsertMtlByPiHao(goods::LineGrid& grid, const QString& text, BatchContext& ctx) {
  // The text length alone decides: 8 characters are a batch number, 10 or 11 a position.
  if (text.size() == 8) {
    if (RowWith(grid, QStringLiteral("PiHao"), text) >= 0) return BatchScan::AlreadyListed;
    const goods::MtlPtr line = ctx.lookup ? ctx.lookup(text) : nullptr;
    if (!Found(line) || !ctx.insert) return BatchScan::NotFound;
    if (!ctx.position.isEmpty()) line->PosCode = ctx.position;
    ctx.insert(line);
    return BatchScan::Added;
  }
  if (text.size() == 10 || text.size() == 11) {
    // An eleventh character is dropped. The position then applies to each batch added until
    // another is scanned.
    ctx.position = text.left(10);
    return BatchScan::Position;
  }
  return BatchScan::Ignored;
}

}  // namespace billwindow
