#pragma once
// The settled amount of stock bills that fee lines reference. Each fee line
// of a receipt (kind 81) or payment (kind 71) names a referenced bill
// (RelBillCode) and the amount settled by it (BCSFMoney); the stock bill's
// YSFMoney (JXC_IOCK, kinds 21 to 59) is the sum over every counting fee line
// that references it. A receipt may also copy its remark onto the referenced
// bill's lines (setting AutoCalcCMtlAmount).
//
// Callers run UpdateRelOrderByFee inside the transaction of their save, once
// per fee line that names a referenced bill; a false result means the save
// must not be committed. The account-set check belongs to the opening of an
// account set, so that an old database is reported before any bill is saved.

#include <functional>

#include <QString>

namespace core {
class DbTool;
}

namespace fields::mdlJxc {

// The line table of a bill kind (the bills module installs its map; until
// then the classic one serves: JXC_OrderCJB below 20, JXC_IOCKCJB 21 to 59,
// JXC_SQDetail 101, SC_JGDetail 4702, SC_FYDetail 4703, SC_YSDetail 4704,
// CW_CertDetail 5101, JXC_SFDetail every other kind above 60; "" otherwise).
using LineTableMap = std::function<QString(int orderType)>;
void SetLineTableMap(LineTableMap map);
QString GetTableProp(int orderType);

// Recomputes the settled amount of one referenced bill and, for receipts
// with AutoCalcCMtlAmount on, writes the remark into its lines (a column
// the line table lacks is passed over). False, with an error-log line
// (module "mdlJXC", procedure "UpdateRelOrderByFee"), when the sum or the
// settled-amount update failed; nothing is shown and the program goes on.
bool UpdateRelOrderByFee(const QString& relBillCode, int feeOrderType, int relOrderType, const QString& remark);
bool UpdateRelOrderByFee(core::DbTool& db, const QString& relBillCode, int feeOrderType, int relOrderType,
                         const QString& remark);

// At account-set opening: true when the account set has the columns the
// settled amounts need (JXC_IOCK.YSFMoney, JXC_SFDetail.RelBillCode and
// BCSFMoney, and EditFlag from database version 11 on). Otherwise warns
// "系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！"
// and returns false. A table the account set lacks is not checked.
bool CheckRelOrderColumns(core::DbTool& db);

}  // namespace fields::mdlJxc
