// The designer's type derivation and deletion, layout rows, type
// properties, report templates and automatic layout.

#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/db/StatementFault.h"
#include "designer/DBStyle.h"
#include "designer/helpers/DesignerDb.h"
#include "params/ValueDicts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

using designertest::DesignerDb;

namespace {

// Record type 31 with grid columns and a group of derived types to come.
bool OpenBase31(DesignerDb& d) {
  // The type rows need an open database, so the order of the two calls matters. The columns get
  // GridDisp IDs 3101 and 3102.
  return d.open() && designertest::AddRecordType(d, 31, 3, 6, {QStringLiteral("Name:名称"), QStringLiteral("Tel:电话")});
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  // Opening a file for writing does not create its folder, so the path is made first.
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString& path) {
  QFile f(path);
  // A file that can't be opened reads as empty, so a comparison with expected content fails
  // instead of stopping the test.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int CellsAt(DesignerDb& d, int row) {
  // Counts cells of type 9001 only; cells of another type in the same row do not show here.
  return d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001 And [Row]=?"), {row});
}

}  // namespace

// Each test builds its own DesignerDb, so no rows, files or current type carry over from one to
// the next. A slot ending in _data supplies the rows with which Qt Test runs the slot of the same
// name.
class TestDesignerTypes : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void derivedNumbers_data();
  void derivedNumbers();
  void newTypeCopiesInOneTransaction();
  void newTypeNumberFreeInListAndGrids();
  void baseWithoutGridListWritesNothing();
  void deletedTypesTakeTheirTemplates();
  void insertRowShiftsStoredCells();
  void deleteRowsBottomFirst_data();
  void deleteRowsBottomFirst();
  void typePropertyValuesBound();
  void editInOtherRowKeepsCurrentType();
  void templateCopiedIntoPlainFolder();
  void templatePathOutsideReportFolderRefused();
  void failedCopyKeepsOldTemplate();
  void autoFillPlacesColumns();
  void autoFillFaultKeepsOldLayout();
};

// The expected numbers fit one rule: the parent is filled with zeros on the right to four digits,
// then the counter follows with at least two digits. So 31 and 1 give 3100 and 01, that is 310001,
// while 4018 and 3 give 401803.
void TestDesignerTypes::derivedNumbers_data() {
  QTest::addColumn<qint64>("parent");
  QTest::addColumn<int>("counter");
  QTest::addColumn<qint64>("number");
  QTest::newRow("two digits") << qint64(31) << 1 << qint64(310001);
  QTest::newRow("three digits") << qint64(604) << 2 << qint64(604002);
  QTest::newRow("four digits") << qint64(4018) << 3 << qint64(401803);
  // A counter above 99 makes the number longer instead of using up the filling zeros: 3100 and 100
  // give 3100100.
  QTest::newRow("counter 100") << qint64(31) << 100 << qint64(3100100);
  // A parent of more than four digits has no derived numbers; 0 stands for that.
  QTest::newRow("five digits") << qint64(12345) << 1 << qint64(0);
}

void TestDesignerTypes::derivedNumbers() {
  QFETCH(qint64, parent);
  QFETCH(int, counter);
  QFETCH(qint64, number);
  QCOMPARE(designer::DBStyle::DerivedNumber(parent, counter), number);
}

// Deriving a type must copy its list row, its GridList row and its GridDisp columns under one new
// number, and show it in the type grid at once.
void TestDesignerTypes::newTypeCopiesInOneTransaction() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(OpenBase31(d), qPrintable(d.error()));
  designer::DesignerSpec spec = designer::InitEx(31, 3, QStringLiteral("DBTblDftRpt"));
  designer::SetGroupType(spec, 31, 0, QStringLiteral("贵宾"));
  designer::DBStyle& s = d.style(spec);
  // The returned row is that of the current type. The base is the first row below the fixed ones.
  QCOMPARE(s.LoadTableList(0), d.page.FixedRows());
  const int first = s.AddDerivedType();
  QVERIFY(first > d.page.FixedRows());
  QCOMPARE(d.page.RowData(first).toInt(), 310001);
  // The second number is the parent's next counter, 310002, and not a number derived from 310001.
  QCOMPARE(d.page.RowOutlineLevel(first), 1);
  // Adding with the derived row current still derives from the base.
  QCOMPARE(d.page.RowData(s.AddDerivedType()).toInt(), 310002);
  const core::RecordsetPtr rs = d.sys().OpenRecordset(QStringLiteral("Select * From DBTblList Where ID=310001"));
  QCOMPARE(rs->RecordCount(), 1);
  // The new type points to a grid of its own number, so later changes to its columns leave grid 31
  // alone.
  QCOMPARE(rs->Int(QStringLiteral("GridType")), 310001);
  QCOMPARE(rs->Int(QStringLiteral("ParentID")), 31);
  // The caption comes from the base row; the group caption given to SetGroupType does not replace
  // it.
  QCOMPARE(rs->Text(QStringLiteral("Caption")), QStringLiteral("测试资料"));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From GridList Where GridType=310001")), 1);
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From GridDisp Where GridType=310001")), 2);
  // The copied columns must take new IDs, since 3101 and 3102 (31 * 100 + 1 and + 2) still belong
  // to the base's own columns.
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From GridDisp Where GridType=310001 And ID In (3101, 3102)")), 0);
  // The base has no layout cells in this test, so the derived type must have none either.
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=310001")), 0);
  // The list shows the base and its derived types.
  s.LoadTableList(0);
  // Three rows: 31, 310001 and 310002. The list was loaded again, so this checks what is stored
  // and not just the rows added on screen.
  QCOMPARE(d.page.Rows() - d.page.FixedRows(), 3);
  QVERIFY(prompter.asked().isEmpty());
}

void TestDesignerTypes::newTypeNumberFreeInListAndGrids() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(OpenBase31(d), qPrintable(d.error()));
  // Counters 1 and 3 taken: the count starts at 3, and 310003 is taken too.
  QVERIFY(d.exec(QStringLiteral("Insert Into DBTblList (ID, ParentID, GridType) Values (310001, 31, 310001), (310003, 31, 310003)")));
  // A grid layout left behind under a free list number blocks it as well.
  QVERIFY(d.exec(QStringLiteral("Insert Into GridList (ID, GridType) Values (1, 310004)")));
  designer::DBStyle& s = d.style(designer::InitEx(31, 3, QStringLiteral("DBTblDftRpt")));
  // Two derived rows are stored, so the search starts at counter 3. 310003 is in the list and
  // 310004 in GridList, which leaves 310005. The gap at 310002 is not filled.
  QCOMPARE(s.GenNewType(QStringLiteral("DBTblList"), 31), qint64(310005));
  QString why;
  // 31001 has five digits, so no number can be derived; the reason comes back through the optional
  // last argument.
  QCOMPARE(s.GenNewType(QStringLiteral("DBTblList"), 31001, &why), qint64(0));
  QVERIFY(why.contains(QStringLiteral("超过四位")));
}

// A base without a GridList row failed after the new number showed in the
// grid: the type list showed a type that was never stored.
void TestDesignerTypes::baseWithoutGridListWritesNothing() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(OpenBase31(d), qPrintable(d.error()));
  // Only the GridList row goes. The base's GridDisp columns stay, so a copy that did not stop
  // would have something to write.
  QVERIFY(d.exec(QStringLiteral("Delete From GridList Where GridType=31")));
  designer::DesignerSpec spec = designer::InitEx(31, 3, QStringLiteral("DBTblDftRpt"));
  designer::SetGroupType(spec, 31, 0, QStringLiteral("贵宾"));
  designer::DBStyle& s = d.style(spec);
  s.LoadTableList(0);
  // Taken before the attempt, so that a row added to the grid and left there after the failure is
  // noticed.
  const int rows = d.page.Rows();
  QCOMPARE(s.AddDerivedType(), -1);
  QCOMPARE(d.page.Rows(), rows);
  QCOMPARE(prompter.messageTexts().size(), 1);
  // The message has to name the table that lacks the row, so the user can tell why no type was
  // added.
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("GridList")));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblList Where ParentID=31")), 0);
  // Every number derived from 31 lies above 310000, while the base's own columns have GridType 31
  // and stay out of the count.
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From GridDisp Where GridType>310000")), 0);
}

// Deleting a type left its report templates, which a number handed out
// again inherited.
void TestDesignerTypes::deletedTypesTakeTheirTemplates() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(OpenBase31(d), qPrintable(d.error()));
  designer::DesignerSpec spec = designer::InitEx(31, 3, QStringLiteral("DBTblDftRpt"));
  designer::SetGroupType(spec, 31, 0, QStringLiteral("贵宾"));
  designer::DBStyle& s = d.style(spec);
  s.LoadTableList(0);
  QVector<int> rows;
  // Gives 310001 to 310004 in that order, so rows[0] is 310001. Three of them are deleted and the
  // fourth shows that the deletion reaches no further.
  for (int i = 0; i < 4; ++i) rows << s.AddDerivedType();
  for (int number : {310001, 310002, 310003, 310004}) {
    // The base has neither cells nor templates to copy, so each derived type gets one of both
    // here. Without them the counts below would be zero from the start.
    QVERIFY(d.exec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, [Row], Col, Code) Values (?, ?, ?, 1, 2, 'Name')"),
                   {number, number, number}));
    QVERIFY(d.exec(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, FileName, OrderNo) Values (?, ?, 'x', 1)"), {number, number}));
  }
  // The base row is never deleted, whatever else is selected.
  QVERIFY(!s.DeleteTypes({d.page.FixedRows()}));
  // The rows are passed out of order and together with the base. Row positions move up as rows are
  // removed, so the result must not depend on the order given; the base is passed over and the
  // others still go.
  QVERIFY(s.DeleteTypes({rows[2], rows[0], rows[1], d.page.FixedRows()}));
  // Each entry is a table with the start of its condition, completed below once for the deleted
  // numbers and once for the one that stays.
  for (const char* table : {"DBTblField Where ObjID", "DBTblList Where ID", "GridDisp Where GridType", "GridList Where GridType",
                            "DBTblDftRpt Where ObjID"}) {
    const QString sql = QStringLiteral("Select Count(*) From ") + QString::fromLatin1(table);
    QCOMPARE(d.count(sql + QStringLiteral(" In (310001, 310002, 310003)")), 0);
    QVERIFY(d.count(sql + QStringLiteral("=310004")) > 0);
  }
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblList Where ID=31")), 1);
  // The base and 310004 remain, and 310004 has moved up to the row directly below the base.
  QCOMPARE(d.page.Rows() - d.page.FixedRows(), 2);
  QCOMPARE(d.page.RowData(d.page.FixedRows() + 1).toInt(), 310004);
}

void TestDesignerTypes::insertRowShiftsStoredCells() {
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 5, 2, {QStringLiteral("Name:名称")}));
  // A second type with the same rows. Its cells must stay where they are when a row is inserted in
  // the layout of 9001.
  QVERIFY(designertest::AddRecordType(d, 9002, 5, 2, {QStringLiteral("Name:名称")}));
  // The ID is the type times 10 plus the row, so 90013 is the cell that starts in row 3 of type
  // 9001 and 90023 its counterpart in 9002.
  for (int r = 1; r <= 5; ++r)
    for (int obj : {9001, 9002})
      QVERIFY(d.exec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, [Row], Col, Code) Values (?, ?, ?, ?, 2, ?)"),
                     {obj * 10 + r, obj, obj, r, QStringLiteral("R%1").arg(r)}));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  s.LoadTableList(3);
  // Inserting at row 3 moves rows 3, 4 and 5 to 4, 5 and 6, and leaves rows 1 and 2 in place. Row
  // 3 is then empty, both in the table and in the layout grid.
  QVERIFY(s.InsertLayoutRow(3));
  QCOMPARE(d.scalar(QStringLiteral("Select [Row] From DBTblField Where ID=90013")).toInt(), 4);
  QCOMPARE(d.scalar(QStringLiteral("Select [Row] From DBTblField Where ID=90015")).toInt(), 6);
  QCOMPARE(d.scalar(QStringLiteral("Select [Row] From DBTblField Where ID=90012")).toInt(), 2);
  QCOMPARE(CellsAt(d, 3), 0);
  QCOMPARE(d.scalar(QStringLiteral("Select [Row] From DBTblField Where ID=90023")).toInt(), 3);
  QCOMPARE(d.field.TextMatrix(3, 2), QString());
  // One heading row, the five rows of the type and the inserted one.
  QCOMPARE(d.field.Rows(), 7);
}

// The same two rows in both orders; the outcome has to be the same.
void TestDesignerTypes::deleteRowsBottomFirst_data() {
  QTest::addColumn<QVector<int>>("selection");
  QTest::newRow("in row order") << QVector<int>{2, 4};
  QTest::newRow("in reverse order") << QVector<int>{4, 2};
}

// Rows were deleted in selection order: with row 2 first, the shift moved
// row 5 into 4 and the second deletion took the wrong row.
void TestDesignerTypes::deleteRowsBottomFirst() {
  QFETCH(QVector<int>, selection);
  testsupport::ScriptedPrompter prompter;
  // Yes is set before the deletion, so that a question it asks is accepted.
  prompter.answerMessage(platform::Yes);
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 5, 2, {QStringLiteral("Name:名称")}));
  // The code keeps the row a cell started in, so the result shows both which records survived and
  // where they ended up.
  for (int r = 1; r <= 5; ++r)
    QVERIFY(d.exec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, [Row], Col, Code) Values (?, 9001, 9001, ?, 2, ?)"),
                   {r, r, QStringLiteral("R%1").arg(r)}));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  s.LoadTableList(3);
  QVERIFY(s.DeleteLayoutRows(selection));
  const core::RecordsetPtr rs = d.sys().OpenRecordset(QStringLiteral("Select Code, [Row] From DBTblField Where ObjID=9001 Order By [Row]"));
  QStringList got;
  for (; !rs->Eof(); rs->MoveNext()) got << rs->Text(QStringLiteral("Code")) + QLatin1Char('@') + rs->Text(QStringLiteral("Row"));
  // Row 4 goes first and R5 moves from 5 to 4. Then row 2 goes, R3 moves from 3 to 2 and R5 from 4
  // to 3.
  QCOMPARE(got, (QStringList{QStringLiteral("R1@1"), QStringLiteral("R3@2"), QStringLiteral("R5@3")}));
  // The heading row and the three rows that are left.
  QCOMPARE(d.field.Rows(), 4);
}

// Typed values went into "Set [k] =" unquoted: "1, Caption='x'" rewrote
// another column, and a changed ID orphaned the type's cells.
void TestDesignerTypes::typePropertyValuesBound() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 3, 6, {QStringLiteral("Name:名称")}));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  const int row = s.LoadTableList(3);
  // Columns are looked up by key, so the test does not depend on their order in the type grid.
  auto col = [&](const char* key) { return d.page.ColIndex(QString::fromLatin1(key)); };
  QVERIFY(s.EditTypeProperty(row, col("AutoCode"), QStringLiteral("1")));
  QCOMPARE(d.count(QStringLiteral("Select AutoCode From DBTblList Where ID=9001")), 1);
  QVERIFY(s.EditTypeProperty(row, col("AutoCode"), QStringLiteral("2")));
  // The typed 2 is accepted but stored as 0, not as 2.
  QCOMPARE(d.count(QStringLiteral("Select AutoCode From DBTblList Where ID=9001")), 0);
  QVERIFY(s.EditTypeProperty(row, col("Rows"), QStringLiteral("12")));
  QCOMPARE(d.count(QStringLiteral("Select [Rows] From DBTblList Where ID=9001")), 12);
  QVERIFY(prompter.asked().isEmpty());
  // An empty text, a text that carries a second assignment, and a word are each refused. The
  // prompter is cleared on each pass, so exactly one message is counted per value, and the cell
  // must show the stored 12 again.
  for (const QString& bad : {QString(), QStringLiteral("1, Caption='x'"), QStringLiteral("abc")}) {
    prompter.clear();
    QVERIFY(!s.EditTypeProperty(row, col("Rows"), bad));
    QCOMPARE(prompter.messageTexts().size(), 1);
    QCOMPARE(d.page.TextMatrix(row, col("Rows")), QStringLiteral("12"));
  }
  QCOMPARE(d.count(QStringLiteral("Select [Rows] From DBTblList Where ID=9001")), 12);
  // The second assignment in the refused text must not have reached the Caption column.
  QCOMPARE(d.scalar(QStringLiteral("Select Caption From DBTblList Where ID=9001")).toString(), QStringLiteral("测试资料"));
  // A caption may hold apostrophes and has to be stored exactly as typed.
  QVERIFY(s.EditTypeProperty(row, col("Caption"), QStringLiteral("O'Brien's")));
  QCOMPARE(d.scalar(QStringLiteral("Select Caption From DBTblList Where ID=9001")).toString(), QStringLiteral("O'Brien's"));
  // The ID can't be edited: the call fails, the cell shows 9001 again and the row is still found
  // under that number.
  QVERIFY(!s.EditTypeProperty(row, col("ID"), QStringLiteral("9009")));
  QCOMPARE(d.page.TextMatrix(row, col("ID")), QStringLiteral("9001"));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblList Where ID=9001")), 1);
}

// An edit or a button in another row of the type grid made that row's type
// the one later cell edits went to.
void TestDesignerTypes::editInOtherRowKeepsCurrentType() {
  DesignerDb d;
  designer::DBStyle* style = designertest::OpenOnType(d, 3, 6, {QStringLiteral("Name:名称")});
  QVERIFY2(style, qPrintable(d.error()));
  designer::DBStyle& s = *style;
  QVERIFY(designertest::AddRecordType(d, 9002, 3, 6, {QStringLiteral("Tel:电话")}));
  // Type 9002 was added after OpenOnType() had loaded the list, so it is loaded again to get a row
  // for it. The designer was opened on 9001, which stays the current type.
  s.LoadTableList(3);
  const int other = s.RowOfType(9002);
  QVERIFY(other > 0);
  // Both calls are given the row of 9002 and must write to that type, while ObjID() goes on naming
  // 9001.
  QVERIFY(s.EditTypeProperty(other, d.page.ColIndex(QStringLiteral("Caption")), QStringLiteral("别的")));
  QVERIFY(s.SetDefaultTemplate(other, d.folder() + QStringLiteral("/x/Other.rpt")));
  QCOMPARE(s.ObjID(), 9001);
  // The text is the GridDisp ID of the Name column (9001 * 100 + 1) followed by K. The new cell
  // goes to the current type, so it shows which type the designer really writes to.
  QVERIFY(s.PlaceField(1, 2, QStringLiteral("900101K")));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001")), 1);
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9002")), 0);
  // Folder and extension are dropped from the given path: "/x/Other.rpt" is stored as "Other".
  QCOMPARE(d.scalar(QStringLiteral("Select RptFileName From DBTblList Where ID=9002")).toString(), QStringLiteral("Other"));
}

void TestDesignerTypes::templateCopiedIntoPlainFolder() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  designer::DBStyle* style = designertest::OpenOnType(d, 3, 6, {QStringLiteral("Name:名称")}, QStringLiteral("Sale"));
  QVERIFY2(style, qPrintable(d.error()));
  designer::DBStyle& s = *style;
  QVERIFY(d.exec(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, FileName, OrderNo) Values (7, 9001, '', 1)")));
  // The template row was inserted after the designer had loaded its lists, so the template list is
  // loaded again before a row of it is used.
  s.LoadDftRptList(9001);
  QCOMPARE(d.prop.Rows(), d.prop.FixedRows() + 1);
  const QString source = d.folder() + QStringLiteral("/elsewhere/Sales.rpt");
  QVERIFY(WriteFile(source, "one"));
  const int row = d.prop.FixedRows();
  QVERIFY(s.CopyTemplate(row, source));
  // The target is made of the report folder, the type's ParentPath and the base name of the
  // source, with .tab in place of .rpt.
  const QString target = s.ReportFolder() + QStringLiteral("/Sale/Sales.tab");
  QCOMPARE(ReadFile(target), QByteArray("one"));
  QCOMPARE(d.scalar(QStringLiteral("Select FileName From DBTblDftRpt Where ID=7")).toString(), QStringLiteral("Sales"));
  // No file of that name was there yet, so nothing is asked.
  QVERIFY(prompter.asked().isEmpty());
  // The target itself copies nothing and asks nothing.
  QVERIFY(s.CopyTemplate(row, target));
  QVERIFY(prompter.asked().isEmpty());
  QCOMPARE(ReadFile(target), QByteArray("one"));
  // Another file of that name replaces it after the message.
  const QString other = d.folder() + QStringLiteral("/other/Sales.tab");
  QVERIFY(WriteFile(other, "two"));
  QVERIFY(s.CopyTemplate(row, other));
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("[") + s.ReportFolder() + QStringLiteral("/Sale]路径下已经存在文件[Sales],新的文件将会替换原来的文件")});
  QCOMPARE(ReadFile(target), QByteArray("two"));
  // No partial copy may stay beside the finished template.
  QVERIFY(!QFile::exists(s.ReportFolder() + QStringLiteral("/Sale/.Sales.tab.part")));
  // The default template stores the base name only and copies nothing.
  QVERIFY(s.SetDefaultTemplate(s.RowOfType(9001), d.folder() + QStringLiteral("/x/Bill.rpt")));
  QCOMPARE(d.scalar(QStringLiteral("Select RptFileName From DBTblList Where ID=9001")).toString(), QStringLiteral("Bill"));
  QVERIFY(!QFile::exists(s.ReportFolder() + QStringLiteral("/Sale/Bill.tab")));
}

// ParentPath was joined to the report folder as typed: "..\x" copied a file
// outside it.
void TestDesignerTypes::templatePathOutsideReportFolderRefused() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 3, 6, {QStringLiteral("Name:名称")}));
  // The name Old makes a change visible: after a refused copy the record must still hold it.
  QVERIFY(d.exec(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, FileName, OrderNo) Values (7, 9001, 'Old', 1)")));
  const QString source = d.folder() + QStringLiteral("/elsewhere/Sales.rpt");
  QVERIFY(WriteFile(source, "one"));
  // The paths are a step up, an absolute path, a path that climbs out after a plain folder, and a
  // drive path. The report folder is "Report" under the fixture's folder, so the first and third
  // would both end in "x" beside it, which is where the file check looks.
  for (const QString& path : {QStringLiteral("../x"), QStringLiteral("/tmp"), QStringLiteral("Sale/../../x"),
                              QStringLiteral("C:\\x")}) {
    QVERIFY(d.exec(QStringLiteral("Update DBTblList Set ParentPath=? Where ID=9001"), {path}));
    // The designer is built anew on each pass, after the path has been changed in the table, so it
    // loads the type with the path under test.
    designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
    s.LoadTableList(3);
    prompter.clear();
    QVERIFY(!s.CopyTemplate(d.prop.FixedRows(), source));
    QCOMPARE(prompter.messageTexts().size(), 1);
    QVERIFY(!QFile::exists(d.folder() + QStringLiteral("/x/Sales.tab")));
    QCOMPARE(d.scalar(QStringLiteral("Select FileName From DBTblDftRpt Where ID=7")).toString(), QStringLiteral("Old"));
  }
}

// The copy replaced the old template in place: a failed copy destroyed it.
void TestDesignerTypes::failedCopyKeepsOldTemplate() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  // ParentPath may have more than one level; "A/B" is a plain folder below the report folder and
  // is not refused.
  designer::DBStyle* style = designertest::OpenOnType(d, 3, 6, {QStringLiteral("Name:名称")}, QStringLiteral("A/B"));
  QVERIFY2(style, qPrintable(d.error()));
  designer::DBStyle& s = *style;
  QVERIFY(d.exec(QStringLiteral("Insert Into DBTblDftRpt (ID, ObjID, FileName, OrderNo) Values (7, 9001, 'Sales', 1)")));
  s.LoadDftRptList(9001);
  const QString target = s.ReportFolder() + QStringLiteral("/A/B/Sales.tab");
  // The old template stands at the very place the copy would write to, and the source named below
  // does not exist, so the copy has to fail.
  QVERIFY(WriteFile(target, "old"));
  QVERIFY(!s.CopyTemplate(d.prop.FixedRows(), d.folder() + QStringLiteral("/missing/Sales.rpt")));
  QCOMPARE(ReadFile(target), QByteArray("old"));
  QVERIFY(!QFile::exists(s.ReportFolder() + QStringLiteral("/A/B/.Sales.tab.part")));
}

void TestDesignerTypes::autoFillPlacesColumns() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  // Six layout columns make three pairs of title and content, with the content in columns 2, 4 and
  // 6. The keys cover the special cases: ID, two keys that differ only in case, a date column
  // without a telling name, and hidden columns with and without a caption.
  QVERIFY(designertest::AddRecordType(
      d, 9001, 2, 6,
      {QStringLiteral("ID:编号"), QStringLiteral("Code:编码"), QStringLiteral("Name:名称"), QStringLiteral("BillDate:日期"),
       QStringLiteral("billdate:小写日期"), QStringLiteral("Birth:生日:date"), QStringLiteral("Tel:电话"),
       QStringLiteral("Secret:密码:hidden"), QStringLiteral("GroupID::hidden"), QStringLiteral("Addr:地址")}));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  s.LoadTableList(3);
  // Cancel changes nothing.
  QVERIFY(!s.AutoFillLayout());
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001")), 0);
  // The run before had no answer set and counted as Cancel; from here the question is answered
  // with Ok.
  prompter.answerMessage(platform::Ok);
  QVERIFY(s.AutoFillLayout());
  const core::RecordsetPtr rs =
      d.sys().OpenRecordset(QStringLiteral("Select * From DBTblField Where ObjID=9001 Order By [Row], Col"));
  QStringList got;
  for (; !rs->Eof(); rs->MoveNext())
    got << QStringLiteral("%1(%2,%3)s%4")
               .arg(rs->Text(QStringLiteral("Code")))
               .arg(rs->Int(QStringLiteral("Row")))
               .arg(rs->Int(QStringLiteral("Col")))
               .arg(rs->Int(QStringLiteral("Style")));
  // ID and the hidden Secret are left out, which leaves eight cells, three to a row. The hidden
  // GroupID without a caption is placed, with style 1. BillDate gets style 2 by its key and Birth
  // by its date type, while billdate in lower case gets 0, so the key is compared with its case.
  QCOMPARE(got, (QStringList{QStringLiteral("Code(1,2)s0"), QStringLiteral("Name(1,4)s0"), QStringLiteral("BillDate(1,6)s2"),
                             QStringLiteral("billdate(2,2)s0"), QStringLiteral("Birth(2,4)s2"), QStringLiteral("Tel(2,6)s0"),
                             QStringLiteral("GroupID(3,2)s1"), QStringLiteral("Addr(3,4)s0")}));
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001 And GridType=9001")), 8);
  // The layout grid shows the new cells (within the type's Rows).
  QCOMPARE(d.field.TextMatrix(1, 2), QStringLiteral("@编码"));
  // An odd column count wraps after the last pair that fits; fewer than two is refused.
  QVERIFY(d.exec(QStringLiteral("Update DBTblList Set Cols=5 Where ID=9001")));
  // Five columns hold two whole pairs, with content in 2 and 4. The same eight cells then need
  // four rows. Cols was changed in the table only, so the fill has to use the stored value.
  prompter.answerMessage(platform::Ok);
  QVERIFY(s.AutoFillLayout());
  QCOMPARE(d.count(QStringLiteral("Select Max(Col) From DBTblField Where ObjID=9001")), 4);
  QCOMPARE(d.count(QStringLiteral("Select Max([Row]) From DBTblField Where ObjID=9001")), 4);
  QVERIFY(d.exec(QStringLiteral("Update DBTblList Set Cols=1 Where ID=9001")));
  prompter.answerMessage(platform::Ok);
  prompter.clear();
  QVERIFY(!s.AutoFillLayout());
  // The question and the refusal make two messages.
  QCOMPARE(prompter.messageTexts().size(), 2);
  // The refusal has to come before the old layout is deleted, so the eight cells of the last fill
  // are still there.
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001")), 8);
}

// A failure after the old layout was deleted lost the layout.
void TestDesignerTypes::autoFillFaultKeepsOldLayout() {
  testsupport::ScriptedPrompter prompter;
  DesignerDb d;
  QVERIFY2(d.open(), qPrintable(d.error()));
  QVERIFY(designertest::AddRecordType(d, 9001, 2, 4, {QStringLiteral("Name:名称"), QStringLiteral("Tel:电话")}));
  // The code Old belongs to no column of the grid, so this cell can't be mistaken for one placed
  // by the fill.
  QVERIFY(d.exec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, [Row], Col, Code) Values (1, 9001, 9001, 1, 2, 'Old')")));
  designer::DBStyle& s = d.style(designer::InitEx(9001, 3, QStringLiteral("DBTblDftRpt")));
  s.LoadTableList(3);
  int inserts = 0;
  // The hook picks out the second insert into DBTblField. By then the old cell has been deleted
  // and one new cell written, so both have to be undone. The counter goes up only for matching
  // statements, because the conditions before it are checked first.
  core::StatementFault::Install([&](const QString& sql) {
    return sql.contains(QStringLiteral("INSERT INTO"), Qt::CaseInsensitive) && sql.contains(QStringLiteral("DBTblField")) &&
           ++inserts == 2;
  });
  prompter.answerMessage(platform::Ok);
  const bool filled = s.AutoFillLayout();
  // The hook is taken out before the first check. A failed QVERIFY returns at once, and a hook
  // left in place would refer to a counter that no longer exists and would reach into later tests.
  core::StatementFault::Install({});
  QVERIFY(!filled);
  // One row with the code Old means that the deletion was undone and that the first new cell did
  // not stay.
  QCOMPARE(d.count(QStringLiteral("Select Count(*) From DBTblField Where ObjID=9001")), 1);
  QCOMPARE(d.scalar(QStringLiteral("Select Code From DBTblField Where ObjID=9001")).toString(), QStringLiteral("Old"));
}

TV_TEST_GUILESS_MAIN(TestDesignerTypes)
#include "tst_designertypes.moc"
