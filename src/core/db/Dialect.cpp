#include "core/db/Dialect.h"

#include <functional>
#include <mutex>

#include <QSet>

#include "core/db/DateFuncs.h"
#include "core/db/DialectTranslator.h"

namespace core {

namespace {

struct Cache {
  std::mutex mutex;
  QHash<QString, std::shared_ptr<const Translation>> map[2];
};

Cache& cache() {
  static Cache c;
  return c;
}

constexpr int kCacheLimit = 4096;

}  // namespace

std::shared_ptr<const Translation> Dialect::Translate(const QString& sql, Engine engine) {
  Cache& c = cache();
  const int e = engine == Engine::Postgres ? 1 : 0;
  {
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.map[e].constFind(sql);
    if (it != c.map[e].constEnd()) return it.value();
  }
  auto t = std::make_shared<const Translation>(sql::Translator(engine).Run(sql));
  std::lock_guard<std::mutex> lock(c.mutex);
  if (c.map[e].size() >= kCacheLimit) c.map[e].clear();
  c.map[e].insert(sql, t);
  return t;
}

void Dialect::ClearCache() {
  std::lock_guard<std::mutex> lock(cache().mutex);
  cache().map[0].clear();
  cache().map[1].clear();
}

QString Dialect::QuoteIdentifier(const QString& name) {
  QString n = name;
  n.replace('"', QLatin1String("\"\""));
  return '"' + n + '"';
}

bool Dialect::IsValidIdentifier(const QString& name) {
  if (name.isEmpty() || name.toUtf8().size() > 63) return false;
  if (!(name[0].isLetter() || name[0] == '_')) return false;
  for (QChar c : name)
    if (!(c.isLetterOrNumber() || c == '_')) return false;
  return true;
}

QString Dialect::FoldName(const QString& name) {
  QString r = name;
  for (QChar& c : r)
    if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + 32);
  return r;
}

namespace sql {

Node Word(const QString& text) { return MakeRaw(text); }

Nodes One(Node n) {
  Nodes r;
  r.push_back(std::move(n));
  return r;
}

Nodes Seq(std::initializer_list<Nodes> parts) {
  Nodes r;
  for (const Nodes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

Nodes JoinArgs(const std::vector<Nodes>& args) {
  Nodes r;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) r.push_back(MakeRaw(QStringLiteral(", ")));
    r.insert(r.end(), args[i].begin(), args[i].end());
  }
  return r;
}

Nodes Call(const QString& name, const std::vector<Nodes>& args) {
  Nodes r;
  r.push_back(MakeRaw(name));
  r.push_back(MakeGroup(JoinArgs(args)));
  return r;
}

bool IsStringLiteral(const Nodes& n) { return n.size() == 1 && n[0].is(Tok::String); }

QString StringLiteralValue(const Node& n) {
  QString t = n.text.mid(1, n.text.size() - 2);
  t.replace(QLatin1String("''"), QLatin1String("'"));
  return t;
}

QString SqlString(const QString& value) {
  QString v = value;
  v.replace('\'', QLatin1String("''"));
  return '\'' + v + '\'';
}

namespace {

bool isCompare(const Node& n) {
  if (!n.is(Tok::Op)) return false;
  static const QSet<QString> ops = {"=", "<>", "!=", "<", ">", "<=", ">=", "=="};
  return ops.contains(n.text);
}

// Words that end an operand of "&" or "+".
bool isClauseWord(const Node& n) {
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

QString Translator::QuoteName(const QString& name) const {
  return Dialect::QuoteIdentifier(pg() ? Dialect::FoldName(name) : name);
}

void Translator::CollectNames(const Nodes& n) {
  for (int i = 0; i < int(n.size()); ++i) {
    const Node& k = n[size_t(i)];
    if (k.is(Tok::Group)) CollectNames(k.kids);
    else if (k.is(Tok::Word) || k.is(Tok::Quoted) || k.is(Tok::Bracket)) {
      const QString f = Dialect::FoldName(k.text);
      if (!names_.contains(f)) names_.insert(f, k.text);
      const int p = PrevSig(n, i);
      if (p >= 0 && n[size_t(p)].isWord("as") && !aliases_.contains(f)) aliases_.insert(f, k.text);
    }
  }
}

Nodes Translator::Rewrite(const Nodes& in) {
  Nodes out;
  out.reserve(in.size());
  for (int i = 0; i < int(in.size()); ++i) {
    const Node& n = in[size_t(i)];
    if (n.is(Tok::Word)) {
      const int j = NextSig(in, i);
      if (j >= 0 && in[size_t(j)].is(Tok::Group)) {
        const QString lname = n.lower();
        if (HasFunction(lname)) {
          std::vector<Nodes> args = SplitArgs(in[size_t(j)].kids);
          for (Nodes& a : args) a = Rewrite(a);
          Nodes repl;
          if (RewriteCall(lname, args, repl)) {
            out.insert(out.end(), repl.begin(), repl.end());
            i = j;
            continue;
          }
          out.push_back(MakeRaw(n.text));
          out.push_back(MakeGroup(JoinArgs(args)));
          i = j;
          continue;
        }
      }
    }
    if (n.is(Tok::Group)) {
      out.push_back(MakeGroup(Rewrite(n.kids)));
      continue;
    }
    out.push_back(n);
  }
  LevelPasses(out);
  return out;
}

void Translator::LevelPasses(Nodes& n) {
  const QString limit = PassTop(n);
  PassDeleteStar(n);
  PassWords(n);
  PassConcat(n);
  PassLike(n);
  if (!limit.isEmpty()) {
    int end = int(n.size());
    while (end > 0 && (!n[size_t(end - 1)].significant() || n[size_t(end - 1)].is(Tok::Semicolon))) --end;
    n.insert(n.begin() + end, MakeRaw(QStringLiteral(" LIMIT ") + limit));
  }
}

// "Select [Distinct] Top n ..." -> "... LIMIT n" at the end of this level.
// Removes the TOP clause and returns n.
QString Translator::PassTop(Nodes& n) {
  for (int i = 0; i < int(n.size()); ++i) {
    if (!n[size_t(i)].isWord("select")) continue;
    int t = NextSig(n, i);
    if (t >= 0 && (n[size_t(t)].isWord("distinct") || n[size_t(t)].isWord("all") || n[size_t(t)].isWord("distinctrow")))
      t = NextSig(n, t);
    if (t < 0 || !n[size_t(t)].isWord("top")) continue;
    const int u = NextSig(n, t);
    if (u < 0) continue;
    QString count;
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
    int eraseEnd = u + 1;
    while (eraseEnd < int(n.size()) && n[size_t(eraseEnd)].is(Tok::Space)) ++eraseEnd;
    n.erase(n.begin() + t, n.begin() + eraseEnd);
    return count;
  }
  return {};
}

// "Delete * From" and "Delete T.* From" -> "Delete From".
void Translator::PassDeleteStar(Nodes& n) {
  const int d = NextSig(n, -1);
  if (d < 0 || !n[size_t(d)].isWord("delete")) return;
  const int a = NextSig(n, d);
  if (a < 0) return;
  int last = -1;
  if (n[size_t(a)].is(Tok::Op) && n[size_t(a)].text == QLatin1String("*")) {
    last = a;
  } else {
    const int dot = NextSig(n, a);
    const int star = dot >= 0 ? NextSig(n, dot) : -1;
    if (star >= 0 && n[size_t(dot)].text == QLatin1String(".") && n[size_t(star)].text == QLatin1String("*")) last = star;
  }
  if (last < 0) return;
  int end = last + 1;
  while (end < int(n.size()) && n[size_t(end)].is(Tok::Space)) ++end;
  n.erase(n.begin() + a, n.begin() + end);
}

void Translator::PassWords(Nodes& n) {
  for (int i = 0; i < int(n.size()); ++i) {
    Node& k = n[size_t(i)];
    switch (k.kind) {
      case Tok::Bracket:
      case Tok::Quoted: k = MakeRaw(QuoteName(k.text)); break;
      case Tok::DateLit: {
        const QDateTime dt = datefn::Parse(k.text);
        if (!dt.isValid()) {
          Fail(QStringLiteral("invalid date literal #%1#").arg(k.text));
          break;
        }
        k = MakeRaw(SqlString(datefn::ToStored(dt)));
        break;
      }
      case Tok::Word: {
        const QString l = k.lower();
        const int prev = PrevSig(n, i), next = NextSig(n, i);
        const Node* pn = prev >= 0 ? &n[size_t(prev)] : nullptr;
        const Node* nn = next >= 0 ? &n[size_t(next)] : nullptr;
        if (l == QLatin1String("true")) k = MakeRaw(QStringLiteral("1"));
        else if (l == QLatin1String("false")) k = MakeRaw(QStringLiteral("0"));
        else if (l == QLatin1String("distinctrow")) k = MakeRaw(QStringLiteral("DISTINCT"));
        else if (ddl_) break;  // CREATE TABLE / ALTER TABLE name their columns themselves
        else if (l == QLatin1String("left") || l == QLatin1String("right")) {
          if (!(nn && (nn->isWord("join") || nn->isWord("outer")))) k = MakeRaw(QuoteName(k.text));
        } else if (l == QLatin1String("order") || l == QLatin1String("group")) {
          if (!(nn && nn->isWord("by"))) k = MakeRaw(QuoteName(k.text));
        } else if (l == QLatin1String("desc") || l == QLatin1String("asc")) {
          const bool keyword = pn && isOperandLike(*pn) &&
                               (!nn || nn->is(Tok::Comma) || nn->is(Tok::Semicolon) || nn->isWord("limit") ||
                                nn->isWord("union") || nn->isWord("offset"));
          if (!keyword) k = MakeRaw(QuoteName(k.text));
        } else if (l == QLatin1String("top")) {
          k = MakeRaw(QuoteName(k.text));  // a TOP clause was removed before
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
  static const QSet<QString> textFuncs = {"rtrim", "ltrim", "trim", "left", "right", "substr", "substring", "tv_cstr",
                                          "tv_format", "to_char", "upper", "lower", "replace", "concat", "tv_concat",
                                          "tv_right", "tv_str"};
  auto isTextOperand = [&](const Nodes& op) {
    if (IsStringLiteral(op)) return true;
    if (op.size() == 2 && (op[0].is(Tok::Raw) || op[0].is(Tok::Word)) && op[1].is(Tok::Group))
      return textFuncs.contains(op[0].lower());
    return false;
  };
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
    auto splitAt = [&](const QString& op) {
      std::vector<Nodes> parts(1);
      for (const Node& k : seg) {
        if (k.is(Tok::Op) && k.text == op) parts.emplace_back();
        else parts.back().push_back(k);
      }
      return parts;
    };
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
    size_t b = 0, e = seg.size();
    while (b < e && !seg[b].significant()) lead.push_back(seg[b++]);
    while (e > b && !seg[e - 1].significant()) --e;
    trail.assign(seg.begin() + long(e), seg.end());
    std::vector<Nodes> ops;
    for (Nodes& p : parts) {
      Nodes t = Trimmed(p);
      if (t.empty()) {
        Fail(QStringLiteral("missing operand of &"));
        return;
      }
      if (pg() && !IsStringLiteral(t)) t = Call(QStringLiteral("tv_cstr"), {t});
      ops.push_back(std::move(t));
    }
    out.insert(out.end(), lead.begin(), lead.end());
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
  if (!pg()) return;
  for (int i = 0; i < int(n.size()); ++i) {
    if (!n[size_t(i)].isWord("like")) continue;
    n[size_t(i)] = MakeRaw(QStringLiteral("ILIKE"));
    int j = NextSig(n, i);
    if (j < 0) return;
    auto operandEnd = [&](int s) {
      const int g = NextSig(n, s);
      if ((n[size_t(s)].is(Tok::Raw) || n[size_t(s)].is(Tok::Word)) && g >= 0 && n[size_t(g)].is(Tok::Group)) return g;
      return s;
    };
    int end = operandEnd(j);
    for (;;) {
      const int op = NextSig(n, end);
      if (op < 0 || !n[size_t(op)].is(Tok::Op)) break;
      static const QSet<QString> ops = {"||", "+", "-", "*", "/"};
      if (!ops.contains(n[size_t(op)].text)) break;
      const int next = NextSig(n, op);
      if (next < 0) break;
      end = operandEnd(next);
    }
    const int after = NextSig(n, end);
    if (after >= 0 && n[size_t(after)].isWord("escape")) continue;
    n.insert(n.begin() + end + 1, MakeRaw(QStringLiteral(" ESCAPE ''")));
  }
}

void Translator::Serialize(const Nodes& n, SqlText& out) const {
  for (const Node& k : n) {
    switch (k.kind) {
      case Tok::Group:
        out.text += '(';
        Serialize(k.kids, out);
        out.text += ')';
        break;
      case Tok::Param:
        out.offsets.push_back(int(out.text.size()));
        out.params.push_back({ParamSlot::User, k.param});
        out.text += '?';
        break;
      case Tok::Clock: {
        const ParamSlot::Kind kind = k.text == QLatin1String("date")   ? ParamSlot::Today
                                     : k.text == QLatin1String("time") ? ParamSlot::TimeOfDay
                                                                       : ParamSlot::Now;
        if (!pg()) {
          // SQLite asks the program's clock through its registered functions.
          out.text += kind == ParamSlot::Today ? QStringLiteral("tv_date()")
                      : kind == ParamSlot::TimeOfDay ? QStringLiteral("tv_time()")
                                                      : QStringLiteral("tv_now()");
        } else if (ddl_) {
          // A view or a default is evaluated by the server, on its clock.
          out.text += kind == ParamSlot::Today ? QStringLiteral("CAST(CURRENT_DATE AS timestamp(0))")
                      : kind == ParamSlot::TimeOfDay ? QStringLiteral("LOCALTIME(0)")
                                                      : QStringLiteral("LOCALTIMESTAMP(0)");
        } else {
          out.offsets.push_back(int(out.text.size()));
          out.params.push_back({kind, 0});
          out.text += '?';
        }
        break;
      }
      default: out.text += k.text; break;
    }
  }
}

Translation Translator::Run(const QString& sql) {
  Translation t;
  Nodes top;
  QString err;
  if (!sql::Parse(sql, top, &err)) {
    t.ok = false;
    t.error = err;
    return t;
  }
  CollectNames(top);
  t.names = names_;
  t.aliases = aliases_;
  std::function<int(const Nodes&)> countParams = [&](const Nodes& n) {
    int c = 0;
    for (const Node& k : n) c += k.is(Tok::Param) ? 1 : k.is(Tok::Group) ? countParams(k.kids) : 0;
    return c;
  };
  t.userParams = countParams(top);

  // One statement per call: a ";" may only end the text.
  for (int i = 0; i < int(top.size()); ++i) {
    if (top[size_t(i)].is(Tok::Semicolon)) {
      if (NextSig(top, i) >= 0) {
        t.ok = false;
        t.error = QStringLiteral("one statement per call (use ExecuteScript for several)");
        return t;
      }
      top.erase(top.begin() + i, top.end());
      break;
    }
  }
  const int first = NextSig(top, -1);
  if (first < 0) {
    t.ok = false;
    t.error = QStringLiteral("empty statement");
    return t;
  }
  const QString verb = top[size_t(first)].lower();
  const int second = NextSig(top, first);
  const QString object = second >= 0 ? top[size_t(second)].lower() : QString();

  if (verb == QLatin1String("begin") || verb == QLatin1String("commit") || verb == QLatin1String("rollback") ||
      verb == QLatin1String("savepoint") || verb == QLatin1String("release") || verb == QLatin1String("end")) {
    t.ok = false;
    t.error = QStringLiteral("transactions are controlled through BeginTrans / CommitTrans / RollbackTrans");
    return t;
  }

  std::vector<Nodes> outs;
  if (verb == QLatin1String("create") || verb == QLatin1String("alter") || verb == QLatin1String("drop")) {
    t.kind = Translation::Kind::Ddl;
    ddl_ = true;
    bool handled = false;
    if (verb == QLatin1String("create")) {
      int k = second;
      while (k >= 0 && (top[size_t(k)].isWord("temp") || top[size_t(k)].isWord("temporary"))) k = NextSig(top, k);
      if (k >= 0 && top[size_t(k)].isWord("table")) {
        handled = true;
        TranslateCreateTable(top, outs);
      }
    } else if (verb == QLatin1String("alter") && object == QLatin1String("table")) {
      handled = true;
      TranslateAlterTable(top, outs);
    } else if (verb == QLatin1String("drop") && object == QLatin1String("index")) {
      // Access names the table: "DROP INDEX ix ON T".
      const int name = NextSig(top, second);
      const int on = name >= 0 ? NextSig(top, name) : -1;
      if (on >= 0 && top[size_t(on)].isWord("on")) top.erase(top.begin() + on, top.end());
    }
    if (verb == QLatin1String("create") && object == QLatin1String("view")) {
      const int name = NextSig(top, second);
      if (name >= 0) Define(top[size_t(name)].text);
      for (const QString& a : aliases_) Define(a);
    }
    if (!handled) {
      // Views, indexes, drops: names and expressions as in any statement;
      // clock functions stay on the server's clock.
      outs.push_back(RewriteExpression(top));
    }
  } else {
    if (verb == QLatin1String("select") || verb == QLatin1String("with") || verb == QLatin1String("values") ||
        verb == QLatin1String("pragma") || verb == QLatin1String("explain") || verb == QLatin1String("show")) {
      t.kind = Translation::Kind::Query;
      t.returnsRows = true;
    } else if (verb == QLatin1String("insert") || verb == QLatin1String("update") || verb == QLatin1String("delete")) {
      t.kind = Translation::Kind::Modify;
      for (const Node& k : top)
        if (k.isWord("returning")) t.returnsRows = true;
    }
    Nodes r = Rewrite(top);
    // "Select ... Into T From ..." makes a new table.
    if (t.kind == Translation::Kind::Query && verb == QLatin1String("select")) {
      for (int i = 0; i < int(r.size()); ++i) {
        if (!r[size_t(i)].isWord("into")) continue;
        const int target = NextSig(r, i);
        if (target < 0) break;
        Node targetNode = r[size_t(target)];
        Define(targetNode.text);
        if (targetNode.is(Tok::Word)) targetNode = MakeRaw(QuoteName(targetNode.text));
        int end = target + 1;
        while (end < int(r.size()) && r[size_t(end)].is(Tok::Space)) ++end;
        r.erase(r.begin() + i, r.begin() + end);
        t.kind = Translation::Kind::Ddl;
        t.returnsRows = false;
        SqlText name;
        Serialize(One(targetNode), name);
        t.intoTable = name.text;
        Serialize(Trimmed(r), t.intoQuery);
        Nodes ctas = Seq({One(MakeRaw(QStringLiteral("CREATE TABLE "))), One(targetNode),
                          One(MakeRaw(QStringLiteral(" AS "))), Trimmed(r)});
        r = std::move(ctas);
        break;
      }
    }
    // The single table of "Select ... From T [Where ...]", for updates by key.
    if (t.kind == Translation::Kind::Query) {
      for (int i = 0; i < int(top.size()); ++i) {
        if (!top[size_t(i)].isWord("from")) continue;
        const int name = NextSig(top, i);
        if (name < 0) break;
        const Node& nm = top[size_t(name)];
        if (!(nm.is(Tok::Word) || nm.is(Tok::Bracket) || nm.is(Tok::Quoted))) break;
        int after = NextSig(top, name);
        if (after >= 0 && top[size_t(after)].isWord("as")) after = NextSig(top, NextSig(top, after));
        else if (after >= 0 && top[size_t(after)].is(Tok::Word) && !isClauseWord(top[size_t(after)]))
          after = NextSig(top, after);
        const bool single = after < 0 || top[size_t(after)].isWord("where") || top[size_t(after)].isWord("order") ||
                            top[size_t(after)].isWord("limit");
        if (single) t.table = nm.text;
        break;
      }
    }
    outs.push_back(std::move(r));
  }
  if (!error_.isEmpty()) {
    t.ok = false;
    t.error = error_;
    return t;
  }
  t.definedNames = defined_;
  for (const Nodes& o : outs) {
    SqlText s;
    Serialize(Trimmed(o), s);
    t.statements.push_back(std::move(s));
  }
  return t;
}

}  // namespace sql
}  // namespace core
