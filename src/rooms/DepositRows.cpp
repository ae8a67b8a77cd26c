#include "rooms/DepositRows.h"

#include "bills/OrderTypes.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "dictionaries/mdlIndex.h"
#include "params/OrderCode.h"
#include "rooms/mdlHotelOps.h"

namespace rooms::mdlHotel {

bool AddDepositRow(core::DbTool& db, const DepositRow& row) {
  bills::OrderListInfo kind;
  bills::mdlJxc::InitOrderInfo(GetOrderTypeByCmd(int(bills::DeskCommand::Deposit), row.guestRoom ? 1 : 0), kind);
  QString date = row.date.toString(QStringLiteral("yyyy-MM-dd"));
  const QString code = params::mdlSystem::GetOrderCodeEx(db, 0, QStringLiteral("Hotel_YJGL"), QStringLiteral("BillCode"),
                                                         kind.PreCode, kind.Format, date, QStringLiteral("BillDate"));
  const qint32 id = dictionaries::mdlIndex::GetNextID(&db, QStringLiteral("Hotel_YJGL"));
  if (code.isEmpty() || id == 0) return false;
  return db.Execute(QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, Code, Name, BillDate, BillMan, "
                                   "TotalPrice, SKMode, Remark, OutDepartMent, CustomerCode) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, code, row.bill, row.code, row.name, row.date, row.man, QVariant::fromValue(row.amount), row.mode,
                     row.remark, row.dept.isNull() ? QStringLiteral("") : row.dept,
                     row.customer.isNull() ? QStringLiteral("") : row.customer});
}

std::optional<core::Decimal> DepositRowsOf(core::DbTool& db, const QString& bill) {
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Sum(TotalPrice) From Hotel_YJGL Where RelBillCode=?"), {bill});
  if (!rs) return std::nullopt;
  return rs->Eof() ? core::Decimal() : core::Decimal::FromVariant(rs->Field(0));
}

}  // namespace rooms::mdlHotel
