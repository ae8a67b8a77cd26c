/*
 * Does fixed-point arithmetic on a 64-bit count of millionths, so 12.5 is held as 12500000. Text,
 * doubles and database values are turned into that count on the way in. Rounding, products,
 * quotients and negative exponents all go through divRound, which works in 128 bits so that scaled
 * intermediate values fit.
 */
#include "core/Decimal.h"

#include <cmath>

namespace core {

namespace {
using i128 = __int128;

std::int64_t divRound(i128 num, i128 den, Decimal::Rounding mode) {
  if (den == 0) return 0;
  if (den < 0) {
    num = -num;
    den = -den;
  }
  i128 q = num / den;
  const i128 r = num % den;
  if (r == 0 || mode == Decimal::Rounding::Down) return std::int64_t(q);
  // Doubling the remainder compares it with one half without fractions. In HalfEven, 5/2 has
  // quotient 2 and stays 2, while 7/2 has quotient 3 and becomes 4.
  const i128 twice = (r < 0 ? -r : r) * 2;
  bool up = false;
  if (twice > den) up = true;
  else if (twice == den) up = mode == Decimal::Rounding::HalfAwayFromZero || (q % 2 != 0);
  // The sign comes from the numerator because the quotient may be 0: -1/2 rounded away from zero
  // gives -1.
  if (up) q += (num < 0 ? -1 : 1);
  return std::int64_t(q);
}

std::int64_t pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}
}  // namespace

Decimal Decimal::FromDouble(double v) {
  if (!std::isfinite(v)) return {};
  return FromRaw(std::llround(v * double(kUnit)));
}

std::optional<Decimal> Decimal::Parse(const QString& input) {
  const QString t = input.trimmed();
  if (t.isEmpty()) return std::nullopt;
  int i = 0;
  bool neg = false;
  if (t[i] == '+' || t[i] == '-') {
    neg = t[i] == '-';
    ++i;
  }
  i128 whole = 0, frac = 0;
  int fracDigits = 0;
  bool any = false, roundUp = false;
  for (; i < t.size() && t[i].isDigit(); ++i) {
    whole = whole * 10 + t[i].digitValue();
    any = true;
    // Keeps the digits scaled by kUnit in range: 9,000,000,000,000 times 1,000,000 is 9e18, just
    // below the 64-bit limit of about 9.22e18.
    if (whole > i128(9'000'000'000'000)) return std::nullopt;
  }
  if (i < t.size() && t[i] == '.') {
    ++i;
    for (; i < t.size() && t[i].isDigit(); ++i) {
      any = true;
      if (fracDigits < kScale) {
        frac = frac * 10 + t[i].digitValue();
        ++fracDigits;
      } else if (fracDigits == kScale) {
        // The seventh decimal alone decides the rounding and later ones are skipped. "0.9999995"
        // gives 999999 + 1 millionths, which is exactly 1.
        roundUp = t[i].digitValue() >= 5;
        ++fracDigits;
      }
    }
  }
  int exp = 0;
  if (any && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    bool ok = false;
    exp = t.mid(i + 1).toInt(&ok);
    if (!ok) return std::nullopt;
    i = t.size();
  }
  if (!any || i != t.size()) return std::nullopt;
  // Short fractions are padded to six places: "12.5" gives 12000000 + 5 * 100000 = 12500000.
  i128 raw = whole * kUnit + frac * pow10(kScale - std::min(fracDigits, kScale)) + (roundUp ? 1 : 0);
  if (exp != 0) {
    if (exp > 0) {
      for (int k = 0; k < exp; ++k) raw *= 10;
    } else {
      raw = divRound(raw, i128(pow10(std::min(-exp, 18))), Rounding::HalfAwayFromZero);
    }
  }
  return FromRaw(std::int64_t(neg ? -raw : raw));
}

// Cuts the text after its leading number and parses that: "12.5kg" gives 12.5 and "abc" gives 0.
// Exponents are not scanned, so "1e3" gives 1.
Decimal Decimal::LeadingNumber(const QString& text) {
  const QString t = text.trimmed();
  int i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && t[i].isDigit()) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && t[i].isDigit()) ++i;
  }
  return Parse(t.left(i)).value_or(Decimal());
}

Decimal Decimal::FromVariant(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (v.userType() == qMetaTypeId<Decimal>()) return v.value<Decimal>();
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Char:
      return Decimal(static_cast<long long>(v.toLongLong()));
    // True counts as -1, not 1.
    case QMetaType::Bool: return Decimal(v.toBool() ? -1 : 0);
    case QMetaType::Double:
    case QMetaType::Float: return FromDouble(v.toDouble());
    default: break;
  }
  // The whole text must be a number here: "12kg" gives 0, unlike in LeadingNumber.
  return Parse(v.toString()).value_or(Decimal());
}

QString Decimal::toString() const {
  QString s = toString(kScale);
  if (s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

QString Decimal::toString(int decimals) const {
  decimals = std::clamp(decimals, 0, kScale);
  // Rounded first, so the division below cuts off only zeros: 1.005 with 2 decimals becomes 1.01,
  // and its fraction 1 is padded to "01".
  const Decimal r = round(decimals);
  std::int64_t v = r.raw_;
  const bool neg = v < 0;
  // Adding 1 before negating avoids overflow for the smallest 64-bit value, which has no positive
  // counterpart.
  const std::uint64_t a = neg ? std::uint64_t(-(v + 1)) + 1 : std::uint64_t(v);
  const std::uint64_t whole = a / kUnit;
  const std::uint64_t frac = (a % kUnit) / std::uint64_t(pow10(kScale - decimals));
  QString s = QString::number(whole);
  if (decimals > 0) s += '.' + QString::number(frac).rightJustified(decimals, '0');
  if (neg && (whole != 0 || frac != 0)) s.prepend('-');
  return s;
}

Decimal Decimal::round(int decimals, Rounding mode) const {
  if (decimals >= kScale) return *this;
  if (decimals < -12) decimals = -12;
  // Negative decimals round to tens, hundreds and so on: 1250 at -2 has a step of 100 and gives
  // 1300, or 1200 in HalfEven.
  const i128 step = decimals >= 0 ? i128(pow10(kScale - decimals)) : i128(pow10(kScale)) * pow10(-decimals);
  return FromRaw(std::int64_t(i128(divRound(raw_, step, mode)) * step));
}

Decimal operator*(Decimal a, Decimal b) {
  // The raw product counts the scale twice, so one kUnit is divided out: 1.5 * 0.25 is 1500000 *
  // 250000 / 1000000 = 375000, or 0.375.
  return Decimal::FromRaw(divRound(i128(a.raw()) * b.raw(), Decimal::kUnit, Decimal::Rounding::HalfAwayFromZero));
}

Decimal operator/(Decimal a, Decimal b) {
  if (b.raw() == 0) return {};
  return Decimal::FromRaw(divRound(i128(a.raw()) * Decimal::kUnit, b.raw(), Decimal::Rounding::HalfAwayFromZero));
}

}  // namespace core
