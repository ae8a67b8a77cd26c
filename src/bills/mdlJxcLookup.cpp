/*
 * Read-only lookups for the bill windows, plus the transfer between a bill header and its
 * controls. Lookups by ID or name fetch a row and reduce it to text through fieldText; the sums go
 * through SumOf. Table names are checked as identifiers before they are put into a statement,
 * while field names and conditions are inserted as given and must come from the program. Unit and
 * currency factors need no query: baseOf reads them from dictionaries held in memory.
 */
#include "bills/mdlJxcLookup.h"

#include "bills/BillsContext.h"
#include "bills/HeaderControls.h"
#include "bills/OrderTypes.h"
#include "bills/clsOrder.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"
#include "grid/clsGridDisp.h"
#include "grid/mdlGridExCache.h"
#include "params/ValueDicts.h"

namespace bills::mdlJxc {

using core::Decimal;

namespace {
bool validName(const QString& name) { return core::DbTool::IsValidIdentifier(name); }

QString fieldText(const core::RecordsetPtr& rs, const QString& field) {
  // No recordset, no row and no such column all give "", the same as an empty field.
  return rs && !rs->Eof() && rs->HasField(field) ? rs->Text(field) : QString();
}
}  // namespace

core::RecordsetPtr GetRsByID(int id, core::DbTool* db, const QString& table) {
  if (!db) db = AccountDb();
  if (!db || !validName(table)) return {};
  // A failure is not logged here; the caller has to test for null, as GetValueByName does.
  return db->OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(table), {id});
}

core::RecordsetPtr GetRsByName(const QString& name, const QString& table) {
  core::DbTool* db = AccountDb();
  if (!db || !validName(table)) return {};
  core::RecordsetPtr rs = db->OpenRecordset(QStringLiteral("Select * From %1  Where Name=?").arg(table), {name});
  if (!rs) goods::kJxcLog.Error(QStringLiteral("GetRsByName"), QString(), db->LastError());
  return rs;
}

QString GetValueByName(int id, const QString& table, const QString& field) {
  core::DbTool* db = AccountDb();
  if (!db || !validName(table)) return {};
  core::RecordsetPtr rs;
  // The assignment is also the unit's result: a null recordset fails the unit, and rs remains
  // readable after it.
  RunUnit(*db, [&] { return bool(rs = GetRsByID(id, db, table)); });
  if (!rs) goods::kJxcLog.Error(QStringLiteral("GetValueByName"), QString(), db->LastError());
  return fieldText(rs, field);
}

QString GetValueByNameEx(const QString& name, const QString& table, const QString& field) {
  core::DbTool* db = AccountDb();
  if (!db || !validName(table)) return {};
  core::RecordsetPtr rs;
  RunUnit(*db, [&] {
    rs = db->OpenRecordset(QStringLiteral("Select * From %1  Where Name=?").arg(table), {name});
    return bool(rs);
  });
  if (!rs) goods::kJxcLog.Error(QStringLiteral("GetValueByNameEx"), QString(), db->LastError());
  return fieldText(rs, field);
}

Decimal GetSumByObjID(const QString& table, int objID, const QString& field, const QString& condition,
                      const QVariantList& params) {
  core::DbTool* db = AccountDb();
  if (!db || !validName(table)) return {};
  QString c = condition.trimmed();
  // The first three letters are compared without regard to case: "Qty>0" becomes " and Qty>0",
  // while "And Qty>0" stays as it is and is kept apart by the space that ends the statement's
  // fixed part.
  if (!c.isEmpty() && !c.left(3).toLower().startsWith(QLatin1String("and"))) c = QStringLiteral(" and ") + c;
  // objID goes first because its mark precedes those of the condition.
  QVariantList all{objID};
  all << params;
  const auto s = SumOf(*db, QStringLiteral("Select Sum(%1) From %2 Where ObjID=? ").arg(field, table) + c, all);
  if (!s) goods::kJxcLog.Error(QStringLiteral("GetSumByObjID"), QString(), db->LastError());
  return s.value_or(Decimal());
}

std::optional<Decimal> GetSumBySQL(const QString& table, const QString& field, const QString& condition,
                                   const QVariantList& params) {
  core::DbTool* db = AccountDb();
  if (!db || !validName(table)) return std::nullopt;
  // The condition follows Where directly, so it must not be empty or begin with "and". A failure
  // is not logged here but handed on as nullopt.
  return SumOf(*db, QStringLiteral("Select Sum(%1) From %2 Where ").arg(field, table) + condition, params);
}

Decimal GetValueBySQL(core::DbTool& db, QString& sql, const QVariantList& params) {
  // Changes the caller's own string, so the caller sees the rewritten text afterwards. Every "#"
  // is replaced, wherever it stands in the statement.
  if (db.DbType() == 1) sql.replace(QLatin1Char('#'), QLatin1Char('\''));
  return SumOf(db, sql, params).value_or(Decimal());
}

bool GetRelOrderCaption(int orderType, QString& caption) {
  // The caption and the result are independent: some kinds set a caption and still return false,
  // so a caller must go by the result and not by whether the text changed.
  switch (OrderType(orderType)) {
    case OrderType::PurchaseOrder: caption = QStringLiteral("引用相关订单"); return false;
    case OrderType::SalesOrder:
    case OrderType::CustomerSale: caption = QStringLiteral("引用销售报价单"); return true;
    case OrderType::MaterialNeed:
    case OrderType::PurchaseNeed: caption = QStringLiteral("引用物资需求单"); return false;
    case OrderType::PastMaterialNeed: caption = QStringLiteral("引用以往物资需求单"); return false;
    case OrderType::PurchaseReceipt: caption = QStringLiteral("引用采购订单"); return true;
    case OrderType::PurchaseReturn:
    case OrderType::Payment:
    case OrderType::Application: caption = QStringLiteral("引用采购收货单"); return true;
    case OrderType::SalesDelivery: caption = QStringLiteral("引用销售订单"); return true;
    case OrderType::SalesReturn:
    case OrderType::Receipt: caption = QStringLiteral("引用销售出库单"); return true;
    case OrderType::Consignment: caption = QStringLiteral("引用代销单"); return true;
    // Offers the command but keeps the caption passed in.
    case OrderType::UsageIssue: return true;
    default: return false;
  }
}

void LoadOrderToControls(HeaderControls* controls, clsOrder* order) {
  // The flag gives the direction: true fills the controls from the header, false in
  // SaveControlsToOrder reads them back.
  if (controls && order) order->SerilaControl(true, controls);
}

bool SaveControlsToOrder(HeaderControls* controls, clsOrder* order) {
  if (!controls || !order) return false;
  return order->SerilaControl(false, controls);
}

QString GetTextFromRs(int gridType, const core::Recordset& rs, int mode) {
  // Type 0 returns quietly, whereas a type whose layout has no columns is logged below.
  if (gridType == 0) return {};
  grid::clsGridDispPtr disp = grid::mdlGridEx::CachedGridDisp(gridType);
  // Columns are read the first time a layout is used.
  if (disp && disp->Count() == 0) disp->CreatePage(gridType);
  // Tested again because CreatePage may have found no columns for this type.
  if (!disp || disp->Count() == 0) {
    goods::kJxcLog.Error(QStringLiteral("GetTextFromRs"), QString(), QStringLiteral("没有表格格式 %1").arg(gridType));
    return {};
  }
  if (rs.RecordCount() == 0 || rs.Eof()) return {};
  QString out;
  // Starts at item 1 and stops before Count(): a layout with a Count() of 5 gives items 1 to 4.
  for (int i = 1; i < disp->Count(); ++i) {
    const grid::clsGridColPtr c = disp->Item(i);
    if (!c || (c->Hidden && mode != 1)) continue;
    // GroupName is matched in any letter case, Age only as spelled here.
    if (c->Key.toLower() == QLatin1String("groupname") || c->Key == QLatin1String("Age")) continue;
    if (!rs.HasField(c->Key)) continue;
    QString value;
    if (c->DataType == 7) {
      const QDateTime d = rs.Date(c->Key);
      // A missing date gives an empty value, but the line with the caption is still written.
      value = d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    } else {
      value = rs.Text(c->Key);
    }
    out += c->Caption + QStringLiteral(": ") + value + QStringLiteral("\r\n");
  }
  return out;
}

QString GetDateInterval(const QString& word) {
  if (word == QStringLiteral("年")) return QStringLiteral("yyyy");
  if (word == QStringLiteral("月")) return QStringLiteral("m");
  if (word == QStringLiteral("日")) return QStringLiteral("d");
  if (word == QStringLiteral("小时")) return QStringLiteral("h");
  return {};
}

namespace {
Decimal baseOf(const params::KeyedList<params::clsUnit>& dict, const QString& name, QString& base) {
  // Entries are keyed with "K" before the name. A name without an entry counts as its own base
  // with factor 1, so the callers need no separate case for unknown names.
  if (const params::clsUnit* u = dict.Item(QStringLiteral("K") + name)) {
    base = u->BaseUnit;
    return u->dXS;
  }
  base = name;
  return Decimal(1);
}
}  // namespace

Decimal GetUnitRate(const QString& unit1, const QString& unit2) {
  QString b1, b2;
  const Decimal x1 = baseOf(params::mdlSystem::gUnitDict, unit1, b1);
  const Decimal x2 = baseOf(params::mdlSystem::gUnitDict, unit2, b2);
  // Two different names without entries have different bases and give 0, while the same unknown
  // name twice gives 1. The zero test keeps the division below defined.
  if (b1 != b2 || x2.isZero()) return {};
  // Both factors lead to the same base, so their quotient converts directly: a first unit of 12
  // base units and a second of 1 give 12; with 12 and 6 the result is 2.
  return x1 / x2;
}

Decimal GetBaseUnit(const QString& unit, QString& baseUnit) {
  return baseOf(params::mdlSystem::gUnitDict, unit, baseUnit);
}

Decimal GetBaseMoney(const QString& money, QString& baseMoney) {
  // The same lookup as for units on the currency dictionary, whose entries are of type clsUnit
  // too; dXS is then the rate.
  return baseOf(params::mdlSystem::gMoneyDict, money, baseMoney);
}

}  // namespace bills::mdlJxc
