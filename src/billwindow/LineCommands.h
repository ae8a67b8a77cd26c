#pragma once
// The line commands of the bill window on its line grid: adding and
// deleting lines, and for front-desk consumption the refund (a negative copy
// below the refunded line) and the gift (deal price 0 after an authorised
// user confirmed it). Each command checks everything before it changes
// anything; a refusal leaves the lines as they were. Deleted lines leave the
// line table with the next save, not before.

#include <functional>
#include <vector>

#include <QString>

#include "core/Decimal.h"

namespace bills {
class clsOrder;
}
namespace goods {
class LineGrid;
}

namespace billwindow {

struct LineContext {
  int orderType = 0;
  int msgID = 0;
  bool consumption = false;
  QString ownCode;        // the room, table or hand card of the bill (consumption)
  core::Decimal billAgio = 1;
  bool locked = false;    // audited or executed bill
  // denied(permID, oper): true when the user may NOT run it; it shows its
  // own refusal (the result's message stays empty then).
  std::function<bool(int, int)> denied;
  // Asks a reason for a room line (refund or gift of another room's charge).
  std::function<QString(const QString& prompt, const QString& dft)> askReason;
  // Asks before the rows go (the rows listed); false keeps them.
  std::function<bool(const std::vector<int>& rows)> confirmDelete;
  // Verifies a user and password and whether that user holds the right:
  // false when the user or password is wrong (it warns itself).
  std::function<bool(const QString& user, const QString& password, int funcID, int oper, bool* right)> checkUser;
};

// The right a gift needs (operation 1 of the administrator command).
inline constexpr int kGiftRight = 1073;

struct LineResult {
  bool ok = false;
  QString message;  // the refusal, for the window to show
  int row = -1;     // the row added (add, refund) or changed (gift)
};

// A front-desk consumption kind (type above 2000): stored lines are only refunded.
bool IsConsumptionKind(int orderType);

LineResult AddLine(goods::LineGrid& grid, int currentRow, const LineContext& ctx);
// Deletes the selected rows (or the current row when none is selected).
LineResult DeleteLines(goods::LineGrid& grid, int currentRow, const LineContext& ctx);
// Adds an empty fee line below the current row / deletes the selected fee lines.
LineResult AddFeeLine(goods::LineGrid& grid, int currentRow, const LineContext& ctx);
LineResult DeleteFeeLines(goods::LineGrid& grid, int currentRow, const LineContext& ctx);
LineResult RefundLine(goods::LineGrid& grid, int row, const LineContext& ctx);
LineResult GiftLine(goods::LineGrid& grid, int row, const QString& user, const QString& password,
                    const LineContext& ctx);

}  // namespace billwindow
