#pragma once
// The consumption mode of the bill window without its widgets: the bill of a
// front-desk operation (open, book, add consumption, deposit, checkout,
// merge, split, change of tile, registration, quick bill), its checks before
// saving and its writers.
//
// Every writer works on a copy of the working record inside one
// transaction: the bill rows, the tiles, the lines, the deposit rows, the
// technicians and the member totals of one save are kept or dropped
// together, and the window's record changes only after the commit. New bill
// codes are drawn when the row is saved (a code shown while the window was
// open is only a proposal); a writer deletes rows only under a code this
// window saved or reopened. Where two desks race for one tile or one bill,
// the statement that takes it tests its state, so one desk wins and the
// other is told.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"
#include "frontdesk/BoardOps.h"
#include "goods/clsMtl.h"
#include "rooms/clsHotel.h"

namespace params {
class AccountSession;
}
namespace core {
class DbTool;
class DrawnIds;
}

namespace billwindow::desk {

using core::Decimal;

// Front-desk operation ids (also the window's message id).
using Op = frontdesk::DeskOp;
using frontdesk::Code;

// One tile of the window's tile list: the tiles to open or book (with the
// prices of the list; a value the list lacks is nullopt and leaves the
// record's), the tiles to merge or split, the bills of a checkout's group.
struct TileLine {
  QString code;
  std::optional<QString> name;
  QString groupName;
  QString billCode;  // checkout: the tile's open bill
  std::optional<Decimal> agio;
  std::optional<Decimal> originPrice;
  std::optional<Decimal> price;
  std::optional<bool> hourJF;
  std::optional<int> rateType;
  QString mainCode;  // an offered tile attached to another: that main tile's code
};

// The bill kind of the operation (its OrderList row).
struct BillKind {
  int listID = 0;
  QString headerTable;  // TableName
  QString lineTable;    // TableProp
  QString itemTableEx;  // TableGroupEx: where a change looks the new tile up
  QString preCode;
  QString format;
};

struct DeskBill {
  int msgID = 0;
  rooms::clsHotel work;  // the working record the window edits
  rooms::clsHotel tile;  // the record the window was opened with
  QString itemTable;     // Hotel, CY_Table, YL_Hotel or YL_SP
  QString word = QStringLiteral("房间");  // 房间, 餐桌, 手牌
  BillKind kind;
  bool guestRoom = false;  // the bill belongs to a guest room
  int operType = 0;        // the record's FlagF when the window opened (3: reopened)
  std::vector<TileLine> tiles;
  std::vector<goods::MtlPtr> lines;
  // Header fields the window shows (lower case); registration and added
  // consumption write only these into the guest bill.
  QStringList headerFields;
  // The deposit receipt this window saved already: saving again replaces it.
  QString savedReceipt;
  // The settlement row a quick bill this window saved stands under (its
  // bill's version after the save is in `versions`): saving again replaces
  // both, and only while they are still what this window wrote.
  qint64 savedSettlement = 0;
  // The on-account amount box (checkout).
  Decimal onAccount;
  // What the window shows of the preparation: the status label (with its
  // font size) and the tip of a room change.
  QString status;
  int statusFontSize = 11;
  QString tip;
  // A checkout that settles a settlement again (one left on account, or one
  // reopened from the bill manager): the on-account box is off, and a
  // reopened one lets the total be corrected.
  bool settlesAgain = false;
  bool totalEditable = false;
  // The sum of the group's lines when the checkout was prepared: the total
  // the guest was shown. A checkout whose lines changed since is refused.
  Decimal preparedLines;
  // The group's deposits then: what the amount due was reckoned against. A
  // deposit taken or refunded at another desk since refuses the checkout.
  Decimal preparedDeposits;
  // The group's bills' versions as the window read them (after its own
  // recharge), by bill code: a bill, its lines or its deposit changed at
  // another desk since moved its version, and the checkout refuses it.
  // Empty where they were not read (the checkout then sums again).
  QHash<QString, qint64> versions;
  // The code the window proposed for an opening's bill (its first tile's).
  QString proposedCode;
  // The codes after the proposed code (an opening's, a checkout's
  // settlement's), in the order the proposal walked them: desks that
  // proposed the same code try these next; an opening's further tiles take
  // them.
  QStringList codesAfter;
  // A change to a tile of another type: the old tile's room lines go
  // (asked before the save) rather than stop.
  bool dropOldLines = false;
  // The tiles a split or merge may move into its list (main tiles first,
  // each followed by the tiles attached to it).
  std::vector<TileLine> offered;
  // An opening's bill numbers, one a tile, drawn on a server while the
  // window read its tiles (DrawOpeningIdAhead): its save waits for no draw.
  // Used once; a number left unused is a gap, never a code.
  std::vector<std::shared_ptr<core::DrawnIds>> idsAhead;
  // An adding's numbers for its new lines, a few drawn on a server while
  // the window read the bill (DrawAddingIdsAhead); taken once, by a save of
  // no more new lines than they cover.
  std::shared_ptr<core::DrawnIds> lineIdsAhead;
};

// ---- Writers ----------------------------------------------------------------

struct WriteResult {
  bool ok = false;
  QString refusal;  // a race lost or a state that forbids the write (told to the user)
  QString error;    // a statement failed (logged)
};

// Writes the records of the bill's operation; on success the bill's working
// record is the written one. Nothing is written unless everything is.
WriteResult SavePropEx(params::AccountSession& session, DeskBill& bill);

// One deposit movement of the guest bill `relBill` inside the caller's
// transaction: the row under work.BillCode (a receipt saved before by this
// window, `resave`, is replaced), the extension days added to the bill and
// its deposit set to the sum of its rows, which work.YJMoney then holds.
bool HotelAddYJ(params::AccountSession& session, rooms::clsHotel& work, const QString& relBill, bool resave);

// ---- Checks -----------------------------------------------------------------

// What the checks ask of the window.
struct CheckHooks {
  // Reads the header controls into the working record (false: refused).
  std::function<bool(rooms::clsHotel&)> readHeader;
  // The lines' own checks (add consumption).
  std::function<bool()> linesValid;
  // The follow-on option of open and checkout.
  std::function<void(int msgID)> storeFollowOn;
  // The card password (nullopt: cancelled).
  std::function<std::optional<QString>()> askPassword;
  // The front-desk board reloads after a save.
  std::function<void()> reloadBoard;
};

// The checks of the operation, then the writer, then the board. True only
// when the bill was written; a refusal or a failure leaves the bill as the
// window had it (record, deposit, mode).
bool SaveOrderEx(params::AccountSession& session, DeskBill& bill, const CheckHooks& hooks);

// A stored-value payment may go ahead: the payment mode is not the card, or
// the member of `cardNo` may pay `amount` (card usable, balance enough,
// password right). Warns and answers false otherwise.
// `credit` is what the card already paid for this bill in the settlement
// being replaced: a settlement made again takes it back first.
bool IsCanJZ(params::AccountSession& session, const QString& cardNo, const QString& payMode, Decimal amount,
             const std::function<std::optional<QString>()>& askPassword, Decimal credit = Decimal());

// What the member's card paid in the settlement a re-settlement replaces,
// and so gets back: 0 for a first settlement, another payment mode or
// another member, and for the settling of a bill left on account (what its
// first checkout took stays paid).
Decimal ReplacedCardPayment(core::DbTool& db, const DeskBill& bill, const QString& cardNo);

// The card reader while a checkout is open: a card is loaded once, when it
// comes (not on every tick while it lies there).
class CardPoll {
 public:
  // The number read this tick (nullopt: none); true when it is to be loaded.
  bool Tick(const std::optional<QString>& cardNo);

 private:
  QString lying_;
};

}  // namespace billwindow::desk

namespace core {
class DbTool;
}

namespace billwindow::desk {

// Prepares the bill of operation `msgID` on the tile for the window: the
// tile word and table of the edition, the bill kind (the OrderList row
// `orderListID` of the system database), the working record's proposals
// (code, dates, days, deposit, prices) and the tile list; for the
// operations on an open bill, the bill and its lines (a checkout: the whole
// group, its totals and a proposed settlement code). False (logged) when
// the kind or the bill cannot be read.
bool PrepareDeskBill(params::AccountSession& session, core::DbTool& sysDb, int orderListID, int msgID,
                     const rooms::clsHotel& tile, DeskBill& bill);

// Adds the tile with that code to the bill's tile list (an opening, a
// booking or a merge taking several tiles at once): refused when it is listed already
// ("该" + word + "已经选择！") or an opening's tile is neither free nor
// reserved (code + "已经开单,不能重复开单！"). Returns the refusal; empty when
// added (or when no such tile).
QString AddDeskTile(params::AccountSession& session, DeskBill& bill, const QString& code);

// On a server, an opening's window draws the number of the bill of a tile it
// is about to read (in the same exchange as that read, committed on its
// own); elsewhere, or for another operation, nothing.
void DrawOpeningIdAhead(params::AccountSession& session, DeskBill& bill);
void DrawAddingIdsAhead(params::AccountSession& session, DeskBill& bill);

}  // namespace billwindow::desk

namespace billwindow {
class BillEditor;
}

namespace billwindow::desk {

// The bill window's consumption mode for one operation: prepares the
// bill and saves it through the checks and writers above.
class DeskMode {
 public:
  // What the window supplies to the checks (header, lines, password, board).
  static void SetWindowHooks(std::function<CheckHooks(BillEditor&)> hooks);
};

// Installs the consumption mode of the bill window.
void InstallDeskMode();

}  // namespace billwindow::desk
