// Grid helpers windows share: the Enter key of goods grids, editing keys,
// selections and column sums, cell combo lists, after-save formulas, short
// names, run-time columns, copying rows between grids and code pickers.

#include <QLineEdit>
#include <QtTest>

#include "core/SeamRegistry.h"

#include "core/DbGlobals.h"
#include "core/ui/ModalDialog.h"
#include "core/db/DbTool.h"
#include "core/mdlString.h"
#include "grid/CodeLookup.h"
#include "grid/GridFormula.h"
#include "grid/GridHooks.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExCopy.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExRunCols.h"
#include "grid/mdlGridExSelect.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlSystemPinyin.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridKeys.h"
#include "grid/ui/PopGridForm.h"
#include "grid/ui/mdlGridExPop.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ValueDicts.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;
using gridtest::GridRows;
using gridtest::Rows;


namespace {

// A goods line grid: CLCode, Name, Amount, CJPrice, Remark.
void GoodsGrid(FlexGrid& g) {
  // The one row set here is the header. AddItem appends below it and splits its text at the tabs
  // from column 0 on, so "1\tA01\t茶\t1\t10" puts A01 under CLCode and 10 under CJPrice. The grid
  // ends with Rows() at 3 and row 2 as its last line, the numbers the Enter key rows count from.
  g.setCols(6);
  g.setRows(1);
  const char* keys[] = {"", "CLCode", "Name", "Amount", "CJPrice", "Remark"};
  for (int c = 0; c < 6; ++c) g.setColKey(c, QString::fromLatin1(keys[c]));
  g.setEditable(EditKeyboardMouse);
  g.AddItem(QStringLiteral("1\tA01\t茶\t1\t10"));
  g.AddItem(QStringLiteral("2\tA02\t水\t2\t3"));
  g.resize(600, 300);
}

bool AddGoods(core::DbTool& db) {
  // The texts are picked for the searches in goodsPicker: "1" occurs in all four codes, "A" in the
  // codes A01 and A12, and the doubled quote stores O'Neil, the one name that 'Neil can find.
  // Changing a code or name here changes the rows expected there.
  return gridtest::Exec(db, {
      "Insert Into Pub_CJB (ID, Code, Name, SName, SalePrice, CostPrice) Values (1, 'A01', '龙井茶', 'LJC', 28, 9)",
      "Insert Into Pub_CJB (ID, Code, Name, SName, SalePrice, CostPrice) Values (2, 'A12', '普洱', 'PE', 30, 12)",
      "Insert Into Pub_CJB (ID, Code, Name, SName, SalePrice, CostPrice) Values (3, 'B01', 'O''Neil 12年', 'ON', 90, 40)",
      "Insert Into Pub_CJB (ID, Code, Name, SName, SalePrice, CostPrice) Values (4, 'C01', '果盘', 'GP', 18, 6)",
  });
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name, which then runs once per row and reads the
// values with QFETCH.
class TestGridHelpers : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs after each test function and each data row, failed ones included. The tests install
  // process-wide hooks, and some of those lambdas hold references to locals of goodsPicker, so a
  // hook must not survive the function that set it.
  void cleanup() { gridtest::ResetGridUiState(); }
  void enterKeyWalksTheGoodsLine_data();
  void enterKeyWalksTheGoodsLine();
  void editingKeysAndSelections();
  void columnSums();
  // AddEngineRows has to supply the int column "engine" that the test body fetches and passes to
  // GRID_OPEN_DBS, so the same checks run against each engine listed.
  void comboListsByKey_data() { testsupport::AddEngineRows(); }
  void comboListsByKey();
  void formulaStatements_data();
  void formulaStatements();
  void formulasReachOnlyTheSavedRecord_data() { testsupport::AddEngineRows(); }
  void formulasReachOnlyTheSavedRecord();
  void shortNames_data() { testsupport::AddEngineRows(); }
  void shortNames();
  void sizeColumns();
  void approvalColumnsAndMarks();
  void approvalCaptionsShowBothLines();
  void copyRowsIntoABill_data() { testsupport::AddEngineRows(); }
  void copyRowsIntoABill();
  void pickRowsBetweenLists();
  void goodsPicker_data() { testsupport::AddEngineRows(); }
  void goodsPicker();
  void lookupPicker_data() { testsupport::AddEngineRows(); }
  void lookupPicker();
  void goodsRoutinesNameMissingServices();
};

// The mode goes straight to GridKeyEnter. These rows pin 0 as code, quantity, next line; 1 as the
// same walk with the price after the quantity; 2 as one column to the right; 3 as staying put. The
// last column is the row count after the key, header included.
void TestGridHelpers::enterKeyWalksTheGoodsLine_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("row");
  QTest::addColumn<QString>("key");
  QTest::addColumn<int>("rowAfter");
  QTest::addColumn<QString>("keyAfter");
  QTest::addColumn<int>("rows");
  QTest::newRow("code to quantity") << 0 << 1 << "CLCode" << 1 << "Amount" << 3;
  QTest::newRow("quantity to next line") << 0 << 1 << "Amount" << 2 << "CLCode" << 3;
  // Row 2 is the last line, so Enter has nowhere to go: a line is appended as row 3, the count
  // goes from 3 to 4 and the cursor lands on its code.
  QTest::newRow("quantity on the last line adds one") << 0 << 2 << "Amount" << 3 << "CLCode" << 4;
  QTest::newRow("quantity to price") << 1 << 2 << "Amount" << 2 << "CJPrice" << 3;
  QTest::newRow("price to next line") << 1 << 2 << "CJPrice" << 3 << "CLCode" << 4;
  QTest::newRow("other column: right") << 0 << 1 << "Name" << 1 << "Amount" << 3;
  // CJPrice_last is no column key. The test body turns it into CJPrice after hiding Remark, so
  // that the price is the last column shown.
  QTest::newRow("last shown column: home and down") << 1 << 1 << "CJPrice_last" << 2 << "CLCode" << 3;
  QTest::newRow("move right") << 2 << 1 << "CLCode" << 1 << "Name" << 3;
  QTest::newRow("no move") << 3 << 1 << "CLCode" << 1 << "CLCode" << 3;
}

void TestGridHelpers::enterKeyWalksTheGoodsLine() {
  QFETCH(int, mode);
  QFETCH(int, row);
  QFETCH(QString, key);
  QFETCH(int, rowAfter);
  QFETCH(QString, keyAfter);
  QFETCH(int, rows);
  GoodsLineServices goods;
  // Must be installed before the key is sent, because Enter on the last line asks it for the
  // record of the new line. Each call hands out a fresh record, so no two lines share one.
  goods.NewLine = [] { return std::make_shared<GridLineRecord>(); };
  SetGoodsLineServices(goods);
  FlexGrid g;
  GoodsGrid(g);
  if (key == QLatin1String("CJPrice_last")) {
    // Nothing shown right of the price: the line ends whatever the key.
    g.setColHidden(5, true);
    key = QStringLiteral("CJPrice");
  }
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  g.setCurrentCell(row, g.ColIndex(key));
  mdlGridEx::GridKeyEnter(g, mode);
  // Delivers events still queued after the key, so the position read below is the final one even
  // if part of the move was posted rather than done at once.
  QCoreApplication::processEvents();
  QCOMPARE(g.Rows(), rows);
  QCOMPARE(g.Row(), rowAfter);
  QCOMPARE(g.ColKey(g.Col()), keyAfter);
  // Four rows occur only where a line was added. Its row must carry the record as row data, since
  // a bare empty row would pass the checks above.
  if (rows == 4) QVERIFY(RowObjectOf(g.RowData(3)));
}

void TestGridHelpers::editingKeysAndSelections() {
  FlexGrid g;
  GoodsGrid(g);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  // Column 2 holds 茶 in row 1, so the empty editor text below shows that Backspace drops the old
  // text instead of opening the editor on it.
  g.setCurrentCell(1, 2);
  mdlGridEx::GridKeyPressEdit(&g, 46, 1);  // Delete with Shift: nothing
  QVERIFY(!g.IsEditing());
  mdlGridEx::GridKeyPressEdit(&g, 8, 1);  // Backspace: an empty editor
  QVERIFY(g.IsEditing());
  QCOMPARE(g.EditText(), QString());
  g.FinishEditing(false);

  mdlGridEx::SelectAll(&g);
  // Three rows exist but two are selected: the header stays out of the selection, while the
  // columns reach to the last one, index 5.
  QCOMPARE(g.SelectedRows(), 2);
  QCOMPARE(g.ColSel(), 5);
  QLineEdit text(QStringLiteral("abc"));
  mdlGridEx::SelectAll(&text);
  QCOMPARE(text.selectedText(), QStringLiteral("abc"));

  FlexGrid checks;
  checks.setCols(2);
  checks.setColKey(1, QStringLiteral("Sel"));
  // Three spellings of a check value: True and -1 count as ticked, 0 as not. The column has no
  // setRows call, yet the header row is there, so the items are rows 1 to 3.
  for (const char* t : {"True", "0", "-1"}) checks.AddItem(QStringLiteral("\t") + QString::fromLatin1(t));
  // UnSel inverts instead of clearing: True, 0, -1 become False, True, False, written back in one
  // spelling. The command word is matched in either case, as the later "unsel" shows.
  QVERIFY(mdlGridEx::SelectGridByCol(checks, QStringLiteral("UnSel"), QStringLiteral("Sel")));
  QCOMPARE(GridRows(checks, {1}), QStringLiteral("False;True;False"));
  QVERIFY(mdlGridEx::SelectGridByCol(checks, QStringLiteral("SELALL"), QStringLiteral("Sel")));
  QCOMPARE(GridRows(checks, {1}), QStringLiteral("True;True;True"));
  // A text that is no check value stops the inversion at its row and gives false, without undoing
  // earlier rows: from True, x, True, row 1 is already False, row 2 keeps x and row 3 is not
  // reached.
  checks.setTextMatrix(2, 1, QStringLiteral("x"));
  QVERIFY(!mdlGridEx::SelectGridByCol(checks, QStringLiteral("unsel"), QStringLiteral("Sel")));
  QCOMPARE(GridRows(checks, {1}), QStringLiteral("False;x;True"));
}

void TestGridHelpers::columnSums() {
  FlexGrid g;
  g.setCols(2);
  g.setColKey(1, QStringLiteral("Amount"));
  for (const char* t : {"1.5", "abc", "2", "3.5"}) g.AddItem(QStringLiteral("\t") + QString::fromLatin1(t));
  g.setIsSubtotal(4, true);
  // Row 4 is marked as a subtotal, so this sum is 1.5 + 2 = 3.5, while the plain sum below adds
  // its 3.5 and gives 7. Text such as abc counts as zero, the key is found in any case, and an
  // unknown key gives zero instead of an error.
  QCOMPARE(mdlGridEx::GridColSumNoSubtotal(g, QStringLiteral("amount")), core::Decimal::Parse("3.5").value());
  QCOMPARE(mdlGridEx::GridColSum(g, QStringLiteral("Amount")), core::Decimal(7));
  QCOMPARE(mdlGridEx::GridColSum(g, QStringLiteral("None")), core::Decimal());
}

void TestGridHelpers::comboListsByKey() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(gridtest::Exec(dbs.ado(), {
      // The account set's own department list (code "Department", found by
      // its lower-case key), with two values of the test's.
      "Delete From Pub_TypeDetail Where ObjID = 51",
      "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (51, 90802, '前台', 2)",
      "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (51, 90803, '财务', 1)",
      "Insert Into Pub_TypeList (ID, Code, Name) Values (804, 'nothing', '空')",
      "Insert Into Pub_TypeList (ID, Code, Name) Values (805, 'mtltype', '类别')",
      "Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (805, 806, '别的', 1)",
  }));
  // The fourth value is the list text. With "null" the department list is read from
  // Pub_TypeDetail, whereas the sex entry added further down carries "||M|F" and is used as it
  // stands.
  for (const char* code : {"department", "nothing", "mtltype"})
    params::mdlSystem::gComboDict.Add(QString::fromLatin1(code), params::clsCalcParm{"ID", {}, {}, "null", {}, {}});
  FlexGrid g;
  // The keys differ from the dictionary codes on purpose: upper and lower case do not matter, and
  // NewDepartment finds "department", so a leading New is ignored.
  const QStringList keys{"", "Sex", "NewDepartment", "mtlType", "CLCode", "Nothing", "Plain", "CheckFlag"};
  g.setCols(keys.size());
  for (int c = 0; c < keys.size(); ++c) g.setColKey(c, keys[c]);
  g.setColComboList(4, QStringLiteral("keep"));
  g.setColComboList(6, QStringLiteral("mine"));
  mdlGridEx::InitGridComboList(g, 0, false);
  QCOMPARE(g.ColComboList(1), QStringLiteral("|男|女"));
  // The values follow OrderNo, not ID: 财务 has order 1 and 前台 order 2, although 前台 has the smaller
  // ID.
  QCOMPARE(g.ColComboList(2), QStringLiteral("||财务|前台"));
  // Pub_TypeDetail holds the value 别的 for mtltype, and still the built-in list is shown: a
  // dictionary entry with "null" does not displace a fixed list.
  QCOMPARE(g.ColComboList(3), QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类"));
  QCOMPARE(g.ColComboList(4), QStringLiteral("keep"));
  QCOMPARE(g.ColComboList(5), QString());  // a dictionary without values
  QCOMPARE(g.ColComboList(6), QStringLiteral("mine"));
  QCOMPARE(g.ColComboList(7), QStringLiteral("|#1;已审核|#0;未审核"));
  // The lists are read once: later values show after the next start.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into Pub_TypeDetail (ObjID, ID, Name, OrderNo) Values (51, 90807, '后厨', 3)")));
  mdlGridEx::InitGridComboList(g, 0, true);
  // The last argument, true, appends the edit entry, but only to lists that come from a
  // dictionary, the empty one in column 5 included. The fixed list in column 3 and the caller's
  // own in column 6 stay as they were.
  QCOMPARE(g.ColComboList(2), QStringLiteral("||财务|前台|      编辑...|"));
  QCOMPARE(g.ColComboList(3), QStringLiteral("|#0;一般商品类|#1;人工服务类|#2;房间包房类|#3;菜品类(经营性)|#7;费用杂费类"));
  QCOMPARE(g.ColComboList(5), QStringLiteral("|      编辑...|"));
  QCOMPARE(g.ColComboList(6), QStringLiteral("mine"));
  // A dictionary of a fixed list's code takes its place.
  params::mdlSystem::gComboDict.Add(QStringLiteral("sex"), params::clsCalcParm{"ID", {}, {}, "||M|F", {}, {}});
  mdlGridEx::InitGridComboList(g, 0, false);
  QCOMPARE(g.ColComboList(1), QStringLiteral("||M|F"));
}

// The second column is the exact statement expected; an empty text means the formula must be
// refused and no statement built.
void TestGridHelpers::formulaStatements_data() {
  QTest::addColumn<QString>("formula");
  QTest::addColumn<QString>("sql");
  QTest::newRow("assignment") << "SumLR=SumP-Amount" << "Update T_Sale Set SumLR=SumP-Amount Where ID=?";
  // The parentheses around the formula's own condition are essential. And binds tighter than Or,
  // so Code='C1' or 1=1 And ID=? would also change every other record with code C1.
  QTest::newRow("with a condition") << "Remark='x' where Code='C1' or 1=1"
                                    << "Update T_Sale Set Remark='x' Where (Code='C1' or 1=1) And ID=?";
  QTest::newRow("where inside a text") << "Remark='where'" << "Update T_Sale Set Remark='where' Where ID=?";
  QTest::newRow("statement separator") << "Remark='x'; Delete From T_Sale" << "";
  QTest::newRow("line comment") << "Remark='x' --" << "";
  QTest::newRow("block comment") << "Remark='x' /* y */" << "";
  // The parentheses are equal in number, so counting them is not enough. Wrapped, the text would
  // read (1=1) or (1=1) And ID=?, which is true for every record; the depth must never fall below
  // zero on the way.
  QTest::newRow("parentheses closed early") << "Remark='x' where 1=1) or (1=1" << "";
  QTest::newRow("open quote") << "Remark='x" << "";
  QTest::newRow("condition without set") << "where 1=1" << "";
}

void TestGridHelpers::formulaStatements() {
  QFETCH(QString, formula);
  QFETCH(QString, sql);
  const std::optional<QString> got = GridFormula::UpdateSql(QStringLiteral("T_Sale"), formula);
  QCOMPARE(got.value_or(QString()), sql);
  // Refusal and UpdateSql must agree: the reason is empty exactly when a statement is built. The
  // table name is checked as well, as the next line shows.
  QCOMPARE(GridFormula::Refusal(formula).isEmpty(), !sql.isEmpty());
  QVERIFY(!GridFormula::UpdateSql(QStringLiteral("T_Sale;x"), QStringLiteral("a=1")));
}

void TestGridHelpers::formulasReachOnlyTheSavedRecord() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(gridtest::Exec(dbs.ado(), {"Insert Into T_Sale (ID, Code, SumP, Amount) Values (1, 'C1', 10, 4)",
                                     "Insert Into T_Sale (ID, Code, SumP, Amount) Values (2, 'C2', 20, 5)"}));
  // The list is cut at the semicolons and run for record 2 alone. SumLR becomes 20 - 5 = 15, and
  // the second formula writes x there through 1=1, while record 1 keeps its values although its
  // code is C1. The third is refused for the comment mark and the fourth fails in the database. A
  // failure neither stops the later formulas nor undoes the earlier ones.
  const QStringList failures = GridFormula::RunFuncList(
      dbs.ado(), QStringLiteral("T_Sale"), 2,
      QStringLiteral("SumLR=SumP-Amount;Remark='x' where Code='C1' or 1=1;Remark='y' --;Name=Nope"));
  QCOMPARE(failures.size(), 2);
  QVERIFY(failures[0].startsWith(QStringLiteral("Remark='y' --")));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select ID, SumLR, Remark From T_Sale Order By ID")),
           QStringLiteral("1|0|;2|15|x"));
}

void TestGridHelpers::shortNames() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(AddGoods(dbs.ado()));
  FlexGrid g;
  mdlGridEx::InitGrid(g, 4, true, 0);
  mdlGridEx::LoadGridBySQL(g, dbs.ado(), QStringLiteral("Select * From Pub_CJB Order By ID"));
  // A row without a whole-number id is left alone, in the table and the grid.
  g.setTextMatrix(4, g.ColIndex(QStringLiteral("ID")), QStringLiteral("4.5"));
  mdlSystem::GenPinyinSName(g, dbs.ado(), QStringLiteral("Pub_CJB"));
  const QString lj = core::mdlString::GetPinyinInitials(QStringLiteral("龙井茶"));
  QVERIFY(!lj.isEmpty() && lj != QStringLiteral("LJC*"));
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select SName From Pub_CJB Where ID=1")), lj);
  QCOMPARE(Rows(dbs.ado(), QStringLiteral("Select SName From Pub_CJB Where ID=4")), QStringLiteral("GP"));
  QCOMPARE(g.TextMatrix(1, g.ColIndex(QStringLiteral("SName"))), lj);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("拼音码生成成功！"));
  // Without data rows nothing is shown.
  FlexGrid empty;
  // This gives the grid its columns but no data rows. The prompter is cleared next, because the
  // success message of the first run would otherwise still be recorded.
  mdlGridEx::InitGrid(empty, 4, true, 0);
  prompter.clear();
  mdlSystem::GenPinyinSName(empty, dbs.ado(), QStringLiteral("Pub_CJB"));
  QVERIFY(prompter.asked().isEmpty());
}

void TestGridHelpers::sizeColumns() {
  // Stands in for the size table. The first text becomes the column key, the third the caption, as
  // "Larg" for 13K shows. Groups 3 and 5 share 12K so that a change of group meets a column
  // already there; any other group gives nullopt.
  SetSizeGroupSource([](int group) -> std::optional<QList<SizeItem>> {
    if (group == 3) return QList<SizeItem>{{"11K", "S", "S"}, {"12K", "M", "M"}, {"13K", "L", "Larg"}};
    if (group == 5) return QList<SizeItem>{{"12K", "M", "M"}, {"14K", "XL", "XL"}};
    return std::nullopt;
  });
  FlexGrid g;
  g.setCols(4);
  g.setRows(2);
  g.setFixedRows(2);
  const char* keys[] = {"", "CLCode", "SizeEx", "Amount"};
  for (int c = 0; c < 4; ++c) g.setColKey(c, QString::fromLatin1(keys[c]));
  // The three sizes are inserted in list order directly before SizeEx, so 4 columns become 7 and
  // Amount moves from index 3 to 6. Code that holds column numbers across this call must look them
  // up again by key.
  mdlGridEx::GridUpdateSizeColList(3, g, false);
  QCOMPARE(g.Cols(), 7);
  const QStringList order{"", "CLCode", "11K", "12K", "13K", "SizeEx", "Amount"};
  for (int c = 0; c < 7; ++c) QCOMPARE(g.ColKey(c), order[c]);
  QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("尺码\rS"));
  QCOMPARE(g.TextMatrix(1, 4), QStringLiteral("尺码\rLarg"));
  QCOMPARE(g.ColWidth(4), 800);
  // The number at the front of the key is kept as the data of the header cell: 12K gives 12.
  QCOMPARE(g.Cell(CellData, 0, 3, 0, 3).toDouble(), 12.0);
  // Sizes outside the new group are hidden, not removed, so their columns and cells stay. 12K is
  // in both groups and is reused, and only 14K is inserted, again just before SizeEx.
  mdlGridEx::GridUpdateSizeColList(5, g, false);
  QVERIFY(g.ColHidden(g.ColIndex("11K")) && g.ColHidden(g.ColIndex("13K")));
  QVERIFY(!g.ColHidden(g.ColIndex("12K")) && !g.ColHidden(g.ColIndex("14K")));
  QCOMPARE(g.ColIndex("14K"), g.ColIndex("SizeEx") - 1);
  mdlGridEx::GridUpdateSizeColList(99, g, false);  // unknown group: nothing changes
  QVERIFY(!g.ColHidden(g.ColIndex("14K")));
  // The total grid has no captions, so its size columns are never hidden later.
  FlexGrid total;
  total.setCols(3);
  total.setColKey(2, QStringLiteral("SizeEx"));
  mdlGridEx::GridUpdateSizeColList(3, total, true);
  QCOMPARE(total.TextMatrix(0, 2), QString());
  mdlGridEx::GridUpdateSizeColList(5, total, true);
  QVERIFY(!total.ColHidden(total.ColIndex("11K")));
}

void TestGridHelpers::approvalColumnsAndMarks() {
  for (int state : {1, 2}) {
    FlexGrid g;
    g.setCols(3);
    g.setColKey(1, QStringLiteral("A"));
    g.setColKey(2, QStringLiteral("B"));
    // The approval columns go in after column 0 and push A and B to the right. State 1 adds four
    // columns and state 2 adds two, so index 2 is @AuthPass in one and @AuthSubmit in the other.
    mdlGridEx::GridAddAuthCols(g, state);
    QStringList keys;
    for (int c = 0; c < g.Cols(); ++c) keys << g.ColKey(c);
    if (state == 1) {
      QCOMPARE(keys, (QStringList{"", "@IsLock", "@AuthPass", "@AuthNoPass", "@AuthNote", "A", "B"}));
      QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("审核\r通过"));
      QCOMPARE(g.ColDataType(2), int(TypeBoolean));
    } else {
      QCOMPARE(keys, (QStringList{"", "@IsLock", "@AuthSubmit", "A", "B"}));
      // Despite the method's name, true leaves the submit column hidden.
      mdlGridEx::GridShowAuthSubmit(g, true);
      QVERIFY(g.ColHidden(2));
    }
    QVERIFY(g.ColHidden(1));
    QCOMPARE(g.ColWidth(1), 1);
  }
  FlexGrid m;
  m.setCols(2);
  m.AddItem(QStringLiteral("1"));
  mdlGridEx::GridSetMarkPicture(m, 1, 0);
  QVERIFY(!m.Cell(CellPicture, 1, 0, 1, 0).isValid());
  mdlGridEx::GridSetMarkPicture(m, 1, 1);
  QVERIFY(m.Cell(CellPicture, 1, 0, 1, 0).isValid());
  // Runs on the cell that has just received a picture, so mark 2 has to take it away; on an empty
  // cell the check would prove nothing.
  mdlGridEx::GridSetMarkPicture(m, 1, 2);
  QVERIFY(!m.Cell(CellPicture, 1, 0, 1, 0).isValid());
}

// The approval list's captions "审核" CR "通过" / "未通过" / "建议" stood in a
// header of one line, both lines cut (待我审批): the header holds both now.
void TestGridHelpers::approvalCaptionsShowBothLines() {
  FlexGrid g;
  g.setCols(3);
  g.setColKey(1, QStringLiteral("A"));
  g.setColKey(2, QStringLiteral("B"));
  mdlGridEx::GridAddAuthCols(g, 1);
  g.resize(600, 200);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  // Measured with the grid's own font, so the limit holds on any platform or screen scale.
  const int lines = 2 * g.fontMetrics().lineSpacing();
  const int header = g.CellRect(0, g.ColIndex(QStringLiteral("@AuthPass"))).height();
  QVERIFY2(header >= lines, qPrintable(QStringLiteral("%1 px for %2").arg(header).arg(lines)));
}

void TestGridHelpers::copyRowsIntoABill() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(AddGoods(dbs.ado()));
  // The import dialog's rows: code, quantity, price.
  FlexGrid src;
  src.setCols(5);
  const char* keys[] = {"", "CLCode", "Amount", "Price", "Name"};
  for (int c = 0; c < 5; ++c) src.setColKey(c, QString::fromLatin1(keys[c]));
  // The four rows cover the cases of the import: a code with blanks and a line break around it, a
  // code not among the goods, a code the bill already has, and A01 a second time.
  for (const char* r : {"1\t A01\r\n\t2\t9.5\t甲", "2\tX9\t1\t1\t乙", "3\tB01\t4\t8\t丙", "4\tA01\t1\t1\t丁"})
    src.AddItem(QString::fromUtf8(r));
  src.setRow(1);
  for (int r = 1; r <= 4; ++r) src.setIsSelected(r, true);
  GoodsLineServices goods;
  // Answers for any code it is asked for, X9 included, so the refusal of X9 cannot come from here.
  // The remark keeps the code as it was passed in, which lets the test see that A01 arrived
  // trimmed.
  goods.GetMtlFromDBByCode = [](const QString& code, int side, const QString&, const QString& field) {
    auto line = std::make_shared<GridLineRecord>();
    line->SetID(side == 1 && field == QLatin1String("Code") ? -1 : -9);
    line->SetRemark(code);
    return line;
  };
  SetGoodsLineServices(goods);
  FlexGrid bill;
  bill.setCols(4);
  const char* billKeys[] = {"", "Code", "Amount", "Price"};
  for (int c = 0; c < 4; ++c) bill.setColKey(c, QString::fromLatin1(billKeys[c]));
  bill.AddItem(QStringLiteral("1\tB01\t1\t1"));
  mdlGridEx::GridCopySrcToDst(src, bill, 1, QString(), 0, 0, 1);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导入2条记录!\n以下编码 X9 在系统中的基本商品资料不存在，无法导入!"
                                                  "\n以下编码 B01 已经存在，不能重复导入!"));
  // Header, the old B01 line and two imported lines. Both A01 rows are taken, so a code repeated
  // within the selection is not refused, while B01 is, because it was in the bill before.
  QCOMPARE(bill.Rows(), 4);
  const auto line = std::dynamic_pointer_cast<GridLineRecord>(RowObjectOf(bill.RowData(2)));
  QVERIFY(line);
  QCOMPARE(line->Remark(), QStringLiteral("A01"));
  // Quantity and price are taken from the source row; the service left them unset.
  QCOMPARE(line->Amount(), core::Decimal(2));
  QCOMPARE(line->Price(), core::Decimal::Parse("9.5").value());
  // A refused row loses its selection and gets a back colour of its own, so it can be told apart
  // in the source grid afterwards.
  QVERIFY(!src.IsSelected(2));
  QCOMPARE(src.Cell(CellBackColor, 2, 1, 2, 1).toUInt(), 255u);

  // Plain detail rows get negative ids below the table's smallest.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into T_SaleItem (ID, ObjID, Name) Values (-4, 1, 'x')")));
  FlexGrid detail;
  detail.setCols(3);
  detail.setColKey(1, QStringLiteral("ID"));
  detail.setColKey(2, QStringLiteral("Name"));
  src.setRow(3);
  src.setIsSelected(3, true);
  src.setIsSelected(4, true);
  // The smallest ID in T_SaleItem is -4, so the new rows count down from there: -5 and -6. The 77
  // becomes the ObjID of each row's record. Only rows 3 and 4 may arrive, so the selection of the
  // first import must be gone.
  mdlGridEx::GridCopySrcToDst(src, detail, 0, QStringLiteral("T_SaleItem"), 77, 0, 0);
  QCOMPARE(GridRows(detail, {1, 2}), QStringLiteral("-5|丙;-6|丁"));
  QCOMPARE(RowObjectOf(detail.RowData(1))->ObjID(), 77);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导入2条记录!"));
}

void TestGridHelpers::pickRowsBetweenLists() {
  FlexGrid src, dst;
  src.setCols(3);
  dst.setCols(3);
  for (FlexGrid* g : {&src, &dst}) {
    g->setColKey(1, QStringLiteral("Code"));
    g->setColKey(2, QStringLiteral("Name"));
  }
  src.AddItem(QStringLiteral("\tR1\t房间1"));
  src.AddItem(QStringLiteral("\tR2\t房间2"));
  src.AddItem(QStringLiteral("\tR3\t房间3"));
  // All three rows are marked as subtotals and only the outline level makes row 1 the parent of
  // the other two. Whether a row may move is therefore decided by its having children, not by the
  // subtotal mark.
  src.setIsSubtotal(1, true);
  src.setIsSubtotal(2, true);
  src.setRowOutlineLevel(2, 1);
  src.setIsSubtotal(3, true);
  src.setRowOutlineLevel(3, 1);
  src.setRow(1);
  for (int r = 1; r <= 3; ++r) src.setIsSelected(r, true);
  mdlGridEx::GridSelSrcToDst(src, dst, false, false);
  // The group row (with children) stays; its leaves move and hide.
  QCOMPARE(GridRows(dst, {1}), QStringLiteral("R3;R2"));
  QVERIFY(!src.RowHidden(1) && src.RowHidden(2) && src.RowHidden(3));
  // Picking a code already there shows that row again.
  dst.setRowHidden(1, true);
  src.setRow(3);
  src.setIsSelected(3, true);
  // R3 is row 1 of the target and was hidden above. The code is matched against hidden rows too,
  // so the row count stays at 3 and no second R3 appears.
  mdlGridEx::GridSelSrcToDst(src, dst, true, false);
  QCOMPARE(dst.Rows(), 3);
  QVERIFY(!dst.RowHidden(1));
  dst.setRow(1);
  dst.setIsSelected(1, true);
  dst.setIsSelected(2, true);
  // Moving back deletes the rows from the target, which keeps only its header, and shows the
  // source rows with the same codes again.
  mdlGridEx::GridSelDstToSrc(dst, src);
  QCOMPARE(dst.Rows(), 1);
  QVERIFY(!src.RowHidden(2) && !src.RowHidden(3));
}

void TestGridHelpers::goodsPicker() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddGoods(dbs.ado()));
  FlexGrid g;
  GoodsGrid(g);
  g.setCurrentCell(1, 1);
  int shown = 0;
  QString listed;
  // Takes the place of showing the pop-up: 1 stands for a choice, 2 for cancelling, and the
  // current row of grdPage is what gets chosen. The references to locals make it valid only within
  // this function.
  SetPopGridShow([&](PopGridForm& form) {
    FlexGrid& p = *form.grdPage();
    listed = GridRows(p, gridtest::Cols(p, {"Code"}));
    // First a header row (shown again), then the second goods row.
    p.setRow(++shown == 1 ? 0 : p.FixedRows() + 1);
    return 1;
  });
  QString code = QStringLiteral("1");
  QVERIFY(mdlGridEx::ShowPopCodeList(g, code, QStringLiteral("old")));
  QCOMPARE(shown, 2);
  QCOMPARE(listed, QStringLiteral("A01;A12;B01;C01"));  // code, name or short name holds the text
  QCOMPARE(code, QStringLiteral("A12"));
  // A quote in the typed text is a character to find.
  SetPopGridShow([&](PopGridForm& form) {
    listed = GridRows(*form.grdPage(), gridtest::Cols(*form.grdPage(), {"Code"}));
    return 1;
  });
  code = QStringLiteral("'Neil");
  QVERIFY(mdlGridEx::ShowPopCodeListByTextBox(&g, code, QStringLiteral("old")));
  QCOMPARE(listed, QStringLiteral("B01"));
  QCOMPARE(code, QStringLiteral("B01"));
  // Cancelling restores; no match shows nothing.
  SetPopGridShow([](PopGridForm&) { return 2; });
  // The two ways to get false differ in what they leave: cancelling puts the old text back, while
  // a search without a match keeps the typed zzz.
  code = QStringLiteral("A");
  QVERIFY(!mdlGridEx::ShowPopCodeList(g, code, QStringLiteral("old")));
  QCOMPARE(code, QStringLiteral("old"));
  code = QStringLiteral("zzz");
  QVERIFY(!mdlGridEx::ShowPopCodeList(g, code, QStringLiteral("old")));
  QCOMPARE(code, QStringLiteral("zzz"));
  // Without a picker hook the pop-up is shown like every other dialog, so
  // a dialog handler answers it: Enter on the first row.
  SetPopGridShow({});
  QString first;
  {
    // The handler applies only inside these braces. The cast relies on the pop-up being the only
    // dialog opened here.
    core::Modal::ScopedHandler answer([&](QDialog& dialog) {
      auto& form = static_cast<PopGridForm&>(dialog);
      FlexGrid& p = *form.grdPage();
      p.setRow(p.FixedRows());
      first = p.TextMatrix(p.FixedRows(), p.ColIndex(QStringLiteral("Code")));
      QTest::keyClick(&form, Qt::Key_Return);
    });
    code = QStringLiteral("A");
    QVERIFY(mdlGridEx::ShowPopCodeList(g, code, QStringLiteral("old")));
  }
  QVERIFY(!first.isEmpty());
  QCOMPARE(code, first);
  // A user without the cost-price right does not see that column under a cell.
  QVERIFY(dbs.ado().Execute(QStringLiteral("Insert Into Sys_Users (ID, Code, Name, ParentID) Values (5, '05', 'cashier', 1)")));
  // The login must be set, and its user row stored, before the rights are loaded, since they are
  // read for the current user.
  params::gLoginID = 5;
  params::mdlSystem::InitUserPermAll(0);
  // Starts as true so that the test fails if the pop-up never opens.
  bool costShown = true;
  SetPopGridShow([&](PopGridForm& form) {
    costShown = !form.grdPage()->ColHidden(form.grdPage()->ColIndex(QStringLiteral("CostPrice")));
    return 2;
  });
  code = QStringLiteral("A");
  mdlGridEx::ShowPopCodeList(g, code, QString());
  QVERIFY(!costShown);
  params::mdlSystem::ClearUserPermissions();
}

void TestGridHelpers::lookupPicker() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, true);
  QVERIFY(gridtest::Exec(dbs.ado(), {
      "Insert Into Pub_Vender (ID, Code, Name, SName) Values (1, 'V01', '东方供应', 'DF')",
      "Insert Into Pub_Vender (ID, Code, Name, SName) Values (2, 'V02', '西湖茶行', 'XH')",
  }));
  QCOMPARE(mdlGridEx::GetGridTypeByTable(QStringLiteral("Pub_Vender")), std::optional<int>(1001));
  QVERIFY(!mdlGridEx::GetGridTypeByTable(QStringLiteral("Pub_CJB")));
  QLineEdit box;
  SetPopGridShow([](PopGridForm& form) {
    form.grdPage()->setRow(form.grdPage()->FixedRows());
    return 1;
  });
  QString code = QStringLiteral("V"), name = QStringLiteral("旧");
  // Grid type 1001 without its shipped layout: the pop-up has no Code column and the choice fails.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Delete From GridDisp Where GridType=1001")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Delete From GridList Where GridType=1001")));
  QVERIFY(!mdlGridEx::ShowPopCodeListByTextBoxEx(&box, code, QStringLiteral("Pub_Vender"), name, QStringLiteral(" 1=1")));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExShowPopCodeListByTextBox")));
  // With a layout, the condition narrows the rows and the name comes back.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridList (ID, GridType, ChineseName) Values (1001, 1001, '供应商')")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, IsHidden) Values (1001, 1, 'Code', '编码', 0)")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Insert Into GridDisp (GridType, OrderNo, [Key], Caption, IsHidden) Values (1001, 2, 'Name', '名称', 0)")));
  code = QStringLiteral("V");
  // Both suppliers match V, but ID > 1 leaves only V02, which the hook takes as the first data
  // row. The name is written back together with the code and replaces 旧.
  QVERIFY(mdlGridEx::ShowPopCodeListByTextBoxEx(&box, code, QStringLiteral("Pub_Vender"), name, QStringLiteral("ID > 1")));
  QCOMPARE(code, QStringLiteral("V02"));
  QCOMPARE(name, QStringLiteral("西湖茶行"));
}

void TestGridHelpers::goodsRoutinesNameMissingServices() {
  // Enter on the last goods line, the goods-mode import and the size columns
  // used to fall back to plain defaults (a placeholder line, an import that
  // stopped at the first code, no size columns) without a word.
  GRID_OPEN_DBS(0, false);
  testsupport::ScriptedPrompter prompter;
  FlexGrid g;
  GoodsGrid(g);
  g.show();
  QVERIFY(QTest::qWaitForWindowExposed(&g));
  g.setCurrentCell(2, g.ColIndex(QStringLiteral("Amount")));
  // No goods services may be installed at this point, so hooks of earlier tests must be gone.
  // Enter then adds no line, the count stays at 3, and the message names the setter to call.
  mdlGridEx::GridKeyEnter(g, 0);
  QCOMPARE(g.Rows(), 3);
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("grid.SetGoodsLineServices")));

  core::seams::ResetReported();  // each missing service is shown once per run
  FlexGrid src, bill;
  src.setCols(2);
  src.setColKey(1, QStringLiteral("CLCode"));
  src.AddItem(QStringLiteral("1\tA01"));
  src.setIsSelected(1, true);
  bill.setCols(2);
  bill.setColKey(1, QStringLiteral("Code"));
  // Drops the message of the Enter key, so the count below is that of the import alone: one
  // message, with nothing copied into the bill.
  prompter.clear();
  mdlGridEx::GridCopySrcToDst(src, bill, 1, QString(), 0, 0, 0);
  QCOMPARE(bill.Rows(), 1);
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("grid.SetGoodsLineServices")));

  FlexGrid sizes;
  sizes.setCols(3);
  sizes.setColKey(1, QStringLiteral("CLCode"));
  sizes.setColKey(2, QStringLiteral("SizeEx"));
  // Needs no further ResetReported, because this is a different service and has not been reported
  // yet. The report goes to the error log as well as to the user.
  mdlGridEx::GridUpdateSizeColList(3, sizes, false);
  QCOMPARE(sizes.Cols(), 3);
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("grid.SetSizeGroupSource")));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("gridSetSizeGroupSource(seam)")));
}

// The class with Q_OBJECT is declared in a .cpp, so its generated .moc must be included after it;
// without that the test does not link.
TV_TEST_MAIN(TestGridHelpers)
#include "tst_gridhelpers.moc"
