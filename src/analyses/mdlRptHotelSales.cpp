/*
 * Reports the front desk's money in three ways, from consumption lines and payments. The ranking
 * and the yearly comparison are copied into a ResultTable, because they add figures the queries do
 * not give, such as differences, a total row, occupancy and averages; the income detail goes back
 * as the recordset itself. Query failures are logged and reach the caller as text, in Ranking's
 * error or through an error pointer that may be null.
 */
#include "analyses/mdlRptHotelSales.h"

#include "analyses/AnlyCommon.h"
#include "core/db/Recordset.h"

namespace analyses::mdlRpt {

using core::Decimal;
using Kind = ResultTable::Kind;

namespace {

ResultTable RankTable() {
  return ResultTable({{QStringLiteral("Name"), Kind::Text},
                      {QStringLiteral("SumCount"), Kind::Integer},
                      {QStringLiteral("SumJZ"), Kind::Decimal},
                      {QStringLiteral("SumYHMoney"), Kind::Decimal},
                      {QStringLiteral("SumPrice"), Kind::Decimal}});
}

// Groups of a query into the table; an empty sum counts 0.
void AddGroups(ResultTable& t, core::Recordset& rs) {
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    const int r = t.AddRow();
    const Decimal jz = rs.Dec(QStringLiteral("SumJZ")), price = rs.Dec(QStringLiteral("SumPrice"));
    t.Set(r, QStringLiteral("Name"), rs.Text(QStringLiteral("Name")));
    t.Set(r, QStringLiteral("SumCount"), rs.Int(QStringLiteral("SumCount")));
    t.Set(r, QStringLiteral("SumJZ"), jz.toVariant());
    t.Set(r, QStringLiteral("SumPrice"), price.toVariant());
    // Worked out here, not in the SQL: 500 in SumJZ and 450 in SumPrice leave 50.
    t.Set(r, QStringLiteral("SumYHMoney"), (jz - price).toVariant());
  }
}

// Takes a complete clause, including the words Order By, and puts one space before it so that it
// can follow the Group By text. It enters the SQL as it stands; a blank one gives no ordering.
QString Ordering(const QString& orderBy) {
  const QString o = orderBy.trimmed();
  if (o.isEmpty()) return {};
  return QStringLiteral(" ") + o;
}

}  // namespace

Ranking AnlyHotelPHB(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const fields::SqlCondition& cond,
                     const QString& orderBy) {
  Ranking r{false, RankTable(), RankTable(), {}};
  const QString proc = QStringLiteral("AnlyHotelPHB");
  if (!begin.isValid() || !end.isValid()) {
    r.error = QStringLiteral("起始日期不是有效的日期");
    kAnlyLog.Error(proc, QString(), r.error);
    return r;
  }
  // The same condition goes into both queries, so its columns must exist in v_HotelXF and in
  // Hotel_SFB.
  const QString and_ = AndCondition(cond);
  QVariantList params{QStringLiteral("已经离店"), begin, end};
  params << cond.params;
  auto items = db.OpenRecordset(
      QStringLiteral("Select CLName As Name, Count(*) As SumCount, Sum(Amount*OriginPrice) As SumJZ, Sum(SumP) As "
                     "SumPrice From v_HotelXF Where RZState=? And EndDate>=? And EndDate<=?") +
          and_ + QStringLiteral(" Group By CLName") + Ordering(orderBy),
      params);
  if (!items) {
    r.error = db.LastError();
    kAnlyLog.Error(proc, QString(), r.error);
    return r;
  }
  AddGroups(r.items, *items);
  params = {QStringLiteral("退单"), begin, end};
  params << cond.params;
  auto modes = db.OpenRecordset(
      QStringLiteral("Select SKMode As Name, Count(*) As SumCount, Sum(TotalSumHK) As SumJZ, Sum(TotalPrice) As SumPrice "
                     "From Hotel_SFB Where JSState<>? And BillDate>=? And BillDate<=?") +
          and_ + QStringLiteral(" Group By SKMode") + Ordering(orderBy),
      params);
  // By now items is filled, yet ok stays false, so a caller has to look at ok before using either
  // table.
  if (!modes) {
    r.error = db.LastError();
    kAnlyLog.Error(proc, QString(), r.error);
    return r;
  }
  AddGroups(r.modes, *modes);
  qint64 count = 0;
  Decimal jz, yh, price;
  for (int i = 0; i < r.modes.Rows(); ++i) {
    count += r.modes.Get(i, QStringLiteral("SumCount")).toLongLong();
    jz += Decimal::FromVariant(r.modes.Get(i, QStringLiteral("SumJZ")));
    yh += Decimal::FromVariant(r.modes.Get(i, QStringLiteral("SumYHMoney")));
    price += Decimal::FromVariant(r.modes.Get(i, QStringLiteral("SumPrice")));
  }
  // The row joins after the summing loop and after the database's sort, so it neither counts
  // itself nor moves from the end.
  const int t = r.modes.AddRow();
  r.modes.Set(t, QStringLiteral("Name"), QStringLiteral("合计"));
  r.modes.Set(t, QStringLiteral("SumCount"), count);
  r.modes.Set(t, QStringLiteral("SumJZ"), jz.toVariant());
  r.modes.Set(t, QStringLiteral("SumYHMoney"), yh.toVariant());
  r.modes.Set(t, QStringLiteral("SumPrice"), price.toVariant());
  r.ok = true;
  return r;
}

CheckoutRule CheckoutRuleOf(const QString& checkoutTime, const QString& graceMinutes) {
  CheckoutRule r;
  const QString t = checkoutTime.trimmed();
  // The first format that reads wins: 11:00 matches H:mm, 11:00:30 only H:mm:ss.
  for (const char* format : {"H:mm", "H:mm:ss"}) {
    r.checkout = QTime::fromString(t, QLatin1String(format));
    if (r.checkout.isValid()) break;
  }
  bool ok = false;
  const int grace = graceMinutes.trimmed().toInt(&ok);
  r.graceMinutes = ok ? grace : 0;
  return r;
}

// Joins three selects with the same columns: stays begun in the period, stays begun by its start
// and not ended before the boundary, and goods consumed in the period. With a checkout of 11:00
// and 15 minutes of grace the boundary is 11:15 on the begin day: a stay that ended at 11:10 does
// not continue, one that ended at 11:20 or has no end does. Returns null when the query fails.
core::RecordsetPtr AnlyHotelIncomeDetail(core::DbTool& db, const QDateTime& begin, const QDateTime& end,
                                         const CheckoutRule& rule, const QString& orderBy, const QString& subtotalColumn,
                                         QString* error) {
  // The checkout boundary on the begin day: a stay that ended before it is not continuing.
  const QDateTime boundary = QDateTime(begin.date(), rule.checkout.isValid() ? rule.checkout : QTime(12, 0))
                                 .addSecs(qint64(rule.graceMinutes) * 60);
  // IsRoom is fixed within each part, the other grouping columns are selected, and MemoF differs
  // between the parts, so UNION finds no equal rows to drop.
  const QString groupBy = QStringLiteral(" Group By BillCode, BillDate, EndDate, Code, IsRoom, Customer");
  QString sql =
      QStringLiteral("Select Code, BillCode, BillDate, EndDate, Customer, '房费' As CLName, 1 As KFAmount, 0 As SumAmount, "
                     "Sum(SumP) As SumPrice, '新开房' As MemoF From v_HotelXF Where IsRoom=1 And BillDate>=? And "
                     "BillDate<=?") +
      groupBy +
      QStringLiteral(" UNION Select Code, BillCode, BillDate, EndDate, Customer, '房费' As CLName, 1 As KFAmount, 0 As "
                     "SumAmount, Sum(SumP) As SumPrice, '续住房' As MemoF From v_HotelXF Where IsRoom=1 And BillDate<=? "
                     "And (EndDate>=? Or EndDate Is Null)") +
      groupBy +
      QStringLiteral(" UNION Select Code, BillCode, BillDate, EndDate, Customer, '商品消费' As CLName, 0 As KFAmount, "
                     "Sum(Amount) As SumAmount, Sum(SumP) As SumPrice, '商品消费' As MemoF From v_HotelXF Where IsRoom=0 "
                     "And XFDate>=? And XFDate<=?") +
      groupBy;
  // Stands after the last part and so sorts the whole union. The subtotal column becomes part of
  // the text, so it is used only if it is a valid identifier; otherwise no order is set.
  if (!orderBy.trimmed().isEmpty()) sql += Ordering(orderBy);
  else if (core::DbTool::IsValidIdentifier(subtotalColumn)) sql += QStringLiteral(" Order By ") + subtotalColumn;
  // Two values for each part, in the order of the text: begin and end, begin and boundary, begin
  // and end.
  auto rs = db.OpenRecordset(sql, {begin, end, begin, boundary, begin, end});
  if (!rs) {
    if (error) *error = db.LastError();
    kAnlyLog.Error(QStringLiteral("AnlyHotelIncomeDetail"), QString(), db.LastError());
  }
  return rs;
}

ResultTable AnlyHotelYear(core::DbTool& db, const QDate& today, QString* error) {
  ResultTable t({{QStringLiteral("MonthEx"), Kind::Integer},     {QStringLiteral("SumFJS"), Kind::Integer},
                 {QStringLiteral("SumKFL"), Kind::Decimal},      {QStringLiteral("SumFJFY"), Kind::Decimal},
                 {QStringLiteral("PerPrice"), Kind::Decimal},    {QStringLiteral("SumPrice"), Kind::Decimal},
                 {QStringLiteral("SumFJSPre"), Kind::Integer},   {QStringLiteral("SumKFLPre"), Kind::Decimal},
                 {QStringLiteral("SumFJFYPre"), Kind::Decimal},  {QStringLiteral("PerPricePre"), Kind::Decimal},
                 {QStringLiteral("SumPricePre"), Kind::Decimal}});
  const QString proc = QStringLiteral("AnlyHotelYear");
  const int rooms = int(ScalarDecimal(db, QStringLiteral("Select Count(*) From Hotel"), {}, proc).toInt64());
  // The year is read once, so a run across New Year's midnight compares one pair of years.
  const int year = today.year();
  // The twelve rows exist before the years are read, so month m is at index m - 1 for both years,
  // even if a query fails.
  for (int m = 1; m <= 12; ++m) {
    const int r = t.AddRow();
    t.Set(r, QStringLiteral("MonthEx"), m);
  }
  // One pass over each year's lines: room and total figures grouped by month.
  for (const int y : {year, year - 1}) {
    const QString suffix = y == year ? QString() : QStringLiteral("Pre");
    // The upper bound is the next 1 January and is excluded, so the whole of 31 December counts,
    // whatever the time.
    auto rs = db.OpenRecordset(
        QStringLiteral("Select Month(XFDate) As M, Sum(iif(IsRoom=1, SumP, 0)) As SumFJFY, Sum(iif(IsRoom=1, Amount, 0)) "
                       "As SumAmount, Sum(iif(IsRoom=1, 1, 0)) As SumFJS, Sum(SumP) As SumPrice From Hotel_XFMX Where "
                       "XFDate>=? And XFDate<? Group By Month(XFDate)"),
        {QDateTime(QDate(y, 1, 1), QTime(0, 0)), QDateTime(QDate(y + 1, 1, 1), QTime(0, 0))});
    if (!rs) {
      if (error) *error = db.LastError();
      kAnlyLog.Error(proc, QString(), db.LastError());
      continue;
    }
    // Zeros go in only after the query has succeeded, so a month without sales shows 0, while a
    // year that could not be read stays null.
    for (int m = 1; m <= 12; ++m) {
      t.Set(m - 1, QStringLiteral("SumFJS") + suffix, 0);
      for (const char* c : {"SumKFL", "SumFJFY", "PerPrice", "SumPrice"})
        t.Set(m - 1, QString::fromLatin1(c) + suffix, Decimal().toVariant());
    }
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      const int m = int(rs->Int(QStringLiteral("M")));
      if (m < 1 || m > 12) continue;
      const qint64 sold = rs->Dec(QStringLiteral("SumFJS")).toInt64();
      const Decimal revenue = rs->Dec(QStringLiteral("SumFJFY"));
      const Decimal amount = rs->Dec(QStringLiteral("SumAmount"));
      const int days = QDate(y, m, 1).daysInMonth();
      t.Set(m - 1, QStringLiteral("SumFJS") + suffix, sold);
      // Not multiplied by 100 as in AnlyHotel: 150 sold in 10 rooms over 30 days give 0.5.
      t.Set(m - 1, QStringLiteral("SumKFL") + suffix,
            (rooms > 0 ? Decimal(sold) / Decimal(qint64(rooms) * days) : Decimal()).toVariant());
      t.Set(m - 1, QStringLiteral("SumFJFY") + suffix, revenue.toVariant());
      // Divides by the summed Amount, not by the number of lines: 6000 over 40 gives 150. An
      // amount of 0 or less is replaced by 1, which leaves the revenue itself.
      t.Set(m - 1, QStringLiteral("PerPrice") + suffix, (revenue / (amount > Decimal() ? amount : Decimal(1))).toVariant());
      t.Set(m - 1, QStringLiteral("SumPrice") + suffix, rs->Dec(QStringLiteral("SumPrice")).toVariant());
    }
  }
  return t;
}

}  // namespace analyses::mdlRpt
