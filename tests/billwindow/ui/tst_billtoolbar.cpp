// The bill window's commands on the window: the void button of the DelState
// parameter, a print without its template, the line pop-up menu, the price,
// quantity and technician dialogs, and the technician pick of a service.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "billwindow/BillCommands.h"
#include "billwindow/BillPrint.h"
#include "core/Globals.h"
#include "reports/templates/Sheet.h"
#include "reports/templates/TabFormat.h"
#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/EditorFixture.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"
#include "platform/Clock.h"
#include "rooms/clsHotel.h"
#include "rooms/mdlHotelOps.h"
#include "support/ReportTarget.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"
#include "grid/GridHooks.h"
#include "grid/clsGridDisp.h"
#include "goods/mdlJxcColorSize.h"
#include "goods/GoodsContext.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

// Builds an ordinary bill window in the order the tests depend on: Init with the bill, rights,
// LoadWindow, show. A null order opens a new bill without lines, and a stored one is shown as it
// was saved. The window has no parent and comes back as a raw pointer, so tests hold it in a
// QPointer, which turns null when the window is destroyed.
dlgOrder* OpenWindow(billstest::Books& b, bills::OrderPtr order, int type) {
  auto* w = new dlgOrder(b.session(), b.sys());
  w->Init(std::move(order), type, 0, 0, {});
  // The callback answers whether a right is denied, so false grants each one. It is set before
  // LoadWindow, so the window already loads with full rights; the settings test replaces it later
  // to refuse a chosen right.
  w->editor().SetDenied([](int, int) { return false; });
  w->LoadWindow();
  w->show();
  return w;
}

// The model counts its header rows too, so they are subtracted: 0 means a bill without lines.
int DataRows(dlgOrder& w) { return w.LineGrid()->model()->Rows() - w.LineGrid()->model()->FixedRows(); }

// The service used by the technician pick. Its three prices differ on purpose: the test reads 40
// back as the cost price, which can only have come from Price2 and not from 30 or 98.
goods::clsMtl Service() {
  goods::clsMtl s;
  s.Code = QStringLiteral("F01");
  s.name = QStringLiteral("足疗");
  s.MtlType = 1;
  s.Price1 = 30;
  s.Price2 = 40;
  s.SetOriginPrice(98);
  return s;
}

// The front desk's consumption mode, counting its saves.
class CountingDesk final : public billwindow::ConsumptionMode {
 public:
  // Keeps a reference to the test's own counter, so that counter has to live as long as a window
  // may still save. The tests therefore declare it before they open the window.
  explicit CountingDesk(int& saves) : saves_(saves) {}
  // Loading succeeds only if the editor was given a room, which ties this mode to windows opened
  // through InitEx.
  bool LoadOrderEx(billwindow::BillEditor& e) override { return e.Room() != nullptr; }
  // Stores nothing and reports success, so the window carries on as after a real save while the
  // test reads how often it was asked.
  bool SaveOrderEx(billwindow::BillEditor&) override {
    ++saves_;
    return true;
  }

 private:
  int& saves_;
};

// Opens a front-desk window for room S01 with CountingDesk behind it. Order type and message ID go
// together: the tests use 2602 with 1162, 2603 with 1164 and 2605 with 1166.
dlgOrder* OpenDeskWindow(billstest::Books& b, int orderType, int msgID, int& saves) {
  // The factory is global and is set before the window is built, so that the window gets the
  // counting mode. It holds saves by reference, which is why cleanup() clears it after each test.
  // A second call replaces the factory, but with the same counter both windows add to one number.
  billwindow::SetConsumptionModeFactory([&saves](int) { return std::make_unique<CountingDesk>(saves); });
  rooms::clsHotel room;
  room.Code = QStringLiteral("S01");
  // Tests that insert rows for this bill, such as the Hotel_XFMX lines or the YL_SP tile, have to
  // use the same bill code or the rows would belong to another bill.
  room.BillCode = QStringLiteral("S01261214200000");
  auto* w = new dlgOrder(b.session(), b.sys());
  w->InitEx(room, orderType, 0, 0, {});
  // The message ID selects the step the window stands for, so it is set before LoadWindow builds
  // the window from it.
  w->SetMsgID(msgID);
  w->LoadWindow();
  w->show();
  return w;
}

// The window's own template (the kind's folder under the report folder): a
// title row, then each line's code and amount.
bool WriteBillTemplate(dlgOrder& w) {
  reports::Sheet s(3, 2);
  s.SetText(1, 1, QStringLiteral("单据"));
  s.SetFormula(2, 1, QStringLiteral("=[CLCode]"));
  s.SetFormula(2, 2, QStringLiteral("=[Amount]"));
  // The detail zone is row 2 alone, the row with the two formulas; row 1 stays outside it and is
  // printed as the title.
  s.SetDetailZone(2, 2);
  const QString path =
      billwindow::BillTemplatePath(core::gDftPathRpt, w.editor().Info().ParentPath, w.TemplateBox()->currentText());
  // The temporary report folder starts out empty, so the kind's subfolder has to be created before
  // the file can be saved in it.
  QDir().mkpath(QFileInfo(path).path());
  return reports::tabformat::SaveFile(path, s);
}

// The main toolbar's button of a command, clicked.
void ClickTop(dlgOrder& w, const QString& key) {
  QWidget* button = nullptr;
  // widgetForAction gives null on a toolbar that does not hold the action, so the loop keeps the
  // first bar that does.
  for (QToolBar* bar : w.findChildren<QToolBar*>())
    if (!button) button = bar->widgetForAction(w.Action(key));
  // A failed check returns from this helper only. The test is marked as failed but goes on with
  // its next statement.
  QVERIFY2(button, qPrintable(key));
  QTest::mouseClick(button, Qt::LeftButton);
}

// The report folder of a test, put back afterwards.
struct ReportFolder {
  QTemporaryDir dir;
  // Members are initialised before the constructor body runs, so the old path is read here before
  // the body overwrites it. On destruction the body puts the path back first, and then the
  // temporary folder is deleted.
  QString saved = core::gDftPathRpt;
  ReportFolder() { core::gDftPathRpt = dir.path(); }
  ~ReportFolder() { core::gDftPathRpt = saved; }
};

// Returns a path in the build tree's artifact folder and creates the folder, since saving an image
// does not create missing directories.
QString ToolbarArtifact(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

}  // namespace

class TestBillToolbar : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Qt Test calls a slot ending in _data first and then runs the test of that name once for each
  // row it added. These rows repeat the test for the database engines.
  void deleteButtonVoidsWithDelState_data() { testsupport::AddEngineRows(); }
  void deleteButtonVoidsWithDelState();
  void printWithoutTemplateMarksNothing_data() { testsupport::AddEngineRows(); }
  void printWithoutTemplateMarksNothing();
  void printExecutesTheBillOnlyWhenItPrinted_data();
  void printExecutesTheBillOnlyWhenItPrinted();
  void printGroupBoxOrdersTheLinesByGroup_data();
  void printGroupBoxOrdersTheLinesByGroup();
  void linePopupRunsItsCommands();
  void priceDialogChecksTheDiscountRight();
  void amountDialogNeedsAReason();
  void technicianPickAddsTheServiceLine();
  void priceDialogOfALineAnswersThroughTheModalService();
  void sumRowScrollsWithTheLines();
  void relatedBillPickerTakesOpenLines_data() { testsupport::AddEngineRows(); }
  void relatedBillPickerTakesOpenLines();
  void scannedGoodsKeepTotalsAfterABadQuantity_data() { testsupport::AddEngineRows(); }
  void scannedGoodsKeepTotalsAfterABadQuantity();
  void addConsumptionWithPickTreeAndBarcode();
  void pickButtonsTakeTheTreesGoods();
  void addConsumptionButtonsWorkOnTheLines();
  void sizeButtonShowsTheSizesOfTheLine();
  void checkoutPrintDoesNotSettle();
  void settingsRefusalWarnsOnceAndFreesTheButton_data();
  void settingsRefusalWarnsOnceAndFreesTheButton();
  void checkoutButtonChainsToTheNextStep_data();
  void checkoutButtonChainsToTheNextStep();
  // Qt Test runs this after each test row, also after a failed one. Both hooks are global and hold
  // lambdas with references to locals of the finished test, so leaving them set would let the next
  // test call into dead variables.
  void cleanup() {
    billwindow::SetConsumptionModeFactory({});
    rooms::mdlHotel::NextStep() = {};
  }
};

// With DelState set to 1 the Delete command voids the bill instead of removing it: the row stays
// in JXC_IOCK with FlagE at -1, and both the button and the flag label read 作废.
void TestBillToolbar::deleteButtonVoidsWithDelState() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  // Set before the window opens, because the button caption checked below already depends on it.
  b.tune([](params::SystemParams& p) { p.DelState = 1; });
  testsupport::ScriptedPrompter prompter;
  auto stored = bwtest::StoredBill(b, 31, QStringLiteral("CG01"));
  QVERIFY(stored);
  QPointer<dlgOrder> w = OpenWindow(b, stored, 31);
  QCOMPARE(w->Action("Delete")->text(), QStringLiteral("作废"));
  // The command asks for confirmation and waits for the reply inside the call, so the answer has
  // to be queued beforehand.
  prompter.answerMessage(platform::Yes);
  w->tbrTop_ButtonClick(QStringLiteral("Delete"));
  QCOMPARE(bwtest::StoredField(b, QStringLiteral("JXC_IOCK"), QStringLiteral("CG01"), QStringLiteral("FlagE")),
           QStringLiteral("-1"));
  QCOMPARE(w->FlagLabel()->text(), QStringLiteral("作废"));
  w->close();
}

void TestBillToolbar::printWithoutTemplateMarksNothing() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  // With PrintExec on, a print that happened would move FlagE to 1. The 0 checked at the end
  // therefore shows that the refused print did not count as one.
  b.tune([](params::SystemParams& p) { p.PrintExec = 1; });
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  auto stored = bwtest::StoredBill(b, 31, QStringLiteral("CG02"));
  QVERIFY(stored);
  // Without a template list the kind prints its own template, which is not shipped.
  QVERIFY(b.sys().Execute(QStringLiteral("Delete From OrderDftRpt Where ObjID=31")));
  QPointer<dlgOrder> w = OpenWindow(b, stored, 31);
  // With its template rows deleted, the box falls back to the bill kind's own name, and that name
  // reappears as the file name in the message below.
  QCOMPARE(w->TemplateBox()->currentText(), QStringLiteral("采购入库单"));
  w->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
  // The message is checked in three pieces, its middle, start and end, because the report folder
  // inside it differs from machine to machine.
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("/进销存单据/采购入库单.tab]")), qPrintable(prompter.lastMessage()));
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("报表文件[")), qPrintable(prompter.lastMessage()));
  QVERIFY(prompter.lastMessage().endsWith(QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！")));
  QCOMPARE(bwtest::StoredField(b, QStringLiteral("JXC_IOCK"), QStringLiteral("CG02"), QStringLiteral("FlagE")),
           QStringLiteral("0"));
  QVERIFY(target.printed().isEmpty());
  // The button works again after the refused command.
  QVERIFY(w->Action("PrintPreview")->isEnabled());
  w->close();
}

// With "单据打印后自动变为执行状态" a bill is executed by a print that
// happened: a preview closed unprinted or a failed print (told as an error)
// leaves it as it was.
void TestBillToolbar::printExecutesTheBillOnlyWhenItPrinted_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("direct");
  QTest::addColumn<QString>("printerError");
  QTest::addColumn<bool>("printFromPreview");
  QTest::addColumn<QString>("flagE");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    // Each engine gets the same four cases. FlagE is expected to be 1 only in the two where paper
    // came out, from the preview or directly; closing the preview and a printer error both leave
    // 0.
    QTest::newRow(qPrintable(n + "-preview closed")) << e << false << QString() << false << "0";
    QTest::newRow(qPrintable(n + "-printed from the preview")) << e << false << QString() << true << "1";
    QTest::newRow(qPrintable(n + "-printed directly")) << e << true << QString() << false << "1";
    QTest::newRow(qPrintable(n + "-printer failed")) << e << true << QStringLiteral("缺纸") << false << "0";
  }
}

void TestBillToolbar::printExecutesTheBillOnlyWhenItPrinted() {
  BILLS_OPEN(b);
  QFETCH(bool, direct);
  QFETCH(QString, printerError);
  QFETCH(bool, printFromPreview);
  QFETCH(QString, flagE);
  QVERIFY(b.addGoods("A01", "矿泉水"));
  b.tune([](params::SystemParams& p) { p.PrintExec = 1; });
  ReportFolder folder;
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  // Both settings on the target are made before the print command, which runs to its end inside
  // the click. A row that sets neither and does not print directly stands for a preview closed
  // unprinted.
  if (!printerError.isEmpty()) target.failPrinting(printerError);
  if (printFromPreview) target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  auto stored = bwtest::StoredBill(b, 31, QStringLiteral("CG03"));
  QVERIFY(stored);
  QPointer<dlgOrder> w = OpenWindow(b, stored, 31);
  // Written only now because the path needs the open window's template name; the file is looked up
  // when the print command runs.
  QVERIFY(WriteBillTemplate(*w));
  // A click toggles the box, so the check below also proves that it started unticked: had it been
  // ticked, the direct rows would end up false.
  if (direct) QTest::mouseClick(w->chkPrintDirect(), Qt::LeftButton);
  QCOMPARE(w->chkPrintDirect()->isChecked(), direct);
  ClickTop(*w, QStringLiteral("PrintPreview"));
  // The state is compared twice, in the stored bill and in the order the window holds, since a
  // later save from a stale copy would write the old state back.
  QCOMPARE(bwtest::StoredField(b, QStringLiteral("JXC_IOCK"), QStringLiteral("CG03"), QStringLiteral("FlagE")), flagE);
  QCOMPARE(QString::number(w->editor().Order()->FlagE), flagE);
  // A preview that was closed is no error and shows no message; only the failed printer adds one.
  QCOMPARE(prompter.messageTexts(), printerError.isEmpty() ? QStringList{}
                                                           : QStringList{billwindow::PrintFailureMessage(printerError)});
  // Clicks the box back to unticked, so a later row finds it as this one did.
  if (direct) QTest::mouseClick(w->chkPrintDirect(), Qt::LeftButton);
  w->close();
  delete w;  // nothing of it runs after its books are gone
}

// "按照商品类别打印" (restaurants) prints the lines of a front-desk bill by
// goods group; unticked, in their order.
void TestBillToolbar::printGroupBoxOrdersTheLinesByGroup_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<bool>("byGroup");
  QTest::addColumn<QStringList>("printed");
  for (int e : {0, 1}) {
    const QString n = testsupport::EngineName(e);
    // C2 is the only line of group G1, while C1 and C3 share G2. Sorting by group gives C2, C1,
    // C3, with the lines inside G2 still in their bill order.
    QTest::newRow(qPrintable(n + "-by group")) << e << true << QStringList{"C2", "C1", "C3"};
    QTest::newRow(qPrintable(n + "-in order")) << e << false << QStringList{"C1", "C2", "C3"};
  }
}

void TestBillToolbar::printGroupBoxOrdersTheLinesByGroup() {
  BILLS_OPEN(b);
  QFETCH(bool, byGroup);
  QFETCH(QStringList, printed);
  const int softID = core::gSoftID;
  // The group box belongs to the restaurant edition, which this ID selects. It is set before the
  // window opens so that the box is visible, and the old value is put back at the end for the
  // tests that follow.
  core::gSoftID = 22;
  ReportFolder folder;
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  target.answerWindow(testsupport::ReportTarget::WindowAnswer::Print);
  // ID and OrderNo are the same number, so the bill order is C1, C2, C3. The groups are chosen so
  // that sorting by group changes that order.
  const struct {
    int id;
    const char* code;
    const char* group;
  } lines[] = {{1, "C1", "G2"}, {2, "C2", "G1"}, {3, "C3", "G2"}};
  for (const auto& l : lines)
    QVERIFY(b.insert(QStringLiteral("Hotel_XFMX"), {{"ID", l.id}, {"BillCode", "S01261214200000"}, {"CLCode", l.code},
                                                    {"GroupName", l.group}, {"OrderNo", l.id}, {"Amount", 1}}));
  int saves = 0;
  QPointer<dlgOrder> w = OpenDeskWindow(b, 2603, 1164, saves);
  QVERIFY(WriteBillTemplate(*w));
  QVERIFY(w->chkPrintGroup()->isVisible());
  // The box may start in either state, so it is clicked only when it differs from what the row
  // wants; a blind click could turn it the wrong way.
  if (w->chkPrintGroup()->isChecked() != byGroup) QTest::mouseClick(w->chkPrintGroup(), Qt::LeftButton);
  QCOMPARE(w->chkPrintGroup()->isChecked(), byGroup);
  ClickTop(*w, QStringLiteral("PrintPreview"));
  QCOMPARE(target.printed().size(), 1);
  QStringList codes;
  // The detail rows below the title, each line's code first.
  const int rows = target.printed().first().rows;
  // A row comes back as tab-separated text whose first field is the code. The title row is skipped
  // because its text does not start with C.
  for (int r = 0; r < rows; ++r)
    if (const QString code = target.rowText(0, r).section(QLatin1Char('\t'), 0, 0); code.startsWith(QLatin1Char('C')))
      codes << code;
  QCOMPARE(codes, printed);
  core::gSoftID = softID;
  w->close();
  // If closing has already destroyed the window the QPointer is null, and deleting null does
  // nothing, so the window is not freed twice.
  delete w;
}

// Opens the line menu without a mouse, checks its last caption and triggers the add command, which
// must give the empty bill one line.
void TestBillToolbar::linePopupRunsItsCommands() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.addGoods("A01", "矿泉水"));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  w->ShowPopupMenu(billwindow::LinePopupKind(w->GetMsgID(), 5));
  QVERIFY(w->PopupMenu());
  QStringList captions;
  QAction* add = nullptr;
  for (QAction* a : w->PopupMenu()->actions()) {
    // Separators are actions too, with an empty text, so they would spoil the list of captions.
    if (a->isSeparator()) continue;
    captions << a->text();
    // The command is found by the ID stored in the action's data, which stays the same when a
    // caption is reworded.
    if (a->data().toInt() == billwindow::cmd::kAddLine) add = a;
  }
  QCOMPARE(captions.last(), QStringLiteral("自动生成唯一码"));
  QVERIFY(add);
  add->trigger();
  QCOMPARE(DataRows(*w), 1);
  w->PopupMenu()->close();
  w->close();
}

// Drives the price dialog without showing it. Each ApplyBox call commits one edited box and
// recalculates the others, and a change that would move the discount first asks mayChangeDiscount.
void TestBillToolbar::priceDialogChecksTheDiscountRight() {
  billwindow::ui::dlgPrice dlg;
  goods::clsMtl line;
  line.Cess = 17;
  line.SetOriginPrice(100);
  line.SetAgio(billstest::D("0.9"));
  line.SetAmount(2);
  dlg.Init(line);
  // List price 100 at discount 0.9 gives 90; 17 percent tax makes it 105.3, and two pieces come to
  // 210.6.
  QCOMPARE(dlg.Box(QStringLiteral("txtSumP"))->text(), QStringLiteral("210.6"));
  bool allowed = false;
  int asked = 0;
  dlg.mayChangeDiscount = [&] {
    ++asked;
    return allowed;
  };
  // Setting the text alone changes nothing else. A deal price of 80 on a list price of 100 would
  // mean discount 0.8, so ApplyBox asks for the right; it is refused, and the boxes return to 0.9
  // and 90.
  dlg.Box(QStringLiteral("txtCJPrice"))->setText(QStringLiteral("80"));
  dlg.ApplyBox(billwindow::PriceBox::CJPrice);
  QCOMPARE(asked, 1);
  QCOMPARE(dlg.Box(QStringLiteral("txtAgio"))->text(), QStringLiteral("0.9"));
  QCOMPARE(dlg.Box(QStringLiteral("txtCJPrice"))->text(), QStringLiteral("90"));
  // The list price moves no discount and needs no right.
  dlg.Box(QStringLiteral("txtOriginPrice"))->setText(QStringLiteral("200"));
  dlg.ApplyBox(billwindow::PriceBox::OriginPrice);
  QCOMPARE(asked, 1);
  // The discount stays at 0.9, so the new list price of 200 gives a deal price of 180.
  QCOMPARE(dlg.Box(QStringLiteral("txtCJPrice"))->text(), QStringLiteral("180"));
  allowed = true;
  // The price in this box includes tax: 234 / 1.17 = 200, which equals the list price, so the
  // discount becomes 1. This time the right is granted.
  dlg.Box(QStringLiteral("txtPrice"))->setText(QStringLiteral("234"));
  dlg.ApplyBox(billwindow::PriceBox::Price);
  QCOMPARE(dlg.Box(QStringLiteral("txtAgio"))->text(), QStringLiteral("1"));
  // Only the copy changed.
  QCOMPARE(line.OriginPrice().toString(), QStringLiteral("100"));
  // The result stands at 2 as long as OK has not been accepted; the quantity dialog below shows
  // the same 2 after a refusal and 1 after success.
  QCOMPARE(dlg.mRet, 2);
}

// The quantity dialog gets a pointer to the line and writes to it only when OK is accepted, so a
// refused OK must leave both the amount and the result as they were.
void TestBillToolbar::amountDialogNeedsAReason() {
  testsupport::ScriptedPrompter prompter;
  goods::clsMtl line;
  line.SetAmount(3);
  billwindow::ui::dlgEditAmount dlg;
  dlg.Init(&line);
  QCOMPARE(dlg.txtAmount->text(), QStringLiteral("3"));
  dlg.txtAmount->setText(QStringLiteral("5"));
  // The new quantity is already typed, so the missing reason is all that can stop this OK. The
  // line still has 3 afterwards.
  dlg.cmdOK_Click();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("修改原因不能为空"));
  QCOMPARE(dlg.mRet, 2);
  QCOMPARE(line.Amount().toString(), QStringLiteral("3"));
  dlg.txtRemark->setPlainText(QStringLiteral("客人加单"));
  dlg.cmdOK_Click();
  QCOMPARE(dlg.mRet, 1);
  QCOMPARE(line.Amount().toString(), QStringLiteral("5"));
  // The reason is not just checked but kept, as the remark of the line.
  QCOMPARE(line.Remark, QStringLiteral("客人加单"));
}

// A technician pick has two halves: SetPendingPick remembers the service, and InsertMtlEx brings
// the technician, asks for the options in dlgFWS and adds the line.
void TestBillToolbar::technicianPickAddsTheServiceLine() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  const int minutesBefore = params::gHourMinutes;
  // Starts from 50 so that the 45 typed into the dialog can be told apart from the default. The
  // dialog changes this global, so the old value is restored at the end.
  params::gHourMinutes = 50;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  w->SetPendingPick(QStringLiteral("js"), Service());
  // Cancelled options add nothing.
  testsupport::DialogScript script;
  // The dialog is modal and InsertMtlEx returns only after it closes, so its handler has to be
  // registered before the call.
  script.on(QStringLiteral("dlgFWS"), [](QDialog& d) { testsupport::Click(d, QStringLiteral("cmdCancel")); });
  // Cancelling still answers Done, so the answer alone does not tell whether a line was added; the
  // row count does. The pending service also survives the cancel, since the second call uses it
  // without a new SetPendingPick.
  QCOMPARE(w->InsertMtlEx(QStringLiteral("T01"), QStringLiteral("小李")), fields::PickAnswer::Done);
  QCOMPARE(DataRows(*w), 0);
  script.on(QStringLiteral("dlgFWS"), [](QDialog& d) {
    auto& fws = static_cast<billwindow::ui::dlgFWS&>(d);
    fws.optChosen->setChecked(true);
    QVERIFY(testsupport::SetText(d, QStringLiteral("txtAmount"), QStringLiteral("2")));
    QVERIFY(testsupport::SetText(d, QStringLiteral("txtHourMinutes"), QStringLiteral("45")));
    fws.cmdOK_Click();
  });
  QCOMPARE(w->InsertMtlEx(QStringLiteral("T01"), QStringLiteral("小李")), fields::PickAnswer::Done);
  QCOMPARE(script.met(), (QStringList{"dlgFWS", "dlgFWS"}));
  QCOMPARE(DataRows(*w), 1);
  goods::ModelLineGrid view(*w->LineGrid()->model());
  // Row numbers include the header rows, so the first line of goods is at FixedRows().
  const goods::MtlPtr added = view.RowMtl(view.FixedRows());
  QVERIFY(added);
  QCOMPARE(added->CodeEx, QStringLiteral("T01"));
  QCOMPARE(added->CusText1, QStringLiteral("选单"));
  // The chosen option takes the service's second price, 40.
  QCOMPARE(added->CostPrice.toString(), QStringLiteral("40"));
  QCOMPARE(added->Amount().toString(), QStringLiteral("2"));
  // The end time is the start plus amount times minutes: 2 x 45 = 90 minutes, turned into seconds
  // for addSecs.
  QCOMPARE(added->XQDate, added->XFDate.addSecs(90 * 60));
  // The minutes typed in the dialog become the new default for later picks.
  QCOMPARE(params::gHourMinutes, 45);
  params::gHourMinutes = minutesBefore;
  w->close();
}

// Runs the price dialog from the window on a real line: ProcEditPrice answers false when the
// dialog closes without OK, and true when the new price was taken into the line.
void TestBillToolbar::priceDialogOfALineAnswersThroughTheModalService() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  goods::clsMtl water;
  water.Code = QStringLiteral("A01");
  water.name = QStringLiteral("矿泉水");
  water.SetOriginPrice(2);
  water.SetAmount(3);
  QCOMPARE(w->InsertMtl(water, true), fields::PickAnswer::Done);
  const int row = w->LineGrid()->model()->FixedRows();
  testsupport::DialogScript script;
  // Closed without OK: the line keeps its price.
  script.on(QStringLiteral("dlgPrice"), [](QDialog& d) {
    auto& price = static_cast<billwindow::ui::dlgPrice&>(d);
    price.Box(QStringLiteral("txtOriginPrice"))->setText(QStringLiteral("9"));
    // The 9 is committed inside the dialog but never confirmed, so it must not reach the line.
    price.ApplyBox(billwindow::PriceBox::OriginPrice);
  });
  QVERIFY(!w->ProcEditPrice(row));
  script.on(QStringLiteral("dlgPrice"), [](QDialog& d) {
    auto& price = static_cast<billwindow::ui::dlgPrice&>(d);
    price.Box(QStringLiteral("txtOriginPrice"))->setText(QStringLiteral("5"));
    price.ApplyBox(billwindow::PriceBox::OriginPrice);
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  QVERIFY(w->ProcEditPrice(row));
  QCOMPARE(script.met(), (QStringList{"dlgPrice", "dlgPrice"}));
  goods::ModelLineGrid view(*w->LineGrid()->model());
  QCOMPARE(view.RowMtl(row)->OriginPrice().toString(), QStringLiteral("5"));
  // The bill total follows the line at once: 3 pieces at the new price of 5 make 15.
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("15"));
  w->close();
}

// A line of another bill is taken over by that bill's code, and the same bill cannot be taken
// twice into one window.
void TestBillToolbar::relatedBillPickerTakesOpenLines() {
  BILLS_OPEN(b);
  // The quote in the code is deliberate: put unescaped into an SQL text it would end the string
  // early, so each lookup by this code has to handle it.
  const QString code = QStringLiteral("CG'09");
  {
    // Stores the bill to refer to, with one line of 5 pieces at 10. The save structure holds plain
    // pointers to the order and the grid, so all three share this block and end together.
    bills::clsOrder o = billstest::Header(1, code, "0");
    auto grid = billstest::GoodsGrid({billstest::Line("A01", "5", "10")});
    bills::BillSave s;
    s.order = &o;
    s.isNew = true;
    s.goodsGrid = grid.get();
    QVERIFY(bills::mdlJxc::SaveOrderPosted(b.session(), s));
  }
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  // The purchase plan needs no vendor: the picker opens for the window.
  testsupport::DialogScript script;
  // Rejecting the picker is enough here: the test wants to see that it opens, and the lines are
  // then taken by a direct call.
  script.on(QStringLiteral("dlgRelOrder"), [](QDialog& d) { d.reject(); });
  QVERIFY(w->ProcRelOrder(4));
  QCOMPARE(script.met(), QStringList{"dlgRelOrder"});
  QCOMPARE(w->InsertMtlByRelOrder(code, 1), fields::PickAnswer::Done);
  QCOMPARE(DataRows(*w), 1);
  QVERIFY(w->editor().Order()->HasRelOrder);
  // The total comes from the referred line, 5 x 10 = 50.
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("50"));
  // The second reference is refused with a message and must leave the lines alone, or the goods
  // would be counted twice.
  QCOMPARE(w->InsertMtlByRelOrder(code, 1), fields::PickAnswer::Refused);
  QCOMPARE(prompter.messageTexts(), QStringList{"不能重复引用单据！"});
  QCOMPARE(DataRows(*w), 1);
  w->editor().SetChanged(false);
  w->close();
}

// The sum grid is a grid of its own under the lines, so the two scroll bars have to drive each
// other for a sum to stay below its column.
void TestBillToolbar::sumRowScrollsWithTheLines() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  // Made narrow so that the columns do not fit; without a scroll range there would be nothing to
  // follow.
  w->resize(420, 500);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QTableView* page = w->LineGrid()->view();
  QTableView* sum = w->findChild<grid::FlexGrid*>(QStringLiteral("grdSum"))->view();
  // The range is known only after the layout has run, so this waits for it. It must reach at least
  // 2, since a scroll bar cuts larger values down to its maximum.
  QTRY_VERIFY(sum->horizontalScrollBar()->maximum() > 1);
  sum->horizontalScrollBar()->setValue(2);
  QCOMPARE(page->horizontalScrollBar()->value(), 2);
  // The way back uses another value than before, so an unchanged 2 would be noticed.
  page->horizontalScrollBar()->setValue(1);
  QCOMPARE(sum->horizontalScrollBar()->value(), 1);
  w->close();
}

// Scans one item with a quantity, then a pasted pair whose second entry is bad. What was taken
// before the bad entry stays, and the total has to match it.
void TestBillToolbar::scannedGoodsKeepTotalsAfterABadQuantity() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"BarCode", "6901234567890"}, {"CostPrice", 2}}));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  // Chooses the comma as the sign between barcode and quantity, so the text below means three
  // pieces.
  w->SeparatorBox()->setCurrentText(QStringLiteral("逗号"));
  w->BarcodeBox()->setText(QStringLiteral("6901234567890,3"));
  QTest::keyClick(w->BarcodeBox(), Qt::Key_Return);
  // A scan that was taken empties the box, which makes it ready for the next one.
  QCOMPARE(w->BarcodeBox()->text(), QString());
  // Two entries, one on each line. The first has no quantity and counts as one; the second has x
  // where a number is expected.
  w->BarcodeBox()->setText(QStringLiteral("6901234567890\r\n6901234567890,x"));
  w->InsertMtlByCode();
  // The first scan of the pair raised the line; the bad one stopped there.
  QCOMPARE(DataRows(*w), 1);
  goods::ModelLineGrid view(*w->LineGrid()->model());
  // 3 pieces from the first scan plus 1 from the pair, on the same line because the goods are the
  // same.
  QCOMPARE(view.RowMtl(view.FixedRows())->Amount().toString(), QStringLiteral("4"));
  // The text stays in the box after the failure, so the user can correct it.
  QVERIFY(!w->BarcodeBox()->text().isEmpty());
  // 4 pieces at the cost price of 2 make 8, so the total includes the raise made just before the
  // failure.
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("8"));
  w->close();
}

// Adds goods to a front-desk bill in two ways, by double click in the pick tree and by barcode,
// and then confirms with OK.
void TestBillToolbar::addConsumptionWithPickTreeAndBarcode() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 1}, {"ParentID", 0}, {"Name", "酒水"}, {"OrderNo", 1}}));
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 2}, {"ParentID", 0}, {"Name", "小吃"}, {"OrderNo", 2}}));
  QVERIFY(b.addGoods("D01", "青岛啤酒", {{"GroupID", 1}, {"SalePrice", 8}, {"BarCode", "6901035601010"}}));
  QVERIFY(b.addGoods("D02", "矿泉水", {{"GroupID", 1}, {"SalePrice", 3}}));
  QVERIFY(b.addGoods("K01", "薯条", {{"GroupID", 2}, {"SalePrice", 12}}));
  testsupport::ScriptedPrompter prompter;
  int saves = 0;
  QPointer<dlgOrder> w = OpenDeskWindow(b, 2603, 1164, saves);
  w->resize(1000, 620);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  w->LoadPickTree(QStringLiteral("Pub_CJGroup"), QStringLiteral("Pub_CJB"), 1, QStringLiteral("手牌"));
  QTreeWidget* tree = w->PickTreeWidget();
  QCOMPARE(tree->topLevelItemCount(), 2);
  QTreeWidgetItem* drinks = tree->topLevelItem(0);
  // Expanded twice on purpose: the group must still have its two goods and not a second set of
  // them.
  tree->expandItem(drinks);
  tree->expandItem(drinks);
  QCOMPARE(drinks->childCount(), 2);
  // Entries are taken by a double click on them in the pick tree.
  const auto doubleClick = [tree](QTreeWidgetItem* item) {
    // The rectangle of an item is in viewport coordinates, so the item is scrolled into view
    // first; otherwise the click could miss the visible area.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    // The first press and release, then the second press that makes it a double click.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  };
  doubleClick(drinks->child(1));
  QCOMPARE(DataRows(*w), 1);
  doubleClick(drinks);  // a group adds nothing
  QCOMPARE(DataRows(*w), 1);
  // Here a tab separates barcode and quantity, with no separator chosen in the box. D01 is not on
  // the bill yet, so it becomes a second line with amount 2.
  w->BarcodeBox()->setText(QStringLiteral("6901035601010\t2"));
  QTest::keyClick(w->BarcodeBox(), Qt::Key_Return);
  QCOMPARE(DataRows(*w), 2);
  goods::ModelLineGrid view(*w->LineGrid()->model());
  QCOMPARE(view.RowMtl(view.FixedRows())->Code, QStringLiteral("D02"));
  QCOMPARE(view.RowMtl(view.FixedRows() + 1)->Amount().toString(), QStringLiteral("2"));
  QVERIFY(w->grab().save(ToolbarArtifact(QStringLiteral("billwindow_add_consumption.png"))));
  // OK saves through the front desk and closes the modeless window.
  w->tbrTop_ButtonClick(QStringLiteral("OK"));
  QCOMPARE(saves, 1);
  // The window is destroyed later from the event loop and not inside the click handler, so this
  // waits until the QPointer turns null.
  QTRY_VERIFY(!w);
}

// ">>" beside the pick tree of adding consumption takes the chosen goods as
// a line (a group adds nothing); "<<" takes the pick list's chosen entries,
// and the list is empty there. An ordinary bill has no pick buttons.
void TestBillToolbar::pickButtonsTakeTheTreesGoods() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.insert(QStringLiteral("Pub_CJGroup"), {{"ID", 1}, {"ParentID", 0}, {"Name", "酒水"}, {"OrderNo", 1}}));
  QVERIFY(b.addGoods("D01", "青岛啤酒", {{"GroupID", 1}, {"SalePrice", 8}}));
  QVERIFY(b.addGoods("D02", "矿泉水", {{"GroupID", 1}, {"SalePrice", 3}}));
  testsupport::ScriptedPrompter prompter;
  int saves = 0;
  QPointer<dlgOrder> w = OpenDeskWindow(b, 2603, 1164, saves);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  // The button named cmdSelect0 takes goods into the bill and cmdSelect1 is its counterpart for
  // the pick list.
  auto* in = w->findChild<QToolButton*>(QStringLiteral("cmdSelect0"));
  auto* out = w->findChild<QToolButton*>(QStringLiteral("cmdSelect1"));
  QVERIFY(in && out && in->isVisible() && out->isVisible());
  QTreeWidget* tree = w->PickTreeWidget();
  QVERIFY(tree->topLevelItemCount() > 0);
  QTreeWidgetItem* drinks = tree->topLevelItem(0);
  tree->expandItem(drinks);
  QCOMPARE(drinks->childCount(), 2);
  // With the group itself as the current item the button has no goods to take, so the bill stays
  // empty.
  tree->setCurrentItem(drinks);
  QTest::mouseClick(in, Qt::LeftButton);
  QCOMPARE(DataRows(*w), 0);
  tree->setCurrentItem(drinks->child(1));
  QTest::mouseClick(in, Qt::LeftButton);
  QCOMPARE(DataRows(*w), 1);
  goods::ModelLineGrid view(*w->LineGrid()->model());
  QCOMPARE(view.RowMtl(view.FixedRows())->Code, QStringLiteral("D02"));
  // The pick list is empty, so this click must neither add a line nor remove the one just taken.
  QTest::mouseClick(out, Qt::LeftButton);
  QCOMPARE(DataRows(*w), 1);
  w->close();

  QPointer<dlgOrder> bill = OpenWindow(b, nullptr, 31);
  // The buttons exist in an ordinary bill as well but are hidden. Their handler is therefore
  // called directly below, to show that it does nothing there either.
  QVERIFY(!bill->findChild<QToolButton*>(QStringLiteral("cmdSelect0"))->isVisible());
  bill->cmdSelect_Click(0);
  bill->cmdSelect_Click(1);
  QCOMPARE(DataRows(*bill), 0);
  bill->close();
}

// 尺码显示 (hidden as the window opens: sizes are typed through the size
// entry) shows the sizes of the current goods line's size group as columns
// of the lines, with their sums under them; without a current line nothing
// changes.
void TestBillToolbar::sizeButtonShowsTheSizesOfTheLine() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  QVERIFY(b.insert(QStringLiteral("FZ_SizeGroup"), {{"ID", 2}, {"Name", "鞋码"}, {"OrderNo", 1}}));
  QVERIFY(b.insert(QStringLiteral("FZ_Size"), {{"ID", 40}, {"Code", "40"}, {"Name", "四十"}, {"OrderNo", 1}}));
  QVERIFY(b.insert(QStringLiteral("FZ_Size"), {{"ID", 41}, {"Code", "41"}, {"Name", "四十一"}, {"OrderNo", 2}}));
  // Links each size to the group: ID is the size and ObjID the group, here 2. The shoe further
  // down carries the same group number.
  QVERIFY(b.insert(QStringLiteral("FZ_SizeRel"), {{"ID", 40}, {"ObjID", 2}}));
  QVERIFY(b.insert(QStringLiteral("FZ_SizeRel"), {{"ID", 41}, {"ObjID", 2}}));
  // The purchase lines' layout with the column the sizes follow.
  QVERIFY(b.sys().Execute(QStringLiteral(
      "Insert Into GridDisp (ID, GridType, OrderNo, Key, Caption, Name, Width, DataType, Alignment, Format, IsHidden, "
      "SqlNo, SortMode, SQLFlag, EditType, DBNotExist, FlagC) Values (90000599, 5, 99, 'SizeEx', '尺寸', '尺寸', 700, "
      "8, 1, '', 0, 0, '', 0, '', 0, 0)")));
  // Layouts are cached under this key. The entry is dropped so that the window reads the layout
  // again with the SizeEx column just inserted.
  const QString layout = grid::clsGridDisp::KeyOf(5);
  grid::gGridDispDict.remove(layout);
  {
    // The dictionary is loaded from the session that is current, so the scope makes this test's
    // books current for the load and ends right after it. The size rows have to be inserted before
    // this.
    const goods::SessionScope scope(b.session());
    goods::mdlJxc::InitColorSizeDicAll();
  }
  // The grid asks for the sizes of a group through this global hook and does not know the goods
  // code itself. It is cleared again at the end of the test.
  grid::SetSizeGroupSource(&goods::mdlJxc::SizeGroupSizes);
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  QAction* sizes = w->Action(QStringLiteral("relsizecols"));
  QVERIFY(sizes && !sizes->isVisible());
  grid::FlexGrid& lines = *w->LineGrid();
  auto* sums = w->findChild<grid::FlexGrid*>(QStringLiteral("grdSum"));
  QVERIFY(sums);
  const int cols = lines.Cols();
  // No line is current yet, so there is no size group to show and the column count must stay the
  // same.
  sizes->trigger();
  QCOMPARE(lines.Cols(), cols);
  goods::clsMtl shoe;
  shoe.Code = QStringLiteral("X1");
  shoe.name = QStringLiteral("皮鞋");
  shoe.SetAmount(1);
  shoe.SizeGroupID = 2;
  QCOMPARE(w->InsertMtl(shoe, true), fields::PickAnswer::Done);
  // The click makes the shoe the current line; the button takes the size group from there.
  QVERIFY(testsupport::ClickCell(lines, lines.FixedRows(), lines.ColIndex(QStringLiteral("CLCode"))));
  sizes->trigger();
  for (auto [key, name] : {std::pair{"40K", "四十"}, std::pair{"41K", "四十一"}}) {
    const int c = lines.ColIndex(QLatin1String(key));
    QVERIFY2(c > 0 && !lines.ColHidden(c), key);
    // The header text is the common title and the size's name, joined by a carriage return.
    QCOMPARE(lines.TextMatrix(0, c), QStringLiteral("尺码\r") + QString::fromUtf8(name));
    // The sum grid needs the same column at the same index and width, or the sums would stand
    // under the wrong size.
    QVERIFY2(c < sums->Cols() && !sums->ColHidden(c) && sums->ColWidth(c) == lines.ColWidth(c), key);
  }
  QVERIFY(lines.ColIndex(QStringLiteral("40K")) < lines.ColIndex(QStringLiteral("41K")));
  w->close();
  grid::SetSizeGroupSource({});
  // Drops the cached layout again, so that later tests do not get the extra SizeEx column from it.
  grid::gGridDispDict.remove(layout);
}

// Adding consumption works on its lines from the related-operation toolbar
// (the kind's reference and review buttons hidden): 增加消费 adds a line,
// 删除消费 deletes a line not saved yet once the user agrees, and a new line
// cannot be refunded.
void TestBillToolbar::addConsumptionButtonsWorkOnTheLines() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  int saves = 0;
  QPointer<dlgOrder> w = OpenDeskWindow(b, 2603, 1164, saves);
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  QToolBar* bar = w->RelOperBar();
  QVERIFY(bar->isVisible());
  QStringList shown;
  // The bar also holds the buttons hidden for this kind, so only the visible ones are compared.
  for (QAction* a : bar->actions())
    if (a->isVisible()) shown << a->text();
  QCOMPARE(shown, (QStringList{QStringLiteral("增加消费"), QStringLiteral("消费退单"), QStringLiteral("删除消费"),
                               QStringLiteral("打印")}));
  QCOMPARE(w->Action(QStringLiteral("relPrintNew"))->toolTip(), QStringLiteral("打印新增加的消费(Ctrl+P)"));
  QTest::mouseClick(bar->widgetForAction(w->Action(QStringLiteral("relAdd"))), Qt::LeftButton);
  QCOMPARE(DataRows(*w), 1);
  grid::FlexGrid& g = *w->LineGrid();
  // The buttons depend on the current line, so the new line is clicked before their state is
  // checked.
  QVERIFY(testsupport::ClickCell(g, g.FixedRows(), g.ColIndex(QStringLiteral("CLCode"))));
  QVERIFY(w->Action(QStringLiteral("relDelete"))->isEnabled());
  QVERIFY(!w->Action(QStringLiteral("relAddLike"))->isEnabled());
  // Answering No must keep the line; only the second round with Yes removes it. Each click asks
  // anew, so each needs its own queued answer.
  prompter.answerMessage(platform::No);
  QTest::mouseClick(bar->widgetForAction(w->Action(QStringLiteral("relDelete"))), Qt::LeftButton);
  QCOMPARE(DataRows(*w), 1);
  prompter.answerMessage(platform::Yes);
  QTest::mouseClick(bar->widgetForAction(w->Action(QStringLiteral("relDelete"))), Qt::LeftButton);
  QCOMPARE(DataRows(*w), 0);
  w->close();
}

// Compares printing a changed bill at two steps: the checkout must not save, because saving there
// would settle the bill, while adding consumption does save.
void TestBillToolbar::checkoutPrintDoesNotSettle() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  int saves = 0;
  QPointer<dlgOrder> w = OpenDeskWindow(b, 2605, 1166, saves);
  // Marks the bill as changed, since an unchanged one would give no reason to save and the 0 would
  // prove nothing.
  w->editor().SetChanged();
  w->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
  QCOMPARE(saves, 0);
  // Adding consumption saves its changed bill before printing.
  QPointer<dlgOrder> add = OpenDeskWindow(b, 2603, 1164, saves);
  add->editor().SetChanged();
  add->tbrTop_ButtonClick(QStringLiteral("PrintPreview"));
  // Both windows share one counter, so 1 means that the second window saved once and the first
  // still not at all.
  QCOMPARE(saves, 1);
  w->close();
  add->close();
}

void TestBillToolbar::settingsRefusalWarnsOnceAndFreesTheButton_data() {
  QTest::addColumn<int>("deniedRight");
  // Opening the settings depends on two rights. Each row denies just one of them, so each check
  // has to refuse by itself.
  QTest::newRow("settings right 1246") << 1246;
  QTest::newRow("administrator right 1073") << 1073;
}

void TestBillToolbar::settingsRefusalWarnsOnceAndFreesTheButton() {
  QFETCH(int, deniedRight);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = OpenWindow(b, nullptr, 31);
  QList<int> asked;
  // Replaces the permissive callback of OpenWindow and also notes each right asked for, so the
  // test can show that the refusal came from the denied one.
  w->editor().SetDenied([&asked, deniedRight](int id, int) {
    asked << id;
    return id == deniedRight;
  });
  const int windowsBefore = QApplication::topLevelWidgets().size();
  w->tbrTop_ButtonClick(QStringLiteral("Set"));
  // One click gives one warning, even though more than one right may be checked on the way.
  QCOMPARE(prompter.messageTexts().size(), 1);
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("用户张三没有对该操作的权限")), qPrintable(prompter.lastMessage()));
  QVERIFY(asked.contains(deniedRight));
  // No dictionary window opened, and the button can be pressed again.
  QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
  QVERIFY(w->Action("Set")->isEnabled());
  w->tbrTop_ButtonClick(QStringLiteral("Set"));
  // The message list keeps growing, so 2 means that the second click was carried out and warned
  // once more.
  QCOMPARE(prompter.messageTexts().size(), 2);
  w->close();
}

void TestBillToolbar::checkoutButtonChainsToTheNextStep_data() {
  QTest::addColumn<int>("orderType");
  QTest::addColumn<int>("msgID");
  QTest::addColumn<int>("nextMsgID");
  // Each row names the step the window is opened for and the message ID of the step that must
  // follow it.
  QTest::newRow("opening goes on to adding consumption") << 2602 << 1162 << 1164;
  QTest::newRow("adding consumption goes on to the checkout") << 2603 << 1164 << 1166;
}

void TestBillToolbar::checkoutButtonChainsToTheNextStep() {
  QFETCH(int, orderType);
  QFETCH(int, msgID);
  QFETCH(int, nextMsgID);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  testsupport::ReportTarget target;
  // The next step runs on the bill's tile as the board reads it: S01, open.
  QVERIFY(b.insert(QStringLiteral("YL_SP"), {{"ID", 1}, {"Code", "S01"}, {"State", 1}, {"BillCode", "S01261214200000"}}));
  QVERIFY(b.insert(QStringLiteral("Hotel_BKKD"),
                   {{"ID", 1}, {"Code", "S01"}, {"BillCode", "S01261214200000"}, {"RZState", "正在消费"}}));
  QList<std::pair<int, QString>> opened;
  // Records the request for the next window instead of opening one. A missing room is noted as an
  // empty code, so it would fail the comparison below and not crash.
  rooms::mdlHotel::NextStep().showConsumptionBill = [&opened](const rooms::HotelPtr& h, int, int msg) {
    opened.append({msg, h ? h->Code : QString()});
  };
  int saves = 0;
  QPointer<dlgOrder> w = OpenDeskWindow(b, orderType, msgID, saves);
  // The command saves once, closes the window and then asks for the next step, all for the same
  // room.
  w->tbrTop_ButtonClick(QStringLiteral("JZ"));
  QCOMPARE(saves, 1);
  QTRY_VERIFY(!w);
  // Compares the whole list, so a second request or one for another room fails as well.
  QCOMPARE(opened, (QList<std::pair<int, QString>>{{nextMsgID, QStringLiteral("S01")}}));
}

// The moc output has to be included after this, because the class with Q_OBJECT is declared in a
// source file and not in a header.
TV_TEST_MAIN(TestBillToolbar)
#include "tst_billtoolbar.moc"
