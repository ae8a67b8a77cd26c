#pragma once
// Stored values that age with the calendar, recomputed at most once a day
// (the date of the last run is a system parameter): the staff's age and
// working years (RS_Employee) and the lease state of the rental units
// (HT_ZWB). The list windows call RunDailyRecalc when they load and for
// their recalculation command (forced).

#include <QString>

namespace core {
class DbTool;
}

namespace modules {

inline const QString kRecalcDone = QStringLiteral(
    "重算成功，请重新加载！\n注意：系统会每天自动计算一次，所以不必每次点击这个自动重算按钮！");

enum class RecalcResult {
  NotDue,    // not this table, or already run today (or the first call: date stored only)
  Ran,       // recalculated and committed, today's date stored
  Failed     // nothing written, the date left as it was
};

// The list's table name (any case); force runs it whatever the date. The
// caller shows kRecalcDone after a forced call that did not fail.
RecalcResult RunDailyRecalc(core::DbTool& db, const QString& table, bool force);

// The recalculations themselves, each one transaction; false when rolled back.
bool RSAutoCalcAge(core::DbTool& db);
bool HTZWAutoCalc(core::DbTool& db);

}  // namespace modules
