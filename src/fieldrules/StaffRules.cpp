/*
 * Carries values from saved detail rows to their master row, with saved.parentId naming the
 * master. Four of the rules only describe a table, an ordering date and column pairs, and leave
 * the reading and writing to rulesql::CopyNewest. The attendance and vendor rules work out a
 * number first and then run their own update. They recompute from the stored rows instead of
 * adjusting the old master value, so they must run after the detail row is written, and saving the
 * same row twice gives the same result.
 */
#include "fieldrules/StaffRules.h"

#include <QDateTime>

#include "core/db/DbTool.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/RuleSql.h"
#include "params/AccountSession.h"
#include "platform/Clock.h"

namespace fieldrules {

namespace {

const QString kStaffProc = QStringLiteral("UpdateTableAfterSave");

}  // namespace

bool StaffTransferAfterSave(params::AccountSession& session, const AfterSave& saved) {
  // Each pair is source column, then master column, and the names differ: NewHeadShip of the
  // transfer lands in HeadShip of the employee.
  return rulesql::CopyNewest(session.db(), kStaffProc, QStringLiteral("RS_DDGL"), QStringLiteral("RS_Employee"),
                             saved.parentId, QStringLiteral("ddDate"),
                             {{QStringLiteral("NewDepartment"), QStringLiteral("NewDepartMent")},
                              {QStringLiteral("NewHeadShip"), QStringLiteral("HeadShip")}});
}

bool AttendanceAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // The month of the clock, not of the saved row.
  const QDate today = platform::Today();
  // The range is half open: on 15 March it runs from 1 March 00:00 up to, but not including, 1
  // April 00:00. Rows with a time on the last day still count, and December rolls over into
  // January.
  const QDateTime from(QDate(today.year(), today.month(), 1), QTime(0, 0));
  // Nz turns a null day count into 0, so a row with only one of the two columns filled still
  // counts. JBDays of 3 and 1 with TXDays of 1 and null give 3.
  const auto balance = rulesql::Sums(
      db, kStaffProc, QStringLiteral("Select Sum(Nz(JBDays, 0)-Nz(TXDays, 0)) From RS_KQB Where ObjID=? And TXDate>=? And TXDate<?"),
      {saved.parentId, from, from.addMonths(1)});
  // An unreadable sum stops here and returns false, so the stored balance is not overwritten. The
  // query has one column, which makes at(0) valid even when no row matched; the balance is then 0.
  return balance && rulesql::Exec(db, kStaffProc, QStringLiteral("Update RS_Employee Set HSTxDays=? Where ID=?"),
                                  {QVariant::fromValue(balance->at(0)), saved.parentId});
}

bool ArchiveLendingAfterSave(params::AccountSession& session, const AfterSave& saved) {
  // JCDate both picks the newest lending and is copied, as JYDate, so the master's date belongs to
  // the same row as its type and person.
  return rulesql::CopyNewest(session.db(), kStaffProc, QStringLiteral("RS_DAIO"), QStringLiteral("RS_DAB"), saved.parentId,
                             QStringLiteral("JCDate"),
                             {{QStringLiteral("ZCIOType"), QStringLiteral("ZCIOType")},
                              {QStringLiteral("EmpMan"), QStringLiteral("JYManL")},
                              {QStringLiteral("JCDate"), QStringLiteral("JYDate")}});
}

bool ContactNoteAfterSave(params::AccountSession& session, const AfterSave& saved) {
  return rulesql::CopyNewest(session.db(), kStaffProc, QStringLiteral("CRM_NOTE"), QStringLiteral("Pub_Customer"),
                             saved.parentId, QStringLiteral("RelDate"),
                             {{QStringLiteral("RelDate"), QStringLiteral("LastRelDate")}});
}

bool ServiceAfterSave(params::AccountSession& session, const AfterSave& saved) {
  // Both service tables share this rule; the saved table's name, compared without case, decides
  // which one is read. Any name other than CRM_SALEBY2 is handled as CRM_SALEBY.
  const bool second = saved.table.compare(QLatin1String("CRM_SALEBY2"), Qt::CaseInsensitive) == 0;
  const QString column = second ? QStringLiteral("BYDate2") : QStringLiteral("BYDate1");
  // The date column has the same name in detail and master, so it serves as sort key, source and
  // target. A save in one table leaves the other table's date on the master untouched.
  return rulesql::CopyNewest(session.db(), kStaffProc, second ? QStringLiteral("CRM_SALEBY2") : QStringLiteral("CRM_SALEBY"),
                             QStringLiteral("Crm_SaleSvc"), saved.parentId, column, {{column, column}});
}

bool VendorGradeAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  const core::RecordsetPtr rs =
      rulesql::Latest(db, kStaffProc, QStringLiteral("VEN_GRADE"), saved.parentId, QStringLiteral("GradeDate"));
  if (!rs) return false;
  if (rs->Eof()) return true;
  // The grade fields the table has, each by the number its text begins with.
  core::Decimal total;
  // Probes Grade0 to Grade15 and skips those the table lacks, so a table with fewer grade columns
  // needs no change here. Texts beginning with 5 and 3 add up to 8.
  for (int i = 0; i <= 15; ++i) {
    const QString field = QStringLiteral("Grade%1").arg(i);
    if (rs->HasField(field)) total += core::Decimal::LeadingNumber(rs->Text(field));
  }
  // Total and date come from the same row and are written in one statement, so they cannot
  // disagree.
  return rulesql::Exec(db, kStaffProc, QStringLiteral("Update Pub_Vender Set SumGrade=?, LastGradeDate=? Where ID=?"),
                       {QVariant::fromValue(total), rs->Field(QStringLiteral("GradeDate")), saved.parentId});
}

}  // namespace fieldrules
