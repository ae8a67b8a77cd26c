// The input box as a window: the lists each mode shows, what OK, Cancel,
// Esc and the close box leave in mRet, the field remembered per grid type,
// and the grid's batch change through mode 3.

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

#include "core/ShippedData.h"
#include "core/ui/ModalDialog.h"
#include "finder/helpers/FinderDb.h"
#include "finder/ui/BatchEditPrompt.h"
#include "finder/ui/dlgInput.h"
#include "grid/ui/FlexGrid.h"
#include "grid/GridHooks.h"
#include "grid/mdlGridExBatch.h"
#include "grid/mdlGridExLoad.h"
#include "params/AccountSession.h"
#include "params/ValueLists.h"
#include "rooms/mdlHotelRate.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

namespace {

// Runs finder::dlgInput against tables prepared in findertest::Books: a box is built from
// ContextOf, Init takes a mode number and an optional preset, and the filled lists are then
// checked. Some tests go on to show the box with core::Modal::Exec, where a DialogScript queued
// beforehand acts while Exec runs, so mRet and the value are read after it returns. Slots with a
// _data partner run once for each row of AddEngineRows; the others open Books themselves. The
// context holds pointers into Books, which must therefore outlive the boxes and callbacks made
// from it.
finder::InputContext ContextOf(findertest::Books& b) { return {&b.db(), &b.sys(), QStringLiteral("张三")}; }

QStringList ComboTexts(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// A failed QVERIFY returns from this helper alone, so the script handler that called it still
// reaches its click on OK. mkpath creates missing parent folders and accepts a folder that already
// exists.
void SaveShot(QWidget& w, const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  QVERIFY(w.grab().save(dir + QLatin1Char('/') + name));
}

}  // namespace

class TestInput : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void rateMethodsWithTheirIds_data() { testsupport::AddEngineRows(); }
  void rateMethodsWithTheirIds();
  void userAndEmptyMaskedPassword_data() { testsupport::AddEngineRows(); }
  void userAndEmptyMaskedPassword();
  void hiddenKindsTicked();
  void checkFieldsTickWholeKeys();
  void opinionPresetIsTheLastMatch_data() { testsupport::AddEngineRows(); }
  void opinionPresetIsTheLastMatch();
  void flowsOfTheUserOnly_data() { testsupport::AddEngineRows(); }
  void flowsOfTheUserOnly();
  void okCancelEscAndCloseBox();
  void batchEditSetsGroupByItemData_data() { testsupport::AddEngineRows(); }
  void batchEditSetsGroupByItemData();
};

void TestInput::rateMethodsWithTheirIds() {
  FINDER_OPEN(b);
  QString why;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &why), qPrintable(why));
  // The rate lists of this account set's session, as the program publishes them.
  params::AccountSession session(b.dbPtr(), {});
  // The source captures session by reference, so it is replaced by an empty one at the end, while
  // session still exists. It has to be set before Init(4), because the list is checked straight
  // after that call, before the box is shown.
  params::SetRateListSource([&session] { return rooms::mdlHotel::RateItems(session); });
  finder::dlgInput box(ContextOf(b));
  QVERIFY(box.Init(4));
  QCOMPARE(box.windowTitle(), QStringLiteral("请选择计费方法"));
  QCOMPARE(ComboTexts(box.cmbEdit()), (QStringList{"缺省计费", "日间钟点", "豪华钟点", "夜间包场"}));
  QCOMPARE(box.cmbEdit()->itemData(0).toLongLong(), 0);
  QCOMPARE(box.cmbEdit()->itemData(3).toLongLong(), 3);
  testsupport::DialogScript script;
  // The handler is queued before Exec and runs while the box is open. It picks entry 2, whose item
  // data is 2, and that number is what ValueData returns after OK.
  script.on("dlgInput", [](QDialog& d) {
    auto& in = static_cast<finder::dlgInput&>(d);
    in.cmbEdit()->setCurrentIndex(2);
    testsupport::Click(d, "cmdOK");
  });
  core::Modal::Exec(box);
  QCOMPARE(box.mRet, 1);
  QCOMPARE(box.ValueData().toLongLong(), 2);
  params::SetRateListSource({});
}

void TestInput::userAndEmptyMaskedPassword() {
  FINDER_OPEN(b);
  // The table is emptied so that the exact list can be compared. The row with ParentID 0 is the
  // parent of the other two and must not show up among the users.
  QVERIFY(b.exec("Delete From Sys_Users"));
  QVERIFY(b.insert("Sys_Users", {{"ID", 1}, {"Name", "管理组"}, {"ParentID", 0}}));
  QVERIFY(b.insert("Sys_Users", {{"ID", 5}, {"Name", "Admin"}, {"ParentID", 1}, {"OrderNo", 1}}));
  QVERIFY(b.insert("Sys_Users", {{"ID", 6}, {"Name", "张三"}, {"ParentID", 1}, {"OrderNo", 2}}));
  finder::dlgInput box(ContextOf(b));
  // The preset of mode 10 goes to the user list, not to the text field: 张三 is selected while the
  // masked field starts empty.
  QVERIFY(box.Init(10, QStringLiteral("张三")));
  QCOMPARE(ComboTexts(box.cmbField()), (QStringList{"Admin", "张三"}));
  QCOMPARE(box.FieldText(), QStringLiteral("张三"));
  QVERIFY(box.txtEdit()->text().isEmpty());
  QCOMPARE(box.txtEdit()->echoMode(), QLineEdit::Password);
  testsupport::DialogScript script;
  script.on("dlgInput", [](QDialog& d) {
    QVERIFY(d.findChild<QLineEdit*>("txtEdit")->isVisible());
    QVERIFY(!d.findChild<QComboBox*>("cmbEdit")->isVisible());
    SaveShot(d, QStringLiteral("dlgInput_10.png"));
    testsupport::SetText(d, "txtEdit", QStringLiteral("secret"));
    testsupport::Click(d, "cmdOK");
  });
  core::Modal::Exec(box);
  QCOMPARE(box.mRet, 1);
  QCOMPARE(box.Text(), QStringLiteral("secret"));
  // Used again, the box offers no earlier password.
  QVERIFY(box.Init(10, QStringLiteral("Admin")));
  QVERIFY(box.txtEdit()->text().isEmpty());
  QCOMPARE(box.FieldText(), QStringLiteral("Admin"));
}

void TestInput::hiddenKindsTicked() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  // Rows go in as 41, 31, 9 but are expected back as 9, 31, 41, so list item 0 is 零售单 whatever the
  // order of insertion.
  QVERIFY(b.sysExec("Delete From OrderList"));
  QVERIFY(b.sysInsert("OrderList", {{"ID", 41}, {"SoftID", 1}, {"Name", "销售出库单"}, {"IsHide", 0}}));
  QVERIFY(b.sysInsert("OrderList", {{"ID", 31}, {"SoftID", 1}, {"Name", "采购入库单"}, {"IsHide", 1}}));
  QVERIFY(b.sysInsert("OrderList", {{"ID", 9}, {"SoftID", 1}, {"Name", "零售单"}, {"IsHide", 0}}));
  finder::dlgInput box(ContextOf(b));
  QVERIFY(box.Init(14));
  testsupport::DialogScript script;
  script.on("dlgInput", [](QDialog& d) {
    auto* list = d.findChild<QListWidget*>("lstBox");
    QVERIFY(list->isVisible());
    QVERIFY(d.height() > 500);  // the tall layout
    SaveShot(d, QStringLiteral("dlgInput_14.png"));
    // Only item 0 is ticked by hand. 采购入库单 comes back true because its IsHide of 1 ticked it on
    // loading, and 销售出库单 comes back false: Choices returns unticked entries too.
    list->item(0)->setCheckState(Qt::Checked);
    testsupport::Click(d, "cmdOK");
  });
  core::Modal::Exec(box);
  QCOMPARE(box.mRet, 1);
  const QList<finder::InputItem> got = box.Choices();
  QCOMPARE(got, (QList<finder::InputItem>{{"零售单", 9, true}, {"采购入库单", 31, true}, {"销售出库单", 41, false}}));
}

// Presets are compared as whole keys between the bars. "Code|Name" ticks Code but not CodeEx,
// which merely starts with it, and Name adds nothing because this grid type has no such column.
void TestInput::checkFieldsTickWholeKeys() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.sysExec("Delete From GridDisp Where GridType=9902"));
  QVERIFY(b.sysInsert("GridDisp", {{"GridType", 9902}, {"OrderNo", 1}, {"Key", "Code"}, {"Caption", "编号"}}));
  QVERIFY(b.sysInsert("GridDisp", {{"GridType", 9902}, {"OrderNo", 2}, {"Key", "CodeEx"}, {"Caption", "辅助编号"}}));
  QVERIFY(b.sysInsert("GridDisp", {{"GridType", 9902}, {"OrderNo", 3}, {"Key", "Remark"}, {"Caption", "备注"}}));
  finder::dlgInput box(ContextOf(b));
  // The grid type is given before Init, since mode 15 takes its entries from the GridDisp rows of
  // that type.
  box.SetGridType(9902);
  QVERIFY(box.Init(15, QStringLiteral("Code|Name")));
  QCOMPARE(box.TickedKeys(), QStringList{"Code"});
}

void TestInput::opinionPresetIsTheLastMatch() {
  FINDER_OPEN(b);
  finder::dlgInput first(ContextOf(b));
  QVERIFY(first.Init(16));
  QCOMPARE(ComboTexts(first.cmbEdit()), (QStringList{"同意", "不同意"}));
  QCOMPARE(first.ValueText(), QStringLiteral("同意"));
  // This adds a second entry named 不同意 after the two checked above. In a newly built box the name
  // then stands at indexes 1 and 2, and the preset must land on 2.
  QVERIFY(b.insert("Pub_TypeDetail", {{"ObjID", 4301}, {"ID", 4399}, {"Name", "不同意"}, {"OrderNo", 3}}));
  finder::dlgInput box(ContextOf(b));
  QVERIFY(box.Init(16, QStringLiteral("不同意")));
  QCOMPARE(box.cmbEdit()->currentIndex(), 2);
}

// A flow is offered when UserListPerm holds the user's whole name or [所有人]. 李四 gets both flows; 李
// is just a part of 李四 and gets the open one alone.
void TestInput::flowsOfTheUserOnly() {
  FINDER_OPEN(b);
  QVERIFY(b.insert("OA_FlowList", {{"ID", 11}, {"Name", "李四审批"}, {"DBID", 41}, {"UserListPerm", "李四"}, {"StepS", 1}}));
  QVERIFY(b.insert("OA_FlowList", {{"ID", 12}, {"Name", "全员"}, {"DBID", 41}, {"UserListPerm", "王五,[所有人]"}, {"StepS", 2}}));
  for (const auto& [user, flows] : QList<QPair<QString, QStringList>>{
           {QStringLiteral("李四"), {"李四审批", "全员"}}, {QStringLiteral("李"), {"全员"}}}) {
    finder::dlgInput box({&b.db(), &b.sys(), user});
    // Matches the DBID of both flow rows, so the permission list is what decides between them.
    box.SetGridType(41);
    QVERIFY(box.Init(21));
    QCOMPARE(ComboTexts(box.cmbEdit()), flows);
    // Without a preset nothing is chosen, even when the list has a single entry.
    QCOMPARE(box.cmbEdit()->currentIndex(), -1);
  }
}

// Each block has its own box and script, so an mRet from one case can't reach the next: 0 means
// never answered, 1 OK, 2 Cancel.
void TestInput::okCancelEscAndCloseBox() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  {  // the close box of a new box: not OK
    finder::dlgInput box(ContextOf(b));
    box.Init(13, QStringLiteral("300"));
    QCOMPARE(box.Text(), QStringLiteral("300"));
    testsupport::DialogScript script;
    // A handler that presses nothing stands for the close box: the showing ends without OK or
    // Cancel.
    script.on("dlgInput", [](QDialog&) {});
    core::Modal::Exec(box);
    QCOMPARE(box.mRet, 0);
  }
  {  // Esc leaves the box open; Cancel gives 2
    finder::dlgInput box(ContextOf(b));
    box.Init(5, QStringLiteral("2"));
    testsupport::DialogScript script;
    // Recorded in the handler and verified after Exec, so that Cancel is still clicked when the
    // box did not stay open. sendEvent delivers the key at once, which makes the isVisible result
    // on the next line valid.
    bool openAfterEsc = false;
    script.on("dlgInput", [&](QDialog& d) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(&d, &esc);
      openAfterEsc = d.isVisible();
      testsupport::Click(d, "cmdCancel");
    });
    core::Modal::Exec(box);
    QVERIFY(openAfterEsc);
    QCOMPARE(box.mRet, 2);
  }
  {  // confirmed once and shown again without an answer: still 1
    finder::dlgInput box(ContextOf(b));
    box.Init(6, QStringLiteral("02:00:00"));
    testsupport::DialogScript script;
    script.on("dlgInput", [](QDialog& d) { testsupport::Click(d, "cmdOK"); });
    // Handlers for the same dialog are used up in order, one for each showing: the first Exec
    // meets the click on OK, the second meets this empty one.
    script.on("dlgInput", [](QDialog&) {});
    core::Modal::Exec(box);
    QCOMPARE(box.mRet, 1);
    core::Modal::Exec(box);
    QCOMPARE(box.mRet, 1);
  }
}

// The whole path is covered: GridBatchEdit calls the installed prompt, AskBatchEdit shows
// dlgInput, and the chosen item data is written to the selected records. The text 饮品 must arrive
// in GroupID as 72, not as a name or a list position.
void TestInput::batchEditSetsGroupByItemData() {
  FINDER_OPEN(b);
  QVERIFY(b.insert("Pub_CJGroup", {{"ID", 71}, {"Name", "茶水"}}));
  QVERIFY(b.insert("Pub_CJGroup", {{"ID", 72}, {"Name", "饮品"}}));
  for (int id : {15, 16, 17})
    QVERIFY(b.insert("Pub_CJB", {{"ID", id}, {"Code", QStringLiteral("A%1").arg(id)}, {"Name", "货"}, {"GroupID", 1}}));
  grid::FlexGrid g;
  g.setCols(5);
  const char* keys[] = {"", "ID", "Code", "Name", "GroupID"};
  for (int c = 0; c < 5; ++c) g.setColKey(c, QString::fromLatin1(keys[c]));
  const char* captions[] = {"", "ID", "编号", "名称", "分组"};
  for (int c = 0; c < 5; ++c) g.setTextMatrix(0, c, QString::fromUtf8(captions[c]));
  g.setTag(QStringLiteral("4"));
  // With Order By ID the grid rows 1, 2 and 3 hold records 15, 16 and 17. Selecting rows 1 and 3
  // therefore leaves record 16 as the one that must keep GroupID 1.
  grid::mdlGridEx::LoadGridBySQL(g, b.db(), QStringLiteral("Select * From Pub_CJB Order By ID"));
  g.setRow(1);
  g.setIsSelected(1, true);
  g.setIsSelected(3, true);
  const finder::InputContext context = ContextOf(b);
  // The context is captured by value, but its pointers lead into b. The prompt is global to the
  // grid code, so it is emptied at the end before b goes away.
  grid::SetBatchEditPrompt([context](const grid::BatchEditRequest& r) { return finder::AskBatchEdit(context, r); });
  testsupport::DialogScript script;
  script.on("dlgInput", [](QDialog& d) {
    auto& in = static_cast<finder::dlgInput&>(d);
    QCOMPARE(in.windowTitle(), QStringLiteral("输入框"));
    // Each field reads as key, bar, caption. Column 0 has an empty key and is left out, which puts
    // GroupID at index 3.
    QCOMPARE(ComboTexts(in.cmbField()), (QStringList{"ID|ID", "Code|编号", "Name|名称", "GroupID|分组"}));
    in.cmbField()->setCurrentIndex(3);
    in.cmbField_Click();
    QCOMPARE(ComboTexts(in.cmbEdit()), (QStringList{"茶水", "饮品"}));
    in.cmbEdit()->setCurrentIndex(1);
    testsupport::Click(d, "cmdOK");
  });
  // The next box of the grid type starts on the field chosen last.
  script.on("dlgInput", [](QDialog& d) {
    auto& in = static_cast<finder::dlgInput&>(d);
    QCOMPARE(in.FieldKey(), QStringLiteral("GroupID"));
    testsupport::Click(d, "cmdCancel");
  });
  grid::mdlGridEx::GridBatchEdit(g, b.db(), QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"));
  QCOMPARE(b.count("Select Count(*) From Pub_CJB Where GroupID=72"), 2);
  QCOMPARE(b.count("Select Count(*) From Pub_CJB Where ID=16 And GroupID=1"), 1);
  grid::mdlGridEx::GridBatchEdit(g, b.db(), QStringLiteral("Pub_CJB"), QStringLiteral("Pub_CJGroup"));
  // Two dialogs met proves that the second box really opened, so its check of the remembered field
  // did run. The count after it stays 2 because that box was cancelled.
  QCOMPARE(script.met().size(), 2);
  QCOMPARE(b.count("Select Count(*) From Pub_CJB Where GroupID=72"), 2);
  grid::SetBatchEditPrompt({});
}

TV_TEST_MAIN(TestInput)
#include "tst_input.moc"
