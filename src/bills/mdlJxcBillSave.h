#pragma once
// A bill with all its postings as one unit of work: the header, its lines by
// the order type (goods lines with their direction and warehouse, fee lines,
// voucher lines), the stock cache and cost prices, the execution of the
// bills it references, derived usage bills, partner and member totals, any
// further writes of the caller, and the operation log. Either all of it is
// stored or none of it: a failed save leaves the bill exactly as it was.
// (mdlJxc: the purchase, sales and stock module, JXC = 进销存.)

#include <functional>

#include <QDate>

#include "bills/clsFee.h"
#include "bills/clsOrder.h"
#include "core/db/DbTool.h"
#include "goods/LineGrid.h"
#include "goods/clsMtl.h"

namespace params {
class AccountSession;
}

namespace bills {

// The partner (vendor, customer or member) as the bill window picked or
// loaded it: its table, code and name. A save whose partner was re-coded or
// renamed meanwhile at another desk (or in another window) is refused, as
// one of whose goods was: the bill would stand under a code or a name nobody
// holds, and its partner's totals would move nowhere.
struct PartnerAsRead {
  QString table;  // "Pub_Vender", "Pub_Customer", "Member"
  QString code, name;
  bool named() const { return !table.isEmpty() && !code.trimmed().isEmpty(); }
};

struct BillSave {
  clsOrder* order = nullptr;  // the header; its ID and code are set by an insert
  bool isNew = false;         // insert a new header, else rewrite the stored one (by ID)
  // The lines, by the kind's line table: goods lines in a goods grid, fee or
  // voucher lines in a bill grid. No grid: the stored lines stay.
  goods::LineGrid* goodsGrid = nullptr;
  const goods::LineGrid* lineGrid = nullptr;
  // The bill as loaded: its lines' old warehouses are refreshed too when the
  // bill's warehouses changed (and stock-cache rows without a warehouse go).
  // A stored bill another window saved since it was loaded (its partner or
  // total changed) is not written over.
  const clsOrder* loaded = nullptr;
  // The partner the window read (none: not checked).
  PartnerAsRead partner;
  // The main goods of an assembly or disassembly bill (58).
  goods::MtlPtr mainLine;
  // The code date of a usage bill derived from a purchase receipt (today when invalid).
  QDate codeDate;
  // Further writes of the same unit (anti-counterfeit codes …); false undoes the save.
  std::function<bool(core::DbTool&)> extraWrites;
  // Set by a failed save: why, for the window to show.
  QString reason;
};

namespace mdlJxc {

// Saves the bill with every posting, on the session's account set, by its
// user and under its parameters. False when anything failed: nothing is
// stored, the header keeps its ID, code and bill date, and save.reason says
// why. Nothing is shown here.
bool SaveOrderPosted(const params::AccountSession& session, BillSave& save);

// Deletes the stored bill (found by ID and order type) with its lines and
// review opinions, and brings back in line what it posted: the bills its
// lines referenced, the stock cache and cost prices, partner totals, and a
// member bill's member's totals.
bool DeleteOrderPosted(const params::AccountSession& session, clsOrder& order);
// The same for a posting that runs inside another one's unit of work (a
// derived bill replacing its earlier copies), in the caller's session.
bool DeleteOrderPosted(clsOrder& order);
// Voids it (FlagE -1, lines EditFlag -1) with the same postings.
bool VoidOrderPosted(const params::AccountSession& session, clsOrder& order);

// The stored goods lines / fee lines of a bill, in OrderNo order.
std::vector<goods::MtlPtr> StoredMtls(const clsOrder& order);
// The goods lines a bill window shows, in OrderNo order: a transfer's
// outgoing half only (its incoming half repeats the same lines), an
// assembly's or disassembly's components with its main goods apart.
struct ShownLines {
  std::vector<goods::MtlPtr> lines;
  goods::MtlPtr mainLine;
};
ShownLines StoredLinesShown(const clsOrder& order);
std::vector<FeePtr> StoredFees(const clsOrder& order);

}  // namespace mdlJxc
}  // namespace bills
