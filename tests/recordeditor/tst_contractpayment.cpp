// Contract payments and receipts in the record editor and the approval flow:
// a payment beyond the contract's total is refused, a receipt above its plan
// is asked, and executing a payment or finishing its flow recomputes the
// contract's totals together with the write (a failing recomputation undoes
// it).

#include <QtTest>

#include "core/db/Recordset.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "records/ContractTotals.h"
#include "records/FlowEffects.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::RecordEditor;

namespace {

// Holds the arguments of one recomputation in the order the callback receives them. TotalsSpy
// fills it by position, so swapping the two strings or the two numbers here would still compile
// and record them under the wrong names.
struct TotalsCall {
  QString header;
  qint64 contract = 0;
  QString table;
  qint64 record = 0;
};

// Records the recomputations asked for; `fail` makes them fail.
struct TotalsSpy {
  QList<TotalsCall> calls;
  bool fail = false;
  // Installs a callback that captures this, so the spy must stay at one address and outlive every
  // write that may call it. The call is recorded before the result is returned, which means a
  // failed recomputation is counted too.
  TotalsSpy() {
    records::SetContractTotals([this](core::DbTool&, const QString& h, qint64 c, const QString& t, qint64 r) {
      calls << TotalsCall{h, c, t, r};
      // Read at call time, so a test can flip fail between two writes without installing the
      // callback again.
      return !fail;
    });
  }
  // Clears the callback, because a write after the spy is gone would otherwise reach through a
  // dangling pointer.
  ~TotalsSpy() { records::SetContractTotals({}); }
};

// Contract 3 (total 5000) with payments 31 (1000) and 32 (2000); the payment
// table made here when the account set has none yet.
bool MakeContractBooks(editortest::EditorDb& b) {
  if (!b.db().TableExists(QStringLiteral("HT_FKB")) &&
      !b.exec(QStringLiteral("CREATE TABLE HT_FKB (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER DEFAULT 0, "
                             "Code VARCHAR(50), Name VARCHAR(100), BillMan VARCHAR(50), FKMoneySQ NUMERIC(18,4), "
                             "FlagE INTEGER DEFAULT 0, FKDate TIMESTAMP, ExecMan VARCHAR(50))")))
    return false;
  if (!b.db().TableExists(QStringLiteral("HT_SFB")) &&
      !b.exec(QStringLiteral("CREATE TABLE HT_SFB (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER DEFAULT 0, "
                             "Code VARCHAR(50), BillMan VARCHAR(50), YSMoney NUMERIC(18,4), SSMoney NUMERIC(18,4))")))
    return false;
  // The condition 1=0 returns no rows but still brings the column list, which is all the
  // TotalPrice check below needs.
  const core::RecordsetPtr htb = b.db().OpenRecordset(QStringLiteral("Select * From HTB Where 1=0"));
  if (!htb) return false;
  if (!htb->HasField(QStringLiteral("TotalPrice")) && !b.exec(QStringLiteral("ALTER TABLE HTB ADD TotalPrice NUMERIC(18,4)")))
    return false;
  // The inserts are chained, so the first failure ends the set-up and the caller prints b.error().
  // Payments 31 and 32 add up to 3000, which leaves 2000 of the contract's 5000 free.
  return b.insert("HTB", {{"ID", 3}, {"Code", "HT003"}, {"Name", "改造工程"}, {"TotalPrice", 5000}}) &&
         b.insert("HT_FKB", {{"ID", 31}, {"ObjID", 3}, {"Code", "FK31"}, {"FKMoneySQ", 1000}, {"FlagE", 0}}) &&
         b.insert("HT_FKB", {{"ID", 32}, {"ObjID", 3}, {"Code", "FK32"}, {"FKMoneySQ", 2000}, {"FlagE", 0}});
}

// Describes the payment record to the editor. The ID 4249 and the table name are the same ones the
// flow test passes on directly, and tableGroup is the name the execute test expects to see as the
// spy's header.
recordeditor::RecordType PaymentType() {
  recordeditor::RecordType t;
  t.id = 4249;
  t.tableName = QStringLiteral("HT_FKB");
  t.tableGroup = QStringLiteral("HTB");
  t.caption = QStringLiteral("合同付款");
  t.showExec = 1;
  return t;
}

}  // namespace

class TestContractPayment : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void paymentWithinContractTotal_data() { testsupport::AddEngineRows(); }
  void paymentWithinContractTotal();
  void receiptAbovePlanAsked_data() { testsupport::AddEngineRows(); }
  void receiptAbovePlanAsked();
  void executeRecomputesContractTotals_data() { testsupport::AddEngineRows(); }
  void executeRecomputesContractTotals();
  void finishedPaymentFlowRecomputesItsContract_data() { testsupport::AddEngineRows(); }
  void finishedPaymentFlowRecomputesItsContract();
};

namespace {

// One payment saved under contract 3: the refusal shown, or empty when saved.
QString SavePayment(editortest::EditorDb& b, testsupport::ScriptedPrompter& prompter, qint64 record, const QString& amount) {
  // Record 0 means a new payment, any other ID opens that row for change. Contract 3 is handed
  // over as the parent in both cases.
  RecordEditor e(b.session(), PaymentType(), record == 0 ? recordeditor::kModeAdd : recordeditor::kModeModify, 3, record,
                 editortest::AllRights());
  MapForm f({"Code", "FKMoneySQ"});
  // A text of its own keeps a failed load from passing for a successful save, which is the empty
  // string.
  if (!e.Load(f)) return QStringLiteral("not loaded");
  // The code is typed for new payments only, so an edited one keeps its own. It is fixed, and the
  // test later finds the added row by it.
  if (record == 0) f.SetText(QStringLiteral("Code"), QStringLiteral("FK33"));
  f.SetText(QStringLiteral("FKMoneySQ"), amount);
  return e.SaveData(f, true) ? QString() : prompter.lastMessage();
}

// A receipt of 1000 planned and `paid` received; whether it was written.
bool SaveReceipt(editortest::EditorDb& b, const QString& code, const QString& paid) {
  recordeditor::RecordType t;
  t.id = 4006;
  t.tableName = QStringLiteral("HT_SFB");
  t.caption = QStringLiteral("收款");
  RecordEditor e(b.session(), t, recordeditor::kModeAdd, 3, 0, editortest::AllRights());
  MapForm f({"Code", "YSMoney", "SSMoney"});
  // A failed load and a refused save both return false, so the test that expects a refusal also
  // checks the message and the row count.
  if (!e.Load(f)) return false;
  f.SetText(QStringLiteral("Code"), code);
  f.SetText(QStringLiteral("YSMoney"), QStringLiteral("1000"));
  f.SetText(QStringLiteral("SSMoney"), paid);
  return e.SaveData(f, true);
}

}  // namespace

void TestContractPayment::paymentWithinContractTotal() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeContractBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  // Others 3000: a new 2500 would make 5500.
  QCOMPARE(SavePayment(b, prompter, 0, "2500"), QStringLiteral("总付款金额[5500]合同总金额[5000]"));
  // The refused payment must leave no third row behind.
  QCOMPARE(b.count("Select Count(*) From HT_FKB"), 2);
  // The edited payment itself is not counted twice.
  QCOMPARE(SavePayment(b, prompter, 32, "4001"), QStringLiteral("总付款金额[5001]合同总金额[5000]"));
  QCOMPARE(b.scalar("Select FKMoneySQ From HT_FKB Where ID=32").toDouble(), 2000.0);
  // 1000 of payment 31 plus 4000 is exactly 5000. Reaching the total is allowed, only going beyond
  // it is refused.
  QCOMPARE(SavePayment(b, prompter, 32, "4000"), QString());
  QCOMPARE(b.scalar("Select FKMoneySQ From HT_FKB Where ID=32").toDouble(), 4000.0);
  // Puts payment 32 back to 2000 by plain SQL, so the others are 3000 again and a new 2000 just
  // fits.
  QVERIFY(b.exec("Update HT_FKB Set FKMoneySQ=2000 Where ID=32"));
  QCOMPARE(SavePayment(b, prompter, 0, "2000"), QString());
  // The form has no ObjID field, so the link to contract 3 comes from the parent given to the
  // editor.
  QCOMPARE(b.scalar("Select ObjID From HT_FKB Where Code='FK33'").toLongLong(), qint64(3));
  QCOMPARE(b.scalar("Select FKMoneySQ From HT_FKB Where Code='FK33'").toDouble(), 2000.0);
  // The contract is now fully requested.
  QCOMPARE(SavePayment(b, prompter, 0, "0.01"), QStringLiteral("总付款金额[5000.01]合同总金额[5000]"));
}

void TestContractPayment::receiptAbovePlanAsked() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeContractBooks(b), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(SaveReceipt(b, QStringLiteral("SK1"), QStringLiteral("800")));
  // 800 is below the planned 1000, so no question may appear. This is checked before any answer is
  // scripted.
  QVERIFY(prompter.messageTexts().isEmpty());
  // The answer has to be in place before the save, since the question is asked while SaveData is
  // running.
  prompter.answerMessage(platform::Answer::No);
  QVERIFY(!SaveReceipt(b, QStringLiteral("SK2"), QStringLiteral("1200")));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("实际收款[1200]大于收付款计划金额[1000]，是否强制执行本次操作？"));
  QCOMPARE(b.count("Select Count(*) From HT_SFB Where Code='SK2'"), 0);
  prompter.answerMessage(platform::Answer::Yes);
  QVERIFY(SaveReceipt(b, QStringLiteral("SK3"), QStringLiteral("1200")));
  // SK1 and the confirmed SK3 are stored; SK2, answered with No, is not.
  QCOMPARE(b.count("Select Count(*) From HT_SFB"), 2);
}

void TestContractPayment::executeRecomputesContractTotals() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeContractBooks(b), qPrintable(b.error()));
  // ObjID 0 ties this payment to no contract, for the last part of the test.
  QVERIFY(b.insert("HT_FKB", {{"ID", 40}, {"ObjID", 0}, {"Code", "FK40"}, {"FKMoneySQ", 10}, {"FlagE", 0}}));
  testsupport::ScriptedPrompter prompter;
  TotalsSpy spy;
  MapForm f({"Code", "FKMoneySQ"});

  // The parent is passed as 0 here, so the contract 3 that the spy records has to come from
  // payment 31 itself.
  RecordEditor e(b.session(), PaymentType(), recordeditor::kModeModify, 0, 31, editortest::AllRights());
  QVERIFY(e.Load(f));
  QVERIFY(e.ProcExecute(1, f));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据执行成功！"));
  QCOMPARE(b.scalar("Select FlagE From HT_FKB Where ID=31").toInt(), 1);
  QCOMPARE(spy.calls.size(), 1);
  QCOMPARE(spy.calls[0].header, QStringLiteral("HTB"));
  QCOMPARE(spy.calls[0].contract, qint64(3));
  QCOMPARE(spy.calls[0].table, QStringLiteral("HT_FKB"));
  QCOMPARE(spy.calls[0].record, qint64(31));

  // A recomputation that fails leaves the flag as it was.
  spy.fail = true;
  // Asks for flag 0, which would take the execution back. The spy answers false, so neither the
  // row nor the editor may change.
  QVERIFY(!e.ProcExecute(0, f));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("无法完成此操作"));
  QCOMPARE(b.scalar("Select FlagE From HT_FKB Where ID=31").toInt(), 1);
  // The flag held by the editor has to agree with the stored one after the undo, or the next
  // action would start from a wrong state.
  QCOMPARE(e.mlngExecFlag, 1);

  // A payment under no contract recomputes nothing.
  spy.fail = false;
  // The failed recomputation was recorded as well, so the list is emptied before checking that
  // nothing is added.
  spy.calls.clear();
  RecordEditor loose(b.session(), PaymentType(), recordeditor::kModeModify, 0, 40, editortest::AllRights());
  QVERIFY(loose.Load(f));
  QVERIFY(loose.ProcExecute(1, f));
  QCOMPARE(b.scalar("Select FlagE From HT_FKB Where ID=40").toInt(), 1);
  QVERIFY(spy.calls.isEmpty());
}

void TestContractPayment::finishedPaymentFlowRecomputesItsContract() {
  EDITOR_OPEN(b);
  QVERIFY2(MakeContractBooks(b), qPrintable(b.error()));
  TotalsSpy spy;
  // Runs the effects of a finished flow without an editor. Only the record type, table and payment
  // ID go in, so contract 3 must be looked up from the payment row.
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 4249, QStringLiteral("HT_FKB"), 32));
  QCOMPARE(spy.calls.size(), 1);
  QCOMPARE(spy.calls[0].contract, qint64(3));
  QCOMPARE(spy.calls[0].record, qint64(32));
  // A payment row that is gone recomputes contract 0.
  QVERIFY(records::SaveAuthInfoOneAfter(b.db(), 4249, QStringLiteral("HT_FKB"), 99));
  // The callback still runs for the missing row 99, with contract 0 in place of an ID.
  QCOMPARE(spy.calls.size(), 2);
  QCOMPARE(spy.calls[1].contract, qint64(0));
  // A failing recomputation fails the approval's effects.
  spy.fail = true;
  QVERIFY(!records::SaveAuthInfoOneAfter(b.db(), 4249, QStringLiteral("HT_FKB"), 32));
  // Without the contract rules the call is logged and changes nothing.
  records::SetContractTotals({});
  QVERIFY(records::UpdateHTLR(b.db(), QStringLiteral("HTB"), 3, QStringLiteral("HT_FKB"), 32));
}

// The test class is declared in this source file, so its moc output has to be included after the
// class for the slots to be found.
TV_TEST_GUILESS_MAIN(TestContractPayment)
#include "tst_contractpayment.moc"
