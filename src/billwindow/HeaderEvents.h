#pragma once
// Keys typed into the bill header and the arrows of its number boxes,
// without widgets: the discount right on every discount field, and on Enter
// the lookups and figures of the field (a member by code, a customer or
// vendor by name, tax rate, booked days, amounts paid, discount, discount
// amount, totals, begin date). The window hands over the header controls
// and the bill (or the room record of a front-desk bill) and moves the
// focus on when told.

#include <functional>
#include <optional>

#include <QString>

#include "billwindow/HeaderLookups.h"
#include "core/Decimal.h"

namespace bills {
class clsOrder;
class HeaderControls;
}  // namespace bills
namespace core {
class DbTool;
class Recordset;
}
namespace rooms {
class clsHotel;
}

namespace billwindow {

struct HeaderKeyContext {
  core::DbTool* db = nullptr;
  bills::clsOrder* order = nullptr;  // the bill header (ordinary bills)
  rooms::clsHotel* room = nullptr;   // the room record (front-desk bills)
  bills::HeaderControls* header = nullptr;
  bool consumption = false;
  bool memberAsCustomer = false;
  bool feeLines = false;       // the bill's lines are fee lines
  bool linesHaveAgio = false;  // the line grid has a discount column
  QString scope;               // the user's data scope on GroupID (ids only), empty for none
  // The discount right (operation 3 of the window's rights id); shows the
  // refusal itself. Unset: allowed.
  std::function<bool()> mayDiscount;
  // A value into every line ("Agio", "Cess"), the fee-bill totals after a
  // typed header amount ("yhmoney", "totalprice"), the member of a typed
  // code into the header (false: not found, already said).
  std::function<void(const QString& key, const core::Decimal& value)> updateLinesAll;
  std::function<void(const QString& key)> calcFeePrice;
  std::function<bool(const QString& code)> updateByCustomerCode;
  // The pick list of partners containing the typed text: the picked code,
  // nullopt when cancelled or none matched.
  std::function<std::optional<QString>(const QString& text, const PartnerTable& table)> pickPartner;
  // The employee of a typed code into the employee and department boxes.
  std::function<void(const QString& code)> fillEmpByCode;
  // The header goods of a production-type bill: a typed quantity (the lines
  // follow it), a typed goods code (false: no goods has it, nothing filled).
  std::function<void(const core::Decimal& quantity)> headerQuantity;
  std::function<void(const QString& code)> headerGoods;
};

enum class HeaderKey {
  Passed,    // not a key the header acts on: the box takes it
  Dropped,   // the key is refused (keyAscii set to 0)
  Ended,     // Enter handled, the focus stays
  SteppedOn, // Enter handled: the focus moves on and the bill is changed
};

// A key typed into the header control of `fieldName` (control type 0 text,
// 1 combo, 2 date); `text` is what the control shows.
HeaderKey HeaderKeyPress(HeaderKeyContext& ctx, const QString& fieldName, int controlType, const QString& text,
                         int& keyAscii);

// The tendered amount (BKZFMoney) or the vouchers (DJQMoney) of a
// front-desk bill as the box now reads: the change and the amount to collect
// are shown again. The window calls it on every edit, and Enter does the same.
void HeaderPaidTyped(HeaderKeyContext& ctx, const QString& fieldName, const QString& text);

// A member, customer or vendor record chosen for the bill: into the room
// record of a front-desk bill (the member's discount to the lines) or the
// header of an ordinary bill, then the header boxes; the header's discount
// box shows the discount the lines took.
void ApplyPartnerRecord(HeaderKeyContext& ctx, core::Recordset& rs, bool vender);

// The number box beside an up-down control after an arrow: its number plus
// (up) or minus (down) the step, no bounds.
QString StepNumberText(const QString& boxText, int step, bool up);

// A whole number of days from a typed number, halves to the even neighbour.
int WholeDays(const QString& text);

}  // namespace billwindow
