/*
 * Builds one query whose due date is the later of last service and installation plus the item's
 * own period in months, computed by the database.
 */
#include "modules/ServiceDue.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"

namespace modules {

namespace {
const core::ModuleLog kServiceDueLog(QStringLiteral("mdlRpt"));
}

core::RecordsetPtr AnlyCrmWX(core::DbTool& db, int kind, const QDate& today, int days) {
  const QString date = kind == 2 ? QStringLiteral("BYDate2") : QStringLiteral("BYDate1");
  const QString period = kind == 2 ? QStringLiteral("BYPeriod2") : QStringLiteral("BYPeriod1");
  // The later of the last service and the installation.
  const QString from = QStringLiteral("(Case When %1 Is Null Or %1 < AZDate Then AZDate Else %1 End)").arg(date);
  // Installed on 15 January, never serviced and with a period of 6, an item is due on 15 July;
  // with days at 14 it is listed from 1 July on.
  const QString due = QStringLiteral("dateadd('m', %1, %2)").arg(period, from);
  // Bound to the end of the last day, so a due time during it still counts.
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select *, %1 As DQDate From v_Crm_SaleSvc Where %1 <= ? Order By ID").arg(due),
                       {QDateTime(today.addDays(days), QTime(23, 59, 59))});
  if (!rs) kServiceDueLog.Error(QStringLiteral("AnlyCrmWX"), db.LastSql(), db.LastError());
  return rs;
}

}  // namespace modules
