/*
 * Creates payroll periods in GZ_GZZT, fills GZ_GZDetail with a row per staff member and maintains
 * the flags of a period. AddPeriod stores the period and has BuildPeriodRows clear and refill its
 * rows through InsertPayrollRows; AddMissingStaff uses the same helper for staff without a row. If
 * the set has a default period, its amounts are copied, with the columns found by
 * PayrollAmountNames. AddPeriod commits only after BuildPeriodRows has reported success, so the
 * period and its rows belong together.
 */
#include "modules/Payroll.h"

#include <optional>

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

// Adds one payroll row per staff row of the query `staff` (columns EmpID,
// NewDepartMent and Ord, which orders the new ids), with ids drawn as one
// block, in one statement. With `defaults` (a period), the employees that
// have a row there take its `amounts` (null read as 0) in a second one; the
// others keep what a new row holds. The number of rows added, or -1.
int InsertPayrollRows(core::DbTool& db, qint64 periodId, const QString& staff, const QVariantList& staffValues,
                      bool withDepartment, const QVariant& defaults = {}, const QStringList& amounts = {}) {
  // The count sizes the block of ids. `staff` is run again inside the inserts, so it must be a
  // query that can stand as a subquery with the same bound values.
  const QVariant count = db.Scalar(QStringLiteral("Select Count(*) From (%1) As S").arg(staff), staffValues);
  if (!db.LastError().isEmpty()) return -1;
  const int rows = count.toInt();
  if (rows == 0) return 0;
  const auto first = core::DrawIds(db, QStringLiteral("GZ_GZDetail"), QStringLiteral("ID"), rows);
  if (!first) return -1;
  // Rows counted above only: a staff row added meanwhile by another desk
  // would take an id of the next block.
  const QString numbered = QStringLiteral("(Select S.EmpID, S.NewDepartMent, Row_Number() Over (Order By S.Ord) As RN "
                                          "From (%1) As S) As N")
                               .arg(staff);
  const QString columns =
      QStringLiteral("ID, ObjID, EmpID") + (withDepartment ? QStringLiteral(", GZDepartMent") : QString());
  const QString values = QStringLiteral("? - 1 + N.RN, ?, N.EmpID") +
                         (withDepartment ? QStringLiteral(", N.NewDepartMent") : QString());
  // Follows the order of the placeholders: the id and the period stand in the select list, the
  // staff query's values in the From part. Each statement appends what its own Where or join needs
  // after these.
  const QVariantList head = QVariantList{*first, periodId} + staffValues;
  // A null period means that there is no default to copy from, and one plain insert covers
  // everyone.
  if (defaults.isNull() || amounts.isEmpty())
    return db.Execute(QStringLiteral("Insert Into GZ_GZDetail (%1) Select %2 From %3 Where N.RN <= ?")
                          .arg(columns, values, numbered),
                      head + QVariantList{rows})
               ? rows
               : -1;
  // The default period's row of an employee: the first, should there be two.
  QStringList copied, taken;
  // The two lists stay parallel: the nth target column takes the nth expression.
  for (const QString& name : amounts) {
    copied << name;
    taken << QStringLiteral("Coalesce(D.%1, 0)").arg(name);
  }
  // Both inserts number the whole staff query and then each take their share, so their ids cannot
  // collide: with 900 drawn for three employees of whom only the second lacks a default row, the
  // first insert writes 900 and 902 and the second 901. This needs a staff query whose result does
  // not change with the rows being inserted.
  const bool ok =
      db.Execute(QStringLiteral("Insert Into GZ_GZDetail (%1, %2) Select %3, %4 From %5 Inner Join GZ_GZDetail As D On "
                                "D.ObjID = ? And D.EmpID = N.EmpID Where N.RN <= ? And Not Exists (Select 1 From "
                                "GZ_GZDetail As E Where E.ObjID = D.ObjID And E.EmpID = D.EmpID And E.ID < D.ID)")
                     .arg(columns, copied.join(QStringLiteral(", ")), values, taken.join(QStringLiteral(", ")), numbered),
                 head + QVariantList{defaults, rows}) &&
      db.Execute(QStringLiteral("Insert Into GZ_GZDetail (%1) Select %2 From %3 Where N.RN <= ? And Not Exists "
                                "(Select 1 From GZ_GZDetail As D Where D.ObjID = ? And D.EmpID = N.EmpID)")
                     .arg(columns, values, numbered),
                 head + QVariantList{rows, defaults});
  return ok ? rows : -1;
}

// The payroll amounts of the table, quoted.
std::optional<QStringList> PayrollAmountColumns(core::DbTool& db) {
  // The names end up in SQL text, so they are quoted here, while PayrollAmountNames hands them out
  // bare.
  std::optional<QStringList> names = PayrollAmountNames(db);
  if (names)
    for (QString& name : *names) name = core::DbTool::QuoteIdentifier(name);
  return names;
}

}  // namespace

QString PeriodName(int year, int month) {
  // The month is not padded: 2024 and 3 give 2024年3月.
  return QString::number(year) + QStringLiteral("年") + QString::number(month) + QStringLiteral("月");
}

std::optional<QStringList> PayrollAmountNames(core::DbTool& db) {
  // The condition is never true, so no row is read and only the column layout comes back. The
  // amounts therefore follow the table as it stands: an added column of kind 1 becomes an amount
  // unless PayrollWorkingColumns lists it.
  const core::RecordsetPtr shape = db.OpenRecordset(QStringLiteral("Select * From GZ_GZDetail Where 1=-1"));
  if (!shape) return std::nullopt;
  QStringList out;
  for (int i = 0; i < shape->FieldCount(); ++i) {
    const QString name = shape->FieldName(i);
    if (PayrollWorkingColumns().contains(name.toUpper())) continue;
    if (fields::GetFieldKind(shape->FieldAdoType(i)) != 1) continue;
    out << name;
  }
  return out;
}

const QStringList& PayrollWorkingColumns() {
  // Entries must be in upper case, because PayrollAmountNames converts a column name to upper case
  // before looking it up here.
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
  // Values out of range return the untouched result without a query or a log entry.
  if (month < 1 || month > 12 || year < 1 || year > 9999) return out;
  const core::RecordsetPtr same = db.OpenRecordset(
      QStringLiteral("Select ID From GZ_GZZT Where ZTID = ? And GZYear = ? And GZMonth = ?"), {setId, year, month});
  if (!same) {
    kPayrollLog.Error(QStringLiteral("ProcAddDelPeriod"), db.LastError());
    return out;
  }
  // An existing period is reported before an id is drawn or anything is written.
  if (!same->Eof()) {
    out.result = AddedPeriod::Result::Exists;
    return out;
  }
  out.name = PeriodName(year, month);
  out.days = params::mdlSystem::GetDaysInMonth(year, month);
  // The period row, its staff rows and the drawn id share this transaction; the chain below stops
  // at the first failure, so Commit is reached only when all of it worked.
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
  // Set only after the commit, so a failed add carries no id, although name and days are already
  // filled in.
  out.id = *id;
  out.result = AddedPeriod::Result::Added;
  return out;
}

bool SetPeriodQQDays(core::DbTool& db, qint64 periodId, const QString& typed) {
  const auto value = core::Decimal::Parse(typed.trimmed());
  // False covers both text that does not parse, where nothing is written, and an update that
  // failed.
  if (!value) return false;
  return db.Execute(QStringLiteral("Update GZ_GZZT Set QQDays = ? Where ID = ?"), {QVariant::fromValue(*value), periodId});
}

bool BuildPeriodRows(core::DbTool& db, qint64 periodId, qint64 setId) {
  core::ScopedTransaction tx(db);
  // Clearing the rows first makes the build repeatable: a second run replaces the period's rows
  // instead of doubling them.
  if (!tx.ok() || !db.Execute(QStringLiteral("Delete From GZ_GZDetail Where ObjID = ?"), {periodId}))
    return kPayrollLog.Fail(QStringLiteral("InitGZZTInfo"), db.LastError());
  // The amounts of the set's default period are copied with the rows;
  // departments are written from account-set version 18 on.
  const QVariant dft =
      db.Scalar(QStringLiteral("Select Min(ID) From GZ_GZZT Where ZTID = ? And IsDft = 1 And ID <> ?"), {setId, periodId});
  // Min over no rows is null without being an error, so only LastError tells a failed read from a
  // set without a default period. It has to be read before the next call queries the same
  // connection. The period itself was excluded above because its rows have just been deleted.
  const bool readDefault = db.LastError().isEmpty();
  const auto amounts = PayrollAmountColumns(db);
  if (!readDefault || !amounts) return kPayrollLog.Fail(QStringLiteral("InitGZZTInfo"), db.LastError());
  // The inner join leaves out staff rows whose employee no longer exists, and Ord makes the new
  // ids follow the order of GZ_ZTRYB.
  if (InsertPayrollRows(db, periodId,
                        QStringLiteral("Select A.EmpID, R.NewDepartMent, A.ID As Ord From GZ_ZTRYB As A "
                                       "Inner Join RS_Employee As R On A.EmpID = R.ID Where A.ZTID = ?"),
                        {setId}, core::gDBVer > 17, dft, *amounts) < 0)
    return kPayrollLog.Fail(QStringLiteral("InitGZZTInfo"), db.LastError());
  return tx.Commit();
}

StaffCounts CountPeriodStaff(core::DbTool& db, qint64 setId, qint64 periodId) {
  StaffCounts c;
  // Both counts join RS_Employee, so rows of deleted employees are left out on either side and the
  // two numbers can be compared.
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
  // Set last, so that it vouches for both counts.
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
  // deleted get no row. The new rows have no department.
  core::ScopedTransaction tx(db);
  // The staff query names an empty NewDepartMent because the helper selects that column even when
  // it does not write it. No default period is passed, so a single insert runs; the Not Exists
  // test could not be repeated after rows had gone in.
  const int added =
      tx.ok() ? InsertPayrollRows(db, periodId,
                                  QStringLiteral("Select Z.EmpID, '' As NewDepartMent, Z.ID As Ord From GZ_ZTRYB As Z "
                                                 "Inner Join RS_Employee As R On R.ID = Z.EmpID Where Z.ZTID = ? And Not "
                                                 "Exists (Select 1 From GZ_GZDetail As G Where G.ObjID = ? And G.EmpID = Z.EmpID)"),
                                  {setId, periodId}, false)
              : -1;
  // Zero added is a success and is committed like any other result; only -1 reports a failure.
  if (added < 0 || !tx.Commit()) {
    kPayrollLog.Error(QStringLiteral("ProcOpenFile"), db.LastError());
    return -1;
  }
  return added;
}

OpenedPeriod OpenPeriod(core::DbTool& db, qint64 periodId) {
  OpenedPeriod out;
  // Applies to rows with ID 0 in any period, not just the one being opened, and the period is read
  // whatever the outcome.
  db.Execute(QStringLiteral("Delete From GZ_GZDetail Where ID = 0"));
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Name, IsJZ From GZ_GZZT Where ID = ?"), {periodId});
  // A failed read and an unknown id look the same to the caller: `found` is not set.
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
  // All defaults of the set are cleared before one is set, so at most one remains; the reverse
  // order would wipe the new flag. With `on` false the set ends up without a default, whichever
  // period was passed. The ZTID test keeps a period of another set from being marked.
  return tx.ok() && db.Execute(QStringLiteral("Update GZ_GZZT Set IsDft = 0 Where ZTID = ?"), {setId}) &&
         (!on || db.Execute(QStringLiteral("Update GZ_GZZT Set IsDft = 1 Where ID = ? And ZTID = ?"), {periodId, setId})) &&
         tx.Commit();
}

}  // namespace modules
