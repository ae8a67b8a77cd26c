// The dialect translator and its helpers, without an engine: what text comes
// out, what is refused, and the parsers underneath.

#include <QtTest>

#include "core/db/CsvReader.h"
#include "core/db/DateFuncs.h"
#include "core/db/Dialect.h"
#include "support/TestRegistry.h"

using core::Dialect;
using core::Engine;

// Translate() hands back a pointer to a result with an ok flag, an error text, the translated
// statements with their parameter slots, and the number of parameters the caller has to supply.
// The slots here compare these fields directly, so a change in spacing or letter case of the
// output already fails a test. Each "_data" slot feeds the slot of the same name.
class TestDialect : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void translation_data();
  void translation();
  void refused_data();
  void refused();
  void clockBecomesBoundValueOnPostgres();
  void repeatedTextIsTranslatedOnce();
  void schemaTypes_data();
  void schemaTypes();
  void identifiers_data();
  void identifiers();
  void dateForms_data();
  void dateForms();
  void csv_data();
  void csv();
};

// The engine column is 0 for SQLite and 1 for PostgreSQL and is cast to Engine in translation().
// Expected texts keep the spelling and case of everything the translator has no reason to touch.
void TestDialect::translation_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QString>("expected");
  // The same signs appear inside and outside of quotes: only the bare #...# becomes a date, and it
  // gains a time part because stored dates carry one.
  QTest::newRow("literals untouched")
      << 0 << "Select '#1/2/2026#', 'True & [x] -- ?' From T Where D = #2026-01-05#"
      << "Select '#1/2/2026#', 'True & [x] -- ?' From T Where D = '2026-01-05 00:00:00'";
  // Top stands at the front but LIMIT belongs at the end, after the Order By, and the closing
  // semicolon has to go so that LIMIT does not land behind it.
  QTest::newRow("top to limit") << 0 << "Select Top 5 * From T Order By ID Desc;" << "Select * From T Order By ID Desc LIMIT 5";
  // Here Top is followed by a comma and not by a number, so it is a column name and gets quoted,
  // as does Left.
  QTest::newRow("top as a column") << 1 << "Select Top, Left From T" << "Select \"top\", \"left\" From T";
  QTest::newRow("delete star") << 0 << "Delete * From T Where ID = ?" << "Delete From T Where ID = ?";
  // PostgreSQL folds unquoted names to lower case but takes quoted ones literally. Quoted names
  // are therefore written in lower case, so that [Pub_CJB] and a bare Pub_CJB mean the same table.
  QTest::newRow("brackets fold on postgres") << 1 << "Select [BillCode], \"Order\" From [Pub_CJB]"
                                             << "Select \"billcode\", \"order\" From \"pub_cjb\"";
  QTest::newRow("brackets keep case on sqlite") << 0 << "Select [BillCode] From [Pub_CJB]" << "Select \"BillCode\" From \"Pub_CJB\"";
  // ILIKE gives the case-insensitive match. An empty ESCAPE turns the escape character off, so a
  // backslash in a pattern stands for itself. The "&" becomes concat, which treats NULL as empty
  // text.
  QTest::newRow("like on postgres") << 1 << "Select * From T Where Name Like ? And Code Like 'a' & ?"
                                    << "Select * From T Where Name ILIKE ? ESCAPE '' And Code ILIKE concat('a', tv_cstr(?)) ESCAPE ''";
  // The first Desc stands where a column is expected and is quoted; the second follows it and is
  // the sort direction.
  QTest::newRow("user is a name on postgres") << 1 << "Select User From T Order By Desc Desc" << "Select \"user\" From T Order By \"desc\" Desc";
  // "do" is a column in the list but a keyword after On Conflict, so one statement needs both
  // readings.
  for (int engine : {0, 1})
    QTest::newRow(engine ? "insert unless taken, postgres" : "insert unless taken, sqlite")
        << engine << "Insert Into T (Code, do) Values (?, ?) On Conflict Do Nothing"
        << "Insert Into T (Code, \"do\") Values (?, ?) On Conflict Do Nothing";
  // Left before Join must not be taken for the column name or the function.
  QTest::newRow("join keywords stay") << 1 << "Select * From A Left Join B On A.ID = B.ID Order By A.ID"
                                      << "Select * From A Left Join B On A.ID = B.ID Order By A.ID";
  QTest::newRow("select into") << 1 << "Select * Into Anly_T From T Where 1=-1" << "CREATE TABLE \"anly_t\" AS Select * From T Where 1=-1";
  QTest::newRow("analyze all") << 1 << "Analyze;" << "Analyze";
  QTest::newRow("analyze a table, sqlite") << 0 << "ANALYZE [JXC_IOCK]" << "ANALYZE \"JXC_IOCK\"";
  QTest::newRow("vacuum options") << 1 << "Vacuum Full Verbose Analyze Hotel_SFB" << "Vacuum Full Verbose Analyze Hotel_SFB";
  // Inside the parentheses Analyze is an option and stays bare; after Select the same word is a
  // column and is quoted.
  QTest::newRow("option list, a column named analyze")
      << 1 << "Explain (Analyze, Buffers, Format Json) Select Analyze, [User] From T"
      << "Explain (Analyze, Buffers, Format Json) Select \"analyze\", \"user\" From T";
  // Without parentheses the options end at Select: verbose before it is a keyword, Verbose in the
  // Where clause a column. Top is still turned into a LIMIT inside an Explain.
  QTest::newRow("explain analyze") << 1 << "explain analyse verbose Select Top 1 * From T Where Verbose = ?"
                                   << "explain analyse verbose Select * From T Where \"verbose\" = ? LIMIT 1";
  QTest::newRow("room on each page") << 1 << "Alter Table Hotel_XFMX Set ( FillFactor = 80 )"
                                     << "ALTER TABLE \"hotel_xfmx\" SET (fillfactor = 80)";
  // The bare interval letter becomes a text argument, and getdate() becomes tv_now(), the function
  // called for the current time on SQLite.
  QTest::newRow("sql server dialect") << 0 << "Select DATEDIFF(n,getdate(),XQDate) As LeftTime From T"
                                      << "Select tv_datediff('n', tv_now(), XQDate) As LeftTime From T";
}

void TestDialect::translation() {
  QFETCH(int, engine);
  QFETCH(QString, sql);
  QFETCH(QString, expected);
  const auto t = Dialect::Translate(sql, Engine(engine));
  QVERIFY2(t->ok, qPrintable(t->error));
  // Exactly one statement is expected, which also makes front() below valid.
  QCOMPARE(int(t->statements.size()), 1);
  QCOMPARE(t->statements.front().text, expected);
}

// Each text must be refused for both engines, even where one of them could run it, so that a
// statement does not work on one engine alone.
void TestDialect::refused_data() {
  QTest::addColumn<QString>("sql");
  QTest::newRow("two statements") << "Delete From T; Drop Table T";
  // The semicolon inside the quotes does not end the statement, but the one after T does, so the
  // check has to know where literals end.
  QTest::newRow("stacked after a literal") << "Select 'a;b' From T; Select 1";
  QTest::newRow("transaction control") << "COMMIT";
  QTest::newRow("unknown interval") << "Select datediff('zz', a, b) From T";
  QTest::newRow("top percent") << "Select Top 10 Percent * From T";
  QTest::newRow("invalid date") << "Select * From T Where D = #2026-02-30#";
  QTest::newRow("unbalanced") << "Select (a From T";
  QTest::newRow("unterminated") << "Select 'a From T";
  // A text of nothing but blanks and a comment counts as empty and is an error, not a statement
  // without effect.
  QTest::newRow("empty") << "  -- nothing\n";
  QTest::newRow("unknown column type") << "Create Table T (A Gizmo)";
  QTest::newRow("table setting other than the page room") << "Alter Table T Set (autovacuum_enabled = false)";
  // PostgreSQL accepts a fillfactor from 10 to 100, so 5 is already refused here and does not wait
  // for the server.
  QTest::newRow("page room out of range") << "Alter Table T Set (fillfactor = 5)";
  QTest::newRow("page room not a number") << "Alter Table T Set (fillfactor = x)";
}

void TestDialect::refused() {
  QFETCH(QString, sql);
  for (Engine e : {Engine::Sqlite, Engine::Postgres}) {
    const auto t = Dialect::Translate(sql, e);
    QVERIFY(!t->ok);
    QVERIFY(!t->error.isEmpty());
  }
}

// The time in a statement is the program's clock, never the server's.
void TestDialect::clockBecomesBoundValueOnPostgres() {
  // Two clock calls surround one "?" of the caller, so a mix-up in the order of the slots would
  // show.
  const auto t = Dialect::Translate(QStringLiteral("Select * From T Where D < now() And E = ? And F >= date()"), Engine::Postgres);
  QVERIFY(t->ok);
  // A reference into the result that t points to, so it is valid only as long as t is kept.
  const core::SqlText& s = t->statements.front();
  QCOMPARE(s.text, QStringLiteral("Select * From T Where D < ? And E = ? And F >= ?"));
  // All three placeholders look alike in the text, and only the slot kinds tell who fills them:
  // Now and Today come from the program, User from the caller. userParams therefore counts 1 and
  // not 3.
  QCOMPARE(int(s.params.size()), 3);
  QCOMPARE(s.params[0].kind, core::ParamSlot::Now);
  QCOMPARE(s.params[1].kind, core::ParamSlot::User);
  QCOMPARE(s.params[2].kind, core::ParamSlot::Today);
  QCOMPARE(t->userParams, 1);
  // In a view the server evaluates it.
  const auto v = Dialect::Translate(QStringLiteral("Create View V As Select * From T Where D < now()"), Engine::Postgres);
  // A view is stored and evaluated later, when nobody is there to bind a value, so the time must
  // be an expression. The (0) keeps whole seconds.
  QVERIFY(v->statements.front().text.contains(QLatin1String("LOCALTIMESTAMP(0)")));
}

void TestDialect::repeatedTextIsTranslatedOnce() {
  const QString sql = QStringLiteral("Select iif(a, 1, 2) From T Where X = ?");
  // Compares addresses, not contents: the second call must return the very same object. Both
  // results are alive during the comparison, so equal addresses cannot come from reused memory.
  // The next check shows that the engine is part of the key, or one engine would get the other's
  // text.
  QCOMPARE(Dialect::Translate(sql, Engine::Postgres).get(), Dialect::Translate(sql, Engine::Postgres).get());
  QVERIFY(Dialect::Translate(sql, Engine::Sqlite).get() != Dialect::Translate(sql, Engine::Postgres).get());
}

// Each row holds column definitions alone; schemaTypes() puts them into a CREATE TABLE around
// "%1". A row with two columns therefore spells out the comma, line break and indent between them.
void TestDialect::schemaTypes_data() {
  QTest::addColumn<QString>("column");
  QTest::addColumn<QString>("sqlite");
  QTest::addColumn<QString>("postgres");
  QTest::newRow("varchar") << "Code VARCHAR(20) NOT NULL" << "\"Code\" TEXT NOT NULL" << "\"code\" varchar(20) NOT NULL";
  // On SQLite the word REAL in the type name gives the column numeric storage, while DECIMAL stays
  // in the declared type. MONEY and DECIMAL(18,4) both end as numeric(19,6), so the precision
  // written in the schema is not carried over.
  QTest::newRow("money") << "Price MONEY DEFAULT 0" << "\"Price\" DECIMAL REAL DEFAULT 0" << "\"price\" numeric(19,6) DEFAULT 0";
  QTest::newRow("decimal") << "Qty DECIMAL(18,4)" << "\"Qty\" DECIMAL REAL" << "\"qty\" numeric(19,6)";
  QTest::newRow("datetime now") << "D DATETIME DEFAULT now()" << "\"D\" DATETIME TEXT DEFAULT (datetime('now','localtime'))"
                                << "\"d\" timestamp(0) DEFAULT LOCALTIMESTAMP(0)";
  QTest::newRow("bit true") << "IsHide BIT DEFAULT True" << "\"IsHide\" INTEGER DEFAULT 1" << "\"ishide\" smallint DEFAULT 1";
  // SQLite allows AUTOINCREMENT only on an INTEGER PRIMARY KEY, so a counter becomes the primary
  // key on both engines. BY DEFAULT lets PostgreSQL accept rows that bring their own ID.
  QTest::newRow("counter") << "ID COUNTER" << "\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT"
                           << "\"id\" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
  QTest::newRow("memo and blob") << "Note MEMO, Pic BLOB" << "\"Note\" TEXT,\n  \"Pic\" BLOB" << "\"note\" text,\n  \"pic\" bytea";
  QTest::newRow("float") << "Rate FLOAT" << "\"Rate\" DOUBLE" << "\"rate\" double precision";
}

void TestDialect::schemaTypes() {
  QFETCH(QString, column);
  QFETCH(QString, sqlite);
  QFETCH(QString, postgres);
  const QString sql = QStringLiteral("CREATE TABLE Pub_T (%1)").arg(column);
  const auto s = Dialect::Translate(sql, Engine::Sqlite);
  const auto p = Dialect::Translate(sql, Engine::Postgres);
  // Both error texts are joined, so the message shows whichever engine refused the definition.
  QVERIFY2(s->ok && p->ok, qPrintable(s->error + p->error));
  QCOMPARE(s->statements.front().text, QStringLiteral("CREATE TABLE \"Pub_T\" (\n  %1\n)").arg(sqlite));
  QCOMPARE(p->statements.front().text, QStringLiteral("CREATE TABLE \"pub_t\" (\n  %1\n)").arg(postgres));
}

void TestDialect::identifiers_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("valid");
  QTest::newRow("plain") << "Pub_CJB" << true;
  QTest::newRow("underscore first") << "_tmp1" << true;
  QTest::newRow("chinese") << "会员表" << true;
  QTest::newRow("digit first") << "1abc" << false;
  QTest::newRow("space") << "a b" << false;
  QTest::newRow("quote") << "a\"b" << false;
  QTest::newRow("injection") << "T; Drop Table X" << false;
  QTest::newRow("dot") << "dbo.T" << false;
  QTest::newRow("empty") << "" << false;
  // The limit counts bytes, not characters: 22 times this sign at 3 bytes each is 66, and
  // PostgreSQL keeps 63 bytes of a name.
  QTest::newRow("too long in utf-8") << QString(22, QChar(0x4F1A)) << false;
}

void TestDialect::identifiers() {
  QFETCH(QString, name);
  QFETCH(bool, valid);
  QCOMPARE(Dialect::IsValidIdentifier(name), valid);
  // Independent of the row: quoting doubles an inner quote, so even a name that is not valid stays
  // one identifier.
  QCOMPARE(Dialect::QuoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
}

void TestDialect::dateForms_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("stored");
  QTest::newRow("stored form") << "2026-01-05 08:30:00" << "2026-01-05 08:30:00";
  QTest::newRow("date only") << "2026-01-05" << "2026-01-05 00:00:00";
  QTest::newRow("slashes, no padding") << "2026/1/5 8:30" << "2026-01-05 08:30:00";
  // With the year at the end the month comes first, so this is 5 January and not 1 May.
  QTest::newRow("US order") << "1/5/2026" << "2026-01-05 00:00:00";
  QTest::newRow("iso T") << "2026-01-05T23:59:59" << "2026-01-05 23:59:59";
  QTest::newRow("pm") << "2026-01-05 1:05:00 PM" << "2026-01-05 13:05:00";
  // A time without a date is placed on 1899-12-30, the day zero of Access dates.
  QTest::newRow("time alone") << "08:30" << "1899-12-30 08:30:00";
  // A day that does not exist is not moved into March; the result is an empty text, as for words
  // that are no date.
  QTest::newRow("no date") << "2026-02-30" << "";
  QTest::newRow("words") << "yesterday" << "";
}

void TestDialect::dateForms() {
  QFETCH(QString, text);
  QFETCH(QString, stored);
  QCOMPARE(core::datefn::ToStored(core::datefn::Parse(text)), stored);
}

void TestDialect::csv_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("rows");  // fields joined by |, rows by ;, NULL as <null>
  // The first line is the header and is missing from the expected rows. The byte order mark before
  // it must not disturb the reading.
  QTest::newRow("plain with BOM") << QStringLiteral("\uFEFFA,B\n1,x\n") << "1|x";
  QTest::newRow("quoted comma and quote") << "A,B\n\"a, b\",\"say \"\"hi\"\"\"\n" << "a, b|say \"hi\"";
  // Nothing between the commas means NULL, while "" means a text of length zero, so the expected
  // string shows <null> for the first field and nothing for the second.
  QTest::newRow("empty is null, quoted empty is text") << "A,B,C\n,\"\",z\r\n" << "<null>||z";
  QTest::newRow("line end inside quotes") << "A\n\"two\nlines\"\n" << "two\nlines";
  QTest::newRow("blank lines skipped, no final newline") << "A\n\nx\n\ny" << "x;y";
  QTest::newRow("broken quote") << "A\n\"open\n" << "<error>";
  QTest::newRow("quote inside field") << "A\nab\"c\n" << "<error>";
}

void TestDialect::csv() {
  QFETCH(QString, text);
  QFETCH(QString, rows);
  QString error;
  const auto t = core::ParseCsv(text, &error);
  // A refused text has to be one whose row expects "<error>", and it must come with a message. The
  // return keeps the loop below from using a missing table.
  if (!t) {
    QCOMPARE(QStringLiteral("<error>"), rows);
    QVERIFY(!error.isEmpty());
    return;
  }
  QStringList out;
  for (const QVariantList& r : t->rows) {
    QStringList f;
    // An invalid QVariant stands for NULL. Using toString() alone would make NULL and empty text
    // look the same.
    for (const QVariant& v : r) f << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
    out << f.join('|');
  }
  QCOMPARE(out.join(';'), rows);
}

TV_TEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
