/*
 * Looks up how a report's condition strip is laid out and filled, from its condition kind, grid
 * type or field names. The functions are independent of one another, keep no state and touch
 * neither widgets nor the database. A code that is not listed gets an empty answer, while an
 * unlisted field name falls back to Once.
 */
#include "reports/ReportFrames.h"

namespace reports {

namespace {
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
}  // namespace

FrameLayout ConditionFrameLayout(int sqlConType) {
  FrameLayout f;
  switch (sqlConType) {
    case 0:
    case 2:
      f.start = f.end = true;
      f.dateFormat = kDateTime;
      break;
    case 3:
      f.start = f.end = true;
      f.dateFormat = QStringLiteral("yyyy-MM");
      break;
    case 4:
      // Everything up to the end: the start stays hidden at its first day.
      f.end = true;
      f.dateFormat = kDateTime;
      break;
    case 1:
    case 6:
      f.year = f.period = true;
      break;
    case 5:
      f.year = true;
      break;
    // Returns before visible is set, so an unlisted kind such as -1, the default of
    // AnlyDefinition::SqlConType, leaves every flag false.
    default:
      return f;
  }
  f.visible = true;
  return f;
}

QList<PeriodItem> PeriodItems(int sqlConType) {
  QList<PeriodItem> items;
  if (sqlConType == 1)
    for (int m = 1; m <= 12; ++m) items.append({QString::number(m) + QStringLiteral("月"), m});
  else if (sqlConType == 6)
    for (int q = 1; q <= 4; ++q) items.append({QString::number(q) + QStringLiteral("季度"), q});
  return items;
}

// For example, 5112 lies between 5000 and 7000 and gives Equip_Group, while exactly 5000 matches
// no range and gives an empty name.
QString GetTableGroup(int gridType) {
  // Both ends of each range are excluded.
  if (gridType > 2000 && gridType < 2999) return QStringLiteral("Pub_CusGroup");
  if (gridType > 3000 && gridType < 3999) return QStringLiteral("Mem_Group");
  if (gridType > 4000 && gridType < 5000) return QStringLiteral("HT_Group");
  if (gridType > 5000 && gridType < 7000) return QStringLiteral("Equip_Group");
  if (gridType > 7000 && gridType < 7999) return QStringLiteral("RS_EmpGroup");
  return {};
}

ConditionListLoad ConditionListLoadOf(const QString& fieldName) {
  const QString f = fieldName.toLower();
  if (f == QLatin1String("groupid")) return ConditionListLoad::GroupTable;
  if (f == QLatin1String("corpcountry") || f == QLatin1String("corpprovince")) return ConditionListLoad::Region;
  if (f == QLatin1String("corpcity")) return ConditionListLoad::Nothing;
  return ConditionListLoad::Once;
}

}  // namespace reports
