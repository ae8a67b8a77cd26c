// The writers of the consumption mode: one transaction per save, on a copy
// of the working record. The save's state and the writer of each operation
// are in DeskWrite.h and the DeskWrite*.cpp files beside it.

#include <algorithm>

#include "billwindow/DeskWrite.h"
#include "core/ChangeHub.h"
#include "core/ModuleLog.h"
#include "core/db/ScopedTransaction.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"

namespace billwindow::desk {

namespace {

using namespace write;

const core::ModuleLog kConsumptionWritersLog("dlgOrder");

bool dispatch(Save& s, DeskBill& bill, rooms::clsHotel& work) {
  switch (Op(bill.msgID)) {
    case Op::Open: return writeOpen(s, bill, work);
    case Op::Book: return writeBooking(s, bill, work);
    case Op::AddConsumption: return writeConsumption(s, bill, work);
    case Op::Deposit: return writeDeposit(s, bill, work);
    case Op::Checkout: return writeCheckout(s, bill, work);
    case Op::QuickBill: return writeQuickBill(s, bill, work);
    case Op::Merge: return writeMerge(s, bill, work);
    case Op::Split: return writeSplit(s, bill);
    case Op::ChangeTile: return writeChange(s, bill, work);
    case Op::Registration:
      return writeShownFields(s, bill, work, QStringLiteral("更改宾客信息"));
    default: break;
  }
  return true;
}

// One try of SavePropEx: every write of the operation in one transaction.
// `retry` is set when the transaction failed on a unique code only: a
// checkout whose settlement code another desk saved after the checks.
WriteResult saveOnce(params::AccountSession& session, DeskBill& bill, int attempt, bool& retry) {
  Save s{session, session.db(), platform::Now(), session.user().name, {}};
  for (const QString& t : {bill.itemTable, bill.kind.headerTable, bill.kind.lineTable}) {
    if (!t.isEmpty() && !validName(t)) {
      s.result.error = QStringLiteral("无效的表名: ") + t;
      kConsumptionWritersLog.Error(QStringLiteral("SavePropEx"), QString(), s.result.error);
      return s.result;
    }
  }
  const bool onServer = s.db.engine() == core::Engine::Postgres;
  const bool checkout = bill.msgID == Code(Op::Checkout);
  const bool opening = bill.msgID == Code(Op::Open);
  const bool adding = bill.msgID == Code(Op::AddConsumption);
  const bool booking = bill.msgID == Code(Op::Book);
  // The checkout, the opening, the booking and the added consumption are all
  // or nothing: no savepoints inside them (each a round trip on a server).
  const bool whole = checkout || opening || adding || booking;
  rooms::clsHotel work = bill.work;
  // On a server the settlement's number is drawn outside the transaction (in
  // the same round trip as its first statement, committed on its own
  // before it): a number drawn inside it would hold the counter row, which
  // every desk's checkout needs, until the commit. SQLite has one writer at
  // a time anyway, and a draw of its own would cost a commit.
  if (checkout && onServer)
    s.settlementIds = core::DrawIdsAhead(s.db, bill.kind.headerTable, QStringLiteral("ID"));
  if (opening) {
    const int n = int(bill.tiles.size());
    // The numbers the window drew are taken once: a save that failed may
    // have sent them.
    std::vector<std::shared_ptr<core::DrawnIds>> drawn;
    drawn.swap(bill.idsAhead);
    if (attempt == 0 && drawn.size() >= size_t(n)) s.openIds.billEach = std::move(drawn);
    if (onServer && n > 0) {
      if (s.openIds.billEach.empty())
        s.openIds.bills = core::DrawIdsAhead(s.db, bill.kind.headerTable, QStringLiteral("ID"), n);
      if (chargesRoom(s, bill.guestRoom)) s.openIds.lines = core::DrawIdsAhead(s.db, kLines, QStringLiteral("ID"), n);
      if (work.YJMoney > Decimal(0)) s.openIds.deposit = core::DrawIdsAhead(s.db, kDeposits, QStringLiteral("ID"));
    }
    s.openCodes = openingCodes(s, bill, attempt > 0);
  }
  // A booking's numbers go out with its first statement, committed on their
  // own: drawn inside, they would hold the counter row until the commit.
  if (booking && onServer && !bill.tiles.empty())
    s.bookIds = core::DrawIdsAhead(s.db, bill.kind.headerTable, QStringLiteral("ID"), int(bill.tiles.size()));
  // The new lines' numbers go out with the transaction's first statement.
  if (adding && onServer) {
    const int fresh = int(std::count_if(bill.lines.begin(), bill.lines.end(),
                                        [](const goods::MtlPtr& l) { return l && l->ID == 0; }));
    std::shared_ptr<core::DrawnIds> reserve;
    reserve.swap(bill.lineIdsAhead);
    if (fresh > 0)
      s.lineIds = attempt == 0 && reserve && reserve->Count() >= fresh
                      ? reserve
                      : core::DrawIdsAhead(s.db, kLines, QStringLiteral("ID"), fresh);
  }
  QString failedState;  // the commit's failure
  {
    core::ScopedTransaction tx(s.db, whole ? core::ScopedTransaction::Nesting::Whole
                                           : core::ScopedTransaction::Nesting::Savepoints);
    if (!tx.ok()) {
      s.fail();
    } else if (!dispatch(s, bill, work)) {
      s.fail();
    } else if (tx.Commit()) {
      s.result.ok = true;
    } else {
      failedState = s.db.LastErrorState();
      retry = whole && s.result.refusal.isEmpty() && failedState == QLatin1String("23505");
      s.fail();
      if (s.commitRefused) s.commitRefused(failedState);
    }
  }
  // An opening whose code another desk saved meanwhile runs again under
  // fresh codes.
  if (!s.result.ok && opening && s.result.refusal.isEmpty() &&
      (s.codesTaken || failedState == QLatin1String("23505") || s.db.LastErrorState() == QLatin1String("23505")))
    retry = true;
  if (!s.result.ok) {
    if (!s.result.error.isEmpty() && !retry)
      kConsumptionWritersLog.Error(QStringLiteral("SavePropEx"), QString(), s.result.error);
    return s.result;
  }
  if (bill.msgID == Code(Op::Deposit)) bill.savedReceipt = work.BillCode;
  if (bill.msgID == Code(Op::QuickBill)) bill.savedReceipt = work.BillCode;
  bill.work = work;
  session.changes().Publish(core::ChangeKind::Tile, bill.tile.Code);
  session.changes().Publish(core::ChangeKind::Bill, work.BillCode);
  if (!work.CustomerCode.isEmpty()) session.changes().Publish(core::ChangeKind::Member, work.CustomerCode);
  return s.result;
}

}  // namespace

WriteResult SavePropEx(params::AccountSession& session, DeskBill& bill) {
  // A few tries: each one claims its code afresh and passes over the one
  // that was taken.
  constexpr int kTries = 3;
  WriteResult result;
  bool retry = false;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    retry = false;
    result = saveOnce(session, bill, attempt, retry);
    if (!retry) break;
  }
  if (retry) kConsumptionWritersLog.Error(QStringLiteral("SavePropEx"), QString(), result.error);
  return result;
}

}  // namespace billwindow::desk
