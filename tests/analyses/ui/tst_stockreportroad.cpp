// The stock ledger on the program's road: the main window's report command
// opens the report browser, the shipped 分仓库存台账 runs on the shipped
// layout with a subtotal per warehouse, and the goods detail ledger pages.
// Screenshot frmReport-stockledger.png.
// Guards salesCountWhatTheLedgerSold: the sales analyses read the sales bills
// alone while the stock ledger counted the goods the front desk sold, so a
// bath house's sales showed goods bought and never sold. The same fixture
// holds 月度库存统计 and 库存结构分析 to the ledger: both read the stock view
// without the desk's lines and showed 8 left where the ledger showed 5.
// The receivable and payable ageing say what they do, as every analysis does.

#include <QApplication>
#include <QCursor>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "core/Globals.h"
#include "core/Progress.h"
#include "grid/ui/FlexGrid.h"
#include "reports/ReportOptions.h"
#include "reports/helpers/ReportsTestDb.h"
#include "fields/ui/ControlItems.h"
#include "reports/ui/frmReport.h"
#include "shell/ui/frmMain.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

reports::frmReport* ShownStockReportWindow() {
  for (auto* w : QApplication::allWidgets())
    if (auto* r = qobject_cast<reports::frmReport*>(w); r && r->isVisible()) return r;
  return nullptr;
}

bool StockBill(int id, int type, const QDateTime& date, const QString& warehouse, int io, int amount) {
  const QString code = QStringLiteral("KB%1").arg(id);
  return shelltest::ShellFixture::exec(
             QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, BillDate, FlagE) Values (?, ?, ?, ?, ?, 0)"),
             {id, code, type, type == 31 ? QStringLiteral("采购入库") : QStringLiteral("调拨"), date}) &&
         shelltest::ShellFixture::exec(
             QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, Amount, "
                            "CostPrice, EditFlag) Values (?, ?, '0501', '可乐', '瓶', '', ?, ?, ?, 2, 0)"),
             {id, code, warehouse, io, amount});
}

QStringList ColumnTexts(grid::FlexGrid* g, const QString& key) {
  QStringList texts;
  const int c = g->ColIndex(key);
  for (int r = g->FixedRows(); c > 0 && r < g->Rows(); ++r) texts << g->TextMatrix(r, c);
  return texts;
}

// Records the progress captions and the pointer shown with each, and passes
// the calls on to the main window's display.
class ProgressRecorder : public core::Progress::Sink {
 public:
  ProgressRecorder() : next_(core::Progress::CurrentSink()) { core::Progress::SetSink(this); }
  ~ProgressRecorder() override { core::Progress::SetSink(next_); }
  void SetProgressOn(const QString& caption, const QString& text) override {
    const QCursor* pointer = QGuiApplication::overrideCursor();
    captions << caption;
    if (caption.startsWith(QStringLiteral("正在进行"))) busy << (pointer && pointer->shape() == Qt::WaitCursor);
    if (next_) next_->SetProgressOn(caption, text);
  }
  void SetProgressValue(int value) override {
    if (next_) next_->SetProgressValue(value);
  }
  void SetProgressOff() override {
    ++offs;
    if (next_) next_->SetProgressOff();
  }
  QStringList captions;
  QList<bool> busy;
  int offs = 0;

 private:
  core::Progress::Sink* next_;
};

}  // namespace

class TestStockReportRoad : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void stockLedgerFromTheMainWindowCommand();
  void ageingReportsShowTheirCaption();
  void salesCountWhatTheLedgerSold_data() { testsupport::AddEngineRows(); }
  void salesCountWhatTheLedgerSold();
};

// Used to go wrong: the receivable and payable ageing ran down a road of
// their own that opened no progress display.
void TestStockReportRoad::ageingReportsShowTheirCaption() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 31), QTime(22, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  shell::frmMain::Instance()->Execute(1177, QStringLiteral("统计报表"));
  reports::frmReport* w = ShownStockReportWindow();
  QVERIFY(w);
  auto* query = w->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
  QVERIFY(query);
  for (const QString& node : {QStringLiteral("5K"), QStringLiteral("6K")}) {
    w->ClickNode(node);
    ProgressRecorder progress;
    query->click();
    QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
    QCOMPARE(progress.captions, QStringList{QStringLiteral("正在进行应收帐应付帐分析")});
    QCOMPARE(progress.busy, QList<bool>{true});
    QVERIFY(progress.offs >= 1);
  }
  w->close();
}

void TestStockReportRoad::stockLedgerFromTheMainWindowCommand() {
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 31), QTime(22, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(StockBill(1, 31, QDateTime(QDate(2026, 2, 1), QTime(9, 0)), QStringLiteral("主仓"), 1, 10));
  QVERIFY(StockBill(2, 31, QDateTime(QDate(2026, 3, 2), QTime(9, 0)), QStringLiteral("主仓"), 1, 5));
  QVERIFY(StockBill(3, 57, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QStringLiteral("主仓"), -1, 2));
  QVERIFY(StockBill(4, 57, QDateTime(QDate(2026, 3, 3), QTime(9, 0)), QStringLiteral("吧台"), 1, 2));

  shell::frmMain::Instance()->Execute(1177, QStringLiteral("统计报表"));
  reports::frmReport* w = ShownStockReportWindow();
  QVERIFY(w);
  w->ClickNode(QStringLiteral("74K"));
  QCOMPARE(w->AnlyType(), 74);
  QVERIFY(w->StartPicker() && w->EndPicker());
  w->StartPicker()->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  w->EndPicker()->setDateTime(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
  for (reports::ReportOption o : {reports::ReportOption::ShowZJ, reports::ReportOption::ShowXJ})
    if (!w->OptionBox(o)->isChecked()) w->OptionBox(o)->click();
  auto* query = w->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
  QVERIFY(query);
  ProgressRecorder progress;
  query->click();
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  // The analysis says what it does, under the hourglass, and takes both down.
  QCOMPARE(progress.captions.value(0), QStringLiteral("正在进行商品库存统计"));
  QCOMPARE(progress.busy, QList<bool>{true});
  QVERIFY(progress.offs >= 1);
  QVERIFY(!QGuiApplication::overrideCursor());

  grid::FlexGrid* g = w->ResultGrid();
  const int warehouse = g->ColIndex(QStringLiteral("CKName"));
  QCOMPARE(warehouse, g->FixedCols());  // the subtotal key leads
  QCOMPARE(g->TextMatrix(0, warehouse), QStringLiteral("仓库"));
  QCOMPARE(g->TextMatrix(0, g->ColIndex(QStringLiteral("QMAmount"))), QStringLiteral("期末数量"));
  // 主仓: 10 + 5 in, 2 out; 吧台: 2 moved in; a subtotal after each, then the total.
  const QStringList closing = ColumnTexts(g, QStringLiteral("QMAmount"));
  const QStringList in = ColumnTexts(g, QStringLiteral("BQAmountIn"));
  QCOMPARE(closing.size(), 5);
  QCOMPARE(ColumnTexts(g, QStringLiteral("CKName")).value(0), QStringLiteral("主仓"));
  QCOMPARE(in.value(0), QStringLiteral("5"));
  QCOMPARE(closing.value(0), QStringLiteral("13"));
  QCOMPARE(closing.value(1), QStringLiteral("13"));
  QCOMPARE(closing.value(2), QStringLiteral("2"));
  QCOMPARE(closing.value(4), QStringLiteral("15"));

  // The search fields of the layout stand in the condition strip.
  QVERIFY(w->ConditionControls() && w->ConditionControls()->Count() >= 3);
  w->resize(1100, 520);
  QCoreApplication::sendPostedEvents();
  // Beside eight option boxes the controls were squeezed to no width: each
  // stands whole inside the window, below the option boxes.
  auto* strip = w->findChild<QWidget*>(QStringLiteral("frameSQLCon"));
  QVERIFY(strip);
  const QList<QWidget*> controls = strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  QVERIFY(controls.size() >= 6);  // a label and a box per field
  const int optionsBottom = w->OptionBox(reports::ReportOption::ShowZJ)->mapTo(w, QPoint(0, 0)).y();
  for (QWidget* c : controls) {
    const QRect at(c->mapTo(w, QPoint(0, 0)), c->size());
    QVERIFY2(c->isVisible() && c->width() > 0, qPrintable(c->objectName()));
    QVERIFY2(w->rect().contains(at) && c->visibleRegion().boundingRect() == c->rect(),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5").arg(c->objectName()).arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height())));
    QVERIFY(at.top() > optionsBottom);
  }
  QVERIFY(w->grab().toImage().save(reportstest::ArtifactPath(QStringLiteral("frmReport-stockledger.png"))));

  // A run that finds nothing leaves no rows of the run before.
  w->ClickNode(QStringLiteral("52K"));
  QCOMPARE(w->AnlyType(), 52);
  QVERIFY(w->YearBox());
  w->YearBox()->setValue(2026);
  query->click();
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(progress.captions.contains(QStringLiteral("正在进行商品计算分析")));
  QCOMPARE(ColumnTexts(g, QStringLiteral("Amount3")).value(0), QStringLiteral("5"));
  QCOMPARE(ColumnTexts(g, QStringLiteral("Amount")).value(0), QStringLiteral("15"));
  w->YearBox()->setValue(2024);
  query->click();
  QCOMPARE(g->Rows(), g->FixedRows());

  // The goods detail ledger shows page by page.
  w->ClickNode(QStringLiteral("413K"));
  QCOMPARE(w->AnlyType(), 413);
  w->StartPicker()->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
  w->EndPicker()->setDateTime(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
  query->click();
  QVERIFY2(prompter.asked().isEmpty(), qPrintable(prompter.lastMessage()));
  QVERIFY(progress.captions.contains(QStringLiteral("正在进行商品库存明细统计")));
  QVERIFY(!progress.busy.contains(false));
  QVERIFY(w->PageBar()->isVisible());
  const QStringList captions = ColumnTexts(g, QStringLiteral("OrderCaption"));
  QCOMPARE(captions.value(0), QStringLiteral("期初"));
  QCOMPARE(captions.value(captions.size() - 1), QStringLiteral("期末"));
  QCOMPARE(captions.size(), 5);  // 期初, the purchase, the two transfer lines, 期末
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// 10 bought into 吧台 and 2 sold by a sales bill at 6 in March; the front
// desk sold 3 at 5 (a refunded line of 4 and a service line stay out): the
// ledger takes 5 out of 吧台, every sales analysis counts the same 5, and
// the two stock reports of the year leave the same 5.
void TestStockReportRoad::salesCountWhatTheLedgerSold() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 31), QTime(22, 0)));
  testsupport::ScriptedPrompter prompter;
  shelltest::ShellFixture f;
  QVERIFY(f.start(engine));
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  using shelltest::ShellFixture;
  const QDateTime march(QDate(2026, 3, 10), QTime(12, 0));
  QVERIFY(StockBill(1, 31, march.addDays(-5), QStringLiteral("吧台"), 1, 10));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, OrderCaption, BillDate, FlagE, Customer) "
                                            "Values (2, 'XS2', 41, '销售出库', ?, 0, '张三')"),
                             {march}));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, IOType, "
                                            "Amount, Price, SumP, CostPrice, EditFlag) Values (2, 'XS2', '0501', '可乐', '瓶', '', "
                                            "'吧台', -1, 2, 6, 12, 2, 0)")));
  const QString desk = QStringLiteral(
      "Insert Into Hotel_XFMX (ID, BillCode, XFDate, CLCode, CLName, Unit, XHType, CKName, Amount, Price, SumP, CostPrice, "
      "MtlType, TDFlag) Values (?, 'F1', ?, ?, ?, '瓶', '', '吧台', ?, 5, ?, 2, ?, ?)");
  QVERIFY(ShellFixture::exec(desk, {1, march, "0501", "可乐", 3, 15, 0, 0}));
  QVERIFY(ShellFixture::exec(desk, {2, march, "0501", "可乐", 4, 20, 0, 1}));   // refunded
  QVERIFY(ShellFixture::exec(desk, {3, march, "S01", "搓澡", 1, 5, 1, 0}));     // a service

  shell::frmMain::Instance()->Execute(1177, QStringLiteral("统计报表"));
  reports::frmReport* w = ShownStockReportWindow();
  QVERIFY(w);
  auto* query = w->findChild<QPushButton*>(QStringLiteral("cmdQuery"));
  QVERIFY(query);
  grid::FlexGrid* g = w->ResultGrid();
  const auto run = [&](int type) {
    w->ClickNode(QString::number(type) + QLatin1Char('K'));
    if (w->AnlyType() != type) return false;
    if (w->StartPicker()) w->StartPicker()->setDateTime(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    if (w->EndPicker()) w->EndPicker()->setDateTime(QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
    if (w->YearBox()) w->YearBox()->setValue(2026);
    prompter.clear();
    query->click();
    return prompter.asked().isEmpty();
  };
  const auto number = [&](const QString& key, int row = -1) {
    const QStringList texts = ColumnTexts(g, key);
    return texts.value(row < 0 ? 0 : row).toDouble();
  };
  // 分仓库存台账: 10 in, 5 out, 5 left.
  QVERIFY(run(74));
  QCOMPARE(number(QStringLiteral("QMAmount")), 5.0);
  // 月度库存统计: the year's net stock at the end of March and of December.
  QVERIFY(run(72));
  QCOMPARE(ColumnTexts(g, QStringLiteral("CLCode")).value(0), QStringLiteral("0501"));
  QCOMPARE(number(QStringLiteral("Amount3")), 5.0);
  QCOMPARE(number(QStringLiteral("Amount12")), 5.0);
  // 库存结构分析: 5 left, all of the year's stock.
  QVERIFY(run(71));
  QCOMPARE(ColumnTexts(g, QStringLiteral("CLCode")).value(0), QStringLiteral("0501"));
  QCOMPARE(number(QStringLiteral("SumAmount")), 5.0);
  QCOMPARE(number(QStringLiteral("PerAmount")), 100.0);
  // 月度销售统计: March 5, 12 + 15.
  QVERIFY(run(62));
  QCOMPARE(ColumnTexts(g, QStringLiteral("CLCode")).value(0), QStringLiteral("0501"));
  QVERIFY(!ColumnTexts(g, QStringLiteral("CLCode")).contains(QStringLiteral("S01")));
  QCOMPARE(number(QStringLiteral("Amount3")), 5.0);
  QCOMPARE(number(QStringLiteral("Sum3")), 27.0);
  // 购销存分析: bought 10, sold 5 worth 27.
  QVERIFY(run(65));
  QCOMPARE(number(QStringLiteral("QCAmount")), 10.0);
  QCOMPARE(number(QStringLiteral("QMAmount")), 5.0);
  QCOMPARE(number(QStringLiteral("QMSumPrice")), 27.0);
  // 销售价格分析: 6 on the bill, 5 at the desk.
  QVERIFY(run(61));
  QCOMPARE(number(QStringLiteral("maxprice")), 6.0);
  QCOMPARE(number(QStringLiteral("minprice")), 5.0);
  // 年度销售统计: March's row.
  QVERIFY(run(64));
  QCOMPARE(number(QStringLiteral("SumAmount"), 2), 5.0);
  QCOMPARE(number(QStringLiteral("SumPrice"), 2), 27.0);
  w->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TV_TEST_MAIN(TestStockReportRoad)
#include "tst_stockreportroad.moc"
