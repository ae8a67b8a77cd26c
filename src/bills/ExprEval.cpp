/*
 * Evaluates an arithmetic text in one left-to-right pass, computing values as it reads instead of
 * building a tree. Precedence comes from the call chain: expr handles sums and calls term for
 * products, which calls unary for signs and then primary for a number or a parenthesised expr.
 * They share the position pos_, which only moves forward. Values are scaled integers, widened to
 * 128 bits for each step, and a failure at any depth returns nullopt up to the caller.
 */
#include "bills/ExprEval.h"

#include <limits>

namespace bills {

using core::Decimal;

namespace {

using i128 = __int128;

bool fits(i128 raw) {
  return raw >= i128(std::numeric_limits<std::int64_t>::min()) && raw <= i128(std::numeric_limits<std::int64_t>::max());
}

// Half away from zero, as core::Decimal rounds its products.
i128 divRound(i128 num, i128 den) {
  if (den < 0) {
    num = -num;
    den = -den;
  }
  // Division truncates toward zero and the remainder takes the sign of num, so 7/2 gives 3 and
  // becomes 4, while -7/2 gives -3 and becomes -4. The step follows num's sign because q may be 0,
  // as for -1/2, which becomes -1.
  i128 q = num / den;
  const i128 r = num % den;
  if ((r < 0 ? -r : r) * 2 >= den) q += num < 0 ? -1 : 1;
  return q;
}

class Parser {
 public:
  explicit Parser(const QString& t) : t_(t) {}

  std::optional<Decimal> parse() {
    auto v = expr();
    skipBlanks();
    // Text left over, as in "1 2" or "3)", makes the whole expression invalid.
    if (!v || pos_ != t_.size()) return std::nullopt;
    return v;
  }

 private:
  void skipBlanks() {
    while (pos_ < t_.size() && t_[pos_].isSpace()) ++pos_;
  }
  QChar peek() {
    skipBlanks();
    // The null character at the end matches no operator or parenthesis, so callers need no
    // separate end test.
    return pos_ < t_.size() ? t_[pos_] : QChar();
  }
  static bool isMul(QChar c) { return c == u'*' || c == u'×'; }
  static bool isDiv(QChar c) { return c == u'/' || c == u'÷'; }

  std::optional<Decimal> expr() {
    auto left = term();
    while (left) {
      const QChar c = peek();
      if (c != u'+' && c != u'-') break;
      ++pos_;
      auto right = term();
      if (!right) return std::nullopt;
      const i128 raw = c == u'+' ? i128(left->raw()) + right->raw() : i128(left->raw()) - right->raw();
      if (!fits(raw)) return std::nullopt;
      left = Decimal::FromRaw(std::int64_t(raw));
    }
    return left;
  }

  std::optional<Decimal> term() {
    auto left = unary();
    while (left) {
      const QChar c = peek();
      if (!isMul(c) && !isDiv(c)) break;
      ++pos_;
      auto right = unary();
      if (!right) return std::nullopt;
      i128 raw = 0;
      if (isMul(c)) {
        // Both factors carry the scale, so one is divided out: 1.5 * 2 is 1500000 * 2000000 /
        // 1000000 = 3000000.
        raw = divRound(i128(left->raw()) * right->raw(), Decimal::kUnit);
      } else {
        if (right->isZero()) return std::nullopt;
        raw = divRound(i128(left->raw()) * Decimal::kUnit, right->raw());
      }
      if (!fits(raw)) return std::nullopt;
      left = Decimal::FromRaw(std::int64_t(raw));
    }
    return left;
  }

  std::optional<Decimal> unary() {
    const QChar c = peek();
    if (c == u'+' || c == u'-') {
      ++pos_;
      // Recursion allows repeated signs: "--2" is 2.
      auto v = unary();
      if (!v) return std::nullopt;
      return c == u'-' ? -*v : *v;
    }
    return primary();
  }

  std::optional<Decimal> primary() {
    const QChar c = peek();
    if (c == u'(') {
      ++pos_;
      auto v = expr();
      if (!v || peek() != u')') return std::nullopt;
      ++pos_;
      return v;
    }
    const qsizetype start = pos_;
    while (pos_ < t_.size() && (t_[pos_].isDigit() || t_[pos_] == u'.')) ++pos_;
    if (pos_ == start) return std::nullopt;
    return Decimal::Parse(t_.mid(start, pos_ - start));
  }

  const QString& t_;
  qsizetype pos_ = 0;
};

}  // namespace

std::optional<Decimal> EvalArithmetic(const QString& text) { return Parser(text).parse(); }

}  // namespace bills
