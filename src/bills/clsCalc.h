#pragma once
// A formula with named numeric parameters: "(A+B)*2" with A and B given.
// Parameters are kept in the order they were added, under their upper-case
// name followed by "K"; names compare without regard to case. A name is
// replaced by its value only where it stands between operators or
// parentheses (a blank beside it keeps it from being replaced), then the
// arithmetic is computed (ExprEval.h).

#include <vector>

#include <QString>

#include "core/Decimal.h"
#include "params/clsCalcParm.h"

namespace bills {

class clsCalc {
 public:
  // Adds the parameter, or replaces the one of the same name (which then
  // moves to the end). The caller's sName is turned into upper case.
  void Add(QString& sName, core::Decimal dValue);
  void Add(const QString& sName, core::Decimal dValue);
  // The parameter of that name (any case); null when there is none.
  const params::clsCalcParm* Item(const QString& name) const;
  // The parameter at a position from 1; null outside.
  const params::clsCalcParm* Item(int position) const;
  int Count() const { return int(items_.size()); }
  // Removes the parameter at a position from 1, or under its full key (the
  // upper-case name followed by "K"). False when there is none.
  bool Remove(int position);
  bool Remove(const QString& key);
  // True when a parameter's name equals sKey without regard to case.
  bool Exist(const QString& sKey) const;
  void Clear() { items_.clear(); }
  // An independent evaluator with a copy of every parameter, in order.
  clsCalc Clone() const;

  // The value of the formula; 0 when it cannot be computed (a name without a
  // value, a division by zero, a text that is no formula). A formula of one
  // character that is not a digit is 0. The caller's sExpr is turned into
  // upper case (except in that one-character case).
  core::Decimal Value(QString& sExpr) const;
  core::Decimal Value(const QString& sExpr) const;

  std::vector<params::clsCalcParm>::const_iterator begin() const { return items_.begin(); }
  std::vector<params::clsCalcParm>::const_iterator end() const { return items_.end(); }

 private:
  int indexOf(const QString& name) const;
  std::vector<params::clsCalcParm> items_;
};

}  // namespace bills
