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
// look that another desk's insert overtook, and only for a goods on file:
// a stock row names goods that exist. `missing` is set when there is none.
bool WriteLimit(core::DbTool& db, const QString& warehouse, const QString& code, const QString& column,
                const core::Decimal& value, bool& missing) {
  if (!db.Execute(QStringLiteral("Update JXC_CKCJB Set %1 = ? Where CKName = ? And CLCode = ?").arg(column),
                  {QVariant::fromValue(value), warehouse, code}))
    return false;
  if (db.RowsAffected() > 0) return true;
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, QStringLiteral("JXC_CKCJB"));
  if (id <= 0 || !db.Execute(QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, %1) Select ?, ?, Code, ? "
                                            "From Pub_CJB Where Code = ?")
                                 .arg(column),
                             {id, warehouse, QVariant::fromValue(value), code}))
    return false;
  missing = db.RowsAffected() == 0;
  return true;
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
    rows << r;
  }
  // A warehouse without a cache row of the goods shows nothing in stock and
  // no limits: reading writes nothing (a row comes with the first movement
  // or the first limit typed).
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
    bool missing = false;
    if (!WriteLimit(db, warehouse, code, column, value, missing)) {
      const QString error = db.LastError();
      tx.Rollback();
      kLog.Error(QStringLiteral("grdProp_ValidateEdit"), error);
      return goods::Outcome::Failed(QStringLiteral("库存上下限保存失败：") + error);
    }
    if (missing) {
      tx.Rollback();
      return goods::Outcome::Failed(QStringLiteral("商品[") + code + QStringLiteral("]已经不存在，库存上下限没有保存！"));
    }
  }
  if (!tx.Commit()) return goods::Outcome::Failed(db.LastError());
  return goods::Outcome::Done();
}

}  // namespace catalogue
