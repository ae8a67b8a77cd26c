// Rows of the source grid into a table, on both engines: codes already taken
// get "_" and the first free letter on that row only; grouped digits read
// whole; a fault at any row stores nothing and says so; merge finds codes
// with quotes; automatic grouping needs its column; a mapped password is
// stored as a salted hash; the IDs come from the counter as one block.

#include <QtTest>

#include <QTemporaryDir>

#include "core/PasswordHash.h"
#include "core/db/DbTool.h"
#include "grid/FlexGridModel.h"
#include "params/clsCalcParm.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "transfer/ImportSource.h"
#include "transfer/RecordImport.h"
#include "transfer/Workbook.h"

namespace {

// Each pair becomes a new parameter object that carries the key and the caption, and the
// dictionary files it under the same key. The object and the dictionary must agree on that key,
// because the tests later look for grid columns and table fields by it. The loop adds each pair
// without looking for an earlier one, so the keys in the list have to differ.
params::CalcParmDict ImportCaptions(const QList<std::pair<QString, QString>>& keyCaption) {
  params::CalcParmDict d;
  for (const auto& [key, caption] : keyCaption) {
    auto item = std::make_shared<params::clsCalcParm>();
    item->Key = key;
    item->name = caption;
    d.Add(key, item);
  }
  return d;
}

// The source grid of a CSV-shaped table (header first), mapped by captions.
void LoadSource(grid::FlexGridModel& g, const QList<QStringList>& rows, const params::CalcParmDict& captions) {
  transfer::Sheet s;
  for (const QStringList& r : rows) {
    // Every cell goes in as text, numbers included. That way "1,250" or "12.5元" reaches the import
    // as a person typed it, and reading the number is left to the code under test.
    QVariantList v;
    for (const QString& t : r) v << t;
    s.rows.push_back(v);
  }
  // The order counts: the grid must hold the rows, header row included, before its columns can be
  // matched to the captions. After the last call a column answers to its key, as the ColKey and
  // ColIndex uses in the tests expect.
  transfer::FillSourceGrid(g, s);
  transfer::MatchSourceHeaders(g, captions, false);
  transfer::AutoMatchColumns(g, captions);
}

// One list serves the goods, member and top-up tests alike; a source that lacks some of these
// headers simply leaves those keys unused. The captions have to stay distinct, since a header is
// matched by its caption: 编码 is the row's own code, while 会员编码 names the member a top-up belongs
// to.
const QList<std::pair<QString, QString>> kGoodsCaptions{
    {QStringLiteral("Code"), QStringLiteral("编码")},
    {QStringLiteral("Name"), QStringLiteral("名称")},
    {QStringLiteral("SalePrice"), QStringLiteral("售价")},
    {QStringLiteral("GroupName"), QStringLiteral("分组")},
    {QStringLiteral("Qty"), QStringLiteral("数量")},
    {QStringLiteral("Pwd"), QStringLiteral("密码")},
    {QStringLiteral("ObjCode"), QStringLiteral("会员编码")},
    {QStringLiteral("JFValue"), QStringLiteral("充值金额")},
    {QStringLiteral("BillCode"), QStringLiteral("单号")},
};

}  // namespace

// Qt Test calls a slot ending in _data first and then repeats the slot of the same name once per
// data row. AddEngineRows supplies the engine column, so those tests run once for each engine and
// open a set of their own through openSet. Only numberCells needs no database, and its rows are
// its own text and result pairs.
class TestRecordImport : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void numberCells_data();
  void numberCells();
  void takenCodeGetsSuffixOnThatRowOnly_data() { testsupport::AddEngineRows(); }
  void takenCodeGetsSuffixOnThatRowOnly();
  void faultAtARowStoresNothing_data() { testsupport::AddEngineRows(); }
  void faultAtARowStoresNothing();
  void mergeFindsQuotedCode_data() { testsupport::AddEngineRows(); }
  void mergeFindsQuotedCode();
  void autoGroupNeedsItsColumnAndMatchesExactly_data() { testsupport::AddEngineRows(); }
  void autoGroupNeedsItsColumnAndMatchesExactly();
  void memberPasswordStoredAsHash_data() { testsupport::AddEngineRows(); }
  void memberPasswordStoredAsHash();
  void answeredNoSkipsTheRow_data() { testsupport::AddEngineRows(); }
  void answeredNoSkipsTheRow();
  void topUpsFindTheirMembersAndTotalsRunOnce_data() { testsupport::AddEngineRows(); }
  void topUpsFindTheirMembersAndTotalsRunOnce();
  void scopeLimitsMergesAndParents_data() { testsupport::AddEngineRows(); }
  void scopeLimitsMergesAndParents();

 private:
  bool openSet(core::DbTool& db, int engine);
  // Holds the directories of all sets opened here and is deleted with the test object, so nothing
  // may keep using a set after that.
  QTemporaryDir dir_;
  // Never reset between tests, because openSet turns it into a directory name; starting again from
  // 0 would hand out a name already in use.
  int sets_ = 0;
};

// Opens a shipped database in a directory named by the next count: the first call gets "1", the
// second "2". Rows left by one test or engine therefore can't be met by the next, and the tests
// may insert fixed IDs and count whole tables. On failure the reason goes to the log, since the
// caller's QVERIFY shows only a false.
bool TestRecordImport::openSet(core::DbTool& db, int engine) {
  QString error;
  const bool ok =
      testsupport::OpenShippedDb(db, engine, dir_.filePath(QString::number(++sets_)), QStringLiteral("tmptv"), &error);
  if (!ok) qWarning() << error;
  return ok;
}

void TestRecordImport::numberCells_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QVariant>("expected");
  QTest::newRow("grouped digits") << "1,250" << QVariant(1250.0);
  QTest::newRow("grouped with decimals") << "1,234,567.25" << QVariant(1234567.25);
  QTest::newRow("unit after the number") << "12.5kg" << QVariant(12.5);
  QTest::newRow("negative") << "-3" << QVariant(-3.0);
  QTest::newRow("no number") << "abc" << QVariant(0.0);
  QTest::newRow("empty is no value") << "" << QVariant();
}

void TestRecordImport::numberCells() {
  QFETCH(QString, text);
  QFETCH(QVariant, expected);
  const QVariant got = transfer::NumberCell(text);
  // Validity is compared before the value, as an invalid QVariant also converts to 0.0 and a
  // missing value could otherwise pass for a real zero.
  QCOMPARE(got.isValid(), expected.isValid());
  if (expected.isValid()) QCOMPARE(got.toDouble(), expected.toDouble());
}

void TestRecordImport::takenCodeGetsSuffixOnThatRowOnly() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  // This row occupies the code G02 and the ID 7 without going through the import. The new rows
  // must therefore avoid both: G02 becomes G02_B, and every new ID has to lie above 7.
  QVERIFY(db.Execute(QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name) VALUES (7, 'G02', '旧')")));
  const auto captions = ImportCaptions(kGoodsCaptions);
  grid::FlexGridModel g;
  LoadSource(g,
             {{"编码", "名称", "售价"}, {"G01", "足浴", "1,250"}, {"G02", "按摩", "88"}, {"G03", "茶", "12.5元"}},
             captions);
  // The code sits in the first source column, which still reaches the table.
  QCOMPARE(g.ColKey(1), QStringLiteral("Code"));
  transfer::RecordImportSpec spec;
  spec.table = QStringLiteral("Pub_CJB");
  // With automatic grouping off, rows take this group, as the GroupID check further down confirms.
  // The source has no group column that could supply another.
  spec.currentGroup = 4;
  const transfer::RecordImportResult r = transfer::ImportRecords(db, g, spec, {});
  QVERIFY2(r.ok, qPrintable(r.message));
  QCOMPARE(r.message, QStringLiteral("已成功导入3记录！对于重复记录系统会自动加上后缀字母"));
  QCOMPARE(r.stored, 3);
  QCOMPARE(r.ids.size(), 3);
  for (qint64 id : r.ids) QVERIFY(id > 7);
  const auto code = [&](qint64 id) {
    return db.Scalar(QStringLiteral("SELECT Code FROM Pub_CJB WHERE ID = ?"), {id}).toString();
  };
  // The IDs come back in source order, so index 1 is the row that asked for G02. Its neighbours
  // keep their codes, which shows that the suffix doesn't spread to the rest of the import.
  QCOMPARE(code(r.ids[0]), QStringLiteral("G01"));
  QCOMPARE(code(r.ids[1]), QStringLiteral("G02_B"));
  QCOMPARE(code(r.ids[2]), QStringLiteral("G03"));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT Name FROM Pub_CJB WHERE ID = ?"), {r.ids[2]}).toString(),
           QStringLiteral("茶"));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT SalePrice FROM Pub_CJB WHERE ID = ?"), {r.ids[0]}).toDouble(), 1250.0);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT SalePrice FROM Pub_CJB WHERE ID = ?"), {r.ids[2]}).toDouble(), 12.5);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT GroupID FROM Pub_CJB WHERE ID = ?"), {r.ids[1]}).toInt(), 4);
  // Imported again: every code is taken now, each takes its own first free letter.
  const transfer::RecordImportResult again = transfer::ImportRecords(db, g, spec, {});
  // The table now holds G01, G02, G02_B and G03. G01 gets G01_B, but G02 has to pass over the
  // taken B and gets G02_C, so the search starts anew for each code.
  QVERIFY(again.ok);
  QCOMPARE(code(again.ids[0]), QStringLiteral("G01_B"));
  QCOMPARE(code(again.ids[1]), QStringLiteral("G02_C"));
}

void TestRecordImport::faultAtARowStoresNothing() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  // NOT NULL on Qty provides the fault. A table made here is used so that the refusal comes from
  // the database in the middle of the import and does not depend on the shipped tables.
  QVERIFY(db.Execute(
      QStringLiteral("CREATE TABLE Imp_Probe (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(50), Qty INTEGER NOT NULL)")));
  const auto captions = ImportCaptions(kGoodsCaptions);
  grid::FlexGridModel g;
  // Row 3 has no quantity, which the table refuses.
  LoadSource(g, {{"编码", "数量"}, {"A1", "1"}, {"A2", "2"}, {"A3", ""}, {"A4", "4"}}, captions);
  transfer::RecordImportSpec spec;
  spec.table = QStringLiteral("Imp_Probe");
  const transfer::RecordImportResult r = transfer::ImportRecords(db, g, spec, {});
  // A1 and A2 are good rows standing before the bad one, so an import that kept what it had
  // already written would leave 2 rows here instead of 0. The stored count must agree with the
  // table and be 0 as well.
  QVERIFY(!r.ok);
  QCOMPARE(r.stored, 0);
  QVERIFY(r.message.startsWith(QStringLiteral("导入失败，没有导入任何记录")));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Imp_Probe")).toInt(), 0);
}

void TestRecordImport::mergeFindsQuotedCode() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  // The quote in the code would end an SQL string early if the code were pasted into the
  // statement. It is bound here, and the import must find the row by it all the same.
  QVERIFY(db.Execute(QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, SalePrice) VALUES (1, ?, '旧', 1)"),
                     {QStringLiteral("O'Brien")}));
  QVERIFY(db.Execute(QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name, SalePrice) VALUES (2, 'X2', '留', 2)")));
  const auto captions = ImportCaptions(kGoodsCaptions);
  grid::FlexGridModel g;
  LoadSource(g, {{"编码", "售价"}, {"O'Brien", "9.5"}, {"nobody", "3"}}, captions);
  transfer::RecordImportSpec spec;
  spec.table = QStringLiteral("Pub_CJB");
  // In merge mode a source row changes the record that has its code, and a code found nowhere adds
  // no record. Hence "nobody" isn't stored, the stored count is 1 and the table still has 2 rows.
  spec.merge = true;
  const transfer::RecordImportResult r = transfer::ImportRecords(db, g, spec, {});
  QVERIFY2(r.ok, qPrintable(r.message));
  QCOMPARE(r.stored, 1);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT SalePrice FROM Pub_CJB WHERE ID = 1")).toDouble(), 9.5);
  // The source has no name column, so the merge must leave the old name alone. Record X2 shows in
  // the same way that the update reached only the row whose code matched.
  QCOMPARE(db.Scalar(QStringLiteral("SELECT Name FROM Pub_CJB WHERE ID = 1")).toString(), QStringLiteral("旧"));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT SalePrice FROM Pub_CJB WHERE ID = 2")).toDouble(), 2.0);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Pub_CJB")).toInt(), 2);
}

void TestRecordImport::autoGroupNeedsItsColumnAndMatchesExactly() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  const auto captions = ImportCaptions(kGoodsCaptions);
  transfer::RecordImportSpec spec;
  spec.table = QStringLiteral("Pub_CJB");
  spec.autoGroup = true;
  // The pairs are group ID and name. The group cell is compared with the name and the ID is what
  // gets stored, so 小吃 gives GroupID 5 and 饮品 gives 3.
  spec.groups = {{3, QStringLiteral("饮品")}, {5, QStringLiteral("小吃")}};
  grid::FlexGridModel without;
  LoadSource(without, {{"编码", "名称"}, {"B1", "可乐"}}, captions);
  // Automatic grouping without a mapped group column is refused as a whole, before any row is
  // stored. The message has exactly two lines, the first of them giving the reason.
  const transfer::RecordImportResult refused = transfer::ImportRecords(db, without, spec, {});
  QVERIFY(!refused.ok);
  QCOMPARE(refused.message.split(QLatin1Char('\n')).size(), 2);
  QVERIFY(refused.message.startsWith(QStringLiteral("还未设置分组列")));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Pub_CJB")).toInt(), 0);
  grid::FlexGridModel with;
  // Data row n sits in grid row n + 1, so the edit of grid row 3 changes B2. B3 keeps the same
  // name without the blank and serves as the counterpart: 3 for it, 0 for B2.
  LoadSource(with, {{"编码", "分组"}, {"B1", "小吃"}, {"B2", "饮品"}, {"B3", "饮品"}}, captions);
  // A cell corrected by hand to carry a leading blank.
  with.setTextMatrix(3, with.ColIndex(QStringLiteral("GroupName")), QStringLiteral(" 饮品"));
  const transfer::RecordImportResult r = transfer::ImportRecords(db, with, spec, {});
  QVERIFY2(r.ok, qPrintable(r.message));
  const auto group = [&](const char* code) {
    return db.Scalar(QStringLiteral("SELECT GroupID FROM Pub_CJB WHERE Code = ?"), {QString::fromLatin1(code)}).toInt();
  };
  QCOMPARE(group("B1"), 5);
  QCOMPARE(group("B2"), 0);  // a leading blank matches no group
  QCOMPARE(group("B3"), 3);
}

void TestRecordImport::memberPasswordStoredAsHash() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  const auto captions = ImportCaptions(kGoodsCaptions);
  grid::FlexGridModel g;
  LoadSource(g, {{"编码", "名称", "密码"}, {"M1", "张三", "s3cret"}}, captions);
  transfer::RecordImportSpec spec;
  spec.table = QStringLiteral("Member");
  const transfer::RecordImportResult r = transfer::ImportRecords(db, g, spec, {});
  QVERIFY2(r.ok, qPrintable(r.message));
  // The hash is salted, so there is no fixed text to compare with. The test instead asks that the
  // password isn't stored as typed, that the value is recognised as a hash, and that the original
  // password verifies against it.
  const QString stored = db.Scalar(QStringLiteral("SELECT Pwd FROM Member WHERE Code = 'M1'")).toString();
  QVERIFY(stored != QStringLiteral("s3cret"));
  QVERIFY(core::PasswordHash::IsHash(stored));
  QVERIFY(core::PasswordHash::Verify(QStringLiteral("s3cret"), stored));
}

void TestRecordImport::answeredNoSkipsTheRow() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  QVERIFY(db.Execute(QStringLiteral("INSERT INTO Pub_CJB (ID, Code, Name) VALUES (1, 'C1', '旧')")));
  const auto captions = ImportCaptions(kGoodsCaptions);
  grid::FlexGridModel g;
  LoadSource(g, {{"编码", "名称"}, {"C1", "甲"}, {"C2", "乙"}}, captions);
  transfer::RecordImportSpec spec;
  spec.table = QStringLiteral("Pub_CJB");
  spec.askCode = true;
  QStringList asked;
  // With askCode set, the callback is asked about a code that is already taken, and false means
  // the row is left out. C2 is free, so it must be stored without a question and asked holds C1
  // alone.
  const transfer::RecordImportResult r = transfer::ImportRecords(db, g, spec, [&](const QString& v) {
    asked << v;
    return false;
  });
  QVERIFY(r.ok);
  QCOMPARE(asked, QStringList{QStringLiteral("C1")});
  QCOMPARE(r.stored, 1);
  // The ID list covers stored rows only, so its first entry is C2 and not the skipped C1. value(0)
  // gives 0 on an empty list, which makes a failed import show up as a failed comparison and not
  // as an assertion inside the list.
  QCOMPARE(db.Scalar(QStringLiteral("SELECT Code FROM Pub_CJB WHERE ID = ?"), {r.ids.value(0)}).toString(),
           QStringLiteral("C2"));
}

void TestRecordImport::topUpsFindTheirMembersAndTotalsRunOnce() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  QVERIFY(db.Execute(QStringLiteral("INSERT INTO Member (ID, Code, Name) VALUES (1, 'M1', '甲')")));
  QVERIFY(db.Execute(QStringLiteral("INSERT INTO Member (ID, Code, Name) VALUES (2, ?, '乙')"), {QStringLiteral("O'Brien")}));
  QVERIFY(db.Execute(QStringLiteral("INSERT INTO Member (ID, Code, Name) VALUES (3, 'M3', '丙')")));
  const auto captions = ImportCaptions(kGoodsCaptions);
  grid::FlexGridModel g;
  LoadSource(g,
             {{"会员编码", "充值金额", "单号"},
              {"M1", "1,000", "P1"},
              {"O'Brien", "50", "P2"},
              {"M1", "20", "P3"},
              {"nobody", "5", "P4"}},
             captions);
  transfer::PropertyImportSpec spec;
  spec.table = QStringLiteral("Mem_Pay");
  spec.parentTable = QStringLiteral("Member");
  spec.parentID = 3;  // the current record takes rows whose member is unknown
  // A fixed date keeps the result independent of the day the test runs.
  spec.today = QDate(2025, 11, 30);
  QList<std::pair<qint64, QString>> totals;
  // Stands in for the step that writes a member's totals. It records each call in order, and
  // returning true tells the import that the totals were written.
  const auto count = [&](qint64 id, const QString& code) {
    totals.append({id, code});
    return true;
  };
  const transfer::RecordImportResult r = transfer::ImportPropertyRows(db, g, spec, {}, count);
  QVERIFY2(r.ok, qPrintable(r.message));
  QCOMPARE(r.stored, 4);
  // M1 has two top-ups, P1 and P3, but appears once, so totals run per member and not per row. The
  // unknown code "nobody" went to parent 3, and the callback receives that member's own code M3,
  // not the text of the cell.
  QCOMPARE(totals, (QList<std::pair<qint64, QString>>{{1, "M1"}, {2, "O'Brien"}, {3, "M3"}}));
  // P1 brings 1,000 and P3 brings 20, which makes 1020. Had "1,000" been read only up to the
  // comma, the sum would be 21.
  QCOMPARE(db.Scalar(QStringLiteral("SELECT SUM(JFValue) FROM Mem_Pay WHERE ObjID = 1")).toDouble(), 1020.0);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT ObjID FROM Mem_Pay WHERE BillCode = 'P2'")).toInt(), 2);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT ObjID FROM Mem_Pay WHERE BillCode = 'P4'")).toInt(), 3);
  // Totals that cannot be written undo the whole import.
  const transfer::RecordImportResult refused =
      transfer::ImportPropertyRows(db, g, spec, {}, [](qint64, const QString&) { return false; });
  // The same grid is imported again with a callback that refuses. The count stays at the 4 rows of
  // the first run, so rows already inserted are withdrawn when the totals fail.
  QVERIFY(!refused.ok);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Mem_Pay")).toInt(), 4);
}

// Guards scopeLimitsMergesAndParents: merging changed records of groups the
// user may not see, and property rows went under any record their code named.
void TestRecordImport::scopeLimitsMergesAndParents() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool db;
  QVERIFY(openSet(db, engine));
  // M1 is in group 1, M2 in group 2 and M3 in group 0. The scope below admits groups 1 and 0, so
  // M2 is the one record out of reach in both halves of the test.
  for (const QVariantList& m : QList<QVariantList>{{1, "M1", "甲", 1}, {2, "M2", "乙", 2}, {3, "M3", "丙", 0}})
    QVERIFY(db.Execute(QStringLiteral("INSERT INTO Member (ID, Code, Name, GroupID) VALUES (?, ?, ?, ?)"), m));
  const auto captions = ImportCaptions(kGoodsCaptions);
  const QString scope = QStringLiteral("GroupID In (1,0)");
  grid::FlexGridModel g;
  LoadSource(g, {{"编码", "名称"}, {"M1", "改甲"}, {"M2", "改乙"}, {"M3", "改丙"}}, captions);
  transfer::RecordImportSpec merge;
  merge.table = QStringLiteral("Member");
  merge.merge = true;
  merge.scope = scope;
  const transfer::RecordImportResult merged = transfer::ImportRecords(db, g, merge, {});
  QVERIFY2(merged.ok, qPrintable(merged.message));
  // All three codes exist, yet only M1 and M3 count as stored. M2 must keep its old name, and its
  // being passed over doesn't make the import fail.
  QCOMPARE(merged.stored, 2);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT Name FROM Member WHERE ID = 1")).toString(), QStringLiteral("改甲"));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT Name FROM Member WHERE ID = 2")).toString(), QStringLiteral("乙"));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT Name FROM Member WHERE ID = 3")).toString(), QStringLiteral("改丙"));

  grid::FlexGridModel rows;
  // P1 names a member in scope, P2 one outside it, and P3 names none and so falls to parentID 3,
  // whose group 0 is in scope.
  LoadSource(rows, {{"会员编码", "充值金额", "单号"}, {"M1", "10", "P1"}, {"M2", "20", "P2"}, {"", "5", "P3"}}, captions);
  transfer::PropertyImportSpec prop;
  prop.table = QStringLiteral("Mem_Pay");
  prop.parentTable = QStringLiteral("Member");
  prop.parentID = 3;
  prop.parentScope = scope;
  prop.today = QDate(2025, 11, 30);
  const transfer::RecordImportResult r = transfer::ImportPropertyRows(db, rows, prop, {}, {});
  QVERIFY2(r.ok, qPrintable(r.message));
  // P2 is dropped and reported in the second line of the message. It must not fall back to
  // parentID as an unknown code does, or the top-up of M2 would end up on M3.
  QCOMPARE(r.stored, 2);
  QCOMPARE(r.message, QStringLiteral("已成功导入2记录！对于重复记录系统会自动加上后缀字母\n"
                                     "1行所属的记录不在您的数据范围内，未导入！"));
  QCOMPARE(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM Mem_Pay WHERE ObjID = 2")).toInt(), 0);
  QCOMPARE(db.Scalar(QStringLiteral("SELECT ObjID FROM Mem_Pay WHERE BillCode = 'P3'")).toInt(), 3);
}

// The class with Q_OBJECT lives in this .cpp, so the moc output has to be included here, after the
// class is complete.
TV_TEST_GUILESS_MAIN(TestRecordImport)
#include "tst_recordimport.moc"
