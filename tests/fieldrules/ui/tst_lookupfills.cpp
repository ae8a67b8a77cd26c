// The fields that follow a picked project, contract, seal, department or
// employee on both engines: only the form's fields are filled, names and
// codes are bound (an apostrophe failed the lookup), a seal lent out or
// still naming a project is refused with its message and fills nothing.

#include <QtTest>

#include "fieldrules/LookupFills.h"
#include "fieldrules/ui/ControlFields.h"
#include "fields/CtrlType.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Calls the lookup functions directly, without clicks, on a form of plain text boxes and rows
// inserted for the test. The functions write through ControlFields, which wraps the form's items,
// and return whether the pick holds. The id argument works both ways: it reports the row found by
// name, or names the row when the name is empty. One form and one database serve the whole test,
// so the order counts: a box is checked as empty before the step that fills it.
struct LookupForm {
  QWidget form;
  fields::ControlItems items;
  LookupForm() {
    items.SetForm(&form, new QWidget(&form));
    // There is a box for the seal's code but none for its name: the field name given to
    // UpdateCtrlCodeByName selects the check and needs no control.
    for (const char* f : {"xmname", "HTCust2", "XMVal5", "htcode", "projname", "Custom1", "BQPrice", "yzcode", "deptcode",
                          "EmpMan", "DepartMent"})
      items.AddCtrl(fields::ctTextBox, QLatin1String(f), QLatin1String(f), 0, 0, 1200, 300, 0, 0, 0, 0);
  }
  QString text(const char* f) { return items.GetItem(QLatin1String(f))->Text(); }
};

}  // namespace

class TestLookupFills : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void pickedRowsFillTheirFields_data() { testsupport::AddEngineRows(); }
  void pickedRowsFillTheirFields();
};

void TestLookupFills::pickedRowsFillTheirFields() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  core::DbTool& db = b.db();
  QVERIFY(b.insert("HT_XMB", {{"ID", 4}, {"Name", "O'Brien工程"}, {"HTCust2", "甲方"}, {"XMVal5", testsupport::V("2.5")}}));
  // ID 8 goes in before ID 7, so taking the first row inserted would give HT008 and fail the check
  // below.
  QVERIFY(b.insert("HTB", {{"ID", 8}, {"Code", "HT008"}, {"Name", "二期"}, {"Custom1", "c1"}}));
  QVERIFY(b.insert("HTB", {{"ID", 7}, {"Code", "HT007"}, {"Name", "二期"}}));
  QVERIFY(b.insert("HT_SB", {{"ID", 3}, {"Code", "SB3"}, {"Name", "吊车"}, {"BQPrice", testsupport::V("120")}}));
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E'1"}, {"Name", "王五"}, {"NewDepartMent", "工程部"}}));
  QVERIFY(b.insert("HT_YZB", {{"ID", 1}, {"Code", "YZ1"}, {"YZState", "借出"}}));
  QVERIFY(b.insert("HT_YZB", {{"ID", 2}, {"Code", "YZ2"}, {"YZState", "正常"}, {"ProjName", "一期"}}));
  QVERIFY(b.insert("HT_YZB", {{"ID", 3}, {"Code", "YZ3"}, {"YZState", "正常"}}));
  LookupForm f;
  fieldrules::ui::ControlFields fields(f.items);

  qint64 id = 0;
  QVERIFY(fieldrules::FillProjectCtrls(db, fields, QStringLiteral("O'Brien工程"), id));
  QCOMPARE(id, qint64(4));
  QCOMPARE(f.text("xmname"), QStringLiteral("O'Brien工程"));
  QCOMPARE(f.text("HTCust2"), QStringLiteral("甲方"));
  QCOMPARE(f.items.GetItem(QStringLiteral("xmname"))->Tag().toString(), QStringLiteral("4"));
  // 99 is no row's ID: a lookup without a name has to fail and leave the caller's id as it was.
  id = 99;
  QVERIFY(!fieldrules::FillProjectCtrls(db, fields, QString(), id));
  QCOMPARE(id, qint64(99));

  // Two contracts of one name: the lower ID.
  id = 0;
  QVERIFY(fieldrules::FillContractCtrls(db, QStringLiteral("HTB"), fields, QStringLiteral("二期"), id));
  QCOMPARE(id, qint64(7));
  QCOMPARE(f.text("htcode"), QStringLiteral("HT007"));
  // Still empty after a contract from HTB, so the 120 read below can come just from the HT_SB row.
  QCOMPARE(f.text("BQPrice"), QString());
  // With an empty name the row is taken by this ID. The table name is given in lower case, which
  // must work too.
  id = 3;
  QVERIFY(fieldrules::FillContractCtrls(db, QStringLiteral("ht_sb"), fields, QString(), id));
  QCOMPARE(f.text("BQPrice"), QStringLiteral("120"));
  // The ID is set, so the refusal is due to the table, which is not one that contracts are filled
  // from.
  id = 1;
  QVERIFY(!fieldrules::FillContractCtrls(db, QStringLiteral("Sys_Users"), fields, QString(), id));

  // Seals: lent out, still on a project, in place.
  QVERIFY(!fieldrules::UpdateCtrlCodeByName(db, fields, QStringLiteral("YZName"), 1));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("印章【YZ1】不是正常状态,请选择正常状态印章！"));
  // YZ2 is in state 正常 and passes the first check; its ProjName 一期 is what gets it refused. The
  // field name is in lower case here and in mixed case above, and both have to match.
  QVERIFY(!fieldrules::UpdateCtrlCodeByName(db, fields, QStringLiteral("yzname"), 2));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("印章【YZ2】已经借出工程【一期】了,请选择还未使用的工程！"));
  QCOMPARE(f.text("yzcode"), QString());
  QVERIFY(fieldrules::UpdateCtrlCodeByName(db, fields, QStringLiteral("yzname"), 3));
  QCOMPARE(f.text("yzcode"), QStringLiteral("YZ3"));
  // A field without a code to follow counts as accepted, so true does not mean that something was
  // filled.
  QVERIFY(fieldrules::UpdateCtrlCodeByName(db, fields, QStringLiteral("other"), 3));

  // The apostrophe would end a quoted SQL string early, so this row is found just when the code is
  // bound.
  QVERIFY(fieldrules::FillEmpByCode(db, fields, QStringLiteral("E'1")));
  QCOMPARE(f.text("EmpMan"), QStringLiteral("王五"));
  QCOMPARE(f.text("DepartMent"), QStringLiteral("工程部"));
  QVERIFY(!fieldrules::FillEmpByCode(db, fields, QStringLiteral("E9")));
}

TV_TEST_MAIN(TestLookupFills)
#include "tst_lookupfills.moc"
