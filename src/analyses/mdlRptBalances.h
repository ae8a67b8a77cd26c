#pragma once
// Balances of a period: the bank and cash accounts (opening, received, paid
// out, closing) and the open amounts of customers or vendors (opening,
// billed, settled, closing). Each is one grouped query with conditional
// sums; the dates and the condition's values are bound.

#include <QDateTime>

#include "analyses/mdlRptStock.h"
#include "fields/SearchCondition.h"

namespace analyses::mdlRpt {

// Every account of Pub_Bank in its order, with AccountName, BankAccount,
// QCMoney (before the begin), BQMoneyIn, BQMoneyOut (within the period,
// both bounds included) and QMMoney (up to the end), from v_sfbUnion.
// Movements of names that are no account appear nowhere.
AnlyResult AnlyBankIO(core::DbTool& db, const QDateTime& begin, const QDateTime& end);

// One row per partner with amounts up to the end: Customer (direction 1) or
// Vender (-1), QCMoney, BQMoney (billed in the period), BQSFMoney (settled
// in the period) and QMMoney, from v_ysfb, signs kept, so that QCMoney +
// BQMoney - BQSFMoney = QMMoney. `cond` filters the rows by the result's
// columns (the partner); an empty partner is never counted.
AnlyResult AnlyYSF(core::DbTool& db, int direction, const QDateTime& begin, const QDateTime& end,
                   const fields::SqlCondition& cond);

}  // namespace analyses::mdlRpt
