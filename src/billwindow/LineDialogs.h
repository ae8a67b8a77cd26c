#pragma once
// The figures of the small line dialogs of the bill window, without
// widgets: the price dialog (list price, discount, deal price, price with
// tax and the sums derived from them), the technician options of a service
// line and the quantity change with its reason.

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace goods {
class clsMtl;
}

namespace billwindow {

// ---- price dialog ---------------------------------------------------------------------------

// The texts the price dialog shows for a line (rounded for showing only).
struct PriceFigures {
  QString name, unit, amount, originPrice, agio, cjPrice, cess, price, hk, sumCess, sumP;
};
PriceFigures ShowPriceFigures(goods::clsMtl& line, int moneyLen);

enum class PriceBox { OriginPrice, Agio, CJPrice, Price };
// Applies the number typed into a box (the leading number of the text, 0
// for none) and keeps the other figures linked.
void ApplyPriceBox(goods::clsMtl& line, PriceBox box, const QString& text);
// True when an edit of the price dialog is a discount and needs the discount
// right: it moves the discount, or (where prices count as discounts, the
// consumption bills) it lowers the deal price below the line's list price as
// it stood when the dialog opened.
bool PriceEditIsDiscount(const goods::clsMtl& before, const goods::clsMtl& after, const core::Decimal& listPrice,
                         bool pricesAreDiscounts);

// ---- technician options -----------------------------------------------------------------------

struct TechnicianOptions {
  bool rotation = true;           // "轮单"; false: "选单", chosen by the guest
  QString amountText = QStringLiteral("1");  // clocks booked
  QString minutesText;            // minutes of one clock
  int stopJS = 1;                 // the line's quantity follows the time
};

// Completes the service line: assignment word, commission, timing flag,
// clocks, start now and planned end. Returns the minutes of one clock
// (rounded half to even), which become the program's.
int ApplyTechnicianOptions(goods::clsMtl& line, const TechnicianOptions& options, const QDateTime& now);

// ---- quantity change --------------------------------------------------------------------------

// Empty when the change was taken (quantity and reason into the line);
// otherwise the refusal, and the line is unchanged.
QString ApplyAmountChange(goods::clsMtl& line, const QString& amountText, const QString& reason);

}  // namespace billwindow
