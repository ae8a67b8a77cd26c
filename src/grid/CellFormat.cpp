/*
 * Turns a cell's stored text into what the column shows. FormatCellText asks IsDateFormat which
 * kind of format it has: a date format goes through DateFormatToQt to a Qt pattern, and other
 * formats go with the parsed number to FormatNumber. There named formats are resolved first, then
 * the pattern is cut at its semicolons, ParseSection reads the section that fits the value's sign,
 * and ApplySection puts the digits between that section's literals. Nothing is kept between calls,
 * so a pattern is parsed again for each cell.
 */
#include "grid/CellFormat.h"

#include <cmath>

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "core/Decimal.h"
#include "grid/CellText.h"
#include "grid/GridTypes.h"

namespace grid {

namespace {

bool Named(const QString& f, const char* name) { return f.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// An empty result means the name is not one of these, and callers then go on with the format as it
// was given.
QString NamedNumberPattern(const QString& f) {
  if (Named(f, "Standard") || Named(f, "Currency")) return QStringLiteral("#,##0.00");
  if (Named(f, "Fixed")) return QStringLiteral("0.00");
  if (Named(f, "Percent")) return QStringLiteral("0.00%");
  return QString();
}

QString NamedDatePattern(const QString& f) {
  if (Named(f, "Short Date") || Named(f, "Medium Date")) return QStringLiteral("yyyy-MM-dd");
  if (Named(f, "Long Date")) return QStringLiteral("yyyy'年'M'月'd'日'");
  if (Named(f, "Short Time")) return QStringLiteral("HH:mm");
  if (Named(f, "Medium Time")) return QStringLiteral("hh:mm AP");
  if (Named(f, "Long Time")) return QStringLiteral("HH:mm:ss");
  return QString();
}

// One section of a number pattern, split into its literal and digit parts.
struct NumberSection {
  QString prefix;
  QString suffix;
  int minInt = 0;
  // The last "0" after the point sets minDec and the last placeholder of either kind sets maxDec:
  // "0.0##" gives 1 and 3, so 2.5 shows as 2.5 and 2.1234 as 2.123.
  int minDec = 0;
  int maxDec = 0;
  bool group = false;
  bool percent = false;
  bool hasDigits = false;
};

// Walks the pattern once through three states: literals before the first placeholder form the
// prefix, then come the digits, and the first literal after them ends the number for good. In
// "(#,##0)" the prefix is "(", the suffix ")", group is set and minInt is 1.
NumberSection ParseSection(const QString& s) {
  NumberSection sec;
  enum { Before, In, After } state = Before;
  bool afterPoint = false;
  for (int i = 0; i < s.size(); ++i) {
    const QChar ch = s[i];
    QString lit;
    if (ch == QLatin1Char('"')) {
      const int end = s.indexOf(QLatin1Char('"'), i + 1);
      lit = s.mid(i + 1, end < 0 ? -1 : end - i - 1);
      i = end < 0 ? s.size() : end;
    } else if (ch == QLatin1Char('\\') && i + 1 < s.size()) {
      lit = s[++i];
    } else if (ch == QLatin1Char('#') || ch == QLatin1Char('0')) {
      // Once the number has ended, a further "#" or "0" is plain text of the suffix.
      if (state == After) { lit = ch; }
      else {
        state = In;
        sec.hasDigits = true;
        if (afterPoint) {
          ++sec.maxDec;
          if (ch == QLatin1Char('0')) sec.minDec = sec.maxDec;
        } else if (ch == QLatin1Char('0')) {
          ++sec.minInt;
        }
        continue;
      }
    } else if ((ch == QLatin1Char(',') || ch == QLatin1Char('.')) && state != After &&
               (state == In || (i + 1 < s.size() && (s[i + 1] == QLatin1Char('#') || s[i + 1] == QLatin1Char('0'))))) {
      // Before any digit, a comma or point belongs to the number only when a placeholder follows
      // it directly, as in ".00"; otherwise it is a literal of the prefix.
      state = In;
      if (ch == QLatin1Char('.')) afterPoint = true;
      else if (!afterPoint) sec.group = true;
      continue;
    } else {
      // Only a bare percent sign scales the value. A quoted or escaped one takes an earlier branch
      // and is shown as text.
      if (ch == QLatin1Char('%')) sec.percent = true;
      lit = ch;
    }
    if (state == In) state = After;
    (state == Before ? sec.prefix : sec.suffix) += lit;
  }
  return sec;
}

// Expects v without a sign, which FormatNumber takes off first: the grouping below would count a
// minus as a digit and turn "-123" into "-,123". QString::number steps in where the pattern has
// more places than Decimal holds or the value is 9e12 or more.
QString Digits(double v, const NumberSection& sec) {
  // Rounded half away from zero on the decimal value, as cashiers expect
  // (2.345 shows 2.35 although the double lies just below it).
  const QString s = sec.maxDec <= core::Decimal::kScale && std::fabs(v) < 9e12
                        ? core::Decimal::FromDouble(v).toString(sec.maxDec)
                        : QString::number(v, 'f', sec.maxDec);
  QString intPart = s, frac;
  const int dot = s.indexOf(QLatin1Char('.'));
  if (dot >= 0) {
    intPart = s.left(dot);
    frac = s.mid(dot + 1);
  }
  while (frac.size() > sec.minDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  // Without a "0" before the point the lone zero is dropped, so 0.5 under "#.##" shows as ".5".
  if (intPart == QLatin1String("0") && sec.minInt == 0) intPart.clear();
  while (intPart.size() < sec.minInt) intPart.prepend(QLatin1Char('0'));
  if (sec.group) {
    // Works from the right so that the positions still to come stay valid: "1234567" takes a comma
    // at 4, then at 1, giving "1,234,567".
    for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, QLatin1Char(','));
  }
  // Zero under a pattern of "#" alone would otherwise leave no digit at all.
  if (intPart.isEmpty() && frac.isEmpty()) intPart = QStringLiteral("0");
  return frac.isEmpty() ? intPart : intPart + QLatin1Char('.') + frac;
}

QString ApplySection(double v, const NumberSection& sec) {
  // A section without placeholders shows its literals in place of the value, like the "-" for zero
  // in "#,##0;(#,##0);-".
  if (!sec.hasDigits) return sec.prefix + sec.suffix;
  return sec.prefix + Digits(sec.percent ? v * 100 : v, sec) + sec.suffix;
}

}  // namespace

// Sections are positive, negative and zero, in that order. A section of its own for negatives
// supplies their sign, so it gets the value without one: -1200 under "#,##0;(#,##0);-" shows as
// "(1,200)". When that section is missing or empty, the first one is used and a minus is put
// before it.
QString FormatNumber(double v, const QString& format) {
  const QString named = NamedNumberPattern(format);
  const QString pattern = named.isEmpty() ? format : named;
  if (Named(pattern, "General Number")) return GeneralNumberText(v);
  if (Named(pattern, "Scientific")) return QString::number(v, 'E', 2);
  if (Named(pattern, "Yes/No")) return v != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
  if (Named(pattern, "True/False")) return v != 0 ? QStringLiteral("True") : QStringLiteral("False");
  if (Named(pattern, "On/Off")) return v != 0 ? QStringLiteral("On") : QStringLiteral("Off");

  const QStringList parts = pattern.split(QLatin1Char(';'));
  const NumberSection pos = ParseSection(parts[0]);
  if (v == 0 && parts.size() >= 3) return ApplySection(0, ParseSection(parts[2]));
  if (v < 0 && parts.size() >= 2 && !parts[1].isEmpty()) return ApplySection(-v, ParseSection(parts[1]));
  const QString body = ApplySection(std::fabs(v), pos);
  if (v >= 0) return body;
  // A value that rounds to zero shows without a minus sign.
  const bool zero = !body.contains(QRegularExpression(QStringLiteral("[1-9]")));
  return zero ? body : QLatin1Char('-') + body;
}

bool IsDateFormat(const QString& format) {
  if (!NamedDatePattern(format).isEmpty() || Named(format, "General Date")) return true;
  // Named number formats have to be settled before the letter scan, because a name such as
  // "Standard" itself contains date letters.
  if (!NamedNumberPattern(format).isEmpty()) return false;
  bool inQuote = false, sawDatePart = false;
  for (const QChar ch : format) {
    if (ch == QLatin1Char('"')) { inQuote = !inQuote; continue; }
    if (inQuote) continue;
    // One digit placeholder outside quotes decides for a number, even after date letters were
    // seen.
    if (ch == QLatin1Char('#') || ch == QLatin1Char('0')) return false;
    const QChar l = ch.toLower();
    if (l == QLatin1Char('y') || l == QLatin1Char('m') || l == QLatin1Char('d') || l == QLatin1Char('h') ||
        l == QLatin1Char('n') || l == QLatin1Char('s'))
      sawDatePart = true;
  }
  return sawDatePart;
}

// Works in two passes, because an "m" can only be read once the letters on both sides of it are
// known: first the format is cut into tokens, then each token is written in Qt's spelling.
// "yyyy-mm-dd hh:nn" becomes "yyyy'-'MM'-'dd' 'HH':'mm".
QString DateFormatToQt(const QString& format) {
  const QString named = NamedDatePattern(format);
  if (!named.isEmpty()) return named;
  const bool twelveHour = format.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
                          format.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
  // Split into runs of one letter (tokens) and literal text.
  struct Tok { QChar letter; int len; QString literal; };
  QVector<Tok> toks;
  for (int i = 0; i < format.size();) {
    const QChar ch = format[i];
    // Tested before single letters, since the "M" of the marker would otherwise be taken for a
    // month.
    if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
      toks.push_back({QLatin1Char('A'), 1, {}}); i += 5; continue;
    }
    if (format.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
      toks.push_back({QLatin1Char('A'), 1, {}}); i += 3; continue;
    }
    if (ch == QLatin1Char('"')) {
      const int end = format.indexOf(QLatin1Char('"'), i + 1);
      toks.push_back({QChar(), 0, format.mid(i + 1, end < 0 ? -1 : end - i - 1)});
      i = end < 0 ? format.size() : end + 1;
      continue;
    }
    if (ch == QLatin1Char('\\') && i + 1 < format.size()) {
      toks.push_back({QChar(), 0, QString(format[i + 1])}); i += 2; continue;
    }
    const QChar l = ch.toLower();
    if (QStringLiteral("ymdhns").contains(l)) {
      int j = i;
      while (j < format.size() && format[j].toLower() == l) ++j;
      toks.push_back({l, j - i, {}});
      i = j;
      continue;
    }
    toks.push_back({QChar(), 0, QString(ch)});
    ++i;
  }
  QString out;
  auto quoted = [](const QString& lit) {
    QString q = lit;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
  };
  QChar prevLetter;
  for (int k = 0; k < toks.size(); ++k) {
    const Tok& t = toks[k];
    if (t.letter.isNull()) { out += quoted(t.literal); continue; }
    const int n = t.len;
    switch (t.letter.unicode()) {
      case 'y': out += n >= 3 ? QStringLiteral("yyyy") : QStringLiteral("yy"); break;
      case 'd': out += QString(qMin(n, 4), QLatin1Char('d')); break;
      case 'h': out += QString(qMin(n, 2), twelveHour ? QLatin1Char('h') : QLatin1Char('H')); break;
      case 'n': out += QString(qMin(n, 2), QLatin1Char('m')); break;
      case 's': out += QString(qMin(n, 2), QLatin1Char('s')); break;
      case 'A': out += QStringLiteral("AP"); break;
      case 'm': {
        QChar next;
        for (int j = k + 1; j < toks.size(); ++j)
          if (!toks[j].letter.isNull()) { next = toks[j].letter; break; }
        // One or two "m" are minutes right after an hour or right before seconds, literals between
        // them not counting; otherwise they are the month. In "yyyy-MM-dd HH:mm" the first pair
        // stands between y and d and gives MM, the second follows h and gives mm.
        const bool minute = n <= 2 && (prevLetter == QLatin1Char('h') || next == QLatin1Char('s'));
        out += minute ? QString(n, QLatin1Char('m')) : QString(qMin(n, 4), QLatin1Char('M'));
        break;
      }
    }
    prevLetter = t.letter;
  }
  return out;
}

// Dates are tried before numbers. Under "0.0%" the text "0.125" is multiplied by 100 and shows as
// "12.5%".
QString FormatCellText(const QString& text, int dataType, const QString& format) {
  if (text.isEmpty() || dataType == TypeBoolean) return text;
  if (format.isEmpty()) return text;
  if (IsDateFormat(format)) {
    const QDateTime dt = ParseCellDateTime(text);
    if (!dt.isValid()) return text;
    if (Named(format, "General Date")) return CellTextOf(dt);
    return dt.toString(DateFormatToQt(format));
  }
  const auto v = ParseNumber(text);
  if (!v) return text;
  return FormatNumber(*v, format);
}

}  // namespace grid
