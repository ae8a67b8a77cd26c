// Saving a record through the editor's logic, on both engines: the member
// card with its password hash, the questions and refusals that come before
// anything is written, the top-up with its continuous codes and the member
// totals in the same transaction, and the faults the save used to have.

#include <QtTest>

#include "core/PasswordHash.h"
#include "core/db/Recordset.h"
#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::RecordEditor;

namespace {

// The names a MapForm is built with stand for the controls on the form. Pwd and PwdEx are the two
// password boxes that must agree, and BillMan is listed so that the value Load puts there can be
// read back.
const QStringList kMemberFields{"Code", "Name", "GroupID", "MemCardType", "Phone", "Pwd", "PwdEx", "UseFlag", "BillMan"};
const QStringList kTopUpFields{"BillCode", "BillDate", "JFValue", "JF", "SKMode", "BillMan", "Remark"};

// Nothing is denied by rights here, so a refusal seen in a test comes from the checks in the save
// itself. systemDb is a raw pointer read from the global at the moment of the call and does not
// keep the database alive, which is why each test runs EDITOR_OPEN first.
recordeditor::EditorServices AllowAll() {
  recordeditor::EditorServices s;
  s.operDenied = [](int, int) { return false; };
  s.canEditRecord = [](int, qint64, const QString&) { return true; };
  s.systemDb = core::gDbSys.get();
  return s;
}

// A type that cannot be loaded comes back as a default RecordType; the helper does not fail the
// test itself. The result is a copy, so duplicateValuesBound can change tableGroup without
// touching the stored type.
recordeditor::RecordType TypeOf(editortest::EditorDb& b, int id) {
  const auto t = recordeditor::LoadRecordType(b.sys(), id);
  return t ? *t : recordeditor::RecordType{};
}

// Sets GroupID to 1 whether or not such a group exists, so a test about the group must overwrite
// it after this call. UseFlag and BillMan are left alone on purpose of the checks: what they hold
// later was not typed here.
void FillMember(MapForm& f, const QString& code, const QString& pwd, const QString& pwdEx) {
  f.SetText("Code", code);
  f.SetText("Name", "王五");
  f.SetText("GroupID", "1");
  f.SetText("MemCardType", "储值卡");
  f.SetText("Pwd", pwd);
  f.SetText("PwdEx", pwdEx);
}

QString StoredPwd(editortest::EditorDb& b, const QString& code) {
  return b.scalar("Select Pwd From Member Where Code=?", {code}).toString();
}

}  // namespace

// Qt Test pairs a slot with the one of the same name ending in _data, so their order in the class
// does not matter. Each test opens its own editor database and builds its own form and editor, and
// shares no fields with the others.
class TestSaveData : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void memberCardPassword_data() { testsupport::AddEngineRows(); }
  void memberCardPassword();
  void refusalsWriteNothing_data();
  void refusalsWriteNothing();
  void duplicateMemberCodeRefused_data() { testsupport::AddEngineRows(); }
  void firstMemberNeedsNoGroupBeforeAnyIsMade_data() { testsupport::AddEngineRows(); }
  void firstMemberNeedsNoGroupBeforeAnyIsMade();
  void duplicateMemberCodeRefused();
  void duplicateValuesBound_data() { testsupport::AddEngineRows(); }
  void duplicateValuesBound();
  void topUpUpdatesTotals_data() { testsupport::AddEngineRows(); }
  void topUpUpdatesTotals();
  void failedTotalsLeaveNoTopUp_data() { testsupport::AddEngineRows(); }
  void failedTotalsLeaveNoTopUp();
  void editsAfterPrintAreSaved_data() { testsupport::AddEngineRows(); }
  void editsAfterPrintAreSaved();
  void addLikeKeepsTheSourcePassword_data() { testsupport::AddEngineRows(); }
  void addLikeKeepsTheSourcePassword();
  void viewOnlyWritesNothing_data() { testsupport::AddEngineRows(); }
  void viewOnlyWritesNothing();
};

void TestSaveData::memberCardPassword() {
  EDITOR_OPEN(b);
  // The editor is never handed this object, yet its messages are read back through it, so it has
  // to exist before SaveData runs.
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "散客"}}));
  {
    MapForm f(kMemberFields);
    RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeAdd, 0, 0, AllowAll());
    QVERIFY(e.Load(f));
    // The form has not been filled yet, so this name can only have come from Load.
    QCOMPARE(f.Text("BillMan"), QStringLiteral("张三"));
    FillMember(f, "880017", "7351", "7351");
    QVERIFY(e.SaveData(f, true));
    QCOMPARE(e.mRet, 1);
    QVERIFY(e.hidden);
  }
  QCOMPARE(b.scalar("Select UseFlag From Member Where Code='880017'").toString(), QStringLiteral("可用"));
  const QString hash = StoredPwd(b, "880017");
  QVERIFY(core::PasswordHash::IsHash(hash));
  QVERIFY(core::PasswordHash::Verify("7351", hash));
  const qint64 id = b.scalar("Select ID From Member Where Code='880017'").toLongLong();

  // A modify with both boxes left empty keeps the stored hash.
  {
    MapForm f(kMemberFields);
    // A fresh form and editor, so that nothing typed during the add can reach the modify. The last
    // argument is the ID of the record to open.
    RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeModify, 0, id, AllowAll());
    QVERIFY(e.Load(f));
    e.ApplyFieldRights(f);
    // The stored hash must not show in the box: it would count as typed text when the form is
    // saved.
    QCOMPARE(f.Text("Pwd"), QString());
    QCOMPARE(f.Text("PwdEx"), QString());
    f.SetText("Phone", "13800000000");
    QVERIFY(e.SaveData(f, true));
  }
  // Compared with the text read before the modify, so a hash that was itself hashed again would be
  // noticed.
  QCOMPARE(StoredPwd(b, "880017"), hash);
  QCOMPARE(b.scalar("Select Phone From Member Where ID=?", {id}).toString(), QStringLiteral("13800000000"));
  QVERIFY(prompter.asked().isEmpty());
}

void TestSaveData::refusalsWriteNothing_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("pwdEx");
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("message");
  for (int engine : {0, 1}) {
    const QByteArray e = engine == 0 ? "sqlite " : "pg ";
    // Each row breaks one rule only. Here 7315 differs from 7351 by two swapped digits while the
    // group is filled in; in the next row the passwords agree and the group is empty. The message
    // therefore shows which check refused.
    QTest::newRow(e + "passwords differ") << engine << "7315" << "1" << "两次密码输入不一致！";
    QTest::newRow(e + "no group chosen") << engine << "7351" << "" << "请选定分组！";
  }
}

void TestSaveData::refusalsWriteNothing() {
  QFETCH(QString, pwdEx);
  QFETCH(QString, group);
  QFETCH(QString, message);
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  // This row is what makes a group compulsory. Without any group the same empty GroupID is
  // accepted, as firstMemberNeedsNoGroupBeforeAnyIsMade shows.
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  MapForm f(kMemberFields);
  RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeAdd, 0, 0, AllowAll());
  QVERIFY(e.Load(f));
  FillMember(f, "880017", "7351", pwdEx);
  f.SetText("GroupID", group);
  QVERIFY(!e.SaveData(f, true));
  QCOMPARE(prompter.lastMessage(), message);
  // After a refusal mRet is 2 and the form stays open, so the user can correct the entry; a
  // completed save gives 1.
  QCOMPARE(e.mRet, 2);
  QVERIFY(!e.hidden);
  QCOMPARE(b.count("Select Count(*) From Member"), 0);
}

// With no member group made yet the first member could not be saved: the
// form asked for a group the list did not have.
void TestSaveData::firstMemberNeedsNoGroupBeforeAnyIsMade() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  MapForm f(kMemberFields);
  RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeAdd, 0, 0, AllowAll());
  QVERIFY(e.Load(f));
  FillMember(f, "880017", "7351", "7351");
  f.SetText("GroupID", "");
  QVERIFY2(e.SaveData(f, true), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From Member Where Code='880017'"), 1);
}

// A second member on a card number is refused, naming the holder; the add
// used to ask and, answered yes, put two members on one card.
void TestSaveData::duplicateMemberCodeRefused() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Member", {{"ID", 1}, {"Code", "880017"}, {"Name", "甲"}}));
  MapForm f(kMemberFields);
  RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeAdd, 0, 0, AllowAll());
  QVERIFY(e.Load(f));
  FillMember(f, "880017", "", "");
  // A Yes is kept ready so that a mere question would let the save through and fail the test. Only
  // an outright refusal passes.
  prompter.answerMessage(platform::Yes);
  QVERIFY(!e.SaveData(f, true));
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("卡号[880017]已被会员[甲]使用，不能保存！")});
  QCOMPARE(b.count("Select Count(*) From Member"), 1);
}

void TestSaveData::duplicateValuesBound() {
  // A value with an apostrophe broke the pasted duplicate query, and the
  // broken query refused the save.
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Member", {{"ID", 1}, {"Code", "A1"}, {"Name", "O'Brien"}}));
  // Department-like groups refuse; the record's own row does not count.
  recordeditor::RecordType refused = TypeOf(b, 3001);
  // The table group decides how a duplicate is treated: this one refuses, while Pub_CusGroup below
  // asks. Only the local copy is changed.
  refused.tableGroup = QStringLiteral("sys_ugroup");
  QVERIFY(b.insert("Pub_ParmSet", {{"Code", "fieldlistMember"}, {"Value", "Name|Bad Name|"}}));
  {
    MapForm f(kMemberFields);
    // Record 1 is saved again under its own name, O'Brien. Without leaving out the row being
    // edited, the check would find that row and refuse.
    RecordEditor e(b.session(), refused, recordeditor::kModeModify, 0, 1, AllowAll());
    QVERIFY(e.Load(f));
    f.SetText("GroupID", "1");
    QVERIFY(e.SaveData(f, true));
  }
  recordeditor::RecordType asked = TypeOf(b, 3001);
  asked.tableGroup = QStringLiteral("Pub_CusGroup");  // customer-like groups ask
  {
    MapForm f(kMemberFields);
    RecordEditor e(b.session(), asked, recordeditor::kModeAdd, 0, 0, AllowAll());
    QVERIFY(e.Load(f));
    FillMember(f, "A2", "", "");
    // The blank and the line break must be trimmed before the comparison. The question then shows
    // Name[O'Brien], and the count by exact name further down finds two rows, so the trimmed text
    // is also what is stored.
    f.SetText("Name", " O'Brien\r\n");
    prompter.answerMessage(platform::No);
    QVERIFY(!e.SaveData(f, true));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("Name[O'Brien]资料已经存在，是否继续录入？"));
    QCOMPARE(f.focused, QStringLiteral("Name"));
    // The same editor and form are used again after the No, so a declined question must leave the
    // entry ready to be saved.
    prompter.answerMessage(platform::Yes);
    QVERIFY(e.SaveData(f, true));
    QCOMPARE(b.count("Select Count(*) From Member Where Name=?", {"O'Brien"}), 2);
  }
  {
    MapForm f(kMemberFields);
    RecordEditor e(b.session(), refused, recordeditor::kModeAdd, 0, 0, AllowAll());
    QVERIFY(e.Load(f));
    FillMember(f, "A3", "", "");
    f.SetText("Name", "O'Brien");
    QVERIFY(!e.SaveData(f, true));
    QCOMPARE(prompter.lastMessage(), QStringLiteral("Name[O'Brien]资料已经存在,不能保存，请修改后再保存!"));
  }
  // The row inserted at the start and A2 make two; the refused A3 adds none.
  QCOMPARE(b.count("Select Count(*) From Member"), 2);
}

void TestSaveData::topUpUpdatesTotals() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.setGrades({{"普通会员", "0", "1"}, {"金卡会员", "50", "0.88"}}));
  QVERIFY(b.insert("Member", {{"ID", 5}, {"Code", "880017"}, {"Name", "甲"}}));
  MapForm f(kTopUpFields);
  // The 5 is the member the top-up belongs to, and it ends up in ObjID of Mem_Pay.
  RecordEditor e(b.session(), TypeOf(b, 3002), recordeditor::kModeAdd, 5, 0, AllowAll());
  // With this set, a save leaves the form open with the next code and the amounts still in place.
  // The second SaveData therefore needs no new input.
  e.continuousAdd = true;
  QVERIFY(e.Load(f));
  const QString first = f.Text("BillCode");
  QVERIFY2(first.startsWith("CZ") && first.endsWith("-0001"), qPrintable(first));
  f.SetText("BillDate", "2026-12-14 10:00:00");
  f.SetText("JFValue", "500");
  f.SetText("JF", "60");
  f.SetText("SKMode", "现金");
  QVERIFY(e.SaveData(f, true));
  QVERIFY(!e.hidden);
  QCOMPARE(e.mRet, 1);
  const QString second = f.Text("BillCode");
  // Dropping the last four characters keeps the prefix and the dash, so a code ending in -0001
  // must be followed by the same code ending in -0002.
  QCOMPARE(second, first.left(first.size() - 4) + "0002");
  QVERIFY(e.SaveData(f, true));
  QCOMPARE(b.count("Select Count(*) From Mem_Pay Where ObjID=5"), 2);
  QCOMPARE(b.count("Select Count(*) From Mem_Pay Where BillCode=?", {second}), 1);
  const auto m = b.db().OpenRecordset("Select * From Member Where ID=5");
  // Two saves of 500 and 60 give 1000 and 120. A total that was overwritten instead of added to
  // would stay at 500 and 60.
  QCOMPARE(m->Dec("TotalJE"), testsupport::D("1000"));
  QCOMPARE(m->Dec("TotalJF"), testsupport::D("120"));
  QCOMPARE(m->Text("MemGrade"), QStringLiteral("金卡会员"));
  QCOMPARE(m->Dec("YHAgio"), testsupport::D("0.88"));
}

void TestSaveData::failedTotalsLeaveNoTopUp() {
  // The totals ran after the top-up was stored and their failure was not
  // looked at: the top-up stayed and the balance was wrong.
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Member", {{"ID", 5}, {"Code", "880017"}, {"Name", "甲"}}));
  // The member's card spending can no longer be written (the views that read
  // the column follow the rename on both engines).
  QVERIFY(b.exec("Alter Table Member Rename Column TotalXFCZK To TotalXFCZKGone"));
  MapForm f(kTopUpFields);
  RecordEditor e(b.session(), TypeOf(b, 3002), recordeditor::kModeAdd, 5, 0, AllowAll());
  QVERIFY(e.Load(f));
  f.SetText("JFValue", "500");
  QVERIFY(!e.SaveData(f, true));
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("保存失败")));
  QCOMPARE(e.mRet, 2);
  // The top-up is rolled back, so the editor must not keep its ID, which would point to a row that
  // does not exist.
  QCOMPARE(e.mlngID, 0);
  QCOMPARE(b.count("Select Count(*) From Mem_Pay"), 0);
  QCOMPARE(b.dec("Select TotalJE From Member Where ID=5"), testsupport::D("0"));
  QVERIFY(b.exec("Alter Table Member Rename Column TotalXFCZKGone To TotalXFCZK"));
}

void TestSaveData::editsAfterPrintAreSaved() {
  // Once saved (Print saves first), OK only confirmed and dropped the edits
  // made in between.
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  MapForm f(kMemberFields);
  RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeAdd, 0, 0, AllowAll());
  QVERIFY(e.Load(f));
  FillMember(f, "880017", "", "");
  // False saves without closing the form, and true closes it once the save succeeds.
  QVERIFY(e.SaveData(f, false));
  QVERIFY(!e.hidden);
  f.SetText("Name", "王五改");
  // The editor was opened to add, but its record now exists, so this save must update that row. A
  // second insert would make the count 2.
  QVERIFY(e.SaveData(f, true));
  QVERIFY(e.hidden);
  QCOMPARE(b.count("Select Count(*) From Member"), 1);
  QCOMPARE(b.scalar("Select Name From Member").toString(), QStringLiteral("王五改"));
}

void TestSaveData::addLikeKeepsTheSourcePassword() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  const QString hash = core::PasswordHash::Make("7351", 1000);
  QVERIFY(b.insert("Member", {{"ID", 1}, {"Code", "880017"}, {"Name", "甲"}, {"GroupID", 1}, {"Pwd", hash}}));
  MapForm f(kMemberFields);
  RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeAddLike, 0, 1, AllowAll());
  QVERIFY(e.Load(f));
  QCOMPARE(f.Text("Pwd"), QString());
  // The copy needs a code of its own, because a card number already held by a member is refused.
  f.SetText("Code", "880018");
  QVERIFY(e.SaveData(f, true));
  QCOMPARE(b.count("Select Count(*) From Member"), 2);
  QCOMPARE(StoredPwd(b, "880018"), hash);
}

void TestSaveData::viewOnlyWritesNothing() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("Member", {{"ID", 1}, {"Code", "880017"}, {"Name", "甲"}, {"GroupID", 1}}));
  MapForm f(kMemberFields);
  // The view-only mark goes in the argument that carries the owning record's ID elsewhere.
  RecordEditor e(b.session(), TypeOf(b, 3001), recordeditor::kModeModify, recordeditor::kViewOnly, 1, AllowAll());
  QVERIFY(e.Load(f));
  f.SetText("Name", "乙");
  // SaveData returns true although nothing is written. Only mRet, still 2, tells the caller that
  // no record changed.
  QVERIFY(e.SaveData(f, true));
  QCOMPARE(e.mRet, 2);
  QCOMPARE(b.scalar("Select Name From Member").toString(), QStringLiteral("甲"));
}

TV_TEST_GUILESS_MAIN(TestSaveData)
#include "tst_savedata.moc"
