// The bill window's barcode list import and its anti-counterfeit mode: a
// CSV list read in the import dialog, its barcode column mapped and rows
// chosen there (refused rows in a result file that is opened, the summary
// shown), and box codes mixed with goods barcodes
// on a purchase receipt, written with the bill and shown again when it is
// opened.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QToolBar>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/WindowFixture.h"
#include "core/Globals.h"
#include "goods/ModelLineGrid.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/GridExportHook.h"
#include "support/ui/GridTyping.h"
#include "transfer/ui/ImportCommands.h"
#include "transfer/ui/dlgImpData.h"
#include "support/FakeShell.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using billwindow::ui::dlgOrder;

namespace {

goods::MtlPtr ScanLine(dlgOrder& w, int n) {
  goods::ModelLineGrid view(*w.LineGrid()->model());
  return view.RowMtl(view.FixedRows() + n);
}

void Scan(dlgOrder& w, const QString& text) {
  w.BarcodeBox()->setText(text);
  w.InsertMtlByCode();
}

// An item of the line toolbar's drop-down menus, chosen.
void ChooseMenuItemOfScan(dlgOrder& w, const QString& key) {
  QAction* item = w.findChild<QAction*>(key);
  QVERIFY2(item && item->isEnabled(), qPrintable(key));
  item->trigger();
}

transfer::ui::dlgImpData* ShownImportOfScan() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<transfer::ui::dlgImpData*>(w); d && d->isVisible()) return d;
  return nullptr;
}

void ClickImportOfScan(transfer::ui::dlgImpData& d) {
  auto* bar = d.findChild<QToolBar*>(QStringLiteral("tbrTop"));
  QAction* import = bar ? bar->findChild<QAction*>(QStringLiteral("Import")) : nullptr;
  QVERIFY(import && import->isEnabled());
  QTest::mouseClick(bar->widgetForAction(import), Qt::LeftButton);
}

}  // namespace

class TestScanWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void barcodeListThroughTheImportDialog();
  void boxCodesMixedWithBarcodesAreSavedWithTheBill();
  void importAsksAgainWhetherTheBillMayChange_data() { testsupport::AddEngineRows(); }
  void importAsksAgainWhetherTheBillMayChange();
  void cleanupTestCase() { core::gDftPathLog = savedLog_; }

 private:
  billstest::Books b_;
  QTemporaryDir dir_;
  QString savedLog_;
};

void TestScanWindow::initTestCase() {
  QVERIFY2(b_.open(0), qPrintable(b_.error()));
  // The program's import service (installed at start-up).
  grid::SetGridImportHook([](const grid::GridImportRequest& r) { transfer::ui::RunGridImport(r, nullptr); });
  QVERIFY(b_.addGoods(QStringLiteral("K01"), QStringLiteral("会员卡"), {{"SalePrice", 20}}));
  QVERIFY(b_.addGoods(QStringLiteral("W01"), QStringLiteral("红酒"), {{"BarCode", "6901234567890"}, {"SalePrice", 80}}));
  savedLog_ = core::gDftPathLog;
  core::gDftPathLog = dir_.path();
}

void TestScanWindow::barcodeListThroughTheImportDialog() {
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  const QString csv = dir_.filePath(QStringLiteral("cards.csv"));
  {
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("序号,条码\r\n1,SN'001\r\n2,\r\n3,SN'001\r\n4,SN002\r\n5,SN003\r\n");
  }
  // 导入卡号 under the line toolbar's 导入 opens the import dialog on the lines; the
  // status bar is free again once it shows.
  transfer::ui::dlgImpData* d = nullptr;
  {
    bwtest::ProgressLog progress;
    ChooseMenuItemOfScan(*w, QStringLiteral("ImpBarCode"));
    QCOMPARE(progress.calls, (QStringList{QStringLiteral("开始导入卡号"), QStringLiteral("off")}));
  }
  d = ShownImportOfScan();
  QVERIFY(d);
  QCOMPARE(d->ImportKind(), 1);
  QVERIFY2(d->OpenSource(csv), qPrintable(prompter.lastMessage()));
  // The list's 条码 column is mapped onto the barcode.
  grid::FlexGrid& g = *d->grdTbl();
  QCOMPARE(g.model()->ColIndex(QStringLiteral("BarCode")), 2);
  // Rows 1 to 4 chosen (SN003 left out).
  d->optSelRows()->setChecked(true);
  QVERIFY(testsupport::ClickCell(g, 2, 1));
  for (int r = 3; r <= 5; ++r) {
    g.ShowCell(r, 1);
    QTest::mouseClick(g.view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      g.view()->visualRect(g.model()->IndexOf(r, 1)).center());
  }
  QCoreApplication::processEvents();
  QVERIFY(!g.IsSelected(6));
  // Without goods in the input row nothing is imported.
  ClickImportOfScan(*d);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请先选择商品，再扫描条码！"));
  QCOMPARE(bwtest::WindowLines(*w), 0);
  w->InputCodeBox()->setText(QStringLiteral("K01"));
  w->InputAmountBox()->setText(QStringLiteral("1"));
  w->InputPriceBox()->setText(QStringLiteral("15"));
  // The progress goes row by row over the chosen rows, two of four taken.
  {
    bwtest::ProgressLog progress;
    ClickImportOfScan(*d);
    QCOMPARE(progress.calls, (QStringList{QStringLiteral("开始导入卡号"), QStringLiteral("25"), QStringLiteral("50"),
                                          QStringLiteral("off")}));
  }
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导入2条记录!"));
  QCOMPARE(bwtest::WindowLines(*w), 2);
  QCOMPARE(ScanLine(*w, 0)->BarCode, QStringLiteral("SN'001"));
  QCOMPARE(ScanLine(*w, 1)->BarCode, QStringLiteral("SN002"));
  QCOMPARE(ScanLine(*w, 1)->Price().toString(), QStringLiteral("15"));
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("30"));
  // The refused rows, one message each under the row's number, in the
  // result file that was opened.
  QCOMPARE(shell.opened.size(), 1);
  QFile result(shell.opened.first().toLocalFile());
  QVERIFY(result.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(result.readAll()),
           QStringLiteral("行号[2]条码为空！\r\n已经扫描过该条码[SN'001]，请勿重复扫描！\r\n\r\n"));
  d->close();
  w->editor().SetChanged(false);
  w->close();
}

void TestScanWindow::boxCodesMixedWithBarcodesAreSavedWithTheBill() {
  testsupport::ScriptedPrompter prompter;
  const int savedMode = core::gAnitCodeMode;
  core::gAnitCodeMode = 0;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  w->chkBarCodeMode()->setChecked(true);
  w->Header()->GetItem(QStringLiteral("inck"))->SetText(QStringLiteral("吧台"));
  Scan(*w, QStringLiteral("6901234567890"));
  QCOMPARE(bwtest::WindowLines(*w), 1);
  Scan(*w, QStringLiteral("12345678"));
  Scan(*w, QStringLiteral("1234567801"));
  QVERIFY(w->BarcodeBox()->text().isEmpty());
  QCOMPARE(ScanLine(*w, 0)->Amount().toString(), QStringLiteral("60"));
  grid::FlexGridModel& d = *w->DetailGrid()->model();
  QCOMPARE(d.Rows() - d.FixedRows(), 2);
  QCOMPARE(d.TextMatrix(d.FixedRows(), d.ColIndex(QStringLiteral("AntiCode"))), QStringLiteral("12345678"));
  QVERIFY2(w->CmdBars_Execute(2), qPrintable(prompter.messageTexts().join('|')));
  const QString code = w->editor().Order()->Code;
  QCOMPARE(b_.count(QStringLiteral("Select Count(*) From JXC_IOCKCJBAnti Where BillCode=?"), {code}), 2);
  w->close();
  // Opened again, the bill shows its codes in the mode.
  QPointer<dlgOrder> again = bwtest::OpenStoredBill(b_, 31, code, 3);
  again->chkBarCodeMode()->setChecked(false);
  again->chkBarCodeMode()->setChecked(true);
  grid::FlexGridModel& d2 = *again->DetailGrid()->model();
  QCOMPARE(d2.Rows() - d2.FixedRows(), 2);
  QCOMPARE(d2.TextMatrix(d2.FixedRows() + 1, d2.ColIndex(QStringLiteral("AntiCode"))), QStringLiteral("1234567801"));
  again->chkBarCodeMode()->setChecked(false);
  again->close();
  core::gAnitCodeMode = savedMode;
}

// The import dialog of the lines stays open beside the bill window: it once
// added lines to a bill audited after it opened, since only its opening
// checked that the bill could be changed. Every import asks again.
void TestScanWindow::importAsksAgainWhetherTheBillMayChange() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  // Books of their own, on the row's engine.
  billstest::Books b;
  QVERIFY2(b.open(engine), qPrintable(b.error()));
  QVERIFY(b.addGoods(QStringLiteral("W01"), QStringLiteral("红酒"), {{"BarCode", "6901234567890"}, {"SalePrice", 80}}));
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  QVERIFY(b.addGoods(QStringLiteral("A01"), QStringLiteral("矿泉水"), {{"SalePrice", 10}}));
  QVERIFY(bwtest::StoredBill(b, 31, QStringLiteral("PI1")));
  QPointer<dlgOrder> w = bwtest::OpenStoredBill(b, 31, QStringLiteral("PI1"), 3);
  QVERIFY(w);
  QCOMPARE(bwtest::WindowLines(*w), 1);
  const QString csv = dir_.filePath(QStringLiteral("goods.csv"));
  {
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("编码\r\nW01\r\n").toUtf8());
  }
  ChooseMenuItemOfScan(*w, QStringLiteral("propImport"));  // 导入 of the line toolbar
  transfer::ui::dlgImpData* d = ShownImportOfScan();
  QVERIFY(d);
  QVERIFY2(d->OpenSource(csv), qPrintable(prompter.lastMessage()));
  // The file's column mapped onto the goods code, by the lines' own caption.
  const grid::FlexGrid& lines = *w->LineGrid();
  d->ChooseTarget(1, lines.TextMatrix(0, lines.ColIndex(QStringLiteral("CLCode"))));

  // Audited while the dialog stands open: its 导入 adds nothing.
  w->Action("Audit")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据审核成功！"));
  ClickImportOfScan(*d);
  QCOMPARE(bwtest::WindowLines(*w), 1);

  // Unaudited, the same button imports the row.
  w->Action("Audit")->trigger();
  QCOMPARE(prompter.lastMessage(), QStringLiteral("单据反审核成功！"));
  ClickImportOfScan(*d);
  QVERIFY2(bwtest::WindowLines(*w) == 2, qPrintable(prompter.messageTexts().join('|')));
  d->close();
  w->editor().SetChanged(false);
  w->close();
}

TV_TEST_MAIN(TestScanWindow)
#include "tst_scanwindow.moc"
