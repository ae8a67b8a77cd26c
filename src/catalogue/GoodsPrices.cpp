/*
 * Reads and edits the price rows of a goods code and copies a chosen price onto the goods itself.
 * AddPriceRow creates the row with its ID, which SavePriceCell then needs, since it refuses a row
 * that has none. SavePriceCell resolves the column, converts the typed text and writes that one
 * cell. TakeDefaultPrice updates Pub_CJB and leaves the price rows as they are.
 */
#include "catalogue/GoodsPrices.h"

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"

namespace catalogue {

namespace {

const core::ModuleLog kGoodsPricesLog("frmGoods");

// SavePriceCell takes 3 as a whole number, while 5 and 6 may have a fraction.
bool IsNumberType(int dataType) { return dataType == 3 || dataType == 5 || dataType == 6; }

// The table's own spelling of a column, empty when it has none.
QString TableColumn(core::DbTool& db, const QString& column) {
  // A column name cannot be bound, so only a name the table really has gets into the SQL.
  for (const QString& c : db.TableColumns(QLatin1String(kPriceTable)))
    if (c.compare(column, Qt::CaseInsensitive) == 0) return c;
  return {};
}

}  // namespace

// ID settles the order of rows that share an OrderNo.
QString PriceRowsSql() { return QStringLiteral("Select * From Pub_CJPrice Where Code = ? Order By OrderNo, ID"); }

goods::Outcome SavePriceCell(core::DbTool& db, qint64 id, const QString& column, int dataType, const QString& typed,
                             QVariant* stored) {
  if (id <= 0) {
    kGoodsPricesLog.Error(QStringLiteral("grdProp_ValidateEdit"), QStringLiteral("ID=") + QString::number(id), QString());
    return goods::Outcome::Failed(QStringLiteral("该价格行还没有保存！"));
  }
  const QString col = TableColumn(db, column);
  // ID and Code tie the row to its goods, so they are refused just like an unknown column.
  if (col.isEmpty() || col.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 ||
      col.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
    return goods::Outcome::Failed(QStringLiteral("该列不能修改！"));
  // Text columns store the input as typed; only numbers are trimmed for parsing.
  QVariant value = typed;
  if (IsNumberType(dataType)) {
    const std::optional<core::Decimal> n = core::Decimal::Parse(typed.trimmed());
    // The raw value counts in steps of 1/kUnit, so a remainder means a fraction. "12.5" is refused
    // for type 3 but kept for 5 and 6; "12" passes for all three.
    if (!n || (dataType == 3 && n->raw() % core::Decimal::kUnit != 0))
      return goods::Outcome::Failed(QStringLiteral("[") + typed + QStringLiteral("]不是有效的数字，请重新输入！"));
    value = dataType == 3 ? QVariant(qlonglong(n->toInt64())) : QVariant::fromValue(*n);
  }
  const QString sql = QStringLiteral("Update Pub_CJPrice Set %1 = ? Where ID = ?").arg(core::DbTool::QuoteIdentifier(col));
  if (!db.Execute(sql, {value, id})) {
    const QString error = db.LastError();
    kGoodsPricesLog.Error(QStringLiteral("grdProp_ValidateEdit"), sql, error);
    return goods::Outcome::Failed(QStringLiteral("价格保存失败：") + error);
  }
  // Set only after the write succeeded, so the caller can show the converted value that was saved.
  if (stored) *stored = value;
  return goods::Outcome::Done();
}

qint64 AddPriceRow(core::DbTool& db, const QString& code) {
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, QLatin1String(kPriceTable));
  // The new row goes to the end: with three rows for the code it gets 4.
  const qint64 orderNo =
      db.Scalar(QStringLiteral("Select Count(*) From Pub_CJPrice Where Code = ?"), {code}).toLongLong() + 1;
  // The ID is tested first, so a failed draw inserts nothing; 0 tells the caller that no row was
  // added.
  if (id <= 0 || !db.Execute(QStringLiteral("Insert Into Pub_CJPrice (ID, Code, OrderNo) Values (?, ?, ?)"),
                             {id, code, orderNo})) {
    kGoodsPricesLog.Error(QStringLiteral("ProcPopupCmd"), QStringLiteral("Pub_CJPrice"), db.LastError());
    return 0;
  }
  return id;
}

goods::Outcome TakeDefaultPrice(core::DbTool& db, qint64 goodsID, core::Decimal cost, core::Decimal sale,
                                bool withCost) {
  if (goodsID <= 0) return goods::Outcome::Failed(QStringLiteral("还未选择商品！"));
  // Without withCost the CostPrice column is not mentioned, so its old value remains.
  const bool ok = withCost ? db.Execute(QStringLiteral("Update Pub_CJB Set CostPrice = ?, SalePrice = ? Where ID = ?"),
                                        {QVariant::fromValue(cost), QVariant::fromValue(sale), goodsID})
                           : db.Execute(QStringLiteral("Update Pub_CJB Set SalePrice = ? Where ID = ?"),
                                        {QVariant::fromValue(sale), goodsID});
  if (!ok) {
    kGoodsPricesLog.Error(QStringLiteral("ProcPopupCmd"), QStringLiteral("1125"), db.LastError());
    return goods::Outcome::Failed(QStringLiteral("价格保存失败：") + db.LastError());
  }
  return goods::Outcome::Done();
}

}  // namespace catalogue
