/*
 * Builds two balance reports, each as one SQL text handed to OpenAnalysis with its values bound.
 * Conditional sums split the movements at the begin date, while the closing amount sums everything
 * up to the end. The placeholders are positional, so a date added to the text needs its value at
 * the same place in the list.
 */
#include "analyses/mdlRptBalances.h"

#include "analyses/AnlyCommon.h"
#include "core/db/Recordset.h"

namespace analyses::mdlRpt {

AnlyResult AnlyBankIO(core::DbTool& db, const QDateTime& begin, const QDateTime& end) {
  // The accounts are the left side of the join, so one without movements still gives a row, its
  // amounts turned from null to 0.
  const QString sql = QStringLiteral(
      "Select B.Name As AccountName, B.BankAccount, Nz(S.QCMoney,0) As QCMoney, Nz(S.BQMoneyIn,0) As BQMoneyIn, "
      "Nz(S.BQMoneyOut,0) As BQMoneyOut, Nz(S.QMMoney,0) As QMMoney From Pub_Bank B Left Join "
      "(Select AccountName, Sum(iif(BillDate < ?, TotalPriceReal, 0)) As QCMoney, "
      "Sum(iif(BillDate < ?, 0, TotalPriceIn)) As BQMoneyIn, Sum(iif(BillDate < ?, 0, TotalPriceOut)) As BQMoneyOut, "
      "Sum(TotalPriceReal) As QMMoney From v_sfbUnion Where BillDate <= ? Group By AccountName) S "
      "On S.AccountName = B.Name Order By B.OrderNo, B.ID");
  return OpenAnalysis(db, QStringLiteral("AnlyBankIO"), sql, {begin, begin, begin, end});
}

AnlyResult AnlyYSF(core::DbTool& db, int direction, const QDateTime& begin, const QDateTime& end,
                   const fields::SqlCondition& cond) {
  const QString p = direction == 1 ? QStringLiteral("Customer") : QStringLiteral("Vender");
  const QString sql = QStringLiteral("Select * From (Select ") + p +
                      QStringLiteral(", Nz(Sum(iif(BillDate < ?, Nz(TotalPriceIn,0) - Nz(TotalPriceOut,0), 0)),0) As QCMoney, "
                                     "Nz(Sum(iif(BillDate < ?, 0, TotalPriceIn)),0) As BQMoney, "
                                     "Nz(Sum(iif(BillDate < ?, 0, TotalPriceOut)),0) As BQSFMoney, "
                                     "Nz(Sum(Nz(TotalPriceIn,0) - Nz(TotalPriceOut,0)),0) As QMMoney From v_ysfb Where ") +
                      p + QStringLiteral(" <> '' And BillDate <= ? Group By ") + p + QStringLiteral(") T Where 1=1") +
                      AndCondition(cond) + QStringLiteral(" Order By ") + p;
  // The condition stands outside the subquery, behind the end date, so its values come last. An
  // opening of 100 with 50 billed and 30 settled closes at 120.
  QVariantList params{begin, begin, begin, end};
  params << cond.params;
  return OpenAnalysis(db, QStringLiteral("AnlyYSF"), sql, params);
}

}  // namespace analyses::mdlRpt
