#include "rooms/mdlHotelUpkeep.h"

#include "params/SettleWords.h"
#include "core/Progress.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "goods/GoodsContext.h"
#include "params/AccountSession.h"
#include "rooms/HotelLog.h"
#include "rooms/RoomCharging.h"
#include "rooms/RoomCodes.h"

namespace rooms::mdlHotel {

namespace {

// The tile tables whose states the upkeep may change.
bool isTileTable(const QString& table) {
  static const QStringList tables{QStringLiteral("Hotel"), QStringLiteral("YL_Hotel"), QStringLiteral("YL_SP"),
                                  QStringLiteral("CY_Table")};
  for (const QString& t : tables)
    if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
  return false;
}

}  // namespace

void UpdateHotelQDState(params::AccountSession& session, const QString& table, bool& changed) {
  const QString procedure = QStringLiteral("UpdateHotelQDState");
  const core::Progress::OffAtExit off;
  if (!isTileTable(table)) return kHotelLog.Error(procedure, table, QStringLiteral("不是房间表"));
  core::DbTool& db = session.db();
  const QString minutes = session.charging().Value(8).toString();
  // The room's last departure decides: its newest EndDate must lie further back
  // than the cleaning time.
  const QString sql = QStringLiteral(
                          "Update %1 Set State=? Where State=? And Code In (Select Code From Hotel_BKKD "
                          "Where RZState=? Group By Code Having datediff('n',Max(EndDate),now())>%2)")
                          .arg(table, minutes);
  if (!db.Execute(sql, {Code(TileState::Available), Code(TileState::Cleaning), params::Word(params::StayWord::Left)}))
    return kHotelLog.Error(procedure, sql, db.LastError());
  if (db.RowsAffected() > 0) changed = true;
}

bool UpdateHotelOrder(params::AccountSession& session, const QString& table) {
  const QString procedure = QStringLiteral("UpdateHotelOrder");
  if (!isTileTable(table)) {
    kHotelLog.Error(procedure, QString(), QStringLiteral("不是房间表: ") + table);
    return false;
  }
  core::DbTool& db = session.db();
  // The rooms change together with the reservations that move them.
  core::ScopedTransaction tx(db);
  const QVariantList reserve{Code(TileState::Reserved), Code(TileState::Available)};
  const QVariantList release{Code(TileState::Available), Code(TileState::Reserved)};
  const std::pair<QString, QVariantList> statements[] = {
      {QStringLiteral("Update %1 Set BillCode='',State=? Where State=? And Code In "
                      "(Select Code From Hotel_Order Where BeginDate<=now() And RemainTimes>=now())")
           .arg(table),
       reserve},
      {QStringLiteral("Update %1 Set BillCode='',State=? Where State=? And Code In "
                      "(Select Code From Hotel_Order Where RemainTimes<=now() And AutoCancel=1)")
           .arg(table),
       release},
      {QStringLiteral("Delete From Hotel_Order Where RemainTimes<=now() And AutoCancel=1"), {}}};
  for (const auto& [sql, params] : statements) {
    if (!db.Execute(sql, params)) {
      kHotelLog.Error(procedure, QString(), db.LastError());
      return false;
    }
  }
  if (!tx.Commit()) {
    kHotelLog.Error(procedure, QString(), db.LastError());
    return false;
  }
  return true;
}

namespace {

// Every bill of the scope, each charged or left alone as a whole: a bill that
// cannot be charged is logged and left out. When a statement fails over all
// of them, each bill is charged on its own, so one bill never holds back the
// others.
void rechargeEachBill(params::AccountSession& session, const charging::Scope& scope, const QString& procedure) {
  core::DbTool& db = session.db();
  charging::Skipped skipped;
  {
    core::ScopedTransaction all(db);
    const charging::Step s = charging::RechargeBills(session, scope);
    skipped = s.skipped;
    if (s.ok && all.Commit()) {
      for (auto it = skipped.cbegin(); it != skipped.cend(); ++it) kHotelLog.Error(procedure, it.key(), it.value());
      return;
    }
  }
  for (const QString& bill : scope.bills) {
    core::ScopedTransaction one(db);
    const charging::Step s = charging::RechargeBills(session, charging::OneBill(bill));
    const QString why = s.ok ? s.skipped.value(bill) : s.error;
    if (!why.isEmpty()) {
      kHotelLog.Error(procedure, bill, why);
      continue;
    }
    if (!one.Commit()) kHotelLog.Error(procedure, bill, db.LastError());
  }
}

}  // namespace

void UpdateAmountDays(params::AccountSession& session, bool& changed) {
  const QString procedure = QStringLiteral("UpdateAmountDays");
  UpdateHotelQDState(session, QStringLiteral("Hotel"), changed);
  UpdateHotelQDState(session, QStringLiteral("YL_Hotel"), changed);
  charging::ProgressCaption caption;
  const goods::SessionScope inSession(session);
  core::DbTool& db = session.db();
  core::ScopedTransaction tx(db);
  charging::Step s = charging::SwitchHourlyToDay(session);
  if (!s.ok) return kHotelLog.Error(procedure, s.sql, s.error);
  // Every running bill at once: a handful of statements, whatever the number
  // of bills.
  QString error;
  const charging::Scope scope = charging::RunningRoomBills(db, &error);
  if (!error.isEmpty()) return kHotelLog.Error(procedure, QString(), error);
  rechargeEachBill(session, scope, procedure);
  if (!tx.Commit()) kHotelLog.Error(procedure, QString(), db.LastError());
}

}  // namespace rooms::mdlHotel
