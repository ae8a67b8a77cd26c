/*
 * Moves values between a goods line and the small dialogs that edit it, with no widgets involved.
 * Typed text is read through Decimal::LeadingNumber and handed to the line's setters, while the
 * shown figures are rounded copies, so rounding for display never flows back into the line. The
 * functions share no state beyond the line passed in.
 */
#include "billwindow/LineDialogs.h"

#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace billwindow {

namespace {

using core::Decimal;

QString Shown(Decimal v, int decimals) { return v.round(decimals, Decimal::Rounding::HalfEven).toString(); }

}  // namespace

PriceFigures ShowPriceFigures(goods::clsMtl& line, int moneyLen) {
  PriceFigures f;
  f.name = line.name;
  f.unit = line.Unit;
  f.amount = line.Amount().toString();
  f.originPrice = Shown(line.OriginPrice(), 4);
  f.agio = line.Agio().toString();
  f.cjPrice = Shown(line.CJPrice(), 4);
  f.cess = Shown(line.Cess, moneyLen);
  f.price = line.Price().toString();
  f.hk = Shown(line.CJPrice() * line.Amount(), 4);
  f.sumCess = Shown(line.SumCess(), 4);
  f.sumP = Shown(line.SumP(), 4);
  return f;
}

void ApplyPriceBox(goods::clsMtl& line, PriceBox box, const QString& text) {
  const Decimal v = Decimal::LeadingNumber(text);
  switch (box) {
    case PriceBox::OriginPrice:
      line.SetOriginPrice(v);
      break;
    case PriceBox::Agio:
      line.SetAgio(v);
      break;
    case PriceBox::CJPrice:
      line.SetCJPrice(v);
      break;
    case PriceBox::Price:
      line.UpdatePrice(v);
      break;
  }
}

// Compares copies of the line from before and after the edit. With the discount unchanged, a list
// price of 100 and a deal price of 90 before, 95 is no discount, while 80 is one if
// pricesAreDiscounts is set.
bool PriceEditIsDiscount(const goods::clsMtl& before, const goods::clsMtl& after, const Decimal& listPrice,
                         bool pricesAreDiscounts) {
  if (after.Agio() != before.Agio()) return true;
  // A list price set lower keeps the discount but lowers the deal price all
  // the same; a line already discounted may be edited without going lower.
  return pricesAreDiscounts && after.CJPrice() < before.CJPrice() && after.CJPrice() < listPrice;
}

int ApplyTechnicianOptions(goods::clsMtl& line, const TechnicianOptions& options, const QDateTime& now) {
  line.CusText1 = options.rotation ? QStringLiteral("轮单") : QStringLiteral("选单");
  line.CostPrice = options.rotation ? line.Price1 : line.Price2;
  line.StopJS = options.stopJS;
  const Decimal clocks = Decimal::LeadingNumber(options.amountText);
  line.SetAmount(clocks);
  line.XFDate = now;
  const int minutes =
      int(Decimal::LeadingNumber(options.minutesText).round(0, Decimal::Rounding::HalfEven).toInt64());
  // Planned length in seconds: 45 minutes a clock and 1.5 clocks give 45 * 1.5 * 60 = 4050. The
  // rounded minutes enter here, so the planned end agrees with the returned value.
  const Decimal planned = Decimal(minutes) * clocks * Decimal(60);
  line.XQDate = now.addSecs(planned.round(0).toInt64());
  return minutes;
}

QString ApplyAmountChange(goods::clsMtl& line, const QString& amountText, const QString& reason) {
  // Tested before the line is touched, so a refusal changes neither quantity nor remark.
  if (reason.isEmpty()) return QStringLiteral("修改原因不能为空");
  line.SetAmount(Decimal::LeadingNumber(amountText));
  line.Remark = reason;
  return {};
}

}  // namespace billwindow
