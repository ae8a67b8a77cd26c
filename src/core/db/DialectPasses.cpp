// The rewriting passes over one level of the tree: Top, Delete *, names and
// literals, concatenation, LIKE.

#include <QSet>

#include "core/db/DateFuncs.h"
#include "core/db/DialectTranslator.h"

namespace core::sql {

namespace {

bool isCompare(const Node& n) {
  if (!n.is(Tok::Op)) return false;
  static const QSet<QString> ops = {"=", "<>", "!=", "<", ">", "<=", ">=", "=="};
  return ops.contains(n.text);
}

// Words that end an operand of "&" or "+".
bool isClauseWord(const Node& n) {
  // Only plain words count. A column named like a keyword passes as an operand once it is
  // bracketed, quoted or made raw by PassWords.
  if (!n.is(Tok::Word)) return false;
  static const QSet<QString> words = {
      "select", "from",  "where", "and",   "or",     "not",   "like",   "ilike", "between", "in",      "is",
      "as",     "on",    "set",   "then",  "else",   "when",  "end",    "case",  "order",   "group",   "by",
      "having", "union", "all",   "distinct", "limit", "into", "values", "join",  "inner",   "left",    "right",
      "outer",  "full",  "cross", "escape", "desc",  "asc",   "exists", "top",   "update",  "delete",  "insert",
      "with",   "offset", "returning", "except", "intersect"};
  return words.contains(n.lower());
}

// PostgreSQL reserved words that the schema may use as column names; in a
// statement they can only be names, so they are always quoted.
bool alwaysQuoted(const QString& l) {
  static const QSet<QString> words = {
      "user",      "check",   "default",       "both",        "leading",      "trailing",   "column",
      "constraint", "only",   "primary",       "references",  "window",       "analyse",    "analyze",
      "array",     "asymmetric", "symmetric",  "authorization", "binary",     "collation",  "concurrently",
      "current_catalog", "current_role", "current_schema", "current_user", "session_user", "deferrable",
      "do",        "fetch",   "freeze",        "initially",   "lateral",      "placing",    "tablesample",
      "variadic",  "verbose", "overlaps",      "similar",     "grant",        "foreign",    "isnull",
      "notnull",   "natural", "localtime",     "localtimestamp"};
  return words.contains(l);
}

// Tells whether a node can end an expression. PassWords uses it to see whether a following "desc"
// or "asc" can be a sort direction.
bool isOperandLike(const Node& n) {
  switch (n.kind) {
    case Tok::Word: return !isClauseWord(n) && !n.isWord("by");
    case Tok::Quoted: case Tok::Bracket: case Tok::String: case Tok::Number: case Tok::Group:
    case Tok::Raw: case Tok::Param: case Tok::DateLit: case Tok::Clock:
      return true;
    default: return false;
  }
}

}  // namespace

bool IsClauseWord(const Node& n) { return isClauseWord(n); }

// "Select [Distinct] Top n ..." -> "... LIMIT n" at the end of this level.
// Removes the TOP clause and returns n.
QString Translator::PassTop(Nodes& n) {
  // Takes the first TOP clause of the level and stops. "Select Distinct Top 10 a From t" becomes
  // "Select Distinct a From t" and "10" is returned; no clause, or a failure, gives an empty text.
  for (int i = 0; i < int(n.size()); ++i) {
    if (!n[size_t(i)].isWord("select")) continue;
    int t = NextSig(n, i);
    if (t >= 0 && (n[size_t(t)].isWord("distinct") || n[size_t(t)].isWord("all") || n[size_t(t)].isWord("distinctrow")))
      t = NextSig(n, t);
    if (t < 0 || !n[size_t(t)].isWord("top")) continue;
    const int u = NextSig(n, t);
    if (u < 0) continue;
    QString count;
    // The count may be bare or in parentheses, Top 5 or Top (5), but must be a plain number.
    if (n[size_t(u)].is(Tok::Number)) count = n[size_t(u)].text;
    else if (n[size_t(u)].is(Tok::Group)) {
      const Nodes inner = Trimmed(n[size_t(u)].kids);
      if (inner.size() == 1 && inner[0].is(Tok::Number)) count = inner[0].text;
    }
    if (count.isEmpty()) continue;  // "Top" is a column here
    const int after = NextSig(n, u);
    if (after >= 0 && n[size_t(after)].isWord("percent")) {
      Fail(QStringLiteral("TOP n PERCENT is not supported"));
      return {};
    }
    // The blanks after the count go too; the blank before "Top" stays and separates the words that
    // now meet.
    int eraseEnd = u + 1;
    while (eraseEnd < int(n.size()) && n[size_t(eraseEnd)].is(Tok::Space)) ++eraseEnd;
    n.erase(n.begin() + t, n.begin() + eraseEnd);
    return count;
  }
  return {};
}

// "Delete * From" and "Delete T.* From" -> "Delete From".
void Translator::PassDeleteStar(Nodes& n) {
  // Acts only when "delete" is the first significant node of the level.
  const int d = NextSig(n, -1);
  if (d < 0 || !n[size_t(d)].isWord("delete")) return;
  const int a = NextSig(n, d);
  if (a < 0) return;
  int last = -1;
  if (n[size_t(a)].is(Tok::Op) && n[size_t(a)].text == QLatin1String("*")) {
    last = a;
  } else {
    // For "T.*" the three nodes must be name, dot and star. In a plain "Delete From T" the node
    // after "From" is no dot, so nothing is erased.
    const int dot = NextSig(n, a);
    const int star = dot >= 0 ? NextSig(n, dot) : -1;
    if (star >= 0 && n[size_t(dot)].text == QLatin1String(".") && n[size_t(star)].text == QLatin1String("*")) last = star;
  }
  if (last < 0) return;
  int end = last + 1;
  while (end < int(n.size()) && n[size_t(end)].is(Tok::Space)) ++end;
  n.erase(n.begin() + a, n.begin() + end);
}

// Swaps nodes in place and never changes their number. What it settles becomes raw text, which
// later tests for plain words no longer match. It has to run after PassTop, since any "top" still
// here is quoted as a name.
void Translator::PassWords(Nodes& n) {
  for (int i = 0; i < int(n.size()); ++i) {
    Node& k = n[size_t(i)];
    switch (k.kind) {
      case Tok::Bracket:
      case Tok::Quoted: k = MakeRaw(QuoteName(k.text)); break;
      case Tok::DateLit: {
        // The date becomes a string literal in the stored text form, so it compares properly with
        // dates that SQLite keeps as text. An invalid date records the error and leaves the node
        // as it was.
        const QDateTime dt = datefn::Parse(k.text);
        if (!dt.isValid()) {
          Fail(QStringLiteral("invalid date literal #%1#").arg(k.text));
          break;
        }
        k = MakeRaw(SqlString(datefn::ToStored(dt)));
        break;
      }
      case Tok::Word: {
        // In DDL only true, false and distinctrow are replaced among the words; brackets, quoted
        // names and date literals are handled above in any statement.
        const QString l = k.lower();
        // The node before may already have been rewritten by this loop, the node after has not.
        // The tests below count on that.
        const int prev = PrevSig(n, i), next = NextSig(n, i);
        const Node* pn = prev >= 0 ? &n[size_t(prev)] : nullptr;
        const Node* nn = next >= 0 ? &n[size_t(next)] : nullptr;
        // Truth values are stored as 1 and 0, so the literals become the same numbers.
        if (l == QLatin1String("true")) k = MakeRaw(QStringLiteral("1"));
        else if (l == QLatin1String("false")) k = MakeRaw(QStringLiteral("0"));
        else if (l == QLatin1String("distinctrow")) k = MakeRaw(QStringLiteral("DISTINCT"));
        else if (ddl_) break;  // CREATE TABLE / ALTER TABLE name their columns themselves
        else if (l == QLatin1String("left") || l == QLatin1String("right")) {
          // A join side only before "join" or "outer", otherwise a column. A call left(...) still
          // standing as a plain word would be quoted too, so calls have to be rewritten earlier.
          if (!(nn && (nn->isWord("join") || nn->isWord("outer")))) k = MakeRaw(QuoteName(k.text));
        } else if (l == QLatin1String("order") || l == QLatin1String("group")) {
          if (!(nn && nn->isWord("by"))) k = MakeRaw(QuoteName(k.text));
        } else if (l == QLatin1String("desc") || l == QLatin1String("asc")) {
          // A direction follows an operand and ends its sort item. In "Order By desc desc" the
          // first word follows "by" and is quoted as a column; the second then follows a raw node
          // and stays a keyword.
          const bool keyword = pn && isOperandLike(*pn) &&
                               (!nn || nn->is(Tok::Comma) || nn->is(Tok::Semicolon) || nn->isWord("limit") ||
                                nn->isWord("union") || nn->isWord("offset"));
          if (!keyword) k = MakeRaw(QuoteName(k.text));
        } else if (l == QLatin1String("top")) {
          k = MakeRaw(QuoteName(k.text));  // a TOP clause was removed before
        } else if (l == QLatin1String("do") && pn && pn->isWord("conflict")) {
          // "On Conflict Do Nothing": the keyword of the insert that leaves a taken key out
        } else if (alwaysQuoted(l)) {
          k = MakeRaw(QuoteName(k.text));
        }
        break;
      }
      default: break;
    }
  }
}

// "a & b & c" -> concatenation that reads NULL as empty text, numbers in
// their plain form; "+" between texts (SQL Server style) the same.
void Translator::PassConcat(Nodes& n) {
  // Functions whose result is text, under both their source names and the names that RewriteCall
  // gives them. One of these beside a "+" marks it as concatenation.
  static const QSet<QString> textFuncs = {"rtrim", "ltrim", "trim", "left", "right", "substr", "substring", "tv_cstr",
                                          "tv_format", "to_char", "upper", "lower", "replace", "concat", "tv_concat",
                                          "tv_right", "tv_str"};
  auto isTextOperand = [&](const Nodes& op) {
    if (IsStringLiteral(op)) return true;
    if (op.size() == 2 && (op[0].is(Tok::Raw) || op[0].is(Tok::Word)) && op[1].is(Tok::Group))
      return textFuncs.contains(op[0].lower());
    return false;
  };
  // Concatenation never reaches across these nodes: "a & b = c" is handled as "a & b" and "c".
  auto isBoundary = [](const Node& k) {
    return k.is(Tok::Comma) || k.is(Tok::Semicolon) || isCompare(k) || isClauseWord(k);
  };
  bool any = false;
  for (const Node& k : n)
    if (k.is(Tok::Op) && (k.text == QLatin1String("&") || k.text == QLatin1String("+"))) any = true;
  if (!any) return;

  Nodes out;
  size_t i = 0;
  while (i < n.size()) {
    if (isBoundary(n[i])) {
      out.push_back(n[i++]);
      continue;
    }
    size_t j = i;
    while (j < n.size() && !isBoundary(n[j])) ++j;
    // Segment [i, j): split at "&", or at "+" when a text operand shows.
    Nodes seg(n.begin() + long(i), n.begin() + long(j));
    // An operator at either end of the segment, or two in a row, leaves an empty or blank part,
    // which the checks below look for.
    auto splitAt = [&](const QString& op) {
      std::vector<Nodes> parts(1);
      for (const Node& k : seg) {
        if (k.is(Tok::Op) && k.text == op) parts.emplace_back();
        else parts.back().push_back(k);
      }
      return parts;
    };
    // "&" is tried first and binds looser than "+": "a & b + 1" joins a with the whole of "b + 1",
    // and that plus stays arithmetic.
    std::vector<Nodes> parts = splitAt(QStringLiteral("&"));
    bool join = parts.size() > 1;
    if (!join) {
      parts = splitAt(QStringLiteral("+"));
      if (parts.size() > 1) {
        for (Nodes& p : parts) p = Trimmed(p);
        bool text = false, empty = false;
        for (const Nodes& p : parts) {
          if (p.empty()) empty = true;
          else if (isTextOperand(p)) text = true;
        }
        // One text operand is enough: 'x' + a is joined, a + 1 stays a sum. An empty part means a
        // sign, as in "+5", and leaves the segment alone.
        join = text && !empty;
      }
    }
    if (!join) {
      out.insert(out.end(), seg.begin(), seg.end());
      i = j;
      continue;
    }
    // Keep the blanks around the segment where they were.
    Nodes lead, trail;
    // The operands are trimmed, so the outer blanks are put back around the call; otherwise it
    // would run into the next keyword.
    size_t b = 0, e = seg.size();
    while (b < e && !seg[b].significant()) lead.push_back(seg[b++]);
    while (e > b && !seg[e - 1].significant()) --e;
    trail.assign(seg.begin() + long(e), seg.end());
    std::vector<Nodes> ops;
    for (Nodes& p : parts) {
      Nodes t = Trimmed(p);
      // The early return drops the partial output and leaves the node list as it came.
      if (t.empty()) {
        Fail(QStringLiteral("missing operand of &"));
        return;
      }
      // PostgreSQL's concat would use its own text form for each type, so other operands than
      // string literals pass through tv_cstr first.
      if (pg() && !IsStringLiteral(t)) t = Call(QStringLiteral("tv_cstr"), {t});
      ops.push_back(std::move(t));
    }
    out.insert(out.end(), lead.begin(), lead.end());
    // On PostgreSQL "a & 'x'" ends as concat(tv_cstr(a), 'x'). The "||" operator would not do, as
    // a single NULL makes its whole result NULL.
    const Nodes call = Call(pg() ? QStringLiteral("concat") : QStringLiteral("tv_concat"), ops);
    out.insert(out.end(), call.begin(), call.end());
    out.insert(out.end(), trail.begin(), trail.end());
    i = j;
  }
  n = std::move(out);
}

// Access compares text without regard to case; so does LIKE here. On
// PostgreSQL the backslash is made an ordinary character as on SQLite.
void Translator::PassLike(Nodes& n) {
  // SQLite's LIKE already ignores the case of ASCII letters and has no escape character unless one
  // is given.
  if (!pg()) return;
  for (int i = 0; i < int(n.size()); ++i) {
    if (!n[size_t(i)].isWord("like")) continue;
    n[size_t(i)] = MakeRaw(QStringLiteral("ILIKE"));
    int j = NextSig(n, i);
    if (j < 0) return;
    // A call or cast is a name node followed by its group, so the operand ends at the group and
    // not at the name.
    auto operandEnd = [&](int s) {
      const int g = NextSig(n, s);
      if ((n[size_t(s)].is(Tok::Raw) || n[size_t(s)].is(Tok::Word)) && g >= 0 && n[size_t(g)].is(Tok::Group)) return g;
      return s;
    };
    int end = operandEnd(j);
    // The pattern may be an expression, and ESCAPE has to follow all of it. For '%' || a || '%'
    // the end moves from the first literal to a and then to the last literal.
    for (;;) {
      const int op = NextSig(n, end);
      if (op < 0 || !n[size_t(op)].is(Tok::Op)) break;
      static const QSet<QString> ops = {"||", "+", "-", "*", "/"};
      if (!ops.contains(n[size_t(op)].text)) break;
      const int next = NextSig(n, op);
      if (next < 0) break;
      end = operandEnd(next);
    }
    // An escape character chosen by the statement is kept.
    const int after = NextSig(n, end);
    if (after >= 0 && n[size_t(after)].isWord("escape")) continue;
    // The insertion lies behind the current index, so the loop goes on correctly and finds further
    // LIKEs of this level.
    n.insert(n.begin() + end + 1, MakeRaw(QStringLiteral(" ESCAPE ''")));
  }
}

}  // namespace core::sql
