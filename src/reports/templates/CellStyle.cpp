/*
 * Supports the cell looks of a sheet: a hash so that equal looks can be found again, the text of a
 * number in a number style, and the way back from shown text to a number.
 */
#include "reports/templates/CellStyle.h"

#include <QHashFunctions>
#include <QLocale>

#include "core/Decimal.h"

namespace reports {

// Mixes in the same fields that operator== compares. Equal styles must hash alike, so a field that
// the comparison ignores must not be added here.
size_t qHash(const CellStyle& s, size_t seed) {
  QtPrivate::QHashCombine combine;
  seed = combine(seed, s.fontName);
  seed = combine(seed, s.fontSize);
  seed = combine(seed, int(s.bold) | int(s.italic) << 1 | int(s.underline) << 2 | int(s.wrap) << 3);
  seed = combine(seed, int(s.hAlign) * 16 + int(s.vAlign));
  seed = combine(seed, int(s.numberStyle) * 16 + s.decimals);
  seed = combine(seed, s.dateFormat);
  seed = combine(seed, s.textColor);
  seed = combine(seed, s.backColor);
  for (const BorderLine& b : s.borders) {
    seed = combine(seed, int(b.style));
    seed = combine(seed, b.color);
  }
  seed = combine(seed, int(s.diagonal) * 4 + int(s.kind));
  return seed;
}

QString FormatNumber(double value, NumberStyle style, int decimals) {
  static const QLocale c = [] {
    QLocale l = QLocale::c();
    // The C locale leaves out group separators by default; resetting the options brings back the
    // commas of "1,234.50".
    l.setNumberOptions(QLocale::DefaultNumberOptions);
    return l;
  }();
  decimals = std::clamp(decimals, 0, 6);
  switch (style) {
    case NumberStyle::Plain:
      return QString::number(value, 'f', decimals);
    case NumberStyle::Currency:
      return QStringLiteral("¥") + c.toString(value, 'f', decimals);
    case NumberStyle::Scientific:
      return QString::number(value, 'E', decimals);
    case NumberStyle::Percent:
      return QString::number(value * 100.0, 'f', decimals) + '%';
    case NumberStyle::Thousands:
      return c.toString(value, 'f', decimals);
    // General, Date and Text end here: the null string means that no number text was made.
    default:
      return {};
  }
}

std::optional<double> ParseShownNumber(const QString& text) {
  QString t = text.trimmed();
  t.remove(QLatin1Char(','));
  const auto d = core::Decimal::Parse(t);
  if (!d) return std::nullopt;
  return d->toDouble();
}

}  // namespace reports
