// What the record editor puts into a form and takes from it beyond the
// plain field transfer, on both engines: a movement starts from where its
// asset stands, an issue starts outgoing and in progress with both locked,
// an asset's class locks the other class field, the picked project's id
// and the parent's name travel behind the shown names.

#include <QtTest>

#include "recordeditor/RecordEditor.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::RecordEditor;

namespace {

// A record type over `table` (created with `columns`) whose parents are rows
// of `group`.
std::optional<recordeditor::RecordType> BindingType(editortest::EditorDb& b, int id, const QString& table,
                                                    const QString& columns, const QString& group) {
  if (!b.exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, %2)").arg(table, columns)) ||
      !b.sysExec(QStringLiteral("Delete From DBTblList Where ID=?"), {id}) ||
      !b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType, TableGroup) "
                                "Values (?, 0, 27, ?, ?, '记录', 0, 1100, 2700, 300, 0, 0, 0, 0, ?)"),
                 {id, id, table, group}))
    return std::nullopt;
  return recordeditor::LoadRecordType(b.sys(), id);
}

}  // namespace

class TestRecordBinding : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void movementStartsWhereItsAssetStands_data() { testsupport::AddEngineRows(); }
  void movementStartsWhereItsAssetStands();
  void issueStartsOutgoingAndLocked_data() { testsupport::AddEngineRows(); }
  void issueStartsOutgoingAndLocked();
  void assetClassLocksTheOtherClass_data() { testsupport::AddEngineRows(); }
  void assetClassLocksTheOtherClass();
  void hiddenIdsTravelBehindTheNames_data() { testsupport::AddEngineRows(); }
  void hiddenIdsTravelBehindTheNames();
};

void TestRecordBinding::movementStartsWhereItsAssetStands() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  const auto type = BindingType(b, 5008, "TR_Move", "ObjID INTEGER, OldDepartMent VARCHAR(50), OldBGMan VARCHAR(50), "
                                "OldAddress VARCHAR(50)", "EquipMent");
  QVERIFY2(type, qPrintable(b.error()));
  QVERIFY(b.insert("EquipMent", {{"ID", 7}, {"Code", "SB007"}, {"Name", "水泵"}, {"UseDepartment", "机修车间"},
                                 {"BGMan", "老王"}, {"Address", "泵房"}}));
  MapForm form({"ObjID", "OldDepartMent", "OldBGMan", "OldAddress"});
  RecordEditor e(b.session(), *type, recordeditor::kModeAdd, 7, 0, editortest::AllRights());
  QVERIFY(e.Load(form));
  QCOMPARE(form.Text("OldDepartMent"), QStringLiteral("机修车间"));
  QCOMPARE(form.Text("OldBGMan"), QStringLiteral("老王"));
  QCOMPARE(form.Text("OldAddress"), QStringLiteral("泵房"));
  QCOMPARE(form.Text("ObjID"), QStringLiteral("7"));
}

void TestRecordBinding::issueStartsOutgoingAndLocked() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  const auto type = BindingType(b, 4108, "TR_Issue", "Code VARCHAR(20), ZCIOType VARCHAR(20), JCState VARCHAR(20)",
                                QString());
  QVERIFY2(type, qPrintable(b.error()));
  MapForm form({"Code", "ZCIOType", "JCState"});
  RecordEditor e(b.session(), *type, recordeditor::kModeAdd, 0, 0, editortest::AllRights());
  QVERIFY(e.Load(form));
  e.ApplyFieldRights(form);
  QCOMPARE(form.Text("ZCIOType"), QStringLiteral("出库"));
  QCOMPARE(form.Text("JCState"), QStringLiteral("进行中"));
  QVERIFY(form.disabled.contains("zciotype"));
  QVERIFY(form.disabled.contains("jcstate"));
  QVERIFY(!form.disabled.contains("code"));
}

void TestRecordBinding::assetClassLocksTheOtherClass() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  const auto type = BindingType(b, 5106, "TR_Asset", "Code VARCHAR(20), EquipType VARCHAR(20), EquipType1 VARCHAR(20), "
                                "EquipType2 VARCHAR(20)", QString());
  QVERIFY2(type, qPrintable(b.error()));
  QVERIFY(b.insert("TR_Asset", {{"ID", 1}, {"Code", "A1"}, {"EquipType", "固定资产"}, {"EquipType1", "耗材"},
                                {"EquipType2", "机械"}}));
  QVERIFY(b.insert("TR_Asset", {{"ID", 2}, {"Code", "A2"}, {"EquipType", "库存物资"}, {"EquipType1", "耗材"},
                                {"EquipType2", "机械"}}));
  for (const auto& [id, emptied, open] : QList<std::tuple<int, const char*, const char*>>{
           {1, "EquipType1", "EquipType2"}, {2, "EquipType2", "EquipType1"}}) {
    MapForm form({"Code", "EquipType", "EquipType1", "EquipType2"});
    RecordEditor e(b.session(), *type, recordeditor::kModeModify, 0, id, editortest::AllRights());
    QVERIFY(e.Load(form));
    e.ApplyFieldRights(form);
    QCOMPARE(form.Text(emptied), QString());
    QVERIFY(form.disabled.contains(QString::fromLatin1(emptied).toLower()));
    QVERIFY(!form.Text(open).isEmpty());
    QVERIFY(!form.disabled.contains(QString::fromLatin1(open).toLower()));
  }
}

void TestRecordBinding::hiddenIdsTravelBehindTheNames() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  const auto type = BindingType(b, 9731, "TR_Work", "ObjID INTEGER, Code VARCHAR(20), XMID INTEGER, XMName VARCHAR(50)",
                                "HTB");
  QVERIFY2(type, qPrintable(b.error()));
  QVERIFY(b.insert("HTB", {{"ID", 7}, {"Code", "HT007"}, {"Name", "一期工程"}}));
  QVERIFY(b.insert("TR_Work", {{"ID", 1}, {"ObjID", 7}, {"Code", "W1"}, {"XMID", 4}, {"XMName", "二期"}}));
  MapForm form({"Code", "ObjName", "XMName"});
  RecordEditor e(b.session(), *type, recordeditor::kModeModify, 0, 1, editortest::AllRights());
  QVERIFY(e.Load(form));
  QCOMPARE(form.Text("ObjName"), QStringLiteral("一期工程"));
  QCOMPARE(form.TagOf("XMName").toLongLong(), qint64(4));
  // A project picked anew: its id is stored with its name.
  form.SetText("XMName", QStringLiteral("三期"));
  form.SetTagOf("XMName", 9);
  QVERIFY(e.SaveData(form, true));
  QCOMPARE(b.scalar("Select XMID From TR_Work Where ID=1").toLongLong(), qint64(9));
  QCOMPARE(b.scalar("Select XMName From TR_Work Where ID=1").toString(), QStringLiteral("三期"));
}

TV_TEST_GUILESS_MAIN(TestRecordBinding)
#include "tst_recordbinding.moc"
