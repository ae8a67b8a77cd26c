// The settlement's code at a checkout: a code another desk is saving or
// saved already is passed over, and the group's bills name the one saved.

#include "billwindow/DeskWrite.h"

namespace billwindow::desk::write {

Part namedOnTheBills(const QString& code, const QVariantList& groupBills) {
  QVariantList values{code};
  values << groupBills;
  return Part{QStringLiteral("Update Hotel_BKKD Set RelBillCode=? Where BillCode In (%1)")
                  .arg(groupMarks(int(groupBills.size()))),
              values};
}

// The next free settlement code in place of work.BillCode, which another
// desk saved: the codes known to follow it (`after`) first, in one claim,
// else one drawn afresh.
bool replaceSettlementCode(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QStringList& after,
                           const params::CodePicker& claim) {
  const QString taken = work.BillCode;
  const std::optional<int> next = after.isEmpty() || !claim ? std::optional<int>(-1) : claim(after);
  if (!next) return s.fail();
  work.BillCode = *next >= 0 && *next < after.size()
                      ? after[*next]
                      : drawCode(s, bill.kind.listID, bill.kind.headerTable, bill.kind, claim);
  if (work.BillCode.isEmpty() || work.BillCode == taken) {
    s.result.error = QStringLiteral("no bill code could be drawn");
    return false;
  }
  return true;
}

// The next free settlement code named on the group's bills.
bool redrawSettlementCode(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QVariantList& groupBills,
                          const params::CodePicker& claim) {
  if (!replaceSettlementCode(s, bill, work, {}, claim)) return false;
  const Part named = namedOnTheBills(work.BillCode, groupBills);
  return s.exec(named.sql, named.values);
}

// The settlement row under its code. A code another desk is saving right
// now (claimed) or saved already is passed over: the desk draws the next
// free code, names it on the group's bills, and inserts. The code's unique index has the last word: an insert it leaves
// out (a code saved meanwhile by a writer that does not claim) draws again.
// Nothing is held between desks but the code itself. `leftOut`: the insert
// under the current code was tried already and left out.
bool insertSettlement(Save& s, const DeskBill& bill, rooms::clsHotel& work, const QVariantList& groupBills,
                      bool reopened, bool leftOut) {
  constexpr int kCodeAttempts = 20;
  const QString header = bill.kind.headerTable;
  const auto claim = codeClaim(s, header);
  for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
    bool inserted = false;
    if (attempt > 0 || !leftOut) {
      if (!work.InsertRowUnlessTaken(s.db, header, inserted)) return s.fail();
      if (inserted) return true;
    }
    // Left out: only a code someone else saved is worth another draw (the
    // number is drawn from the counter and never taken). A re-settlement
    // keeps its code (its row was deleted above).
    const auto taken = params::IsCodeTaken(s.db, header, QStringLiteral("BillCode"), work.BillCode);
    if (!taken) return s.fail();
    if (!*taken || reopened) {
      s.result.error = QStringLiteral("the settlement %1 (%2) could not be saved: its key is taken")
                           .arg(work.BillCode)
                           .arg(work.ID);
      return false;
    }
    if (!redrawSettlementCode(s, bill, work, groupBills, claim)) return false;
  }
  s.result.error = QStringLiteral("no free settlement code after %1 attempts").arg(kCodeAttempts);
  return false;
}

// An on-account checkout took what it received into the drawer of its
// shift, or from the member's card. Settling the bill later replaces its
// row, dated when the rest is collected: what the first checkout received
// becomes a deposit row of the tile's bill, dated and booked as it was
// taken and naming the member who paid, so the shift that took it counts it
// once more and no other shift does, a card's part stays spent from that
// card, and the bill's deposit holds it as the settlement counts it (what

}  // namespace billwindow::desk::write
