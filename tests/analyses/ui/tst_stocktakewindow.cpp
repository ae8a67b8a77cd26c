// 自动盘点 on a stock-take bill opened from the main window: without a
// warehouse the bill says so; with 吧台 its lines become the book stock of
// 吧台, front-desk sales counted, the counted quantity preset.

#include <QApplication>
#include <QtTest>

#include "app/AccountSessions.h"
#include "billwindow/BillCommands.h"
#include "billwindow/StockTake.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "core/Globals.h"
#include "grid/ui/FlexGrid.h"
#include "shell/mdlNav.h"
#include "shell/ui/helpers/ShellFixture.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestRegistry.h"

namespace {

// Returns the first visible dlgOrder among the top-level windows, or null when none is open, so
// the caller checks the result before using it. It does not tell several open bills apart: the
// test relies on having just one.
billwindow::ui::dlgOrder* OpenStockTakeWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<billwindow::ui::dlgOrder*>(w); d && d->isVisible()) return d;
  return nullptr;
}

}  // namespace

class TestStockTakeWindow : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void autoStockTakeFillsTheLines();
};

// One bill window goes through three runs of the same command: refused without a warehouse, filled
// with one, then failing on a missing view. The failing run has to come last, because the views it
// drops are not put back.
void TestStockTakeWindow::autoStockTakeFillsTheLines() {
  // 22:00 lies between the two desk sales below, at 20:00 and 23:00. The expected stock depends on
  // that, so move the clock and the sale times together.
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 31), QTime(22, 0)));
  shelltest::ShellFixture f;
  QVERIFY(f.start());
  QVERIFY(f.loginAs(QStringLiteral("Admin")));
  QVERIFY(app::OpenSession());
  using shelltest::ShellFixture;
  // 5 bought into 吧台; 1 sold at the front desk before now, 1 later today.
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate, FlagE) Values (1, 'CG1', 31, ?, 0)"),
                             {QDateTime(QDate(2026, 3, 1), QTime(9, 0))}));
  QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, CLCode, CLName, Unit, XHType, CKName, "
                                            "IOType, Amount, CostPrice, EditFlag) Values (1, 'CG1', '0902', '雪碧', '瓶', '', "
                                            "'吧台', 1, 5, 2, 0)")));
  for (int id : {1, 2})
    QVERIFY(ShellFixture::exec(QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, XFDate, CLCode, CLName, Unit, XHType, "
                                              "CKName, Amount, CostPrice, MtlType) Values (?, 'F1', ?, '0902', '雪碧', '瓶', '', "
                                              "'吧台', 1, 2, 0)"),
                               {id, QDateTime(QDate(2026, 3, 31), id == 1 ? QTime(20, 0) : QTime(23, 0))}));

  // Stands before the command so that whatever opening the bill says is caught and can be printed
  // if no window appears.
  testsupport::ScriptedPrompter prompter;
  shell::mdlNav::WinCmdMsg(1382);
  billwindow::ui::dlgOrder* w = OpenStockTakeWindow();
  QVERIFY2(w, qPrintable(prompter.messageTexts().join('|')));
  QCOMPARE(w->editor().OrderType(), 56);
  bills::HeaderControl* warehouse = w->Header() ? w->Header()->GetItem(QStringLiteral("InCK")) : nullptr;
  QVERIFY(warehouse);
  // Emptied explicitly, so the refusal does not depend on what a new bill presets.
  warehouse->SetText(QString());
  QVERIFY(!w->CmdBars_Execute(billwindow::cmd::kStockTakeBook));
  QCOMPARE(prompter.lastMessage(), billwindow::NoStockTakeWarehouseMessage());

  warehouse->SetText(QStringLiteral("吧台"));
  // Drops the refusal just checked, so a message printed on failure belongs to this run.
  prompter.clear();
  QVERIFY2(w->CmdBars_Execute(billwindow::cmd::kStockTakeBook), qPrintable(prompter.lastMessage()));
  grid::FlexGrid* g = w->LineGrid();
  const int code = g->ColIndex(QStringLiteral("CLCode"));
  QVERIFY(code > 0);
  // Stays -1 when no line carries the code; if several did, the last would be taken.
  int row = -1;
  for (int r = g->FixedRows(); r < g->Rows(); ++r)
    if (g->TextMatrix(r, code) == QStringLiteral("0902")) row = r;
  QVERIFY2(row > 0, "no line of 0902");
  for (const char* key : {"QMAmount", "PDAmount"}) {
    const int c = g->ColIndex(QString::fromLatin1(key));
    QVERIFY2(c > 0, key);
    // 5 bought less the 1 sold at 20:00 leaves 4; a 3 would mean the 23:00 sale was counted too.
    QCOMPARE(g->TextMatrix(row, c).toDouble(), 4.0);
  }
  // A book that cannot be read used to leave the lines as they were without a word.
  QVERIFY(ShellFixture::exec(QStringLiteral("Drop View v_cjkcYL")));
  QVERIFY(ShellFixture::exec(QStringLiteral("Drop View v_cjkc")));
  prompter.clear();
  // The warehouse is still 吧台, so this refusal comes from the dropped views and not from the check
  // above.
  QVERIFY(!w->CmdBars_Execute(billwindow::cmd::kStockTakeBook));
  QCOMPARE(prompter.asked().size(), 1);
  QVERIFY2(prompter.lastMessage().startsWith(QStringLiteral("自动盘点失败")), qPrintable(prompter.lastMessage()));
  w->close();
  // No event loop runs after the close, so deletions it queued are carried out here, while the
  // fixture and prompter still exist.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TV_TEST_MAIN(TestStockTakeWindow)
#include "tst_stocktakewindow.moc"
