/*
 * Finds out which columns the settled amounts need but the open account set lacks, and reports
 * them. MissingRelOrderColumns runs AddMissing over the stock bill header table and the fee line
 * table, collecting into one list; CheckRelOrderColumns treats an empty result as success and
 * otherwise logs and warns.
 */
#include "fields/mdlJxcSettleCheck.h"

#include <QStringList>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "params/BillTables.h"
#include "platform/PromptService.h"

namespace fields::mdlJxc {

namespace {

const core::ModuleLog kMdlJXCLog(QStringLiteral("mdlJXC"));

const QString kOldDatabase = QStringLiteral(
    "系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！");

// The columns of `table` among `needed` that it lacks.
void AddMissing(core::DbTool& db, const QString& table, const QStringList& needed, QStringList& missing) {
  // An unknown or absent table adds nothing to the list, so it does not count as missing columns.
  if (table.isEmpty() || !db.TableExists(table)) return;
  const QStringList columns = db.TableColumns(table);
  // Column names are compared without regard to case; a gap is noted in the form
  // "JXC_IOCK.YSFMoney".
  for (const QString& c : needed)
    if (!columns.contains(c, Qt::CaseInsensitive)) missing << table + QLatin1Char('.') + c;
}

}  // namespace

QString MissingRelOrderColumns(core::DbTool& db) {
  QStringList missing;
  // Stock bills (kinds 21 to 59) receive the settled amount.
  AddMissing(db, params::BillHeaderTable(21), {QStringLiteral("Code"), QStringLiteral("YSFMoney")}, missing);
  QStringList feeColumns{QStringLiteral("RelBillCode"), QStringLiteral("BCSFMoney")};
  if (core::gDBVer > 10) feeColumns << QStringLiteral("EditFlag");
  // Receipts (81) and payments (71) share their line table.
  AddMissing(db, params::BillLineTable(81), feeColumns, missing);
  return missing.join(QLatin1Char(','));
}

bool CheckRelOrderColumns(core::DbTool& db) {
  const QString missing = MissingRelOrderColumns(db);
  if (missing.isEmpty()) return true;
  // The log gets the exact columns, while the user sees only the general advice to upgrade.
  kMdlJXCLog.Error(QStringLiteral("CheckRelOrderColumns"), missing,
                               QStringLiteral("the account set lacks columns of the settled amounts"));
  platform::Warn(kOldDatabase);
  return false;
}

}  // namespace fields::mdlJxc
