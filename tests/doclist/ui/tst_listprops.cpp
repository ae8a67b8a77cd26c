// The property area beyond its plain grid tab, on the real program road
// (F3 on the main window opens the member list with its tabs; 查询, the
// member's code and the tab are clicked), on both engines: the sums of a tab's rows under them and the tab's export, the stock of a
// goods row's item beside its name, goods picked into a goods tab, a
// picture tab's files on a server in its gallery page or grid (added from
// the file dialog), and the picture groups of files kept in folders.

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "app/AccountSessions.h"
#include "core/DbGlobals.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "doclist/ListConfig.h"
#include "doclist/PropTabs.h"
#include "doclist/ui/frmDocument.h"
#include "doclist/ui/helpers/ListWindowUi.h"
#include "goods/clsMtl.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "records/ui/PictureListView.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using shelltest::ShellFixture;

namespace {

// Runs one statement on the system database and gives false when that database is not open, so
// callers can chain calls with && and stop at the first failure.
bool PropSysRun(const QString& sql, const QVariantList& params = {}) {
  return core::gDbSys && core::gDbSys->Execute(sql, params);
}

// Registers the goods tab in the system database. The number 3995 ties the three parts together:
// the tab's GridType, the GridList row and the GridDisp columns must all carry it.
bool AddPropsTabs() {
  // The six placeholders are, in order, ID, OrderNo, GridType, TabCaption, TableName and
  // ControlType, so the call below gives tab 395 order 11, grid 3995 and control type 5.
  const QString tab = QStringLiteral(
      "Insert Into TabPropInfo (ID, SoftID, ObjID, OrderNo, TabData, GridType, GridChild, HasToolBar, TabVisible, "
      "TabCaption, TableName, ChildTableName, ViewName, GridChildWidth, ControlType, OrderType) "
      "Values (?, 4018, 0, ?, 0, ?, 0, 1, 1, ?, ?, '', '', 0, ?, 0)");
  // Here the placeholders are ID, OrderNo, Key, Caption, Name and DataType. Key is what the cases
  // later pass to ColIndex, as with CLName.
  const QString col = QStringLiteral(
      "Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
      "SqlNo, SortMode, SQLFlag, EditType, DBNotExist, FlagC) Values (?, 3995, ?, ?, ?, ?, 1000, ?, 1, '', 0, 0, '', 0, "
      "'', 0, 0)");
  return PropSysRun(tab, {395, 11, 3995, QStringLiteral("商品"), QStringLiteral("Mem_Goods"), 5}) &&
         PropSysRun(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows, RowHeight, "
                                   "WordWrap, FuncList) Values (3995, 3995, 0, '商品', 'Mem_Goods', 1, 0, 0, '')")) &&
         PropSysRun(col, {39951, 1, QStringLiteral("ID"), QStringLiteral("ID"), QStringLiteral("ID"), 3}) &&
         PropSysRun(col, {39952, 2, QStringLiteral("CLCode"), QStringLiteral("编码"), QStringLiteral("CLCode"), 8}) &&
         PropSysRun(col, {39953, 3, QStringLiteral("CLName"), QStringLiteral("名称"), QStringLiteral("CLName"), 8}) &&
         PropSysRun(col, {39954, 4, QStringLiteral("SalePrice"), QStringLiteral("单价"), QStringLiteral("SalePrice"), 5});
}

// Makes the rows the cases count on: Mem_Goods is created empty, and M1 gets settlements of 88 and
// 12, which the sums case expects to see as 100. The member IDs 1 and 2 are the ObjID values used
// in the goods and file rows.
bool AddPropsRows() {
  return ShellFixture::exec(QStringLiteral("Create Table Mem_Goods (ID integer primary key, ObjID integer, "
                                           "CLCode varchar(50), CLName varchar(100), SalePrice numeric(18,6))")) &&
         ShellFixture::exec(QStringLiteral("Insert Into Member (ID, Code, Name) Values (1, 'M1', '张三'), (2, 'M2', '李四')")) &&
         doclisttest::DeskSettlement(1, QStringLiteral("201"), QStringLiteral("JS001"), QStringLiteral("M1"), 88,
                                     QStringLiteral("现金"), QDateTime(QDate(2026, 5, 3), QTime(21, 0))) &&
         doclisttest::DeskSettlement(2, QStringLiteral("202"), QStringLiteral("JS002"), QStringLiteral("M1"), 12,
                                     QStringLiteral("现金"), QDateTime(QDate(2026, 5, 3), QTime(21, 0)));
}

using doclisttest::ClickPropTab;
using doclisttest::OpenMemberTab;

// Clicks with a real mouse event in the middle of the tab, so the bar must be laid out and the tab
// visible. It goes by index, while ClickPropTab goes by caption.
void ClickPropsTab(QTabBar* bar, int index) {
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

}  // namespace

// Cases share one clock and one temporary folder but get a new fixture each, because they write to
// the database and to global picture settings.
class TestListProps : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();
  // Supplies the engine rows; QtTest runs the case once per row, and init() reads the same row
  // before the body starts.
  void tabRowsSummedAndExported_data() { testsupport::AddEngineRows(); }
  void tabRowsSummedAndExported();
  void goodsRowShowsItsStockAndPickedGoodsJoin_data() { testsupport::AddEngineRows(); }
  void goodsRowShowsItsStockAndPickedGoodsJoin();
  void serverFilesInTheGalleryOrTheGrid_data() { testsupport::AddEngineRows(); }
  void serverFilesInTheGalleryOrTheGrid();
  void folderPicturesByGroup_data() { testsupport::AddEngineRows(); }
  void folderPicturesByGroup();

 private:
  std::unique_ptr<testsupport::FakeClock> clock_;
  std::unique_ptr<ShellFixture> f_;
  QTemporaryDir dir_;
};

void TestListProps::initTestCase() {
  // The time stands still at 10:00 on 4 May 2026, the morning after both settlements of 3 May,
  // 21:00.
  clock_ = std::make_unique<testsupport::FakeClock>(QDateTime(QDate(2026, 5, 4), QTime(10, 0)));
}

// Each case on a fresh account set of its engine, logged in, with the
// members, their settlements and the goods tab.
void TestListProps::init() {
  // The data row is already current when QtTest calls init(), so the engine can be fetched here
  // and the case bodies need not ask for it.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  f_ = std::make_unique<ShellFixture>();
  QVERIFY(f_->start(engine));
  QVERIFY(f_->loginAs(QStringLiteral("Admin")));
  // The tabs and rows need the databases that start() opened, and they must be in place before a
  // case opens the member list.
  QVERIFY(AddPropsTabs());
  QVERIFY(AddPropsRows());
}

void TestListProps::cleanup() {
  // The save mode is a process-wide global. A failed check returns from its case before the case's
  // own restore, so it is put back here for the next one.
  params::gImgSaveMode = 0;
  f_.reset();
}

void TestListProps::cleanupTestCase() {
  params::gImgSaveMode = 0;
  // The fixture goes before the clock, so nothing it tears down runs without the fixed time.
  f_.reset();
  clock_.reset();
}

void TestListProps::tabRowsSummedAndExported() {
  // Created before the window so that messages raised while opening are caught too; the last check
  // of the case wants none.
  testsupport::ScriptedPrompter prompter;
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("消费记录"));
  QVERIFY(w);
  grid::FlexGrid* rows = w->PropGrid();
  // Rows() includes the header rows, so the data rows are what remains after FixedRows().
  QCOMPARE(rows->Rows() - rows->FixedRows(), 2);
  auto* sums = w->findChild<QCheckBox*>(QStringLiteral("chkShowPropSum"));
  // A click on a box already checked would switch the sums off, hence the test first. The point
  // lies 4 pixels from the left edge, on the box itself and not on empty space beside a short
  // caption.
  if (!sums->isChecked()) QTest::mouseClick(sums, Qt::LeftButton, {}, QPoint(4, sums->height() / 2));
  auto* sumGrid = w->findChild<grid::FlexGrid*>(QStringLiteral("grdPropSum"));
  QVERIFY(sumGrid->isVisible());
  const int paid = sumGrid->ColIndex(QStringLiteral("SSMoney"));
  QVERIFY(paid > 0);
  // 88 + 12 from the two settlements of M1.
  QCOMPARE(sumGrid->TextMatrix(0, paid).toDouble(), 100.0);
  // A column the user widens is as wide in the sums.
  auto* view = rows->findChild<QTableView*>();
  QVERIFY(view);
  const int before = sumGrid->ColWidth(paid);
  // The border of the column dragged 60 pixels to the right.
  QHeaderView* header = view->horizontalHeader();
  // Gives the last pixel inside the column, which the header takes as its resize grip. The grid's
  // column number serves as the header's logical section, so the two must stay the same numbering.
  const QPoint border(header->sectionViewportPosition(paid) + header->sectionSize(paid) - 1, header->height() / 2);
  // The events go to the header's viewport, since that is the widget that receives the mouse. The
  // moves come in steps between press and release so that the header sees a drag and not a click.
  QTest::mousePress(header->viewport(), Qt::LeftButton, {}, border);
  QTest::mouseMove(header->viewport(), border + QPoint(30, 0));
  QTest::mouseMove(header->viewport(), border + QPoint(60, 0));
  QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, border + QPoint(60, 0));
  // Equal widths alone would also hold if the drag had done nothing, so the growth is checked
  // first.
  QVERIFY(sumGrid->ColWidth(paid) > before);
  QCOMPARE(sumGrid->ColWidth(paid), rows->ColWidth(paid));
  // 导出: the tab's rows under its caption.
  QList<grid::GridExportRequest> exported;
  grid::SetGridExportHook([&](const grid::GridExportRequest& r) { exported << r; });
  QVERIFY(doclisttest::PressToolButton(w->findChild<QToolBar*>(QStringLiteral("tbrPropEx")), QStringLiteral("Export")));
  // The hook refers to the local list above, so it is emptied as soon as the button has done its
  // work.
  grid::SetGridExportHook({});
  QCOMPARE(exported.size(), 1);
  QCOMPARE(exported.first().caption, QStringLiteral("消费记录"));
  // The request must carry the very model the tab shows, not another one with like rows.
  QCOMPARE(exported.first().grid, rows->model());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

void TestListProps::goodsRowShowsItsStockAndPickedGoodsJoin() {
  testsupport::ScriptedPrompter prompter;
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("商品"));
  QVERIFY(w);
  grid::FlexGrid* rows = w->PropGrid();
  QCOMPARE(rows->Rows(), rows->FixedRows());
  // The goods picker hands a line over: one row of the member's; the same
  // goods again adds none.
  goods::clsMtl line;
  line.Code = QStringLiteral("0501");
  line.name = QStringLiteral("矿泉水");
  line.SalePrice = core::Decimal(5);
  // Both calls answer Done, so the answer does not tell an added line from a repeated one; the
  // counts below do.
  QCOMPARE(w->InsertMtl(line), fields::PickAnswer::Done);
  QCOMPARE(w->InsertMtl(line), fields::PickAnswer::Done);
  // ObjID 1 is M1, which shows that the line was stored under the open member. The grid check
  // after it shows that the tab was reloaded as well.
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_Goods Where ObjID=1 And CLCode='0501'")).toInt(), 1);
  QCOMPARE(rows->Rows() - rows->FixedRows(), 1);
  // The item's stock beside its name; another column hides it.
  QVERIFY(testsupport::ClickCell(*rows, rows->FixedRows(), rows->ColIndex(QStringLiteral("CLName"))));
  QVERIFY(w->StockTip()->isVisible());
  QVERIFY(testsupport::ClickCell(*rows, rows->FixedRows(), rows->ColIndex(QStringLiteral("CLCode"))));
  QVERIFY(!w->StockTip()->isVisible());
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

void TestListProps::serverFilesInTheGalleryOrTheGrid() {
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_File (ID, ObjID, FileName, FilePath, FileExt) Values "
                                            "(1, 1, '外观', 'M1', 'jpg'), (2, 1, '证件', 'M1', 'png')")));
  testsupport::ScriptedPrompter prompter;
  // Both globals are kept before anything changes them, because command 21 alters the save mode
  // and the page click alters the browse mode.
  const int keepSave = params::gImgSaveMode;
  const QString keepBrowse = params::gImgBrowMode;
  // Set before the window opens. The value matches the index in the page bar: "1" is the gallery
  // page and "2" the grid page.
  params::gImgBrowMode = QStringLiteral("1");
  // Opened on another tab on purpose, so that the files tab is first shown after the switch to
  // server mode.
  auto w = OpenMemberTab(QStringLiteral("M1"), QStringLiteral("消费记录"));
  QVERIFY(w);
  // Files on a server for the rest of the run (command 21).
  w->WinCmdMsg(21, QString(), QString());
  QCOMPARE(params::gImgSaveMode, 1);
  QVERIFY(ClickPropTab(*w, QStringLiteral("附件")));
  QTabBar* pages = w->PicturePageBar();
  QVERIFY(pages->isVisible());
  // Page 0 is hidden but not removed, so the gallery and the grid keep the indexes 1 and 2.
  QVERIFY(!pages->isTabVisible(0));
  QCOMPARE(pages->currentIndex(), 1);
  QVERIFY(w->findChild<QWidget*>(QStringLiteral("WebBrowser1"))->isVisible());
  // 列表模式: the grid, and the choice kept.
  ClickPropsTab(pages, 2);
  QCOMPARE(params::gImgBrowMode, QStringLiteral("2"));
  // The default given is 0, so a 2 can come only from the stored setting.
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("ImgBrowMode"), 0).toInt(), 2);
  grid::FlexGrid* files = w->PictureGrid();
  QVERIFY(files->isVisible());
  QCOMPARE(files->Rows() - files->FixedRows(), 2);
  // Adding in server mode copies the chosen file and lists it.
  const QString picked = dir_.filePath(QStringLiteral("新图.png"));
  QFile out(picked);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write("png");
  // Closing writes out the buffered bytes, so the file is complete on disk before it is picked.
  out.close();
  // The answers are queued before the button is pressed, because the file and then the name are
  // asked for while the press is handled.
  prompter.answerFiles({picked});
  prompter.answerInput(QStringLiteral("新图"));
  QVERIFY(doclisttest::PressToolButton(w->findChild<QToolBar*>(QStringLiteral("tbrPropEx")), QStringLiteral("Add")));
  // Two rows inserted at the start and one added make 3, in the table and in the grid alike.
  QCOMPARE(ShellFixture::scalar(QStringLiteral("Select Count(*) From Mem_File Where ObjID=1")).toInt(), 3);
  QCOMPARE(files->Rows() - files->FixedRows(), 3);
  params::gImgSaveMode = keepSave;
  params::gImgBrowMode = keepBrowse;
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

void TestListProps::folderPicturesByGroup() {
  // Mode 0 keeps the files in folders and must be set before the window opens, as the group bar
  // belongs to that mode.
  params::gImgSaveMode = 0;
  // Group 1 is the parent and gets no tab; its children 2 and 3 do, which makes the 2 tabs
  // expected below, with 外观 first by its OrderNo.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into HT_FileGroup (ID, ParentID, Code, Name, OrderNo) Values "
                                            "(1, 0, 'P', '图片', 0), (2, 1, 'A', '外观', 1), (3, 1, 'B', '证件', 2)")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Delete From Mem_File")));
  // All three files belong to M2 (ObjID 2): one in group 2 and two in group 3, so the list must go
  // from 1 to 2 when the second tab is clicked.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Mem_File (ID, ObjID, GroupID, FileName, FilePath, FileExt) "
                                            "Values (11, 2, 2, '正面', '', 'jpg'), (12, 2, 3, '身份证', '', 'jpg'), "
                                            "(13, 2, 3, '驾照', '', 'jpg')")));
  testsupport::ScriptedPrompter prompter;
  auto w = OpenMemberTab(QStringLiteral("M2"), QStringLiteral("附件"));
  QVERIFY(w);
  QTabBar* groups = w->PictureGroupBar();
  QVERIFY(groups->isVisible());
  QCOMPARE(groups->count(), 2);
  QCOMPARE(groups->tabText(0), QStringLiteral("外观"));
  // The first group is shown without a click.
  QCOMPARE(w->PictureList()->count(), 1);
  ClickPropsTab(groups, 1);
  QCOMPARE(w->PictureList()->count(), 2);
  QVERIFY2(prompter.messageTexts().isEmpty(), qPrintable(prompter.messageTexts().join('|')));
}

TV_TEST_MAIN(TestListProps)
#include "tst_listprops.moc"
