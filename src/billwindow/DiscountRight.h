#pragma once
// The discount right of the bill window: changing a discount, a discount
// amount, the discount kind or grade, or a room's price needs operation 3 of
// the window's rights id. Every road that changes one asks here first; a
// member's own discount taken over from the member record asks nothing.

#include <functional>

#include <QString>

namespace billwindow {

// Where a value is changed.
enum class DiscountPlace {
  Header,   // a header field, by its field code
  Line,     // a cell of a goods or consumption line, by its column key
  RoomRow,  // a cell of a room row of a front-desk bill, by its column key
  Command,  // the "打折" command or a batch edit of the discount column
};

// True when changing `key` at `place` needs the discount right. Keys are
// matched whole and without regard to letter case; in consumption mode every
// price of a line (list, deal, taxed and unit prices) counts as a discount too,
// since a price typed below the list price is one.
bool NeedsDiscountRight(DiscountPlace place, const QString& key, bool consumption);

// The refusal text for the user.
QString DiscountDeniedMessage(const QString& userName);

class DiscountRight {
 public:
  // denied(permID, oper): true when the user may NOT run the operation.
  using DeniedFn = std::function<bool(int permID, int oper)>;
  DiscountRight(int msgID, QString userName, DeniedFn denied = {});

  // True when the change may go ahead; otherwise the refusal is shown and
  // false comes back (the caller changes nothing).
  bool Allows(DiscountPlace place, const QString& key, bool consumption) const;
  // The right itself, without looking at a key (the "打折" command).
  bool AllowsDiscount() const;

 private:
  int msgID_;
  QString user_;
  DeniedFn denied_;
};

}  // namespace billwindow
