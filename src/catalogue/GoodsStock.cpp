#include "catalogue/GoodsStock.h"

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "params/ScopeFilters.h"

namespace catalogue {

namespace {

const core::ModuleLog kGoodsStockLog("frmGoods");

// Adds the cache row of (warehouse, code) when there is none; false on failure.
bool EnsureCacheRow(core::DbTool& db, const QString& warehouse, const QString& code, bool* added = nullptr) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ID From JXC_CKCJB Where CKName = ? And CLCode = ?"), {warehouse, code});
  if (!rs) return false;
  if (!rs->Eof()) return true;
  if (added) *added = true;
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, QStringLiteral("JXC_CKCJB"));
  return db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode) Values (?, ?, ?)"), {id, warehouse, code});
}

}  // namespace

QString UserWarehouseScope() {
  return params::mdlSystem::GetGroupPermWhere(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0);
}

std::optional<QList<StockRow>> LoadStockRows(core::DbTool& db, const QString& code, const QString& warehouseScope) {
  QString sql = QStringLiteral("Select Name From JXC_CK");
  if (!warehouseScope.trimmed().isEmpty()) sql += QStringLiteral(" Where ") + warehouseScope;
  const core::RecordsetPtr ck = db.OpenRecordset(sql + QStringLiteral(" Order By OrderNo, ID"));
  if (!ck) {
    kGoodsStockLog.Error(QStringLiteral("LoadProp"), db.LastError());
    return std::nullopt;
  }
  QStringList warehouses;
  for (; !ck->Eof(); ck->MoveNext()) warehouses << ck->Text(QStringLiteral("Name"));
  if (!code.isEmpty()) {
    core::ScopedTransaction tx(db);
    for (const QString& w : warehouses) {
      if (!EnsureCacheRow(db, w, code)) {
        kGoodsStockLog.Error(QStringLiteral("LoadProp"), db.LastError());
        tx.Rollback();
        return std::nullopt;
      }
    }
    if (!tx.Commit()) return std::nullopt;
  }
  QList<StockRow> rows;
  for (const QString& w : warehouses) {
    StockRow r;
    r.warehouse = w;
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select ID, Amount, UpAmount, DownAmount From JXC_CKCJB Where CKName = ? And CLCode = ?"),
        {w, code});
    if (rs && !rs->Eof()) {
      r.id = rs->Int(QStringLiteral("ID"));
      r.amount = rs->Dec(QStringLiteral("Amount"));
      r.upAmount = rs->Dec(QStringLiteral("UpAmount"));
      r.downAmount = rs->Dec(QStringLiteral("DownAmount"));
    }
    rows << r;
  }
  return rows;
}

goods::Outcome SetStockLimit(core::DbTool& db, const QStringList& codes, const QString& warehouse,
                             const QString& column, const QString& typed, core::Decimal* stored) {
  if (column != QLatin1String("UpAmount") && column != QLatin1String("DownAmount"))
    return goods::Outcome::Failed(QStringLiteral("只能修改库存上下限！"));
  const core::Decimal value = core::Decimal::LeadingNumber(typed);
  if (stored) *stored = value;
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return goods::Outcome::Failed(db.LastError());
  for (const QString& code : codes) {
    if (code.isEmpty()) continue;
    if (!EnsureCacheRow(db, warehouse, code) ||
        !db.Execute(QStringLiteral("Update JXC_CKCJB Set %1 = ? Where CKName = ? And CLCode = ?").arg(column),
                    {QVariant::fromValue(value), warehouse, code})) {
      const QString error = db.LastError();
      tx.Rollback();
      kGoodsStockLog.Error(QStringLiteral("grdProp_ValidateEdit"), error);
      return goods::Outcome::Failed(QStringLiteral("库存上下限保存失败：") + error);
    }
  }
  if (!tx.Commit()) return goods::Outcome::Failed(db.LastError());
  return goods::Outcome::Done();
}

}  // namespace catalogue
