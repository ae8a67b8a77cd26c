#pragma once
// Order types and bill tables: the header and line table of a bill kind, the
// kind's OrderList row, and loading one stored header by order type and code.

#include <QString>

#include "bills/clsOrder.h"
#include "core/db/DbTool.h"

namespace bills {

// The values of a bill kind's OrderList row that the bill machinery reads.
struct OrderListInfo {
  int ChildGridType = 0;
  QString Caption;
  int SoftID = 0;
  int InOutType = 0;
  QString PreCode;
  QString Format;
  int RelGridType = 0;
  QString ParentPath;
  QString RptFileName;
};

namespace mdlJxc {

// The header / line table of an ordinary bill kind (params::BillHeaderTable /
// BillLineTable: one map serves the numbering and the postings). The
// front-desk kinds have these too; the front desk itself takes its tables
// from the kind's OrderList row.
QString GetTableName(int orderType);
QString GetTableProp(int orderType);

// Reads the OrderList row `id` of the system database into `info`. A value
// that is not read keeps what the caller put there; no row changes nothing.
// ChildGridType, SoftID and InOutType must be whole numbers: an empty one is
// logged and ends the reading there.
void InitOrderInfo(int id, OrderListInfo& info);
void InitOrderInfo(core::DbTool& sysDb, int id, OrderListInfo& info);

// Loads the header of the bill with order.Code and `orderType` into `order`.
// True when it exists; `rs` (optional) receives the recordset.
bool GetOrderInfo(clsOrder& order, int orderType, core::RecordsetPtr* rs = nullptr);

}  // namespace mdlJxc
}  // namespace bills
