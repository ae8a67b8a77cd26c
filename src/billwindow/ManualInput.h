#pragma once
// The manual input row of the bill window (goods code, name, unit, amount,
// price), without its boxes: what a found goods shows in the row, and the
// line the row adds.

#include <QString>

#include "goods/clsMtl.h"

namespace billwindow {

// The price the row shows for a goods: its cost price on incoming bills
// (direction 1), else its sale price; plain decimal text.
QString InputRowPrice(const goods::clsMtl& goods, int direction);

// The line of the row: the looked-up goods with the typed amount (no number
// counts 0) and price (with tax: the deal price follows the tax rate), the
// price kept as cost price on directions 1 and 0, else as sale price. Null
// when the goods has no code (none carries the typed one): nothing is added.
goods::MtlPtr LineFromInputRow(const goods::clsMtl& goods, const QString& amountText, const QString& priceText,
                               int direction, const QString& barcode);

}  // namespace billwindow
