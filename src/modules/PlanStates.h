#pragma once
// The states and dates of the maintenance (Equip_WXJH) and inspection
// (Equip_JYJH) plans: 0 ended, 1 valid, 2 overdue, 3 today, 4 tomorrow,
// 5 within 30 days, 6 later, 7 running hours exceeded. An ended plan stays
// ended. Only the two plan tables are accepted.

#include <optional>

#include <QDate>
#include <QString>

#include "core/Decimal.h"

namespace core {
class DbTool;
}

namespace modules {

// The state of a fixed-time plan due on `next`, seen on `today`.
int PlanDateState(const QDate& next, const QDate& today);
// Running hours of the asset since the last repair (Equip_WXJH) or
// inspection (Equip_JYJH); every hour when there was none.
std::optional<core::Decimal> GetHoursSinceLastExec(core::DbTool& db, const QString& table, qint64 assetId);
// Refreshes one plan's state.
bool UndateJHState(core::DbTool& db, const QString& table, qint64 planId);
// The plan was executed on `done`: a fixed-time plan's dates move on by its
// period from that date; the state is refreshed. One transaction.
bool UpdatJHAllByID(core::DbTool& db, const QString& table, const QDateTime& done, qint64 planId);
// The date-based states of every plan of the table that is not ended and
// has a next date (commands 1203, 1204). One transaction.
bool UpdateJHStateAll(core::DbTool& db, const QString& table);

}  // namespace modules
