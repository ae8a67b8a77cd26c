/*
 * Keeps the settled amount of a referenced bill in step with its fee lines by summing them afresh
 * and overwriting the stored figure, so running it again on the same lines gives the same result.
 * UpdateRelOrderByFee finds its line tables through GetTableProp, which asks the installed map or,
 * without one, ClassicLineTable. Errors go through Failed, which logs them and yields the false
 * that tells the caller not to commit. CheckRelOrderColumns looks beforehand for the columns these
 * statements name.
 */
#include "fields/mdlJxcSettle.h"

#include <QStringList>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "params/OrderCode.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"

namespace fields::mdlJxc {

namespace {

// A static inside the function is built on first use, so the map can be installed at any point of
// the start-up.
LineTableMap& lineMap() {
  static LineTableMap map;
  return map;
}

// The single kinds in the switch must be tested before the "above 60" rule, which would otherwise
// claim 101 or 4702 as well. Kinds 20, 60 and 4701 fall through everything and give an empty name.
QString ClassicLineTable(int t) {
  if (t < 20) return QStringLiteral("JXC_OrderCJB");
  if (t >= 21 && t <= 59) return QStringLiteral("JXC_IOCKCJB");
  switch (t) {
    case 101: return QStringLiteral("JXC_SQDetail");
    case 4702: return QStringLiteral("SC_JGDetail");
    case 4703: return QStringLiteral("SC_FYDetail");
    case 4704: return QStringLiteral("SC_YSDetail");
    case 5101: return QStringLiteral("CW_CertDetail");
    default: break;
  }
  if (t > 60 && t != 4701) return QStringLiteral("JXC_SFDetail");
  return {};
}

bool Failed(const QString& why) {
  core::mdlFile::WriteErrorLog(QStringLiteral("mdlJXC"), QStringLiteral("UpdateRelOrderByFee"), QStringLiteral("cOrder"), why);
  return false;
}

bool HasColumn(const QStringList& columns, const QString& name) { return columns.contains(name, Qt::CaseInsensitive); }

const QString kOldDatabase = QStringLiteral(
    "系统检测到您使用的是旧版本数据库，请重启软件后做升级数据库操作，或者联系软件开发商升级为最新数据库版本！");

}  // namespace

// Passing an empty function brings the classic table choice back.
void SetLineTableMap(LineTableMap map) { lineMap() = std::move(map); }

QString GetTableProp(int orderType) { return lineMap() ? lineMap()(orderType) : ClassicLineTable(orderType); }

bool UpdateRelOrderByFee(const QString& relBillCode, int feeOrderType, int relOrderType, const QString& remark) {
  if (!core::gDbAdo) return Failed(QStringLiteral("no account set is open"));
  return UpdateRelOrderByFee(*core::gDbAdo, relBillCode, feeOrderType, relOrderType, remark);
}

bool UpdateRelOrderByFee(core::DbTool& db, const QString& relBillCode, int feeOrderType, int relOrderType,
                         const QString& remark) {
  const QString feeLines = GetTableProp(feeOrderType);
  if (feeLines.isEmpty()) return Failed(QStringLiteral("no line table for kind %1").arg(feeOrderType));
  QString sql = QStringLiteral("Select Sum(BCSFMoney) From ") + core::DbTool::QuoteIdentifier(feeLines) +
                QStringLiteral("  Where RelBillCode = ?");
  // The column is named only from version 11 on, because the statement would fail on an account
  // set that lacks it. Lines with EditFlag -1 or lower do not count.
  if (core::gDBVer > 10) sql += QStringLiteral(" And EditFlag>-1");
  const QVariant sum = db.Scalar(sql, {relBillCode});
  // An invalid sum alone is no failure, since a bill without counting lines has nothing to add up;
  // it is one only when the database also reports an error.
  if (!sum.isValid() && !db.LastError().isEmpty()) return Failed(db.LastError());
  const core::Decimal settled = core::Decimal::FromVariant(sum);

  const QString header = params::BillHeaderTable(relOrderType);
  // A bill whose header lies in another table has no settled amount to store; the call goes on and
  // can still return true.
  if (header == QLatin1String("JXC_IOCK")) {
    if (!db.Execute(QStringLiteral("Update JXC_IOCK Set YSFMoney = ? Where Code = ?"),
                    {QVariant::fromValue(settled), relBillCode}))
      return Failed(db.LastError());
  }

  if (feeOrderType == 81 && params::gAutoCalcCMtlAmount != 0) {
    const QString lines = GetTableProp(relOrderType);
    if (!lines.isEmpty()) {
      // Only columns the table has, so that a missing one never spoils the
      // caller's transaction.
      const QStringList columns = db.TableColumns(lines);
      // The names come from this fixed pair, so they can be joined into the statement unquoted. A
      // table that has both columns gets the remark in both. The outcome of the update does not
      // affect the result.
      for (const QString& column : {QStringLiteral("Remark"), QStringLiteral("Memos")}) {
        if (!HasColumn(columns, column)) continue;
        db.Execute(QStringLiteral("Update ") + core::DbTool::QuoteIdentifier(lines) + QStringLiteral(" Set ") + column +
                       QStringLiteral("=? Where BillCode=?"),
                   {remark, relBillCode});
      }
    }
  }
  return true;
}

bool CheckRelOrderColumns(core::DbTool& db) {
  bool ok = true;
  // A missing table leaves ok at true, so only a table that exists without the column counts as
  // old.
  if (db.TableExists(QStringLiteral("JXC_IOCK")))
    ok = HasColumn(db.TableColumns(QStringLiteral("JXC_IOCK")), QStringLiteral("YSFMoney"));
  const QString fees = GetTableProp(81);
  if (ok && !fees.isEmpty() && db.TableExists(fees)) {
    const QStringList columns = db.TableColumns(fees);
    // Up to version 10 EditFlag is not asked for, matching the sum, which does not name it there
    // either.
    ok = HasColumn(columns, QStringLiteral("RelBillCode")) && HasColumn(columns, QStringLiteral("BCSFMoney")) &&
         (core::gDBVer <= 10 || HasColumn(columns, QStringLiteral("EditFlag")));
  }
  if (!ok) platform::MsgBox(kOldDatabase, platform::Buttons::Ok, platform::Icon::Warning);
  return ok;
}

}  // namespace fields::mdlJxc
