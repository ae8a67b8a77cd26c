// The asset voucher print-out, the equipment day statistics, the contract
// analyses and the in / out registries on both engines, on a fixed clock.

#include <QtTest>

#include "core/Decimal.h"
#include "grid/FlexGridModel.h"
#include "modules/AssetPrint.h"
#include "modules/ContractAnalyses.h"
#include "modules/EquipRegistry.h"
#include "modules/EquipStats.h"
#include "modules/helpers/ModulesDb.h"
#include "records/helpers/RecordsDb.h"
#include "reports/ShippedTemplates.h"
#include "support/FakeClock.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace {

// The column order of the print grid. PrintGrid fills its values by position, so a key added or
// moved here needs the same change there.
const QStringList kPrintKeys{"ID", "ObjID", "AuthStatus", "DepartMent", "LBSubject", "AccountType", "EquipAddType", "CWCode"};

// A record grid of in / out records: one fixed row, then one row per record
// (ID, voucher code, approval, department), every row selected.
struct PrintRow {
  // Rows are brace-initialised in this field order, while the grid has the voucher code in its
  // last column.
  int id;
  QString code;
  QString auth;
  QString dept;
};

}  // namespace

// Lets QTest carry the list as a data column. The macro specialises a global template, so it has
// to stand outside the unnamed namespace, which is closed and reopened around it.
Q_DECLARE_METATYPE(QList<PrintRow>)

namespace {

// Builds the grid that PrintPreviewGrid reads. An empty list leaves just the fixed row, which is
// what the design mode test passes.
std::unique_ptr<grid::FlexGridModel> PrintGrid(const QList<PrintRow>& rows) {
  auto g = std::make_unique<grid::FlexGridModel>();
  g->setCols(kPrintKeys.size());
  for (int c = 0; c < kPrintKeys.size(); ++c) g->setColKey(c, kPrintKeys[c]);
  g->setRows(1 + rows.size());
  g->setFixedRows(1);
  for (int i = 0; i < rows.size(); ++i) {
    const int r = i + 1;
    // One value per entry of kPrintKeys. The constants repeat what FillPrintRecords stores, so
    // grid and records agree on asset, subject, account and way of adding.
    const QStringList values{QString::number(rows[i].id), QStringLiteral("1"), rows[i].auth, rows[i].dept,
                             QStringLiteral("装备"), QStringLiteral("后勤"), QStringLiteral("上级调拨"), rows[i].code};
    for (int c = 0; c < values.size(); ++c) g->setTextMatrix(r, c, values[c]);
    g->setIsSelected(r, true);
  }
  return g;
}

// Records 1..n of one department, approved, 1 at 10 each, asset 1.
bool FillPrintRecords(recordstest::RecordsDb& b, int n) {
  // The asset that ObjID 1 of each record points to; the recount test later blocks updates of
  // exactly this row.
  if (!b.insert("EquipMent", {{"ID", 1}, {"Code", "A1"}, {"Name", "发电机"}})) return false;
  for (int id = 1; id <= n; ++id)
    if (!b.insert("Equip_ZCIO", {{"ID", id}, {"ObjID", 1}, {"AmountEx", 1}, {"Price", 10}, {"EquipAddType", "上级调拨"},
                                 {"LYType", "供应部队"}, {"DepartMent", "器材科"}, {"UseDepartMent", "一中队"},
                                 {"AccountType", "后勤"}, {"LBSubject", "装备"}, {"AuthStatus", "办理审结"}}))
      return false;
  return true;
}

// Writes the first shipped template under the given name, whatever that template is, and returns
// its path. An empty path means there was no template or the file could not be written. Opening
// for writing truncates, so repeated calls with one name simply rewrite the file.
QString PutTemplate(const QString& folder, const QString& name) {
  const QStringList names = reports::ShippedTemplateNames();
  const QString path = folder + QLatin1Char('/') + name;
  QFile f(path);
  if (names.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(reports::ShippedTemplateText(names.first())) <= 0)
    return {};
  return path;
}

}  // namespace

// Each test slot runs once per data row, and MODULES_DB_OPEN fetches the column "engine" from that
// row, so a slot without a _data function supplying it cannot use the macro. The two account sets
// live as long as the test object and are shared by the slots; fixture empties their tables
// between rows.
class TestAssetReports : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { QVERIFY(dir_.isValid()); }
  // Releases the account sets while the test run is still going on, before the members' own
  // destruction.
  void cleanupTestCase() {
    dbs_[0].reset();
    dbs_[1].reset();
  }
  void voucherPrintRefusals_data();
  void voucherPrintRefusals();
  void voucherPrintFillsTheTemplate_data() { testsupport::AddEngineRows(); }
  void voucherPrintFillsTheTemplate();
  void failedVoucher_showsNothingAndKeepsNothing_data();
  void failedVoucher_showsNothingAndKeepsNothing();
  void dayFiguresOfAMonth_data() { testsupport::AddEngineRows(); }
  void dayFiguresOfAMonth();
  void monthBatchAddsMissingRowsOnly_data() { testsupport::AddEngineRows(); }
  void monthBatchAddsMissingRowsOnly();
  void periodAnalysisOverwroteContracts_computesForTheList_data() { testsupport::AddEngineRows(); }
  void periodAnalysisOverwroteContracts_computesForTheList();
  void monthlyPlanAcrossAYearEnd_perLogin_data() { testsupport::AddEngineRows(); }
  void monthlyPlanAcrossAYearEnd_perLogin();
  void registryBalancesPerKeyOrOverAll_data();
  void registryBalancesPerKeyOrOverAll();

 private:
  // Returns the account set of the engine with the test tables empty, so a row can number its
  // records from 1 again. Anything outside the listed tables, triggers included, survives into the
  // next row and must be undone by the test that made it.
  recordstest::RecordsDb& fixture(int engine) {
    // Has to be read before OpenOnce, which fills the slot and would make every call look like a
    // later one.
    const bool first = !dbs_[engine];
    recordstest::RecordsDb& b = modulestest::OpenOnce(dbs_[engine], engine);
    // An unopened set goes back as it is; MODULES_DB_OPEN then fails the test with the set's error
    // text.
    if (!b.db().IsOpen()) return b;
    if (first) {
      // The grid definition for 5102, the number the print requests carry. Its table is not
      // cleared below, so it is inserted at the first opening only.
      b.sysExec(QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption) Values (5102, 5102, 'Equip_ZCIO', '资产入库')"));
    }
    // A test that writes to a further table has to add it here, or its rows leak into the tests
    // that follow.
    for (const char* table : {"EquipMent", "Equip_ZCIO", "Equip_LSM", "Equip_IO", "Equip_WX", "Equip_IOD", "Equip_SYD",
                              "Equip_YX", "Equip_TJD", "Equip_TJS", "Equip_TJY", "HTB", "HT_SFJH", "HT_SFB", "HT_XMB",
                              "HT_SFJHEx", "Anly_EquipIO"})
      b.db().ClearTable(table);
    return b;
  }
  QTemporaryDir dir_;
  // Indexed by the engine number: 0 for SQLite, 1 for PostgreSQL.
  std::unique_ptr<recordstest::RecordsDb> dbs_[2];
};

void TestAssetReports::voucherPrintRefusals_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QList<PrintRow>>("rows");
  QTest::addColumn<bool>("withTemplate");
  // The messages answered before the refusal appears. The refusal is a message too, so the test
  // expects questions + 1 texts.
  QTest::addColumn<int>("questions");
  QTest::addColumn<QString>("message");
  const QString a = QStringLiteral("办理审结");
  const QString d = QStringLiteral("器材科");
  // One row more than the limit of eight, alike in department and approval so that only the number
  // of rows can be the reason.
  QList<PrintRow> nine;
  for (int id = 1; id <= 9; ++id) nine << PrintRow{id, {}, a, d};
  // The refusal ends with the codes found, joined by commas: 12 and 15 give "12,15]", a blank code
  // followed by 12 gives ",12]".
  const QString codes = QStringLiteral("同一个流水码才能一起打印，不同部门的不能混合在一起打印！流水码[");
  for (int engine : {0, 1}) {
    // The prefix keeps row names apart between the engines and shows in a failure which one it
    // was.
    const QByteArray e = engine ? "pg/" : "sqlite/";
    QTest::newRow(e + "nine rows") << engine << nine << true << 2 << QStringLiteral("选中超过8条记录，请选中不要超过8条记录!");
    QTest::newRow(e + "two codes") << engine << QList<PrintRow>{{1, "12", a, d}, {2, "15", a, d}} << true << 1
                                   << codes + QStringLiteral("12,15]");
    // A record without a voucher would be missing from the voucher's lines.
    QTest::newRow(e + "uncoded before coded mixes") << engine << QList<PrintRow>{{1, "", a, d}, {2, "12", a, d}} << true
                                                    << 1 << codes + QStringLiteral(",12]");
    QTest::newRow(e + "not approved") << engine << QList<PrintRow>{{1, "", QStringLiteral("等待办理"), d}} << true << 1
                                      << QStringLiteral("还未通过最后审批，暂时不能打印！");
    // Both rows are approved and without a code, so only the department differs.
    QTest::newRow(e + "two departments") << engine << QList<PrintRow>{{1, "", a, d}, {2, "", a, QStringLiteral("财务科")}}
                                         << true << 1
                                         << QStringLiteral("必须是同一个部门才能在一起打印，不同部门的不能混合在一起打印！");
    // The template is checked before anything is asked or written.
    QTest::newRow(e + "missing template") << engine << QList<PrintRow>{{1, "", a, d}} << false << 0 << QStringLiteral("报表文件[");
  }
}

void TestAssetReports::voucherPrintRefusals() {
  MODULES_DB_OPEN(b);
  QFETCH(QList<PrintRow>, rows);
  QFETCH(bool, withTemplate);
  QFETCH(int, questions);
  QFETCH(QString, message);
  // The records are stored without voucher codes even where the grid row has one, so the codes
  // quoted in the refusal can only come from the grid.
  QVERIFY2(FillPrintRecords(b, int(rows.size())), qPrintable(b.error()));
  // The template folder is shared by the rows of all tests. The missing file has a name that no
  // test writes, so it stays missing after other rows have put their template there.
  const QString path = withTemplate ? PutTemplate(dir_.path(), QStringLiteral("资产入库单.tab"))
                                : dir_.path() + QStringLiteral("/缺少.tab");
  QVERIFY(!path.isEmpty());
  auto g = PrintGrid(rows);
  testsupport::ScriptedPrompter prompter;
  for (int i = 0; i < questions; ++i) prompter.answerMessage(platform::Ok);
  // The answer to the refusal itself, after those to the questions.
  prompter.answerMessage(platform::Ok);
  testsupport::ReportTarget target;
  QCOMPARE(modules::PrintPreviewGrid(b.db(), b.sys(), *g, {5102, 0, path, 0, false, QStringLiteral("Admin")}),
           modules::VoucherPrintEnd::Refused);
  const QStringList asked = prompter.messageTexts();
  QCOMPARE(asked.size(), questions + 1);
  // Compared by its start, since a row may give only the beginning of the text, as the missing
  // template row does.
  QVERIFY2(asked.last().startsWith(message), qPrintable(asked.last()));
  // A refusal must leave no voucher row and, below, no code in any record. Null and the empty
  // string both count as no code.
  QCOMPARE(b.count("Select Count(*) From Equip_LSM"), 0);
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWCode Is Not Null And CWCode <> ''"), 0);
  QVERIFY(target.printed().isEmpty());
  QVERIFY(target.shown().isEmpty());
}

void TestAssetReports::voucherPrintFillsTheTemplate() {
  MODULES_DB_OPEN(b);
  // The voucher is made on this fixed day, not on the day the test runs.
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  // Four records are stored but three go into the grid, so the fourth shows whether printing
  // reaches beyond the selected rows.
  QVERIFY2(FillPrintRecords(b, 4), qPrintable(b.error()));
  const QString path = PutTemplate(dir_.path(), QStringLiteral("资产入库单.tab"));
  const QString d = QStringLiteral("器材科");
  const QString a = QStringLiteral("办理审结");
  // Three of four records: a new voucher, stamped into the grid and the records.
  auto g = PrintGrid({{1, "", a, d}, {2, "", a, d}, {3, "", a, d}});
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  testsupport::ReportTarget target;
  // The fifth value of the request is true here and the report lands in printed(); with false,
  // further down, it lands in shown().
  QCOMPARE(modules::PrintPreviewGrid(b.db(), b.sys(), *g, {5102, 0, path, 0, true, QStringLiteral("Admin")}),
           modules::VoucherPrintEnd::Done);
  // The new code is read back from the grid, then looked for in the last row and in the database,
  // so all three places must agree.
  const QString code = g->TextMatrix(1, kPrintKeys.indexOf("CWCode"));
  QVERIFY(!code.isEmpty());
  QCOMPARE(g->TextMatrix(3, kPrintKeys.indexOf("CWCode")), code);
  // Exactly three: a fourth would mean that record 4 was stamped as well.
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWCode = ?", {code}), 3);
  QCOMPARE(target.printed().size(), 1);
  const auto& report = target.printed().first().report;
  QVERIFY(report);
  QCOMPARE(report->Header().Value(0, QStringLiteral("CWCode")).toString(), code);
  // Three records with amount 1 at price 10 make 30.
  QCOMPARE(Decimal::FromVariant(report->Header().Value(0, QStringLiteral("TotalPrice"))), Decimal(30));
  // A lower bound, because the detail may hold rows beyond the records. Rows count from 0: index 2
  // is record 3, and index 3 must show no ID, so record 4 has not slipped in.
  QCOMPARE(report->Detail().RecordCount() >= 3, true);
  QCOMPARE(report->Detail().Value(2, QStringLiteral("ID")).toInt(), 3);
  QCOMPARE(report->Detail().Value(3, QStringLiteral("ID")).toString(), QString());

  // A second print of the same rows reuses the voucher; the preview shows the window.
  prompter.answerMessage(platform::Ok);
  // The same grid is passed again and now carries the code stamped by the first call, which is why
  // no second row may appear in Equip_LSM.
  QCOMPARE(modules::PrintPreviewGrid(b.db(), b.sys(), *g, {5102, 0, path, 0, false, QStringLiteral("Admin")}),
           modules::VoucherPrintEnd::Done);
  QCOMPARE(b.count("Select Count(*) From Equip_LSM"), 1);
  QCOMPARE(target.shown().size(), 1);

  // Design mode asks nothing and writes nothing.
  prompter.clear();
  auto none = PrintGrid({});
  // The fourth value, 1, asks for design mode. It works on a grid without any record row, where a
  // normal print would have nothing to put on a voucher.
  QCOMPARE(modules::PrintPreviewGrid(b.db(), b.sys(), *none, {5102, 0, path, 1, false, QStringLiteral("Admin")}),
           modules::VoucherPrintEnd::Done);
  QVERIFY(prompter.asked().isEmpty());
  // The target collects over the whole test: the preview before and the design window now.
  QCOMPARE(target.shown().size(), 2);
}

void TestAssetReports::failedVoucher_showsNothingAndKeepsNothing_data() {
  QTest::addColumn<int>("engine");
  // Chooses the way to fail: true removes the records the grid still lists, false keeps them and
  // blocks the update of their asset.
  QTest::addColumn<bool>("recordsGone");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg/" : "sqlite/";
    QTest::newRow(e + "records deleted meanwhile") << engine << true;
    QTest::newRow(e + "asset recount refused") << engine << false;
  }
}

// A voucher that could not be built used to blank the rows' codes, preview
// an empty form and end as done; a recount that failed after the voucher
// was committed left the voucher behind the quantities.
void TestAssetReports::failedVoucher_showsNothingAndKeepsNothing() {
  MODULES_DB_OPEN(b);
  QFETCH(bool, recordsGone);
  QVERIFY2(FillPrintRecords(b, 2), qPrintable(b.error()));
  // The else branch lets the voucher's own statements through and stops the later update of asset
  // 1, so the test shows whether the earlier writes are undone with it.
  if (recordsGone) QVERIFY(b.db().Execute(QStringLiteral("Delete From Equip_ZCIO")));
  else QVERIFY(modulestest::RefuseWriteWhere(b, QStringLiteral("UPDATE"), QStringLiteral("EquipMent"), QStringLiteral("ID"), 1));
  const QString path = PutTemplate(dir_.path(), QStringLiteral("资产入库单.tab"));
  const QString a = QStringLiteral("办理审结");
  const QString d = QStringLiteral("器材科");
  auto g = PrintGrid({{1, "", a, d}, {2, "", a, d}});
  testsupport::ScriptedPrompter prompter;
  prompter.answerMessage(platform::Ok);
  testsupport::ReportTarget target;
  // The result is kept instead of compared at once. A failing QCOMPARE returns from the test, and
  // the trigger would then stay in the shared account set and break the rows after it.
  const modules::VoucherPrintEnd end =
      modules::PrintPreviewGrid(b.db(), b.sys(), *g, {5102, 0, path, 0, false, QStringLiteral("Admin")});
  // On the rows with deleted records there is no trigger to drop, which IF EXISTS allows for.
  modulestest::DropRefusals(b, {QStringLiteral("EquipMent")});
  QCOMPARE(end, modules::VoucherPrintEnd::Failed);
  QVERIFY(target.shown().isEmpty());
  QVERIFY(target.printed().isEmpty());
  // Neither the voucher row nor a code may remain, and the grid row checked below must still be
  // blank, so that a later print starts afresh.
  QCOMPARE(b.count("Select Count(*) From Equip_LSM"), 0);
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWCode Is Not Null And CWCode <> ''"), 0);
  QCOMPARE(g->TextMatrix(1, kPrintKeys.indexOf("CWCode")), QString());
}

void TestAssetReports::dayFiguresOfAMonth() {
  MODULES_DB_OPEN(b);
  const modules::EquipTJBases bases;  // 22 scheduled and intact days
  // Computes one figure for a month of 2024. A failed calculation prints the last statement and
  // returns -999, a value that no check below expects. The figure's name is accepted in either
  // case, "WHDays" like "whdays".
  const auto figure = [&](const char* name, qint64 asset, int month) {
    const auto v = modules::CalcEquipTJByID(b.db(), bases, QLatin1String(name), asset, 2024, month);
    if (!v) qWarning("%s: %s", qPrintable(b.db().LastSql()), qPrintable(b.db().LastError()));
    return v ? *v : Decimal(-999);
  };
  const auto stored = [&](const QString& sql, const QVariantList& params) { return b.dec(sql, params); };
  // %1 is the column; the two placeholders take the asset and the month. It reads what
  // CalcEquipTJByID stored, as opposed to what it returned.
  const QString month = QStringLiteral("Select %1 From Equip_TJD Where ObjID = ? And TJYear = 2024 And TJMonth = ?");
  // Asset 1: a repair from the 3rd to the 5th and a maintenance that is no repair.
  QVERIFY(b.insert("Equip_WX", {{"ID", 1}, {"ObjID", 1}, {"WXType", "维修"}, {"WXDate", QDateTime(QDate(2024, 3, 3), QTime(9, 0))},
                                {"WXEndDate", QDateTime(QDate(2024, 3, 5), QTime(17, 0))}}));
  QVERIFY(b.insert("Equip_WX", {{"ID", 2}, {"ObjID", 1}, {"WXType", "保养"}, {"WXDate", QDateTime(QDate(2024, 3, 10), QTime())},
                                {"WXEndDate", QDateTime(QDate(2024, 3, 12), QTime())}}));
  // Both end days count: 3 to 5 March is 3 days, and 22 - 3 = 19. Had the maintenance of 10 to 12
  // March counted too, it would be 16.
  QCOMPARE(figure("WHDays", 1, 3), Decimal(19));
  QCOMPARE(stored(month.arg("WHDays"), {1, 3}), Decimal(19));
  QCOMPARE(stored(month.arg("ZDDays"), {1, 3}), Decimal(22));
  // The digit in a column name depends on the table. In Equip_TJS it is the month within the
  // quarter, so March is 3; in Equip_TJY it is the quarter, so March falls under 1.
  QCOMPARE(stored("Select WHDays3 From Equip_TJS Where ObjID = 1 And TJYear = 2024 And TJSeason = 1", {}), Decimal(19));
  QCOMPARE(stored("Select WHDays1 From Equip_TJY Where ObjID = 1 And TJYear = 2024", {}), Decimal(19));
  // Asset 2: one repair across a month end counts in each month.
  QVERIFY(b.insert("Equip_WX", {{"ID", 3}, {"ObjID", 2}, {"WXType", "维修"}, {"WXDate", QDateTime(QDate(2024, 3, 28), QTime())},
                                {"WXEndDate", QDateTime(QDate(2024, 4, 2), QTime())}}));
  // 28 to 31 March is 4 days, leaving 18 of 22.
  QCOMPARE(figure("whdays", 2, 3), Decimal(18));
  // 1 and 2 April are 2 days, leaving 20.
  QCOMPARE(figure("whdays", 2, 4), Decimal(20));
  // The quarter row sums its months; the year row holds the quarter totals.
  QCOMPARE(stored("Select WHDays From Equip_TJS Where ObjID = 2 And TJSeason = 1", {}), Decimal(18));
  // April is the first month of the second quarter, hence WHDays1.
  QCOMPARE(stored("Select WHDays1 From Equip_TJS Where ObjID = 2 And TJSeason = 2", {}), Decimal(20));
  // 18 for the first quarter and 20 for the second make 38 for the year.
  QCOMPARE(stored("Select WHDays From Equip_TJY Where ObjID = 2", {}), Decimal(38));
  QCOMPARE(stored("Select WHDays2 From Equip_TJY Where ObjID = 2", {}), Decimal(20));

  // Asset 3: issued on the 10th and back on the 20th, issued again on the
  // 25th; a repair while issued is a fault day.
  QVERIFY(b.insert("Equip_IOD", {{"ID", 1}, {"ObjID", 3}, {"ZCIOType", "出库"}, {"BillDate", QDateTime(QDate(2024, 5, 10), QTime(8, 0))}}));
  QVERIFY(b.insert("Equip_IOD", {{"ID", 2}, {"ObjID", 3}, {"ZCIOType", "入库"}, {"BillDate", QDateTime(QDate(2024, 5, 20), QTime(8, 0))}}));
  QVERIFY(b.insert("Equip_IOD", {{"ID", 3}, {"ObjID", 3}, {"ZCIOType", "出库"}, {"BillDate", QDateTime(QDate(2024, 5, 29), QTime(8, 0))}}));
  QVERIFY(b.insert("Equip_WX", {{"ID", 4}, {"ObjID", 3}, {"WXType", "维修"}, {"WXDate", QDateTime(QDate(2024, 5, 12), QTime(9, 0))},
                                {"WXEndDate", QDateTime(QDate(2024, 5, 13), QTime())}}));
  // 10 to 20 May is 11 days with both ends counted. The issue of the 29th has no return, so it
  // runs to the end of the month: 29, 30 and 31 May, 3 more.
  QCOMPARE(figure("ckdays", 3, 5), Decimal(11 + 3));
  // The repair of 12 and 13 May takes 2 days from 22.
  QCOMPARE(figure("whdays", 3, 5), Decimal(20));
  // Both repair days fall into the time the asset was issued, so they count as 2 here, and 14 - 2
  // = 12 remain in the next figure.
  QCOMPARE(stored(month.arg("XCGZDays"), {3, 5}), Decimal(2));
  QCOMPARE(stored(month.arg("XCWHDays"), {3, 5}), Decimal(12));
  // May is the second month of its quarter, so the 14 days are stored under CKDays2.
  QCOMPARE(stored("Select CKDays2 From Equip_TJS Where ObjID = 3 And TJSeason = 2", {}), Decimal(14));
  // Issued before June and never returned: the whole month, capped at 22.
  QCOMPARE(figure("ckdays", 3, 6), Decimal(22));
  // With the third value set, the 22 no longer caps the issued days and all 30 days of June count.
  QCOMPARE(modules::CalcEquipTJByID(b.db(), modules::EquipTJBases{22, 22, true, true}, "CKDays", 3, 2024, 6).value_or(0), Decimal(30));
  // The fourth value switches the intact base from the fixed 22 to the length of the month, 29 for
  // February of a leap year.
  QCOMPARE(modules::EquipTJBases({22, 22, false, true}).IntactBase(2024, 2), 29);
  QCOMPARE(modules::EquipTJBases().IntactBase(2024, 2), 22);
  // Use days derive the utilisation days.
  QVERIFY(b.insert("Equip_SYD", {{"ID", 1}, {"ObjID", 3}, {"SYBeginDate", QDateTime(QDate(2024, 4, 28), QTime())},
                                 {"SYEndDate", QDateTime(QDate(2024, 5, 3), QTime())}}));
  // The use began in April; only 1 to 3 May count for May.
  QCOMPARE(figure("sydays", 3, 5), Decimal(3));
  QCOMPARE(stored(month.arg("LYDays"), {3, 5}), Decimal(17));

  // Running records: hours by DateN, records by DateL; the cumulative hours
  // leave the record being edited out and store nothing.
  QVERIFY(b.insert("Equip_YX", {{"ID", 1}, {"ObjID", 4}, {"Period", 2.5}, {"DateL", QDateTime(QDate(2024, 5, 2), QTime())},
                                {"DateN", QDateTime(QDate(2024, 5, 2), QTime(10, 0))}}));
  QVERIFY(b.insert("Equip_YX", {{"ID", 2}, {"ObjID", 4}, {"Period", 4}, {"DateL", QDateTime(QDate(2024, 1, 2), QTime())},
                                {"DateN", QDateTime(QDate(2024, 1, 2), QTime(10, 0))}}));
  // Only the May record counts; the 4 hours of January belong to another month.
  QCOMPARE(figure("yzhours", 4, 5), Decimal::Parse("2.5").value());
  // The suffix 2 means May as second month of the quarter here, and the second quarter in the year
  // table below.
  QCOMPARE(stored("Select yzhours2 From Equip_TJS Where ObjID = 4 And TJSeason = 2", {}), Decimal::Parse("2.5").value());
  QCOMPARE(stored("Select yzhours2 From Equip_TJY Where ObjID = 4", {}), Decimal::Parse("2.5").value());
  // One running record has its DateL in May, so the count is 1.
  QCOMPARE(figure("xclydays", 4, 5), Decimal(1));
  const int rowsBefore = b.count("Select Count(*) From Equip_TJD");
  // The last argument is the record to leave out. Without record 1 only the 4 hours of January
  // remain.
  QCOMPARE(modules::CalcEquipTJByID(b.db(), bases, "ljyzhours", 4, 2024, 5, 1).value_or(-1), Decimal(4));
  // No record has ID 999, so both count: 4 + 2.5 = 6.5. The sum reaches back before the month
  // asked for, unlike yzhours.
  QCOMPARE(modules::CalcEquipTJByID(b.db(), bases, "LJYZHours", 4, 2024, 5, 999).value_or(-1), Decimal::Parse("6.5").value());
  QCOMPARE(b.count("Select Count(*) From Equip_TJD"), rowsBefore);
  // A name that is no figure counts nothing and writes nothing.
  QCOMPARE(modules::CalcEquipTJByID(b.db(), bases, "ID = 0, WHDays", 4, 2024, 7).value_or(-1), Decimal(0));
  // July had no row before, so an added one would show in the count. The fallback of -1 above
  // tells a returned 0 from a failed calculation.
  QCOMPARE(b.count("Select Count(*) From Equip_TJD"), rowsBefore);
  QCOMPARE(modules::MonthToQuarter(5).value_or(0), 2);
  QCOMPARE(modules::MonthToQuarter(12).value_or(0), 4);
  // A month outside the year has no quarter, and the result is empty.
  QVERIFY(!modules::MonthToQuarter(13));
}

void TestAssetReports::monthBatchAddsMissingRowsOnly() {
  MODULES_DB_OPEN(b);
  for (int id : {1, 2, 3}) QVERIFY(b.insert("EquipMent", {{"ID", id}, {"Code", QStringLiteral("A%1").arg(id)}}));
  // The fourth value makes the intact base the length of the month, 30 for April, while the
  // scheduled days stay at 22.
  const modules::EquipTJBases bases{22, 22, false, true};
  // Asset 2 has its row from a repair.
  QVERIFY(b.insert("Equip_WX", {{"ID", 1}, {"ObjID", 2}, {"WXType", "维修"}, {"WXDate", QDateTime(QDate(2024, 4, 3), QTime())},
                                {"WXEndDate", QDateTime(QDate(2024, 4, 5), QTime())}}));
  // 3 to 5 April is 3 days, and 30 - 3 = 27. The call also stores the row that the batch must then
  // leave alone.
  QCOMPARE(modules::CalcEquipTJByID(b.db(), bases, "whdays", 2, 2024, 4).value_or(0), Decimal(27));
  // Returns the number of rows added: assets 1 and 3, as asset 2 already has April.
  QCOMPARE(modules::CalcEquipTJ(b.db(), bases, 2024, 4), 2);
  QCOMPARE(b.count("Select Count(*) From Equip_TJD Where TJYear = 2024 And TJMonth = 4"), 3);
  QCOMPARE(b.dec("Select WHDays From Equip_TJD Where ObjID = 1 And TJMonth = 4"), Decimal(30));
  // Still the value with the repair taken off, not the plain 30 of the new rows.
  QCOMPARE(b.dec("Select WHDays From Equip_TJD Where ObjID = 2 And TJMonth = 4"), Decimal(27));
  QCOMPARE(b.dec("Select ZDDays From Equip_TJD Where ObjID = 3 And TJMonth = 4"), Decimal(22));
  // The batch also brings the quarter and year rows up to date, with April as month 1 of quarter 2
  // and quarter 2 of the year.
  QCOMPARE(b.dec("Select WHDays1 From Equip_TJS Where ObjID = 3 And TJSeason = 2"), Decimal(30));
  QCOMPARE(b.dec("Select WHDays2 From Equip_TJY Where ObjID = 1"), Decimal(30));
  // Again: nothing to add, nothing changed; month 0 does nothing.
  QCOMPARE(modules::CalcEquipTJ(b.db(), bases, 2024, 4), 0);
  QCOMPARE(modules::CalcEquipTJ(b.db(), bases, 2024, 0), 0);
  // One month row per asset after three batch calls, and one quarter row each.
  QCOMPARE(b.count("Select Count(*) From Equip_TJD"), 3);
  QCOMPARE(b.count("Select Count(*) From Equip_TJS"), 3);
  QCOMPARE(b.dec("Select WHDays From Equip_TJD Where ObjID = 2 And TJMonth = 4"), Decimal(27));
}

void TestAssetReports::periodAnalysisOverwroteContracts_computesForTheList() {
  MODULES_DB_OPEN(b);
  // Contract 1 runs 10 Jan - 10 Dec at 100 a day; contract 2 ended before the period.
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"Code", "HT1"}, {"BeginDate", QDateTime(QDate(2024, 1, 10), QTime())},
                           {"EndDate", QDateTime(QDate(2024, 12, 10), QTime())}, {"Price", 100}, {"CusVal1", 7},
                           {"CusVal2", 8}, {"SumYSFMoney", 55}, {"Amount", 9}}));
  QVERIFY(b.insert("HTB", {{"ID", 2}, {"Code", "HT2"}, {"BeginDate", QDateTime(QDate(2023, 1, 1), QTime())},
                           {"EndDate", QDateTime(QDate(2023, 6, 30), QTime())}, {"Price", 50}}));
  const modules::ContractRun run = modules::AnlyHTSFByPeriod(b.db(), 4172, QDateTime(QDate(2024, 3, 1), QTime()),
                                                             QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)), {});
  QVERIFY2(run.result, qPrintable(run.error));
  // Looked up by code, so the test does not depend on the order of the rows.
  QHash<QString, QList<Decimal>> byCode;
  for (run.result->MoveFirst(); !run.result->Eof(); run.result->MoveNext())
    byCode.insert(run.result->Text("Code"), {run.result->Dec("Amount"), run.result->Dec("CusVal1"), run.result->Dec("CusVal2"),
                                             run.result->Dec("SumYSFMoney")});
  // Days are date differences. 1 to 31 March gives 30, at 100 a day 3000. From the contract's
  // start on 10 January to 31 March it is 21 + 29 + 31 = 81 days, or 8100. The stored 9, 7, 8 and
  // 55 must not show through.
  QCOMPARE(byCode.value("HT1"), (QList<Decimal>{30, 3000, 81, 8100}));
  // Ended in June 2023, so neither days nor money fall into March 2024.
  QCOMPARE(byCode.value("HT2").value(0), Decimal(0));
  QCOMPARE(byCode.value("HT2").value(1), Decimal(0));
  // The stored values stay.
  QCOMPARE(b.dec("Select CusVal1 + CusVal2 + SumYSFMoney + Amount From HTB Where ID = 1"), Decimal(79));
  // A condition of the controls narrows the list.
  const modules::ContractRun one = modules::AnlyHTSFByPeriod(b.db(), 4172, QDateTime(QDate(2024, 3, 1), QTime()),
                                                             QDateTime(QDate(2024, 3, 31), QTime()), {QStringLiteral(" and Code = ?"), {QStringLiteral("HT2")}});
  QVERIFY2(one.result, qPrintable(one.error));
  // The condition comes as SQL text with a placeholder and its value, and only HT2 matches it.
  QCOMPARE(one.result->RecordCount(), 1);
}

void TestAssetReports::monthlyPlanAcrossAYearEnd_perLogin() {
  MODULES_DB_OPEN(b);
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"Code", "HT1"}, {"XMName", "一号楼"}, {"Vender", "甲"}, {"TotalPrice", 1000},
                           {"SumWSFMoney", 600}, {"SumYSFMoney", 100}, {"SumCont", 900},
                           {"BillDate", QDateTime(QDate(2023, 11, 20), QTime())}}));
  // The first two plans lie on either side of the midnight between 10 and 11 November, to pin down
  // where the first part of the month ends. The others put one sum into each of the later months.
  const QList<std::pair<QDateTime, int>> plans{{QDateTime(QDate(2023, 11, 10), QTime(23, 59, 59)), 10},
                                               {QDateTime(QDate(2023, 11, 11), QTime()), 20},
                                               {QDateTime(QDate(2023, 12, 15), QTime()), 100},
                                               {QDateTime(QDate(2024, 1, 15), QTime()), 200},
                                               {QDateTime(QDate(2024, 2, 11), QTime()), 50}};
  int id = 0;
  for (const auto& [due, money] : plans)
    QVERIFY(b.insert("HT_SFJH", {{"ID", ++id}, {"ObjID", 1}, {"YSDate", due}, {"YSMoney", money}}));
  QVERIFY(b.insert("HT_SFB", {{"ID", 1}, {"ObjID", 1}, {"SSDate", QDateTime(QDate(2023, 12, 1), QTime())}, {"SSMoney", 70}}));
  const QDateTime begin(QDate(2023, 11, 1), QTime());
  // The period has to end with the last second of the day to take in all of 29 February. It covers
  // four months across the year end.
  const QDateTime end(QDate(2024, 2, 29), QTime(23, 59, 59));
  // Another login's rows stay.
  const modules::ContractRun other = modules::AnlyHTSFByMonth(b.db(), 4140, {}, begin, end, {}, 8);
  QVERIFY2(other.result, qPrintable(other.error));
  const modules::ContractRun run = modules::AnlyHTSFByMonth(b.db(), 4140, {}, begin, end, {}, 7);
  QVERIFY2(run.result, qPrintable(run.error));
  QCOMPARE(run.result->RecordCount(), 1);
  // One row for login 8 and one for login 7: the second run left the other login's row in place.
  QCOMPARE(b.count("Select Count(*) From HT_SFJHEx"), 2);
  // One caption per month, from November to February. The carriage return inside a caption is part
  // of the expected text.
  QCOMPARE(run.monthCaptions.size(), 4);
  QCOMPARE(run.monthCaptions.last(), QStringLiteral("付款计划\r2024年2月"));
  const auto col = [&](const char* c) { return run.result->Dec(QLatin1String(c)); };
  // November holds both of its plans, 10 + 20.
  QCOMPARE(col("YSFM1"), Decimal(30));
  QCOMPARE(col("YSFM2"), Decimal(100));
  QCOMPARE(col("YSFM3"), Decimal(200));
  QCOMPARE(col("YSFM4"), Decimal(50));
  // All plans in the period: 30 + 100 + 200 + 50 = 380.
  QCOMPARE(col("SumYSFM"), Decimal(380));
  // The contract's unpaid 600 less the planned 380 leaves 220.
  QCOMPARE(col("SumWSFMJ"), Decimal(220));
  // Due at 23:59:59 on the 10th, so still in the first part; the plan due one second later counts
  // in the second.
  QCOMPARE(col("YSFD1"), Decimal(10));
  QCOMPARE(col("YSFD2"), Decimal(20));
  // The payment of 1 December lies in the period.
  QCOMPARE(col("CurSFKMoney"), Decimal(70));
  // The contract is dated 20 November, inside the period, so its total price of 1000 counts.
  QCOMPARE(col("CurQDMoney"), Decimal(1000));
  // SumCont 900 less the 100 already paid.
  QCOMPARE(col("SumJDWSF"), Decimal(800));
  QCOMPARE(run.result->Int("ObjID"), 1);
  // A project grouping without a project says so and touches nothing.
  const modules::ContractRun refused = modules::AnlyHTSFByMonth(b.db(), 4141, {}, begin, end, {}, 7);
  QVERIFY(!refused.result);
  QCOMPARE(refused.error, QStringLiteral("还未选定项目，请先选择项目!"));
  // The row of login 7 from the run before is still there, so the refusal comes before that
  // login's old rows are cleared.
  QCOMPARE(b.count("Select Count(*) From HT_SFJHEx Where LoginID = 7"), 1);
  // Finds the value belonging to a named column and strips the % signs of the like pattern.
  QCOMPARE(modules::ConditionValue({QStringLiteral(" and XMName like ?"), {QStringLiteral("%一号楼%")}}, QStringLiteral("XMName")), QStringLiteral("一号楼"));
  // Per project, with the project's areas.
  QVERIFY(b.insert("HT_XMB", {{"ID", 1}, {"Name", "一号楼"}, {"GCKGJZMJ", 100}, {"GCKGJRMJ", 50}}));
  // Runs without a condition like the refused call, but 4142 groups by project itself and needs
  // none chosen.
  const modules::ContractRun project = modules::AnlyHTSFByMonth(b.db(), 4142, {}, begin, end, {}, 7);
  QVERIFY2(project.result, qPrintable(project.error));
  QCOMPARE(project.result->Text("NameX"), QStringLiteral("一号楼"));
  QCOMPARE(project.result->Dec("DFPrice"), Decimal(10));
  QCOMPARE(project.result->Dec("KSPrice"), Decimal(15));
}

void TestAssetReports::registryBalancesPerKeyOrOverAll_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("kind");
  // The expected Amount3 of each result row, in the order of the registry.
  QTest::addColumn<QList<int>>("balances");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? "pg/" : "sqlite/";
    // Rows in key and date order: A_x +5, A_x -2, B_y +3.
    QTest::newRow(e + "stock per key") << engine << QStringLiteral("库存物资") << QList<int>{5, 3, 3};
    // The balance runs on across keys: 5, then 5 - 2 = 3, then 3 + 3 = 6. The stock kind starts
    // again at B_y and ends with 3.
    QTest::newRow(e + "fixed over all") << engine << QStringLiteral("固定资产") << QList<int>{5, 3, 6};
  }
}

void TestAssetReports::registryBalancesPerKeyOrOverAll() {
  MODULES_DB_OPEN(b);
  QFETCH(QString, kind);
  QFETCH(QList<int>, balances);
  // One record of the registry. Amounts are in pieces, and the sums stored with them are ten times
  // as much.
  struct Move {
    int id;
    const char* name;
    const char* model;
    QDate date;
    int in, out;
    const char* auth;
  };
  // Deliberately out of order: B comes first and has the earliest date, and A's outgoing record
  // precedes its incoming one. Record 4 is not approved and record 5 lies in April, so both must
  // stay out; either would add 9 to a balance.
  const Move moves[] = {{1, "B", "y", QDate(2024, 3, 1), 3, 0, "办理审结"},
                        {2, "A", "x", QDate(2024, 3, 5), 0, 2, "办理审结"},
                        {3, "A", "x", QDate(2024, 3, 2), 5, 0, "办理审结"},
                        {4, "A", "x", QDate(2024, 3, 3), 9, 0, "等待办理"},
                        {5, "A", "x", QDate(2024, 4, 3), 9, 0, "办理审结"}};
  for (const Move& m : moves)
    QVERIFY(b.insert("Equip_ZCIO", {{"ID", m.id}, {"Name", m.name}, {"XHType", m.model}, {"EquipType", kind},
                                    {"BillDate", QDateTime(m.date, QTime(9, 0))}, {"Amount1", m.in}, {"SumP1", m.in * 10},
                                    {"Amount2", m.out}, {"SumP2", m.out * 10}, {"AuthStatus", m.auth},
                                    {"EmpMan", "张三"}, {"Vender", "甲"}, {"BuyDate", QDateTime(QDate(2024, 1, 2), QTime())}}));
  const modules::RegistryRun run = modules::AnlyEquipIO(b.db(), QDateTime(QDate(2024, 3, 1), QTime()),
                                                        QDateTime(QDate(2024, 3, 31), QTime()), kind, {}, {}, 7);
  QVERIFY2(run.result, qPrintable(run.error));
  QList<int> got;
  QStringList keys;
  for (run.result->MoveFirst(); !run.result->Eof(); run.result->MoveNext()) {
    got << int(run.result->Dec("Amount3").toDouble());
    keys << run.result->Text("NameX");
    // The balance in money must follow the balance in pieces, ten for each.
    QCOMPARE(run.result->Dec("SumP3"), Decimal(got.last() * 10));
  }
  // The key joins name and model with an underscore. Rows sort by key before date, otherwise B of
  // 1 March would lead.
  QCOMPARE(keys, (QStringList{"A_x", "A_x", "B_y"}));
  QCOMPARE(got, balances);
  // The remark is made up of purchase date, keeper and vendor, the same in all records, so any row
  // would show it.
  QCOMPARE(b.scalar("Select MemoF From Anly_EquipIO Where ID = (Select Min(ID) From Anly_EquipIO)").toString(),
           QStringLiteral("2024-01-02_张三_甲"));
  // The scope of the user's departments narrows the registry.
  const modules::RegistryRun none = modules::AnlyEquipIO(b.db(), QDateTime(QDate(2024, 3, 1), QTime()),
                                                         QDateTime(QDate(2024, 3, 31), QTime()), kind, {},
                                                         QStringLiteral("GroupID In (5)"), 7);
  // A scope that matches nothing still has to give a result, an empty one, and not an error.
  QVERIFY2(none.result, qPrintable(none.error));
  // The records were stored without a GroupID, so none falls into group 5.
  QCOMPARE(none.result->RecordCount(), 0);
}

// Supplies main for a run without a GUI. The class is declared in a .cpp file, so its moc output
// has to be included after it.
TV_TEST_GUILESS_MAIN(TestAssetReports)
#include "tst_assetreports.moc"
