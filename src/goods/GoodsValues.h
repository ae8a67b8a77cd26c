#pragma once
// How goods values are read from database and grid values and written as text.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "core/Decimal.h"

namespace goods::values {

// The number of a value: a number as it is, a text by its leading number
// ("12.5kg" is 12.5), null or a missing value 0.
core::Decimal NumberOf(const QVariant& v);
// The whole number the classic integer conversion gives (half to even); false
// when it does not fit 32 bits.
bool WholeNumber(core::Decimal v, int& out);
// Half to even, 0 when out of range.
int WholeOr0(core::Decimal v);
// A date value, or a text in one of the forms "yyyy-MM-dd[ HH:mm[:ss]]";
// invalid for anything else.
QDateTime DateOf(const QVariant& v);
// A text that is stored as the empty text, never as NULL.
QVariant Text(const QString& s);

// The text forms of grid cells and messages.
QString IntText(int v);
// Shortest form, no grouping, no trailing zeros ("12.5", "3", "-2").
QString NumberText(core::Decimal v);
// Rounded half to even to n decimals first.
QString RoundedText(core::Decimal v, int decimals);
// Quantities in the stock messages: a leading blank unless negative (" 3", "-2.5").
QString StockNumberText(core::Decimal v);
// A date as a cell shows it: "yyyy-MM-dd", with " HH:mm:ss" when it has a time; "" when invalid.
QString DateText(const QDateTime& d);

}  // namespace goods::values
