// The program's contract totals through the record editor, on both engines:
// executing a payment recomputes its contract with the rule the start-up
// installs (nothing was recomputed before), saving a receipt or a contract
// runs the after-save rules inside the save, a database that refuses the
// contract's update rolls the whole save back and says so, and a formula
// stored on the contract's layout is never run by a save.

#include <QtTest>

#include "app/InstallServices.h"
#include "core/db/DbSession.h"
#include "core/db/Recordset.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "records/ContractTotals.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::RecordEditor;
using testsupport::D;
using testsupport::V;

namespace {

// Builds the record type in code instead of loading it from the system database. The group HTB
// names the contract table the rows belong to; the layout test clears it, as there the record is
// the contract itself.
recordeditor::RecordType ContractChildType(int id, const char* table) {
  recordeditor::RecordType t;
  t.id = id;
  t.tableName = QLatin1String(table);
  t.tableGroup = QStringLiteral("HTB");
  t.caption = QStringLiteral("合同");
  t.showExec = 1;
  return t;
}

// Reads one column of contract 3, the contract each test here inserts. The column goes into the
// SQL as text, so pass a plain column name. A failed query or missing row gives -999999, which no
// test expects, so it cannot pass for a sum of 0.
core::Decimal HtbDec(editortest::EditorDb& b, const char* column) {
  const auto rs = b.db().OpenRecordset(QStringLiteral("Select %1 From HTB Where ID=3").arg(QLatin1String(column)));
  return rs && !rs->Eof() ? rs->Dec(QLatin1String(column)) : D("-999999");
}

// The database refuses every update of the contracts.
bool RefuseContractUpdates(editortest::EditorDb& b) {
  const auto session = b.db().session();
  // SQLite's ABORT undoes only the failing statement and leaves the transaction open, so a receipt
  // inserted before it stays until the save itself rolls back.
  if (b.db().DbType() == 0)
    return session->runNative(
        QStringLiteral("CREATE TRIGGER t_refuse_htb BEFORE UPDATE ON HTB BEGIN SELECT RAISE(ABORT, 'refused'); END"), {}, nullptr);
  // PostgreSQL triggers call a function, which therefore has to exist first; the && skips the
  // trigger when creating the function failed.
  return session->runNative(QStringLiteral("CREATE FUNCTION tv_refuse_htb() RETURNS trigger LANGUAGE plpgsql AS "
                                           "$$BEGIN RAISE EXCEPTION 'refused'; END$$"),
                            {}, nullptr) &&
         session->runNative(
             QStringLiteral("CREATE TRIGGER t_refuse_htb BEFORE UPDATE ON htb FOR EACH ROW EXECUTE FUNCTION tv_refuse_htb()"), {},
             nullptr);
}

}  // namespace

class TestContractSave : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { app::InstallRecordEditor(); }
  // The totals rule is shared by the whole process, so an empty one is put back once the tests are
  // done.
  void cleanupTestCase() { records::SetContractTotals({}); }
  void executedPaymentRecomputesItsContract_data() { testsupport::AddEngineRows(); }
  void executedPaymentRecomputesItsContract();
  void refusedContractUpdateRollsTheSaveBack_data() { testsupport::AddEngineRows(); }
  void refusedContractUpdateRollsTheSaveBack();
  void layoutFormulaIsNotRunBySave_data() { testsupport::AddEngineRows(); }
  void layoutFormulaIsNotRunBySave();

 private:
  testsupport::FakeClock clock_{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
};

void TestContractSave::executedPaymentRecomputesItsContract() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  // Checked first, so that a rule that was never installed is not mistaken for wrong sums further
  // down.
  QVERIFY(records::ContractTotalsInstalled());
  QVERIFY(b.insert("HTB", {{"ID", 3}, {"Code", "HT003"}, {"TotalPrice", V("5000")}, {"FBF", V("1200")}, {"CLF", V("800")}}));
  // The payment's parts, 600 and 400, make up the 1000 applied for. It has passed approval but is
  // not executed, and FKMoneySJ is left out because executing has to fill it.
  QVERIFY(b.insert("HT_FKB", {{"ID", 31}, {"ObjID", 3}, {"Code", "FK31"}, {"FKFBF", V("600")}, {"FKCLF", V("400")},
                              {"FKMoneySQ", V("1000")}, {"FlagE", 0}, {"AuthStatus", "办理审结"}}));
  MapForm f({"Code", "FKMoneySQ"});
  RecordEditor e(b.session(), ContractChildType(4249, "HT_FKB"), recordeditor::kModeModify, 0, 31, editortest::AllRights());
  QVERIFY(e.Load(f));
  QVERIFY(e.ProcExecute(1, f));
  QCOMPARE(b.scalar("Select FlagE From HT_FKB Where ID=31").toInt(), 1);
  QCOMPARE(b.db().OpenRecordset("Select FKMoneySJ From HT_FKB Where ID=31")->Dec("FKMoneySJ"), D("1000"));
  QCOMPARE(HtbDec(b, "SumFKMoneySJ"), D("1000"));
  QCOMPARE(HtbDec(b, "SumYFFBF"), D("600"));
  // A percentage: 400 paid of the contract's CLF of 800 gives 50.
  QCOMPARE(HtbDec(b, "PerYFCLF"), D("50"));
  QVERIFY(e.ProcExecute(0, f));
  // Withdrawing the execution takes the paid sum back to 0. The applied sum stays at 1000, since
  // the payment row itself is still there.
  QCOMPARE(HtbDec(b, "SumFKMoneySJ"), D("0"));
  QCOMPARE(HtbDec(b, "SumFKMoneySQ"), D("1000"));
}

void TestContractSave::refusedContractUpdateRollsTheSaveBack() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("HTB", {{"ID", 3}, {"Code", "HT003"}, {"TotalPrice", V("5000")}}));
  const QStringList fields{"Code", "SSMoney"};
  MapForm f(fields);
  // A new receipt is opened with contract 3 as its parent and 0 for its own ID.
  RecordEditor e(b.session(), ContractChildType(4260, "HT_SKB"), recordeditor::kModeAdd, 3, 0, editortest::AllRights());
  QVERIFY(e.Load(f));
  f.SetText("Code", "SK1");
  f.SetText("SSMoney", "700");
  QVERIFY(e.SaveData(f, true));
  QCOMPARE(HtbDec(b, "SumYSMoney"), D("700"));
  // 5000 less the 700 received leaves 4300.
  QCOMPARE(HtbDec(b, "SumWSMoney"), D("4300"));

  // The trigger is added only now, because the first save had to update the contract.
  QVERIFY(RefuseContractUpdates(b));
  MapForm g(fields);
  RecordEditor second(b.session(), ContractChildType(4260, "HT_SKB"), recordeditor::kModeAdd, 3, 0, editortest::AllRights());
  QVERIFY(second.Load(g));
  g.SetText("Code", "SK2");
  g.SetText("SSMoney", "100");
  const int before = second.mRet;
  // The receipt's own insert is not refused, only the contract update that follows from it. The
  // count below staying at 1 is therefore what shows the rollback.
  QVERIFY(!second.SaveData(g, true));
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("保存失败")), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From HT_SKB"), 1);
  QCOMPARE(second.mRet, before);
  QCOMPARE(HtbDec(b, "SumYSMoney"), D("700"));
}

void TestContractSave::layoutFormulaIsNotRunBySave() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  recordeditor::RecordType type = ContractChildType(4261, "HTB");
  type.tableGroup.clear();
  type.gridTypeG = 4261;
  // Clears the way for the row inserted next, so that type 4261 has only the layout that carries
  // the formula.
  QVERIFY(b.sysExec("Delete From GridList Where GridType=4261"));
  // Were it run, the name would become HT003 and the price 1; the checks after the save would
  // catch either one.
  QVERIFY(b.sysExec("Insert Into GridList (ID, GridType, TblName, FuncList) Values (4261, 4261, 'HTB', ?)",
                    {QStringLiteral("Name=Code;TotalPrice=1")}));
  QVERIFY(b.insert("HT_YJS", {{"ID", 1}, {"ObjID", 3}, {"JSDate", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
                              {"JSMoney", V("900")}, {"GCJSQK", "部分结算"}}));
  QVERIFY(b.insert("HTB", {{"ID", 3}, {"Code", "HT003"}, {"Name", "改造工程"}, {"TotalPrice", V("5000")}}));
  MapForm f({"Code", "Name", "TotalPrice"});
  RecordEditor e(b.session(), type, recordeditor::kModeModify, 0, 3, editortest::AllRights());
  QVERIFY(e.Load(f));
  f.SetText("TotalPrice", "6000");
  QVERIFY(e.SaveData(f, true));
  // The save and its rules wrote; the formula did not.
  QCOMPARE(b.db().OpenRecordset("Select Name From HTB Where ID=3")->Text("Name"), QStringLiteral("改造工程"));
  QCOMPARE(HtbDec(b, "TotalPrice"), D("6000"));
  // The new price of 6000 less the 900 settled. The old price would have given 4100, so the rule
  // ran after the typed price was written.
  QCOMPARE(HtbDec(b, "SumWJSMoney"), D("5100"));
  // The contract was inserted without this value; the save's rules took it from the settlement
  // row.
  QCOMPARE(b.db().OpenRecordset("Select GCJSQK From HTB Where ID=3")->Text("GCJSQK"), QStringLiteral("部分结算"));
}

TV_TEST_MAIN(TestContractSave)
#include "tst_contractsave.moc"
