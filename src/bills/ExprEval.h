#pragma once
// The arithmetic of the formula evaluator: numbers with an optional decimal
// point, + - * / (also × and ÷), unary signs and parentheses, with the usual
// precedence, computed in exact decimals (6 places, products and quotients
// rounded half away from zero). Blanks between tokens are allowed.

#include <optional>

#include <QString>

#include "core/Decimal.h"

namespace bills {

// The value of the text; nullopt when it is not such an expression, divides
// by zero or leaves the number range.
std::optional<core::Decimal> EvalArithmetic(const QString& text);

}  // namespace bills
