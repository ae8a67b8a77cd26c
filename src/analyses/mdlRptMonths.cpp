/*
 * Breaks one year of stock or sales lines down by month. The two grouped analyses write an inner
 * query that yields the keys, Mo, Q and V, have MonthPivot wrap it into twelve quantity and twelve
 * value columns, and hand the text to OpenAnalysis. The yearly sales take another path: a fixed
 * table of twelve rows is filled with zeros, overwritten from a query grouped by month, and then
 * walked once more for the gains. In each case YearBounds supplies the two dates for the question
 * marks.
 */
#include "analyses/mdlRptMonths.h"

#include <QDate>

#include "analyses/AnlyCommon.h"
#include "core/db/Recordset.h"

namespace analyses::mdlRpt {

using core::Decimal;

namespace {

// Month columns from one pass over the year's rows: `inner` gives the group
// keys, Mo (the month), Q and V. The rows are first summed per group and
// month, so the twenty-four conditional sums run over at most twelve rows a
// group rather than over every line of the year.
QString MonthPivot(const QStringList& keys, const QString& inner, bool cumulative, bool yearTotals) {
  // The list must hold at least one key, as the text puts a comma right after it. The keys are
  // used as bare names, so the inner query has to deliver columns with exactly these names.
  const QString keyList = keys.join(QStringLiteral(", "));
  const QString perMonth = QStringLiteral("Select ") + keyList + QStringLiteral(", Mo, Sum(Q) As Q, Sum(V) As V From (") +
                           inner + QStringLiteral(") T1 Group By ") + keyList + QStringLiteral(", Mo");
  QString sql = QStringLiteral("Select ") + keyList;
  // With 5 in January and -2 in March, the cumulative form gives 5, 5, 3 for the first three
  // months, the plain form 5, 0, -2.
  const QString cmp = cumulative ? QStringLiteral("<=") : QStringLiteral("=");
  // The first arg fills %1 with the comparison, the second fills both %2 with the month, as in
  // Sum(iif(Mo<=3, Q, 0)) As Amount3.
  for (int m = 1; m <= 12; ++m)
    sql += QStringLiteral(", Sum(iif(Mo%1%2, Q, 0)) As Amount%2").arg(cmp).arg(m);
  for (int m = 1; m <= 12; ++m)
    sql += QStringLiteral(", Sum(iif(Mo%1%2, V, 0)) As Sum%2").arg(cmp).arg(m);
  if (yearTotals) sql += QStringLiteral(", Sum(Q) As Amount, Sum(V) As TotalPrice");
  return sql + QStringLiteral(" From (") + perMonth + QStringLiteral(") T0 Group By ") + keyList + QStringLiteral(" Order By ") +
         keyList;
}

}  // namespace

// Blanks around the number are accepted, so " 2024 " gives 2024; an empty text, "24a", 0 and 9999
// give nullopt.
std::optional<int> ReadYear(const QString& text) {
  bool ok = false;
  const int y = text.trimmed().toInt(&ok);
  if (!ok || y < 1 || y > 9998) return std::nullopt;
  return y;
}

// The cumulative form needs no year totals, since Amount12 and Sum12 already cover the whole year.
AnlyResult AnlyCKKCByMonth(core::DbTool& db, int year, const QStringList& groupFields) {
  const QStringList keys = GroupKeys(groupFields);
  const QString inner = QStringLiteral("Select ") + NzKeys(keys) +
                        QStringLiteral(", Month(BillDate) As Mo, Amount*IOType As Q, Nz(SumP,0)*IOType As V From ") +
                        StockView() + QStringLiteral(" Where BillDate >= ? And BillDate < ?");
  return OpenAnalysis(db, QStringLiteral("AnlyCKKCByMonth"), MonthPivot(keys, inner, true, false), YearBounds(year));
}

AnlyResult AnlyIOAmountByMonth(core::DbTool& db, int direction, int year, const QStringList& groupFields) {
  const QStringList keys = GroupKeys(groupFields);
  // The sign makes the usual direction positive. For sales, a line of 10 going out (IOType -1)
  // counts 10 and a return of 2 (IOType 1) counts -2, so the month shows 8.
  const QString d = direction == 1 ? QStringLiteral("1") : QStringLiteral("-1");
  const QString inner = QStringLiteral("Select ") + NzKeys(keys) + QStringLiteral(", Month(BillDate) As Mo, ") + d +
                        QStringLiteral("*Nz(Amount,0)*IOType As Q, ") + d + QStringLiteral("*Nz(SumP,0)*IOType As V From ") +
                        (direction == 1 ? QStringLiteral("v_cjStock") : SaleLineView()) +
                        QStringLiteral(" Where BillDate >= ? And BillDate < ? And Nz(FlagE,0) <> -1");
  return OpenAnalysis(db, QStringLiteral("AnlyIOAmountByMonth"), MonthPivot(keys, inner, false, true), YearBounds(year));
}

SalesYear AnlySalesByMonthInYear(core::DbTool& db, int year) {
  SalesYear out;
  using Kind = ResultTable::Kind;
  // These names serve both as table columns and as the aliases read from the query below, so the
  // two must stay alike.
  const char* const sums[] = {"SumCJPrice", "SumAmount", "SumPrice", "SumCostPrice", "SumCessP"};
  std::vector<ResultTable::Column> columns{{QStringLiteral("Month"), Kind::Integer}};
  for (const char* s : sums) columns.push_back({QString::fromLatin1(s), Kind::Decimal});
  for (const char* s : {"SumGain", "IncSumGain", "PerSumGain"}) columns.push_back({QString::fromLatin1(s), Kind::Decimal});
  out.rows = ResultTable(columns);
  // The zeros stay in place for months the query does not return, and give the gain loop a value
  // to read in all twelve rows. Row index is month minus 1.
  for (int m = 1; m <= 12; ++m) {
    const int r = out.rows.AddRow();
    out.rows.Set(r, QStringLiteral("Month"), m);
    for (int c = 1; c < out.rows.Columns(); ++c) out.rows.Set(r, columns[size_t(c)].name, Decimal().toVariant());
  }
  const QString sql = QStringLiteral(
      "Select Mo, Sum(-1*Q*Nz(CJPrice,0)) As SumCJPrice, Sum(Nz(AmountReal,0)) As SumAmount, "
      "Sum(-1*Q*Nz(CostPrice,0)) As SumCostPrice, Sum(Nz(SumCessReal,0)) As SumCessP, Sum(Nz(SumPReal,0)) As SumPrice "
      "From (Select Month(BillDate) As Mo, Amount*IOType As Q, CJPrice, CostPrice, AmountReal, SumCessReal, SumPReal "
      "From ") + SaleLineView() + QStringLiteral(" Where BillDate >= ? And BillDate < ? And Nz(FlagE,0) <> -1) T0 Group By Mo");
  const core::RecordsetPtr rs = db.OpenRecordset(sql, YearBounds(year));
  // On failure ok stays false, while the rows are still the twelve lines of zeros.
  if (!rs) {
    kAnlyLog.Error(QStringLiteral("AnlySalesByMonthInYear"), sql, db.LastError());
    out.error = QStringLiteral("统计失败：") + db.LastError();
    return out;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    const int m = int(rs->Int(QStringLiteral("Mo")));
    // The month becomes a row index, so a value outside 1 to 12 must not get through.
    if (m < 1 || m > 12) continue;
    for (const char* s : sums) out.rows.Set(m - 1, QString::fromLatin1(s), rs->Dec(QString::fromLatin1(s)).toVariant());
  }
  Decimal previous;
  // Each month is compared with the one before: gains of 200 and then 250 give an increase of 50
  // and 25 percent. January keeps the zeros set earlier.
  for (int r = 0; r < 12; ++r) {
    const Decimal gain = Decimal::FromVariant(out.rows.Get(r, QStringLiteral("SumPrice"))) -
                         Decimal::FromVariant(out.rows.Get(r, QStringLiteral("SumCostPrice")));
    out.rows.Set(r, QStringLiteral("SumGain"), gain.toVariant());
    if (r > 0) {
      out.rows.Set(r, QStringLiteral("IncSumGain"), (gain - previous).toVariant());
      // A previous gain of zero leaves the percentage at 0 instead of dividing by it.
      const Decimal percent = previous.isZero() ? Decimal() : (gain - previous) * Decimal(100) / previous;
      out.rows.Set(r, QStringLiteral("PerSumGain"), percent.toVariant());
    }
    previous = gain;
  }
  out.ok = true;
  return out;
}

}  // namespace analyses::mdlRpt
