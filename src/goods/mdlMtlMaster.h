#pragma once
// Goods master rows from goods lines, keyed by the goods code: the row with
// the line's Code is rewritten, or a new row is added with the next ID (which
// the line then carries).

#include <QString>

#include "goods/clsMtl.h"

namespace goods::mdlMtl {

// Pub_CJB with every column the line's storage knows. An existing row keeps
// its ID. False (logged) when the row could not be written.
bool AddEditMtl(clsMtl& line);
// The fifteen goods columns (CustomerID, Code, Name, ProductArea, XHType,
// GroupID, Unit, BuyPrice, SalePrice, CostPrice, JF, UpAmount, DefaultCK,
// Remark, AgioFlag) of a goods table the caller names; a column the table
// lacks is skipped. False (logged) when the row could not be written.
bool AddEditRsMtl(clsMtl& line, const QString& table);

}  // namespace goods::mdlMtl
