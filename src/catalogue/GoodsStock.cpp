#include "catalogue/GoodsStock.h"

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "params/ScopeFilters.h"

namespace catalogue {

namespace {

const core::ModuleLog kLog("frmGoods");

// Sets the limit on the cache row of (warehouse, code); the row is added
// with it only when the update found none, so no second row arises from a
// look that another desk's insert overtook.
bool WriteLimit(core::DbTool& db, const QString& warehouse, const QString& code, const QString& column,
                const core::Decimal& value) {
  if (!db.Execute(QStringLiteral("Update JXC_CKCJB Set %1 = ? Where CKName = ? And CLCode = ?").arg(column),
                  {QVariant::fromValue(value), warehouse, code}))
    return false;
  if (db.RowsAffected() > 0) return true;
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, QStringLiteral("JXC_CKCJB"));
  return id > 0 && db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, %1) Values (?, ?, ?, ?)").arg(column),
                              {id, warehouse, code, QVariant::fromValue(value)});
}

}  // namespace

QString UserWarehouseScope() {
  return params::mdlSystem::GetGroupPermWhere(QStringLiteral("JXC_CK"), QStringLiteral("ID"), 0, 0);
}

std::optional<QList<StockRow>> LoadStockRows(core::DbTool& db, const QString& code, const QString& warehouseScope) {
  // Every warehouse with its cache row of the goods, in one statement.
  // The scope names JXC_CK's own columns: it filters the warehouses before the join.
  QString warehouses = QStringLiteral("Select * From JXC_CK");
  if (!warehouseScope.trimmed().isEmpty()) warehouses += QStringLiteral(" Where ") + warehouseScope;
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select K.Name As CKName, C.ID, C.Amount, C.UpAmount, C.DownAmount From (%1) As K "
                     "Left Join JXC_CKCJB As C On C.CKName = K.Name And C.CLCode = ? Order By K.OrderNo, K.ID, C.ID")
          .arg(warehouses),
      {code});
  if (!rs) {
    kLog.Error(QStringLiteral("LoadProp"), db.LastError());
    return std::nullopt;
  }
  QList<StockRow> rows;
  QList<int> missing;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString w = rs->Text(QStringLiteral("CKName"));
    // A pair with several cache rows shows its first.
    if (!rows.isEmpty() && rows.last().warehouse == w) continue;
    StockRow r;
    r.warehouse = w;
    r.id = rs->Int(QStringLiteral("ID"));
    r.amount = rs->Dec(QStringLiteral("Amount"));
    r.upAmount = rs->Dec(QStringLiteral("UpAmount"));
    r.downAmount = rs->Dec(QStringLiteral("DownAmount"));
    if (r.id <= 0) missing << int(rows.size());
    rows << r;
  }
  if (code.isEmpty() || missing.isEmpty()) return rows;
  // Warehouses without a cache row of the goods get one, all or none.
  core::ScopedTransaction tx(db);
  const qint32 first = dictionaries::mdlIndex::GetNextIDs(&db, QStringLiteral("JXC_CKCJB"), {}, int(missing.size()));
  for (int k = 0; k < missing.size(); ++k) {
    StockRow& r = rows[missing[k]];
    r.id = first + k;
    if (first <= 0 || !db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode) Values (?, ?, ?)"),
                                  {r.id, r.warehouse, code})) {
      kLog.Error(QStringLiteral("LoadProp"), db.LastError());
      tx.Rollback();
      return std::nullopt;
    }
  }
  if (!tx.Commit()) return std::nullopt;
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
    if (!WriteLimit(db, warehouse, code, column, value)) {
      const QString error = db.LastError();
      tx.Rollback();
      kLog.Error(QStringLiteral("grdProp_ValidateEdit"), error);
      return goods::Outcome::Failed(QStringLiteral("库存上下限保存失败：") + error);
    }
  }
  if (!tx.Commit()) return goods::Outcome::Failed(db.LastError());
  return goods::Outcome::Done();
}

}  // namespace catalogue
