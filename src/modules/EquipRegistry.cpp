/*
 * Rebuilds the login's rows of Anly_EquipIO and reads them back as the result. The steps depend on
 * their order: the old rows go first, the filtered rows of the view come in, incomplete keys
 * become null, and only then are the balances computed, because their subqueries compare NameX and
 * sum the rows just inserted. The closing select runs after the commit.
 */
#include "modules/EquipRegistry.h"

#include "core/ModuleLog.h"
#include "core/db/ScopedTransaction.h"
#include "modules/ContractAnalyses.h"

namespace modules {

namespace {

const core::ModuleLog kRegistryLog(QStringLiteral("mdlRpt"));
// Serves as both the insert list and the select list, so the two cannot drift apart; both views
// must offer all of these columns.
const QString kRegistryColumns = QStringLiteral(
    "Vender, EmpMan, BuyDate, Department, UseDepartMent, SumMary, BillDate, SJSubject, LBSubject, EquipType, LYType, "
    "ZCIOType, Code, Name, BarCode, XHType, BGMan, Unit, Price, SumP, AccountType, GroupID, AmountEx, Amount1, SumP1, "
    "Amount2, SumP2");

}  // namespace

RegistryRun AnlyEquipIO(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const QString& kind,
                        const fields::SqlCondition& cond, const QString& scope, int loginId) {
  RegistryRun run;
  const bool fixed = kind == QStringLiteral("固定资产");
  const QString view = fixed ? QStringLiteral("v_Equip_ZCOper") : QStringLiteral("v_Equip_ZCIOEx");
  // Each part ends in " And " because the insert appends the date test after it. The bound values
  // follow the text: the condition's own, then kind, begin and end.
  QString where = ConditionPrefix(cond) + QStringLiteral("EquipType = ? And AuthStatus = '办理审结' And ");
  if (!scope.isEmpty()) where += scope + QStringLiteral(" And ");
  // The running balance of a row: the rows of its key (all rows for fixed
  // assets) up to it in key, date and entry order.
  const QString sameKey = fixed ? QStringLiteral("B.LoginID = Anly_EquipIO.LoginID And (Coalesce(B.NameX, '') < Coalesce(Anly_EquipIO.NameX, '') Or "
                                                 "(Coalesce(B.NameX, '') = Coalesce(Anly_EquipIO.NameX, '') And ")
                                : QStringLiteral("B.LoginID = Anly_EquipIO.LoginID And (((B.NameX = Anly_EquipIO.NameX Or (B.NameX Is Null And "
                                                 "Anly_EquipIO.NameX Is Null)) And ");
  // Closes the two parentheses that either form of sameKey leaves open. ID settles rows of one
  // BillDate: of two such rows with IDs 7 and 8, the first sums up to 7 and the second up to 8.
  const QString upTo = sameKey + QStringLiteral("(B.BillDate < Anly_EquipIO.BillDate Or (B.BillDate = Anly_EquipIO.BillDate And B.ID <= Anly_EquipIO.ID))))");
  // Nulls count as 0. A row with 10 in followed by one with 4 out gets the balances 10 and 6.
  const auto balance = [&](const QString& in, const QString& out) {
    return QStringLiteral("(Select Sum(Coalesce(B.%1, 0) - Coalesce(B.%2, 0)) From Anly_EquipIO B Where %3)").arg(in, out, upTo);
  };
  core::ScopedTransaction tx(db);
  const bool ok =
      tx.ok() && db.Execute(QStringLiteral("Delete From Anly_EquipIO Where LoginID = ?"), {loginId}) &&
      db.Execute(QStringLiteral("Insert Into Anly_EquipIO (LoginID, NameX, MemoF, %1) Select %4, Name & '_' & XHType, "
                                "Format(BuyDate, 'yyyy-mm-dd') & '_' & EmpMan & '_' & Vender, %1 From %2 "
                                "Where %3 BillDate >= ? And BillDate <= ?")
                     .arg(kRegistryColumns, view, where, QString::number(loginId)),
                 cond.params + QVariantList{kind, begin, end}) &&
      // A key needs both its parts.
      db.Execute(QStringLiteral("Update Anly_EquipIO Set NameX = Null Where LoginID = ? And (Name Is Null Or XHType Is Null)"),
                 {loginId}) &&
      db.Execute(QStringLiteral("Update Anly_EquipIO Set Amount3 = %1, SumP3 = %2 Where LoginID = ?")
                     .arg(balance(QStringLiteral("Amount1"), QStringLiteral("Amount2")),
                          balance(QStringLiteral("SumP1"), QStringLiteral("SumP2"))),
                 {loginId}) &&
      tx.Commit();
  if (!ok) {
    run.error = db.LastError();
    kRegistryLog.Error(QStringLiteral("AnlyEquipIO"), db.LastSql(), run.error);
    return run;
  }
  run.result = db.OpenRecordset(
      QStringLiteral("Select * From Anly_EquipIO Where LoginID = ? Order By NameX, BillDate, ID"), {loginId});
  if (!run.result) {
    run.error = db.LastError();
    kRegistryLog.Error(QStringLiteral("AnlyEquipIO"), db.LastSql(), run.error);
  }
  return run;
}

}  // namespace modules
