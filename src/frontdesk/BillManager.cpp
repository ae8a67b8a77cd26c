#include "frontdesk/BillManager.h"

#include <QHash>
#include <QStringList>

#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcMember.h"
#include "core/db/Recordset.h"
#include "goods/GoodsContext.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/RowAsRead.h"
#include "core/db/ScopedTransaction.h"
#include "frontdesk/BoardOps.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "rooms/RoomCodes.h"
#include "rooms/mdlHotelCalc.h"
#include "rooms/mdlHotelXF.h"

namespace frontdesk {

namespace {

const core::ModuleLog kLog(QStringLiteral("dlgOrderMng"));

}  // namespace

bool RefuseNonAdministrator() {
  if (!params::mdlSystem::IsOperDenied(1249, 1) && !params::mdlSystem::IsOperDenied(1073, 1)) return false;
  platform::Warn(QStringLiteral("您没有权限执行此项操作，只有管理员才有此权限！在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"));
  return true;
}

ManagerResult DeleteSettledBill(params::AccountSession& session, const SettledRow& row) {
  const QString& settlement = row.settlement;
  const QString& guestBill = row.guestBill;
  const QString& itemCode = row.itemCode;
  if (RefuseNonAdministrator()) return ManagerResult::Denied;
  if (!platform::AskYesNo(QStringLiteral("确信要删除账单[") + settlement +
                          QStringLiteral("],删除账单后将强制删除该账单消费的明细及结账信息！")))
    return ManagerResult::Cancelled;
  core::DbTool& db = session.db();
  core::ScopedTransaction tx(db);
  auto fail = [&] {
    kLog.Error(QStringLiteral("ProcOrderEx"), settlement, db.LastError());
    tx.Rollback();
    return ManagerResult::Failed;
  };
  if (!tx.ok()) return fail();
  // The settlement as the list showed it, held to the end: deleted twice,
  // its deposits were handed back twice; deleted after another desk
  // settled it again, that desk's settlement went unseen.
  {
    // Settled again, it stands under its code as another row (a new ID).
    // A list laid out without the ID or the state compares what it shows.
    core::RowRead read = core::RowRead::Of(QStringLiteral("Hotel_SFB"), QStringLiteral("BillCode"), settlement,
                                           QStringLiteral("结账单[") + settlement + QLatin1Char(']'));
    if (row.id > 0) read.Saw(QStringLiteral("ID"), row.id);
    if (!row.state.isEmpty()) read.Saw(QStringLiteral("JSState"), row.state);
    const core::AsRead now = core::CheckAsRead(db, {read});
    if (now.state == core::RowState::Failed) return fail();
    if (!now.ok()) {
      tx.Rollback();
      platform::Warn(now.message);
      return ManagerResult::Overtaken;
    }
  }
  // A settlement of several tiles closed one guest bill per tile.
  QStringList closed;
  if (!guestBill.isEmpty()) closed << guestBill;
  const auto settled = rooms::mdlHotel::SettledBills(db, settlement);
  if (!settled) return fail();
  for (const rooms::mdlHotel::GroupBill& b : *settled)
    if (!b.billCode.isEmpty() && !closed.contains(b.billCode)) closed << b.billCode;
  // What each bill's deposit is handed back under: its tile.
  struct Closed {
    QString code, name;
    bool guestRoom = false;
  };
  QHash<QString, Closed> tiles;
  for (const QString& bill : closed) {
    core::RecordsetPtr t =
        db.OpenRecordset(QStringLiteral("Select Code, Name, IsHotel From Hotel_BKKD Where BillCode=?"), {bill});
    if (!t) return fail();
    if (!t->Eof())
      tiles[bill] = {t->Text(QStringLiteral("Code")), t->Text(QStringLiteral("Name")), t->Int(QStringLiteral("IsHotel")) != 0};
  }
  const goods::SessionScope inSession(session);
  // The member who paid loses the settlement's share of his totals in the
  // same unit (his other settlements are not summed again).
  bills::mdlJxc::MemberTotalsFollow payer(db, {{settlement}, {}, {}, {}});
  if (!payer.ok()) return fail();
  // A leisure room one of the bills still holds as a line goes free with it.
  if (!rooms::mdlHotel::DeleteBillLines(session, closed) ||
      !rooms::mdlHotel::FreeTakenRooms(db, closed, Code(rooms::TileState::Available)))
    return fail();
  for (const QString& bill : closed) {
    if (!db.Execute(QStringLiteral("Delete From Hotel_BKKD Where BillCode=?"), {bill})) return fail();
    // The deposit rows stay; what they hold is handed back.
    const Closed t = tiles.value(bill);
    if (!HandBackDeposit(session, bill, t.code, t.name, t.guestRoom)) return fail();
  }
  // Who paid, for the listeners.
  QString member;
  if (core::RecordsetPtr who =
          db.OpenRecordset(QStringLiteral("Select CustomerCode From Hotel_SFB Where BillCode=?"), {settlement});
      !who) {
    return fail();
  } else if (!who->Eof()) {
    member = who->Text(QStringLiteral("CustomerCode")).trimmed();
  }
  if (!db.Execute(QStringLiteral("Delete From Hotel_SFB Where BillCode=?"), {settlement})) return fail();
  if (!payer.Finish()) return fail();
  bills::mdlJxc::AddLogInfoEx(db, settlement + QLatin1Char('|') + itemCode, QStringLiteral("删除账单"),
                              QStringLiteral("删除"), 1);
  if (!tx.Commit()) return fail();
  session.changes().Publish(core::ChangeKind::Bill, settlement);
  if (!member.isEmpty()) session.changes().Publish(core::ChangeKind::Member, member);
  return ManagerResult::Done;
}

ManagerResult DeleteBookings(params::AccountSession& session, const QVector<BookingRow>& rows, const QString& table,
                             const QString& itemTable, bool freeItems) {
  for (const BookingRow& row : rows) {
    if (row.isSys) {
      platform::Warn(QStringLiteral("不能删除系统初始化数据！"));
      return ManagerResult::Denied;
    }
  }
  core::DbTool& db = session.db();
  core::ScopedTransaction tx(db);
  auto fail = [&] {
    kLog.Error(QStringLiteral("ProcDelBook"), QStringLiteral("strTablName:=") + table, db.LastError());
    tx.Rollback();
    return ManagerResult::Failed;
  };
  if (!tx.ok()) return fail();
  for (const BookingRow& row : rows)
    if (!db.Execute(QStringLiteral("Delete From %1 Where ID=?").arg(table), {row.id})) return fail();
  if (freeItems) {
    // A tile stays reserved while another booking holds it, and a tile that
    // got a bill of its own meanwhile keeps it.
    for (const BookingRow& row : rows) {
      if (!db.Execute(QStringLiteral("Update %1 Set State=0 Where State=2 And Code=? And (BillCode=? Or BillCode='' Or "
                                     "BillCode Is Null) And Not Exists (Select ID From %2 Where Code=?)")
                          .arg(itemTable, table),
                      {row.code, row.billCode, row.code}))
        return fail();
    }
  }
  if (!tx.Commit()) return fail();
  for (const BookingRow& row : rows) session.changes().Publish(core::ChangeKind::Tile, row.code);
  return ManagerResult::Done;
}

}  // namespace frontdesk
