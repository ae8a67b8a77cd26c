// Property tabs of a list: the two tab rows as configured, the tab opened
// from the remembered one, the child-grid width stored in the tab's own
// row, the statements a tab reads for the current record (values bound),
// the property toolbar per tab kind, and the tab settings written in one
// transaction; on both engines where the database is involved.

#include <QtTest>

#include "doclist/PropTabs.h"
#include "doclist/helpers/DocListDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Tab settings go to the system database through sysExec, while the records shown in the tabs lie
// in b.db(). GridChildWidth starts at 0, so any other width found later was saved by the test. By
// default a tab is visible and of kind 5, a grid.
bool AddTabInfo(doclisttest::ListDb& b, int id, int soft, int objID, int orderNo, const QString& caption,
                int visible = 1, int controlType = 5) {
  return b.sysExec(QStringLiteral("Insert Into TabPropInfo (ID, SoftID, ObjID, OrderNo, TabCaption, TabVisible, "
                                  "ControlType, GridChildWidth) Values (?, ?, ?, ?, ?, ?, ?, 0)"),
                   {id, soft, objID, orderNo, caption, visible, controlType});
}

// The position is put before the caption, so a comparison covers both the order and the numbering.
// Positions count from 0 in reading order; they are not the OrderNo values.
QStringList CaptionsOfTabs(const QList<doclist::clsProp>& tabs) {
  QStringList out;
  for (const doclist::clsProp& p : tabs) out << QStringLiteral("%1:%2").arg(p.TabIndex).arg(p.TabCaption);
  return out;
}

// Runs a statement with its bound values as a tab would and keeps only the bill codes, in the
// order the statement asks for.
QStringList CodesOfRows(core::DbTool& db, const doclist::PropStatement& st) {
  QStringList out;
  const core::RecordsetPtr rs = db.OpenRecordset(st.sql, st.params);
  for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Text(QStringLiteral("BillCode"));
  return out;
}

}  // namespace

class TestPropTabs : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void keysAndPositions_data();
  void keysAndPositions();
  void propModule_data();
  void propModule();
  void tabRows_data() { testsupport::AddEngineRows(); }
  void tabRows();
  void openingTab_data();
  void openingTab();
  void childWidthLandsInItsOwnRow_data() { testsupport::AddEngineRows(); }
  void childWidthLandsInItsOwnRow();
  void statementsByOrderType_data();
  void statementsByOrderType();
  void settlementsByCardCodeLiterally_data() { testsupport::AddEngineRows(); }
  void settlementsByCardCodeLiterally();
  void toolbarByKind_data();
  void toolbarByKind();
  void visibleValues_data();
  void visibleValues();
  void settingsSavedByID_data() { testsupport::AddEngineRows(); }
  void settingsSavedByID();
};

void TestPropTabs::keysAndPositions_data() {
  QTest::addColumn<int>("index");
  QTest::addColumn<QString>("key");
  QTest::newRow("first") << 0 << "0K";
  QTest::newRow("thirteenth") << 12 << "12K";
  // Two-digit positions are included because the number in front of the K has to be read as a
  // whole: "10K" is 10 and not 1 or 0.
  QTest::newRow("eleventh") << 10 << "10K";
}

void TestPropTabs::keysAndPositions() {
  QFETCH(int, index);
  QFETCH(QString, key);
  doclist::clsProp p;
  p.TabIndex = index;
  QCOMPARE(p.Key(), key);
  // Key and PositionOfKey have to undo each other. A key without a number gives -1, which cannot
  // be mistaken for the first tab, 0.
  QCOMPARE(doclist::PositionOfKey(p.Key()), index);
  QCOMPARE(doclist::PositionOfKey(QStringLiteral("K")), -1);
}

void TestPropTabs::propModule_data() {
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("propID");
  QTest::addColumn<int>("module");
  // With propID 0 the list uses its own number. Any other propID used here replaces it, including
  // -1, which selects record types as tabs. List 4213 is an exception and maps to module 34 when
  // nothing is set.
  QTest::newRow("own number") << 3 << 0 << 3;
  QTest::newRow("set module") << 3 << 9 << 9;
  QTest::newRow("record types") << 3 << -1 << -1;
  QTest::newRow("approval list") << 4213 << 0 << 34;
}

void TestPropTabs::propModule() {
  QFETCH(int, softID);
  QFETCH(int, propID);
  QFETCH(int, module);
  QCOMPARE(doclist::PropModuleOf(softID, propID), module);
}

void TestPropTabs::tabRows() {
  DOCLIST_OPEN(b);
  // The row with ID 1 has OrderNo 2 and the row with ID 2 has OrderNo 1, so reading by ID would
  // give the wrong order.
  QVERIFY(b.sysExec(QStringLiteral("Insert Into TabPropM (ID, SoftID, OrderNo, TabCaption, TabVisible, TabData) "
                                   "Values (1, 50, 2, '单据', 1, 8), (2, 50, 1, '资料', 1, 7)")));
  QVERIFY(AddTabInfo(b, 11, 50, 7, 2, QStringLiteral("联系人")));
  QVERIFY(AddTabInfo(b, 12, 50, 7, 1, QStringLiteral("详细")));
  QVERIFY(AddTabInfo(b, 13, 50, 8, 3, QStringLiteral("订单")));
  // This row belongs to module 51 and has the lowest OrderNo. Were the module not part of the
  // condition, it would appear as the first tab of module 50.
  QVERIFY(AddTabInfo(b, 14, 51, 7, 0, QStringLiteral("别的模块")));

  const doclist::TabRow first = doclist::ReadTabRowM(b.sys(), 50);
  QVERIFY(first.ok);
  QCOMPARE(CaptionsOfTabs(first.tabs), (QStringList{"0:资料", "1:单据"}));
  // TabData 7 belongs to the row with ID 2, so the other columns follow the sorting together with
  // the caption.
  QCOMPARE(first.tabs[0].TabData, 7);

  // ObjID 0 means no restriction, so the tabs of objects 7 and 8 come together in one row. The
  // next call, with 7, leaves out the tab of object 8, and the positions are counted afresh.
  QCOMPARE(CaptionsOfTabs(doclist::ReadTabRowEx(b.sys(), "TabPropInfo", 50, 0, {}).tabs),
           (QStringList{"0:详细", "1:联系人", "2:订单"}));
  QCOMPARE(CaptionsOfTabs(doclist::ReadTabRowEx(b.sys(), "TabPropInfo", 50, 7, {}).tabs),
           (QStringList{"0:详细", "1:联系人"}));
  QVERIFY(doclist::ReadTabRowEx(b.sys(), "TabPropInfo", 52, 0, {}).tabs.isEmpty());
  QVERIFY(doclist::ReadTabRowM(b.sys(), 52).tabs.isEmpty());

  // Record types as tabs: DBTblList rows by ID, all shown; a list entry
  // that is no number is dropped.
  const doclist::TabRow types = doclist::ReadTabRowEx(b.sys(), "TabPropInfo", -1, 0, QStringLiteral("4019, 3001,x"));
  QVERIFY(types.ok);
  QCOMPARE(types.tabs.size(), 2);
  // The text asks for 4019 first, but the rows come by ID, so 3001 is at position 0. This test
  // does not insert these two types; they have to be in the opened system database.
  QCOMPARE(types.tabs[0].ID, 3001);
  QCOMPARE(types.tabs[0].TableName, QStringLiteral("Member"));
  QCOMPARE(types.tabs[1].TabCaption, QStringLiteral("消费记录"));
  QCOMPARE(types.tabs[1].ControlType, 5);
  QVERIFY(types.tabs[0].TabVisible && types.tabs[1].TabVisible);
  // An empty list of types gives no tabs; it does not mean all types.
  QVERIFY(doclist::ReadTabRowEx(b.sys(), "TabPropInfo", -1, 0, QString()).tabs.isEmpty());
  // A table name that is no identifier reads nothing.
  QVERIFY(!doclist::ReadTabRowEx(b.sys(), "TabPropInfo; Drop Table X", 50, 0, {}).ok);
}

// The remembered tab opens if it is shown. Otherwise the search goes forward to the next shown
// tab, and only if there is none does it go back to the nearest one before. A position outside the
// row is first brought to its nearer end.
void TestPropTabs::openingTab_data() {
  QTest::addColumn<QList<bool>>("visible");
  QTest::addColumn<int>("saved");
  QTest::addColumn<int>("opened");
  QTest::newRow("saved tab shown") << QList<bool>{true, true, true} << 1 << 1;
  QTest::newRow("hidden tab 2 opens tab 3") << QList<bool>{true, true, false, true} << 2 << 3;
  QTest::newRow("next one hidden too: the last shown before") << QList<bool>{true, true, false, false} << 2 << 1;
  // From 1 the search passes the hidden 2 and opens 3, although tab 0 is just as visible and
  // closer.
  QTest::newRow("hidden ones skipped") << QList<bool>{true, false, false, true} << 1 << 3;
  QTest::newRow("last tab hidden") << QList<bool>{true, true, false} << 2 << 1;
  QTest::newRow("first tab") << QList<bool>{true, false} << 0 << 0;
  QTest::newRow("beyond the row") << QList<bool>{true, true} << 4 << 1;
  // Position -3 becomes 0; that tab is hidden, so the search forward finds 1.
  QTest::newRow("below the row") << QList<bool>{false, true} << -3 << 1;
  // The answer -1 means there is nothing to open. Callers have to check for it before using it as
  // an index; an empty row gives the same.
  QTest::newRow("every tab hidden") << QList<bool>{false, false} << 1 << -1;
  QTest::newRow("no tab") << QList<bool>{} << 0 << -1;
}

void TestPropTabs::openingTab() {
  QFETCH(QList<bool>, visible);
  QFETCH(int, saved);
  QFETCH(int, opened);
  QList<doclist::clsProp> tabs;
  // TabIndex is set to the place in the list, as reading a tab row does.
  for (int i = 0; i < visible.size(); ++i) {
    doclist::clsProp p;
    p.TabIndex = i;
    p.TabVisible = visible[i];
    tabs << p;
  }
  QCOMPARE(doclist::OpeningTabPosition(tabs, saved), opened);
}

void TestPropTabs::childWidthLandsInItsOwnRow() {
  DOCLIST_OPEN(b);
  // Two modules whose tabs share an OrderNo.
  QVERIFY(AddTabInfo(b, 21, 60, 0, 2, QStringLiteral("甲")));
  // Same OrderNo as row 21 but another module: a width saved by OrderNo alone would reach this row
  // too.
  QVERIFY(AddTabInfo(b, 22, 61, 0, 2, QStringLiteral("乙")));
  const doclist::TabRow row = doclist::ReadTabRowEx(b.sys(), "TabPropInfo", 60, 0, {});
  QCOMPARE(row.tabs.size(), 1);
  QVERIFY(doclist::SaveChildWidth(b.sys(), "TabPropInfo", 60, row.tabs[0], 2400));
  // Reads by ID and not through ReadTabRowEx, so the check does not depend on the module filter
  // used for saving.
  const auto width = [&](int id) {
    return b.sys().Scalar(QStringLiteral("Select GridChildWidth From TabPropInfo Where ID=?"), {id}).toInt();
  };
  QCOMPARE(width(21), 2400);
  QCOMPARE(width(22), 0);
  // A record type as tab keeps no width anywhere.
  doclist::clsProp type;
  // The number equals that of the tab row 22 on purpose. For a record type the ID comes from
  // DBTblList, so writing by ID without looking at the module would change an unrelated tab.
  type.ID = 22;
  // Having nothing to store counts as success, hence true although no row changes.
  QVERIFY(doclist::SaveChildWidth(b.sys(), "TabPropInfo", -1, type, 999));
  QCOMPARE(width(22), 0);
}

void TestPropTabs::statementsByOrderType_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<int>("orderType");
  QTest::addColumn<QString>("fieldList");
  QTest::addColumn<QString>("where");
  QTest::addColumn<int>("params");
  // Sales match by the record's id, or by code and name together, which takes three values. The
  // purchase row below differs only in comparing the name with Vender instead of Customer.
  QTest::newRow("sales") << "JXC_Order" << 3 << "" << " Where (ObjID=? Or (CustomerCode=? And Customer=?)) And (OrderType=3)" << 3;
  QTest::newRow("purchases") << "JXC_Order" << 31 << "" << " Where (ObjID=? Or (CustomerCode=? And Vender=?)) And (OrderType=31)" << 3;
  // One tab can cover several types: 48 also lists 41 and 44. The types are numbers written into
  // the text, so the count of bound values stays 3.
  QTest::newRow("48 with 41 and 44") << "JXC_Order" << 48 << ""
                                     << " Where (ObjID=? Or (CustomerCode=? And Customer=?)) And (OrderType=48 Or OrderType=41 Or OrderType=44)" << 3;
  // The tab's own type never appears in the condition; 51 is asked for instead. The record matches
  // by id or by its code in OldCode, so only two values are bound.
  QTest::newRow("3651 asks for 51") << "JXC_Order" << 3651 << "" << " Where (ObjID=? Or OldCode=?) And (OrderType=51)" << 2;
  // A type without a rule of its own is matched by id, and the type itself is bound as the second
  // value.
  QTest::newRow("other type") << "JXC_Order" << 7 << "" << " Where ObjID=? And OrderType=?" << 2;
  QTest::newRow("fields of the source") << "CRM_RelInfo" << 0 << "ID,Name" << " Where ObjID=?" << 1;
  QTest::newRow("approval steps, any case") << "oa_authStep" << 0 << "" << " Where ObjID=? And DBID=?" << 2;
}

void TestPropTabs::statementsByOrderType() {
  QFETCH(QString, table);
  QFETCH(int, orderType);
  QFETCH(QString, fieldList);
  QFETCH(QString, where);
  QFETCH(int, params);
  doclist::clsProp p;
  p.TableName = table;
  p.OrderType = orderType;
  // The id is 5, the code C'1, and 3001 is the number that the approval steps compare with DBID.
  // The same arguments serve all rows; each statement binds only those it needs.
  const doclist::PropStatement st =
      doclist::PropGridStatement(p, 5, QStringLiteral("C'1"), QStringLiteral("名"), 3001, fieldList, QStringLiteral(" Order By ID"));
  QVERIFY(st.ok);
  // Only the end of the text is compared, from the condition through the sort order, which leaves
  // the select list to the separate check below.
  QVERIFY2(st.sql.endsWith(where + QStringLiteral(" Order By ID")), qPrintable(st.sql));
  QCOMPARE(st.params.size(), params);
  // The code passed in contains a quote, so finding one in the statement would mean that the code
  // had been written into the text.
  QVERIFY(!st.sql.contains(QLatin1Char('\'')));
  // In each of these rows the record's id is bound first, whatever follows it.
  QCOMPARE(st.params.first().toLongLong(), qint64(5));
  if (!fieldList.isEmpty()) QVERIFY(st.sql.startsWith(QStringLiteral("Select ID,Name From")));
  if (table.toUpper() == QLatin1String("OA_AUTHSTEP")) QCOMPARE(st.params.last().toInt(), 3001);
  // Names that are no identifiers give no statement.
  p.TableName = QStringLiteral("X Where 1=1 --");
  QVERIFY(!doclist::PropGridStatement(p, 5, {}, {}, 0, {}, {}).ok);
  // The valid table comes back so that the field list is the only bad part left. It may lead to a
  // statement or to none, but its text must not appear in the result.
  p.TableName = table;
  p.OrderType = 0;
  QVERIFY(!doclist::PropGridStatement(p, 5, {}, {}, 0, QStringLiteral("ID,Name) From X --"), {}).sql.contains("--"));
}

void TestPropTabs::settlementsByCardCodeLiterally() {
  DOCLIST_OPEN(b);
  // The members whose card numbers the settlements name.
  QVERIFY2(b.insert(QStringLiteral("Member"), {{"ID", 9001}, {"Code", "O'Brien"}, {"Name", "欧"}}) &&
               b.insert(QStringLiteral("Member"), {{"ID", 9002}, {"Code", "M2"}, {"Name", "名"}}),
           qPrintable(b.error()));
  // The member's card code selects its settlements; their ObjID is the room.
  const QList<QVariantMap> rows = {
      {{"ID", 1}, {"BillCode", "S1"}, {"CustomerCode", "O'Brien"}, {"ObjID", 9}, {"OrderType", 3}},
      {{"ID", 2}, {"BillCode", "S2"}, {"CustomerCode", "M2"}, {"ObjID", 1}, {"OrderType", 3}},
      {{"ID", 3}, {"BillCode", "S3"}, {"CustomerCode", "O'Brien"}, {"ObjID", 4}, {"OrderType", 0}},
  };
  // S1 and S3 carry the card code O'Brien but have other ObjID values, 9 and 4. S2 has ObjID 1,
  // the very id passed in below, so a match by ObjID would return S2 instead.
  for (const QVariantMap& r : rows) {
    QVERIFY2(b.insert(QStringLiteral("Hotel_SFB"), r), qPrintable(b.error()));
    // The departed guest's bill each settlement settles.
    QVERIFY2(b.insert(QStringLiteral("Hotel_BKKD"), {{"ID", r["ID"]},
                                                     {"BillCode", QStringLiteral("B%1").arg(r["ID"].toInt())},
                                                     {"RelBillCode", r["BillCode"]},
                                                     {"RZState", "已经离店"}}),
             qPrintable(b.error()));
  }
  doclist::clsProp p;
  p.TableName = QStringLiteral("Hotel_SFB");
  // The settlements have OrderType 3 and 0, yet both are expected in both passes: for this table
  // the tab's order type does not narrow the rows.
  for (int orderType : {0, 3}) {
    p.OrderType = orderType;
    const doclist::PropStatement st =
        doclist::PropGridStatement(p, 1, QStringLiteral("O'Brien"), QStringLiteral("名"), 3001, {}, QStringLiteral(" Order By ID"));
    QCOMPARE(CodesOfRows(b.db(), st), (QStringList{"S1", "S3"}));
  }
  // The whole text is bound as one card code, and no settlement has such a code, so nothing is
  // found. As part of the statement its condition would be true for each row.
  const doclist::PropStatement none =
      doclist::PropGridStatement(p, 1, QStringLiteral("x' or '1'='1"), {}, 3001, {}, QStringLiteral(" Order By ID"));
  QCOMPARE(CodesOfRows(b.db(), none), QStringList());

  // Attachments by the owner's id, newest columns with browse mode 2.
  QVERIFY(b.insert(QStringLiteral("Hotel_SFBFJ"), {{"ID", 1}, {"ObjID", 1}, {"FileName", "a.png"}}));
  // The second attachment belongs to owner 2, the id asked for below. The first has ObjID 1, so
  // b.png as the first row shows that the owner's id selects.
  QVERIFY(b.insert(QStringLiteral("Hotel_SFBFJ"), {{"ID", 2}, {"ObjID", 2}, {"FileName", "b.png"}}));
  doclist::clsProp pic;
  pic.TableName = QStringLiteral("Hotel_SFBFJ");
  // Browse mode 2 adds the column NoteF to the select list. Running both statements also proves
  // that the column exists on both engines, since an unknown one would leave no recordset.
  for (int mode : {0, 2}) {
    const doclist::PropStatement st = doclist::AttachmentStatement(pic, 2, mode, QStringLiteral(" Order By ID"));
    QCOMPARE(st.sql.contains(QStringLiteral("NoteF")), mode == 2);
    const core::RecordsetPtr rs = b.db().OpenRecordset(st.sql, st.params);
    QVERIFY2(rs && !rs->Eof(), qPrintable(b.db().LastError()));
    QCOMPARE(rs->Text(QStringLiteral("FileName")), QStringLiteral("b.png"));
  }
}

void TestPropTabs::toolbarByKind_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("gridType");
  QTest::addColumn<int>("browMode");
  QTest::addColumn<QString>("shown");  // A add, E edit, D delete, R rename, F find, I import, X export, G design, S sum
  QTest::addColumn<QString>("editCaption");
  QTest::addColumn<bool>("hasToolBar");
  QTest::addColumn<int>("runInfo");
  QTest::addColumn<QString>("row");  // the toolbar row: shown, collapsed, or kept as it is
  QTest::newRow("record form") << 0 << 0 << 0 << "EG" << "修改" << false << 0 << "shown";
  // The buttons are hidden and the row collapsed although HasToolBar is true, so for this kind the
  // flag has no say. The caption is filled even with the edit button hidden.
  QTest::newRow("detail text") << 4 << 0 << 0 << "" << "修改" << true << 1 << "collapsed";
  // For grids and pictures the row follows HasToolBar: true shows it, false collapses it with
  // runInfo 0 and leaves it as it is with runInfo 1.
  QTest::newRow("grid") << 5 << 1001 << 0 << "AEDXGS" << "修改" << true << 0 << "shown";
  // Import is offered for grid type 3034 but not for 1001, so it depends on the grid type and not
  // on the kind of tab.
  QTest::newRow("grid with import") << 5 << 3034 << 0 << "AEDIXGS" << "修改" << false << 0 << "collapsed";
  QTest::newRow("grid without toolbar, parent-folder layout") << 5 << 1001 << 0 << "AEDXGS" << "修改" << false << 1
                                                              << "kept";
  QTest::newRow("pictures, rename") << 6 << 0 << 0 << "AEDRF" << "修改" << true << 1 << "shown";
  // Browse mode 1 takes away renaming and leaves the other picture buttons as they are.
  QTest::newRow("pictures, web page") << 6 << 0 << 1 << "AEDF" << "修改" << false << 1 << "kept";
  // A remark shows its row even without HasToolBar, since the edit button is the one that saves
  // the text, as its caption says.
  QTest::newRow("remark") << 7 << 0 << 0 << "E" << "保存修改" << false << 1 << "shown";
}

void TestPropTabs::toolbarByKind() {
  QFETCH(int, kind);
  QFETCH(int, gridType);
  QFETCH(int, browMode);
  QFETCH(QString, shown);
  QFETCH(QString, editCaption);
  QFETCH(bool, hasToolBar);
  QFETCH(int, runInfo);
  QFETCH(QString, row);
  doclist::clsProp p;
  p.ControlType = kind;
  p.GridType = gridType;
  p.HasToolBar = hasToolBar;
  const doclist::PropToolbar b = doclist::PropToolbarOf(p, browMode, runInfo);
  // The letters are added in the fixed order A E D R F I X G S. An expected text in the table
  // above has to keep that order, or the comparison fails with the right buttons showing.
  QString got;
  if (b.add) got += 'A';
  if (b.edit) got += 'E';
  if (b.del) got += 'D';
  if (b.rename) got += 'R';
  if (b.find) got += 'F';
  if (b.importRows) got += 'I';
  if (b.exportRows) got += 'X';
  if (b.design) got += 'G';
  if (b.showSum) got += 'S';
  QCOMPARE(got, shown);
  QCOMPARE(b.editCaption, editCaption);
  using Row = doclist::PropToolbar::Row;
  QCOMPARE(QString::fromLatin1(b.row == Row::Shown ? "shown" : b.row == Row::Collapsed ? "collapsed" : "kept"), row);
}

void TestPropTabs::visibleValues_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("value");
  // Only 0 and False hide a tab. Empty, unreadable and negative entries give 1, so a bad cell
  // leaves the tab visible instead of making it disappear.
  QTest::newRow("empty saves 1") << "" << 1;
  QTest::newRow("zero") << "0" << 0;
  QTest::newRow("one") << "1" << 1;
  QTest::newRow("minus one") << "-1" << 1;
  QTest::newRow("False") << "False" << 0;
  QTest::newRow("True") << "True" << 1;
  QTest::newRow("no number") << "abc" << 1;
}

void TestPropTabs::visibleValues() {
  QFETCH(QString, text);
  QFETCH(int, value);
  QCOMPARE(doclist::PropVisibleValue(text), value);
}

void TestPropTabs::settingsSavedByID() {
  DOCLIST_OPEN(b);
  QVERIFY(AddTabInfo(b, 31, 70, 0, 1, QStringLiteral("甲")));
  // This tab starts hidden and the first one visible. The rows saved below turn both around, so
  // neither result could come from the starting values.
  QVERIFY(AddTabInfo(b, 32, 70, 0, 2, QStringLiteral("乙"), 0));
  // The third text goes by the same rule as PropVisibleValue: "0" hides tab 31, and the null text
  // for tab 32 counts as 1.
  const QList<doclist::PropSetRow> rows = {{31, QStringLiteral("O'Brien的页"), QStringLiteral("0")},
                                           {32, QStringLiteral("乙"), QString()}};
  QVERIFY(doclist::SavePropSettings(b.sys(), QStringLiteral("TabPropInfo"), rows));
  // Reading the module again keeps the order, because OrderNo is not among the saved settings:
  // index 0 is still tab 31 and index 1 tab 32.
  const doclist::TabRow saved = doclist::ReadTabRowEx(b.sys(), "TabPropInfo", 70, 0, {});
  QCOMPARE(saved.tabs.size(), 2);
  QCOMPARE(saved.tabs[0].TabCaption, QStringLiteral("O'Brien的页"));
  QVERIFY(!saved.tabs[0].TabVisible);
  QVERIFY(saved.tabs[1].TabVisible);  // an empty cell shows the tab
  // The rows are the same as in the call that succeeded, so the refusal comes from the table name
  // alone.
  QVERIFY(!doclist::SavePropSettings(b.sys(), QStringLiteral("TabPropInfo Set X=1 --"), rows));
}

TV_TEST_GUILESS_MAIN(TestPropTabs)
#include "tst_proptabs.moc"
