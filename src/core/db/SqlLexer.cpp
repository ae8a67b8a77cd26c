/*
 * Turns SQL text into a tree of tokens and gives the helpers that walk it. Parse makes one pass
 * from left to right, choosing each token's kind by its first character or two. It keeps a stack
 * of open node lists: "(" pushes a list, ")" pops it and puts it as a Group into the list below.
 * Blanks and comments stay in the tree as nodes, which is why NextSig, PrevSig and Trimmed step
 * over them.
 */
#include "core/db/SqlLexer.h"

namespace core::sql {

// A quoted or bracketed name never matches, even when it spells a keyword, because its kind is not
// Word.
bool Node::isWord(const char* lowerWord) const {
  return kind == Tok::Word && text.compare(QLatin1String(lowerWord), Qt::CaseInsensitive) == 0;
}

Node MakeRaw(const QString& text) {
  Node n;
  n.kind = Tok::Raw;
  n.text = text;
  return n;
}

Node MakeGroup(Nodes kids) {
  Node n;
  n.kind = Tok::Group;
  n.kids = std::move(kids);
  return n;
}

namespace {

// Everything above ASCII that is not a blank or digit starts a word, so names in other scripts,
// surrogate halves included, stay in one piece.
bool isWordStart(QChar c) { return c.isLetter() || c == '_' || c.unicode() > 127; }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$' || c.unicode() > 127; }

// A "#" opens a date only when a closing "#" follows on the same line with
// nothing but date characters between.
int dateEnd(const QString& s, int start) {
  for (int j = start + 1; j < s.size(); ++j) {
    const QChar c = s[j];
    // Two marks with nothing between them, "##", are not a date.
    if (c == '#') return j > start + 1 ? j : -1;
    if (!(c.isDigit() || c == '-' || c == '/' || c == ':' || c == ' ' || c == '.' || c == 'T' || c == 'A' ||
          c == 'P' || c == 'M' || c == 'a' || c == 'p' || c == 'm'))
      return -1;
  }
  return -1;
}

}  // namespace

// Stops at the first error and moves the tree into `out` only at the end, so a failed parse leaves
// `out` as it was. `error` may be null.
bool Parse(const QString& s, Nodes& out, QString* error) {
  std::vector<Nodes> stack(1);
  int params = 0;
  const int n = int(s.size());
  int i = 0;
  auto push = [&](Tok k, QString text) {
    Node nd;
    nd.kind = k;
    nd.text = std::move(text);
    stack.back().push_back(std::move(nd));
  };
  while (i < n) {
    // The order of the branches matters: comments are tried before operators, or "--" would come
    // out as two minus signs. Each branch moves i forward by at least one character, which ends
    // the loop.
    const QChar c = s[i];
    if (c.isSpace()) {
      int j = i;
      while (j < n && s[j].isSpace()) ++j;
      push(Tok::Space, s.mid(i, j - i));
      i = j;
    } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
      int j = i;
      while (j < n && s[j] != '\n') ++j;
      push(Tok::Comment, s.mid(i, j - i));
      i = j;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      const int j = s.indexOf(QLatin1String("*/"), i + 2);
      if (j < 0) {
        if (error) *error = QStringLiteral("unterminated comment");
        return false;
      }
      push(Tok::Comment, s.mid(i, j + 2 - i));
      i = j + 2;
    } else if (c == '\'') {
      int j = i + 1;
      for (;;) {
        if (j >= n) {
          if (error) *error = QStringLiteral("unterminated string literal");
          return false;
        }
        if (s[j] == '\'') {
          // A doubled quote is part of the text, not its end: in 'a''b' the scan jumps from index
          // 2 to 4 and closes at 5, giving one token.
          if (j + 1 < n && s[j + 1] == '\'') {
            j += 2;
            continue;
          }
          break;
        }
        ++j;
      }
      push(Tok::String, s.mid(i, j + 1 - i));
      i = j + 1;
    } else if (c == '"' || c == '[' || c == '`') {
      const QChar close = c == '[' ? QChar(']') : c;
      QString name;
      int j = i + 1;
      for (;;) {
        if (j >= n) {
          if (error) *error = QStringLiteral("unterminated quoted name");
          return false;
        }
        if (s[j] == close) {
          // Unlike a string, a name is stored unescaped: "a""b" becomes a"b. A bracketed name has
          // no such escape and ends at the first "]".
          if (close != ']' && j + 1 < n && s[j + 1] == close) {
            name += close;
            j += 2;
            continue;
          }
          break;
        }
        name += s[j++];
      }
      push(c == '[' ? Tok::Bracket : Tok::Quoted, name);
      i = j + 1;
    } else if (c == '#') {
      const int j = dateEnd(s, i);
      if (j < 0) {
        push(Tok::Op, QStringLiteral("#"));
        ++i;
      } else {
        push(Tok::DateLit, s.mid(i + 1, j - i - 1));
        i = j + 1;
      }
    } else if (c.isDigit() || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
      int j = i;
      while (j < n && s[j].isDigit()) ++j;
      if (j < n && s[j] == '.') {
        ++j;
        while (j < n && s[j].isDigit()) ++j;
      }
      // The exponent is taken only when a digit follows it: 2e-5 is one number, but 2e becomes the
      // number 2 and the word e.
      if (j < n && (s[j] == 'e' || s[j] == 'E') && j + 1 < n &&
          (s[j + 1].isDigit() || ((s[j + 1] == '+' || s[j + 1] == '-') && j + 2 < n && s[j + 2].isDigit()))) {
        j += 2;
        while (j < n && s[j].isDigit()) ++j;
      }
      push(Tok::Number, s.mid(i, j - i));
      i = j;
    } else if (isWordStart(c)) {
      int j = i;
      while (j < n && isWordChar(s[j])) ++j;
      push(Tok::Word, s.mid(i, j - i));
      i = j;
    } else if (c == '?') {
      Node nd;
      nd.kind = Tok::Param;
      nd.text = QStringLiteral("?");
      // One counter serves all nesting levels, so placeholders are numbered in text order. A "?"
      // inside a string, quoted name or comment never gets here.
      nd.param = params++;
      stack.back().push_back(std::move(nd));
      ++i;
    } else if (c == '(') {
      stack.emplace_back();
      ++i;
    } else if (c == ')') {
      if (stack.size() < 2) {
        if (error) *error = QStringLiteral("unbalanced parenthesis");
        return false;
      }
      Nodes kids = std::move(stack.back());
      stack.pop_back();
      stack.back().push_back(MakeGroup(std::move(kids)));
      ++i;
    } else if (c == ',') {
      push(Tok::Comma, QStringLiteral(","));
      ++i;
    } else if (c == ';') {
      push(Tok::Semicolon, QStringLiteral(";"));
      ++i;
    } else {
      static const char* const two[] = {"<>", "<=", ">=", "!=", "||", "::", "=="};
      QString op(c);
      // Pairs are tried before the single character, so "<=" is one operator and not "<" followed
      // by "=".
      for (const char* t : two) {
        if (i + 1 < n && c == QLatin1Char(t[0]) && s[i + 1] == QLatin1Char(t[1])) {
          op = QString::fromLatin1(t);
          break;
        }
      }
      push(Tok::Op, op);
      i += int(op.size());
    }
  }
  // More than one list left means some "(" was never closed.
  if (stack.size() != 1) {
    if (error) *error = QStringLiteral("unbalanced parenthesis");
    return false;
  }
  out = std::move(stack.front());
  return true;
}

// Passing -1 for i starts the search at the first node.
int NextSig(const Nodes& n, int i) {
  for (int j = i + 1; j < int(n.size()); ++j)
    if (n[j].significant()) return j;
  return -1;
}

int PrevSig(const Nodes& n, int i) {
  for (int j = i - 1; j >= 0; --j)
    if (n[j].significant()) return j;
  return -1;
}

std::vector<Nodes> SplitArgs(const Nodes& kids) {
  std::vector<Nodes> args(1);
  for (const Node& k : kids) {
    // Commas of nested calls sit inside their own Group and are not seen here: a, f(b,c) gives two
    // arguments.
    if (k.is(Tok::Comma)) args.emplace_back();
    else args.back().push_back(k);
  }
  for (Nodes& a : args) a = Trimmed(a);
  // An empty or blank group has no arguments, while a,,b keeps its empty middle one.
  if (args.size() == 1 && args.front().empty()) args.clear();
  return args;
}

Nodes Trimmed(const Nodes& n) {
  int b = 0, e = int(n.size());
  while (b < e && !n[b].significant()) ++b;
  while (e > b && !n[e - 1].significant()) --e;
  return Nodes(n.begin() + b, n.begin() + e);
}

}  // namespace core::sql
