/*
 * Converts dates to and from the stored text "yyyy-mm-dd hh:mm:ss", does interval arithmetic, and
 * formats dates and numbers by pattern. Parse and FromVariant bring values in at whole seconds,
 * and ToStored writes them out. DateDiff and DateAdd both map the interval word through
 * NormalizeInterval first. Format builds the text itself, while ToPgPattern translates the same
 * pattern for PostgreSQL; both rely on namedPattern, isNumberPattern, parseNumber and
 * tokenizeDate, so a change in one of these reaches both results.
 */
#include "core/db/DateFuncs.h"

#include <cmath>

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include "core/Decimal.h"

namespace core::datefn {

QString ToStored(const QDateTime& dt) {
  if (!dt.isValid()) return {};
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The civil date worked out once, not once for each of its parts.
  int year = 0, month = 0, day = 0;
  d.getDate(&year, &month, &day);
  // The digit writer below has room for four year digits and no sign, so other years go through
  // snprintf: year 10000 gives "10000-01-01 00:00:00", one character longer.
  if (year < 0 || year > 9999) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, t.hour(), t.minute(), t.second());
    return QString::fromLatin1(buf);
  }
  // Every value bound or compared goes through here: written digit by digit.
  QChar out[19];
  // Fills the field from its last digit backwards, with leading zeros: put(5, 3, 2) writes '3' at
  // 6, then '0' at 5.
  const auto put = [&out](int at, int value, int width) {
    for (int i = width - 1; i >= 0; --i, value /= 10) out[at + i] = QChar(u'0' + value % 10);
  };
  put(0, year, 4);
  out[4] = u'-';
  put(5, month, 2);
  out[7] = u'-';
  put(8, day, 2);
  out[10] = u' ';
  put(11, t.hour(), 2);
  out[13] = u':';
  put(14, t.minute(), 2);
  out[16] = u':';
  put(17, t.second(), 2);
  // The array has no terminator, so the length must be given.
  return QString(out, 19);
}

QString ToStored(const QDate& d) { return d.isValid() ? ToStored(QDateTime(d, QTime(0, 0))) : QString(); }

namespace {

// Reads exactly count digits starting at from. It clears *ok on failure but does not set it on
// success, so the caller starts with true and one flag gathers the outcome of several calls.
int digits(const QString& s, int from, int count, bool* ok) {
  int v = 0;
  for (int i = from; i < from + count; ++i) {
    if (i >= s.size() || !s[i].isDigit()) {
      *ok = false;
      return 0;
    }
    v = v * 10 + s[i].digitValue();
  }
  return v;
}

// "HH:mm[:ss][ AM|PM]"
std::optional<QTime> parseTime(QString t) {
  t = t.trimmed();
  bool pm = false, am = false;
  if (t.endsWith(QLatin1String("PM"), Qt::CaseInsensitive)) pm = true;
  if (t.endsWith(QLatin1String("AM"), Qt::CaseInsensitive)) am = true;
  if (pm || am) t = t.left(t.size() - 2).trimmed();
  const QStringList p = t.split(':');
  if (p.size() < 2 || p.size() > 3) return std::nullopt;
  bool ok1 = false, ok2 = false, ok3 = true;
  int h = p[0].toInt(&ok1), m = p[1].toInt(&ok2);
  // Seconds are read as a double so that a fraction is accepted; it is cut off below, and
  // "12:00:07.9" gives 7 seconds.
  double s = p.size() == 3 ? p[2].toDouble(&ok3) : 0;
  if (!ok1 || !ok2 || !ok3) return std::nullopt;
  // 12 is the special hour: "12:05 AM" becomes 0:05 and "12:05 PM" stays 12:05, while "1:30 PM"
  // becomes 13:30.
  if (pm && h < 12) h += 12;
  if (am && h == 12) h = 0;
  const QTime r(h, m, int(s));
  if (!r.isValid()) return std::nullopt;
  return r;
}

}  // namespace

QDateTime Parse(const QString& input) {
  const QString s = input.trimmed();
  // Fast path: the stored form.
  if (s.size() == 19 && s[4] == '-' && s[7] == '-' && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' && s[16] == ':') {
    bool ok = true;
    const QDate d(digits(s, 0, 4, &ok), digits(s, 5, 2, &ok), digits(s, 8, 2, &ok));
    const QTime t(digits(s, 11, 2, &ok), digits(s, 14, 2, &ok), digits(s, 17, 2, &ok));
    // A text of this shape with a bad digit or range is not refused yet; it falls through to the
    // general parse.
    if (ok && d.isValid() && t.isValid()) return QDateTime(d, t);
  }
  if (s.isEmpty()) return {};
  QString datePart = s, timePart;
  // Splits at the first separator only, so a later " PM" stays with the time: "3/5/2024 1:30 PM"
  // gives "3/5/2024" and "1:30 PM".
  const int sep = s.indexOf(QRegularExpression(QStringLiteral("[ T]")));
  if (sep > 0) {
    datePart = s.left(sep);
    timePart = s.mid(sep + 1);
  }
  // Without "-" or "/" the whole text has to be a time. parseTime gets s rather than datePart,
  // because "1:30 PM" was split at its blank above.
  if (!datePart.contains('-') && !datePart.contains('/')) {
    // A time alone.
    const auto t = parseTime(s);
    if (!t) return {};
    // 1899-12-30 is day zero of OLE Automation dates, the day such a date carries when it holds
    // only a time.
    return QDateTime(QDate(1899, 12, 30), *t);
  }
  const QStringList p = datePart.split(QRegularExpression(QStringLiteral("[-/]")));
  if (p.size() != 3) return {};
  bool o1 = false, o2 = false, o3 = false;
  const int a = p[0].toInt(&o1), b = p[1].toInt(&o2), c = p[2].toInt(&o3);
  if (!o1 || !o2 || !o3) return {};
  // The four-character part decides the order: 2024/3/5 and 3/5/2024 are both 5 March. With no
  // such part in first or last place, d stays invalid and the text is refused.
  QDate d;
  if (p[0].size() == 4) d = QDate(a, b, c);               // y-m-d
  else if (p[2].size() == 4) d = QDate(c, a, b);          // m/d/y
  if (!d.isValid()) return {};
  QTime t(0, 0);
  if (!timePart.trimmed().isEmpty()) {
    const auto pt = parseTime(timePart);
    if (!pt) return {};
    t = *pt;
  }
  return QDateTime(d, t);
}

// Texts go through Parse; types other than date, date-time and text, numbers among them, give an
// invalid result.
QDateTime FromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // Rebuilt from its clock reading, which drops the milliseconds and does not carry over the
      // source's time zone.
      return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
    }
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString: return Parse(v.toString());
    default: return {};
  }
}

// Maps the accepted spellings to one short code. "m" and "mm" are months, minutes are "n" or "mi",
// and "y" is the day of the year, not the year. An unknown word gives an empty text, which matches
// no branch in DateDiff or DateAdd.
QString NormalizeInterval(const QString& interval) {
  const QString i = interval.trimmed().toLower();
  static const QHash<QString, QString> map = {
      {"yyyy", "yyyy"}, {"yy", "yyyy"},    {"year", "yyyy"},  {"q", "q"},     {"qq", "q"},      {"quarter", "q"},
      {"m", "m"},       {"mm", "m"},       {"month", "m"},    {"y", "y"},     {"dy", "y"},      {"dayofyear", "y"},
      {"d", "d"},       {"dd", "d"},       {"day", "d"},      {"w", "w"},     {"dw", "w"},      {"weekday", "w"},
      {"ww", "ww"},     {"wk", "ww"},      {"week", "ww"},    {"h", "h"},     {"hh", "h"},      {"hour", "h"},
      {"n", "n"},       {"mi", "n"},       {"minute", "n"},   {"s", "s"},     {"ss", "s"},      {"second", "s"},
  };
  return map.value(i);
}

// Years, quarters, months, hours and minutes count boundaries crossed, not full units: 2023-12-31
// to 2024-01-01 is one year, and 10:59 to 11:00 is one hour. The result is negative when b lies
// before a.
std::optional<qint64> DateDiff(const QString& interval, const QDateTime& a, const QDateTime& b) {
  if (!a.isValid() || !b.isValid()) return std::nullopt;
  const QString iv = NormalizeInterval(interval);
  const QDate da = a.date(), db = b.date();
  const qint64 days = da.daysTo(db);
  const QTime ta = a.time(), tb = b.time();
  if (iv == QLatin1String("yyyy")) return db.year() - da.year();
  // Numbers the quarters through all years: November 2023 is 2023*4+3 = 8095 and February 2024 is
  // 8096, so the difference is 1.
  if (iv == QLatin1String("q")) return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
  if (iv == QLatin1String("m")) return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
  if (iv == QLatin1String("d") || iv == QLatin1String("y")) return days;
  // Counts full seven-day spans, whatever weekday they start on; "ww" below counts calendar weeks.
  if (iv == QLatin1String("w")) return days / 7;
  if (iv == QLatin1String("ww")) {
    // Sundays crossed: distance between the Sundays that start each week.
    const qint64 sa = da.toJulianDay() - (da.dayOfWeek() % 7);
    // dayOfWeek() % 7 is 0 for Sunday and 1 to 6 for Monday to Saturday, so subtracting it lands
    // on the week's Sunday. Saturday 2024-01-06 to the next day compares 2023-12-31 with
    // 2024-01-07: 7 days, one week.
    const qint64 sb = db.toJulianDay() - (db.dayOfWeek() % 7);
    return (sb - sa) / 7;
  }
  if (iv == QLatin1String("h")) return days * 24 + tb.hour() - ta.hour();
  if (iv == QLatin1String("n")) return days * 1440 + (tb.hour() * 60 + tb.minute()) - (ta.hour() * 60 + ta.minute());
  // secsTo is negative when the clock time of b is earlier, which corrects the day count: 23:59:50
  // to 00:00:10 next day is 86400 - 86380 = 20.
  if (iv == QLatin1String("s")) return days * 86400 + ta.secsTo(tb);
  return std::nullopt;
}

QDateTime DateAdd(const QString& interval, double n, const QDateTime& x) {
  if (!x.isValid() || !std::isfinite(n)) return {};
  const QString iv = NormalizeInterval(interval);
  // Fractions are cut towards zero: 1.9 adds 1 and -1.9 adds -1.
  const qint64 k = qint64(std::trunc(n));
  const QDate d = x.date();
  const QTime t = x.time();
  // addYears and addMonths move a day the target month lacks back to its last day: 2024-01-31 plus
  // one month is 2024-02-29.
  if (iv == QLatin1String("yyyy")) return QDateTime(d.addYears(int(k)), t);
  if (iv == QLatin1String("q")) return QDateTime(d.addMonths(int(k * 3)), t);
  if (iv == QLatin1String("m")) return QDateTime(d.addMonths(int(k)), t);
  // "w" adds single days here, although DateDiff counts it in sevens.
  if (iv == QLatin1String("d") || iv == QLatin1String("y") || iv == QLatin1String("w")) return QDateTime(d.addDays(k), t);
  if (iv == QLatin1String("ww")) return QDateTime(d.addDays(k * 7), t);
  qint64 secs = 0;
  if (iv == QLatin1String("h")) secs = k * 3600;
  else if (iv == QLatin1String("n")) secs = k * 60;
  else if (iv == QLatin1String("s")) secs = k;
  else return {};
  // Naive arithmetic: stored times carry no zone, so no daylight-saving jumps.
  const qint64 total = qint64(t.msecsSinceStartOfDay() / 1000) + secs;
  // Rounds down, also below zero. One second before midnight has total -1, which gives dayShift -1
  // and rest 86399, that is 23:59:59 of the day before; plain division would give shift 0 and a
  // negative rest.
  const qint64 dayShift = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
  const qint64 rest = total - dayShift * 86400;
  return QDateTime(d.addDays(dayShift), QTime(0, 0).addSecs(int(rest)));
}

// ---- Format patterns -------------------------------------------------------

namespace {

struct PatTok {
  enum Kind { Lit, Field } kind = Lit;
  QString text;  // Lit: the literal; Field: the lower-case code
};

// Replaces a named format by the pattern it stands for, in any letter case; other texts come back
// unchanged. Callers can then treat names and patterns alike.
QString namedPattern(const QString& p) {
  const QString l = p.trimmed().toLower();
  if (l == QLatin1String("short date")) return QStringLiteral("yyyy-mm-dd");
  if (l == QLatin1String("long date")) return QStringLiteral("yyyy年m月d日");
  if (l == QLatin1String("general date")) return QStringLiteral("yyyy-mm-dd hh:nn:ss");
  if (l == QLatin1String("short time")) return QStringLiteral("hh:nn");
  if (l == QLatin1String("long time") || l == QLatin1String("medium time")) return QStringLiteral("hh:nn:ss");
  if (l == QLatin1String("fixed")) return QStringLiteral("0.00");
  if (l == QLatin1String("standard")) return QStringLiteral("#,##0.00");
  if (l == QLatin1String("percent")) return QStringLiteral("0.00%");
  return p;
}

// A 0 or # outside quotes and not behind a backslash makes a number pattern; all else is treated
// as a date pattern. So yyyy"0" is still a date.
bool isNumberPattern(const QString& p) {
  bool inQuote = false;
  for (int i = 0; i < p.size(); ++i) {
    if (p[i] == '"') inQuote = !inQuote;
    else if (!inQuote && p[i] == '\\') ++i;
    else if (!inQuote && (p[i] == '0' || p[i] == '#')) return true;
  }
  return false;
}

std::vector<PatTok> tokenizeDate(const QString& p) {
  std::vector<PatTok> out;
  // Joins neighbouring literals into one token. The minute search below steps over a single
  // literal and relies on this.
  auto lit = [&](const QString& s) {
    if (!out.empty() && out.back().kind == PatTok::Lit) out.back().text += s;
    else out.push_back({PatTok::Lit, s});
  };
  // A longer code must stand before its own beginnings, since the first match wins: with "yy"
  // ahead of "yyyy", a four-letter year would be read as two short ones.
  static const char* const codes[] = {"am/pm", "a/p", "yyyy", "mmmm", "dddd", "mmm", "ddd", "yy", "mm", "dd", "hh",
                                      "nn",    "ss",  "ww",   "m",    "d",    "h",   "n",   "s",  "q",  "w",  "y"};
  int i = 0;
  while (i < p.size()) {
    const QChar c = p[i];
    if (c == '"') {
      const int j = p.indexOf('"', i + 1);
      // A quote without its partner makes the rest of the pattern literal.
      lit(j < 0 ? p.mid(i + 1) : p.mid(i + 1, j - i - 1));
      i = j < 0 ? int(p.size()) : j + 1;
      continue;
    }
    if (c == '\\' && i + 1 < p.size()) {
      lit(p.mid(i + 1, 1));
      i += 2;
      continue;
    }
    bool matched = false;
    for (const char* code : codes) {
      const int len = int(qstrlen(code));
      if (p.mid(i, len).compare(QLatin1String(code), Qt::CaseInsensitive) == 0) {
        // Stores the code from the table, not the text as typed, so later comparisons can be exact
        // in lower case.
        out.push_back({PatTok::Field, QString::fromLatin1(code)});
        i += len;
        matched = true;
        break;
      }
    }
    if (!matched) {
      lit(QString(c));
      ++i;
    }
  }
  // "m" / "mm" right after an hour or right before seconds means minutes.
  for (size_t k = 0; k < out.size(); ++k) {
    if (out[k].kind != PatTok::Field || (out[k].text != QLatin1String("m") && out[k].text != QLatin1String("mm")))
      continue;
    auto field = [&](long j) -> QString {
      return (j >= 0 && j < long(out.size()) && out[size_t(j)].kind == PatTok::Field) ? out[size_t(j)].text : QString();
    };
    // Looks one token back, or two when a literal lies between. In "hh:mm" the mm is token 2 and
    // ":" token 1, so prev is 0, an hour, and mm turns into nn. For the first token prev is -1,
    // which field() answers with an empty text.
    const long prev = out[k - (k > 0 ? 1 : 0)].kind == PatTok::Lit && k >= 2 ? long(k) - 2 : long(k) - 1;
    const long next = k + 1 < out.size() && out[k + 1].kind == PatTok::Lit ? long(k) + 2 : long(k) + 1;
    const QString p1 = field(prev), n1 = field(next);
    if (p1 == QLatin1String("h") || p1 == QLatin1String("hh") || n1 == QLatin1String("s") || n1 == QLatin1String("ss"))
      out[k].text = out[k].text == QLatin1String("m") ? QStringLiteral("n") : QStringLiteral("nn");
  }
  return out;
}

bool hasAmPm(const std::vector<PatTok>& toks) {
  for (const auto& t : toks)
    if (t.kind == PatTok::Field && (t.text == QLatin1String("am/pm") || t.text == QLatin1String("a/p"))) return true;
  return false;
}

QString formatDate(const QDateTime& dt, const QString& pattern) {
  const auto toks = tokenizeDate(pattern);
  // An AM/PM mark at any place switches the hours of the whole pattern to the 12-hour clock, so it
  // must be known before the first token is written.
  const bool twelve = hasAmPm(toks);
  const QDate d = dt.date();
  const QTime t = dt.time();
  // The C locale gives English month and day names whatever the system language.
  const QLocale c = QLocale::c();
  QString out;
  auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
  for (const auto& tk : toks) {
    if (tk.kind == PatTok::Lit) {
      out += tk.text;
      continue;
    }
    // "w" numbers the days from Sunday 1 to Saturday 7. "ww" counts blocks of seven days from 1
    // January, so 8 January is in week 2 whatever weekday the year began on.
    const QString& f = tk.text;
    int hour = t.hour();
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
    if (f == QLatin1String("yyyy")) out += QString::number(d.year()).rightJustified(4, '0');
    else if (f == QLatin1String("yy")) out += two(d.year() % 100);
    else if (f == QLatin1String("y")) out += QString::number(d.dayOfYear());
    else if (f == QLatin1String("q")) out += QString::number((d.month() - 1) / 3 + 1);
    else if (f == QLatin1String("mmmm")) out += c.monthName(d.month(), QLocale::LongFormat);
    else if (f == QLatin1String("mmm")) out += c.monthName(d.month(), QLocale::ShortFormat);
    else if (f == QLatin1String("mm")) out += two(d.month());
    else if (f == QLatin1String("m")) out += QString::number(d.month());
    else if (f == QLatin1String("dddd")) out += c.dayName(d.dayOfWeek(), QLocale::LongFormat);
    else if (f == QLatin1String("ddd")) out += c.dayName(d.dayOfWeek(), QLocale::ShortFormat);
    else if (f == QLatin1String("dd")) out += two(d.day());
    else if (f == QLatin1String("d")) out += QString::number(d.day());
    else if (f == QLatin1String("hh")) out += two(hour);
    else if (f == QLatin1String("h")) out += QString::number(hour);
    else if (f == QLatin1String("nn")) out += two(t.minute());
    else if (f == QLatin1String("n")) out += QString::number(t.minute());
    else if (f == QLatin1String("ss")) out += two(t.second());
    else if (f == QLatin1String("s")) out += QString::number(t.second());
    else if (f == QLatin1String("w")) out += QString::number(d.dayOfWeek() % 7 + 1);
    else if (f == QLatin1String("ww")) out += QString::number((d.dayOfYear() - 1) / 7 + 1);
    else if (f == QLatin1String("am/pm")) out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
    else if (f == QLatin1String("a/p")) out += t.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
  }
  return out;
}

// A number pattern taken apart: intZeros is the least count of whole digits, fracZeros the
// decimals that are shown even when zero, fracHashes those shown only when needed. "#,##0.00"
// gives intZeros 1, group true and fracZeros 2.
struct NumPat {
  QString prefix, suffix;
  int intZeros = 0;
  bool group = false;
  int fracZeros = 0, fracHashes = 0;
  bool point = false, percent = false;
};

NumPat parseNumber(QString p) {
  // Only the section before the first ";" is used, for negative numbers too.
  const int semi = p.indexOf(';');
  if (semi >= 0) p = p.left(semi);
  NumPat r;
  bool seenDigit = false, afterPoint = false;
  // Literal text waits here until its place is known: before the first placeholder it becomes the
  // prefix, after the last one the suffix, and between two digit placeholders it is dropped.
  QString pending;
  for (int i = 0; i < p.size(); ++i) {
    const QChar c = p[i];
    if (c == '"') {
      const int j = p.indexOf('"', i + 1);
      pending += j < 0 ? p.mid(i + 1) : p.mid(i + 1, j - i - 1);
      // The loop's own ++i then steps past the closing quote.
      i = j < 0 ? int(p.size()) : j;
      continue;
    }
    if (c == '\\' && i + 1 < p.size()) {
      pending += p[++i];
      continue;
    }
    if (c == '0' || c == '#') {
      if (!seenDigit) r.prefix = pending;
      pending.clear();
      seenDigit = true;
      if (afterPoint) (c == '0' ? r.fracZeros : r.fracHashes)++;
      else if (c == '0') r.intZeros++;
    } else if (c == '.' && !afterPoint) {
      if (!seenDigit) r.prefix = pending, pending.clear();
      seenDigit = true;
      afterPoint = r.point = true;
    } else if (c == ',' && seenDigit && !afterPoint) {
      r.group = true;
    } else {
      if (c == '%') r.percent = true;
      pending += c;
    }
  }
  r.suffix = pending;
  return r;
}

QString formatNumber(const Decimal& input, const NumPat& p) {
  // Scaled before rounding, so that the decimals apply to the percentage: 0.1234 with "0.00%"
  // keeps 12.34, where rounding first would leave 12.
  Decimal v = p.percent ? input * Decimal(100) : input;
  const int decimals = std::min(p.fracZeros + p.fracHashes, Decimal::kScale);
  v = v.round(decimals);
  // The sign is set aside here and put back at the end, so padding and grouping work on digits
  // only.
  const bool neg = v.isNegative();
  const QString plain = v.abs().toString(decimals);
  QString whole = plain.section('.', 0, 0);
  // Holds all decimals at first; then zeros beyond fracZeros are dropped from the end. With
  // "0.0##", "250" becomes "25" and "000" becomes "0".
  QString frac = decimals > 0 ? plain.section('.', 1, 1) : QString();
  while (frac.size() > p.fracZeros && frac.endsWith('0')) frac.chop(1);
  // Without a 0 before the point, as in "#.##", 0.5 shows as ".5"; the zero stays when no decimals
  // are left.
  if (whole == QLatin1String("0") && p.intZeros == 0 && (p.point && !frac.isEmpty())) whole.clear();
  while (whole.size() < p.intZeros) whole.prepend('0');
  if (p.group) {
    // Works from the right so that earlier insertions do not shift later ones: "1234567" gets a
    // comma at 4, then at 1, giving "1,234,567". Padding zeros are already in place and are
    // grouped too.
    for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, ',');
  }
  QString body = whole;
  if (p.point) body += '.' + frac;
  if (body.isEmpty()) body = QStringLiteral("0");
  return p.prefix + (neg ? QStringLiteral("-") : QString()) + body + p.suffix;
}

QString quotePgLiteral(const QString& s) {
  QString q = s;
  // Backslashes go first; otherwise those added for the quotes would be doubled as well.
  q.replace('\\', QLatin1String("\\\\"));
  q.replace('"', QLatin1String("\\\""));
  return '"' + q + '"';
}

}  // namespace

// An invalid or null value gives an empty text. The pattern, not the value's type, chooses between
// number and date, and a value that is no date comes back as its own text under a date pattern.
QString Format(const QVariant& value, const QString& rawPattern) {
  if (!value.isValid() || value.isNull()) return {};
  const QString pattern = namedPattern(rawPattern);
  if (pattern.isEmpty()) return value.toString();
  if (isNumberPattern(pattern)) return formatNumber(Decimal::FromVariant(value), parseNumber(pattern));
  const QDateTime dt = FromVariant(value);
  if (!dt.isValid()) return value.toString();
  return formatDate(dt, pattern);
}

std::optional<PgPattern> ToPgPattern(const QString& rawPattern) {
  const QString pattern = namedPattern(rawPattern);
  if (pattern.isEmpty()) return std::nullopt;
  PgPattern out;
  if (isNumberPattern(pattern)) {
    const NumPat p = parseNumber(pattern);
    const int wholeDigits = 15;
    QString digitsPart;
    // i counts the whole-digit places from the right. Places that must show get '0', the others
    // '9', with commas where the group flag asks: "#,##0.00" becomes FM999,999,999,999,990.00. At
    // least one '0' is kept unless the pattern has a point and no whole zeros, which matches
    // formatNumber.
    for (int i = wholeDigits; i >= 1; --i) {
      digitsPart += i <= std::max(p.intZeros, (p.point && p.intZeros == 0) ? 0 : 1) ? '0' : '9';
      if (p.group && i > 1 && (i - 1) % 3 == 0) digitsPart += ',';
    }
    // FM stops PostgreSQL from padding with blanks and from printing trailing zeros at the '9'
    // places.
    QString pat = QStringLiteral("FM");
    if (!p.prefix.isEmpty()) pat += quotePgLiteral(p.prefix);
    pat += digitsPart;
    if (p.point) pat += '.' + QString(p.fracZeros, '0') + QString(p.fracHashes, '9');
    if (!p.suffix.isEmpty()) pat += quotePgLiteral(p.suffix);
    out.pattern = pat;
    // The percent sign is only quoted text in the pattern, so this flag tells the caller that the
    // factor 100 used in formatNumber is not yet applied.
    out.percent = p.percent;
    return out;
  }
  const auto toks = tokenizeDate(pattern);
  const bool twelve = hasAmPm(toks);
  // FM marks codes written without padding: "d" gives 5 where "dd" gives 05. Minutes are MI, as MM
  // is the month. "hh" and "h" are absent because they depend on the AM/PM mark and are handled
  // below.
  static const QHash<QString, QString> map = {
      {"yyyy", "YYYY"}, {"yy", "YY"},     {"y", "FMDDD"},    {"q", "Q"},   {"mmmm", "FMMonth"}, {"mmm", "Mon"},
      {"mm", "MM"},     {"m", "FMMM"},    {"dddd", "FMDay"}, {"ddd", "Dy"}, {"dd", "DD"},        {"d", "FMDD"},
      {"nn", "MI"},     {"n", "FMMI"},    {"ss", "SS"},      {"s", "FMSS"}, {"w", "D"},          {"ww", "WW"},
      {"am/pm", "AM"},  {"a/p", "AM"},
  };
  QString pat;
  for (const auto& t : toks) {
    if (t.kind == PatTok::Lit) {
      pat += quotePgLiteral(t.text);
    } else if (t.text == QLatin1String("hh")) {
      pat += twelve ? QStringLiteral("HH12") : QStringLiteral("HH24");
    } else if (t.text == QLatin1String("h")) {
      pat += twelve ? QStringLiteral("FMHH12") : QStringLiteral("FMHH24");
    } else {
      // A code missing from the map adds nothing to the pattern, so one added to the table in
      // tokenizeDate needs an entry here too.
      pat += map.value(t.text);
    }
  }
  out.pattern = pat;
  out.isDate = true;
  return out;
}

}  // namespace core::datefn
