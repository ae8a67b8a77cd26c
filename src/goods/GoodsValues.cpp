/*
 * Converts between database or grid values and the numbers, dates and texts of goods code; reading
 * is left to core::fieldvalue, the text forms are made here.
 */
#include "goods/GoodsValues.h"

#include "core/db/FieldMap.h"

namespace goods::values {

using core::Decimal;

Decimal NumberOf(const QVariant& v) { return core::fieldvalue::NumberOf(v); }

bool WholeNumber(Decimal v, int& out) { return core::fieldvalue::WholeNumber(v, out); }

int WholeOr0(Decimal v) {
  int n = 0;
  return WholeNumber(v, n) ? n : 0;
}

QDateTime DateOf(const QVariant& v) { return core::fieldvalue::DateOf(v); }

QVariant Text(const QString& s) { return core::fieldvalue::TextValue(s); }

QString IntText(int v) { return QString::number(v); }

QString NumberText(Decimal v) { return v.toString(); }

QString RoundedText(Decimal v, int decimals) {
  // A half goes to the even neighbour: at two decimals 2.345 and 2.335 both become 2.34.
  return v.round(decimals, Decimal::Rounding::HalfEven).toString();
}

QString StockNumberText(Decimal v) { return v.isNegative() ? v.toString() : ' ' + v.toString(); }

QString DateText(const QDateTime& d) {
  if (!d.isValid()) return {};
  // Exactly midnight counts as having no time, so a stored 00:00:00 shows the date alone.
  return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("yyyy-MM-dd"))
                                 : d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace goods::values
