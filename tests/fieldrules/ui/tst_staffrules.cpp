// The staff, area and flow field rules on a form of their fields, on both
// engines: a staff member picked in any person combo (WXMan) brings the
// department and telephone (an apostrophe in the name failed the lookup),
// the leaving state enables the leave date in its combo and check-box
// forms, a province lists its cities and a city fills the post code, a
// flow its name; Enter in the record editor's empcode fills the employee.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "core/DbGlobals.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/CtrlType.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/RecordType.h"
#include "recordeditor/helpers/EditorDb.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

struct StaffForm {
  QWidget form;
  QWidget* frame = new QWidget(&form);
  fields::ControlItems items;
  StaffForm() {
    items.SetForm(&form, frame);
    for (const char* f : {"NewDepartMent", "custom3", "LZDate", "CorpPost", "flowname"}) add(fields::ctTextBox, f);
    for (const char* f : {"WXMan", "ZZState", "CorpProvince", "CorpCity", "FlowID"}) add(fields::ctComboBox, f);
  }
  QWidget* add(int type, const char* field) {
    return items.AddCtrl(type, QLatin1String(field), QLatin1String(field), 0, 0, 1200, 300, 0, 0, 0, 0);
  }
  fields::ControlItem* item(const char* f) { return items.GetItem(QLatin1String(f)); }
  QComboBox* combo(const char* f) { return item(f)->cmbBox; }
  void click(const char* f) { fieldrules::ui::CtrlItems_Click(items, *item(f)); }
};

}  // namespace

class TestStaffRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() { fieldrules::ui::RegisterStaffFieldRules(); }
  void staffAreaAndFlowFields_data() { testsupport::AddEngineRows(); }
  void staffAreaAndFlowFields();
  void leaveStateCheckBoxEnablesLeaveDate();
  void enterInEmpCodeFillsTheEmployee_data() { testsupport::AddEngineRows(); }
  void enterInEmpCodeFillsTheEmployee();
  void rulesReadTheFormsAccountSet_data() { testsupport::AddEngineRows(); }
  void rulesReadTheFormsAccountSet();
};

void TestStaffRules::staffAreaAndFlowFields() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E1"}, {"Name", "O'Brien"}, {"NewDepartMent", "工程部"}, {"Tel", "8801"}}));
  QVERIFY(b.sysExec("Insert Into AreaCity (ID, ObjID, City, PostCode, OrderNo) Values (11, 3, '杭州', '310000', 1)"));
  QVERIFY(b.sysExec("Insert Into AreaCity (ID, ObjID, City, PostCode, OrderNo) Values (12, 3, '宁波', '315000', 2)"));
  QVERIFY(b.sysExec("Insert Into AreaCity (ID, ObjID, City, PostCode, OrderNo) Values (21, 4, '南京', '210000', 1)"));
  StaffForm f;
  f.combo("WXMan")->setEditable(true);
  f.item("WXMan")->SetText(QStringLiteral("O'Brien"));
  f.click("WXMan");
  QCOMPARE(f.item("NewDepartMent")->Text(), QStringLiteral("工程部"));
  QCOMPARE(f.item("custom3")->Text(), QStringLiteral("8801"));
  // Nobody of that name: the fields stay.
  f.item("WXMan")->SetText(QStringLiteral("无此人"));
  f.click("WXMan");
  QCOMPARE(f.item("custom3")->Text(), QStringLiteral("8801"));

  QComboBox* state = f.combo("ZZState");
  state->addItem(QStringLiteral("在职"), 0);
  state->addItem(QStringLiteral("离职"), 1);
  state->addItem(QStringLiteral("复职"), 2);
  state->setCurrentIndex(1);
  f.click("ZZState");
  QVERIFY(f.item("LZDate")->Enabled());
  state->setCurrentIndex(2);
  f.click("ZZState");
  QVERIFY(!f.item("LZDate")->Enabled());
  // Nothing chosen used to disable the leave date as well: it now stays as it was.
  state->setCurrentIndex(1);
  f.click("ZZState");
  state->setCurrentIndex(-1);
  f.click("ZZState");
  QVERIFY(f.item("LZDate")->Enabled());

  // A city chosen before a province leaves the post code.
  f.items.SetSystemDb(&b.sys());
  f.combo("CorpCity")->addItem(QStringLiteral("南京"), 21);
  f.combo("CorpCity")->setCurrentIndex(0);
  f.click("CorpCity");
  QCOMPARE(f.item("CorpPost")->Text(), QString());
  f.combo("CorpProvince")->addItem(QStringLiteral("浙江"), 3);
  f.combo("CorpProvince")->setCurrentIndex(0);
  f.click("CorpProvince");
  QComboBox* city = f.combo("CorpCity");
  QCOMPARE(city->count(), 2);
  QCOMPARE(city->itemText(1), QStringLiteral("宁波"));
  city->setCurrentIndex(1);
  f.click("CorpCity");
  QCOMPARE(f.item("CorpPost")->Text(), QStringLiteral("315000"));

  f.combo("FlowID")->addItem(QStringLiteral("付款审批"), 7);
  f.combo("FlowID")->setCurrentIndex(0);
  f.click("FlowID");
  QCOMPARE(f.item("flowname")->Text(), QStringLiteral("付款审批"));
}

void TestStaffRules::leaveStateCheckBoxEnablesLeaveDate() {
  QWidget form;
  fields::ControlItems items;
  items.SetForm(&form, new QWidget(&form));
  items.AddCtrl(fields::ctTextBox, QStringLiteral("LZDate"), QStringLiteral("离职日期"), 0, 0, 1200, 300, 0, 0, 0, 0);
  items.AddCtrl(fields::ctCheckBox, QStringLiteral("zzstate"), QStringLiteral("离职"), 0, 0, 1200, 300, 0, 0, 0, 0);
  fields::ControlItem* box = items.GetItem(QStringLiteral("zzstate"));
  box->SetValue(1);
  fieldrules::ui::CtrlItems_Click(items, *box);
  QVERIFY(items.GetItem(QStringLiteral("LZDate"))->Enabled());
  box->SetValue(0);
  fieldrules::ui::CtrlItems_Click(items, *box);
  QVERIFY(!items.GetItem(QStringLiteral("LZDate"))->Enabled());
}

// Enter in empcode used to do nothing: the employee's name and department
// now follow the typed code in the record editor.
void TestStaffRules::enterInEmpCodeFillsTheEmployee() {
  EDITOR_OPEN(b);
  constexpr int kType = 9131;
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E'7"}, {"Name", "赵六"}, {"NewDepartMent", "足疗部"}}));
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, ParentPath, "
                                   "TableGroup, AutoCode, lblWidth, ColWidth, RowHeight, NeedAuth, MsgID) Values "
                                   "(?, 0, 27, ?, 'RS_DDGL', '调动', '', '', 0, 1100, 2700, 300, 0, 0)"),
                    {kType, kType}));
  int row = 0;
  for (const char* f : {"EmpCode", "EmpMan", "DepartMent"})
    QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, "
                                     "Field, Code, Style, DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, "
                                     "IsLocked, NotNull, btncaption) Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, "
                                     "0, 0, 0, '')"),
                      {kType * 100 + ++row, kType, kType, row, QLatin1String(f), QLatin1String(f), QLatin1String(f)}));
  const std::optional<recordeditor::RecordType> type = recordeditor::LoadRecordType(b.sys(), kType);
  QVERIFY(type);
  recordeditor::ui::dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  fields::ControlItem* code = d.Items().GetItem(QStringLiteral("empcode"));
  QVERIFY(code && code->txtBox);
  code->txtBox->setFocus();
  QTest::keyClicks(code->txtBox, QStringLiteral("E'7"));
  QVERIFY(d.Items().GetItem(QStringLiteral("EmpMan"))->Text() != QStringLiteral("赵六"));
  QTest::keyClick(code->txtBox, Qt::Key_Return);
  QCOMPARE(d.Items().GetItem(QStringLiteral("EmpMan"))->Text(), QStringLiteral("赵六"));
  QCOMPARE(d.Items().GetItem(QStringLiteral("DepartMent"))->Text(), QStringLiteral("足疗部"));
}

// A form handed its window's account set reads that set, not the program's
// open one: with the program's set gone, the picked person still brings
// the department and telephone; a form without a set of its own does nothing.
void TestStaffRules::rulesReadTheFormsAccountSet() {
  EDITOR_OPEN(b);
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E1"}, {"Name", "张三"}, {"NewDepartMent", "工程部"}, {"Tel", "8801"}}));
  const core::DbToolPtr programSet = core::gDbAdo;
  core::gDbAdo.reset();
  StaffForm orphan;
  orphan.combo("WXMan")->setEditable(true);
  orphan.item("WXMan")->SetText(QStringLiteral("张三"));
  orphan.click("WXMan");
  const QString orphanTel = orphan.item("custom3")->Text();
  StaffForm f;
  f.items.SetAccountDb(&b.db());
  f.combo("WXMan")->setEditable(true);
  f.item("WXMan")->SetText(QStringLiteral("张三"));
  f.click("WXMan");
  const QString department = f.item("NewDepartMent")->Text(), tel = f.item("custom3")->Text();
  core::gDbAdo = programSet;
  QVERIFY(orphanTel.isEmpty());
  QCOMPARE(department, QStringLiteral("工程部"));
  QCOMPARE(tel, QStringLiteral("8801"));
}

TV_TEST_MAIN(TestStaffRules)
#include "tst_staffrules.moc"
