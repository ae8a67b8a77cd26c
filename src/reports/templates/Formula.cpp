/*
 * Turns the text of a cell formula into a tree of nodes and works that tree out against a
 * FormulaContext, which supplies the cells, fields and report functions. tokenize cuts the text,
 * Parser builds the tree by recursive descent and eval walks it. A text that cannot be read leaves
 * the root null, and Evaluate then gives an error value. The tree is not changed after parsing, so
 * one formula can be evaluated again with another context. ShiftFormulaRefs needs only the tokens
 * and rewrites references directly in the text.
 */
#include "reports/templates/Formula.h"

#include <QRegularExpression>

#include "reports/templates/Sheet.h"

namespace reports {

using core::Decimal;

namespace {

// No grammar rule accepts Bad, so a single one makes the whole formula unreadable.
enum class Tok { Num, Str, Ident, Field, Op, LParen, RParen, Comma, Colon, End, Bad };

// pos and len cover the source text including quotes and brackets, while text holds the content
// without them. ShiftFormulaRefs relies on pos and len to cut references out of the original
// string.
struct Token {
  Tok kind = Tok::End;
  QString text;
  qsizetype pos = 0;
  qsizetype len = 0;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == '_' || c == '$'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == '_' || c == '$'; }

// Reports bad input as Bad tokens instead of failing. The list ends with End even for an empty
// text, so callers may index size() - 1 without a check.
std::vector<Token> tokenize(const QString& s) {
  std::vector<Token> out;
  qsizetype i = 0;
  const qsizetype n = s.size();
  while (i < n) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    Token t;
    t.pos = i;
    // A dot starts a number only before a digit, as in .5. The run takes every digit and dot, so
    // 1.2.3 becomes one token and Decimal::Parse decides on it.
    if (c.isDigit() || (c == '.' && i + 1 < n && s[i + 1].isDigit())) {
      qsizetype j = i;
      while (j < n && (s[j].isDigit() || s[j] == '.')) ++j;
      t.kind = Tok::Num;
      t.text = s.mid(i, j - i);
      i = j;
    } else if (c == '"') {
      QString text;
      qsizetype j = i + 1;
      bool closed = false;
      while (j < n) {
        if (s[j] == '"') {
          // A doubled quote stands for one quote and does not close the text: "a""b" reads as a"b.
          if (j + 1 < n && s[j + 1] == '"') {
            text += '"';
            j += 2;
            continue;
          }
          closed = true;
          ++j;
          break;
        }
        text += s[j++];
      }
      t.kind = closed ? Tok::Str : Tok::Bad;
      t.text = text;
      i = j;
    } else if (c == '[') {
      // The first ] closes the field, so a field name cannot contain one.
      const qsizetype close = s.indexOf(']', i + 1);
      if (close < 0) {
        t.kind = Tok::Bad;
        i = n;
      } else {
        t.kind = Tok::Field;
        t.text = s.mid(i + 1, close - i - 1).trimmed();
        i = close + 1;
      }
    } else if (isIdentStart(c)) {
      qsizetype j = i;
      while (j < n && isIdentPart(s[j])) ++j;
      t.kind = Tok::Ident;
      t.text = s.mid(i, j - i);
      i = j;
    } else {
      // Signs are separate tokens, so -5 is an operator followed by a number and unary() joins
      // them.
      switch (c.unicode()) {
        case '(': t.kind = Tok::LParen; break;
        case ')': t.kind = Tok::RParen; break;
        case ',': t.kind = Tok::Comma; break;
        case ':': t.kind = Tok::Colon; break;
        case '&': case '+': case '-': case '*': case '/': t.kind = Tok::Op; break;
        default: t.kind = Tok::Bad; break;
      }
      t.text = c;
      ++i;
    }
    t.len = i - t.pos;
    out.push_back(t);
  }
  Token end;
  end.kind = Tok::End;
  end.pos = n;
  out.push_back(end);
  return out;
}

// A cell reference such as C5, $C$5 or C0: (row, column).
std::optional<std::pair<int, int>> asRef(const QString& ident) {
  // The anchors make the whole identifier match, so Total5 is no reference: it has more than three
  // letters.
  static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?(\\d+)$"));
  const auto m = re.match(ident);
  if (!m.hasMatch()) return std::nullopt;
  // The row comes first although the text names the column first: C5 gives 5 and then the number
  // of column C.
  return std::make_pair(m.captured(2).toInt(), ColumnFromLetters(m.captured(1)));
}

}  // namespace

// The kind decides which fields count. eval indexes kids unchecked, so Unary must have exactly one
// and Binary two; a Call has one per argument.
struct Formula::Node {
  enum Kind { Literal, FieldRef, CellRef, Range, Unary, Binary, Call } kind = Literal;
  FValue value;           // Literal
  QString name;           // FieldRef, Call
  int row = 0, col = 0, row2 = 0, col2 = 0;  // CellRef, Range
  QChar op;               // Unary, Binary
  std::vector<std::shared_ptr<Node>> kids;
};

namespace {

using NodePtr = std::shared_ptr<Formula::Node>;

// Each rule consumes tokens as it goes and returns null on failure without stepping back; the null
// travels up to parseAll. From loosest to tightest the levels are expr, additive, term, unary and
// primary.
class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}
  NodePtr parseAll(bool& usesPage) {
    NodePtr n = expr();
    // Left-over tokens are an error too: in "1 2" the expression ends after 1 and the 2 remains.
    if (!n || peek().kind != Tok::End) return nullptr;
    usesPage = usesPage_;
    return n;
  }

 private:
  // Clamping to the last token makes reads past the end return End again, so no rule needs a
  // bounds check.
  const Token& peek(int ahead = 0) const { return t_[std::min(pos_ + ahead, t_.size() - 1)]; }
  Token next() { return t_[std::min(pos_++, t_.size() - 1)]; }
  bool isOp(const char* ops) const {
    return peek().kind == Tok::Op && QByteArray(ops).contains(peek().text.at(0).toLatin1());
  }

  // Parses one level of left-associative operators, with sub as the next tighter level. For 10-3-2
  // the node for 10-3 becomes the left side of the next one, giving 5 and not 9.
  NodePtr binary(NodePtr (Parser::*sub)(), const char* ops) {
    NodePtr left = (this->*sub)();
    while (left && isOp(ops)) {
      const QChar op = next().text.at(0);
      NodePtr right = (this->*sub)();
      if (!right) return nullptr;
      auto n = std::make_shared<Formula::Node>();
      n->kind = Formula::Node::Binary;
      n->op = op;
      n->kids = {left, right};
      left = n;
    }
    return left;
  }
  // Joining binds loosest, so "a"&1+2 gives a3.
  NodePtr expr() { return binary(&Parser::additive, "&"); }
  NodePtr additive() { return binary(&Parser::term, "+-"); }
  NodePtr term() { return binary(&Parser::unary, "*/"); }
  NodePtr unary() {
    if (isOp("-+")) {
      const QChar op = next().text.at(0);
      // Recursion allows stacked signs such as --5. The sign binds tighter than * and /, and a
      // plus leaves no node behind.
      NodePtr inner = unary();
      if (!inner) return nullptr;
      if (op == '+') return inner;
      auto n = std::make_shared<Formula::Node>();
      n->kind = Formula::Node::Unary;
      n->op = op;
      n->kids = {inner};
      return n;
    }
    return primary();
  }
  NodePtr primary() {
    const Token t = next();
    auto n = std::make_shared<Formula::Node>();
    switch (t.kind) {
      case Tok::Num: {
        const auto d = Decimal::Parse(t.text);
        if (!d) return nullptr;
        n->value = FValue::Num(*d);
        return n;
      }
      case Tok::Str:
        n->value = FValue::Str(t.text);
        return n;
      case Tok::Field:
        n->kind = Formula::Node::FieldRef;
        n->name = t.text;
        return n;
      case Tok::LParen: {
        NodePtr inner = expr();
        if (!inner || next().kind != Tok::RParen) return nullptr;
        return inner;
      }
      case Tok::Ident: {
        // The bracket is tested before asRef because a function name may look like a reference, as
        // ab1(2) does.
        if (peek().kind == Tok::LParen) return call(t.text);
        const auto ref = asRef(t.text);
        if (!ref) return nullptr;
        n->kind = Formula::Node::CellRef;
        n->row = ref->first;
        n->col = ref->second;
        if (peek().kind == Tok::Colon) {
          next();
          const Token end = next();
          const auto ref2 = end.kind == Tok::Ident ? asRef(end.text) : std::nullopt;
          if (!ref2) return nullptr;
          n->kind = Formula::Node::Range;
          n->row2 = ref2->first;
          n->col2 = ref2->second;
        }
        return n;
      }
      default:
        return nullptr;
    }
  }
  NodePtr call(const QString& name) {
    next();  // (
    auto n = std::make_shared<Formula::Node>();
    n->kind = Formula::Node::Call;
    // Lower case here lets eval and the context compare names exactly. Unknown names still parse
    // and become errors only when evaluated.
    n->name = name.toLower();
    if (n->name == QLatin1String("page") || n->name == QLatin1String("maxpage") ||
        n->name == QLatin1String("fieldpagecount"))
      usesPage_ = true;
    if (peek().kind == Tok::RParen) {
      next();
      return n;
    }
    for (;;) {
      // After a comma another expression must follow, so Sum(1,) fails.
      NodePtr arg = expr();
      if (!arg) return nullptr;
      n->kids.push_back(arg);
      const Token sep = next();
      if (sep.kind == Tok::RParen) return n;
      if (sep.kind != Tok::Comma) return nullptr;
    }
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
  bool usesPage_ = false;
};

QString dateText(const QDateTime& d) {
  if (!d.isValid()) return {};
  if (d.time() == QTime(0, 0)) return d.date().toString(QStringLiteral("yyyy-MM-dd"));
  return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Declared ahead because visitArg and eval call each other, through aggregate.
FValue eval(const Formula::Node& n, FormulaContext& ctx);

// The values of one argument: a range gives its cells, anything else itself.
void visitArg(const Formula::Node& n, FormulaContext& ctx, const std::function<void(const FValue&)>& visit) {
  if (n.kind == Formula::Node::Range) {
    ctx.ForRange(n.row, n.col, n.row2, n.col2, visit);
    return;
  }
  visit(eval(n, ctx));
}

// Must be asked before AsNumber in aggregate, since AsNumber turns a word into 0, which would
// distort Min and Avg.
bool isNumeric(const FValue& v) {
  if (v.kind == FValue::Number) return true;
  return v.kind == FValue::Text && Decimal::Parse(v.text.trimmed()).has_value();
}

// Works through all arguments in one pass. For 3, "4" and "abc", Sum is 7 and Avg 3.5, as the word
// is skipped, but Count is 3 because it takes every non-empty value. One error value makes the
// result an error, for Count too.
FValue aggregate(const QString& name, const Formula::Node& n, FormulaContext& ctx) {
  Decimal sum;
  int count = 0;
  std::optional<Decimal> best;
  bool error = false;
  for (const auto& kid : n.kids)
    visitArg(*kid, ctx, [&](const FValue& v) {
      if (v.kind == FValue::Error) error = true;
      if (name == QLatin1String("count")) {
        if (v.kind != FValue::Empty && !(v.kind == FValue::Text && v.text.isEmpty())) ++count;
        return;
      }
      if (!isNumeric(v)) return;
      const Decimal d = v.AsNumber();
      sum += d;
      ++count;
      if (!best || (name == QLatin1String("max") ? d > *best : d < *best)) best = d;
    });
  if (error) return FValue::Err();
  if (name == QLatin1String("sum")) return FValue::Num(sum);
  if (name == QLatin1String("count")) return FValue::Num(Decimal(count));
  // Without numbers the average is 0, which avoids dividing by a zero count.
  if (name == QLatin1String("avg")) return FValue::Num(count ? sum / Decimal(count) : Decimal());
  return FValue::Num(best.value_or(Decimal()));
}

FValue eval(const Formula::Node& n, FormulaContext& ctx) {
  switch (n.kind) {
    case Formula::Node::Literal:
      return n.value;
    case Formula::Node::FieldRef:
      return ctx.Field(n.name);
    case Formula::Node::CellRef:
      return ctx.Cell(n.row, n.col);
    // Outside the aggregates a range stands for its first named cell.
    case Formula::Node::Range:
      return ctx.Cell(n.row, n.col);
    case Formula::Node::Unary: {
      const FValue v = eval(*n.kids[0], ctx);
      if (v.kind == FValue::Error) return v;
      return FValue::Num(-v.AsNumber());
    }
    case Formula::Node::Binary: {
      const FValue a = eval(*n.kids[0], ctx);
      const FValue b = eval(*n.kids[1], ctx);
      if (a.kind == FValue::Error) return a;
      if (b.kind == FValue::Error) return b;
      // Joining comes before the empty check, so two empty values give an empty text and not
      // Empty.
      if (n.op == '&') return FValue::Str(a.AsText() + b.AsText());
      // Arithmetic on nothing stays nothing, so blank records print blank.
      if (a.kind == FValue::Empty && b.kind == FValue::Empty) return {};
      // A single empty side counts as 0 here: empty + 5 is 5.
      const Decimal x = a.AsNumber(), y = b.AsNumber();
      switch (n.op.unicode()) {
        case '+': return FValue::Num(x + y);
        case '-': return FValue::Num(x - y);
        case '*': return FValue::Num(x * y);
        // The parser lets only / reach this case. A zero divisor gives an error value.
        default: return y.isZero() ? FValue::Err() : FValue::Num(x / y);
      }
    }
    case Formula::Node::Call: {
      const QString& name = n.name;
      // Aggregates go first because they need the unevaluated nodes: evaluating C5:C9 as an
      // ordinary argument would keep only one cell.
      if (name == QLatin1String("sum") || name == QLatin1String("avg") || name == QLatin1String("count") ||
          name == QLatin1String("max") || name == QLatin1String("min"))
        return aggregate(name, n, ctx);
      std::vector<FValue> args;
      for (const auto& kid : n.kids) args.push_back(eval(*kid, ctx));
      for (const FValue& a : args)
        if (a.kind == FValue::Error) return a;
      if (name == QLatin1String("round")) {
        if (args.empty()) return FValue::Err();
        const int places = args.size() > 1 ? int(args[1].AsNumber().toInt64()) : 0;
        // Places outside 0 to 6 are pulled to the nearer end, so Round(x, 9) rounds to 6 places.
        return FValue::Num(args[0].AsNumber().round(std::clamp(places, 0, 6)));
      }
      if (name == QLatin1String("abs")) return args.empty() ? FValue::Err() : FValue::Num(args[0].AsNumber().abs());
      // Starts false, so a name the context does not recognise ends as an error value.
      bool known = false;
      FValue v = ctx.Call(name, args, known);
      return known ? v : FValue::Err();
    }
  }
  return FValue::Err();
}

}  // namespace

// Dates and errors count as 0, as do texts that do not read as numbers.
Decimal FValue::AsNumber() const {
  switch (kind) {
    case Number: return number;
    case Text: return Decimal::Parse(text.trimmed()).value_or(Decimal());
    default: return {};
  }
}

QString FValue::AsText() const {
  switch (kind) {
    case Number: return number.toString();
    case Text: return text;
    case Date: return dateText(date);
    case Error: return QStringLiteral("#ERROR");
    case Empty: break;
  }
  return {};
}

// The result is never null; Ok() tells whether the text could be read.
std::shared_ptr<const Formula> Formula::Parse(const QString& text) {
  QString body = text.trimmed();
  if (body.startsWith('=')) body.remove(0, 1);
  auto f = std::make_shared<Formula>();
  Parser p(tokenize(body));
  bool usesPage = false;
  f->root_ = p.parseAll(usesPage);
  f->usesPage_ = usesPage;
  return f;
}

FValue Formula::Evaluate(FormulaContext& context) const {
  return root_ ? eval(*root_, context) : FValue::Err();
}

// Brackets and a leading plus leave no node, so =([Name]) counts as a field as well.
bool Formula::IsField() const { return root_ && root_->kind == Node::FieldRef; }

QString Formula::FieldName() const { return IsField() ? root_->name : QString(); }

// Quoted texts and [fields] stay untouched because only identifier tokens are considered. With
// rows, at 6 and delta 2, =C5+C9 keeps row 5 and moves row 9 to 11.
QString ShiftFormulaRefs(const QString& formula, bool rows, int at, int delta) {
  if (formula.isEmpty() || delta == 0) return formula;
  const std::vector<Token> tokens = tokenize(formula);
  QString out;
  qsizetype copied = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if (t.kind != Tok::Ident || tokens[std::min(i + 1, tokens.size() - 1)].kind == Tok::LParen) continue;
    const auto ref = asRef(t.text);
    if (!ref) continue;
    int row = ref->first, col = ref->second;
    int& v = rows ? row : col;
    // Row 0 is the open end of a range such as C5:C0 and must survive every shift.
    if (v == 0 || v < at) continue;
    // With at 5 and delta -3, rows 5 to 7 go: row 6 lands on 5, and row 8 moves to 5 as well.
    if (delta < 0 && v < at - delta) v = at;  // inside the deleted block
    else v += delta;
    if (v < 1) v = 1;
    out += formula.mid(copied, t.pos - copied);
    out += CellAddress(row, col);
    copied = t.pos + t.len;
  }
  // Any moved reference leaves copied above 0, so 0 means nothing changed.
  if (copied == 0) return formula;
  out += formula.mid(copied);
  return out;
}

}  // namespace reports
