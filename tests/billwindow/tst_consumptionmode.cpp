// The consumption mode's entry points: without the front desk's handler the
// window says the mode is not available and saves nothing; with it, the
// handler prepares and saves the bill for the window's operation.

#include <QtTest>

#include "billwindow/BillEditor.h"
#include "bills/helpers/BillsTestDb.h"
#include "rooms/clsHotel.h"
#include "shell/CommandRegistry.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Runs a bill editor in consumption mode, first with no handler factory and then with one that
// builds a FakeDesk. InitEx enters the mode, SetMsgID follows, and only then are loading and
// saving tried. The fake notes each call in a Calls record that the test owns, so the test can
// read the counts and steer the result from outside the editor.
struct Calls {
  QList<int> made;  // msg ids the factory was asked for
  int loads = 0;
  int saves = 0;
  // Read at each save, so a test can turn a refusal into a success between two saves of the same
  // editor.
  bool saveResult = true;
};

class FakeDesk final : public billwindow::ConsumptionMode {
 public:
  // Keeps a reference, so the Calls object must outlive every desk built on it.
  explicit FakeDesk(Calls& c) : c_(c) {}
  bool LoadOrderEx(billwindow::BillEditor& e) override {
    ++c_.loads;
    // Loading succeeds only when the editor already holds the room given to InitEx.
    return e.Room() != nullptr;
  }
  bool SaveOrderEx(billwindow::BillEditor&) override {
    ++c_.saves;
    return c_.saveResult;
  }

 private:
  Calls& c_;
};

}  // namespace

class TestConsumptionMode : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs after each test function, even one that failed early. The factory is global and its
  // lambda refers to a local Calls, so it must not stay set for the next test.
  void cleanup() { billwindow::SetConsumptionModeFactory({}); }
  void withoutTheFrontDeskNothingIsSaved();
  void theFrontDeskSavesForTheOperation();
};

void TestConsumptionMode::withoutTheFrontDeskNothingIsSaved() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  rooms::clsHotel room;
  room.Code = QStringLiteral("S01");
  billwindow::BillEditor e(b.session(), b.sys());
  e.InitEx(room, 2603, 0, 0, {});
  e.SetMsgID(1164);
  QVERIFY(e.ConsumptionModeOn());
  QCOMPARE(e.Room()->Code, QStringLiteral("S01"));
  QVERIFY(!e.Toolbar().Visible("Audit"));
  QVERIFY(!e.LoadOrderEx());
  QVERIFY(!e.ProcSaveOrder());
  QCOMPARE(prompter.lastMessage(), shell::CommandRegistry::FunctionNotAvailableMessage(QStringLiteral("消费模式")));
  // A save that did not happen leaves 2 here; the other test gets 1 after a successful one.
  QCOMPARE(e.mRet, 2);
  // An ordinary Init leaves the mode.
  e.Init(nullptr, 31, 0, 0, {});
  QVERIFY(!e.ConsumptionModeOn());
  QVERIFY(e.Toolbar().Visible("Audit"));
}

void TestConsumptionMode::theFrontDeskSavesForTheOperation() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  Calls calls;
  billwindow::SetConsumptionModeFactory([&](int msgID) {
    calls.made << msgID;
    return std::make_unique<FakeDesk>(calls);
  });
  rooms::clsHotel room;
  billwindow::BillEditor e(b.session(), b.sys());
  e.InitEx(room, 2605, 1, 0, QStringLiteral("结账"));
  e.SetMsgID(1166);
  QVERIFY(e.LoadOrderEx());
  // The factory is asked once, with the id from SetMsgID and not the 2605 passed to InitEx.
  QCOMPARE(calls.made, QList<int>{1166});
  calls.saveResult = false;
  QVERIFY(!e.ProcSaveOrder());
  QCOMPARE(e.mRet, 2);
  calls.saveResult = true;
  // Marks the bill as changed so that the last check proves the successful save cleared the mark.
  e.SetChanged();
  QVERIFY(e.ProcSaveOrder());
  // The refused save reached the handler too, hence two.
  QCOMPARE(calls.saves, 2);
  QCOMPARE(e.mRet, 1);
  QVERIFY(!e.Changed());
}

TV_TEST_GUILESS_MAIN(TestConsumptionMode)
#include "tst_consumptionmode.moc"
