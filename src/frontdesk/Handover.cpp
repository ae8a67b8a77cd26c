/*
 * Works out the money of the shift that ends, splits it between finance and the next shift, and
 * records the handover. LoadShift freezes the period and sums in a ShiftFigures, which
 * ShiftCaption words and SaveHandover stores. The stored BillDate and JJMoney come back as the
 * begin and the carried money of the next LoadShift, so the rows of Hotel_JBGL form a chain.
 * SaveHandover does its checks before opening the transaction and switches the program's user only
 * after the commit. LastHandoverID finds a row that PrintHandoverSheet can then show.
 */
#include "frontdesk/Handover.h"

#include <QFileInfo>

#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/SessionServices.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlLogin.h"
#include "core/mdlReg.h"
#include "params/AccountSession.h"
#include "params/LoginLog.h"
#include "params/ScopeFilters.h"
#include "platform/PromptService.h"
#include "reports/ReportJob.h"

namespace frontdesk {

namespace {

const core::ModuleLog kHandoverLog(QStringLiteral("dlgHotelJBGL"));
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The department condition of the handover's queries, its value appended.
QString deptCondition(const QString& dept, QVariantList& params) {
  // The returned text and `params` grow together, so call this once per statement and keep its
  // placeholder behind those already bound. An empty department adds neither, and the query then
  // covers every department.
  if (dept.isEmpty()) return {};
  params << dept;
  return QStringLiteral(" And OutDepartMent=?");
}

}  // namespace

std::optional<ShiftFigures> LoadShift(core::DbTool& db, const QString& dept, const QDateTime& now) {
  ShiftFigures shift;
  shift.end = now;
  // Without an earlier handover this start stays, so the first shift takes in all money dated
  // after it.
  shift.begin = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
  // Logs the statement with the database error. The `sums` lambda below drops the returned nullopt
  // and hands back its null recordset instead, so its callers must return by themselves.
  auto fail = [&](const QString& sql) -> std::optional<ShiftFigures> {
    kHandoverLog.Error(QStringLiteral("LoadSetting"), QStringLiteral("strSql=") + sql, db.LastError());
    return std::nullopt;
  };

  QVariantList lastParams;
  // The newest row is the one with the highest ID, not the latest date. If the department has no
  // row, Max(ID) is Null, the comparison matches nothing and the recordset is at its end: a first
  // handover, not an error.
  const QString lastSql =
      QStringLiteral("Select * From Hotel_JBGL Where ID = (Select Max(ID) From Hotel_JBGL Where 1=1%1)")
          .arg(deptCondition(dept, lastParams));
  core::RecordsetPtr last = db.OpenRecordset(lastSql, lastParams);
  if (!last) return fail(lastSql);
  if (!last->Eof()) {
    shift.hasPrevious = true;
    shift.carried = last->Dec(QStringLiteral("JJMoney")).round(2);
    shift.begin = last->Date(QStringLiteral("BillDate"));
  }

  // The previous shift counted up to and including its end; this one starts
  // just after it. Cash is '现金' or no mode; settlements count on-account too.
  auto sums = [&](const QString& columns, const QString& table, const QString& modes) {
    // The two dates are bound first because deptCondition appends the department, whose
    // placeholder closes the statement. The parentheses round the modes are needed: And binds
    // tighter than Or, so without them the dates would limit only the last mode.
    QVariantList params{shift.begin, shift.end};
    const QString sql = QStringLiteral("Select %1 From %2 Where (SKMode='现金' Or SKMode='' Or SKMode Is Null%3) "
                                       "And BillDate>? And BillDate<=?%4")
                            .arg(columns, table, modes, deptCondition(dept, params));
    core::RecordsetPtr rs = db.OpenRecordset(sql, params);
    if (!rs) fail(sql);
    return rs;
  };
  core::RecordsetPtr deposits = sums(QStringLiteral("Sum(TotalPrice) As S"), QStringLiteral("Hotel_YJGL"), {});
  if (!deposits) return std::nullopt;
  if (!deposits->Eof()) shift.deposits = deposits->Dec(QStringLiteral("S")).round(2);
  core::RecordsetPtr settled = sums(QStringLiteral("Sum(SSMoney) As S, Sum(QDMoney) As SumQDMoney"),
                                    QStringLiteral("Hotel_SFB"), QStringLiteral(" Or SKMode='挂账'"));
  if (!settled) return std::nullopt;
  if (!settled->Eof()) {
    shift.settlements = settled->Dec(QStringLiteral("S")).round(2);
    shift.signFor = settled->Dec(QStringLiteral("SumQDMoney")).round(2);
  }
  // Deposits are folded in here, once, since total() adds only `carried` and `settlements`. With
  // 100 carried, 200 in deposits and 500 settled, settlements become 700 and the total 800. The
  // sign-for money stays outside the total.
  shift.settlements = shift.settlements + shift.deposits;
  return shift;
}

QString ShiftCaption(const ShiftFigures& shift, const QString& userName, const QString& dept) {
  // A first shift shows the bare date; a real previous handover shows its time to the second.
  const QString begin = shift.hasPrevious ? shift.begin.toString(kDateFormat) : QStringLiteral("1900-01-01");
  QString text = QStringLiteral("当班时间：") + begin + QStringLiteral("至") + shift.end.toString(kDateFormat) +
                 QStringLiteral("当班操作员") + userName;
  if (!dept.isEmpty()) text += QStringLiteral("\r当前部门：") + dept;
  return text;
}

core::Decimal BoxValue(const QString& text) { return core::Decimal::LeadingNumber(text.trimmed()); }

// With a total of 800, 600 to finance and an extra of 50, 250 is carried on. There is no lower
// limit: 900 to finance without an extra gives -100.
core::Decimal CarriedOn(const core::Decimal& total, const core::Decimal& toFinance, const core::Decimal& extra) {
  return total - toFinance + extra;
}

// The inverse of CarriedOn for the same total and extra: 800 less 250 plus 50 gives back the 600.
// Changing one formula means changing the other, or the two boxes drift apart when edited in turn.
core::Decimal ToFinance(const core::Decimal& total, const core::Decimal& carriedOn, const core::Decimal& extra) {
  return total - carriedOn + extra;
}

HandoverResult SaveHandover(params::AccountSession& session, const ShiftFigures& shift, const QString& dept,
                            const HandoverEntry& entry) {
  const QString name = entry.successor.trimmed();
  const QString password = entry.password.trimmed();
  const QString current = session.user().name;
  if (name == current) {
    platform::Warn(QStringLiteral("交接班为同一个人！请重新输入"));
    return HandoverResult::SamePerson;
  }
  core::DbTool& db = session.db();
  // The password check shows its own message; the id switched to is the one
  // of the user of that name, whatever entry the list had selected.
  if (!params::mdlSystem::CheckAuthUser(db, name, password, 0, 0, nullptr)) return HandoverResult::BadUser;
  // The id is needed twice: CheckAdmission below judges by it, and the session is switched to it
  // at the end.
  core::RecordsetPtr user = db.OpenRecordset(QStringLiteral("Select ID From Sys_Users Where Name=?"), {name});
  if (!user || user->Eof()) {
    kHandoverLog.Error(QStringLiteral("SaveSetting"), name, db.LastError());
    return HandoverResult::Failed;
  }
  const int successorID = int(user->Int(QStringLiteral("ID")));
  // Nobody takes over whom the login would turn away (a locked set without
  // the lock right, a workstation he may not use).
  const core::mdlLogin::CheckResult admitted = core::mdlLogin::CheckAdmission(db, successorID, name);
  if (admitted.outcome != core::mdlLogin::CheckResult::Ok) {
    // A refusal may come without a message; the result is Refused all the same.
    if (!admitted.message.isEmpty()) platform::Warn(admitted.message);
    return HandoverResult::Refused;
  }

  core::ScopedTransaction tx(db);
  auto fail = [&] {
    // Read before the rollback, which works on the same connection and could replace the error.
    const QString error = db.LastError();
    kHandoverLog.Error(QStringLiteral("SaveSetting"), QStringLiteral("Hotel_JBGL"), error);
    tx.Rollback();
    // Nothing was handed over: the one on duty is told and stays.
    platform::Warn(QStringLiteral("交班失败") + (error.isEmpty() ? QString() : QStringLiteral("：") + error));
    return HandoverResult::Failed;
  };
  if (!tx.ok()) return fail();
  // LoadShift and LastHandoverID take the highest ID as the newest handover, so the ids drawn here
  // have to grow.
  const std::optional<qint64> id = core::DrawIds(db, QStringLiteral("Hotel_JBGL"), QStringLiteral("ID"));
  if (!id) return fail();
  const core::Decimal total = shift.total();
  // Values are bound by position. JBMan is the one who leaves and BillMan the successor. The split
  // is stored as `entry` gives it, so the caller must have kept both boxes in step through
  // CarriedOn and ToFinance.
  if (!db.Execute(QStringLiteral("Insert Into Hotel_JBGL (ID, OutDepartMent, BeginDate, BillDate, JBMan, BillMan, "
                                 "JYMoney, YJMoney, BBSKMoney, BBHJMoney, SJMoney, JJMoney, QDMoney, Remark) "
                                 "Values (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {*id, dept, shift.begin, shift.end, current, name, shift.carried.toVariant(),
                   shift.deposits.toVariant(), shift.settlements.toVariant(), total.toVariant(),
                   entry.toFinance.toVariant(), entry.carriedOn.toVariant(), shift.signFor.toVariant(), QString()}))
    return fail();
  // The login record of this run is closed for the one who leaves and
  // opened again for the successor.
  if (!params::mdlSystem::UpdateLoginLog(db, core::gLoginTime, 0) ||
      !params::mdlSystem::UpdateLoginLog(db, core::gLoginTime, 1))
    return fail();
  if (!tx.Commit()) return fail();

  // The setting and the session lie outside the transaction and no rollback would restore them,
  // hence their place after the commit.
  core::mdlReg::WriteAppSetting(QStringLiteral("UserName"), entry.successor);
  core::Session().SetCurrentUser({name, successorID});
  platform::Warn(QStringLiteral("交班成功！当前当班人员为[") + name + QStringLiteral("]"));
  return HandoverResult::Done;
}

qint64 LastHandoverID(core::DbTool& db, const QString& dept) {
  QVariantList params;
  // Max over no rows still yields one row, with a Null M, so a department without handovers passes
  // the Eof test and reaches the read of M.
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select Max(ID) As M From Hotel_JBGL Where 1=1%1").arg(deptCondition(dept, params)), params);
  if (!rs || rs->Eof()) return 0;
  return rs->Int(QStringLiteral("M"));
}

QString HandoverSheetPath() {
  return core::gDftPathRpt + QStringLiteral("/酒店管理/交班管理.tab");
}

bool PrintHandoverSheet(core::DbTool& db, qint64 id, bool design) {
  const QString path = HandoverSheetPath();
  if (!QFileInfo::exists(path)) {
    platform::Warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
    return false;
  }
  // The sheet shows the row this handover wrote, not whichever is newest.
  core::RecordsetPtr row = db.OpenRecordset(QStringLiteral("Select * From Hotel_JBGL Where ID=?"), {id});
  if (!row) {
    kLog.Error(QStringLiteral("ProcPrintPreview"), QString::number(id), db.LastError());
    return false;
  }
  reports::ReportJob job(path);
  job.SetRecordsets(nullptr, row);
  // Design and preview run on the same data, and any outcome other than Failed counts as success.
  const reports::JobResult r = design ? job.Design() : job.Preview();
  if (r.outcome == reports::JobOutcome::Failed) {
    kLog.Error(QStringLiteral("ProcPrintPreview"), path, r.error);
    return false;
  }
  return true;
}

}  // namespace frontdesk
