#pragma once
// The shift handover without its window: the money of the shift that ends
// (carried over, cash deposits, settlements, total), the rule that keeps the
// part handed to finance and the part carried on complementary, and the
// handover itself: one row of Hotel_JBGL and the switch to the successor.

#include <optional>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace frontdesk {

// The shift that ends now.
struct ShiftFigures {
  QDateTime begin;  // the previous handover's BillDate, or 1900-01-01
  QDateTime end;    // now, read once: the handover row's BillDate
  bool hasPrevious = false;
  core::Decimal carried;      // box 0: JJMoney of the previous handover
  core::Decimal deposits;     // box 1: cash deposits
  core::Decimal settlements;  // box 2: cash and on-account settlements plus box 1
  core::Decimal signFor;      // sign-for money of the settlements
  core::Decimal total() const { return carried + settlements; }  // box 3
};

// The figures of the department's shift (every department when `dept` is
// empty) from its previous handover up to `now`. A shift starts just after
// the previous one ended, so nothing counts in both. Nullopt when a query
// failed (logged).
std::optional<ShiftFigures> LoadShift(core::DbTool& db, const QString& dept, const QDateTime& now);

// "当班时间：<begin>至<end>当班操作员<user>", and the department on a line
// of its own when one is set.
QString ShiftCaption(const ShiftFigures& shift, const QString& userName, const QString& dept);

// The value of a money box: its leading number, 0 for an empty or other text.
core::Decimal BoxValue(const QString& text);
// The box carried to the next shift after the finance box or the extra box
// changed, and the finance box after the carried box changed.
core::Decimal CarriedOn(const core::Decimal& total, const core::Decimal& toFinance, const core::Decimal& extra);
core::Decimal ToFinance(const core::Decimal& total, const core::Decimal& carriedOn, const core::Decimal& extra);

// What the operator typed and split.
struct HandoverEntry {
  QString successor;  // the name as typed
  QString password;
  core::Decimal toFinance;  // box 4
  core::Decimal carriedOn;  // box 6
};

enum class HandoverResult { Done, SamePerson, BadUser, Refused, Failed };

// Hands the shift over: the successor must be another user, found by the
// trimmed name, whose password matches (otherwise the message of the check
// is shown and nothing is written) and whom the login would admit (Refused,
// with the login's message, in a locked set for one without the lock right). The handover row and both marks of the
// login record are written in one transaction; only after the commit does
// the program's user become the successor (his id, name and rights) and
// the login window propose him next time.
HandoverResult SaveHandover(params::AccountSession& session, const ShiftFigures& shift, const QString& dept,
                            const HandoverEntry& entry);

// The newest handover row of the department (every department when empty):
// the sheet prints it. 0 when there is none or the query failed.
qint64 LastHandoverID(core::DbTool& db, const QString& dept);

// The handover sheet's template: 酒店管理/交班管理.tab in the report folder.
QString HandoverSheetPath();
// Previews (or, with `design`, opens for design) the handover sheet filled
// with handover row `id` as its detail. A missing template is told
// ("报表文件[…]不存在，请在样式设计中选择相应的报表文件！") and nothing opens:
// false. False also when the row cannot be read (logged).
bool PrintHandoverSheet(core::DbTool& db, qint64 id, bool design);

}  // namespace frontdesk
