// The bill window's checks before a sale is saved (F9), with the user
// setting 当前库存不足时自动提醒 on and off, on both engines: the stock-limit
// warning, the stock the warehouse cannot give, and a line left without
// quantity; the stock tip over a goods name after the save.

#include <QPointer>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/LineChecks.h"
#include "billwindow/helpers/EditorFixture.h"
#include "billwindow/helpers/WindowFixture.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "goods/mdlMtlStock.h"
#include "grid/FlexGridModel.h"
#include "grid/GridTypes.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSysSetting.h"
#include "support/ScriptedPrompter.h"
#include "support/ShippedDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

// The user setting as the system options window leaves it after OK.
class StockTipSetting {
 public:
  explicit StockTipSetting(int value) : was_(params::gAutoCKTip) { params::gAutoCKTip = value; }
  ~StockTipSetting() { params::gAutoCKTip = was_; }
  StockTipSetting(const StockTipSetting&) = delete;
  StockTipSetting& operator=(const StockTipSetting&) = delete;

 private:
  int was_;
};

// A new sale to 顺达商行 out of W1 with the goods picked, its quantity typed into the
// line grid; then F9.
QPointer<dlgOrder> SaleOf(billstest::Books& b, const QString& amount) {
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 41);
  w->activateWindow();
  if (!QTest::qWaitForWindowExposed(w.data())) return nullptr;
  for (const auto& [field, text] : {std::pair{"customer", "顺达商行"}, std::pair{"outck", "W1"}})
    if (bills::HeaderControl* c = w->Header()->GetItem(QLatin1String(field))) c->SetText(QString::fromUtf8(text));
  w->InsertMtl(bwtest::PickedLine("A01", "1", "5", "8"));
  grid::FlexGrid& g = *w->LineGrid();
  // Enter after the quantity walks on to the next cell (or a new input row).
  const int amountCol = g.ColIndex(QStringLiteral("Amount"));
  testsupport::TypeIntoCell(g, g.FixedRows(), amountCol, amount);
  if (g.TextMatrix(g.FixedRows(), amountCol) != amount) return nullptr;
  QTest::keyClick(w.data(), Qt::Key_F9);
  return w;
}

int Sales(billstest::Books& b) { return b.count("Select Count(*) From JXC_IOCK Where OrderType=41"); }

}  // namespace

class TestStockTips : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // The program's goods services behind the typed quantity.
  void initTestCase() { app::InstallGoods(); }
  void stockWarningShowsWithTheTipsOff_data();
  void stockWarningShowsWithTheTipsOff();
  void stockTipShowsTheSavedStock_data();
  void stockTipShowsTheSavedStock();

 private:
  bwtest::IniSettings settings_;
};

void TestStockTips::stockWarningShowsWithTheTipsOff_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<int>("autoCKTip");
  for (int engine : {0, 1})
    for (int tip : {1, 0})
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + QStringLiteral(" AutoCKTip %1").arg(tip)))
          << engine << tip;
}

// Used to go wrong: with 当前库存不足时自动提醒 off the stock-limit warnings
// were not shown at all. On or off, a sale that leaves W1 below its lower
// limit warns, paints its row and is saved; a sale W1 cannot give (negative
// stock not allowed) is refused; a line without quantity is named either
// way, and only with the setting on does it stop the save.
void TestStockTips::stockWarningShowsWithTheTipsOff() {
  BILLS_OPEN(b);
  QFETCH(int, autoCKTip);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}, {"SalePrice", 8}}));
  QVERIFY(b.addCustomer(QStringLiteral("K01"), QStringLiteral("顺达商行")));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN1"), QStringLiteral("W1"), QStringLiteral("A01"), "5"));
  QVERIFY(b.exec("Update JXC_CKCJB Set DownAmount=4 Where CKName='W1' And CLCode='A01'"));
  b.tune([](params::SystemParams& p) { p.AllowZeroKC = 0; });
  const StockTipSetting setting(autoCKTip);
  testsupport::ScriptedPrompter prompter;

  QPointer<dlgOrder> w = SaleOf(b, QStringLiteral("2"));
  QVERIFY(w);
  QCOMPARE(prompter.messageTexts(), (QStringList{QStringLiteral("商品[A01]在仓库 [W1]中下限是4新库存量3"),
                                                 QStringLiteral("已经成功保存到数据库中!")}));
  grid::FlexGridModel& lines = *w->LineGrid()->model();
  const int row = lines.FixedRows();
  QCOMPARE(lines.Cell(grid::CellBackColor, row, lines.FixedCols(), row, lines.FixedCols()).toInt(),
           billwindow::kStockWarnColour);
  QCOMPARE(Sales(b), 1);
  w->close();

  // W1 holds 3 now: a sale of 4 would leave it negative.
  prompter.clear();
  w = SaleOf(b, QStringLiteral("4"));
  QVERIFY(w);
  QVERIFY2(prompter.lastMessage().contains(QStringLiteral("将出现负库存")), qPrintable(prompter.lastMessage()));
  QCOMPARE(Sales(b), 1);
  w->editor().SetChanged(false);
  w->close();

  prompter.clear();
  w = SaleOf(b, QStringLiteral("0"));
  QVERIFY(w);
  QCOMPARE(prompter.messageTexts().value(0), QStringLiteral("商品[A01]数量为0,请输入数量或者删除！"));
  QCOMPARE(Sales(b), autoCKTip == 0 ? 2 : 1);
  w->editor().SetChanged(false);
  w->close();
}

void TestStockTips::stockTipShowsTheSavedStock_data() {
  QTest::addColumn<int>("engine");
  for (int engine : {0, 1}) QTest::newRow(qPrintable(testsupport::EngineName(engine))) << engine;
}

// Used to go wrong: the tip beside a goods name, shown while a purchase
// receipt of 24 was typed, kept the stock from before the save (-2) once
// F9 had stored 22; it shows what is stored now.
void TestStockTips::stockTipShowsTheSavedStock() {
  BILLS_OPEN(b);
  QVERIFY(b.addGoods("A01", "矿泉水", {{"CostPrice", 5}, {"SalePrice", 8}}));
  QVERIFY(bwtest::PutStock(b, QStringLiteral("IN1"), QStringLiteral("吧台"), QStringLiteral("A01"), "-2"));
  goods::mdlMtl::ResetCKInfo();  // the warehouses of this account set
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  w->activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  w->Header()->GetItem(QStringLiteral("inck"))->SetText(QStringLiteral("吧台"));
  goods::clsMtl water = bwtest::PickedLine("A01", "1", "5");
  water.name = QStringLiteral("矿泉水");
  w->InsertMtl(water);
  grid::FlexGrid& g = *w->LineGrid();
  const int row = g.FixedRows();
  // Enter after the quantity walks on to the next cell.
  const int amountCol = g.ColIndex(QStringLiteral("Amount"));
  testsupport::TypeIntoCell(g, row, amountCol, QStringLiteral("24"));
  QCOMPARE(g.TextMatrix(row, amountCol), QStringLiteral("24"));
  const QString header = QStringLiteral("A01|矿泉水\n");
  g.Select(row, g.ColIndex(QStringLiteral("CLName")));
  QVERIFY(w->TipLabel()->isVisible());
  QCOMPARE(w->TipLabel()->text(), header + QStringLiteral("仓库:吧台|当前库存：-2\n"));
  QTest::keyClick(w.data(), Qt::Key_F9);
  QCOMPARE(prompter.lastMessage(), QStringLiteral("已经成功保存到数据库中!"));
  QCOMPARE(b.dec(QStringLiteral("Select Amount From JXC_CKCJB Where CKName='吧台' And CLCode='A01'")), billstest::D("22"));
  QVERIFY(w->TipLabel()->isVisible());
  QCOMPARE(w->TipLabel()->text(), header + QStringLiteral("仓库:吧台|当前库存：22\n"));
  w->close();
}

TV_TEST_MAIN(TestStockTips)
#include "tst_stocktips.moc"
