// What the record editor keeps for the user: a refused save on closing
// leaves the window open with its edits, continuous adding in the approve
// mode adds the next record, and the group list offers only the groups the
// user's data scope reaches.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "recordeditor/helpers/EditorDb.h"
#include "grid/mdlGridExCache.h"
#include "grid/ui/FlexGrid.h"
#include "recordeditor/ui/dlgInputEx.h"
#include "records/ListPickers.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using recordeditor::ui::dlgInputEx;

namespace {

// One number serves as the row's ID and GridType in DBTblList and as ObjID and GridType of its
// fields. It is also the suffix of the settings key in windowKeepsItsPlaceAndCodeCheckPerType, so
// a change here carries through all of them.
constexpr int kCustomerKind = 9401;

// Looks a field up by its column name. The callers use the result without a null check, so the
// name must be one that the record type under test has configured.
fields::ControlItem* GuardField(dlgInputEx& d, const char* name) { return d.Items().GetItem(QString::fromLatin1(name)); }

// Customers with a code, a name and a group list (Pub_CusGroup has a data
// scope).
bool AddCustomerKind(editortest::EditorDb& b) {
  // TableGroup is what ties the record type to Pub_CusGroup. The three groups inserted further
  // down are the ones the GroupID list is later compared with.
  if (!b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType, TableGroup) "
                                "Values (?, 0, 27, ?, 'Pub_Customer', '客户', 0, 1100, 2700, 300, 0, 0, 0, 0, "
                                "'Pub_CusGroup')"),
                 {kCustomerKind, kCustomerKind}))
    return false;
  // The eight placeholders are, in order, ID, ObjID, GridType, Row, Title, Field, Code and Style.
  // Field and Code both get the column name, so a field can be looked up by the name of its
  // column.
  const QString field = QStringLiteral(
      "Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, Field, Code, Style, "
      "DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, NotNull, btncaption) Values (?, ?, ?, ?, 2, 1, "
      "1, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, '')");
  // The last number is the Style: the tests here read a field of style 0 through its text box,
  // style 1 through its combo box and style 3 through its check box. Only GroupID is a list. The
  // titles hold Chinese text and go through fromUtf8, the column names are plain ASCII.
  const QList<std::tuple<int, int, const char*, const char*, int>> rows{
      {940101, 1, "编码", "Code", 0}, {940102, 2, "名称", "Name", 0}, {940103, 3, "分组", "GroupID", 1}};
  for (const auto& [id, row, title, name, style] : rows)
    if (!b.sysExec(field, {id, kCustomerKind, kCustomerKind, row, QString::fromUtf8(title), QString::fromLatin1(name),
                           QString::fromLatin1(name), style}))
      return false;
  // ID, code, name and OrderNo run in step, so group 2 is G2, 区域2 and second in order. A list with
  // a gap or in the wrong order then shows at once which group is concerned.
  for (int g = 1; g <= 3; ++g)
    if (!b.insert("Pub_CusGroup", {{"ID", g}, {"ParentID", 0}, {"Code", QStringLiteral("G%1").arg(g)},
                                   {"Name", QStringLiteral("区域%1").arg(g)}, {"OrderNo", g}}))
      return false;
  return true;
}

// Returns the entries in the order the list shows them, so a comparison checks the order as well
// as the content. The field must be one with a combo box.
QStringList GroupComboTexts(fields::ControlItem* item) {
  QStringList out;
  for (int i = 0; i < item->cmbBox->count(); ++i) out << item->cmbBox->itemText(i);
  return out;
}

}  // namespace

// Qt Test calls the slot with the suffix _data first and then runs the test once for each row it
// added. The tests without such a slot run once and open their database themselves with b.open(0).
class TestEditorGuards : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs once before the first test function, so the registered rules are in place for all the
  // tests and data rows that follow.
  void initTestCase() { fieldrules::ui::RegisterMemberFieldRules(); }
  void refusedSaveOnCloseKeepsTheEdits_data() { testsupport::AddEngineRows(); }
  void refusedSaveOnCloseKeepsTheEdits();
  void continuousAddWhileApproving_data() { testsupport::AddEngineRows(); }
  void continuousAddWhileApproving();
  void groupListFollowsDataScope_data() { testsupport::AddEngineRows(); }
  void groupListFollowsDataScope();
  void fieldRulesRunWhileEditing();
  void receiptConfirmedByCopyAdd();
  void typingAidsOfTheFields();
  void receiptListsItsContractsPlans_data() { testsupport::AddEngineRows(); }
  void receiptListsItsContractsPlans();
  void objectPickerSetsTheRecordsAsset_data() { testsupport::AddEngineRows(); }
  void objectPickerSetsTheRecordsAsset();
  void windowKeepsItsPlaceAndCodeCheckPerType();
  void auditOfTheListedRecordTypes_data();
  void auditOfTheListedRecordTypes();
  void recordTypeWithoutFieldsWarnsUnlessOnlyViewed_data() { testsupport::AddEngineRows(); }
  void recordTypeWithoutFieldsWarnsUnlessOnlyViewed();
  void voucherAddedByHandIsSaved_data() { testsupport::AddEngineRows(); }
  void voucherAddedByHandIsSaved();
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
  // The two numbers after the mode are the parent and the record. Here 1 is the member group
  // inserted above, and 0 stands for no existing record, as the window adds one.
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 1, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  GuardField(d, "Code")->SetText("880019");
  GuardField(d, "Name")->SetText("孙七");
  GuardField(d, "MemCardType")->SetText("储值卡");
  // The card type was set by SetText and not picked by a user, so the click rule of the field is
  // run by hand before the passwords are filled in.
  fieldrules::ui::CtrlItems_Click(d.Items(), *GuardField(d, "MemCardType"));
  // The two passwords differ on purpose: this is what makes the save fail after the user has
  // agreed to it.
  GuardField(d, "Pwd")->SetText("1");
  GuardField(d, "PwdEx")->SetText("2");
  prompter.answerMessage(platform::Yes);
  d.close();
  // The order matters: the question comes first, then the refusal from the save that the Yes
  // started. The window must still be visible, hold the typed name and have written no Member row.
  QCOMPARE(prompter.messageTexts(),
           (QStringList{QStringLiteral("单据已经改变，是否保存当前单据?"), QStringLiteral("两次密码输入不一致！")}));
  QVERIFY(d.isVisible());
  QCOMPARE(GuardField(d, "Name")->Text(), QStringLiteral("孙七"));
  QCOMPARE(b.count("Select Count(*) From Member"), 0);
  // The next close asks again; the corrected record is saved.
  GuardField(d, "PwdEx")->SetText("1");
  // Drops the texts of the first close, so the comparison below sees only what the second close
  // asks. With matching passwords that is the save question alone, and the window goes away.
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
  // Approve mode opens an existing record: parent 0, record 8. The test depends on what the editor
  // turns to once this record is saved.
  dlgInputEx d(b.session(), *type, recordeditor::kModeApprove, 0, 8, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  auto* keepOpen = d.findChild<QCheckBox*>(QStringLiteral("chkAddType"));
  // The dialog is never shown in this test, so isVisible() would be false for all its children.
  // isVisibleTo(&d) tells whether the box would appear if the dialog were shown.
  QVERIFY(keepOpen && keepOpen->isVisibleTo(&d));
  keepOpen->setChecked(true);
  GuardField(d, "Name")->SetText("周八一");
  // The first save writes the changed name to record 8 and leaves the same window ready for a new
  // record. The second save further down must therefore insert. On failure the collected messages
  // are printed as the reason.
  QVERIFY2(d.SaveData(true), qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(b.scalar("Select Name From Member Where ID=8").toString(), QStringLiteral("周八一"));
  GuardField(d, "Code")->SetText("880021");
  GuardField(d, "Name")->SetText("吴九");
  QVERIFY2(d.SaveData(true), qPrintable(prompter.messageTexts().join('|')));
  // Two rows are record 8 and the new one. The last check below makes sure that the second save
  // did not write 吴九 over record 8.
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
  // The user ID is a global that other tests share, so the old value is kept here and put back
  // once both lists are read.
  const int holder = params::gPermUserID;
  params::gPermUserID = 77;
  // The scope is stored under a RoleID made of the base number for the group table plus the
  // software ID. The row has to be written under that same sum, or the editor finds no scope for
  // user 77 and lists all three groups.
  const int scopeRow = params::mdlSystem::GetGroupPermBase(QStringLiteral("Pub_CusGroup")) + core::gSoftID;
  QVERIFY(b.exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (77, ?, '|3|1|')"),
                 {scopeRow}));
  QStringList scoped;
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    scoped = GroupComboTexts(GuardField(d, "GroupID"));
  }
  // User 78 gets no permission row in this test, which stands for a user without a scope. The
  // first dialog has already been destroyed at the end of its block, so each list is built under
  // one user only.
  params::gPermUserID = 78;
  QStringList all;
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    all = GroupComboTexts(GuardField(d, "GroupID"));
  }
  // Put back before the comparisons, because a failed QCOMPARE returns from the function at once
  // and would skip it.
  params::gPermUserID = holder;
  // The permission string names the groups as 3, then 1, yet the list is expected as 1, then 3:
  // the scope only filters, and the order stays that of the group table.
  QCOMPARE(scoped, (QStringList{QStringLiteral("区域1"), QStringLiteral("区域3")}));
  QCOMPARE(all, (QStringList{QStringLiteral("区域1"), QStringLiteral("区域2"), QStringLiteral("区域3")}));
}

namespace {

// Adds one field to a record type, with the column name used as title, field and code alike. The
// type goes in as both ObjID and GridType. A dataType of 1 makes a number field, as
// typingAidsOfTheFields uses it. Returns false when the insert fails.
bool AddGuardField(editortest::EditorDb& b, int id, int type, int row, const char* name, int style, int dataType = 0) {
  return b.sysExec(QStringLiteral("Insert Into DBTblField (ID, ObjID, GridType, Row, Col, RowCount, ColCount, Title, "
                                  "Field, Code, Style, DataFormat, HasButton, DataType, IsMultiLine, CmbStyle, IsLocked, "
                                  "NotNull, btncaption) Values (?, ?, ?, ?, 2, 1, 1, ?, ?, ?, ?, 0, 0, ?, 0, 0, 0, 0, '')"),
                   {id, type, type, row, QString::fromLatin1(name), QString::fromLatin1(name), QString::fromLatin1(name),
                    style, dataType});
}

}  // namespace

// Typing and clicking in the editor run its own rules: years of use give
// months, the scrap flag marks every row, the payment flag needs the
// execute right.
void TestEditorGuards::fieldRulesRunWhileEditing() {
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.exec("CREATE TABLE TR_Kit (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(20), UseYears VARCHAR(20), "
                 "UseMonths VARCHAR(20), FlagE INTEGER, DelFlag INTEGER)"));
  QVERIFY(b.exec("CREATE TABLE TR_KitRow (ID INTEGER NOT NULL PRIMARY KEY, PID INTEGER, Name VARCHAR(20), "
                 "UseState VARCHAR(20))"));
  // GridTypeC 9702 and TableSub TR_KitRow give the record its detail page. The grid 9702 needs its
  // own GridList and GridDisp rows, which follow below.
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                   "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, TableSub, PropType) "
                                   "Values (9701, 0, 27, 9701, 'TR_Kit', '器材', 0, 1100, 2700, 300, 0, 0, 9702, "
                                   "'TR_KitRow', 0)")));
  const QList<std::tuple<int, int, const char*, int>> fields{
      {970101, 1, "Code", 0}, {970102, 2, "UseYears", 0}, {970103, 3, "UseMonths", 0},
      {970104, 4, "FlagE", 3}, {970105, 5, "DelFlag", 3}};
  for (const auto& [id, row, name, style] : fields) QVERIFY(AddGuardField(b, id, 9701, row, name, style));
  QVERIFY(b.sysExec(QStringLiteral("Insert Into GridList (ID, GridType, SoftID, ChineseName, TblName, FixRows, RowHeight, "
                                   "WordWrap, FuncList) Values (9702, 9702, 0, '器材明细', 'TR_KitRow', 1, 0, 0, '')")));
  int no = 0;
  // Values in braces are evaluated from left to right, so ++no has taken effect before the plain
  // no after it is read. "ID" gets the ID 970201 and OrderNo 1, "Name" gets 970202 and 2,
  // "UseState" gets 970203 and 3.
  for (const char* key : {"ID", "Name", "UseState"})
    QVERIFY(b.sysExec(QStringLiteral("Insert Into GridDisp (ID, GridType, OrderNo, [Key], Caption, Name, Width, DataType, "
                                     "Alignment, Format, IsHidden, SqlNo, SortMode, SQLFlag, EditType, DBNotExist, FlagC) "
                                     "Values (?, 9702, ?, ?, ?, ?, 1000, 8, 1, '', 0, 0, '', 0, '', 0, 0)"),
                      {970200 + ++no, no, QString::fromLatin1(key), QString::fromLatin1(key), QString::fromLatin1(key)}));
  // The grid layouts are read from a cache, so it is filled again after the rows of grid 9702 are
  // in and before the editor builds its detail page.
  grid::mdlGridEx::InitGridDispFromDB(core::gDbSys.get());
  QVERIFY(b.insert("TR_Kit", {{"ID", 1}, {"Code", "K1"}, {"FlagE", 0}, {"DelFlag", 0}}));
  for (int id : {1, 2}) QVERIFY(b.insert("TR_KitRow", {{"ID", id}, {"PID", 1}, {"Name", "件"}, {"UseState", "完好"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 9701);
  QVERIFY(type);
  recordeditor::EditorServices rights = editortest::AllRights();
  // Starts from all rights and refuses only operation 6, for whatever record type is asked. This
  // is the right the payment flag needs, so the click on FlagE below is turned down while the
  // other rules run freely.
  rights.operDenied = [](int, int oper) { return oper == 6; };
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, rights);
  QVERIFY(d.Load());
  d.show();
  // Loading the record must not count as an edit. Checked before any typing, it makes sure that
  // the mark found further down comes from the keystrokes.
  QVERIFY(!d.Editor().mbChanged);
  QLineEdit* years = GuardField(d, "UseYears")->txtBox;
  years->setFocus();
  // Real key events are sent to the text box, so the editor reacts as it does to a user. 3 years
  // give 3 × 12 = 36 months.
  QTest::keyClicks(years, QStringLiteral("3"));
  QCOMPARE(GuardField(d, "UseMonths")->Text(), QStringLiteral("36"));
  QVERIFY(d.Editor().mbChanged);
  GuardField(d, "DelFlag")->chkBox->click();
  grid::FlexGrid& rows = *d.DetailGrid();
  const int state = rows.ColIndex(QStringLiteral("UseState"));
  // Both detail rows were stored as 完好, so each one has to be rewritten by the single click on
  // DelFlag. The loop starts at FixedRows() to leave out the heading.
  for (int r = rows.FixedRows(); r < rows.Rows(); ++r) QCOMPARE(rows.TextMatrix(r, state), QStringLiteral("已报废"));
  QCheckBox* paid = GuardField(d, "FlagE")->chkBox;
  paid->click();
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("需要取得财务付款执行权限，才能执行付款执行操作!")});
  // The refused click is undone and the box is locked as well, so the flag can be neither stored
  // nor tried again in this window.
  QVERIFY(!paid->isChecked());
  QVERIFY(!paid->isEnabled());
}

// A stock-in voucher (6027) is confirmed by 入库确定, which adds it as a new
// record; an issue by OK.
void TestEditorGuards::receiptConfirmedByCopyAdd() {
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.exec("CREATE TABLE TR_IOVoucher (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(20), ZCIOType VARCHAR(20))"));
  // The behaviour is tied to the number 6027, so the test can't use a free one. The configuration
  // rows that hold it are removed first, here and for the fields below, which leaves only the two
  // fields the test defines.
  QVERIFY(b.sysExec(QStringLiteral("Delete From DBTblList Where ID=6027")));
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                   "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType) Values (6027, 0, "
                                   "27, 6027, 'TR_IOVoucher', '出入库', 0, 1100, 2700, 300, 0, 0, 0, 0)")));
  QVERIFY(b.sysExec(QStringLiteral("Delete From DBTblField Where ObjID=6027")));
  QVERIFY(AddGuardField(b, 602701, 6027, 1, "Code", 0));
  QVERIFY(AddGuardField(b, 602702, 6027, 2, "ZCIOType", 1));
  QVERIFY(b.insert("TR_IOVoucher", {{"ID", 1}, {"Code", "IO1"}, {"ZCIOType", "出库"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 6027);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  auto* copy = d.findChild<QPushButton*>(QStringLiteral("cmdAddLike"));
  auto* ok = d.findChild<QPushButton*>(QStringLiteral("OK"));
  QVERIFY(copy && ok);
  QCOMPARE(copy->text(), QStringLiteral("入库确定"));
  QVERIFY(!copy->isVisible());
  QComboBox* kind = GuardField(d, "ZCIOType")->cmbBox;
  // The list is refilled with the two kinds the test needs, with 出库 at index 0 and 入库 at index 1.
  // Whatever is current after the refill, going to index 1 is a change, so the editor's handler
  // runs.
  kind->clear();
  kind->addItems({QStringLiteral("出库"), QStringLiteral("入库")});
  kind->setCurrentIndex(1);
  // The two buttons take turns: with 入库 the copy button shows and OK is disabled, with 出库 it is
  // the other way round. Going back and forth checks that neither state sticks.
  QVERIFY(copy->isVisible());
  QVERIFY(!ok->isEnabled());
  kind->setCurrentIndex(0);
  QVERIFY(!copy->isVisible());
  QVERIFY(ok->isEnabled());
  kind->setCurrentIndex(1);
  // The copy button writes nothing yet. It turns the window from changing IO1 to adding a similar
  // record, which the title shows, and enables OK again, which then does the saving.
  copy->click();
  QVERIFY(ok->isEnabled());
  QCOMPARE(d.windowTitle(), QStringLiteral("出入库_增加类似"));
  GuardField(d, "Code")->SetText(QStringLiteral("IO2"));
  ok->click();
  // Two rows mean that IO1 was kept and IO2 was added. The lookup by the new code shows that the
  // kind chosen in the window went into the new record.
  QCOMPARE(b.count("Select Count(*) From TR_IOVoucher"), 2);
  QCOMPARE(b.scalar("Select ZCIOType From TR_IOVoucher Where Code='IO2'").toString(), QStringLiteral("入库"));
}

// Typing into the editor: a number field drops what is no number, Enter
// computes the amount and moves on, a progress beyond 100 keeps the focus.
void TestEditorGuards::typingAidsOfTheFields() {
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.exec("CREATE TABLE TR_Work (ID INTEGER NOT NULL PRIMARY KEY, Code VARCHAR(20), Amount VARCHAR(20), "
                 "Price VARCHAR(20), SumP VARCHAR(20), PerExec VARCHAR(20))"));
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                   "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType) Values (9711, 0, "
                                   "27, 9711, 'TR_Work', '工作', 0, 1100, 2700, 300, 0, 0, 0, 0)")));
  // The last number is the data type here, not the style: 1 makes a number field, and only Code
  // takes free text.
  const QList<std::tuple<int, int, const char*, int>> fields{
      {971101, 1, "Code", 0}, {971102, 2, "Price", 1}, {971103, 3, "Amount", 1}, {971104, 4, "SumP", 1},
      {971105, 5, "PerExec", 1}};
  for (const auto& [id, row, name, number] : fields) QVERIFY(AddGuardField(b, id, 9711, row, name, 0, number));
  QVERIFY(b.insert("TR_Work", {{"ID", 1}, {"Code", "W1"}, {"Amount", ""}, {"Price", ""}, {"PerExec", "10"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 9711);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  d.activateWindow();
  // Keyboard focus and the events on leaving a field need an active window, so the test waits for
  // it before the first setFocus().
  QVERIFY(QTest::qWaitForWindowActive(&d));

  QLineEdit* price = GuardField(d, "Price")->txtBox;
  price->setFocus();
  // The minus, the letter and the blank are each dropped as they are typed, which leaves 2.5.
  QTest::keyClicks(price, QStringLiteral("-a 2.5"));
  QCOMPARE(price->text(), QStringLiteral("2.5"));
  QLineEdit* amount = GuardField(d, "Amount")->txtBox;
  amount->setFocus();
  QTest::keyClicks(amount, QStringLiteral("3"));
  QTest::keyClick(amount, Qt::Key_Return);
  // 2.5 × 3 = 7.5. Enter must leave the amount itself as typed; the focus may move on a little
  // later, so the check below retries for a while.
  QCOMPARE(GuardField(d, "SumP")->Text(), QStringLiteral("7.5"));
  QCOMPARE(amount->text(), QStringLiteral("3"));
  QTRY_VERIFY(!amount->hasFocus());

  QLineEdit* progress = GuardField(d, "PerExec")->txtBox;
  progress->setFocus();
  progress->selectAll();
  QTest::keyClicks(progress, QStringLiteral("120"));
  // Leaving the field is what starts the range check. 120 is above 100, so the message appears and
  // the focus goes back to the progress field, possibly only after further events, hence the
  // retrying check.
  amount->setFocus(Qt::TabFocusReason);
  QCOMPARE(prompter.messageTexts(), QStringList{QStringLiteral("进度描述在0到100之间，请正确输入！")});
  QTRY_VERIFY(progress->hasFocus());
  progress->selectAll();
  // 100 is the upper limit and still allowed. The prompter was not cleared, so a count of 1 means
  // that no second message came, and this time the focus stays in the amount field.
  QTest::keyClicks(progress, QStringLiteral("100"));
  amount->setFocus(Qt::TabFocusReason);
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY(amount->hasFocus());
  QVERIFY(d.Editor().mbChanged);
}

// A receipt under a contract: entering the plan list offers that
// contract's payment plans only; the received money then gives the plan's
// balance.
void TestEditorGuards::receiptListsItsContractsPlans() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.exec("CREATE TABLE TR_Receipt (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER, SFKName VARCHAR(100), "
                 "SSMoney VARCHAR(20), YSMoney VARCHAR(20), YiShouMoney VARCHAR(20), WSFMoney VARCHAR(20))"));
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                   "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType, TableGroup) "
                                   "Values (9721, 0, 27, 9721, 'TR_Receipt', '收款', 0, 1100, 2700, 300, 0, 0, 0, 0, "
                                   "'HTB')")));
  const QList<std::tuple<int, int, const char*, int>> fields{{972101, 1, "SFKName", 1}, {972102, 2, "SSMoney", 0},
                                                             {972103, 3, "YSMoney", 0}, {972104, 4, "YiShouMoney", 0},
                                                             {972105, 5, "WSFMoney", 0}};
  for (const auto& [id, row, name, style] : fields) QVERIFY(AddGuardField(b, id, 9721, row, name, style));
  QVERIFY(b.insert("HTB", {{"ID", 7}, {"Code", "HT007"}, {"Name", "一期"}}));
  QVERIFY(b.insert("HT_SFJH", {{"ID", 1}, {"ObjID", 7}, {"SFKName", "预付款"}, {"YSMoney", 1000}, {"YiShouMoney", 200}}));
  QVERIFY(b.insert("HT_SFJH", {{"ID", 2}, {"ObjID", 7}, {"SFKName", "尾款"}, {"YSMoney", 500}, {"YiShouMoney", 0}}));
  // This plan belongs to contract 8, while the receipt is opened under parent 7. It must not turn
  // up in the list below.
  QVERIFY(b.insert("HT_SFJH", {{"ID", 3}, {"ObjID", 8}, {"SFKName", "别的合同"}, {"YSMoney", 9}, {"YiShouMoney", 0}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 9721);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 7, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  d.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&d));
  QComboBox* plans = GuardField(d, "SFKName")->cmbBox;
  // The plan list is filled when the field gets the focus, so it has to be entered before its
  // entries are read.
  plans->setFocus(Qt::TabFocusReason);
  QCOMPARE(GroupComboTexts(GuardField(d, "SFKName")), (QStringList{QStringLiteral("预付款"), QStringLiteral("尾款")}));
  // Picks 预付款, with 1000 due and 200 already received. After 300 more are typed below, 1000 − 200
  // − 300 = 500 remain, which is the value expected in WSFMoney.
  plans->setCurrentIndex(0);
  QLineEdit* received = GuardField(d, "SSMoney")->txtBox;
  received->setFocus();
  QTest::keyClicks(received, QStringLiteral("300"));
  QCOMPARE(GuardField(d, "WSFMoney")->Text(), QStringLiteral("500"));
}

// A record type that picks its object in the editor: the button named
// after the object's table opens the asset list, the picked asset shows in
// the summary box and is stored as the record's object.
void TestEditorGuards::objectPickerSetsTheRecordsAsset() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  QVERIFY(b.exec("CREATE TABLE TR_Check (ID INTEGER NOT NULL PRIMARY KEY, ObjID INTEGER, Code VARCHAR(20))"));
  // ShowSelObj 1 together with TableGroup EquipMent makes the editor show the pick button and
  // label it for assets. The record is added with parent 0, so it starts without an object.
  QVERIFY(b.sysExec(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, AutoCode, "
                                   "lblWidth, ColWidth, RowHeight, NeedAuth, MsgID, GridTypeC, PropType, TableGroup, "
                                   "ShowSelObj) Values (6501, 0, 27, 6501, 'TR_Check', '点检', 0, 1100, 2700, 300, 0, "
                                   "0, 0, 0, 'EquipMent', 1)")));
  QVERIFY(AddGuardField(b, 650101, 6501, 1, "Code", 0));
  QVERIFY(b.insert("EquipMent", {{"ID", 7}, {"Code", "SB007"}, {"Name", "水泵"}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), 6501);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  d.show();
  auto* pickButton = d.findChild<QPushButton*>(QStringLiteral("cmdSelObj"));
  auto* summary = d.findChild<QPlainTextEdit*>(QStringLiteral("txtDetail"));
  QVERIFY(pickButton && summary);
  QVERIFY(pickButton->isVisible());
  QCOMPARE(pickButton->text(), QStringLiteral("选择设备"));
  int asked = 0;
  // Stands in for the list window: it counts the calls and answers at once with code, name and ID,
  // as if the user had picked asset 7. It holds a reference to the local counter, so it is taken
  // out again right after the click.
  records::SetListPickerOpener([&](QWidget*, fields::PickerTarget& caller, const records::ListPick& pick) {
    ++asked;
    // The asset list itself, one asset to a pick.
    QVERIFY(pick == records::PickEquipment(0, QString()));
    caller.SetControlText(QStringLiteral("SB007"), QStringLiteral("水泵"), 7);
  });
  pickButton->click();
  records::SetListPickerOpener(nullptr);
  QCOMPARE(asked, 1);
  QVERIFY(summary->isVisible());
  GuardField(d, "Code")->SetText(QStringLiteral("DJ1"));
  QVERIFY(d.SaveData(true));
  // No other step of the test gives the record an object, so the 7 can only come from the pick.
  QCOMPARE(b.scalar("Select ObjID From TR_Check Where Code='DJ1'").toLongLong(), qint64(7));
}

// The editor opens where it was last closed for the same record type, and
// with the code-check setting the user left.
void TestEditorGuards::windowKeepsItsPlaceAndCodeCheckPerType() {
  editortest::EditorDb b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QVERIFY(AddCustomerKind(b));
  const auto type = recordeditor::LoadRecordType(b.sys(), kCustomerKind);
  QVERIFY(type);
  // Right and bottom edge lie at 40 + 720 = 760 and 30 + 520 = 550, inside 800×600, so the place
  // can be restored without any fitting to the screen.
  const QRect place(40, 30, 720, 520);  // on the 800×600 screen of a run without one
  // The program's settings key, as the start-up sets it; put back after.
  const QString programKey = core::mdlReg::gRegSettingKey;
  core::mdlReg::gRegSettingKey = QStringLiteral("SOFTWARE\\Orvasoft\\tvbath\\Setting");
  const QString checkKey = QStringLiteral("dlgInputExCheckCode") + QString::number(kCustomerKind);
  // Written only after the settings key is switched, so it lands under that key. The box starts
  // ticked, which makes the later unticking a real change to be remembered.
  core::mdlReg::WriteAppSetting(checkKey, 1);
  {
    // The block ends the first editor's life without a call to close(). By then its place and the
    // state of the check box must be stored, as the second editor reads them when it is built and
    // loaded.
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    d.setGeometry(place);
    auto* check = d.findChild<QCheckBox*>(QStringLiteral("chkCheckCode"));
    QVERIFY(check && check->isChecked());
    check->setChecked(false);
  }
  dlgInputEx again(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
  QVERIFY(again.Load());
  QCOMPARE(again.size(), place.size());
  QCOMPARE(again.pos(), place.topLeft());
  // The result is kept in a variable and checked last, so that the setting and then the settings
  // key are put back first. The setting has to come before the key, or it would be written under
  // the program's own key.
  const bool kept = !again.findChild<QCheckBox*>(QStringLiteral("chkCheckCode"))->isChecked();
  core::mdlReg::WriteAppSetting(checkKey, 1);
  core::mdlReg::gRegSettingKey = programKey;
  QVERIFY(kept);
}

// Crosses both engines with both record types, which gives four rows. The engine column has to be
// added by hand here because the rows carry the type and its table as well.
void TestEditorGuards::auditOfTheListedRecordTypes_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("recordType");
  QTest::addColumn<QString>("table");
  for (int engine : {0, 1})
    for (const auto& [type, table] : {std::pair{4006, "HT_SFJH"}, std::pair{6073, "Equip_IOM"}})
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + QStringLiteral(" ") + QString::number(type)))
          << engine << type << QString::fromLatin1(table);
}

// The shipped audit list names these record types, whose tables had no
// CheckFlag: 审核 only ever said "不支持审核操作！".
void TestEditorGuards::auditOfTheListedRecordTypes() {
  QFETCH(int, recordType);
  QFETCH(QString, table);
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  const QString saved = params::gCheckList;
  // Takes the audit list from the shipped configuration and not from a text written in the test,
  // so the test also fails if one of the two types drops out of that list.
  params::gCheckList = b.sys().Scalar(QStringLiteral("Select CheckList From SoftParm Where SoftID=27")).toString();
  QVERIFY(b.insert(table, {{"ID", 1}}));
  const auto type = recordeditor::LoadRecordType(b.sys(), recordType);
  QVERIFY(type);
  {
    dlgInputEx d(b.session(), *type, recordeditor::kModeModify, 0, 1, nullptr, editortest::AllRights());
    QVERIFY(d.Load());
    auto* audit = d.findChild<QPushButton*>(QStringLiteral("Audit"));
    // The dialog is not shown, so isVisible() can't be used. isHidden() is true only for a widget
    // that is hidden itself, which is how the editor would withhold the button.
    QVERIFY(audit && !audit->isHidden());
    QTest::mouseClick(audit, Qt::LeftButton);
  }
  params::gCheckList = saved;
  // One message at most is accepted, as long as it is not the one that refuses the audit. The
  // database checks below then decide: CheckFlag is 1 and AuthMan is the name of the session's
  // user.
  QVERIFY2(prompter.messageTexts().size() <= 1 && !prompter.lastMessage().startsWith(QStringLiteral("不支持")),
           qPrintable(prompter.messageTexts().join(QLatin1Char('|'))));
  QCOMPARE(b.scalar(QStringLiteral("Select CheckFlag From %1 Where ID=1").arg(table)).toInt(), 1);
  QCOMPARE(b.scalar(QStringLiteral("Select AuthMan From %1 Where ID=1").arg(table)).toString(),
           b.session().user().name);
}

// A record type with no entry fields: the editor says the configuration is
// missing, except when the record is only looked at.
void TestEditorGuards::recordTypeWithoutFieldsWarnsUnlessOnlyViewed() {
  EDITOR_OPEN(b);
  // Only the DBTblList row is written and no DBTblField rows, so the record type itself can be
  // loaded while the editor has nothing to build its page from.
  QVERIFY(b.sys().Execute(QStringLiteral("Insert Into DBTblList (ID, ParentID, SoftID, GridType, tblName, Caption, "
                                         "lblWidth, ColWidth, RowHeight) Values (9701, 0, 27, 9701, 'Member', "
                                         "'空表单', 1100, 2700, 300)")));
  const auto type = recordeditor::LoadRecordType(b.sys(), 9701);
  QVERIFY(type);
  // kViewOnly is passed in the place of the parent. Load() fails in both passes, and only the
  // message differs. The prompter is created anew in each pass, so its list starts empty.
  for (const qint64 parent : {qint64(0), recordeditor::kViewOnly}) {
    testsupport::ScriptedPrompter prompter;
    dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, parent, 0, nullptr, editortest::AllRights());
    QVERIFY(!d.Load());
    QCOMPARE(prompter.messageTexts(), parent == recordeditor::kViewOnly
                                          ? QStringList()
                                          : QStringList{QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！")});
  }
}

// A voucher added by hand in the voucher list (5104) names no source
// records; its after-save rule refused it for that, so it could never be saved.
void TestEditorGuards::voucherAddedByHandIsSaved() {
  EDITOR_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  // Uses the voucher type as the database already configures it, with its after-save rule, so the
  // test adds no configuration of its own.
  const auto type = recordeditor::LoadRecordType(b.sys(), 5104);
  QVERIFY(type);
  dlgInputEx d(b.session(), *type, recordeditor::kModeAdd, 0, 0, nullptr, editortest::AllRights());
  QVERIFY(d.Load());
  fields::ControlItem* remark = d.Items().GetItem(QStringLiteral("Remark"));
  QVERIFY(remark);
  remark->SetText(QStringLiteral("手工凭证"));
  QVERIFY2(d.SaveData(true), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From Equip_LSM Where Remark=?", {QStringLiteral("手工凭证")}), 1);
  // The save has to go through silently: a message would mean that a rule objected even though the
  // row was written.
  QVERIFY(prompter.messageTexts().isEmpty());
}

TV_TEST_MAIN(TestEditorGuards)
#include "tst_editorguards.moc"
