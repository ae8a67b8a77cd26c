#pragma once
// Whether an account set can keep the settled amount of stock bills: each fee
// line of a receipt or payment names a referenced bill (RelBillCode) and the
// amount it settles (BCSFMoney); the stock bill's YSFMoney (JXC_IOCK) is the
// sum over the counting fee lines (EditFlag > -1 from database version 11
// on). The sum itself is kept by bills::mdlJxc::UpdateRelOrderByFee, inside
// the save of the fee bill.
//
// The main window runs the check when it opens an account set, so that an
// old database is reported there, before any bill is saved against it,
// rather than half-way through a save.

#include <QString>

namespace core {
class DbTool;
}

namespace fields::mdlJxc {

// The columns the settled amounts need and the account set lacks, as
// "Table.Column" in a comma-separated text; "" when nothing is missing. A
// table the account set does not have at all is not checked.
QString MissingRelOrderColumns(core::DbTool& db);

// At account-set opening: true when nothing is missing; otherwise warns
// "系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！",
// writes the missing columns to the error log and returns false. The caller
// decides what to do (the program goes on either way).
bool CheckRelOrderColumns(core::DbTool& db);

}  // namespace fields::mdlJxc
