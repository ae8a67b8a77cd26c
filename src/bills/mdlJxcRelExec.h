#pragma once
// Execution tracking of related bills: how far a bill has been carried out
// by the bills that took over its lines (AmountExec of its lines, YTMoney,
// FlagF, the delivery date of purchase-order lines, the amounts of production
// bills), recomputed from the referencing lines stored at the time. Void
// lines never count. Each procedure is one unit of work and answers false
// (logged, nothing changed) when a statement failed.

#include <vector>

#include <QString>

#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "goods/clsMtl.h"

namespace bills::mdlJxc {

// Recomputes the related bill `relBillCode` (order type relOrderType) from
// the lines of the referencing bill type `orderType`; `order` is the
// referencing bill (read for 4702, 4704 and the returns).
bool UpdateRelOrderExec(const QString& relBillCode, int orderType, int relOrderType, const clsOrder* order);
// The one related line of a line: its AmountExec = |Sum(Amount*IOType)| of
// the lines of the order's line table that reference it.
bool UpdateRelOrderByMtl(const clsOrder& order, const goods::clsMtl& line);
// FlagF of a related order or stock bill: 1 when no line is left open.
bool UpdateRelOrderFlag(const QString& relBillCode, int relOrderType, int orderType);
// Every bill the lines reference (each once, from its first line): its
// execution by the referencing lines of the order's line table, then FlagF.
bool UpdateRelOrders(const clsOrder& order, const std::vector<goods::MtlPtr>& lines);
// After a bill was deleted or voided: brings every bill its lines referenced
// back in line (goods lines of 31, 41, 51 line by line; returns 33 and 42 as
// a whole, with the orders behind the returned bill; fee lines of 71, 81).
bool UpdateRelOrderInfo(const clsOrder& order, const std::vector<goods::MtlPtr>& lines,
                        const std::vector<FeePtr>& fees);

}  // namespace bills::mdlJxc
