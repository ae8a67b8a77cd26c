// Room business statistics: guest sources and room types with their month
// and period figures, occupancy over the period's days, the total row, the
// hourly-room and extra-bed rows, the template counts, and per-run results.

#include <QtTest>

#include "analyses/mdlRptHotel.h"
#include "core/db/Recordset.h"
#include "analyses/helpers/AnalysesTest.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace analyses;
using analysestest::Row;
using reportstest::DT;
using core::Decimal;

namespace {

// 9 rooms: 6 标准间 and 3 豪华间; room 1 in repair, rooms 2 to 4 free, the rest open.
int gBill = 0;

bool AddRooms(reportstest::Books& b) {
  gBill = 0;
  if (!b.insert("Hotel_Group", {{"ID", 1}, {"Name", "标准间"}}) || !b.insert("Hotel_Group", {{"ID", 2}, {"Name", "豪华间"}}))
    return false;
  for (int i = 1; i <= 9; ++i) {
    const int state = i == 1 ? 4 : i <= 4 ? 0 : 1;
    if (!b.insert("Hotel", {{"ID", i}, {"Code", QStringLiteral("80%1").arg(i)}, {"ObjID", i <= 6 ? 1 : 2}, {"State", state}}))
      return false;
  }
  return true;
}

bool AddBill(reportstest::Books& b, const QString& source, const QString& type, const char* end, const char* price,
             const QVariantMap& more = {}) {
  QVariantMap row{{"ID", ++gBill},
                  {"BillCode", QStringLiteral("BK%1").arg(gBill)},
                  {"Code", "801"},
                  {"CusSource", source},
                  {"GroupName", type},
                  {"RZState", "已经离店"},
                  {"IsHotel", 1},
                  {"BillDate", DT(end).addDays(-1)},
                  {"EndDate", DT(end)},
                  {"TotalPrice", testsupport::V(price)}};
  for (auto it = more.constBegin(); it != more.constEnd(); ++it) row.insert(it.key(), it.value());
  return b.insert("Hotel_BKKD", row);
}

Decimal Dec(const ResultTable& t, int row, const char* col) { return Decimal::FromVariant(t.Get(row, QString::fromLatin1(col))); }

}  // namespace

class TestRoomStats : public QObject {
  Q_OBJECT

 private slots:
  void roomStatistics_data() { testsupport::AddEngineRows(); }
  void roomStatistics() {
    REPORTS_OPEN(b);
    QVERIFY2(AddRooms(b), qPrintable(b.error()));
    // Month window from 2026-03-01; the period is the business day 03-10 04:30 to 03-11 04:29:59.
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-03 10:00:00", "200"));
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-10 11:00:00", "220"));
    QVERIFY(AddBill(b, "团体", "豪华间", "2026-03-10 12:00:00", "500"));
    QVERIFY(AddBill(b, "团体", "豪华间", "2026-03-11 03:00:00", "400"));
    QVERIFY(AddBill(b, "网络", "套房", "2026-03-05 09:00:00", "300"));  // a type without rooms; none in the period
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-12 09:00:00", "999"));  // after the period
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-10 08:00:00", "999", {{"RZState", "正在消费"}}));
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 1}, {"BillCode", "BK2"}, {"CLName", "钟点房"}, {"SumP", 60}, {"IsRoom", 1}}));
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 2}, {"BillCode", "BK3"}, {"CLName", "加床费"}, {"SumP", 50}}));
    QVERIFY(b.insert("Hotel_XFMX", {{"ID", 3}, {"BillCode", "BK1"}, {"CLName", "钟点房"}, {"SumP", 40}}));
    const mdlRpt::RoomStats s =
        mdlRpt::AnlyHotel(b.db(), DT("2026-03-10 04:30:00"), DT("2026-03-11 04:29:59"), {});
    QVERIFY2(s.errors.isEmpty(), qPrintable(s.errors.join('\n')));

    // Guest sources: month figures over 10 days (9 + 1 period day), the period's over 1 day.
    const ResultTable& src = s.sources;
    const int walkIn = Row(src, QStringLiteral("散客"));
    QVERIFY(walkIn >= 0);
    QCOMPARE(src.Get(walkIn, "MonFJS").toInt(), 2);
    QCOMPARE(Dec(src, walkIn, "MonSJSR"), Decimal(420));
    QCOMPARE(Dec(src, walkIn, "MonPerPrice"), Decimal(210));
    QCOMPARE(Dec(src, walkIn, "MonKFL"), Decimal(200) / Decimal(90));
    QCOMPARE(src.Get(walkIn, "DayFJS").toInt(), 1);
    QCOMPARE(Dec(src, walkIn, "DayKFL"), Decimal(100) / Decimal(9));
    const int group = Row(src, QStringLiteral("团体"));
    QCOMPARE(src.Get(group, "DayFJS").toInt(), 2);
    const int total = Row(src, QStringLiteral("合计"));
    QCOMPARE(total, src.Rows() - 1);
    QCOMPARE(src.Get(total, "MonFJS").toInt(), 5);
    QCOMPARE(Dec(src, total, "MonSJSR"), Decimal(1620));
    QCOMPARE(Dec(src, total, "MonPerPrice"), Decimal(324));
    QCOMPARE(src.Get(total, "DayFJS").toInt(), 3);
    QCOMPARE(Dec(src, total, "DayKFL"), Decimal(300) / Decimal(9));

    // Room types: the type's rooms in the label once the period has figures.
    const ResultTable& types = s.roomTypes;
    const int standard = Row(types, QStringLiteral("标准间(6)"));
    QVERIFY(standard >= 0);
    QCOMPARE(Dec(types, standard, "DayKFL"), Decimal(100) / Decimal(6));
    QCOMPARE(Dec(types, standard, "MonKFL"), Decimal(200) / Decimal(60));
    QVERIFY(Row(types, QStringLiteral("豪华间(3)")) >= 0);
    // A type without rooms divides by one room and keeps its plain name without period figures.
    const int suite = Row(types, QStringLiteral("套房"));
    QVERIFY(suite >= 0);
    QCOMPARE(Dec(types, suite, "MonKFL"), Decimal(10));
    QVERIFY(types.Get(suite, "DayFJS").isNull());
    // Total, then the hourly rooms and extra beds, which are not part of it.
    const int typeTotal = Row(types, QStringLiteral("合计"));
    QCOMPARE(types.Get(typeTotal, "MonFJS").toInt(), 5);
    const int hourly = Row(types, QStringLiteral("钟点房"));
    QVERIFY(hourly > typeTotal);
    QCOMPARE(types.Get(hourly, "MonFJS").toInt(), 2);
    QCOMPARE(types.Get(hourly, "DayFJS").toInt(), 1);
    QCOMPARE(Dec(types, hourly, "DaySJSR"), Decimal(60));
    QVERIFY(Row(types, QStringLiteral("加床费")) > typeTotal);

    // The template counts.
    QCOMPARE(s.parms.value(QStringLiteral("dxf")).toDouble(), 1.0);
    QCOMPARE(s.parms.value(QStringLiteral("ksf")).toDouble(), 3.0);
    QCOMPARE(s.parms.value(QStringLiteral("kzf")).toDouble(), 3.0);
    QCOMPARE(s.parms.value(QStringLiteral("zfjs")).toInt(), 9);
    QVERIFY(!s.parms.contains(QStringLiteral("dqgn")));
  }

  // The period's occupancy was divided by the rooms alone, whatever the
  // period's length, and the month's by the days before the begin only.
  void occupancyCountsThePeriodsDays_data() { testsupport::AddEngineRows(); }
  void occupancyCountsThePeriodsDays() {
    REPORTS_OPEN(b);
    QVERIFY(AddRooms(b));
    for (int d = 4; d <= 10; ++d)
      QVERIFY(AddBill(b, "散客", "标准间", QStringLiteral("2026-03-%1 12:00:00").arg(d, 2, 10, QChar('0')).toLatin1().constData(),
                      "100"));
    const mdlRpt::RoomStats s =
        mdlRpt::AnlyHotel(b.db(), DT("2026-03-04 00:00:00"), DT("2026-03-10 23:59:59"), {});
    const int row = Row(s.sources, QStringLiteral("散客"));
    QCOMPARE(s.sources.Get(row, "DayFJS").toInt(), 7);
    QCOMPARE(Dec(s.sources, row, "DayKFL"), Decimal(700) / Decimal(63));  // 7 rooms sold of 9 × 7
    QCOMPARE(Dec(s.sources, row, "MonKFL"), Decimal(700) / Decimal(90));  // 3 + 7 days
  }

  // Without any room the occupancy divided by zero.
  void noRoomsGiveNoOccupancy_data() { testsupport::AddEngineRows(); }
  void noRoomsGiveNoOccupancy() {
    REPORTS_OPEN(b);
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-10 12:00:00", "100"));
    const mdlRpt::RoomStats s = mdlRpt::AnlyHotel(b.db(), DT("2026-03-10 00:00:00"), DT("2026-03-10 23:59:59"), {});
    const int total = Row(s.sources, QStringLiteral("合计"));
    QCOMPARE(Dec(s.sources, total, "DayKFL"), Decimal());
    QCOMPARE(Dec(s.sources, Row(s.sources, QStringLiteral("散客")), "MonKFL"), Decimal());
    QCOMPARE(s.parms.value(QStringLiteral("zfjs")).toInt(), 0);
  }

  // Used to go wrong: on one day of bills, some with no guest source and
  // some with an empty one, the month showed two rows with an empty name,
  // while the period put only one group's figures on the first of them; and
  // the hand cards' bills were counted as rooms sold: 本期 2 rooms / 175.50
  // against 本月累计 5 rooms / 595.50, the day's whole consumption.
  void emptySourcesAreOneRowInBothPeriods_data() { testsupport::AddEngineRows(); }
  void emptySourcesAreOneRowInBothPeriods() {
    REPORTS_OPEN(b);
    QVERIFY(AddRooms(b));
    QVERIFY(AddBill(b, "", "标准间", "2026-03-10 12:00:00", "100"));
    QVERIFY(AddBill(b, "", "标准间", "2026-03-10 13:00:00", "75.5", {{"CusSource", QVariant()}}));
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-10 14:00:00", "20"));
    // Hand cards' bills.
    for (const char* end : {"2026-03-10 15:00:00", "2026-03-10 16:00:00"})
      QVERIFY(AddBill(b, "", "", end, "200", {{"CusSource", QVariant()}, {"GroupName", QVariant()}, {"IsHotel", 0}}));
    const mdlRpt::RoomStats s = mdlRpt::AnlyHotel(b.db(), DT("2026-03-10 00:00:00"), DT("2026-03-10 23:59:59"), {});
    QVERIFY2(s.errors.isEmpty(), qPrintable(s.errors.join('\n')));
    for (const ResultTable* t : {&s.sources, &s.roomTypes}) {
      // One day of bills: every row's period equals its month.
      for (int r = 0; r < t->Rows(); ++r) {
        QCOMPARE(t->Get(r, "DayFJS").toInt(), t->Get(r, "MonFJS").toInt());
        QCOMPARE(Dec(*t, r, "DaySJSR"), Dec(*t, r, "MonSJSR"));
      }
      const int total = Row(*t, QStringLiteral("合计"));
      QCOMPARE(t->Get(total, "DayFJS").toInt(), 3);
      QCOMPARE(Dec(*t, total, "DaySJSR"), Decimal::Parse(QStringLiteral("195.5")).value());
    }
    QCOMPARE(s.sources.Rows(), 3);  // "", 散客, 合计
    const int empty = Row(s.sources, QString());
    QCOMPARE(s.sources.Get(empty, "DayFJS").toInt(), 2);
    QCOMPARE(Dec(s.sources, empty, "DaySJSR"), Decimal::Parse(QStringLiteral("175.5")).value());
  }

  void emptyMonthHasOnlyTheTotal_data() { testsupport::AddEngineRows(); }
  void emptyMonthHasOnlyTheTotal() {
    REPORTS_OPEN(b);
    QVERIFY(AddRooms(b));
    const mdlRpt::RoomStats s = mdlRpt::AnlyHotel(b.db(), DT("2026-03-01 00:00:00"), DT("2026-03-01 23:59:59"), {});
    QCOMPARE(s.sources.Rows(), 1);
    QCOMPARE(s.roomTypes.Rows(), 1);
    QCOMPARE(Dec(s.sources, 0, "MonPerPrice"), Decimal());
  }

  void conditionIsBoundAndKeepsItsCase_data() { testsupport::AddEngineRows(); }
  void conditionIsBoundAndKeepsItsCase() {
    REPORTS_OPEN(b);
    QVERIFY(AddRooms(b));
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-10 12:00:00", "100", {{"CusType", "VIP"}}));
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-10 13:00:00", "100", {{"CusType", "vip"}}));
    const mdlRpt::RoomStats s = mdlRpt::AnlyHotel(b.db(), DT("2026-03-10 00:00:00"), DT("2026-03-10 23:59:59"),
                                                  {QStringLiteral(" and CusType=?"), {QStringLiteral("VIP")}});
    QCOMPARE(s.sources.Get(Row(s.sources, QStringLiteral("散客")), "DayFJS").toInt(), 1);
    // v_HotelXF has no CusType: its hourly query fails, is logged, and the run goes on.
    QCOMPARE(s.errors.size(), 2);
    QCOMPARE(Row(s.sources, QStringLiteral("合计")), 1);
  }

  void templateCounts_data() { testsupport::AddEngineRows(); }
  void templateCounts() {
    REPORTS_OPEN(b);
    QVERIFY(AddRooms(b));
    const QDateTime begin = DT("2026-03-10 00:00:00"), end = DT("2026-03-10 23:59:59");
    QVERIFY(b.insert("Hotel_Order", {{"ID", 1}, {"CusType", "团体客户"}, {"BillDate", begin.addSecs(3600)}, {"BeginDate", end.addDays(2)}}));
    QVERIFY(b.insert("Hotel_Order", {{"ID", 2}, {"CusType", "散客"}, {"BillDate", begin.addSecs(7200)}}));
    QVERIFY(b.insert("Hotel_YDGL", {{"ID", 1}, {"OrderCaption", "预定入住"}, {"BillDate", begin.addSecs(60)}, {"BeginDate", begin.addSecs(60)}}));
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-10 12:00:00", "100",
                    {{"Sex", "男"}, {"CusCount", 2}, {"CusArea", "香港"}, {"CusType", "散客"}, {"BillDate", begin.addSecs(10)},
                     {"YDLKDate", end.addDays(1)}}));
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-20 12:00:00", "100",
                    {{"Sex", "女"}, {"CusCount", 1}, {"CusArea", "国内"}, {"RZState", "正在消费"}, {"BillDate", begin.addSecs(20)},
                     {"YDLKDate", begin.addSecs(30)}}));
    const QVariantHash p = mdlRpt::RoomReportParms(b.db(), begin, end, 9);
    QCOMPARE(p.value(QStringLiteral("ttyd")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("skyd")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("ydwd")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("qxyd")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("ydrz")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("skrz")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("zzd")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("yuqld")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("ldzs")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("nanbk")).toDouble(), 2.0);
    QCOMPARE(p.value(QStringLiteral("nvbk")).toDouble(), 1.0);
    QCOMPARE(p.value(QStringLiteral("twobk")).toDouble(), 2.0);
    QCOMPARE(p.value(QStringLiteral("dqxg")).toDouble(), 2.0);
    QCOMPARE(p.value(QStringLiteral("dqgn")).toDouble(), 1.0);
    QVERIFY(!p.contains(QStringLiteral("dqrb")));
    QCOMPARE(p.size(), 21 + 2);
  }

  // Every desk refilled one shared work table, so two runs overwrote each other.
  void twoConnectionsGetTheirOwnRows() {
    reportstest::Books b;
    QVERIFY(b.open(0));
    QVERIFY(AddRooms(b));
    QVERIFY(AddBill(b, "散客", "标准间", "2026-03-09 12:00:00", "100"));
    QVERIFY(AddBill(b, "团体", "标准间", "2026-03-10 12:00:00", "300"));
    core::DbTool second;
    second.SetDbType(0);
    second.SetFileName(b.db().FileName());
    QVERIFY(second.Open());
    const mdlRpt::RoomStats a = mdlRpt::AnlyHotel(b.db(), DT("2026-03-09 00:00:00"), DT("2026-03-09 23:59:59"), {});
    const mdlRpt::RoomStats c = mdlRpt::AnlyHotel(second, DT("2026-03-10 00:00:00"), DT("2026-03-10 23:59:59"), {});
    QCOMPARE(a.sources.Get(Row(a.sources, QStringLiteral("散客")), "DayFJS").toInt(), 1);
    QVERIFY(a.sources.Get(Row(a.sources, QStringLiteral("团体")), "DayFJS").isNull() || Row(a.sources, QStringLiteral("团体")) < 0);
    QCOMPARE(c.sources.Get(Row(c.sources, QStringLiteral("团体")), "DayFJS").toInt(), 1);
    QCOMPARE(c.sources.Get(Row(c.sources, QStringLiteral("散客")), "DayFJS").toInt(), 0);
    // The first run's rows are still its own after the second ran.
    QCOMPARE(a.sources.Get(Row(a.sources, QStringLiteral("散客")), "DayFJS").toInt(), 1);
    const auto rs = a.sources.ToRecordset();
    QCOMPARE(rs->RecordCount(), a.sources.Rows());
    QCOMPARE(rs->FieldAdoType(rs->FieldIndex(QStringLiteral("MonSJSR"))), 131);
  }
};

TV_TEST_GUILESS_MAIN(TestRoomStats)
#include "tst_roomstats.moc"
