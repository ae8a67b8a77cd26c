// The list window's property tabs and navigation tree on the real program
// road, on both engines: the member list F3 opens on the main window has
// tabs that follow the member clicked (settlements by card code, detail
// text, remark), a hidden remembered tab opens the next one, the tab
// settings 属性页显示设置 (from the tab strip's pop-up or its 设置 button)
// store captions and visibility and the list rebuilds its tabs; the staff list filters by the department chosen in the
// navigation tree, keeping the selected group when asked; every list with a
// left pane shows its navigation tree, whose pop-up leads to 导航显示设置.

#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QAction>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/IndexTree.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "doclist/ApprovalTicks.h"
#include "doclist/ListConfig.h"
#include "doclist/PropTabs.h"
#include "doclist/ui/dlgPropSet.h"
#include "doclist/ui/frmDocument.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "grid/ui/FlexGrid.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"
#include "support/ui/DialogDriver.h"

namespace {

bool AddTabMembers() {
  using shelltest::ShellFixture;
  const QList<QVariantList> members = {{1, "M1", "张三", "常客"}, {2, "M2", "李四", "不吸烟"}};
  for (const QVariantList& m : members)
    if (!ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, Remark) Values (?, ?, ?, ?)"), m))
      return false;
  const QList<QVariantList> bills = {{1, "S1", "M1", 2}, {2, "S2", "M1", 9}, {3, "S3", "M2", 1}};
  for (const QVariantList& b : bills)
    if (!ShellFixture::exec(
            QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, CustomerCode, ObjID, OrderType) Values (?, ?, ?, ?, 3)"), b))
      return false;
  // The departed guests' bills the settlements settle.
  for (const QVariantList& b : bills)
    if (!ShellFixture::exec(
            QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, RelBillCode, RZState) Values (?, ?, ?, '已经离店')"),
            {b[0], QStringLiteral("B%1").arg(b[0].toInt()), b[1]}))
      return false;
  return true;
}

// A click on the member's code in the list.
bool ClickMember(doclist::frmDocument& w, const QString& code) {
  grid::FlexGrid* g = w.GetActiveGrid();
  const int row = testsupport::RowWithText(*g, QStringLiteral("Code"), code);
  return row >= 0 && testsupport::ClickCell(*g, row, g->ColIndex(QStringLiteral("Code")));
}

// The tab settings window opened on the list by `open`, answered by
// `answer` (the floating list shows it modal over itself); false when it
// did not open.
template <class Open>
bool AnswerTabSettings(Open open, const std::function<void(doclist::dlgPropSet&)>& answer) {
  bool met = false;
  core::Modal::ScopedHandler handler([&](QDialog& d) {
    auto* dlg = qobject_cast<doclist::dlgPropSet*>(&d);
    if (!dlg) return;
    met = true;
    answer(*dlg);
  });
  open();
  // A pop-up menu's entry may run its command once the menu has closed.
  return met || QTest::qWaitFor([&] { return met; });
}

using doclisttest::ClickPropTab;
using doclisttest::MemberList;

QString PropArtifactDir() {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir;
}

doclist::ListConfig PropListOf(int softID) {
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, softID, false);
  c.loadAll = 1;  // no group kept: the whole list at opening
  return c;
}

// The approval states as a navigation list (审批状态) and one asset in each
// state (S1, S2, S3), and `more` further assets not submitted.
const QStringList kApprovalStates{QStringLiteral("未提交/未通过"), QStringLiteral("等待办理"), QStringLiteral("办理审结")};
bool AddAssetsInApprovalStates(const QStringList& states, int more = 0) {
  using shelltest::ShellFixture;
  if (!ShellFixture::exec(QStringLiteral("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, TblName) "
                                         "Values (913, 0, 9, 'AuthStatus', '审批状态', '')")))
    return false;
  for (int i = 0; i < states.size(); ++i)
    if (!ShellFixture::exec(QStringLiteral("Insert Into Pub_TypeDetail (ObjID, ID, ParentID, Code, Name, OrderNo) "
                                           "Values (913, ?, 0, ?, ?, ?)"),
                            {91301 + i, QString::number(i + 1), states[i], i + 1}))
      return false;
  for (int i = 0; i < states.size() + more; ++i)
    if (!ShellFixture::exec(QStringLiteral("Insert Into EquipMent (ID, Code, Name, AuthStatus) Values (?, ?, ?, ?)"),
                            {9301 + i, QStringLiteral("S%1").arg(i + 1), QStringLiteral("设备%1").arg(i + 1),
                             states.value(i, states.first())}))
      return false;
  return true;
}

// A right click on the navigation tree and 导航显示设置 chosen from its
// pop-up; the dictionary window answers with `index` ticked. False when the
// pop-up or the window did not come.
bool SetNavigationThroughThePopup(doclist::frmDocument& w, const QString& index) {
  QTreeWidget* nav = w.NavigationTree();
  if (!nav || !nav->isVisible()) return false;
  bool answered = false;
  core::Modal::ScopedHandler answer([&](QDialog& d) {
    if (d.objectName() != QStringLiteral("dlgTypeSet")) return;
    auto& types = static_cast<dictionaries::ui::dlgTypeSet&>(d);
    types.mstrNavIndex = index;
    types.ModalResult = 1;
    answered = true;
  });
  if (!testsupport::RightClickChoose(nav->viewport(), nav->viewport()->rect().center(), QStringLiteral("导航显示设置")))
    return false;
  // The chosen entry runs once the menu has closed.
  return QTest::qWaitFor([&] { return answered; }, 2000);
}

}  // namespace

class TestPropTabWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void memberTabsFollowTheCurrentRow_data() { testsupport::AddEngineRows(); }
  void memberTabsFollowTheCurrentRow();
  void hiddenRememberedTabOpensTheNext_data() { testsupport::AddEngineRows(); }
  void hiddenRememberedTabOpensTheNext();
  void tabSettingsStoredAndTabsRebuilt_data() { testsupport::AddEngineRows(); }
  void tabSettingsStoredAndTabsRebuilt();
  void hidingTheRememberedLastTabKeepsTheAreaAlive_data() { testsupport::AddEngineRows(); }
  void hidingTheRememberedLastTabKeepsTheAreaAlive();
  void navigationFiltersByDepartment_data() { testsupport::AddEngineRows(); }
  void navigationFiltersByDepartment();
  void navigationOffersOnlyTheListsColumns_data() { testsupport::AddEngineRows(); }
  void navigationOffersOnlyTheListsColumns();
  void navigationTreeHiddenWithoutIndex_shownOnEveryList_data() { testsupport::AddEngineRows(); }
  void navigationTreeHiddenWithoutIndex_shownOnEveryList();
  void approvalViewNamesNeverMatched_submitFollowsTheView_data() { testsupport::AddEngineRows(); }
  void approvalViewNamesNeverMatched_submitFollowsTheView();
  void switchRowOfTheUnsubmittedViewTicksEveryRow_data() { testsupport::AddEngineRows(); }
  void switchRowOfTheUnsubmittedViewTicksEveryRow();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<testsupport::ScriptedPrompter> prompter_;
  std::unique_ptr<shelltest::ShellFixture> f_;
};

void TestPropTabWindow::init() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  // Nothing here should ask or tell the user anything (checked at the end).
  prompter_ = std::make_unique<testsupport::ScriptedPrompter>();
  f_ = std::make_unique<shelltest::ShellFixture>();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  prompter_->clear();
  core::mdlReg::WriteAppSetting(doclist::CurTabKeyEx(4018), 0);
}

void TestPropTabWindow::cleanup() {
  const QStringList said = prompter_->messageTexts();
  f_.reset();
  prompter_.reset();
  clock_.reset();
  QVERIFY2(said.isEmpty(), qPrintable(said.join('|')));
}

void TestPropTabWindow::memberTabsFollowTheCurrentRow() {
  QVERIFY(AddTabMembers());
  MemberList w(doclisttest::QuickFindMembers());
  QVERIFY(w);
  QStringList captions;
  for (const doclist::clsProp& p : w->PropTabs()) captions << p.TabCaption;
  QCOMPARE(captions, (QStringList{"消费记录", "基本资料", "充值记录", "充值导入", "会员资料", "联系记录", "图片", "附件", "会员单据", "备注"}));
  QCOMPARE(w->CurPropPage(), 0);
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropGrid));
  QVERIFY(doclisttest::ShowAllRecords(*w));
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  QVERIFY(ClickMember(*w, QStringLiteral("M1")));
  QVERIFY(ClickPropTab(*w, QStringLiteral("基本资料")));
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropDetail));
  QVERIFY2(w->DetailText().contains(QStringLiteral("会员卡号: M1")), qPrintable(w->DetailText()));

  // Settlements by the member's card code, newest first by the layout.
  QVERIFY(ClickPropTab(*w, QStringLiteral("消费记录")));
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropGrid));
  grid::FlexGrid* prop = w->PropGrid();
  QCOMPARE(prop->Rows() - prop->FixedRows(), 2);
  QVERIFY(ClickMember(*w, QStringLiteral("M2")));
  QCOMPARE(prop->Rows() - prop->FixedRows(), 1);
  QCOMPARE(prop->TextMatrix(prop->FixedRows(), prop->ColIndex(QStringLiteral("BillCode"))), QStringLiteral("S3"));

  QVERIFY(ClickPropTab(*w, QStringLiteral("备注")));
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropRemark));
  QCOMPARE(w->RemarkText(), QStringLiteral("不吸烟"));
  QVERIFY(ClickMember(*w, QStringLiteral("M1")));
  QCOMPARE(w->RemarkText(), QStringLiteral("常客"));

  QVERIFY(ClickPropTab(*w, QStringLiteral("消费记录")));
  QVERIFY(w->PropTabBar()->height() > 0);
  QVERIFY(w->window()->grab().save(PropArtifactDir() + QStringLiteral("/doclist_proptabs.png")));
  // Closing remembers the tab shown.
  QVERIFY(ClickPropTab(*w, QStringLiteral("基本资料")));
  QPointer<QWidget> dialog(w->window());
  w.reset();
  QTRY_VERIFY(!dialog);
  QCOMPARE(core::mdlReg::ReadAppSetting(doclist::CurTabKeyEx(4018), 0).toInt(), 1);
}

void TestPropTabWindow::hiddenRememberedTabOpensTheNext() {
  QVERIFY(AddTabMembers());
  // The list closed last on 会员单据, which is hidden since.
  QVERIFY(core::gDbSys->Execute(QStringLiteral("Update TabPropInfo Set TabVisible=0 Where SoftID=4018 And OrderNo=9")));
  core::mdlReg::WriteAppSetting(doclist::CurTabKeyEx(4018), 8);
  MemberList w(doclisttest::QuickFindMembers());
  QVERIFY(w);
  QCOMPARE(w->CurPropPage(), 9);
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropRemark));
  QVERIFY(!w->PropTabBar()->isTabVisible(8));
  QVERIFY(doclisttest::ShowAllRecords(*w));
  QVERIFY(ClickMember(*w, QStringLiteral("M1")));
  QCOMPARE(w->RemarkText(), QStringLiteral("常客"));
}

// 属性页显示设置 from the tab strip's pop-up (a right click on a tab).
void TestPropTabWindow::tabSettingsStoredAndTabsRebuilt() {
  QVERIFY(AddTabMembers());
  MemberList w = doclisttest::OpenMemberTab(QStringLiteral("M1"), QStringLiteral("消费记录"));
  QVERIFY(w);
  QTabBar* tabs = w->PropTabBar();
  bool answered = false;
  const bool opened = AnswerTabSettings(
      [&] { QVERIFY(testsupport::RightClickChoose(tabs, tabs->tabRect(0).center(), QStringLiteral("属性页显示设置"))); },
      [&](doclist::dlgPropSet& dlg) {
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("属性页显示设置"));
        grid::FlexGrid* g = dlg.Grid();
        QCOMPARE(g->Rows() - g->FixedRows(), 10);
        const int caption = g->ColIndex(QStringLiteral("TabCaption")), visible = g->ColIndex(QStringLiteral("TabVisible")),
                  id = g->ColIndex(QStringLiteral("ID"));
        QVERIFY(caption >= 0 && visible >= 0 && id >= 0);
        const int first = g->FixedRows(), remark = testsupport::RowWithText(*g, QStringLiteral("TabCaption"), QStringLiteral("备注"));
        QCOMPARE(g->TextMatrix(first, caption), QStringLiteral("消费记录"));
        QVERIFY(remark > first);
        QCOMPARE(g->TextMatrix(first, id), QStringLiteral("40181"));
        // Only caption and visibility take edits.
        bool cancel = false;
        emit g->BeforeEdit(first, id, cancel);
        QVERIFY(cancel);
        emit g->BeforeEdit(first, caption, cancel);
        QVERIFY(!cancel);
        QVERIFY(!dlg.IsChangeGrid);
        QToolBar* bar = dlg.findChild<QToolBar*>(QStringLiteral("tbrTop"));

        // Apply without an edit writes nothing.
        QVERIFY(core::gDbSys->Execute(QStringLiteral("Update TabPropInfo Set TabVisible=0 Where ID=40190")));
        QVERIFY(doclisttest::PressToolButton(bar, QStringLiteral("Apply")));
        QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select TabVisible From TabPropInfo Where ID=40190")).toInt(), 0);

        QVERIFY(testsupport::TypeIntoCell(*g, first, caption, QStringLiteral("消费明细")));
        QVERIFY(testsupport::TypeIntoCell(*g, remark, visible, QStringLiteral("1")));
        QVERIFY(dlg.IsChangeGrid);
        QVERIFY(dlg.grab().save(PropArtifactDir() + QStringLiteral("/doclist_propset.png")));
        QVERIFY(doclisttest::PressToolButton(bar, QStringLiteral("Apply")));
        QCOMPARE(dlg.ModalResult, 1);
        QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select TabCaption From TabPropInfo Where ID=40181")).toString(),
                 QStringLiteral("消费明细"));
        QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select TabVisible From TabPropInfo Where ID=40190")).toInt(), 1);
        QCOMPARE(w->PropTabs().value(0).TabCaption, QStringLiteral("消费明细"));
        QCOMPARE(tabs->tabText(0), QStringLiteral("消费明细"));
        QPointer<doclist::dlgPropSet> open(&dlg);
        QVERIFY(doclisttest::PressToolButton(bar, QStringLiteral("Cancel")));
        QTRY_VERIFY(!open || !open->isVisible());
        answered = true;
      });
  QVERIFY(opened);
  QVERIFY(answered);
}

// 属性页显示设置 (the tab strip's 设置 button) hides the last tab, the one
// the window keeps: the rebuilt row used to make a position past its end
// current, leaving the area blank under a highlighted tab that no click
// opened. The last shown tab opens, and a click on another tab opens that one.
void TestPropTabWindow::hidingTheRememberedLastTabKeepsTheAreaAlive() {
  QVERIFY(AddTabMembers());
  core::mdlReg::WriteAppSetting(doclist::CurTabKeyEx(4018), 9);
  MemberList w(doclisttest::QuickFindMembers());
  QVERIFY(w);
  QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  QCOMPARE(w->CurPropPage(), 9);
  bool answered = false;
  const bool opened = AnswerTabSettings(
      [&] { QVERIFY(doclisttest::PressToolButton(w->findChild<QToolBar*>(QStringLiteral("tbrTab")), QStringLiteral("Set"))); },
      [&](doclist::dlgPropSet& dlg) {
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        grid::FlexGrid* g = dlg.Grid();
        const int last = g->Rows() - 1, visible = g->ColIndex(QStringLiteral("TabVisible"));
        QCOMPARE(g->TextMatrix(last, g->ColIndex(QStringLiteral("TabCaption"))), QStringLiteral("备注"));
        QVERIFY(testsupport::TypeIntoCell(*g, last, visible, QStringLiteral("0")));
        QVERIFY(dlg.IsChangeGrid);
        QVERIFY(doclisttest::PressToolButton(dlg.findChild<QToolBar*>(QStringLiteral("tbrTop")), QStringLiteral("Apply")));
        answered = true;
      });
  QVERIFY(opened);
  QVERIFY(answered);
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select TabVisible From TabPropInfo Where SoftID=4018 And TabCaption='备注'")).toInt(), 0);
  QVERIFY(!w->PropTabBar()->isTabVisible(9));
  QCOMPARE(w->CurPropPage(), 8);
  QCOMPARE(w->PropTabBar()->currentIndex(), 8);
  // Another tab opens at a click.
  testsupport::ClickTab(w->PropTabBar(), 2);
  QCOMPARE(w->CurPropPage(), 2);
  QCOMPARE(w->PropPageIndex(), int(doclist::kPropGrid));
}

void TestPropTabWindow::navigationFiltersByDepartment() {
  using shelltest::ShellFixture;
  for (int gid : {3, 7})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into RS_EmpGroup (ID, ParentID, Code, Name, OrderNo) Values (?, 0, ?, ?, ?)"),
                               {gid, QStringLiteral("G%1").arg(gid), QStringLiteral("组%1").arg(gid), gid}));
  const QList<QVariantList> staff = {{1, "E1", "甲", 3, "前厅部"}, {2, "E2", "乙", 7, "前厅部"}, {3, "E3", "丙", 3, "客房部"}};
  for (const QVariantList& e : staff)
    QVERIFY(ShellFixture::exec(
        QStringLiteral("Insert Into RS_Employee (ID, Code, Name, GroupID, NewDepartMent) Values (?, ?, ?, ?, ?)"), e));
  doclist::ListConfig c = PropListOf(7);
  QCOMPARE(c.navIndex, QStringLiteral("51"));
  doclist::frmDocument w(app::CurrentSession(), c);
  QTreeWidget* nav = w.NavigationTree();
  QCOMPARE(nav->topLevelItemCount(), 1);
  QCOMPARE(nav->topLevelItem(0)->text(0), QStringLiteral("部门"));
  QVERIFY(nav->topLevelItem(0)->childCount() >= 4);
  QCOMPARE(nav->topLevelItem(0)->child(0)->text(0), QStringLiteral("前厅部"));

  QVERIFY(w.ClickNavigation(QStringLiteral("前厅部")));
  QCOMPARE(w.Pages().RecordCount(), 2);
  // Group 3 kept with the box ticked; the whole list's department without.
  w.SelectGroup(3);
  w.SqlUnionBox()->setChecked(true);
  QVERIFY(w.ClickNavigation(QStringLiteral("前厅部")));
  QCOMPARE(w.Pages().RecordCount(), 1);
  w.SqlUnionBox()->setChecked(false);
  QVERIFY(w.ClickNavigation(QStringLiteral("前厅部")));
  QCOMPARE(w.Pages().RecordCount(), 2);
  QVERIFY(w.ClickNavigation(QStringLiteral("部门")));
  QCOMPARE(w.Pages().RecordCount(), 3);
  w.resize(900, 560);
  QVERIFY(w.grab().save(PropArtifactDir() + QStringLiteral("/doclist_navigation.png")));

  // 导航显示设置: the lists ticked in the dictionary window are stored with
  // the list's record type and shown at once.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, TblName) "
                                            "Values (912, 0, 9, 'Sex', '性别', '')")));
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      QCOMPARE(d.objectName(), QStringLiteral("dlgTypeSet"));
      auto& types = static_cast<dictionaries::ui::dlgTypeSet&>(d);
      types.mstrNavIndex = QStringLiteral("51,912");
      types.ModalResult = 1;
    });
    w.WinCmdMsg(1123, QString(), QString());
  }
  QCOMPARE(nav->topLevelItemCount(), 2);
  QCOMPARE(nav->topLevelItem(1)->text(0), QStringLiteral("性别"));
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select StrNavIndex From DBTblList Where GridType=7001")).toString(),
           QStringLiteral("51,912"));
}

// 导航显示设置 on 会员管理 offered every value list (部门, 收付款方式, 职务,
// 仓库, 会计科目), and with 部门 ticked a click on 前厅部 said
// "列表加载失败，请查看错误日志！" (no column Department on v_member). Only the
// lists of the member rows' own columns are offered now, a stored choice of
// another stays out of the tree, and every node a user can click loads.
void TestPropTabWindow::navigationOffersOnlyTheListsColumns() {
  using shelltest::ShellFixture;
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, MemCardType, MemGrade) Values "
                                            "(1, 'M1', '甲', '储值卡', '金卡会员'), (2, 'M2', '乙', '折扣卡', '普通会员'), "
                                            "(3, 'M3', '丙', '储值卡', '普通会员')")));
  doclist::ListConfig c = PropListOf(3);
  QCOMPARE(c.gridType, 3001);
  c.navIndex = QStringLiteral("51,55");
  doclist::frmDocument w(app::CurrentSession(), c);
  w.resize(900, 560);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QTreeWidget* nav = w.NavigationTree();
  QCOMPARE(nav->topLevelItemCount(), 1);
  QCOMPARE(nav->topLevelItem(0)->text(0), QStringLiteral("会员卡类型"));
  // Every node loads (cleanup finds nothing said).
  QStringList nodes;
  for (QTreeWidgetItemIterator it(nav); *it; ++it) nodes << (*it)->text(0);
  for (const QString& node : nodes) QVERIFY2(w.ClickNavigation(node), qPrintable(node));
  QVERIFY(w.ClickNavigation(QStringLiteral("储值卡")));
  QCOMPARE(w.Pages().RecordCount(), 2);

  // The dictionary window offers the member's lists alone; 会员等级 ticked and confirmed.
  QStringList offered;
  bool answered = false;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      if (d.objectName() != QStringLiteral("dlgTypeSet")) return;
      auto& types = static_cast<dictionaries::ui::dlgTypeSet&>(d);
      dictionaries::IndexTree& tree = types.treeNavigate()->tree();
      for (dictionaries::Node* n : tree.AllNodes()) {
        offered << dictionaries::IndexTree::Text(n);
        if (dictionaries::IndexTree::Text(n) == QStringLiteral("会员等级")) dictionaries::IndexTree::SetChecked(n, true);
      }
      QAction* ok = types.tbrTop()->findChild<QAction*>(QStringLiteral("OK"));
      if (ok && ok->isVisible()) ok->trigger();
      answered = true;
    });
    QVERIFY(testsupport::RightClickChoose(nav->viewport(), nav->viewport()->rect().center(), QStringLiteral("导航显示设置")));
    QVERIFY(QTest::qWaitFor([&] { return answered; }, 2000));
  }
  QVERIFY2(offered.contains(QStringLiteral("会员卡类型")) && offered.contains(QStringLiteral("会员等级")),
           qPrintable(offered.join(u',')));
  for (const char* other : {"部门", "收付款方式", "职务", "仓库", "会计科目"})
    QVERIFY2(!offered.contains(QString::fromUtf8(other)), qPrintable(offered.join(u',')));
  QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select StrNavIndex From DBTblList Where GridType=3001")).toString(),
           QStringLiteral("55,56"));
  QCOMPARE(nav->topLevelItemCount(), 2);
  QVERIFY(w.ClickNavigation(QStringLiteral("普通会员")));
  QCOMPARE(w.Pages().RecordCount(), 2);
}

// The navigation area used to be hidden on every list without a navigation
// index, and again right after 导航显示设置 stored an empty one, so only the
// staff list ever offered the settings and unticking 部门 there lost the
// tree for good. Now the member list (no index shipped) shows the empty tree
// and its pop-up; an emptied index keeps the tree as it was until the list
// is built again, which then shows it empty, still offering the settings.
void TestPropTabWindow::navigationTreeHiddenWithoutIndex_shownOnEveryList() {
  using shelltest::ShellFixture;
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_TypeList (ID, ParentID, OrderNo, Code, Name, TblName) "
                                            "Values (912, 0, 9, 'Sex', '性别', '')")));
  {
    doclist::ListConfig c = PropListOf(3);
    QCOMPARE(c.gridType, 3001);
    QVERIFY(c.navIndex.isEmpty());
    doclist::frmDocument w(app::CurrentSession(), c);
    w.resize(900, 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.NavigationTree()->topLevelItemCount(), 0);
    QVERIFY(SetNavigationThroughThePopup(w, QStringLiteral("912")));
    QCOMPARE(w.NavigationTree()->topLevelItemCount(), 1);
    QCOMPARE(w.NavigationTree()->topLevelItem(0)->text(0), QStringLiteral("性别"));
    QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select StrNavIndex From DBTblList Where GridType=3001")).toString(),
             QStringLiteral("912"));
  }
  {
    doclist::frmDocument w(app::CurrentSession(), PropListOf(7));
    w.resize(900, 560);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.NavigationTree()->topLevelItemCount(), 1);
    QVERIFY(SetNavigationThroughThePopup(w, QString()));
    QCOMPARE(core::gDbSys->Scalar(QStringLiteral("Select StrNavIndex From DBTblList Where GridType=7001")).toString(),
             QString());
    QVERIFY(w.NavigationTree()->isVisible());
    QCOMPARE(w.NavigationTree()->topLevelItemCount(), 1);
    QCOMPARE(w.NavigationTree()->topLevelItem(0)->text(0), QStringLiteral("部门"));
  }
  doclist::frmDocument again(app::CurrentSession(), PropListOf(7));
  again.resize(900, 560);
  again.show();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  QVERIFY(again.NavigationTree()->isVisible());
  QCOMPARE(again.NavigationTree()->topLevelItemCount(), 0);
  QVERIFY(SetNavigationThroughThePopup(again, QStringLiteral("51")));
  QCOMPARE(again.NavigationTree()->topLevelItemCount(), 1);
  QCOMPARE(again.NavigationTree()->topLevelItem(0)->text(0), QStringLiteral("部门"));
}

// A list whose records go through an approval flow, navigated by their
// approval state: 批量提交 is offered on the records not submitted or sent
// back, withdrawn on those waiting or finished, and left as it was by the
// list's own node; each node lists its records. The view names used to be
// compared as Latin-1 text, so no view ever showed or withdrew the button.
void TestPropTabWindow::approvalViewNamesNeverMatched_submitFollowsTheView() {
  const QStringList states = kApprovalStates;
  QVERIFY(AddAssetsInApprovalStates(states));
  doclist::ListConfig c = PropListOf(5);
  c.needAuth = 1;
  c.navIndex = QStringLiteral("913");
  doclist::frmDocument w(app::CurrentSession(), c);
  QAction* submit = w.TopToolbar(0)->findChild<QAction*>(QStringLiteral("BatchSubmit"));
  QVERIFY(submit);
  QVERIFY(!submit->isVisible());
  // The button says no more than its caption.
  QCOMPARE(submit->toolTip(), QStringLiteral("批量提交"));
  // A list under approval has no group tree to combine the navigation with.
  QVERIFY(w.findChild<QCheckBox*>(QStringLiteral("chkSqlUnion"))->isHidden());
  // The navigation tree's pictures: a folder on the list, on its values a
  // folder that opens when the value is chosen.
  auto* nav = w.findChild<QTreeWidget*>(QStringLiteral("treeNavigate"));
  QVERIFY(nav && nav->topLevelItemCount() == 1 && nav->topLevelItem(0)->childCount() == 3);
  const QList<QIcon> pictures = dictionaries::ui::TreeIcons();
  QCOMPARE(pictures.size(), 2);
  const int side = 16;
  const QImage folder = pictures[0].pixmap(side).toImage(), open = pictures[1].pixmap(side).toImage();
  QVERIFY(!folder.isNull() && folder != open);
  QCOMPARE(nav->topLevelItem(0)->icon(0).pixmap(side).toImage(), folder);
  const QIcon value = nav->topLevelItem(0)->child(0)->icon(0);
  QCOMPARE(value.pixmap(side, QIcon::Normal).toImage(), folder);
  QCOMPARE(value.pixmap(side, QIcon::Selected).toImage(), open);
  QVERIFY(w.ClickNavigation(states[0]));
  QCOMPARE(w.Pages().RecordCount(), 1);
  QVERIFY(submit->isVisible());
  QVERIFY(w.ClickNavigation(QStringLiteral("审批状态")));
  QCOMPARE(w.Pages().RecordCount(), 3);
  QVERIFY(submit->isVisible());
  QVERIFY(w.ClickNavigation(states[1]));
  QCOMPARE(w.Pages().RecordCount(), 1);
  QVERIFY(!submit->isVisible());
  QVERIFY(w.ClickNavigation(QStringLiteral("审批状态")));
  QVERIFY(!submit->isVisible());
  QVERIFY(w.ClickNavigation(states[2]));
  QCOMPARE(w.Pages().RecordCount(), 1);
  QVERIFY(!submit->isVisible());
}

// A batch list that is no approval list (as 我的单据), on the view of the
// records not submitted or sent back: its first row is the switch, and a
// tick there ticks every record for 批量提交 (it used to tick only itself).
void TestPropTabWindow::switchRowOfTheUnsubmittedViewTicksEveryRow() {
  QVERIFY(AddAssetsInApprovalStates(kApprovalStates, 1));
  doclist::ListConfig c = PropListOf(5);
  c.needAuth = 1;
  c.authBatch = 1;
  c.navIndex = QStringLiteral("913");
  doclist::frmDocument w(app::CurrentSession(), c);
  w.resize(900, 620);
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  QVERIFY(w.ClickNavigation(kApprovalStates.first()));
  grid::FlexGrid* g = w.GetActiveGrid();
  const int submit = g->ColIndex(QStringLiteral("@AuthSubmit")), code = g->ColIndex(QStringLiteral("Code"));
  QVERIFY(submit > 0 && !g->ColHidden(submit));
  QCOMPARE(g->Rows() - g->FixedRows(), 3);
  const int all = g->FixedRows();
  QVERIFY(g->TextMatrix(all, code).isEmpty());
  // A click on the switch row's box.
  QVERIFY(testsupport::ClickCell(*g, all, submit));
  QVERIFY(doclist::IsTicked(g->TextMatrix(all, submit)));
  for (int r = all + 1; r < g->Rows(); ++r)
    QVERIFY2(doclist::IsTicked(g->TextMatrix(r, submit)), qPrintable(g->TextMatrix(r, code)));
  // The view of the records waiting has no switch row.
  QVERIFY(w.ClickNavigation(kApprovalStates[1]));
  QCOMPARE(g->Rows() - g->FixedRows(), 1);
  QCOMPARE(g->TextMatrix(g->FixedRows(), code), QStringLiteral("S2"));
}

TV_TEST_MAIN(TestPropTabWindow)
#include "tst_proptabwindow.moc"
