// Records opened through the launchers into the real record editor: a
// record type without a rights id of its own is guarded by the right the
// list used (a cashier who may only browse vendors cannot change one by a
// double click), and "add child" puts the new record under its parent row
// in the list's group.

#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ListConfig.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "recordeditor/helpers/AnswerEditor.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/RecordEditor.h"
#include "records/helpers/RecordsDb.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace {

constexpr int kCashierId = 31;
const QString kCashier = QStringLiteral("收银员");

// The vendor record type's entry form: code and name.
bool AddVendorForm() {
  const QString sql = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) Values (?, 1001, 1001, ?, "
      "2, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')");
  return core::gDbSys->Execute(sql, {9910011, 1, QStringLiteral("编码"), "Code", "Code"}) &&
         core::gDbSys->Execute(sql, {9910012, 2, QStringLiteral("名称"), "Name", "Name"});
}

// The cashier may use the record list (1133) and nothing more.
bool AddBrowsingCashier() {
  if (!shelltest::ShellFixture::addUser(kCashierId, kCashier, QStringLiteral("1"))) return false;
  const QVariant role = shelltest::ShellFixture::scalar(QStringLiteral("Select ID From Sys_Roles Where Code='1133'"));
  return !role.isNull() &&
         shelltest::ShellFixture::exec(
             QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, 'AXXXXXXXXXXXXXX')"),
             {kCashierId, role});
}

int RowOfCode(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

}  // namespace

class TestRecordLaunch : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void browsingCashierCannotChangeVendor_data() { testsupport::AddEngineRows(); }
  void browsingCashierCannotChangeVendor();
  void addChildStoresParentRow_data() { testsupport::AddEngineRows(); }
  void addChildStoresParentRow();
};

// The vendor type has no rights id of its own: the editor dropped the list's
// and saved a browsing cashier's change made after a double click.
void TestRecordLaunch::browsingCashierCannotChangeVendor() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  shelltest::ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(AddVendorForm());
  QVERIFY(AddBrowsingCashier());
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, GroupID) Values (7, 'V07', '东方洗涤', 0)")));
  // The cashier takes over the workstation (切换用户).
  ShellFixture::answerLogin(kCashier, QStringLiteral("1"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, kCashier);
  QVERIFY2(params::mdlSystem::IsOperDenied(1133, 3), qPrintable(QString::number(params::gPermUserID)));

  testsupport::ScriptedPrompter prompter;
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 1, false);
  c.loadAll = 1;  // the whole list at opening
  doclist::dlgCustomer* list = doclist::ShowFloatingList(app::CurrentSession(), c, shell::frmMain::Instance());
  QVERIFY(list);
  grid::FlexGrid* g = list->List()->GetActiveGrid();
  const int row = RowOfCode(*g, QStringLiteral("V07"));
  QVERIFY(row > 0);
  QStringList shown;
  int answered = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* editor = qobject_cast<recordeditor::ui::dlgInputEx*>(&d);
      QVERIFY(editor);
      shown << editor->windowTitle();
      editor->Items().GetItem(QStringLiteral("Name"))->SetText(QStringLiteral("西方洗涤"));
      editor->findChild<QPushButton*>(QStringLiteral("OK"))->click();
      ++answered;
      // Refused: the editor stays; the cashier gives up.
      editor->findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
    });
    QVERIFY(testsupport::DoubleClickCell(*g, row, g->ColIndex(QStringLiteral("Name"))));
  }
  QCOMPARE(answered, 1);
  QCOMPARE(shown, QStringList{QStringLiteral("供应商_修改")});
  QVERIFY2(prompter.messageTexts().join('|').contains(QStringLiteral("没有对该操作的权限")),
           qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Name From Pub_Vender Where ID=7")).toString(),
           QStringLiteral("东方洗涤"));
  list->close();
}

// A child record was saved with its parent row's id as ObjID / GroupID and
// without ParentID: it landed at the top level of a wrong group.
void TestRecordLaunch::addChildStoresParentRow() {
  RECORDS_OPEN(b);
  app::InstallRecordEditor();
  app::InstallRecords();
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.exec("CREATE TABLE TKid (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(20), Name VARCHAR(40), "
                 "GroupID INTEGER, ParentID INTEGER)"));
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                   "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType) Values "
                                   "(9301, 0, 27, 9301, 'TKid', '部件', 0, 1100, 2700, 300, 0, 0, 0, 0)")));
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) Values (?, 9301, 9301, ?, "
      "2, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')");
  QVERIFY(b.sysExec(field, {930101, 1, QStringLiteral("编码"), "Code", "Code"}));
  QVERIFY(b.sysExec(field, {930102, 2, QStringLiteral("名称"), "Name", "Name"}));
  QVERIFY(b.insert("TKid", {{"ID", 5}, {"Code", "P5"}, {"Name", "主机"}, {"GroupID", 4}, {"ParentID", 0}}));
  grid::FlexGridModel list;
  recordstest::FillGrid(list, {{5, "P5", "主机"}});
  records::AddEditRequest r;
  r.mode = records::EditMode::Add;
  r.groupID = 4;
  r.grid = &list;
  r.currentRow = 1;
  r.gridType = 9301;
  r.table = QStringLiteral("TKid");
  r.addChild = true;
  QStringList shown;
  {
    core::Modal::ScopedHandler answer(
        editortest::AnswerEditor({{"Code", "C51"}, {"Name", "风扇"}}, QStringLiteral("OK"), &shown));
    QCOMPARE(records::ObjectAddEdit(b.session(), r), 1);
  }
  QCOMPARE(shown.size(), 1);
  const auto kid = b.db().OpenRecordset(QStringLiteral("Select * From TKid Where Code='C51'"));
  QVERIFY(kid && !kid->Eof());
  QCOMPARE(kid->Int("ParentID"), 5);
  QCOMPARE(kid->Int("GroupID"), 4);
  // The list shows the child below its parent.
  QCOMPARE(list.Rows(), 3);
  QCOMPARE(list.RowOutlineLevel(2), 1);
  // One level only: a child of the child is refused before any editor shows.
  shown.clear();
  {
    core::Modal::ScopedHandler answer(editortest::AnswerEditor({}, QStringLiteral("OK"), &shown));
    r.currentRow = 2;
    QCOMPARE(records::ObjectAddEdit(b.session(), r), 0);
  }
  QVERIFY(shown.isEmpty());
  QCOMPARE(prompter.messageTexts().last(), records::OneLevelOnlyMessage());
}

TV_TEST_MAIN(TestRecordLaunch)
#include "tst_recordlaunch.moc"
