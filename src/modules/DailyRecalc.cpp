#include "modules/DailyRecalc.h"

#include <QDate>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "params/ParmSet.h"
#include "platform/Clock.h"

namespace modules {

namespace {

const core::ModuleLog kRecalcLog(QStringLiteral("mdlSystem"));

QString TodayText() { return platform::Today().toString(QStringLiteral("yyyy-MM-dd")); }

// Runs `recalc` when due; the first call of an account set only stores
// today's date. An unreadable date counts as due.
RecalcResult RunWhenDue(core::DbTool& db, const QString& parm, bool force, bool (*recalc)(core::DbTool&)) {
  const QString stored = params::mdlSystem::GetParmFromDB(db, parm, QString());
  if (stored.isEmpty() && !force) {
    params::mdlSystem::SetParm(db, parm, TodayText());
    return RecalcResult::NotDue;
  }
  QDate last = QDate::fromString(stored.left(10), QStringLiteral("yyyy-MM-dd"));
  if (!last.isValid()) last = QDate::fromString(stored, QStringLiteral("yyyy/M/d"));
  if (!force && last.isValid() && last == platform::Today()) return RecalcResult::NotDue;
  if (!recalc(db)) return RecalcResult::Failed;
  return params::mdlSystem::SetParm(db, parm, TodayText()) ? RecalcResult::Ran : RecalcResult::Failed;
}

}  // namespace

bool RSAutoCalcAge(core::DbTool& db) {
  // Differences of calendar years, as the staff lists have always shown them.
  const int year = platform::Today().year();
  core::ScopedTransaction tx(db);
  if (tx.ok() &&
      db.Execute(QStringLiteral("Update RS_Employee Set WorkYears = ? - Year(RZDate) Where ZZState = '在职'"), {year}) &&
      db.Execute(QStringLiteral("Update RS_Employee Set Age = ? - Year(birthday)"), {year}) && tx.Commit())
    return true;
  return kRecalcLog.Fail(QStringLiteral("RSAutoCalcAge"), db.LastError());
}

bool HTZWAutoCalc(core::DbTool& db) {
  // Units let out by a running letting contract (kind 1) are 出租, those of a
  // running renting contract (kind -1) 承租; the rest go back to 未租.
  const QDateTime now = platform::Now();
  const QString running = QStringLiteral(
      "Update HT_ZWB Set ZLState = ? Where Code In (Select zlcode From v_htzlb Where begindate < ? And enddate > ? "
      "And htsftype = ?)");
  core::ScopedTransaction tx(db);
  if (tx.ok() &&
      db.Execute(QStringLiteral("Update HT_ZWB Set ZLState = '未租' Where ZLState = '出租' Or ZLState = '承租'")) &&
      db.Execute(running, {QStringLiteral("承租"), now, now, -1}) &&
      db.Execute(running, {QStringLiteral("出租"), now, now, 1}) && tx.Commit())
    return true;
  return kRecalcLog.Fail(QStringLiteral("HTZWAutoCalc"), db.LastError());
}

RecalcResult RunDailyRecalc(core::DbTool& db, const QString& table, bool force) {
  const QString t = table.toLower();
  if (t == QStringLiteral("rs_employee")) return RunWhenDue(db, QStringLiteral("RSAutoCalcAge"), force, &RSAutoCalcAge);
  if (t == QStringLiteral("ht_zwb")) return RunWhenDue(db, QStringLiteral("HT_ZWBCalc"), force, &HTZWAutoCalc);
  return RecalcResult::NotDue;
}

}  // namespace modules
