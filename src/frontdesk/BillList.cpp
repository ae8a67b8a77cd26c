/*
 * Turns the filter boxes into a parameterised statement: BillListWhere writes the day range and at
 * most one field condition, and BillListQuery joins that text to the configured source. Text and
 * values grow side by side, so the question marks and the params keep the same order. A refused
 * filter comes back with ok false and an error, which BillListQuery passes on before it looks at
 * the source.
 */
#include "frontdesk/BillList.h"

#include <QDateTime>

#include "core/db/Dialect.h"

namespace frontdesk {

namespace {

const QString kAll = QStringLiteral("所有");

BillListStatement Failed(const QString& error) {
  BillListStatement s;
  s.error = error;
  return s;
}

}  // namespace

BillListStatement BillListWhere(const BillListFilter& f) {
  BillListStatement s;
  s.sql = QStringLiteral(" BillDate>=? And BillDate<=? ");
  // Both days count in full: the range runs from midnight of the first to 23:59:59 of the last.
  s.params = {QDateTime(f.start, QTime(0, 0, 0)), QDateTime(f.end, QTime(23, 59, 59))};

  enum class By { None, Like, Equal } by = By::None;
  QVariant value;
  if (f.typed) {
    if (!f.text.isEmpty()) {
      by = By::Like;
      value = QStringLiteral("%") + f.text + QStringLiteral("%");
    }
  } else if (f.text != kAll) {
    // The memcardtype key compares by entry even when the text is empty, so a missing itemData
    // fails there; other number columns with an empty text stay unfiltered.
    if (f.key.compare(QLatin1String("memcardtype"), Qt::CaseInsensitive) == 0 || (!f.text.isEmpty() && f.numericColumn)) {
      by = By::Equal;
      value = f.itemData;
      // A number column filters by the chosen entry; a typed text matches no entry.
      if (!value.isValid()) return Failed(QStringLiteral("no value chosen for %1").arg(f.key));
    } else if (!f.text.isEmpty()) {
      by = By::Like;
      value = QStringLiteral("%") + f.text + QStringLiteral("%");
    }
  }
  if (by == By::None) {
    s.ok = true;
    return s;
  }
  // The key comes from the list layout; anything else never reaches the text.
  if (!core::IsValidIdentifier(f.key)) return Failed(QStringLiteral("bad filter field: %1").arg(f.key));
  s.sql += QStringLiteral(" And ") + f.key + (by == By::Like ? QStringLiteral(" like ?") : QStringLiteral("=?"));
  s.params << value;
  s.ok = true;
  return s;
}

BillListStatement BillListQuery(const QString& source, bool settledList, const BillListFilter& f) {
  BillListStatement s = BillListWhere(f);
  if (!s.ok) return s;
  if (source.trimmed().isEmpty()) return Failed(QStringLiteral("no list source"));
  if (settledList || !source.contains(QLatin1String("select"), Qt::CaseInsensitive))
    s.sql = QStringLiteral("Select * From  ") + source + QStringLiteral("  Where ") + s.sql +
            QStringLiteral(" Order By BillDate Desc");
  else
    s.sql = source + QStringLiteral(" And ") + s.sql;
  return s;
}

}  // namespace frontdesk
