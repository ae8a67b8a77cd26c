// The translator's frame: the tree is rewritten level by level (function
// calls first, then the passes of DialectPasses.cpp), then written out.

#include <functional>

#include <QSet>

#include "core/db/DateFuncs.h"
#include "core/db/DialectTranslator.h"

namespace core::sql {

Node Word(const QString& text) { return MakeRaw(text); }

Nodes Raw(const QString& text) { return One(MakeRaw(text)); }

// Takes the node by value so a caller can hand over a temporary; the push moves it instead of
// copying its children.
Nodes One(Node n) {
  Nodes r;
  r.push_back(std::move(n));
  return r;
}

// The lists are copied, since the elements of an initializer_list are const and cannot be moved
// from.
Nodes Seq(std::initializer_list<Nodes> parts) {
  Nodes r;
  for (const Nodes& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

// An empty list gives no nodes, so Call with no arguments is written as "name()".
Nodes JoinArgs(const std::vector<Nodes>& args) {
  Nodes r;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) r.push_back(MakeRaw(QStringLiteral(", ")));
    r.insert(r.end(), args[i].begin(), args[i].end());
  }
  return r;
}

// The name goes in as raw text, so it must already be the engine's spelling; the arguments should
// already be rewritten, as nothing here translates them.
Nodes Call(const QString& name, const std::vector<Nodes>& args) {
  Nodes r;
  r.push_back(MakeRaw(name));
  r.push_back(MakeGroup(JoinArgs(args)));
  return r;
}

// The literal has to be the only node; one with a space node beside it does not count.
bool IsStringLiteral(const Nodes& n) { return n.size() == 1 && n[0].is(Tok::String); }

// The reverse of SqlString. The first and last characters are dropped unchecked, so the node must
// be a string literal: 'it''s' gives it's.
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

// PostgreSQL compares quoted names with regard to case, so the name is folded before quoting and
// every spelling of it meets in one identifier. SQLite ignores case and keeps the name as written.
QString Translator::QuoteName(const QString& name) const {
  return Dialect::QuoteIdentifier(pg() ? Dialect::FoldName(name) : name);
}

// Fills names_ and aliases_ with folded name to spelling as written, at every depth. The first
// spelling met wins. Keywords are words too, so they also land in names_.
void Translator::CollectNames(const Nodes& n) {
  for (int i = 0; i < int(n.size()); ++i) {
    const Node& k = n[size_t(i)];
    if (k.is(Tok::Group)) CollectNames(k.kids);
    else if (k.is(Tok::Word) || k.is(Tok::Quoted) || k.is(Tok::Bracket)) {
      const QString f = Dialect::FoldName(k.text);
      if (!names_.contains(f)) names_.insert(f, k.text);
      // PrevSig looks within the same level only, so an alias is a name that directly follows AS
      // in its own list.
      const int p = PrevSig(n, i);
      if (p >= 0 && n[size_t(p)].isWord("as") && !aliases_.contains(f)) aliases_.insert(f, k.text);
    }
  }
}

// Works from the inside out: groups and call arguments are rewritten by recursion first, then
// LevelPasses runs over the finished list of this level. Each argument is a level of its own, so
// the passes have already run on it when RewriteCall sees it.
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
          // On success the replacement stands for both the name and its argument group, so i moves
          // to the group; otherwise the arguments would be written a second time.
          if (RewriteCall(lname, args, repl)) {
            out.insert(out.end(), repl.begin(), repl.end());
            i = j;
            continue;
          }
          // A known function that needs no change in this form still gets its rewritten arguments.
          // Its name becomes raw text so that the later passes leave it alone.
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
  // The limit is taken off first but written last, after the other passes have run. As this
  // happens per level, a subquery in parentheses gets its own LIMIT inside them.
  const QString limit = PassTop(n);
  PassDeleteStar(n);
  PassWords(n);
  PassConcat(n);
  PassLike(n);
  if (!limit.isEmpty()) {
    // Steps back over trailing insignificant nodes and semicolons, so the LIMIT follows the last
    // real token: with a limit of 5, "... From T ;" becomes "... From T LIMIT 5 ;".
    int end = int(n.size());
    while (end > 0 && (!n[size_t(end - 1)].significant() || n[size_t(end - 1)].is(Tok::Semicolon))) --end;
    n.insert(n.begin() + end, MakeRaw(QStringLiteral(" LIMIT ") + limit));
  }
}

// Writes the nodes in order and keeps offsets and params in step: entry n of each describes the
// n-th "?" added here. Both must grow together, or values would be bound to the wrong marks.
void Translator::Serialize(const Nodes& n, SqlText& out) const {
  for (const Node& k : n) {
    switch (k.kind) {
      case Tok::Group:
        out.text += '(';
        Serialize(k.kids, out);
        out.text += ')';
        break;
      case Tok::Param:
        // Taken before the mark is appended, so the offset points at the "?" itself.
        out.offsets.push_back(int(out.text.size()));
        out.params.push_back({ParamSlot::User, k.param});
        out.text += '?';
        break;
      case Tok::Clock: {
        // Any clock text other than "date" or "time" counts as the full date and time.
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
          // The clock value is bound like a parameter, so the text can hold more marks than the
          // caller has values: one clock and one user parameter give two entries in params. The
          // index 0 has no meaning for these kinds.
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

namespace {

// "ANALYZE [T]", "VACUUM [FULL] [FREEZE] [VERBOSE] [ANALYZE] [T]" and
// "EXPLAIN [ANALYZE] [VERBOSE] ...": the verb, the option words after it and
// a parenthesised option list right after it are keywords there, though the
// same words elsewhere are reserved names that get quoted. The table name
// that follows is translated as any name.
void keepUpkeepWords(Nodes& top, int verbAt) {
  const Node& verb = top[size_t(verbAt)];
  if (!(verb.isWord("analyze") || verb.isWord("analyse") || verb.isWord("vacuum") || verb.isWord("explain"))) return;
  top[size_t(verbAt)] = MakeRaw(verb.text);
  int k = NextSig(top, verbAt);
  if (k >= 0 && top[size_t(k)].is(Tok::Group)) {
    // Only words directly in the list are kept. What follows the list is left for the normal
    // translation, so in "VACUUM (FULL) T" the T is still treated as a name.
    for (Node& option : top[size_t(k)].kids)
      if (option.is(Tok::Word)) option = MakeRaw(option.text);
    return;
  }
  // Stops at the first word that is no option: in "VACUUM FULL T" the verb and FULL become raw,
  // and T stays a name.
  for (; k >= 0; k = NextSig(top, k)) {
    Node& w = top[size_t(k)];
    if (!(w.isWord("analyze") || w.isWord("analyse") || w.isWord("verbose") || w.isWord("freeze") ||
          w.isWord("full")))
      break;
    w = MakeRaw(w.text);
  }
}

}  // namespace

// Parses, checks and classifies the statement, rewrites it, then serializes the result. The names,
// defined names, error and DDL flag gather in members that are not reset here, so each statement
// needs a fresh Translator.
Translation Translator::Run(const QString& sql) {
  Translation t;
  Nodes top;
  QString err;
  if (!sql::Parse(sql, top, &err)) {
    t.ok = false;
    t.error = err;
    return t;
  }
  // Done before any rewriting, so the spellings are the caller's own.
  CollectNames(top);
  t.names = names_;
  t.aliases = aliases_;
  // A std::function, because the lambda has to call itself for nested groups.
  std::function<int(const Nodes&)> countParams = [&](const Nodes& n) {
    int c = 0;
    for (const Node& k : n) c += k.is(Tok::Param) ? 1 : k.is(Tok::Group) ? countParams(k.kids) : 0;
    return c;
  };
  // Counted on the parsed tree, so it tells how many values the caller must pass, whatever marks
  // the rewriting adds.
  t.userParams = countParams(top);

  // One statement per call: a ";" may only end the text.
  for (int i = 0; i < int(top.size()); ++i) {
    if (top[size_t(i)].is(Tok::Semicolon)) {
      if (NextSig(top, i) >= 0) {
        t.ok = false;
        t.error = QStringLiteral("one statement per call (use ExecuteScript for several)");
        return t;
      }
      // Drops the semicolon and whatever insignificant nodes follow it; the loop ends at once, as
      // its bounds no longer hold.
      top.erase(top.begin() + i, top.end());
      break;
    }
  }
  // A text of only spaces, or only ";", ends here, since the semicolon is already cut off.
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

  keepUpkeepWords(top, first);

  std::vector<Nodes> outs;
  if (verb == QLatin1String("create") || verb == QLatin1String("alter") || verb == QLatin1String("drop")) {
    t.kind = Translation::Kind::Ddl;
    // Serialize reads this flag to write clocks as server expressions. RewriteExpression clears it
    // only while it rewrites and then restores it, so it is set again when the statements are
    // written.
    ddl_ = true;
    bool handled = false;
    if (verb == QLatin1String("create")) {
      // In "CREATE TEMP TABLE" the second word is TEMP, so the object word is not enough to find
      // TABLE.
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
      // Neither engine takes the table in DROP INDEX, so everything from ON is cut: "DROP INDEX ix
      // ON T" becomes "DROP INDEX ix".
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
      // Only the top level is searched, so the word inside parentheses does not make the statement
      // return rows.
      for (const Node& k : top)
        if (k.isWord("returning")) t.returnsRows = true;
    }
    // The result is a separate list; top keeps the caller's names for the table search further
    // down.
    Nodes r = Rewrite(top);
    // "Select ... Into T From ..." makes a new table.
    if (t.kind == Translation::Kind::Query && verb == QLatin1String("select")) {
      for (int i = 0; i < int(r.size()); ++i) {
        if (!r[size_t(i)].isWord("into")) continue;
        const int target = NextSig(r, i);
        if (target < 0) break;
        // A copy, because the erase below removes the node from r.
        Node targetNode = r[size_t(target)];
        Define(targetNode.text);
        if (targetNode.is(Tok::Word)) targetNode = MakeRaw(QuoteName(targetNode.text));
        int end = target + 1;
        while (end < int(r.size()) && r[size_t(end)].is(Tok::Space)) ++end;
        // Removes INTO, the target and the spaces after it: "Select a Into T From S" leaves
        // "Select a From S".
        r.erase(r.begin() + i, r.begin() + end);
        // No longer a Query, so the table search below is skipped. The ddl_ flag stays false, so
        // on PostgreSQL clocks in this query are still bound as parameters.
        t.kind = Translation::Kind::Ddl;
        t.returnsRows = false;
        SqlText name;
        Serialize(One(targetNode), name);
        t.intoTable = name.text;
        // Serialized apart from the CREATE TABLE text, so intoQuery has offsets of its own that
        // fit it when run alone.
        Serialize(Trimmed(r), t.intoQuery);
        Nodes ctas = Seq({One(MakeRaw(QStringLiteral("CREATE TABLE "))), One(targetNode),
                          One(MakeRaw(QStringLiteral(" AS "))), Trimmed(r)});
        r = std::move(ctas);
        break;
      }
    }
    // The single table of "Select ... From T [Where ...]", for updates by key.
    if (t.kind == Translation::Kind::Query) {
      // Subqueries sit inside groups, so the first FROM found here belongs to the outer query.
      for (int i = 0; i < int(top.size()); ++i) {
        if (!top[size_t(i)].isWord("from")) continue;
        const int name = NextSig(top, i);
        if (name < 0) break;
        const Node& nm = top[size_t(name)];
        if (!(nm.is(Tok::Word) || nm.is(Tok::Bracket) || nm.is(Tok::Quoted))) break;
        int after = NextSig(top, name);
        // Steps over an alias with or without AS, to see what follows the table.
        if (after >= 0 && top[size_t(after)].isWord("as")) after = NextSig(top, NextSig(top, after));
        else if (after >= 0 && top[size_t(after)].is(Tok::Word) && !IsClauseWord(top[size_t(after)]))
          after = NextSig(top, after);
        // Anything else, such as a comma, a join or GROUP BY, leaves t.table empty: "From T x
        // Where" names T, "From A, B" names nothing.
        const bool single = after < 0 || top[size_t(after)].isWord("where") || top[size_t(after)].isWord("order") ||
                            top[size_t(after)].isWord("limit");
        if (single) t.table = nm.text;
        break;
      }
    }
    outs.push_back(std::move(r));
  }
  // The passes report through Fail, which keeps the first message, so one check after all
  // rewriting is enough. No statements are handed out in that case.
  if (!error_.isEmpty()) {
    t.ok = false;
    t.error = error_;
    return t;
  }
  t.definedNames = defined_;
  // One DDL statement may become several; each gets its own text, offsets and parameters, in the
  // order they must run.
  for (const Nodes& o : outs) {
    SqlText s;
    Serialize(Trimmed(o), s);
    t.statements.push_back(std::move(s));
  }
  return t;
}

}  // namespace core::sql
