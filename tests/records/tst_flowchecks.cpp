// The content checks of asset records in their approval flow: before the
// maker's submission (quantity × price against the amount, registered
// pieces, out-stock warehouses) and before the last step (the required
// fields the record type's form carries); other kinds pass silently.

#include <QtTest>

#include "core/db/Recordset.h"
#include "records/FlowChecks.h"
#include "records/helpers/RecordsDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// One record of the checked kinds, its columns given as texts.
core::RecordsetPtr CheckedRecord(recordstest::RecordsDb& b, const QVariantMap& values) {
  // The table is created on each call, so a test can call this once per opened database. Columns
  // missing from the values stay NULL, which is how the empty-field cases are made.
  if (!b.exec("CREATE TABLE TChk (ID INTEGER, Code VARCHAR(20), Name VARCHAR(20), Amount MONEY, Price MONEY, "
              "SumP MONEY, AmountDJ MONEY, AmountEx MONEY, InCK VARCHAR(20), OutCK VARCHAR(20), LYType VARCHAR(20), "
              "EquipType1 VARCHAR(20), Remark2 VARCHAR(20), EMCust1 VARCHAR(20))"))
    return nullptr;
  QVariantMap row = values;
  // Replaces any ID in the values: the query below and the Equip_MX rows of submitChecks both rely
  // on ID 1.
  row.insert(QStringLiteral("ID"), 1);
  if (!b.insert("TChk", row)) return nullptr;
  core::RecordsetPtr rs = b.db().OpenRecordset(QStringLiteral("Select * From TChk Where ID=1"));
  // An empty result also becomes null, so a caller that has checked the pointer stands on a row.
  return rs && !rs->Eof() ? rs : nullptr;
}

}  // namespace

// Both data functions cross their cases with the engines, so they fill the engine column
// themselves instead of calling AddEngineRows. The test bodies do not fetch that column; they only
// open the database with RECORDS_OPEN.
class TestFlowChecks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void submitChecks_data();
  void submitChecks();
  void finalChecks_data();
  void finalChecks();
};

void TestFlowChecks::submitChecks_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QVariantMap>("values");
  QTest::addColumn<int>("pieces");  // Equip_MX rows of the record
  QTest::addColumn<int>("answer");  // to the question, when one is asked
  QTest::addColumn<bool>("passes");
  QTest::addColumn<QString>("message");  // empty: none shown
  const QString confirm = QStringLiteral("请确认提交审核部门是否正确，数量 单价 金额 是否吻合，单击确定继续提交！");
  const QString apart = QStringLiteral("数量 * 单价 <> 金额 ,相差太大");
  const QString finish = QStringLiteral("不能提交审核，请完善这些字段信息，再重新提交审批！");
  for (int engine : {0, 1}) {
    // Keeps the row names distinct, since each case is added once per engine.
    const QByteArray e = engine ? " pg" : " sqlite";
    // 3 × 10 = 30 agrees exactly with SumP.
    const QVariantMap asset{{"Amount", 3}, {"Price", 10}, {"SumP", 30}};
    QTest::newRow("asset agreeing, OK" + e) << engine << 5101 << asset << 0 << int(platform::Ok) << true << confirm;
    QTest::newRow("asset agreeing, Cancel" + e) << engine << 5101 << asset << 0 << int(platform::Cancel) << false << confirm;
    // The product 30 and the amount 30.02 differ by 0.02, about 0.0007 of the amount, so no remark
    // is added.
    QTest::newRow("asset within a thousandth" + e)
        << engine << 5101 << QVariantMap{{"Amount", 3}, {"Price", 10}, {"SumP", 30.02}} << 0 << int(platform::Ok) << true
        << confirm;
    // Here the difference is 0.1, about 0.0033 of the amount. The remark goes in front of the
    // question in the same box, and OK still submits: a difference warns but does not refuse.
    QTest::newRow("asset apart" + e) << engine << 5101 << QVariantMap{{"Amount", 3}, {"Price", 10}, {"SumP", 30.1}} << 0
                                     << int(platform::Ok) << true << apart + confirm;
    // Product and amount are both 0, which leaves no base for a relative difference; the plain
    // question is expected.
    QTest::newRow("asset of nothing" + e) << engine << 5101 << QVariantMap{{"Amount", 0}, {"Price", 10}, {"SumP", 0}}
                                          << 0 << int(platform::Ok) << true << confirm;
    // Four Equip_MX rows against a registered 5 refuse the submission outright, without a choice
    // for the user.
    QTest::newRow("registration short of pieces" + e)
        << engine << 5301 << QVariantMap{{"AmountDJ", 5}} << 4 << 0 << false
        << QStringLiteral("登记入库数量跟资产明细数量不一致，请检查确保生产的资产明细数量跟登记数量一致！");
    QTest::newRow("registration with its pieces" + e) << engine << 5301 << QVariantMap{{"AmountDJ", 5}} << 5 << 0 << true
                                                      << QString();
    // 0.5 gets the same message as 0, so a positive fraction of a piece is not enough. InCK is
    // filled to keep the warehouse message out.
    QTest::newRow("out-stock of half a piece" + e) << engine << 5303 << QVariantMap{{"AmountEx", 0.5}, {"InCK", "B"}} << 0
                                                   << 0 << false << QStringLiteral("出库数量必须大于0！ \n") + finish;
    // Both faults are reported in one box, each followed by the closing sentence.
    QTest::newRow("out-stock of nothing to nowhere" + e)
        << engine << 5303 << QVariantMap{{"AmountEx", 0}} << 0 << 0 << false
        << QStringLiteral("出库数量必须大于0！ \n") + finish + QStringLiteral("做出库时候，转入仓库等字段不能为空！ \n") + finish;
    QTest::newRow("transfer into its own warehouse" + e)
        << engine << 5303 << QVariantMap{{"AmountEx", 2}, {"InCK", "A"}, {"OutCK", "A"}, {"LYType", "调拨出库"}} << 0 << 0
        << false << QStringLiteral("转入仓库不能跟转出仓库是同一个仓库，请重新选择转入仓库！");
    QTest::newRow("transfer between warehouses" + e)
        << engine << 5303 << QVariantMap{{"AmountEx", 2}, {"InCK", "B"}, {"OutCK", "A"}, {"LYType", "调拨出库"}} << 0 << 0
        << true << QString();
    // Same warehouses as in the refused transfer, but another LYType: the comparison applies to
    // 调拨出库 and not to this kind.
    QTest::newRow("issue from and to one warehouse" + e)
        << engine << 5303 << QVariantMap{{"AmountEx", 2}, {"InCK", "A"}, {"OutCK", "A"}, {"LYType", "领用出库"}} << 0 << 0
        << true << QString();
    // The record holds nothing but its ID, so a check applied to this kind by mistake would be
    // likely to show up as a message.
    QTest::newRow("other kinds pass" + e) << engine << 7777 << QVariantMap{} << 0 << 0 << true << QString();
  }
}

void TestFlowChecks::submitChecks() {
  RECORDS_OPEN(b);
  QFETCH(int, kind);
  QFETCH(QVariantMap, values);
  QFETCH(int, pieces);
  QFETCH(int, answer);
  QFETCH(bool, passes);
  QFETCH(QString, message);
  const core::RecordsetPtr rs = CheckedRecord(b, values);
  QVERIFY2(rs, qPrintable(b.error()));
  // ObjID 1 ties the pieces to the record CheckedRecord made.
  for (int p = 1; p <= pieces; ++p) QVERIFY(b.insert("Equip_MX", {{"ID", p}, {"ObjID", 1}}));
  testsupport::ScriptedPrompter prompter;
  // An answer of 0 marks the cases where no question is expected, so none is queued.
  if (answer != 0) prompter.answerMessage(platform::Answer(answer));
  QCOMPARE(records::CheckSubmitAuth(b.db(), kind, *rs), passes);
  // Compares the whole list, so a second box fails the test as well as a wrong text.
  QCOMPARE(prompter.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
}

void TestFlowChecks::finalChecks_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QStringList>("formFields");  // codes the kind's form carries
  QTest::addColumn<QVariantMap>("values");
  QTest::addColumn<bool>("passes");
  QTest::addColumn<QString>("message");
  const QString closing = QStringLiteral("等字段不能为空，不能通过终审，请完善这些字段信息，再重新审批通过！");
  for (int engine : {0, 1}) {
    const QByteArray e = engine ? " pg" : " sqlite";
    // Name is on the form too but has a value, so only Remark2 and EMCust1 are listed, after a
    // heading made of Code and Name.
    QTest::newRow("asset with two required fields empty" + e)
        << engine << 9105 << QStringList{"Name", "Remark2", "EMCust1"} << QVariantMap{{"Code", "ZC1"}, {"Name", "锅炉"}}
        << false
        << QStringLiteral("资产编码[ZC1]名称[锅炉]  \nRemark2,\nEMCust1,\n") + closing;
    QTest::newRow("asset with them filled" + e)
        << engine << 9105 << QStringList{"Remark2", "EMCust1"}
        << QVariantMap{{"Code", "ZC1"}, {"Remark2", "x"}, {"EMCust1", "y"}} << true << QString();
    // Remark2 and EMCust1 are empty here as well, yet the record passes: a field is demanded only
    // if the form carries it.
    QTest::newRow("asset whose form carries none of them" + e)
        << engine << 9105 << QStringList{"Name"} << QVariantMap{{"Code", "ZC1"}} << true << QString();
    // No form fields are stored, so the demand for the target warehouse does not depend on the
    // form.
    QTest::newRow("out-stock without its warehouse" + e)
        << engine << 5303 << QStringList{} << QVariantMap{{"AmountEx", 1}} << false
        << QStringLiteral("转入仓库\n") + closing;
  }
}

void TestFlowChecks::finalChecks() {
  RECORDS_OPEN(b);
  QFETCH(int, kind);
  QFETCH(QStringList, formFields);
  QFETCH(QVariantMap, values);
  QFETCH(bool, passes);
  QFETCH(QString, message);
  const core::RecordsetPtr rs = CheckedRecord(b, values);
  QVERIFY2(rs, qPrintable(b.error()));
  // The asset kinds' forms as this test gives them (9105 stands for 5101).
  const int form = kind == 9105 ? 5101 : kind;
  // Clears the form's fields first, so that it carries exactly the codes of the data row. They
  // live in the system database, apart from the record.
  QVERIFY(b.sysExec(QStringLiteral("Delete From DBTblField Where ObjID=?"), {form}));
  int id = 0;
  // A braced list is evaluated from left to right, so Row already sees the increased id: the first
  // code gets ID 910501 and Row 1. Title, Field and Code are all the same text, so the expected
  // messages can use the code.
  for (const QString& code : formFields)
    QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, Title, Field, Code) "
                                     "Values (?, ?, ?, ?, 2, ?, ?, ?)"),
                      {910500 + ++id, form, form, id, code, code, code}));
  testsupport::ScriptedPrompter prompter;
  // Takes the form number, not the kind of the data row, because the fields were stored under it.
  QCOMPARE(records::CheckFinalAuthFields(&b.sys(), form, *rs), passes);
  QCOMPARE(prompter.messageTexts(), message.isEmpty() ? QStringList{} : QStringList{message});
}

TV_TEST_GUILESS_MAIN(TestFlowChecks)
#include "tst_flowchecks.moc"
