/*
 * Recharges room bills and brings their totals into the room record. A step for one bill runs in a
 * transaction of its own, while the bills of a group share one. A group total takes two stages:
 * LoadOpenGroup finds the open tiles that settle together, then TotalGroup recharges their bills
 * if asked and sums the stored figures from Hotel_BKKD. The record's totals are written last,
 * after the figures have been read.
 */
#include "rooms/mdlHotelCalc.h"

#include <QStringList>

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
  // Leaves before Commit, so the changes of a failed step are not committed.
  if (!s.ok) {
    kHotelLog.Error(procedure, s.sql, s.error);
    return false;
  }
  if (tx.Commit()) return true;
  // The step itself went well here, so the reason comes from the database and not from s.error.
  kHotelLog.Error(procedure, s.sql, db.LastError());
  return false;
}

// The running lines and totals of a group's bills, in one transaction.
void rechargeGroup(params::AccountSession& session, const QStringList& bills) {
  const QString procedure = QStringLiteral("CalcHotels");
  core::DbTool& db = session.db();
  charging::ProgressCaption caption;
  core::ScopedTransaction tx(db);
  if (!tx.ok()) {
    kHotelLog.Error(procedure, QString(), db.LastError());
    return;
  }
  const charging::Step s = charging::RechargeBills(session, charging::Bills(bills));
  if (!s.ok) {
    kHotelLog.Error(procedure, s.sql, s.error);
    return;
  }
  // Bills that could not be charged are logged one by one, and the commit below still goes ahead
  // for the others.
  for (auto it = s.skipped.begin(); it != s.skipped.end(); ++it)
    kHotelLog.Error(procedure, s.sql, it.key() + QStringLiteral(": ") + it.value());
  if (!tx.Commit()) kHotelLog.Error(procedure, QString(), db.LastError());
}

}  // namespace

bool UpdateHotelPrice(params::AccountSession& session, const QString& billCode) {
  return runStep(session, QStringLiteral("UpdateHotelPrice"), billCode, &charging::RechargeRoomLines);
}

bool UpdateServiceAmount(params::AccountSession& session, const QString& billCode) {
  return runStep(session, QStringLiteral("UpdateServiceAmount"), billCode, &charging::RechargeServiceLines);
}

// A null room asks for recharging alone; otherwise the record also receives the sums of the bill's
// lines. On false the record is unchanged.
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
    // With a single bill asked for, a skipped one leaves nothing to commit, so it counts as a
    // failure here, whereas a group only logs it.
    if (!s.skipped.isEmpty()) return fail(s.sql, s.skipped.first());
    if (room) {
      // Read before the commit, so the sums come from the same transaction as the recharged lines,
      // and a failed read stops the commit.
      core::RecordsetPtr rs = db.OpenRecordset(
          QStringLiteral("Select Sum(SumP) As SumPrice,Sum(Amount*OriginPrice) As SumHK From Hotel_XFMX Where BillCode=?"),
          {billCode});
      if (!rs) return fail(QString(), db.LastError());
      if (!rs->Eof()) {
        total = rs->Dec(QStringLiteral("SumPrice"));
        listTotal = rs->Dec(QStringLiteral("SumHK"));
      }
    }
    if (!tx.Commit()) return fail(QString(), db.LastError());
  }
  // Filled only after a good commit, so the record does not show totals the database did not keep.
  if (room) {
    room->TotalPrice = total;
    room->TotalSumHK = listTotal;
  }
  return true;
}

// Puts the main tile first and its attached tiles after it. For tile 7 attached to tile 3, the
// group of 3 is tried first; if 3 has no open bill, 7 is loaded together with the tiles attached
// to it.
bool LoadOpenGroup(params::AccountSession& session, const QString& itemTable, const clsHotel& room,
                   std::vector<GroupBill>& group) {
  group.clear();
  core::DbTool& db = session.db();
  const QString table = !itemTable.isEmpty() ? itemTable
                        : room.IsHotel != 0 ? QStringLiteral("Hotel")
                                            : QStringLiteral("YL_SP");
  // A table name cannot be bound as a parameter and goes into the SQL text, so it must pass as an
  // identifier first.
  if (!core::DbTool::IsValidIdentifier(table)) return false;
  bool failed = false;
  // The open tiles of the group whose main tile has that ID; false when the
  // main tile itself has no open bill.
  const auto load = [&](int mainID) {
    group.clear();
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select ID, Code, BillCode From %1 Where State=? And (ID=? Or ParentID=?) Order By ObjID, OrderNo")
            .arg(table),
        {Code(TileState::Open), mainID, mainID});
    if (!rs) {
      failed = true;
      return false;
    }
    bool mainOpen = false;
    for (; !rs->Eof(); rs->MoveNext()) {
      GroupBill b{int(rs->Int(QStringLiteral("ID"))), rs->Text(QStringLiteral("Code")),
                  rs->Text(QStringLiteral("BillCode"))};
      // A tile without a bill code has nothing to settle, and a main tile without one does not
      // count as open.
      if (b.billCode.isEmpty()) continue;
      mainOpen = mainOpen || b.id == mainID;
      // The query sorts by ObjID and OrderNo, which can place the main tile anywhere, so it is
      // moved to the front; the others keep that order.
      if (b.id == mainID) group.insert(group.begin(), b);
      else group.push_back(b);
    }
    return mainOpen;
  };
  // An attached tile whose main tile has no open bill settles as the main
  // tile of its own group.
  if (room.ParentID == 0 || !load(room.ParentID)) load(room.ID);
  // failed is not reset between attempts, so an error in the first counts even when the second
  // worked. The content of group is meant for use only when the result is true.
  if (failed) kHotelLog.Error(QStringLiteral("CalcHotels"), table, db.LastError());
  return !failed;
}

std::optional<std::vector<GroupBill>> SettledBills(core::DbTool& db, const QString& settlement) {
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select ID, Code, BillCode From Hotel_BKKD Where RelBillCode=? Order By Code"), {settlement});
  // nullopt means that the query failed; a settlement without bills gives an empty list instead.
  if (!rs) {
    kHotelLog.Error(QStringLiteral("SettledBills"), settlement, db.LastError());
    return std::nullopt;
  }
  std::vector<GroupBill> bills;
  for (; !rs->Eof(); rs->MoveNext())
    bills.push_back({int(rs->Int(QStringLiteral("ID"))), rs->Text(QStringLiteral("Code")),
                     rs->Text(QStringLiteral("BillCode"))});
  return bills;
}

bool TotalGroup(params::AccountSession& session, const std::vector<GroupBill>& group, clsHotel& room, bool recharge) {
  const goods::SessionScope inSession(session);
  core::DbTool& db = session.db();
  QStringList marks;
  QVariantList codes;
  QStringList bills;
  for (const GroupBill& b : group) {
    // One placeholder per code, so three bills give "?, ?, ?" and the In list matches the bound
    // values.
    marks << QStringLiteral("?");
    codes << b.billCode;
    bills << b.billCode;
  }
  // The group's bills charged together in one transaction; a bill that
  // cannot be charged keeps its totals (logged) and still counts.
  if (recharge && !bills.isEmpty()) rechargeGroup(session, bills);
  Decimal price, deposit, listPrice;
  // An empty group skips the query, since an In list with no entries is not standard SQL, and the
  // sums keep their starting values.
  if (!codes.isEmpty()) {
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select Sum(YJMoney) As YJ, Sum(TotalPrice) As TP, Sum(TotalSumHK) As HK From Hotel_BKKD "
                       "Where BillCode In (%1)")
            .arg(marks.join(QStringLiteral(", "))),
        codes);
    if (!rs) {
      kHotelLog.Error(QStringLiteral("CalcHotels"), QString(), db.LastError());
      return false;
    }
    if (!rs->Eof()) {
      deposit = rs->Dec(QStringLiteral("YJ"));
      price = rs->Dec(QStringLiteral("TP"));
      listPrice = rs->Dec(QStringLiteral("HK"));
    }
  }
  // Only the price is rounded, halves to even, so 100.125 becomes 100.12; the deposit and the list
  // price go in as summed.
  room.TotalPrice = price.round(2, Decimal::Rounding::HalfEven);
  room.YJMoney = deposit;
  room.TotalSumHK = listPrice;
  return true;
}

void CalcHotels(params::AccountSession& session, clsHotel& room, bool recharge) {
  std::vector<GroupBill> group;
  // If the group cannot be loaded, the record keeps the totals it had.
  if (LoadOpenGroup(session, QString(), room, group)) TotalGroup(session, group, room, recharge);
}

Decimal GetHourAmount(const params::ChargingRules& rules, const QDateTime& begin, const QDateTime& end) {
  return charging::HourCount(rules, begin, end);
}

}  // namespace rooms::mdlHotel
