#pragma once
// The data of a printed bill: the header query, the line query and the named
// report parameters (partner, company and assembly data). Room, table and
// hand-card bills of the front desk print from the guest-bill table or the
// deposits, with the window's current amounts as constants of the query.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "bills/clsOrder.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"

namespace bills {

// The room-record values a printed front-desk bill shows (the rooms module
// fills it from its room record).
struct PrintRoom {
  QString Code;
  QString BillCode;
  int FlagF = 0;  // 3: a settled bill or one reopened from the bill manager
  QDateTime BeginDate;
  core::Decimal GZMoney, YJMoney, BKZFMoney, DJQMoney, TotalSumHK, TotalPrice, YHMoney, SSMoney, ZLMoney;
  QString ChildCodeList;  // the tiles attached to the room
};

// What the bill window hands to the print queries.
struct PrintRequest {
  int command = 0;  // consumption mode: 1164 add consumption, 1165 deposit, 1166 checkout
  bool saved = false;
  bool roomBill = false;
  PrintRoom room;       // the window's working copy
  PrintRoom boardRoom;  // the record the window was opened with
  QStringList lineCodes;  // the Code cells of the line grid
  QStringList billCodes;  // the BillCode cells of the list grid (at checkout one per bill settled)
  const clsOrder* order = nullptr;
  QString headerTable;
  int orderType = 0;
  QString lineTable;
  int mergeSameCodes = 0;
  int onlyNewLines = 0;
  int byGroup = 0;
};

// A query with its bound values.
struct PrintQuery {
  QString sql;
  QVariantList params;
};

namespace mdlJxc {

PrintQuery GetPrintSQLText(const PrintRequest& request);
// The header recordset; null when it cannot be opened.
core::RecordsetPtr GetPrintSQL(const PrintRequest& request);
PrintQuery GetPrintPropSQL(const PrintRequest& request);
// Replaces `parms` by the report parameters of the bill: "v_" + the vendor
// row's fields, "c_" + the customer's, "l_" + each company-information code,
// and for assembly bills (58) "zz_" + the main line's fields and "zz_zzcxtype".
void BuildRptParm(QHash<QString, QString>& parms, const clsOrder& order, int orderType, const QString& lineTable);

}  // namespace mdlJxc
}  // namespace bills
