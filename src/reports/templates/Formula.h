#pragma once
// The formula language of template cells. A formula starts with "=" and is
// made of numbers, "texts" (a doubled quote inside), field references
// [FieldName], cell references (C5) and ranges (C5:C9; row 0 as the end,
// C5:C0, means "down to the row above the formula"), the operators
// & (join as text), + - * / and parentheses, and these functions (names in
// any case):
//   Sum, Avg, Count, Max, Min (over ranges and values), Round(x, n), Abs(x),
//   Now(), Today(), Page(), MaxPage(),
//   FieldPageCount("@Field", 0): the sum of a detail field over the records
//   printed on the current page (1: up to and including it).
// Cell references name template cells; the computed report maps them onto
// the rows the detail zone became (see Report.h).

#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace reports {

// One value while a formula is worked out.
struct FValue {
  enum Kind { Empty, Number, Text, Date, Error } kind = Empty;
  core::Decimal number;
  QString text;
  QDateTime date;

  static FValue Num(core::Decimal d) { FValue v; v.kind = Number; v.number = d; return v; }
  static FValue Str(QString s) { FValue v; v.kind = Text; v.text = std::move(s); return v; }
  static FValue When(QDateTime d) { FValue v; v.kind = Date; v.date = std::move(d); return v; }
  static FValue Err() { FValue v; v.kind = Error; return v; }
  // Texts that read as numbers count as numbers; empty counts 0.
  core::Decimal AsNumber() const;
  QString AsText() const;
};

// What a formula reads from the report it stands in.
class FormulaContext {
 public:
  virtual ~FormulaContext() = default;
  virtual FValue Cell(int row, int col) = 0;
  // Visits the values of a range; row2 0 runs to the row above the formula.
  virtual void ForRange(int row1, int col1, int row2, int col2, const std::function<void(const FValue&)>& visit) = 0;
  virtual FValue Field(const QString& name) = 0;
  // Page(), MaxPage(), FieldPageCount(), Now() and Today(); `known` false for
  // any other name.
  virtual FValue Call(const QString& name, const std::vector<FValue>& args, bool& known) = 0;
};

class Formula {
 public:
  // Parses "=..." (the "=" may be left out). An unreadable text gives a
  // formula whose value is an error.
  static std::shared_ptr<const Formula> Parse(const QString& text);

  FValue Evaluate(FormulaContext& context) const;
  bool Ok() const { return root_ != nullptr; }
  // Its value depends on the printed page (Page, MaxPage, FieldPageCount).
  bool UsesPage() const { return usesPage_; }
  // It is exactly one field reference.
  bool IsField() const;
  QString FieldName() const;

  struct Node;

 private:
  std::shared_ptr<Node> root_;
  bool usesPage_ = false;
};

// The formula text with its cell references moved: references to rows
// (columns) at or after `at` move by delta; references into deleted ones
// (delta < 0) land on the first one after them. Row 0 never moves.
QString ShiftFormulaRefs(const QString& formula, bool rows, int at, int delta);

}  // namespace reports
