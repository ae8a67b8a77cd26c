/*
 * Decides what a desk operation does on a board tile and carries it out. PlanOperation works on
 * the record in memory and settles id, bill type, refusal and kind; RunOperation then asks for the
 * right, reports any refusal and calls the matching opener from OpWindows. A finished bill can
 * come back through RunFollowOn, which reads the tile again and enters RunOperation like a key
 * press. The two database writers, WriteTileState and DeleteOpenBill, repeat the state check in
 * their Where clauses, because the record on the board may be out of date. They publish changes
 * and touch the shared record after the write has succeeded.
 */
#include "frontdesk/BoardOps.h"

#include "core/ModuleLog.h"
#include "core/SeamRegistry.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "bills/mdlJxcLog.h"
#include "bills/mdlJxcMember.h"
#include "params/SettleWords.h"
#include "core/Decimal.h"
#include "platform/Clock.h"
#include "goods/GoodsContext.h"
#include "goods/clsMtl.h"
#include "params/ScopeFilters.h"
#include "rooms/mdlHotelJS.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardTiles.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "rooms/DepositRows.h"
#include "rooms/RoomCodes.h"
#include "rooms/mdlHotelOps.h"
#include "rooms/mdlHotelXF.h"
#include "shell/CommandRegistry.h"

namespace frontdesk {

namespace {

const core::ModuleLog kBoardOpsLog(QStringLiteral("frmHotel"));
using rooms::TileState;

// Shared by the early check on the loaded record (TileRefusal) and the later one in the database
// (WriteTileState), so the user reads the same text whichever of them stops the change.
const QString kOccupiedRefusal = QStringLiteral("当前房态为占用状态，请结账后再更改房态!");

// Tests the record in memory. The SQL in WriteTileState spells the same open state as the literal
// 1, so the two must stay in step.
bool isOpen(const rooms::clsHotel& t) { return t.State == TileState::Open; }

}  // namespace

// `warning` is written for a disabled tile alone and is otherwise left as it was. The result 0
// makes RunOperation stop before it asks for any right.
int DefaultOperation(int state, int softID, QString* warning) {
  if (state == TileState::Available || state == TileState::Reserved) return Code(DeskOp::Open);
  if (state == TileState::Open) return softID == 21 ? Code(DeskOp::Checkout) : Code(DeskOp::AddConsumption);
  if (state == TileState::Disabled && warning) *warning = QStringLiteral("该房 已经停用！");
  return 0;
}

QString TileRefusal(int id, const rooms::clsHotel& tile, const QString& w) {
  const QString& c = tile.Code;
  // DeskOp has int as its fixed underlying type, so casting an id that is not listed is well
  // defined; it reaches the default branch and counts as not refused.
  switch (static_cast<DeskOp>(id)) {
    case DeskOp::Open:
      return isOpen(tile) ? QStringLiteral("请选择可供的") + w + QStringLiteral("开单！") : QString();
    case DeskOp::AddConsumption:
      // The empty code is tested before the state: with no tile selected RunOperation passes an
      // empty record, and the user should be told to choose one rather than read a message with a
      // blank number. Deposit and Checkout keep the same order.
      if (c.isEmpty()) return QStringLiteral("请选择已经开单的") + w + QStringLiteral("号！");
      return isOpen(tile) ? QString() : w + QStringLiteral(":") + c + QStringLiteral("还未开单，不能增加消费！");
    case DeskOp::Deposit:
      if (c.isEmpty()) return QStringLiteral("请选择已经开单的") + w + QStringLiteral("号！");
      return isOpen(tile) ? QString() : w + QStringLiteral(":") + c + QStringLiteral("还未开单，不能续退押金！");
    case DeskOp::Checkout:
      if (c.isEmpty()) return QStringLiteral("请选择结账的") + w + QStringLiteral("号！");
      return isOpen(tile) ? QString() : QStringLiteral("该") + w + QStringLiteral("还未开单，无法结账");
    case DeskOp::Merge: return isOpen(tile) ? QString() : QStringLiteral("当前所选还未开单，无法合并!");
    case DeskOp::Split: return isOpen(tile) ? QString() : QStringLiteral("当前所选还未开单，无法拆分!");
    case DeskOp::ChangeState: return isOpen(tile) ? kOccupiedRefusal : QString();
    case DeskOp::ChangeTile:
      return isOpen(tile) ? QString() : c + QStringLiteral("还未开单，无法更换") + w + QStringLiteral("！");
    case DeskOp::Registration:
      return isOpen(tile) ? QString() : c + QStringLiteral("还未开单，无法更改宾客信息！");
    default: return {};
  }
}

int OrderTypeOf(int id, int page) { return rooms::mdlHotel::GetOrderTypeByCmd(id, page == kRoomPage ? 1 : 0); }

OpPlan PlanOperation(int id, const rooms::clsHotel& tile, int page, int softID) {
  OpPlan plan;
  // The default is resolved first because bill type, refusal and kind all depend on the final id.
  // For example, id 0 on an open tile in edition 21 becomes 1166, and the checkout checks then
  // apply.
  plan.id = id == 0 ? DefaultOperation(tile.State, softID, &plan.warning) : id;
  plan.orderType = OrderTypeOf(plan.id, page);
  plan.refusal = TileRefusal(plan.id, tile, ObjectWord(softID));
  // A refused plan keeps its id and bill type, but its kind stays Nothing.
  if (!plan.refusal.isEmpty()) return plan;
  switch (static_cast<DeskOp>(plan.id)) {
    case DeskOp::Open:
      plan.kind = tile.State == TileState::Reserved ? OpKind::PickReservation : OpKind::BillWindow;
      break;
    case DeskOp::Book:
    case DeskOp::AddConsumption:
    case DeskOp::Deposit:
    case DeskOp::Checkout:
    case DeskOp::Merge:
    case DeskOp::Split:
    case DeskOp::ChangeTile:
    case DeskOp::Registration:
    case DeskOp::QuickBill: plan.kind = OpKind::BillWindow; break;
    case DeskOp::ChangeState: plan.kind = OpKind::StateEditor; break;
    case DeskOp::Expenses: plan.kind = OpKind::OrdinaryBill; break;
    // Also reached by 0 and by ids such as 1137, whose work is done in DeleteOpenBill and not
    // through a plan.
    default: plan.kind = OpKind::Nothing; break;
  }
  return plan;
}

bool WriteTileState(params::AccountSession& session, int page, const rooms::clsHotel& tile, int state,
                    QString* refusal) {
  const QString table = PageTablesOf(session.softID(), page).itemTable;
  core::DbTool& db = session.db();
  // The open state belongs to the bill: only checkout or deletion leaves it,
  // even when another workstation opened the bill after this board loaded.
  if (!db.Execute(QStringLiteral("Update %1 Set State=? Where Code=? And ID=? And State<>1").arg(table),
                  {state, tile.Code, tile.ID})) {
    kBoardOpsLog.Error(QStringLiteral("ProcOper"), tile.Code, db.LastError());
    return false;
  }
  // Belongs to the Update just above; another statement run in between would change the count. A
  // database failure returns earlier without filling `refusal`, which lets the caller tell the two
  // apart.
  if (db.RowsAffected() == 0) {
    if (refusal) *refusal = kOccupiedRefusal;
    return false;
  }
  session.changes().Publish(core::ChangeKind::Tile, tile.Code);
  return true;
}

bool DeskOperationAllowed(int id, const QString& refusal) {
  // The right comes first and ends the check, so a user without it does not also get the tile's
  // refusal.
  if (params::mdlSystem::IsOperDeniedMsg(id, 2)) return false;
  if (refusal.isEmpty()) return true;
  platform::Warn(refusal);
  return false;
}

OpKind RunOperation(params::AccountSession& session, int& id, const OpContext& context, const OpWindows& windows) {
  rooms::HotelPtr tile = context.tile ? context.tile : std::make_shared<rooms::clsHotel>();
  const OpPlan plan = PlanOperation(id, *tile, context.page, session.softID());
  // Written back before the gate, so the caller learns the resolved id even when the operation is
  // then refused.
  id = plan.id;
  if (!plan.warning.isEmpty()) platform::Warn(plan.warning);
  if (id == 0 || !DeskOperationAllowed(id, plan.refusal)) return OpKind::Nothing;
  switch (plan.kind) {
    case OpKind::Nothing: return OpKind::Nothing;
    case OpKind::StateEditor: {
      if (!windows.editState) {
        shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("更改房态"));
        return OpKind::Nothing;
      }
      const std::optional<int> chosen = windows.editState(*tile, ObjectWord(session.softID()));
      // Choosing the state the tile already has writes nothing, yet still counts as a run of the
      // editor.
      if (chosen && *chosen != tile->State) {
        QString refusal;
        // The record changes after the database has accepted the state; on a refusal the board
        // keeps showing the old one.
        if (WriteTileState(session, context.page, *tile, *chosen, &refusal)) {
          tile->State = *chosen;
          if (context.redrawTile) context.redrawTile(tile);
        } else if (!refusal.isEmpty()) {
          platform::Warn(refusal);
        }
      }
      if (context.refreshTotals) context.refreshTotals();
      return chosen ? OpKind::StateEditor : OpKind::Nothing;
    }
    case OpKind::OrdinaryBill:
      if (!windows.openOrder) {
        shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("费用开支"));
        return OpKind::Nothing;
      }
      windows.openOrder(plan.orderType, id);
      return OpKind::OrdinaryBill;
    case OpKind::PickReservation: {
      if (!windows.pickReservation) {
        shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("选择预订单"));
        return OpKind::Nothing;
      }
      const std::optional<QString> billCode = windows.pickReservation(tile->Code);
      // A cancelled list ends silently, whereas a chosen code whose reservation cannot be loaded
      // gets a warning below.
      if (!billCode) return OpKind::Nothing;
      rooms::HotelPtr booking =
          rooms::mdlHotel::GetHotelByCode(*billCode, QStringLiteral("Hotel_Order"), QStringLiteral("BillCode"));
      if (!booking) {
        platform::Warn(QStringLiteral("请选择一个预定信息开单！"));
        return OpKind::Nothing;
      }
      booking->State = Code(TileState::Reserved);
      // Rebinds the local pointer, so the bill window receives the reservation's record while
      // context.tile still points to the board's own. `tile` is declared outside the switch and so
      // survives the fall into the next case.
      tile = booking;
      [[fallthrough]];
    }
    case OpKind::BillWindow:
      if (!windows.openBill) {
        shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("宾客单据"));
        return OpKind::Nothing;
      }
      tile->IsHotel = context.page == kRoomPage ? 1 : 0;
      windows.openBill(tile, plan.orderType, id);
      // Returns the planned kind, so a bill opened from a reservation is reported as
      // PickReservation although it passed through this case.
      return plan.kind;
  }
  return OpKind::Nothing;
}

// The chain is finite: 1162 leads to 1164, 1164 to 1166, and 1166 to 0.
int FollowOnOperation(int finished) {
  switch (static_cast<DeskOp>(finished)) {
    case DeskOp::Open: return Code(DeskOp::AddConsumption);
    case DeskOp::AddConsumption: return Code(DeskOp::Checkout);
    default: return 0;
  }
}

OpKind RunFollowOn(params::AccountSession& session, int finished, const rooms::clsHotel& bill, bool guestRoom,
                   const OpWindows& windows) {
  int id = FollowOnOperation(finished);
  if (id == 0 || bill.Code.isEmpty()) return OpKind::Nothing;
  // The redraw and totals callbacks stay empty. Both possible follow-ons are bill window
  // operations, and that branch of RunOperation does not use them.
  OpContext context;
  context.page = guestRoom ? kRoomPage : kOwnPage;
  // The tile as it stands now, as the board would read it: another desk
  // may have settled or changed it since the bill's window read it.
  context.tile = LoadTileRecord(session, context.page, bill.Code);
  if (!context.tile) return OpKind::Nothing;
  return RunOperation(session, id, context, windows);
}

// Fills the bill opener alone; an operation that needs another window is reported as not available
// by RunOperation.
OpWindows DeskBillWindows() {
  OpWindows w;
  w.openBill = [](const rooms::HotelPtr& tile, int orderType, int opId) {
    // Looked up at each call and not captured, so handlers installed after this function returned
    // are still found.
    rooms::mdlHotel::NextStepWindows& next = rooms::mdlHotel::NextStep();
    if (next.unloadDlg) next.unloadDlg(QStringLiteral("dlgOrder"));
    if (!next.showConsumptionBill) return core::seams::ReportMissing(QStringLiteral("rooms"), QStringLiteral("NextStep"));
    next.showConsumptionBill(tile, orderType, opId);
  };
  return w;
}

// Opens no transaction of its own: on false the caller must roll back, as DeleteOpenBill does
// through `fail`.
bool HandBackDeposit(params::AccountSession& session, const QString& bill, const QString& code, const QString& name,
                     bool guestRoom) {
  if (bill.isEmpty()) return true;
  core::DbTool& db = session.db();
  const goods::SessionScope inSession(session);
  rooms::mdlHotel::DepositRow back;
  back.bill = bill;
  back.code = code;
  back.name = name;
  back.guestRoom = guestRoom;
  back.date = platform::Now();
  back.man = session.user().name;
  back.remark = QStringLiteral("删除单据退押金");
  // The members whose cards get their part back: their totals move by what
  // the bill's card deposits change.
  bills::mdlJxc::MemberTotalsFollow cards(db, {{}, {bill}, {}, {}});
  if (!cards.ok()) return false;
  QStringList members;
  // Finish must follow the refund rows, since the totals move by what those rows change; if
  // writing them fails it is skipped.
  return rooms::mdlHotel::HandBackDepositRows(db, back, members) && cards.Finish();
}

// Works in three stages: the permission is settled before the transaction starts, all database
// steps then succeed or roll back together, and the shared record and the listeners follow after
// the commit.
bool DeleteOpenBill(params::AccountSession& session, const OpContext& context, const OpWindows& windows) {
  if (!context.tile) {
    platform::MsgBox(QStringLiteral("请选定开单信息，再删除！"));
    return false;
  }
  if (!windows.askAuthoriser) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("删除单据"));
    return false;
  }
  const std::optional<std::pair<QString, QString>> who = windows.askAuthoriser(session.user().name);
  if (!who) return false;
  core::DbTool& db = session.db();
  bool right = false;
  // A false result ends here without a message from this function; a missing permission comes back
  // separately in `right` and is reported below.
  if (!params::mdlSystem::CheckAuthUser(db, who->first, who->second, Code(DeskOp::Open), 4, &right)) return false;
  if (!right) {
    platform::Warn(QStringLiteral("该用户没有删单的权限"));
    return false;
  }

  const rooms::clsHotel& tile = *context.tile;
  const QString table = PageTablesOf(session.softID(), context.page).itemTable;
  // A copy, not a reference: the record's BillCode is cleared after the commit, and the bill is
  // still needed for the change notice.
  const QString bill = tile.BillCode;
  const goods::SessionScope inSession(session);
  core::ScopedTransaction tx(db);
  auto fail = [&](const QString& extra) {
    // The database error is read before the rollback, which could replace it.
    kBoardOpsLog.Error(QStringLiteral("ProcDelOrder"), extra, db.LastError());
    tx.Rollback();
    return false;
  };
  // The technicians are read before their lines go: once the lines are
  // deleted no running service would name them.
  QStringList technicians;
  if (!bill.isEmpty()) {
    core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select Distinct CodeEx From Hotel_XFMX Where BillCode=? And MtlType=? And CodeEx<>''"),
        {bill, int(goods::LineKind::Service)});
    if (!rs) return fail(bill);
    for (; !rs->Eof(); rs->MoveNext()) technicians << rs->Text(QStringLiteral("CodeEx"));
  }
  // With bill B1 on tile 101, an attached tile that also carries B1 becomes free and loses the
  // code, while one carrying B2 keeps its state and bill and merely loses its parent. The
  // BillCode<>'' test keeps states unchanged when the deleted bill code is empty. State is set
  // ahead of BillCode because its Case reads that column.
  const QString attachedSql = QStringLiteral(
      "Update %1 Set ParentID=0, ParentCode='', State=Case When BillCode=? And BillCode<>'' Then 0 Else State End, "
      "BillCode=Case When BillCode=? Then '' Else BillCode End Where ParentCode=? And ID<>?")
                                  .arg(table);
  // The bill as the board showed it: one another desk settled, or moved to
  // another tile, meanwhile is not deleted (its settlement and deposits
  // stay whole). The guest bill's row is held from here to the end.
  const auto refused = [&] {
    // Rolls back without an error entry, since a change made at another desk is an expected
    // outcome and not a database failure.
    tx.Rollback();
    platform::Warn(QStringLiteral("单据[") + bill + QStringLiteral("]已经结账或已经变动，不能删除！"));
    return false;
  };
  if (!tx.ok()) return fail(bill);
  if (!bill.isEmpty()) {
    // Coalesce is needed because comparing a NULL RZState with <> gives unknown, and a bill that
    // has no state yet would not be matched.
    if (!db.Execute(QStringLiteral("Delete From Hotel_BKKD Where BillCode=? And Coalesce(RZState, '')<>?"),
                    {bill, params::Word(params::StayWord::Left)}))
      return fail(bill);
    if (db.RowsAffected() == 0) return refused();
  }
  // The chain stops at the first step that fails. The tile's Update comes last so that
  // RowsAffected below refers to it; its bill condition and its third value are added together,
  // which keeps placeholders and values equal in number.
  if (!rooms::mdlHotel::DeleteBillLines(session, {bill}) ||
      !rooms::mdlHotel::FreeTakenRooms(db, {bill}, Code(TileState::Available)) ||
      !HandBackDeposit(session, bill, tile.Code, tile.name, context.page == kRoomPage) ||
      !db.Execute(QStringLiteral("Update %1 Set State=0, BillCode='', ParentID=0, ParentCode='' Where Code=? And ID=?")
                          .arg(table) +
                      (bill.isEmpty() ? QString() : QStringLiteral(" And BillCode=?")),
                  bill.isEmpty() ? QVariantList{tile.Code, tile.ID} : QVariantList{tile.Code, tile.ID, bill}))
    return fail(tile.Code + QLatin1Char('|') + bill);
  // No row means the tile no longer carries this bill; the header, lines and refund already
  // handled above are rolled back with it.
  if (!bill.isEmpty() && db.RowsAffected() == 0) return refused();
  if (!db.Execute(attachedSql, {bill, bill, tile.Code, tile.ID})) return fail(tile.Code + QLatin1Char('|') + bill);
  for (const QString& js : technicians)
    if (!rooms::mdlHotel::SetJSIdle(js)) return fail(js);
  bills::mdlJxc::AddLogInfoEx(db, tile.Code, QStringLiteral("删除单据") + bill, QStringLiteral("删除单据"), 1);
  if (!tx.Commit()) return fail(tile.Code + QLatin1Char('|') + bill);

  // Done after the commit, so a failed deletion leaves the board's record as it was.
  context.tile->State = Code(TileState::Available);
  context.tile->BillCode.clear();
  context.tile->ParentID = 0;
  context.tile->ParentCode.clear();
  session.changes().Publish(core::ChangeKind::Tile, tile.Code);
  session.changes().Publish(core::ChangeKind::Bill, bill);
  if (context.redrawTile) context.redrawTile(context.tile);
  if (context.refreshTotals) context.refreshTotals();
  return true;
}

}  // namespace frontdesk
