#pragma once
// The set-based statements behind charging, shared by the charging of one
// bill and the periodic recharge of every running bill. A scope is a
// condition on a BillCode column ("BillCode = ?" or "BillCode In (...)") with
// its values; each step runs one statement for all the lines of its scope,
// except rate-list lines, whose breakdown is computed line by line.

#include <QString>
#include <QVariantList>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace rooms::charging {

struct Scope {
  QString where;
  QVariantList params;
};

// One bill.
Scope OneBill(const QString& billCode);
// Every bill still in use that has a running room-charge line.
Scope RunningRoomBills();

// The result of a step: false with the failing statement and its reason.
struct Step {
  bool ok = true;
  QString sql;
  QString error;
};

Step RechargeRoomLines(core::DbTool& db, const Scope& scope);
Step RechargeServiceLines(core::DbTool& db, const Scope& scope);
Step WriteTotals(core::DbTool& db, const Scope& scope);

// Running hourly room-charge lines past the switching limits (chkJF1 with
// txtJF5 hours, chkJF2 with the clock time txtJF6 plus the grace txtJF3) turn
// into day lines: the bill's HourJF and the line's own, with the bill's day
// price when it has one. Nothing when neither switch is on.
Step SwitchHourlyToDay(core::DbTool& db);

// The number value of a charging parameter txtJF<index> (0 for none).
core::Decimal JFValue(int index);

}  // namespace rooms::charging
