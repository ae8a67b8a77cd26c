/*
 * Keeps the technicians' states and queue places in YL_JS in step with their service lines. A new
 * service goes through SetJSBusy, a resumed one through SetJSServing, and an ended one through
 * SetJSIdle, which frees a technician only when no running line of an open bill names him. That
 * condition is written once, in idleWhere, and shared by the single, list and bulk forms. A line
 * must therefore be stopped before its technician is freed, the order UpdateJSStateAll follows.
 */
#include "rooms/mdlHotelJS.h"

#include "params/SettleWords.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlReg.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsValues.h"
#include "goods/clsMtl.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"
#include "rooms/HotelLog.h"
#include "rooms/RoomCharging.h"
#include "rooms/RoomDates.h"
#include "rooms/clsHotel.h"

namespace rooms {

// Stays 0 until LoadTechnicianSettings has run; until then SetJSBusy changes no state but still
// moves the queue on a rotation turn.
int gChageJSState = 0;

void LoadTechnicianSettings() {
  const QVariant v = core::mdlReg::ReadAppSetting(QStringLiteral("ChageJSState"), 1);
  gChageJSState = goods::values::WholeOr0(goods::values::NumberOf(v));
}

namespace mdlHotel {

namespace {

// Moves the technician to the last place of the queue. A technician the
// table does not know leaves the queue as it is.
bool takeLastPlace(core::DbTool& db, const QString& jsCode) {
  const QVariant count = db.Scalar(QStringLiteral("Select Count(*) From YL_JS"));
  const QVariant own = db.Scalar(QStringLiteral("Select OrderNo From YL_JS Where Code=?"), {jsCode});
  if (!count.isValid()) return false;
  // An invalid value can mean an unknown technician or a failed read; only an empty error text
  // makes it the harmless first case.
  if (!own.isValid()) return db.LastError().isEmpty();
  const qint64 n = core::Decimal::FromVariant(count).toInt64();
  const qint64 p = core::Decimal::FromVariant(own).toInt64();
  // The others close the gap before he takes place n. With 5 technicians and p = 2, places 3, 4
  // and 5 become 2, 3 and 4, then he gets 5. In the other order his new place 5 would be lowered
  // to 4 as well. The places stay unique only if they ran from 1 to n before.
  return db.Execute(QStringLiteral("Update YL_JS Set OrderNo=OrderNo-1 Where OrderNo>?"), {p}) &&
         db.Execute(QStringLiteral("Update YL_JS Set OrderNo=? Where Code=?"), {n, jsCode});
}

}  // namespace

bool SetJSBusy(const QString& jsCode, const QString& /*serviceName*/, int /*orderNo*/, const QString& turnType) {
  core::DbTool* db = goods::AccountDb();
  if (!db) return false;
  core::ScopedTransaction tx(*db);
  if (!tx.ok()) return false;
  // The old state is part of the condition, so a technician who is already busy matches no row;
  // that is no failure, and the queue step still follows.
  if (gChageJSState == 1 &&
      !db->Execute(QStringLiteral("Update YL_JS Set JSState=? Where Code=? And JSState=?"), {kTechnicianBusy, jsCode, kTechnicianIdle}))
    return false;
  if (turnType == kRotationTurn && !takeLastPlace(*db, jsCode)) return false;
  return tx.Commit();
}

bool SetJSServing(const QString& jsCode) {
  core::DbTool* db = goods::AccountDb();
  return db && db->Execute(QStringLiteral("Update YL_JS Set JSState=? Where Code=? And JSState=?"),
                           {kTechnicianBusy, jsCode, kTechnicianIdle});
}

bool SetJSIdle(const QString& jsCode) { return SetJSIdle(QStringList{jsCode}); }

namespace {

// A busy technician with no running service of an open bill becomes idle:
// the condition on YL_JS and its values. A technician serving two guests
// stays busy until his last running service ends.
QString idleWhere(QVariantList& values) {
  // These three values stand in the order of the marks in the text below; a caller adds the values
  // of its own earlier marks first.
  values << kTechnicianBusy << int(goods::LineKind::Service) << params::Word(params::StayWord::Staying);
  return QStringLiteral("JSState=? And Not Exists "
                        "(Select ID From v_HotelXF Where CodeEx=YL_JS.Code And MtlType=? And StopJS<>1 And RZState=?)");
}

}  // namespace

// Two codes give six values: the idle state, both codes, then the three of idleWhere. An empty
// list gives an empty text, because "In ()" is not a valid condition.
QString JSIdleStatement(const QStringList& jsCodes, QVariantList& values) {
  values.clear();
  if (jsCodes.isEmpty()) return {};
  QStringList marks;
  values << kTechnicianIdle;
  for (const QString& code : jsCodes) {
    marks << QStringLiteral("?");
    values << code;
  }
  return QStringLiteral("Update YL_JS Set JSState=? Where Code In (%1) And ").arg(marks.join(QLatin1Char(','))) +
         idleWhere(values);
}

bool IdleTechniciansWithoutService(core::DbTool& db) {
  QVariantList values{kTechnicianIdle};
  // Runs before the Execute call because it also appends to values, behind the idle state already
  // there.
  const QString where = idleWhere(values);
  return db.Execute(QStringLiteral("Update YL_JS Set JSState=? Where ") + where, values);
}

bool SetJSIdle(const QStringList& jsCodes) {
  core::DbTool* db = goods::AccountDb();
  if (!db) return false;
  QVariantList values;
  const QString sql = JSIdleStatement(jsCodes, values);
  return sql.isEmpty() || db->Execute(sql, values);
}

void UpdateJSStateAll(params::AccountSession& session) {
  charging::ProgressCaption caption;
  const goods::SessionScope inSession(session);
  core::DbTool* db = &session.db();
  const int unitMinutes = session.charging().HourMinutes < 1 ? 50 : session.charging().HourMinutes;
  QString sql = QStringLiteral("Select * From v_HotelXF Where MtlType=? And StopJS<>1 And RZState=?");
  // Holds sql by reference, so the log shows the statement in use when the failure happened,
  // either the select or the later update.
  auto fail = [&](const QString& text) {
    kHotelLog.Error(QStringLiteral("UpdateJSStateAll"), sql, text);
  };
  if (!db) return fail(QStringLiteral("没有打开的帐套"));
  core::RecordsetPtr rs = db->OpenRecordset(sql, {int(goods::LineKind::Service), params::Word(params::StayWord::Staying)});
  if (!rs) return fail(db->LastError());
  // Read once, so every line is measured against, and stopped at, the same moment.
  const QDateTime now = platform::Now();
  for (; !rs->Eof(); rs->MoveNext()) {
    const qint64 id = rs->Int(QStringLiteral("ID"));
    const QString jsCode = rs->Text(QStringLiteral("CodeEx"));
    const QDateTime start = rs->Date(QStringLiteral("XFDate"));
    const QVariant amountValue = rs->Field(QStringLiteral("Amount"));
    if (amountValue.isNull() || core::dbvalue::ToText(amountValue).trimmed().isEmpty())
      return fail(QStringLiteral("服务数量为空: ") + QString::number(id));
    if (!start.isValid()) break;
    const core::Decimal planned = core::Decimal::FromVariant(amountValue) * core::Decimal(unitMinutes);
    // With 50 minutes a unit, an Amount of 2 plans 100 minutes: a line at 100 goes on, one at 101
    // ends.
    if (core::Decimal(dates::Minutes(start, now)) - planned <= core::Decimal()) continue;
    // The line stops and its technician is freed together, or neither.
    core::ScopedTransaction tx(*db);
    sql = QStringLiteral("Update Hotel_XFMX Set StopJS=1, StopDate=? Where ID=?");
    // The stop comes first, since SetJSIdle would otherwise still find this line running and leave
    // the technician busy. Each line has its own transaction, so lines ended before a failure stay
    // ended.
    const bool ok = tx.ok() && db->Execute(sql, {now, id}) && SetJSIdle(jsCode) && tx.Commit();
    if (!ok) return fail(db->LastError());
  }
}

}  // namespace mdlHotel
}  // namespace rooms
