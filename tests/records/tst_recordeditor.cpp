// The record editor's launchers: rights first, the record found and read,
// the editor opened through its opener, the log written only after a save.

#include <QtTest>

#include "grid/FlexGridModel.h"
#include "params/mdlSysSetting.h"
#include "records/RecordEditor.h"
#include "records/helpers/RecordsDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// One call of the editor opener as the tests see it: the arguments it was given plus the launch
// details that were current at that moment.
struct EditorCall {
  int gridType = 0;
  int mode = 0;
  qint64 id = 0;
  // Kept as a copy made during the call, because the launcher clears the current launch before it
  // returns.
  records::EditorLaunch launch;
};

// Installs an opener that records its calls and answers `saves`.
QList<EditorCall>* RecordCalls(bool saves) {
  // Static, so the opener can append without capturing it and the returned pointer stays valid
  // after this function ends. Each call empties the list, so a test never sees the calls of the
  // one before.
  static QList<EditorCall> calls;
  calls.clear();
  records::SetRecordEditorOpener([saves](QWidget*, params::AccountSession&, int gridType, int mode, qint64 id) {
    calls << EditorCall{gridType, mode, id, records::CurrentLaunch()};
    // Stands for the user's choice in the editor: true is a save, false is closing without one.
    return saves;
  });
  return &calls;
}

// Creates TEd with records 1 (E1) and 2 (E2). It returns false at the first failing statement, so
// that the calling test can stop itself and print b.error(); a QVERIFY in here would only leave
// this helper.
bool MakeEditorBooks(recordstest::RecordsDb& b) {
  if (!b.exec("CREATE TABLE TEd (ID INTEGER, Code VARCHAR(20), Name VARCHAR(40))")) return false;
  for (int id = 1; id <= 2; ++id)
    if (!b.insert("TEd", {{"ID", id}, {"Code", QStringLiteral("E%1").arg(id)}, {"Name", "x"}})) return false;
  return true;
}

}  // namespace

// Each test installs a recording opener, fills an AddEditRequest or a grid, calls a launcher and
// compares its result with the recorded calls. The opener has to be in place before the launcher
// runs, since it stands in for the real editor window. Opener, call list and log switch are shared
// by the whole process.
class TestRecordEditor : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test runs this after every test function and data row, even when a check ended it early, so
  // the global opener and log switch do not leak into the next one.
  void cleanup() {
    records::SetRecordEditorOpener({});
    params::gAutoLog = 0;
  }
  void launchesTheEditorOnTheRightRecord_data();
  void launchesTheEditorOnTheRightRecord();
  void failedQueryOpensNoEditor_data() { testsupport::AddEngineRows(); }
  void failedQueryOpensNoEditor();
  void recordNamedWithoutAGridOpens_data() { testsupport::AddEngineRows(); }
  void recordNamedWithoutAGridOpens();
  void editFindChecksTheUseRight_data() { testsupport::AddEngineRows(); }
  void editFindChecksTheUseRight();
  void planExecutionOnlyForPlanTables();
};

void TestRecordEditor::launchesTheEditorOnTheRightRecord_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("mode");
  // One character per right, by position: "A" gives the use right alone, "_A" the add right
  // without it. An empty string restricts nothing in these rows, and "AAAA" still lacks the audit
  // right.
  QTest::addColumn<QString>("perm");     // rights of the user on the command
  QTest::addColumn<int>("row");          // current grid row
  // 0 means that the record is taken from the current grid row.
  QTest::addColumn<qint64>("recordID");  // explicit record
  QTest::addColumn<bool>("addChild");
  QTest::addColumn<int>("level");        // outline level of the current row
  QTest::addColumn<bool>("saves");
  // 0 means refused with no editor, 1 saved, 2 opened but closed without saving.
  QTest::addColumn<int>("result");
  QTest::addColumn<qint64>("openedOn");  // record the editor got; -1: no editor
  QTest::addColumn<int>("logRows");
  // Every case is added once per engine, and the suffix keeps the row names apart.
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    QTest::newRow("add, saved" + e) << engine << 2 << "" << 1 << 0LL << false << 0 << true << 1 << 0LL << 1;
    QTest::newRow("edit closed unsaved: no log" + e) << engine << 3 << "" << 2 << 0LL << false << 0 << false << 2 << 2LL << 0;
    QTest::newRow("edit with use right only" + e) << engine << 3 << "A" << 1 << 0LL << false << 0 << true << 1 << 1LL << 1;
    // Copying asks for the add right, not the use right. The editor still opens on the source
    // record 1, where a plain add gets 0.
    QTest::newRow("copy with add right, no use right" + e)
        << engine << 8 << "_A" << 1 << 0LL << false << 0 << true << 1 << 1LL << 1;
    QTest::newRow("copy without add right" + e) << engine << 8 << "A" << 1 << 0LL << false << 0 << true << 0 << -1LL << 0;
    QTest::newRow("approve without audit right" + e)
        << engine << 5 << "AAAA" << 1 << 0LL << false << 0 << true << 0 << -1LL << 0;
    // Row 0 is the heading, so there is no record to edit.
    QTest::newRow("edit without a data row" + e) << engine << 3 << "" << 0 << 0LL << false << 0 << true << 0 << -1LL << 0;
    // The current row holds record 1 but the request names 2, and the editor must get 2.
    QTest::newRow("explicit record wins" + e) << engine << 3 << "" << 1 << 2LL << false << 0 << true << 1 << 2LL << 1;
    // Only one level of children is allowed: a current row at outline level 1 is itself a child,
    // so adding below it is refused. The next case has the same request at level 0 and goes
    // through.
    QTest::newRow("child of a child refused" + e) << engine << 2 << "" << 1 << 0LL << true << 1 << true << 0 << -1LL << 0;
    QTest::newRow("child of a top row" + e) << engine << 2 << "" << 1 << 0LL << true << 0 << true << 1 << 0LL << 1;
  }
}

void TestRecordEditor::launchesTheEditorOnTheRightRecord() {
  RECORDS_OPEN(b);
  QFETCH(int, mode);
  QFETCH(QString, perm);
  QFETCH(int, row);
  QFETCH(qint64, recordID);
  QFETCH(bool, addChild);
  QFETCH(int, level);
  QFETCH(bool, saves);
  QFETCH(int, result);
  QFETCH(qint64, openedOn);
  QFETCH(int, logRows);
  QVERIFY2(MakeEditorBooks(b), qPrintable(b.error()));
  QVERIFY(b.addUser(7, QStringLiteral("张三")));
  QVERIFY(b.login(7, QStringLiteral("张三"), perm));
  testsupport::ScriptedPrompter prompter;
  QList<EditorCall>* calls = RecordCalls(saves);
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{1, "E1", "x"}, {2, "E2", "x"}});
  // Row 1 is the current row in both child cases, so the level set here decides whether it may
  // become a parent.
  grid.setRowOutlineLevel(1, level);
  records::AddEditRequest rq;
  rq.mode = records::EditMode(mode);
  rq.grid = &grid;
  rq.currentRow = row;
  rq.gridType = 4321;
  rq.table = QStringLiteral("TEd");
  rq.msgID = recordstest::kCommand;
  rq.addChild = addChild;
  rq.recordID = recordID;
  rq.groupID = 9;
  params::gAutoLog = 1;
  // Counted after the login and compared as a difference, so log rows that already exist do not
  // disturb the result.
  const int logBefore = b.count("Select Count(*) From Sys_Log");
  QCOMPARE(records::ObjectAddEdit(b.session(), rq), result);
  if (openedOn < 0) {
    QVERIFY(calls->isEmpty());
  } else {
    QCOMPARE(calls->size(), 1);
    // Zero for a new record, otherwise the record taken from the row or named in the request.
    QCOMPARE(calls->at(0).id, openedOn);
    QCOMPARE(calls->at(0).mode, mode);
    QCOMPARE(calls->at(0).gridType, 4321);
    QCOMPARE(calls->at(0).launch.groupID, qint64(9));
    // The parent is the record in the current row. Both child cases use row 1 with ID 1, but only
    // the one at level 0 gets this far.
    QCOMPARE(calls->at(0).launch.parentID, addChild ? qint64(1) : qint64(0));
  }
  // Checks the reason as well, since a result of 0 alone would look the same as a refusal for
  // missing rights.
  if (addChild && level > 0) QCOMPARE(prompter.lastMessage(), records::OneLevelOnlyMessage());
  QCOMPARE(b.count("Select Count(*) From Sys_Log") - logBefore, logRows);
  // Checked for refused launches too: no table name may remain for whatever opens next.
  QCOMPARE(records::CurrentLaunch().table, QString());  // cleared after the call
}

// A record that could not be read still opened the editor, empty.
void TestRecordEditor::failedQueryOpensNoEditor() {
  RECORDS_OPEN(b);
  QList<EditorCall>* calls = RecordCalls(true);
  records::AddEditRequest rq;
  rq.mode = records::EditMode::Modify;
  rq.recordID = 1;
  rq.table = QStringLiteral("NoSuchTable");
  QCOMPARE(records::ObjectAddEdit(b.session(), rq), 0);
  // A new record has no row to read, yet the missing table must stop this mode as well. The shared
  // check below covers both calls.
  rq.mode = records::EditMode::Add;
  QCOMPARE(records::ObjectAddEdit(b.session(), rq), 0);
  QVERIFY(calls->isEmpty());
}

// A window without a list names its record by ID; the editor opened on
// nothing because the ID was only taken when a grid came along.
void TestRecordEditor::recordNamedWithoutAGridOpens() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeEditorBooks(b), qPrintable(b.error()));
  QVERIFY(b.addUser(7, QStringLiteral("张三")));
  QVERIFY(b.login(7, QStringLiteral("张三"), QString()));
  testsupport::ScriptedPrompter prompter;
  QList<EditorCall>* calls = RecordCalls(true);
  // The grid is left unset on purpose, so recordID is the only thing that names the record.
  records::AddEditRequest rq;
  rq.mode = records::EditMode::Modify;
  rq.recordID = 2;
  rq.gridType = 4321;
  rq.table = QStringLiteral("TEd");
  rq.msgID = recordstest::kCommand;
  QCOMPARE(records::ObjectAddEdit(b.session(), rq), 1);
  QCOMPARE(calls->size(), 1);
  QCOMPARE(calls->at(0).id, qint64(2));
}

// The finder's record rows opened the editor without the command's use right.
void TestRecordEditor::editFindChecksTheUseRight() {
  RECORDS_OPEN(b);
  QVERIFY2(MakeEditorBooks(b), qPrintable(b.error()));
  QVERIFY(b.addUser(7, QStringLiteral("张三")));
  // Every right listed except the first, which is the use right. The refusal therefore cannot come
  // from any of the others.
  QVERIFY(b.login(7, QStringLiteral("张三"), "_AAA"));
  testsupport::ScriptedPrompter prompter;
  QList<EditorCall>* calls = RecordCalls(true);
  grid::FlexGridModel grid;
  grid.setCols(5);
  grid.setRows(1);
  // The single row is the heading, so the record appended below becomes row 1.
  grid.setFixedRows(1);
  const QStringList keys{"", "OrderID", "OrderType", "ObjID", "TableName"};
  for (int c = 0; c < keys.size(); ++c) grid.setColKey(c, keys[c]);
  // The cells follow the keys above: record 2, editor type 4321, group 5 and table TEd. The checks
  // at the end expect exactly these values in the recorded call.
  grid.AppendRow({"1", "2", "4321", "5", "TEd"});
  QCOMPARE(records::ObjectEditFind(b.session(), grid, 1, nullptr, recordstest::kCommand), 0);
  QVERIFY(calls->isEmpty());
  QVERIFY(prompter.lastMessage().contains(QStringLiteral("没有对该操作的权限")));
  // The second login changes only the rights, so the same call now succeeding shows that the use
  // right made the difference.
  QVERIFY(b.login(7, QStringLiteral("张三"), "A"));
  QCOMPARE(records::ObjectEditFind(b.session(), grid, 1, nullptr, recordstest::kCommand), 1);
  QCOMPARE(calls->size(), 1);
  QCOMPARE(calls->at(0).id, qint64(2));
  QCOMPARE(calls->at(0).gridType, 4321);
  QCOMPARE(calls->at(0).mode, int(records::EditMode::Modify));
  QCOMPARE(calls->at(0).launch.groupID, qint64(5));
}

void TestRecordEditor::planExecutionOnlyForPlanTables() {
  testsupport::ScriptedPrompter prompter;
  QList<EditorCall>* calls = RecordCalls(true);
  recordstest::RecordsDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  grid::FlexGridModel grid;
  recordstest::FillGrid(grid, {{12, "P1", "plan"}});
  // The plan's ID 12 from grid row 1 travels as the related record and 3 as the group, while the
  // editor type becomes 6003.
  QCOMPARE(records::ObjectAddExec(b.session(), &grid, 1, "EQUIP_WXJH", 3, "asset"), 1);
  QCOMPARE(calls->size(), 1);
  QCOMPARE(calls->at(0).gridType, 6003);
  QCOMPARE(calls->at(0).launch.relatedID, qint64(12));
  QCOMPARE(calls->at(0).launch.groupID, qint64(3));
  QCOMPARE(records::ObjectAddExec(b.session(), &grid, 1, "Equip_Other", 3, ""), 0);
  // Still the one call from before: a table that holds no plans is refused without reaching the
  // opener.
  QCOMPARE(calls->size(), 1);
}

TV_TEST_GUILESS_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
