#include "modules/Payroll.h"

#include <QDateTime>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "fields/FieldKinds.h"
#include "params/DateRange.h"
#include "platform/Clock.h"

namespace modules {

namespace {

const core::ModuleLog kPayrollLog(QStringLiteral("dlgWzdGZ"));

// Adds one payroll row per (employee, department) pair, ids drawn as one
// block; departments are written from account-set version 18 on.
bool InsertPayrollRows(core::DbTool& db, qint64 periodId, const QList<std::pair<qint64, QString>>& staff,
                       bool withDepartment) {
  if (staff.isEmpty()) return true;
  const auto first = core::DrawIds(db, QStringLiteral("GZ_GZDetail"), QStringLiteral("ID"), int(staff.size()));
  if (!first) return false;
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From GZ_GZDetail Where 1=-1"));
  if (!rs) return false;
  rs->SetBatch(true);
  qint64 id = *first;
  for (const auto& [emp, department] : staff) {
    if (!rs->AddNew() || !rs->SetField(QStringLiteral("ID"), id++) || !rs->SetField(QStringLiteral("ObjID"), periodId) ||
        !rs->SetField(QStringLiteral("EmpID"), emp))
      return false;
    if (withDepartment && !rs->SetField(QStringLiteral("GZDepartMent"), department)) return false;
    if (!rs->Update()) return false;
  }
  return rs->UpdateBatch();
}

}  // namespace

QString PeriodName(int year, int month) {
  return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

const QStringList& PayrollWorkingColumns() {
  static const QStringList names{
      QStringLiteral("SJ"),           QStringLiteral("SUM"),          QStringLiteral("GZYEAR"),
      QStringLiteral("GZDAYS"),       QStringLiteral("QQDAYS"),       QStringLiteral("GZMONTH"),
      QStringLiteral("GZYEARMONTH"),  QStringLiteral("ZTID"),         QStringLiteral("ISJZ"),
      QStringLiteral("ISDFT"),        QStringLiteral("ID"),           QStringLiteral("OBJID"),
      QStringLiteral("ORDERNO"),      QStringLiteral("EMPID"),        QStringLiteral("CURMONTXDAYS"),
      QStringLiteral("CURMONQJDAYS"), QStringLiteral("CQDAYS"),       QStringLiteral("CURMONJBDAYS"),
      QStringLiteral("DAYGZ"),        QStringLiteral("YFGZ"),         QStringLiteral("FLAGF"),
      QStringLiteral("MARKF"),        QStringLiteral("WORKYEARS")};
  return names;
}

AddedPeriod AddPeriod(core::DbTool& db, qint64 setId, int year, int month) {
  AddedPeriod out;
  if (month < 1 || month > 12 || year < 1 || year > 9999) return out;
  const core::RecordsetPtr same = db.OpenRecordset(
      QStringLiteral("Select ID From GZ_GZZT Where ZTID = ? And GZYear = ? And GZMonth = ?"), {setId, year, month});
  if (!same) {
    kPayrollLog.Error(QStringLiteral("ProcAddDelPeriod"), db.LastError());
    return out;
  }
  if (!same->Eof()) {
    out.result = AddedPeriod::Result::Exists;
    return out;
  }
  out.name = PeriodName(year, month);
  out.days = params::mdlSystem::GetDaysInMonth(year, month);
  core::ScopedTransaction tx(db);
  const auto id = core::DrawIds(db, QStringLiteral("GZ_GZZT"), QStringLiteral("ID"));
  const bool ok = tx.ok() && id &&
                  db.Execute(QStringLiteral("Insert Into GZ_GZZT (ID, ZTID, Name, GZDate, GZYear, GZMonth, GZDays) "
                                            "Values (?, ?, ?, ?, ?, ?, ?)"),
                             {*id, setId, out.name, QDateTime(platform::Today(), QTime(0, 0)), year, month, out.days}) &&
                  BuildPeriodRows(db, *id, setId) && tx.Commit();
  if (!ok) {
    kPayrollLog.Error(QStringLiteral("ProcAddDelPeriod"), out.name, db.LastError());
    return out;
  }
  out.id = *id;
  out.result = AddedPeriod::Result::Added;
  return out;
}

bool SetPeriodQQDays(core::DbTool& db, qint64 periodId, const QString& typed) {
  const auto value = core::Decimal::Parse(typed.trimmed());
  if (!value) return false;
  return db.Execute(QStringLiteral("Update GZ_GZZT Set QQDays = ? Where ID = ?"), {QVariant::fromValue(*value), periodId});
}

bool BuildPeriodRows(core::DbTool& db, qint64 periodId, qint64 setId) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return false;
  const core::RecordsetPtr staff =
      db.OpenRecordset(QStringLiteral("Select A.EmpID, R.NewDepartMent From GZ_ZTRYB As A "
                                      "Inner Join RS_Employee As R On A.EmpID = R.ID Where A.ZTID = ? Order By A.ID"),
                       {setId});
  if (!staff || !db.Execute(QStringLiteral("Delete From GZ_GZDetail Where ObjID = ?"), {periodId}))
    return kPayrollLog.Fail(QStringLiteral("InitGZZTInfo"), db.LastError());
  QList<std::pair<qint64, QString>> rows;
  for (; !staff->Eof(); staff->MoveNext())
    rows.append({staff->Int(QStringLiteral("EmpID")), staff->Text(QStringLiteral("NewDepartMent"))});
  if (!InsertPayrollRows(db, periodId, rows, core::gDBVer > 17))
    return kPayrollLog.Fail(QStringLiteral("InitGZZTInfo"), db.LastError());

  const QVariant dft =
      db.Scalar(QStringLiteral("Select Min(ID) From GZ_GZZT Where ZTID = ? And IsDft = 1 And ID <> ?"), {setId, periodId});
  if (!dft.isNull() && dft.isValid()) {
    // The amounts of the default period, copied with one statement: every
    // numeric column of the table that is not a working column.
    const core::RecordsetPtr shape = db.OpenRecordset(QStringLiteral("Select * From GZ_GZDetail Where 1=-1"));
    if (!shape) return kPayrollLog.Fail(QStringLiteral("InitGZZTInfo"), db.LastError());
    QStringList sets;
    for (int i = 0; i < shape->FieldCount(); ++i) {
      const QString name = shape->FieldName(i);
      if (PayrollWorkingColumns().contains(name.toUpper())) continue;
      if (fields::GetFieldKind(shape->FieldAdoType(i)) != 1) continue;
      const QString col = core::DbTool::QuoteIdentifier(name);
      sets << QStringLiteral("%1 = (Select Coalesce(D.%1, 0) From GZ_GZDetail As D Where D.ObjID = ? "
                             "And D.EmpID = GZ_GZDetail.EmpID)")
                  .arg(col);
    }
    if (!sets.isEmpty()) {
      QVariantList params;
      for (int i = 0; i < sets.size(); ++i) params << dft;
      params << periodId << dft;
      if (!db.Execute(QStringLiteral("Update GZ_GZDetail Set ") + sets.join(QStringLiteral(", ")) +
                          QStringLiteral(" Where ObjID = ? And EmpID In (Select EmpID From GZ_GZDetail Where ObjID = ?)"),
                      params))
        return kPayrollLog.Fail(QStringLiteral("InitGZZTInfo"), db.LastError());
    }
  }
  return tx.Commit();
}

StaffCounts CountPeriodStaff(core::DbTool& db, qint64 setId, qint64 periodId) {
  StaffCounts c;
  const QVariant staff = db.Scalar(QStringLiteral("Select Count(*) From RS_Employee Inner Join GZ_ZTRYB "
                                                  "On RS_Employee.ID = GZ_ZTRYB.EmpID Where ZTID = ?"),
                                   {setId});
  const QVariant rows = db.Scalar(QStringLiteral("Select Count(*) From RS_Employee Inner Join GZ_GZDetail "
                                                 "On RS_Employee.ID = GZ_GZDetail.EmpID Where ObjID = ?"),
                                  {periodId});
  if (!staff.isValid() || !rows.isValid()) {
    kPayrollLog.Error(QStringLiteral("ProcOpenFile"), db.LastError());
    return c;
  }
  c.setStaff = staff.toInt();
  c.periodRows = rows.toInt();
  c.ok = true;
  return c;
}

QString MissingStaffQuestion(const StaffCounts& counts) {
  return QStringLiteral("帐套的员工数[%1]大于工资表的员工数[%2]，是否把那些员工加入到工资表中？")
      .arg(counts.setStaff)
      .arg(counts.periodRows);
}

int AddMissingStaff(core::DbTool& db, qint64 setId, qint64 periodId) {
  // Only the employees that were counted: staff rows whose employee was
  // deleted get no row.
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select Z.EmpID From GZ_ZTRYB As Z Inner Join RS_Employee As R On R.ID = Z.EmpID "
                     "Where Z.ZTID = ? And Not Exists (Select 1 From GZ_GZDetail As G Where G.ObjID = ? "
                     "And G.EmpID = Z.EmpID) Order By Z.ID"),
      {setId, periodId});
  if (!rs) {
    kPayrollLog.Error(QStringLiteral("ProcOpenFile"), db.LastError());
    return -1;
  }
  QList<std::pair<qint64, QString>> rows;
  for (; !rs->Eof(); rs->MoveNext()) rows.append({rs->Int(QStringLiteral("EmpID")), QString()});
  core::ScopedTransaction tx(db);
  if (!tx.ok() || !InsertPayrollRows(db, periodId, rows, false) || !tx.Commit()) {
    kPayrollLog.Error(QStringLiteral("ProcOpenFile"), db.LastError());
    return -1;
  }
  return int(rows.size());
}

OpenedPeriod OpenPeriod(core::DbTool& db, qint64 periodId) {
  OpenedPeriod out;
  db.Execute(QStringLiteral("Delete From GZ_GZDetail Where ID = 0"));
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Name, IsJZ From GZ_GZZT Where ID = ?"), {periodId});
  if (!rs || rs->Eof()) return out;
  out.found = true;
  out.name = rs->Text(QStringLiteral("Name"));
  out.isJZ = int(rs->Int(QStringLiteral("IsJZ")));
  return out;
}

bool SetPeriodClosed(core::DbTool& db, qint64 periodId, bool closed) {
  return db.Execute(QStringLiteral("Update GZ_GZZT Set IsJZ = ? Where ID = ?"), {closed ? 1 : 0, periodId});
}

bool SetDefaultPeriod(core::DbTool& db, qint64 setId, qint64 periodId, bool on) {
  core::ScopedTransaction tx(db);
  return tx.ok() && db.Execute(QStringLiteral("Update GZ_GZZT Set IsDft = 0 Where ZTID = ?"), {setId}) &&
         (!on || db.Execute(QStringLiteral("Update GZ_GZZT Set IsDft = 1 Where ID = ? And ZTID = ?"), {periodId, setId})) &&
         tx.Commit();
}

}  // namespace modules
