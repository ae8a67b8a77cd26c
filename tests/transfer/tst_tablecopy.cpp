// Table groups between databases on both engines: the database export (a
// new template file holding the group, main and every property table,
// limited to the groups in scope, protected columns left empty, no file on
// failure) and the table import from another account-set file (new IDs from
// the counter, GroupID / ParentID / ObjID following, the source file
// untouched, all or nothing).

#include <QtTest>

#include <QCryptographicHash>
#include <QTemporaryDir>

#include "core/db/DbTool.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "transfer/TableCopy.h"

namespace {

// The order is group table, main table, then the property tables, whose rows point at a main row
// through ObjID. Two property tables are listed so that a copy stopping after the first would be
// noticed.
const transfer::TableGroup kMembers{QStringLiteral("Mem_Group"), QStringLiteral("Member"),
                                    {QStringLiteral("Mem_Pay"), QStringLiteral("OA_AuthStep")}};

// Groups 3, 5 and 7 (a child of 3); members 1 (group 3), 2 (5), 4 (7);
// top-ups 10, 11, 12 of members 1, 2, 4; approval steps 1, 2 of members 4, 2.
bool FillMembers(core::DbTool& db, qint64 idBase = 0) {
  // The statement text goes through Latin-1 and must stay plain ASCII. Names such as 甲 are passed
  // as bound values, where QVariant reads a char literal as UTF-8.
  const auto run = [&](const char* sql, QVariantList values) { return db.Execute(QString::fromLatin1(sql), values); };
  // The base is added to every ID and to every link, so the rows stay connected among themselves:
  // with 100, member 104 sits in group 107, whose parent is 103. Member codes don't shift and will
  // clash between two filled sets, while bill codes do, P12 becoming P112. The && chain stops at
  // the first insert that fails.
  const qint64 b = idBase;
  return run("INSERT INTO Mem_Group (ID, ParentID, Code, Name) VALUES (?, 0, ?, ?)", {b + 3, "03", "甲"}) &&
         run("INSERT INTO Mem_Group (ID, ParentID, Code, Name) VALUES (?, 0, ?, ?)", {b + 5, "05", "乙"}) &&
         run("INSERT INTO Mem_Group (ID, ParentID, Code, Name) VALUES (?, ?, ?, ?)", {b + 7, b + 3, "0301", "丙"}) &&
         run("INSERT INTO Member (ID, Code, Name, GroupID, Pwd) VALUES (?, ?, ?, ?, ?)",
             {b + 1, "M1", "O'Brien", b + 3, "hash1"}) &&
         run("INSERT INTO Member (ID, Code, Name, GroupID, Pwd) VALUES (?, ?, ?, ?, ?)", {b + 2, "M2", "王", b + 5, "h2"}) &&
         run("INSERT INTO Member (ID, Code, Name, GroupID, Pwd) VALUES (?, ?, ?, ?, ?)", {b + 4, "M4", "李", b + 7, "h4"}) &&
         run("INSERT INTO Mem_Pay (ID, ObjID, BillCode, JFValue) VALUES (?, ?, ?, ?)", {b + 10, b + 1, QStringLiteral("P%1").arg(b + 10), 100}) &&
         run("INSERT INTO Mem_Pay (ID, ObjID, BillCode, JFValue) VALUES (?, ?, ?, ?)", {b + 11, b + 2, QStringLiteral("P%1").arg(b + 11), 50}) &&
         run("INSERT INTO Mem_Pay (ID, ObjID, BillCode, JFValue) VALUES (?, ?, ?, ?)", {b + 12, b + 4, QStringLiteral("P%1").arg(b + 12), 20}) &&
         run("INSERT INTO OA_AuthStep (ID, ObjID, StepName) VALUES (?, ?, ?)", {b + 1, b + 4, "s1"}) &&
         run("INSERT INTO OA_AuthStep (ID, ObjID, StepName) VALUES (?, ?, ?)", {b + 2, b + 2, "s2"});
}

// Reads the first column of the result in query order, so callers add ORDER BY to get a list they
// can compare. A query that fails gives -1, which no expected list contains; an empty list would
// look like a table without rows.
QList<qint64> Ids(core::DbTool& db, const QString& sql) {
  QList<qint64> ids;
  const core::RecordsetPtr rs = db.OpenRecordset(sql);
  if (!rs) return {-1};
  for (; !rs->Eof(); rs->MoveNext()) ids << rs->Field(0).toLongLong();
  return ids;
}

// Hashes the whole content, so a change to any byte of the source file shows up when the values
// before and after an import are compared.
QByteArray FileHash(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

// Every test fills a set, runs one transfer call and then reads the result back through a separate
// connection or the target set. All of them share one temporary directory, so the names given to
// sets and files must differ between tests and between data rows; this is why the engine number is
// part of them.
class TestTableCopy : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void exportCopiesTheGroupInScope_data();
  void exportCopiesTheGroupInScope();
  void protectedColumnsLeftEmpty_data() { testsupport::AddEngineRows(); }
  void protectedColumnsLeftEmpty();
  void failedExportLeavesNoFile_data() { testsupport::AddEngineRows(); }
  void failedExportLeavesNoFile();
  void onlyListWindowsCopyToADatabase_data();
  void onlyListWindowsCopyToADatabase();
  void importTakesNewIdsAndFollowsLinks_data() { testsupport::AddEngineRows(); }
  void importTakesNewIdsAndFollowsLinks();
  void importFaultAtATabTableImportsNothing_data() { testsupport::AddEngineRows(); }
  void importFaultAtATabTableImportsNothing();
  void notAnAccountSetFileIsRefused();

 private:
  bool openSet(core::DbTool& db, int engine, const QString& name);
  QTemporaryDir dir_;
};

// The caller picks the directory name, which must not have been used before in this test object.
// The reason for a failure is logged here, because the caller learns only that it failed.
bool TestTableCopy::openSet(core::DbTool& db, int engine, const QString& name) {
  QString error;
  if (!testsupport::OpenShippedDb(db, engine, dir_.filePath(name), QStringLiteral("tmptv"), &error)) {
    qWarning() << error;
    return false;
  }
  return true;
}

void TestTableCopy::exportCopiesTheGroupInScope_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QList<int>>("scope");
  QTest::addColumn<QList<qint64>>("groups");
  QTest::addColumn<QList<qint64>>("members");
  QTest::addColumn<QList<qint64>>("pays");
  QTest::addColumn<QList<qint64>>("steps");
  // Each engine gets the same two scopes. With 3 and 7, group 5 drops out and takes member 2 with
  // it, and through that member top-up 11 and step 2. What remains is members 1 and 4, top-ups 10
  // and 12, and step 1, which belongs to member 4.
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine);
    QTest::newRow(qPrintable(e + QStringLiteral(" every group")))
        << engine << QList<int>{} << QList<qint64>{3, 5, 7} << QList<qint64>{1, 2, 4} << QList<qint64>{10, 11, 12}
        << QList<qint64>{1, 2};
    QTest::newRow(qPrintable(e + QStringLiteral(" scope 3,7")))
        << engine << QList<int>{3, 7} << QList<qint64>{3, 7} << QList<qint64>{1, 4} << QList<qint64>{10, 12}
        << QList<qint64>{1};
  }
}

void TestTableCopy::exportCopiesTheGroupInScope() {
  QFETCH(int, engine);
  QFETCH(QList<int>, scope);
  QFETCH(QList<qint64>, groups);
  QFETCH(QList<qint64>, members);
  QFETCH(QList<qint64>, pays);
  QFETCH(QList<qint64>, steps);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool set;
  // The scope size, 0 or 2, is added to the engine number, so the four data rows use set00, set02,
  // set10 and set12 and never meet each other's rows.
  QVERIFY(openSet(set, engine, QStringLiteral("set%1%2").arg(engine).arg(scope.size())));
  QVERIFY2(FillMembers(set), qPrintable(set.LastError()));
  const QString path = dir_.filePath(QStringLiteral("members%1%2.db").arg(engine).arg(scope.size()));
  QString error;
  // The first member of the options is the list of groups and the second the protected columns. An
  // empty list of groups means no limit, as the data row for every group shows.
  QVERIFY2(transfer::ExportTableGroupFile(set, path, kMembers, {scope, {}}, &error), qPrintable(error));
  core::DbTool copy;
  // The export is opened as type 0, a SQLite file, whichever engine the source set runs on.
  copy.SetDbType(0);
  copy.SetFileName(path);
  QVERIFY(copy.Open());
  QCOMPARE(Ids(copy, QStringLiteral("SELECT ID FROM Mem_Group ORDER BY ID")), groups);
  QCOMPARE(Ids(copy, QStringLiteral("SELECT ID FROM Member ORDER BY ID")), members);
  QCOMPARE(Ids(copy, QStringLiteral("SELECT ID FROM Mem_Pay ORDER BY ID")), pays);
  // The last property table is copied too.
  QCOMPARE(Ids(copy, QStringLiteral("SELECT ID FROM OA_AuthStep ORDER BY ID")), steps);
  QCOMPARE(copy.Scalar(QStringLiteral("SELECT Name FROM Member WHERE ID = 1")).toString(), QStringLiteral("O'Brien"));
}

void TestTableCopy::protectedColumnsLeftEmpty() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool set;
  QVERIFY(openSet(set, engine, QStringLiteral("prot%1").arg(engine)));
  QVERIFY(FillMembers(set));
  const QString path = dir_.filePath(QStringLiteral("prot%1.db").arg(engine));
  // The column is called Pwd in the table and is given here in lower case, so protected names have
  // to match without regard to case.
  QVERIFY(transfer::ExportTableGroupFile(set, path, kMembers, {{}, {QStringLiteral("pwd")}}));
  core::DbTool copy;
  copy.SetDbType(0);
  copy.SetFileName(path);
  QVERIFY(copy.Open());
  QCOMPARE(copy.Scalar(QStringLiteral("SELECT COUNT(*) FROM Member WHERE Pwd IS NOT NULL")).toInt(), 0);
  // Without this count the check above would also pass on an empty table. The members themselves
  // must be exported, only with the protected column left null.
  QCOMPARE(copy.Scalar(QStringLiteral("SELECT COUNT(*) FROM Member")).toInt(), 3);
}

void TestTableCopy::failedExportLeavesNoFile() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool set;
  QVERIFY(openSet(set, engine, QStringLiteral("fail%1").arg(engine)));
  QVERIFY(FillMembers(set));
  const QString path = dir_.filePath(QStringLiteral("fail%1.db").arg(engine));
  // The missing table comes last, so the groups, members and top-ups can be copied before the
  // fault occurs. The export then has a partly filled file to get rid of.
  const transfer::TableGroup broken{QStringLiteral("Mem_Group"), QStringLiteral("Member"),
                                    {QStringLiteral("Mem_Pay"), QStringLiteral("NoSuchTab")}};
  QString error;
  QVERIFY(!transfer::ExportTableGroupFile(set, path, broken, {}, &error));
  QVERIFY(error.contains(QStringLiteral("NoSuchTab")));
  // Neither the final name nor the .part name beside it may remain, since a leftover file could be
  // taken for a complete export.
  QVERIFY(!QFile::exists(path));
  QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
  // A scope the main table cannot honour is refused, not ignored.
  const transfer::TableGroup noGroups{{}, QStringLiteral("Mem_Pay"), {}};
  // There is no group table here, but the scope asks for group 3. Exporting everything instead
  // would hand out rows beyond the scope, so the call must fail and write nothing.
  QVERIFY(!transfer::ExportTableGroupFile(set, path, noGroups, {{3}, {}}, &error));
  QVERIFY(!QFile::exists(path));
}

// The rows vary the window and the main table separately. frmDocument appears with and without a
// table, which shows that the window's name alone isn't enough to allow the export.
void TestTableCopy::onlyListWindowsCopyToADatabase_data() {
  QTest::addColumn<QString>("form");
  QTest::addColumn<QString>("mainTable");
  QTest::addColumn<bool>("refused");
  QTest::newRow("bill window") << "dlgOrder" << "" << true;
  QTest::newRow("list window") << "frmDocument" << "Member" << false;
  QTest::newRow("picker") << "dlgCustomer" << "Member" << false;
  QTest::newRow("list without a table") << "frmDocument" << "" << true;
}

void TestTableCopy::onlyListWindowsCopyToADatabase() {
  QFETCH(QString, form);
  QFETCH(QString, mainTable);
  QFETCH(bool, refused);
  // An empty text means the export is allowed; otherwise the text is the message to show.
  // Comparing the full text covers both answers at once.
  const QString why = transfer::DatabaseExportRefusal(form, {{}, mainTable, {}});
  QCOMPARE(why, refused ? QStringLiteral("当前窗体的内容不支持导出到Access 操作！") : QString());
}

void TestTableCopy::importTakesNewIdsAndFollowsLinks() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // The other account set: a SQLite file, as the single-user edition keeps it.
  core::DbTool other;
  // The source is of type 0 for both engines, so the second data row covers a copy from SQLite
  // into the other engine.
  QVERIFY(openSet(other, 0, QStringLiteral("other%1").arg(engine)));
  QVERIFY(FillMembers(other));
  const QString file = other.FileName();
  // Closed before hashing, so that this connection can't change the file after its hash has been
  // taken.
  other.Close();
  const QByteArray before = FileHash(file);
  core::DbTool set;
  QVERIFY(openSet(set, engine, QStringLiteral("target%1").arg(engine)));
  // The base of 100 puts members 101, 102 and 104 in the target under the same codes M1, M2 and M4
  // as in the file. This forces the import to assign IDs above 104 and to rename all three codes.
  QVERIFY(FillMembers(set, 100));  // rows of this set already hold IDs above the file's
  QTemporaryDir work;
  core::DbTool source;
  QString error;
  // The import reads from a copy placed in the work directory. The hash comparison after the
  // import confirms that the original file wasn't written to.
  QVERIFY2(transfer::OpenDatabaseFileCopy(file, work.path(), source, &error), qPrintable(error));
  const auto result = transfer::AppendTableGroup(source, set, kMembers, &error);
  QVERIFY2(result, qPrintable(error));
  source.Close();
  QCOMPARE(FileHash(file), before);
  QCOMPARE(result->groups, 3);
  QCOMPARE(result->rows, 3);
  // Three top-ups and two approval steps make 5.
  QCOMPARE(result->propRows, 5);
  // Every written ID is new, and the reload list names exactly them.
  for (qint64 id : result->rowIds) QVERIFY(id > 104);
  QCOMPARE(set.Scalar(QStringLiteral("SELECT COUNT(*) FROM Member")).toInt(), 6);
  // The file's card numbers are taken here: they come with the suffix.
  QCOMPARE(result->renamed, (QStringList{QStringLiteral("编号 M1 → M1_B"), QStringLiteral("编号 M2 → M2_B"),
                                         QStringLiteral("编号 M4 → M4_B")}));
  // Only the member that was here before still has the plain code; the imported one came in as
  // M4_B.
  QCOMPARE(set.Scalar(QStringLiteral("SELECT COUNT(*) FROM Member WHERE Code = 'M4'")).toInt(), 1);
  // Member M4 of the file sits in its imported group 丙, whose parent is the imported 甲.
  const qint64 m4 = set.Scalar(QStringLiteral("SELECT ID FROM Member WHERE Code = ? AND ID > 104"), {"M4_B"}).toLongLong();
  QVERIFY(result->rowIds.contains(m4));
  const qint64 g = set.Scalar(QStringLiteral("SELECT GroupID FROM Member WHERE ID = ?"), {m4}).toLongLong();
  QVERIFY(result->groupIds.contains(g));
  QCOMPARE(set.Scalar(QStringLiteral("SELECT Name FROM Mem_Group WHERE ID = ?"), {g}).toString(), QStringLiteral("丙"));
  const qint64 parent = set.Scalar(QStringLiteral("SELECT ParentID FROM Mem_Group WHERE ID = ?"), {g}).toLongLong();
  QCOMPARE(set.Scalar(QStringLiteral("SELECT Name FROM Mem_Group WHERE ID = ?"), {parent}).toString(),
           QStringLiteral("甲"));
  // The parent must be an imported group. The target has a 甲 of its own under ID 103, so the name
  // by itself wouldn't prove that ParentID was moved to the new row.
  QVERIFY(result->groupIds.contains(parent));
  // Its top-up and approval step follow it.
  QCOMPARE(set.Scalar(QStringLiteral("SELECT BillCode FROM Mem_Pay WHERE ObjID = ?"), {m4}).toString(),
           QStringLiteral("P12"));
  // Step 1 in the file has ObjID 4. Finding it under the new ID shows that links are renumbered in
  // the second property table as well.
  QCOMPARE(set.Scalar(QStringLiteral("SELECT StepName FROM OA_AuthStep WHERE ObjID = ?"), {m4}).toString(),
           QStringLiteral("s1"));
  // The rows already there are untouched.
  QCOMPARE(set.Scalar(QStringLiteral("SELECT GroupID FROM Member WHERE ID = 104")).toLongLong(), 107);
}

void TestTableCopy::importFaultAtATabTableImportsNothing() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool other;
  QVERIFY(openSet(other, 0, QStringLiteral("ofault%1").arg(engine)));
  QVERIFY(FillMembers(other));
  // The target lacks a column the file's tab table has: that table fails.
  QVERIFY(other.Execute(QStringLiteral("CREATE TABLE Tab_Extra (ID INTEGER PRIMARY KEY, ObjID INTEGER)")));
  // The row belongs to member 1 of the file, so there is something to copy from this table.
  QVERIFY(other.Execute(QStringLiteral("INSERT INTO Tab_Extra (ID, ObjID) VALUES (1, 1)")));
  const QString file = other.FileName();
  other.Close();
  core::DbTool set;
  QVERIFY(openSet(set, engine, QStringLiteral("tfault%1").arg(engine)));
  QTemporaryDir work;
  core::DbTool source;
  QVERIFY(transfer::OpenDatabaseFileCopy(file, work.path(), source));
  // Tab_Extra stands last, which means groups, members and top-ups are handled before the import
  // reaches the fault.
  const transfer::TableGroup group{QStringLiteral("Mem_Group"), QStringLiteral("Member"),
                                   {QStringLiteral("Mem_Pay"), QStringLiteral("Tab_Extra")}};
  QString error;
  QVERIFY(!transfer::AppendTableGroup(source, set, group, &error));
  // The error must name the table at fault. The three counts that follow must all be 0, as members
  // without their property rows would be a partial import.
  QVERIFY(error.contains(QStringLiteral("Tab_Extra")));
  QCOMPARE(set.Scalar(QStringLiteral("SELECT COUNT(*) FROM Member")).toInt(), 0);
  QCOMPARE(set.Scalar(QStringLiteral("SELECT COUNT(*) FROM Mem_Group")).toInt(), 0);
  QCOMPARE(set.Scalar(QStringLiteral("SELECT COUNT(*) FROM Mem_Pay")).toInt(), 0);
}

void TestTableCopy::notAnAccountSetFileIsRefused() {
  const QString junk = dir_.filePath(QStringLiteral("junk.db"));
  QFile f(junk);
  QVERIFY(f.open(QIODevice::WriteOnly));
  // The length is given explicitly because the text contains a zero byte. Without it, write would
  // take the text as a C string and stop after the first 15 bytes.
  f.write("Standard Jet DB\0 not a database here", 36);
  f.close();
  core::DbTool db;
  QString error;
  QVERIFY(!transfer::OpenDatabaseFileCopy(junk, dir_.path(), db, &error));
  QCOMPARE(error, QStringLiteral("不是有效的数据库文件，无法导入！"));
  // After a refusal the connection passed in must be left closed, so a caller can't go on working
  // with a file that was turned down.
  QVERIFY(!db.IsOpen());
}

TV_TEST_GUILESS_MAIN(TestTableCopy)
#include "tst_tablecopy.moc"
