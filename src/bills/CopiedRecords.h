#pragma once
// Records copied from another account set (a list's 导入主表信息) come with
// the running totals they had there but without the rows behind them: a
// vendor's bills, a customer's, a member's card payments stay with that
// set. Every kind that keeps running totals (bills::KindInfo::keepsTotals)
// gets an opening row holding what its copied rows do not, so that the
// totals the next bill or re-code recomputes are what he had:
//
// - a member: an opening top-up (mdlJxc::OpenCopiedMembers);
// - a vendor or customer: an opening bill of his kind (a purchase receipt or
//   a sales delivery without lines, "期初-" and its ID) of what he is owed
//   or owes, which the payables or receivables list then offers to settle.

#include <QList>

#include "bills/Namings.h"

class QDateTime;

namespace core {
class DbTool;
}

namespace bills {

// Inside the caller's transaction; false (nothing kept) when a step failed.
// A kind that keeps no totals needs nothing (true).
bool OpenCopiedRecords(core::DbTool& db, RecordKind kind, const QList<qint64>& ids, const QDateTime& when,
                       const QString& user);

}  // namespace bills
