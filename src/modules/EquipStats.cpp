/*
 * Counts day and hour figures per asset and month into Equip_TJD and sums them into quarter and
 * year rows. CalcEquipTJByID handles one figure of one asset: CountFigure reads the source
 * records, EnsureMonthRow provides the row, an update stores the figure with those derived from
 * it, and Rollup carries them upward. CalcEquipTJ adds default month rows in bulk through
 * InsertNumbered and runs the same Rollup over just those assets. Month rows must be written
 * before Rollup runs, since it sums what is stored. Each entry point commits only after its steps
 * have succeeded.
 */
#include "modules/EquipStats.h"

#include <QStringList>

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "params/SystemParams.h"

namespace modules {

namespace {

const core::ModuleLog kEquipStatsLog(QStringLiteral("mdlRpt"));
// Compared as text with the ZCIOType of the movements, so the two constants must match the stored
// values exactly.
const QString kOut = QStringLiteral("出库");
const QString kIn = QStringLiteral("入库");

// The stored figures by their lower-case name; only these become column names.
QString FigureColumn(const QString& figure) {
  static const QStringList columns{QStringLiteral("ZDDays"), QStringLiteral("WHDays"),   QStringLiteral("CKDays"),
                                   QStringLiteral("SYDays"), QStringLiteral("LYDays"),   QStringLiteral("XCGZDays"),
                                   QStringLiteral("XCWHDays"), QStringLiteral("yzhours"), QStringLiteral("xclydays")};
  // Returns the list's own spelling, so "ckdays" gives "CKDays". No match gives an empty name,
  // which CalcEquipTJByID takes as a sign to store nothing.
  for (const QString& c : columns)
    if (c.compare(figure, Qt::CaseInsensitive) == 0) return c;
  return {};
}

// Both bounds are inclusive: for February 2024 begin() is the 1st at 00:00:00 and end() the 29th
// at 23:59:59, so a record timed during the last day still falls inside.
struct Month {
  int year = 0;
  int month = 0;
  int quarter = 0;
  QDate first, last;
  QDateTime begin() const { return QDateTime(first, QTime(0, 0)); }
  QDateTime end() const { return QDateTime(last, QTime(23, 59, 59)); }
};

Month MonthOf(int year, int month) {
  Month m;
  m.year = year;
  m.month = month;
  // Both public functions turn away a month outside 1 to 12 before calling this, so the fallback 0
  // does not reach a row.
  m.quarter = MonthToQuarter(month).value_or(0);
  m.first = QDate(year, month, 1);
  // Going to the next month's first day and back one handles leap years and December alike:
  // 2024-12-01 leads to 2025-01-01 and then 2024-12-31.
  m.last = m.first.addMonths(1).addDays(-1);
  return m;
}

// Whole calendar days of a span clipped to the month, both ends counted.
int ClippedDays(const Month& m, const QDate& from, const QDate& to) {
  // An invalid date stands for an open end and is replaced by the month's own bound. For April, a
  // span from 28 April to 3 May is cut to 28 to 30 April and gives 2 + 1 = 3. The span must touch
  // the month; one wholly outside it yields 0 or less.
  const QDate a = from.isValid() && from > m.first ? from : m.first;
  const QDate b = to.isValid() && to < m.last ? to : m.last;
  return int(a.daysTo(b)) + 1;
}

// Adds a row to `table` for each asset the query `lacking` (one column,
// ObjID) selects, with ids drawn as one block in asset order: `columns` from
// `values` (over the asset as L.ObjID, with `bound` values). The number of
// rows added (-1 when it failed) and the first new id.
struct Numbered {
  // Starts at -1 so that an empty Numbered{} means failure, while 0 is a success with nothing to
  // add; `first` has no meaning in either case.
  int rows = -1;
  qint64 first = 0;
};

Numbered InsertNumbered(core::DbTool& db, const QString& table, const QString& columns, const QString& lacking,
                        const QString& values, const QVariantList& bound) {
  // `lacking` runs here without bound values and again inside the insert, so any numbers it needs
  // must already be written into its text.
  const QVariant count = db.Scalar(QStringLiteral("Select Count(*) From (%1) As L").arg(lacking));
  if (!db.LastError().isEmpty()) return {};
  const int rows = count.toInt();
  if (rows == 0) return {0, 0};
  // With 501 drawn for 3 rows, "? - 1 + L.RN" yields 501, 502 and 503. The bound values of the
  // insert follow its placeholders: the first id, then `bound`, then the row limit.
  const auto first = core::DrawIds(db, table, QStringLiteral("ID"), rows);
  if (!first) return {};
  // Only as many rows as ids were drawn for, should another desk have added
  // an asset since the count.
  return db.Execute(QStringLiteral("Insert Into %1 (ID, %2) Select ? - 1 + L.RN, %3 From (Select L.ObjID, Row_Number() "
                                   "Over (Order By L.ObjID) As RN From (%4) As L) As L Where L.RN <= ?")
                        .arg(table, columns, values, lacking),
                    QVariantList{*first} + bound + QVariantList{rows})
             ? Numbered{rows, *first}
             : Numbered{};
}

// Month, quarter and year rows of a set of assets: `scope` is a condition
// on the asset column %1, built from numbers only.
class Rollup {
 public:
  Rollup(core::DbTool& db, const Month& m, QString scope) : db_(db), m_(m), scope_(std::move(scope)) {}

  // The quarter and year rows of the figures follow the month rows: one
  // statement per table for all of them, from the month rows summed per
  // asset in one pass.
  bool Run(const QStringList& figures) {
    // For August, q is 3, k is 8 - 6 = 2 (the second month of its quarter) and from is 7, so the
    // quarter covers months 7 to 9.
    const int q = m_.quarter;
    const int k = m_.month - 3 * (q - 1);
    const int from = 3 * q - 2;
    // The updates below change only rows that exist, so the quarter and year rows have to be made
    // first.
    if (!AddMissing(QStringLiteral("Equip_TJS"), true) || !AddMissing(QStringLiteral("Equip_TJY"), false)) return false;
    const QString inQuarter = QStringLiteral("D.TJMonth Between %1 And %2").arg(from).arg(from + 2);
    QStringList quarterSums, quarterSets, yearSums, yearSets;
    // For CKDays in August the quarter row gets CKDays, the sum of July to September, and CKDays2,
    // August alone; the year row gets CKDays, the sum of the year, and CKDays3, the sum of the
    // third quarter.
    for (const QString& f : figures) {
      // The Case is null for the other months, so Max picks out this month's value within the same
      // grouped pass.
      quarterSums << QStringLiteral("Sum(D.%1) As Q_%1, Max(Case When D.TJMonth = %2 Then D.%1 End) As M_%1")
                         .arg(f)
                         .arg(m_.month);
      quarterSets << QStringLiteral("%1 = A.Q_%1").arg(f) << QStringLiteral("%1%2 = A.M_%1").arg(f).arg(k);
      // The year total is a whole number; the quarter's value stays as summed.
      yearSums << QStringLiteral("clng(Sum(D.%1)) As Y_%1, Sum(Case When %2 Then D.%1 End) As Q_%1").arg(f, inQuarter);
      yearSets << QStringLiteral("%1 = A.Y_%1").arg(f) << QStringLiteral("%1%2 = A.Q_%1").arg(f).arg(q);
    }
    // The quarter's scheduled and intact days follow every roll-up.
    for (const QString& base : {QStringLiteral("ZDDays"), QStringLiteral("WHDays")})
      if (!figures.contains(base, Qt::CaseInsensitive)) {
        // Only the sum is refreshed here, not the column of the single month. A base already in
        // `figures` is skipped, as it would otherwise be assigned twice in one update.
        quarterSums << QStringLiteral("Sum(D.%1) As Q_%1").arg(base);
        quarterSets << QStringLiteral("%1 = A.Q_%1").arg(base);
      }
    const QString scope = scope_.arg(QStringLiteral("D.ObjID"));
    // The subquery yields one row per asset, so the join on ObjID meets each quarter or year row
    // once. The year update drops the quarter limit from its Where and keeps it only inside the
    // Case sums.
    return db_.Execute(QStringLiteral("Update Equip_TJS Set %1 From (Select D.ObjID, %2 From Equip_TJD D Where D.TJYear = %3 "
                                      "And %4 And %5 Group By D.ObjID) As A Where Equip_TJS.ObjID = A.ObjID And "
                                      "Equip_TJS.TJYear = %3 And Equip_TJS.TJSeason = %6")
                           .arg(quarterSets.join(QStringLiteral(", ")), quarterSums.join(QStringLiteral(", ")))
                           .arg(m_.year)
                           .arg(inQuarter, scope)
                           .arg(q)) &&
           db_.Execute(QStringLiteral("Update Equip_TJY Set %1 From (Select D.ObjID, %2 From Equip_TJD D Where D.TJYear = %3 "
                                      "And %4 Group By D.ObjID) As A Where Equip_TJY.ObjID = A.ObjID And Equip_TJY.TJYear = %3")
                           .arg(yearSets.join(QStringLiteral(", ")), yearSums.join(QStringLiteral(", ")))
                           .arg(m_.year)
                           .arg(scope));
  }

 private:
  // The quarter (or year) rows the scope's assets lack, with drawn numbers,
  // in one statement.
  bool AddMissing(const QString& table, bool quarter) {
    // A quarter row is looked up by asset, year and quarter, a year row by asset and year alone.
    const QString match = quarter ? QStringLiteral(" And S.TJSeason = %1").arg(m_.quarter) : QString();
    // Candidates come from the month rows of m_, so an asset gets no quarter or year row until its
    // month row is stored.
    const QString lacking =
        QStringLiteral("Select Distinct D.ObjID From Equip_TJD D Where D.TJYear = %1 And D.TJMonth = %2 And %3 And Not "
                       "Exists (Select 1 From %4 S Where S.ObjID = D.ObjID And S.TJYear = %1%5)")
            .arg(m_.year)
            .arg(m_.month)
            .arg(scope_.arg(QStringLiteral("D.ObjID")), table, match);
    // TJDate is the first day of the quarter: quarter 3 gives month 3 * 3 - 2 = 7, so 1 July. Zero
    // rows added is the normal case once the rows exist and counts as success.
    return quarter ? InsertNumbered(db_, table, QStringLiteral("ObjID, TJYear, TJSeason, TJDate"), lacking,
                                    QStringLiteral("L.ObjID, ?, ?, ?"),
                                    {m_.year, m_.quarter, QDateTime(QDate(m_.year, 3 * m_.quarter - 2, 1), QTime(0, 0))})
                             .rows >= 0
                   : InsertNumbered(db_, table, QStringLiteral("ObjID, TJYear"), lacking, QStringLiteral("L.ObjID, ?"),
                                    {m_.year})
                             .rows >= 0;
  }

  core::DbTool& db_;
  // Held by reference, so the caller's Month must outlive the Rollup.
  const Month& m_;
  QString scope_;
};

struct Count {
  core::Decimal value;
  int faultDays = 0;  // repair days while issued (whdays)
  // False means that a query failed and the other two members carry no result.
  bool ok = true;
};

// `name` must already be in lower case, because the branches compare it exactly. An unknown name
// matches no branch and returns the default value with ok still true. Failures are only flagged
// here; CalcEquipTJByID logs them.
Count CountFigure(core::DbTool& db, const EquipTJBases& bases, const QString& name, qint64 asset, const Month& m,
                  qint64 excluded) {
  Count c;
  // Bound as asset, begin, end. In the repair and use queries, begin is compared with the record's
  // end date and end with its start date, which selects the spans overlapping the month, including
  // those that began before it or run past it.
  const QVariantList window{asset, m.begin(), m.end()};
  if (name == QStringLiteral("whdays")) {
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select WXDate, WXEndDate From Equip_WX Where WXType <> '保养' And ObjID = ? And WXEndDate >= ? "
                       "And WXDate <= ? Order By WXDate"),
        window);
    if (!rs) return {{}, 0, false};
    int repair = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
      const QDateTime from = rs->Field(QStringLiteral("WXDate")).toDateTime();
      const int days = ClippedDays(m, from.date(), rs->Field(QStringLiteral("WXEndDate")).toDate());
      repair += days;
      // One moment decides for the whole repair: its start, or the month's start if it began
      // earlier. A repair from 28 March to 4 April counts 4 days in April, and they are fault days
      // if the asset was out at 1 April 00:00.
      const QString state = GetSBIOState(db, asset, from > m.begin() ? from : m.begin());
      // Empty text is the failure sign of GetSBIOState, so the count is given up instead of being
      // read as not issued.
      if (state.isEmpty()) return {{}, 0, false};
      if (state == kOut) c.faultDays += days;
    }
    // No lower bound: a month of repairs longer than the base goes below 0.
    c.value = bases.IntactBase(m.year, m.month) - repair;
  } else if (name == QStringLiteral("ckdays")) {
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select BillDate, ZCIOType From v_Equip_IOD Where ObjID = ? And BillDate >= ? And BillDate <= ? "
                       "Order By BillDate"),
        window);
    if (!rs) return {{}, 0, false};
    int days = 0;
    // Without a movement in the month, the state at its start holds throughout: the asset was out
    // for all of it or for none.
    if (rs->Eof()) {
      const QString state = GetSBIOState(db, asset, m.begin());
      if (state.isEmpty()) return {{}, 0, false};
      if (state == kOut) days = ClippedDays(m, m.first, m.last);
    } else {
      // Starting at the month's first day lets a return that comes first close an issue from an
      // earlier month. In April, 入库 on the 5th and 出库 on the 20th give 5 days for the 1st to the
      // 5th and 11 for the 20th to the 30th, 16 in all.
      QDate open = m.first;
      QString last;
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        last = rs->Text(QStringLiteral("ZCIOType"));
        const QDate at = rs->Field(QStringLiteral("BillDate")).toDate();
        if (last == kOut) open = at;
        else if (last == kIn) days += ClippedDays(m, open, at);
      }
      // An asset still out after its last movement counts as issued through the end of the month.
      if (last == kOut) days += ClippedDays(m, open, m.last);
    }
    // An asset out for all of April has 30 days at this point, which become 22 under the default
    // zdDays.
    if (!bases.naturalLY && days > bases.zdDays) days = bases.zdDays;
    c.value = days;
  } else if (name == QStringLiteral("sydays")) {
    const core::RecordsetPtr rs = db.OpenRecordset(
        QStringLiteral("Select SYBeginDate, SYEndDate From v_Equip_SYD Where ObjID = ? And SYEndDate >= ? And "
                       "SYBeginDate <= ? Order By SYBeginDate"),
        window);
    if (!rs) return {{}, 0, false};
    int days = 0;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
      days += ClippedDays(m, rs->Field(QStringLiteral("SYBeginDate")).toDate(), rs->Field(QStringLiteral("SYEndDate")).toDate());
    c.value = days;
  } else if (name == QStringLiteral("yzhours") || name == QStringLiteral("xclydays") || name == QStringLiteral("ljyzhours")) {
    // yzhours sums Period by DateN, while xclydays counts rows by DateL. ljyzhours has no date
    // limit, so it binds its own values, the excluded ID before the asset.
    QVariant v;
    if (name == QStringLiteral("yzhours"))
      v = db.Scalar(QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID = ? And DateN >= ? And DateN <= ?"), window);
    else if (name == QStringLiteral("xclydays"))
      v = db.Scalar(QStringLiteral("Select Count(*) From Equip_YX Where ObjID = ? And DateL >= ? And DateL <= ?"), window);
    else
      v = db.Scalar(QStringLiteral("Select Sum(Period) From Equip_YX Where ID <> ? And ObjID = ?"), {excluded, asset});
    // A Sum over no rows is null too, so a failure is recognised by LastError and not by the
    // value.
    if (!db.LastError().isEmpty()) return {{}, 0, false};
    c.value = core::Decimal::FromVariant(v);
  }
  return c;
}

// The month row of the asset, made with the month's bases when missing.
bool EnsureMonthRow(core::DbTool& db, const EquipTJBases& bases, qint64 asset, const Month& m) {
  const QVariant id = db.Scalar(QStringLiteral("Select ID From Equip_TJD Where ObjID = ? And TJYear = ? And TJMonth = ?"),
                                {asset, m.year, m.month});
  if (!db.LastError().isEmpty()) return false;
  if (!id.isNull() && id.isValid()) return true;
  // Figures not named in the insert keep what the table gives a new row, which is why later
  // expressions read CKDays, SYDays and XCGZDays through Coalesce.
  const auto next = core::DrawIds(db, QStringLiteral("Equip_TJD"), QStringLiteral("ID"));
  return next && db.Execute(QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth, TJSeason, TJDate, ZDDays, "
                                           "WHDays) Values (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {*next, asset, m.year, m.month, m.quarter, m.begin(), bases.ScheduledBase(m.year, m.month),
                             bases.IntactBase(m.year, m.month)});
}

}  // namespace

EquipTJBases EquipTJBases::From(const params::SystemParams& p) {
  EquipTJBases b;
  b.zdDays = p.ZDDays;
  b.whDays = p.WHDays;
  // Only the value 1 switches calendar days on; any other value keeps the fixed base.
  b.naturalLY = p.UseZRDaysLY == 1;
  b.naturalWH = p.UseZRDaysWH == 1;
  return b;
}

// With naturalLY set, February 2024 gives 29; without it every month gives zdDays.
int EquipTJBases::ScheduledBase(int year, int month) const {
  return naturalLY ? QDate(year, month, 1).daysInMonth() : zdDays;
}

int EquipTJBases::IntactBase(int year, int month) const {
  return naturalWH ? QDate(year, month, 1).daysInMonth() : whDays;
}

std::optional<int> MonthToQuarter(int month) {
  if (month < 1 || month > 12) return std::nullopt;
  // Integer division does the grouping: month 3 gives 5 / 3 = 1, month 4 gives 6 / 3 = 2 and month
  // 12 gives 14 / 3 = 4.
  return (month + 2) / 3;
}

QString GetSBIOState(core::DbTool& db, qint64 assetId, const QDateTime& at) {
  // Several movements can share one BillDate; the highest ID among them is taken as the latest.
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select Top 1 ZCIOType From v_Equip_IOD Where ObjID = ? And BillDate <= ? Order By BillDate Desc, ID Desc"),
      {assetId, at});
  if (!rs) {
    kEquipStatsLog.Error(QStringLiteral("GetSBIOState"), db.LastSql(), db.LastError());
    return {};
  }
  return rs->Eof() ? kIn : rs->Text(QStringLiteral("ZCIOType"));
}

std::optional<core::Decimal> CalcEquipTJByID(core::DbTool& db, const EquipTJBases& bases, const QString& figure,
                                             qint64 assetId, int year, int month, qint64 excluded) {
  // A month out of range is answered with a default Decimal before any transaction or query, so
  // nullopt stays reserved for failed statements.
  if (!MonthToQuarter(month)) return core::Decimal();
  const QString name = figure.toLower();
  const Month m = MonthOf(year, month);
  const auto failed = [&]() -> std::optional<core::Decimal> {
    kEquipStatsLog.Error(QStringLiteral("CalcEquipTJ"), db.LastSql(), db.LastError());
    return std::nullopt;
  };
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return failed();
  const Count counted = CountFigure(db, bases, name, assetId, m, excluded);
  if (!counted.ok) return failed();
  const QString column = FigureColumn(name);
  // Nothing has been written up to here, so returning without a commit loses nothing.
  if (name == QStringLiteral("ljyzhours") || column.isEmpty()) return counted.value;

  Rollup rollup(db, m, QStringLiteral("%1 = ") + QString::number(assetId));
  // The month row first, with the figures derived from it in the same
  // statement (each from the new value, bound again); then the quarter and
  // year rows of all of them.
  const QVariant value = QVariant::fromValue(counted.value);
  // `sets` and `values` grow together: each question mark added needs its value at the same
  // position, and the three key values come last. `rolled` must name every column set here, or its
  // quarter and year sums would stay behind.
  QString sets = column + QStringLiteral(" = ?");
  QVariantList values{value};
  QStringList rolled{column};
  if (name == QStringLiteral("whdays")) {
    // With 20 days issued and 3 fault days, XCGZDays becomes 3 and XCWHDays 20 - 3 = 17.
    sets += QStringLiteral(", XCGZDays = ?, XCWHDays = Coalesce(CKDays, 0) - ?");
    values << counted.faultDays << counted.faultDays;
    rolled << QStringLiteral("XCGZDays") << QStringLiteral("XCWHDays");
  } else if (name == QStringLiteral("sydays")) {
    sets += QStringLiteral(", LYDays = Coalesce(CKDays, 0) + ?");
    values << value;
    rolled << QStringLiteral("LYDays");
  } else if (name == QStringLiteral("ckdays")) {
    // Keeps the same relations as the two branches above, so the derived columns agree whichever
    // figure is recounted last. A new count of 16 with SYDays 4 and XCGZDays 3 gives LYDays 20 and
    // XCWHDays 13.
    sets += QStringLiteral(", LYDays = ? + Coalesce(SYDays, 0), XCWHDays = ? - Coalesce(XCGZDays, 0)");
    values << value << value;
    rolled << QStringLiteral("LYDays") << QStringLiteral("XCWHDays");
  }
  // The row has to exist before the update, which would otherwise match nothing and still count as
  // executed.
  const bool ok = EnsureMonthRow(db, bases, assetId, m) &&
                  db.Execute(QStringLiteral("Update Equip_TJD Set ") + sets +
                                 QStringLiteral(" Where ObjID = ? And TJYear = ? And TJMonth = ?"),
                             values + QVariantList{assetId, year, month});
  if (!ok || !rollup.Run(rolled) || !tx.Commit()) return failed();
  return counted.value;
}

int CalcEquipTJ(core::DbTool& db, const EquipTJBases& bases, int year, int month) {
  if (!MonthToQuarter(month)) return 0;
  const Month m = MonthOf(year, month);
  const auto failed = [&]() {
    kEquipStatsLog.Error(QStringLiteral("CalcEquipTJ"), db.LastSql(), db.LastError());
    return -1;
  };
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return failed();
  // A new row has no days issued and no fault days: nothing is left to derive.
  const Numbered added = InsertNumbered(db, QStringLiteral("Equip_TJD"),
                                           QStringLiteral("ObjID, TJYear, TJMonth, TJSeason, TJDate, ZDDays, WHDays, LYDays, "
                                                          "XCGZDays, XCWHDays"),
                                           QStringLiteral("Select M.ID As ObjID From EquipMent M Where Not Exists (Select 1 "
                                                          "From Equip_TJD T Where T.ObjID = M.ID And T.TJYear = %1 And "
                                                          "T.TJMonth = %2)")
                                               .arg(year)
                                               .arg(month),
                                           QStringLiteral("L.ObjID, ?, ?, ?, ?, ?, ?, 0, 0, 0"),
                                           {year, month, m.quarter, m.begin(), bases.ScheduledBase(year, month),
                                            bases.IntactBase(year, month)});
  if (added.rows < 0) return failed();
  // When every asset already has its month row, nothing was inserted, so there is nothing to
  // commit or roll up.
  if (added.rows == 0) return 0;
  // The quarter and year rows of the assets just given a month row.
  Rollup rollup(db, m,
                QStringLiteral("%1 In (Select ObjID From Equip_TJD Where TJYear = ") + QString::number(year) +
                    QStringLiteral(" And TJMonth = ") + QString::number(month) + QStringLiteral(" And ID >= ") +
                    QString::number(added.first) + QLatin1Char(')'));
  // ZDDays need not be listed, because Run adds its quarter sum by itself. The sums cover all
  // stored months of these assets, not just the new row.
  if (!rollup.Run({QStringLiteral("WHDays"), QStringLiteral("XCGZDays"), QStringLiteral("XCWHDays"), QStringLiteral("LYDays")}))
    return failed();
  if (!tx.Commit()) return failed();
  return added.rows;
}

}  // namespace modules
