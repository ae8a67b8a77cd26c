// An approval flow defined in the program and used: the tools menu's
// 流程设置 opens the flows and their steps, where the administrator types a
// flow of two steps; the maker submits a record of a kind under approval,
// the first step's approver passes it on and the second one finishes it,
// each from his own 待我审批, whose rows open the record they name.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/dlgTypeSetEx.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/RecordEditor.h"
#include "shell/mdlNav.h"
#include "shell/ui/dlgCustomize.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace {

constexpr int kExpenseKind = 9501;

// A record kind under approval: TR_Expense (code, reason, maker and the
// approval columns), entered through record type kExpenseKind.
bool AddExpenseKind() {
  if (!ShellFixture::exec(QStringLiteral(
          "CREATE TABLE TR_Expense (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), Name VARCHAR(100), "
          "BillMan VARCHAR(50), FlowID INTEGER DEFAULT 0, AuthStepNo INTEGER DEFAULT 0, AuthStepName VARCHAR(100), "
          "AuthMan VARCHAR(50), AuthResult VARCHAR(50), AuthStatus VARCHAR(50), NextAuthMan VARCHAR(500), "
          "AuthEdManList VARCHAR(500), AuthNote VARCHAR(200))")))
    return false;
  core::DbTool& sys = *core::gDbSys;
  if (!sys.Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                  "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID) Values (?, 0, 27, ?, 'TR_Expense', "
                                  "'费用报销', 0, 1100, 2700, 300, 1, 0)"),
                   {kExpenseKind, kExpenseKind}))
    return false;
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) "
      "Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')");
  return sys.Execute(field, {950101, kExpenseKind, kExpenseKind, 1, QStringLiteral("编号"), "Code", "Code"}) &&
         sys.Execute(field, {950102, kExpenseKind, kExpenseKind, 2, QStringLiteral("事由"), "Name", "Name"});
}

// The menu entry of a command: the action the main window shows for it.
QAction* MenuAction(int id, const QString& text) {
  for (QAction* a : shell::frmMain::Instance()->CommandActions(id))
    if (a->text() == text && a->isVisible()) return a;
  return nullptr;
}

QAction* BarAction(QToolBar* bar, const QString& key) {
  for (QAction* a : bar->actions())
    if (a->data().toString() == key) return a;
  return nullptr;
}

dictionaries::ui::dlgTypeSetEx* FlowWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<dictionaries::ui::dlgTypeSetEx*>(w); d && d->isVisible()) return d;
  return nullptr;
}

bool TypeRow(grid::FlexGrid& g, int row, const QList<std::pair<const char*, QString>>& cells) {
  for (const auto& [key, text] : cells) {
    const int col = g.ColIndex(QString::fromLatin1(key));
    if (col < 0 || !testsupport::TypeIntoCell(g, row, col, text)) return false;
  }
  return true;
}

// Another user takes over the workstation (切换用户).
bool SwitchUser(const QString& user) {
  ShellFixture::answerLogin(user, QStringLiteral("1"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  return params::gUserName == user;
}

records::AddEditRequest ExpenseRequest(records::EditMode mode, qint64 record) {
  records::AddEditRequest r;
  r.mode = mode;
  r.gridType = kExpenseKind;
  r.table = QStringLiteral("TR_Expense");
  r.recordID = record;
  r.parent = shell::frmMain::Instance();
  return r;
}

// The approval work list 待我审批 of the logged-in user.
doclist::frmDocument* WorkList() {
  shell::mdlNav::WinCmdMsg(1431, QString(), QString());
  QApplication::processEvents();
  doclist::frmDocument* found = nullptr;
  for (QWidget* w : QApplication::allWidgets())
    if (auto* l = qobject_cast<doclist::frmDocument*>(w);
        l && l->isVisible() && l->GetTableName().compare(QStringLiteral("OA_FlowAuthList"), Qt::CaseInsensitive) == 0)
      found = l;
  return found;
}

// The approver double-clicks the record's row of his 待我审批 and passes
// its step in the record's own editor. False when the row is not in his
// list (`listed` false) or the decision was refused.
bool PassAs(const QString& user, const QString& code, QString* status, bool* listed) {
  *listed = false;
  if (!SwitchUser(user)) return false;
  doclist::frmDocument* list = WorkList();
  if (!list) return false;
  grid::FlexGrid& g = *list->GetActiveGrid();
  const int codeCol = g.ColIndex(QStringLiteral("Code"));
  const int row = testsupport::RowWithText(g, QStringLiteral("Code"), code);
  bool decided = false;
  QString opened;
  if (row > 0) {
    *listed = true;
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
      if (!editor) return;
      // The record itself, in its own record type and in the deciding mode.
      opened = editor->Items().GetItem(QStringLiteral("Code"))->Text();
      auto* result = editor->findChild<QComboBox*>(QStringLiteral("cmbAuthResult"));
      const int pass = result ? result->findText(QStringLiteral("通过")) : -1;
      if (pass < 0) {
        editor->reject();
        return;
      }
      result->setCurrentIndex(pass);
      editor->findChild<QPushButton*>(QStringLiteral("BatchSubmit"))->click();
      decided = d.result() == QDialog::Accepted;
      // A refused decision leaves the editor open: the user closes it.
      if (!decided) editor->reject();
    });
    testsupport::DoubleClickCell(g, row, codeCol);
    QApplication::processEvents();
  }
  for (QMdiSubWindow* sub : shell::frmMain::Instance()->Workspace()->subWindowList()) sub->close();
  QApplication::processEvents();
  *status = ShellFixture::scalar(QStringLiteral("Select AuthStatus From TR_Expense Where Code=?"), {code}).toString();
  return decided && opened == code;
}

}  // namespace

class TestFlowRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void flowOfTwoStepsDefinedInTheProgram_data() { testsupport::AddEngineRows(); }
  void flowOfTwoStepsDefinedInTheProgram();
};

void TestFlowRoad::flowOfTwoStepsDefinedInTheProgram() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  for (const auto& [id, name] : QList<std::pair<int, QString>>{{41, "张三"}, {42, "李四"}, {43, "王五"}})
    QVERIFY(ShellFixture::addUser(id, name, QStringLiteral("1")));
  QVERIFY(AddExpenseKind());
  testsupport::ScriptedPrompter prompter;

  // The administrator defines the flow: 部门审核 by 李四, then 财务审核 by 王五.
  // 流程设置 is put on the toolbar from the command library (OA) and clicked.
  {
    core::Modal::ScopedHandler customise([](QDialog& d) {
      auto& library = static_cast<shell::dlgCustomize&>(d);
      QVERIFY(library.SelectCommand(QStringLiteral("OA"), 1218));
      QTest::mouseClick(library.cmdAdd, Qt::LeftButton);
      QTest::mouseClick(library.cmdClose, Qt::LeftButton);
    });
    shell::frmMain::Instance()->ShowCustomize();
  }
  QAction* settings = MenuAction(1218, QStringLiteral("流程设置"));
  QVERIFY(settings);
  settings->trigger();
  dictionaries::ui::dlgTypeSetEx* w = FlowWindow();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(w->Definition().tableGroup, QStringLiteral("OA_FlowList"));
  grid::FlexGrid& flows = *w->grdLeft();
  // The shipped flows are listed; the new one comes as an empty row after them.
  const int shipped = flows.Rows() - flows.FixedRows();
  QVERIFY(shipped > 0);
  BarAction(w->tbrGroup(), QStringLiteral("Add"))->trigger();
  QCOMPARE(flows.Rows() - flows.FixedRows(), shipped + 1);
  const int flowRow = flows.Row();
  QVERIFY(flows.TextMatrix(flowRow, flows.ColIndex(QStringLiteral("Name"))).isEmpty());
  QVERIFY(TypeRow(flows, flowRow,
                  {{"Name", QStringLiteral("报销审批")},
                   {"DBID", QString::number(kExpenseKind)},
                   {"UserListPerm", QStringLiteral("[所有人]")},
                   {"StepS", QStringLiteral("1")}}));
  QVERIFY(testsupport::ClickCell(flows, flowRow, flows.ColIndex(QStringLiteral("Name"))));
  const qint64 flow = ShellFixture::scalar(QStringLiteral("Select ID From OA_FlowList Where Name='报销审批'")).toLongLong();
  QVERIFY(flow > 0);
  QCOMPARE(w->GroupID(), flow);
  grid::FlexGrid& steps = *w->grdPage();
  const QList<QList<std::pair<const char*, QString>>> stepRows{
      {{"StepNo", "1"}, {"Name", QStringLiteral("部门审核")}, {"AuthManList", QStringLiteral("李四")}},
      {{"StepNo", "2"}, {"Name", QStringLiteral("财务审核")}, {"AuthManList", QStringLiteral("王五")}}};
  for (const auto& cells : stepRows) {
    BarAction(w->tbrTop(), QStringLiteral("Add"))->trigger();
    QVERIFY(TypeRow(steps, steps.Row(), cells));
  }
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From OA_FlowStep Where ObjID=?"), {flow}).toInt(), 2);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select DBID From OA_FlowList Where ID=?"), {flow}).toInt(), kExpenseKind);
  w->close();

  // The maker enters and submits a record.
  QVERIFY(SwitchUser(QStringLiteral("张三")));
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
      QVERIFY(editor);
      QCOMPARE(editor->findChild<QComboBox*>(QStringLiteral("cmbFlow"))->currentText(), QStringLiteral("报销审批"));
      editor->Items().GetItem(QStringLiteral("Code"))->SetText(QStringLiteral("BX001"));
      editor->Items().GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("差旅费"));
      editor->findChild<QPushButton*>(QStringLiteral("BatchSubmit"))->click();
    });
    QCOMPARE(records::ObjectAddEdit(*app::CurrentSession(), ExpenseRequest(records::EditMode::Add, 0)), 1);
  }
  const qint64 record = ShellFixture::scalar(QStringLiteral("Select ID From TR_Expense Where Code='BX001'")).toLongLong();
  QVERIFY(record > 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select NextAuthMan From TR_Expense Where ID=?"), {record}).toString(),
           QStringLiteral("李四,"));

  // The second step's approver does not see it yet; the steps pass in order,
  // each approver deciding from his own 待我审批.
  QString status;
  bool listed = true;
  QVERIFY(!PassAs(QStringLiteral("王五"), QStringLiteral("BX001"), &status, &listed));
  QVERIFY(!listed);
  QCOMPARE(status, QStringLiteral("等待办理"));
  QVERIFY2(PassAs(QStringLiteral("李四"), QStringLiteral("BX001"), &status, &listed),
           qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(status, QStringLiteral("等待办理"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select NextAuthMan From TR_Expense Where ID=?"), {record}).toString(),
           QStringLiteral("王五,"));
  QVERIFY2(PassAs(QStringLiteral("王五"), QStringLiteral("BX001"), &status, &listed),
           qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(status, QStringLiteral("办理审结"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select AuthStatus From OA_FlowAuthList Where ObjID=? And DBID=?"),
                                {record, kExpenseKind})
               .toString(),
           QStringLiteral("办理审结"));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From OA_AuthStep Where ObjID=? And DBID=?"),
                                {record, kExpenseKind})
               .toInt(),
           3);
}

TV_TEST_MAIN(TestFlowRoad)
#include "tst_flowroad.moc"
