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
const QString kOut = QStringLiteral("出库");
const QString kIn = QStringLiteral("入库");

// The stored figures by their lower-case name; only these become column names.
QString FigureColumn(const QString& figure) {
  static const QStringList columns{QStringLiteral("ZDDays"), QStringLiteral("WHDays"),   QStringLiteral("CKDays"),
                                   QStringLiteral("SYDays"), QStringLiteral("LYDays"),   QStringLiteral("XCGZDays"),
                                   QStringLiteral("XCWHDays"), QStringLiteral("yzhours"), QStringLiteral("xclydays")};
  for (const QString& c : columns)
    if (c.compare(figure, Qt::CaseInsensitive) == 0) return c;
  return {};
}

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
  m.quarter = MonthToQuarter(month).value_or(0);
  m.first = QDate(year, month, 1);
  m.last = m.first.addMonths(1).addDays(-1);
  return m;
}

// Whole calendar days of a span clipped to the month, both ends counted.
int ClippedDays(const Month& m, const QDate& from, const QDate& to) {
  const QDate a = from.isValid() && from > m.first ? from : m.first;
  const QDate b = to.isValid() && to < m.last ? to : m.last;
  return int(a.daysTo(b)) + 1;
}

// Month, quarter and year rows of a set of assets: `scope` is a condition
// on the asset column %1, built from numbers only.
class Rollup {
 public:
  Rollup(core::DbTool& db, const Month& m, QString scope) : db_(db), m_(m), scope_(std::move(scope)) {}

  // The quarter and year rows of the figures follow the month rows: one
  // statement per table for all of them.
  bool Run(const QStringList& figures) {
    const int q = m_.quarter;
    const int k = m_.month - 3 * (q - 1);
    const int from = 3 * q - 2;
    if (!AddMissing(QStringLiteral("Equip_TJS"), true) || !AddMissing(QStringLiteral("Equip_TJY"), false)) return false;
    const auto sum = [&](const QString& col, const QString& target, bool quarter) {
      return QStringLiteral("(Select Sum(D.%1) From Equip_TJD D Where D.ObjID = %2.ObjID And D.TJYear = %2.TJYear%3)")
          .arg(col, target,
               quarter ? QStringLiteral(" And D.TJMonth Between %1 And %2").arg(from).arg(from + 2) : QString());
    };
    const QString quarterRow = QStringLiteral("Equip_TJS");
    const QString yearRow = QStringLiteral("Equip_TJY");
    QStringList quarterSets, yearSets;
    for (const QString& f : figures) {
      quarterSets << QStringLiteral("%1 = %2").arg(f, sum(f, quarterRow, true))
                  << QStringLiteral("%1%2 = (Select Max(D.%1) From Equip_TJD D Where D.ObjID = Equip_TJS.ObjID And "
                                    "D.TJYear = Equip_TJS.TJYear And D.TJMonth = %3)")
                         .arg(f)
                         .arg(k)
                         .arg(m_.month);
      // The year total is a whole number; the quarter's value stays as summed.
      yearSets << QStringLiteral("%1 = (Select clng(Sum(D.%1)) From Equip_TJD D Where D.ObjID = Equip_TJY.ObjID And "
                                 "D.TJYear = Equip_TJY.TJYear)")
                      .arg(f)
               << QStringLiteral("%1%2 = %3").arg(f).arg(q).arg(sum(f, yearRow, true));
    }
    // The quarter's scheduled and intact days follow every roll-up.
    for (const QString base : {QStringLiteral("ZDDays"), QStringLiteral("WHDays")})
      if (!figures.contains(base, Qt::CaseInsensitive))
        quarterSets << QStringLiteral("%1 = %2").arg(base, sum(base, quarterRow, true));
    const QString scope = scope_.arg(QStringLiteral("ObjID"));
    return db_.Execute(QStringLiteral("Update Equip_TJS Set %1 Where TJYear = %2 And TJSeason = %3 And %4")
                           .arg(quarterSets.join(QStringLiteral(", ")))
                           .arg(m_.year)
                           .arg(q)
                           .arg(scope)) &&
           db_.Execute(QStringLiteral("Update Equip_TJY Set %1 Where TJYear = %2 And %3")
                           .arg(yearSets.join(QStringLiteral(", ")))
                           .arg(m_.year)
                           .arg(scope));
  }

 private:
  // The quarter (or year) rows the scope's assets lack, with drawn numbers.
  bool AddMissing(const QString& table, bool quarter) {
    const QString match = quarter ? QStringLiteral(" And S.TJSeason = %1").arg(m_.quarter) : QString();
    const core::RecordsetPtr missing = db_.OpenRecordset(
        QStringLiteral("Select Distinct D.ObjID From Equip_TJD D Where D.TJYear = %1 And D.TJMonth = %2 And %3 And Not "
                       "Exists (Select 1 From %4 S Where S.ObjID = D.ObjID And S.TJYear = %1%5) Order By D.ObjID")
            .arg(m_.year)
            .arg(m_.month)
            .arg(scope_.arg(QStringLiteral("D.ObjID")), table, match));
    if (!missing) return false;
    QList<qint64> assets;
    for (missing->MoveFirst(); !missing->Eof(); missing->MoveNext()) assets << missing->Int(QStringLiteral("ObjID"));
    if (assets.isEmpty()) return true;
    const auto first = core::DrawIds(db_, table, QStringLiteral("ID"), int(assets.size()));
    const core::RecordsetPtr rows = db_.OpenRecordset(QStringLiteral("Select * From %1 Where 1=-1").arg(table));
    if (!first || !rows) return false;
    rows->SetBatch(true);
    for (int i = 0; i < assets.size(); ++i) {
      bool ok = rows->AddNew() && rows->SetField(QStringLiteral("ID"), *first + i) &&
                rows->SetField(QStringLiteral("ObjID"), assets[i]) && rows->SetField(QStringLiteral("TJYear"), m_.year);
      if (quarter)
        ok = ok && rows->SetField(QStringLiteral("TJSeason"), m_.quarter) &&
             rows->SetField(QStringLiteral("TJDate"), QDateTime(QDate(m_.year, 3 * m_.quarter - 2, 1), QTime(0, 0)));
      if (!ok || !rows->Update()) return false;
    }
    return rows->UpdateBatch();
  }

  core::DbTool& db_;
  const Month& m_;
  QString scope_;
};

struct Count {
  core::Decimal value;
  int faultDays = 0;  // repair days while issued (whdays)
  bool ok = true;
};

Count CountFigure(core::DbTool& db, const EquipTJBases& bases, const QString& name, qint64 asset, const Month& m,
                  qint64 excluded) {
  Count c;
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
      const QString state = GetSBIOState(db, asset, from > m.begin() ? from : m.begin());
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
    if (rs->Eof()) {
      const QString state = GetSBIOState(db, asset, m.begin());
      if (state.isEmpty()) return {{}, 0, false};
      if (state == kOut) days = ClippedDays(m, m.first, m.last);
    } else {
      QDate open = m.first;
      QString last;
      for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        last = rs->Text(QStringLiteral("ZCIOType"));
        const QDate at = rs->Field(QStringLiteral("BillDate")).toDate();
        if (last == kOut) open = at;
        else if (last == kIn) days += ClippedDays(m, open, at);
      }
      if (last == kOut) days += ClippedDays(m, open, m.last);
    }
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
    QVariant v;
    if (name == QStringLiteral("yzhours"))
      v = db.Scalar(QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID = ? And DateN >= ? And DateN <= ?"), window);
    else if (name == QStringLiteral("xclydays"))
      v = db.Scalar(QStringLiteral("Select Count(*) From Equip_YX Where ObjID = ? And DateL >= ? And DateL <= ?"), window);
    else
      v = db.Scalar(QStringLiteral("Select Sum(Period) From Equip_YX Where ID <> ? And ObjID = ?"), {excluded, asset});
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
  b.naturalLY = p.UseZRDaysLY == 1;
  b.naturalWH = p.UseZRDaysWH == 1;
  return b;
}

int EquipTJBases::ScheduledBase(int year, int month) const {
  return naturalLY ? QDate(year, month, 1).daysInMonth() : zdDays;
}

int EquipTJBases::IntactBase(int year, int month) const {
  return naturalWH ? QDate(year, month, 1).daysInMonth() : whDays;
}

std::optional<int> MonthToQuarter(int month) {
  if (month < 1 || month > 12) return std::nullopt;
  return (month + 2) / 3;
}

QString GetSBIOState(core::DbTool& db, qint64 assetId, const QDateTime& at) {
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
  if (name == QStringLiteral("ljyzhours") || column.isEmpty()) return counted.value;

  const QString where = QStringLiteral(" Where ObjID = ? And TJYear = ? And TJMonth = ?");
  const QVariantList key{assetId, year, month};
  Rollup rollup(db, m, QStringLiteral("%1 = ") + QString::number(assetId));
  const auto set = [&](const QString& assignment, const QVariantList& values) {
    return db.Execute(QStringLiteral("Update Equip_TJD Set ") + assignment + where, values + key);
  };
  const QString lyDays = QStringLiteral("LYDays = Coalesce(CKDays, 0) + Coalesce(SYDays, 0)");
  const QString xcwhDays = QStringLiteral("XCWHDays = Coalesce(CKDays, 0) - Coalesce(XCGZDays, 0)");
  // The month row first, with the figures derived from it; then the
  // quarter and year rows of all of them.
  QStringList rolled{column};
  bool ok = EnsureMonthRow(db, bases, assetId, m) &&
            set(column + QStringLiteral(" = ?"), {QVariant::fromValue(counted.value)});
  if (ok && name == QStringLiteral("whdays")) {
    ok = set(QStringLiteral("XCGZDays = ?"), {counted.faultDays}) && set(xcwhDays, {});
    rolled << QStringLiteral("XCGZDays") << QStringLiteral("XCWHDays");
  }
  if (ok && (name == QStringLiteral("sydays") || name == QStringLiteral("ckdays"))) {
    ok = set(lyDays, {});
    rolled << QStringLiteral("LYDays");
  }
  if (ok && name == QStringLiteral("ckdays")) {
    ok = set(xcwhDays, {});
    rolled << QStringLiteral("XCWHDays");
  }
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
  const core::RecordsetPtr lacking = db.OpenRecordset(
      QStringLiteral("Select M.ID From EquipMent M Where Not Exists (Select 1 From Equip_TJD T Where T.ObjID = M.ID And "
                     "T.TJYear = ? And T.TJMonth = ?) Order By M.ID"),
      {year, month});
  if (!lacking) return failed();
  QList<qint64> assets;
  for (lacking->MoveFirst(); !lacking->Eof(); lacking->MoveNext()) assets << lacking->Int(QStringLiteral("ID"));
  if (assets.isEmpty()) return 0;
  const auto first = core::DrawIds(db, QStringLiteral("Equip_TJD"), QStringLiteral("ID"), int(assets.size()));
  const core::RecordsetPtr rows = db.OpenRecordset(QStringLiteral("Select * From Equip_TJD Where 1=-1"));
  if (!first || !rows) return failed();
  rows->SetBatch(true);
  const int scheduled = bases.ScheduledBase(year, month);
  const int intact = bases.IntactBase(year, month);
  for (int i = 0; i < assets.size(); ++i) {
    // A new row has no days issued and no fault days: nothing is left to derive.
    const bool ok = rows->AddNew() && rows->SetField(QStringLiteral("ID"), *first + i) &&
                    rows->SetField(QStringLiteral("ObjID"), assets[i]) && rows->SetField(QStringLiteral("TJYear"), year) &&
                    rows->SetField(QStringLiteral("TJMonth"), month) && rows->SetField(QStringLiteral("TJSeason"), m.quarter) &&
                    rows->SetField(QStringLiteral("TJDate"), m.begin()) &&
                    rows->SetField(QStringLiteral("ZDDays"), scheduled) && rows->SetField(QStringLiteral("WHDays"), intact) &&
                    rows->SetField(QStringLiteral("LYDays"), 0) && rows->SetField(QStringLiteral("XCGZDays"), 0) &&
                    rows->SetField(QStringLiteral("XCWHDays"), 0) && rows->Update();
    if (!ok) return failed();
  }
  if (!rows->UpdateBatch()) return failed();
  // The quarter and year rows of the assets just given a month row.
  Rollup rollup(db, m,
                QStringLiteral("%1 In (Select ObjID From Equip_TJD Where TJYear = ") + QString::number(year) +
                    QStringLiteral(" And TJMonth = ") + QString::number(month) + QStringLiteral(" And ID >= ") +
                    QString::number(*first) + QLatin1Char(')'));
  if (!rollup.Run({QStringLiteral("WHDays"), QStringLiteral("XCGZDays"), QStringLiteral("XCWHDays"), QStringLiteral("LYDays")}))
    return failed();
  if (!tx.Commit()) return failed();
  return int(assets.size());
}

}  // namespace modules
