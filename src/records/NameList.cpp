/*
 * Tests names against a comma-separated text, splitting it afresh on each call.
 */
#include "records/NameList.h"

namespace records {

QStringList SplitNameList(const QString& list) {
  QStringList out;
  for (const QString& part : list.split(QLatin1Char(','))) {
    const QString name = part.trimmed();
    if (!name.isEmpty()) out << name;
  }
  return out;
}

bool NameListHas(const QString& list, const QString& name) {
  const QString wanted = name.trimmed();
  return !wanted.isEmpty() && SplitNameList(list).contains(wanted);
}

bool NameListAdmits(const QString& list, const QString& userName) {
  // The token counts wherever it occurs in the text, even inside a longer part; a user name must
  // equal a whole part, case included.
  return list.contains(QString::fromUtf16(kEveryoneToken)) || NameListHas(list, userName);
}

}  // namespace records
