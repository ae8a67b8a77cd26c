// Handing a bill to its approval flow from the bill window: the approval
// bill shows the flow button instead of the audit, the maker chooses a flow
// (a new bill is saved with it first), a cancelled or empty choice writes
// nothing, an approver opened for approval types the decision, and a bill
// past the first step is refused before anything is asked.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/helpers/WindowFixture.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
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

// The shipped approval bill kind (the purchase application) with, in place
// of its shipped flow, a flow of `steps` steps, each approved by the
// logged-in user 张三, that everybody may start.
bool MakeApprovalBooks(billstest::Books& b, int steps) {
  bool ok = b.addGoods(QStringLiteral("A01"), QStringLiteral("矿泉水"));
  ok = ok && b.exec(QStringLiteral("Delete From OA_FlowStep Where ObjID In (Select ID From OA_FlowList Where DBID=?)"),
                    {kFlowDataType});
  ok = ok && b.exec(QStringLiteral("Delete From OA_FlowList Where DBID=?"), {kFlowDataType});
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
  a.caption = QStringLiteral("采购申请单");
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
  void reviewOpinionsStayWhereTheyAreShown_data() { testsupport::AddEngineRows(); }
  void reviewOpinionsStayWhereTheyAreShown();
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
           QStringLiteral("采购申请单"));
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

namespace {

// The detail grid's opinions as "man:opinion".
QStringList ShownOpinions(dlgOrder& w) {
  const grid::FlexGridModel& d = *w.DetailGrid()->model();
  QStringList shown;
  for (int r = d.FixedRows(); r < d.Rows(); ++r)
    shown << d.TextMatrix(r, d.ColIndex(QStringLiteral("AuthMan"))) + ':' +
                 d.TextMatrix(r, d.ColIndex(QStringLiteral("AuthCont")));
  return shown;
}

}  // namespace

// Review opinions were taken on every kind but only the approval kind lists
// them: elsewhere they were stored unseen, and with the box codes' mode on the
// save wrote the opinion's grid row as an empty code row. They are taken
// where they are shown, and that kind's detail grid keeps no box codes.
void TestBillApproval::reviewOpinionsStayWhereTheyAreShown() {
  BILLS_OPEN(b);
  QVERIFY2(MakeApprovalBooks(b, 1), qPrintable(b.error()));
  const qint64 id = StoreBill(b, QStringLiteral("SP004"));
  QVERIFY(id > 0);
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.always(QStringLiteral("dlgInput"), [](QDialog& d) {
    QVERIFY(testsupport::SetText(d, QStringLiteral("cmbEdit"), QStringLiteral("同意采购")));
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  // The box codes' mode kept on for the kind stays off there.
  core::mdlReg::WriteAppSetting(QStringLiteral("dlgOrderBarCodeMode%1").arg(kApprovalKind), 1);
  QPointer<dlgOrder> w = bwtest::OpenStoredBill(b, kApprovalKind, QStringLiteral("SP004"), 3);
  QCOMPARE(w->editor().ListID(), kApprovalKind);
  QVERIFY(!w->chkBarCodeMode()->isVisibleTo(w));
  QVERIFY(!w->chkBarCodeMode()->isChecked());
  auto* rel = w->findChild<QToolBar*>(QStringLiteral("tbrRelOper"));
  QVERIFY(rel && w->Action("relAuth")->isVisible());
  QTest::mouseClick(rel->widgetForAction(w->Action("relAuth")), Qt::LeftButton);
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInput")});
  QCOMPARE(ShownOpinions(*w), QStringList{QStringLiteral("张三:同意采购")});
  QTest::keyClick(w, Qt::Key_F9);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKCJBAnti")), 0);
  w->close();
  QPointer<dlgOrder> again = bwtest::OpenStoredBill(b, kApprovalKind, QStringLiteral("SP004"), 3);
  QCOMPARE(ShownOpinions(*again), QStringList{QStringLiteral("张三:同意采购")});
  again->close();

  // A purchase receipt lists box codes there: no opinion is offered, none written.
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("PI4")));
  QPointer<dlgOrder> receipt = bwtest::OpenStoredBill(b, 31, QStringLiteral("PI4"), 3);
  receipt->chkBarCodeMode()->setChecked(true);
  QVERIFY(!receipt->Action("auth")->isVisible());
  QVERIFY(!receipt->Action("Audit")->menu());  // a plain button
  QVERIFY(!receipt->Action("relAuth")->isVisible());
  const int rows = receipt->DetailGrid()->model()->Rows();
  receipt->Action("auth")->trigger();
  QCOMPARE(script.met().size(), 1);
  QCOMPARE(receipt->DetailGrid()->model()->Rows(), rows);
  receipt->editor().SetChanged();
  QTest::keyClick(receipt, Qt::Key_F9);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_OrderAuth")), 1);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKCJBAnti")), 0);
  receipt->chkBarCodeMode()->setChecked(false);
  receipt->close();
}

TV_TEST_MAIN(TestBillApproval)
#include "tst_billapproval.moc"
