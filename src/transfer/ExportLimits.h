#pragma once
// What the logged-in user may carry out of the account set in an export:
// the groups of the table group's scope (the groups his lists show) and the
// columns kept from him (cost prices without the cost right, the grid
// type's protected columns without operation 6 of the window's right).

#include <QList>
#include <QString>
#include <QStringList>

namespace transfer {

struct ExportLimits {
  QList<int> groups;             // empty: every group
  QStringList protectedColumns;  // column (field key) names
};

// `groupTable` names the scope family; `gridType` the protected columns'
// parameter ("fieldcrypt" + grid type); `rightId` the window's right.
ExportLimits ExportLimitsOf(const QString& groupTable, int gridType, int rightId);

}  // namespace transfer
