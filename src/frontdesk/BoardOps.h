#pragma once
// The operations the board runs on a tile: the default operation of a
// tile's state, the checks an operation makes of its tile, the bill type it
// opens, and the run itself, which asks the user through the openers the
// window supplies (the bill window, the reservation list, the state editor).

#include <functional>
#include <optional>
#include <utility>

#include <QString>

#include "rooms/clsHotel.h"

namespace params {
class AccountSession;
}

namespace frontdesk {

// Front-desk operation ids (the same numbers are the rights and the bill
// window's message id).
enum class DeskOp : int {
  None = 0,
  DeleteBill = 1137,
  Find = 1161,
  Open = 1162,
  Book = 1163,
  AddConsumption = 1164,
  Deposit = 1165,
  Checkout = 1166,
  Merge = 1167,
  Split = 1168,
  ChangeState = 1170,
  ChangeTile = 1171,
  Registration = 1173,
  QuickBill = 1180,
  Expenses = 1194,
};
constexpr int Code(DeskOp op) { return int(op); }

// The operation a double click or Enter runs on a tile of that state: 1162
// on a free or reserved tile, on an open one 1166 in edition 21 and 1164
// elsewhere, none otherwise. A disabled tile says why in `warning`.
int DefaultOperation(int state, int softID, QString* warning = nullptr);

// The refusal of operation `id` on the tile (empty: allowed). `word` is the
// object word ("房间").
QString TileRefusal(int id, const rooms::clsHotel& tile, const QString& word);

// The bill type operation `id` opens from the page (guest rooms on page 1
// whatever the edition); 0 when it opens none.
int OrderTypeOf(int id, int page);

// What the board does after the checks.
enum class OpKind {
  Nothing,        // an id without an operation of its own, or a refusal
  BillWindow,     // the bill window in consumption mode
  PickReservation,  // 1162 on a reserved tile: choose the reservation first
  StateEditor,    // 1170
  OrdinaryBill,   // 1194: the ordinary bill window of the type
};
struct OpPlan {
  int id = 0;
  int orderType = 0;
  OpKind kind = OpKind::Nothing;
  QString warning;  // shown before anything else (a disabled tile)
  QString refusal;  // shown instead of running
};
// Steps without the user: default, bill type, tile checks. The right is
// checked by the runner between default and checks.
OpPlan PlanOperation(int id, const rooms::clsHotel& tile, int page, int softID);

// The windows an operation opens, supplied by the board window (tests
// script them). An opener left empty says that its window is not there.
struct OpWindows {
  // The bill window in consumption mode on the record.
  std::function<void(const rooms::HotelPtr& tile, int orderType, int opId)> openBill;
  // The ordinary bill window of a type (expenses).
  std::function<void(int orderType, int opId)> openOrder;
  // The reservations of the tile code; the chosen one's bill code, or
  // nullopt when the list was cancelled.
  std::function<std::optional<QString>(const QString& code)> pickReservation;
  // The state editor on the tile; the chosen state, or nullopt when it was
  // cancelled.
  std::function<std::optional<int>(const rooms::clsHotel& tile, const QString& word)> editState;
  // Who allows a deletion: the user chosen (preset with the logged-in
  // user) and the password typed; nullopt when the prompt was cancelled.
  std::function<std::optional<std::pair<QString, QString>>(const QString& presetUser)> askAuthoriser;
  // The goods catalogue of the quick toolbar's 商品管理: the shared window,
  // modeless, opened without a rights id of its own.
  std::function<void()> openGoods;
  // The tile font (size text and weight, 0 regular or 1 bold) chosen from
  // the given one; nullopt when cancelled.
  std::function<std::optional<std::pair<QString, int>>(const QString& size, int bold)> askFont;
};

// Where an operation runs: the current tile, its page, and what the board
// does afterwards.
struct OpContext {
  rooms::HotelPtr tile;  // null: no tile selected (an empty record is used)
  int page = 0;
  std::function<void(const rooms::HotelPtr& tile)> redrawTile;  // after a state change
  std::function<void()> refreshTotals;
};

// The gate every desk operation passes, wherever it starts (the board's
// key, button or pop-up, the follow-on after a bill's OK, a row of the bill
// manager): the user's right to operation 2 of `id`, then the refusal of
// the tile or bill it runs on (empty: none). Each is told to the user;
// true when the operation may run.
bool DeskOperationAllowed(int id, const QString& refusal);

// Runs operation `id` (0: the default of the tile's state, written back
// into id): its plan, the gate above, then its window. Messages go through
// the prompt service. Returns the kind that was run (Nothing when refused
// or cancelled).
OpKind RunOperation(params::AccountSession& session, int& id, const OpContext& context, const OpWindows& windows);

// The operation that follows a desk bill's OK when its window chains on:
// 增加消费 after 宾客开单 (开单后立即增加消费), 宾客结账 after 增加消费 (its
// 结账 button); 0 after any other.
int FollowOnOperation(int finished);
// Runs the follow-on of `finished` on the bill's tile as the board runs an
// operation: the tile read afresh (on the guest rooms' page for a guest
// room's bill), its right and the tile's refusals asked, then its window.
// Nothing when none follows or the tile is gone.
OpKind RunFollowOn(params::AccountSession& session, int finished, const rooms::clsHotel& bill, bool guestRoom,
                   const OpWindows& windows);

// The windows of the desk's operations that the bill window's own seam
// opens (rooms::mdlHotel::NextStep): the bill window in consumption mode,
// one at a time, the one open closed first.
OpWindows DeskBillWindows();

// Sets a tile's state in its table, only while no bill is open on it (the
// open state is left by checkout alone). False when refused or failed.
bool WriteTileState(params::AccountSession& session, int page, const rooms::clsHotel& tile, int state,
                    QString* refusal = nullptr);

// Deletes the bill open on the tile once a user holding operation 4 of 1162
// allowed it: in one transaction the bill's header and lines go (the stock
// cache follows), its deposit is handed back (HandBackDeposit), the tile
// becomes free without a bill code or parent, tiles attached to it are
// detached (and freed when they shared the bill), the technicians of its
// services become idle, and the deletion is logged whatever the log option.
// A null tile (no tile selected) is refused. False when refused, cancelled
// or failed (nothing is then changed).
bool DeleteOpenBill(params::AccountSession& session, const OpContext& context, const OpWindows& windows);

// A deleted bill's deposit is handed back: inside the caller's unit, refund
// rows of the deposit kind (RelBillCode = the bill, remark 删除单据退押金,
// dated now) take back what its deposit rows hold, which stay: what a
// member's card paid goes back to that card (his totals follow), the rest in
// cash, so the shift handover counts the refund. `code`/`name` are the bill's tile;
// `guestRoom` picks the guest rooms' deposit numbering. True when nothing was
// deposited.
bool HandBackDeposit(params::AccountSession& session, const QString& bill, const QString& code, const QString& name,
                     bool guestRoom);

}  // namespace frontdesk
