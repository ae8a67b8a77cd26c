#include "rooms/mdlHotelCalc.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "goods/GoodsContext.h"
#include "params/AccountSession.h"
#include "rooms/HotelLog.h"
#include "rooms/RoomCharging.h"
#include "rooms/clsHotel.h"

namespace rooms::mdlHotel {

using core::Decimal;

namespace {

// One charging step of one bill in its own transaction.
bool runStep(params::AccountSession& session, const QString& procedure, const QString& billCode,
             charging::Step (*step)(charging::Session&, const charging::Scope&)) {
  charging::ProgressCaption caption;
  const goods::SessionScope inSession(session);
  core::DbTool& db = session.db();
  core::ScopedTransaction tx(db);
  const charging::Step s = step(session, charging::OneBill(billCode));
  if (!s.ok) {
    kHotelLog.Error(procedure, s.sql, s.error);
    return false;
  }
  if (tx.Commit()) return true;
  kHotelLog.Error(procedure, s.sql, db.LastError());
  return false;
}

}  // namespace

bool UpdateHotelPrice(params::AccountSession& session, const QString& billCode) {
  return runStep(session, QStringLiteral("UpdateHotelPrice"), billCode, &charging::RechargeRoomLines);
}

bool UpdateServiceAmount(params::AccountSession& session, const QString& billCode) {
  return runStep(session, QStringLiteral("UpdateServiceAmount"), billCode, &charging::RechargeServiceLines);
}

bool CalcHotel(params::AccountSession& session, const QString& billCode, clsHotel* room) {
  const QString procedure = QStringLiteral("CalcHotel");
  auto fail = [&](const QString& sql, const QString& error) {
    kHotelLog.Error(procedure, sql, billCode + QStringLiteral(": ") + error);
    return false;
  };
  const goods::SessionScope inSession(session);
  core::DbTool& db = session.db();
  Decimal total, listTotal;
  {
    charging::ProgressCaption caption;
    core::ScopedTransaction tx(db);
    if (!tx.ok()) return fail(QString(), db.LastError());
    const charging::Step s = charging::RechargeBills(session, charging::OneBill(billCode));
    if (!s.ok) return fail(s.sql, s.error);
    if (!s.skipped.isEmpty()) return fail(s.sql, s.skipped.first());
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select Sum(SumP) As SumPrice,Sum(Amount*OriginPrice) As SumHK From Hotel_XFMX Where BillCode=?"),
        {billCode});
    if (!rs) return fail(QString(), db.LastError());
    if (!rs->Eof()) {
      total = rs->Dec(QStringLiteral("SumPrice"));
      listTotal = rs->Dec(QStringLiteral("SumHK"));
    }
    if (!tx.Commit()) return fail(QString(), db.LastError());
  }
  if (room) {
    room->TotalPrice = total;
    room->TotalSumHK = listTotal;
  }
  return true;
}

void CalcHotels(params::AccountSession& session, clsHotel& room, bool recharge) {
  const QString procedure = QStringLiteral("CalcHotels");
  const goods::SessionScope inSession(session);
  core::DbTool& db = session.db();
  const QString view = room.IsHotel != 0 ? QStringLiteral("v_Hotel") : QStringLiteral("v_YL_SP");
  // The tile view carries each open tile's bill totals: one read of the group
  // gives them all (after the recharge, when there is one).
  QString sql = QStringLiteral("Select BillCode,YJMoney,TotalPrice,TotalSumHK From %1 Where State=? And ").arg(view);
  QVariantList params{Code(TileState::Open)};
  if (room.ParentID != 0) {
    sql += QStringLiteral("(ParentID=? Or ParentID=? Or ID=? Or ID=?)");
    params << room.ID << room.ParentID << room.ID << room.ParentID;
  } else {
    sql += QStringLiteral("(ParentID=? Or ID=?)");
    params << room.ID << room.ID;
  }
  sql += QStringLiteral(" Order By ObjID,OrderNo");
  core::RecordsetPtr group = db.OpenRecordset(sql, params);
  if (!group) return kHotelLog.Error(procedure, QString(), db.LastError());
  if (recharge) {
    // A bill that cannot be charged keeps its totals (logged) and still counts.
    for (; !group->Eof(); group->MoveNext()) CalcHotel(session, group->Text(QStringLiteral("BillCode")));
    group = db.OpenRecordset(sql, params);
    if (!group) return kHotelLog.Error(procedure, QString(), db.LastError());
  }
  Decimal price, deposit, listPrice;
  for (; !group->Eof(); group->MoveNext()) {
    deposit += group->Dec(QStringLiteral("YJMoney"));
    price += group->Dec(QStringLiteral("TotalPrice"));
    listPrice += group->Dec(QStringLiteral("TotalSumHK"));
  }
  room.TotalPrice = price.round(2, Decimal::Rounding::HalfEven);
  room.YJMoney = deposit;
  room.TotalSumHK = listPrice;
}

Decimal GetHourAmount(const params::ChargingRules& rules, const QDateTime& begin, const QDateTime& end) {
  return charging::HourCount(rules, begin, end);
}

}  // namespace rooms::mdlHotel
