#pragma once
// The one conversion between values and the texts stored in grid cells. Every
// loader writes cells through CellTextOf and every total reads them back
// through TextNumber, so a number never round-trips through display text.

#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace grid {

// Stored text of a value: null gives "", numbers their shortest general text
// (at most 15 significant digits), booleans "True"/"False", dates
// "yyyy-MM-dd" and date-times "yyyy-MM-dd HH:mm:ss", Decimal its plain text.
QString CellTextOf(const QVariant& value);

// Shortest general text of a number, at most 15 significant digits, no
// grouping, "." as decimal point ("1200", "0.1", "-3.25", "1E+20").
QString GeneralNumberText(double v);

// The leading number of a text: blanks skipped, optional sign, digits, "."
// as decimal point, optional exponent. No leading number (or empty) gives 0.
double TextNumber(const QString& text);

// The whole text as a number (blanks around allowed); nullopt otherwise.
std::optional<double> ParseNumber(const QString& text);

// A cell read as a Boolean: "True"/"False" (any case) or a number (non-zero
// is true). nullopt for anything else.
std::optional<bool> TextBool(const QString& text);

// A stored date or date-time text ("yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss",
// "yyyy/M/d" …); invalid when the text is no date.
QDateTime ParseCellDateTime(const QString& text);

}  // namespace grid
