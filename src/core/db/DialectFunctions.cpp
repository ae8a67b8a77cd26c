// The Access and SQL Server functions of the dialect, rewritten per engine.
// Functions SQLite lacks are registered on each connection (SqliteFunctions);
// those PostgreSQL lacks are created in the database (PostgresFunctionsSql).

#include <QSet>

#include "core/db/DateFuncs.h"
#include "core/db/DialectTranslator.h"

namespace core::sql {

namespace {

// Lower-case names only, to be kept in step with the branches of RewriteCall. A name listed here
// can still be refused there, for its argument count or for an engine that needs no rewrite.
const QSet<QString>& functionNames() {
  static const QSet<QString> names = {
      "now",    "getdate", "date",    "time",     "year",     "month",  "day",     "hour",   "minute",   "second",
      "weekday", "datediff", "dateadd", "datepart", "iif",     "nz",     "isnull",  "ucase",  "lcase",    "upper",
      "lower",  "len",     "left",    "right",    "mid",      "substring", "substr", "instr", "charindex", "trim",
      "ltrim",  "rtrim",   "cstr",    "clng",     "cint",     "cdbl",   "csng",    "ccur",   "cdec",     "cdate",
      "cvdate", "val",     "format",  "round",    "int",      "fix",    "concat",  "str"};
  return names;
}

// Makes two nodes, the raw word CAST and a group, with the type as raw text inside the group: x
// with "integer" gives CAST(x AS integer).
Nodes castAs(const Nodes& x, const QString& type) {
  return Seq({One(MakeRaw(QStringLiteral("CAST"))),
              One(MakeGroup(Seq({x, One(MakeRaw(QStringLiteral(" AS ") + type))})))});
}

// True when the expression already is a condition (Access would also take a
// bare number as one).
bool isCondition(const Nodes& n) {
  static const QSet<QString> ops = {"=", "<>", "!=", "<", ">", "<=", ">=", "=="};
  static const QSet<QString> words = {"and", "or", "not", "like", "ilike", "in", "is", "between", "exists"};
  // Looks at this level only. In "nz(a = 1, 0)" the comparison sits inside the argument group, so
  // the call counts as a plain value and iif adds its own test.
  for (const Node& k : n) {
    if (k.is(Tok::Op) && ops.contains(k.text)) return true;
    // Raw nodes count as well, because PassLike leaves ILIKE behind as raw text.
    if ((k.is(Tok::Word) || k.is(Tok::Raw)) && words.contains(k.text.trimmed().toLower())) return true;
    if (k.is(Tok::Raw) && k.text.trimmed().startsWith(QLatin1String("ILIKE"))) return true;
  }
  // Parentheses around the whole expression are looked through, however deep: ((a = 1)) is a
  // condition.
  if (n.size() == 1 && n[0].is(Tok::Group)) return isCondition(Trimmed(n[0].kids));
  return false;
}

// The interval argument of datediff / dateadd / datepart as a canonical code.
QString intervalOf(const Nodes& arg) {
  // An interval is a single token, quoted as in Access ('d') or bare as in SQL Server (d).
  // Anything else, a bound parameter included, gives an empty result, and the callers decide
  // whether that is an error.
  if (arg.size() != 1) return {};
  const Node& k = arg[0];
  if (k.is(Tok::String)) return datefn::NormalizeInterval(StringLiteralValue(k));
  if (k.is(Tok::Word) || k.is(Tok::Raw)) return datefn::NormalizeInterval(k.text);
  return {};
}

}  // namespace

bool Translator::HasFunction(const QString& lowerName) const { return functionNames().contains(lowerName); }

// Expects the name in lower case and the arguments already split. True means that the new call is
// in the output; false leaves the output unset, either because no branch fits or after Fail has
// recorded an error.
bool Translator::RewriteCall(const QString& f, std::vector<Nodes>& a, Nodes& out) {
  const size_t n = a.size();
  // PostgreSQL does not turn a number into text or a wide number into an integer to find a
  // matching function, so arguments are cast there; SQLite takes them as they are.
  auto text = [&](const Nodes& x) { return pg() ? castAs(x, QStringLiteral("text")) : x; };
  auto integer = [&](const Nodes& x) { return pg() ? castAs(x, QStringLiteral("integer")) : x; };
  // Leaves a marker node and not a time: the translation is cached and run again, so a time
  // written into the text would go stale.
  auto clock = [&](const char* which) {
    Node c;
    c.kind = Tok::Clock;
    c.text = QString::fromLatin1(which);
    out = One(c);
    return true;
  };

  if ((f == QLatin1String("now") || f == QLatin1String("getdate")) && n == 0) return clock("now");
  if (f == QLatin1String("date") && n == 0) return clock("date");
  if (f == QLatin1String("time") && n == 0) return clock("time");

  if ((f == QLatin1String("year") || f == QLatin1String("month") || f == QLatin1String("day") ||
       f == QLatin1String("hour") || f == QLatin1String("minute") || f == QLatin1String("second") ||
       f == QLatin1String("weekday")) &&
      n >= 1) {
    out = Call(QStringLiteral("tv_") + f, {a[0]});
    return true;
  }
  if ((f == QLatin1String("datediff") && n >= 3) || (f == QLatin1String("dateadd") && n == 3)) {
    // The interval as a canonical code; a bound interval is read at run time.
    const QString iv = intervalOf(a[0]);
    // A parameter is let through because its value is known only when the statement runs; an
    // unknown literal interval is refused now.
    if (iv.isEmpty() && !(a[0].size() == 1 && a[0][0].is(Tok::Param))) {
      Fail(QStringLiteral("unknown date interval in ") + f);
      return false;
    }
    // A known interval is passed on as a string literal in its canonical code, so differing
    // spellings of one interval give the same call.
    out = Call(QStringLiteral("tv_") + f, {iv.isEmpty() ? a[0] : Raw(SqlString(iv)), a[1], a[2]});
    return true;
  }
  if (f == QLatin1String("datepart") && n >= 2) {
    static const QHash<QString, QString> part = {{"yyyy", "tv_year"}, {"m", "tv_month"},  {"d", "tv_day"},
                                                  {"h", "tv_hour"},    {"n", "tv_minute"}, {"s", "tv_second"},
                                                  {"w", "tv_weekday"}};
    const QString iv = intervalOf(a[0]);
    // The quarter comes from the month by integer division: month 3 gives (3 + 2) / 3 = 1 and
    // month 4 gives (4 + 2) / 3 = 2.
    if (iv == QLatin1String("q")) {
      out = Seq({Raw(QStringLiteral("((")), Call(QStringLiteral("tv_month"), {a[1]}), Raw(QStringLiteral(" + 2) / 3)"))});
      return true;
    }
    if (!part.contains(iv)) {
      Fail(QStringLiteral("unsupported interval in datepart"));
      return false;
    }
    out = Call(part.value(iv), {a[1]});
    return true;
  }
  if (f == QLatin1String("iif") && n == 3) {
    Nodes cond = a[0];
    // CASE WHEN needs a true condition on PostgreSQL, so a bare value x becomes (x) <> 0. The
    // parentheses keep an expression such as a + b together.
    if (!isCondition(cond)) cond = Seq({One(MakeGroup(cond)), Raw(QStringLiteral(" <> 0"))});
    // The outer parentheses let the CASE stand as one operand inside a larger expression.
    out = One(MakeGroup(Seq({Raw(QStringLiteral("CASE WHEN ")), cond, Raw(QStringLiteral(" THEN ")), a[1],
                             Raw(QStringLiteral(" ELSE ")), a[2], Raw(QStringLiteral(" END"))})));
    return true;
  }
  if (f == QLatin1String("nz") && (n == 1 || n == 2)) {
    out = Call(QStringLiteral("coalesce"), {a[0], n == 2 ? a[1] : Raw(QStringLiteral("0"))});
    return true;
  }
  if (f == QLatin1String("isnull")) {
    if (n == 1) {
      out = One(MakeGroup(Seq({a[0], Raw(QStringLiteral(" IS NULL"))})));
      return true;
    }
    if (n == 2) {
      out = Call(QStringLiteral("coalesce"), {a[0], a[1]});
      return true;
    }
  }
  if ((f == QLatin1String("ucase") || f == QLatin1String("upper")) && n == 1) {
    out = Call(QStringLiteral("upper"), {text(a[0])});
    return true;
  }
  if ((f == QLatin1String("lcase") || f == QLatin1String("lower")) && n == 1) {
    out = Call(QStringLiteral("lower"), {text(a[0])});
    return true;
  }
  if (f == QLatin1String("len") && n == 1) {
    out = Call(QStringLiteral("length"), {text(a[0])});
    return true;
  }
  if (f == QLatin1String("left") && n == 2) {
    // SQLite has no left(), so the text is cut from position 1: left(s, 2) becomes substr(s, 1,
    // 2).
    out = pg() ? Call(QStringLiteral("left"), {text(a[0]), integer(a[1])})
               : Call(QStringLiteral("substr"), {a[0], Raw(QStringLiteral("1")), a[1]});
    return true;
  }
  if (f == QLatin1String("right") && n == 2) {
    out = pg() ? Call(QStringLiteral("right"), {text(a[0]), integer(a[1])}) : Call(QStringLiteral("tv_right"), {a[0], a[1]});
    return true;
  }
  if ((f == QLatin1String("mid") || f == QLatin1String("substring") || f == QLatin1String("substr")) &&
      (n == 2 || n == 3)) {
    std::vector<Nodes> args = {text(a[0]), integer(a[1])};
    if (n == 3) args.push_back(integer(a[2]));
    out = Call(QStringLiteral("substr"), args);
    return true;
  }
  if (f == QLatin1String("instr") || f == QLatin1String("charindex")) {
    // instr(s, sub) / instr(start, s, sub); charindex(sub, s[, start]).
    Nodes s, sub, start;
    // The three spellings order their arguments differently; sort them into text, searched part
    // and start first, so that the code below needs one order only. A fourth argument of instr is
    // dropped, and other counts are refused.
    if (f == QLatin1String("instr") && n == 2) s = a[0], sub = a[1];
    else if (f == QLatin1String("instr") && (n == 3 || n == 4)) start = a[0], s = a[1], sub = a[2];
    else if (f == QLatin1String("charindex") && n == 2) sub = a[0], s = a[1];
    else if (f == QLatin1String("charindex") && n == 3) sub = a[0], s = a[1], start = a[2];
    else return false;
    // Without a start both sides are lower-cased, so the search ignores case: looking for 'b' in
    // 'ABC' gives 2. With a start the work is left to tv_instr on both engines.
    if (!start.empty()) out = Call(QStringLiteral("tv_instr"), {start, s, sub});
    else if (pg())
      out = Call(QStringLiteral("strpos"), {Call(QStringLiteral("lower"), {text(s)}), Call(QStringLiteral("lower"), {text(sub)})});
    else
      out = Call(QStringLiteral("instr"), {Call(QStringLiteral("lower"), {s}), Call(QStringLiteral("lower"), {sub})});
    return true;
  }
  if ((f == QLatin1String("trim") || f == QLatin1String("ltrim") || f == QLatin1String("rtrim")) && n == 1) {
    out = Call(f, {text(a[0])});
    return true;
  }
  if ((f == QLatin1String("cstr") || f == QLatin1String("str")) && n == 1) {
    out = Call(QStringLiteral("tv_cstr"), {a[0]});
    return true;
  }
  if ((f == QLatin1String("clng") || f == QLatin1String("cint")) && n == 1) {
    // The numeric cast matters for halves: PostgreSQL rounds numeric 2.5 to 3, while a double is
    // normally rounded to the even neighbour, 2.
    out = pg() ? castAs(Call(QStringLiteral("round"), {castAs(a[0], QStringLiteral("numeric"))}), QStringLiteral("integer"))
               : castAs(Call(QStringLiteral("round"), {a[0]}), QStringLiteral("INTEGER"));
    return true;
  }
  if ((f == QLatin1String("cdbl") || f == QLatin1String("csng")) && n == 1) {
    out = castAs(a[0], pg() ? QStringLiteral("double precision") : QStringLiteral("REAL"));
    return true;
  }
  if ((f == QLatin1String("ccur") || f == QLatin1String("cdec")) && n == 1) {
    // Follows the storage rule for Decimal: an exact type on PostgreSQL, REAL on SQLite.
    out = castAs(a[0], pg() ? QStringLiteral("numeric(19,6)") : QStringLiteral("REAL"));
    return true;
  }
  if ((f == QLatin1String("cdate") || f == QLatin1String("cvdate")) && n == 1) {
    // timestamp(0) keeps whole seconds, the precision in which dates are stored.
    out = pg() ? castAs(a[0], QStringLiteral("timestamp(0)")) : Call(QStringLiteral("tv_cdate"), {a[0]});
    return true;
  }
  if (f == QLatin1String("val") && n == 1) {
    out = Call(QStringLiteral("tv_val"), {a[0]});
    return true;
  }
  if (f == QLatin1String("format")) {
    if (n == 1) {
      out = Call(QStringLiteral("tv_cstr"), {a[0]});
      return true;
    }
    if (n != 2) return false;
    if (!pg()) {
      out = Call(QStringLiteral("tv_format"), {a[0], a[1]});
      return true;
    }
    // to_char has its own pattern language, so the pattern is converted during translation and
    // must be known by then. SQLite hands the pattern to tv_format at run time, so there it may be
    // a column or a parameter.
    if (!IsStringLiteral(a[1])) {
      Fail(QStringLiteral("format() needs a literal pattern"));
      return false;
    }
    const auto pat = datefn::ToPgPattern(StringLiteralValue(a[1][0]));
    if (!pat) {
      Fail(QStringLiteral("unsupported format pattern"));
      return false;
    }
    // to_char picks its date or number form by the type of its argument, so the value is cast to
    // the type that the pattern calls for.
    Nodes value = castAs(a[0], pat->isDate ? QStringLiteral("timestamp") : QStringLiteral("numeric"));
    // A percent pattern shows the value times one hundred: 0.125 is formatted as 12.5.
    if (pat->percent) value = Seq({value, Raw(QStringLiteral(" * 100"))});
    out = Call(QStringLiteral("to_char"), {value, Raw(SqlString(pat->pattern))});
    return true;
  }
  // PostgreSQL has round with a digit count for numeric only, hence the cast. On SQLite no branch
  // matches and the call ends at the final false.
  if (f == QLatin1String("round") && (n == 1 || n == 2) && pg()) {
    std::vector<Nodes> args = {castAs(a[0], QStringLiteral("numeric"))};
    if (n == 2) args.push_back(integer(a[1]));
    out = Call(QStringLiteral("round"), args);
    return true;
  }
  if (f == QLatin1String("int") && n == 1) {
    // Int goes down to the next lower whole number, so -2.7 gives -3 with floor.
    out = pg() ? Call(QStringLiteral("floor"), {a[0]}) : Call(QStringLiteral("tv_int"), {a[0]});
    return true;
  }
  if (f == QLatin1String("fix") && n == 1) {
    // Fix cuts the fraction off toward zero, so -2.7 gives -2; SQLite's cast to INTEGER does the
    // same.
    out = pg() ? Call(QStringLiteral("trunc"), {a[0]}) : castAs(a[0], QStringLiteral("INTEGER"));
    return true;
  }
  // PostgreSQL has a concat of its own, so only SQLite needs the replacement.
  if (f == QLatin1String("concat") && n >= 1 && !pg()) {
    out = Call(QStringLiteral("tv_concat"), a);
    return true;
  }
  return false;
}

}  // namespace core::sql
