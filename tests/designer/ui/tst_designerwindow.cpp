// The designer window on the program's road: the bill window's Design
// button opens it through the one opener on the kind's module with the kind
// current; a field placed there is in the header the bill window rebuilds;
// a user who is no administrator gets the message and no window.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "admin/AdminRights.h"
#include "app/AccountSessions.h"
#include "billwindow/ui/dlgOrder.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "designer/ui/dlgDBStyle.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "params/ParamGlobals.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/RecordEditor.h"
#include "shell/DesignerOpener.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using shelltest::ShellFixture;

namespace {

// Hidden bill windows are passed over, so one that was closed but not yet destroyed is not
// returned. The result is null when no bill window is showing, and the caller has to check it.
billwindow::ui::dlgOrder* OpenBillWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<billwindow::ui::dlgOrder*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Reads one value from the system database as an integer, a stored width as well as a count. A
// value that does not convert to a number comes back as 0. The params fill the question marks in
// the SQL in order.
int SysCount(const QString& sql, const QVariantList& params = {}) { return core::gDbSys->Scalar(sql, params).toInt(); }

}  // namespace

// QtTest finds the private slots through the meta-object and runs them in the order declared here.
// The class has no fields, and each slot starts its own ShellFixture and logs in before it touches
// a window.
class TestDesignerWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void billWindowDesignOpensOnItsKind();
  void recordEditorDesignShowsInNextEditor();
  void groupPicksDerivedType();
  void noWindowForOtherUsers();
};

// The handler for the designer is registered first, then the Design click runs it, and the checks
// after the click read what the handler's edits left in the database and in the bill window.
void TestDesignerWindow::billWindowDesignOpensOnItsKind() {
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(app::OpenSession());
  testsupport::ScriptedPrompter prompter;
  shell::mdlNav::WinCmdMsg(1381);
  auto* bill = OpenBillWindow();
  QVERIFY2(bill, qPrintable(prompter.messageTexts().join('|')));
  // The count is taken before the designer opens, so the later check is relative: the one remark
  // line must make it exactly one higher, whatever the kind already has.
  const int before = SysCount(QStringLiteral("Select Count(*) From OrderField Where ObjID=31"));
  testsupport::DialogScript script;
  // The name given to the script decides which dialog arrives here, and the static_cast relies on
  // it. A failing check inside the lambda returns from the lambda only, so the test body still
  // goes on after the click.
  script.on(QStringLiteral("dlgDBStyle"), [&](QDialog& d) {
    auto& w = static_cast<designer::ui::dlgDBStyle&>(d);
    QCOMPARE(w.ModuleBox()->currentText(), QStringLiteral("进货管理"));
    QCOMPARE(w.GetSelObj(), 31);
    grid::FlexGrid* page = w.PageGrid();
    QCOMPARE(page->model()->RowData(page->Row()).toInt(), 31);
    QCOMPARE(w.Style().TblName(), QString());  // the kind names no data table of its own
    // A remark line in an empty cell of the last row, then the sheet of that cell.
    grid::FlexGridModel& field = *w.FieldGrid()->model();
    const int row = field.Rows() - 1;
    // The scan runs from the last column down to column 1 and stops at the first empty content
    // cell, so the rightmost free one is taken. If the row has none, col stays -1 and the check
    // below fails before any edit.
    int col = -1;
    for (int c = field.Cols() - 1; c > 0 && col < 0; --c)
      if (designer::DBStyle::IsContentCol(field, c) && field.TextMatrix(row, c).isEmpty()) col = c;
    QVERIFY(col > 0);
    w.EditField(row, col, QStringLiteral("@备注说明行"));
    QCOMPARE(field.TextMatrix(row, col), QStringLiteral("@备注说明行"));
    // The property sheet follows the selected cell, so the cell is selected before the sheet is
    // read or edited.
    w.SelectCell(row, col);
    QCOMPARE(w.SheetGrid()->model()->Rows(), 16);
    // The new title shows in the cell to the left of the content cell, hence col - 1 below. Its
    // apostrophe also tests that the text reaches the database whole.
    w.EditSheet(2, QStringLiteral("O'Brien's 备注"));
    QCOMPARE(field.TextMatrix(row, col - 1), QStringLiteral("O'Brien's 备注"));
    // A template row of the kind, numbered by the template table.
    const int templates = SysCount(QStringLiteral("Select Count(*) From OrderDftRpt Where ObjID=31"));
    // Stored rows and shown rows are counted apart, because Add must raise both by one at once,
    // before OK is pressed.
    const int shown = w.TemplateGrid()->Rows();
    w.tbrTop_ButtonClick(QStringLiteral("Add"));
    QCOMPARE(SysCount(QStringLiteral("Select Count(*) From OrderDftRpt Where ObjID=31")), templates + 1);
    QCOMPARE(w.TemplateGrid()->Rows(), shown + 1);
    // The template toolbar's export hands the template rows to the export service.
    const grid::FlexGridModel* exported = nullptr;
    QString exportCaption;
    // The hook captures locals of this handler by reference, so it is cleared straight after the
    // export; left in place it would write to dead variables. The grid pointer is only compared,
    // never read through.
    grid::SetGridExportHook([&](const grid::GridExportRequest& r) {
      exported = r.grid;
      exportCaption = r.caption;
    });
    w.tbrTop_ButtonClick(QStringLiteral("Export"));
    grid::SetGridExportHook({});
    QCOMPARE(exported, static_cast<const grid::FlexGridModel*>(w.TemplateGrid()->model()));
    QCOMPARE(exportCaption, QStringLiteral("数据字段设置"));
    // A width given to the type grid's caption column outlives the window.
    const int captionCol = page->model()->ColIndex(QStringLiteral("Caption"));
    QVERIFY(captionCol > 0);
    // The width is read back from GridDisp once the designer has closed, which shows that it was
    // stored and not just kept in the grid.
    page->model()->setColWidth(captionCol, 2345);
    w.show();
    w.resize(1100, 640);
    const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
    QDir().mkpath(dir);
    QVERIFY(w.grab().save(dir + QStringLiteral("/dlgDBStyle.png")));
    w.tbrToolBar_ButtonClick(QStringLiteral("OK"));
  });
  // The handler has run by the time this call returns, so everything below sees the finished
  // design.
  bill->tbrTop_ButtonClick(QStringLiteral("Design"));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgDBStyle")});
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(SysCount(QStringLiteral("Select Count(*) From OrderField Where ObjID=31")), before + 1);
  QCOMPARE(SysCount(QStringLiteral("Select Width From GridDisp Where GridType=114 And [Key]='Caption'")), 2345);
  // The title is bound as a parameter, so its apostrophe needs no escaping in the SQL. Style 8 is
  // what the leading @ of the typed text turned into.
  QCOMPARE(SysCount(QStringLiteral("Select Count(*) From OrderField Where ObjID=31 And Title=? And Style=8 And OrderType=31"),
                    {QStringLiteral("O'Brien's 备注")}),
           1);
  // The bill window rebuilt its header from the designed cells.
  const QString code = core::gDbSys->Scalar(QStringLiteral("Select Code From OrderField Where ObjID=31 And Style=8")).toString();
  QVERIFY(code.startsWith(QStringLiteral("rem_ark")));
  bool found = false;
  int fieldsShown = 0;
  for (auto* items : bill->findChildren<fields::ControlItems*>()) {
    fieldsShown += items->Count();
    // A remark line is a label keyed by its code.
    for (const auto& label : items->LabelItems())
      if (label->Key.compare(code, Qt::CaseInsensitive) == 0 || label->FieldName.compare(code, Qt::CaseInsensitive) == 0)
        found = true;
  }
  // Without this check a header left empty by the rebuild would be reported only as a missing
  // remark.
  QVERIFY(fieldsShown > 0);
  QVERIFY(found);
  bill->close();
}

void TestDesignerWindow::recordEditorDesignShowsInNextEditor() {
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(app::OpenSession());
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  records::AddEditRequest request;
  request.mode = records::EditMode::Add;
  request.gridType = 3001;
  request.table = QStringLiteral("Member");
  request.groupTable = QStringLiteral("Mem_Group");
  request.parent = shell::frmMain::Instance();
  // The editor's Design button opens the designer on the member type; a
  // twelfth layout row gets a remark line at its first column.
  script.on(QStringLiteral("dlgInputEx"), [&](QDialog& d) {
    auto& editor = static_cast<recordeditor::ui::dlgInputEx&>(d);
    QCOMPARE(editor.ProcDesign(), 1);
    editor.reject();
  });
  script.on(QStringLiteral("dlgDBStyle"), [&](QDialog& d) {
    auto& w = static_cast<designer::ui::dlgDBStyle&>(d);
    QCOMPARE(w.GetSelObj(), 3001);
    QCOMPARE(w.ModuleBox()->currentText(), QStringLiteral("会员"));
    grid::FlexGridModel& page = *w.PageGrid()->model();
    const int row = w.PageGrid()->Row();
    w.EditPage(row, page.ColIndex(QStringLiteral("Rows")), QStringLiteral("11"));
    // 执行 switched on for the type.
    QVERIFY(page.ColIndex(QStringLiteral("ShowExec")) > 0);
    w.EditPage(row, page.ColIndex(QStringLiteral("ShowExec")), QStringLiteral("1"));
    QCOMPARE(page.TextMatrix(row, page.ColIndex(QStringLiteral("Rows"))), QStringLiteral("11"));
    // The field grid is loaded again to take up the new row setting: with Rows at 11 it has 12
    // rows, numbered 0 to 11, so row 11 is the last.
    w.Style().LoadTableField(3001);
    QCOMPARE(w.FieldGrid()->model()->Rows(), 12);
    // Row 11 and column 2 reappear at the end of the code looked up later, rem_ark112.
    w.EditField(11, 2, QStringLiteral("@备注说明行"));
    w.tbrToolBar_ButtonClick(QStringLiteral("OK"));
  });
  records::ObjectAddEdit(*app::CurrentSession(), request);
  QCOMPARE(script.met(), (QStringList{QStringLiteral("dlgInputEx"), QStringLiteral("dlgDBStyle")}));
  QCOMPARE(SysCount(QStringLiteral("Select Count(*) From DBTblField Where ObjID=3001 And Code='rem_ark112'")), 1);
  // The next editor builds the remark below the last row, at the first column.
  script.on(QStringLiteral("dlgInputEx"), [&](QDialog& d) {
    auto& editor = static_cast<recordeditor::ui::dlgInputEx&>(d);
    QWidget* remark = nullptr;
    for (const auto& label : editor.Items().LabelItems())
      if (label->FieldName.compare(QStringLiteral("rem_ark112"), Qt::CaseInsensitive) == 0) remark = label->mCtrl;
    QVERIFY(remark);
    const fields::ControlItem* code = editor.Items().GetLableItem(QStringLiteral("Code"));
    const fields::ControlItem* last = editor.Items().GetLableItem(QStringLiteral("Remark"));
    QVERIFY(code && code->mCtrl && last && last->mCtrl);
    QCOMPARE(remark->x(), code->mCtrl->x());
    QVERIFY(remark->y() > last->mCtrl->y());
    // isHidden tells whether the control itself was hidden, without depending on its parent being
    // on screen.
    auto* exec = editor.findChild<QWidget*>(QStringLiteral("Exec"));
    QVERIFY(exec && !exec->isHidden());
    editor.reject();
  });
  records::ObjectAddEdit(*app::CurrentSession(), request);
  // The list of met dialogs keeps growing: two from the first round and this editor make three. A
  // fourth would mean that the designer had opened again.
  QCOMPARE(script.met().size(), 3);
}

// The entry form of a group: the designer lists the base type and its
// derived types, derives a new one, and hands the chosen type back.
void TestDesignerWindow::groupPicksDerivedType() {
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  // The member list's design button opens the designer on its record type.
  shell::mdlNav::WinCmdMsg(1704, QString(), QString());
  doclist::frmDocument* list = nullptr;
  // The loop does not stop at a match, so with several document lists open the last one in the
  // workspace's order is used.
  for (QMdiSubWindow* sub : shell::frmMain::Instance()->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) list = d;
  QVERIFY2(list, qPrintable(prompter.messageTexts().join('|')));
  script.on(QStringLiteral("dlgDBStyle"), [&](QDialog& d) {
    auto& w = static_cast<designer::ui::dlgDBStyle&>(d);
    QCOMPARE(w.GetSelObj(), 3001);
    QCOMPARE(w.ModuleBox()->currentText(), QStringLiteral("会员"));
    w.tbrToolBar_ButtonClick(QStringLiteral("Close"));
  });
  list->ButtonClick(QStringLiteral("Design"));
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgDBStyle")});
  script.on(QStringLiteral("dlgDBStyle"), [&](QDialog& d) {
    auto& w = static_cast<designer::ui::dlgDBStyle&>(d);
    QVERIFY(w.ModuleBox()->isHidden());
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("lblMsg"))->text(),
             QStringLiteral("请为分组【贵宾】选择录入界面格式【3001】"));
    grid::FlexGrid* page = w.PageGrid();
    // Fixed rows are headings, so the difference counts the types: the base type alone now, two
    // after the command below.
    QCOMPARE(page->Rows() - page->FixedRows(), 1);
    w.CmdBars_Execute(6);
    QCOMPARE(page->Rows() - page->FixedRows(), 2);
    // The derived type's number is the base number with 01 after it, 3001 giving 300101, and the
    // grid's current row has moved to it.
    QCOMPARE(page->model()->RowData(page->Row()).toInt(), 300101);
    w.SelectType(page->Row());
    QCOMPARE(w.GetSelObj(), 300101);
    w.tbrToolBar_ButtonClick(QStringLiteral("OK"));
  });
  shell::DesignerRequest r;
  r.objID = 3001;
  r.softID = 3;
  r.dftRptTable = QStringLiteral("DBTblDftRpt");
  r.groupMode = true;
  r.groupGridType = 3001;
  r.groupName = QStringLiteral("贵宾");
  // The call returns after the handler has pressed OK, with mRet 1 and the chosen type in selObj.
  const shell::DesignerResult result = shell::OpenDesigner(shell::frmMain::Instance(), r);
  QCOMPARE(script.met(), (QStringList{QStringLiteral("dlgDBStyle"), QStringLiteral("dlgDBStyle")}));
  QCOMPARE(result.mRet, 1);
  QCOMPARE(result.selObj, 300101);
  QCOMPARE(SysCount(QStringLiteral("Select Count(*) From DBTblList Where ID=300101 And ParentID=3001")), 1);
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

void TestDesignerWindow::noWindowForOtherUsers() {
  // Declared before the fixture, the prompter is there while the fixture starts and is destroyed
  // after it.
  testsupport::ScriptedPrompter prompter;
  ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  // The answers are set before the command that asks for them. The user name is checked next,
  // since a login that failed would leave Admin current and the refusal would not be tested.
  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));
  // Messages from the logins are dropped, so the final comparison sees only what the opener said.
  prompter.clear();
  testsupport::DialogScript script;
  shell::DesignerRequest r;
  r.objID = 3001;
  r.softID = 3;
  r.dftRptTable = QStringLiteral("DBTblDftRpt");
  QCOMPARE(shell::OpenDesigner(shell::frmMain::Instance(), r).mRet, 0);
  QVERIFY(script.met().isEmpty());
  QCOMPARE(prompter.messageTexts(), QStringList{admin::AdminOnlyMessage()});
}

// The moc output is included below because a class with Q_OBJECT declared in a source file needs
// it in the same file.
TV_TEST_MAIN(TestDesignerWindow)
#include "tst_designerwindow.moc"
