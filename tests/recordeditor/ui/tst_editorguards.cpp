// What the record editor keeps for the user: a refused save on closing
// leaves the window open with its edits, continuous adding in the approve
// mode adds the next record, and the group list offers only the groups the
// user's data scope reaches.

#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "core/db/Recordset.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using recordeditor::ui::dlgInputEx;

namespace {

constexpr int kCustomerKind = 9401;

fields::ControlItem* GuardField(dlgInputEx& d, const char* name) { return d.Items().GetItem(QString::fromLatin1(name)); }

// Customers with a code, a name and a group list (Pub_CusGroup has a data
// scope).
bool AddCustomerKind(editortest::EditorDb& b) {
  if (!b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType, TableGroup) "
                                "Values (?, 0, 27, ?, 'Pub_Customer', '客户', 0, 1100, 2700, 300, 0, 0, 0, 0, "
                                "'Pub_CusGroup')"),
                 {kCustomerKind, kCustomerKind}))
    return false;
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) Values (?, ?, ?, ?, 2, 1, "
      "1, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, '')");
  const QList<std::tuple<int, int, const char*, const char*, int>> rows{
      {940101, 1, "编码", "Code", 0}, {940102, 2, "名称", "Name", 0}, {940103, 3, "分组", "GroupID", 1}};
  for (const auto& [id, row, title, name, style] : rows)
    if (!b.sysExec(field, {id, kCustomerKind, kCustomerKind, row, QString::fromUtf8(title), QString::fromLatin1(name),
                           QString::fromLatin1(name), style}))
      return false;
  for (int g = 1; g <= 3; ++g)
    if (!b.insert("Pub_CusGroup", {{"ID", g}, {"ParentID", 0}, {"Code", QStringLiteral("G%1").arg(g)},
                                   {"Name", QStringLiteral("区域%1").arg(g)}, {"OrderNo", g}}))
      return false;
  return true;
}

QStringList GroupComboTexts(fields::ControlItem* item) {
  QStringList out;
  for (int i = 0; i < item->cmbBox->count(); ++i) out << item->cmbBox->itemText(i);
  return out;
}

}  // namespace

class TestEditorGuards : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { fieldrules::ui::RegisterMemberFieldRules(); }
  void refusedSaveOnCloseKeepsTheEdits_data() { testsupport::AddEngineRows(); }
  void refusedSaveOnCloseKeepsTheEdits();
  void continuousAddWhileApproving_data() { testsupport::AddEngineRows(); }
  void continuousAddWhileApproving();
  void groupListFollowsDataScope_data() { testsupport::AddEngineRows(); }
  void groupListFollowsDataScope();
};

// Closing with changes asked to save, cleared the change mark first and
// then saved: a refused save let the next close go without a question and
// the edits were lost.
void TestEditorGuards::refusedSaveOnCloseKeepsTheEdits() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3001);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 1, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  GuardField(d, "Code")->SetText("880019");
  GuardField(d, "Name")->SetText("孙七");
  GuardField(d, "MemCardType")->SetText("储值卡");
  fieldrules::ui::CtrlItems_Click(d.Items(), *GuardField(d, "MemCardType"));
  GuardField(d, "Pwd")->SetText("1");
  GuardField(d, "PwdEx")->SetText("2");
  prompter.answerMessage(platform::Yes);
  d.close();
  QCOMPARE(prompter.messageTexts(),
           (QStringList{QStringLiteral("单据已经改变，是否保存当前单据?"), QStringLiteral("两次密码输入不一致！")}));
  QVERIFY(d.isVisible());
  QCOMPARE(GuardField(d, "Name")->Text(), QStringLiteral("孙七"));
  QCOMPARE(b.count("Select Count(*) From Member"), 0);
  // The next close asks again; the corrected record is saved.
  GuardField(d, "PwdEx")->SetText("1");
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  d.close();
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("单据已经改变，是否保存当前单据?")});
  QVERIFY(!d.isVisible());
  QCOMPARE(b.count("Select Count(*) From Member Where Code='880019'"), 1);
}

// The approve mode with 连续增加 looked the next record up by ID 0 and
// failed with "该记录已经不存在！"; the next save adds a record.
void TestEditorGuards::continuousAddWhileApproving() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.insert("Mem_Group", {{"ID", 1}, {"Code", "01"}, {"Name", "普通客户"}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Member", {{"ID", 8}, {"Code", "880020"}, {"Name", "周八"}, {"GroupID", 1}, {"MemCardType", "储值卡"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 3001);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeApprove, 0, 8, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  auto* keepOpen = d.findChild<QCheckBox*>(QStringLiteral("chkAddType"));
  QVERIFY(keepOpen && keepOpen->isVisibleTo(&d));
  keepOpen->setChecked(true);
  GuardField(d, "Name")->SetText("周八一");
  QVERIFY2(d.SaveData(true), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(b.scalar("Select Name From Member Where ID=8").toString(), QStringLiteral("周八一"));
  GuardField(d, "Code")->SetText("880021");
  GuardField(d, "Name")->SetText("吴九");
  QVERIFY2(d.SaveData(true), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(b.count("Select Count(*) From Member"), 2);
  QCOMPARE(b.scalar("Select Name From Member Where Code='880021'").toString(), QStringLiteral("吴九"));
  QCOMPARE(b.scalar("Select Name From Member Where ID=8").toString(), QStringLiteral("周八一"));
}

// The group list of the editor showed every group of the table, whatever
// groups the user's data scope allowed.
void TestEditorGuards::groupListFollowsDataScope() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY2(AddCustomerKind(b), qPrintable(b.error()));
  const auto type = recordeditor::LoadRecordType(b.sys(), kCustomerKind);
  QVERIFY(type);
  const int holder = params::gPermUserID;
  params::gPermUserID = 77;
  const int scopeRow = params::mdlSystem::GetGroupPermBase(QStringLiteral("Pub_CusGroup")) + core::gSoftID;
  QVERIFY(b.exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (77, ?, '|3|1|')"),
                 {scopeRow}));
  QStringList scoped;
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    scoped = GroupComboTexts(GuardField(d, "GroupID"));
  }
  params::gPermUserID = 78;
  QStringList all;
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    all = GroupComboTexts(GuardField(d, "GroupID"));
  }
  params::gPermUserID = holder;
  QCOMPARE(scoped, (QStringList{QStringLiteral("区域1"), QStringLiteral("区域3")}));
  QCOMPARE(all, (QStringList{QStringLiteral("区域1"), QStringLiteral("区域2"), QStringLiteral("区域3")}));
}

TV_TEST_MAIN(TestEditorGuards)
#include "tst_editorguards.moc"
