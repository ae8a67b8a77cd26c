#pragma once
// Fee lines of receipt, payment and other fee bills, voucher lines, and the
// settled amount of a bill that fee lines settle. Each writer is one unit of
// work: a failure leaves the bill's stored lines as they were.

#include <optional>

#include <QString>

#include "bills/clsFee.h"
#include "goods/LineGrid.h"

namespace core {
class DbTool;
}

namespace bills::mdlJxc {

// Replaces the lines of the bill in `lineTable` by the grid's data rows: each
// column keyed with a column name of the table gives that column (numbers
// and dates by value: a number cell's value, never its shown text; a cell
// that is no date stores today), then FeeType, FeeName and RelOrderType of
// the row's clsFee, the bill code and a new ID. A row whose clsFee names a
// related bill recomputes that bill's settled amount. False (nothing
// changed) when a row holds no fee line or a write failed.
bool SaveFee(const QString& billCode, const goods::LineGrid& grid, int orderType, const QString& lineTable,
             QString* reason = nullptr);
// Replaces the lines of the bill by the one fee line (its BillCode and ID set).
bool AddFee(const QString& billCode, clsFee& fee, int orderType, const QString& lineTable);
// Replaces the lines of a voucher by the grid's data rows (no row data). A
// line's account code that the chart of accounts holds stores the chart's
// name with it (SubName), however the code came into the row.
bool SaveCWDetail(const QString& billCode, const goods::LineGrid& grid, int orderType, const QString& lineTable);
// The name of an account of the chart of accounts (CW_SubjectNew) by its
// code; none for a code the chart does not hold or when it cannot be read.
std::optional<QString> AccountName(core::DbTool& db, const QString& code);

// The received or paid amount (YSFMoney) of a related stock bill becomes the
// sum of BCSFMoney of the fee lines that name it (void lines left out from
// version 11 on). For receipts (81) with the setting AutoCalcCMtlAmount on,
// the related bill's lines take the remark as Remark and Memos. False when a
// statement failed (logged); on an account set too old for it `reason` says
// so (kOldDatabase), for the window to show.
bool UpdateRelOrderByFee(const QString& relBillCode, int orderType, int relOrderType, const QString& remark,
                         QString* reason = nullptr);
// The same for several related bills of one kind, all with the same remark:
// on a server one statement sums and stores them all.
bool UpdateRelOrdersByFee(const QStringList& relBillCodes, int orderType, int relOrderType, const QString& remark,
                          QString* reason = nullptr);

inline const QString kOldDatabase =
    QStringLiteral("系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！");

}  // namespace bills::mdlJxc
