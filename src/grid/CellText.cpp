/*
 * Writes values as cell text and reads such text back, independent of the user's locale.
 * CellTextOf picks the form by the value's type, with GeneralNumberText for floating-point values
 * and DecimalText for Decimal. In the other direction ScanNumber finds how far a number reaches;
 * TextNumber takes that leading part, while ParseNumber insists that it covers the whole text, and
 * TextBool builds on ParseNumber. A form added to CellTextOf for dates also needs an entry in
 * ParseCellDateTime's lists to be read back.
 */
#include "grid/CellText.h"

#include <cmath>
#include <cstdint>

#include <QDateTime>
#include <QLocale>

#include "core/Decimal.h"

namespace grid {

// Fifteen digits hide the binary remainder of a double, so 0.1 + 0.2 gives "0.3". NaN and infinity
// give an empty text, and negative zero gives "0".
QString GeneralNumberText(double v) {
  if (std::isnan(v) || std::isinf(v)) return QString();
  if (v == 0) return QStringLiteral("0");
  // 'g' with 15 digits drops trailing zeros; exponent form only for very
  // large or small magnitudes, written the classic way ("1E+20").
  QString s = QString::number(v, 'g', 15);
  const int e = s.indexOf(QLatin1Char('e'));
  if (e >= 0) {
    QString mant = s.left(e);
    QString exp = s.mid(e + 1);
    const QChar sign = exp.startsWith(QLatin1Char('-')) ? QLatin1Char('-') : QLatin1Char('+');
    if (exp.startsWith(QLatin1Char('-')) || exp.startsWith(QLatin1Char('+'))) exp.remove(0, 1);
    while (exp.size() > 2 && exp.startsWith(QLatin1Char('0'))) exp.remove(0, 1);
    s = mant + QLatin1Char('E') + sign + exp;
  }
  return s;
}

namespace {

// Decimal::toString() written straight into one string: loaders turn every
// money cell of a page into text, and the general road allocates four times.
QString DecimalText(core::Decimal d) {
  char16_t buf[32];
  char16_t* end = buf + 32;
  char16_t* p = end;
  const std::int64_t raw = d.raw();
  const bool neg = raw < 0;
  // Adding 1 before negating keeps the lowest 64-bit value from overflowing, as its magnitude does
  // not fit a signed integer.
  std::uint64_t a = neg ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
  std::uint64_t frac = a % std::uint64_t(core::Decimal::kUnit);
  std::uint64_t whole = a / std::uint64_t(core::Decimal::kUnit);
  int places = core::Decimal::kScale;
  // Drops trailing zeros while places keeps count of the digits left, so that zeros right after
  // the point survive: 1.05 ends with frac 5 and places 2, which the loop below writes as "05".
  while (places > 0 && frac % 10 == 0) {
    frac /= 10;
    --places;
  }
  for (int i = 0; i < places; ++i, frac /= 10) *--p = char16_t(u'0' + frac % 10);
  if (places > 0) *--p = u'.';
  do {
    *--p = char16_t(u'0' + whole % 10);
    whole /= 10;
  } while (whole > 0);
  if (neg && a != 0) *--p = u'-';
  return QString(reinterpret_cast<const QChar*>(p), int(end - p));
}

}  // namespace

QString CellTextOf(const QVariant& value) {
  if (!value.isValid() || value.isNull()) return QString();
  // Decimal is compared by meta type ahead of the switch because a custom type gets its id at run
  // time and cannot be a case label.
  if (value.metaType() == QMetaType::fromType<core::Decimal>()) return DecimalText(value.value<core::Decimal>());
  switch (value.metaType().id()) {
    case QMetaType::Bool:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
      return GeneralNumberText(value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
      return value.toString();
    case QMetaType::QDate:
      return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
      const QDateTime dt = value.toDateTime();
      // A time of exactly midnight is left out; ParseCellDateTime puts it back when it reads a
      // bare date.
      if (dt.time() == QTime(0, 0)) return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
      return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QTime:
      return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
      return value.toString();
  }
}

namespace {

// Scans a number at position i; returns the end position (i when none).
int ScanNumber(const QString& t, int i) {
  const int n = t.size();
  int p = i;
  if (p < n && (t[p] == QLatin1Char('+') || t[p] == QLatin1Char('-'))) ++p;
  int digits = 0;
  while (p < n && t[p].isDigit() && t[p].unicode() < 128) { ++p; ++digits; }
  if (p < n && t[p] == QLatin1Char('.')) {
    ++p;
    while (p < n && t[p].isDigit() && t[p].unicode() < 128) { ++p; ++digits; }
  }
  if (digits == 0) return i;
  if (p < n && (t[p] == QLatin1Char('e') || t[p] == QLatin1Char('E'))) {
    int q = p + 1;
    if (q < n && (t[q] == QLatin1Char('+') || t[q] == QLatin1Char('-'))) ++q;
    int ed = 0;
    while (q < n && t[q].isDigit() && t[q].unicode() < 128) { ++q; ++ed; }
    // The exponent counts only when digits follow it, so "12em" ends after "12".
    if (ed > 0) p = q;
  }
  return p;
}

}  // namespace

// Reading stops at the first character that does not fit: "12 pcs" gives 12, but a grouped "1,200"
// gives 1, so display text must not be passed in.
double TextNumber(const QString& text) {
  int i = 0;
  while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  const int end = ScanNumber(text, i);
  if (end == i) return 0;
  return QLocale::c().toDouble(QStringView(text).mid(i, end - i));
}

std::optional<double> ParseNumber(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // Text left over after the number rejects the whole, so "1,200" and "12 pcs" give nullopt here.
  if (ScanNumber(t, 0) != t.size()) return std::nullopt;
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok) return std::nullopt;
  return v;
}

// "-1" is true and "0.0" false, while "Yes" and an empty text give nullopt.
std::optional<bool> TextBool(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  if (const auto n = ParseNumber(t)) return *n != 0;
  return std::nullopt;
}

// The forms are tried in order and each must match the whole trimmed text; a date alone comes back
// as midnight of that day.
QDateTime ParseCellDateTime(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return {};
  static const char* const kForms[] = {
      "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd H:mm:ss", "yyyy-M-d H:mm:ss", "yyyy-MM-dd HH:mm",
      "yyyy/M/d H:mm:ss",    "yyyy/M/d H:mm",      "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
  };
  for (const char* f : kForms) {
    const QDateTime dt = QDateTime::fromString(t, QLatin1String(f));
    if (dt.isValid()) return dt;
  }
  static const char* const kDates[] = {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d", "yyyyMMdd"};
  for (const char* f : kDates) {
    const QDate d = QDate::fromString(t, QLatin1String(f));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
  }
  return {};
}

}  // namespace grid
