// A running service line's timing through the line's pop-up menu of the
// bill window, on the demo evening (hand card A001, 头部按摩 by J02): 停止计时
// frees the technician, 重新计时 makes him busy again while his line runs,
// so the rotation gives him no second guest; on both engines.

#include <QMenu>
#include <QPointer>
#include <QtTest>

#include "app/InstallServices.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/helpers/BillsTestDb.h"
#include "core/ShippedData.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "road/helpers/RoadTiles.h"
#include "rooms/clsHotel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/GridTyping.h"

using billwindow::ui::dlgOrder;

namespace {

// The pop-up entry of that caption on the line named so, as the right click
// on the line shows it; null when there is none.
QAction* LineMenuEntry(dlgOrder& w, const QString& name, const QString& caption) {
  grid::FlexGrid& g = *w.LineGrid();
  const int row = testsupport::RowWithText(g, QStringLiteral("CLName"), name);
  const int col = g.ColIndex(QStringLiteral("CLCode"));
  if (row < 0 || !testsupport::ClickCell(g, row, col) || !testsupport::RightClickCell(g, row, col) || !w.PopupMenu())
    return nullptr;
  for (QAction* a : w.PopupMenu()->actions())
    if (a->text() == caption) return a;
  w.PopupMenu()->close();
  return nullptr;
}

bool ChooseOnLine(dlgOrder& w, const QString& name, const QString& caption) {
  QAction* a = LineMenuEntry(w, name, caption);
  if (!a || !a->isEnabled()) return false;
  a->trigger();
  w.PopupMenu()->close();
  return true;
}

}  // namespace

class TestLineTiming : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void restartKeepsTheTechnicianBusy_data() { testsupport::AddEngineRows(); }
  void restartKeepsTheTechnicianBusy();
};

// Used to go wrong: 重新计时 of a running service freed its technician while
// the line ran again; the next rotation could give him a second guest.
void TestLineTiming::restartKeepsTheTechnicianBusy() {
  BILLS_OPEN(b);
  app::InstallCheckout();
  b.clock().set(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
  QString error;
  QVERIFY2(core::ShippedData::LoadDemoRows(b.db(), &error), qPrintable(error));
  const auto state = [&b] { return b.scalar(QStringLiteral("Select JSState From YL_JS Where Code='J02'")).toString(); };
  const auto stopped = [&b] {
    return b.count(QStringLiteral("Select StopJS From Hotel_XFMX Where BillCode='SPKD-DEMO-01' And CodeEx='J02'"));
  };
  QCOMPARE(state(), QStringLiteral("忙"));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->InitEx(roadtest::TileByCode(b.db(), QStringLiteral("YL_SP"), QStringLiteral("A001")), 2603, 0, 0, {});
  w->SetMsgID(1164);
  w->LoadWindow();
  w->show();
  QVERIFY(QTest::qWaitForWindowExposed(w.data()));
  const QString service = QStringLiteral("头部按摩");

  // Stopped: he is free.
  prompter.answerMessage(platform::Yes);
  QVERIFY(ChooseOnLine(*w, service, QStringLiteral("停止计时")));
  QCOMPARE(prompter.messageTexts(),
           (QStringList{"停止计时后，将不再自动计算消费时间，确定要停止吗？", "信息修改成功!"}));
  QCOMPARE(stopped(), 1);
  QCOMPARE(state(), QStringLiteral("闲"));

  // Restarted: busy again for as long as the line runs.
  b.clock().set(QDateTime(QDate(2026, 12, 14), QTime(20, 30)));
  prompter.clear();
  prompter.answerMessage(platform::Yes);
  QVERIFY(ChooseOnLine(*w, service, QStringLiteral("重新计时")));
  QCOMPARE(prompter.messageTexts(),
           (QStringList{"重新计时后，30秒后将会计算消费时间，确定要重新计时吗？", "信息修改成功!"}));
  QCOMPARE(stopped(), 0);
  QCOMPARE(state(), QStringLiteral("忙"));

  // A refused question changes nothing.
  prompter.clear();
  prompter.answerMessage(platform::No);
  QVERIFY(ChooseOnLine(*w, service, QStringLiteral("停止计时")));
  QCOMPARE(stopped(), 0);
  QCOMPARE(state(), QStringLiteral("忙"));
  w->close();
}

TV_TEST_MAIN(TestLineTiming)
#include "tst_linetiming.moc"
