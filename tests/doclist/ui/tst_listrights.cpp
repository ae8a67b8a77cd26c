// Rights on every write of the list window, on the real program road and on
// both engines: a list without a right of its own answers to the lists'
// common right (the rate list's 删除), a batch import asks operation 6 of the
// list's right, the settlement rows of a member list are only shown, a
// view-only or approval list offers no write in its menus, and the group
// tree shows only the groups the user may see.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "doclist/ListConfig.h"
#include "doclist/ListMenus.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "grid/GridHooks.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/Permissions.h"
#include "records/RecordEditor.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"
#include "transfer/ui/dlgImpData.h"

using shelltest::ShellFixture;

namespace {

// The floating list of the main window's command, found by its table.
doclist::dlgCustomer* OpenedList(int command, const QString& caption, const QString& table) {
  shell::frmMain::Instance()->Execute(command, caption);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(w); d && d->isVisible() && d->List()->GetTableName() == table) {
      d->resize(1100, 640);
      return d;
    }
  return nullptr;
}

int RightsRowOf(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

int CountOf(const QString& sql) { return ShellFixture::scalar(sql).toInt(); }

transfer::ui::dlgImpData* OpenImportDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<transfer::ui::dlgImpData*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// A message as the message box shows it: its carriage returns as line breaks.
QString Shown(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Member M1 with a top-up of 500 and the balance it makes.
bool MemberWithTopUp() {
  return ShellFixture::exec(
             QStringLiteral("Insert Into Member (ID, Code, Name, GroupID, TotalJE) Values (1, 'M1', '张三', 0, 500)")) &&
         ShellFixture::exec(QStringLiteral("Insert Into Mem_Pay (ID, ObjID, BillCode, BillDate, JFValue, JF, SKMode) "
                                           "Values (1, 1, 'CZ001', ?, 500, 0, '现金')"),
                            {QDateTime(QDate(2026, 5, 3), QTime(21, 0))});
}

void CloseFloatingLists() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(w); d && d->isVisible()) d->close();
}

}  // namespace

class TestListRights : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void rateListDeleteAsksTheCommonRight_data() { testsupport::AddEngineRows(); }
  void rateListDeleteAsksTheCommonRight();
  void batchImportAsksExecute_data() { testsupport::AddEngineRows(); }
  void batchImportAsksExecute();
  void settlementRowsOfAMemberAreOnlyShown_data() { testsupport::AddEngineRows(); }
  void settlementRowsOfAMemberAreOnlyShown();
  void topUpStaysWithoutTheListsDeleteRight_data() { testsupport::AddEngineRows(); }
  void topUpStaysWithoutTheListsDeleteRight();
  void batchEditOffersNoComputedColumns_data() { testsupport::AddEngineRows(); }
  void batchEditOffersNoComputedColumns();
  void viewOnlyAndApprovalListsOfferNoWrites();
  void groupTreeShowsTheUsersGroups_data() { testsupport::AddEngineRows(); }
  void groupTreeShowsTheUsersGroups();
  void secretColumnsHiddenWithoutExecute();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<ShellFixture> f_;
};

void TestListRights::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  f_ = std::make_unique<ShellFixture>();
}

void TestListRights::cleanup() {
  if (QWidget* d = OpenImportDialog()) d->close();
  CloseFloatingLists();
  records::SetRecordEditorOpener({});
  f_.reset();
  clock_.reset();
}

// The rate list (board command 1200) has no right of its own: its 删除 once
// deleted for any user who could open it; it asks operation 4 of 1133.
void TestListRights::rateListDeleteAsksTheCommonRight() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From YL_RateList")));
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Insert Into YL_RateList (ID, Code, Name) Values (1, 'R1', '白天'), (2, 'R2', '夜间')")));
  QVERIFY(doclisttest::GiveRight(1133, QStringLiteral("AAAXAAAAAAAAAAA")));
  testsupport::ScriptedPrompter prompter;
  doclist::dlgCustomer* d = OpenedList(1200, QStringLiteral("计费设置"), QStringLiteral("YL_RateList"));
  QVERIFY2(d, qPrintable(prompter.messageTexts().join('|')));
  doclist::frmDocument* w = d->List();
  QCOMPARE(w->GetMsgID(), 1133);
  grid::FlexGrid* g = w->GetActiveGrid();
  QVERIFY(testsupport::ClickCell(*g, RightsRowOf(*g, QStringLiteral("R1")), 1));
  QVERIFY(doclisttest::PressToolButton(w->TopToolbar(1), QStringLiteral("Delete")));
  QCOMPARE(prompter.messageTexts(), QStringList{params::mdlSystem::OperDeniedMessage()});
  QCOMPARE(CountOf(QStringLiteral("Select Count(*) From YL_RateList")), 2);

  // With the delete right the same button deletes after its question.
  QVERIFY(doclisttest::GiveRight(1133, QStringLiteral("AAAAAAAAAAAAAAA")));
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  QVERIFY(doclisttest::PressToolButton(w->TopToolbar(1), QStringLiteral("Delete")));
  QCOMPARE(CountOf(QStringLiteral("Select Count(*) From YL_RateList Where Code='R1'")), 0);
  QCOMPARE(CountOf(QStringLiteral("Select Count(*) From YL_RateList")), 1);
}

// 导入 once asked the export right of the list, and nothing of a list
// without a right; a batch import asks operation 6 (执行).
void TestListRights::batchImportAsksExecute() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  const QString hint = QStringLiteral("！\r\r您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！");

  // The member list's own right, 1189: export allowed, execute not.
  QVERIFY(doclisttest::GiveRight(1189, QStringLiteral("AAAAAXAAAAAAAAA")));
  doclist::dlgCustomer* members = OpenedList(1189, QStringLiteral("会员管理"), QStringLiteral("Member"));
  QVERIFY(members);
  QVERIFY(doclisttest::PressToolButton(members->List()->TopToolbar(1), QStringLiteral("Import")));
  QCOMPARE(prompter.messageTexts(),
           QStringList{Shown(QStringLiteral("用户Admin需要有会员管理操作【执行】权限,才能批量导入数据") + hint)});
  QVERIFY(!OpenImportDialog());

  // The rate list has none: the lists' common right 1133 answers.
  QVERIFY(doclisttest::GiveRight(1133, QStringLiteral("AAAAAXAAAAAAAAA")));
  prompter.clear();
  doclist::dlgCustomer* rates = OpenedList(1200, QStringLiteral("计费设置"), QStringLiteral("YL_RateList"));
  QVERIFY(rates);
  QVERIFY(doclisttest::PressToolButton(rates->List()->TopToolbar(1), QStringLiteral("Import")));
  QCOMPARE(prompter.messageTexts(),
           QStringList{Shown(QStringLiteral("用户Admin需要有") + rates->List()->windowTitle() +
                             QStringLiteral("操作【执行】权限,才能批量导入数据") + hint)});
  QVERIFY(!OpenImportDialog());

  // With operation 6 the import window opens.
  QVERIFY(doclisttest::GiveRight(1189, QStringLiteral("AAAAAAAAAAAAAAA")));
  prompter.clear();
  QVERIFY(doclisttest::PressToolButton(members->List()->TopToolbar(1), QStringLiteral("Import")));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
  QVERIFY(OpenImportDialog());
}

// The 消费记录 tab of the F3 member list once let every user delete a
// member's settlements (its page right has no node, so it was allowed):
// the checkout's money rows are shown and never written from a list.
void TestListRights::settlementRowsOfAMemberAreOnlyShown() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, GroupID) Values (1, 'M1', '张三', 0)")));
  QVERIFY(doclisttest::DeskSettlement(1, QStringLiteral("201"), QStringLiteral("JS001"), QStringLiteral("M1"), 88,
                                      QStringLiteral("现金"), QDateTime(QDate(2026, 5, 3), QTime(21, 0))));
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  for (const char* code : {"1161", "1189"})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                              "Select 3, ID, 'AAAAAAAAAAAAAAA' From Sys_Roles Where Code=?"),
                               {QString::fromLatin1(code)}));
  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));
  int editors = 0;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int, int, qint64) {
    ++editors;
    return false;
  });

  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Yes);
  doclist::dlgCustomer* d = OpenedList(1161, QStringLiteral("快速查询"), QStringLiteral("Member"));
  QVERIFY2(d, qPrintable(prompter.messageTexts().join('|')));
  doclist::frmDocument* w = d->List();
  grid::FlexGrid* g = w->GetActiveGrid();
  // The members have no groups: nothing shows until the search runs.
  QVERIFY(doclisttest::ShowAllRecords(*w));
  QVERIFY(g->Rows() > g->FixedRows());
  d->show();
  QVERIFY(testsupport::ClickCell(*g, g->FixedRows(), g->ColIndex(QStringLiteral("Code"))));
  QCOMPARE(w->PropTabs().value(w->CurPropPage()).TableName, QStringLiteral("Hotel_SFB"));
  grid::FlexGrid* rows = w->PropGrid();
  QCOMPARE(rows->Rows() - rows->FixedRows(), 1);
  QVERIFY(testsupport::ClickCell(*rows, rows->FixedRows(), rows->ColIndex(QStringLiteral("BillCode"))));

  // No button, no menu entry and no command writes a settlement.
  for (const char* key : {"Add", "Edit", "Delete"}) {
    const QAction* a = w->findChild<QToolBar*>(QStringLiteral("tbrPropEx"))->findChild<QAction*>(QString::fromLatin1(key));
    QVERIFY2(a && !a->isVisible(), key);
  }
  std::unique_ptr<QMenu> menu(w->BuildPopupMenu(doclist::ListMenuKind::PropGrid));
  const QList<int> ids = doclisttest::MenuIds(*menu);
  QVERIFY2(!ids.contains(1124) && !ids.contains(1126), qPrintable(QString::number(ids.size())));
  QVERIFY(ids.contains(1129));
  for (int command : {1124, 1125, 1126, 14}) w->WinCmdMsg(command, QString(), QString());
  testsupport::DoubleClickCell(*rows, rows->FixedRows(), rows->ColIndex(QStringLiteral("BillCode")));
  QCOMPARE(CountOf(QStringLiteral("Select Count(*) From Hotel_SFB")), 1);
  QCOMPARE(editors, 0);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// The 充值记录 tab once deleted a member's top-up for a cashier denied every
// delete: the tab asked its page right (grid type + 10000), which has no node
// in the function tree, so nobody could be denied it. It asks the list's
// right; the top-up and the balance stay until that right allows deleting.
void TestListRights::topUpStaysWithoutTheListsDeleteRight() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(MemberWithTopUp());
  QVERIFY(ShellFixture::addUser(3, QStringLiteral("cashier"), QStringLiteral("pw")));
  const auto grant = [](const char* code, const char* perm) {
    return ShellFixture::exec(QStringLiteral("Delete From Sys_Permission Where UserID=3 And RoleID In "
                                             "(Select ID From Sys_Roles Where Code=?)"),
                              {QString::fromLatin1(code)}) &&
           ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) "
                                             "Select 3, ID, ? From Sys_Roles Where Code=?"),
                              {QString::fromLatin1(perm), QString::fromLatin1(code)});
  };
  // F3 allowed; delete (4) and audit (5) denied on the member list and on
  // the lists' common right.
  QVERIFY(grant("1161", "AAAAAAAAAAAAAAA"));
  QVERIFY(grant("1189", "AAAXXAAAAAAAAAA"));
  QVERIFY(grant("1133", "AAAXXAAAAAAAAAA"));
  ShellFixture::answerLogin(QStringLiteral("cashier"), QStringLiteral("pw"));
  shell::frmMain::Instance()->Execute(1078, QStringLiteral("用户登录"));
  QCOMPARE(params::gUserName, QStringLiteral("cashier"));

  testsupport::ScriptedPrompter prompter;
  doclist::dlgCustomer* d = OpenedList(1161, QStringLiteral("快速查询"), QStringLiteral("Member"));
  QVERIFY2(d, qPrintable(prompter.messageTexts().join('|')));
  doclist::frmDocument* w = d->List();
  grid::FlexGrid* g = w->GetActiveGrid();
  QVERIFY(doclisttest::ShowAllRecords(*w));
  d->show();
  QVERIFY(testsupport::ClickCell(*g, g->FixedRows(), g->ColIndex(QStringLiteral("Code"))));
  int tab = -1;
  for (int i = 0; i < w->PropTabs().size(); ++i)
    if (w->PropTabs()[i].TableName == QLatin1String("Mem_Pay")) tab = i;
  QVERIFY(tab >= 0);
  QTest::mouseClick(w->PropTabBar(), Qt::LeftButton, {}, w->PropTabBar()->tabRect(tab).center());
  QCOMPARE(w->CurPropPage(), tab);
  grid::FlexGrid* rows = w->PropGrid();
  QCOMPARE(rows->Rows() - rows->FixedRows(), 1);
  int shown = 1;
  while (shown < rows->Cols() && rows->ColHidden(shown)) ++shown;
  QVERIFY(testsupport::ClickCell(*rows, rows->FixedRows(), shown));

  // 删除 on the tab's toolbar and on its pop-up: refused, nothing written.
  auto* bar = w->findChild<QToolBar*>(QStringLiteral("tbrPropEx"));
  prompter.answerMessage(platform::Yes);
  QVERIFY(doclisttest::PressToolButton(bar, QStringLiteral("Delete")));
  w->WinCmdMsg(1126, QString(), QString());
  QCOMPARE(prompter.messageTexts(),
           (QStringList{params::mdlSystem::OperDeniedMessage(), params::mdlSystem::OperDeniedMessage()}));
  QCOMPARE(CountOf(QStringLiteral("Select Count(*) From Mem_Pay")), 1);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select TotalJE From Member Where ID=1")).toDouble(), 500.0);

  // Allowed to delete on the member list, the same button deletes the top-up
  // and the balance follows its rows.
  QVERIFY(grant("1189", "AAAAXAAAAAAAAAA"));
  params::mdlSystem::InitUserPermAll(0);
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  QVERIFY(testsupport::ClickCell(*rows, rows->FixedRows(), shown));
  QVERIFY(doclisttest::PressToolButton(bar, QStringLiteral("Delete")));
  QCOMPARE(CountOf(QStringLiteral("Select Count(*) From Mem_Pay")), 0);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select TotalJE From Member Where ID=1")).toDouble(), 0.0);
}

// 批量修改 once offered every column of the member list under operation 6
// alone, the balance 储值余额 (TotalJE) included, so a batch could set
// balances apart from their top-ups. Columns other rows make are neither
// offered nor written.
void TestListRights::batchEditOffersNoComputedColumns() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(MemberWithTopUp());
  QVERIFY(doclisttest::GiveRight(1189, QStringLiteral("AAAAAAAAAAAAAAA")));
  testsupport::ScriptedPrompter prompter;
  doclist::dlgCustomer* d = OpenedList(1189, QStringLiteral("会员管理"), QStringLiteral("Member"));
  QVERIFY(d);
  doclist::frmDocument* w = d->List();
  grid::FlexGrid* g = w->GetActiveGrid();
  QVERIFY(doclisttest::ShowAllRecords(*w));
  QVERIFY(g->ColIndex(QStringLiteral("TotalJE")) > 0);
  QVERIFY(testsupport::ClickCell(*g, g->FixedRows(), g->ColIndex(QStringLiteral("Code"))));

  // The prompt as the user would answer it: what it offers is kept, and the
  // balance is asked for as if it had been offered.
  const grid::BatchEditPrompt installed = grid::BatchEditPromptHook();
  QStringList offered;
  grid::SetBatchEditPrompt([&](const grid::BatchEditRequest& r) {
    offered = r.fields;
    return std::optional<grid::BatchEditAnswer>(
        grid::BatchEditAnswer{QStringLiteral("TotalJE|储值余额"), QStringLiteral("0"), -1, {}});
  });
  const auto restore = qScopeGuard([&] { grid::SetBatchEditPrompt(installed); });
  std::unique_ptr<QMenu> menu(w->BuildPopupMenu(doclist::ListMenuKind::Record));
  QAction* batch = nullptr;
  for (QAction* a : menu->findChildren<QAction*>())
    if (a->data().toInt() == -2) batch = a;
  QVERIFY(batch);
  batch->trigger();  // queued, as a pop-up entry runs after its menu closes
  QTRY_VERIFY(!offered.isEmpty());
  QVERIFY2(std::any_of(offered.begin(), offered.end(), [](const QString& f) { return f.startsWith(QStringLiteral("Name|")); }),
           qPrintable(offered.join(',') + prompter.messageTexts().join('|')));
  for (const QString& f : offered) QVERIFY2(!f.startsWith(QStringLiteral("TotalJE|"), Qt::CaseInsensitive), qPrintable(f));
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select TotalJE From Member Where ID=1")).toDouble(), 500.0);
}

// A view-only or approval list's pop-ups once added, copied and changed
// records: only the group, column, sort and property-area entries remain,
// and the record commands write nothing.
void TestListRights::viewOnlyAndApprovalListsOfferNoWrites() {
  QVERIFY(f_->start());
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, GroupID) Values (1, 'M1', '张三', 0)")));
  int editors = 0;
  records::SetRecordEditorOpener([&](QWidget*, params::AccountSession&, int, int, qint64) {
    ++editors;
    return false;
  });
  testsupport::ScriptedPrompter prompter;
  for (int mode : {0, 1, 2}) {
    doclist::ListConfig c;
    doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
    c.loadAll = 1;  // the members have no groups: the whole list at opening
    c.browState = mode == 1 ? 1 : 0;
    c.authState = mode == 2 ? 1 : 0;
    c.mdiChild = false;
    doclist::frmDocument w(app::CurrentSession(), c);
    w.resize(1000, 600);
    w.show();
    grid::FlexGrid* g = w.GetActiveGrid();
    QVERIFY(testsupport::ClickCell(*g, g->FixedRows(), g->ColIndex(QStringLiteral("Code"))));
    std::unique_ptr<QMenu> records(w.BuildPopupMenu(doclist::ListMenuKind::Record));
    std::unique_ptr<QMenu> groups(w.BuildPopupMenu(doclist::ListMenuKind::Group));
    if (mode == 0) {
      QVERIFY(doclisttest::MenuIds(*records).contains(1134));
      QVERIFY(doclisttest::MenuIds(*groups).contains(1041));
      continue;
    }
    QCOMPARE(doclisttest::MenuIds(*records), (QList<int>{1155, 1142, 1158}));
    QCOMPARE(doclisttest::MenuIds(*groups), (QList<int>{1035, 1036, 1037, 1038, 1042, 1034}));
    for (int command : {1134, 1135, 1136, 12}) w.WinCmdMsg(command, QString(), QString());
  }
  QCOMPARE(editors, 0);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));

  // 显示隐藏属性 only where the list shows its property area.
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
  c.showProp = false;
  doclist::frmDocument w(app::CurrentSession(), c);
  std::unique_ptr<QMenu> records(w.BuildPopupMenu(doclist::ListMenuKind::Record));
  QVERIFY(!doclisttest::MenuIds(*records).contains(1158));
}

// The group tree once listed every group of the table, whatever the user's
// data scope; it lists the groups the user may see.
void TestListRights::groupTreeShowsTheUsersGroups() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_CusGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                            "(1, 0, 'G1', '华东', 1), (2, 0, 'G2', '华南', 2), (3, 2, 'G3', '广州', 3)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_Customer (ID, Code, Name, GroupID) Values "
                                            "(1, 'C1', '上海公司', 1), (2, 'C2', '广州公司', 3)")));
  // The customer groups the user may see: 华南 and 广州.
  const int scope = params::mdlSystem::GetGroupPermBase(QStringLiteral("Pub_CusGroup")) + core::gSoftID;
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Sys_Permission Where UserID=? And RoleID=?"),
                             {params::gPermUserID, scope}));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, ?, ?)"),
                             {params::gPermUserID, scope, QStringLiteral("2|3")}));
  testsupport::ScriptedPrompter prompter;
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 2, false);
  c.mdiChild = false;
  doclist::frmDocument w(app::CurrentSession(), c);
  auto* tree = w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeGroup"));
  QVERIFY(tree);
  QStringList shown;
  for (const dictionaries::Node* n : tree->tree().AllNodes())
    if (dictionaries::IndexTree::Parent(n)) shown << dictionaries::IndexTree::Text(n);
  QCOMPARE(shown, (QStringList{QStringLiteral("华南"), QStringLiteral("广州")}));
  QCOMPARE(doclisttest::ListedCodes(w), QStringList{QStringLiteral("C2")});
}

// The list once laid out its grid without its right, so the columns made
// secret for its record type ("fieldcrypt" + grid type) showed to everyone;
// a user without operation 6 of the list's right no longer sees them.
void TestListRights::secretColumnsHiddenWithoutExecute() {
  QVERIFY(f_->start(0));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(doclisttest::GiveRight(1189, QStringLiteral("AAAAAXAAAAAAAAA")));
  doclist::dlgCustomer* members = OpenedList(1189, QStringLiteral("会员管理"), QStringLiteral("Member"));
  QVERIFY(members);
  doclist::frmDocument* w = members->List();
  grid::FlexGrid* g = w->GetActiveGrid();
  QString secret;
  for (int c = 2; c < g->Cols() && secret.isEmpty(); ++c)
    if (!g->ColHidden(c) && !g->ColKey(c).isEmpty()) secret = g->ColKey(c);
  QVERIFY(!secret.isEmpty());
  QVERIFY(params::mdlSystem::SetParm(*core::gDbAdo, QStringLiteral("fieldcrypt") + QString::number(w->GetGridTye()),
                                     secret + QLatin1Char('|')));
  members->close();
  CloseFloatingLists();

  members = OpenedList(1189, QStringLiteral("会员管理"), QStringLiteral("Member"));
  QVERIFY(members);
  g = members->List()->GetActiveGrid();
  QVERIFY(g->ColIndex(secret) > 0);
  QVERIFY2(g->ColHidden(g->ColIndex(secret)), qPrintable(secret));
  members->close();
  CloseFloatingLists();

  // With operation 6 the same column shows.
  QVERIFY(doclisttest::GiveRight(1189, QStringLiteral("AAAAAAAAAAAAAAA")));
  members = OpenedList(1189, QStringLiteral("会员管理"), QStringLiteral("Member"));
  QVERIFY(members);
  g = members->List()->GetActiveGrid();
  QVERIFY(!g->ColHidden(g->ColIndex(secret)));
}

TV_TEST_MAIN(TestListRights)
#include "tst_listrights.moc"
