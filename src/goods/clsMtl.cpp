/*
 * Holds the arithmetic that ties together a goods line's quantity, unit parts and prices. The
 * multi-unit text gives two factors, through which the quantity is built from its parts or split
 * into them. List price, discount and deal price adjust one another in their setters, so the order
 * of calls matters; the taxed price and the sums are worked out from them on request.
 */
#include "goods/clsMtl.h"

#include <QStringList>

#include "goods/GoodsValues.h"
#include "platform/Clock.h"

namespace goods {

using core::Decimal;

namespace {
bool toWhole(Decimal v, qint64& out) {
  int n = 0;
  if (!values::WholeNumber(v, n)) return false;
  out = n;
  return true;
}
}  // namespace

clsMtl::clsMtl() {
  SetAgio(Decimal(1));
  XFDate = platform::Now();
  AgioFlag = 1;
  XQDate = QDateTime(platform::Today(), QTime(0, 0));
}

// ---- Units ------------------------------------------------------------------------

void clsMtl::SetFZUnit(const QString& text) {
  if (text.isEmpty()) return;
  fzUnit_ = text;
  CalcUnitXS();
}

void clsMtl::CalcUnitXS() {
  const QStringList parts = fzUnit_.split('=');
  // "a=12=100" gives the factors 12 and 100; the part before the first "=" is not read.
  if (parts.size() > 1) uxs1_ = Decimal::LeadingNumber(parts[1]);
  if (parts.size() > 2) uxs2_ = Decimal::LeadingNumber(parts[2]);
}

void clsMtl::SetUAmount2(Decimal v) {
  uAmount2_ = v;
  CalcSumAmount();
}

void clsMtl::SetUPrice1(Decimal v) {
  if (!uxs1_.isZero()) SetCJPrice(v / uxs1_);
}

void clsMtl::SetUPrice2(Decimal v) {
  if (!uxs2_.isZero()) SetCJPrice(v / uxs2_);
}

void clsMtl::CalcSumAmount() {
  if (fzUnit_.isEmpty()) return;
  amount_ = uxs1_ * uAmount1_ + ubAmount_ + uxs2_ * uAmount2_;
}

bool clsMtl::CalcFJAmount() {
  // All checks come before the first assignment, so a refusal leaves the parts untouched. With 250
  // and factors 12 and 100: 2 of the second unit, remainder 50, then 4 of the first and 2 loose.
  qint64 n = 0, f1 = 0, f2 = 0;
  if (!toWhole(amount_, n)) return false;
  if (!uxs2_.isZero() && (!toWhole(uxs2_, f2) || f2 == 0)) return false;
  if (!uxs1_.isZero() && (!toWhole(uxs1_, f1) || f1 == 0)) return false;
  qint64 r = n;
  if (!uxs2_.isZero()) {
    r = n % f2;  // the remainder keeps the sign of the quantity
    uAmount2_ = (amount_ - Decimal(static_cast<long long>(r))) / uxs2_;
  }
  if (!uxs1_.isZero()) {
    const qint64 rest = r % f1;
    ubAmount_ = Decimal(static_cast<long long>(rest));
    uAmount1_ = Decimal(static_cast<long long>(r - rest)) / uxs1_;
  } else {
    ubAmount_ = Decimal();
  }
  return true;
}

Decimal clsMtl::PerJS() {
  if (IsKind(LineKind::Fee)) return {};
  if (JS.isZero()) JS = Decimal(1);
  return amount_ / JS;
}

// ---- Prices -------------------------------------------------------------------------

void clsMtl::SetOriginPrice(Decimal v) {
  originPrice_ = v;
  cjPrice_ = v * rate();
}

void clsMtl::SetAgio(Decimal v) {
  agio_ = v;
  cjPrice_ = originPrice_ * rate();
}

void clsMtl::SetCJPrice(Decimal v) {
  cjPrice_ = v;
  // Clearing the list price first keeps the discount; otherwise it would become 0, which rate()
  // counts as 1.
  if (v.isZero()) originPrice_ = Decimal();
  // List price 100 and deal price 80 give a discount of 0.8; with no list price, 80 at 0.8 gives
  // 100.
  if (!originPrice_.isZero())
    agio_ = v / originPrice_;
  else
    originPrice_ = v / rate();
}

Decimal clsMtl::Price() {
  price_ = cjPrice_ * taxFactor();
  return price_;
}

bool clsMtl::SetPrice(Decimal v) {
  const Decimal f = taxFactor();
  if (f.isZero()) return false;
  price_ = v;
  // With a deal price already present, v lasts only until the next Price() call, which derives
  // price_ afresh.
  if (cjPrice_.isZero()) SetCJPrice(v / f);
  return true;
}

bool clsMtl::UpdatePrice(Decimal v) {
  const Decimal f = taxFactor();
  if (f.isZero()) return false;
  price_ = v;
  // At 13 percent tax, 113 gives a deal price of 113 / 1.13 = 100.
  SetCJPrice(v / f);
  return true;
}

// ---- Sums ----------------------------------------------------------------------------

Decimal clsMtl::SumP() { return agio_.isZero() ? Decimal() : amount_ * Price(); }

void clsMtl::UpdateSumP(Decimal sum) {
  const Decimal p = Price();
  // Only the quantity changes; the unit parts follow when CalcFJAmount is called.
  if (!p.isZero()) amount_ = sum / p;
}

Decimal clsMtl::SumLRRate() {
  if (CostPrice.isZero()) return {};
  return (Price() - CostPrice) * Decimal(100) / CostPrice;
}

// ---- Texts ----------------------------------------------------------------------------

QString clsMtl::GetWarnMsg(const QString& ckName) {
  // A stock equal to the limit gives no warning. With a limit of 100 and a stock of 120 the text
  // names an excess of 20.
  if (!UpAmount.isZero() && CurCkSumAmount > UpAmount) {
    KCFlag = 1;
    return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + ckName + QStringLiteral("]中上限是") +
           UpAmount.toString() + QStringLiteral("新库存将超过") + (CurCkSumAmount - UpAmount).toString();
  }
  if (!DownAmount.isZero() && CurCkSumAmount < DownAmount) {
    KCFlag = -1;
    return QStringLiteral("商品[") + Code + QStringLiteral("]在仓库 [") + ckName + QStringLiteral("]中下限是") +
           DownAmount.toString() + QStringLiteral("新库存量") + CurCkSumAmount.toString();
  }
  return {};
}

QString clsMtl::GetCellText() const {
  return Code + QLatin1Char('\n') + name + QStringLiteral("\n价格:") + SalePrice.toString();
}

}  // namespace goods
