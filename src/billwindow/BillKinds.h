#pragma once
// What the bill window decides from the bill kind alone: the kind of lines it
// edits, the rights id it checks, and the front-desk rules, which go by the
// family (type div 100: guest room, table, leisure room, hand card) and the
// step (type mod 100) so that every family behaves alike.

#include <optional>

#include <QString>

#include "bills/OrderTypes.h"

namespace billwindow {

// The kind of lines a bill kind carries.
enum class LineKind : int { None = 0, Goods = 1, Fees = 2, Rooms = 3, Voucher = 4 };
LineKind GetPropType(int orderType);

// The front-desk family and step of a kind; nothing for the other kinds.
struct DeskKind {
  bills::DeskFamily family;
  int step = 0;
  bool Is(bills::DeskStep s) const { return step == int(s); }
};
std::optional<DeskKind> DeskKindOf(int orderType);

// Closing a changed bill asks first, except on checkout, take-away and room
// change: there the confirmation is the operation, never a save question.
bool AsksBeforeClosing(int orderType);

// The pop-up menu of the consumption lines of a front-desk kind: checkout 6,
// split 5, expenses 7; 0 (the ordinary line menu) otherwise.
int ConsumeMenuKind(int orderType);

// Adding consumption and the quick bill take stock from the default bar
// warehouse (DftCK): their goods lines are checked against that warehouse,
// not an empty one.
bool ChecksStockAgainstDefault(int orderType, int msgID);

// The rights id of a window: the id its opener gave, else the rights id of
// the bill kind (a window without one would otherwise pass every check).
int WindowMsgID(int givenMsgID, int orderType);

// The saved input mode (0 barcode scanning, 1 manual); anything else is 0.
int InputModeOf(const QString& saved);

}  // namespace billwindow
