// The bill window's barcode list import and its anti-counterfeit mode: a
// CSV list read by the import readers (refused rows in a result file that
// is opened, the summary shown), and box codes mixed with goods barcodes
// on a purchase receipt, written with the bill and shown again when it is
// opened.

#include <QCheckBox>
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

}  // namespace

class TestScanWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase();
  void barcodeListFromACsvText();
  void boxCodesMixedWithBarcodesAreSavedWithTheBill();
  void cleanupTestCase() { core::gDftPathLog = savedLog_; }

 private:
  billstest::Books b_;
  QTemporaryDir dir_;
  QString savedLog_;
};

void TestScanWindow::initTestCase() {
  QVERIFY2(b_.open(0), qPrintable(b_.error()));
  QVERIFY(b_.addGoods(QStringLiteral("K01"), QStringLiteral("会员卡"), {{"SalePrice", 20}}));
  QVERIFY(b_.addGoods(QStringLiteral("W01"), QStringLiteral("红酒"), {{"BarCode", "6901234567890"}, {"SalePrice", 80}}));
  savedLog_ = core::gDftPathLog;
  core::gDftPathLog = dir_.path();
}

void TestScanWindow::barcodeListFromACsvText() {
  testsupport::ScriptedPrompter prompter;
  testsupport::FakeShell shell;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b_, 31);
  const QString csv = dir_.filePath(QStringLiteral("cards.csv"));
  {
    QFile f(csv);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("序号,条码\r\n1,SN'001\r\n2,\r\n3,SN'001\r\n4,SN002\r\n");
  }
  // Without goods in the input row nothing is imported.
  prompter.answerFiles({csv});
  w->tbrProp_ButtonClick(QStringLiteral("ImpBarCode"));
  QCOMPARE(prompter.lastMessage(), QStringLiteral("请先选择商品，再扫描条码！"));
  QCOMPARE(bwtest::WindowLines(*w), 0);
  w->InputCodeBox()->setText(QStringLiteral("K01"));
  w->InputAmountBox()->setText(QStringLiteral("1"));
  w->InputPriceBox()->setText(QStringLiteral("15"));
  prompter.answerFiles({csv});
  // The status bar says the import runs, and is free again afterwards.
  {
    bwtest::ProgressLog progress;
    w->tbrProp_ButtonClick(QStringLiteral("ImpBarCode"));
    QCOMPARE(progress.calls, (QStringList{QStringLiteral("开始导入卡号"), QStringLiteral("off")}));
  }
  QCOMPARE(prompter.lastMessage(), QStringLiteral("成功导入2条记录!"));
  QCOMPARE(bwtest::WindowLines(*w), 2);
  QCOMPARE(ScanLine(*w, 0)->BarCode, QStringLiteral("SN'001"));
  QCOMPARE(ScanLine(*w, 1)->BarCode, QStringLiteral("SN002"));
  QCOMPARE(ScanLine(*w, 1)->Price().toString(), QStringLiteral("15"));
  QCOMPARE(w->editor().Order()->TotalPrice.toString(), QStringLiteral("30"));
  // The refused rows, one message each, in the result file that was opened.
  QCOMPARE(shell.opened.size(), 1);
  QFile result(shell.opened.first().toLocalFile());
  QVERIFY(result.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(result.readAll()),
           QStringLiteral("行号[2]条码为空！\r\n已经扫描过该条码[SN'001]，请勿重复扫描！\r\n\r\n"));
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

TV_TEST_MAIN(TestScanWindow)
#include "tst_scanwindow.moc"
