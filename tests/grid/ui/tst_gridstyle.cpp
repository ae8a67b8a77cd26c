// Grid style files: one layout unit copied between the system database and
// a file, a grid type exported and imported again through the file dialogs,
// every layout of a condition, and the template.

#include <QFile>
#include <QtTest>

#include "core/ShippedData.h"
#include "core/db/DbTool.h"
#include "core/mdlSystemSysDb.h"
#include "grid/helpers/GridFixture.h"
#include "grid/mdlGridExCache.h"
#include "grid/mdlGridExImpExp.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExStyle.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "support/PgCluster.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;
using gridtest::Rows;
using mdlGridEx::GridDispImpExpSingle;


namespace {

// A layout file holding the shipped system database's rows.
bool OpenLayoutFile(core::DbTool& file, const QString& path) {
  // Returns false before the file is opened if it cannot be created, so callers wrap the helper in
  // QVERIFY. The file already holds the shipped rows, which is why the tests can update grid type
  // 100 in it but must insert a type such as 500.
  if (!core::ShippedData::CreateSqliteFile(path, core::ShippedData::kSystem)) return false;
  file.SetFileName(path);
  return file.Open();
}

// Binds the copy to the GridList head table, the GridDisp detail table and their link column
// GridType. Direction 1 copies from the file into the system database; the entry layout test uses
// -1 for the way back. The result is false when the file does not hold the grid type.
bool CopyGrid(int direction, int gridType, core::DbTool& file) {
  return GridDispImpExpSingle(direction, gridType, QStringLiteral("GridList"), QStringLiteral("GridDisp"),
                              QStringLiteral("GridType"), file);
}

}  // namespace

// Qt Test calls a slot's _data partner first and then runs the slot once per row, so the paired
// tests here repeat for each engine row. Tests that open the databases without such a partner pass
// engine 0 themselves.
class TestGridStyle : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void importCopiesTheHeadAndReplacesTheDetails_data() { testsupport::AddEngineRows(); }
  void importCopiesTheHeadAndReplacesTheDetails();
  void entryLayoutsAreRenumbered_data() { testsupport::AddEngineRows(); }
  void entryLayoutsAreRenumbered();
  void missingLayoutChangesNothing_data() { testsupport::AddEngineRows(); }
  void missingLayoutChangesNothing();
  void fieldsOneSideLacksAreSkipped();
  void templateHoldsTheLayoutTables();
  void styleFileRoundTripsAGridType_data() { testsupport::AddEngineRows(); }
  void styleFileRoundTripsAGridType();
  void exportAllByCondition_data();
  void exportAllByCondition();
  void missingTemplateWritesNothing();
};

void TestGridStyle::importCopiesTheHeadAndReplacesTheDetails() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, false);
  core::DbTool file;
  QVERIFY(OpenLayoutFile(file, dbs.folder().path() + QStringLiteral("/in.grd")));
  QVERIFY(gridtest::Exec(file, {
      "Update GridList Set ChineseName='新帐套' Where GridType=100",
      "Delete From GridDisp Where GridType=100 And OrderNo>2",
      "Update GridDisp Set Caption='名称' Where ID=1",
      "Insert Into GridList (ID, GridType, SoftID, ChineseName) Values (100, 500, 27, '新表')",
      "Insert Into GridDisp (GridType, OrderNo, [Key], Caption) Values (500, 1, 'A', 'a')",
  }));
  // Read before the imports, because they raise the maximum. The expected ids next, next + 1 and
  // next + 2 hold only while the largest ID belongs to a grid type other than 100: an import
  // deletes the old rows of its own type before it numbers the new ones.
  const qint64 next = dbs.sys().Scalar(QStringLiteral("Select Max(ID) From GridDisp")).toLongLong() + 1;
  // The file has two columns left for type 100, so this import takes next and next + 1, and the
  // single column of type 500 follows with next + 2. Swapping the two calls would change the
  // expected ids.
  QVERIFY(CopyGrid(1, 100, file));
  QVERIFY(CopyGrid(1, 500, file));
  // Grid list ids travel with the files and are not unique: rows are found by grid type.
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select ID, GridType, ChineseName From GridList Where GridType In (100, 500) Order By GridType")),
           QStringLiteral("100|100|新帐套;100|500|新表"));
  // Imported columns are numbered after every column in use; other grid types stay.
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select ID, GridType, [Key], Caption From GridDisp Where GridType In (100, 500) Order By ID")),
           QStringLiteral("%1|100|ChineseName|名称;%2|100|DBName|帐套编码;%3|500|A|a").arg(next).arg(next + 1).arg(next + 2));
  // Type 9001 is in neither import, so its nine columns show that the delete is limited to the
  // imported type.
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Count(*) From GridDisp Where GridType=9001")), QStringLiteral("9"));
}

void TestGridStyle::entryLayoutsAreRenumbered() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, false);
  core::DbTool file;
  QVERIFY(OpenLayoutFile(file, dbs.folder().path() + QStringLiteral("/in.grd")));
  QVERIFY(gridtest::Exec(file, {
      "Insert Into OrderList (ID, OrderType, Name) Values (12, 12, '开单')",
      "Insert Into OrderField (ID, ObjID, Title) Values (1, 12, '单号')",
      "Insert Into OrderField (ID, ObjID, Title) Values (2, 12, '日期')",
      "Insert Into OrderField (ID, ObjID, Title) Values (3, 13, '别的')",
  }));
  // Only the test's header fields in the system database.
  QVERIFY(gridtest::Exec(dbs.sys(), {"Delete From OrderField",
                                     "Insert Into OrderField (ID, ObjID, Title) Values (500, 12, '旧')",
                                     "Insert Into OrderField (ID, ObjID, Title) Values (7, 20, '本地')"}));
  // The detail rows are linked by ObjID here instead of GridType. Of the file's three fields only
  // the two with ObjID 12 may arrive; the one of 13 stays behind.
  QVERIFY(GridDispImpExpSingle(1, 12, QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("ObjID"), file));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select ID, Name From OrderList Where ID=12")), QStringLiteral("12|开单"));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select ID, ObjID, Title From OrderField Order By ID")),
           QStringLiteral("7|20|本地;8|12|单号;9|12|日期"));  // numbered after the largest ID left once the rows of 12 went
  // Exported rows keep their ids.
  QVERIFY(file.Execute(QStringLiteral("Delete From OrderField")));
  // The file's fields were emptied just before, so the ids 8 and 9 can only come from the system
  // database. An export that renumbered would start from 1 again.
  QVERIFY(GridDispImpExpSingle(-1, 12, QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("ObjID"), file));
  QCOMPARE(Rows(file, QStringLiteral("Select ID, ObjID From OrderField Order By ID")), QStringLiteral("8|12;9|12"));
}

void TestGridStyle::missingLayoutChangesNothing() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, false);
  core::DbTool file;
  QVERIFY(OpenLayoutFile(file, dbs.folder().path() + QStringLiteral("/in.grd")));
  // A file without the grid type used to delete the local columns.
  QVERIFY(!CopyGrid(1, 9001, file));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Count(*) From GridDisp Where GridType=9001")), QStringLiteral("9"));
  QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExGridDispImpExpSingle(GridList:9001)")));
  // A refused write leaves the unit as it was.
  QVERIFY(file.Execute(QStringLiteral("Insert Into OrderList (ID, Name) Values (21, '开单')")));
  // Without OrderField the detail half of the import cannot be written, while the head table
  // OrderList is still there to take its row.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Drop View OrderListField")));
  QVERIFY(dbs.sys().Execute(QStringLiteral("Drop Table OrderField")));
  QVERIFY(!GridDispImpExpSingle(1, 21, QStringLiteral("OrderList"), QStringLiteral("OrderField"), QStringLiteral("ObjID"), file));
  // Zero rows means the head was not left behind without its details: head and details go in
  // together or not at all.
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Count(*) From OrderList Where ID=21")), QStringLiteral("0"));
}

void TestGridStyle::fieldsOneSideLacksAreSkipped() {
  GRID_OPEN_DBS(0, false);
  core::DbTool file;
  QVERIFY(OpenLayoutFile(file, dbs.folder().path() + QStringLiteral("/old.grd")));
  // The file now differs both ways: it lacks SortMode, which the system database has, and it gains
  // Extra, which has no counterpart there. The import must copy just the columns that both sides
  // share.
  QVERIFY(file.Execute(QStringLiteral("Alter Table GridDisp Drop Column SortMode")));
  QVERIFY(file.Execute(QStringLiteral("Alter Table GridList Add Extra Varchar(20)")));
  QVERIFY(CopyGrid(1, 100, file));
  // SortMode has no source value, so the five imported columns hold Null in it. A value left here
  // would mean that the old local rows had survived.
  QCOMPARE(dbs.sys().Scalar(QStringLiteral("Select Count(*) From GridDisp Where GridType=100 And SortMode Is Null")).toInt(), 5);
}

void TestGridStyle::templateHoldsTheLayoutTables() {
  testsupport::TempProgramFolder folder;
  // No test databases are opened in this test, so the source root for the shipped data is set
  // here, before the template is created.
  core::ShippedData::SetSourceRoot(QStringLiteral(TV_SOURCE_DIR "/data"));
  const QString path = folder.path() + QStringLiteral("/style.grd");
  QString error;
  QVERIFY2(mdlGridEx::CreateStyleTemplate(path, &error), qPrintable(error));
  core::DbTool t;
  t.SetFileName(path);
  QVERIFY(t.Open());
  // The tables come in three head and detail pairs. Each must exist and be empty, since leftover
  // rows would travel along in the style files exported from the template.
  for (const char* table : {"GridList", "GridDisp", "OrderList", "OrderField", "DBTblList", "DBTblField"}) {
    QVERIFY2(t.TableExists(QString::fromLatin1(table)), table);
    QCOMPARE(t.Scalar(QStringLiteral("Select Count(*) From ") + QString::fromLatin1(table)).toInt(), 0);
  }
  QVERIFY(!t.TableExists(QStringLiteral("SoftParm")));
}

void TestGridStyle::styleFileRoundTripsAGridType() {
  QFETCH(int, engine);
  GRID_OPEN_DBS(engine, false);
  testsupport::ScriptedPrompter prompter;
  // An export needs the template in place; missingTemplateWritesNothing shows the refusal without
  // it.
  QVERIFY(mdlGridEx::CreateStyleTemplate(mdlGridEx::StyleTemplatePath()));
  FlexGrid g;
  mdlGridEx::InitGrid(g, 9001, true, 0);
  // Changes only the grid on screen, not GridDisp. The width 2345 found in the file below
  // therefore proves that the export reads the grid it is given.
  g.setColWidth(3, 2345);  // the export carries the widths as shown
  const QString path = dbs.folder().path() + QStringLiteral("/9001.grd");
  prompter.answerFiles({path});
  mdlGridEx::GridDispImpExp(mdlGridEx::kExport, &g, 9001, 0, 0);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导出！"));
  // The save dialog proposes the grid type as the file name.
  QCOMPARE(prompter.asked().first().fileName, QStringLiteral("9001"));
  core::DbTool file;
  file.SetFileName(path);
  QVERIFY(file.Open());
  QCOMPARE(Rows(file, QStringLiteral("Select GridType, ChineseName, FixRows From GridList")), QStringLiteral("9001|销售|2"));
  // ID 903 is the system database's own id for this column, so exporting through the dialog keeps
  // ids too.
  QCOMPARE(Rows(file, QStringLiteral("Select ID, Width From GridDisp Where [Key]='Name'")), QStringLiteral("903|2345"));
  file.Close();

  // The layout changes here; importing the file brings the exported one back
  // and the grid shows it at once.
  QVERIFY(gridtest::Exec(dbs.sys(), {"Update GridDisp Set Caption='改', Width=10 Where GridType=9001",
                                     "Delete From GridDisp Where ID=909"}));
  // Brings the altered caption onto the grid first. Otherwise the later check for 编码 would pass
  // even if the import never refreshed the grid.
  mdlGridEx::ReloadGridDisp(&g, 9001, 0);
  QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("改"));
  prompter.answerFiles({path});
  mdlGridEx::GridDispImpExp(mdlGridEx::kImport, &g, 9001, 0, 0);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导入"));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select [Key], Caption, Width From GridDisp Where GridType=9001 And OrderNo<4 Order By OrderNo")),
           QStringLiteral("Area|区域|900;Code|编码|1000;Name|名称|2345"));
  // Nine again, so the deleted column 909 came back and no old column stayed beside the imported
  // ones.
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Count(*) From GridDisp Where GridType=9001")), QStringLiteral("9"));
  // No reload is called between the import and this check: the import itself has to refresh the
  // grid passed to it.
  QCOMPARE(g.TextMatrix(0, 2), QStringLiteral("编码"));
  QCOMPARE(g.ColWidth(3), 2345);

  // A second export into the same file replaces the unit; other units stay.
  core::DbTool again;
  again.SetFileName(path);
  QVERIFY(again.Open());
  // A head for type 777 with no details. After the second export the heads must be 777 and a
  // single 9001, and the detail count must still be 9 rather than 18.
  QVERIFY(again.Execute(QStringLiteral("Insert Into GridList (ID, GridType) Values (1, 777)")));
  again.Close();
  prompter.answerFiles({path});
  mdlGridEx::GridDispImpExp(mdlGridEx::kExport, &g, 9001, 0, 0);
  QVERIFY(again.Open());
  QCOMPARE(Rows(again, QStringLiteral("Select GridType From GridList Order By GridType")), QStringLiteral("777;9001"));
  QCOMPARE(Rows(again, QStringLiteral("Select Count(*) From GridDisp")), QStringLiteral("9"));
  again.Close();

  // A file without the grid type imports nothing and says so.
  prompter.answerFiles({mdlGridEx::StyleTemplatePath()});
  // The template has the tables but no rows, so type 9002 is not found and its three local columns
  // must survive.
  mdlGridEx::GridDispImpExp(mdlGridEx::kImport, &g, 9002, 0, 0);
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("操作没有全部完成")));
  QCOMPARE(Rows(dbs.sys(), QStringLiteral("Select Count(*) From GridDisp Where GridType=9002")), QStringLiteral("3"));
  // A cancelled dialog ends quietly.
  prompter.clear();
  // With no file answer queued the dialog counts as cancelled. Clearing also dropped the earlier
  // messages, so the empty list covers this call alone.
  mdlGridEx::GridDispImpExp(mdlGridEx::kImport, &g, 9001, 0, 0);
  QCOMPARE(prompter.messageTexts(), QStringList());
}

void TestGridStyle::exportAllByCondition_data() {
  QTest::addColumn<QString>("condition");
  QTest::addColumn<QString>("expected");  // the layouts the file must hold; "-" none
  // The shipped layouts and the test's own (9001-9003, edition 27).
  QTest::newRow("none") << "" << "";
  // The leading blanks and the absent Where are deliberate input: the export has to trim the text
  // and put Where in front itself.
  QTest::newRow("where") << "  SoftID In (27) " << "Where SoftID In (27)";
  // A leading lower-case "and" is replaced by Where, so "and SoftID=0" selects the same layouts as
  // "Where SoftID=0".
  QTest::newRow("joined with and") << "and SoftID=0" << "Where SoftID=0";
  // "And" in capitals makes no valid query: logged, nothing written.
  QTest::newRow("capital And") << "And SoftID=0" << "-";
}

void TestGridStyle::exportAllByCondition() {
  QFETCH(QString, condition);
  QFETCH(QString, expected);
  GRID_OPEN_DBS(0, false);
  testsupport::ScriptedPrompter prompter;
  // What the file must hold, read from the system database before the export.
  QString types;
  // For the "-" row both types and columns keep these empty values, and the checks below then
  // demand a file without layouts and an import that adds no columns.
  int columns = 0;
  if (expected != QStringLiteral("-")) {
    const QString lists = QStringLiteral("Select GridType From GridList %1").arg(expected);
    types = Rows(dbs.sys(), lists + QStringLiteral(" Order By GridType"));
    columns = dbs.sys().Scalar(QStringLiteral("Select Count(*) From GridDisp Where GridType In (%1)").arg(lists)).toInt();
    // Keeps a row from passing by comparing nothing with nothing.
    QVERIFY(columns > 0);
  }
  QVERIFY(mdlGridEx::CreateStyleTemplate(mdlGridEx::StyleTemplatePath()));
  const QString path = dbs.folder().path() + QStringLiteral("/all.grd");
  prompter.answerFiles({path});
  mdlGridEx::GridDispImpExpAll(mdlGridEx::kExport, condition);
  // The call changes the caller's string in place. The row with leading blanks passes only because
  // of that, and it is also why the later calls hand over a named QString.
  QCOMPARE(condition, condition.trimmed());
  core::DbTool file;
  file.SetFileName(path);
  QVERIFY(file.Open());
  QCOMPARE(Rows(file, QStringLiteral("Select GridType From GridList Order By GridType")), types);
  if (types.isEmpty()) QVERIFY(dbs.errorLog().contains(QStringLiteral("mdlGridExGridDispImpExp")));
  file.Close();
  // Importing every layout of the file back.
  QVERIFY(dbs.sys().Execute(QStringLiteral("Delete From GridDisp")));
  prompter.answerFiles({path});
  QString unused;
  mdlGridEx::GridDispImpExpAll(mdlGridEx::kImport, unused);
  QCOMPARE(dbs.sys().Scalar(QStringLiteral("Select Count(*) From GridDisp")).toInt(), columns);
}

void TestGridStyle::missingTemplateWritesNothing() {
  GRID_OPEN_DBS(0, false);
  testsupport::ScriptedPrompter prompter;
  QFile::remove(mdlGridEx::StyleTemplatePath());
  // The export is asked for without a grid and no file answer is queued. The missing template must
  // be the one thing reported.
  mdlGridEx::GridDispImpExp(mdlGridEx::kExport, static_cast<FlexGridModel*>(nullptr), 9001, 0, 0);
  QCOMPARE(prompter.messageTexts(),
           QStringList{QStringLiteral("模版文件") + mdlGridEx::StyleTemplatePath() + QStringLiteral("不存在，无法导出！")});
  QString none;
  mdlGridEx::GridDispImpExpAll(mdlGridEx::kExport, none);
  // Messages add up in the prompter, so two means that exporting by condition reported once as
  // well.
  QCOMPARE(prompter.messageTexts().size(), 2);
}

TV_TEST_MAIN(TestGridStyle)
#include "tst_gridstyle.moc"
