#pragma once
// Prepayment bills: auditing a purchase order (1) or a sales order (2) with
// an amount paid or received in advance (YUSFK) turns that amount into a
// payment bill (71) or a receipt bill (81) with one fee line settling it
// against the order. The prepayment bill names the order in OldCode and
// RelBillCode, so it is found again: a later audit replaces a prepayment
// bill that is not yet audited or executed and builds none beside one that
// is; fee lines of other bills that settle the order are never touched.

#include <QDate>

#include "bills/clsOrder.h"

namespace bills::mdlJxc {

// True when the payment or receipt bill was added (one unit of work with its
// fee line and the partner totals). False for any other order type, when an
// earlier prepayment of the order is audited or executed, or when writing
// failed (nothing stored). The code is drawn for `codeDate` (the bill
// window's date picker); the new bill keeps the order's bill date.
// `blockedByEarlier` (when given) says whether an audited or executed
// earlier prepayment was the reason none was built.
bool BuildPrepayOrder(const clsOrder& order, const QDate& codeDate, bool* blockedByEarlier = nullptr);

}  // namespace bills::mdlJxc
