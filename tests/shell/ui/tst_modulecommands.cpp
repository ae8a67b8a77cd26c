// The module command dispatcher and the command pages: the right check, the
// action of each kind with the arguments of the table, the message when the
// window of an action is not there yet, and the page with its icons, its
// reports, its arrange mode and the places it writes back.

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "helpers/ShellFixture.h"
#include "params/Permissions.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"
#include "shell/ui/dlgCommand.h"
#include "shell/ui/frmMain.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using shelltest::ShellFixture;
using namespace shell;

namespace {
// Turns a list request into one line of text, so a test can compare every part at once. Settings
// keep the order they were given and repeats stay in, so "ShowNav=0,…,ShowNav=1" is a different
// result from "ShowNav=1" alone.
QString describe(const mdlNav::ListSpec& s) {
  // Indexed by the numeric value of the setting's kind, so the names must stand in the same order
  // as the ListSetting kinds. A kind added or moved there needs the same change here, or settings
  // print under the wrong name.
  static const char* names[] = {"MsgID", "ShowProp", "ShowNav", "ShowTree", "SqlCont", "AuthState", "AuthAuthBatch",
                                "BrowState", "PropID", "LoadAll", "ShowSelObj", "Parm", "Caption"};
  QStringList parts;
  for (const auto& x : s.settings) {
    QString values;
    // The separator goes in only once there is text before it, so a leading empty value leaves no
    // trace: the values "" and "a" print as "a".
    for (const QVariant& v : x.params) values += (values.isEmpty() ? QString() : QStringLiteral("|")) + v.toString();
    // SqlCont prints its text, with the bound values in brackets when there are some, so the
    // condition and its parameters are checked apart. The other kinds print just their number; a
    // text carried by one of them would not show in the result.
    parts << QLatin1String(names[x.kind]) + '=' +
                 (x.kind == mdlNav::ListSetting::SqlCont
                      ? x.text + (x.params.isEmpty() ? QString() : QLatin1Char('[') + values + QLatin1Char(']'))
                      : QString::number(x.number));
  }
  // The settings are appended after the arg calls, so a percent sign in a bound like pattern
  // cannot be taken for a place marker.
  return QStringLiteral("list %1 %2 '%3'%4: ")
             .arg(s.byRow ? "row" : "soft")
             .arg(s.number)
             .arg(s.table)
             .arg(s.newInstance ? " new" : "") +
         parts.join(',');
}
}  // namespace

// Runs module commands against a started shell and compares the windows they ask for with expected
// text. The services are replaced by recorders that write to calls_, so no real list, bill or
// report window is needed. Each test that needs the shell starts the fixture and logs in itself;
// init only creates it.
class TestModuleCommands : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void actionsOfTheTable_data();
  void actionsOfTheTable();
  void missingWindowIsReported();
  void refusedRightOpensNothing();
  void reportParents_data();
  void reportParents();
  void commandPageShowsItsIconsAndKeepsTheirPlaces();
  void commandPageShowsEveryIconWholeInItsOrder();

 private:
  // Declared before the fixture, so that even without cleanup the fixture would be destroyed first
  // and the clock after it.
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<ShellFixture> f_;
  // One text for each recorded service call, in call order. Emptied before every test, so a
  // comparison with the whole list also catches a second, unwanted call.
  QStringList calls_;
  void recordServices();
};

// Puts a recorder in place of each window opener the dispatcher may use here. The recorders hold
// this object's pointer, and cleanup removes them.
void TestModuleCommands::recordServices() {
  // Must be a reference: the dispatcher reads the shared service table, and a copy would leave
  // that unchanged.
  auto& s = mdlNav::Services();
  s.newOrderDlg = [this](int type, int role) { calls_ << QStringLiteral("order %1 %2").arg(type).arg(role); };
  s.showList = [this](const mdlNav::ListSpec& spec) { calls_ << describe(spec); };
  // Key and table are filled in by one arg call, so a percent marker inside the key is not
  // replaced by the table. The flags print as 0 or 1.
  s.showDictionary = [this](const QString& key, const QString& table, bool nav, bool modal) {
    calls_ << QStringLiteral("dict '%1' %2 nav=%3 modal=%4").arg(key, table).arg(nav).arg(modal);
  };
  s.showTypeEditor = [this](int type, bool sys, int mode) {
    calls_ << QStringLiteral("type %1 sys=%2 mode=%3").arg(type).arg(sys).arg(mode);
  };
  s.showReportWindow = [this](int anly, const QString& table, const QString& roots, bool nav, int debug) {
    calls_ << QStringLiteral("reportwin %1 %2 '%3' nav=%4 debug=%5").arg(anly).arg(table, roots).arg(nav).arg(debug);
  };
  s.showReport = [this](int anly, bool nav) { calls_ << QStringLiteral("report %1 nav=%2").arg(anly).arg(nav); };
  // Records just the start mode, the order type and the message id; other fields of the request
  // are not checked by these tests.
  s.showFinder = [this](const mdlNav::FinderSpec& f) {
    calls_ << QStringLiteral("finder %1 %2 msg=%3").arg(int(f.init)).arg(f.orderType).arg(f.msgID);
  };
  s.addRecord = [this](int grid, const QString& table, const QString& group, int msg, int parent) {
    calls_ << QStringLiteral("add %1 %2 '%3' %4 %5").arg(grid).arg(table, group).arg(msg).arg(parent);
  };
}

void TestModuleCommands::init() {
  clock_ = std::make_unique<testsupport::FakeClock>();
  f_ = std::make_unique<ShellFixture>();
  calls_.clear();
}

// The fixture goes first, while the clock it was created under still exists.
void TestModuleCommands::cleanup() {
  f_.reset();
  // An empty table drops the recorders, which would otherwise keep a pointer to this object beyond
  // the test that set them.
  mdlNav::Services() = mdlNav::NavServices{};
  clock_.reset();
}

void TestModuleCommands::actionsOfTheTable_data() {
  QTest::addColumn<int>("id");
  QTest::addColumn<QString>("wParam");
  QTest::addColumn<QString>("lParam");
  QTest::addColumn<QString>("call");  // "" = nothing at all
  QTest::newRow("bill") << 1221 << "" << "" << "order 1 1221";
  QTest::newRow("bill 1400") << 1400 << "" << "" << "order 4881 1400";
  QTest::newRow("list by map") << 1206 << "" << "" << "list row 610 '': ShowProp=1,MsgID=1206";
  // The command id and the MsgID handed to the list may differ: 1470 asks for the list with 1476.
  QTest::newRow("same list as 1476") << 1470 << "" << "" << "list row 402 '': MsgID=1476";
  QTest::newRow("list with condition") << 1491 << "" << "GroupID=3" << "list soft 82 '': ShowProp=1,MsgID=1491,SqlCont=GroupID=3";
  // The word is compared with its case: "HideProp" adds ShowProp=0, while "hideprop" in the next
  // row leaves that setting out. PropID=2 comes in both.
  QTest::newRow("HideProp") << 1242 << "HideProp" << "" << "list soft 2 '' new: ShowProp=0,MsgID=1242,PropID=2";
  QTest::newRow("hideprop other case") << 1242 << "hideprop" << "" << "list soft 2 '' new: MsgID=1242,PropID=2";
  // The four bound values find the user as a whole name in a comma-separated list: alone, first,
  // last or in the middle. "Bob,Admin,Eve" matches the fourth, "%,Admin,%"; "Administrator"
  // matches none. ShowProp is set to 0 and later to 1, and both are expected in that order.
  QTest::newRow("approval list")
      << 1431 << "" << ""
      << "list row 4213 'DBTblList' new: ShowNav=0,ShowProp=0,ShowTree=1,SqlCont=(nextauthman=? Or nextauthman like ? "
         "ESCAPE '\\' Or nextauthman like ? ESCAPE '\\' Or nextauthman like ? ESCAPE '\\') And ParentID=0"
         "[Admin|Admin,%|%,Admin|%,Admin,%],AuthState=1,AuthAuthBatch=1,ShowProp=1";
  QTest::newRow("own bills") << 1434 << "" << ""
                             << "list row 4213 'DBTblList' new: ShowNav=0,ShowProp=0,ShowTree=1,ShowNav=1,"
                                "SqlCont=BillMan=? And ParentID=0[Admin],AuthState=0,AuthAuthBatch=1,ShowProp=1";
  QTest::newRow("dictionary") << 1067 << "" << "" << "dict '82K' Pub_TypeDetail nav=0 modal=0";
  QTest::newRow("dictionary modal") << 1500 << "" << "" << "dict '197K' Pub_TypeDetail nav=0 modal=1";
  // An empty wParam gives an empty key with navigation on; a field name, as in the next row, gives
  // that field's key with navigation off.
  QTest::newRow("dictionary empty wParam") << 1246 << "" << "" << "dict '' Pub_TypeDetail nav=1 modal=0";
  QTest::newRow("dictionary of a field") << 1246 << "Department" << "" << "dict '51K' Pub_TypeDetail nav=0 modal=0";
  QTest::newRow("type editor on the system database") << 1357 << "" << "" << "type 30 sys=1 mode=1";
  QTest::newRow("report window") << 1656 << "" << "" << "reportwin 315 AnlyList '' nav=0 debug=0";
  QTest::newRow("report 12") << 1077 << "12" << "" << "report 12 nav=0";
  // Rounding half up would give report 3 here. Text that is no number and negative numbers, in the
  // two rows below, both end as -1 with navigation on.
  QTest::newRow("report halves to even") << 1077 << "2.5" << "" << "report 2 nav=0";
  QTest::newRow("report no number") << 1077 << "abc" << "" << "report -1 nav=1";
  QTest::newRow("report negative") << 1077 << "-3" << "" << "report -1 nav=1";
  QTest::newRow("finder") << 1609 << "" << "" << "finder 1 1 msg=0";
  QTest::newRow("receivables") << 1404 << "" << "" << "finder 1 41 msg=1404";
  QTest::newRow("add record") << 1505 << "" << "" << "add 4081 HT_FJ_GSHY 'HTB' 1506 -1";
  // A known command without an action and an id outside the table both end quietly: no service
  // call and no message.
  QTest::newRow("no action") << 1540 << "" << "" << "";
  QTest::newRow("not in the table") << 9999 << "" << "" << "";
}

void TestModuleCommands::actionsOfTheTable() {
  QFETCH(int, id);
  QFETCH(QString, wParam);
  QFETCH(QString, lParam);
  QFETCH(QString, call);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  recordServices();
  mdlNav::WinCmdMsg(id, wParam, lParam);
  // The prompter is not cleared after the login, so a message raised while starting or logging in
  // fails the row too.
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QCOMPARE(calls_, call.isEmpty() ? QStringList() : QStringList{call});
  // This finder command also stores which order list was chosen. The refusal test checks that the
  // setting stays untouched when its command is refused.
  if (id == 1609)
    QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("OrderListIndex"), QString()).toString(), QStringLiteral("1"));
}

// The recorders are left out on purpose: 1505 would otherwise reach addRecord, as in the table
// above, and no message would appear.
void TestModuleCommands::missingWindowIsReported() {
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  mdlNav::WinCmdMsg(1505);
  QCOMPARE(prompter.messageTexts(), (QStringList{CommandRegistry::NotAvailableMessage(1505, QString())}));
  // A registered opener of the module space serves its id.
  int opened = 0;
  // The comma expression counts the call and then returns true, whatever the count is.
  CommandRegistry::Register(1266, [&](const CommandContext&) { return ++opened, true; },
                            CommandRegistry::Space::Module);
  mdlNav::WinCmdMsg(1266);
  QCOMPARE(opened, 1);
}

void TestModuleCommands::refusedRightOpensNothing() {
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  recordServices();
  // Nodes for the bills of type 7 and for one bill command, closed to users without rows of their own.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                            "Values (901, 20, 90, '1474', '销售出库', 'XXXXXXXXXXXXXXX')")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                                            "Values (902, 20, 91, '1083', '销售订单', 'XXXXXXXXXXXXXXX')")));
  // The nodes were inserted after the login, so the rights are set up again before the commands
  // run.
  params::mdlSystem::InitUserPermAll(0);
  // A known start value, so that a write by the refused 1607 would show in the last check.
  core::mdlReg::WriteAppSetting(QStringLiteral("OrderListIndex"), QStringLiteral("0"));
  mdlNav::WinCmdMsg(1607);  // allowed itself, refused by its second test
  mdlNav::WinCmdMsg(1083);  // refused once, by the dispatcher's own test
  mdlNav::WinCmdMsg(1540);  // no action, but the test still runs first (allowed)
  // Three commands but two messages: one each for 1607 and 1083, none for 1540. A right tested and
  // reported twice for one command would make three.
  QCOMPARE(prompter.messageTexts().size(), 2);
  QVERIFY(prompter.messageTexts().at(0).startsWith(QStringLiteral("用户Admin没有对该操作的权限")));
  QVERIFY(calls_.isEmpty());
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("OrderListIndex"), QString()).toString(), QStringLiteral("0"));
}

void TestModuleCommands::reportParents_data() {
  QTest::addColumn<int>("page");
  QTest::addColumn<int>("parent");
  // The first pair names the type for the whole list. Pages 145, 155 and 135 share parent 5, while
  // 156 and 16 are their own parent, so a neighbouring number says nothing about the result.
  for (auto [p, r] : {std::pair{162, 2}, {172, 20}, {161, 1}, {182, 11}, {145, 5}, {155, 5}, {135, 5}, {156, 156},
                      {16, 16}})
    QTest::newRow(qPrintable(QString::number(p))) << p << r;
}

void TestModuleCommands::reportParents() {
  QFETCH(int, page);
  QFETCH(int, parent);
  QCOMPARE(dlgCommand::ReportParent(page), parent);
}

void TestModuleCommands::commandPageShowsItsIconsAndKeepsTheirPlaces() {
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  recordServices();
  // Both reports hang under page 16 and must be stored before the page opens, as its list is
  // checked right after. They differ in IsHide, so exactly one may appear.
  QVERIFY(core::gDbSys->Execute(QStringLiteral("Insert Into AnlyList (ID, ParentID, Name, OrderNo, IsHide) Values "
                                               "(7001, 16, '采购汇总', 1, 0), (7002, 16, '隐藏报表', 2, 1)")));
  frmMain* w = frmMain::Instance();
  // The caption passed in is not the page's title: the page that opens is titled 采购管理, as checked
  // below.
  w->Execute(1175, QStringLiteral("商品管理"));
  auto* page = qobject_cast<dlgCommand*>(w->GetActiveFormByName(QStringLiteral("dlgCommand")));
  QVERIFY(page);
  QCOMPARE(page->windowTitle(), QStringLiteral("采购管理"));
  auto* nav = page->findChild<PlaceList*>(QStringLiteral("lstNav"));
  auto* rpt = page->findChild<QListWidget*>(QStringLiteral("lstRpt"));
  // The edition's goods page ships with its icons (docs/configuration.md).
  QCOMPARE(nav->count(), 21);
  QListWidgetItem* purchaseOrder = nullptr;
  for (int i = 0; i < nav->count(); ++i)
    if (nav->item(i)->text() == QStringLiteral("采购订单")) purchaseOrder = nav->item(i);
  QVERIFY(purchaseOrder);
  QCOMPARE(rpt->count(), 1);  // hidden reports are left out
  QCOMPARE(rpt->item(0)->text(), QStringLiteral("采购汇总"));
  // The same caption again only brings the page forward; another caption opens another.
  mdlNav::ShowCommandPage(16, QStringLiteral("采购管理"));
  QCOMPARE(w->Workspace()->subWindowList().size(), 1);

  // Emitting the signal stands in for a mouse click and does not depend on where the icon lies.
  // The expected text is the one for command 1221 in the action table.
  emit nav->itemClicked(purchaseOrder);
  QCOMPARE(calls_, QStringList{QStringLiteral("order 1 1221")});
  page->SetCanDrag(true);
  emit nav->itemClicked(purchaseOrder);  // arrange mode: icons do not run
  // Still the single call from before arrange mode was switched on.
  QCOMPARE(calls_.size(), 1);
  emit rpt->itemClicked(rpt->item(0));  // reports open in arrange mode too
  QCOMPARE(calls_.last(), QStringLiteral("report 7001 nav=0"));

  page->close();
  // Closing the page writes the places, one row for each of its 21 icons. A highest No of 21 fits
  // numbering from 1; counting from 0 would end at 20.
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select Count(*) From ListViewPos Where CurPage=16")).toInt(), 21);
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select Max(No) From ListViewPos Where CurPage=16")).toInt(), 21);
  mdlNav::ShowCommandPage(18, QStringLiteral("物资管理"));
  QVERIFY(w->GetActiveFormByName(QStringLiteral("dlgCommand")));
}

// The 采购管理 page laid its icons out three to a row whatever its width,
// in the order the rows were stored: on a 1366×768 screen the last row's
// labels were cut by the pane. They fill the width now, row by row as
// their places say (商品资料 first), every one whole.
void TestModuleCommands::commandPageShowsEveryIconWholeInItsOrder() {
  testsupport::ScriptedPrompter prompter;
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  frmMain* w = frmMain::Instance();
  // The size is set before showing, and the test waits until the window is exposed, so the icons
  // are laid out for a real 1366 pixel window.
  w->resize(1366, 768);
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w));
  w->Execute(1175, QStringLiteral("商品管理"));
  auto* page = qobject_cast<dlgCommand*>(w->GetActiveFormByName(QStringLiteral("dlgCommand")));
  QVERIFY(page);
  auto* nav = page->findChild<PlaceList*>(QStringLiteral("lstNav"));
  // The pointer is tested first, so a page without the list fails here instead of crashing on
  // count().
  QVERIFY(nav && nav->count() == 21);
  QCOMPARE(nav->item(0)->text(), QStringLiteral("商品资料"));
  QTRY_VERIFY2(std::all_of(nav->findItems(QStringLiteral("*"), Qt::MatchWildcard).cbegin(),
                           nav->findItems(QStringLiteral("*"), Qt::MatchWildcard).cend(),
                           [nav](QListWidgetItem* item) {
                             // Both rectangles are in viewport coordinates. The whole item must
                             // lie inside, so an icon whose label is cut at the edge fails.
                             return nav->viewport()->rect().contains(nav->visualItemRect(item));
                           }),
               qPrintable(QStringLiteral("viewport %1x%2").arg(nav->viewport()->width()).arg(nav->viewport()->height())));
  page->close();
}

TV_TEST_MAIN(TestModuleCommands)
#include "tst_modulecommands.moc"
