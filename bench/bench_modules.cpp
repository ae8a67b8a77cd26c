// The equipment and payroll modules on a loaded account set.
// Payroll: 5,000 staff in one set, 40 amount columns (20 shipped, 20 added);
// a new period with the default period's amounts against one plain
// Insert ... Select of the same rows, and the completion of a period that
// lacks a tenth of its staff.
// Equipment: 2,000 assets with a year of movements (2 a month), repairs
// (1 a month) and daily running records; one recounted figure with its
// roll-ups (intact days, which also derives two more) against one plain
// read of the repair rows, and the month batch against one plain
// Insert ... Select of the month rows.
// Usage: bench_modules [sqlite|pg]

#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "BenchBooks.h"
#include "BenchMedian.h"
#include "BenchRatio.h"
#include "core/db/Recordset.h"
#include "modules/EquipStats.h"
#include "modules/Payroll.h"

namespace {

// Fills payroll and equipment tables in the same books, then times module calls beside plain
// statements on the same data and hands both medians to ReportRatio. The order matters: the
// payroll completion works on the newest period that the timed AddPeriod runs have made. Failed or
// short module results are reported on stderr but do not stop the run, whereas a failed fill does.
// Raw inserts are rolled back, so they leave nothing behind for later measurements.
constexpr int kRuns = 5;
constexpr int kStaff = 5000;
constexpr int kAssets = 2000;

bool FillPayroll(core::DbTool& db) {
  if (!db.BeginTrans()) return false;
  // The added columns X1 to X20 must exist before the detail rows below name them.
  for (int i = 1; i <= 20; ++i)
    if (!db.Execute(QStringLiteral("Alter Table GZ_GZDetail Add Column X%1 MONEY").arg(i))) return false;
  // The default period gets ID 1 in set 1; the detail rows below carry that 1 as their ObjID.
  if (!db.Execute(QStringLiteral("Insert Into GZ_ZTB (ID, Name, OrderNo) Values (1, '月薪', 1)")) ||
      !db.Execute(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, Name, GZYear, GZMonth, IsDft) Values (1, 1, '缺省', 2000, 1, 1)")))
    return false;
  QString amounts = QStringLiteral("JBGZ, GWGZ, JXGZ, JJ, BT, JBF, KQKK, SBKK, GJJ, GRSDS, SJ, Sum, CurMonTxDays, "
                                   "CurMonQJDays, CQDays, CurMonJBDays, DayGZ, YFGZ, WorkYears, QQDays");
  for (int i = 1; i <= 20; ++i) amounts += QStringLiteral(", X%1").arg(i);
  // The count comes from the commas: 20 shipped names and 20 added ones have 39 commas, so 40
  // columns. Placeholders and values are both built from this count and stay in step when a name
  // is added to the list.
  const int columns = int(amounts.count(QLatin1Char(','))) + 1;
  QStringList marks;
  for (int i = 0; i < columns; ++i) marks << QStringLiteral("?");
  for (int e = 1; e <= kStaff; ++e) {
    // The order must follow the Insert below: ID, period, employee, department, then the amounts.
    // The amounts run from 100 to 139 and are the same for all staff.
    QVariantList values{e, 1, e, QStringLiteral("部门%1").arg(e % 12)};
    for (int i = 0; i < columns; ++i) values << 100 + i;
    if (!db.Execute(QStringLiteral("Insert Into RS_Employee (ID, Code, Name, NewDepartMent) Values (?, ?, ?, ?)"),
                    {e, QStringLiteral("E%1").arg(e), QStringLiteral("员工%1").arg(e), QStringLiteral("部门%1").arg(e % 12)}) ||
        !db.Execute(QStringLiteral("Insert Into GZ_ZTRYB (ID, ZTID, EmpID) Values (?, 1, ?)"), {e, e}) ||
        !db.Execute(QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, EmpID, GZDepartMent, %1) Values (?, ?, ?, ?, %2)")
                        .arg(amounts, marks.join(QStringLiteral(", "))),
                    values))
      return false;
  }
  return db.CommitTrans();
}

bool FillEquipment(core::DbTool& db) {
  if (!db.BeginTrans()) return false;
  // These counters run on across the assets, which keeps the IDs unique in each table: 48,000
  // movements and 24,000 repairs in the end.
  qint64 io = 0, wx = 0, yx = 0;
  for (int a = 1; a <= kAssets; ++a) {
    if (!db.Execute(QStringLiteral("Insert Into EquipMent (ID, Code, Name) Values (?, ?, ?)"),
                    {a, QStringLiteral("A%1").arg(a), QStringLiteral("设备%1").arg(a)}))
      return false;
    for (int m = 1; m <= 12; ++m) {
      // An asset goes out on the 5th and comes back on the 20th; its repair runs from the 10th at
      // 08:00 to the 12th at 17:00, within that absence. The dates exist in any month, February
      // included.
      const QDate first(2026, m, 1);
      if (!db.Execute(QStringLiteral("Insert Into Equip_IOD (ID, ObjID, BillDate, ZCIOType) Values (?, ?, ?, '出库')"),
                      {++io, a, QDateTime(first.addDays(4), QTime(9, 0))}) ||
          !db.Execute(QStringLiteral("Insert Into Equip_IOD (ID, ObjID, BillDate, ZCIOType) Values (?, ?, ?, '入库')"),
                      {++io, a, QDateTime(first.addDays(19), QTime(9, 0))}) ||
          !db.Execute(QStringLiteral("Insert Into Equip_WX (ID, ObjID, WXType, WXDate, WXEndDate) Values (?, ?, '维修', ?, ?)"),
                      {++wx, a, QDateTime(first.addDays(9), QTime(8, 0)), QDateTime(first.addDays(11), QTime(17, 0))}))
        return false;
    }
  }
  // A running record a day for every asset: one statement per day.
  for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1)) {
    // The asset's ID plus an offset serves as the record's ID: the first day takes 1 to 2000, the
    // second 2001 to 4000. This holds because the assets are numbered 1 to kAssets without gaps.
    // An empty QTime means midnight.
    if (!db.Execute(QStringLiteral("Insert Into Equip_YX (ID, ObjID, Period, DateL, DateN) Select ID + ?, ID, 8, ?, ? From EquipMent"),
                    {yx, QDateTime(d, QTime()), QDateTime(d, QTime(18, 0))}))
      return false;
    yx += kAssets;
  }
  return db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool pg = argc > 1 && QByteArray(argv[1]) == "pg";
  bench::Books books;
  if (!books.Open(pg)) return 1;
  core::DbTool& db = books.db();
  QElapsedTimer fill;
  fill.start();
  if (!FillPayroll(db) || !FillEquipment(db)) {
    std::fprintf(stderr, "fill failed: %s\n%s\n", qPrintable(db.LastError()), qPrintable(db.LastSql()));
    return 1;
  }
  bench::AnalyzeTables(db, pg,
                       {"RS_Employee", "GZ_ZTRYB", "GZ_GZZT", "GZ_GZDetail", "EquipMent", "Equip_IOD", "Equip_WX",
                        "Equip_YX", "Equip_TJD", "Equip_TJS", "Equip_TJY"});
  std::printf("%s: %d staff, %d assets, %lld running records filled in %.1f s\n", pg ? "PostgreSQL" : "SQLite", kStaff,
              kAssets, db.Scalar(QStringLiteral("Select Count(*) From Equip_YX")).toLongLong(), fill.nsecsElapsed() / 1e9);

  // ---- payroll
  {
    int month = 0;
    const double ms = bench::MedianMs(kRuns, [&] {
      // Raising the month gives each run a period of its own, starting with January 2026. With
      // kRuns above 12 the month would pass December.
      const modules::AddedPeriod p = modules::AddPeriod(db, 1, 2026, ++month);
      if (p.result != modules::AddedPeriod::Result::Added) std::fprintf(stderr, "period failed: %s\n", qPrintable(db.LastError()));
    });
    // The transaction is rolled back within the timed part, so the runs can use the same IDs
    // again. The offset of 900,000 lies far above the detail IDs of the fill and the added
    // periods, and 999 is no period made here.
    const double raw = bench::MedianMs(kRuns, [&] {
      db.BeginTrans();
      db.Execute(QStringLiteral("Insert Into GZ_GZDetail (ID, ObjID, EmpID, GZDepartMent, JBGZ, GWGZ, JXGZ, JJ, BT, JBF, X1, X2) "
                                "Select ID + 900000, 999, EmpID, GZDepartMent, JBGZ, GWGZ, JXGZ, JJ, BT, JBF, X1, X2 "
                                "From GZ_GZDetail Where ObjID = 1"));
      db.RollbackTrans();
    });
    bench::ReportRatio("payroll: a period with defaults", ms, raw, "1 s on SQLite");
    // The last period lacks a tenth of its staff; each run adds them back.
    const qint64 last = db.Scalar(QStringLiteral("Select Max(ID) From GZ_GZZT")).toLongLong();
    std::vector<double> runs;
    for (int r = 0; r < kRuns; ++r) {
      // The expression is the remainder by 10 through integer division: 20 gives 0, 23 gives 3. It
      // removes employees 10, 20 up to 5000, which is 500 rows. The delete comes before the timer
      // starts, which is why this loop does not use MedianMs.
      db.Execute(QStringLiteral("Delete From GZ_GZDetail Where ObjID = ? And EmpID - (EmpID / 10) * 10 = 0"), {last});
      QElapsedTimer t;
      t.start();
      const int added = modules::AddMissingStaff(db, 1, last);
      runs.push_back(t.nsecsElapsed() / 1e6);
      if (added != kStaff / 10) std::fprintf(stderr, "completion added %d\n", added);
    }
    // The plain side is just the search for staff missing from the period; it writes nothing.
    const double rawCount = bench::MedianMs(kRuns, [&] {
      db.OpenRecordset(QStringLiteral("Select EmpID From GZ_ZTRYB Where ZTID = 1 And EmpID Not In (Select EmpID From "
                                      "GZ_GZDetail Where ObjID = ?)"),
                       {last});
    });
    bench::ReportRatio("payroll: completion of 500 staff", bench::Median(runs), rawCount, "100 ms");
  }

  // ---- equipment day statistics
  {
    const modules::EquipTJBases bases;
    int asset = 0;
    const double one = bench::MedianMs(kRuns, [&] {
      // The product is taken before the remainder, so asset counts 1 and 2 give assets 98 and 195.
      // As 97 shares no factor with 2000, an asset comes back only after 2000 steps, and a run
      // does not profit from rows read by an earlier one.
      if (!modules::CalcEquipTJByID(db, bases, QStringLiteral("whdays"), ++asset * 97 % kAssets + 1, 2026, 6))
        std::fprintf(stderr, "figure failed: %s\n", qPrintable(db.LastError()));
    });
    const double rawOne = bench::MedianMs(kRuns, [&] {
      // The counter goes on from the runs above, so these reads fall on other assets. The
      // condition finds repairs that overlap June, even if they begin before it or end after it;
      // the fill has one such row for an asset.
      db.OpenRecordset(QStringLiteral("Select WXDate, WXEndDate From Equip_WX Where ObjID = ? And WXEndDate >= ? And WXDate <= ?"),
                       {++asset * 97 % kAssets + 1, QDateTime(QDate(2026, 6, 1), QTime()), QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59))});
    });
    bench::ReportRatio("equipment: one figure with roll-ups", one, rawOne, "20 ms");
    int month = 0;
    const double batch = bench::MedianMs(kRuns, [&] {
      const int added = modules::CalcEquipTJ(db, bases, 2026, ++month);
      // The single figures above touched at most kRuns assets, and the check lets a batch fall
      // short by that many: fewer than 1,995 rows are reported.
      if (added < kAssets - kRuns) std::fprintf(stderr, "batch added %d\n", added);
    });
    const double rawBatch = bench::MedianMs(kRuns, [&] {
      db.BeginTrans();
      // The rows go to the year 2030, away from the 2026 figures, and are rolled back like the
      // payroll rows.
      db.Execute(QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth, WHDays) Select ID + 900000, ID, 2030, 1, 22 "
                                "From EquipMent"));
      db.RollbackTrans();
    });
    bench::ReportRatio("equipment: month batch", batch, rawBatch, "1 s");
  }
  return 0;
}
