// Handing a bill to its approval flow from the bill window: the approval
// bill shows the flow button instead of the audit, the maker chooses a flow
// (a new bill is saved with it first), a cancelled or empty choice writes
// nothing, an approver opened for approval types the decision, and a bill
// past the first step is refused before anything is asked.

#include <QAction>
#include <QComboBox>
#include <QPointer>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/WindowFixture.h"
#include "core/db/Recordset.h"
#include "goods/clsMtl.h"
#include "records/FlowAction.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using billwindow::ui::dlgOrder;

namespace {

constexpr int kApprovalKind = 9;
constexpr int kFlowDataType = 4309;

// The approval bill kind, and a flow of `steps` steps, each approved by the
// logged-in user 张三, that everybody may start.
bool MakeApprovalBooks(billstest::Books& b, int steps) {
  bool ok = b.sys().Execute(
      QStringLiteral("Insert Into OrderList (ID, ParentID, SoftID, OrderType, Name, Caption, IsHide, BusinessType, "
                     "InOutType, GridType, ChildGridType, RelGridType, GridTypeG, TableName, TableProp, PreCode, Format) "
                     "Values (?, 0, 27, ?, ?, ?, 0, 0, 0, ?, 5, 0, 0, 'JXC_Order', 'JXC_OrderCJB', 'SPD', 'yyyymmdd')"),
      {kApprovalKind, kApprovalKind, QStringLiteral("审批单"), QStringLiteral("审批单"), kFlowDataType});
  ok = ok && b.addGoods(QStringLiteral("A01"), QStringLiteral("矿泉水"));
  ok = ok && b.insert("OA_FlowList", {{"ID", 1}, {"Name", "采购审批"}, {"DBID", kFlowDataType},
                                      {"UserListPerm", "[所有人]"}, {"StepS", 1}});
  for (int s = 1; ok && s <= steps; ++s)
    ok = b.insert("OA_FlowStep", {{"ID", s}, {"ObjID", 1}, {"StepNo", s}, {"Name", QStringLiteral("第%1步").arg(s)},
                                  {"AuthManList", "张三"}});
  return ok;
}

// A stored approval bill of one line, its header row's ID.
qint64 StoreBill(billstest::Books& b, const QString& code) {
  testsupport::ScriptedPrompter quiet;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, kApprovalKind);
  w->CodeBox()->setText(code);
  goods::clsMtl water;
  water.Code = QStringLiteral("A01");
  water.name = QStringLiteral("矿泉水");
  water.SetAmount(2);
  water.SetOriginPrice(3);
  w->InsertMtl(water, true);
  const bool saved = w->editor().ProcSaveOrder();
  w->close();
  return saved ? b.scalar(QStringLiteral("Select ID From JXC_Order Where Code=?"), {code}).toLongLong() : 0;
}

records::ApprovalResult Act(billstest::Books& b, qint64 record, const QString& choice) {
  records::ApprovalAction a;
  a.caption = QStringLiteral("审批单");
  a.flow = 1;
  a.dbid = kFlowDataType;
  a.table = QStringLiteral("JXC_Order");
  a.record = record;
  a.choice = choice;
  return records::SaveAuthInfoOne(b.session(), a);
}

QString LastStep(billstest::Books& b, const char* column, qint64 record) {
  return b.scalar(QStringLiteral("Select %1 From OA_AuthStep Where ObjID=? And DBID=? Order By ID Desc")
                      .arg(QLatin1String(column)),
                  {record, kFlowDataType})
      .toString();
}

}  // namespace

class TestBillApproval : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void approvalBillShowsTheFlowButton();
  void submissionOfANewBill_data();
  void submissionOfANewBill();
  void approverRecordsTheDecision_data() { testsupport::AddEngineRows(); }
  void approverRecordsTheDecision();
  void billPastTheFirstStepIsRefusedBeforeTheFlowIsAsked_data() { testsupport::AddEngineRows(); }
  void billPastTheFirstStepIsRefusedBeforeTheFlowIsAsked();
};

void TestBillApproval::approvalBillShowsTheFlowButton() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY2(MakeApprovalBooks(b, 1), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> approval = bwtest::OpenBillWindow(b, kApprovalKind);
  QVERIFY(approval->Action("Auth")->isVisible());
  QVERIFY(!approval->Action("Audit")->isVisible());
  approval->close();
  auto* receipt = bwtest::OpenBillWindow(b, 31);
  QVERIFY(!receipt->Action("Auth")->isVisible());
  QVERIFY(receipt->Action("Audit")->isVisible());
  receipt->close();
}

void TestBillApproval::submissionOfANewBill_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("answer");  // what the user does in the flow box
  QTest::addColumn<bool>("submitted");
  QTest::addColumn<QString>("message");
  for (int engine : {0, 1}) {
    const char* e = engine == 0 ? "sqlite" : "pg";
    QTest::addRow("%s: flow chosen", e) << engine << "choose" << true << QString();
    QTest::addRow("%s: box cancelled", e) << engine << "cancel" << false << QString();
    QTest::addRow("%s: OK without a flow", e) << engine << "none" << false << QStringLiteral("还未选定审核流程!");
  }
}

void TestBillApproval::submissionOfANewBill() {
  BILLS_OPEN(b);
  QFETCH(QString, answer);
  QFETCH(bool, submitted);
  QFETCH(QString, message);
  QVERIFY2(MakeApprovalBooks(b, 2), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, kApprovalKind);
  const QString code = QStringLiteral("SP'001");
  w->CodeBox()->setText(code);
  goods::clsMtl water;
  water.Code = QStringLiteral("A01");
  water.name = QStringLiteral("矿泉水");
  water.SetAmount(2);
  water.SetOriginPrice(3);
  QCOMPARE(w->InsertMtl(water, true), fields::PickAnswer::Done);

  testsupport::DialogScript script;
  script.on(QStringLiteral("dlgInput"), [&answer](QDialog& d) {
    auto* flows = d.findChild<QComboBox*>(QStringLiteral("cmbEdit"));
    QVERIFY(flows);
    QCOMPARE(flows->count(), 1);
    QCOMPARE(flows->itemText(0), QStringLiteral("采购审批"));
    if (answer == QLatin1String("cancel")) {
      QVERIFY(testsupport::Click(d, QStringLiteral("cmdCancel")));
      return;
    }
    flows->setCurrentIndex(answer == QLatin1String("choose") ? 0 : -1);
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  w->Action("Auth")->trigger();
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInput")});
  if (!message.isEmpty()) QCOMPARE(prompter.lastMessage(), message);

  const qint64 id = b.scalar(QStringLiteral("Select ID From JXC_Order Where Code=?"), {code}).toLongLong();
  if (!submitted) {
    // Nothing was written: no bill, no action; the window keeps the bill.
    QCOMPARE(id, qint64(0));
    QCOMPARE(b.count(QStringLiteral("Select Count(*) From OA_AuthStep")), 0);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->editor().Order()->FlowID, 0);
    w->editor().SetChanged(false);
    w->close();
    return;
  }
  QVERIFY(id > 0);
  QCOMPARE(b.scalar(QStringLiteral("Select FlowID From JXC_Order Where ID=?"), {id}).toInt(), 1);
  QCOMPARE(b.scalar(QStringLiteral("Select AuthStatus From JXC_Order Where ID=?"), {id}).toString(),
           QStringLiteral("等待办理"));
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_OrderCJB Where BillCode=?"), {code}), 1);
  QCOMPARE(LastStep(b, "StepName", id), QStringLiteral("发起申请"));
  QCOMPARE(LastStep(b, "NextAuthMan", id), QStringLiteral("张三,"));
  QCOMPARE(b.scalar(QStringLiteral("Select OrderCaption From OA_FlowAuthList Where ObjID=? And DBID=?"),
                    {id, kFlowDataType})
               .toString(),
           QStringLiteral("审批单"));
  // The save said nothing of its own; the window closed.
  QVERIFY(!prompter.messageTexts().contains(QStringLiteral("已经成功保存到数据库中!")));
  QTRY_VERIFY(!w);
}

void TestBillApproval::approverRecordsTheDecision() {
  BILLS_OPEN(b);
  QVERIFY2(MakeApprovalBooks(b, 1), qPrintable(b.error()));
  const qint64 id = StoreBill(b, QStringLiteral("SP002"));
  QVERIFY(id > 0);
  testsupport::ScriptedPrompter prompter;
  const records::ApprovalResult submitted = Act(b, id, QString());
  QVERIFY2(submitted.ok, qPrintable(submitted.reason));
  QVERIFY(b.exec(QStringLiteral("Update JXC_Order Set FlowID=1 Where ID=?"), {id}));

  // Opened for approval.
  QPointer<dlgOrder> w = bwtest::OpenStoredBill(b, kApprovalKind, QStringLiteral("SP002"), 5);
  testsupport::DialogScript script;
  // Cancelled first: nothing recorded, the window stays.
  script.on(QStringLiteral("dlgInput"), [](QDialog& d) { QVERIFY(testsupport::Click(d, QStringLiteral("cmdCancel"))); });
  QVERIFY(!w->SaveAuthInfo());
  QVERIFY(w);
  QCOMPARE(LastStep(b, "StepNo", id), QStringLiteral("0"));
  script.on(QStringLiteral("dlgInput"), [](QDialog& d) {
    QVERIFY(testsupport::SetText(d, QStringLiteral("cmbEdit"), QStringLiteral("通过")));
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  QVERIFY(w->SaveAuthInfo());
  QCOMPARE(script.met(), (QStringList{"dlgInput", "dlgInput"}));
  QCOMPARE(LastStep(b, "AuthResult", id), QStringLiteral("通过"));
  QCOMPARE(LastStep(b, "StepNo", id), QStringLiteral("1"));
  // The one step passed: the flow is finished and the bill audited.
  QCOMPARE(b.scalar(QStringLiteral("Select AuthStatus From JXC_Order Where ID=?"), {id}).toString(),
           QStringLiteral("办理审结"));
  QCOMPARE(b.scalar(QStringLiteral("Select CheckFlag From JXC_Order Where ID=?"), {id}).toInt(), 1);
  QTRY_VERIFY(!w);
}

void TestBillApproval::billPastTheFirstStepIsRefusedBeforeTheFlowIsAsked() {
  BILLS_OPEN(b);
  QVERIFY2(MakeApprovalBooks(b, 3), qPrintable(b.error()));
  const qint64 id = StoreBill(b, QStringLiteral("SP003"));
  QVERIFY(id > 0);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(Act(b, id, QString()).ok);
  QVERIFY(Act(b, id, QStringLiteral("通过")).ok);
  QVERIFY(Act(b, id, QStringLiteral("通过")).ok);
  const int actions = b.count(QStringLiteral("Select Count(*) From OA_AuthStep"));

  QPointer<dlgOrder> w = bwtest::OpenStoredBill(b, kApprovalKind, QStringLiteral("SP003"), 3);
  w->editor().SetNeedAuth(1);
  testsupport::DialogScript script;
  QVERIFY(!w->SaveAuthInfo());
  QVERIFY(script.met().isEmpty());
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("当前单据已经通过流程审核")));
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From OA_AuthStep")), actions);
  QVERIFY(w);
  w->close();
}

TV_TEST_MAIN(TestBillApproval)
#include "tst_billapproval.moc"
