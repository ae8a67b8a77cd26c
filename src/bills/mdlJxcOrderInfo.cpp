/*
 * Maps an order type to its tables, reads a kind's settings from the system database and loads a
 * stored header from the account database. Settings go into a struct the caller has filled
 * beforehand, and the reading may stop partway, so callers must be ready to find their own
 * defaults in it.
 */
#include "bills/mdlJxcOrderInfo.h"

#include "bills/BillsContext.h"
#include "core/db/DbValue.h"
#include "core/db/Recordset.h"
#include "goods/GoodsLogs.h"
#include "params/BillTables.h"
#include "params/NumberText.h"

namespace bills::mdlJxc {

QString GetTableName(int orderType) { return params::BillHeaderTable(orderType); }
QString GetTableProp(int orderType) { return params::BillLineTable(orderType); }

void InitOrderInfo(int id, OrderListInfo& info) {
  if (core::DbTool* sys = SystemDb()) InitOrderInfo(*sys, id, info);
  else goods::kJxcLog.Error(QStringLiteral("InitOrderInfo"), QString(), QStringLiteral("没有打开系统数据库"));
}

void InitOrderInfo(core::DbTool& sysDb, int id, OrderListInfo& info) {
  core::RecordsetPtr rs = sysDb.OpenRecordset(QStringLiteral("Select * From OrderList Where ID =?"), {id});
  if (!rs) {
    goods::kJxcLog.Error(QStringLiteral("InitOrderInfo"), QString(), sysDb.LastError());
    return;
  }
  if (rs->Eof()) return;
  // Whole numbers that must be there: an empty one ends the reading.
  auto whole = [&](const char* column, int& out) {
    // A column the table lacks is no error: the caller's value stays and the reading goes on.
    if (!rs->HasField(QLatin1String(column))) return true;
    bool ok = false;
    // Spaces around the number are accepted, so " 12 " gives 12, while an empty text or "1.5"
    // fails and leaves the field as it was.
    const int v = core::dbvalue::ToText(rs->Field(QLatin1String(column))).trimmed().toInt(&ok);
    if (!ok) {
      goods::kJxcLog.Error(QStringLiteral("InitOrderInfo"), QString(), QStringLiteral("%1 不是数字").arg(QLatin1String(column)));
      return false;
    }
    out = v;
    return true;
  };
  auto text = [&](const char* column, QString& out) {
    if (rs->HasField(QLatin1String(column))) out = rs->Text(QLatin1String(column));
  };
  // The order of these reads decides what survives a bad value: if SoftID is not a number,
  // ChildGridType and Caption are already set, but InOutType, PreCode, Format and the rest keep
  // the caller's values.
  if (!whole("ChildGridType", info.ChildGridType)) return;
  text("Caption", info.Caption);
  if (!whole("SoftID", info.SoftID)) return;
  if (!whole("InOutType", info.InOutType)) return;
  // Converted without the check above, so this column cannot end the reading.
  if (rs->HasField(QStringLiteral("RelGridType")))
    info.RelGridType = int(params::WholeNumber(rs->Text(QStringLiteral("RelGridType"))));
  text("PreCode", info.PreCode);
  text("RptFileName", info.RptFileName);
  text("ParentPath", info.ParentPath);
  text("Format", info.Format);
}

bool GetOrderInfo(clsOrder& order, int orderType, core::RecordsetPtr* out) {
  core::DbTool* db = AccountDb();
  const QString table = GetTableName(orderType);
  if (!db || table.isEmpty()) {
    goods::kJxcLog.Error(QStringLiteral("GetOrderInfo"), QString(), QStringLiteral("单据类型 %1 没有主表").arg(orderType));
    return false;
  }
  core::RecordsetPtr rs = db->OpenRecordset(
      QStringLiteral("Select * From %1 where OrderType =? And Code =?").arg(core::DbTool::QuoteIdentifier(table)),
      {orderType, order.Code});
  // Handed over before the checks, so the caller also receives a null or empty recordset when the
  // load fails; without a header table it is left untouched.
  if (out) *out = rs;
  if (!rs) {
    goods::kJxcLog.Error(QStringLiteral("GetOrderInfo"), QString(), db->LastError());
    return false;
  }
  // A missing bill is an ordinary answer and is not logged; the order keeps its fields.
  if (rs->Eof()) return false;
  order.Serial(true, *rs);
  return true;
}

}  // namespace bills::mdlJxc
