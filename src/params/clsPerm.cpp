/*
 * Judges rights from the permission text alone: an operation is a 1-based character position,
 * while a report is found by its id between bars.
 */
#include "params/clsPerm.h"

namespace params {

bool clsPerm::IsValidOper(int lOper) const {
  return lOper >= 1 && lOper <= PermString.size() && PermString.at(lOper - 1) == QLatin1Char('A');
}

bool clsPerm::IsValidRpt(int lID) const {
  return PermString.contains(QLatin1Char('|') + QString::number(lID) + QLatin1Char('|'));
}

bool clsPerm::IsValidOperByKey(const QString& strOper) const {
  bool ok = false;
  // The first character is dropped whatever it is, and a rest that isn't a number denies.
  const int position = strOper.mid(1).toInt(&ok);
  return ok && IsValidOper(position);
}

}  // namespace params
