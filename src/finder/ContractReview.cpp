/*
 * Supplies the contract review window with its list query, the check before a project is settled,
 * and the writes for settlement and for a review opinion. The check works on rows already read and
 * touches no database, whereas the writes report failures through the log and their result. An
 * opinion is written to two tables, the reviewed record's own and HT_Auth, which must agree.
 */
#include "finder/ContractReview.h"

#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"

namespace finder {

namespace {

const core::ModuleLog kLog(QStringLiteral("dlgFindOrder"));

// A table name cannot be a bound parameter, so SaveReview puts it into the SQL text. It must
// therefore be a valid identifier and be listed in DBTblList or OrderList, in any letter case; a
// query that fails counts as 0.
bool IsConfiguredTable(core::DbTool& sysDb, const QString& table) {
  if (!core::DbTool::IsValidIdentifier(table)) return false;
  const core::RecordsetPtr rs = sysDb.OpenRecordset(
      QStringLiteral("Select Count(*) From DBTblList Where Lower(tblName)=?"), {table.toLower()});
  const core::RecordsetPtr bills = sysDb.OpenRecordset(
      QStringLiteral("Select Count(*) From OrderList Where Lower(TableName)=?"), {table.toLower()});
  const auto count = [](const core::RecordsetPtr& r) {
    return r && !r->Eof() ? core::Decimal::FromVariant(r->Field(0)).toInt64() : 0;
  };
  return count(rs) + count(bills) > 0;
}

}  // namespace

// The project filter sits inside the joined subquery: as an outer Where it would drop the review
// types that have no review yet, which the left join keeps with empty A columns.
SqlPiece ReviewListQuery(qint64 projectId, const QString& projectCode) {
  return {QStringLiteral(
              "Select T.AuthRequire, T.OrderType, T.OrderCaption, T.NeedAuth, A.ID, A.OrderNo, A.OrderID, A.ObjID, "
              "A.DBInputID, A.HTCode, A.ProjName, A.Cont, A.TableName, A.BillCode, A.FlowCurStep, A.FlowState, "
              "A.AuthMan, A.BillMan, A.BillDate, A.AuthDate, A.AuthResult, A.AuthMemo, A.FileName, A.RelPath, "
              "A.FilePath, A.FileExt, A.FileLength From HT_AUTHTemp As T Left Join "
              "(Select * From HT_Auth Where ObjID=? Or HTCode=?) As A On T.OrderType = A.OrderType "
              "Order By T.OrderNo, T.ID"),
          {projectId, projectCode}};
}

SettleCheck CheckProjectSettlement(const QString& projectName, const QString& projectKind,
                                   const QList<ReviewItem>& items) {
  SettleCheck c;
  if (projectName.isEmpty()) {
    c.warning = QStringLiteral("还未选择项目，请先选择项目！");
    return c;
  }
  // One caption does not apply to each kind of project: "管线" projects skip "罐清洗", all others skip
  // "管线表".
  const QString skipped = projectKind == QStringLiteral("管线") ? QStringLiteral("罐清洗") : QStringLiteral("管线表");
  for (const ReviewItem& item : items) {
    bool number = false;
    int need = item.needAuth.trimmed().toInt(&number);
    // A blank or non-numeric NeedAuth ends the check as an error, even for the skipped caption,
    // since the number is read first.
    if (!number) {
      c.error = QStringLiteral("NeedAuth [") + item.needAuth + QStringLiteral("] of ") + item.caption;
      kLog.Error(QStringLiteral("cmdAudid_Click"), c.error);
      return c;
    }
    if (item.caption == skipped) need = 0;
    // NeedAuth 1 with any result but "同意" blocks the settlement and names the item; with NeedAuth
    // 0 the result is not looked at.
    if (need == 1 && item.result != QStringLiteral("同意")) {
      c.warning = QLatin1Char('[') + item.caption + QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！");
      return c;
    }
  }
  c.ok = true;
  return c;
}

QString SettleQuestion(const QString& projectName) {
  return QStringLiteral("是否要对项目【") + projectName + QStringLiteral("】进行项目结算,单击是将结算！");
}

bool SettleProject(core::DbTool& db, const QString& projectCode) {
  if (db.Execute(QStringLiteral("Update HTB Set WGState=? Where Code=?"), {QStringLiteral("完工"), projectCode}))
    return true;
  return kLog.Fail(QStringLiteral("cmdAudid_Click"), projectCode, db.LastError());
}

// Returns nullopt on success, otherwise the message to show.
std::optional<QString> SaveReview(core::DbTool& db, core::DbTool& sysDb, const QString& reviewedTable,
                                  qint64 reviewedId, qint64 reviewId, const QString& opinion,
                                  const QString& userName, const QDateTime& now) {
  if (reviewId <= 0 || reviewedTable.isEmpty()) return QStringLiteral("该项目还没有评审记录，无法审核！");
  if (!IsConfiguredTable(sysDb, reviewedTable)) {
    kLog.Error(QStringLiteral("ProcAuthItem"), reviewedTable, QStringLiteral("not a record table"));
    return QStringLiteral("评审记录指向的数据表[") + reviewedTable + QStringLiteral("]不是系统的单据或资料表！");
  }
  const QString set = QStringLiteral(" Set AuthResult=?, AuthMan=?, AuthDate=? Where ID=?");
  core::ScopedTransaction tx(db);
  // The chain stops at the first failure, so Commit is reached only after both updates succeeded.
  // Both share one Set clause, whose last placeholder takes the ID of the respective table.
  const bool ok = tx.ok() &&
                  db.Execute(QStringLiteral("Update ") + reviewedTable + set, {opinion, userName, now, reviewedId}) &&
                  db.Execute(QStringLiteral("Update HT_Auth") + set, {opinion, userName, now, reviewId}) && tx.Commit();
  if (ok) return std::nullopt;
  kLog.Error(QStringLiteral("ProcAuthItem"), reviewedTable, db.LastError());
  return QStringLiteral("审核意见保存失败：") + db.LastError();
}

}  // namespace finder
