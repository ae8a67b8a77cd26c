/*
 * Keeps the state code and next date of plans in two tables up to date. UpdatJHAllByID moves a
 * plan's dates after an execution and then calls UndateJHState, which derives the state from the
 * next date through PlanDateState or from running hours through GetHoursSinceLastExec.
 * UpdateJHStateAll does the date part for a whole table in SQL, with the same limits as
 * PlanDateState, so the two must change together. The functions that write pass the table name
 * through PlanTable first, and a stored state 0 is never overwritten.
 */
#include "modules/PlanStates.h"

#include <cmath>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "platform/Clock.h"

namespace modules {

namespace {

const core::ModuleLog kPlanLog(QStringLiteral("mdlRpt"));

// Table names are spliced into the SQL because a placeholder can't stand for one; returning one of
// two fixed spellings keeps the caller's text out of the statement.
std::optional<QString> PlanTable(const QString& table) {
  const QString t = table.toLower();
  if (t == QStringLiteral("equip_wxjh")) return QStringLiteral("Equip_WXJH");
  if (t == QStringLiteral("equip_jyjh")) return QStringLiteral("Equip_JYJH");
  return std::nullopt;
}

// More periods than any calendar holds, of any unit.
constexpr double kMaxPeriods = 3'000'000.0;

// The date `n` periods of `unit` after `from`; invalid for an unknown unit.
QDateTime AddPeriods(const QDateTime& from, int n, const QString& unit) {
  if (unit == QStringLiteral("年")) return from.addYears(n);
  // Qt shortens the day where the target month is too short: 31 January plus one 月 is the last day
  // of February.
  if (unit == QStringLiteral("月")) return from.addMonths(n);
  if (unit == QStringLiteral("日")) return from.addDays(n);
  // Widened first: 3,000,000 periods times 3600 would be 10.8 billion seconds, beyond a 32-bit
  // int.
  if (unit == QStringLiteral("小时")) return from.addSecs(qint64(n) * 3600);
  return {};
}

}  // namespace

// Limits are tested from far to near. Seen on 10 March, 10 April is 31 days off and gives 6, 9
// April gives 5, 11 March 4, 10 March 3 and 9 March 2. An invalid date would count as 0 days and
// read as today, so the caller must rule it out.
int PlanDateState(const QDate& next, const QDate& today) {
  const qint64 d = today.daysTo(next);
  if (d > 30) return 6;
  if (d >= 2) return 5;
  if (d == 1) return 4;
  if (d == 0) return 3;
  return 2;
}

std::optional<core::Decimal> GetHoursSinceLastExec(core::DbTool& db, const QString& table, qint64 assetId) {
  const bool repairs = table.toLower() != QStringLiteral("equip_jyjh");
  const QString source = repairs ? QStringLiteral("Equip_WX") : QStringLiteral("v_Equip_JYJLD");
  const QString column = repairs ? QStringLiteral("WXDate") : QStringLiteral("JYDate");
  const QVariant last = db.Scalar(QStringLiteral("Select Max(%1) From %2 Where ObjID = ?").arg(column, source), {assetId});
  // An invalid value is a failed query; a null one is an asset with no record yet, for which the
  // 1900 start stays and the sum reaches back to it.
  if (!last.isValid()) return std::nullopt;
  QDateTime since(QDate(1900, 1, 1), QTime(0, 0));
  if (!last.isNull()) {
    const QDateTime d = last.toDateTime();
    if (d.isValid()) since = d;
  }
  const QVariant hours =
      db.Scalar(QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID = ? And DateN >= ?"), {assetId, since});
  if (!hours.isValid()) return std::nullopt;
  return core::Decimal::FromVariant(hours);
}

bool UndateJHState(core::DbTool& db, const QString& table, qint64 planId) {
  const auto t = PlanTable(table);
  if (!t) return false;
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select JHState, ObjID, JHType, Period, DateN From %1 Where ID = ?").arg(*t), {planId});
  if (!rs) return kPlanLog.Fail(QStringLiteral("UndateJHState"), db.LastError());
  if (rs->Eof()) return true;
  // An ended plan stays ended; a plan without a state yet is not ended.
  const bool noState = rs->IsNull(QStringLiteral("JHState"));
  const int state = int(rs->Int(QStringLiteral("JHState")));
  if (state == 0 && !noState) return true;
  int next = state;
  switch (rs->Int(QStringLiteral("JHType"))) {
    case 0: {
      const QDateTime due = rs->Date(QStringLiteral("DateN"));
      // Without a next date there is no state to give: logged, left as it is.
      if (!due.isValid()) {
        kPlanLog.Error(QStringLiteral("UndateJHState"), QString::number(planId), QStringLiteral("no next date"));
        return true;
      }
      next = PlanDateState(due.date(), platform::Today());
      break;
    }
    case 1: {
      const auto hours = GetHoursSinceLastExec(db, *t, rs->Int(QStringLiteral("ObjID")));
      if (!hours) return kPlanLog.Fail(QStringLiteral("UndateJHState"), db.LastError());
      // Reaching the limit is not exceeding it: with a Period of 500, 500 hours give 1 and 501
      // give 7.
      next = *hours > rs->Dec(QStringLiteral("Period")) ? 7 : 1;
      break;
    }
    default:
      return true;
  }
  return db.Execute(QStringLiteral("Update %1 Set JHState = ? Where ID = ?").arg(*t), {next, planId}) ||
         kPlanLog.Fail(QStringLiteral("UndateJHState"), db.LastError());
}

bool UpdatJHAllByID(core::DbTool& db, const QString& table, const QDateTime& done, qint64 planId) {
  const auto t = PlanTable(table);
  if (!t) return false;
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select JHState, JHType, Period, PeriodUnit From %1 Where ID = ?").arg(*t), {planId});
  if (!rs) return kPlanLog.Fail(QStringLiteral("UpdatJHAllByID"), db.LastError());
  if (rs->Eof() || (rs->Int(QStringLiteral("JHState")) == 0 && !rs->IsNull(QStringLiteral("JHState")))) return true;
  // A period no date can hold gives no next date (below), never a wrapped one.
  const double period = std::nearbyint(rs->Dec(QStringLiteral("Period")).toDouble());
  const QDateTime next = std::abs(period) < kMaxPeriods
                             ? AddPeriods(done, int(period), rs->Text(QStringLiteral("PeriodUnit")))
                             : QDateTime();
  // A repair still under way (no end date) or a plan counted in another unit
  // gives no next date: logged, the plan left as it is and the record kept.
  if (!next.isValid()) {
    kPlanLog.Error(QStringLiteral("UpdatJHAllByID"), QString::number(planId),
                   done.isValid() ? QStringLiteral("unknown period unit") : QStringLiteral("no execution date"));
    return true;
  }
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  // Dates are written before the state is refreshed because UndateJHState reads DateN back: 3 月
  // after 10 May gives 10 August, and the state comes from that day. Other plan types get only the
  // state.
  if (ok && rs->Int(QStringLiteral("JHType")) == 0)
    ok = db.Execute(QStringLiteral("Update %1 Set DateL = ?, DateN = ? Where ID = ?").arg(*t), {done, next, planId});
  ok = ok && UndateJHState(db, *t, planId) && tx.Commit();
  return ok || kPlanLog.Fail(QStringLiteral("UpdatJHAllByID"), db.LastError());
}

bool UpdateJHStateAll(core::DbTool& db, const QString& table) {
  const auto t = PlanTable(table);
  if (!t) return false;
  const QString days = QStringLiteral("datediff('d', date(), DateN)");
  // The bands don't overlap and none writes 0, so their order doesn't matter and a plan falls into
  // exactly one of them.
  const QList<std::pair<int, QString>> bands{{6, days + QStringLiteral(" > 30")},
                                             {5, days + QStringLiteral(" <= 30 And ") + days + QStringLiteral(" >= 2")},
                                             {4, days + QStringLiteral(" = 1")},
                                             {3, days + QStringLiteral(" = 0")},
                                             {2, days + QStringLiteral(" < 0")}};
  core::ScopedTransaction tx(db);
  bool ok = tx.ok();
  for (const auto& [state, where] : bands)
    ok = ok && db.Execute(QStringLiteral("Update %1 Set JHState = ? Where (JHState Is Null Or JHState <> 0) And DateN Is Not Null And %2")
                              .arg(*t, where),
                          {state});
  return (ok && tx.Commit()) || kPlanLog.Fail(QStringLiteral("UpdatJHAllByID"), db.LastError());
}

}  // namespace modules
