/*
 * Recomputes the totals, shares and states stored on a contract after one of its records is saved,
 * and rolls contracts up into their project. The totals are summed afresh from the detail rows
 * instead of adding differences, so a repeated save counts nothing twice. Costs, payments and
 * profit run through UpdateHTLR; progress, instalment receipts and invoices run through
 * UpdateJDFK, which ends in UpdateHTXMB. Where a function finds an id of 0 or no row, it treats
 * that as nothing to do and returns true. A failed step returns false and stops the rest; no
 * transaction is opened here, so undoing earlier writes is up to the caller.
 */
#include "fieldrules/ContractRules.h"

#include <array>

#include <QDateTime>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/RuleSql.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"

namespace fieldrules {

using rulesql::Exec;
using rulesql::Latest;
using rulesql::LockRow;
using rulesql::Rows;
using rulesql::Sums;

namespace {

const core::ModuleLog kContractRulesLog(QStringLiteral("mdlControl"));
// UpdateJDFK compares this with an upper-cased name, so it has to stay in upper case.
const QString kContractTable = QStringLiteral("HTB");
// The approval state of a payment whose flow has finished.
const QString kFlowFinished = QStringLiteral("办理审结");

// A whole of 0 gives 0, so nothing is divided by it. Otherwise 30 of 120 gives 100 * 30 / 120 =
// 25; multiplying first avoids scaling up a quotient that was already rounded.
core::Decimal Percent(const core::Decimal& part, const core::Decimal& whole) {
  return whole.isZero() ? core::Decimal() : core::Decimal(100) * part / whole;
}

// The current year and month up to the clock's moment: a row dated at the
// first second of either counts in it.
struct PeriodBounds {
  QDateTime now, yearStart, monthStart;
};

PeriodBounds CurrentPeriods() {
  // The clock is read once, so the three moments belong together even when a save runs across
  // midnight or the end of a month. In mid-March the year starts on 1 January and the month on 1
  // March, both at 00:00.
  const QDateTime now = platform::Now();
  const QDate d = now.date();
  return {now, QDateTime(QDate(d.year(), 1, 1), QTime(0, 0)), QDateTime(QDate(d.year(), d.month(), 1), QTime(0, 0))};
}

// All-time, this year and this month of `column` over the contract's rows
// of `table`, in one query.
std::optional<QList<core::Decimal>> PeriodSums(core::DbTool& db, const QString& table, const QString& column,
                                               const QString& dateColumn, qint64 contract, const PeriodBounds& p) {
  // Table and column names become part of the SQL text, so they must be names fixed in the code;
  // only the dates and the contract are bound.
  const QString sql = QStringLiteral("Select Sum(%2), Sum(iif(%3>=? And %3<?, %2, 0)), Sum(iif(%3>=? And %3<?, %2, 0)) "
                                     "From %1 Where ObjID=?")
                          .arg(table, column, dateColumn);
  // Bound in the order of the question marks: two for the year, two for the month, then the
  // contract. The upper bound is exclusive, so a row dated now or later counts in the all-time sum
  // but in neither period.
  return Sums(db, QStringLiteral("UpdateJDFK"), sql, {p.yearStart, p.now, p.monthStart, p.now, contract});
}

// The settled total, the rest and the state of the latest settlement row.
bool SettleContract(core::DbTool& db, const QString& proc, qint64 contract) {
  // The lock comes before the reads, because two saves that both summed first could write their
  // totals in the wrong order.
  if (!LockRow(db, proc, kContractTable, contract)) return false;
  const core::RecordsetPtr head =
      Rows(db, proc, QStringLiteral("Select TotalPrice,AuthMoney From HTB Where ID=?"), {contract});
  if (!head) return false;
  // A contract that no longer exists leaves nothing to write, which is success and not a failure.
  if (head->Eof()) return true;
  const auto settled = Sums(db, proc, QStringLiteral("Select Sum(JSMoney) From HT_YJS Where ObjID=?"), {contract});
  const core::RecordsetPtr latest = Latest(db, proc, QStringLiteral("HT_YJS"), contract, QStringLiteral("JSDate"));
  if (!settled || !latest) return false;
  // With AuthMoney 0.05 and TotalPrice 100 the base below is 100, whereas UpdateHTLR takes 0.05 as
  // the amount of the same contract. Keep the two tests apart if this code is ever shared.
  const core::Decimal auth = head->Dec(QStringLiteral("AuthMoney"));
  // Settlements test 0.1 where the money totals test 0.
  const core::Decimal base = auth >= core::Decimal::FromRaw(100000) ? auth : head->Dec(QStringLiteral("TotalPrice"));
  // The state is written even when no settlement row is left, so deleting the last settlement also
  // takes its GCJSQK off the contract.
  const QString state = latest->Eof() ? QStringLiteral("") : latest->Text(QStringLiteral("GCJSQK"));
  // The rest may go below zero: a base of 100 with 120 settled stores -20.
  return Exec(db, proc, QStringLiteral("Update HTB Set SumJSMoney=?, SumWJSMoney=?, GCJSQK=? Where ID=?"),
              {QVariant::fromValue(settled->at(0)), QVariant::fromValue(base - settled->at(0)), state, contract});
}

// Received and open of every plan instalment of the contract, set-based.
bool PlanReceipts(core::DbTool& db, const QString& proc, qint64 contract) {
  // The order matters, because the second statement subtracts the YiShouMoney that the first has
  // just written. An instalment of 1000 with receipts of 300 and 200 gets 500 received and 500
  // open; one without receipts gets 0 and stays fully open. Receipts are matched by contract and
  // SFKName, so instalment names have to differ within a contract.
  return Exec(db, proc,
              QStringLiteral("Update HT_SFJH Set YiShouMoney=Nz((Select Sum(S.SSMoney) From HT_SFB S "
                             "Where S.ObjID=HT_SFJH.ObjID And S.SFKName=HT_SFJH.SFKName), 0) Where ObjID=?"),
              {contract}) &&
         Exec(db, proc, QStringLiteral("Update HT_SFJH Set WSFMoney=Nz(YSMoney, 0)-YiShouMoney Where ObjID=?"), {contract});
}

// The contract's cost total and what follows from it.
bool WriteCost(core::DbTool& db, const QString& proc, const AfterSave& saved, const core::Decimal& cost) {
  // SumCost has to be stored before UpdateHTLR runs, since that function reads it back from the
  // contract to work out the profit. The new cost replaces the former total and is not added to
  // it.
  return Exec(db, proc, QStringLiteral("Update HTB Set SumCost=? Where ID=?"), {QVariant::fromValue(cost), saved.parentId}) &&
         UpdateHTLR(db, kContractTable, saved.parentId, saved.table, saved.recordId);
}

// Copies columns of the contract's newest row of `table` onto the contract.
bool CopyLatest(core::DbTool& db, const QString& proc, const QString& table, qint64 contract, const QString& orderBy,
                const QList<std::pair<QString, QString>>& columns) {
  return rulesql::CopyNewest(db, proc, table, kContractTable, contract, orderBy, columns);
}

}  // namespace

// Rebuilds the money columns of one contract from the receipts in HT_SKB and the payments in
// HT_FKB. The header name is passed in only to be checked: any table other than HTB ends in the
// log's Fail before anything is written.
bool UpdateHTLR(core::DbTool& db, const QString& header, qint64 contract, const QString& table, qint64 record) {
  const QString proc = QStringLiteral("UpdateHTLR");
  if (header.compare(kContractTable, Qt::CaseInsensitive) != 0)
    return kContractRulesLog.Fail(proc, header, QStringLiteral("合同汇总只用于合同表"));
  // This step stands before the contract check, so a payment without a contract still gets its
  // FKMoneySJ. An empty part counts as 0: FKFBF 300 with no FKCLF gives 300. Callers that saved no
  // payment pass another table name or a record of 0 and skip it.
  if (table.compare(QLatin1String("HT_FKB"), Qt::CaseInsensitive) == 0 && record > 0 &&
      !Exec(db, proc, QStringLiteral("Update HT_FKB Set FKMoneySJ=Nz(FKFBF, 0)+Nz(FKCLF, 0) Where ID=?"), {record}))
    return false;
  if (contract <= 0) return true;
  if (!LockRow(db, proc, kContractTable, contract)) return false;
  const core::RecordsetPtr head =
      Rows(db, proc, QStringLiteral("Select TotalPrice,AuthMoney,FBF,CLF,SumCost From HTB Where ID=?"), {contract});
  if (!head) return false;
  if (head->Eof()) return true;
  const auto received = Sums(db, proc, QStringLiteral("Select Sum(SSMoney) From HT_SKB Where ObjID=?"), {contract});
  // Only payments in the finished state count. The first two sums also require FlagE=1, while
  // FKMoneySQ is summed without that test, so a finished payment lacking the flag appears as
  // requested but not as paid.
  const auto paid = Sums(db, proc,
                         QStringLiteral("Select Sum(iif(FlagE=1, FKFBF, 0)), Sum(iif(FlagE=1, FKCLF, 0)), Sum(FKMoneySQ) "
                                        "From HT_FKB Where ObjID=? And AuthStatus=?"),
                         {contract, kFlowFinished});
  if (!received || !paid) return false;
  const core::Decimal auth = head->Dec(QStringLiteral("AuthMoney"));
  // An AuthMoney above 0 takes the place of TotalPrice, both for the open amount and for the
  // profit.
  const core::Decimal amount = auth > core::Decimal() ? auth : head->Dec(QStringLiteral("TotalPrice"));
  const core::Decimal fbf = head->Dec(QStringLiteral("FBF"));
  const core::Decimal clf = head->Dec(QStringLiteral("CLF"));
  const core::Decimal got = received->at(0), fbfPaid = paid->at(0), clfPaid = paid->at(1), asked = paid->at(2);
  // An amount of 1000 with a SumCost of 800 gives a profit of 200 and a rate of 20. A loss stays
  // negative, but an amount of 0 or less stores a rate of 0.
  const core::Decimal profit = amount - head->Dec(QStringLiteral("SumCost"));
  const core::Decimal rate = amount > core::Decimal() ? Percent(profit, amount) : core::Decimal();
  const auto v = [](const core::Decimal& d) { return QVariant::fromValue(d); };
  // The values follow the question marks one by one, so a column added to the statement needs its
  // value at the same position in the list.
  if (!Exec(db, proc,
            QStringLiteral("Update HTB Set SumYSMoney=?, SumWSMoney=?, SumFKMoneySQ=?, SumFKMoneySJ=?, SumYFFBF=?, "
                           "SumYFCLF=?, SumWFFBF=?, SumWFCLF=?, LR=?, LRL=? Where ID=?"),
            {v(got), v(amount - got), v(asked), v(fbfPaid + clfPaid), v(fbfPaid), v(clfPaid), v(fbf - fbfPaid),
             v(clf - clfPaid), v(profit), v(rate), contract}))
    return false;
  // A fee of 0 keeps the share it had.
  if (!fbf.isZero() &&
      !Exec(db, proc, QStringLiteral("Update HTB Set PerYFFBF=? Where ID=?"), {v(Percent(fbfPaid, fbf)), contract}))
    return false;
  // A CLF of 400 with 100 paid stores 25. With a CLF of 0 there is no statement left to run, so
  // the whole update has succeeded.
  return clf.isZero() ||
         Exec(db, proc, QStringLiteral("Update HTB Set PerYFCLF=? Where ID=?"), {v(Percent(clfPaid, clf)), contract});
}

// Adds up the columns already stored on the project's contracts, not their detail rows. A contract
// therefore needs its own totals written before this runs, which is why UpdateJDFK calls it last.
// Contracts that belong to no project arrive here with an id of 0.
bool UpdateHTXMB(core::DbTool& db, qint64 project) {
  const QString proc = QStringLiteral("UpdateHTXMB");
  if (project <= 0) return true;
  if (!LockRow(db, proc, QStringLiteral("HT_XMB"), project)) return false;
  const core::RecordsetPtr plan =
      Rows(db, proc, QStringLiteral("Select YearJHExec,YearJHTZ From HT_XMB Where ID=?"), {project});
  if (!plan) return false;
  if (plan->Eof()) return true;
  const auto sums = Sums(db, proc,
                         QStringLiteral("Select Sum(SumExec), Sum(CurMonExec), Sum(CurMonYSF), Sum(CurYearExec), "
                                        "Sum(CurYearYSF), Sum(SumYSFMoney) From HTB Where XMID=?"),
                         {project});
  if (!sums) return false;
  // Projects count in ten thousands.
  QVariantList values;
  // The list keeps the order of the Select, which is also the order of the columns in the update.
  // A contract sum of 2500000 is stored as 250.
  for (const core::Decimal& s : *sums) values << QVariant::fromValue(s / core::Decimal(10000));
  values << project;
  if (!Exec(db, proc,
            QStringLiteral("Update HT_XMB Set SumExec=?, MonthExec=?, MonthYSF=?, YearSJExec=?, YearSJTZ=?, SumYSF=? "
                           "Where ID=?"),
            values))
    return false;
  // The plan figures count in ten thousands as well, and `sums` still holds the undivided values,
  // so the division is repeated for the shares: 2500000 against a plan of 1000 is 250 of 1000, or
  // 25.
  const core::Decimal planExec = plan->Dec(QStringLiteral("YearJHExec"));
  const core::Decimal planInvest = plan->Dec(QStringLiteral("YearJHTZ"));
  // A plan figure of 0 keeps the percentage it had.
  if (!planExec.isZero() &&
      !Exec(db, proc, QStringLiteral("Update HT_XMB Set PerYearExec=? Where ID=?"),
            {QVariant::fromValue(Percent(sums->at(3) / core::Decimal(10000), planExec)), project}))
    return false;
  return planInvest.isZero() ||
         Exec(db, proc, QStringLiteral("Update HT_XMB Set PerYearTZ=? Where ID=?"),
              {QVariant::fromValue(Percent(sums->at(4) / core::Decimal(10000), planInvest)), project});
}

// Writes the column totals of the HT_FKMX rows under one parent to that parent's row in HT_GCB.
bool UpdateHTFKMX(core::DbTool& db, qint64 parent) {
  const QString proc = QStringLiteral("UpdateHTFKMX");
  if (parent <= 0) return true;
  QStringList sums, sets;
  // Both lists come from one loop, so the nth sum always meets the nth assignment. Changing the
  // range needs the matching CusVal columns in both tables.
  for (int i = 1; i <= 10; ++i) {
    sums << QStringLiteral("Sum(CusVal%1)").arg(i);
    sets << QStringLiteral("CusVal%1=?").arg(i);
  }
  const auto values = Sums(db, proc, QStringLiteral("Select %1 From HT_FKMX Where ObjID=?").arg(sums.join(QLatin1Char(','))),
                           {parent});
  if (!values) return false;
  QVariantList bound;
  for (const core::Decimal& d : *values) bound << QVariant::fromValue(d);
  // The parent goes behind the sums because the Where clause holds the last question mark.
  bound << parent;
  return Exec(db, proc, QStringLiteral("Update HT_GCB Set %1 Where ID=?").arg(sets.join(QLatin1Char(','))), bound);
}

// Refreshes the parts of the contract that depend on `table`, or all of them when it is HTB
// itself. A name that matches no part, such as the HT_FJ_GZZB passed on by ProgressAfterSave,
// still gets the project roll-up at the end.
bool UpdateJDFK(core::DbTool& db, const QString& table, qint64 contract) {
  const QString proc = QStringLiteral("UpdateJDFK");
  if (contract <= 0) return true;
  // The upper-cased copy lets callers pass the name in any case; the names tested below must be
  // written in upper case to match.
  const QString name = table.toUpper();
  const bool all = name == kContractTable;
  if (!LockRow(db, proc, kContractTable, contract)) return false;
  const core::RecordsetPtr head =
      Rows(db, proc, QStringLiteral("Select XMID,TotalPrice,AuthMoney From HTB Where ID=?"), {contract});
  if (!head) return false;
  if (head->Eof()) return true;
  const PeriodBounds p = CurrentPeriods();
  const auto v = [](const core::Decimal& d) { return QVariant::fromValue(d); };
  if (all || name == QLatin1String("HT_JDGL")) {
    const auto exec = PeriodSums(db, QStringLiteral("HT_JDGL"), QStringLiteral("CurExec"), QStringLiteral("JDDate"), contract, p);
    if (!exec ||
        !Exec(db, proc, QStringLiteral("Update HTB Set SumExec=?, CurYearExec=?, CurMonExec=? Where ID=?"),
              {v(exec->at(0)), v(exec->at(1)), v(exec->at(2)), contract}))
      return false;
  }
  if (all || name == QLatin1String("HT_SFB")) {
    const auto got = PeriodSums(db, QStringLiteral("HT_SFB"), QStringLiteral("SSMoney"), QStringLiteral("SSDate"), contract, p);
    if (!got) return false;
    const core::Decimal auth = head->Dec(QStringLiteral("AuthMoney"));
    // The same 0.1 test as in SettleContract. A base of 200 with 50 received gives 150 open and a
    // share of 25; a base of 0 or less gives a share of 0.
    const core::Decimal base = auth >= core::Decimal::FromRaw(100000) ? auth : head->Dec(QStringLiteral("TotalPrice"));
    const core::Decimal rate = base > core::Decimal() ? Percent(got->at(0), base) : core::Decimal();
    if (!Exec(db, proc,
              QStringLiteral("Update HTB Set SumYSFMoney=?, SumWSFMoney=?, CurYearYSF=?, CurMonYSF=?, PerYSF=? Where ID=?"),
              {v(got->at(0)), v(base - got->at(0)), v(got->at(1)), v(got->at(2)), v(rate), contract}))
      return false;
  }
  // Receipts run this part too, because SumKPWSFMoney is the invoiced sum less the received one.
  // It reads the SumYSFMoney written just above, so the receipts part has to stay first. With 500
  // invoiced, 300 received and a TotalPrice of 800, SumKPWSFMoney becomes 200 and SumWKPMoney 300.
  // The latter is measured against TotalPrice, not AuthMoney.
  if (all || name == QLatin1String("HT_SFB") || name == QLatin1String("HT_FPGL")) {
    const auto kp = PeriodSums(db, QStringLiteral("HT_FPGL"), QStringLiteral("KPMoney"), QStringLiteral("KPDate"), contract, p);
    if (!kp ||
        !Exec(db, proc,
              QStringLiteral("Update HTB Set SumKPMoney=?, CurYearKP=?, CurMonKP=?, SumKPWSFMoney=?-Nz(SumYSFMoney, 0), "
                             "SumWKPMoney=Nz(TotalPrice, 0)-? Where ID=?"),
              {v(kp->at(0)), v(kp->at(1)), v(kp->at(2)), v(kp->at(0)), v(kp->at(0)), contract}))
      return false;
  }
  return UpdateHTXMB(db, head->Int(QStringLiteral("XMID")));
}

// Contracts carry copies of the project's Name, HTCust and XMVal columns, so saving the project
// overwrites them on all contracts with its XMID. The roll-up follows because the save may have
// changed the plan figures on which the project's percentages rest.
bool ProjectAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  const qint64 project = saved.recordId;
  if (project <= 0) return true;
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs = Rows(db, proc, QStringLiteral("Select * From HT_XMB Where ID=?"), {project});
  if (!rs) return false;
  if (rs->Eof()) return true;
  // One name, five texts, five numbers and the project id: twelve values in the order of the
  // question marks.
  QVariantList values{rs->Text(QStringLiteral("Name"))};
  for (int i = 1; i <= 5; ++i) values << rs->Text(QStringLiteral("HTCust%1").arg(i));
  for (int i = 1; i <= 5; ++i) values << QVariant::fromValue(rs->Dec(QStringLiteral("XMVal%1").arg(i)));
  values << project;
  return Exec(db, proc,
              QStringLiteral("Update HTB Set XMName=?, HTCust1=?, HTCust2=?, HTCust3=?, HTCust4=?, HTCust5=?, "
                             "XMVal1=?, XMVal2=?, XMVal3=?, XMVal4=?, XMVal5=? Where XMID=?"),
              values) &&
         UpdateHTXMB(db, project);
}

// Moves the seal's row in HT_YZB along with the saved record, matching it by code and not by id. A
// record other than 出库 puts the seal back to 正常 and resets its project and department. A 出库 record
// changes nothing until its JCState is 已完成; then the seal becomes 借出 and takes over the details of
// the record.
bool SealAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.recordId <= 0) return true;
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs = Rows(db, proc, QStringLiteral("Select * From HT_FJ_YZSP Where ID=?"), {saved.recordId});
  if (!rs) return false;
  if (rs->Eof()) return true;
  const QString seal = rs->Text(QStringLiteral("YZCode"));
  if (rs->Text(QStringLiteral("ZCIOType")) != QStringLiteral("出库"))
    return Exec(db, proc, QStringLiteral("Update HT_YZB Set YZState=?, ProjName='', DepartMent='' Where Code=?"),
                {QStringLiteral("正常"), seal});
  if (rs->Text(QStringLiteral("JCState")) != QStringLiteral("已完成")) return true;
  return Exec(db, proc,
              QStringLiteral("Update HT_YZB Set DepartMent=?, JCDate=?, LYMan=?, YZState=?, ProjName=? Where Code=?"),
              {rs->Text(QStringLiteral("DepartMent")), rs->Field(QStringLiteral("JCDate")), rs->Text(QStringLiteral("LYMan")),
               QStringLiteral("借出"), rs->Text(QStringLiteral("ProjName")), seal});
}

// The saved record is the contract itself, so its own id is used and not the parent id. TotalPrice
// or AuthMoney may have changed, and the open amounts and shares depend on them, so all three
// recalculations run. The empty table name and the record of 0 make UpdateHTLR skip its payment
// step.
bool ContractAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const qint64 contract = saved.recordId;
  if (contract <= 0) return true;
  core::DbTool& db = session.db();
  return SettleContract(db, QStringLiteral("UpdateTableAfterSave"), contract) &&
         UpdateHTLR(db, kContractTable, contract, QString(), 0) && UpdateJDFK(db, kContractTable, contract);
}

// Only the settlement columns are redone, since the receipts, costs and progress of a contract do
// not depend on its settlements.
bool SettlementAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return saved.parentId <= 0 || SettleContract(session.db(), QStringLiteral("UpdateTableAfterSave"), saved.parentId);
}

// Works from the single instalment to the whole contract: first the rows booked against the saved
// instalment, then the received and open figures of all instalments. Without a record id only the
// second step runs.
bool PlanAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  if (saved.recordId > 0) {
    const core::RecordsetPtr plan =
        Rows(db, proc, QStringLiteral("Select SFKName,YSMoney From HT_SFJH Where ID=?"), {saved.recordId});
    if (!plan) return false;
    // The rows booked against the instalment take its amount.
    if (!plan->Eof() &&
        !Exec(db, proc, QStringLiteral("Update HT_SFB Set YSMoney=? Where SFKName=? And ObjID=?"),
              {QVariant::fromValue(plan->Dec(QStringLiteral("YSMoney"))), plan->Text(QStringLiteral("SFKName")),
               saved.parentId}))
      return false;
  }
  // The plan's open amount follows its amount at once.
  return PlanReceipts(db, proc, saved.parentId);
}

bool CostAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // Any table name other than HT_COST is treated as HT_PRODUCT. Both totals end up in SumCost, so
  // the table saved last decides its value.
  const bool costs = saved.table.compare(QLatin1String("HT_COST"), Qt::CaseInsensitive) == 0;
  if (!LockRow(db, proc, kContractTable, saved.parentId)) return false;
  const auto cost = Sums(db, proc,
                         costs ? QStringLiteral("Select Sum(CBMoney) From HT_COST Where ObjID=?")
                               : QStringLiteral("Select Sum(SumP) From HT_PRODUCT Where ObjID=?"),
                         {saved.parentId});
  // A sum that could not be read ends here with false, leaving the contract's former cost in
  // place.
  return cost && WriteCost(db, proc, saved, cost->at(0));
}

// An invoice changes no receipt or progress, so the fixed table name limits the work to the
// invoice part and the project roll-up. UpdateJDFK itself handles a missing contract.
bool InvoiceAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return UpdateJDFK(session.db(), QStringLiteral("HT_FPGL"), saved.parentId);
}

bool InstalmentAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // UpdateJDFK locks the same contract row again further down, so LockRow has to remain repeatable
  // within one save.
  if (!LockRow(db, proc, kContractTable, saved.parentId)) return false;
  // The newest receipt by SSDate decides the state, so saving an older receipt again does not
  // bring its GCJSState back.
  if (!CopyLatest(db, proc, QStringLiteral("HT_SFB"), saved.parentId, QStringLiteral("SSDate"),
                  {{QStringLiteral("GCJSState"), QStringLiteral("GCJSState")}}))
    return false;
  return PlanReceipts(db, proc, saved.parentId) && UpdateJDFK(db, QStringLiteral("HT_SFB"), saved.parentId);
}

// The saved table and record are passed on because UpdateHTLR completes the row itself when it is
// a payment. For the same reason a missing contract is not filtered out here: the payment's own
// total must still be written.
bool MoneyAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return UpdateHTLR(session.db(), kContractTable, saved.parentId, saved.table, saved.recordId);
}

// The parent is a row of HT_GCB and not a contract, so no contract total is recalculated.
bool PaymentDetailAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return UpdateHTFKMX(session.db(), saved.parentId);
}

bool SupplyAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  if (!LockRow(db, proc, kContractTable, saved.parentId) ||
      !CopyLatest(db, proc, QStringLiteral("HT_CLGY"), saved.parentId, QStringLiteral("CLDate"),
                  {{QStringLiteral("CLGY"), QStringLiteral("CLGY")}}))
    return false;
  // This total lives in SumCLCB alone. SumCost is not touched, so the profit stays as it is and
  // UpdateHTLR need not run.
  const auto cost = Sums(db, proc, QStringLiteral("Select Sum(SumP) From HT_CLGY Where ObjID=?"), {saved.parentId});
  return cost && Exec(db, proc, QStringLiteral("Update HTB Set SumCLCB=? Where ID=?"),
                      {QVariant::fromValue(cost->at(0)), saved.parentId});
}

// Both values come from the newest HT_JSGL row by BookinDate. They are copied, not summed, and no
// other total here is derived from them.
bool ClosingCopyAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return CopyLatest(session.db(), QStringLiteral("UpdateTableAfterSave"), QStringLiteral("HT_JSGL"), saved.parentId,
                    QStringLiteral("BookinDate"),
                    {{QStringLiteral("CusVal1"), QStringLiteral("CusVal1")}, {QStringLiteral("CusVal2"), QStringLiteral("CusVal2")}});
}

bool CostSheetAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  if (!LockRow(db, proc, kContractTable, saved.parentId)) return false;
  const auto sums =
      Sums(db, proc, QStringLiteral("Select Sum(RGF), Sum(CLF), Sum(FBF) From HT_CBF Where ObjID=?"), {saved.parentId});
  if (!sums) return false;
  const auto v = [](const core::Decimal& d) { return QVariant::fromValue(d); };
  // The sums are stored singly and then together: 100, 200 and 300 give a SumCost of 600, from
  // which WriteCost refreshes the profit. They go to SumCLF and SumFBF, not to the contract's CLF
  // and FBF, which UpdateHTLR uses as the whole for the payment shares.
  return Exec(db, proc, QStringLiteral("Update HTB Set SumRGF=?, SumCLF=?, SumFBF=? Where ID=?"),
              {v(sums->at(0)), v(sums->at(1)), v(sums->at(2)), saved.parentId}) &&
         WriteCost(db, proc, saved, sums->at(0) + sums->at(1) + sums->at(2));
}

bool ProgressAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // Every name but HT_JDGL leads to HT_FJ_GZZB, so this function suits records of these two tables
  // only.
  const QString table = saved.table.compare(QLatin1String("HT_JDGL"), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("HT_JDGL")
                            : QStringLiteral("HT_FJ_GZZB");
  if (!LockRow(db, proc, kContractTable, saved.parentId)) return false;
  const core::RecordsetPtr last = Latest(db, proc, table, saved.parentId, QStringLiteral("JDDate"));
  if (!last) return false;
  if (last->Eof()) return true;
  // The newest row by JDDate sets the current state. LJCont goes into SumCont, the one column here
  // whose name differs between the two tables.
  if (!Exec(db, proc,
            QStringLiteral("Update HTB Set PerExec=?, GCState=?, JDMemo=?, CurCont=?, CurExec=?, SumCont=? Where ID=?"),
            {QVariant::fromValue(last->Dec(QStringLiteral("PerExec"))), last->Text(QStringLiteral("GCState")),
             last->Text(QStringLiteral("JDMemo")), QVariant::fromValue(last->Dec(QStringLiteral("CurCont"))),
             QVariant::fromValue(last->Dec(QStringLiteral("CurExec"))), QVariant::fromValue(last->Dec(QStringLiteral("LJCont"))),
             saved.parentId}))
    return false;
  // WGDate is written only while the newest row says 竣工; any other state leaves the date on the
  // contract alone.
  if (last->Text(QStringLiteral("GCState")) == QStringLiteral("竣工") &&
      !Exec(db, proc, QStringLiteral("Update HTB Set WGDate=? Where ID=?"), {last->Field(QStringLiteral("EDate")), saved.parentId}))
    return false;
  // The start date and memo come from the earliest record.
  const core::RecordsetPtr first = Latest(db, proc, table, saved.parentId, QStringLiteral("SDate"), true);
  if (!first) return false;
  if (!first->Eof() &&
      !Exec(db, proc, QStringLiteral("Update HTB Set KGDate=?, JDMemo=? Where ID=?"),
            {first->Field(QStringLiteral("SDate")), first->Text(QStringLiteral("JDMemo")), saved.parentId}))
    return false;
  return UpdateJDFK(db, table, saved.parentId);
}

bool CompletionAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // An unreadable count writes nothing (and fails the save).
  const auto passed = Sums(db, proc, QStringLiteral("Select Count(*) From ht_xmjs Where AuthResult=? And ObjID=?"),
                           {QStringLiteral("通过"), saved.parentId});
  if (!passed) return false;
  // Seven passed records are enough and six are not. The state is written on each save, so it is
  // withdrawn again when the count drops below seven.
  const QString state = passed->at(0) >= core::Decimal(7) ? QStringLiteral("完工") : QStringLiteral("");
  return Exec(db, proc, QStringLiteral("Update HTB Set WGState=? Where ID=?"), {state, saved.parentId});
}

bool EquipLedgerAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  const qint64 item = saved.parentId;
  if (item <= 0) return true;
  core::DbTool& db = session.db();
  // The ledger belongs to an item in HT_SB, so that row is locked here and not a contract.
  if (!LockRow(db, proc, QStringLiteral("HT_SB"), item)) return false;
  // (this period, brought forward, end of period) of each figure.
  static const std::array<std::array<const char*, 3>, 9> kFigures{{{"BQAmount", "SQAmount", "QMAmount"},
                                                                    {"BQSumP", "SQSumP", "QMSumP"},
                                                                    {"CQAmount1", "SQAmount1", "QMAmount1"},
                                                                    {"CQJE1", "SQSumP1", "QMSumP1"},
                                                                    {"CQAmount2", "SQAmount2", "QMAmount2"},
                                                                    {"CQJE2", "SQSumP2", "QMSumP2"},
                                                                    {"JCF", "SQJCF", "QMJCF"},
                                                                    {"SYKK", "SQSYKK", "QMSYKK"},
                                                                    {"SumJS", "SQSumJS", "QMSumJS"}}};
  // Every row from the saved one on (all of them after a delete) carries
  // the rows before it, so an edited period moves the later ones: running
  // sums over the item's rows in ID order, written in one statement.
  QStringList running, sets;
  // Own figures of 10, 5 and 7 give running sums of 10, 15 and 22, and 0, 10 and 15 brought
  // forward. Each running sum is named after its end-of-period column, which is why that
  // assignment can use one name on both sides.
  for (const auto& f : kFigures) {
    const QString own = QLatin1String(f[0]);
    running << QStringLiteral("Sum(%1) Over (Order By ID Rows Unbounded Preceding) As %2").arg(own, QLatin1String(f[2]));
    // Brought forward: the running sum less the period's own figure.
    sets << QStringLiteral("%1=Nz(C.%2, 0)-Nz(%3, 0)").arg(QLatin1String(f[1]), QLatin1String(f[2]), own)
         << QStringLiteral("%1=Nz(C.%1, 0)").arg(QLatin1String(f[2]));
  }
  // The test on the saved id stands outside the inner Select on purpose: inside it the running
  // sums would start at the saved row and lose all earlier periods. The item is bound first
  // because its question mark comes first in the text.
  if (!Exec(db, proc,
            QStringLiteral("Update HT_SBJS Set %1 From (Select ID, %2 From HT_SBJS Where ObjID=?) As C "
                           "Where HT_SBJS.ID=C.ID And HT_SBJS.ID>=?")
                .arg(sets.join(QLatin1Char(',')), running.join(QStringLiteral(", "))),
            {item, saved.recordId}))
    return false;
  // Adding up SumJS over all rows gives the same figure as the QMSumJS of the last row, without
  // having to look for that row.
  const auto total = Sums(db, proc, QStringLiteral("Select Sum(SumJS) From HT_SBJS Where ObjID=?"), {item});
  if (!total) return false;
  // The settled total of the item is the last end-of-period settled amount.
  return Exec(db, proc, QStringLiteral("Update HT_SB Set TotalPrice=? Where ID=?"), {QVariant::fromValue(total->at(0)), item});
}

bool ApprovalAfterSave(params::AccountSession& session, const AfterSave& saved) {
  // Approvals of other records (an asset, a bill) never touch the contract
  // that happens to share the id.
  if (saved.parentTable.compare(kContractTable, Qt::CaseInsensitive) != 0) return true;
  // The newest approval by AuthDate decides, so saving an older one again does not replace a later
  // result. The three columns come from the same row and therefore fit together.
  return CopyLatest(session.db(), QStringLiteral("UpdateTableAfterSave"), QStringLiteral("OA_Auth"), saved.parentId,
                    QStringLiteral("AuthDate"),
                    {{QStringLiteral("AuthResult"), QStringLiteral("AuthResult")},
                     {QStringLiteral("FlowState"), QStringLiteral("FlowState")},
                     {QStringLiteral("FlowCurStep"), QStringLiteral("FlowCurStep")}});
}

bool ApproversAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // Only the row with the lowest ID is read; further rows of the same contract do not add names.
  const core::RecordsetPtr rs =
      Rows(db, proc, QStringLiteral("Select Top 1 * From HT_SCS Where ObjID=? Order By ID"), {saved.parentId});
  if (!rs) return false;
  if (rs->Eof()) return true;
  QStringList names;
  // Empty names keep their place, so the list always has seven parts. With only the first and
  // third filled in, as A and C, it reads A||C||||.
  for (int i = 1; i <= 7; ++i) names << rs->Text(QStringLiteral("EmpMan%1").arg(i));
  return Exec(db, proc, QStringLiteral("Update HTB Set AuthManList=? Where ID=?"),
              {names.join(QLatin1Char('|')), saved.parentId});
}

// BGDate is both the sort column and the value copied, so the contract shows the latest BGDate
// among its HT_CBG rows.
bool ChangeAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return CopyLatest(session.db(), QStringLiteral("UpdateTableAfterSave"), QStringLiteral("HT_CBG"), saved.parentId,
                    QStringLiteral("BGDate"), {{QStringLiteral("BGDate"), QStringLiteral("BGDate")}});
}

// Code and date are taken from one row, the newest by GDDate, so the contract never pairs the code
// of one filing with the date of another.
bool FilingAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return CopyLatest(session.db(), QStringLiteral("UpdateTableAfterSave"), QStringLiteral("HT_GD"), saved.parentId,
                    QStringLiteral("GDDate"),
                    {{QStringLiteral("GDCode"), QStringLiteral("GDCode")}, {QStringLiteral("GDDate"), QStringLiteral("GDDate")}});
}

bool DocumentsAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const QString proc = QStringLiteral("UpdateTableAfterSave");
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // Sorting by ZLCode makes the list independent of the order of entry, with ID settling ties.
  // Equal codes are not merged: B2, A1 and A1 become A1,A1,B2.
  const core::RecordsetPtr rs =
      Rows(db, proc, QStringLiteral("Select ZLCode From HT_ZLZW Where ObjID=? Order By ZLCode, ID"), {saved.parentId});
  if (!rs) return false;
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Text(QStringLiteral("ZLCode"));
  // The list of no document is empty.
  return Exec(db, proc, QStringLiteral("Update HTB Set ZLList=? Where ID=?"),
              {codes.isEmpty() ? QStringLiteral("") : codes.join(QLatin1Char(',')), saved.parentId});
}

}  // namespace fieldrules
