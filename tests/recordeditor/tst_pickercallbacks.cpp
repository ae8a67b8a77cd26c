// Picks handed back to the record editor: the rule of the field the picker
// serves, the table an object pick reads, people appended to lists by whole
// names, the seal checks and the employee's department (names bound).

#include <QtTest>

#include "core/db/Recordset.h"
#include "recordeditor/PickerCallbacks.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using editortest::MapForm;
using recordeditor::PickContext;
using recordeditor::PickRule;

Q_DECLARE_METATYPE(recordeditor::PickRule)

class TestPickerCallbacks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rulesByField_data();
  void rulesByField();
  void objectTables_data();
  void objectTables();
  void appendPersonByWholeNames_data();
  void appendPersonByWholeNames();
  void objectPickOfMemberTypeReadsMembers_data() { testsupport::AddEngineRows(); }
  void objectPickOfMemberTypeReadsMembers();
  void employeeNameWithApostropheIsBound_data() { testsupport::AddEngineRows(); }
  void employeeNameWithApostropheIsBound();
  void listAndGroupPicks_data() { testsupport::AddEngineRows(); }
  void listAndGroupPicks();
};

void TestPickerCallbacks::rulesByField_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<PickRule>("rule");
  QTest::newRow("ObjID") << "ObjID" << PickRule::Object;
  QTest::newRow("objname") << "objname" << PickRule::Object;
  QTest::newRow("HTCode") << "HTCode" << PickRule::Contract;
  QTest::newRow("ProjName") << "ProjName" << PickRule::Contract;
  QTest::newRow("XMName") << "XMName" << PickRule::Project;
  QTest::newRow("ZLCode") << "ZLCode" << PickRule::Archive;
  QTest::newRow("YZName") << "YZName" << PickRule::Seal;
  QTest::newRow("AuthManList") << "AuthManList" << PickRule::ListAppend;
  QTest::newRow("UserListPerm") << "UserListPerm" << PickRule::ListAppend;
  QTest::newRow("GroupID") << "GroupID" << PickRule::Group;
  QTest::newRow("UseDepartment") << "UseDepartment" << PickRule::Department;
  QTest::newRow("EmpMan") << "EmpMan" << PickRule::Employee;
  QTest::newRow("other field") << "Remark" << PickRule::Plain;
  QTest::newRow("no field") << "" << PickRule::Plain;
}

void TestPickerCallbacks::rulesByField() {
  QFETCH(QString, field);
  QFETCH(PickRule, rule);
  QCOMPARE(recordeditor::PickRuleOf(field), rule);
}

void TestPickerCallbacks::objectTables_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<QString>("table");  // "" = none
  QTest::newRow("customers") << 2013 << "Pub_Customer";
  QTest::newRow("members") << 3002 << "Member";
  QTest::newRow("contract") << 4100 << "HTB";
  QTest::newRow("4261 is an asset") << 4261 << "EquipMent";
  QTest::newRow("4262 contract equipment") << 4262 << "HT_SB";
  QTest::newRow("asset voucher") << 6003 << "EquipMent";
  QTest::newRow("staff") << 7001 << "RS_Employee";
  QTest::newRow("no family") << 5001 << "";
}

void TestPickerCallbacks::objectTables() {
  QFETCH(int, type);
  QFETCH(QString, table);
  const auto family = recordeditor::ObjectFamilyOf(type);
  QCOMPARE(family ? family->table : QString(), table);
}

void TestPickerCallbacks::appendPersonByWholeNames_data() {
  QTest::addColumn<QString>("list");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("result");
  QTest::newRow("empty list") << "" << "A" << "A";
  QTest::newRow("appended") << "A" << "B" << "A,B";
  QTest::newRow("already there") << "A,B" << "B" << "A,B";
  QTest::newRow("part of a longer name is a name of its own") << "李四,王五" << "李" << "李四,王五,李";
}

void TestPickerCallbacks::appendPersonByWholeNames() {
  QFETCH(QString, list);
  QFETCH(QString, name);
  QFETCH(QString, result);
  QCOMPARE(recordeditor::AppendPerson(list, name), result);
}

void TestPickerCallbacks::objectPickOfMemberTypeReadsMembers() {
  EDITOR_OPEN(b);
  // A customer and a member under the same ID: a member type picks members.
  QVERIFY(b.insert("Pub_Customer", {{"ID", 7}, {"Code", "C7"}, {"Name", "客户七"}}));
  QVERIFY(b.insert("Member", {{"ID", 7}, {"Code", "880007"}, {"Name", "会员七"}}));
  MapForm form({"ObjID", "ObjName"});
  const PickContext ctx{3002, QStringLiteral("objname"), false};
  const auto out = recordeditor::PickRow(b.db(), form, ctx, QStringLiteral("880007"), QStringLiteral("会员七"), 7);
  QCOMPARE(out.parentId, qint64(7));
  QCOMPARE(form.Text("ObjID"), QStringLiteral("7"));
  QCOMPARE(form.Text("ObjName"), QStringLiteral("会员七"));
  QCOMPARE(out.detailObjId, qint64(7));

  // A type without a family only takes the master's ID.
  MapForm other({"ObjID", "ObjName"});
  const auto none = recordeditor::PickRow(b.db(), other, {5001, QStringLiteral("objid"), false}, "X", "Y", 9);
  QCOMPARE(none.parentId, qint64(9));
  QCOMPARE(other.Text("ObjID"), QString());
}

void TestPickerCallbacks::employeeNameWithApostropheIsBound() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E1"}, {"Name", "O'Brien"}, {"NewDepartMent", "前厅部"}}));
  MapForm form({"EmpMan", "DepartMent"});
  recordeditor::PickRow(b.db(), form, {7101, QStringLiteral("EmpMan"), false}, "E1", "O'Brien", 1);
  QCOMPARE(form.Text("EmpMan"), QStringLiteral("O'Brien"));
  QCOMPARE(form.Text("DepartMent"), QStringLiteral("前厅部"));
}

void TestPickerCallbacks::listAndGroupPicks() {
  EDITOR_OPEN(b);
  MapForm form({"AuthManList", "GroupID", "UseDepartment", "Remark"});
  form.SetText("AuthManList", "李四");
  recordeditor::PickRow(b.db(), form, {9101, QStringLiteral("authmanlist"), false}, "U1", "王五", 1);
  recordeditor::PickRow(b.db(), form, {9101, QStringLiteral("authmanlist"), false}, "U1", "王五", 1);
  QCOMPARE(form.Text("AuthManList"), QStringLiteral("李四,王五"));

  // A group reloads the custodians only while users are kept by group; a
  // department always.
  auto out = recordeditor::PickRow(b.db(), form, {6101, QStringLiteral("groupid"), false}, "", "前厅部", 3);
  QCOMPARE(form.Text("GroupID"), QStringLiteral("3"));
  QCOMPARE(out.reloadCustodiansOf, qint64(0));
  out = recordeditor::PickRow(b.db(), form, {6101, QStringLiteral("groupid"), true}, "", "前厅部", 3);
  QCOMPARE(out.reloadCustodiansOf, qint64(3));
  out = recordeditor::PickRow(b.db(), form, {6101, QStringLiteral("usedepartment"), false}, "", "洗浴部", 4);
  QCOMPARE(out.reloadCustodiansOf, qint64(4));

  // A plain field takes the text; with no field the pick is a detail row.
  recordeditor::PickRow(b.db(), form, {9101, QStringLiteral("Remark"), false}, "C", "备注文字", 1);
  QCOMPARE(form.Text("Remark"), QStringLiteral("备注文字"));
  QVERIFY(!recordeditor::PickRow(b.db(), form, {9101, QString(), false}, "C", "X", 1).handled);

  // A group node of a list's tree.
  QVERIFY(b.insert("Sys_UGroup", {{"ID", 8}, {"ParentID", 0}, {"Code", "08"}, {"Name", "财务部"}}));
  recordeditor::PickGroupNode(b.db(), form, {6101, QStringLiteral("UseDepartment"), false}, 8, "ignored", "Sys_UGroup");
  QCOMPARE(form.Text("UseDepartment"), QStringLiteral("财务部"));
}

TV_TEST_GUILESS_MAIN(TestPickerCallbacks)
#include "tst_pickercallbacks.moc"
