/*
 * Collects what an export has to leave out for the current user. The group scope, the cost columns
 * and the grid type's protected columns are looked up independently and added to one result that
 * starts without limits.
 */
#include "transfer/ExportLimits.h"

#include "params/ParmSet.h"
#include "params/Permissions.h"

namespace transfer {

ExportLimits ExportLimitsOf(const QString& groupTable, int gridType, int rightId) {
  ExportLimits limits;
  if (!groupTable.isEmpty()) {
    const int base = params::mdlSystem::GetGroupPermBase(groupTable);
    const QString ids = base > 0 ? params::mdlSystem::GetScopeIDList(base, 0) : QString();
    // A scope of "3, 5" gives 3, 5 and then 0; an empty scope or "all" leaves the list empty,
    // meaning every group.
    if (!ids.isEmpty() && ids.compare(QLatin1String("all"), Qt::CaseInsensitive) != 0) {
      for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = id.trimmed().toInt(&ok);
        if (ok) limits.groups << n;
      }
      // Records outside every group show in every scoped list.
      if (!limits.groups.isEmpty() && !limits.groups.contains(0)) limits.groups << 0;
    }
  }
  if (params::mdlSystem::IsCostPriceDenied())
    limits.protectedColumns << QStringLiteral("CostPrice") << QStringLiteral("SumCost");
  if (gridType != 0 && params::mdlSystem::IsOperDenied(rightId, 6)) {
    // A parameter "A|B|" splits into A, B and an empty last part, so A and B are protected.
    const QStringList parts =
        params::mdlSystem::GetParm(QStringLiteral("fieldcrypt") + QString::number(gridType), QString()).split(QLatin1Char('|'));
    // The part after the last bar is not a listed column.
    for (int i = 0; i + 1 < parts.size(); ++i)
      if (!parts[i].trimmed().isEmpty()) limits.protectedColumns << parts[i].trimmed();
  }
  return limits;
}

}  // namespace transfer
