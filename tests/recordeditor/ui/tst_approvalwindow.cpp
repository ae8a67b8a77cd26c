// The editor's approval page on screen, on both engines: a record of a kind
// in a one-step flow completed and submitted by its maker, then decided by
// the step's approver in the approving editor; with a screenshot of each.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/mdlGridExCache.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/helpers/EditorShot.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::kApplyType;
using recordeditor::ui::dlgInputEx;

namespace {

// Searches the window's children at any depth for this object name and type. findChild gives null
// when either does not match, and the callers use the pointer at once, so the names passed in must
// follow the widgets' object names.
template <typename T>
T* Child(QWidget& w, const char* name) {
  return w.findChild<T*>(QString::fromLatin1(name));
}

}  // namespace

// QtTest runs each _data slot first and then its test once for each row added there, so both
// engines go through the same body.
class TestApprovalWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void submitThenLastStepDecision_data() { testsupport::AddEngineRows(); }
  void submitThenLastStepDecision();
  void newRecordNeedsAFlowToStart_data() { testsupport::AddEngineRows(); }
  void newRecordNeedsAFlowToStart();
};

// Maker and approver work in two separate dialogs. Only the record's ID is carried from one to the
// other; the waiting step itself has to be found from what the submit stored.
void TestApprovalWindow::submitThenLastStepDecision() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
  QVERIFY2(b.addApplyFlow(1, "用款审批", "[所有人]", 1, {{"经理审批", "李四"}}), qPrintable(b.error()));
  // The step grid takes its columns from the layouts loaded here, so this comes before the first
  // editor is built.
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  const auto type = recordeditor::LoadRecordType(b.sys(), kApplyType);
  QVERIFY(type);
  qint64 id = 0;
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    QVERIFY(d.ApprovalPage());
    QCOMPARE(Child<QLabel>(d, "lblStepNo")->text(), QStringLiteral("完善数据"));
    QCOMPARE(Child<QPushButton>(d, "OK")->text(), QStringLiteral("保存"));
    auto* submit = Child<QPushButton>(d, "BatchSubmit");
    // isHidden is asked, not isVisible: the dialog has not been shown yet, and a child of an
    // unshown window is never visible, hidden on purpose or not.
    QVERIFY(!submit->isHidden() && submit->isEnabled());
    QCOMPARE(submit->text(), QStringLiteral("提交"));
    auto* flow = Child<QComboBox>(d, "cmbFlow");
    QVERIFY(flow->isEnabled());
    QCOMPARE(flow->currentText(), QStringLiteral("用款审批"));
    // The flow's steps are listed under the layout of the step grid.
    grid::FlexGrid* steps = Child<grid::FlexGrid>(d, "grdAuthStep");
    // Rows counts the fixed heading rows too; without them the flow's one step is left.
    QCOMPARE(steps->Rows() - steps->FixedRows(), 1);
    QCOMPARE(steps->TextMatrix(steps->FixedRows(), steps->ColIndex(QStringLiteral("Name"))), QStringLiteral("经理审批"));
    QVERIFY(Child<QComboBox>(d, "cmbAuthResult")->isHidden());
    d.Items().GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("SQ001"));
    d.Items().GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("差旅借款"));
    QVERIFY(editortest::SaveShot(d, QStringLiteral("record-approval-new.png")));
    submit->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // Read while the dialog still exists. The editor was opened with ID 0, so a positive value can
    // come only from the save behind the submit.
    id = d.Editor().mlngID;
  }
  QVERIFY(id > 0);
  QCOMPARE(b.scalar("Select AuthStatus From OA_Apply Where ID=?", {id}).toString(), QStringLiteral("等待办理"));
  // The saved record of a kind under approval has its review row.
  QCOMPARE(b.count("Select Count(*) From HT_Auth Where OrderID=? And OrderType=? And TableName='OA_Apply'",
                   {id, kApplyType}),
           1);

  // The flow names 李四 for its step, so the login changes before the approving editor is built on
  // the session.
  b.loginAs(12, QStringLiteral("李四"));
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeApprove, 0, id, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    QCOMPARE(d.windowTitle(), QStringLiteral("用款申请_审批"));
    QCOMPARE(Child<QLabel>(d, "lblStepNo")->text(), QStringLiteral("经理审批"));
    // After a flow's only step there is nobody to pass the record to: the label reads 终审, and the
    // controls for choosing the next approvers are hidden.
    QCOMPARE(Child<QLabel>(d, "lblAuthManListNext")->text(), QStringLiteral("终审"));
    QVERIFY(Child<QLineEdit>(d, "txtNextAuthManList")->isHidden());
    QVERIFY(Child<QPushButton>(d, "cmdSelAuth")->isHidden());
    QVERIFY(!Child<QPushButton>(d, "OK")->isEnabled());
    auto* submit = Child<QPushButton>(d, "BatchSubmit");
    QCOMPARE(submit->text(), QStringLiteral("审核"));
    grid::FlexGrid* done = Child<grid::FlexGrid>(d, "grdAuth");
    QCOMPARE(done->Rows() - done->FixedRows(), 1);  // the submit
    auto* decision = Child<QComboBox>(d, "cmbAuthResult");
    QCOMPARE(decision->currentIndex(), -1);
    // findText returns -1 for a missing entry, and setCurrentIndex(-1) would just leave the box
    // empty, so the entry is checked for first.
    QVERIFY(decision->findText(QStringLiteral("通过")) >= 0);
    decision->setCurrentIndex(decision->findText(QStringLiteral("通过")));
    // Choosing 通过 fills in this note; the test types nothing here.
    QCOMPARE(Child<QLineEdit>(d, "cmbAuthNote")->text(), QStringLiteral("同意"));
    QVERIFY(editortest::SaveShot(d, QStringLiteral("record-approval-last-step.png")));
    submit->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
  }
  QCOMPARE(b.scalar("Select AuthStatus From OA_Apply Where ID=?", {id}).toString(), QStringLiteral("办理审结"));
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
}

// A record type under approval opened for a new record by a user who may
// start none of its flows: told so, and no editor; an existing record of
// the user still opens.
void TestApprovalWindow::newRecordNeedsAFlowToStart() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(b.addApplyKind(), qPrintable(b.error()));
  // The flow may be started by 李四 only, while the session belongs to 张三. In the test above, [所有人]
  // let him through.
  QVERIFY2(b.addApplyFlow(1, "用款审批", "李四", 1, {{"经理审批", "王五"}}), qPrintable(b.error()));
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  const auto type = recordeditor::LoadRecordType(b.sys(), kApplyType);
  QVERIFY(type);
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
    QVERIFY(!d.Load());
    QCOMPARE(d.Editor().mRet, 2);
  }
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("用户张三无发起流程权限，请联系管理员开通")});
  QVERIFY(b.insert("OA_Apply", {{"ID", 3}, {"Code", "SQ003"}, {"Name", "备用金"}, {"BillMan", "张三"}}));
  // Emptied so that the next comparison sees the second editor's messages alone.
  prompter.clear();
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 3, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  // The same message appears for an existing record, but here it is only a notice: Load has
  // succeeded and the fields are filled.
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("用户张三无发起流程权限，请联系管理员开通")});
  QCOMPARE(d.Items().GetItem(QStringLiteral("Code"))->Text(), QStringLiteral("SQ003"));
}

TV_TEST_MAIN(TestApprovalWindow)
#include "tst_approvalwindow.moc"
