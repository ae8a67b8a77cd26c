/*
 * Builds four goods turnover reports as nested SQL text and hands each to OpenAnalysis together
 * with its bound values. Every query takes its key columns from GroupKeys, reads the lines through
 * an inner Select that runs those keys through NzKeys, and then groups, joins or derives figures
 * around it. Placeholders are matched by position, so a value list must follow the order of the
 * question marks in the finished text and repeat whenever a piece of text is used more than once.
 */
#include "analyses/mdlRptTurnover.h"

#include <QDate>

#include "analyses/AnlyCommon.h"
#include "core/db/Recordset.h"

namespace analyses::mdlRpt {

namespace {

// Both sides equal on every key (the keys are never empty: missing reads as '').
QString KeysMatch(const QStringList& keys, const QString& a, const QString& b) {
  // For keys K1 and K2 with aliases C and A this gives "C.K1 = A.K1 And C.K2 = A.K2".
  QStringList parts;
  for (const QString& k : keys) parts << a + '.' + k + QStringLiteral(" = ") + b + '.' + k;
  return parts.join(QStringLiteral(" And "));
}

// Any direction other than 1 falls to the sale lines; the callers below treat it as -1 in the same
// way.
QString LineView(int direction) { return direction == 1 ? QStringLiteral("v_cjStock") : SaleLineView(); }

}  // namespace

// G holds one row per group and T a single row of totals, joined without a condition so that every
// group sees the totals. A group of 30 in a total of 120 gets 25. Where groups of +5 and -5 cancel
// out, the total of 0 divides as 1 and they show 500 and -500.
AnlyResult AnlyCKKCJG(core::DbTool& db, int year, const QStringList& groupFields) {
  const QStringList keys = GroupKeys(groupFields);
  // Shared by G and T, so that the shares are taken from the same movements as the totals. The
  // upper bound is exclusive.
  const QString range = QStringLiteral(" From ") + StockView() + QStringLiteral(" Where BillDate >= ? And BillDate < ?");
  const QString sql =
      QStringLiteral("Select G.*, 100.0*G.SumAmount/iif(T.TA=0, 1, T.TA) As PerAmount, "
                     "100.0*G.SumPrice/iif(T.TP=0, 1, T.TP) As PerPrice From (Select ") +
      keys.join(QStringLiteral(", ")) +
      QStringLiteral(", Sum(Q) As SumAmount, Sum(C) As SumCessP, Sum(V) As SumPrice From (Select ") + NzKeys(keys) +
      QStringLiteral(", Amount*IOType As Q, Nz(SumCess,0)*IOType As C, Nz(SumP,0)*IOType As V") + range +
      QStringLiteral(") T0 Group By ") + keys.join(QStringLiteral(", ")) +
      QStringLiteral(") G, (Select Nz(Sum(Amount*IOType),0) As TA, Nz(Sum(Nz(SumP,0)*IOType),0) As TP") + range +
      QStringLiteral(") T Order By ") + PrefixedKeys(keys, QStringLiteral("G."));
  // The range text occurs twice, each with two placeholders.
  const QVariantList y = YearBounds(year);
  return OpenAnalysis(db, QStringLiteral("AnlyCKKCJG"), sql, y + y);
}

// Finds each group's extreme prices first, then joins the lines back on keys and price to name the
// partners. With A at 10 and B and C at 12, the group gives two rows, B against A and C against A.
AnlyResult AnlyIOPrice(core::DbTool& db, int direction, const QDateTime& begin, const QDateTime& end,
                       const QStringList& groupFields) {
  const QStringList keys = GroupKeys(groupFields);
  // A missing FlagE counts as 0 and is kept; only -1 drops a line. Here the end of the period is
  // inclusive.
  const QString lines = QStringLiteral("Select ") + NzKeys(keys) +
                        QStringLiteral(", IOType, Price, Vender, Customer From ") + LineView(direction) +
                        QStringLiteral(" Where IOType = ? And Price Is Not Null And BillDate >= ? And BillDate <= ? And "
                                       "Nz(FlagE,0) <> -1");
  // IOType is fixed by the filter, so grouping by it splits nothing; it is there because it is
  // selected.
  const QString extremes = QStringLiteral("Select ") + keys.join(QStringLiteral(", ")) +
                           QStringLiteral(", IOType, Max(Price) As maxprice, Min(Price) As minprice, Avg(Price) As avgprice "
                                          "From (") +
                           lines + QStringLiteral(") L Group By ") + keys.join(QStringLiteral(", ")) +
                           QStringLiteral(", IOType");
  // Distinct keeps a partner with several lines at the same price from repeating the result row.
  const QString partners = QStringLiteral("Select Distinct ") + keys.join(QStringLiteral(", ")) +
                           QStringLiteral(", Price, Vender, Customer From (") + lines + QStringLiteral(") L");
  // The two joins are independent, so two partners at the highest price and three at the lowest
  // give six rows.
  const QString sql = QStringLiteral("Select C.*, A.Vender As MaxVender, A.Customer As MaxCustomer, B.Vender As MinVender, "
                                     "B.Customer As MinCustomer From (") +
                      extremes + QStringLiteral(") C Left Join (") + partners + QStringLiteral(") A On ") +
                      KeysMatch(keys, QStringLiteral("C"), QStringLiteral("A")) +
                      QStringLiteral(" And A.Price = C.maxprice Left Join (") + partners + QStringLiteral(") B On ") +
                      KeysMatch(keys, QStringLiteral("C"), QStringLiteral("B")) +
                      QStringLiteral(" And B.Price = C.minprice Order By ") + PrefixedKeys(keys, QStringLiteral("C.")) +
                      QStringLiteral(", A.Vender, A.Customer, B.Vender, B.Customer");
  // Same order as the placeholders in the line query: direction, begin, end.
  const QVariantList once{direction == 1 ? 1 : -1, begin, end};
  // The line query is embedded three times: in the extremes and in both partner joins.
  return OpenAnalysis(db, QStringLiteral("AnlyIOPrice"), sql, once + once + once);
}

// Stacks purchases and sales with zeros in the other side's columns, so a group found on one side
// only still gets a row. Ten bought for 50 and eight sold for 80 give BQAmount -2, BQSumPrice 30,
// BQCusVal1 0.8 and BQCusVal2 0.375.
AnlyResult AnlyPurchaseSaleStock(core::DbTool& db, const QDateTime& begin, const QDateTime& end,
                                 const fields::SqlCondition& cond, const QStringList& groupFields) {
  const QStringList keys = GroupKeys(groupFields);
  const QString where = QStringLiteral(" Where BillDate >= ? And BillDate <= ? And Nz(FlagE,0) <> -1") + AndCondition(cond);
  // Union All is needed because a plain Union would merge identical lines and lose their amounts.
  // The column names come from the first half.
  const QString both =
      QStringLiteral("Select ") + NzKeys(keys) +
      QStringLiteral(", Amount*IOType As PA, Amount*Nz(CostPrice,0)*IOType As PV, 0 As SA, 0 As SV From v_cjStock") + where +
      QStringLiteral(" Union All Select ") + NzKeys(keys) +
      QStringLiteral(", 0, 0, Amount*IOType, Amount*Nz(Price,0)*IOType From ") + SaleLineView() + where;
  // Sales carry a negative IOType, so eight sold sum to -8 and Abs turns them into 8.
  const QString grouped = QStringLiteral("Select ") + keys.join(QStringLiteral(", ")) +
                          QStringLiteral(", Nz(Sum(PA),0) As QCAmount, Nz(Sum(PV),0) As QCSumPrice, Abs(Nz(Sum(SA),0)) As "
                                         "QMAmount, Abs(Nz(Sum(SV),0)) As QMSumPrice From (") +
                          both + QStringLiteral(") U Group By ") + keys.join(QStringLiteral(", "));
  const QString sql =
      QStringLiteral("Select G.*, G.QMAmount-G.QCAmount As BQAmount, G.QMSumPrice-G.QCSumPrice As BQSumPrice, "
                     "iif(G.QCAmount<>0 And G.QMSumPrice<>0, 1.0*G.QMAmount/G.QCAmount, 0) As BQCusVal1, "
                     "iif(G.QCAmount<>0 And G.QMSumPrice<>0, 1.0*(G.QMSumPrice-G.QCSumPrice)/G.QMSumPrice, 0) As BQCusVal2 "
                     "From (") +
      grouped + QStringLiteral(") G Order By ") + PrefixedKeys(keys, QStringLiteral("G."));
  // Each half of the union takes the dates first and then the condition's values.
  QVariantList params{begin, end};
  params << cond.params << begin << end << cond.params;
  return OpenAnalysis(db, QStringLiteral("AnlyPurchaseSaleStock"), sql, params);
}

AnlyResult AnlyIOAmountByPeriod(core::DbTool& db, int direction, int year, const ComparedPeriod& period,
                                const QStringList& groupFields) {
  const int months = period.quarter ? 3 : 1;
  const int last = period.quarter ? 4 : 12;
  // Checked before any date is built; the default number 0 also ends here, without a query.
  if (period.number < 1 || period.number > last) {
    AnlyResult r;
    r.error = kChoosePeriod;
    return r;
  }
  // Quarter 3 starts in month (3-1)*3+1 = 7.
  const QDate chosen(year, (period.number - 1) * months + 1, 1);
  // Month arithmetic crosses the year by itself: January goes back to December of the year before.
  const QDate previous = chosen.addMonths(-months);
  const QDate next = chosen.addMonths(months);
  const QStringList keys = GroupKeys(groupFields);
  // Cancels the sign of IOType, so that both purchases and sales come out positive.
  const QString d = direction == 1 ? QStringLiteral("1") : QStringLiteral("-1");
  const QString inner = QStringLiteral("Select ") + NzKeys(keys) + QStringLiteral(", ") + d +
                        QStringLiteral("*Amount*IOType As Q, ") + d +
                        QStringLiteral("*Nz(SumP,0)*IOType As V, iif(BillDate < ?, 0, 1) As K From ") + LineView(direction) +
                        QStringLiteral(" Where BillDate >= ? And BillDate < ? And Nz(FlagE,0) <> -1");
  const QString grouped = QStringLiteral("Select ") + keys.join(QStringLiteral(", ")) +
                          QStringLiteral(", Nz(Sum(iif(K=0, Q, 0)),0) As PreAmount, Nz(Sum(iif(K=0, V, 0)),0) As PreSumPrice, "
                                         "Nz(Sum(iif(K=1, Q, 0)),0) As SumAmount, Nz(Sum(iif(K=1, V, 0)),0) As SumPrice From (") +
                          inner + QStringLiteral(") T0 Group By ") + keys.join(QStringLiteral(", "));
  // Each percentage on its own: 100 where its previous figure is 0.
  const QString sql =
      QStringLiteral("Select G.*, G.SumAmount-G.PreAmount As IncAmount, G.SumPrice-G.PreSumPrice As IncSumPrice, "
                     "iif(G.PreAmount=0, 100, 100.0*(G.SumAmount-G.PreAmount)/G.PreAmount) As PerAmount, "
                     "iif(G.PreSumPrice=0, 100, 100.0*(G.SumPrice-G.PreSumPrice)/G.PreSumPrice) As PerSumPrice From (") +
      grouped + QStringLiteral(") G Order By ") + PrefixedKeys(keys, QStringLiteral("G."));
  // The chosen start comes first because its placeholder stands in the select list, ahead of the
  // two in the Where.
  return OpenAnalysis(db, QStringLiteral("AnlyIOAmountByPeriod"), sql,
                      {chosen.startOfDay(), previous.startOfDay(), next.startOfDay()});
}

}  // namespace analyses::mdlRpt
