// The code pickers' queries and "contains" matches on typed text: "%" and
// "_" typed by the user match themselves on both engines, in a bound value
// and in a condition text.

#include <QtTest>

#include "core/db/DbTool.h"
#include "grid/CodeLookup.h"
#include "grid/GridType.h"
#include "grid/LikeMatch.h"
#include "grid/helpers/GridFixture.h"
#include "support/PgCluster.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace grid;

namespace {

// Rows come with decoys: read as a wildcard, "_" would also find AB1, and "50%" would also find
// 500果盘 beside 50%果盘. The C++ text x\\y reaches the database as x\y, with one backslash.
bool AddWildcardGoods(core::DbTool& db) {
  return gridtest::Exec(db, {
      "Insert Into Pub_CJB (ID, Code, Name, SName) Values (1, 'A_1', '五折', 'WZ')",
      "Insert Into Pub_CJB (ID, Code, Name, SName) Values (2, 'AB1', '八折', 'BZ')",
      "Insert Into Pub_CJB (ID, Code, Name, SName) Values (3, 'C01', '50%果盘', 'GP')",
      "Insert Into Pub_CJB (ID, Code, Name, SName) Values (4, 'C02', '500果盘', 'GP2')",
      "Insert Into Pub_CJB (ID, Code, Name, SName) Values (5, 'D01', 'x\\y', 'XY')",
  });
}

// A failed query returns its error text instead of codes, so the comparison in the test prints the
// cause. The codes are joined in the order the query delivers them.
QString Codes(core::DbTool& db, const mdlGridEx::CodeLookupQuery& q) {
  const core::RecordsetPtr rs = db.OpenRecordset(q.sql, q.params);
  if (!rs) return QStringLiteral("failed: ") + db.LastError();
  QStringList codes;
  for (; !rs->Eof(); rs->MoveNext()) codes << rs->Text(QStringLiteral("Code"));
  return codes.join(';');
}

}  // namespace

class TestCodeLookup : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void typedWildcardsMatchThemselves_data();
  void typedWildcardsMatchThemselves();
  void lookupTablesAndTheirLayouts();
};

void TestCodeLookup::typedWildcardsMatchThemselves_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("codes");
  // The goods picker used to take "_" as any character and "%" as any text.
  const QList<std::tuple<const char*, QString, QString>> rows{
      {"underscore", QStringLiteral("_"), QStringLiteral("A_1")},
      {"percent", QStringLiteral("50%"), QStringLiteral("C01")},
      {"backslash", QStringLiteral("x\\y"), QStringLiteral("D01")},
      {"plain text", QStringLiteral("果盘"), QStringLiteral("C01;C02")},
      {"letter case ignored", QStringLiteral("ab"), QStringLiteral("AB1")},
  };
  // Crosses both engines with the five texts, ten rows in all; the engine prefix keeps the row
  // names distinct.
  for (int engine : {0, 1})
    for (const auto& [name, typed, codes] : rows)
      QTest::newRow(qPrintable(QString::fromLatin1(engine ? "pg " : "sqlite ") + QString::fromLatin1(name)))
          << engine << typed << codes;
}

void TestCodeLookup::typedWildcardsMatchThemselves() {
  QFETCH(int, engine);
  QFETCH(QString, typed);
  QFETCH(QString, codes);
  // Each data row gets its own databases, so the goods with fixed IDs inserted next can't collide
  // with those of an earlier row.
  GRID_OPEN_DBS(engine, true);
  QVERIFY(AddWildcardGoods(dbs.ado()));
  QCOMPARE(Codes(dbs.ado(), mdlGridEx::GoodsCodeQuery(typed)), codes);
  const auto table = mdlGridEx::TableCodeQuery(QStringLiteral("Pub_CJB"), typed, QStringLiteral(" 1=1"));
  // The result is optional and empty for a refused table name, so it is checked before being
  // dereferenced.
  QVERIFY(table);
  QCOMPARE(Codes(dbs.ado(), *table), codes);
  // The same match written into a condition text, a quote in it included.
  const core::RecordsetPtr rs = dbs.ado().OpenRecordset(
      QStringLiteral("Select Code From Pub_CJB Where ") + LikeContainsCondition(QStringLiteral("Code"), typed) +
      QStringLiteral(" Or ") + LikeContainsCondition(QStringLiteral("Name"), typed) + QStringLiteral(" Or ") +
      LikeContainsCondition(QStringLiteral("SName"), typed + QStringLiteral("'")) + QStringLiteral(" Order By Code"));
  // No SName contains a quote, so the third condition adds no row. It is there for the SQL text: a
  // quote left undoubled would end the literal early and the query would fail here.
  QVERIFY2(rs, qPrintable(dbs.ado().LastError()));
  QStringList found;
  for (; !rs->Eof(); rs->MoveNext()) found << rs->Text(QStringLiteral("Code"));
  QCOMPARE(found.join(';'), codes);
}

void TestCodeLookup::lookupTablesAndTheirLayouts() {
  QCOMPARE(mdlGridEx::GetGridTypeByTable(QStringLiteral("PUB_VENDER")), GridTypeCode(GridType::VendorPicker));
  QCOMPARE(mdlGridEx::GetGridTypeByTable(QStringLiteral("member")), 3001);
  // Having no layout of its own in this lookup doesn't bar a table from TableCodeQuery, which
  // accepts Pub_CJB in the test above.
  QVERIFY(!mdlGridEx::GetGridTypeByTable(QStringLiteral("Pub_CJB")));
  QCOMPARE(mdlGridEx::GoodsCodeQuery(QString()).gridType, 4);
  // The table name becomes part of the SQL text and can't be bound as a value, so anything beyond
  // a plain name must yield no query.
  QVERIFY(!mdlGridEx::TableCodeQuery(QStringLiteral("Pub_CJB; Drop Table X"), QString(), QStringLiteral(" 1=1")));
  // Each %, _ and backslash gets a backslash in front, then the whole is wrapped in %: 50%_a\b
  // becomes %50\%\_a\\b%.
  QCOMPARE(LikeContainsPattern(QStringLiteral("50%_a\\b")), QStringLiteral("%50\\%\\_a\\\\b%"));
  // Empty input leaves just the two wrapping signs, a pattern that matches any text except null.
  QCOMPARE(LikeContainsPattern(QString()), QStringLiteral("%%"));
  // Two escapes meet here: the quote is doubled for the SQL literal and the underscore gets a
  // backslash for LIKE, which the ESCAPE clause declares.
  QCOMPARE(LikeContainsCondition(QStringLiteral("Name"), QStringLiteral("O'N_")),
           QStringLiteral("Name like '%O''N\\_%' ESCAPE '\\'"));
}

TV_TEST_GUILESS_MAIN(TestCodeLookup)
#include "tst_codelookup.moc"
