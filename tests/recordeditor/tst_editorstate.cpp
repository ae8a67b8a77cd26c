// The editor's state around a save: captions by mode, the audit flag of the
// record types in the check list, field access by rights 10 and 6, and the
// audit judged by the stored flag.

#include <QtTest>

#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "params/mdlSoftParm.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::RecordEditor;

namespace {

// Only the listed right codes are refused; every record counts as editable, so a refusal in a test
// comes from its right. The lambda holds its own copy of the list and outlives this call. The
// system database is a borrowed pointer read at this moment, so the tests open their database
// before calling this.
recordeditor::EditorServices Denying(QList<int> denied) {
  recordeditor::EditorServices s;
  s.operDenied = [denied](int, int oper) { return denied.contains(oper); };
  s.canEditRecord = [](int, qint64, const QString&) { return true; };
  s.systemDb = core::gDbSys.get();
  return s;
}

}  // namespace

// The caption, check list and field right tests run on engine 0 alone; the audit test writes to
// the database and runs once per engine row.
class TestEditorState : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void captions_data();
  void captions();
  void checkListByWholeNumbers_data();
  void checkListByWholeNumbers();
  void fieldRights_data();
  void fieldRights();
  void auditJudgedByStoredFlag_data() { testsupport::AddEngineRows(); }
  void auditJudgedByStoredFlag();
};

void TestEditorState::captions_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<qint64>("parent");
  QTest::addColumn<QString>("caption");
  // Modes 2 and 8 share one suffix, so a record added from a copy is titled like a plain new one.
  QTest::newRow("add") << 2 << qint64(0) << "会员资料_增加";
  QTest::newRow("add like") << 8 << qint64(0) << "会员资料_增加";
  QTest::newRow("modify") << 3 << qint64(0) << "会员资料_修改";
  QTest::newRow("approve") << 5 << qint64(0) << "会员资料_审批";
  // A parent of -3 asks for the view caption, but only mode 0 lets it through, as the next row
  // shows; that text follows the name without an underscore.
  QTest::newRow("view, the mode's suffix wins") << 3 << qint64(-3) << "会员资料_修改";
  QTest::newRow("view without a mode") << 0 << qint64(-3) << "会员资料查看";
}

void TestEditorState::captions() {
  QFETCH(int, mode);
  QFETCH(qint64, parent);
  QFETCH(QString, caption);
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  recordeditor::RecordType t;
  t.caption = QStringLiteral("会员资料");
  // The caption is ready once the editor is constructed; no record is loaded.
  RecordEditor e(b.session(), t, mode, parent, 0, Denying({}));
  QCOMPARE(e.Caption(), caption);
}

void TestEditorState::checkListByWholeNumbers_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("shown");
  QTest::newRow("listed") << 6073 << true;
  QTest::newRow("first listed") << 6053 << true;
  // 73 ends the listed 6073 and 607 begins it; neither may count as listed.
  QTest::newRow("the tail of a listed number") << 73 << false;
  QTest::newRow("the head of a listed number") << 607 << false;
}

void TestEditorState::checkListByWholeNumbers() {
  // The list was searched for the number and a comma as text: 73 matched "6073,".
  QFETCH(int, type);
  QFETCH(bool, shown);
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // The list is a global shared by all rows. The result is taken into a local and the list put
  // back before QCOMPARE, because a failing QCOMPARE returns at once and would leave the changed
  // list to later tests.
  const QString saved = params::gCheckList;
  params::gCheckList = QStringLiteral("6053,6073,");
  recordeditor::RecordType t;
  t.id = type;
  RecordEditor e(b.session(), t, 3, 0, 0, Denying({}));
  const bool result = e.ShowsAuditFlag();
  params::gCheckList = saved;
  QCOMPARE(result, shown);
}

void TestEditorState::fieldRights_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<QList<int>>("denied");
  QTest::addColumn<QStringList>("disabled");
  QTest::addColumn<QStringList>("secret");
  QTest::newRow("all rights") << 3 << QList<int>{} << QStringList{} << QStringList{};
  // Without right 10 the fields of the strict list are disabled, but only on an existing record;
  // in add mode, the next row, they stay open so that a new record can be filled in.
  QTest::newRow("no right 10, modify") << 3 << QList<int>{10} << QStringList{"name", "phone"} << QStringList{};
  QTest::newRow("no right 10, add") << 2 << QList<int>{10} << QStringList{} << QStringList{};
  // Right 6 works in add mode too. Of the two fields on the secret list only Phone is expected, as
  // the form has no IDNumber.
  QTest::newRow("no right 6, add") << 2 << QList<int>{6} << QStringList{} << QStringList{"phone"};
  QTest::newRow("neither") << 3 << QList<int>{6, 10} << QStringList{"name", "phone"} << QStringList{"phone"};
}

void TestEditorState::fieldRights() {
  QFETCH(int, mode);
  QFETCH(QList<int>, denied);
  QFETCH(QStringList, disabled);
  QFETCH(QStringList, secret);
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.insert("Member", {{"ID", 1}, {"Code", "880017"}, {"Name", "甲"}}));
  // The record type's number ends the parameter code, so each type has its own lists; the names in
  // a list are each closed by '|'.
  QVERIFY(b.insert("Pub_ParmSet", {{"Code", "fieldstrict3001"}, {"Value", "Name|Phone|"}}));
  QVERIFY(b.insert("Pub_ParmSet", {{"Code", "fieldcrypt3001"}, {"Value", "Phone|IDNumber|"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3001);
  QVERIFY(type);
  MapForm f({"Code", "Name", "Phone", "GroupID"});
  // Mode 2 opens with ID 0, as no record exists yet; the other mode opens the member inserted
  // above.
  RecordEditor e(b.session(), *type, mode, 0, mode == 2 ? 0 : 1, Denying(denied));
  QVERIFY(e.Load(f));
  e.ApplyFieldRights(f);
  QStringList gotDisabled = f.disabled.values();
  QStringList gotSecret = f.protectedFields.values();
  // The expected lists are written in sorted order, so sorting here keeps the comparison
  // independent of the order in which the form hands out its names.
  gotDisabled.sort();
  gotSecret.sort();
  QCOMPARE(gotDisabled, disabled);
  QCOMPARE(gotSecret, secret);
}

void TestEditorState::auditJudgedByStoredFlag() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  // The bill starts unaudited, so the first audit below is allowed.
  QVERIFY(b.insert("JXC_IOCK", {{"ID", 7}, {"Code", "XS7"}, {"OrderType", 2}, {"CheckFlag", 0}}));
  recordeditor::RecordType t;
  t.id = 9001;
  t.tableName = QStringLiteral("JXC_IOCK");
  t.caption = QStringLiteral("单据");
  RecordEditor e(b.session(), t, 3, 0, 7, Denying({}));
  MapForm f({"Code", "AuthMan"});
  QVERIFY(e.Load(f));
  QVERIFY(e.ProcAudit(1, f));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据审核成功！"));
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID=7").toInt(), 1);
  QCOMPARE(b.scalar("Select AuthMan From JXC_IOCK Where ID=7").toString(), QStringLiteral("张三"));
  // The form shows whom the audit stored.
  QCOMPARE(f.Text("AuthMan"), QStringLiteral("张三"));
  // The stored flag is now 1, so a second audit is refused with its own message.
  QVERIFY(!e.ProcAudit(1, f));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经审核不能再审核！"));
  // Another window unaudited it meanwhile: the stored flag decides.
  QVERIFY(b.exec("Update JXC_IOCK Set CheckFlag=0 Where ID=7"));
  // This editor has already audited the bill itself, so success here shows that the flag is read
  // afresh and not remembered. The 0 in the next call takes the audit back.
  QVERIFY(e.ProcAudit(1, f));
  QVERIFY(e.ProcAudit(0, f));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据反审核成功！"));
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID=7").toInt(), 0);
  // Without the right nothing changes.
  RecordEditor denied(b.session(), t, 3, 0, 7, Denying({5}));
  // The flag is 0 at this point, so an audit would otherwise go through; the refusal can only come
  // from the denied right 5.
  QVERIFY(denied.Load(f));
  QVERIFY(!denied.ProcAudit(1, f));
  QCOMPARE(b.scalar("Select CheckFlag From JXC_IOCK Where ID=7").toInt(), 0);
}

TV_TEST_GUILESS_MAIN(TestEditorState)
#include "tst_editorstate.moc"
