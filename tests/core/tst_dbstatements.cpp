// The same statements of the Access dialect (and its SQL Server variants) on
// SQLite and PostgreSQL, with the same expected results.

#include <memory>

#include <QtTest>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/helpers/TestDb.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

// The read-only slots (statements, typedValues, catalogue) share one loaded database per engine
// through fixture(). Slots that write, such as actionStatements, build a database of their own in
// a local QTemporaryDir, so no slot depends on the order in which the others run. Keep it that
// way: a write to the shared database would change the expected strings in statements_data().
class TestDbStatements : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void statements_data();
  void statements();
  // Qt Test pairs a slot with its "_data" partner by name and runs the slot once for each row
  // added there. Every slot here reads an int column "engine", so a new slot needs such a partner
  // as well.
  void typedValues_data() { engines(); }
  void typedValues();
  void catalogue_data() { engines(); }
  void catalogue();
  void moneySumsAgreeToTheCent_data() { engines(); }
  void moneySumsAgreeToTheCent();
  void actionStatements_data() { engines(); }
  void actionStatements();
  void selectIntoKeepsColumnTypes_data() { engines(); }
  void selectIntoKeepsColumnTypes();
  void reusedStatementsFollowValuesAndTables_data() { engines(); }
  void reusedStatementsFollowValuesAndTables();
  void statisticsAndUpkeepPassThrough_data() { engines(); }
  void statisticsAndUpkeepPassThrough();
  void textIndexServesContainsMatches_data() { engines(); }
  void textIndexServesContainsMatches();

 private:
  void engines() { testsupport::AddEngineRows(); }
  // Returns a borrowed pointer that the test object keeps owning, or nullptr when the database
  // could not be opened or loaded. Callers must check it before use.
  core::DbTool* fixture(int engine);
  // A new database of the engine with the bills fixture loaded.
  static bool freshBills(core::DbTool& db, int engine, const QTemporaryDir& dir, const QString& name) {
    // The && stops at the first failure, so the fixture is never loaded into a database that did
    // not open, and LastError() is read by the callers right after a false result.
    return testdb::OpenFresh(db, engine, dir, name) &&
           testdb::LoadFixture(db, QStringLiteral("bills"), {QStringLiteral("Bill")});
  }

  // The fixed "now" that several expected values are derived from: now() must give 2026-01-15
  // 09:00:00, and the bill of 2026-01-05 must be 10 days old. Changing it means changing those
  // rows too.
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 1, 15), QTime(9, 0, 0))};
  // Declared before db_ on purpose: members are destroyed in reverse order, so the databases are
  // gone before the temporary directory is removed.
  QTemporaryDir dir_;
  // Indexed by the engine number, 0 for SQLite and 1 for PostgreSQL. A slot stays null until the
  // first test row that needs that engine.
  std::unique_ptr<core::DbTool> db_[2];
};

core::DbTool* TestDbStatements::fixture(int engine) {
  // Loading happens once per engine, and later calls return the same database. A failure stores
  // nothing, so the next row tries again and prints the warning again.
  if (!db_[engine]) {
    auto db = std::make_unique<core::DbTool>();
    // The database is built in a local and moved into db_ only after it has loaded, so a
    // half-loaded fixture is dropped here and cannot be handed to a later row.
    if (!freshBills(*db, engine, dir_, QStringLiteral("statements"))) {
      qWarning() << "fixture:" << db->LastError();
      return nullptr;
    }
    db_[engine] = std::move(db);
  }
  return db_[engine].get();
}

// Builds the cross product of both engines and all cases, so a single expected string has to hold
// for SQLite and PostgreSQL alike. In that string "|" separates columns and ";" separates rows:
// "B001;b002" is two rows of one column, "1|1" is one row of two. Cases that return several rows
// need an Order By, since neither engine promises an order without one.
void TestDbStatements::statements_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("sql");
  QTest::addColumn<QVariantList>("params");
  QTest::addColumn<QString>("expected");
  // The texts are plain char pointers holding UTF-8, which the loop below turns into QString with
  // fromUtf8. That step matters for the cases with Chinese text, such as the format pattern with
  // year, month and day signs.
  struct Case {
    const char* name;
    const char* sql;
    QVariantList params;
    const char* expected;
  };
  // Date differences count boundaries crossed, not elapsed time: 23:59 to 00:01 is 1 hour, and
  // 2025-12-31 to 2026-04-01 is 2 quarters (1 January and 1 April). From 08:30:00 to 23:59:59 is
  // 15 hours and 29 minutes, hence 929. Weekdays start at Sunday = 1, so Monday 2026-01-05 gives
  // 2. Adding a month to 31 January stops at 28 February. In "True and False", And binds tighter
  // than Or: the one void bill plus bill 1 makes 2.
  const Case cases[] = {
      {"date literals between #", "Select BillCode From Bill Where BillDate >= #2026-01-05# And BillDate <= #2026-01-05 23:59:59# Order By ID", {}, "B001;b002"},
      {"day range as bound text", "Select BillCode From Bill Where BillDate Between ? And ? Order By ID", {"2026-01-05 00:00:00", "2026-01-05 23:59:59"}, "B001;b002"},
      {"bound QDate", "Select BillCode From Bill Where BillDate >= ? And BillDate < ? Order By ID", {QDate(2026, 1, 6), QDate(2026, 2, 1)}, "C003"},
      {"US date literal", "Select count(*) From Bill Where BillDate < #1/6/2026#", {}, "2"},
      {"Top n", "Select Top 2 BillCode From Bill Order By Amount Desc", {}, "C003;B001"},
      {"Top in a subquery", "Select BillCode From Bill Where ID In (Select Top 1 ID From Bill Order By ID Desc)", {}, "A004"},
      {"Distinct Top", "Select Distinct Top 1 IsVoid From Bill Order By IsVoid", {}, "0"},
      {"bracketed reserved names", "Select [Left], [Top], [User], [Order], [Desc] From Bill Where ID = 1", {}, "10|20|admin|1|甲"},
      {"bare reserved names", "Select Left, Top, User, Desc From Bill Where ID = 2 Order By ID Desc", {}, "11|21|Bob|乙"},
      {"order by a column named Order", "Select ID From Bill Order By [Order] Desc", {}, "4;3;2;1"},
      {"LIKE ignores case", "Select BillCode From Bill Where BillCode Like 'b%' Order By ID", {}, "B001;b002"},
      {"LIKE bound pattern", "Select count(*) From Bill Where BillCode Like ?", {"%00%"}, "4"},
      {"LIKE with & pattern", "Select BillCode From Bill Where BillCode Like '%' & ? & '%' Order By ID", {"c0"}, "C003"},
      {"iif", "Select iif(Amount > 10, 'big', 'small') From Bill Order By ID", {}, "big;small;big;small"},
      {"iif on a yes/no column", "Select iif(IsVoid, 'V', '-') From Bill Order By ID", {}, "-;V;-;-"},
      {"nz", "Select nz(Rate, -1), nz(Remark, 'none') From Bill Where ID = 3", {}, "-1|none"},
      {"& joins, null as empty", "Select BillCode & '-' & ID & '-' & Amount, Remark & 'x' From Bill Where ID In (1, 3) Order By ID", {}, "B001-1-12.5|first, with commax;C003-3-100|x"},
      {"+ joins texts", "Select Rtrim(year(BillDate)) + '-' + Rtrim(month(BillDate)) From Bill Where ID = 4", {}, "2026-2"},
      {"+ adds numbers", "Select ID + 1 From Bill Where ID = 4", {}, "5"},
      {"datediff days", "Select datediff('d', BillDate, #2026-01-10#) From Bill Order By ID", {}, "5;5;4;-31"},
      {"datediff SQL Server form", "Select DATEDIFF(d, BillDate, '2026-01-10') From Bill Order By ID", {}, "5;5;4;-31"},
      {"datediff minutes", "Select datediff('n', #2026-01-05 08:30:00#, BillDate) From Bill Where ID = 2", {}, "929"},
      {"datediff months and years", "Select datediff('m', #2025-12-31#, BillDate), datediff('yyyy', #2025-12-31#, BillDate) From Bill Where ID = 1", {}, "1|1"},
      {"datediff from now()", "Select datediff('d', BillDate, now()) From Bill Where ID = 1", {}, "10"},
      {"dateadd month end", "Select dateadd('m', 1, #2026-01-31#)", {}, "2026-02-28 00:00:00"},
      {"DateAdd SQL Server form", "Select DateAdd(Month, 1, BillDate) From Bill Where ID = 1", {}, "2026-02-05 08:30:00"},
      {"dateadd days bound", "Select dateadd('d', ?, BillDate) From Bill Where ID = 2", {2}, "2026-01-07 23:59:59"},
      {"datediff weeks, hours, seconds", "Select datediff('ww', #2026-01-03#, #2026-01-04#), datediff('h', #2026-01-05 23:59:00#, #2026-01-06 00:01:00#), datediff('s', #2026-01-05 23:59:59#, #2026-01-06 00:00:01#), datediff('q', #2025-12-31#, #2026-04-01#)", {}, "1|1|2|2"},
      {"dateadd over Feb 29 and back over midnight", "Select dateadd('yyyy', 1, #2024-02-29#), dateadd('h', -2, #2026-01-05 01:00:00#), dateadd('ww', 1, #2026-12-28#)", {}, "2025-02-28 00:00:00|2026-01-04 23:00:00|2027-01-04 00:00:00"},
      {"format twelve-hour and short fields", "Select format(#2026-01-05 13:07:09#, 'hh:mm:ss AM/PM'), format(#2026-01-05 13:07:09#, 'yy/m/d h:n')", {}, "01:07:09 PM|26/1/5 13:7"},
      {"format number patterns", "Select format(0.5, '#.##'), format(-1234.567, '#,##0.00'), format(0.256, '0.0%'), format(7, '000')", {}, ".5|-1,234.57|25.6%|007"},
      {"now date time", "Select now(), date(), getdate()", {}, "2026-01-15 09:00:00|2026-01-15 00:00:00|2026-01-15 09:00:00"},
      {"date parts", "Select year(BillDate), month(BillDate), day(BillDate), hour(BillDate), weekday(BillDate) From Bill Where ID = 1", {}, "2026|1|5|8|2"},
      {"format date", "Select format(BillDate, 'yyyy-mm-dd'), format(BillDate, 'yyyy年m月d日 hh:nn') From Bill Where ID = 1", {}, "2026-01-05|2026年1月5日 08:30"},
      {"format number", "Select format(Amount, '0.00'), format(1234.5, '#,##0.00'), format(Amount, '0') From Bill Where ID = 1", {}, "12.50|1,234.50|13"},
      {"group by format", "Select format(BillDate, 'yyyy-mm'), count(*) From Bill Group By format(BillDate, 'yyyy-mm') Order By 1", {}, "2026-01|3;2026-02|1"},
      {"left right mid len instr", "Select left(BillCode, 2), right(BillCode, 2), mid(BillCode, 2, 2), len(BillCode), instr(BillCode, '0') From Bill Where ID = 4", {}, "A0|04|00|4|2"},
      {"instr ignores case, with start", "Select instr(BillCode, 'b'), instr(2, BillCode, '0'), charindex('2', BillCode) From Bill Where ID = 2", {}, "1|2|4"},
      {"ucase lcase trim", "Select ucase(BillCode), lcase(BillCode), trim('  x  ') From Bill Where ID = 2", {}, "B002|b002|x"},
      {"cstr clng cdbl", "Select cstr(Amount), clng(Qty), cdbl(Amount), cstr(ID) From Bill Where ID = 1", {}, "12.5|2|12.5|1"},
      {"val", "Select val('12.5abc'), val('x')", {}, "12.5|0"},
      {"True and False", "Select count(*) From Bill Where IsVoid = True Or IsVoid = False And ID = 1", {}, "2"},
      {"isnull both forms", "Select count(*) From Bill Where isnull(Rate)", {}, "1"},
      {"isnull SQL Server form", "Select isnull(Rate, 9) From Bill Where ID = 3", {}, "9"},
      {"<> and not", "Select count(*) From Bill Where BillCode <> 'B001' And Not IsVoid = 1", {}, "2"},
      {"view with iif", "Select BillCode, State, Twice From v_Bill Order By ID", {}, "B001|正常|25;b002|作废|0.2;C003|正常|200;A004|正常|-10.5"},
      {"joins and aliases", "Select A.BillCode, B.BillCode From Bill As A Inner Join Bill As B On A.ID = B.ID + 1 Where A.ID = 2", {}, "b002|B001"},
      {"# and quotes inside literals stay", "Select 'a#2026-01-05#b' & '''x''', '-- not a comment', '[x]'", {}, "a#2026-01-05#b'x'|-- not a comment|[x]"},
      {"? inside a literal is no parameter", "Select '?' & ? ", {"!"}, "?!"},
  };
  // The engine name goes into the row name because the case names repeat for each engine, and a
  // failure report has to tell which of the two it came from.
  for (int engine = 0; engine < 2; ++engine)
    for (const Case& c : cases)
      QTest::newRow(qPrintable(testdb::EngineName(engine) + ": " + c.name))
          << engine << QString::fromUtf8(c.sql) << c.params << QString::fromUtf8(c.expected);
}

void TestDbStatements::statements() {
  QFETCH(int, engine);
  QFETCH(QString, sql);
  QFETCH(QVariantList, params);
  QFETCH(QString, expected);
  // Stands before fixture(), so nothing of PostgreSQL is touched until the requirement has been
  // checked. Rows for SQLite pass it by.
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  // Values and text are compared in one string, so a difference in number format, date format or
  // row order between the engines fails here, not just a wrong value.
  QCOMPARE(testdb::Rows(*db, sql, params), expected);
  // A statement must also leave no error behind, which matters on a shared connection where the
  // next row reads LastError() again.
  QVERIFY2(db->LastError().isEmpty(), qPrintable(db->LastError()));
}

// Checks the C++ types behind the values, which the joined strings of statements() cannot show:
// there an int 1 and a text "1" look the same.
void TestDbStatements::typedValues() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  auto rs = db->OpenRecordset(QStringLiteral("Select * From Bill Where ID = 1"));
  QVERIFY(rs);
  QCOMPARE(rs->Field("ID").typeId(), QMetaType::Int);
  // Amounts are compared as Decimal and not as double, so the value has to arrive as exactly 12.5
  // whichever way the engine stores it.
  QCOMPARE(rs->Field("Amount").value<Decimal>(), Decimal::Parse("12.5").value());
  QCOMPARE(rs->Field("Qty").value<Decimal>(), Decimal::Parse("1.5").value());
  QCOMPARE(rs->Field("Rate").typeId(), QMetaType::Double);
  QCOMPARE(rs->Field("BillDate").toDateTime(), QDateTime(QDate(2026, 1, 5), QTime(8, 30)));
  QCOMPARE(rs->Field("IsVoid"), QVariant(0));
  QCOMPARE(rs->Field("Remark").toString(), QStringLiteral("first, with comma"));
  // NULL is a valid, null value of the column's type.
  QVERIFY(rs->Field("Pic").isValid() && rs->Field("Pic").isNull());
  // The schema's spelling of every column, also where PostgreSQL folds names.
  QCOMPARE(rs->FieldNames().mid(0, 4), (QStringList{"ID", "BillCode", "BillDate", "Amount"}));
  // The type codes must not depend on the engine either, so the same numbers are expected for
  // both.
  QCOMPARE(rs->FieldAdoType(rs->FieldIndex("Pic")), 205);
  QCOMPARE(rs->FieldAdoType(rs->FieldIndex("BillDate")), 7);
  // A date stored without time reads as midnight.
  QCOMPARE(db->Scalar(QStringLiteral("Select BillDate From Bill Where ID = 3")).toDateTime(), QDateTime(QDate(2026, 1, 6), QTime(0, 0)));
}

// Lookups ignore case ("bill", "V_BILL") and keep tables and views apart: v_Bill is no table, and
// Bill is no view.
void TestDbStatements::catalogue() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = fixture(engine);
  QVERIFY(db);
  QVERIFY(db->TableExists(QStringLiteral("Bill")));
  QVERIFY(db->HasTable(QStringLiteral("bill")));
  QVERIFY(!db->TableExists(QStringLiteral("v_Bill")));
  QVERIFY(db->ViewExists(QStringLiteral("V_BILL")));
  QVERIFY(!db->ViewExists(QStringLiteral("Bill")));
  // Asking for a missing name is an ordinary "no". The check of LastError() at the end holds only
  // if this lookup records no error.
  QVERIFY(!db->TableExists(QStringLiteral("NoSuchTable")));
  QCOMPARE(db->TableColumns(QStringLiteral("AutoNo")).size(), 3);
  QVERIFY(db->LastError().isEmpty());
}

// Used to go wrong with binary floating point: 0.1 added 1000 times is not 100.
void TestDbStatements::moneySumsAgreeToTheCent() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY2(testdb::OpenFresh(db, engine, dir, QStringLiteral("money")), qPrintable(db.LastError()));
  QVERIFY(db.ExecuteScript(QStringLiteral("CREATE TABLE Pay (ID INTEGER, Money MONEY);")));
  // One transaction around the inserts spares a commit for each of the thousand rows, which would
  // be slow on both engines.
  QVERIFY(db.BeginTrans());
  for (int i = 1; i <= 1000; ++i)
    QVERIFY(db.Execute(QStringLiteral("Insert Into Pay (ID, Money) Values (?, ?)"), {i, Decimal::Parse("0.1")->toVariant()}));
  // A large amount on top of the small ones makes rounding errors easier to show: 1000 times 0.1
  // is 100, and 100 + 1234567.89 = 1234667.89.
  QVERIFY(db.Execute(QStringLiteral("Insert Into Pay (ID, Money) Values (?, ?)"), {1001, Decimal::Parse("1234567.89")->toVariant()}));
  QVERIFY(db.CommitTrans());
  const Decimal sum = Decimal::FromVariant(db.Scalar(QStringLiteral("Select Sum(Money) From Pay")));
  // The sum is compared twice. Rounded to 2 places it must agree to the cent; the unrounded
  // comparison after it is stricter and also fails on a remainder in the places behind the cents.
  QCOMPARE(sum.round(2), Decimal::Parse("1234667.89").value());
  QCOMPARE(sum, Decimal::Parse("1234667.89").value());
  // Reads one stored amount back through Dec(), so an error in storing or reading a single value
  // can be told from an error in the summing.
  auto rs = db.OpenRecordset(QStringLiteral("Select Money From Pay Where ID = 1001"));
  QCOMPARE(rs->Dec("Money"), Decimal::Parse("1234567.89").value());
}

// The steps build on each other, so their order counts. Four bills are loaded; the update changes
// the two of 5 January, the next delete removes Bob's bill (ID 2), the one after it ID 3, which
// leaves the 2 that are counted. ClearTable then empties the table for the Price check at the end.
void TestDbStatements::actionStatements() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY2(freshBills(db, engine, dir, QStringLiteral("actions")), qPrintable(db.LastError()));
  QVERIFY2(db.Execute(QStringLiteral("Update Bill Set Remark = Remark & '!', IsVoid = True Where BillDate < #2026-01-06#")),
           qPrintable(db.LastError()));
  // RowsAffected() speaks of the latest statement, so it is read before the next query runs. Bills
  // 1 and 2 are both dated 5 January, the second at 23:59:59, and so both lie before #2026-01-06#.
  QCOMPARE(db.RowsAffected(), 2);
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select Remark, IsVoid From Bill Where ID <= 2 Order By ID")),
           QStringLiteral("first, with comma!|1;quote \" inside!|1"));
  // Access allows a "*" or "Bill.*" between Delete and From, which neither engine accepts. Both
  // spellings are tried, and the row counts show that the Where clause still applies.
  QVERIFY(db.Execute(QStringLiteral("Delete * From Bill Where [User] = ?"), {QStringLiteral("Bob")}));
  QCOMPARE(db.RowsAffected(), 1);
  QVERIFY(db.Execute(QStringLiteral("Delete Bill.* From Bill Where ID = 3")));
  QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From Bill")).toInt(), 2);
  // Reserved words written bare as names in CREATE TABLE, with a CHECK constraint.
  QVERIFY2(db.Execute(QStringLiteral("Insert Into Shape (ID, Left, Top, [Check], [Default], [Unique]) Values (1, 2, 3, 'c', 'd', 4)")),
           qPrintable(db.LastError()));
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select Left, Top, [Check], [Default], [Unique] From Shape")), QStringLiteral("2|3|c|d|4"));
  // The negative Top must be refused. The statements that follow run on the same connection, so
  // they also show that a refused insert leaves it usable.
  QVERIFY(!db.Execute(QStringLiteral("Insert Into Shape (ID, Top) Values (2, -1)")));
  // Leaves the table empty, so the row inserted below is the only one, and the Scalar() at the end
  // can do without a Where clause.
  QVERIFY(db.ClearTable(QStringLiteral("Bill")));
  QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From Bill")).toInt(), 0);
  // A column added later with an Access type, then used.
  QVERIFY2(db.Execute(QStringLiteral("Alter Table Bill Add Column Price Money")), qPrintable(db.LastError()));
  // Only three columns are named, so the other columns of Bill must accept their default or NULL.
  QVERIFY(db.Execute(QStringLiteral("Insert Into Bill (ID, BillCode, Price) Values (9, 'X', ?)"), {Decimal::Parse("3.25")->toVariant()}));
  QCOMPARE(db.Scalar(QStringLiteral("Select Price From Bill")).value<Decimal>(), Decimal::Parse("3.25").value());
}

// "Select ... Into" makes a work table whose dates are still dates and whose
// money is still exact, as on the engine it came from.
void TestDbStatements::selectIntoKeepsColumnTypes() {
  // Amounts in the fixture are 12.5, 0.1, 100 and -5.25, so the condition "> 1" leaves bills 1 and
  // 3. The bound value shows that a parameter works inside a statement that creates a table.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY2(freshBills(db, engine, dir, QStringLiteral("into")), qPrintable(db.LastError()));
  QVERIFY2(db.Execute(QStringLiteral("Select ID, BillDate, Amount Into Anly_Work From Bill Where Amount > ?"), {Decimal(1).toVariant()}),
           qPrintable(db.LastError()));
  QVERIFY(db.TableExists(QStringLiteral("Anly_Work")));
  auto rs = db.OpenRecordset(QStringLiteral("Select * From Anly_Work Order By ID"));
  QVERIFY(rs);
  QCOMPARE(rs->RecordCount(), 2);
  // SQLite's own CREATE TABLE ... AS keeps just the affinity of a column, not its declared type,
  // so a date would come back as plain text. This check and the next one fail if the column types
  // are lost on the way.
  QCOMPARE(rs->Field("BillDate").typeId(), QMetaType::QDateTime);
  QCOMPARE(rs->Field("Amount").value<Decimal>(), Decimal::Parse("12.5").value());
  // The condition 1=-1 is never true, which copies the columns of Bill without a row. Work tables
  // are made empty this way and filled later, so a Select without rows must still create the
  // table.
  QVERIFY(db.Execute(QStringLiteral("Select * Into Anly_Empty From Bill Where 1=-1")));
  QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From Anly_Empty")).toInt(), 0);
}

// A statement run again is not prepared again, yet each run takes its
// values as they are typed, and a table changed since (by this connection
// or another) is read as it is now.
void TestDbStatements::reusedStatementsFollowValuesAndTables() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY2(freshBills(db, engine, dir, QStringLiteral("reuse")), qPrintable(db.LastError()));
  // One text is run with an integer, a decimal and an integer again. If the type of the first run
  // stuck to the statement, 1.5 could not give 2.5; the third run shows that the way back to
  // integers works too.
  const QString plusOne = QStringLiteral("Select ? + 1");
  QCOMPARE(testdb::Rows(db, plusOne, {1}), QStringLiteral("2"));
  QCOMPARE(testdb::Rows(db, plusOne, {Decimal::Parse("1.5")->toVariant()}), QStringLiteral("2.5"));
  QCOMPARE(testdb::Rows(db, plusOne, {41}), QStringLiteral("42"));
  const QString one = QStringLiteral("Select * From Bill Where ID = ?");
  // Opens the same statement anew on each call and gives its number of columns, or -1 if it could
  // not be opened. Because the text is "Select *", the count shows whether the current table or a
  // remembered one is read.
  auto columns = [&]() -> int {
    auto rs = db.OpenRecordset(one, {1});
    return rs ? rs->FieldCount() : -1;
  };
  const int before = columns();
  QVERIFY(before > 0);
  QVERIFY2(db.Execute(QStringLiteral("Alter Table Bill Add Column Mine Integer")), qPrintable(db.LastError()));
  // A change made through this connection must show at once, without the retry allowed further
  // down for changes made elsewhere.
  QCOMPARE(columns(), before + 1);
  // A second connection to the same database. Its changes happen without db taking part, so db can
  // learn of them only from the engine.
  core::DbTool other;
  testdb::SameTarget(other, db);
  QVERIFY2(other.Open(), qPrintable(other.LastError()));
  QVERIFY2(other.Execute(QStringLiteral("Alter Table Bill Add Column Theirs Integer")), qPrintable(other.LastError()));
  // The other connection's change may cost this one a failed read, no more.
  int now = columns();
  // One retry is allowed, and just for a failed read. A successful read with an old count is not
  // repeated and fails the comparison: with n columns at first, "Mine" makes n + 1 and "Theirs" n
  // + 2.
  if (now < 0) now = columns();
  QCOMPARE(now, before + 2);
  // A change that keeps the number of columns still shows under its new name.
  QVERIFY2(other.Execute(QStringLiteral("Alter Table Bill Rename Column Mine To Renamed")), qPrintable(other.LastError()));
  // After the rename the count is still n + 2, so it can no longer reveal stale columns. The new
  // name must be there and the old one gone; a failed open counts as false.
  auto named = [&] {
    auto rs = db.OpenRecordset(one, {1});
    return rs && rs->HasField(QStringLiteral("Renamed")) && !rs->HasField(QStringLiteral("Mine"));
  };
  // The second call runs only if the first gave false, which grants the same single retry as
  // above.
  QVERIFY(named() || named());
}

// The planner's statistics and the engine's upkeep are asked for through the
// layer like any statement: ANALYZE and its option words are keywords there,
// not names to quote.
void TestDbStatements::statisticsAndUpkeepPassThrough() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY2(freshBills(db, engine, dir, QStringLiteral("upkeep")), qPrintable(db.LastError()));
  // The engine's statistics rows about Bill: none before the first ANALYZE.
  const QString stats = engine == 1 ? QStringLiteral("Select count(*) From pg_stats Where tablename = 'bill'")
                                    : QStringLiteral("Select count(*) From sqlite_stat1 Where tbl = 'Bill'");
  // SQLite has no sqlite_stat1 table until the first ANALYZE, so selecting from it here would be
  // an error and not a zero. Its absence is looked up in sqlite_master instead, while pg_stats
  // exists from the start.
  if (engine == 1) QCOMPARE(db.Scalar(stats).toInt(), 0);
  else QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From sqlite_master Where name = 'sqlite_stat1'")).toInt(), 0);
  // The bracketed name must become a quoted one that fits the engine, and the statistics are then
  // looked up under "bill" on PostgreSQL, where names fold to lower case, and "Bill" on SQLite.
  QVERIFY2(db.Execute(QStringLiteral("Analyze [Bill]")), qPrintable(db.LastError()));
  QVERIFY2(db.Scalar(stats).toInt() > 0, qPrintable(db.LastError()));
  QVERIFY2(db.Execute(QStringLiteral("ANALYZE;")), qPrintable(db.LastError()));
  // Neither engine runs Vacuum inside a transaction, so this fails if the layer wraps statements
  // in one or has left one open.
  QVERIFY2(db.Execute(QStringLiteral("Vacuum")), qPrintable(db.LastError()));
  // These forms exist on PostgreSQL only: Vacuum with Analyze in one statement, and Explain with
  // its options in parentheses.
  if (engine == 1) {
    QVERIFY2(db.Execute(QStringLiteral("Vacuum Analyze Bill")), qPrintable(db.LastError()));
    // A plan with what it cost, for a statement with a column named like a keyword.
    const QString plan = testdb::Rows(
        db, QStringLiteral("Explain (Analyze, Costs Off) Select [User] From Bill Where BillCode = ?"), {QStringLiteral("B001")});
    // "actual" figures appear in a plan only when Explain has really run the statement, so the
    // word proves that Analyze was taken as an option and not quoted as a name.
    QVERIFY2(plan.contains(QLatin1String("actual")), qPrintable(plan));
  }
  // Ends with an ordinary query on both engines, to show that the upkeep statements have left the
  // connection and the data as they were.
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select [User] From Bill Where BillCode = ?"), {QStringLiteral("B001")}),
           QStringLiteral("admin"));
}

// A script's text index: on PostgreSQL a trigram index the "contains" match
// (Like '%x%', case-insensitive there) is answered from; on SQLite the
// statement makes nothing and the script goes on. The match finds the same
// rows either way. The room kept on each page is a server's setting alone.
void TestDbStatements::textIndexServesContainsMatches() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QTemporaryDir dir;
  core::DbTool db;
  QVERIFY2(testdb::OpenFresh(db, engine, dir, QStringLiteral("textindex")), qPrintable(db.LastError()));
  QVERIFY2(db.ExecuteScript(QStringLiteral("CREATE TABLE Goods (ID INTEGER PRIMARY KEY, Name VARCHAR(50));\n"
                                           "-- typed names\n"
                                           "CREATE TEXT INDEX ix_Goods_NameText\n  ON Goods (Name);\n"
                                           "CREATE INDEX ix_Goods_ID ON Goods (ID);\n"
                                           "ALTER TABLE Goods SET (fillfactor = 80);\n")),
           qPrintable(db.LastError()));
  QVERIFY(db.BeginTrans());
  // Odd numbers get the Chinese name and even ones the Latin name, so each pattern below can match
  // one half of the 2000 rows at most.
  for (int i = 1; i <= 2000; ++i)
    QVERIFY(db.Execute(QStringLiteral("Insert Into Goods (ID, Name) Values (?, ?)"),
                       {i, (i % 2 ? QStringLiteral("商品%1号") : QStringLiteral("Goods%1x")).arg(i)}));
  QVERIFY(db.CommitTrans());
  // Gives the planner current statistics for the rows just inserted, before the plan is looked at
  // further down.
  QVERIFY(db.Execute(QStringLiteral("Analyze Goods")));
  // Only odd numbers carry the Chinese sign, so of those beginning with 123 the rows 123, 1231,
  // 1233, 1235, 1237 and 1239 remain; 1230 or 1232 are "Goods" rows.
  QCOMPARE(testdb::Rows(db, QStringLiteral("Select ID From Goods Where Name Like ? Order By ID"), {QStringLiteral("%品123%")}),
           QStringLiteral("123;1231;1233;1235;1237;1239"));
  // The lower-case pattern must find "Goods". Even numbers beginning with 12 are 12 itself, five
  // from 120 to 128 and fifty from 1200 to 1298, together 56.
  QCOMPARE(db.Scalar(QStringLiteral("Select count(*) From Goods Where Name Like ?"), {QStringLiteral("%goods12%")}).toInt(), 56);
  const QString indexes = engine == 1 ? QStringLiteral("Select count(*) From pg_indexes Where indexname = 'ix_goods_nametext'")
                                      : QStringLiteral("Select count(*) From sqlite_master Where type = 'index' And tbl_name = 'Goods'");
  // The 1 means something different on each engine. On PostgreSQL it is the text index itself,
  // looked up by name. On SQLite all indexes of the table are counted, and only ix_Goods_ID is
  // there: the text index makes nothing, and an INTEGER PRIMARY KEY needs no index of its own.
  QCOMPARE(db.Scalar(indexes).toInt(), 1);
  if (engine == 1) {
    QCOMPARE(db.Scalar(QStringLiteral("Select array_to_string(reloptions, ',') From pg_class Where relname = 'goods'")).toString(),
             QStringLiteral("fillfactor=80"));
    // On a table this small the planner might prefer to read all rows. With sequential scans
    // discouraged, the plan names the trigram index if the match can use it at all. The setting
    // lasts for this session, and db is local to the slot, so other tests are not affected.
    QVERIFY(db.Execute(QStringLiteral("Set enable_seqscan = off")));
    const QString plan =
        testdb::Rows(db, QStringLiteral("Explain Select ID From Goods Where Name Like ?"), {QStringLiteral("%品123%")});
    QVERIFY2(plan.contains(QLatin1String("ix_goods_nametext")), qPrintable(plan));
  }
}

TV_TEST_GUILESS_MAIN(TestDbStatements)
#include "tst_dbstatements.moc"
