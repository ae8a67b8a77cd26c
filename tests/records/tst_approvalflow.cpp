// The approval flow of a bill: submission, passes by the step's approvers
// (whole names only), the leader token, rejection, and two approvers acting
// on one step at once.

#include <QtTest>

#include "core/db/DbTool.h"
#include "platform/Clock.h"
#include "records/FlowAction.h"
#include "records/FlowSteps.h"
#include "records/helpers/RecordsDb.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

constexpr int kBillKind = 7400;

// Users 张三 (the maker) and 王五 (his group's leader) in group 71, 李四 and
// 李; a flow of two steps, 李四 then the maker's leader; a stock bill of 张三.
bool MakeFlowBooks(recordstest::RecordsDb& b) {
  return b.insert("Sys_UGroup", {{"ID", 71}, {"ParentID", 0}, {"Code", "01"}, {"Name", "前台"}}) &&
         b.addUser(11, QStringLiteral("张三"), 71) && b.addUser(12, QStringLiteral("李四"), 72) &&
         b.addUser(13, QStringLiteral("王五"), 71, 1) && b.addUser(14, QStringLiteral("李"), 72) &&
         b.insert("OA_FlowList", {{"ID", 1}, {"Name", "入库审批"}, {"DBID", kBillKind}, {"UserListPerm", "[所有人]"}, {"StepS", 1}}) &&
         b.insert("OA_FlowStep", {{"ID", 1}, {"ObjID", 1}, {"StepNo", 1}, {"Name", "部门审核"}, {"AuthManList", "李四"}}) &&
         b.insert("OA_FlowStep", {{"ID", 2}, {"ObjID", 1}, {"StepNo", 2}, {"Name", "领导审批"}, {"AuthManList", "[本级领导]"}}) &&
         b.insert("JXC_IOCK", {{"ID", 5}, {"Code", "RK001"}, {"OrderType", 31}, {"BillMan", "张三"}, {"CheckFlag", 0}});
}

records::ApprovalAction Act(const QString& choice, const QString& opinion = {}) {
  records::ApprovalAction a;
  a.caption = QStringLiteral("入库单");
  a.flow = 1;
  a.dbid = kBillKind;
  a.table = QStringLiteral("JXC_IOCK");
  a.record = 5;
  a.choice = choice;
  a.opinion = opinion;
  return a;
}

records::ApprovalResult As(recordstest::RecordsDb& b, int id, const QString& name, const records::ApprovalAction& a) {
  if (!b.login(id, name, QString())) return {};
  return records::SaveAuthInfoOne(b.session(), a);
}

QString Last(recordstest::RecordsDb& b, const char* column) {
  return b.scalar(QStringLiteral("Select %1 From OA_AuthStep Where ObjID = 5 Order By ID Desc").arg(QLatin1String(column)))
      .toString();
}

QString Work(recordstest::RecordsDb& b, const char* column) {
  return b.scalar(QStringLiteral("Select %1 From OA_FlowAuthList Where ObjID = 5 And DBID = ? And FlowID = 1")
                      .arg(QLatin1String(column)),
                  {kBillKind})
      .toString();
}

}  // namespace

class TestApprovalFlow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void flowOfTwoStepsFinishes_data() { testsupport::AddEngineRows(); }
  void flowOfTwoStepsFinishes();
  void rejectionGoesBackToTheMaker_data() { testsupport::AddEngineRows(); }
  void rejectionGoesBackToTheMaker();
  void secondApproverOfOneStepWritesNothing_data() { testsupport::AddEngineRows(); }
  void secondApproverOfOneStepWritesNothing();
  void namesCountOnlyWhole_data() { testsupport::AddEngineRows(); }
  void namesCountOnlyWhole();
  void makerCannotPassRejectedRecord_data() { testsupport::AddEngineRows(); }
  void makerCannotPassRejectedRecord();
};

void TestApprovalFlow::flowOfTwoStepsFinishes() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeFlowBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QCOMPARE(records::GetUserFlowID(b.db(), QStringLiteral("张三"), kBillKind), qint64(1));

  records::ApprovalResult r = As(b, 11, "张三", Act(""));
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(Last(b, "StepNo"), QStringLiteral("0"));
  QCOMPARE(Last(b, "StepName"), QStringLiteral("发起申请"));
  QCOMPARE(Last(b, "NextAuthMan"), QStringLiteral("李四,"));
  QCOMPARE(b.scalar("Select AuthStatus From JXC_IOCK Where ID = 5").toString(), QStringLiteral("等待办理"));
  QCOMPARE(Work(b, "AuthStatus"), QStringLiteral("等待办理"));
  QCOMPARE(Work(b, "NextAuthMan"), QStringLiteral("李四,"));

  r = As(b, 12, "李四", Act("通过", "好"));
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(r.stepNo, 1);
  QCOMPARE(Last(b, "AuthNote"), QStringLiteral("同意"));
  QCOMPARE(Last(b, "NextAuthMan"), QStringLiteral("王五,"));
  QCOMPARE(Work(b, "AuthStepNo"), QStringLiteral("1"));
  QVERIFY(b.scalar("Select FlowEDate From OA_FlowAuthList Where ObjID = 5").isNull());

  r = As(b, 13, "王五", Act("通过"));
  QVERIFY2(r.ok, qPrintable(r.reason));
  QVERIFY(r.finished);
  QCOMPARE(b.scalar("Select AuthStatus From JXC_IOCK Where ID = 5").toString(), QStringLiteral("办理审结"));
  QCOMPARE(Work(b, "AuthStatus"), QStringLiteral("办理审结"));
  QVERIFY(!b.scalar("Select FlowEDate From OA_FlowAuthList Where ObjID = 5").isNull());
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID = 5").toInt(), 1);
  QCOMPARE(Work(b, "AuthEdManList"), QStringLiteral("张三,李四,王五,"));
  QCOMPARE(b.count("Select Count(*) From OA_FlowAuthList"), 1);
  // Past step 1 the maker cannot submit again.
  r = As(b, 11, "张三", Act(""));
  QVERIFY(!r.ok);
  QVERIFY(r.reason.startsWith(QStringLiteral("当前单据已经通过流程审核")));
}

void TestApprovalFlow::rejectionGoesBackToTheMaker() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeFlowBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(As(b, 11, "张三", Act("")).ok);
  const records::ApprovalResult r = As(b, 12, "李四", Act("未通过"));
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(Last(b, "AuthNote"), QStringLiteral("不同意"));
  QCOMPARE(Last(b, "StepNo"), QStringLiteral("0"));
  QCOMPARE(Last(b, "StepName"), QStringLiteral("部门审核"));
  QCOMPARE(Last(b, "NextAuthMan"), QStringLiteral("张三,"));
  QCOMPARE(b.scalar("Select AuthStatus From JXC_IOCK Where ID = 5").toString(), QStringLiteral("未提交/未通过"));
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID = 5").toInt(), 0);
  // The maker submits again and the flow starts over.
  QVERIFY(As(b, 11, "张三", Act("")).ok);
  QCOMPARE(Last(b, "StepName"), QStringLiteral("发起申请"));
  QCOMPARE(Last(b, "NextAuthMan"), QStringLiteral("李四,"));
}

// Two approvers passing the same step at once both wrote an action row.
void TestApprovalFlow::secondApproverOfOneStepWritesNothing() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeFlowBooks(b), qPrintable(b.error()));
  // 李四 approves both steps: a late pass of step 1 would pass step 2.
  QVERIFY(b.exec("Update OA_FlowStep Set AuthManList = '李四,王五' Where StepNo = 1"));
  QVERIFY(b.exec("Update OA_FlowStep Set AuthManList = '[本级领导],李四' Where StepNo = 2"));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(As(b, 11, "张三", Act("")).ok);
  // 李四 opens the record and decides on the newest action he sees.
  const auto seen = records::GetLastAuthStep(b.db(), 5, kBillKind, 1);
  QVERIFY(seen);
  // Meanwhile 王五 passes the step on a second connection.
  const auto otherConnection = std::make_shared<core::DbTool>();
  core::DbTool& other = *otherConnection;
  other.SetDbType(b.db().DbType());
  other.SetFileName(b.db().FileName());
  other.SetDBName(b.db().DBName());
  other.SetUserName(b.db().UserName());
  other.SetPassword(b.db().Password());
  QVERIFY2(other.Open(), qPrintable(other.LastError()));
  params::AccountSession::Parts parts;
  parts.user.name = QStringLiteral("王五");
  params::AccountSession otherSession(otherConnection, parts);
  records::ApprovalResult r = records::SaveAuthInfoOne(otherSession, Act("通过"));
  QVERIFY2(r.ok, qPrintable(r.reason));
  const int rows = b.count("Select Count(*) From OA_AuthStep Where ObjID = 5");
  records::ApprovalAction mine = Act("通过");
  mine.seenActionID = seen->actionID;
  r = As(b, 12, "李四", mine);
  QVERIFY(!r.ok);
  QCOMPARE(r.reason, records::ActedMeanwhileMessage());
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep Where ObjID = 5"), rows);
  QCOMPARE(Work(b, "AuthMan"), QStringLiteral("王五"));
}

// A user 李 passed the step of 李四; 张 after 张三 went missing from the
// list of those who acted.
void TestApprovalFlow::namesCountOnlyWhole() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeFlowBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(As(b, 11, "张三", Act("")).ok);
  records::ApprovalResult r = As(b, 14, "李", Act("通过"));
  QVERIFY(!r.ok);
  QCOMPARE(r.reason, QStringLiteral("李无审批该流程权限,请联系管理员开通此审批流程权限！"));
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep Where ObjID = 5"), 1);
  QVERIFY(b.exec("Insert Into OA_AuthStep (ID, DBID, FlowID, ObjID, AuthMan) Values (900, ?, 1, 5, '张')", {kBillKind}));
  QCOMPARE(records::GetAuthEdManList(b.db(), 5, kBillKind), QStringLiteral("张三,张"));
  // Only a whole name or the everybody token lets a user start a flow.
  QVERIFY(b.exec("Update OA_FlowList Set UserListPerm = '李四,所有人员'"));
  QCOMPARE(records::GetUserFlowID(b.db(), QStringLiteral("李"), kBillKind), qint64(0));
  QCOMPARE(records::GetUserFlowID(b.db(), QStringLiteral("李四"), kBillKind), qint64(1));
}

// A rejection names the maker as the next actor; the approvers were taken
// from there, so the maker could pass his own record.
void TestApprovalFlow::makerCannotPassRejectedRecord() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeFlowBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(As(b, 11, "张三", Act("")).ok);
  QVERIFY(As(b, 12, "李四", Act("未通过")).ok);
  const int rows = b.count("Select Count(*) From OA_AuthStep Where ObjID = 5");
  records::ApprovalResult r = As(b, 11, "张三", Act("通过"));
  QVERIFY(!r.ok);
  QCOMPARE(r.reason, QStringLiteral("张三无审批该流程权限,请联系管理员开通此审批流程权限！"));
  QCOMPARE(b.count("Select Count(*) From OA_AuthStep Where ObjID = 5"), rows);
  QCOMPARE(b.scalar("Select AuthStatus From JXC_IOCK Where ID = 5").toString(), QStringLiteral("未提交/未通过"));
  // Nor reject it again in someone's place; the step's own approver still may.
  QVERIFY(!As(b, 11, "张三", Act("未通过")).ok);
  QVERIFY(As(b, 11, "张三", Act("")).ok);
  r = As(b, 12, "李四", Act("通过"));
  QVERIFY2(r.ok, qPrintable(r.reason));
  QCOMPARE(r.stepNo, 1);
}

TV_TEST_GUILESS_MAIN(TestApprovalFlow)
#include "tst_approvalflow.moc"
