/*
 * Prices a found goods for the input row and builds the new line from a clone of it, leaving the
 * looked-up goods unchanged.
 */
#include "billwindow/ManualInput.h"

namespace billwindow {

QString InputRowPrice(const goods::clsMtl& goods, int direction) {
  return (direction == 1 ? goods.CostPrice : goods.SalePrice).toString();
}

goods::MtlPtr LineFromInputRow(const goods::clsMtl& goods, const QString& amountText, const QString& priceText,
                               int direction, const QString& barcode) {
  if (goods.Code.isEmpty()) return nullptr;
  goods::MtlPtr line = goods.Clone();
  line->SetAmount(core::Decimal::LeadingNumber(amountText));
  const core::Decimal p = core::Decimal::LeadingNumber(priceText);
  line->SetOriginPrice(p);
  if (direction == 1 || direction == 0) line->CostPrice = p;
  else line->SalePrice = p;
  // Comes after SetOriginPrice so that the typed figure, taken as the price with tax, is the last
  // one to set the linked prices.
  line->UpdatePrice(p);
  line->BarCode = barcode;
  return line;
}

}  // namespace billwindow
