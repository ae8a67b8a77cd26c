// The purchase application (采购申请单) as the shipped edition runs it, on
// the single-user set and on a network set of the PostgreSQL server: a
// clerk opens it from the 采购管理 page, enters what he needs and hands it to
// its approval flow with 审批 (the flow box offers the shipped 采购申请审批);
// Admin takes it from his 待我审批 and passes both steps in the bill window,
// whose detail page shows the steps passed so far (the opinion box's offered
// 同意 passes a step as 通过 does); the finished application is audited, and
// 采购申请查询 lists it.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QToolBar>
#include <QWindow>
#include <QtTest>

#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/dlgOrder.h"
#include "doclist/ui/frmDocument.h"
#include "finder/ui/dlgFindOrder.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;
using bwtest::ClickToolbarAction;
using bwtest::ShownBillWindow;
using shelltest::ShellFixture;

namespace {

const QString kClerk = QStringLiteral("张三");
const QString kAdmin = QStringLiteral("Admin");

QString Text(const QString& sql, const QVariantList& params = {}) {
  return ShellFixture::scalar(sql, params).toString();
}

// The workspace, the command pages and the finder closed.
void CloseWindows() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<finder::dlgFindOrder*>(w) && w->isVisible()) w->close();
  ShellFixture::closeWindows();
}

// Another user takes over the workstation (切换用户).
bool SwitchUser(const QString& user) {
  CloseWindows();
  return ShellFixture::switchUser(user, user == kAdmin ? QString() : QStringLiteral("1"));
}

// A command of the main window, then an icon of the page it opened.
bool ClickOnPage(int command, const QString& caption, const QString& icon) {
  shell::frmMain::Instance()->Execute(command, caption);
  QApplication::processEvents();
  return testsupport::ClickPageIcon(icon);
}

// The flow box's choice, by its text; OK pressed.
testsupport::DialogScript::Answer ChooseFlow(const QString& flow) {
  return [flow](QDialog& d) {
    auto* flows = d.findChild<QComboBox*>(QStringLiteral("cmbEdit"));
    QVERIFY(flows);
    const int at = flows->findText(flow);
    QVERIFY2(at >= 0, qPrintable(flow));
    flows->setCurrentIndex(at);
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  };
}

// The opinion box answered with the decision typed in.
testsupport::DialogScript::Answer Decide(const QString& decision) {
  return [decision](QDialog& d) {
    QVERIFY(testsupport::SetText(d, QStringLiteral("cmbEdit"), decision));
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  };
}

// The opinion box confirmed as it opens: the opinion list's first entry,
// 同意, which passes the step.
void AcceptOffered(QDialog& d) {
  auto* box = d.findChild<QComboBox*>(QStringLiteral("cmbEdit"));
  QVERIFY(box);
  QCOMPARE(box->currentText(), QStringLiteral("同意"));
  QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
}

// The detail page's rows as "man:result".
QStringList ShownSteps(dlgOrder& w) {
  const grid::FlexGridModel& d = *w.DetailGrid()->model();
  QStringList shown;
  for (int r = d.FixedRows(); r < d.Rows(); ++r)
    shown << d.TextMatrix(r, d.ColIndex(QStringLiteral("AuthMan"))) + ':' +
                 d.TextMatrix(r, d.ColIndex(QStringLiteral("AuthResult")));
  return shown;
}

// The approver opens his 待我审批 (工具 › 物资管理) and double-clicks the
// row of the application: the bill window opened for his decision, or
// nullptr when the row is not in his list.
dlgOrder* OpenToApprove(const QString& code) {
  CloseWindows();
  if (!ClickOnPage(1826, QStringLiteral("物资管理"), QStringLiteral("1431K"))) return nullptr;
  doclist::frmDocument* list = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* l = qobject_cast<doclist::frmDocument*>(w);
        l && l->isVisible() && l->GetTableName().compare(QStringLiteral("OA_FlowAuthList"), Qt::CaseInsensitive) == 0)
      list = l;
  if (!list) return nullptr;
  grid::FlexGrid& g = *list->GetActiveGrid();
  const int row = testsupport::RowWithText(g, QStringLiteral("Code"), code);
  if (row < 0) return nullptr;
  testsupport::DoubleClickCell(g, row, g.ColIndex(QStringLiteral("Code")));
  QApplication::processEvents();
  return ShownBillWindow();
}

}  // namespace

class TestPurchaseApplication : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void applicationPassesItsFlowAndIsListed_data() { testsupport::AddEngineRows(); }
  void applicationPassesItsFlowAndIsListed();
  void flowBoxStaysOverTheBillWindow();
};

// Used to go wrong: 审核's flow box (the main window its parent) opened in the
// screen's top-left corner, and the bill window fell behind the main window,
// hidden once the box was cancelled. The box opens centred over the bill
// window and belongs to it.
void TestPurchaseApplication::flowBoxStaysOverTheBillWindow() {
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(0));
  QVERIFY(f.loginAs(kAdmin));
  shell::frmMain::Instance()->resize(1280, 800);
  QVERIFY(ClickOnPage(1175, QStringLiteral("商品管理"), QStringLiteral("1611K")));
  QPointer<dlgOrder> w = ShownBillWindow();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w));
  w->chkShowFZInPut()->click();
  w->findChild<QRadioButton*>(QStringLiteral("optInputMode1"))->click();
  w->InputCodeBox()->setText(QStringLiteral("0501"));
  QTest::keyClick(w->InputCodeBox(), Qt::Key_Return);
  w->InputAmountBox()->setText(QStringLiteral("24"));
  QTest::keyClick(w->InputAmountBox(), Qt::Key_Return);

  QRect box;
  QWindow* owner = nullptr;
  {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInput"), [&](QDialog& d) {
      box = d.frameGeometry();
      owner = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
      QVERIFY(testsupport::Click(d, QStringLiteral("cmdCancel")));
    });
    QVERIFY(ClickToolbarAction(*w, QStringLiteral("Auth")));
    QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInput")});
  }
  QVERIFY(w);
  QCOMPARE(owner, w->windowHandle());
  const QRect bill = w->frameGeometry();
  const QRect screen = w->screen()->availableGeometry();
  // Centred over the bill window, as far as the screen lets it.
  QVERIFY(screen.contains(box));
  QVERIFY2(qAbs(box.center().x() - qBound(screen.left() + box.width() / 2, bill.center().x(),
                                          screen.right() - box.width() / 2)) <= 2 &&
               qAbs(box.center().y() - qBound(screen.top() + box.height() / 2, bill.center().y(),
                                              screen.bottom() - box.height() / 2)) <= 2,
           qPrintable(QStringLiteral("box %1,%2 over bill %3,%4 %5x%6")
                          .arg(box.x()).arg(box.y()).arg(bill.x()).arg(bill.y()).arg(bill.width()).arg(bill.height())));
  w->close();
  CloseWindows();
}

void TestPurchaseApplication::applicationPassesItsFlowAndIsListed() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(kAdmin));
  shell::frmMain::Instance()->resize(1280, 800);
  // The clerk, with the administrator's rights.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString, IsRpt, PermID) "
                                            "Select 41, RoleID, PermString, IsRpt, PermID From Sys_Permission "
                                            "Where UserID = 2")));
  QVERIFY(ShellFixture::addUser(41, kClerk, QStringLiteral("1")));
  QVERIFY(SwitchUser(kClerk));

  // 商品管理 › 采购管理 › 采购申请单: a new application, its flow button in place of the audit.
  QVERIFY(ClickOnPage(1175, QStringLiteral("商品管理"), QStringLiteral("1611K")));
  QPointer<dlgOrder> w = ShownBillWindow();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(w->editor().OrderType(), 9);
  QCOMPARE(w->editor().NeedAuth(), 1);
  QVERIFY(w->Action("Auth")->isVisible());
  QVERIFY(!w->Action("Audit")->isVisible());
  const QString code = w->CodeBox()->text();
  QVERIFY(code.startsWith(QStringLiteral("CGSQ")));

  // 24 bottles of water through the entry row.
  w->chkShowFZInPut()->click();
  w->findChild<QRadioButton*>(QStringLiteral("optInputMode1"))->click();
  w->InputCodeBox()->setText(QStringLiteral("0501"));
  QTest::keyClick(w->InputCodeBox(), Qt::Key_Return);
  QCOMPARE(w->InputNameBox()->text(), QStringLiteral("矿泉水"));
  w->InputAmountBox()->setText(QStringLiteral("24"));
  QTest::keyClick(w->InputAmountBox(), Qt::Key_Return);

  // 审批: the flow box offers the shipped flow; the application is saved and submitted.
  {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInput"), ChooseFlow(QStringLiteral("采购申请审批")));
    QVERIFY(ClickToolbarAction(*w, QStringLiteral("Auth")));
    QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInput")});
  }
  QTRY_VERIFY(!w);
  const QString header = QStringLiteral("Select %1 From JXC_Order Where Code=?");
  QCOMPARE(Text(header.arg("OrderType"), {code}), QStringLiteral("9"));
  QCOMPARE(Text(header.arg("FlowID"), {code}), QStringLiteral("4309"));
  QCOMPARE(Text(header.arg("AuthStatus"), {code}), QStringLiteral("等待办理"));
  QCOMPARE(Text(QStringLiteral("Select W.NextAuthMan From OA_FlowAuthList W, JXC_Order O "
                                "Where W.ObjID=O.ID And W.DBID=4309 And O.Code=?"),
                {code}),
           QStringLiteral("Admin,"));
  QCOMPARE(Text(QStringLiteral("Select Count(*) From JXC_OrderCJB Where BillCode=?"), {code}), QStringLiteral("1"));
  QCOMPARE(ShellFixture::scalar(header.arg("TotalPrice"), {code}).toDouble(), 36.0);

  // Not in the clerk's own 待我审批.
  QVERIFY(!OpenToApprove(code));
  QVERIFY(SwitchUser(kAdmin));

  // Admin passes 部门审核: the detail page shows the submission.
  w = OpenToApprove(code);
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(w->editor().OrderType(), 9);
  // The submission is the flow's first step.
  QCOMPARE(ShownSteps(*w), QStringList{kClerk + QStringLiteral(":通过")});
  {
    // The offered 同意 used to be written as a step that decided nothing.
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInput"), AcceptOffered);
    QVERIFY(ClickToolbarAction(*w, QStringLiteral("Auth")));
    QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInput")});
  }
  QTRY_VERIFY(!w);
  QCOMPARE(Text(header.arg("AuthStatus"), {code}), QStringLiteral("等待办理"));
  QCOMPARE(Text(header.arg("CheckFlag"), {code}), QStringLiteral("0"));

  // ... and 终审: the flow is finished and the application audited.
  w = OpenToApprove(code);
  QVERIFY(w);
  QCOMPARE(ShownSteps(*w), (QStringList{kClerk + QStringLiteral(":通过"), kAdmin + QStringLiteral(":通过")}));
  {
    testsupport::DialogScript script;
    script.on(QStringLiteral("dlgInput"), Decide(QStringLiteral("通过")));
    QVERIFY(ClickToolbarAction(*w, QStringLiteral("Auth")));
  }
  QTRY_VERIFY(!w);
  QCOMPARE(Text(header.arg("AuthStatus"), {code}), QStringLiteral("办理审结"));
  QCOMPARE(Text(header.arg("CheckFlag"), {code}), QStringLiteral("1"));
  // Audited with its date and auditor (the date used to stay empty).
  QVERIFY(!Text(header.arg("AuthDate"), {code}).isEmpty());
  QCOMPARE(Text(header.arg("AuthMan"), {code}), kAdmin);
  QVERIFY(!OpenToApprove(code));

  // 采购申请查询 lists the application with its state.
  CloseWindows();
  QVERIFY(ClickOnPage(1175, QStringLiteral("商品管理"), QStringLiteral("1606K")));
  finder::dlgFindOrder* finder = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<finder::dlgFindOrder*>(top); d && d->isVisible()) finder = d;
  QVERIFY(finder);
  QCOMPARE(finder->findChild<QComboBox*>(QStringLiteral("cmbType"))->currentText(), QStringLiteral("采购申请单"));
  finder->findChild<QAction*>(QStringLiteral("FindOrder"))->trigger();
  const int row = testsupport::RowWithText(finder->List(), QStringLiteral("Code"), code);
  QVERIFY(row >= finder->List().FixedRows());
  QCOMPARE(finder->List().TextMatrix(row, finder->List().ColIndex(QStringLiteral("AuthStatus"))),
           QStringLiteral("办理审结"));

  // This edition's purchase order still offers no 引用采购申请单.
  CloseWindows();
  QVERIFY(ClickOnPage(1175, QStringLiteral("商品管理"), QStringLiteral("1221K")));
  QPointer<dlgOrder> order = ShownBillWindow();
  QVERIFY(order);
  QCOMPARE(order->editor().OrderType(), 1);
  QVERIFY(order->Action("relxsdd")->isVisible());
  QVERIFY(!order->Action("relcgsq")->isVisible());
  order->close();
  CloseWindows();
}

TV_TEST_MAIN(TestPurchaseApplication)
#include "tst_purchaseapplication.moc"
