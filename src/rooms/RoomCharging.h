#pragma once
// The set-based statements behind charging, shared by the charging of one
// bill and the periodic recharge of every running bill. A scope is a
// condition on a BillCode column ("BillCode = ?" or "BillCode In (...)") with
// its values. A step reads the running lines of its scope once, applies the
// rule to each, and writes lines that take the same values with one
// statement, so a pass over hundreds of bills is a handful of statements.

#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/Progress.h"

namespace core {
class DbTool;
class Recordset;
}
namespace params {
class AccountSession;
struct ChargingRules;
}

namespace rooms::charging {

// The open account set being charged (its connection, charging rules and
// rate lists) and the rules alone.
using Session = params::AccountSession;
using Rules = params::ChargingRules;

struct Scope {
  QString where;
  QVariantList params;
  QStringList bills;  // the bills in scope, each by its code
};

// Shows the charging caption while a recharge runs and clears it however
// the recharge ends.
struct ProgressCaption : core::Progress::Scope {
  ProgressCaption() : Scope(QStringLiteral("正在更新房间费")) {}
};

// One bill.
Scope OneBill(const QString& billCode);
// The bills named, each by its code (a scope of none when none is named).
Scope Bills(const QStringList& billCodes);
// Every bill still in use that has a running room-charge line; a scope of
// none (and the reason) when they cannot be read.
Scope RunningRoomBills(core::DbTool& db, QString* error = nullptr);
// The scope without the bills named.
Scope Without(const Scope& scope, const QStringList& billCodes);

// Bills that could not be charged, by code, each with the reason.
using Skipped = QMap<QString, QString>;

// The result of a step: false with the failing statement and its reason.
struct Step {
  bool ok = true;
  QString sql;
  QString error;
  Skipped skipped;
};

// The running room lines, the running service lines, the bills' totals. A
// line that cannot be charged (its start unreadable, its rate list unknown
// even after the rate lists were read again) fails the room or service step,
// which then writes nothing.
Step RechargeRoomLines(Session& session, const Scope& scope);
Step RechargeServiceLines(Session& session, const Scope& scope);
Step WriteTotals(core::DbTool& db, const Scope& scope);
// The three steps over many bills, each bill charged or left alone as a
// whole: a bill with a line that cannot be charged keeps its lines and
// totals and is named in `skipped`; the others are charged. False only when
// a statement failed. The running lines are read in one statement.
// `atCommit`: inside the caller's transaction the writes go to the server
// with its commit (see DbTool::ExecuteAtCommit; the caller reads neither the
// lines' charges nor the totals back before it).
Step RechargeBills(Session& session, const Scope& scope, bool atCommit = false);
// RechargeBills in two halves, so that its read can go to the server with
// other statements: the read of the scope's running lines, then the
// charging of the rows it read (`running`).
core::DbTool::Together RunningLinesRead(const Scope& scope);
Step RechargeRows(Session& session, const Scope& scope, core::Recordset& running, bool atCommit = false);

// A bill's totals as stored in Hotel_BKKD (null: not set).
struct StoredTotals {
  std::optional<core::Decimal> price, listPrice;  // TotalPrice, TotalSumHK
};
// RechargeBills on lines already read: `lines` holds every line of the
// scope's bills (every column of Hotel_XFMX), `totals` the bills' totals as
// stored. Only when charging them now changes a running line or a bill's
// totals is anything written, the lines and the totals in one transaction
// that goes to the server with its commit; `wrote` tells whether it was.
// The same lines, bills left alone and reasons as RechargeBills. When it
// writes, `after` (when given) goes in the commit's exchange, after it.
// `charged` (when given) receives, once written, what each line it wrote
// holds now (by its ID): the same values a read after the commit would
// give, so the window need not read the lines again.
struct LineCharge {
  std::optional<core::Decimal> amount, sumP, price, originPrice, cjPrice;
  std::optional<QString> remark;
};
Step RechargeRead(Session& session, const Scope& scope, core::Recordset& lines,
                  const QHash<QString, StoredTotals>& totals, bool& wrote,
                  std::vector<core::DbTool::Together>* after = nullptr, QHash<qint64, LineCharge>* charged = nullptr);

// Running hourly room-charge lines past the switching limits (chkJF1 with
// txtJF5 hours, chkJF2 with the clock time txtJF6 plus the grace txtJF3) turn
// into day lines: the bill's HourJF and the line's own, with the bill's day
// price when it has one. Nothing when neither switch is on.
Step SwitchHourlyToDay(Session& session);

// The rules, from a line's start to now. Days of a day line (day-change,
// half-day and full-day times with grace, chkJF0 and chkJF3); billable hours
// (whole hours, a rest beyond txtJF7 minutes one more, at least 1); service
// units of HourMinutes (60 when unset) after txtJF7 minutes of grace, txtJF4
// when none.
core::Decimal DayCount(const Rules& rules, const QDateTime& start, const QDateTime& now);
core::Decimal HourCount(const Rules& rules, const QDateTime& start, const QDateTime& now);
core::Decimal ServiceUnits(const Rules& rules, const QDateTime& start, const QDateTime& now);

}  // namespace rooms::charging
