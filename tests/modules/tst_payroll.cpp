// Payroll periods and their rows on both engines, on a fixed clock.

#include <QtTest>

#include "core/DbGlobals.h"
#include "core/Decimal.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExDelete.h"
#include "modules/Payroll.h"
#include "modules/PayrollImport.h"
#include "transfer/Workbook.h"
#include "modules/helpers/ModulesDb.h"
#include "records/helpers/RecordsDb.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace {

// Set 1 with employees 1, 2 (departments 前厅, 后厨) and a staff row of
// employee 9, who was deleted; a default period 10 whose row for employee 1
// holds JBGZ 1200, GWGZ null, Sum 500 and GZDays 30.
bool FillPayrollSet(recordstest::RecordsDb& b) {
  // The inserts are chained with &&, so the first failure ends the filling and its error text is
  // still there for the caller's QVERIFY2. GWGZ is left out of the detail row on purpose, which
  // makes it null.
  return b.insert("GZ_ZTB", {{"ID", 1}, {"Name", "月薪"}, {"OrderNo", 1}}) &&
         b.insert("RS_Employee", {{"ID", 1}, {"Code", "E1"}, {"Name", "张三"}, {"NewDepartMent", "前厅"}}) &&
         b.insert("RS_Employee", {{"ID", 2}, {"Code", "E2"}, {"Name", "李四"}, {"NewDepartMent", "后厨"}}) &&
         b.insert("GZ_ZTRYB", {{"ID", 1}, {"ZTID", 1}, {"EmpID", 1}}) &&
         b.insert("GZ_ZTRYB", {{"ID", 2}, {"ZTID", 1}, {"EmpID", 2}}) &&
         b.insert("GZ_ZTRYB", {{"ID", 3}, {"ZTID", 1}, {"EmpID", 9}}) &&
         b.insert("GZ_GZZT", {{"ID", 10}, {"ZTID", 1}, {"Name", "缺省"}, {"GZYear", 2000}, {"GZMonth", 1}, {"IsDft", 1}}) &&
         b.insert("GZ_GZDetail", {{"ID", 100}, {"ObjID", 10}, {"EmpID", 1}, {"JBGZ", 1200}, {"Sum", 500}, {"GZDays", 30}});
}

}  // namespace

// The tests share one database per engine, which fixture empties for each of them, and one changed
// global, the database version, which must be put back at the end.
class TestPayroll : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // gDBVer is a global read outside this class. It is saved before it is set, so that
  // cleanupTestCase can restore it for whatever runs later in the process.
  void initTestCase() {
    savedVer_ = core::gDBVer;
    core::gDBVer = 18;
  }
  void cleanupTestCase() {
    dbs_[0].reset();
    dbs_[1].reset();
    core::gDBVer = savedVer_;
  }
  void addsAMonthWithTheDefaultAmounts_data() { testsupport::AddEngineRows(); }
  void addsAMonthWithTheDefaultAmounts();
  void qqDaysSplicedUnquoted_takesOnlyANumber_data() { testsupport::AddEngineRows(); }
  void qqDaysSplicedUnquoted_takesOnlyANumber();
  void deletingSeveralPeriodsKeptRows_allGo_data() { testsupport::AddEngineRows(); }
  void deletingSeveralPeriodsKeptRows_allGo();
  void completionAddedFormerEmployees_onlyTheCountedOnes_data() { testsupport::AddEngineRows(); }
  void completionAddedFormerEmployees_onlyTheCountedOnes();
  void rowsReaddedOneByOne_aFaultKeepsTheOldRows_data() { testsupport::AddEngineRows(); }
  void rowsReaddedOneByOne_aFaultKeepsTheOldRows();
  void closingAndTheOneDefaultPeriod_data() { testsupport::AddEngineRows(); }
  void closingAndTheOneDefaultPeriod();
  // The only test with a data function of its own: it needs the header, the flags and the expected
  // text for each engine, not just the engine.
  void importFillsThePeriodsAmounts_data();
  void importFillsThePeriodsAmounts();

 private:
  // Opens the engine's database on first use and empties the payroll tables on every call. As in
  // any reuse of fixed IDs, a table missing from the list would bring rows of an earlier test into
  // the next one.
  recordstest::RecordsDb& fixture(int engine) {
    recordstest::RecordsDb& b = modulestest::OpenOnce(dbs_[engine], engine);
    if (!b.db().IsOpen()) return b;
    // Tests here leave refusals behind, both for deletes and for inserts. They have to go before
    // the next test writes to these two tables.
    modulestest::DropRefusals(b, {QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail")});
    for (const char* table : {"GZ_ZTB", "GZ_GZZT", "GZ_GZDetail", "GZ_ZTRYB", "RS_Employee", "GZ_ZTDetail"})
      b.db().ClearTable(table);
    return b;
  }
  int savedVer_ = 0;
  std::unique_ptr<recordstest::RecordsDb> dbs_[2];
};

// Adding a month creates the period, then one detail row per existing employee of the set, filled
// from the default period's row of that employee where there is one.
void TestPayroll::addsAMonthWithTheDefaultAmounts() {
  MODULES_DB_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
  QVERIFY2(FillPayrollSet(b), qPrintable(b.error()));
  const auto added = modules::AddPeriod(b.db(), 1, 2024, 2);
  QCOMPARE(added.result, modules::AddedPeriod::Result::Added);
  QCOMPARE(added.name, QStringLiteral("2024年2月"));
  QCOMPARE(b.scalar("Select Name From GZ_GZZT Where ID = ?", {added.id}).toString(), QStringLiteral("2024年2月"));
  // The days are those of the calendar month: 29 for February 2024, against 28 for 2023 at the end
  // of the test.
  QCOMPARE(b.scalar("Select GZDays From GZ_GZZT Where ID = ?", {added.id}).toInt(), 29);
  // The creation day taken from the clock, not a day of the month being added.
  QCOMPARE(b.scalar("Select GZDate From GZ_GZZT Where ID = ?", {added.id}).toDateTime().date(), QDate(2024, 3, 5));
  // One row per existing employee, with the department; the deleted one
  // gets none.
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail Where ObjID = ?", {added.id}), 2);
  // Copied from the employee's NewDepartMent when the row is made.
  QCOMPARE(b.scalar("Select GZDepartMent From GZ_GZDetail Where ObjID = ? And EmpID = 2", {added.id}).toString(),
           QStringLiteral("后厨"));
  // 1200 and null copy as 1200 and 0; GZDays and Sum are not copied.
  QCOMPARE(b.dec("Select JBGZ From GZ_GZDetail Where ObjID = ? And EmpID = 1", {added.id}), Decimal(1200));
  // Checked apart from the value: the source is null, and the copy must be a stored 0.
  QVERIFY(!b.scalar("Select GWGZ From GZ_GZDetail Where ObjID = ? And EmpID = 1", {added.id}).isNull());
  QCOMPARE(b.dec("Select GWGZ From GZ_GZDetail Where ObjID = ? And EmpID = 1", {added.id}), Decimal(0));
  // The default row holds 500 here and 30 in GZDays. Both belong to that period's own calculation,
  // so the new month starts without them.
  QVERIFY(b.scalar("Select Sum From GZ_GZDetail Where ObjID = ? And EmpID = 1", {added.id}).isNull());
  QVERIFY(b.scalar("Select GZDays From GZ_GZDetail Where ObjID = ? And EmpID = 1", {added.id}).isNull());
  // An employee without a default row keeps the new-row values.
  QVERIFY(b.scalar("Select JBGZ From GZ_GZDetail Where ObjID = ? And EmpID = 2", {added.id}).isNull());
  // The default period keeps its own row.
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail Where ObjID = 10"), 1);

  const auto again = modules::AddPeriod(b.db(), 1, 2024, 2);
  // The set, year and month are already taken. The caller gets Exists, apart from Failed, and no
  // second period is written.
  QCOMPARE(again.result, modules::AddedPeriod::Result::Exists);
  QCOMPARE(modules::kPeriodExists, QStringLiteral("帐套 已经存在,请重新输入!"));
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT Where GZYear = 2024 And GZMonth = 2"), 1);
  QCOMPARE(modules::AddPeriod(b.db(), 1, 2023, 2).days, 28);
}

// The days arrive as typed text. Anything but a plain number is refused before a row is touched,
// and an accepted number changes the given period only.
void TestPayroll::qqDaysSplicedUnquoted_takesOnlyANumber() {
  MODULES_DB_OPEN(b);
  QVERIFY(b.insert("GZ_GZZT", {{"ID", 1}, {"ZTID", 1}, {"QQDays", 3}}));
  QVERIFY(b.insert("GZ_GZZT", {{"ID", 2}, {"ZTID", 1}, {"QQDays", 4}}));
  QVERIFY(!modules::SetPeriodQQDays(b.db(), 1, QStringLiteral("1 or 1=1")));
  QVERIFY(!modules::SetPeriodQQDays(b.db(), 1, QStringLiteral("2 Where 1=1; --")));
  // Period 1 must still hold 3 and period 2 its 4; with the condition in the text taking effect,
  // both would have changed.
  QCOMPARE(b.dec("Select QQDays From GZ_GZZT Where ID = 1"), Decimal(3));
  QCOMPARE(b.dec("Select QQDays From GZ_GZZT Where ID = 2"), Decimal(4));
  // Blanks around the number are allowed, and so are decimals.
  QVERIFY(modules::SetPeriodQQDays(b.db(), 1, QStringLiteral(" 21.5 ")));
  QCOMPARE(b.dec("Select QQDays From GZ_GZZT Where ID = 1"), testsupport::D("21.5"));
  QCOMPARE(b.dec("Select QQDays From GZ_GZZT Where ID = 2"), Decimal(4));
}

// Deletes the periods selected in the grid along with their detail rows, after a question, and all
// in one step: a single refused period keeps the others too.
void TestPayroll::deletingSeveralPeriodsKeptRows_allGo() {
  MODULES_DB_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  grid::FlexGridModel periods;
  QList<std::tuple<qint64, QString, QString>> rows;
  for (int p = 1; p <= 4; ++p) {
    QVERIFY(b.insert("GZ_GZZT", {{"ID", p}, {"ZTID", 1}, {"GZYear", 2024}, {"GZMonth", p}}));
    // Gives two detail rows per period with IDs such as 11 and 12 for period 1 and 41 and 42 for
    // period 4, so eight in all.
    for (int e = 1; e <= 2; ++e) QVERIFY(b.insert("GZ_GZDetail", {{"ID", p * 10 + e}, {"ObjID", p}, {"EmpID", e}}));
    rows.append({p, QString(), modules::PeriodName(2024, p)});
  }
  // The window deletes the selected periods with their payroll rows.
  recordstest::FillGrid(periods, rows);
  // Rows 2 and 4 are taken out of the selection, which leaves periods 1 and 3 to be deleted.
  periods.setIsSelected(2, false);
  periods.setIsSelected(4, false);
  // The answer has to be in place before the call, because the question is asked while
  // GridDelFromDBEx runs.
  prompter.answerMessage(platform::Answer::Yes);
  grid::mdlGridEx::GridDelFromDBEx(periods, b.db(), QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail"));
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT"), 2);
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail Where ObjID In (1, 3)"), 0);
  // Two periods with two rows each remain. This also shows that the rows of unselected periods
  // were not touched.
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail"), 4);
  // Answered No: nothing goes.
  periods.setIsSelected(1, true);
  prompter.answerMessage(platform::Answer::No);
  grid::mdlGridEx::GridDelFromDBEx(periods, b.db(), QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail"));
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail"), 4);
  // A refused delete takes nothing: both periods and all rows stay.
  QVERIFY(recordstest::RefuseDeleteWhere(b, "GZ_GZZT", "ID", 4));
  // Starts at 1 because row 0 is the header. Periods 2 and 4 are left by now, and both are
  // selected.
  for (int r = 1; r < periods.Rows(); ++r) periods.setIsSelected(r, true);
  prompter.answerMessage(platform::Answer::Yes);
  grid::mdlGridEx::GridDelFromDBEx(periods, b.db(), QStringLiteral("GZ_GZZT"), QStringLiteral("GZ_GZDetail"));
  // Only period 4 is refused. Period 2 could have been deleted but stays, and so do all four
  // detail rows.
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT"), 2);
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail"), 4);
}

// Compares the staff of a set with the rows of a period and adds those missing. Counting and
// adding must use the same rule, or the question would come back each time the period is opened.
void TestPayroll::completionAddedFormerEmployees_onlyTheCountedOnes() {
  MODULES_DB_OPEN(b);
  QVERIFY2(FillPayrollSet(b), qPrintable(b.error()));
  QVERIFY(b.insert("RS_Employee", {{"ID", 3}, {"Code", "E3"}, {"Name", "王五"}}));
  QVERIFY(b.insert("GZ_ZTRYB", {{"ID", 4}, {"ZTID", 1}, {"EmpID", 3}}));
  QVERIFY(b.insert("GZ_GZZT", {{"ID", 20}, {"ZTID", 1}, {"GZYear", 2024}, {"GZMonth", 5}}));
  QVERIFY(b.insert("GZ_GZDetail", {{"ID", 201}, {"ObjID", 20}, {"EmpID", 1}}));
  QVERIFY(b.insert("GZ_GZDetail", {{"ID", 202}, {"ObjID", 20}, {"EmpID", 2}}));
  // A stray row with ID 0, a second one for employee 2. Opening the period removes it, so
  // OpenPeriod has to come before the count: with this row included it would be 3 against 3, and
  // the missing employee would go unnoticed.
  QVERIFY(b.insert("GZ_GZDetail", {{"ID", 0}, {"ObjID", 20}, {"EmpID", 2}}));
  const auto opened = modules::OpenPeriod(b.db(), 20);
  QVERIFY(opened.found);
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail Where ID = 0"), 0);
  const auto counts = modules::CountPeriodStaff(b.db(), 1, 20);
  QVERIFY(counts.ok);
  // The set has four staff rows, but employee 9 no longer exists and is not counted. The period
  // has rows for employees 1 and 2, so one is missing.
  QCOMPARE(counts.setStaff, 3);
  QCOMPARE(counts.periodRows, 2);
  QCOMPARE(modules::MissingStaffQuestion(counts),
           QStringLiteral("帐套的员工数[3]大于工资表的员工数[2]，是否把那些员工加入到工资表中？"));
  // Returns the number of rows added: employee 3 and nobody else.
  QCOMPARE(modules::AddMissingStaff(b.db(), 1, 20), 1);
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail Where ObjID = 20 And EmpID = 3"), 1);
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail Where ObjID = 20 And EmpID = 9"), 0);
  const auto after = modules::CountPeriodStaff(b.db(), 1, 20);
  QCOMPARE(after.setStaff, after.periodRows);
  // With both counts equal there is nothing left to add, so calling it again is harmless.
  QCOMPARE(modules::AddMissingStaff(b.db(), 1, 20), 0);
}

// Rebuilding a period replaces its rows. If one of the new rows cannot be written, the old ones
// must still be there, with their IDs and amounts.
void TestPayroll::rowsReaddedOneByOne_aFaultKeepsTheOldRows() {
  MODULES_DB_OPEN(b);
  QVERIFY2(FillPayrollSet(b), qPrintable(b.error()));
  QVERIFY(b.insert("GZ_GZZT", {{"ID", 30}, {"ZTID", 1}, {"GZYear", 2024}, {"GZMonth", 6}}));
  QVERIFY(b.insert("GZ_GZDetail", {{"ID", 301}, {"ObjID", 30}, {"EmpID", 1}, {"JBGZ", 999}}));
  // Only the row of employee 2 is refused, so the build can fail after it has already handled
  // employee 1.
  QVERIFY(modulestest::RefuseWriteWhere(b, "INSERT", "GZ_GZDetail", "EmpID", 2));
  QVERIFY(!modules::BuildPeriodRows(b.db(), 30, 1));
  QCOMPARE(b.count("Select Count(*) From GZ_GZDetail Where ObjID = 30"), 1);
  // Looked up by the old ID 301, so a newly made row for employee 1 would not pass for the old
  // one.
  QCOMPARE(b.dec("Select JBGZ From GZ_GZDetail Where ID = 301"), Decimal(999));
  // A period whose build fails is not added either.
  const auto added = modules::AddPeriod(b.db(), 1, 2024, 7);
  // The refusal still stands and stops the detail rows of the new month. The period record goes
  // with them, since an empty month would be answered with Exists on the next try.
  QCOMPARE(added.result, modules::AddedPeriod::Result::Failed);
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT Where GZMonth = 7"), 0);
}

// A set has at most one default period. Setting one clears the others of the same set and leaves
// other sets alone.
void TestPayroll::closingAndTheOneDefaultPeriod() {
  MODULES_DB_OPEN(b);
  QVERIFY2(FillPayrollSet(b), qPrintable(b.error()));
  QVERIFY(b.insert("GZ_GZZT", {{"ID", 11}, {"ZTID", 1}, {"GZYear", 2024}, {"GZMonth", 1}}));
  // The default of set 2. It must keep its mark while the default of set 1 moves from period 10 to
  // period 11.
  QVERIFY(b.insert("GZ_GZZT", {{"ID", 12}, {"ZTID", 2}, {"GZYear", 2024}, {"GZMonth", 1}, {"IsDft", 1}}));
  QVERIFY(modules::SetDefaultPeriod(b.db(), 1, 11, true));
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT Where ZTID = 1 And IsDft = 1"), 1);
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT Where ID = 11 And IsDft = 1"), 1);
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT Where ID = 12 And IsDft = 1"), 1);
  // Taking the mark away leaves set 1 without a default; period 10 does not get it back.
  QVERIFY(modules::SetDefaultPeriod(b.db(), 1, 11, false));
  QCOMPARE(b.count("Select Count(*) From GZ_GZZT Where ZTID = 1 And IsDft = 1"), 0);
  QVERIFY(modules::SetPeriodClosed(b.db(), 11, true));
  QCOMPARE(modules::OpenPeriod(b.db(), 11).isJZ, 1);
  QVERIFY(modules::SetPeriodClosed(b.db(), 11, false));
  QCOMPARE(modules::OpenPeriod(b.db(), 11).isJZ, 0);
}

// Each row gives a header, two switches and the expected text. The import message is followed by
// the JBGZ and GWGZ of E1, so 3000|450 means the file's amounts arrived and 0|0 that nothing was
// written.
void TestPayroll::importFillsThePeriodsAmounts_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QVariantList>("header");
  QTest::addColumn<bool>("closed");
  QTest::addColumn<bool>("twins");      // a second 张三 works in the month
  QTest::addColumn<QString>("result");  // the message, then E1's JBGZ and GWGZ
  // Two kinds of header cell are mixed here: 基本工资 is an item's name and GWGZ a field's name, and
  // both must find their column. The test fills its rows in this column order, so a new header has
  // to keep it.
  const QVariantList byCode{QStringLiteral("工号"), QStringLiteral("基本工资"), QStringLiteral("GWGZ"), QStringLiteral("备注")};
  const QVariantList byName{QStringLiteral("姓名"), QStringLiteral("基本工资"), QStringLiteral("岗位工资")};
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg/" : "sqlite/";
    // Two of the three file rows match employees of the month. The third is named by its code, E7,
    // and is not counted.
    QTest::newRow(e + "by code") << engine << byCode << false << false
                                 << QStringLiteral("成功导入2条记录！\n以下员工不在本月工资中，没有导入：E7|3000|450");
    QTest::newRow(e + "by name") << engine << byName << false << false
                                 << QStringLiteral("成功导入2条记录！\n以下员工不在本月工资中，没有导入：王五|3000|450");
    // Both 张三 rows used to get the one file row, counted twice.
    QTest::newRow(e + "by name, two of one name")
        << engine << byName << false << true
        << QStringLiteral("成功导入1条记录！\n以下员工不在本月工资中，没有导入：王五\n"
                          "以下姓名有重名员工，请按工号导入，没有导入：张三|0|0");
    // The code still tells the two 张三 apart, so the second one does not get in the way and the
    // result is that of the plain case.
    QTest::newRow(e + "by code, two of one name") << engine << byCode << false << true
                                                  << QStringLiteral("成功导入2条记录！\n以下员工不在本月工资中，没有导入：E7|3000|450");
    QTest::newRow(e + "closed month") << engine << byCode << true << false << QStringLiteral("该月已经结账，不能导入！|0|0");
    // Without 工号 or 姓名 no row can be matched to an employee, so the file is rejected as a whole.
    QTest::newRow(e + "no employee column") << engine << QVariantList{QStringLiteral("基本工资")} << false << false
                                            << QStringLiteral("文件中找不到工号或姓名列！|0|0");
  }
}

// A workbook's amounts go into the chosen month's rows of the employees it
// names, by item name or field name; a closed month or a file without its
// columns writes nothing.
void TestPayroll::importFillsThePeriodsAmounts() {
  MODULES_DB_OPEN(b);
  QFETCH(QVariantList, header);
  QFETCH(bool, closed);
  QFETCH(bool, twins);
  QFETCH(QString, result);
  QVERIFY2(FillPayrollSet(b), qPrintable(b.error()));
  // The items of the set tie a heading to a field of the detail row; 基本工资 is written to JBGZ.
  QVERIFY(b.insert("GZ_ZTDetail", {{"ID", 1}, {"ObjID", 1}, {"TypeF", 0}, {"Name", "基本工资"}, {"FieldName", "JBGZ"}}));
  QVERIFY(b.insert("GZ_ZTDetail", {{"ID", 2}, {"ObjID", 1}, {"TypeF", 0}, {"Name", "岗位工资"}, {"FieldName", "GWGZ"}}));
  // A working column is never an item to import.
  QVERIFY(b.insert("GZ_ZTDetail", {{"ID", 3}, {"ObjID", 1}, {"TypeF", 0}, {"Name", "备注"}, {"FieldName", "Sum"}}));
  QVERIFY(b.insert("GZ_GZZT", {{"ID", 20}, {"ZTID", 1}, {"Name", "2024年3月"}, {"GZYear", 2024}, {"GZMonth", 3},
                               {"IsJZ", closed ? 1 : 0}}));
  // The amounts start at 0 and not null, so an import that wrote nothing reads as 0|0 in the
  // result.
  QVERIFY(b.insert("GZ_GZDetail", {{"ID", 201}, {"ObjID", 20}, {"EmpID", 1}, {"JBGZ", 0}, {"GWGZ", 0}}));
  QVERIFY(b.insert("GZ_GZDetail", {{"ID", 202}, {"ObjID", 20}, {"EmpID", 2}, {"JBGZ", 0}, {"GWGZ", 0}}));
  if (twins) {
    QVERIFY(b.insert("RS_Employee", {{"ID", 4}, {"Code", "E4"}, {"Name", "张三"}}));
    QVERIFY(b.insert("GZ_GZDetail", {{"ID", 204}, {"ObjID", 20}, {"EmpID", 4}, {"JBGZ", 0}, {"GWGZ", 0}}));
  }
  const bool code = header.first().toString() == QStringLiteral("工号");
  transfer::Sheet rows;
  rows.rows.push_back(header);
  // One amount is a number and the other a text, as both occur in workbooks; 450 must arrive in
  // either form. The last cell stands under 备注 when importing by code and has no heading
  // otherwise.
  rows.rows.push_back({code ? QStringLiteral("E1") : QStringLiteral("张三"), 3000.0, QStringLiteral("450"), 9.0});
  // The invalid QVariant is an empty cell. The row still counts as imported because of its other
  // amount.
  rows.rows.push_back({code ? QStringLiteral("E2") : QStringLiteral("李四"), 2800.0, QVariant(), 9.0});
  rows.rows.push_back({code ? QStringLiteral("E7") : QStringLiteral("王五"), 100.0, 100.0, 9.0});
  const modules::PayrollImport done = modules::ImportPayrollRows(b.db(), 1, 20, rows);
  const QString got = modules::PayrollImportMessage(done) + QLatin1Char('|') +
                      b.dec("Select JBGZ From GZ_GZDetail Where ID = 201").toString() + QLatin1Char('|') +
                      b.dec("Select GWGZ From GZ_GZDetail Where ID = 201").toString();
  QCOMPARE(got, result);
  // An empty cell keeps the amount; the working column was not taken.
  QVERIFY(b.scalar("Select Sum From GZ_GZDetail Where ID = 201").isNull());
  // Only checked after a successful import; the closed month and the file without an employee
  // column have done.ok false.
  if (done.ok) QCOMPARE(b.dec("Select GWGZ From GZ_GZDetail Where ID = 202"), Decimal(0));
  // When importing by name, neither 张三 may get the file's 3000; by code the file names E1 only. E4
  // stays at 0 in both cases.
  if (twins) QCOMPARE(b.dec("Select JBGZ From GZ_GZDetail Where ID = 204"), Decimal(0));
}

TV_TEST_GUILESS_MAIN(TestPayroll)
#include "tst_payroll.moc"
