// Bill numbers on a fixed clock: the code formats, the counting windows,
// taken codes, and two workstations saving at once.

#include <atomic>
#include <functional>
#include <barrier>
#include <thread>

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "params/OrderCode.h"
#include "params/ParamGlobals.h"
#include "params/helpers/ParamsFixture.h"
#include "support/FakeClock.h"
#include "support/PgCluster.h"
#include "support/TempProgramFolder.h"
#include "support/TestRegistry.h"

using namespace params;

namespace {

// Mid-morning, so the worked bills at 10:31 to 10:37 lie well inside the day and no window
// boundary touches them.
const QDateTime kBillDay(QDate(2024, 5, 6), QTime(10, 30, 0));

// An id of 0 means that the next ID is drawn from the counter; a test that depends on certain IDs
// passes its own. False covers both a failed draw and a refused insert, which is the result
// SaveWithUniqueCode expects from its save function.
bool InsertBill(core::DbTool& db, const QString& code, int orderType, const QDateTime& date, int id = 0) {
  if (id == 0) {
    const auto drawn = core::DrawIds(db, QStringLiteral("JXC_Order"), QStringLiteral("ID"));
    if (!drawn) return false;
    id = int(*drawn);
  }
  return db.Execute(QStringLiteral("Insert Into JXC_Order (ID, Code, OrderType, BillDate) Values (?, ?, ?, ?)"),
                    {id, code, orderType, date});
}

// Counts over all kinds and dates, so a result of 1 shows both that the bill was saved and that no
// second one has its code.
int CountCode(core::DbTool& db, const QString& code) {
  return db.Scalar(QStringLiteral("Select Count(*) From JXC_Order Where Code=?"), {code}).toInt();
}

}  // namespace

// Most tests start from examples(), whose rows fix the expected numbers. A plain code is the date,
// the login ID in at least two digits and the next number in at least two digits: 20240506, 03 and
// 08 give 202405060308.
class TestOrderCode : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void init() { paramstest::ResetGlobals(); }
  void cleanupTestCase() { paramstest::ResetGlobals(); }
  void headerTables();
  void billDates();
  void workedExamples_data();
  void workedExamples();
  void yymmddCountsTheMonthOnlyForBills_data() { paramstest::AddEngineColumn(); }
  void yymmddCountsTheMonthOnlyForBills();
  void takenCodesAreSkipped_data() { paramstest::AddEngineColumn(); }
  void takenCodesAreSkipped();
  void prefixAndDate_data() { paramstest::AddEngineColumn(); }
  void prefixAndDate();
  void failuresGiveNoCode_data() { paramstest::AddEngineColumn(); }
  void failuresGiveNoCode();
  void errorInExistenceCheckIsNoFreeCode_data() { paramstest::AddEngineColumn(); }
  void errorInExistenceCheckIsNoFreeCode();
  void orderCounter_data() { paramstest::AddEngineColumn(); }
  void orderCounter();
  void secondWorkstationDrawsTheNextCode_data() { paramstest::AddEngineColumn(); }
  void secondWorkstationDrawsTheNextCode();
  void concurrentSavesNeverDuplicate();
  void aDeskKeepsTheDaysCountUpToDate_data() { paramstest::AddEngineColumn(); }
  void aDeskKeepsTheDaysCountUpToDate();

 private:
  // The account set of the worked examples: 7 bills of kind 1 on the bill
  // day, a bill with ID 41 of another kind a year earlier, and 7 lines of
  // master 12 (plus one of master 13).
  bool examples(int engine);

  testsupport::TempProgramFolder folder_;
  // Shared by all tests of the class, which run in the order of their declaration. workedExamples
  // needs today to be 2024-05-06 and comes before prefixAndDate, which moves the clock to July; a
  // test added later that depends on the time should set it itself.
  testsupport::FakeClock clock_{QDateTime(QDate(2024, 5, 6), QTime(9, 0, 0))};
};

// The checks sit on the edges of the ranges: 1 to 19 share one table and 21 to 59 another, while
// 20 and 60 belong to none. An empty name marks a kind without a table, and failuresGiveNoCode
// expects no code for these same two kinds.
void TestOrderCode::headerTables() {
  QCOMPARE(BillHeaderTable(1), QStringLiteral("JXC_Order"));
  QCOMPARE(BillHeaderTable(19), QStringLiteral("JXC_Order"));
  QCOMPARE(BillHeaderTable(20), QString());
  QCOMPARE(BillHeaderTable(21), QStringLiteral("JXC_IOCK"));
  QCOMPARE(BillHeaderTable(59), QStringLiteral("JXC_IOCK"));
  QCOMPARE(BillHeaderTable(60), QString());
  QCOMPARE(BillHeaderTable(101), QStringLiteral("JXC_SQD"));
  QCOMPARE(BillHeaderTable(4703), QStringLiteral("SC_FYD"));
  QCOMPARE(BillHeaderTable(5101), QStringLiteral("CW_Cert"));
  QCOMPARE(BillHeaderTable(2101), QStringLiteral("JXC_SFB"));
}

// The year comes first, with dashes, slashes or dots between the parts. Single digits are accepted
// and a time of day is dropped; month 13 and a day-first date give an invalid QDate rather than a
// guess.
void TestOrderCode::billDates() {
  QCOMPARE(ParseBillDate(QStringLiteral("2024-05-06")), QDate(2024, 5, 6));
  QCOMPARE(ParseBillDate(QStringLiteral("2024/5/6 13:05:00")), QDate(2024, 5, 6));
  QCOMPARE(ParseBillDate(QStringLiteral("2024.05.06")), QDate(2024, 5, 6));
  QVERIFY(!ParseBillDate(QStringLiteral("2024-13-06")).isValid());
  QVERIFY(!ParseBillDate(QStringLiteral("06.05.2024")).isValid());
}

// The tests' numbers rest on these rows: 7 bills of the day make the next one 08, the highest ID
// 41 makes the next one 42, and 7 lines of master 12 make the next one 8. A row added here shifts
// the expected codes throughout.
bool TestOrderCode::examples(int engine) {
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  if (!db) return false;
  for (int i = 1; i <= 7; ++i)
    if (!InsertBill(*db, QStringLiteral("A%1").arg(i), 1, kBillDay.addSecs(i * 60), i)) return false;
  // Outside the day, month and year windows of 2024 and of another kind, so it enters no dated
  // count. It matters only to the format without a date, which goes by ID.
  if (!InsertBill(*db, QStringLiteral("OLD41"), 2, QDateTime(QDate(2023, 1, 1), QTime(8, 0)), 41)) return false;
  for (int i = 1; i <= 8; ++i)
    if (!db->Execute(QStringLiteral("Insert Into JXC_OrderCJB (ID, ObjID, BillCode) Values (?, ?, ?)"),
                     {i, i <= 7 ? 12 : 13, QStringLiteral("L%1").arg(i)}))
      return false;
  // Appears as 03 in the expected codes. It is set on each call because init() resets the globals
  // before every test.
  gLoginID = 3;
  return true;
}

void TestOrderCode::workedExamples_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("format");
  QTest::addColumn<QString>("billCode");    // GetOrderCode
  QTest::addColumn<QString>("recordCode");  // GetOrderCodeEx on the same table
  QTest::addColumn<QString>("exDate");      // the date GetOrderCodeEx hands back
  struct Case {
    const char* format;
    const char* bill;
    const char* record;
    const char* date;
  };
  // A format of zeros sets the width of the number, and its date part sets the window counted:
  // yyyy0000 counts the year and hands back 2024-01-01, the first day of that window. Without a
  // date part the number follows the highest ID, 41 + 1 = 42; the bill code puts the login ID in
  // front of it and the record code does not.
  const Case cases[] = {
      {"", "202405060308", "202405060308", "2024-05-06"},
      {"yyyymmdd", "202405060308", "202405060308", "2024-05-06"},
      {"YYYYMMDD", "202405060308", "202405060308", "2024-05-06"},
      {"_yyyymmdd_", "_2024050603_08", "_2024050603_08", "2024-05-06"},
      {"yymmdd", "2405060308", "2405060308", "2024-05-06"},
      {"yyyymmdd-0000", "20240506-0008", "20240506-0008", "2024-05-06"},
      {"yyyy0000", "20240008", "20240008", "2024-01-01"},
      {"yyyymm0000", "2024050008", "2024050008", "2024-05-01"},
      {"yyyymm-0000", "202405-0008", "202405-0008", "2024-05-01"},
      {"000000", "03000042", "000042", "2024-05-06"},
  };
  // Each format runs on both engines, and the engine name in the row title keeps the titles apart.
  for (int engine : {0, 1})
    for (const Case& c : cases)
      QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(engine == 0 ? "sqlite" : "pg", c.format)))
          << engine << QString::fromLatin1(c.format) << QString::fromLatin1(c.bill) << QString::fromLatin1(c.record)
          << QString::fromLatin1(c.date);
}

void TestOrderCode::workedExamples() {
  QFETCH(int, engine);
  QFETCH(QString, format);
  QFETCH(QString, billCode);
  QFETCH(QString, recordCode);
  QFETCH(QString, exDate);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  // The date is passed in and out. GetOrderCode leaves a well-formed date as it is, while
  // GetOrderCodeEx may replace it with the first day of the counted window, so the bill code is
  // drawn first.
  QString date = QStringLiteral("2024-05-06");
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QString(), format, date), billCode);
  QCOMPARE(date, QStringLiteral("2024-05-06"));
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 0, QStringLiteral("JXC_Order"), QStringLiteral("Code"), QString(), format, date,
                                     QStringLiteral("BillDate")),
           recordCode);
  QCOMPARE(date, exDate);
  // Master patterns count the lines of their master (any letter case).
  date.clear();
  // The master ID takes the place of the word and the three zeros give the width: 7 lines of
  // master 12 make 12-008. The eighth line belongs to master 13 and is left out.
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 12, QStringLiteral("JXC_OrderCJB"), QStringLiteral("BillCode"), QString(),
                                     QStringLiteral("MAIN000"), date, QStringLiteral("OrderNo")),
           QStringLiteral("12-008"));
  QCOMPARE(date, QStringLiteral("2024-05-06"));  // empty: today
  // Without a date column every row of the table counts.
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 12, QStringLiteral("JXC_OrderCJB"), QStringLiteral("BillCode"), QString(),
                                     QStringLiteral("main0000"), date, QString()),
           QStringLiteral("12-0009"));
}

// The same format counts different windows. For bills it is the month and the kind: 7 + M1 + M2 =
// 9, so the next is 10. M2 at midnight on 1 May is inside the month and J1 at midnight on 1 June
// is outside it.
void TestOrderCode::yymmddCountsTheMonthOnlyForBills() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  core::DbTool& db = *core::gDbAdo;
  QVERIFY(InsertBill(db, QStringLiteral("M1"), 1, QDateTime(QDate(2024, 5, 20), QTime(12, 0))));
  QVERIFY(InsertBill(db, QStringLiteral("M2"), 1, QDateTime(QDate(2024, 5, 1), QTime(0, 0))));
  QVERIFY(InsertBill(db, QStringLiteral("J1"), 1, QDateTime(QDate(2024, 6, 1), QTime(0, 0))));
  QVERIFY(InsertBill(db, QStringLiteral("K1"), 3, kBillDay));  // another kind
  QString date = QStringLiteral("2024-05-06");
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QString(), QStringLiteral("yymmdd"), date), QStringLiteral("2405060310"));
  // The record codes count the day (any kind): 7 + K1.
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 0, QStringLiteral("JXC_Order"), QStringLiteral("Code"), QString(),
                                     QStringLiteral("yymmdd"), date, QStringLiteral("BillDate")),
           QStringLiteral("2405060309"));
}

void TestOrderCode::takenCodesAreSkipped() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  core::DbTool& db = *core::gDbAdo;
  // Codes 08 and 09 are stored under another date; 07 is free but lies
  // below the count and is not filled.
  QVERIFY(InsertBill(db, QStringLiteral("202405060308"), 1, QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
  // Kind 5, yet it blocks the code for kind 1, because the check for a taken code looks at the
  // whole table. The April date keeps both rows out of the day's count, which stays at 7, so the
  // search starts at 08 and ends at 10.
  QVERIFY(InsertBill(db, QStringLiteral("202405060309"), 5, QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
  QString date = QStringLiteral("2024-05-06");
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QString(), QString(), date), QStringLiteral("202405060310"));
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 0, QStringLiteral("JXC_Order"), QStringLiteral("Code"), QString(), QString(), date,
                                     QStringLiteral("BillDate")),
           QStringLiteral("202405060310"));
  // More taken codes after the count than one batch of candidates holds.
  for (int i = 10; i <= 40; ++i)
    QVERIFY(InsertBill(db, QStringLiteral("2024050603%1").arg(i), 5, QDateTime(QDate(2024, 4, 1), QTime(0, 0))));
  // The codes 08 to 40 are all taken now, so the search has to go on past its first batch of
  // candidates and stops at 41.
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 0, QStringLiteral("JXC_Order"), QStringLiteral("Code"), QString(), QString(), date,
                                     QStringLiteral("BillDate")),
           QStringLiteral("202405060341"));
  // The result is a position in the list: the first candidate is stored and the second is not,
  // which gives 1. When all candidates are taken the result is -1, a valid answer and not an empty
  // optional.
  const auto first = FirstFreeCode(db, QStringLiteral("JXC_Order"), QStringLiteral("Code"),
                                   {QStringLiteral("202405060310"), QStringLiteral("202405060341"), QStringLiteral("x")});
  QCOMPARE(first, std::optional<int>(1));
  QCOMPARE(FirstFreeCode(db, QStringLiteral("JXC_Order"), QStringLiteral("Code"), {QStringLiteral("202405060310")}),
           std::optional<int>(-1));
  // Past 99 the number grows a digit.
  for (int i = 8; i <= 99; ++i)
    QVERIFY(InsertBill(db, QStringLiteral("B%1").arg(i), 1, kBillDay));
  // 7 worked bills and the 92 added here make 99 for the day. Two digits are a minimum width, so
  // the next number is written as 100 and the code becomes one character longer.
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QString(), QString(), date), QStringLiteral("2024050603100"));
}

// The department code replaces its placeholder in two spellings only, [deptcode] and [DeptCode];
// other capitals stay in the code as plain text. With no department code the placeholder
// disappears.
void TestOrderCode::prefixAndDate() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  gUserDeptCode = QStringLiteral("04");
  QString date = QStringLiteral("2024-05-06");
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QStringLiteral("XS[deptcode]-"), QString(), date),
           QStringLiteral("XS04-202405060308"));
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QStringLiteral("XS[DeptCode]"), QString(), date), QStringLiteral("XS04202405060308"));
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QStringLiteral("XS[DEPTCODE]"), QString(), date),
           QStringLiteral("XS[DEPTCODE]202405060308"));
  gUserDeptCode.clear();
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QStringLiteral("XS[deptcode]"), QString(), date), QStringLiteral("XS202405060308"));
  // A date with leading non-digits is cut at its first digit and rewritten.
  date = QStringLiteral("日期2024-5-6");
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QString(), QString(), date), QStringLiteral("202405060308"));
  QCOMPARE(date, QStringLiteral("2024-05-06"));
  // An empty date is today (the fixed clock), written back to the caller.
  clock_.set(QDateTime(QDate(2024, 7, 1), QTime(8, 0)));
  date.clear();
  // No bill is dated in July, so the number starts at 01.
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QStringLiteral("QT"), QString(), date), QStringLiteral("QT202407010301"));
  QCOMPARE(date, QStringLiteral("2024-07-01"));
  // The login id has at least two digits and grows.
  gLoginID = 123;
  date = QStringLiteral("2024-07-01");
  // Made of 240701, the login ID 123 and the number 01; the ID is written in full, not cut to two
  // digits.
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QString(), QStringLiteral("yymmdd"), date), QStringLiteral("24070112301"));
}

void TestOrderCode::failuresGiveNoCode() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  // The log folder has to exist before the first failing call, since the entries written by these
  // failures are read back below.
  QVERIFY(QDir().mkpath(folder_.sub(QStringLiteral("Log"))));
  QString date = QStringLiteral("2024-05-06");
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 20, QString(), QString(), date), QString());
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 60, QString(), QString(), date), QString());
  // Without any digit there is nothing to cut the date at, so it cannot be read and no code is
  // made.
  date = QStringLiteral("no date");
  QCOMPARE(mdlSystem::GetOrderCode(*core::gDbAdo, 1, QString(), QString(), date), QString());
  QString ex = QStringLiteral("2024-05-06");
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 0, QStringLiteral("JXC_Order; Drop Table X"), QStringLiteral("Code"), QString(),
                                     QString(), ex, QStringLiteral("BillDate")),
           QString());
  // An empty code alone does not tell the caller what went wrong, so both functions have to leave
  // an entry. GetOrderCodeEx logs under mdlDoc although it is called through mdlSystem.
  const QString log = QString::fromUtf8(folder_.readFile(QStringLiteral("Log/ErrorOper.log")));
  QVERIFY2(log.contains(QStringLiteral("mdlSystemGetOrderCode(")), qPrintable(log));
  QVERIFY2(log.contains(QStringLiteral("mdlDocGetOrderCodeEx(")), qPrintable(log));
  // A count that cannot be taken starts at 1; the code is still checked.
  ex = QStringLiteral("2024-05-06");
  // Only the count fails here. Starting at 1 can cost extra tries but cannot hand out a stored
  // code, because each candidate is still looked up in the code column.
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 0, QStringLiteral("JXC_Order"), QStringLiteral("Code"), QString(), QString(), ex,
                                     QStringLiteral("NoSuchDate")),
           QStringLiteral("202405060301"));
}

void TestOrderCode::errorInExistenceCheckIsNoFreeCode() {
  // A failing existence check used to count as "code is free", so the code
  // being tried was handed out unchecked.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  QString date = QStringLiteral("2024-05-06");
  // The reverse of the failed count: the date column exists and the count works, but the code
  // column does not. A code that cannot be checked must not be handed out, so the result is empty.
  QCOMPARE(mdlSystem::GetOrderCodeEx(*core::gDbAdo, 0, QStringLiteral("JXC_Order"), QStringLiteral("NoSuchCode"), QString(), QString(),
                                     date, QStringLiteral("BillDate")),
           QString());
  // Three outcomes are possible: taken, free, or no value when the query failed. Callers must not
  // read the last one as free.
  const auto taken = IsCodeTaken(*core::gDbAdo, QStringLiteral("JXC_Order"), QStringLiteral("NoSuchCode"), QStringLiteral("x"));
  QVERIFY(!taken.has_value());
}

// A step of 1 counts up, while -1 and 0 both count down: kind 2 goes from 5 to 6, then to 5 and 4.
// A counter standing at 0 stays there in both directions, as kind 1 shows.
void TestOrderCode::orderCounter() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  core::DbTool* db = paramstest::OpenAccountSet(engine);
  QVERIFY(db);
  QCOMPARE(paramstest::Exec(*db, {"Insert Into TP_OrderCode (OrderType, OrderNumber) Values (1, 0)",
                                  "Insert Into TP_OrderCode (OrderType, OrderNumber) Values (2, 5)"}),
           QString());
  // A missing row would also read as 0, which is why both kinds are inserted first.
  const auto number = [db](int kind) {
    return db->Scalar(QStringLiteral("Select OrderNumber From TP_OrderCode Where OrderType=?"), {kind}).toInt();
  };
  mdlSystem::UpdateOrderNumber(*core::gDbAdo, 2, 1);
  QCOMPARE(number(2), 6);
  mdlSystem::UpdateOrderNumber(*core::gDbAdo, 2, -1);
  mdlSystem::UpdateOrderNumber(*core::gDbAdo, 2, 0);
  QCOMPARE(number(2), 4);
  mdlSystem::UpdateOrderNumber(*core::gDbAdo, 1, -1);
  QCOMPARE(number(1), 0);
  mdlSystem::UpdateOrderNumber(*core::gDbAdo, 1, 1);
  QCOMPARE(number(1), 0);
}

void TestOrderCode::secondWorkstationDrawsTheNextCode() {
  // Two workstations that drew the same code before either saved used to
  // save it twice; the unique code column now refuses the second save, which
  // draws the next code.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  core::DbTool& a = *core::gDbAdo;
  auto b = paramstest::SecondConnection(a);
  QVERIFY(b);
  QString dateA = QStringLiteral("2024-05-06"), dateB = dateA;
  const QString codeA = mdlSystem::GetOrderCode(a, 1, QString(), QString(), dateA);
  const QString codeB = mdlSystem::GetOrderCode(*b, 1, QString(), QString(), dateB);
  QCOMPARE(codeA, QStringLiteral("202405060308"));
  // Drawing a code reserves nothing; until one side saves, both count 7 bills and arrive at 08.
  QCOMPARE(codeB, codeA);

  // SaveWithUniqueCode takes the code already drawn, a way to draw another and a way to save. Both
  // functions use the connection passed in, so a retry counts and saves on the same side. The date
  // is a local of each draw because GetOrderCode can rewrite it.
  const auto saveOn = [](core::DbTool& db, const QString& code) {
    return SaveWithUniqueCode(
        db, QStringLiteral("JXC_Order"), QStringLiteral("Code"), code,
        [&db] {
          QString d = QStringLiteral("2024-05-06");
          return mdlSystem::GetOrderCode(db, 1, QString(), QString(), d);
        },
        [&db](const QString& c) { return InsertBill(db, c, 1, kBillDay); });
  };
  const CodedSave first = saveOn(a, codeA);
  QVERIFY2(first.ok, qPrintable(first.error));
  QCOMPARE(first.code, codeA);
  // The second side still holds 08, which is stored by now. Its save is refused, the new draw
  // counts 8 bills, and the bill goes in as 09.
  const CodedSave second = saveOn(*b, codeB);
  QVERIFY2(second.ok, qPrintable(second.error));
  QCOMPARE(second.code, QStringLiteral("202405060309"));
  QCOMPARE(CountCode(a, codeA), 1);
  QCOMPARE(CountCode(a, second.code), 1);

  // The schema itself refuses a duplicate, and a failure that is not a taken
  // code is reported, not retried.
  QVERIFY(!InsertBill(a, codeA, 1, kBillDay));
  int calls = 0;
  // FREE1 is not in the table, so the failed save cannot be due to a taken code. One call shows
  // that FREE2 was never tried, and the error text has to reach the caller.
  const CodedSave refused = SaveWithUniqueCode(
      a, QStringLiteral("JXC_Order"), QStringLiteral("Code"), QStringLiteral("FREE1"), [&] { return QStringLiteral("FREE2"); },
      [&](const QString&) {
        ++calls;
        return a.Execute(QStringLiteral("Insert Into NoSuchTable (ID) Values (1)"));
      });
  QVERIFY(!refused.ok);
  QCOMPARE(calls, 1);
  QVERIFY(!refused.error.isEmpty());
  // Inside a caller's transaction the retry keeps the caller's work.
  QVERIFY(a.BeginTrans());
  // Kind 9 keeps this bill out of the count for kind 1, which stands at 9 after the two saves
  // above, so the retry below arrives at 10. The refused insert must be undone alone: PostgreSQL
  // rejects further statements in a transaction after an error unless it goes back to a savepoint.
  QVERIFY(InsertBill(a, QStringLiteral("OUTER"), 9, kBillDay));
  const CodedSave inner = saveOn(a, codeA);
  QVERIFY2(inner.ok, qPrintable(inner.error));
  QCOMPARE(inner.code, QStringLiteral("202405060310"));
  QVERIFY(a.CommitTrans());
  // Read on the other connection, which sees the bills only once they are committed.
  QCOMPARE(CountCode(*b, QStringLiteral("OUTER")), 1);
  QCOMPARE(CountCode(*b, inner.code), 1);
}

// Needs two real connections writing at the same time, so it runs on PostgreSQL only and has no
// engine column.
void TestOrderCode::concurrentSavesNeverDuplicate() {
  // Two workstations on their own connections, each round drawing before
  // either saves, so every round draws the same code on both.
  TV_REQUIRE_PG();
  QVERIFY(examples(1));
  const core::DbTool& main = *core::gDbAdo;
  constexpr int kRounds = 12;
  // Both threads add to these counters, hence the atomics. The error lists need no lock, since
  // each thread writes only its own and they are read after both have been joined.
  std::atomic<int> failures{0};
  std::atomic<int> retried{0};
  QStringList errors[2];
  std::barrier sync(2);
  const auto workstation = [&](int index) {
    auto db = paramstest::SecondConnection(main);
    // The thread goes on without a connection instead of returning. The barrier waits for two
    // arrivals, so a thread that left early would leave the other one waiting for good.
    if (!db) ++failures;
    for (int i = 0; i < kRounds; ++i) {
      const auto draw = [&db] {
        QString d = QStringLiteral("2024-05-06");
        return db ? mdlSystem::GetOrderCode(*db, 1, QString(), QString(), d) : QString();
      };
      const QString drawn = draw();
      // Neither side may save before both have drawn; otherwise the later one could count the new
      // bill and the codes would differ.
      sync.arrive_and_wait();
      if (db) {
        const CodedSave r = SaveWithUniqueCode(*db, QStringLiteral("JXC_Order"), QStringLiteral("Code"), drawn, draw,
                                               [&db](const QString& c) { return InsertBill(*db, c, 1, kBillDay); });
        if (!r.ok) {
          ++failures;
          errors[index] << r.error;
        } else if (r.code != drawn) {
          // A save that succeeds under a code other than the drawn one means that the first try
          // was refused and a new code was drawn.
          ++retried;
        }
      }
      // Both saves have to be finished before the next round draws, so that the two sides again
      // count the same bills.
      sync.arrive_and_wait();
    }
  };
  std::thread one(workstation, 0), two(workstation, 1);
  one.join();
  two.join();
  QVERIFY2(failures == 0, qPrintable(errors[0].join('\n') + errors[1].join('\n')));
  // Each round has one winner and one retry, so exactly 12 retries are due. Fewer would mean that
  // some round did not collide and the test proved less than it claims.
  QCOMPARE(retried.load(), kRounds);
  core::DbTool& db = *core::gDbAdo;
  // 7 worked bills and two for each of the 12 rounds make 31. The distinct count below must be the
  // same, which rules out a code stored twice.
  QCOMPARE(db.Scalar(QStringLiteral("Select Count(*) From JXC_Order Where OrderType=1")).toInt(), 7 + 2 * kRounds);
  QCOMPARE(db.Scalar(QStringLiteral("Select Count(*) From (Select Distinct Code From JXC_Order Where OrderType=1) As T"))
               .toInt(),
           7 + 2 * kRounds);
}

TV_TEST_GUILESS_MAIN(TestOrderCode)
#include "tst_ordercode.moc"

void TestOrderCode::aDeskKeepsTheDaysCountUpToDate() {
  // A desk counts only the rows dated since its last look and keeps the
  // rest: whatever another desk adds or takes back meanwhile, its next code
  // is still the day's count plus one.
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  QVERIFY(examples(engine));
  core::DbTool& a = *core::gDbAdo;
  auto b = paramstest::SecondConnection(a);
  QVERIFY(b);
  const QDate day = kBillDay.date();
  // The yardstick: a full count of the day on the other connection, independent of anything the
  // desk keeps. The day runs from midnight up to, but not including, the next midnight. No code
  // starting with Q is ever saved, so none is skipped as taken and count plus one is exact.
  const auto plainNext = [&] {
    const qint64 n = b->Scalar(QStringLiteral("Select Count(*) From JXC_Order Where BillDate>=? And BillDate<?"),
                               {day.startOfDay(), day.addDays(1).startOfDay()})
                         .toLongLong();
    return QStringLiteral("Q2024050603%1").arg(n + 1, 2, 10, QLatin1Char('0'));
  };
  const auto drawOnA = [&] {
    QString date = QStringLiteral("2024-05-06");
    return mdlSystem::GetOrderCodeEx(a, 0, QStringLiteral("JXC_Order"), QStringLiteral("Code"), QStringLiteral("Q"),
                                     QString(), date, QStringLiteral("BillDate"));
  };
  // Starts far above the IDs 1 to 7 and 41 of the worked examples, which leaves 50 free for the
  // row that is filed under a low ID.
  int nextID = 1000;
  const auto addOnB = [&](const QDateTime& dated) {
    return InsertBill(*b, QStringLiteral("R%1").arg(nextID), 1, dated, nextID++);
  };
  // Enough of the day on file for the desk to keep a part of it.
  QVERIFY(b->BeginTrans());
  // Dated 08:00:00 to 08:06:39. With the 7 worked bills the day holds 407 rows, so the first code
  // drawn ends in 408.
  for (int i = 0; i < 400; ++i) QVERIFY(addOnB(QDateTime(day, QTime(8, 0)).addSecs(i)));
  QVERIFY(b->CommitTrans());
  const auto dropOnB = [&](int id) {
    return b->Execute(QStringLiteral("Delete From JXC_Order Where ID=?"), {id});
  };
  const QDateTime evening(day, QTime(18, 0));
  clock_.set(evening);
  // A step changes the rows or the clock and reports whether that worked; its text names the step
  // when it fails.
  struct Step {
    const char* what;
    std::function<bool()> act;
  };
  // The order matters, because each step starts from the rows, the clock and the kept count left
  // by the one before. nextID - 1 is the row added last. The two steps that wait for a whole count
  // move the clock on by 11 minutes before the next draw. At the end the day holds 415 rows and
  // the next code ends in 416.
  const std::vector<Step> steps{
      {"the first look counts the day", [] { return true; }},
      {"a settlement of the last minute", [&] { return addOnB(evening.addSecs(-30)); }},
      {"the clock moves on, the boundary passes it", [&] { return clock_.advanceMinutes(5), addOnB(clock_.now()); }},
      {"a fresh one taken back", [&] { return dropOnB(nextID - 1); }},
      {"more of them, a minute apart", [&] {
         for (int i = 0; i < 5; ++i) {
           // The clock moves before each insert, so the five rows carry five different times and
           // do not all fall on one side of the boundary.
           clock_.advanceSecs(60);
           if (!addOnB(clock_.now())) return false;
         }
         return true;
       }},
      {"the clock goes back an hour", [&] { return clock_.set(evening.addSecs(-3600)), addOnB(clock_.now()); }},
      {"an old row of the morning taken back, found when the day is counted whole",
       [&] { return dropOnB(1) && (clock_.advanceMinutes(11), true); }},
      {"a row dated in the morning, counted at once", [&] { return addOnB(QDateTime(day, QTime(8, 0))); }},
      {"a row filed under a low ID, found when the day is counted whole",
       [&] { return InsertBill(*b, QStringLiteral("LOW"), 1, evening, 50) && (clock_.advanceMinutes(11), true); }},
      {"the next day's rows are another window", [&] { return addOnB(QDateTime(day.addDays(1), QTime(0, 0))); }},
  };
  for (const Step& step : steps) {
    // The change is made first and both counts are taken after it, so the desk always draws with a
    // kept count that is one step old.
    QVERIFY2(step.act(), step.what);
    QCOMPARE(drawOnA(), plainNext());
  }
  // The rest reads a PostgreSQL system view and has no counterpart on the other engine.
  if (engine != 1) return;
  // Each look of the evening sends the same statement, whatever the day's
  // count and boundary: the connection prepares it once, not once a look
  // (a plan made each time, and the connection's kept statements all
  // dropped once there are too many).
  for (int i = 0; i < 12; ++i) {
    // Twelve looks 20 seconds apart cover four minutes, and each has one more row to count.
    clock_.advanceSecs(20);
    QVERIFY(addOnB(clock_.now()));
    QCOMPARE(drawOnA(), plainNext());
  }
  // The view lists only the statements of the connection that asks, so the query has to go through
  // the desk's own connection.
  const QVariant prepared =
      a.Scalar(QStringLiteral("Select Count(*) From pg_prepared_statements Where statement Like 'Select n.c, n.b, n.x%'"));
  QVERIFY2(prepared.isValid(), qPrintable(a.LastError()));
  // At least one shows that the statement is prepared at all. With the count or the boundary
  // written into its text there would be a new entry for nearly every look, well above 2.
  QVERIFY2(prepared.toInt() >= 1 && prepared.toInt() <= 2, qPrintable(prepared.toString()));
}
