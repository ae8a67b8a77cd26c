// The grid settings dialog: opening bound to a grid type, the column rows,
// editing rules, row commands, saving with bound values and applying to the
// caller's grid, and a refused save that leaves everything as it was.

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include "core/mdlReg.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "grid/ui/helpers/GridUiFixture.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;
using gridtest::GridRows;
using gridtest::Rows;


namespace {

int RowOfKey(const FlexGrid& g, const QString& key) { return g.FindRow(key, g.ColIndex(QStringLiteral("Key"))); }

void SetCell(dlgGridSet& dlg, int row, const QString& key, const QString& text) {
  FlexGrid& g = *dlg.grdCols;
  const int c = g.ColIndex(key);
  g.setTextMatrix(row, c, text);
  bool cancel = false;
  Q_EMIT g.ValidateEdit(row, c, cancel);
}

}  // namespace

class TestGridSet : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { gridtest::ResetGridUiState(); }
  void opensBoundToItsGridType();
  void sortViewAndFilter();
  void editingRules();
  void saveAndApply_data() { testsupport::AddEngineRows(); }
  void saveAndApply();
  void refusedSaveLeavesTheGrid_data() { testsupport::AddEngineRows(); }
  void refusedSaveLeavesTheGrid();
  void refusedSaveKeepsTheDialogOpen_data() { testsupport::AddEngineRows(); }
  void refusedSaveKeepsTheDialogOpen();
  void rowCommandsWriteAtOnce_data() { testsupport::AddEngineRows(); }
  void rowCommandsWriteAtOnce();
  void formulaCheckGivesItsVerdictAndRunsNothing_data();
  void formulaCheckGivesItsVerdictAndRunsNothing();
  void closedWindowTakesItsSettingsAlong_data();
  void closedWindowTakesItsSettingsAlong();
};

void TestGridSet::opensBoundToItsGridType() {
  GRID_OPEN_DBS(0, true);
  FlexGrid caller;
  mdlGridEx::InitGrid(caller, 9001, true, 0);
  dlgGridSet dlg;
  dlg.Init(&caller, 9001, 0, nullptr);
  dlg.show();
  QVERIFY(!dlg.cmbGrid->isEnabled());
  QCOMPARE(dlg.cmbGrid->count(), 1);
  QCOMPARE(dlg.cmbGrid->itemText(0), QStringLiteral("销售T_Sale GridType=9001"));
  QCOMPARE(dlg.windowTitle(), QStringLiteral("列设置[销售][GridType=9001]"));
  QCOMPARE(dlg.txtFixRows->text(), QStringLiteral("2"));
  QCOMPARE(dlg.txtRowHeigh->text(), QStringLiteral("300"));
  QCOMPARE(dlg.txtFuncList->toPlainText(), QStringLiteral("SumLR=SumP-Amount"));
  FlexGrid& g = *dlg.grdCols;
  QCOMPARE(GridRows(g, gridtest::Cols(g, {"Key"})),
           QStringLiteral("Area;Code;Name;Amount;SumP;SumLR;SumRealPrice;PerSumLR;ID"));
  const int id = RowOfKey(g, QStringLiteral("ID"));
  QCOMPARE(GridRows(g, gridtest::Cols(g, {"ID", "IsShow", "Caption", "Width", "DataType", "Alignment", "SQLFlag"}), id),
           QStringLiteral("909|False|ID|600|5|7|False"));
  QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
  QCOMPARE(g.RowData(1).toInt(), 901);
  QVERIFY(g.IsSubtotal(1));
  QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("SqlNo"))));
  QVERIFY(!g.ColHidden(g.ColIndex(QStringLiteral("Width"))));
  QVERIFY(g.ColHidden(g.ColIndex(QStringLiteral("Name"))));
  QCOMPARE(g.DisplayText(1, g.ColIndex(QStringLiteral("DataType"))), QStringLiteral("字符串"));
  dlg.close();

  // Grid type 0 lists the rows of grid type 0 only: none here.
  dlgGridSet any;
  any.Init(nullptr, 0, 0, nullptr);
  any.show();
  QVERIFY(any.cmbGrid->isEnabled());
  QCOMPARE(any.cmbGrid->count(), 0);
  QCOMPARE(any.grdCols->Rows(), 1);
}

void TestGridSet::sortViewAndFilter() {
  GRID_OPEN_DBS(0, true);
  core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                 QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  core::mdlReg::WriteAppSetting(QStringLiteral("chkShow9001"), 1);
  dlgGridSet dlg;
  dlg.Init(nullptr, 9001, 1, nullptr);
  dlg.show();
  FlexGrid& g = *dlg.grdCols;
  for (const char* k : {"Width", "DataType", "Alignment", "Format"}) QVERIFY(g.ColHidden(g.ColIndex(k)));
  for (const char* k : {"SqlNo", "SortMode"}) QVERIFY(!g.ColHidden(g.ColIndex(k)));
  // The remembered box is ticked, yet the loaded rows all show until it is clicked.
  QVERIFY(dlg.chkShow->isChecked());
  const int id = RowOfKey(g, QStringLiteral("ID"));
  QVERIFY(!g.RowHidden(id));
  dlg.chkShow->click();
  dlg.chkShow->click();
  QVERIFY(g.RowHidden(id));
  QVERIFY(!g.RowHidden(1));
  dlg.chkShow->click();
  QVERIFY(!g.RowHidden(id));
  dlg.close();
  QCOMPARE(core::mdlReg::ReadAppSetting(QStringLiteral("chkShow9001"), 9).toInt(), 0);
}

void TestGridSet::editingRules() {
  GRID_OPEN_DBS(0, true);
  testsupport::ScriptedPrompter prompter;
  dlgGridSet dlg;
  dlg.Init(nullptr, 9001, 0, nullptr);
  dlg.show();
  FlexGrid& g = *dlg.grdCols;
  auto refused = [&g](const char* key) {
    bool cancel = false;
    Q_EMIT g.BeforeEdit(1, key[0] ? g.ColIndex(QString::fromLatin1(key)) : 0, cancel);
    return cancel;
  };
  for (const char* k : {"Key", "IsShow", "Caption", "Format", "Width", "SqlNo", "SQLFlag", "SortMode", "DataType",
                        "Alignment", "EditType"})
    QVERIFY2(!refused(k), k);
  for (const char* k : {"", "ID", "Name"}) QVERIFY2(refused(k), k);
  QCOMPARE(g.ColComboList(g.ColIndex(QStringLiteral("EditType"))),
           QStringLiteral("tpEdit|tpButtonEdit|tpDropDown|tpRead|tpDate|tpCheck"));
  QVERIFY(!dlg.IsChangeGrid);
  // The search flag needs both administrator rights.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID) Values (5, '05', 'cashier', 1)")));
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) Values (990, 1, 1, '1249', '查询', 'XXXXXXXXXXXXXXX')")));
  params::gLoginID = 5;
  params::mdlSystem::InitUserPermAll(0);
  bool cancel = false;
  Q_EMIT g.ValidateEdit(1, g.ColIndex(QStringLiteral("SQLFlag")), cancel);
  QVERIFY(cancel);
  QVERIFY(dlg.IsChangeGrid);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("只有管理员权限才能设置查询标志！"));
  params::mdlSystem::ClearUserPermissions();
}

void TestGridSet::saveAndApply() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  FlexGrid caller, sum;
  mdlGridEx::InitGrid(caller, 9001, true, 0);
  dlgGridSet dlg;
  dlg.Init(&caller, 9001, 0, &sum);
  dlg.show();
  FlexGrid& g = *dlg.grdCols;
  // Captions and formats are values: a quote is kept, not a broken statement.
  SetCell(dlg, RowOfKey(g, QStringLiteral("Code")), QStringLiteral("Caption"), QStringLiteral("编号'甲"));
  SetCell(dlg, RowOfKey(g, QStringLiteral("SumP")), QStringLiteral("Width"), QStringLiteral("1500.4"));
  SetCell(dlg, RowOfKey(g, QStringLiteral("SumP")), QStringLiteral("Format"), QStringLiteral("0.0'; Drop Table GridList; --"));
  SetCell(dlg, RowOfKey(g, QStringLiteral("Name")), QStringLiteral("IsShow"), QStringLiteral("False"));
  SetCell(dlg, RowOfKey(g, QStringLiteral("Amount")), QStringLiteral("SortMode"), QStringLiteral("Desc"));
  SetCell(dlg, RowOfKey(g, QStringLiteral("SumLR")), QStringLiteral("Key"), QStringLiteral("Area"));  // a duplicate
  SetCell(dlg, RowOfKey(g, QStringLiteral("PerSumLR")), QStringLiteral("Key"), QStringLiteral("NoSuchField"));
  SetCell(dlg, RowOfKey(g, QStringLiteral("SumRealPrice")), QStringLiteral("Key"), QStringLiteral("GroupName"));
  dlg.txtRowHeigh->setText(QStringLiteral("200"));
  dlg.txtFixRows->setText(QStringLiteral("x"));
  dlg.txtFuncList->setPlainText(QStringLiteral("SumLR='it''s'"));
  dlg.ButtonClick(QStringLiteral("Apply"));
  QCOMPARE(prompter.messageTexts(),
           (QStringList{"编码【Area】已经存在！重复编码将不能保持，请更改重复的编码使其唯一",
                        "[NoSuchField]等字段在数据库中不存在,可能无法起作用，该提示对系统正常使用毫无影响！"}));
  QCOMPARE(dlg.ModalResult, 1);
  QCOMPARE(dlg.txtFixRows->text(), QStringLiteral("1"));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select RowHeight, FixRows, WordWrap, FuncList From GridList Where GridType=9001")),
           QStringLiteral("200|1|0|SumLR='it''s'"));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select [Key], Caption, Width, Format, IsHidden, SortMode, OrderNo, DBNotExist "
                                          "From GridDisp Where ID In (902, 903, 904, 905, 906, 908) Order By ID")),
           QStringLiteral("Code|编号'甲|1000||0||2|0;Name|名称|1600||1||3|0;Amount|数量|900|0.###|0|Desc|4|0;"
                          "SumP|金额|1500|0.0'; Drop Table GridList; --|0||5|0;SumLR|利润|1100|#,##0.00|0||6|0;"
                          "NoSuchField|利润率%|1000|0.00|0||8|1"));
  // The caller's grid shows the saved layout at once; the second grid too.
  QCOMPARE(caller.FixedRows(), 1);
  QCOMPARE(caller.RowHeightMin(), 300);
  QCOMPARE(caller.TextMatrix(0, caller.ColIndex(QStringLiteral("Code"))), QStringLiteral("编号'甲"));
  QVERIFY(caller.ColHidden(caller.ColIndex(QStringLiteral("Name"))));
  QCOMPARE(caller.ColWidth(caller.ColIndex(QStringLiteral("SumP"))), 1500);
  QCOMPARE(sum.ColKey(2), QStringLiteral("Code"));
  QCOMPARE(mdlGridEx::CachedGridDisp(9001)->GetFuncList(), QStringLiteral("SumLR='it''s'"));
  dlg.close();
}

void TestGridSet::refusedSaveLeavesTheGrid() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  FlexGrid caller;
  mdlGridEx::InitGrid(caller, 9001, true, 0);
  dlgGridSet dlg;
  dlg.Init(&caller, 9001, 0, nullptr);
  dlg.show();
  SetCell(dlg, RowOfKey(*dlg.grdCols, QStringLiteral("Code")), QStringLiteral("Caption"), QStringLiteral("新标题"));
  dlg.txtFixRows->setText(QStringLiteral("1"));
  // The statement of every row is refused (a column is missing): nothing of
  // the save may stay.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Alter Table GridDisp Drop Column EditType")));
  dlg.ButtonClick(QStringLiteral("OK"));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("表格设置没有保存")));
  QCOMPARE(dlg.ModalResult, 0);
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select FixRows From GridList Where GridType=9001")), QStringLiteral("2"));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Caption From GridDisp Where ID=902")), QStringLiteral("编码"));
  QCOMPARE(caller.FixedRows(), 2);
  QCOMPARE(caller.TextMatrix(0, 2), QStringLiteral("编码"));
}

void TestGridSet::refusedSaveKeepsTheDialogOpen() {
  // OK closed the dialog even when the database refused the save, and the
  // user's edits were gone.
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  FlexGrid caller;
  mdlGridEx::InitGrid(caller, 9001, true, 0);
  dlgGridSet dlg;
  dlg.Init(&caller, 9001, 0, nullptr);
  dlg.show();
  const int row = RowOfKey(*dlg.grdCols, QStringLiteral("Code"));
  SetCell(dlg, row, QStringLiteral("Caption"), QStringLiteral("新标题"));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Alter Table GridDisp Drop Column EditType")));
  dlg.ButtonClick(QStringLiteral("OK"));
  QVERIFY(dlg.isVisible());
  QVERIFY(dlg.IsChangeGrid);
  QCOMPARE(dlg.grdCols->TextMatrix(row, dlg.grdCols->ColIndex(QStringLiteral("Caption"))), QStringLiteral("新标题"));
  // Once the database takes it, the same OK saves the kept edit and closes.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Alter Table GridDisp Add Column EditType varchar(50)")));
  dlg.ButtonClick(QStringLiteral("OK"));
  QVERIFY(!dlg.isVisible());
  QCOMPARE(dlg.ModalResult, 1);
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Caption From GridDisp Where ID=902")), QStringLiteral("新标题"));
}

void TestGridSet::rowCommandsWriteAtOnce() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  dlgGridSet dlg;
  dlg.Init(nullptr, 9002, 0, nullptr);
  dlg.show();
  FlexGrid& g = *dlg.grdCols;
  // Rows: Code, Name, ID. Add below Name.
  g.setRow(2);
  dlg.ButtonClick(QStringLiteral("add"));
  QCOMPARE(g.Rows(), 5);
  QCOMPARE(g.Row(), 2);
  const int added = 3;
  const int newId = g.RowData(added).toInt();
  QVERIFY(newId > 922);
  QCOMPARE(GridRows(g, gridtest::Cols(g, {"ID", "Width", "Alignment", "IsShow", "SQLFlag"}), added).section(';', 0, 0),
           QString::number(newId) + QStringLiteral("|1000|1|False|0"));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select GridType, OrderNo, Width, Alignment From GridDisp Where ID=") +
                               QString::number(newId)),
           QStringLiteral("9002|3|1000|1"));
  // Moves write OrderNo by the rows' GridDisp ids.
  g.setRow(3);
  dlg.ButtonClick(QStringLiteral("TOP"));
  QCOMPARE(g.RowData(1).toInt(), newId);
  // Rows 1 to 3 are renumbered; the last row keeps its number.
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select ID, OrderNo From GridDisp Where GridType=9002 Order By ID")),
           QStringLiteral("920|2;921|3;922|3;") + QString::number(newId) + QStringLiteral("|1"));
  // System fields are never deleted; other rows after a question.
  g.setRow(2);
  dlg.ButtonClick(QStringLiteral("delete"));
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("等字段为系统字段，不允许删除")));
  QCOMPARE(g.Rows(), 5);
  g.setRow(1);
  prompter.answerMessage(platform::Yes);
  dlg.ButtonClick(QStringLiteral("Delete"));
  QCOMPARE(g.Rows(), 4);
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select ID, OrderNo From GridDisp Where GridType=9002 Order By OrderNo")),
           QStringLiteral("920|1;921|2;922|3"));
  // Cancel keeps what was written.
  dlg.ButtonClick(QStringLiteral("Cancel"));
  QCOMPARE(dlg.ModalResult, 2);
  QVERIFY(!dlg.isVisible());
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Count(*) From GridDisp Where GridType=9002")), QStringLiteral("3"));
}

// The formula check ran the typed formulas as statements on the account set
// (rolled back, or committed when the transaction could not begin) and
// answered with a verdict; the formulas are stored and edited only.
void TestGridSet::formulaCheckGivesItsVerdictAndRunsNothing_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("gridType");
  QTest::addColumn<QString>("formulas");
  QTest::addColumn<QString>("verdict");  // the message's first line; empty: nothing shown
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    QTest::newRow(e + "sound") << engine << 9001 << "SumLR=SumP-Amount" << "公式完全正确";
    QTest::newRow(e + "sound with a condition") << engine << 9001 << "SumLR=SumP-Amount where Code='C1'; Amount=Amount+1"
                                                << "公式完全正确";
    QTest::newRow(e + "unknown column") << engine << 9001 << "SumLR=SumP-Amount;NoSuchColumn=1"
                                        << "公式有错误：请仔细检查";
    QTest::newRow(e + "comment marker") << engine << 9001 << "SumLR=1;x=1--" << "公式有错误：请仔细检查";
    QTest::newRow(e + "broken expression") << engine << 9001 << "SumLR=SumP-" << "公式有错误：请仔细检查";
    QTest::newRow(e + "empty") << engine << 9001 << " ; " << "";
    // The member grid lists the view v_member; its formulas reach Member.
    // The check compiled them as an Update of the view, so a sound formula
    // was called wrong on SQLite.
    QTest::newRow(e + "sound over a view") << engine << 3001 << "Remark=Name; SName=Code where Code<>''"
                                           << "公式完全正确";
    QTest::newRow(e + "unknown column over a view") << engine << 3001 << "Remark=Name;NoSuchColumn=1"
                                                    << "公式有错误：请仔细检查";
  }
}

// Guards formulaCheckGivesItsVerdictAndRunsNothing: the button showed
// nothing at all, so a broken formula was stored unnoticed.
void TestGridSet::formulaCheckGivesItsVerdictAndRunsNothing() {
  QFETCH(int, engine);
  QFETCH(int, gridType);
  QFETCH(QString, formulas);
  QFETCH(QString, verdict);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  // Records with the ID the check names: they must stay as they are.
  QVERIFY(gridtest::Exec(dbs.ado(), {"Insert Into T_Sale (ID, Code, SumP, Amount) Values (1, 'C1', 10, 4)",
                                     "Insert Into T_Sale (ID, Code, SumP, Amount) Values (-1, 'C1', 20, 5)",
                                     "Insert Into Member (ID, Code, Name, Remark) Values (-1, 'M1', 'Li', 'kept')"}));
  FlexGrid caller;
  mdlGridEx::InitGrid(caller, gridType, true, 0);
  dlgGridSet dlg;
  dlg.Init(&caller, gridType, 0, nullptr);
  dlg.show();
  dlg.txtFuncList->setPlainText(formulas);
  QTest::mouseClick(dlg.cmdCheck, Qt::LeftButton);
  if (verdict.isEmpty()) {
    QVERIFY(prompter.asked().isEmpty());
  } else {
    QCOMPARE(prompter.messageTexts().size(), 1);
    QCOMPARE(prompter.lastMessage().section(QLatin1Char('\n'), 0, 0), verdict);
    QCOMPARE(prompter.asked().last().icon,
             verdict == QStringLiteral("公式完全正确") ? platform::Icon::Information : platform::Icon::Warning);
    // A failure names the statement of the table the formulas write.
    if (verdict != QStringLiteral("公式完全正确") && gridType == 3001)
      QVERIFY(prompter.lastMessage().contains(QStringLiteral("Update Member ")));
  }
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select SumLR, Amount From T_Sale Order By ID")), QStringLiteral("0|5;0|4"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select Code, Name, Remark From Member")), QStringLiteral("M1|Li|kept"));
  dlg.close();
}

TV_TEST_MAIN(TestGridSet)
void TestGridSet::closedWindowTakesItsSettingsAlong_data() {
  QTest::addColumn<bool>("childOfTheWindow");
  QTest::addColumn<bool>("refusedFirst");
  QTest::newRow("child of the list window") << true << false;
  QTest::newRow("over another window") << false << false;
  QTest::newRow("a refused close keeps it") << true << true;
}

// A list window closed while its 表格设置 was open left the dialog shown over
// nothing; its 上移 then ran while the window's deletion was pending, and the
// progress display's events deleted the dialog in the middle of the move
// (a crash in the row renumbering).
void TestGridSet::closedWindowTakesItsSettingsAlong() {
  QFETCH(bool, childOfTheWindow);
  QFETCH(bool, refusedFirst);
  GRID_OPEN_DBS(0, true);
  // A list window as the program has them: deleted when closed, able to
  // refuse a close.
  struct ListWindow : QWidget {
    bool refuse = false;
    void closeEvent(QCloseEvent* e) override { refuse ? e->ignore() : e->accept(); }
  };
  QWidget other;
  other.show();
  QPointer<ListWindow> list = new ListWindow;
  list->setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new FlexGrid(list);
  mdlGridEx::InitGrid(*grid, 9002, true, 0);
  list->show();
  QPointer<dlgGridSet> box = new dlgGridSet(childOfTheWindow ? static_cast<QWidget*>(list) : &other);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->Init(grid, 9002, 0, nullptr);
  box->show();
  QVERIFY(box->isVisible());
  if (refusedFirst) {
    list->refuse = true;
    list->close();
    QVERIFY(list->isVisible());
    QVERIFY(box->isVisible());
    QCoreApplication::processEvents();
    // A hide that is no close (the window put aside) leaves the box too.
    list->hide();
    QVERIFY(box->isVisible());
    list->show();
    list->refuse = false;
  }
  list->close();
  QVERIFY2(!box->isVisible(), "the settings of a closed window stay open");
  QTRY_VERIFY(!list);
  QTRY_VERIFY(!box);
}

#include "tst_gridset.moc"
