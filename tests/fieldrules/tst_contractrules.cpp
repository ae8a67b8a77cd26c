// The after-save rules of the contract module on both engines, with the
// clock at 2026-03-15 10:00: period totals, money totals and profit, plan
// instalments, settlement, copies of the newest child rows, the progress
// roll-up, the completion state, the equipment ledger and the project
// totals. And the faults they used to have: the year began a second after
// midnight, an unreadable count wrote 完工, any approval row wrote onto the
// contract with its id, empty sums were spliced as nothing, an instalment's
// open amount lagged behind its amount, a ledger edit left later periods
// wrong, and an apostrophe failed the statements.

#include <QtTest>

#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/ContractRules.h"
#include "records/RecordDelete.h"
#include "fieldrules/helpers/SharedRuleDb.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using testsupport::D;
using testsupport::V;

namespace {

// The time defaults to midnight, so At(2026, 1, 1) is the very first second of the year, the edge
// that the period totals have to include.
QDateTime At(int y, int m, int d, int h = 0, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

// The braces follow the order of the request, with the master second, while this helper takes it
// last so that it can default to HTB. A parent of 0 goes with the save of a master row itself, a
// record of 0 with rows that are already deleted. The result is false when the rule fails, so
// callers check it.
bool Rule(editortest::EditorDb& b, const QString& table, qint64 parent, qint64 record, const QString& master = "HTB") {
  return fieldrules::UpdateTableAfterSave(b.session(), {table, master, parent, record});
}

}  // namespace

// Each test inserts a few rows, runs the rule by table name as a save would, and reads the stored
// figures back from the master row. All tests share one clock and one database member, so a test
// that renames a table has to rename it back before a failed check can leave the function.
class TestContractRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt calls this before each data row of each test, so every run starts at the same moment: the
  // current year is 2026 and the current month is March, which the expected CurYear and CurMon
  // figures below depend on.
  void init() { clock_.set(At(2026, 3, 15, 10)); }
  void cleanupTestCase() { shared_.reset(); }
  // Qt finds the data slot by its name, the test's name plus _data. A new test needs such a twin,
  // or it does not run over the engine rows.
  void periodTotalsCountTheFirstSecondOfTheYear_data() { testsupport::AddEngineRows(); }
  void periodTotalsCountTheFirstSecondOfTheYear();
  void settlementAndMoneyTotalsTakeTheirOwnBase_data() { testsupport::AddEngineRows(); }
  void settlementAndMoneyTotalsTakeTheirOwnBase();
  void paymentsCostsAndProfit_data() { testsupport::AddEngineRows(); }
  void paymentsCostsAndProfit();
  void planAmountChangeMovesItsOpenAmountAtOnce_data() { testsupport::AddEngineRows(); }
  void planAmountChangeMovesItsOpenAmountAtOnce();
  void completionNeedsSevenPassedRowsAndAReadableCount_data() { testsupport::AddEngineRows(); }
  void completionNeedsSevenPassedRowsAndAReadableCount();
  void approvalOfAnotherRecordLeavesTheContract_data() { testsupport::AddEngineRows(); }
  void approvalOfAnotherRecordLeavesTheContract();
  void copiesOfNewestRowsAndTotalsOverNoRows_data() { testsupport::AddEngineRows(); }
  void copiesOfNewestRowsAndTotalsOverNoRows();
  void progressRollUp_data() { testsupport::AddEngineRows(); }
  void progressRollUp();
  void projectCopiesAndTotalsWithAnApostrophe_data() { testsupport::AddEngineRows(); }
  void projectCopiesAndTotalsWithAnApostrophe();
  void sealLentAndReturned_data() { testsupport::AddEngineRows(); }
  void sealLentAndReturned();
  void editedLedgerPeriodMovesLaterCarryForwards_data() { testsupport::AddEngineRows(); }
  void editedLedgerPeriodMovesLaterCarryForwards();
  void deletedTabRowsRecomputeInsideTheDelete_data() { testsupport::AddEngineRows(); }
  void deletedTabRowsRecomputeInsideTheDelete();
  void twoConnectionsSavingReceiptsCountBoth_data() { testsupport::AddEngineRows(); }
  void twoConnectionsSavingReceiptsCountBoth();

 private:
  testsupport::FakeClock clock_;
  // These are the tables the tests insert into. HT_SBZL is run through Rule as well but is not
  // listed, since no test gives it a row.
  fieldrulestest::SharedRuleDb shared_{{"HTB", "HT_XMB", "HT_SFB", "HT_FPGL", "HT_JDGL", "HT_FJ_GZZB", "HT_SKB", "HT_YJS", "HT_FKB", "HT_COST", "HT_PRODUCT", "HT_CBF", "HT_GCB", "HT_FKMX", "HT_SFJH", "ht_xmjs", "OA_Auth", "HT_GD", "HT_JSGL", "HT_CBG", "HT_SCS", "HT_ZLZW", "HT_CLGY", "HT_YZB", "HT_FJ_YZSP", "HT_SB", "HT_SBJS"}};
};

void TestContractRules::periodTotalsCountTheFirstSecondOfTheYear() {
  // The macro also declares b, the database this test works on. The tests insert fixed IDs such as
  // 1 and count whole tables, so each run relies on starting without the rows of the run before.
  RULES_OPEN(shared_, b);
  // The year's plan is held in ten thousands: 0.0022 stands for 22 in the contract's own unit.
  QVERIFY(b.insert("HT_XMB", {{"ID", 9}, {"Name", "一期"}, {"YearJHTZ", V("0.0022")}}));
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"XMID", 9}, {"TotalPrice", V("2000")}, {"AuthMoney", V("0")}}));
  // At midnight of 1 January, on the first of the month, before the year,
  // and after the clock's moment.
  const QList<std::pair<QDateTime, const char*>> receipts{{At(2026, 1, 1), "1"},
                                                          {At(2026, 3, 1), "10"},
                                                          {At(2025, 12, 31, 23, 59, 59), "100"},
                                                          {At(2026, 3, 16), "1000"}};
  // The receipts get the IDs 1 to 4 in list order. Their amounts are separate powers of ten, so a
  // wrong total shows at once which receipt was counted or missed.
  int id = 0;
  for (const auto& [when, amount] : receipts)
    QVERIFY(b.insert("HT_SFB", {{"ID", ++id}, {"ObjID", 1}, {"SSDate", when}, {"SSMoney", V(amount)}}));
  // The first invoice is in the current year but not in the current month, the second lies one
  // hour before the clock and counts in both.
  QVERIFY(b.insert("HT_FPGL", {{"ID", 1}, {"ObjID", 1}, {"KPDate", At(2026, 2, 1)}, {"KPMoney", V("300")}}));
  QVERIFY(b.insert("HT_FPGL", {{"ID", 2}, {"ObjID", 1}, {"KPDate", At(2026, 3, 15, 9)}, {"KPMoney", V("5")}}));
  QVERIFY(Rule(b, "ht_sfb", 1, 1));
  // The overall total has no date limit: 1 + 10 + 100 + 1000 = 1111, with last year's receipt and
  // the one after the clock's moment included.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumYSFMoney"), D("1111"));
  // The year holds 1 + 10 = 11. The receipt of 31 December 23:59:59 is one second too early, and
  // the one of 16 March lies after the clock.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurYearYSF"), D("11"));
  // The month starts at midnight of 1 March, so the receipt of 10 on that moment counts and the
  // one of 16 March does not.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurMonYSF"), D("10"));
  // What is still open is the contract amount less the receipts, 2000 - 1111 = 889. AuthMoney is 0
  // here and plays no part in it.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWSFMoney"), D("889"));
  // The share is a percentage: 1111 / 2000 * 100 = 55.55.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "PerYSF"), D("55.55"));
  // A receipt recomputes the invoices too.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumKPMoney"), D("305"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurYearKP"), D("305"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurMonKP"), D("5"));
  // Invoiced but not yet received is 305 - 1111 = -806. A negative difference is stored as it is,
  // not cut off at 0.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumKPWSFMoney"), D("-806"));
  // Not yet invoiced is 2000 - 305 = 1695.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWKPMoney"), D("1695"));
  // The project counts in ten thousands.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_XMB", 9, "SumYSF"), D("0.1111"));
  // The project takes the contract's figure for the year, 11 / 10000 = 0.0011, not the overall
  // 1111.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_XMB", 9, "YearSJTZ"), D("0.0011"));
  // Both sides are in ten thousands by now: 0.0011 / 0.0022 is half of the plan, so 50.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_XMB", 9, "PerYearTZ"), D("50"));

  // The progress records the same way, through a contract save.
  QVERIFY(b.insert("HT_JDGL", {{"ID", 1}, {"ObjID", 1}, {"JDDate", At(2026, 1, 1)}, {"CurExec", V("7")}}));
  QVERIFY(b.insert("HT_JDGL", {{"ID", 2}, {"ObjID", 1}, {"JDDate", At(2025, 6, 1)}, {"CurExec", V("70")}}));
  // The contract is the saved record here, so its ID goes in as the record and the parent is 0. No
  // rule has run for HT_JDGL itself, which shows that a contract save recomputes the progress sums
  // too.
  QVERIFY(Rule(b, "HTB", 0, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumExec"), D("77"));
  // The record at midnight of 1 January counts with its 7. The 70 of last June is only in the
  // overall 77.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurYearExec"), D("7"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurMonExec"), D("0"));
  // The rows deleted from the list: the totals go back to 0.
  QVERIFY(b.exec("Delete From HT_SFB"));
  // No record is left to name after the delete, so the record is 0 and the contract is found
  // through the parent.
  QVERIFY(Rule(b, "HT_SFB", 1, 0));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumYSFMoney"), D("0"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurMonYSF"), D("0"));
}

void TestContractRules::settlementAndMoneyTotalsTakeTheirOwnBase() {
  RULES_OPEN(shared_, b);
  // 0.05 is below the settlements' 0.1 but above the money totals' 0.
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"TotalPrice", V("1000")}, {"AuthMoney", V("0.05")}}));
  // The money totals sum HT_SKB and measure it against AuthMoney, apart from the receipts of
  // HT_SFB, which are measured against TotalPrice.
  QVERIFY(b.insert("HT_SKB", {{"ID", 1}, {"ObjID", 1}, {"SSMoney", V("0.02")}}));
  // The later date sits on the lower ID, so a rule that took the newest settlement by ID would
  // copy 三月 instead. The date is also after the clock, and the row still counts.
  QVERIFY(b.insert("HT_YJS", {{"ID", 1}, {"ObjID", 1}, {"JSDate", At(2026, 5, 1)}, {"JSMoney", V("300")}, {"GCJSQK", "五月"}}));
  QVERIFY(b.insert("HT_YJS", {{"ID", 2}, {"ObjID", 1}, {"JSDate", At(2026, 3, 1)}, {"JSMoney", V("100")}, {"GCJSQK", "三月"}}));
  QVERIFY(b.insert("HT_SFB", {{"ID", 1}, {"ObjID", 1}, {"SSDate", At(2026, 3, 2)}, {"SSMoney", V("250")}}));
  // One save of the contract recomputes the settlements, the money totals and the receipts
  // together, so no child table has to be saved first.
  QVERIFY(Rule(b, "htb", 0, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumJSMoney"), D("400"));
  // The base is TotalPrice because 0.05 does not reach the settlements' limit: 1000 - 400 = 600.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWJSMoney"), D("600"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GCJSQK"), QStringLiteral("五月"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumYSMoney"), D("0.02"));
  // Here 0.05 is enough to be the base: 0.05 - 0.02 = 0.03. With TotalPrice as the base it would
  // be 999.98.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWSMoney"), D("0.03"));
  // The receipts keep to TotalPrice whatever AuthMoney holds: 1000 - 250 = 750, and 250 / 1000
  // gives the 25 below.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWSFMoney"), D("750"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "PerYSF"), D("25"));
  // All settlements deleted from the list.
  QVERIFY(b.exec("Delete From HT_YJS"));
  QVERIFY(Rule(b, "HT_YJS", 1, 0));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumJSMoney"), D("0"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWJSMoney"), D("1000"));
  // Unlike the copies that outlive their source rows in other tests, the settlement text is
  // emptied with the last settlement.
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GCJSQK"), QString());
}

void TestContractRules::paymentsCostsAndProfit() {
  RULES_OPEN(shared_, b);
  // CLF is 0 and PerYFCLF already holds 7, so the test can tell a share that was left alone from
  // one set to 0.
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"TotalPrice", V("1000")}, {"AuthMoney", V("0")}, {"FBF", V("400")}, {"CLF", V("0")},
                           {"PerYFCLF", V("7")}}));
  // Payments count once their AuthStatus has this text. The three rows below differ in status and
  // FlagE, so each total shows which of the two conditions it needs.
  const QString done = QStringLiteral("办理审结");
  QVERIFY(b.insert("HT_FKB", {{"ID", 1}, {"ObjID", 1}, {"FKFBF", V("100")}, {"FKCLF", V("50")}, {"FKMoneySQ", V("200")},
                              {"FlagE", 1}, {"AuthStatus", done}}));
  QVERIFY(b.insert("HT_FKB", {{"ID", 2}, {"ObjID", 1}, {"FKFBF", V("30")}, {"FKMoneySQ", V("70")}, {"FlagE", 0}, {"AuthStatus", done}}));
  QVERIFY(b.insert("HT_FKB", {{"ID", 3}, {"ObjID", 1}, {"FKFBF", V("900")}, {"FKMoneySQ", V("999")}, {"FlagE", 1},
                              {"AuthStatus", "等待办理"}}));
  QVERIFY(b.insert("HT_COST", {{"ID", 1}, {"ObjID", 1}, {"CBMoney", V("300")}}));
  QVERIFY(b.insert("HT_PRODUCT", {{"ID", 1}, {"ObjID", 1}, {"SumP", V("500")}}));
  QVERIFY(Rule(b, "HT_FKB", 1, 1));
  // The rule fills this in on the saved payment itself: 100 + 50 = 150. The insert above leaves it
  // out.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_FKB", 1, "FKMoneySJ"), D("150"));
  // The requested sum needs the finished status but not FlagE: 200 + 70 = 270. The waiting
  // payment's 999 is left out.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumFKMoneySQ"), D("270"));
  // The paid sum needs both the status and FlagE 1, so the first payment is the only one in it.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumFKMoneySJ"), D("150"));
  // Of the fees 100, 30 and 900, the 30 lacks the flag and the 900 lacks the status. What stays is
  // 100, which leaves 400 - 100 = 300 open and a share of 25.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumYFFBF"), D("100"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWFFBF"), D("300"));
  // The fee is 0 and 50 is paid, so the open amount goes to -50 and is stored like that.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWFCLF"), D("-50"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "PerYFFBF"), D("25"));
  // A fee of 0 keeps the share it had.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "PerYFCLF"), D("7"));
  // Costs and product lines each replace the cost total; profit follows.
  QVERIFY(Rule(b, "HT_COST", 1, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumCost"), D("300"));
  // Profit is the contract amount less the cost, 1000 - 300 = 700, and the rate is that as a
  // percentage of 1000, so 70.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "LR"), D("700"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "LRL"), D("70"));
  QVERIFY(Rule(b, "HT_PRODUCT", 1, 1));
  // The product lines' 500 took the place of the 300, so profit is 1000 - 500. Adding both would
  // have left 200.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "LR"), D("500"));
  // The cost sheet sums its three kinds; all of it deleted gives 0.
  QVERIFY(b.insert("HT_CBF", {{"ID", 1}, {"ObjID", 1}, {"RGF", V("10")}, {"CLF", V("20")}, {"FBF", V("30")}}));
  QVERIFY(Rule(b, "HT_CBF", 1, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumCost"), D("60"));
  // Again the source saved last sets the cost: 1000 - 60 = 940, though the HT_COST and HT_PRODUCT
  // rows are still there.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "LR"), D("940"));
  QVERIFY(b.exec("Delete From HT_CBF"));
  QVERIFY(Rule(b, "HT_CBF", 1, 0));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumRGF"), D("0"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumCost"), D("0"));
  // A contract amount of 0: the rate is 0, not a division.
  QVERIFY(b.exec("Update HTB Set TotalPrice=0 Where ID=1"));
  // HT_SKB has no rows in this test. Its rule still recomputes the profit rate, which is how the
  // new contract amount gets there.
  QVERIFY(Rule(b, "HT_SKB", 1, 0));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "LRL"), D("0"));
  // The payment details sum into their HT_GCB row; none left gives 0.
  QVERIFY(b.insert("HT_GCB", {{"ID", 4}}));
  QVERIFY(b.insert("HT_FKMX", {{"ID", 1}, {"ObjID", 4}, {"CusVal1", V("2")}, {"CusVal10", V("3")}}));
  QVERIFY(b.insert("HT_FKMX", {{"ID", 2}, {"ObjID", 4}, {"CusVal1", V("5")}}));
  // The parent is the HT_GCB row with ID 4, yet the master passed is still the default HTB. The
  // rule picks its target by the child table's name.
  QVERIFY(Rule(b, "HT_FKMX", 4, 2));
  // The column adds up over both rows, 2 + 5 = 7. The second row has no CusVal10, so that sum is
  // the first row's 3, and a column no row fills gives 0.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_GCB", 4, "CusVal1"), D("7"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_GCB", 4, "CusVal10"), D("3"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_GCB", 4, "CusVal5"), D("0"));
  QVERIFY(b.exec("Delete From HT_FKMX"));
  QVERIFY(Rule(b, "HT_FKMX", 4, 0));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_GCB", 4, "CusVal1"), D("0"));
}

void TestContractRules::planAmountChangeMovesItsOpenAmountAtOnce() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"TotalPrice", V("20000")}}));
  // Receipts belong to a plan row through this name, not through an ID, so the apostrophe goes
  // into the lookup as well as into the stored text.
  const QString first = QStringLiteral("O'Neil首付");
  QVERIFY(b.insert("HT_SFJH", {{"ID", 1}, {"ObjID", 1}, {"SFKName", first}, {"YSMoney", V("10000")}}));
  // A second plan without receipts shows that the sums are kept apart by name.
  QVERIFY(b.insert("HT_SFJH", {{"ID", 2}, {"ObjID", 1}, {"SFKName", "尾款"}, {"YSMoney", V("5000")}}));
  QVERIFY(b.insert("HT_SFB", {{"ID", 1}, {"ObjID", 1}, {"SFKName", first}, {"SSDate", At(2026, 2, 1)}, {"SSMoney", V("3000")},
                              {"GCJSState", "一次"}}));
  QVERIFY(b.insert("HT_SFB", {{"ID", 2}, {"ObjID", 1}, {"SFKName", first}, {"SSDate", At(2026, 3, 1)}, {"SSMoney", V("2000")},
                              {"GCJSState", "二次"}}));
  QVERIFY(Rule(b, "HT_SFB", 1, 2));
  // Both receipts carry the first plan's name, so 3000 + 2000 = 5000 is received and 10000 - 5000
  // = 5000 is open.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", 1, "YiShouMoney"), D("5000"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", 1, "WSFMoney"), D("5000"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", 2, "YiShouMoney"), D("0"));
  // Nothing is booked against the second plan, so its whole 5000 stays open and the received
  // amount is 0.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", 2, "WSFMoney"), D("5000"));
  // The contract takes the state of the receipt with the newest date, the one of 1 March.
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GCJSState"), QStringLiteral("二次"));
  // The plan's amount changed: its open amount follows at once, and the
  // rows booked against it take the amount.
  QVERIFY(b.exec("Update HT_SFJH Set YSMoney=? Where ID=1", {V("12000")}));
  // This saves the plan, not a receipt. The 5000 received stays as it was and the open amount is
  // taken from the new figure: 12000 - 5000 = 7000.
  QVERIFY(Rule(b, "HT_SFJH", 1, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", 1, "WSFMoney"), D("7000"));
  // Receipts keep a copy of their plan's amount. Both rows are renewed, not just the newest.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFB", 1, "YSMoney"), D("12000"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFB", 2, "YSMoney"), D("12000"));
  // The last receipt deleted: the state stays, nothing is received.
  QVERIFY(b.exec("Delete From HT_SFB"));
  QVERIFY(Rule(b, "HT_SFB", 1, 0));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GCJSState"), QStringLiteral("二次"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SFJH", 1, "WSFMoney"), D("12000"));
}

void TestContractRules::completionNeedsSevenPassedRowsAndAReadableCount() {
  RULES_OPEN(shared_, b);
  // A value from before lets the next check see that six passed rows clear the state and do not
  // merely leave it.
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"WGState", "旧"}}));
  // With the six rows below there are seven in all but only six passed. A count that ignored
  // AuthResult would already report the contract as finished.
  QVERIFY(b.insert("ht_xmjs", {{"ID", 100}, {"ObjID", 1}, {"AuthResult", "不通过"}}));
  for (int i = 1; i <= 6; ++i) QVERIFY(b.insert("ht_xmjs", {{"ID", i}, {"ObjID", 1}, {"AuthResult", "通过"}}));
  QVERIFY(Rule(b, "HT_XMJS", 1, 6));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "WGState"), QString());
  QVERIFY(b.insert("ht_xmjs", {{"ID", 7}, {"ObjID", 1}, {"AuthResult", "通过"}}));
  QVERIFY(Rule(b, "ht_xmjs", 1, 7));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "WGState"), QStringLiteral("完工"));
  // A count that cannot be read fails the rule and writes nothing.
  QVERIFY(b.exec("Update HTB Set WGState='旧' Where ID=1"));
  QVERIFY(b.exec("Alter Table ht_xmjs Rename To ht_xmjs_gone"));
  // The result is kept and checked only after the table has its name back. QVERIFY leaves the
  // function when it fails, and the table would then stay missing for the tests that follow.
  const bool failed = !Rule(b, "HT_XMJS", 1, 7);
  QVERIFY(b.exec("Alter Table ht_xmjs_gone Rename To ht_xmjs"));
  QVERIFY(failed);
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "WGState"), QStringLiteral("旧"));
}

void TestContractRules::approvalOfAnotherRecordLeavesTheContract() {
  RULES_OPEN(shared_, b);
  // The contract and the approvals use the same number 7, so the master's name is all that tells
  // whose approval it is.
  QVERIFY(b.insert("HTB", {{"ID", 7}, {"AuthResult", "原"}}));
  QVERIFY(b.insert("OA_Auth", {{"ID", 1}, {"ObjID", 7}, {"AuthDate", At(2026, 3, 1)}, {"AuthResult", "旧"}}));
  QVERIFY(b.insert("OA_Auth", {{"ID", 2}, {"ObjID", 7}, {"AuthDate", At(2026, 3, 2)}, {"AuthResult", "通过"},
                               {"FlowState", "办理审结"}, {"FlowCurStep", "终审"}}));
  // The approval is for an EquipMent record that happens to have ID 7. The call succeeds and the
  // contract keeps 原.
  QVERIFY(Rule(b, "OA_AUTH", 7, 2, "EquipMent"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 7, "AuthResult"), QStringLiteral("原"));
  // The same rows count once the master is the contract, and the names match in any letter case.
  // The approval with the later AuthDate supplies the values.
  QVERIFY(Rule(b, "oa_auth", 7, 2, "htb"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 7, "AuthResult"), QStringLiteral("通过"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 7, "FlowCurStep"), QStringLiteral("终审"));
}

void TestContractRules::copiesOfNewestRowsAndTotalsOverNoRows() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HTB", {{"ID", 1}}));
  // Equal dates break by ID, the same on both engines.
  QVERIFY(b.insert("HT_GD", {{"ID", 1}, {"ObjID", 1}, {"GDDate", At(2026, 2, 1)}, {"GDCode", "GD-1"}}));
  QVERIFY(b.insert("HT_GD", {{"ID", 2}, {"ObjID", 1}, {"GDDate", At(2026, 2, 1)}, {"GDCode", "GD-2"}}));
  // The highest ID has an older date, and it is the record saved below. Date comes first, then ID,
  // and being the saved record gives no preference, so GD-2 is copied.
  QVERIFY(b.insert("HT_GD", {{"ID", 3}, {"ObjID", 1}, {"GDDate", At(2026, 1, 1)}, {"GDCode", "GD-3"}}));
  QVERIFY(Rule(b, "HT_GD", 1, 3));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GDCode"), QStringLiteral("GD-2"));
  QCOMPARE(b.db().OpenRecordset("Select GDDate From HTB Where ID=1")->Date("GDDate"), At(2026, 2, 1));
  QVERIFY(b.insert("HT_JSGL", {{"ID", 1}, {"ObjID", 1}, {"BookinDate", At(2026, 1, 5)}, {"CusVal1", V("1.5")}, {"CusVal2", V("2")}}));
  QVERIFY(Rule(b, "HT_JSGL", 1, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CusVal1"), D("1.5"));
  QVERIFY(b.insert("HT_CBG", {{"ID", 1}, {"ObjID", 1}, {"BGDate", At(2026, 3, 3)}}));
  QVERIFY(Rule(b, "HT_CBG", 1, 1));
  QCOMPARE(b.db().OpenRecordset("Select BGDate From HTB Where ID=1")->Date("BGDate"), At(2026, 3, 3));
  // The names are joined with a bar between them. Empty places keep their bar, so A and B come out
  // with five more bars after them and each name stays at its position.
  QVERIFY(b.insert("HT_SCS", {{"ID", 1}, {"ObjID", 1}, {"EmpMan1", "A"}, {"EmpMan2", "B"}}));
  QVERIFY(Rule(b, "HT_SCS", 1, 1));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "AuthManList"), QStringLiteral("A|B|||||"));
  // The codes go in against their order, B02 before A01, so the list shows that it is sorted by
  // code and not by ID.
  QVERIFY(b.insert("HT_ZLZW", {{"ID", 1}, {"ObjID", 1}, {"ZLCode", "B02"}}));
  QVERIFY(b.insert("HT_ZLZW", {{"ID", 2}, {"ObjID", 1}, {"ZLCode", "A01"}}));
  QVERIFY(Rule(b, "HT_ZLZW", 1, 2));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "ZLList"), QStringLiteral("A01,B02"));
  // The rule for this table does two things that part ways after a delete: it copies CLGY from the
  // newest row and sums SumP.
  QVERIFY(b.insert("HT_CLGY", {{"ID", 1}, {"ObjID", 1}, {"CLDate", At(2026, 1, 1)}, {"CLGY", "钢材"}, {"SumP", V("80")}}));
  QVERIFY(Rule(b, "HT_CLGY", 1, 1));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "CLGY"), QStringLiteral("钢材"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumCLCB"), D("80"));

  // Every child row deleted from the list: copies of a newest row stay,
  // totals and lists over no rows are 0 or empty.
  for (const char* table : {"HT_GD", "HT_JSGL", "HT_CBG", "HT_SCS", "HT_ZLZW", "HT_CLGY"}) {
    // A table name cannot be bound as a parameter, so it is put into the text. It comes from the
    // fixed list above.
    QVERIFY(b.exec(QStringLiteral("Delete From %1").arg(QLatin1String(table))));
    // Parent 1 and record 0, as after a delete. The table's name is the message, since the line
    // alone would not tell which pass of the loop failed.
    QVERIFY2(Rule(b, QLatin1String(table), 1, 0), table);
  }
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GDCode"), QStringLiteral("GD-2"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CusVal1"), D("1.5"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "AuthManList"), QStringLiteral("A|B|||||"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "CLGY"), QStringLiteral("钢材"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumCLCB"), D("0"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "ZLList"), QString());
  // A null and an empty QString compare equal, so the check above would pass for either. This one
  // makes sure that the list is stored as empty text and not as null.
  QCOMPARE(b.count("Select Count(*) From HTB Where ID=1 And ZLList Is Not Null"), 1);
  // HT_SBZL has nothing to recompute.
  QVERIFY(Rule(b, "HT_SBZL", 1, 1));
}

void TestContractRules::progressRollUp() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HTB", {{"ID", 1}}));
  // The older record has the earlier start and its own memo. The newer one has the state, the end
  // date and the higher percentage, so each check shows which row a field came from.
  QVERIFY(b.insert("HT_JDGL", {{"ID", 1}, {"ObjID", 1}, {"JDDate", At(2026, 1, 10)}, {"SDate", At(2025, 12, 1)},
                               {"GCState", "施工"}, {"JDMemo", "开工"}, {"CurExec", V("10")}, {"PerExec", V("10")}}));
  QVERIFY(b.insert("HT_JDGL", {{"ID", 2}, {"ObjID", 1}, {"JDDate", At(2026, 3, 10)}, {"SDate", At(2026, 2, 1)},
                               {"GCState", "竣工"}, {"JDMemo", "It's done"}, {"EDate", At(2026, 3, 9)}, {"CurExec", V("90")},
                               {"PerExec", V("100")}, {"CurCont", V("4")}, {"LJCont", V("5")}}));
  QVERIFY(Rule(b, "HT_JDGL", 1, 2));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GCState"), QStringLiteral("竣工"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "PerExec"), D("100"));
  // The value comes from LJCont, 5, and not from the CurCont of 4 in the same row.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumCont"), D("5"));
  // The newest record's state is 竣工, so its EDate becomes the contract's completion date.
  QCOMPARE(b.db().OpenRecordset("Select WGDate From HTB Where ID=1")->Date("WGDate"), At(2026, 3, 9));
  // The start is the earliest SDate over the records, not the one of the newest record.
  QCOMPARE(b.db().OpenRecordset("Select KGDate From HTB Where ID=1")->Date("KGDate"), At(2025, 12, 1));
  // The memo of the earliest start wins over the newest one.
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "JDMemo"), QStringLiteral("开工"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumExec"), D("100"));
  // Only the record of March counts towards the month, 90 of the 100.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "CurMonExec"), D("90"));
  // Another state later leaves the completion date.
  QVERIFY(b.insert("HT_FJ_GZZB", {{"ID", 1}, {"ObjID", 1}, {"JDDate", At(2026, 3, 12)}, {"GCState", "返修"},
                                  {"CurExec", V("1")}}));
  QVERIFY(Rule(b, "ht_fj_gzzb", 1, 1));
  // The state comes from HT_FJ_GZZB as well as HT_JDGL, and this row has the newest date. It is
  // not 竣工, so the completion date below stays on 9 March.
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "GCState"), QStringLiteral("返修"));
  QCOMPARE(b.db().OpenRecordset("Select WGDate From HTB Where ID=1")->Date("WGDate"), At(2026, 3, 9));
  // The 1 in CurExec of the HT_FJ_GZZB row is not added: the sum stays at the 10 + 90 of HT_JDGL.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumExec"), D("100"));
}

void TestContractRules::projectCopiesAndTotalsWithAnApostrophe() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HT_XMB", {{"ID", 3}, {"Name", "O'Brien工程"}, {"HTCust2", "甲方's"}, {"XMVal5", V("2.5")},
                              {"YearJHExec", V("0")}, {"PerYearExec", V("9")}}));
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"XMID", 3}, {"SumExec", V("125000")}}));
  // This contract has no SumExec, so the project total also shows that an empty figure adds
  // nothing.
  QVERIFY(b.insert("HTB", {{"ID", 2}, {"XMID", 3}}));
  // This contract belongs to project 4 and keeps its own XMName when project 3 is saved.
  QVERIFY(b.insert("HTB", {{"ID", 3}, {"XMID", 4}, {"XMName", "别的"}}));
  // A project save works both ways: its name and fields go down to its contracts, and the
  // contracts' totals come back up into the project.
  QVERIFY(Rule(b, "HT_XMB", 0, 3));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 1, "XMName"), QStringLiteral("O'Brien工程"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 2, "HTCust2"), QStringLiteral("甲方's"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 2, "XMVal5"), D("2.5"));
  QCOMPARE(fieldrulestest::RowText(b, "HTB", 3, "XMName"), QStringLiteral("别的"));
  // The contracts' 125000 is stored in ten thousands, so 12.5.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_XMB", 3, "SumExec"), D("12.5"));
  // A plan of 0 keeps the percentage.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_XMB", 3, "PerYearExec"), D("9"));
}

void TestContractRules::sealLentAndReturned() {
  RULES_OPEN(shared_, b);
  // The lending rows point to the seal by this code, not by its ID, and the apostrophe is part of
  // the match.
  QVERIFY(b.insert("HT_YZB", {{"ID", 1}, {"Code", "YZ'01"}, {"YZState", "正常"}}));
  QVERIFY(b.insert("HT_FJ_YZSP", {{"ID", 1}, {"ZCIOType", "出库"}, {"YZCode", "YZ'01"}, {"JCState", "审批中"},
                                  {"DepartMent", "工程部"}}));
  // Taking the seal out has no effect while JCState is 审批中, so the seal stays 正常. The same row
  // applies once its state is changed below.
  QVERIFY(Rule(b, "HT_FJ_YZSP", 0, 1));
  QCOMPARE(fieldrulestest::RowText(b, "HT_YZB", 1, "YZState"), QStringLiteral("正常"));
  QVERIFY(b.exec("Update HT_FJ_YZSP Set JCState='已完成', LYMan='王五', ProjName='一期', JCDate=? Where ID=1",
                 {At(2026, 3, 14)}));
  QVERIFY(Rule(b, "HT_FJ_YZSP", 0, 1));
  QCOMPARE(fieldrulestest::RowText(b, "HT_YZB", 1, "YZState"), QStringLiteral("借出"));
  QCOMPARE(fieldrulestest::RowText(b, "HT_YZB", 1, "DepartMent"), QStringLiteral("工程部"));
  QCOMPARE(fieldrulestest::RowText(b, "HT_YZB", 1, "ProjName"), QStringLiteral("一期"));
  // The return carries no JCState and still applies, so the finished state is asked for only on
  // the way out.
  QVERIFY(b.insert("HT_FJ_YZSP", {{"ID", 2}, {"ZCIOType", "入库"}, {"YZCode", "YZ'01"}}));
  QVERIFY(Rule(b, "HT_FJ_YZSP", 0, 2));
  QCOMPARE(fieldrulestest::RowText(b, "HT_YZB", 1, "YZState"), QStringLiteral("正常"));
  // The return clears the project but leaves LYMan, so the seal still shows who had it last.
  QCOMPARE(fieldrulestest::RowText(b, "HT_YZB", 1, "ProjName"), QString());
  QCOMPARE(fieldrulestest::RowText(b, "HT_YZB", 1, "LYMan"), QStringLiteral("王五"));
}

void TestContractRules::editedLedgerPeriodMovesLaterCarryForwards() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HT_SB", {{"ID", 5}}));
  // Three periods of one item, each with an amount of 10, while SumJS is 100, 200 and 300.
  // fromValue keeps the product a decimal in the QVariant instead of going through a double.
  for (int i = 1; i <= 3; ++i)
    QVERIFY(b.insert("HT_SBJS", {{"ID", i}, {"ObjID", 5}, {"BQAmount", V("10")}, {"SumJS", QVariant::fromValue(D("100") * i)}}));
  // A row of another item with a large amount, so that a carry which ignored ObjID would be plain
  // to see.
  QVERIFY(b.insert("HT_SBJS", {{"ID", 9}, {"ObjID", 6}, {"BQAmount", V("1000")}}));
  QVERIFY(Rule(b, "HT_SBJS", 5, 1));
  // The third period brings forward what the two before it moved, 10 + 10 = 20, and closes at 20 +
  // 10 = 30.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 3, "SQAmount"), D("20"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 3, "QMAmount"), D("30"));
  // The closing sum runs over the periods, 100 + 200 + 300 = 600, and the item takes the same
  // figure as its TotalPrice.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 3, "QMSumJS"), D("600"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SB", 5, "TotalPrice"), D("600"));
  // Figures no period holds carry as 0, the first period's brought-forward too.
  QCOMPARE(b.count("Select Count(*) From HT_SBJS Where ObjID=5 And (SQSumP Is Null Or QMSumP Is Null Or SQAmount Is Null)"), 0);
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 3, "QMJCF"), D("0"));
  // A later period edited leaves the ones before it as they were.
  QVERIFY(b.exec("Update HT_SBJS Set SQAmount=?, BQAmount=? Where ID=1", {V("77"), V("10")}));
  QVERIFY(b.exec("Update HT_SBJS Set BQAmount=? Where ID=2", {V("12")}));
  // The carry starts at the record saved, period 2. Period 1 is read but not rewritten.
  QVERIFY(Rule(b, "HT_SBJS", 5, 2));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 1, "SQAmount"), D("77"));
  // The 10 is the closing amount period 1 still has stored. Had period 1 been computed again, its
  // 77 + 10 would have brought 87 here.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 2, "SQAmount"), D("10"));
  // Period 2 closes at 10 + 12 = 22, which period 3 brings forward.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 3, "SQAmount"), D("22"));
  // Puts the opening and current amounts of both periods back, so the figures below start from 0
  // and 10 again.
  QVERIFY(b.exec("Update HT_SBJS Set SQAmount=?, BQAmount=? Where ID IN (1, 2)", {V("0"), V("10")}));
  // The first period edited: the later periods move with it.
  QVERIFY(b.exec("Update HT_SBJS Set BQAmount=? Where ID=1", {V("15")}));
  QVERIFY(Rule(b, "HT_SBJS", 5, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 1, "SQAmount"), D("0"));
  // 0 + 15 = 15 moves into period 2, which closes at 25, and period 3 closes at 25 + 10 = 35.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 1, "QMAmount"), D("15"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 2, "SQAmount"), D("15"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 3, "QMAmount"), D("35"));
  // After a delete every row is carried again.
  QVERIFY(b.exec("Delete From HT_SBJS Where ID=2"));
  // With no record there is no period to start from, so the carry begins at the first one.
  QVERIFY(Rule(b, "HT_SBJS", 5, 0));
  // Period 3 now follows period 1 directly and brings forward its 15. The item's total falls to
  // 100 + 300 = 400.
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SBJS", 3, "SQAmount"), D("15"));
  QCOMPARE(fieldrulestest::RowDec(b, "HT_SB", 5, "TotalPrice"), D("400"));
  // Another item's ledger is not touched.
  QCOMPARE(b.count("Select Count(*) From HT_SBJS Where ID=9 And SQAmount Is Null"), 1);
}

void TestContractRules::deletedTabRowsRecomputeInsideTheDelete() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"TotalPrice", V("1000")}}));
  for (int i = 1; i <= 3; ++i) QVERIFY(b.insert("HT_SKB", {{"ID", i}, {"ObjID", 1}, {"SSMoney", V("100")}}));
  QVERIFY(Rule(b, "HT_SKB", 1, 3));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumYSMoney"), D("300"));
  // The list window's delete of tab rows: the master's rule runs with no
  // record, inside the delete.
  records::DeleteRequest rq;
  rq.table = QStringLiteral("HT_SKB");
  rq.withRelated = false;
  // The callback's result decides over the delete: false makes the whole delete fail. It holds b
  // by reference, so the request must not outlive this test.
  rq.afterDelete = [&] { return fieldrules::UpdateTableAfterSave(b.session(), {"HT_SKB", "HTB", 1, 0}); };
  records::DeleteResult d = records::DeleteRecords(b.session(), rq, {{1, 1, QString(), QString()}});
  QVERIFY2(d.ok, qPrintable(d.reason));
  // The sum is 200 and not 300, so the row is already gone when the callback reads the table.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumYSMoney"), D("200"));
  // A rule that fails keeps the rows and the totals.
  rq.afterDelete = [&] { return fieldrules::UpdateTableAfterSave(b.session(), {"HT_XMJS", "HTB", 1, 0}); };
  QVERIFY(b.exec("Alter Table ht_xmjs Rename To ht_xmjs_gone"));
  d = records::DeleteRecords(b.session(), rq, {{2, 2, QString(), QString()}});
  // The table gets its name back before the checks, so that a failed one cannot leave it renamed.
  QVERIFY(b.exec("Alter Table ht_xmjs_gone Rename To ht_xmjs"));
  QVERIFY(!d.ok);
  QVERIFY(d.deleted.isEmpty());
  // One row went in the first delete. Rows 2 and 3 are still there, since the second delete did
  // not go through.
  QCOMPARE(b.count("Select Count(*) From HT_SKB"), 2);
}

void TestContractRules::twoConnectionsSavingReceiptsCountBoth() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("HTB", {{"ID", 1}, {"TotalPrice", V("1000")}}));
  // The session takes the connection as a shared pointer, so the tool is created that way and the
  // reference below is just a shorter name for it.
  const auto otherConnection = std::make_shared<core::DbTool>();
  core::DbTool& other = *otherConnection;
  QVERIFY2(fieldrulestest::OpenTwin(other, b.db()), qPrintable(other.LastError()));
  params::AccountSession otherSession(otherConnection, params::AccountSession::Parts{});
  // Each workstation saves its receipt and runs the rule in its own unit of work.
  const auto save = [](params::AccountSession& s, int id, const char* amount) {
    core::ScopedTransaction tx(s.db());
    // The steps are chained, so the commit is reached only after the insert and the rule have both
    // succeeded. The rule runs before the commit, so the receipt and the new total are stored
    // together.
    return tx.ok() &&
           s.db().Execute("Insert Into HT_SKB (ID, ObjID, SSMoney) Values (?, 1, ?)", {id, V(amount)}) &&
           fieldrules::UpdateTableAfterSave(s, {"HT_SKB", "HTB", 1, id}) && tx.Commit();
  };
  QVERIFY(save(b.session(), 1, "100"));
  // The first save has committed by now. The second connection must sum the stored rows, 100 +
  // 250, and not add to a total it read earlier.
  QVERIFY(save(otherSession, 2, "250"));
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumYSMoney"), D("350"));
  // No AuthMoney is given, so the money totals fall back on TotalPrice: 1000 - 350 = 650.
  QCOMPARE(fieldrulestest::RowDec(b, "HTB", 1, "SumWSMoney"), D("650"));
}

// The include below brings in the code moc generates for a Q_OBJECT class declared in a .cpp file.
// It has to come after the class.
TV_TEST_GUILESS_MAIN(TestContractRules)
#include "tst_contractrules.moc"
