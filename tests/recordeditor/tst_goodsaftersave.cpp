// An edited goods record saved through the record editor carries its
// change into its copies in the same save, on both engines: a new code
// reaches the bill of material and the open bills' lines; a carry that
// fails leaves the goods record and every copy as they were.

#include <QtTest>

#include "core/db/Recordset.h"
#include "params/ParamGlobals.h"
#include "params/mdlSysSetting.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Goods 0501 in a bill of material and on an executed and an open stock
// bill, with a stock cache row.
bool UsedGoods(editortest::EditorDb& b) {
  return b.insert("Pub_CJB", {{"ID", 1}, {"Code", "0501"}, {"Name", "矿泉水"}, {"GroupID", 0}, {"SalePrice", 5}}) &&
         b.insert("SC_BOM", {{"ID", 1}, {"ParentCode", "0900"}, {"Code", "0501"}, {"Name", "矿泉水"}}) &&
         b.insert("JXC_IOCK", {{"ID", 1}, {"Code", "R1"}, {"OrderType", 41}, {"FlagE", 1}}) &&
         b.insert("JXC_IOCK", {{"ID", 2}, {"Code", "R2"}, {"OrderType", 41}, {"FlagE", 0}}) &&
         b.insert("JXC_IOCKCJB", {{"ID", 1}, {"BillCode", "R1"}, {"CLCode", "0501"}, {"CLName", "矿泉水"}}) &&
         b.insert("JXC_IOCKCJB", {{"ID", 2}, {"BillCode", "R2"}, {"CLCode", "0501"}, {"CLName", "矿泉水"}}) &&
         b.insert("JXC_CKCJB", {{"ID", 1}, {"CKName", "总仓库"}, {"CLCode", "0501"}, {"Amount", 3}});
}

QString LineCode(editortest::EditorDb& b, int id) {
  return b.scalar("Select CLCode From JXC_IOCKCJB Where ID=?", {id}).toString();
}

}  // namespace

class TestGoodsAfterSave : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void cleanup() { params::gAutoLog = 0; }
  void editedGoodsCarriedInTheSave_data();
  void editedGoodsCarriedInTheSave();
};

void TestGoodsAfterSave::editedGoodsCarriedInTheSave_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("faultInCarry");
  for (const auto& [engine, name] : {std::pair{0, "sqlite"}, std::pair{1, "postgresql"}}) {
    QTest::addRow("%s carried", name) << engine << false;
    QTest::addRow("%s fault in the carry", name) << engine << true;
  }
}

void TestGoodsAfterSave::editedGoodsCarriedInTheSave() {
  EDITOR_OPEN(b);
  QFETCH(bool, faultInCarry);
  testsupport::ScriptedPrompter prompter;
  params::gAutoLog = 1;
  QVERIFY2(UsedGoods(b), qPrintable(b.error()));
  // The order lines cannot take the new texts: the carry fails.
  if (faultInCarry) QVERIFY(b.exec("Alter Table JXC_OrderCJB Drop Column Color"));
  const auto type = recordeditor::LoadRecordType(b.sys(), 4);
  QVERIFY(type);
  editortest::MapForm form({"Code", "Name"});
  recordeditor::RecordEditor e(b.session(), *type, recordeditor::kModeModify, 0, 1, editortest::AllRights());
  QVERIFY(e.Load(form));
  QCOMPARE(form.Text("Code"), QStringLiteral("0501"));
  form.SetText("Code", QStringLiteral("0599"));
  form.SetText("Name", QStringLiteral("矿泉水大瓶"));

  QCOMPARE(e.SaveData(form, true), !faultInCarry);
  if (faultInCarry) {
    QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("保存失败")));
    QCOMPARE(b.scalar("Select Code From Pub_CJB Where ID=1").toString(), QStringLiteral("0501"));
    QCOMPARE(b.scalar("Select Code From SC_BOM Where ID=1").toString(), QStringLiteral("0501"));
    QCOMPARE(LineCode(b, 2), QStringLiteral("0501"));
    QCOMPARE(e.mRet, 2);
    return;
  }
  QCOMPARE(b.scalar("Select Code From Pub_CJB Where ID=1").toString(), QStringLiteral("0599"));
  QCOMPARE(b.scalar("Select Code From SC_BOM Where ID=1").toString(), QStringLiteral("0599"));
  // An executed bill's line follows too (it used to keep 0501, its stock
  // under a goods that no longer existed).
  QCOMPARE(LineCode(b, 1), QStringLiteral("0599"));
  QCOMPARE(LineCode(b, 2), QStringLiteral("0599"));
  QCOMPARE(b.scalar("Select CLCode From JXC_CKCJB Where ID=1").toString(), QStringLiteral("0599"));
  QCOMPARE(b.scalar("Select CLName From JXC_IOCKCJB Where ID=1").toString(), QStringLiteral("矿泉水大瓶"));
  QCOMPARE(b.count("Select Count(*) From Sys_Log Where BillCode='0501' And Action='变更为 0599'"), 1);

  // A second save carries from the code now stored, not the first one.
  form.SetText("Code", QStringLiteral("0600"));
  QVERIFY(e.SaveData(form, true));
  QCOMPARE(b.scalar("Select Code From SC_BOM Where ID=1").toString(), QStringLiteral("0600"));
  QCOMPARE(LineCode(b, 1), QStringLiteral("0600"));
  QCOMPARE(LineCode(b, 2), QStringLiteral("0600"));
}

TV_TEST_GUILESS_MAIN(TestGoodsAfterSave)
#include "tst_goodsaftersave.moc"
