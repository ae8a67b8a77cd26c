// Searching a list through its search bar on the real program road, on both
// engines: a list read through its group table finds a record by name and by
// code (the list and the picker), a search that finds nothing leaves no
// record's rows in the property area, a search field offers its values, the
// record grid's Insert key adds a blank record in the selected group, and a
// tree table lists its records as a tree.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "bills/mdlJxcMember.h"
#include "core/DbGlobals.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "doclist/ListConfig.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "doclist/ui/dlgCustomer.h"
#include "doclist/ui/frmDocument.h"
#include "fields/PickerTarget.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "params/DateRange.h"
#include "params/Permissions.h"
#include "params/mdlSysSetting.h"
#include "records/ListPickers.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace {

class VendorField : public QWidget, public fields::PickerTarget {
 public:
  QStringList calls;
  fields::PickAnswer SetControlText(const QString& code, const QString& text, qint64 id) override {
    calls << QStringLiteral("%1|%2|%3").arg(code, text).arg(id);
    return fields::PickAnswer::Done;
  }
};

bool AddVendors() {
  return ShellFixture::exec(QStringLiteral("Insert Into Pub_VenGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                           "(1, 0, 'VG1', '北方供应商', 1)")) &&
         ShellFixture::exec(QStringLiteral("Insert Into Pub_Vender (ID, Code, Name, GroupID) Values "
                                           "(1, 'V01', '北方浴具', 1), (2, 'V02', '南方水业', 0), (3, 'V03', '南方毛巾', 1)"));
}

doclist::ListConfig MembersWithTabs() {
  doclist::ListConfig c;
  doclist::Init(c, core::gDbSys.get(), core::gSysVer, 3, false);
  c.loadAll = 1;  // the members have no groups: the whole list at opening
  c.mdiChild = false;
  return c;
}

int SearchRowOf(const grid::FlexGrid& g, const QString& code) {
  const int c = g.ColIndex(QStringLiteral("Code"));
  for (int r = g.FixedRows(); c >= 0 && r < g.Rows(); ++r)
    if (g.TextMatrix(r, c) == code) return r;
  return -1;
}

void ClickTab(QTabBar* bar, int index) { QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center()); }

void ClickGroup(doclist::frmDocument& w, const QString& name) {
  auto* view = w.findChild<dictionaries::ui::IndexTreeView*>(QStringLiteral("treeGroup"));
  for (dictionaries::Node* n : view->tree().AllNodes())
    if (dictionaries::IndexTree::Text(n) == name) {
      const QModelIndex index = view->IndexOf(n);
      view->scrollTo(index);
      const QRect cell = view->visualRect(index);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 4, cell.center().y()));
      return;
    }
}

QStringList ComboTexts(const QComboBox& combo) {
  QStringList out;
  for (int i = 0; i < combo.count(); ++i) out << combo.itemText(i);
  return out;
}

}  // namespace

class TestListSearchRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init();
  void cleanup();
  void groupedListFindsByNameAndCode_data() { testsupport::AddEngineRows(); }
  void groupedListFindsByNameAndCode();
  void searchFindingNothingEmptiesTheProperties_data() { testsupport::AddEngineRows(); }
  void searchFindingNothingEmptiesTheProperties();
  void searchFieldOffersItsValues_data() { testsupport::AddEngineRows(); }
  void searchFieldOffersItsValues();
  void insertKeyAddsABlankRecordInTheGroup_data() { testsupport::AddEngineRows(); }
  void insertKeyAddsABlankRecordInTheGroup();
  void treeTableListsItsRecordsAsATree_data() { testsupport::AddEngineRows(); }
  void treeTableListsItsRecordsAsATree();
  void listLoadShowsProgressAndColours_data() { testsupport::AddEngineRows(); }
  void listLoadShowsProgressAndColours();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<ShellFixture> f_;
};

void TestListSearchRoad::init() {
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
  f_ = std::make_unique<ShellFixture>();
}

void TestListSearchRoad::cleanup() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(w); d && d->isVisible()) d->close();
  f_.reset();
  clock_.reset();
}

// The vendor list reads its records joined to its group table, where Code
// and Name exist twice: every search once failed with "列表加载失败".
void TestListSearchRoad::groupedListFindsByNameAndCode() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(AddVendors());
  testsupport::ScriptedPrompter prompter;
  shell::frmMain::Instance()->Execute(1189, QStringLiteral("供应商管理"));
  doclist::dlgCustomer* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<doclist::dlgCustomer*>(w); d && d->isVisible()) list = d;
  QVERIFY(list);
  doclist::frmDocument& w = *list->List();
  QCOMPARE(w.GetTableGroup(), QStringLiteral("Pub_VenGroup"));
  QVERIFY(doclisttest::ChooseSearchField(w, QStringLiteral("名称")));
  doclisttest::SearchFor(w, QStringLiteral("南方"));
  QCOMPARE(doclisttest::ListedCodes(w), (QStringList{QStringLiteral("V02"), QStringLiteral("V03")}));
  QVERIFY(doclisttest::ChooseSearchField(w, QStringLiteral("编码")));
  doclisttest::SearchFor(w, QStringLiteral("V01"));
  QCOMPARE(doclisttest::ListedCodes(w), QStringList{QStringLiteral("V01")});
  // The group's columns keep their own names.
  QCOMPARE(w.GetActiveGrid()->TextMatrix(w.GetActiveGrid()->FixedRows(), w.GetActiveGrid()->ColIndex(QStringLiteral("Name"))),
           QStringLiteral("北方浴具"));
  list->close();

  // The vendor picker of a form: found by name, picked by a double click.
  VendorField caller;
  int shown = 0;
  {
    core::Modal::ScopedHandler answer([&](QDialog& d) {
      ++shown;
      auto* picker = d.findChild<doclist::frmDocument*>();
      QVERIFY(picker);
      d.resize(900, 520);
      QVERIFY(doclisttest::ChooseSearchField(*picker, QStringLiteral("名称")));
      doclisttest::SearchFor(*picker, QStringLiteral("毛巾"));
      QCOMPARE(doclisttest::ListedCodes(*picker), QStringList{QStringLiteral("V03")});
      grid::FlexGrid* g = picker->GetActiveGrid();
      QVERIFY(testsupport::DoubleClickCell(*g, g->FixedRows(), g->ColIndex(QStringLiteral("Code"))));
      if (d.result() == 0) d.reject();
    });
    records::OpenListPicker(&caller, caller, records::PickVender(0, {}));
  }
  QCOMPARE(shown, 1);
  QCOMPARE(caller.calls, QStringList{QStringLiteral("V03|南方毛巾|3")});
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// After a search that found nothing the property grid still showed the rows
// of the record chosen before it.
void TestListSearchRoad::searchFindingNothingEmptiesTheProperties() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, GroupID) Values (1, 'M1', '张三', 0)")));
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Insert Into Hotel_SFB (ID, Code, BillCode, CustomerCode, TotalPrice, TotalSumHK, SSMoney, SKMode, "
                     "JSState, BillDate) Values (1, '201', 'JS001', 'M1', 88, 88, 88, '现金', '已结账', ?), "
                     "(2, '202', 'JS002', 'M1', 12, 12, 12, '现金', '已结账', ?)"),
      {QDateTime(QDate(2026, 5, 3), QTime(21, 0)), QDateTime(QDate(2026, 5, 3), QTime(22, 0))}));
  // The departed guests' bills they settle, each with its line, and the
  // member's totals the settlements move.
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, RZState, RelBillCode, CustomerCode, TotalPrice, TotalSumHK) "
                     "Values (1, 'SPKD1', '201', '已经离店', 'JS001', 'M1', 88, 88), "
                     "(2, 'SPKD2', '202', '已经离店', 'JS002', 'M1', 12, 12)")));
  QVERIFY(ShellFixture::fileGoods(QStringLiteral("0511"), QStringLiteral("椰汁")));
  QVERIFY(ShellFixture::exec(
      QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, Amount, CJPrice, OriginPrice, Price, SumP, StopJS) "
                     "Values (1, 'SPKD1', '0511', '椰汁', 1, 88, 88, 88, 88, 1), (2, 'SPKD2', '0511', '椰汁', 1, 12, 12, 12, 12, 1)")));
  QVERIFY(bills::mdlJxc::UpdateMemberTotal(QStringLiteral("mem_pay"), 1, QStringLiteral("M1")));
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), MembersWithTabs());
  w.resize(1100, 700);
  w.show();
  grid::FlexGrid* g = w.GetActiveGrid();
  QVERIFY(testsupport::ClickCell(*g, SearchRowOf(*g, QStringLiteral("M1")), g->ColIndex(QStringLiteral("Code"))));
  // 基本资料, then 消费记录.
  QVERIFY(!w.DetailText().isEmpty());
  ClickTab(w.PropTabBar(), 1);
  QCOMPARE(w.PropGrid()->Rows() - w.PropGrid()->FixedRows(), 2);

  QVERIFY(doclisttest::ChooseSearchField(w, QStringLiteral("姓名")));
  doclisttest::SearchFor(w, QStringLiteral("无此人"));
  QCOMPARE(g->Rows(), g->FixedRows());
  QCOMPARE(w.PropGrid()->Rows(), w.PropGrid()->FixedRows());
  ClickTab(w.PropTabBar(), 0);
  QCOMPARE(w.DetailText(), QString());
  // Paging an empty list says it holds no record.
  QVERIFY(doclisttest::PressToolButton(w.findChild<QToolBar*>(QStringLiteral("tbrPage")), QStringLiteral("Next")));
  QCOMPARE(prompter.messageTexts(), (QStringList{QStringLiteral("无数据库记录"), QStringLiteral("已经是最末页了")}));
  prompter.clear();

  // The member found again shows its rows again.
  doclisttest::SearchFor(w, QStringLiteral("张"));
  QVERIFY(testsupport::ClickCell(*g, SearchRowOf(*g, QStringLiteral("M1")), g->ColIndex(QStringLiteral("Code"))));
  ClickTab(w.PropTabBar(), 1);
  QCOMPARE(w.PropGrid()->Rows() - w.PropGrid()->FixedRows(), 2);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// Choosing a search field left its value box with "所有" alone.
void TestListSearchRoad::searchFieldOffersItsValues() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, MemGrade, GroupID) Values "
                                            "(1, 'M1', '张三', '金卡会员', 0), (2, 'M2', '李四', '普通会员', 0), "
                                            "(3, 'M3', '王五', '金卡会员', 0)")));
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), MembersWithTabs());
  w.resize(1100, 700);
  w.show();
  QVERIFY(doclisttest::ChooseSearchField(w, QStringLiteral("会员等级")));
  QComboBox* values = w.SearchValue();
  QCOMPARE(ComboTexts(*values), (QStringList{QStringLiteral("所有"), QStringLiteral("普通会员"), QStringLiteral("银卡会员"),
                                             QStringLiteral("金卡会员"), QStringLiteral("钻石会员")}));
  // The third value, chosen with the keys, then Enter.
  values->lineEdit()->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(values, Qt::Key_Down);
  QCOMPARE(values->currentText(), QStringLiteral("金卡会员"));
  QTest::keyClick(values->lineEdit(), Qt::Key_Return);
  QCOMPARE(doclisttest::ListedCodes(w), (QStringList{QStringLiteral("M1"), QStringLiteral("M3")}));
  // 查询 offers the date ranges after its advanced query.
  QAction* find = w.TopToolbar(2)->findChild<QAction*>(QStringLiteral("Find"), Qt::FindDirectChildrenOnly);
  QVERIFY(find && find->menu());
  QCOMPARE(find->menu()->actions().size(), 1 + params::DateMenuItems().size());
  QCOMPARE(find->menu()->actions().first()->objectName(), QStringLiteral("AdvSql"));
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// The Insert key's blank record was never offered: it is added below the
// current row, in the selected group, with the list's add right.
void TestListSearchRoad::insertKeyAddsABlankRecordInTheGroup() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_Group (ID, ParentID, Code, Name, OrderNo) Values "
                                            "(1, 0, 'G1', '散客', 1), (2, 0, 'G2', '贵宾', 2)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, GroupID) Values "
                                            "(1, 'M1', '张三', 2), (2, 'M2', '李四', 2)")));
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), MembersWithTabs());
  w.resize(1100, 700);
  w.show();
  ClickGroup(w, QStringLiteral("贵宾"));
  grid::FlexGrid* g = w.GetActiveGrid();
  QCOMPARE(g->Rows() - g->FixedRows(), 2);
  const int code = g->ColIndex(QStringLiteral("Code"));
  QVERIFY(testsupport::ClickCell(*g, g->FixedRows(), code));
  testsupport::PressGridKey(*g, Qt::Key_Insert);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), 3);
  const qint64 added = ShellFixture::scalar(QStringLiteral("Select Max(ID) From Member")).toLongLong();
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select GroupID From Member Where ID=?"), {added}).toInt(), 2);
  // Right below the row it was added from, and current.
  QCOMPARE(g->Row(), g->FixedRows() + 1);
  QCOMPARE(g->TextMatrix(g->Row(), g->ColIndex(QStringLiteral("ID"))).toLongLong(), added);

  // Down on the last row adds one only when the user's setting asks.
  const int keep = params::gKeyDownAppend;
  params::gKeyDownAppend = 0;
  QVERIFY(testsupport::ClickCell(*g, g->Rows() - 1, code));
  testsupport::PressGridKey(*g, Qt::Key_Down);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), 3);
  params::gKeyDownAppend = 1;
  testsupport::PressGridKey(*g, Qt::Key_Down);
  params::gKeyDownAppend = keep;
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), 4);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));

  // Without the list's add right nothing is added.
  QVERIFY(doclisttest::GiveRight(w.GetMsgID(), QStringLiteral("AXAAAAAAAAAAAAA")));
  testsupport::PressGridKey(*g, Qt::Key_Insert);
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Member")).toInt(), 4);
  QCOMPARE(prompter.messageTexts(), QStringList{params::mdlSystem::OperDeniedMessage()});
}

// Only a tree table lists its records as a tree (the user picker once showed
// only the users at its top level); a tree table shows the records under
// each top record, without pages.
void TestListSearchRoad::treeTableListsItsRecordsAsATree() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into HTB (ID, Code, Name, ParentID) Values "
                                            "(1, 'H1', '主合同', 0), (2, 'H1-1', '补充合同', 1), (3, 'H2', '另一合同', 0)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, GroupID) Values "
                                            "(1, 'M1', '张三', 0), (2, 'M2', '李四', 0)")));
  testsupport::ScriptedPrompter prompter;
  doclist::ListConfig tree;
  tree.tableName = QStringLiteral("HTB");
  tree.gridType = 1001;  // code and name
  tree.showTree = 1;
  tree.mdiChild = false;
  doclist::frmDocument contracts(app::CurrentSession(), tree);
  grid::FlexGrid* g = contracts.GetActiveGrid();
  // Newest first (a list opened without its left pane), each with its own below it.
  QCOMPARE(doclisttest::ListedCodes(contracts),
           (QStringList{QStringLiteral("H2"), QStringLiteral("H1"), QStringLiteral("H1-1")}));
  QCOMPARE(g->RowOutlineLevel(SearchRowOf(*g, QStringLiteral("H1"))), 0);
  QCOMPARE(g->RowOutlineLevel(SearchRowOf(*g, QStringLiteral("H1-1"))), 1);
  QVERIFY(contracts.findChild<QToolBar*>(QStringLiteral("tbrPage"))->isHidden());

  doclist::ListConfig members = MembersWithTabs();
  members.showTree = 1;
  doclist::frmDocument list(app::CurrentSession(), members);
  QCOMPARE(doclisttest::ListedCodes(list), (QStringList{QStringLiteral("M1"), QStringLiteral("M2")}));
  QVERIFY(!list.findChild<QToolBar*>(QStringLiteral("tbrPage"))->isHidden());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

// A layout column marked for colours painted no row of a list: each row
// takes the colour of its dictionary entry, on every page. The status bar
// says the list is loading while it does; Enter in the value box read the
// list twice.
void TestListSearchRoad::listLoadShowsProgressAndColours() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  const doclist::ListConfig members = MembersWithTabs();
  QVERIFY(core::gDbSys->Execute(QStringLiteral("Update GridDisp Set FlagC=1 Where GridType=? And [Key]='MemGrade'"),
                                {members.gridType}));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_TypeList (ID, Code, Name) Values (990, 'MemGrade', '会员等级')")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo, BackColor) Values "
                                            "(990, 991, '金卡会员', 1, 255)")));
  QStringList values;
  for (int i = 1; i <= 12; ++i)
    values << QStringLiteral("(%1, 'M%2', '会员%1', '%3', 0)")
                  .arg(i)
                  .arg(i, 2, 10, QLatin1Char('0'))
                  .arg(i % 2 ? QStringLiteral("金卡会员") : QStringLiteral("普通会员"));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name, MemGrade, GroupID) Values ") +
                             values.join(QLatin1Char(','))));
  testsupport::ScriptedPrompter prompter;
  doclist::frmDocument w(app::CurrentSession(), members);
  w.resize(1100, 700);
  w.show();
  auto* size = w.findChild<QLineEdit*>(QStringLiteral("txtPageSize"));
  size->clear();
  QTest::keyClicks(size, QStringLiteral("10"));
  QVERIFY(doclisttest::ChooseSearchField(w, QStringLiteral("姓名")));
  {
    doclisttest::ProgressLog progress;
    doclisttest::SearchFor(w, QStringLiteral("会员"));
    QCOMPARE(progress.captions, QStringList{QStringLiteral("正在加载数据")});
    QVERIFY(!progress.on);
  }
  grid::FlexGrid* g = w.GetActiveGrid();
  const auto colourOf = [g](const QString& code) {
    const int r = SearchRowOf(*g, code);
    const int c = g->ColIndex(QStringLiteral("Name"));
    return r < 0 ? QVariant() : g->Cell(grid::CellBackColor, r, c, r, c);
  };
  QCOMPARE(colourOf(QStringLiteral("M01")).toUInt(), 255u);
  QVERIFY(colourOf(QStringLiteral("M02")).toUInt() != 255u);
  // The next page is painted as well.
  QAction* next = w.findChild<QToolBar*>(QStringLiteral("tbrPage"))->findChild<QAction*>(QStringLiteral("Next"));
  QVERIFY(next);
  next->trigger();
  QCOMPARE(colourOf(QStringLiteral("M11")).toUInt(), 255u);
  QVERIFY(colourOf(QStringLiteral("M12")).toUInt() != 255u);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

TV_TEST_MAIN(TestListSearchRoad)
#include "tst_listsearchroad.moc"
