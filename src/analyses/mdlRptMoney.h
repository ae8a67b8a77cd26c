#pragma once
// Money of partners: the in / out amounts of a report query converted into
// base money types, and the ageing of the open amounts of sales or purchase
// bills.

#include <functional>

#include <QDate>

#include "analyses/ResultTable.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"

namespace analyses::mdlRpt {

// The rate of a money type to its base money type, and that base type.
using MoneyRate = std::function<core::Decimal(const QString& moneyType, QString& baseMoney)>;
// The currency list of the account set (Sys_MoneyTran).
MoneyRate CurrencyListRate();

// Every row of the report's query (MoneyType, CorpCode, Vender or Customer,
// SumAmount, SumHK, SumCessP, SumPrice) converted by the rate of its money
// type, then summed per code, base money type and partner: CorpCode,
// MoneyType, Vender (direction 1) or Customer (any other), SumAmountEx,
// SumHKEx, SumCessPEx, SumPriceEx. An empty amount counts 0.
ResultTable AnlyIOMoneyType(int direction, core::Recordset& rows, const MoneyRate& rate);

// The age column (1..9) of a bill that many days past its due date: under
// 31 days (not yet due included) 1, 31-39 2, 40 3, 41-90 4, 91-180 5,
// 181-270 6, 271-365 7, 366-731 8, 732 and more 9.
int AgeColumn(qint64 daysOverdue);

// Open amounts (TotalPrice - YSFMoney) of the sales bills (direction 1,
// order type 41, by Customer) or purchase bills (-1, order type 31, by
// Vender) summed per partner into Days1..Days9 by days past the due date
// (BillDate + SFKTimeLimit days) on `today`. Voided bills are left out; a
// bill without a partner counts in the row of the empty partner.
ResultTable AnlySFB(core::DbTool& db, int direction, const QDate& today, QString* error = nullptr);

}  // namespace analyses::mdlRpt
