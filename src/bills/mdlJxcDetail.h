#pragma once
// The detail grid of a bill: its anti-counterfeit codes (JXC_IOCKCJBAnti,
// columns BillCode, CLCode, BarCode, AntiCode, Amount) and its approval
// steps (OA_AuthStep; columns BillCode, AuthMan, AuthTime, AuthCont,
// AuthResult).

#include "bills/clsOrder.h"
#include "goods/LineGrid.h"

namespace bills::mdlJxc {

// Replaces the stored codes of the bill by the grid's rows (one unit of work:
// a failure keeps the stored codes). The stored BillCode is the bill's code.
bool SaveDetail(const goods::LineGrid& grid, const clsOrder& order);
// The stored codes into the grid (cut back to its fixed rows first).
bool LoadDetail(goods::LineGrid& grid, const clsOrder& order);
// The bill's approval steps of record type `dbid` in step order.
bool LoadOrderAuth(goods::LineGrid& grid, int dbid, const clsOrder& order);

}  // namespace bills::mdlJxc
