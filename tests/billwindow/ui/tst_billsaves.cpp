// Writes of the bill window through its buttons and keys, on both engines:
// the rights of the bill kind's command before every write, a transfer and
// a payment bill shown and saved again, an assembly's main goods, a voided
// bill, the typed bill date, the price of a picked purchase line, the
// weighted-average guard, and the smaller faults of the window's commands.

#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QFile>
#include <QDir>
#include <QPointer>
#include <QToolBar>
#include <QtTest>

#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "records/ui/PictureListView.h"
#include "bills/HeaderControls.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ItemHeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/Globals.h"
#include "core/db/Recordset.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

// A window of the bills' test books, shown and ready for keys.
dlgOrder* Shown(dlgOrder* w) {
  w->activateWindow();
  if (!QTest::qWaitForWindowExposed(w)) qWarning("the bill window was not shown");
  return w;
}

// A window of the kind with the logged-in user's own rights.
dlgOrder* OpenWithOwnRights(billstest::Books& b, int kind, bills::OrderPtr order = nullptr) {
  auto* w = new dlgOrder(b.session(), b.sys());
  w->Init(std::move(order), kind, 0, 0, {});
  w->LoadWindow();
  w->show();
  return Shown(w);
}

bills::OrderPtr StoredRef(const QString& code) {
  auto o = std::make_shared<bills::clsOrder>();
  o->Code = code;
  o->OperType = 3;
  return o;
}

void SetHeader(dlgOrder& w, const QString& field, const QString& text) {
  bills::HeaderControl* c = w.Header() ? w.Header()->GetItem(field) : nullptr;
  QVERIFY2(c, qPrintable(field));
  c->SetText(text);
}

int Col(dlgOrder& w, const QString& key) { return w.LineGrid()->model()->ColIndex(key); }

// The logged-in user for the rest of the test: a second user whose right
// on the purchase receipt command holds only its first operation (browse).
struct BrowseOnlyUser : bwtest::UserWithRights {
  explicit BrowseOnlyUser(billstest::Books& b) : UserWithRights(b, 1381, QStringLiteral("A")) {}
};

}  // namespace

class TestBillSaves : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void browseOnlyUserWritesNothing_data() { testsupport::AddEngineRows(); }
  void browseOnlyUserWritesNothing();
  void transferReopenedAndResavedMovesStockOnce_data() { testsupport::AddEngineRows(); }
  void transferReopenedAndResavedMovesStockOnce();
  void paymentFeeLinesSurviveAResave_data() { testsupport::AddEngineRows(); }
  void paymentFeeLinesSurviveAResave();
  void assemblyPostsItsMainGoods_data() { testsupport::AddEngineRows(); }
  void assemblyPostsItsMainGoods();
  void voidedBillRefusesEditing_data() { testsupport::AddEngineRows(); }
  void voidedBillRefusesEditing();
  void typedBillDateIsStored_data() { testsupport::AddEngineRows(); }
  void typedBillDateIsStored();
  void pickedPurchaseLineTakesTheCostPrice_data() { testsupport::AddEngineRows(); }
  void pickedPurchaseLineTakesTheCostPrice();
  void laterStockBillsKeepTheLines_data() { testsupport::AddEngineRows(); }
  void laterStockBillsKeepTheLines();
  void auditButtonReadsTheProgramsAuditWord();
  void windowCommandsAskAndActOnTheLines();
  void attachmentsOfAStoredBill_data() { testsupport::AddEngineRows(); }
  void attachmentsOfAStoredBill();
  void voucherIsNumberedAndSavedOnlyBalanced_data() { testsupport::AddEngineRows(); }
  void voucherIsNumberedAndSavedOnlyBalanced();
  void deleteGoesOnAndVoidKeepsTheHeader_data() { testsupport::AddEngineRows(); }
  void deleteGoesOnAndVoidKeepsTheHeader();
  void multiLineFieldTakesARemarkBox_data() { testsupport::AddEngineRows(); }
  void multiLineFieldTakesARemarkBox();
};

// Used to go wrong: anyone who could open a kind added, changed, deleted and
// voided its bills; the rights of the kind's command were never asked.
void TestBillSaves::browseOnlyUserWritesNothing() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  const auto stored = bwtest::StoredBill(b, 31, QStringLiteral("R1"));
  QVERIFY(stored);
  b.tune([](params::SystemParams& p) { p.DelState = 0; });
  BrowseOnlyUser user(b);
  QVERIFY(user.ok);
  const QString denied = params::mdlSystem::OperDeniedMessage();
  testsupport::ScriptedPrompter prompter;
  const int headers = b.count("Select Count(*) From JXC_IOCK");

  // A new bill cannot be started: the window holds none.
  QPointer<dlgOrder> fresh = OpenWithOwnRights(b, 31);
  QCOMPARE(prompter.lastMessage(), denied);
  QVERIFY(fresh->CodeBox()->text().isEmpty());
  QVERIFY(!fresh->editor().Order());
  fresh->close();

  // The stored bill: its lines take no typing, and add, save, edit and delete are refused.
  QPointer<dlgOrder> w = OpenWithOwnRights(b, 31, StoredRef(QStringLiteral("R1")));
  QCOMPARE(w->CodeBox()->text(), QStringLiteral("R1"));
  QVERIFY(!testsupport::TypeIntoCell(*w->LineGrid(), 1, Col(*w, "Amount"), QStringLiteral("5")));
  for (const char* button : {"Add", "Edit", "Delete"}) {
    prompter.clear();
    w->Action(QLatin1String(button))->trigger();
    QVERIFY2(prompter.lastMessage() == denied, button);
  }
  prompter.clear();
  w->editor().SetChanged();
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), denied);
  prompter.answerMessage(platform::No);
  w->close();

  // Voiding is refused like deleting.
  b.tune([](params::SystemParams& p) { p.DelState = 1; });
  QPointer<dlgOrder> v = OpenWithOwnRights(b, 31, StoredRef(QStringLiteral("R1")));
  QCOMPARE(v->Action("Delete")->text(), QStringLiteral("作废"));
  prompter.clear();
  v->Action("Delete")->trigger();
  QCOMPARE(prompter.lastMessage(), denied);
  v->close();

  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), headers);
  QCOMPARE(b.count("Select FlagE From JXC_IOCK Where Code='R1'"), 0);
  QCOMPARE(b.dec("Select Amount From JXC_IOCKCJB Where BillCode='R1'"), billstest::D("1"));
}

// Used to go wrong: a transfer reopened showed both halves and a re-save wrote
// every row out and in again, so the stock moved twice.
void TestBillSaves::transferReopenedAndResavedMovesStockOnce() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}}));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN1"), QStringLiteral("W1"), QStringLiteral("A01"), "10"));
  QVERIFY(b.fileWarehouse(QStringLiteral("W2")));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenBillWindow(b, 57));
  SetHeader(*w, "outck", QStringLiteral("W1"));
  SetHeader(*w, "inck", QStringLiteral("W2"));
  QCOMPARE(w->InsertMtl(bwtest::PickedLine("A01", "4", "5")), fields::PickAnswer::Done);
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const QString code = w->CodeBox()->text();
  w->close();

  QPointer<dlgOrder> again = Shown(bwtest::OpenStoredBill(b, 57, code, 3));
  QCOMPARE(bwtest::WindowLines(*again), 1);
  QTest::keyClick(again.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("保存或修改单据成功！"));
  QTest::keyClick(again.data(), Qt::Key_F9);
  again->close();

  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='%1'").arg(code)), 2);
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01' And CKName='W1'"), billstest::D("6"));
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01' And CKName='W2'"), billstest::D("4"));
}

// Used to go wrong: receipts and payments showed no fee lines, so a save
// after adding a row replaced the stored ones, and the bills they settled
// kept the amounts of lines that were gone; bills picked to settle were ignored.
void TestBillSaves::paymentFeeLinesSurviveAResave() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("P1")));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("P2")));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenBillWindow(b, 71));
  grid::FlexGridModel picked;
  picked.setCols(3);
  picked.setRows(3);
  picked.setFixedRows(1);
  picked.setColKey(1, QStringLiteral("Code"));
  picked.setColKey(2, QStringLiteral("OrderType"));
  for (int r : {1, 2}) {
    picked.setTextMatrix(r, 1, r == 1 ? QStringLiteral("P1") : QStringLiteral("P2"));
    picked.setTextMatrix(r, 2, QStringLiteral("31"));
    picked.setIsSelected(r, true);
  }
  QCOMPARE(w->InsertRelOrderInfo(picked), fields::PickAnswer::Done);
  QCOMPARE(bwtest::WindowLines(*w), 2);
  // The same bill twice is refused.
  QCOMPARE(w->InsertFeeByRelOrder(QStringLiteral("P1"), 31), fields::PickAnswer::Refused);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("不能重复引用单据！"));
  grid::FlexGrid& g = *w->LineGrid();
  QVERIFY(testsupport::TypeIntoCell(g, 1, Col(*w, "BCSFMoney"), QStringLiteral("6")));
  QVERIFY(testsupport::TypeIntoCell(g, 2, Col(*w, "BCSFMoney"), QStringLiteral("4")));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const QString code = w->CodeBox()->text();
  w->close();
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='P1'"), billstest::D("6"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='P2'"), billstest::D("4"));

  QPointer<dlgOrder> again = Shown(bwtest::OpenStoredBill(b, 71, code, 3));
  QCOMPARE(bwtest::WindowLines(*again), 2);
  QCOMPARE(again->LineGrid()->TextMatrix(2, Col(*again, "RelBillCode")), QStringLiteral("P2"));
  again->editor().SetChanged();
  QTest::keyClick(again.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("保存或修改单据成功！"));
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_SFDetail Where BillCode='%1'").arg(code)), 2);
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='P1'"), billstest::D("6"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='P2'"), billstest::D("4"));

  // A line dropped: the bill it settled owes its amount again.
  again->LineGrid()->setRow(2);
  prompter.answerMessage(platform::Yes);
  again->CmdBars_Execute(12);
  QCOMPARE(bwtest::WindowLines(*again), 1);
  QTest::keyClick(again.data(), Qt::Key_F9);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_SFDetail Where BillCode='%1'").arg(code)), 1);
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='P1'"), billstest::D("6"));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='P2'"), billstest::D("0"));
  again->close();
}

// Used to go wrong: the main goods of an assembly never reached the save, so
// the kit was neither written nor posted to stock.
void TestBillSaves::assemblyPostsItsMainGoods() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("KIT", "礼盒", {{"CostPrice", 30}}));
  QVERIFY(b.addGoods("P1", "茶叶", {{"CostPrice", 10}}));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN1"), QStringLiteral("W1"), QStringLiteral("P1"), "10"));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenBillWindow(b, 58));
  SetHeader(*w, "inck", QStringLiteral("W1"));
  SetHeader(*w, "zzcxtype", QStringLiteral("组装单"));
  SetHeader(*w, "clcode", QStringLiteral("KIT"));
  SetHeader(*w, "amount", QStringLiteral("2"));
  QCOMPARE(w->InsertMtl(bwtest::PickedLine("P1", "6", "10")), fields::PickAnswer::Done);
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const QString code = w->CodeBox()->text();
  w->close();
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='KIT' And CKName='W1'"), billstest::D("2"));
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='P1' And CKName='W1'"), billstest::D("4"));
  QCOMPARE(b.count(QStringLiteral("Select IsZZCX From JXC_IOCKCJB Where BillCode='%1' And CLCode='KIT'").arg(code)), 1);

  // Shown again: the kit in the header, the parts as lines; saved again, nothing moves twice.
  QPointer<dlgOrder> again = Shown(bwtest::OpenStoredBill(b, 58, code, 3));
  QCOMPARE(bwtest::WindowLines(*again), 1);
  QCOMPARE(again->Header()->GetItem(QStringLiteral("clcode"))->Text(), QStringLiteral("KIT"));
  QCOMPARE(again->Header()->GetItem(QStringLiteral("amount"))->Text(), QStringLiteral("2"));
  QTest::keyClick(again.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("保存或修改单据成功！"));
  again->close();
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where BillCode='%1'").arg(code)), 2);
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='KIT' And CKName='W1'"), billstest::D("2"));
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='P1' And CKName='W1'"), billstest::D("4"));
}

// Used to go wrong: a voided bill stayed editable, and saving it posted its
// lines' stock again under the void header.
void TestBillSaves::voidedBillRefusesEditing() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}}));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN1"), QStringLiteral("主仓库"), QStringLiteral("A01"), "3"));
  b.tune([](params::SystemParams& p) { p.DelState = 1; });
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("IN1"), 3));
  prompter.answerMessage(platform::Yes);
  w->Action("Delete")->trigger();
  QCOMPARE(w->FlagLabel()->text(), QStringLiteral("作废"));
  QVERIFY(w->EditLocked());
  QVERIFY(!testsupport::TypeIntoCell(*w->LineGrid(), 1, Col(*w, "Amount"), QStringLiteral("9")));
  w->editor().SetChanged();
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据已经作废，不能修改!"));
  prompter.answerMessage(platform::No);
  w->close();

  QPointer<dlgOrder> again = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("IN1"), 3));
  QVERIFY(again->EditLocked());
  QVERIFY(!testsupport::TypeIntoCell(*again->LineGrid(), 1, Col(*again, "Amount"), QStringLiteral("9")));
  again->close();
  QCOMPARE(b.count("Select FlagE From JXC_IOCK Where Code='IN1'"), -1);
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01' And CKName='主仓库'"), billstest::D("0"));
}

// Used to go wrong: the bill date the user picked was dropped on save.
void TestBillSaves::typedBillDateIsStored() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenBillWindow(b, 31));
  QDateTimeEdit* date = w->BillDatePicker();
  QVERIFY(date);
  const QString before = w->CodeBox()->text();
  date->setFocus();
  date->setDate(QDate(2026, 3, 9));
  // A new bill's code follows its date.
  QVERIFY(w->CodeBox()->text() != before);
  SetHeader(*w, "inck", QStringLiteral("主仓库"));
  w->InsertMtl(bwtest::PickedLine("A01", "1", "5"));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const QString code = w->CodeBox()->text();
  w->close();
  auto rs = b.db().OpenRecordset(QStringLiteral("Select BillDate From JXC_IOCK Where Code=?"), {code});
  QVERIFY(rs && !rs->Eof());
  QCOMPARE(rs->Field(QStringLiteral("BillDate")).toDateTime().date(), QDate(2026, 3, 9));
}

// Used to go wrong: a line picked from the catalogue kept the sale price the
// catalogue gives, which a purchase then booked as its cost.
void TestBillSaves::pickedPurchaseLineTakesTheCostPrice() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 2}, {"SalePrice", 5}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> purchase = Shown(bwtest::OpenBillWindow(b, 31));
  purchase->InsertMtl(bwtest::PickedLine("A01", "3", "2", "5"));
  QCOMPARE(purchase->LineGrid()->model()->DecimalMatrix(1, Col(*purchase, "OriginPrice")), billstest::D("2"));
  SetHeader(*purchase, "inck", QStringLiteral("主仓库"));
  QTest::keyClick(purchase.data(), Qt::Key_F9);
  const QString code = purchase->CodeBox()->text();
  purchase->close();
  QCOMPARE(b.dec(QStringLiteral("Select TotalPrice From JXC_IOCK Where Code='%1'").arg(code)), billstest::D("6"));

  QPointer<dlgOrder> sale = Shown(bwtest::OpenBillWindow(b, 41));
  sale->InsertMtl(bwtest::PickedLine("A01", "3", "2", "5"));
  QCOMPARE(sale->LineGrid()->model()->DecimalMatrix(1, Col(*sale, "OriginPrice")), billstest::D("5"));
  sale->editor().SetChanged(false);
  sale->close();
}

// Used to go wrong: with averaged cost prices a purchase was re-saved with
// new lines although later stock bills had used its cost.
void TestBillSaves::laterStockBillsKeepTheLines() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}}));
  b.tune([](params::SystemParams& p) { p.GoodsPriceCalcType = 1; });
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN1"), QStringLiteral("主仓库"), QStringLiteral("A01"), "3"));
  QVERIFY(bwtest::StoredBill(b, 41, QStringLiteral("OUT1"), QStringLiteral("张三"), QStringLiteral("主仓库")));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("IN1"), 3));
  QVERIFY(testsupport::TypeIntoCell(*w->LineGrid(), 1, Col(*w, "Amount"), QStringLiteral("8")));
  SetHeader(*w, "remark", QStringLiteral("改过"));
  QTest::keyClick(w.data(), Qt::Key_F9);
  const QString said = prompter.lastMessage();
  QVERIFY2(said.startsWith(QStringLiteral("已保存主表部分内容，商品出入库信息无法保存！\n")) && said.contains(QStringLiteral("OUT1")),
           qPrintable(said));
  w->close();
  QCOMPARE(b.dec("Select Amount From JXC_IOCKCJB Where BillCode='IN1'"), billstest::D("3"));
  QCOMPARE(bwtest::StoredField(b, QStringLiteral("JXC_IOCK"), QStringLiteral("IN1"), QStringLiteral("Remark")),
           QStringLiteral("改过"));
}

// Used to go wrong: the audit button compared its caption with a fixed
// "审核", so with the English words it always unaudited.
void TestBillSaves::auditButtonReadsTheProgramsAuditWord() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.addGoods("A01", "矿泉水"));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("R1")));
  const QString audit = core::gAuditWord, unaudit = core::gUnAuditWord;
  core::gAuditWord = QStringLiteral("Audit");
  core::gUnAuditWord = QStringLiteral("UnAudit");
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("R1"), 3));
  QCOMPARE(w->Action("Audit")->text(), QStringLiteral("Audit"));
  w->Action("Audit")->trigger();
  const QString said = prompter.lastMessage();
  w->close();
  core::gAuditWord = audit;
  core::gUnAuditWord = unaudit;
  QCOMPARE(said, QStringLiteral("单据审核成功！"));
  QCOMPARE(b.count("Select CheckFlag From JXC_IOCK Where Code='R1'"), 1);
}

// Used to go wrong: F10 printed a changed bill without offering to save it,
// deleting lines asked nothing, the technician dialog's timing box said
// the opposite of what it did, and required header fields were checked in
// consumption mode only.
void TestBillSaves::windowCommandsAskAndActOnTheLines() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenBillWindow(b, 31));
  w->InsertMtl(bwtest::PickedLine("A01", "1", "5"));
  prompter.answerMessage(platform::No);
  QVERIFY(!w->CmdBars_Execute(3));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据已经改变，需先保存修改才能打印，是否保存当前单据?"));

  // Deleting a line asks first; No keeps it.
  w->LineGrid()->setRow(1);
  prompter.answerMessage(platform::No);
  w->CmdBars_Execute(1062);
  QVERIFY(prompter.lastMessage().startsWith(QStringLiteral("删除下列行：")));
  QCOMPARE(bwtest::WindowLines(*w), 1);

  prompter.answerMessage(platform::No);
  w->close();

  // The kind's required header fields: an empty one stops the save.

  QVERIFY(b.sys().Execute(QStringLiteral("Update OrderField Set NotNull=1 Where ObjID=31 And Field='vender'")));
  QPointer<dlgOrder> r = Shown(bwtest::OpenBillWindow(b, 31));
  r->InsertMtl(bwtest::PickedLine("A01", "1", "5"));
  SetHeader(*r, "inck", QStringLiteral("主仓库"));
  const int headers = b.count("Select Count(*) From JXC_IOCK");
  QTest::keyClick(r.data(), Qt::Key_F9);
  QVERIFY2(prompter.lastMessage().endsWith(QStringLiteral("不能为空")), qPrintable(prompter.lastMessage()));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK"), headers);
  r->editor().SetChanged(false);
  r->close();

  billwindow::ui::dlgFWS fws;
  QCOMPARE(fws.chkStopJS->text(), QStringLiteral("不启用自动计时计算上钟数量"));
}

// Used to go wrong: the attachment list beside the lines was never filled and
// had no toolbar, so a bill's attachments could be neither seen nor added.
void TestBillSaves::attachmentsOfAStoredBill() {
  BILLS_OPEN(b);
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("FJ1")));
  QTemporaryDir dir;
  const QString photo = core::gDftPathPhoto;
  core::gDftPathPhoto = dir.filePath(QStringLiteral("Image"));
  const QString file = dir.filePath(QStringLiteral("in/invoice.jpg"));
  QDir().mkpath(QFileInfo(file).path());
  QFile f(file);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write("jpg");
  f.close();
  testsupport::ScriptedPrompter prompter;
  const auto click = [](dlgOrder& w, const char* key) {
    QAction* a = w.AttachmentBar()->findChild<QAction*>(QLatin1String(key));
    QVERIFY2(a && a->isVisible(), key);
    QTest::mouseClick(w.AttachmentBar()->widgetForAction(a), Qt::LeftButton);
  };
  // A new bill has nowhere to keep them.
  QPointer<dlgOrder> fresh = Shown(bwtest::OpenBillWindow(b, 31));
  click(*fresh, "Add");
  QCOMPARE(prompter.lastMessage(), QStringLiteral("无主项目或者主属性，无法增加图片"));
  fresh->close();

  QPointer<dlgOrder> w = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("FJ1"), 3));
  QCOMPARE(w->AttachmentList()->count(), 0);
  prompter.answerFiles({file});
  prompter.answerInput(QStringLiteral("发票"));
  click(*w, "Add");
  QCOMPARE(w->AttachmentList()->count(), 1);
  QCOMPARE(w->AttachmentList()->item(0)->text(), QStringLiteral("发票"));
  const qint64 id = b.scalar(QStringLiteral("Select ID From JXC_IOCK Where Code='FJ1'")).toLongLong();
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKFJ Where ObjID=%1").arg(id)), 1);
  w->close();

  // Opened again the bill shows it; renamed and deleted through the toolbar.
  QPointer<dlgOrder> again = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("FJ1"), 3));
  QCOMPARE(again->AttachmentList()->count(), 1);
  again->AttachmentList()->setCurrentRow(0);
  prompter.answerInput(QStringLiteral("收据"));
  click(*again, "ReName");
  QCOMPARE(again->AttachmentList()->item(0)->text(), QStringLiteral("收据"));
  QCOMPARE(b.scalar(QStringLiteral("Select FileName From JXC_IOCKFJ Where ObjID=%1").arg(id)).toString(),
           QStringLiteral("收据"));
  prompter.answerMessage(platform::Yes);
  click(*again, "Delete");
  QCOMPARE(prompter.lastMessage(), QStringLiteral("确实要删除选定的图片信息？"));
  QCOMPARE(again->AttachmentList()->count(), 0);
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From JXC_IOCKFJ Where ObjID=%1").arg(id)), 0);
  again->close();
  core::gDftPathPhoto = photo;
}

// Used to go wrong: after a delete the window stayed empty instead of going
// on to the oldest bill of the kind, and a void dropped what the header showed.
void TestBillSaves::deleteGoesOnAndVoidKeepsTheHeader() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}}));
  for (const char* code : {"IN1", "IN2", "IN3"})
    QVERIFY(bwtest::PutStock(b, QLatin1String(code), QStringLiteral("主仓库"), QStringLiteral("A01"), "2"));
  b.tune([](params::SystemParams& p) { p.DelState = 0; });
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("IN3"), 3));
  prompter.answerMessage(platform::Yes);
  w->Action("Delete")->trigger();
  QCOMPARE(b.count("Select Count(*) From JXC_IOCK Where Code='IN3'"), 0);
  QCOMPARE(w->CodeBox()->text(), QStringLiteral("IN1"));
  QCOMPARE(bwtest::WindowLines(*w), 1);
  w->close();

  b.tune([](params::SystemParams& p) { p.DelState = 1; });
  QPointer<dlgOrder> v = Shown(bwtest::OpenStoredBill(b, 31, QStringLiteral("IN2"), 3));
  auto* remark = dynamic_cast<fields::ItemHeaderControl*>(v->Header()->GetItem(QStringLiteral("remark")));
  QVERIFY(remark && remark->Item() && remark->Item()->txtBox);
  remark->Item()->txtBox->setFocus();
  QTest::keyClicks(remark->Item()->txtBox, QStringLiteral("back to vendor"));
  prompter.answerMessage(platform::Yes);
  v->Action("Delete")->trigger();
  QCOMPARE(v->FlagLabel()->text(), QStringLiteral("作废"));
  QCOMPARE(bwtest::HeaderText(*v, QStringLiteral("remark")), QStringLiteral("back to vendor"));
  v->close();
  QCOMPARE(b.count("Select FlagE From JXC_IOCK Where Code='IN2'"), -1);
  QCOMPARE(bwtest::StoredField(b, QStringLiteral("JXC_IOCK"), QStringLiteral("IN2"), QStringLiteral("Remark")), QString());
  QCOMPARE(b.dec("Select Amount From JXC_CKCJB Where CLCode='A01' And CKName='主仓库'"), billstest::D("2"));
}

// Used to go wrong: the window handed its header no remark boxes, so a
// multi-line field of the kind (as the form designer makes it) got no box.
void TestBillSaves::multiLineFieldTakesARemarkBox() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}}));
  QVERIFY(b.sys().Execute(QStringLiteral("Update OrderField Set RowCount=2 Where ObjID=31 And Field='remark'")));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenBillWindow(b, 31));
  auto* remark = dynamic_cast<fields::ItemHeaderControl*>(w->Header()->GetItem(QStringLiteral("remark")));
  QVERIFY(remark && remark->Item() && remark->Item()->txtBoxMul);
  QVERIFY(remark->Item()->txtBoxMul->isVisible());
  w->InsertMtl(bwtest::PickedLine("A01", "1", "5"));
  SetHeader(*w, "inck", QStringLiteral("主仓库"));
  remark->Item()->txtBoxMul->setFocus();
  QTest::keyClicks(remark->Item()->txtBoxMul, QStringLiteral("line one"));
  QTest::keyClick(remark->Item()->txtBoxMul, Qt::Key_Return);
  QTest::keyClicks(remark->Item()->txtBoxMul, QStringLiteral("line two"));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  const QString code = w->CodeBox()->text();
  w->close();
  QCOMPARE(bwtest::StoredField(b, QStringLiteral("JXC_IOCK"), code, QStringLiteral("Remark")),
           QStringLiteral("line one\nline two"));
}

TV_TEST_MAIN(TestBillSaves)
// A new voucher takes the next number of its month (numbers of earlier
// months do not count); it is saved only when its debit and credit lines
// balance, and a refused save writes nothing.
void TestBillSaves::voucherIsNumberedAndSavedOnlyBalanced() {
  BILLS_OPEN(b);
  const QDate today = b.clock().now().date();
  QVERIFY(b.insert(QStringLiteral("CW_Cert"), {{"ID", 1}, {"Code", "PZ-OLD"}, {"OrderType", 5101}, {"CertOrderNo", 9},
                                                {"BillDate", QDateTime(today.addMonths(-1), QTime(9, 0))}}));
  QVERIFY(b.insert(QStringLiteral("CW_Cert"), {{"ID", 2}, {"Code", "PZ-NOW"}, {"OrderType", 5101}, {"CertOrderNo", 3},
                                                {"BillDate", QDateTime(today, QTime(9, 0))}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = Shown(bwtest::OpenBillWindow(b, 5101));
  auto* numbers = dynamic_cast<bills::VoucherNumbers*>(w->editor().Order()->mCW.get());
  QVERIFY(numbers);
  QCOMPARE(numbers->CertOrderNo, 4);
  QCOMPARE(numbers->CertNo, 4);
  grid::FlexGrid& g = *w->LineGrid();
  testsupport::PressGridKey(g, Qt::Key_Insert);
  testsupport::PressGridKey(g, Qt::Key_Insert);
  QCOMPARE(bwtest::WindowLines(*w), 2);
  QVERIFY(testsupport::TypeIntoCell(g, 1, Col(*w, "SubCode"), QStringLiteral("1001")));
  QVERIFY(testsupport::TypeIntoCell(g, 1, Col(*w, "DebitMoney"), QStringLiteral("100")));
  QVERIFY(testsupport::TypeIntoCell(g, 2, Col(*w, "SubCode"), QStringLiteral("6001")));
  QVERIFY(testsupport::TypeIntoCell(g, 2, Col(*w, "CreditMoney"), QStringLiteral("90")));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("借贷不平衡，请重新输入借方或者贷方金额！"));
  const QString code = w->CodeBox()->text();
  QCOMPARE(b.count(QStringLiteral("Select Count(*) From CW_Cert Where Code='%1'").arg(code)), 0);
  QVERIFY(testsupport::TypeIntoCell(g, 2, Col(*w, "CreditMoney"), QStringLiteral("100")));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QCOMPARE(b.scalar(QStringLiteral("Select CertOrderNo From CW_Cert Where Code='%1'").arg(code)).toInt(), 4);
  QCOMPARE(b.scalar(QStringLiteral("Select CertNo From CW_Cert Where Code='%1'").arg(code)).toInt(), 4);
  QCOMPARE(b.dec(QStringLiteral("Select Sum(DebitMoney) From CW_CertDetail Where BillCode='%1'").arg(code)),
           billstest::D("100"));
  QCOMPARE(b.dec(QStringLiteral("Select Sum(CreditMoney) From CW_CertDetail Where BillCode='%1'").arg(code)),
           billstest::D("100"));
  // The next voucher follows the stored one; a stored voucher keeps its number.
  w->tbrTop_ButtonClick(QStringLiteral("Add"));
  QCOMPARE(dynamic_cast<bills::VoucherNumbers*>(w->editor().Order()->mCW.get())->CertOrderNo, 5);
  w->close();
  QPointer<dlgOrder> again = Shown(bwtest::OpenStoredBill(b, 5101, code, 3));
  QCOMPARE(dynamic_cast<bills::VoucherNumbers*>(again->editor().Order()->mCW.get())->CertOrderNo, 4);
  again->close();
}

#include "tst_billsaves.moc"
