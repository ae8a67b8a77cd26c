/*
 * Gathers room statistics in two tables and a hash of template parameters. AnlyHotel reads the
 * room counts first, as the occupancy figures divide by them, then lets Run fill the tables from
 * pairs of grouped queries: the month's groups create the rows, the period's groups are put on
 * them by name. Totals are taken from the rows present at that moment, so the order of the fill
 * and total calls decides what they include. A failed query in Run is logged and added to the
 * result's errors, and the rest still runs.
 */
#include "analyses/mdlRptHotel.h"

#include <functional>

#include <QHash>

#include "analyses/AnlyCommon.h"
#include "core/db/Recordset.h"
#include "params/SettleWords.h"

namespace analyses::mdlRpt {

using core::Decimal;
using Kind = ResultTable::Kind;

namespace {

const QString kProc = QStringLiteral("AnlyHotel");
const QString kDeparted = QStringLiteral("已经离店");

// Both tables share this layout. Run sets cells by these names, and grouped forms its aliases from
// Mon or Day plus FJS, SJSR and PerPrice, so a renamed column must change in all three places.
ResultTable StatsTable() {
  return ResultTable({{QStringLiteral("Name"), Kind::Text},        {QStringLiteral("MonFJS"), Kind::Integer},
                      {QStringLiteral("MonSJSR"), Kind::Decimal},  {QStringLiteral("MonPerPrice"), Kind::Decimal},
                      {QStringLiteral("MonKFL"), Kind::Decimal},   {QStringLiteral("DayFJS"), Kind::Integer},
                      {QStringLiteral("DaySJSR"), Kind::Decimal},  {QStringLiteral("DayPerPrice"), Kind::Decimal},
                      {QStringLiteral("DayKFL"), Kind::Decimal}});
}

// count × 100 ÷ (rooms × days); 0 without rooms.
Decimal Occupancy(qint64 count, int rooms, int days) {
  if (rooms <= 0 || days <= 0) return {};
  // For example, 45 bills in 10 rooms over 30 days give 4500 ÷ 300 = 15. The products are taken in
  // 64 bits, so they do not overflow an int.
  return Decimal(qint64(count) * 100) / Decimal(qint64(rooms) * days);
}

// A span of departure times with both bounds included. The days are given by the caller, not
// derived from the bounds, and serve only as the occupancy's divisor.
struct Window {
  QDateTime from, to;
  int days;
};

// Runs the grouped queries of one analysis under one condition. It keeps references to the
// condition and the result, so both must outlive it. The condition is added to each grouped query,
// so its columns must exist in Hotel_BKKD and in v_HotelXF alike.
class Run {
 public:
  Run(core::DbTool& db, const fields::SqlCondition& cond, RoomStats& out) : db_(db), cond_(cond), out_(out) {}

  bool open(const QString& sql, const QVariantList& params, core::RecordsetPtr& rs) {
    rs = db_.OpenRecordset(sql, params);
    if (rs) return true;
    out_.errors << db_.LastError();
    kAnlyLog.Error(kProc, QString(), db_.LastError());
    return false;
  }

  // One grouped query of departed bills (or lines) over a window.
  core::RecordsetPtr grouped(const QString& source, const QString& column, const QString& prefix, const QString& sum,
                             const Window& w, const QString& extra, const QVariantList& extraParams) {
    // A missing value and an empty one are one group: both are shown as an
    // empty name, and the period's figures are put on the month's row of
    // that name, so two groups split the period from its month.
    const QString group = QStringLiteral("Coalesce(") + column + QStringLiteral(", '')");
    // The source, column and sum become part of the SQL text as they stand, so AnlyHotel passes
    // literals for them. With the prefix Mon the figures come out as MonFJS, MonSJSR and
    // MonPerPrice.
    const QString sql = QStringLiteral("Select ") + group + QStringLiteral(" As GroupValue, Count(*) As ") + prefix +
                        QStringLiteral("FJS, Sum(") + sum + QStringLiteral(") As ") + prefix + QStringLiteral("SJSR, Avg(") +
                        sum + QStringLiteral(") As ") + prefix + QStringLiteral("PerPrice From ") + source +
                        QStringLiteral(" Where RZState=? And EndDate>=? And EndDate<=?") + AndCondition(cond_) + extra +
                        QStringLiteral(" Group By ") + group;
    // The order follows the placeholders in the text: state, from, to, the condition, then the
    // extra clause.
    QVariantList params{kDeparted, w.from, w.to};
    params << cond_.params << extraParams;
    core::RecordsetPtr rs;
    open(sql, params, rs);
    return rs;
  }

  // Month rows appended, then the period's figures put on them.
  void fill(ResultTable& t, const QString& source, const QString& column, const QString& sum, const Window& month,
            const Window& period, const std::function<int(const QString&)>& roomsOf, bool labelWithRooms,
            const QString& extra = {}, const QVariantList& extraParams = {}) {
    if (auto rs = grouped(source, column, QStringLiteral("Mon"), sum, month, extra, extraParams))
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Text(QStringLiteral("GroupValue"));
        const int r = t.AddRow();
        const qint64 count = rs->Int(QStringLiteral("MonFJS"));
        t.Set(r, QStringLiteral("Name"), name);
        t.Set(r, QStringLiteral("MonFJS"), count);
        t.Set(r, QStringLiteral("MonSJSR"), rs->Dec(QStringLiteral("MonSJSR")).toVariant());
        t.Set(r, QStringLiteral("MonPerPrice"), rs->Dec(QStringLiteral("MonPerPrice")).toVariant());
        t.Set(r, QStringLiteral("MonKFL"), Occupancy(count, roomsOf(name), month.days).toVariant());
      }
    // A group with departures earlier in the month but none in the period is not met here, so its
    // Day cells stay null.
    if (auto rs = grouped(source, column, QStringLiteral("Day"), sum, period, extra, extraParams))
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString name = rs->Text(QStringLiteral("GroupValue"));
        const int r = t.FindRow(QStringLiteral("Name"), name);
        // The month window holds the whole period, so a group normally has its row; it is missing
        // when the month's query failed or the data changed between the two queries.
        if (r < 0) continue;
        const qint64 count = rs->Int(QStringLiteral("DayFJS"));
        const int rooms = roomsOf(name);
        t.Set(r, QStringLiteral("DayFJS"), count);
        t.Set(r, QStringLiteral("DaySJSR"), rs->Dec(QStringLiteral("DaySJSR")).toVariant());
        t.Set(r, QStringLiteral("DayPerPrice"), rs->Dec(QStringLiteral("DayPerPrice")).toVariant());
        t.Set(r, QStringLiteral("DayKFL"), Occupancy(count, rooms, period.days).toVariant());
        // Relabelled only after the lookup, which needs the plain name. With 12 rooms a type X
        // becomes X(12); a type without departures in the period keeps its plain name.
        if (labelWithRooms) t.Set(r, QStringLiteral("Name"), name + '(' + QString::number(rooms) + ')');
      }
  }

  // The row "合计" over the rows so far.
  static void total(ResultTable& t, int roomCount, const Window& month, const Window& period) {
    // Null counts of rows without period figures read as 0 here.
    qint64 monCount = 0, dayCount = 0;
    Decimal monSum, daySum;
    for (int r = 0; r < t.Rows(); ++r) {
      monCount += t.Get(r, QStringLiteral("MonFJS")).toLongLong();
      dayCount += t.Get(r, QStringLiteral("DayFJS")).toLongLong();
      monSum += Decimal::FromVariant(t.Get(r, QStringLiteral("MonSJSR")));
      daySum += Decimal::FromVariant(t.Get(r, QStringLiteral("DaySJSR")));
    }
    const int r = t.AddRow();
    t.Set(r, QStringLiteral("Name"), QStringLiteral("合计"));
    t.Set(r, QStringLiteral("MonSJSR"), monSum.toVariant());
    t.Set(r, QStringLiteral("MonFJS"), monCount);
    // The average is the sum by the count, not the mean of the rows' averages: 2 bills for 300 and
    // 1 bill for 300 give 600 ÷ 3 = 200, where the mean of 150 and 300 would be 225. Without bills
    // it divides by 1 instead of 0.
    t.Set(r, QStringLiteral("MonPerPrice"), (monSum / Decimal(monCount ? monCount : 1)).toVariant());
    t.Set(r, QStringLiteral("MonKFL"), Occupancy(monCount, roomCount, month.days).toVariant());
    t.Set(r, QStringLiteral("DaySJSR"), daySum.toVariant());
    t.Set(r, QStringLiteral("DayFJS"), dayCount);
    t.Set(r, QStringLiteral("DayPerPrice"), (daySum / Decimal(dayCount ? dayCount : 1)).toVariant());
    t.Set(r, QStringLiteral("DayKFL"), Occupancy(dayCount, roomCount, period.days).toVariant());
  }

 private:
  core::DbTool& db_;
  const fields::SqlCondition& cond_;
  RoomStats& out_;
};

}  // namespace

RoomStats AnlyHotel(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const fields::SqlCondition& cond) {
  RoomStats out{StatsTable(), StatsTable(), {}, {}};
  Run run(db, cond, out);

  QHash<QString, int> typeRooms;
  core::RecordsetPtr rs;
  // If this query fails, the map stays empty and roomsOfType falls back to one room for each type.
  if (run.open(QStringLiteral("Select GroupName, Count(*) As Rooms From v_Hotel Group By GroupName"), {}, rs))
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      typeRooms.insert(rs->Text(QStringLiteral("GroupName")), int(rs->Int(QStringLiteral("Rooms"))));
  const int roomCount = int(ScalarDecimal(db, QStringLiteral("Select Count(*) From Hotel"), {}, kProc).toInt64());

  // The month window runs from the 1st of the begin's month to the period's
  // end; its days are the days before the begin plus the period's days.
  const int periodDays = PeriodDays(begin, end);
  const Window period{begin, end, periodDays};
  // For a begin on the 10th and a period of 5 days the month counts 9 + 5 = 14 days; a begin on
  // the 1st gives both windows the same number of days.
  const Window month{QDateTime(QDate(begin.date().year(), begin.date().month(), 1), QTime(0, 0)), end,
                     begin.date().day() - 1 + periodDays};

  const auto allRooms = [roomCount](const QString&) { return roomCount; };
  // At least 1, so a type that v_Hotel does not list is reckoned as one room: 3 bills in 10 days
  // show 30, and its label ends in (1).
  const auto roomsOfType = [&typeRooms](const QString& type) {
    const int n = typeRooms.value(type, 0);
    return n > 0 ? n : 1;
  };
  // Guest rooms only: the hand cards' bills share the table, and counted as
  // rooms sold they made the day's whole consumption the rooms' income.
  const QString roomBills = QStringLiteral(" And IsHotel=1");
  // By guest source each row divides by all rooms, so apart from rounding the rows' occupancies
  // add up to the total's.
  run.fill(out.sources, QStringLiteral("Hotel_BKKD"), QStringLiteral("CusSource"), QStringLiteral("TotalPrice"), month,
           period, allRooms, false, roomBills);
  Run::total(out.sources, roomCount, month, period);
  run.fill(out.roomTypes, QStringLiteral("Hotel_BKKD"), QStringLiteral("GroupName"), QStringLiteral("TotalPrice"), month,
           period, roomsOfType, true, roomBills);
  Run::total(out.roomTypes, roomCount, month, period);
  // Filled after the total, so hourly rooms and extra beds stand below it and are not counted in
  // it. The rows of this source are consumption lines, so the count is of lines, not of bills.
  run.fill(out.roomTypes, QStringLiteral("v_HotelXF"), QStringLiteral("CLName"), QStringLiteral("SumP"), month, period,
           allRooms, false, QStringLiteral(" And (CLName=? Or CLName=?)"),
           {QStringLiteral("钟点房"), QStringLiteral("加床费")});

  out.parms = RoomReportParms(db, begin, end, roomCount);
  return out;
}

QVariantHash RoomReportParms(core::DbTool& db, const QDateTime& begin, const QDateTime& end, int roomCount) {
  QVariantHash p;
  // Runs one query for a single number and stores it under the key in lower case, so the names
  // below can stay in capitals.
  auto count = [&](const char* key, const QString& sql, const QVariantList& params) {
    p.insert(QString::fromLatin1(key).toLower(), ScalarDecimal(db, sql, params, kProc).toDouble());
  };
  const QString rooms = QStringLiteral("Select Count(*) As SumCount From Hotel Where State=?");
  const QString orders = QStringLiteral("Select Count(*) As SumCount From Hotel_Order ");
  const QString bookings = QStringLiteral("Select Count(*) As SumCount From Hotel_YDGL ");
  const QString bills = QStringLiteral("Select Count(*) As SumCount From Hotel_BKKD ");
  // Adds up guests instead of bills: two bills of three guests give THREEBK 6.
  const QString guests = QStringLiteral("Select Sum(CusCount) As SumCount From Hotel_BKKD ");
  const QString inHouse = params::Word(params::StayWord::Staying), departed = params::Word(params::StayWord::Left);
  count("DXF", rooms, {4});
  count("KSF", rooms, {0});
  count("KZF", rooms, {0});
  // Goes in without the lambda, so the key is written in lower case here.
  p.insert(QStringLiteral("zfjs"), roomCount);
  count("TTYD", orders + QStringLiteral("Where CusType=? And BillDate>=? And BillDate<=?"),
        {QStringLiteral("团体客户"), begin, end});
  count("SKYD", orders + QStringLiteral("Where CusType=? And BillDate>=? And BillDate<=?"), {QStringLiteral("散客"), begin, end});
  count("YDWD", orders + QStringLiteral("Where BeginDate>=?"), {end});
  count("QXYD", bookings + QStringLiteral("Where BeginDate>=? And BeginDate<=?"), {begin, end});
  count("YDRZ", bookings + QStringLiteral("Where OrderCaption=? And BillDate>=? And BillDate<=?"),
        {QStringLiteral("预定入住"), begin, end});
  count("SKRZ", bills + QStringLiteral("Where IsHotel=1 And CusType=?"), {QStringLiteral("散客")});
  count("LZRS", bills + QStringLiteral("Where IsHotel=1 And YDLKDate>=?"), {end});
  count("ZZD", bills + QStringLiteral("Where RZState=? And IsHotel=1"), {inHouse});
  count("YUQLD", bills + QStringLiteral("Where RZState=? And IsHotel=1 And YDLKDate>=? And YDLKDate<=?"),
        {inHouse, begin, end});
  count("TQLD", bills + QStringLiteral("Where RZState=? And IsHotel=1 And YDLKDate>=?"), {departed, end});
  count("YANQLD", bills + QStringLiteral("Where RZState=? And IsHotel=1 And YDLKDate<=?"), {inHouse, begin});
  count("LDZS", bills + QStringLiteral("Where RZState=? And IsHotel=1 And EndDate>=? And EndDate<=?"),
        {departed, begin, end});
  count("NANBK", guests + QStringLiteral("Where Sex=? And IsHotel=1 And BillDate>=? And BillDate<=?"),
        {QStringLiteral("男"), begin, end});
  count("NVBK", guests + QStringLiteral("Where Sex=? And IsHotel=1 And BillDate>=? And BillDate<=?"),
        {QStringLiteral("女"), begin, end});
  count("ONEBK", guests + QStringLiteral("Where CusCount=1 And IsHotel=1 And BillDate>=? And BillDate<=?"), {begin, end});
  count("TWOBK", guests + QStringLiteral("Where CusCount=2 And IsHotel=1 And BillDate>=? And BillDate<=?"), {begin, end});
  count("THREEBK", guests + QStringLiteral("Where CusCount=3 And IsHotel=1 And BillDate>=? And BillDate<=?"),
        {begin, end});

  // Maps the stored area text to its parameter key. These keys also go straight into the hash, so
  // they must be in lower case already.
  static const QHash<QString, QString> areas{
      {QStringLiteral("国内"), QStringLiteral("dqgn")}, {QStringLiteral("香港"), QStringLiteral("dqxg")},
      {QStringLiteral("澳门"), QStringLiteral("dqam")}, {QStringLiteral("台湾"), QStringLiteral("dqtw")},
      {QStringLiteral("日本"), QStringLiteral("dqrb")}, {QStringLiteral("欧美"), QStringLiteral("dqom")},
      {QStringLiteral("其他"), QStringLiteral("dqtz")}};
  // One grouped query serves all the areas. Unlike the counts above, an area without bills in the
  // period gets no key at all.
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select CusArea, Sum(CusCount) As SumCount From Hotel_BKKD Where IsHotel=1 And BillDate>=? And "
                     "BillDate<=? Group By CusArea"),
      {begin, end});
  if (!rs) kAnlyLog.Error(kProc, QString(), db.LastError());
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    const auto key = areas.constFind(rs->Text(QStringLiteral("CusArea")));
    // An area text outside the map is left out, not added to dqtz.
    if (key != areas.constEnd()) p.insert(key.value(), rs->Dec(QStringLiteral("SumCount")).toDouble());
  }
  return p;
}

}  // namespace analyses::mdlRpt
