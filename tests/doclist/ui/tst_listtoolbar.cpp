// The list window's record actions on the real program road: a double
// click modifies the current record, the top toolbar of a floating list
// adds, modifies and closes, rows of a picker are chosen with Ctrl-clicks,
// and the picker's export asks the operator-administration rights from the
// button and the drop-down alike.

#include <functional>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ApprovalTicks.h"
#include "doclist/ui/dlgAdvSql.h"
#include "doclist/ui/dlgCustomer.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "doclist/ui/frmDocument.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "params/Permissions.h"
#include "params/ParamGlobals.h"
#include "records/RecordEditor.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

// Plays the form that opened a picker. It keeps only the code of each row handed to it, in order
// of arrival, so a comparison with calls checks order and duplicates as well as content.
class RowsCaller : public QWidget, public fields::PickerTarget {
 public:
  QStringList calls;
  fields::PickAnswer SetControlText(const QString& code, const QString&, qint64) override {
    calls << code;
    return fields::PickAnswer::Done;
  }
};

// One request to open the record editor, as the replaced opener received it. The tests compare
// these values instead of opening a real editor.
struct EditorCall {
  int type = 0, mode = 0;
  qint64 record = 0;
};

// Starts below the fixed rows so a heading can't match, and returns the first hit, or -1 when no
// row has the code. Callers pass the result straight on as a row, so the record must be in the
// list by then.
int CodeRow(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

// Returns the first list found among the workspace's subwindows, or null when there is no main
// window or no list. With two lists open it would not tell them apart, so each test keeps to one.
// The list's parent widget is its subwindow frame, which is what callers close or move.
doclist::frmDocument* MdiList() {
  shell::frmMain* main = shell::frmMain::Instance();
  if (!main) return nullptr;
  for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
    if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) return d;
  return nullptr;
}

// Looks only at the toolbar's direct children, because a drop-down entry can carry the same key as
// its button, as Export does in the picker. Null means that the toolbar or the action is absent.
QAction* ToolAction(doclist::frmDocument* w, int bar, const QString& key) {
  QToolBar* t = w->TopToolbar(bar);
  return t ? t->findChild<QAction*>(key, Qt::FindDirectChildrenOnly) : nullptr;
}

// Files one group and n customers in it, with the record ID equal to the number in the code:
// AddCustomers(3) gives C01 to C03 with IDs 1 to 3. Tests use this to check a record by its code.
// It stops at the first insert that fails and returns false.
bool AddCustomers(int n) {
  if (!shelltest::ShellFixture::exec(
          QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values (12, 0, 'G12', '华东', 1)")))
    return false;
  for (int i = 1; i <= n; ++i)
    if (!shelltest::ShellFixture::exec(
            QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (?, ?, ?, 12)"),
            {i, QStringLiteral("C0%1").arg(i), QStringLiteral("客户%1").arg(i)}))
      return false;
  return true;
}

// Gives the logged-in user's holder this operation string for a function
// id and rebuilds the rights.
bool SetRight(int msgID, const QString& permString) {
  // A role already filed under this function id is reused. Only when there is none is one added,
  // with an ID derived from the function id, so 1249 gives 901249.
  QVariant role = shelltest::ShellFixture::scalar(QStringLiteral("Select ID From Sys_Roles Where Code=?"), {msgID});
  if (role.isNull()) {
    const qint64 id = 900000 + msgID;
    if (!shelltest::ShellFixture::exec(
            QStringLiteral("Insert Into Sys_Roles (ID, ParentID, Code, Name) Values (?, 0, ?, ?)"),
            {id, msgID, QStringLiteral("功能%1").arg(msgID)}))
      return false;
    role = id;
  }
  const int holder = params::gPermUserID;
  // The earlier string for this holder and role is removed first, so the one inserted next is the
  // only one left. Finding nothing to delete is fine.
  shelltest::ShellFixture::exec(QStringLiteral("Delete From Sys_Permission Where UserID=? And RoleID=?"),
                                {holder, role});
  if (!shelltest::ShellFixture::exec(
          QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
          {holder, role, permString}))
    return false;
  // Has to follow the insert, since the rights are checked from what this call loads. The user
  // must be logged in before SetRight is called, because the holder is read from the session's
  // globals.
  params::mdlSystem::InitUserPermAll();
  return true;
}

// Opens the member list (1704), answers its advanced query with `fill` and
// returns the codes the list shows afterwards ("failed: …" when the way
// there broke).
QStringList MembersByAdvancedQuery(const std::function<void(doclist::dlgAdvSql&)>& fill) {
  {
    // This prompter lives only while the list opens. Messages from the opening therefore stay out
    // of the second prompter, whose messages count as a failure of the query.
    testsupport::ScriptedPrompter opening;
    shell::mdlNav::WinCmdMsg(1704, QString(), QString());
  }
  doclist::frmDocument* w = MdiList();
  if (!w) return {QStringLiteral("failed: no list window")};
  bool shown = false;
  testsupport::ScriptedPrompter prompter;
  {
    // The handler must be in place before the command is sent, because the query window runs
    // modally inside that call. Other dialogs pass through it without setting shown.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      if (auto* dlg = qobject_cast<doclist::dlgAdvSql*>(&d)) {
        shown = true;
        fill(*dlg);
      }
    });
    w->WinCmdMsg(1144, QString(), QString());
  }
  // Without this marker a query window that did not open would hand back the unfiltered list,
  // which could look like a result. The markers make the returned list non-empty, so an expected
  // empty list can only mean that no record matched.
  if (!shown) return {QStringLiteral("failed: no query window")};
  if (!prompter.messageTexts().isEmpty()) return {QStringLiteral("failed: ") + prompter.messageTexts().join('|')};
  grid::FlexGrid* g = w->GetActiveGrid();
  QStringList found;
  // The codes come in the order of the grid's rows, so a caller's expected list fixes the sort
  // order too.
  for (int r = g->FixedRows(); r < g->Rows(); ++r) found << g->TextMatrix(r, g->ColIndex(QStringLiteral("Code")));
  return found;
}

}  // namespace

// Every test gets a new fixture from init, but must start it and log in itself before it adds
// records or opens a window.
class TestListToolbar : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void doubleClickModifiesTheCurrentRecord();
  void workspaceListOpensWhereItWasLeft();
  void floatingListToolbarAddsModifiesCloses();
  void pickerRowsChosenWithCtrlClick();
  void pickerExportNeedsOperatorRights();
  void approvalTicksHonourTheLock();
  void advancedQueryMatchesLiterally_data();
  void advancedQueryMatchesLiterally();
  void advancedQueryDateLeftAtAllSpansFrom1900ToTomorrow();
  void advancedQueryListClickRunsItsFieldRule();

 private:
  // The clock is declared before the fixture, created before it and released after it, so the
  // fixture lives entirely under the fixed time.
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestListToolbar::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  f_ = std::make_unique<shelltest::ShellFixture>();
}

// Also runs after a test that stopped at a failed check, so it can't assume that the windows were
// closed. Windows go first, while the session and databases behind them still exist, then the
// fixture, then the clock.
void TestListToolbar::cleanup() {
  // The opener set by a test captures that test's local call list by reference. It has to be
  // dropped here, or a later call would write to a list that no longer exists.
  records::SetRecordEditorOpener({});
  if (auto* w = MdiList()) w->parentWidget()->close();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(w); d && d->isVisible()) d->close();
  f_.reset();
  clock_.reset();
}

// A list in the main window's workspace comes back where the user left it
// and as large, the next time its command opens it.
void TestListToolbar::workspaceListOpensWhereItWasLeft() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->resize(1200, 800);
  // Opens the member list by its command and returns the frame around it, or null when no list
  // came up. Using the same way in both times makes the second opening comparable with the first.
  const auto frameOfMembers = [] {
    testsupport::ScriptedPrompter opening;
    shell::mdlNav::WinCmdMsg(1704, QString(), QString());
    doclist::frmDocument* w = MdiList();
    return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr;
  };
  QMdiSubWindow* frame = frameOfMembers();
  QVERIFY(frame);
  // A maximised frame takes its size from the workspace, so it is put in its normal state before
  // the geometry is set.
  frame->showNormal();
  const QRect left(QPoint(30, 40), QSize(700, 450));
  frame->setGeometry(left);
  QVERIFY(frame->close());
  // Closing only schedules the frame's deletion, and no event loop runs here to carry it out.
  // Sending the pending deletions makes the old list really go, so the second opening has to build
  // a new window and can't just return the old one.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(!MdiList());
  frame = frameOfMembers();
  QVERIFY(frame);
  QCOMPARE(frame->geometry(), left);
  frame->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestListToolbar::doubleClickModifiesTheCurrentRecord() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  for (int i = 1; i <= 3; ++i)
    QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?, ?, ?)"),
                                          {i, QStringLiteral("M%1").arg(i), QStringLiteral("会员%1").arg(i)}));
  {
    testsupport::ScriptedPrompter opening;
    shell::mdlNav::WinCmdMsg(1704, QString(), QString());
  }
  doclist::frmDocument* w = MdiList();
  QVERIFY(w);
  // The MDI list takes its commands from the main window: no top band.
  QVERIFY(!w->TopBand()->isVisibleTo(w));
  // No member group kept: the members show once the search runs.
  QVERIFY(doclisttest::ShowAllRecords(*w));
  QList<EditorCall> calls;
  // Takes the place of the record editor and notes what it was asked to open, so no editor window
  // appears and the test does not block.
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int type, int mode, qint64 record) {
    calls << EditorCall{type, mode, record};
    return false;
  });
  grid::FlexGrid* g = w->GetActiveGrid();
  // The signal carries no row, so the handler works on the current one. Making M2 current is what
  // leads to record 2 below.
  g->setRow(CodeRow(*g, QStringLiteral("M2")));
  emit g->DblClick();
  QCOMPARE(calls.size(), 1);
  QCOMPARE(calls[0].type, 3001);
  QCOMPARE(calls[0].mode, 3);
  QCOMPARE(calls[0].record, 2);
}

void TestListToolbar::floatingListToolbarAddsModifiesCloses() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomers(3));
  testsupport::ScriptedPrompter prompter;
  // The configuration is built by a lambda called on the spot, because Init fills an existing
  // object and loadAll must be set after it and before the list opens.
  doclist::dlgCustomer* d = doclist::ShowFloatingList(app::CurrentSession(), [] {
    doclist::ListConfig c;
    doclist::Init(c, core::gDbSys.get(), core::gSysVer, 2, false);
    c.loadAll = 1;  // the whole list at opening
    return c;
  }(), shell::frmMain::Instance());
  QVERIFY(d);
  doclist::frmDocument* w = d->List();
  // The dialog build keeps its top band.
  QVERIFY(w->TopBand()->isVisibleTo(d));
  QList<EditorCall> calls;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int type, int mode, qint64 record) {
    calls << EditorCall{type, mode, record};
    return false;
  });
  grid::FlexGrid* g = w->GetActiveGrid();
  g->setRow(CodeRow(*g, QStringLiteral("C03")));
  // The order matters to the checks below: Add is recorded first with mode 2, Edit second with
  // mode 3. C03 is still current for Edit, hence record 3.
  for (const char* key : {"Add", "Edit"}) {
    QAction* a = ToolAction(w, 1, QString::fromLatin1(key));
    QVERIFY2(a && a->isVisible(), key);
    a->trigger();
  }
  QCOMPARE(calls.size(), 2);
  QCOMPARE(calls[0].mode, 2);
  QCOMPARE(calls[1].mode, 3);
  QCOMPARE(calls[1].record, 3);
  d->resize(900, 520);
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  // Only the saving is checked; the picture is there to be looked at and is not compared with
  // anything.
  QVERIFY(d->grab().save(dir + QStringLiteral("/doclist_customers_toolbar.png")));
  // Comes last because it closes the window. The next check still reads the dialog, so it relies
  // on closing to hide it and not to delete it at once.
  ToolAction(w, 1, QStringLiteral("Exit"))->trigger();
  QVERIFY(!d->isVisible());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

void TestListToolbar::pickerRowsChosenWithCtrlClick() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomers(5));
  RowsCaller caller;
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 2, true);
  c.loadAll = 1;  // the whole list at opening
  // A failed check inside the handler leaves only the handler, not the test. Starting from -1
  // makes the comparison with 3 fail when the clicks were not reached.
  int selected = -1;
  testsupport::ScriptedPrompter prompter;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* list = d.findChild<doclist::frmDocument*>();
      QVERIFY(list);
      d.resize(800, 500);
      d.show();
      // The clicks below need real cell rectangles, which exist only once the window is on screen
      // and laid out.
      QVERIFY(QTest::qWaitForWindowExposed(&d));
      grid::FlexGrid* g = list->GetActiveGrid();
      QCOMPARE(g->SelectionMode(), int(grid::SelListBox));
      auto* view = g->findChild<QTableView*>();
      QVERIFY(view);
      // A click, then two Ctrl-clicks that add rows to the choice.
      bool first = true;
      for (const char* code : {"C02", "C05", "C03"}) {
        const QRect cell = view->visualRect(
            g->model()->IndexOf(CodeRow(*g, QString::fromLatin1(code)), g->ColIndex(QStringLiteral("Code"))));
        QVERIFY(cell.isValid());
        // The plain click starts a new choice and each Ctrl-click adds to it. If the first click
        // carried Ctrl too, a row already selected at opening could stay in the choice.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier,
                          cell.center());
        first = false;
      }
      selected = g->SelectedRows();
      list->ProcSelInsert(0);
    });
    doclist::ShowPicker(app::CurrentSession(), c, caller.Ref(), shell::frmMain::Instance());
  }
  QCOMPARE(selected, 3);
  // The rows were clicked as C02, C05, C03 but arrive as C02, C03, C05: they are handed over in
  // grid order, not in the order of the clicks.
  QCOMPARE(caller.calls, (QStringList{"C02", "C03", "C05"}));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

void TestListToolbar::pickerExportNeedsOperatorRights() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddCustomers(2));
  RowsCaller caller;
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 2, true);
  QVERIFY(c.msgID != 0);
  // The list's export allowed, operation 1 of 1249 not.
  QVERIFY(SetRight(c.msgID, QStringLiteral("AAAAAAAAAAAAAAA")));
  QVERIFY(SetRight(1249, QStringLiteral("XXXXXXXXXXXXXXX")));
  // Both rights are checked before the picker opens. If the list's own export were denied as well,
  // a refusal would not show that the operator right caused it.
  QVERIFY(params::mdlSystem::IsOperDenied(1249, 1));
  QVERIFY(!params::mdlSystem::IsOperDenied(c.msgID, 7));
  testsupport::ScriptedPrompter prompter;
  // One answer for each of the two tries, the button and its drop-down entry, which raise one
  // message each.
  prompter.answerMessage(platform::Ok);
  prompter.answerMessage(platform::Ok);
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* list = d.findChild<doclist::frmDocument*>();
      QVERIFY(list);
      QAction* button = ToolAction(list, 1, QStringLiteral("Export"));
      QVERIFY(button && button->menu());
      button->trigger();
      QAction* item = button->menu()->findChild<QAction*>(QStringLiteral("Export"));
      QVERIFY(item);
      item->trigger();
      d.reject();
    });
    doclist::ShowPicker(app::CurrentSession(), c, caller.Ref(), shell::frmMain::Instance());
  }
  const QString refusal = QStringLiteral("用户") + params::gUserName +
                          QStringLiteral("需要有操作员管理权限,才能导出数据！\n\n您也可以 单击 【文件】再选择【用户设置】或者"
                                         "【操作员管理】进行操作授权！");
  QCOMPARE(prompter.messageTexts(), (QStringList{refusal, refusal}));
}

// A batch-approval member list: the tick columns and the select-all row
// after the load, edits refused on a locked row, and a select-all tick that
// leaves the locked row alone.
void TestListToolbar::approvalTicksHonourTheLock() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  for (int i = 1; i <= 3; ++i)
    QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?, ?, ?)"),
                                          {i, QStringLiteral("M%1").arg(i), QStringLiteral("会员%1").arg(i)}));
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
  c.loadAll = 1;  // the whole list at opening
  c.authState = 1;
  c.authBatch = 1;
  doclist::frmDocument w(app::CurrentSession(), c);
  grid::FlexGrid* g = w.GetActiveGrid();
  const int pass = g->ColIndex(QStringLiteral("@AuthPass")), lock = g->ColIndex(QStringLiteral("@IsLock"));
  // The tick columns exist only in an approval list, so this also shows that authState and
  // authBatch took effect.
  QVERIFY(pass > 0 && lock > 0);
  // The select-all row carries no record; three members follow.
  QCOMPARE(g->Rows() - g->FixedRows(), 4);
  const int all = g->FixedRows();
  QVERIFY(g->TextMatrix(all, g->ColIndex(QStringLiteral("Code"))).isEmpty());
  const int locked = CodeRow(*g, QStringLiteral("M2"));
  // The lock is set in the grid's cell alone, not in the database, so the checks below depend on
  // the handlers reading the grid.
  g->setTextMatrix(locked, lock, QStringLiteral("True"));
  bool cancel = false;
  emit g->BeforeEdit(locked, pass, cancel);
  QVERIFY(cancel);
  // The flag is set to the opposite of the expected answer before each signal. A handler that left
  // it untouched would fail here, where an unlocked row has to turn true back into false.
  cancel = true;
  emit g->BeforeEdit(CodeRow(*g, QStringLiteral("M1")), pass, cancel);
  QVERIFY(!cancel);
  emit g->BeforeEdit(CodeRow(*g, QStringLiteral("M1")), g->ColIndex(QStringLiteral("Name")), cancel);
  QVERIFY(cancel);
  // Setting the cell's text does not count as a user's edit, so AfterEdit is sent by hand. That
  // signal is what spreads the tick to the rows below.
  g->setTextMatrix(all, pass, QStringLiteral("True"));
  emit g->AfterEdit(all, pass);
  QVERIFY(doclist::IsTicked(g->TextMatrix(CodeRow(*g, QStringLiteral("M1")), pass)));
  QVERIFY(doclist::IsTicked(g->TextMatrix(CodeRow(*g, QStringLiteral("M3")), pass)));
  QVERIFY(!doclist::IsTicked(g->TextMatrix(locked, pass)));
}

void TestListToolbar::advancedQueryMatchesLiterally_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("fuzzy");
  QTest::addColumn<QStringList>("codes");
  QTest::newRow("a quote, whole value") << "O'Brien" << false << QStringList{"M1"};
  // The names are O'Brien, 50% and A50B, filed as M1 to M3. If the typed percent sign worked as a
  // wildcard, A50B would match as well and M3 would join M2.
  QTest::newRow("percent sign, contained") << "50%" << true << QStringList{"M2"};
  QTest::newRow("part of a name, whole value: none") << "Bri" << false << QStringList{};
  QTest::newRow("part of a name, contained") << "Bri" << true << QStringList{"M1"};
}

void TestListToolbar::advancedQueryMatchesLiterally() {
  QFETCH(QString, typed);
  QFETCH(bool, fuzzy);
  QFETCH(QStringList, codes);
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  const QStringList names{"O'Brien", "50%", "A50B"};
  for (int i = 0; i < names.size(); ++i)
    QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (?, ?, ?)"),
                                          {i + 1, QStringLiteral("M%1").arg(i + 1), names[i]}));
  const QStringList found = MembersByAdvancedQuery([&](doclist::dlgAdvSql& dlg) {
    QCOMPARE(dlg.windowTitle(), QStringLiteral("高级查询"));
    fields::ControlItem* name = dlg.Controls()->GetItem(QStringLiteral("Name"));
    QVERIFY(name && name->cmbBox);
    QCOMPARE(name->cmbBox->itemText(0), QStringLiteral("所有"));
    name->cmbBox->setEditText(typed);
    dlg.findChild<QCheckBox*>(QStringLiteral("chkSelType"))->setChecked(fuzzy);
    // One data row is enough for the picture; the other rows would overwrite the same file.
    if (!fuzzy && typed == QLatin1String("O'Brien")) {
      const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
      QDir().mkpath(dir);
      dlg.show();
      QVERIFY(dlg.grab().save(dir + QStringLiteral("/doclist_advsql.png")));
    }
    dlg.Ok();
  });
  QCOMPARE(found, codes);
}

// A date field left at "所有" limits the list from 1900-01-01 to the end of
// tomorrow; a member without a date does not match.
void TestListToolbar::advancedQueryDateLeftAtAllSpansFrom1900ToTomorrow() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // The query window builds its fields from the layout rows of the member grid, so the date column
  // has to be filed before the list is opened.
  QVERIFY2(core::gDbSys->Execute(
               QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, "
                              "Alignment, Format, IsHidden, SqlNo, SortMode, SQLFlag, EditType, DBNotExist, FlagC) "
                              "Values (39019, 3001, 10, 'BookInDate', '入会日期', '入会日期', 1200, 7, 1, '', 0, 0, "
                              "'', 1, '', 0, 0)")),
           qPrintable(core::gDbSys->LastError()));
  const QDate today = clock_->now().date();
  // The dates sit on both edges of the range. M1 is its first moment and M2 one second earlier; M4
  // is the last second of tomorrow and M5 one second later. M3 lies inside and M6 has no date,
  // which leaves M1, M3 and M4.
  const QList<QPair<QString, QVariant>> members = {
      {"M1", QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
      {"M2", QDateTime(QDate(1899, 12, 31), QTime(23, 59, 59))},
      {"M3", QDateTime(today, QTime(10, 0))},
      {"M4", QDateTime(today.addDays(1), QTime(23, 59, 59))},
      {"M5", QDateTime(today.addDays(2), QTime(0, 0))},
      {"M6", QVariant()}};
  for (int i = 0; i < members.size(); ++i)
    QVERIFY(shelltest::ShellFixture::exec(
        QStringLiteral("Insert Into Member (ID, Code, Name, BookInDate) Values (?, ?, ?, ?)"),
        {i + 1, members[i].first, QStringLiteral("会员%1").arg(i + 1), members[i].second}));
  const QStringList found = MembersByAdvancedQuery([&](doclist::dlgAdvSql& dlg) {
    // One date column gives three controls: the preset under the column's own key, and the two
    // date boxes under that key with "start" and "end" added.
    fields::ControlItem* preset = dlg.Controls()->GetItem(QStringLiteral("BookInDate"));
    fields::ControlItem* start = dlg.Controls()->GetItem(QStringLiteral("BookInDatestart"));
    fields::ControlItem* end = dlg.Controls()->GetItem(QStringLiteral("BookInDateend"));
    QVERIFY(preset && preset->cmbBox && start && start->dtp && end && end->dtp);
    QCOMPARE(preset->cmbBox->currentText(), QStringLiteral("所有"));
    QCOMPARE(start->dtp->date(), QDate(1900, 1, 1));
    // The box holds a date without a time, yet M4 late on that day is expected to match, so the
    // end day has to count in full.
    QCOMPARE(end->dtp->date(), today.addDays(1));
    dlg.Ok();
  });
  QCOMPARE(found, (QStringList{"M1", "M3", "M4"}));
}

// A flow chosen in the advanced query used to leave its name field as it
// was: the list's click now runs the field's rule.
void TestListToolbar::advancedQueryListClickRunsItsFieldRule() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // The rule that fills the name from the flow must be registered before the query window is used,
  // or choosing a flow would change nothing.
  fieldrules::ui::RegisterStaffFieldRules();
  const QStringList keys{QStringLiteral("FlowID"), QStringLiteral("flowname")};
  for (int i = 0; i < keys.size(); ++i)
    QVERIFY2(core::gDbSys->Execute(
                 QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, "
                                "Alignment, Format, IsHidden, SqlNo, SortMode, SQLFlag, EditType, DBNotExist, FlagC) "
                                "Values (?, 3001, ?, ?, ?, ?, 1200, 8, 1, '', 0, 0, '', 1, '', 0, 0)"),
                 {39020 + i, 20 + i, keys[i], keys[i], keys[i]}),
             qPrintable(core::gDbSys->LastError()));
  // The codes returned are ignored here, so this flag is the proof that the window opened and that
  // every check in the handler passed.
  bool ran = false;
  MembersByAdvancedQuery([&](doclist::dlgAdvSql& dlg) {
    fields::ControlItem* flow = dlg.Controls()->GetItem(QStringLiteral("FlowID"));
    fields::ControlItem* name = dlg.Controls()->GetItem(QStringLiteral("flowname"));
    QVERIFY(flow && flow->cmbBox && name);
    // The name must differ beforehand, or the same comparison after the choice would prove
    // nothing.
    QVERIFY(name->Text() != QStringLiteral("付款审批"));
    flow->cmbBox->addItem(QStringLiteral("付款审批"));
    // The new entry is the last one, at count - 1. Selecting it by index fires the box's change
    // signal, and the name is compared right after, before Ok, so the rule has to run within this
    // call.
    flow->cmbBox->setCurrentIndex(flow->cmbBox->count() - 1);
    QCOMPARE(name->Text(), QStringLiteral("付款审批"));
    ran = true;
    dlg.Ok();
  });
  QVERIFY(ran);
}

TV_TEST_MAIN(TestListToolbar)
#include "tst_listtoolbar.moc"
