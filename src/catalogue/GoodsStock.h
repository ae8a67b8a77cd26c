#pragma once
// The stock page of a goods: one row per warehouse the user may use, with the
// stock and the two limits of the stock cache; a warehouse without a cache
// row for the goods shows none (ID 0) and reading writes nothing. A limit
// typed for several goods at once is one transaction, and makes the row it
// needs only for a goods on file.

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "goods/Outcome.h"

namespace catalogue {

struct StockRow {
  qint64 id = 0;
  QString warehouse;
  core::Decimal amount, upAmount, downAmount;
};

// `warehouseScope`: the condition on JXC_CK.ID of the user's warehouses
// (whole numbers only), empty = all. nullopt when the page cannot be read.
std::optional<QList<StockRow>> LoadStockRows(core::DbTool& db, const QString& code, const QString& warehouseScope);
// The user's warehouse scope for LoadStockRows.
QString UserWarehouseScope();

// The limit `column` ("UpAmount" or "DownAmount") of `warehouse` for every
// goods of `codes`; the typed text is read by its leading number (letters
// give 0), which `stored` receives.
goods::Outcome SetStockLimit(core::DbTool& db, const QStringList& codes, const QString& warehouse,
                             const QString& column, const QString& typed, core::Decimal* stored = nullptr);

}  // namespace catalogue
