// The list as a dialog on the real program road: the technician picker over
// a caller (an idle technician handed over and the picker closed, one taken
// by another desk after loading refused with the picker still open), and the
// main window's floating lists (one window per list, a second list its own
// window with its own table).

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QtTest>

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "billwindow/BillEditor.h"
#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "rooms/clsHotel.h"
#include "core/DbGlobals.h"
#include "core/PasswordHash.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

// The consumption bill of a guest without the desk's hand-tag rows.
class GuestOnlyConsumption final : public billwindow::ConsumptionMode {
 public:
  // Reports success only when the editor has a room, so a bill without one fails to load. No
  // hand-tag rows are read on the way.
  bool LoadOrderEx(billwindow::BillEditor& e) override { return e.Room() != nullptr; }
  // Reports a saved bill without writing anything, so a test that uses this mode finds no bill
  // rows of its own in the database.
  bool SaveOrderEx(billwindow::BillEditor&) override { return true; }
};

// Stands in for the window that asked for a technician. It is a widget and a picker target in one,
// and it keeps what the picker hands over as text, so a test can compare the whole exchange in one
// line: "J03|技师3|3" is code, text and parameter.
class TechnicianCaller : public QWidget, public fields::PickerTarget {
 public:
  QStringList calls;
  fields::PickAnswer InsertMtlEx(const QString& code, const QString& text, const QVariant& parameter) override {
    calls << code + QLatin1Char('|') + text + QLatin1Char('|') + parameter.toString();
    // Done tells the picker that the pick was taken. The caller never refuses, so a refusal seen
    // in a test comes from the list's own checks.
    return fields::PickAnswer::Done;
  }
};

// Takes both kinds of pick a customer list can give, a record and a whole group. Both go into the
// same list of calls, with groups marked by the word "group", so a test can check what arrived and
// also in which order.
class CustomerCaller : public QWidget, public fields::PickerTarget {
 public:
  QStringList calls;
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override {
    // The two-argument arg fills %1 and %2 in one pass and leaves %3 for the id. Customer 2
    // becomes "C02|客户2|2".
    calls << QStringLiteral("%1|%2|%3").arg(code, text).arg(id);
    return fields::PickAnswer::Done;
  }
  fields::PickAnswer SetSelGroup(qint64 id, const QString& text, const QString& table) override {
    // The id takes %1 first, then text and table take the two places left, as in "group
    // 12|华东|Pub_CusGroup".
    calls << QStringLiteral("group %1|%2|%3").arg(id).arg(text, table);
    return fields::PickAnswer::Done;
  }
};

// Another desk's open bill in which technician `js` serves: the card
// holding the bill and the running service line naming him.
bool ServesElsewhere(int n, const QString& js) {
  // The number keeps several such bills apart: n = 2 gives bill B902, card S902 and row id 902 in
  // the three tables, n = 5 gives B905, S905 and 905. Two calls with the same n would use the same
  // ids twice.
  const QString bill = QStringLiteral("B90%1").arg(n);
  const QString card = QStringLiteral("S90%1").arg(n);
  // The rows depend on one another through the bill code and the card code, and the technician is
  // named in CodeEx of the service line, with StopJS 0. The chain stops at the first statement
  // that fails and returns false, so callers wrap the call in QVERIFY.
  return shelltest::ShellFixture::fileGoods(QStringLiteral("F01"), QStringLiteral("足疗"), 1) &&
         shelltest::ShellFixture::exec(
             QStringLiteral("Insert Into YL_SP (ID, Code, Name, State, BillCode) Values (?, ?, ?, 1, ?)"),
             {900 + n, card, card, bill}) &&
         shelltest::ShellFixture::exec(
             QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState) Values (?, ?, ?, '正在消费')"),
             {900 + n, bill, card}) &&
         shelltest::ShellFixture::exec(
             QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, MtlType, Amount, OriginPrice, Price, "
                            "SumP, StopJS, CodeEx) Values (?, ?, 'F01', '足疗', 1, 1, 98, 98, 98, 0, ?)"),
             {900 + n, bill, js});
}

// Finds a record by its code and not by a fixed row number, so the tests don't depend on the
// list's sort order. The search starts below the header rows and gives the first match, or -1.
// Callers pass the result straight to setRow, so the code has to be in the list.
int RowOf(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

// Collects the list dialogs that are visible now; a closed one that still exists as a hidden
// widget is not counted. Qt promises no order for top-level widgets, so a test finds a new window
// by leaving out the ones it already knows. The result is a copy and can be walked while windows
// are closed.
QList<doclist::dlgCustomer*> FloatingLists() {
  QList<doclist::dlgCustomer*> out;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(w); d && d->isVisible()) out << d;
  return out;
}

// The list windows open in the main window's workspace.
QList<doclist::frmDocument*> WorkspaceLists() {
  // Empty when there is no main window. Workspace windows that hold something other than a list
  // are skipped. subWindowList gives creation order by default, so the last entry is the list
  // opened last.
  QList<doclist::frmDocument*> out;
  if (shell::frmMain* main = shell::frmMain::Instance())
    for (QMdiSubWindow* sub : main->Workspace()->subWindowList())
      if (auto* d = qobject_cast<doclist::frmDocument*>(sub->widget())) out << d;
  return out;
}

// Gives the path for a screenshot under the build directory. The folder is made first, because
// saving a picture does not create missing directories; mkpath also succeeds when the folder is
// already there.
QString ArtifactPath(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

}  // namespace

// QtTest calls init and cleanup around every test function and around every data row, so no window
// or fixture is handed from one case to the next. A function ending in _data fills the table for
// the test of the same name.
class TestPicker : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void technicianOverCaller();
  void floatingListsOnePerList();
  void placeKeptPerGridTypeAndCaller();
  void pickerSettingsKeptApartFromTheListWindow();
  void technicianPickedIntoAConsumptionBill();
  void approvalListsOfTheLoggedInUser();
  void gridSettingsOpenOverAModalPicker();
  void cardLossChangesTheCellAfterTheWrite_data();
  void cardLossChangesTheCellAfterTheWrite();
  void customerPickerRowsAndGroup_data();
  void customerPickerRowsAndGroup();
  void pickerPropertyAreaOpensAtTheHeightLeft();

 private:
  // Declared before the fixture, so that if the members are destroyed without cleanup the fixture
  // still goes first and the clock last.
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestPicker::init() {
  // The clock is fixed before the fixture exists, so whatever the fixture does with the time
  // already sees 10:00 on that day.
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  // Only built here. Each test calls start and loginAs itself, and must do so before it touches
  // the database or opens a window.
  f_ = std::make_unique<shelltest::ShellFixture>();
}

void TestPicker::cleanup() {
  // Runs after a failed test too, so lists left open by an early return are closed here, while the
  // fixture and its database are still there. The clock goes last.
  for (doclist::dlgCustomer* d : FloatingLists()) d->close();
  f_.reset();
  clock_.reset();
}

// Two picks are made in one opening of the picker: the first must be refused with the list still
// open, the second must reach the caller. This shows that the state is asked again at the pick and
// not taken from the loaded row.
void TestPicker::technicianOverCaller() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // J01 to J05, with J02 busy and the others idle. Id and OrderNo are the same number for every
  // technician.
  for (int i = 1; i <= 5; ++i)
    QVERIFY(shelltest::ShellFixture::exec(
        QStringLiteral("Insert Into YL_JS (ID, Code, Name, JSState, OrderNo) Values (?, ?, ?, ?, ?)"),
        {i, QStringLiteral("J0%1").arg(i), QStringLiteral("技师%1").arg(i),
         i == 2 ? QStringLiteral("忙") : QStringLiteral("闲"), i}));
  QVERIFY(ServesElsewhere(2, QStringLiteral("J02")));
  TechnicianCaller caller;

  // J05 is idle when the list loads and taken by another desk before the pick.
  int shown = 0;
  bool stayedOpen = false;
  testsupport::ScriptedPrompter prompter;
  // One answer for the one refusal expected.
  prompter.answerMessage(platform::Ok);
  {
    // The handler plays the user while the picker is up. A QVERIFY that fails in here returns from
    // the lambda and not from the test, so the results are kept in outer variables and checked
    // after the picker has gone.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      ++shown;
      auto* list = d.findChild<doclist::frmDocument*>();
      QVERIFY(list);
      grid::FlexGrid* g = list->GetActiveGrid();
      QCOMPARE(g->Rows() - g->FixedRows(), 5);
      // Written straight to the database after the rows were loaded, so the grid does not learn of
      // it. The service line that follows makes J05 busy by his work as well as by his state.
      QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Update YL_JS Set JSState=? Where Code=?"),
                                            {QStringLiteral("忙"), QStringLiteral("J05")}));
      QVERIFY(ServesElsewhere(5, QStringLiteral("J05")));
      g->setRow(RowOf(*g, QStringLiteral("J05")));
      list->ProcSelInsert(0);
      // result() is 0 until a dialog is accepted, so a picker that had taken the pick would no
      // longer read 0 here.
      stayedOpen = d.result() == 0;
      d.resize(700, 360);
      QVERIFY(d.grab().save(ArtifactPath(QStringLiteral("picker_technicians.png"))));
      // The same list is used again without reloading: the refusal must leave it fit for another
      // pick.
      g->setRow(RowOf(*g, QStringLiteral("J03")));
      list->ProcSelInsert(0);
    });
    doclist::ShowTechnicianPicker(app::CurrentSession(), caller.Ref(), shell::frmMain::Instance());
  }
  QCOMPARE(shown, 1);
  QVERIFY(stayedOpen);
  // Exactly one message: J05 gave the refusal and J03 passed without a word.
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("只有处于闲状态的技师才能够上钟！")});
  // J05 left no trace at the caller. The last field is 3, which J03 has both as id and as OrderNo.
  QCOMPARE(caller.calls, QStringList{QStringLiteral("J03|技师3|3")});
}

// Opens lists through the main window's commands, as a menu would. The same command twice must
// give one window, while a different list gets its own window and must not change the table of the
// one already open.
void TestPicker::floatingListsOnePerList() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '张三')")));
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (1, 'C1', '华东公司', 0)")));
  shell::frmMain* main = shell::frmMain::Instance();
  QVERIFY(main);
  testsupport::ScriptedPrompter prompter;
  main->Execute(1189, QStringLiteral("会员管理"));
  // The second call must find the open window again; the count of 1 below fails if it makes
  // another.
  main->Execute(1189, QStringLiteral("会员管理"));
  QCOMPARE(FloatingLists().size(), 1);
  doclist::dlgCustomer* members = FloatingLists().first();
  QCOMPARE(members->windowTitle(), QStringLiteral("会员管理"));
  QCOMPARE(members->List()->GetMsgID(), 1189);
  QCOMPARE(members->List()->GetTableName(), QStringLiteral("Member"));

  // The customer list meanwhile (a front-desk command): a window of its
  // own; the member list keeps its table.
  main->Execute(1190, QStringLiteral("客户管理"));
  QCOMPARE(FloatingLists().size(), 2);
  // The new window is found by exclusion, since the order of FloatingLists is not fixed.
  doclist::dlgCustomer* customers = nullptr;
  for (doclist::dlgCustomer* d : FloatingLists())
    if (d != members) customers = d;
  QVERIFY(customers);
  QCOMPARE(customers->List()->GetTableName(), QStringLiteral("Pub_Customer"));
  // Checked again after the customer list has opened, because a table name shared between the
  // windows would have changed by now.
  QCOMPARE(members->List()->GetTableName(), QStringLiteral("Member"));
  // No member group kept: the members show once the search runs.
  QVERIFY(doclisttest::ShowAllRecords(*members->List()));
  grid::FlexGrid* g = members->List()->GetActiveGrid();
  QCOMPARE(g->TextMatrix(g->FixedRows(), g->ColIndex(QStringLiteral("Code"))), QStringLiteral("M1"));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QVERIFY(members->grab().save(ArtifactPath(QStringLiteral("picker_members.png"))));

  // The technicians: their own layout with the queue number, the whole list.
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into YL_JS (ID, Code, Name, JSState, OrderNo) Values (1, 'J01', '王芳', '闲', 4)")));
  main->Execute(1198, QStringLiteral("技师设置"));
  QCOMPARE(FloatingLists().size(), 3);
  doclist::dlgCustomer* technicians = nullptr;
  for (doclist::dlgCustomer* d : FloatingLists())
    if (d != members && d != customers) technicians = d;
  QVERIFY(technicians);
  QCOMPARE(technicians->windowTitle(), QStringLiteral("技师设置"));
  QCOMPARE(technicians->List()->GetMsgID(), 1198);
  grid::FlexGrid* t = technicians->List()->GetActiveGrid();
  // The queue number 4 differs from the row's id 1, so the cell proves that the column shows
  // OrderNo.
  QCOMPARE(t->TextMatrix(t->FixedRows(), t->ColIndex(QStringLiteral("OrderNo"))), QStringLiteral("4"));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// The picker's size is remembered per caller. Two callers take turns, each leaving its own size,
// and each must get that size back at its next opening.
void TestPicker::placeKeptPerGridTypeAndCaller() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QWidget billWindow, recordEditor;
  // Both owners are plain widgets, so the object name is what tells one kind of caller from the
  // other.
  billWindow.setObjectName(QStringLiteral("dlgOrder"));
  recordEditor.setObjectName(QStringLiteral("dlgInputEx"));
  TechnicianCaller caller;
  // Opens the technician picker over `owner`: the size it came up with, then
  // the user's new size before it closes.
  auto open = [&](QWidget* owner, QSize resizeTo) {
    QSize shown;
    // The size is read before it is changed. The picker is then rejected, so the new size must be
    // kept although nothing was picked.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      shown = d.size();
      d.resize(resizeTo);
      d.reject();
    });
    doclist::ShowTechnicianPicker(app::CurrentSession(), caller.Ref(), owner);
    return shown;
  };
  const QSize designed = open(&billWindow, QSize(900, 520));
  // Whole-number division: 11880 / 15 is 792, and 9432 / 15 is 628.8, cut to 628.
  QCOMPARE(designed, QSize(11880 / 15, 9432 / 15));
  // The bill window has just left 900 x 520, but the record editor has no size of its own yet and
  // must still get the designed one.
  QCOMPARE(open(&recordEditor, QSize(850, 480)), designed);
  QCOMPARE(open(&billWindow, QSize(900, 520)), QSize(900, 520));
  QCOMPARE(open(&recordEditor, QSize(850, 480)), QSize(850, 480));
}

// The rows cover both sources of the password. With a card password, that one decides; without
// one, the operator's own does, and an empty entry must not count as a match for a card that has
// none.
void TestPicker::cardLossChangesTheCellAfterTheWrite_data() {
  QTest::addColumn<QString>("cardPwd");  // "" = the card has none
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("message");  // "" = written
  QTest::newRow("card password") << "8888" << "8888" << "";
  QTest::newRow("wrong password") << "8888" << "1234" << "密码错误，请重新输入！";
  QTest::newRow("empty entry") << "" << "" << "密码错误，请重新输入！";
  QTest::newRow("no card password: the operator's") << "" << "cashier-pass" << "";
}

// Reports a member card as lost from the record menu, and checks the database and the grid cell
// against the same expected value. In the refused rows both must still say 可用, so a cell changed
// ahead of the write would show.
void TestPicker::cardLossChangesTheCellAfterTheWrite() {
  QFETCH(QString, cardPwd);
  QFETCH(QString, typed);
  QFETCH(QString, message);
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // The operator's own password, for a card without one.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Update Sys_Users Set Pwd=? Where Name='Admin'"),
                                        {core::PasswordHash::Make(QStringLiteral("cashier-pass"), 1000)}));
  // For an empty cardPwd no hash is made: the hash of an empty text would be a password of its
  // own, and the card would no longer count as having none.
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Member (ID, Code, Name, UseFlag, Pwd) Values (1, 'M1', '张三', '可用', ?)"),
      {cardPwd.isEmpty() ? QString() : core::PasswordHash::Make(cardPwd, 1000)}));
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  // The configuration is built by a lambda called on the spot. The member has no group, so loadAll
  // is needed to have the row in the grid at opening.
  doclist::dlgCustomer* members = doclist::ShowFloatingList(app::CurrentSession(), [] {
    doclist::ListConfig c;
    doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
    c.loadAll = 1;  // the whole list at opening
    return c;
  }(), shell::frmMain::Instance());
  QVERIFY(members);
  grid::FlexGrid* g = members->List()->GetActiveGrid();
  const int flag = g->ColIndex(QStringLiteral("UseFlag"));
  QVERIFY(flag >= 0);
  g->setRow(g->FixedRows());
  {
    // Answers the password dialog. It expects the field txtPassword in whatever modal dialog comes
    // up in this block, so no other dialog may open here.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      d.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(typed);
      d.accept();
    });
    // The menu belongs to this block. The text of the first entry is checked before it is
    // triggered, because the entry is chosen by its position alone.
    std::unique_ptr<QMenu> menu(members->List()->BuildPopupMenu(doclist::ListMenuKind::Record));
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("会员卡挂失"));
    // Triggering does not run the command yet. The events have to be processed inside this block,
    // while the menu and the handler for the password dialog are both alive.
    menu->actions().first()->trigger();
    QCoreApplication::processEvents();  // a chosen entry runs once the menu is done
  }
  // A written loss gives 不可用; any refusal leaves the value the member was filed with.
  const QString expected = message.isEmpty() ? QStringLiteral("不可用") : QStringLiteral("可用");
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select UseFlag From Member Where ID=1")).toString(), expected);
  QCOMPARE(g->TextMatrix(g->FixedRows(), flag), expected);
  QCOMPARE(prompter.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestPicker::customerPickerRowsAndGroup_data() {
  QTest::addColumn<int>("mulInsert");
  QTest::newRow("single pick") << 0;
  QTest::newRow("multi-insert") << 1;
}

// One picker takes a group first and then three records. The group pick must leave it open in both
// modes; the records close it in single mode, while multi-insert keeps it open and drops the rows
// taken.
void TestPicker::customerPickerRowsAndGroup() {
  QFETCH(int, mulInsert);
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(shelltest::ShellFixture::exec(
      QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values (12, 0, 'G12', '华东', 1)")));
  for (int i = 1; i <= 5; ++i)
    QVERIFY(shelltest::ShellFixture::exec(
        QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values (?, ?, ?, 12)"),
        {i, QStringLiteral("C0%1").arg(i), QStringLiteral("客户%1").arg(i)}));
  CustomerCaller caller;
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 2, true);
  c.isMulInsert = mulInsert;
  // These start at values that fail the checks below, so a handler that returned early cannot pass
  // as a success.
  bool openAfterGroup = false, openAfterRows = false;
  int left = -1;
  testsupport::ScriptedPrompter prompter;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* list = d.findChild<doclist::frmDocument*>();
      QVERIFY(list);
      // The group-pick menu of the group tree.
      list->SelectGroup(12);
      // Built after the group is selected, since the entry hands over the group that is current in
      // the tree.
      std::unique_ptr<QMenu> menu(list->BuildPopupMenu(doclist::GroupMenuKind(true)));
      QCOMPARE(menu->actions().size(), 1);
      QCOMPARE(menu->actions().first()->text(), QStringLiteral("选择该分组"));
      menu->actions().first()->trigger();
      QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // a chosen entry runs once the menu is done
      openAfterGroup = d.result() == 0;
      // Three rows of the record grid.
      grid::FlexGrid* g = list->GetActiveGrid();
      QCOMPARE(g->Rows() - g->FixedRows(), 5);
      // C04 is left out on purpose of the selection, so the rows are not one block and a pick that
      // took the whole range would add a fourth call.
      g->setRow(RowOf(*g, QStringLiteral("C02")));
      for (const char* code : {"C02", "C03", "C05"}) g->setIsSelected(RowOf(*g, QString::fromLatin1(code)), true);
      std::unique_ptr<QMenu> rows(list->BuildPopupMenu(doclist::RecordMenuKind(true)));
      rows->actions().first()->trigger();
      QCoreApplication::processEvents();
      openAfterRows = d.result() == 0;
      // Of five rows, three are taken, so 2 are left in multi-insert. In single mode the picker
      // has closed and the number is not checked.
      left = g->Rows() - g->FixedRows();
    });
    doclist::ShowPicker(app::CurrentSession(), c, caller.Ref(), shell::frmMain::Instance());
  }
  QVERIFY(openAfterGroup);
  // The group comes first, then the records in grid order, each handed over by a call of its own.
  QCOMPARE(caller.calls, (QStringList{"group 12|华东|Pub_CusGroup", "C02|客户2|2", "C03|客户3|3", "C05|客户5|5"}));
  // A single pick closes; multi-insert stays open without the rows taken.
  QCOMPARE(openAfterRows, mulInsert == 1);
  if (mulInsert == 1) QCOMPARE(left, 2);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// The picker and the list window of one list keep their own check boxes
// and page sizes: the picker's settings never touch the list window's.
void TestPicker::pickerSettingsKeptApartFromTheListWindow() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // Builds the same list either as a window or as a picker. The form name is set after Init and
  // becomes the window's object name, which the loop below checks before it reads anything.
  const auto open = [](const QString& form) {
    doclist::ListConfig c;
    doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, form == QLatin1String("dlgCustomer"));
    c.formName = form;
    return std::make_unique<doclist::frmDocument>(app::CurrentSession(), c);
  };
  // Puts both settings in one text: "1/120" means the box is ticked and the page size is 120.
  const auto seen = [](const doclist::frmDocument& w) {
    return QStringLiteral("%1/%2")
        .arg(w.findChild<QCheckBox*>(QStringLiteral("chkSqlUnion"))->isChecked())
        .arg(w.findChild<QLineEdit*>(QStringLiteral("txtPageSize"))->text());
  };
  const auto change = [](doclist::frmDocument& w, bool sqlUnion, const QString& pageSize) {
    w.findChild<QCheckBox*>(QStringLiteral("chkSqlUnion"))->setChecked(sqlUnion);
    w.findChild<QLineEdit*>(QStringLiteral("txtPageSize"))->setText(pageSize);
  };
  // Each "before" must equal what the same form was left with. The window starts at 0/600 and
  // leaves 1/120; the picker after it still sees 0/600 and leaves 0/45; the window then finds its
  // 1/120 again. The last two rounds read back 0/80 and 1/45.
  const struct {
    const char* form;
    const char* before;
    bool sqlUnion;
    const char* pageSize;
  } rounds[] = {{"frmDocument", "0/600", true, "120"},
                {"dlgCustomer", "0/600", false, "45"},
                {"frmDocument", "1/120", false, "80"},
                {"dlgCustomer", "0/45", true, "45"},
                {"frmDocument", "0/80", false, "80"},
                {"dlgCustomer", "1/45", true, "45"}};
  for (const auto& r : rounds) {
    // The window is destroyed at the end of each round, so the next one of that form can know the
    // values only from the stored settings.
    auto w = open(QString::fromLatin1(r.form));
    QVERIFY(w->objectName() == QLatin1String(r.form));
    QCOMPARE(seen(*w), QString::fromLatin1(r.before));
    change(*w, r.sqlUnion, QString::fromLatin1(r.pageSize));
  }
  // The stored names begin with the form's name. The default 0 makes a missing entry fail, since
  // neither expected value is 0.
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("frmDocumentPageSize"), 0).toInt(), 80);
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("dlgCustomerPageSize"), 0).toInt(), 45);
}

// The technician list over a real consumption bill: a busy technician is
// refused and the list stays, an idle one comes back into the bill as a
// service line after its options, and the list closes.
void TestPicker::technicianPickedIntoAConsumptionBill() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  for (int i = 1; i <= 3; ++i)
    QVERIFY(shelltest::ShellFixture::exec(
        QStringLiteral("Insert Into YL_JS (ID, Code, Name, JSState, OrderNo) Values (?, ?, ?, ?, ?)"),
        {i, QStringLiteral("J0%1").arg(i), QStringLiteral("技师%1").arg(i),
         i == 2 ? QStringLiteral("忙") : QStringLiteral("闲"), i}));
  // Also files the service F01, which the bill below uses, and makes J02 busy by a running line on
  // another bill.
  QVERIFY(ServesElsewhere(2, QStringLiteral("J02")));
  // Set before the bill window is built, so that the bill runs in the mode without hand-tag rows
  // and saving.
  billwindow::SetConsumptionModeFactory([](int) { return std::make_unique<GuestOnlyConsumption>(); });
  rooms::clsHotel guest;
  guest.Code = QStringLiteral("S01");
  // A QPointer, because the window deletes itself when closed; the pointer then becomes null and
  // does not dangle.
  QPointer<billwindow::ui::dlgOrder> bill = new billwindow::ui::dlgOrder(*app::CurrentSession(), *core::gDbSys);
  bill->keepSession = app::CurrentSession();
  bill->setAttribute(Qt::WA_DeleteOnClose);
  bill->InitEx(guest, 2603, 0, 0, {});
  bill->SetMsgID(1164);
  bill->LoadWindow();
  bill->resize(900, 560);
  bill->show();
  // The service that still lacks a technician. It is set as the pending pick before the list
  // opens, so that the technician coming back has something to be joined to.
  goods::clsMtl foot;
  foot.Code = QStringLiteral("F01");
  foot.name = QStringLiteral("足疗");
  foot.MtlType = 1;
  foot.SetOriginPrice(98);
  bill->SetPendingPick(QStringLiteral("js"), foot);

  QStringList met;
  bool stayedOpen = false;
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  {
    // The same handler serves both dialogs, the technician list and the options of the service,
    // and tells them apart by type. The names go into met in the order the dialogs come up.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      met << d.objectName();
      if (auto* fws = qobject_cast<billwindow::ui::dlgFWS*>(&d)) {
        // Over the bill, not the main window: the bill stays in front while
        // the options are up and gets the focus back (it used to go behind).
        QCOMPARE(fws->parentWidget(), static_cast<QWidget*>(bill.data()));
        fws->cmdOK_Click();
        return;
      }
      auto* list = d.findChild<doclist::frmDocument*>();
      QVERIFY(list);
      grid::FlexGrid* g = list->GetActiveGrid();
      QCOMPARE(g->Rows() - g->FixedRows(), 3);
      g->setRow(RowOf(*g, QStringLiteral("J02")));
      list->ProcSelInsert(0);
      stayedOpen = d.result() == 0;
      // The list as it stands over the bill.
      d.resize(640, 320);
      // The bill is grabbed alone, without the dialog over it, so the list is painted onto the
      // picture by hand. The painter sits in a block of its own and has finished before the image
      // is saved.
      QImage shot = bill->grab().toImage();
      {
        QPainter paint(&shot);
        // Hides the outer `list` within this block only; after it the name means the list window
        // again.
        const QPixmap list = d.grab();
        paint.drawPixmap(130, 150, list);
        paint.setPen(Qt::darkGray);
        paint.drawRect(QRect(QPoint(130, 150), list.size()).adjusted(-1, -1, 0, 0));
      }
      QVERIFY(shot.save(ArtifactPath(QStringLiteral("picker_technicians_bill.png"))));
      g->setRow(RowOf(*g, QStringLiteral("J03")));
      list->ProcSelInsert(0);
    });
    doclist::ShowTechnicianPicker(app::CurrentSession(), bill->Ref(), bill);
  }
  QVERIFY(stayedOpen);
  // The refused J02 brought up no options: there is the list, and one options dialog for J03.
  QCOMPARE(met.size(), 2);
  QCOMPARE(met.last(), QStringLiteral("dlgFWS"));
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("只有处于闲状态的技师才能够上钟！")});
  // Reads the bill's lines through the grid's model. One line means that the refusal added nothing
  // and the accepted pick added a single service.
  goods::ModelLineGrid lines(*bill->LineGrid()->model());
  QCOMPARE(lines.Rows() - lines.FixedRows(), 1);
  const goods::MtlPtr added = lines.RowMtl(lines.FixedRows());
  QVERIFY(added);
  // The technician is kept in CodeEx, the same column that ServesElsewhere fills.
  QCOMPARE(added->CodeEx, QStringLiteral("J03"));
  // The added line is not to be saved, so the changed mark is cleared before the close, which also
  // deletes the window.
  bill->editor().SetChanged(false);
  bill->close();
}

// The approval lists of the logged-in user over the approval work list:
// 1431 shows what waits for 李 (a whole name among the approvers), not what
// waits for 李四, and no child rows; 1435 lists what 李 approved, view only.
void TestPicker::approvalListsOfTheLoggedInUser() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // Columns: id, code, who is to approve next, who has approved, parent. For 李, B1 and B3 wait; B2
  // names 李四, B4 is a child row, B5 and B6 wait for 张三. Among the approved, B5 holds 李 and B6
  // holds 李四, so matching part of a name would find too much.
  const QList<QVariantList> work{{1, "B1", "李", "", 0},       {2, "B2", "李四", "", 0},     {3, "B3", "王五,李", "", 0},
                                 {4, "B4", "李", "", 5},       {5, "B5", "张三", "李,", 0},  {6, "B6", "张三", "李四,", 0}};
  for (const QVariantList& r : work)
    QVERIFY(shelltest::ShellFixture::exec(
        QStringLiteral("Insert Into OA_FlowAuthList (ID, ObjID, DBID, FlowID, Code, NextAuthMan, AuthEdManList, ParentID) "
                       "Values (?, ?, 3001, 1, ?, ?, ?, ?)"),
        {r[0], r[0], r[1], r[2], r[3], r[4]}));
  // Id 3 is the user id used in the permission row below. Both rows are written before the login,
  // so they are in place when 李 comes in.
  QVERIFY(shelltest::ShellFixture::addUser(3, QStringLiteral("李"), QStringLiteral("pw")));
  // 李 may delete list records in general: only the view-only list keeps the rows.
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                                       "Select 3, ID, 'AAAAAAAAAAXXXXX' From Sys_Roles Where Code='1133'")));
  // The answer has to be ready first, because the login command opens its dialog at once.
  shelltest::ShellFixture::answerLogin(QStringLiteral("李"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, QStringLiteral("李"));
  const auto codesOf = [](doclist::frmDocument* d) {
    QStringList codes;
    grid::FlexGrid* g = d->GetActiveGrid();
    // The approval list's first row is the switch of its tick columns, no record.
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
      if (const QString code = g->TextMatrix(r, g->ColIndex(QStringLiteral("Code"))); !code.isEmpty()) codes << code;
    // Sorted, so the comparison depends on which records are listed and not on their order.
    codes.sort();
    return codes;
  };
  testsupport::ScriptedPrompter prompter;
  shell::mdlNav::WinCmdMsg(1431, QString(), QString());
  QVERIFY2(WorkspaceLists().size() == 1, qPrintable(prompter.messageTexts().join('|')));
  doclist::frmDocument* waiting = WorkspaceLists().first();
  QCOMPARE(waiting->GetAuthState(), 1);
  QCOMPARE(codesOf(waiting), (QStringList{"B1", "B3"}));
  shell::mdlNav::WinCmdMsg(1435, QString(), QString());
  QCOMPARE(WorkspaceLists().size(), 2);
  doclist::frmDocument* approved = WorkspaceLists().last();
  QCOMPARE(codesOf(approved), QStringList{"B5"});
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  // View only: a delete removes nothing.
  grid::FlexGrid* g = approved->GetActiveGrid();
  g->setRow(g->FixedRows());
  // Nothing should be asked. Should a question come all the same, it is answered with Yes, so the
  // delete would go ahead and the count of 6 below would fail.
  prompter.answerMessage(platform::Yes);
  approved->WinCmdMsg(1137, QString(), QString());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(shelltest::ShellFixture::scalar(QStringLiteral("Select Count(*) From OA_FlowAuthList")).toInt(), 6);
  // cleanup closes only the floating lists, so the workspace windows are closed here, before the
  // fixture goes.
  for (QMdiSubWindow* sub : shell::frmMain::Instance()->Workspace()->subWindowList()) sub->close();
}

// The grid settings (1155, 1142) of a modal picker open modal over it: a
// modeless window could not be reached while the picker waits.
void TestPicker::gridSettingsOpenOverAModalPicker() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  TechnicianCaller caller;
  QStringList met;
  {
    // Called for the picker and again for each settings window. Only the picker holds a list, so
    // only that call sends the two commands; the settings windows are just rejected, which lets
    // the picker's call go on.
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      met << d.objectName();
      if (auto* list = d.findChild<doclist::frmDocument*>()) {
        list->WinCmdMsg(1155, QString(), QString());
        list->WinCmdMsg(1142, QString(), QString());
      }
      d.reject();
    });
    doclist::ShowTechnicianPicker(app::CurrentSession(), caller.Ref(), shell::frmMain::Instance());
  }
  // A settings window opened modeless would not pass through the handler, and its name would be
  // absent here.
  QCOMPARE(met, (QStringList{"dlgCustomer", "dlgGridSet", "dlgGridSet"}));
}

// A picker opens with its property area collapsed; once the user has
// dragged it open, the next picker of that list opens it at that height (it
// used to stay collapsed for ever).
void TestPicker::pickerPropertyAreaOpensAtTheHeightLeft() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(shelltest::ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '张三')")));
  CustomerCaller caller;
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, true);
  // The case needs a list that has a property area at all; without it there would be no splitter
  // part to measure.
  QVERIFY(c.showProp);
  testsupport::ScriptedPrompter prompter;
  // Opens the picker: the property area's height as shown, then the user
  // drags the splitter above it up by `drag` pixels before closing.
  const auto open = [&](int drag) {
    int shown = -1;
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      auto* split = d.findChild<QSplitter*>(QStringLiteral("elcRight"));
      // A collapsed area has height 0 but is not hidden, so both the count and the hidden state
      // are checked before the height means anything.
      QVERIFY(split && split->count() == 2);
      QVERIFY(!split->widget(1)->isHidden());
      shown = split->sizes().value(1);
      if (drag > 0) {
        // handle(1) is the one between the two parts; Qt keeps handle(0) hidden. Moving it up by
        // `drag` makes the lower part higher by the same amount, with 2 pixels allowed for
        // rounding.
        QSplitterHandle* handle = split->handle(1);
        const QPoint from = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from - QPoint(0, drag));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from - QPoint(0, drag));
        QVERIFY2(qAbs(split->sizes().value(1) - shown - drag) <= 2, qPrintable(QString::number(split->sizes().value(1))));
      }
      d.reject();
    });
    doclist::ShowPicker(app::CurrentSession(), c, caller.Ref(), shell::frmMain::Instance());
    return shown;
  };
  const int first = open(150);
  QVERIFY2(first <= 1, qPrintable(QString::number(first)));
  // Opened without a drag, just to look. With a first height of 0, anything from 148 to 152
  // passes. The picker was rejected the first time, so the height is kept on cancel too.
  const int second = open(0);
  QVERIFY2(qAbs(second - (first + 150)) <= 2, qPrintable(QString::number(second)));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// Supplies the program's entry for this test class. The moc file is included after it because the
// Q_OBJECT class is declared in this source and not in a header.
TV_TEST_MAIN(TestPicker)
#include "tst_picker.moc"
