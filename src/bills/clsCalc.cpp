/*
 * Evaluates arithmetic formulas over a list of named numbers. Lookups by name go through indexOf,
 * a linear search that ignores case, and Add uses it to keep each name only once. Value puts the
 * numbers into a working copy of the text and hands the result to EvalArithmetic.
 */
#include "bills/clsCalc.h"

#include "bills/ExprEval.h"

namespace bills {

using core::Decimal;

namespace {
const QChar kCR(13);
}

int clsCalc::indexOf(const QString& name) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

void clsCalc::Add(QString& sName, Decimal dValue) {
  params::clsCalcParm p;
  // The name is kept as typed, while the key is built from the upper-cased text: "Price" gets the
  // key "PRICEK".
  p.name = sName;
  p.Value = dValue;
  sName = sName.toUpper();
  p.Key = sName + QLatin1Char('K');
  const int i = indexOf(sName);
  if (i >= 0) items_.erase(items_.begin() + i);
  items_.push_back(p);
}

void clsCalc::Add(const QString& sName, Decimal dValue) {
  QString name = sName;
  Add(name, dValue);
}

// The pointer leads into the vector, so a later Add, Remove or Clear can invalidate it.
const params::clsCalcParm* clsCalc::Item(const QString& name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : &items_[size_t(i)];
}

const params::clsCalcParm* clsCalc::Item(int position) const {
  return position >= 1 && position <= Count() ? &items_[size_t(position - 1)] : nullptr;
}

bool clsCalc::Remove(int position) {
  if (position < 1 || position > Count()) return false;
  items_.erase(items_.begin() + (position - 1));
  return true;
}

bool clsCalc::Remove(const QString& key) {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Key.compare(key, Qt::CaseInsensitive) == 0) {
      items_.erase(items_.begin() + qsizetype(i));
      return true;
    }
  return false;
}

bool clsCalc::Exist(const QString& sKey) const { return indexOf(sKey) >= 0; }

clsCalc clsCalc::Clone() const {
  clsCalc c;
  for (const params::clsCalcParm& p : items_) c.Add(p.name, p.Value);
  return c;
}

Decimal clsCalc::Value(QString& sExpr) const {
  if (sExpr.size() == 1 && !sExpr[0].isDigit()) return {};
  sExpr = sExpr.toUpper();
  QString w = sExpr;
  // Every name and number between two carriage returns, so that only whole
  // names are replaced.
  for (const QChar op : {u'+', u'-', u'*', u'/', u'×', u'÷', u'(', u')'})
    w.replace(op, QString(kCR) + op + kCR);
  w = kCR + w + kCR;
  // With A=3 and B=4, "(a+b)*2" becomes "(3+4)*2" and gives 14. The formula is upper case by now
  // and replace minds case, so a name typed as "a" matches only through its upper-cased form.
  for (const params::clsCalcParm& p : items_) {
    const QString value = p.Value.toString();
    w.replace(kCR + p.name + kCR, value);
    w.replace(kCR + p.name.toUpper() + kCR, value);
  }
  w.remove(kCR);
  w.remove(QChar(10));
  if (w.trimmed().isEmpty()) return {};
  return EvalArithmetic(w).value_or(Decimal());
}

Decimal clsCalc::Value(const QString& sExpr) const {
  QString e = sExpr;
  return Value(e);
}

}  // namespace bills
