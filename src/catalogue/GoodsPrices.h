#pragma once
// The extra prices of a goods (Pub_CJPrice, one row per price entry): the
// rows of a goods, a typed cell written at once (bound, numbers checked
// first), a new row, and a price row taken as the goods' default prices.

#include <QString>
#include <QVariant>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "goods/Outcome.h"

namespace catalogue {

inline constexpr int kPriceGrid = 22;
inline const char* const kPriceTable = "Pub_CJPrice";

// The statement of a goods' price rows (one bound code).
QString PriceRowsSql();

// Writes the text typed into column `column` (grid data type `dataType`:
// 3 whole number, 5 or 6 number, else text) of the price row `id`. A number
// column takes only a number (the text is refused otherwise and nothing is
// written); `stored` receives the value written. The row's ID and Code are
// not edited here.
goods::Outcome SavePriceCell(core::DbTool& db, qint64 id, const QString& column, int dataType, const QString& typed,
                             QVariant* stored = nullptr);

// A new price row of the goods `code` after its last one; the new ID, 0 when
// it could not be written.
qint64 AddPriceRow(core::DbTool& db, const QString& code);

// The price row's sale price (and its cost price when `withCost`) become the
// default prices of the goods `goodsID`.
goods::Outcome TakeDefaultPrice(core::DbTool& db, qint64 goodsID, core::Decimal cost, core::Decimal sale,
                                bool withCost);

}  // namespace catalogue
