#pragma once
// A record chosen in a list picker handed back into the bill header: the
// field the picker was opened for shows it, and by the field's base kind the
// bill takes the partner, contract or source bill with the header fields
// they fill. Partners are found by the picked code (names need not be
// unique), by name only when the code names nobody.

#include <memory>

#include <QString>

#include "core/Decimal.h"

namespace bills {
class clsOrder;
class HeaderControls;
}  // namespace bills
namespace core {
class DbTool;
}
namespace goods {
class clsMtl;
}

namespace billwindow {

struct PickedRecord {
  QString pickKey;  // the header field the picker serves
  QString code;
  QString text;     // name or display text
  qint64 id = 0;
};

// Each step that fails (no such control, a failed lookup) is skipped and the
// rest runs; `header` may be null. softID 22 takes customers from the
// members and fills nothing more.
void SetPickedRecord(core::DbTool& db, int softID, bills::clsOrder& order, bills::HeaderControls* header,
                     const PickedRecord& picked);

// Goods picked for the bill header: its code into "CLCode" (without one,
// "Custom10" the code, "Custom9" the amount, 1 when none, "Custom8" the
// name), then name, unit, model and amounts into the fields the header
// has. The line's amount becomes 1; the returned copy is the bill's header
// goods.
std::shared_ptr<goods::clsMtl> SetHeaderGoods(bills::HeaderControls* header, goods::clsMtl& line);

// The discount a goods or service line starts with when it is inserted into
// the bill. Outside consumption mode every line starts undiscounted; in it the
// guest's discount (none when 0) goes to the lines the catalogue marks
// discountable (`catalogueAgioFlag` 1) and to room lines.
core::Decimal InsertedLineAgio(bool consumption, const core::Decimal& guestAgio, int catalogueAgioFlag, bool roomLine);

}  // namespace billwindow
