// The asset voucher, the asset batch commands, the next approval step and the
// daily recalculation on both engines, on a fixed clock.

#include <QtTest>

#include "core/Decimal.h"
#include "modules/AssetStates.h"
#include "modules/CostBenefit.h"
#include "modules/AssetVoucher.h"
#include "modules/DailyRecalc.h"
#include "modules/EquipBatch.h"
#include "modules/FlowStep.h"
#include "modules/PlanStates.h"
#include "modules/ServiceDue.h"
#include "modules/helpers/ModulesDb.h"
#include "records/helpers/RecordsDb.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace {

// Three in / out records of one department, 上级调拨 / 供应部队, 1, 2, 3 at 10, 10, 20.
bool FillMovements(recordstest::RecordsDb& b, const QString& lyType3) {
  // Amount times price gives 10, 20 and 60, so the three records total 6 pieces and a value of 90.
  // The first two are fixed as 供应部队 and the third takes lyType3. Passing 供应部队 therefore makes one
  // group worth 90, and passing 地方 makes two, worth 30 and 60.
  const QList<std::tuple<int, int, int, QString>> rows{
      {1, 1, 10, QStringLiteral("供应部队")}, {2, 2, 10, QStringLiteral("供应部队")}, {3, 3, 20, lyType3}};
  // Stops at the first refused insert and leaves the rows before it in the table. Callers must
  // check the result, or later totals would be compared against a partial set.
  for (const auto& [id, amount, price, ly] : rows)
    if (!b.insert("Equip_ZCIO", {{"ID", id}, {"ObjID", 1}, {"AmountEx", amount}, {"Price", price},
                                 {"EquipAddType", "上级调拨"}, {"LYType", ly}, {"DepartMent", "器材科"},
                                 {"UseDepartMent", "一中队"}, {"AccountType", "后勤"}, {"LBSubject", "装备"}}))
      return false;
  return true;
}

}  // namespace

// Each test slot has a _data twin, which Qt Test finds by its name and which supplies the engine
// rows, so every body runs once per row. The tests share one database per engine through fixture
// and rely on it being emptied between them. A new test that writes to a further table must add
// that table to the list in fixture, or its rows carry over to the next test.
class TestAssetRoutines : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs once after the last test. The databases live as long as the whole class and not a single
  // test, so they are released here, ahead of the test object itself.
  void cleanupTestCase() {
    dbs_[0].reset();
    dbs_[1].reset();
  }
  void voucherSumsEveryGroupUnderItsOwnId_data() { testsupport::AddEngineRows(); }
  void voucherSumsEveryGroupUnderItsOwnId();
  void emptyVoucherSummary_writesNothing_data() { testsupport::AddEngineRows(); }
  void emptyVoucherSummary_writesNothing();
  void scrapsExpiredAssetsOnlyInAStatedUse_data() { testsupport::AddEngineRows(); }
  void scrapsExpiredAssetsOnlyInAStatedUse();
  void rentSkipsLendingsWithoutDate_data() { testsupport::AddEngineRows(); }
  void rentSkipsLendingsWithoutDate();
  void secondSplitDuplicatedRows_isRefused_data() { testsupport::AddEngineRows(); }
  void secondSplitDuplicatedRows_isRefused();
  void nextFlowStep_data() { testsupport::AddEngineRows(); }
  void nextFlowStep();
  void finishedRepairRevivedScrapped_staysScrapped_data() { testsupport::AddEngineRows(); }
  void finishedRepairRevivedScrapped_staysScrapped();
  void planStatesSinglyAndInBulk_data() { testsupport::AddEngineRows(); }
  void planStatesSinglyAndInBulk();
  void dueListRewroteServiceDates_readsOnly_data() { testsupport::AddEngineRows(); }
  void dueListRewroteServiceDates_readsOnly();
  void costBenefitBoundsDroppedBeginRows_bothEndsCount_data() { testsupport::AddEngineRows(); }
  void costBenefitBoundsDroppedBeginRows_bothEndsCount();
  void dailyRecalcFollowsTheCommit_data() { testsupport::AddEngineRows(); }
  void dailyRecalcFollowsTheCommit();

 private:
  // Hands out the database of one engine, opened on first use and emptied on each call, so a test
  // may insert rows under fixed IDs such as 1, 2, 3 without clashing with those of the test before
  // it.
  recordstest::RecordsDb& fixture(int engine) {
    // Has to be read before OpenOnce receives the pointer; afterwards a first use could no longer
    // be told from a later one.
    const bool first = !dbs_[engine];
    recordstest::RecordsDb& b = modulestest::OpenOnce(dbs_[engine], engine);
    // A database that did not open is returned as it is, before any statement is sent to it. The
    // caller has to look at IsOpen itself.
    if (!b.db().IsOpen()) return b;
    if (first) {
      // DBTblList is not among the tables cleared below, so this row is added once per database.
      // The voucher test passes 5102 and expects this row's caption as the voucher's OrderCaption.
      b.sysExec(QStringLiteral("Insert Into DBTblList (ID, GridType, tblName, Caption) Values (5102, 5102, 'Equip_ZCIO', '资产入库')"));
    }
    // A failing QVERIFY leaves its test at once and skips the DropRefusals at the end of that
    // test. Lifting the refusals here keeps one failure from blocking the writes of the tests that
    // follow.
    modulestest::DropRefusals(b, {QStringLiteral("RS_Employee"), QStringLiteral("EquipMent")});
    for (const char* table : {"EquipMent", "Equip_ZCIO", "Equip_FS", "Equip_MX", "Equip_LSM", "Equip_IO", "OA_FlowDetail",
                              "EQUIP_DBAUTH", "RS_Employee", "HT_ZWB", "HTB", "HT_ZLZW",
                              "Equip_WX", "Equip_YX", "Equip_JYJH", "Equip_ZJDetail", "Equip_WXJH", "Equip_JYJLD", "Crm_SaleSvc", "Equip_Days", "Equip_FY"})
      b.db().ClearTable(table);
    // Only the two stored recalculation dates go; other parameters stay. The daily recalculation
    // test needs them absent, since its first call is expected to store a date and compute
    // nothing.
    b.exec(QStringLiteral("Delete From Pub_ParmSet Where Code In ('RSAutoCalcAge', 'HT_ZWBCalc')"));
    return b;
  }
  // Indexed by the engine number of the data row. A slot stays empty until the first test on that
  // engine asks for it.
  std::unique_ptr<recordstest::RecordsDb> dbs_[2];
};

// Builds vouchers over one group of records, over a record that already has a voucher, and over
// two groups, and checks the header totals against amount times price.
void TestAssetRoutines::voucherSumsEveryGroupUnderItsOwnId() {
  MODULES_DB_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
  QVERIFY2(FillMovements(b, QStringLiteral("供应部队")), qPrintable(b.error()));
  const QString code = modules::BuildEquipVoucher(b.db(), b.sys(), 5102, "v_Equip_ZCIO", "Equip_ZCIO", {1, 2, 3}, "Admin");
  QVERIFY(!code.isEmpty());
  // The code is also the voucher's ID: the row is looked up by the code read as a number, and its
  // CWCode must be the same text.
  QCOMPARE(b.scalar("Select CWCode From Equip_LSM Where ID = ?", {code.toLongLong()}).toString(), code);
  QCOMPARE(b.dec("Select TotalAmount From Equip_LSM"), Decimal(6));
  // 1 x 10 + 2 x 10 + 3 x 20 = 90. The unit prices alone would add up to 40, so this shows that
  // amounts are multiplied in.
  QCOMPARE(b.dec("Select TotalPrice From Equip_LSM"), Decimal(90));
  // All three records are 上级调拨 and 供应部队, so the whole 90 falls into TotalPrice1 and, below it,
  // into TotalPrice11. The four columns of the other kinds must add up to 0.
  QCOMPARE(b.dec("Select TotalPrice1 From Equip_LSM"), Decimal(90));
  QCOMPARE(b.dec("Select TotalPrice11 From Equip_LSM"), Decimal(90));
  QCOMPARE(b.dec("Select TotalPrice2 + TotalPrice12 + TotalPrice21 + TotalPrice22 From Equip_LSM"), Decimal(0));
  // The caption comes from the DBTblList row that fixture inserted for 5102, not from a name
  // passed in the call.
  QCOMPARE(b.scalar("Select OrderCaption From Equip_LSM").toString(), QStringLiteral("资产入库"));
  QCOMPARE(b.scalar("Select ObjIDList From Equip_LSM").toString(), QStringLiteral("1,2,3"));
  // Building a voucher also writes its code back into every source record, which ties the three
  // movements to it.
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWCode = ?", {code}), 3);
  // A second desk gets a code of its own.
  const QString second = modules::BuildEquipVoucher(b.db(), b.sys(), 5102, "v_Equip_ZCIO", "Equip_ZCIO", {1}, "Admin");
  QVERIFY(!second.isEmpty());
  // Record 1 already carries the first code. It is still accepted, and the new voucher gets a
  // different code instead of reusing or overwriting the first one.
  QVERIFY(second != code);
  QCOMPARE(b.count("Select Count(*) From Equip_LSM"), 2);

  // Records that differ in supply kind: totals over both groups, each
  // group's value placed by its own kind.
  b.db().ClearTable("Equip_ZCIO");
  // The IDs 1 to 3 are used again, which is why Equip_ZCIO was cleared just before. Equip_LSM was
  // not, so it still holds two vouchers and the queries below must select by code.
  QVERIFY(FillMovements(b, QStringLiteral("地方")));
  const QString mixed = modules::BuildEquipVoucher(b.db(), b.sys(), 5102, "v_Equip_ZCIO", "Equip_ZCIO", {1, 2, 3}, "Admin");
  QVERIFY(!mixed.isEmpty());
  // Both groups end up in one header: 3 pieces from the first two records and 3 from the third. A
  // header filled from a single group would show 3 here.
  QCOMPARE(b.dec("Select TotalAmount From Equip_LSM Where CWCode = ?", {mixed}), Decimal(6));
  QCOMPARE(b.dec("Select TotalPrice From Equip_LSM Where CWCode = ?", {mixed}), Decimal(90));
  // The two groups share 上级调拨, so TotalPrice1 takes both: 30 + 60 = 90. The split happens one
  // level lower, with 30 for 供应部队 in TotalPrice11 and 60 for 地方 in TotalPrice12.
  QCOMPARE(b.dec("Select TotalPrice1 From Equip_LSM Where CWCode = ?", {mixed}), Decimal(90));
  QCOMPARE(b.dec("Select TotalPrice11 From Equip_LSM Where CWCode = ?", {mixed}), Decimal(30));
  QCOMPARE(b.dec("Select TotalPrice12 From Equip_LSM Where CWCode = ?", {mixed}), Decimal(60));
}

// A request that selects nothing, or that names a table vouchers are not built for, must return an
// empty code and leave both the header table and the movements untouched.
void TestAssetRoutines::emptyVoucherSummary_writesNothing() {
  MODULES_DB_OPEN(b);
  QVERIFY(FillMovements(b, QStringLiteral("供应部队")));
  // No record has ID 77, so there is nothing to sum. The empty string is the only sign the caller
  // gets.
  QCOMPARE(modules::BuildEquipVoucher(b.db(), b.sys(), 5102, "v_Equip_ZCIO", "Equip_ZCIO", {77}, "Admin"), QString());
  // Record 1 exists and the view is the usual one; the table name alone makes this call fail.
  QCOMPARE(modules::BuildEquipVoucher(b.db(), b.sys(), 5102, "v_Equip_ZCIO", "Pub_CJB", {1}, "Admin"), QString());
  QCOMPARE(b.count("Select Count(*) From Equip_LSM"), 0);
  // The records were inserted without a code, so a value here would mean they were stamped
  // although no voucher exists.
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWCode Is Not Null"), 0);
}

// The scrapping took assets nobody gave a state and assets without a
// service life; it takes ended lives of assets in a stated use, the day
// after the last day of their life.
void TestAssetRoutines::scrapsExpiredAssetsOnlyInAStatedUse() {
  MODULES_DB_OPEN(b);
  // The latest hours of the last day of asset 1's life: three years from 1 January 2020 end with
  // 31 December 2022. Asset 1 must survive this run and fall to the next one, nine hours later.
  testsupport::FakeClock clock(QDateTime(QDate(2022, 12, 31), QTime(23, 0)));
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "A1"}, {"Name", "泵"}, {"BeginDate", QDateTime(QDate(2020, 1, 1), QTime())},
                                 {"UseYears", 3}, {"UseState", "闲置"}}));
  // The one asset the first run may take: its life ended with 2012 and its state is 完好.
  QVERIFY(b.insert("EquipMent", {{"ID", 2}, {"Code", "A2"}, {"Name", "车"}, {"BeginDate", QDateTime(QDate(2010, 1, 1), QTime())},
                                 {"UseYears", 3}, {"UseState", "完好"}}));
  // Expired but already scrapped, so it must not be counted or listed again.
  QVERIFY(b.insert("EquipMent", {{"ID", 3}, {"Code", "A3"}, {"Name", "旧"}, {"BeginDate", QDateTime(QDate(2010, 1, 1), QTime())},
                                 {"UseYears", 3}, {"UseState", "已报废"}}));
  // Expired but without a UseState. A null state is not a stated use, so the asset stays as it is
  // through every run below.
  QVERIFY(b.insert("EquipMent", {{"ID", 4}, {"Code", "A4"}, {"Name", "无状态"}, {"BeginDate", QDateTime(QDate(2010, 1, 1), QTime())},
                                 {"UseYears", 3}}));
  // Has a state but no UseYears. A missing service life means no end date, not a life of zero
  // years.
  QVERIFY(b.insert("EquipMent", {{"ID", 5}, {"Code", "A5"}, {"Name", "无年限"}, {"BeginDate", QDateTime(QDate(2010, 1, 1), QTime())},
                                 {"UseState", "完好"}}));
  auto run = modules::EquipAutoBF(b.db());
  QVERIFY(run.ok);
  QCOMPARE(run.count, 1);
  // The message gives the count and then one line per scrapped asset, as [Code]Name. Asset 3 would
  // show up here if scrapped assets were taken twice.
  QCOMPARE(run.message, QStringLiteral("自动报废成功，共报废 1个资产！\n[A2]车\n"));
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 1").toString(), QStringLiteral("闲置"));
  // 1 January 2023 is the first day after asset 1's life. Only that asset is new, since asset 2
  // was scrapped by the first run, so the count is 1 again.
  clock.set(QDateTime(QDate(2023, 1, 1), QTime(8, 0)));
  run = modules::EquipAutoBF(b.db());
  QCOMPARE(run.count, 1);
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 1").toString(), QStringLiteral("已报废"));
  // With both expired assets scrapped, another run finds nothing and answers with its own message
  // instead of a count of 0.
  QCOMPARE(modules::EquipAutoBF(b.db()).message, QStringLiteral("无有效的报废资产信息！"));
  QVERIFY(b.scalar("Select UseState From EquipMent Where ID = 4").toString().isEmpty());
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 5").toString(), QStringLiteral("完好"));
}

// Rent is charged per started calendar day on open lendings. Lendings without a start date and
// returned ones are passed over.
void TestAssetRoutines::rentSkipsLendingsWithoutDate() {
  MODULES_DB_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "A1"}, {"DayRent", 5}}));
  // Lent out but without a JCDate, so no number of days can be worked out. Its SumRent must stay
  // null and not become 0.
  QVERIFY(b.insert("Equip_IO", {{"ID", 1}, {"ObjID", 1}, {"ZCIOType", "借出"}}));
  // Lent at 18:00 on 2 March and looked at on 5 March at 09:00. That is under three full days, but
  // the dates are 3 days apart, so the rent is 3 x 5 = 15.
  QVERIFY(b.insert("Equip_IO", {{"ID", 2}, {"ObjID", 1}, {"ZCIOType", "借出"}, {"JCDate", QDateTime(QDate(2024, 3, 2), QTime(18, 0))}}));
  // Has a date but is 归还, so it adds nothing to the count of 1 expected below.
  QVERIFY(b.insert("Equip_IO", {{"ID", 3}, {"ObjID", 1}, {"ZCIOType", "归还"}, {"JCDate", QDateTime(QDate(2024, 3, 1), QTime())}}));
  auto run = modules::EquipAutoCalcRent(b.db());
  QVERIFY(run.ok);
  QCOMPARE(run.count, 1);
  QCOMPARE(run.message, QStringLiteral("自动计算日租金成功，共有 1个资产！\n"));
  QCOMPARE(b.dec("Select SumRent From Equip_IO Where ID = 2"), Decimal(15));
  QVERIFY(b.scalar("Select SumRent From Equip_IO Where ID = 1").isNull());
  // One day more gives 4 x 5 = 20. The rent is worked out anew from the start date and replaces
  // the old sum; adding to the stored 15 would give 35.
  clock.advanceDays(1);
  modules::EquipAutoCalcRent(b.db());
  QCOMPARE(b.dec("Select SumRent From Equip_IO Where ID = 2"), Decimal(20));
}

// Splitting an asset of amount 3 writes three detail rows of one piece each. A second run on the
// same asset must be refused, as must approved assets, empty codes and a missing selection.
void TestAssetRoutines::secondSplitDuplicatedRows_isRefused() {
  MODULES_DB_OPEN(b);
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "A100"}, {"Amount", 3}, {"AuthStatus", "未提交/未通过"},
                                 {"Address", "二楼"}, {"CKName", "总库"}}));
  // Has a code and an amount, so its approval state 办理审结 is the only reason for the refusal below.
  QVERIFY(b.insert("EquipMent", {{"ID", 2}, {"Code", "B1"}, {"Amount", 2}, {"AuthStatus", "办理审结"}}));
  // Is in the state that allows splitting, so the check of the empty code is the one that stops
  // it.
  QVERIFY(b.insert("EquipMent", {{"ID", 3}, {"Code", ""}, {"Amount", 2}, {"AuthStatus", "未提交/未通过"}}));
  auto run = modules::EquipAutoBuildFS(b.db(), b.sys(), 1, 5120);
  QVERIFY(run.ok);
  QCOMPARE(run.message, QStringLiteral("自动生成，共有 3个资产！\n"));
  // Sorted by ID, so that the loop can compare each ID with the one before and collect the bar
  // codes in the order they were numbered.
  const core::RecordsetPtr rs =
      b.db().OpenRecordset(QStringLiteral("Select ID, BarCode, Amount, LYType, DBState, Address From Equip_MX Order By ID"));
  QStringList codes;
  qint64 last = 0;
  // The null test keeps a failed query from crashing the loop. codes then stays empty and the
  // comparison after the loop reports the failure.
  for (; rs && !rs->Eof(); rs->MoveNext()) {
    codes << rs->Text("BarCode");
    // The three rows must take consecutive IDs. last is 0 until the first row is read, which has
    // no predecessor to compare with.
    if (last) QCOMPARE(rs->Int("ID"), last + 1);
    last = rs->Int("ID");
    QCOMPARE(rs->Dec("Amount"), Decimal(1));
    QCOMPARE(rs->Text("LYType"), QStringLiteral("入库"));
    QCOMPARE(rs->Text("DBState"), QStringLiteral("调拨中"));
    // Copied from the asset, while 入库 and 调拨中 are set by the split itself; the asset row holds
    // neither.
    QCOMPARE(rs->Text("Address"), QStringLiteral("二楼"));
  }
  // The bar code is the asset's code followed by a three-digit counter from 001, so A100 gives
  // A100001 to A100003.
  QCOMPARE(codes, (QStringList{"A100001", "A100002", "A100003"}));
  const QString refused = QStringLiteral("只有未提交未审核状态才能做生成操作,切勿重复生成资产明细！");
  // Nothing in the test changed asset 1 between the two calls, so the refusal follows from what
  // the first run left behind. Without it there would be six detail rows, two for each bar code.
  QCOMPARE(modules::EquipAutoBuildFS(b.db(), b.sys(), 1, 5120).message, refused);
  QCOMPARE(b.count("Select Count(*) From Equip_MX"), 3);
  QCOMPARE(modules::EquipAutoBuildFS(b.db(), b.sys(), 2, 5120).message, refused);
  QCOMPARE(modules::EquipAutoBuildFS(b.db(), b.sys(), 3, 5120).message, QStringLiteral("资产编码不能为空！"));
  // An ID of 0 stands for no selection and gets its own message, apart from the one for a wrong
  // approval state.
  QCOMPARE(modules::EquipAutoBuildFS(b.db(), b.sys(), 0, 5120).message, QStringLiteral("请选定资产！"));
  QCOMPARE(b.count("Select Count(*) From Equip_MX"), 3);
}

// The next step is the one after the highest step that passed. The function returns its name and
// puts its number into step.
void TestAssetRoutines::nextFlowStep() {
  MODULES_DB_OPEN(b);
  for (const auto& [no, name] : QList<std::pair<int, QString>>{{1, "科长"}, {2, "处长"}, {3, "局长"}})
    QVERIFY(b.insert("OA_FlowDetail", {{"ID", no}, {"ObjID", 6085}, {"OrderNo", no}, {"Name", name}}));
  int step = 0;
  // No approval row exists for object 7 yet, so the flow starts with its first step.
  QCOMPARE(modules::GetNextFlowStep(b.db(), 6085, 7, "EQUIP_DBAUTH", step), QStringLiteral("科长"));
  QCOMPARE(step, 1);
  QVERIFY(b.insert("EQUIP_DBAUTH", {{"ID", 1}, {"ObjID", 7}, {"FlowCurNo", 1}, {"AuthResult", "通过"}}));
  QVERIFY(b.insert("EQUIP_DBAUTH", {{"ID", 2}, {"ObjID", 7}, {"FlowCurNo", 2}, {"AuthResult", "通过"}}));
  // Steps 1 and 2 have passed, which leaves step 3.
  QCOMPARE(modules::GetNextFlowStep(b.db(), 6085, 7, "EQUIP_DBAUTH", step), QStringLiteral("局长"));
  QCOMPARE(step, 3);
  // A step that was not agreed to does not count as passed. The highest passed step falls back to
  // 1, so step 2 is due again.
  QVERIFY(b.exec("Update EQUIP_DBAUTH Set AuthResult = '不同意' Where ID = 2"));
  QCOMPARE(modules::GetNextFlowStep(b.db(), 6085, 7, "EQUIP_DBAUTH", step), QStringLiteral("处长"));
  QCOMPARE(step, 2);
  // Step 2 still reads 不同意, yet the passed step 3 decides: the next number is 4. The flow has no
  // step 4, so the name is empty, which is how a finished flow is told from a waiting one.
  QVERIFY(b.insert("EQUIP_DBAUTH", {{"ID", 3}, {"ObjID", 7}, {"FlowCurNo", 3}, {"AuthResult", "通过"}}));
  QCOMPARE(modules::GetNextFlowStep(b.db(), 6085, 7, "EQUIP_DBAUTH", step), QString());
  QCOMPARE(step, 4);
  QCOMPARE(modules::GetNextFlowStep(b.db(), 6085, 7, "EQUIP_DBAUTH Where 1=1 --", step), QString());
}

// Checks how repair and inspection change an asset's state, then the maintenance marks on running
// records, and at the end the inspection date and the sum of CurMonthZJVal kept on the asset
// itself.
void TestAssetRoutines::finishedRepairRevivedScrapped_staysScrapped() {
  MODULES_DB_OPEN(b);
  for (const auto& [id, state] : QList<std::pair<int, QString>>{{1, "完好"}, {2, "已报废"}, {3, "借出"}})
    QVERIFY(b.insert("EquipMent", {{"ID", id}, {"Code", QStringLiteral("A%1").arg(id)}, {"UseState", state}}));
  QVERIFY(modules::UpdateEquipMentState(b.db(), "在修", 1));
  // Asset 3 is lent out. The call succeeds but must leave 借出 in place, so true does not mean that
  // the state has changed.
  QVERIFY(modules::UpdateEquipMentState(b.db(), "在检", 3));
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 1").toString(), modules::kUnderRepair);
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 3").toString(), QStringLiteral("借出"));
  // 完成 is sent to all three assets. The one under repair and the lent one become 完好, while the
  // scrapped one keeps 已报废 although its call succeeds too.
  for (int id : {1, 2, 3}) QVERIFY(modules::UpdateEquipMentState(b.db(), "完成", id));
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 1").toString(), QStringLiteral("完好"));
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 2").toString(), QStringLiteral("已报废"));
  QCOMPARE(b.scalar("Select UseState From EquipMent Where ID = 3").toString(), QStringLiteral("完好"));

  // Maintenance marks of the running records of the repair's day.
  QVERIFY(b.insert("Equip_YX", {{"ID", 1}, {"ObjID", 1}, {"DateL", QDateTime(QDate(2024, 3, 5), QTime(0, 0))}}));
  // The last second of the day, which together with the midnight row before it covers both ends. A
  // comparison with the bare date would miss this record.
  QVERIFY(b.insert("Equip_YX", {{"ID", 2}, {"ObjID", 1}, {"DateL", QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59))}}));
  // Midnight of the next day, so outside the repair's day, but already marked with WX001. The call
  // must take that mark away, because the bill now belongs to 5 March only.
  QVERIFY(b.insert("Equip_YX", {{"ID", 3}, {"ObjID", 1}, {"DateL", QDateTime(QDate(2024, 3, 6), QTime(0, 0))}, {"BY1", "WX001"}}));
  QString level = QStringLiteral("一保");
  QVERIFY(modules::UpdateEquipBYState(b.db(), 0, 1, "WX001", level, QDate(2024, 3, 5)));
  // The two are records 1 and 2. Three would mean that the old mark of record 3 had survived.
  QCOMPARE(b.count("Select Count(*) From Equip_YX Where BY1 = 'WX001'"), 2);
  QCOMPARE(b.scalar("Select BY1 From Equip_YX Where ID = 3").toString(), QString());
  // The same bill with another level: its marks must move from BY1 to BY2. If only the new column
  // were written, the bill would count as both levels.
  level = QStringLiteral("二保");
  QVERIFY(modules::UpdateEquipBYState(b.db(), 0, 1, "WX001", level, QDate(2024, 3, 5)));
  QCOMPARE(b.count("Select Count(*) From Equip_YX Where BY1 = 'WX001'"), 0);
  QCOMPARE(b.count("Select Count(*) From Equip_YX Where BY2 = 'WX001'"), 2);
  // Mode 1 finds the day's repair; a day without one changes nothing.
  QVERIFY(b.insert("Equip_WX", {{"ID", 1}, {"ObjID", 1}, {"BillCode", "WX002"}, {"BYType", "一保"},
                                {"WXDate", QDateTime(QDate(2024, 3, 5), QTime(10, 0))}}));
  QString found;
  // No repair on 7 March. The call still succeeds, and the empty found tells the caller that there
  // was nothing to mark.
  QVERIFY(modules::UpdateEquipBYState(b.db(), 1, 1, QString(), found, QDate(2024, 3, 7)));
  QCOMPARE(found, QString());
  // Here bill code and level are read from the repair and not passed in: 一保 comes back through
  // found, and WX002 is written to BY1 of the day's two records. The repair's time of 10:00 plays
  // no part in finding it.
  QVERIFY(modules::UpdateEquipBYState(b.db(), 1, 1, QString(), found, QDate(2024, 3, 5)));
  QCOMPARE(found, QStringLiteral("一保"));
  QCOMPARE(b.count("Select Count(*) From Equip_YX Where BY1 = 'WX002'"), 2);

  QVERIFY(b.insert("Equip_JYJH", {{"ID", 9}, {"ObjID", 1}, {"Period", 6}, {"PeriodUnit", "月"},
                                  {"DateL", QDateTime(QDate(2024, 1, 10), QTime())}, {"DateN", QDateTime(QDate(2024, 7, 10), QTime())}}));
  // Copies the cycle and the next date of plan 9 to asset 1. Period and unit are joined into one
  // text, so 6 and 月 are stored as 6月.
  QVERIFY(modules::UpdateEquipMentJYDate(b.db(), 1, 9));
  QCOMPARE(b.scalar("Select JYPeriod From EquipMent Where ID = 1").toString(), QStringLiteral("6月"));
  QCOMPARE(b.scalar("Select JYDateN From EquipMent Where ID = 1").toDateTime().date(), QDate(2024, 7, 10));
  // Without detail rows the sum reads 0.
  QVERIFY(modules::UpdateEquipSumZJF(b.db(), 1));
  QCOMPARE(b.dec("Select SumZJVal From EquipMent Where ID = 1"), Decimal(0));
  QVERIFY(b.insert("Equip_ZJDetail", {{"ID", 1}, {"ObjID", 1}, {"CurMonthZJVal", testsupport::V("12.5")}}));
  QVERIFY(b.insert("Equip_ZJDetail", {{"ID", 2}, {"ObjID", 1}, {"CurMonthZJVal", 10}}));
  // The sum is stored on the asset and is not a live total, so it is calculated again after the
  // two inserts: 12.5 + 10 = 22.5.
  QVERIFY(modules::UpdateEquipSumZJF(b.db(), 1));
  QCOMPARE(b.dec("Select SumZJVal From EquipMent Where ID = 1"), testsupport::D("22.5"));
}

// The state of a plan is worked out in bulk, one plan at a time, and by PlanDateState alone. All
// three must agree on the same table of due dates.
void TestAssetRoutines::planStatesSinglyAndInBulk() {
  MODULES_DB_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 5), QTime(15, 0)));
  const QDate today(2024, 3, 5);
  // Pairs of days until due and expected state. Today gives 3, tomorrow 4, 2 to 30 days 5, from 31
  // days on 6, and a date in the past 2. The pairs at 30 and 31 pin down that the thirtieth day
  // still belongs to the nearer group.
  const QList<std::pair<int, int>> dueIn{{0, 3}, {1, 4}, {2, 5}, {30, 5}, {31, 6}, {-1, 2}};
  int id = 0;
  // The IDs run from 1 in list order, so plan i + 1 belongs to dueIn[i] in the loops below. The
  // plans fall due at 08:00 while the clock shows 15:00: the one due today is hours past and still
  // gets 3, since only the dates count.
  for (const auto& [days, state] : dueIn)
    QVERIFY(b.insert("Equip_WXJH", {{"ID", ++id}, {"ObjID", 1}, {"JHType", 0}, {"JHState", 1},
                                    {"DateN", QDateTime(today.addDays(days), QTime(8, 0))}}));
  // State 0 takes a plan out of the calculation. Due today, it would change to 3 if it were
  // treated like the others.
  QVERIFY(b.insert("Equip_WXJH", {{"ID", 50}, {"ObjID", 1}, {"JHType", 0}, {"JHState", 0},
                                  {"DateN", QDateTime(today, QTime())}}));
  QVERIFY(modules::UpdateJHStateAll(b.db(), "Equip_WXJH"));
  for (int i = 0; i < dueIn.size(); ++i)
    QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID = ?", {i + 1}).toInt(), dueIn[i].second);
  QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID = 50").toInt(), 0);
  // Puts the calculated plans back to 1, so that the single updates have something to change and
  // cannot pass on the results of the bulk run.
  QVERIFY(b.exec("Update Equip_WXJH Set JHState = 1 Where ID <> 50"));
  for (int i = 0; i < dueIn.size(); ++i) {
    // The table name is given in lower case on purpose; it must be recognised in either case.
    QVERIFY(modules::UndateJHState(b.db(), "equip_wxjh", i + 1));
    QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID = ?", {i + 1}).toInt(), dueIn[i].second);
    QCOMPARE(modules::PlanDateState(today.addDays(dueIn[i].first), today), dueIn[i].second);
  }
  QVERIFY(modules::UndateJHState(b.db(), "Equip_WXJH", 50));
  QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID = 50").toInt(), 0);

  // Executed on 31 January with a period of 3 months: due on 30 April.
  QVERIFY(b.insert("Equip_WXJH", {{"ID", 60}, {"ObjID", 1}, {"JHType", 0}, {"JHState", 2}, {"Period", 3}, {"PeriodUnit", "月"}}));
  // 31 January plus 3 months would be 31 April, a day that does not exist, so the date is cut to
  // the month's last day. The execution date itself is stored as DateL.
  QVERIFY(modules::UpdatJHAllByID(b.db(), "Equip_WXJH", QDateTime(QDate(2024, 1, 31), QTime()), 60));
  QCOMPARE(b.scalar("Select DateN From Equip_WXJH Where ID = 60").toDateTime().date(), QDate(2024, 4, 30));
  QCOMPARE(b.scalar("Select DateL From Equip_WXJH Where ID = 60").toDateTime().date(), QDate(2024, 1, 31));
  // The state is recalculated from the new date in the same call: 30 April is 56 days after 5
  // March, so beyond 30 days, and the former 2 becomes 6.
  QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID = 60").toInt(), 6);
  // A plan in state 0 cannot be executed. The call succeeds but writes no dates.
  QVERIFY(modules::UpdatJHAllByID(b.db(), "Equip_WXJH", QDateTime(QDate(2024, 3, 1), QTime()), 50));
  QVERIFY(b.scalar("Select DateL From Equip_WXJH Where ID = 50").isNull());

  // A running-time plan of 500 hours: 480 hours since the last repair are
  // valid, 520 exceed it; hours before the repair do not count.
  QVERIFY(b.insert("Equip_WXJH", {{"ID", 70}, {"ObjID", 2}, {"JHType", 1}, {"JHState", 1}, {"Period", 500}}));
  // The repair of 1 February is where counting starts for object 2.
  QVERIFY(b.insert("Equip_WX", {{"ID", 1}, {"ObjID", 2}, {"WXDate", QDateTime(QDate(2024, 2, 1), QTime(9, 0))}}));
  // Run before the repair. If these 900 hours counted, the total would be 1380 and the plan would
  // be exceeded already.
  QVERIFY(b.insert("Equip_YX", {{"ID", 1}, {"ObjID", 2}, {"Period", 900}, {"DateN", QDateTime(QDate(2024, 1, 20), QTime())}}));
  QVERIFY(b.insert("Equip_YX", {{"ID", 2}, {"ObjID", 2}, {"Period", 480}, {"DateN", QDateTime(QDate(2024, 2, 20), QTime())}}));
  QVERIFY(modules::UndateJHState(b.db(), "Equip_WXJH", 70));
  QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID = 70").toInt(), 1);
  // 480 + 40 = 520 hours, which is over the period of 500, so the state goes from 1 to 7.
  QVERIFY(b.insert("Equip_YX", {{"ID", 3}, {"ObjID", 2}, {"Period", 40}, {"DateN", QDateTime(QDate(2024, 2, 21), QTime())}}));
  QVERIFY(modules::UndateJHState(b.db(), "Equip_WXJH", 70));
  QCOMPARE(b.scalar("Select JHState From Equip_WXJH Where ID = 70").toInt(), 7);
  // A table that holds no plans is refused with false, unlike a plan in state 0, for which the
  // call returns true.
  QVERIFY(!modules::UndateJHState(b.db(), "Pub_CJB", 70));
}

// The list shows services due within 30 days of 10 January 2024, which is up to 9 February. Its
// due dates are worked out for the result only and must not reach the table.
void TestAssetRoutines::dueListRewroteServiceDates_readsOnly() {
  MODULES_DB_OPEN(b);
  const auto day = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime()); };
  // Last service on 1 August plus 6 months is 1 February, inside the window.
  QVERIFY(b.insert("Crm_SaleSvc", {{"ID", 1}, {"Code", "S1"}, {"AZDate", day(2023, 1, 1)}, {"BYDate1", day(2023, 8, 1)}, {"BYPeriod1", 6}}));
  // The same dates with 7 months give 1 March, which is past the window.
  QVERIFY(b.insert("Crm_SaleSvc", {{"ID", 2}, {"Code", "S2"}, {"AZDate", day(2023, 1, 1)}, {"BYDate1", day(2023, 8, 1)}, {"BYPeriod1", 7}}));
  // Never serviced, so the period runs from the installation date: 15 July plus 6 months is 15
  // January.
  QVERIFY(b.insert("Crm_SaleSvc", {{"ID", 3}, {"Code", "S3"}, {"AZDate", day(2023, 7, 15)}, {"BYPeriod1", 6}}));
  // The service date lies before the installation, so the later of the two counts and again gives
  // 15 January. From the service date it would have been 1 July 2023.
  QVERIFY(b.insert("Crm_SaleSvc", {{"ID", 4}, {"Code", "S4"}, {"AZDate", day(2023, 7, 15)}, {"BYDate1", day(2023, 1, 1)}, {"BYPeriod1", 6}}));
  // Without a period there is no due date, and the record is left out.
  QVERIFY(b.insert("Crm_SaleSvc", {{"ID", 5}, {"Code", "S5"}, {"AZDate", day(2023, 1, 1)}, {"BYDate1", day(2023, 8, 1)}}));
  const core::RecordsetPtr rs = modules::AnlyCrmWX(b.db(), 1, QDate(2024, 1, 10), 30);
  QVERIFY(rs);
  QStringList listed;
  for (; !rs->Eof(); rs->MoveNext()) listed << rs->Text("Code") + QLatin1Char('@') + rs->Date("DQDate").date().toString(Qt::ISODate);
  QCOMPARE(listed, (QStringList{"S1@2024-02-01", "S3@2024-01-15", "S4@2024-01-15"}));
  // Nothing was written back.
  QVERIFY(b.scalar("Select BYDate1 From Crm_SaleSvc Where ID = 3").isNull());
  QCOMPARE(b.scalar("Select BYDate1 From Crm_SaleSvc Where ID = 4").toDateTime().date(), QDate(2023, 1, 1));
  // The number selects which set of service columns is read. No record fills the second set, so
  // the list is empty, but it is still a valid recordset and not null.
  const core::RecordsetPtr second = modules::AnlyCrmWX(b.db(), 2, QDate(2024, 1, 10), 30);
  QVERIFY(second);
  QCOMPARE(second->RecordCount(), 0);
}

// Adds up income and costs per asset over a period whose first and last day both count, stores the
// sums on the assets and returns a report. Asset 1 has both kinds of rows, asset 2 only leftovers,
// asset 3 only costs.
void TestAssetRoutines::costBenefitBoundsDroppedBeginRows_bothEndsCount() {
  MODULES_DB_OPEN(b);
  const auto day = [](int m, int d) { return QDateTime(QDate(2024, m, d), QTime()); };
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "A1"}}));
  QVERIFY(b.insert("EquipMent", {{"ID", 2}, {"Code", "A2"}, {"InMoney", 55}, {"OutMoney", 5}}));  // an earlier run
  QVERIFY(b.insert("EquipMent", {{"ID", 3}, {"Code", "A3"}}));
  // Dated on the first day of the period; it supplies 60 of the 100 expected as income.
  QVERIFY(b.insert("Equip_Days", {{"ID", 1}, {"ObjID", 1}, {"MonthN", day(1, 1)}, {"LJYZHours", 10}, {"YZMoney", 60}}));
  QVERIFY(b.insert("Equip_Days", {{"ID", 2}, {"ObjID", 1}, {"MonthN", day(3, 1)}, {"LJYZHours", 5}, {"YZMoney", 40}}));
  // One day after the end. Its 999 would stand out in the income and its 99 in the hours.
  QVERIFY(b.insert("Equip_Days", {{"ID", 3}, {"ObjID", 1}, {"MonthN", day(4, 1)}, {"LJYZHours", 99}, {"YZMoney", 999}}));
  // Dated on the last day of the period. The costs are spread over several columns, here 100 + 20
  // = 120.
  QVERIFY(b.insert("Equip_FY", {{"ID", 1}, {"ObjID", 1}, {"TJDate", day(3, 31)}, {"ZJF", 100}, {"GPSF", 20}, {"RYFY", 0},
                                {"RANYOU", 0}, {"WXF", 0}, {"RHYF", 0}, {"WXHJXF", 0}, {"WXCLF", 0}}));
  QVERIFY(b.insert("Equip_FY", {{"ID", 2}, {"ObjID", 3}, {"TJDate", day(2, 1)}, {"ZJF", 30}, {"GPSF", 0}, {"RYFY", 0},
                                {"RANYOU", 0}, {"WXF", 0}, {"RHYF", 0}, {"WXHJXF", 0}, {"WXCLF", 0}}));
  const auto run = modules::AnlySBTJ(b.db(), day(1, 1), day(3, 31), {});
  QVERIFY2(run.result, qPrintable(run.error));
  // Asset 3 has costs in the period but no income rows. It is missing from the report although its
  // costs are stored on the asset, as checked further down.
  QCOMPARE(run.result->RecordCount(), 1);
  QCOMPARE(run.result->Int("ID"), 1);
  QCOMPARE(run.result->Dec("InMoney"), Decimal(100));
  QCOMPARE(run.result->Dec("OutMoney"), Decimal(120));
  QCOMPARE(run.result->Dec("YKMoney"), Decimal(-20));
  // The loss is set against the income: -20 / 100 = -0.2. Divided by the costs it would be about
  // -0.17.
  QCOMPARE(run.result->Dec("PerYK"), testsupport::D("-0.2"));
  QCOMPARE(b.dec("Select LJYZHours From EquipMent Where ID = 1"), Decimal(15));
  // An asset without rows in the period is zeroed, not left at an earlier run.
  QCOMPARE(b.dec("Select InMoney From EquipMent Where ID = 2"), Decimal(0));
  QCOMPARE(b.dec("Select OutMoney From EquipMent Where ID = 3"), Decimal(30));
  // The report's condition is bound, in its own case.
  const auto narrowed = modules::AnlySBTJ(b.db(), day(1, 1), day(3, 31), {QStringLiteral("And ObjID = ?"), {3}});
  QVERIFY(narrowed.result);
  // The condition keeps only rows of object 3, but the reset still reaches all assets, so asset 1
  // drops from 100 to 0. A narrowed run therefore replaces the stored sums of the others too.
  QCOMPARE(b.dec("Select InMoney From EquipMent Where ID = 1"), Decimal(0));
  QCOMPARE(b.dec("Select OutMoney From EquipMent Where ID = 3"), Decimal(30));
  // A failing run writes nothing and says so.
  QVERIFY(modulestest::RefuseWriteWhere(b, "UPDATE", "EquipMent", "ID", 3));
  const auto failed = modules::AnlySBTJ(b.db(), day(1, 1), day(3, 31), {});
  QVERIFY(!failed.result);
  QVERIFY(failed.error.startsWith(QStringLiteral("可能有数据字段溢出")));
  QCOMPARE(b.dec("Select OutMoney From EquipMent Where ID = 3"), Decimal(30));
  // The refusal is lifted as soon as it is no longer needed; fixture does the same for a test that
  // stopped before this point.
  modulestest::DropRefusals(b, {QStringLiteral("EquipMent")});
}

// A recalculation runs at most once a day, and its date is stored only together with its results.
// The test moves from a first call through a due day, the lease states and a failed run to an
// unreadable date.
void TestAssetRoutines::dailyRecalcFollowsTheCommit() {
  MODULES_DB_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
  // Born on 31 December and hired in June, so counting full years and subtracting the years give
  // different results on 2 January.
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E1"}, {"birthday", QDateTime(QDate(1990, 12, 31), QTime())},
                                   {"RZDate", QDateTime(QDate(2020, 6, 1), QTime())}, {"ZZState", "在职"}}));
  // Has left, with WorkYears 9. A recalculation would turn that into 24, so an unchanged 9 shows
  // that the record was passed over.
  QVERIFY(b.insert("RS_Employee", {{"ID", 2}, {"Code", "E2"}, {"birthday", QDateTime(QDate(1980, 5, 1), QTime())},
                                   {"RZDate", QDateTime(QDate(2000, 6, 1), QTime())}, {"ZZState", "离职"}, {"WorkYears", 9}}));
  // The first call stores the date only.
  QCOMPARE(modules::RunDailyRecalc(b.db(), "RS_EMPLOYEE", false), modules::RecalcResult::NotDue);
  QVERIFY(b.scalar("Select Age From RS_Employee Where ID = 1").isNull());
  // The name differs in case from the call before but leads to the same stored date, so the table
  // is not due a second time on that day.
  QCOMPARE(modules::RunDailyRecalc(b.db(), "rs_employee", false), modules::RecalcResult::NotDue);
  clock.advanceDays(1);
  QCOMPARE(modules::RunDailyRecalc(b.db(), "rs_employee", false), modules::RecalcResult::Ran);
  // The age is the difference of the years, 2024 - 1990 = 34, although the birthday is still
  // almost a year away. WorkYears follows the same rule: 2024 - 2020 = 4.
  QCOMPARE(b.scalar("Select Age From RS_Employee Where ID = 1").toInt(), 34);
  QCOMPARE(b.scalar("Select WorkYears From RS_Employee Where ID = 1").toInt(), 4);
  QCOMPARE(b.scalar("Select WorkYears From RS_Employee Where ID = 2").toInt(), 9);
  QCOMPARE(modules::RunDailyRecalc(b.db(), "rs_employee", false), modules::RecalcResult::NotDue);
  // A table without a recalculation is never due, not even with the flag set.
  QCOMPARE(modules::RunDailyRecalc(b.db(), "Pub_CJB", true), modules::RecalcResult::NotDue);

  // Lease states: a letting contract running now lets its unit out, a
  // renting one rents it in, one that ended today frees it.
  QVERIFY(b.insert("HT_ZWB", {{"ID", 1}, {"Code", "Z1"}, {"ZLState", "承租"}}));
  QVERIFY(b.insert("HT_ZWB", {{"ID", 2}, {"Code", "Z2"}, {"ZLState", "出租"}}));
  QVERIFY(b.insert("HT_ZWB", {{"ID", 3}, {"Code", "Z3"}, {"ZLState", "未租"}}));
  // Starts today, 2 January, and counts as running from its first day.
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"Code", "H1"}, {"HTSFType", 1}, {"BeginDate", QDateTime(QDate(2024, 1, 2), QTime())},
                           {"EndDate", QDateTime(QDate(2024, 6, 1), QTime())}}));
  // Ends today and no longer counts, so its unit is freed on the end date and not the day after.
  QVERIFY(b.insert("HTB", {{"ID", 2}, {"Code", "H2"}, {"HTSFType", 1}, {"BeginDate", QDateTime(QDate(2023, 1, 1), QTime())},
                           {"EndDate", QDateTime(QDate(2024, 1, 2), QTime())}}));
  // The sign of HTSFType gives the direction: 1 lets a unit out, -1 rents one in.
  QVERIFY(b.insert("HTB", {{"ID", 3}, {"Code", "H3"}, {"HTSFType", -1}, {"BeginDate", QDateTime(QDate(2023, 1, 1), QTime())},
                           {"EndDate", QDateTime(QDate(2025, 1, 1), QTime())}}));
  // These rows join contracts to units: ObjID is the contract's ID and ZLCode the unit's code. H1
  // goes with Z3, H2 with Z2 and H3 with Z1.
  QVERIFY(b.insert("HT_ZLZW", {{"ID", 1}, {"ObjID", 1}, {"ZLCode", "Z3"}}));
  QVERIFY(b.insert("HT_ZLZW", {{"ID", 2}, {"ObjID", 2}, {"ZLCode", "Z2"}}));
  QVERIFY(b.insert("HT_ZLZW", {{"ID", 3}, {"ObjID", 3}, {"ZLCode", "Z1"}}));
  // fixture removed the stored date of this table, and with the flag set the run takes place all
  // the same. Without the flag, the first employee call above only stored a date.
  QCOMPARE(modules::RunDailyRecalc(b.db(), "HT_ZWB", true), modules::RecalcResult::Ran);
  QCOMPARE(b.scalar("Select ZLState From HT_ZWB Where ID = 1").toString(), QStringLiteral("承租"));
  QCOMPARE(b.scalar("Select ZLState From HT_ZWB Where ID = 2").toString(), QStringLiteral("未租"));
  QCOMPARE(b.scalar("Select ZLState From HT_ZWB Where ID = 3").toString(), QStringLiteral("出租"));

  // A failed run stores no date and says nothing; the next call runs again,
  // as does one after a date that cannot be read.
  QVERIFY(b.exec("Update Pub_ParmSet Set Value = '2023-12-31' Where Code = 'RSAutoCalcAge'"));
  // Sets a known starting value, so that any age written by the failed run would show.
  QVERIFY(b.exec("Update RS_Employee Set Age = 0"));
  QVERIFY(modulestest::RefuseWriteWhere(b, "UPDATE", "RS_Employee", "ID", 1));
  QCOMPARE(modules::RunDailyRecalc(b.db(), "rs_employee", true), modules::RecalcResult::Failed);
  // The old date stays, which keeps the table due. Storing today's date before the update had
  // succeeded would skip the rest of the day.
  QCOMPARE(b.scalar("Select Value From Pub_ParmSet Where Code = 'RSAutoCalcAge'").toString(), QStringLiteral("2023-12-31"));
  // Employee 2 was not refused, but the failure on employee 1 takes the whole run back; otherwise
  // 2024 - 1980 = 44 would stand here.
  QCOMPARE(b.scalar("Select Age From RS_Employee Where ID = 2").toInt(), 0);
  modulestest::DropRefusals(b, {QStringLiteral("RS_Employee")});
  QVERIFY(b.exec("Update Pub_ParmSet Set Value = 'kaputt' Where Code = 'RSAutoCalcAge'"));
  // An unreadable date counts as due even without the flag, while a missing one only gets stored.
  // The run also replaces it with a valid date, so the table recovers by itself.
  QCOMPARE(modules::RunDailyRecalc(b.db(), "rs_employee", false), modules::RecalcResult::Ran);
  QCOMPARE(b.scalar("Select Age From RS_Employee Where ID = 1").toInt(), 34);
  QCOMPARE(b.scalar("Select Value From Pub_ParmSet Where Code = 'RSAutoCalcAge'").toString(), QStringLiteral("2024-01-02"));
}

// The moc include below is needed because the class with Q_OBJECT is declared in this .cpp and not
// in a header.
TV_TEST_GUILESS_MAIN(TestAssetRoutines)
#include "tst_assetroutines.moc"
