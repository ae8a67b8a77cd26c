#pragma once
// The project's one number type for money, prices, quantities, discounts and
// rates: 64-bit fixed point with 6 decimal places. Sums never drift by a cent
// the way binary floating point does; rounding happens only where it is asked
// for (money totals to 2 decimals, MoneyLen / AmountLen).

#include <compare>
#include <cstdint>
#include <optional>

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace core {

class Decimal {
 public:
  static constexpr int kScale = 6;
  static constexpr std::int64_t kUnit = 1'000'000;

  enum class Rounding { HalfAwayFromZero, HalfEven, Down };

  constexpr Decimal() = default;
  constexpr Decimal(int v) : raw_(std::int64_t(v) * kUnit) {}  // NOLINT: whole numbers convert freely
  constexpr Decimal(long long v) : raw_(std::int64_t(v) * kUnit) {}  // NOLINT

  static constexpr Decimal FromRaw(std::int64_t raw) {
    Decimal d;
    d.raw_ = raw;
    return d;
  }
  // Nearest value with 6 decimals (half away from zero).
  static Decimal FromDouble(double v);
  // Parses plain text such as "-12.5", "1200", "0.000001". No grouping
  // separators and no currency signs: formatted text is never a source of
  // numbers. nullopt when the text is no number.
  static std::optional<Decimal> Parse(const QString& text);
  // Leading-number reading used for numbers stored as text: the number at the
  // start of the text, 0 when there is none.
  static Decimal LeadingNumber(const QString& text);
  // From a database or model value (int, double, text, Decimal); 0 for null.
  static Decimal FromVariant(const QVariant& v);

  constexpr std::int64_t raw() const { return raw_; }
  double toDouble() const { return double(raw_) / double(kUnit); }
  // Whole part, truncated toward zero.
  constexpr std::int64_t toInt64() const { return raw_ / kUnit; }
  // Plain text, trailing zeros removed ("12.5", "3", "-0.25").
  QString toString() const;
  // Fixed number of decimals after rounding ("12.50").
  QString toString(int decimals) const;
  QVariant toVariant() const { return QVariant::fromValue(*this); }

  Decimal round(int decimals, Rounding mode = Rounding::HalfAwayFromZero) const;
  Decimal abs() const { return FromRaw(raw_ < 0 ? -raw_ : raw_); }
  constexpr bool isZero() const { return raw_ == 0; }
  constexpr bool isNegative() const { return raw_ < 0; }

  Decimal operator-() const { return FromRaw(-raw_); }
  Decimal& operator+=(Decimal o) { raw_ += o.raw_; return *this; }
  Decimal& operator-=(Decimal o) { raw_ -= o.raw_; return *this; }
  Decimal& operator*=(Decimal o) { *this = *this * o; return *this; }
  Decimal& operator/=(Decimal o) { *this = *this / o; return *this; }
  friend Decimal operator+(Decimal a, Decimal b) { return FromRaw(a.raw_ + b.raw_); }
  friend Decimal operator-(Decimal a, Decimal b) { return FromRaw(a.raw_ - b.raw_); }
  // Products and quotients are rounded half away from zero to 6 decimals.
  friend Decimal operator*(Decimal a, Decimal b);
  // Division by zero gives 0: callers that must tell check the divisor first.
  friend Decimal operator/(Decimal a, Decimal b);
  friend constexpr bool operator==(Decimal a, Decimal b) = default;
  friend constexpr auto operator<=>(Decimal a, Decimal b) = default;

 private:
  std::int64_t raw_ = 0;
};

}  // namespace core

Q_DECLARE_METATYPE(core::Decimal)
