// The pickers' hand-back on the bill window: a vendor picked for the
// header's vendor field by its code (two of one name), a room picked for a
// room-fee item with or without its rate, and two technicians one after the
// other, the guest bill's remark naming the second.

#include <QComboBox>
#include <QPointer>
#include <QtTest>

#include "billwindow/ui/LineDialogs.h"
#include "billwindow/ui/dlgOrder.h"
#include "bills/HeaderControls.h"
#include "bills/helpers/BillsTestDb.h"
#include "billwindow/helpers/WindowFixture.h"
#include "goods/ModelLineGrid.h"
#include "goods/clsMtl.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "rooms/clsHotel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

using billwindow::ui::dlgOrder;

namespace {

// Counts bill lines from 0 below the grid's heading rows: with one fixed row, n = 1 reads grid row
// 2. The view is built anew on each call, so it reads the grid's model as it stands then.
goods::MtlPtr LineAt(dlgOrder& w, int n) {
  goods::ModelLineGrid view(*w.LineGrid()->model());
  return view.RowMtl(view.FixedRows() + n);
}

// The front desk's consumption mode, saving nothing.
class QuietDesk final : public billwindow::ConsumptionMode {
 public:
  // Loading succeeds only for an editor that has a room, so a test using this mode must hand the
  // window a guest through InitEx first.
  bool LoadOrderEx(billwindow::BillEditor& e) override { return e.Room() != nullptr; }
  bool SaveOrderEx(billwindow::BillEditor&) override { return true; }
};

}  // namespace

class TestPickCallbacks : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void vendorPickedByItsCode_data() { testsupport::AddEngineRows(); }
  void vendorPickedByItsCode();
  void roomPickedWithOrWithoutItsRate_data();
  void roomPickedWithOrWithoutItsRate();
  void secondTechnicianNamesTheRemark();
  void typedUnitMinutesApplyAtOnce();
  // QtTest calls this after each test function and each data row, a failed one included, so a
  // factory set by one test never reaches the next.
  void cleanup() { billwindow::SetConsumptionModeFactory({}); }
};

// Both vendors bear one name, so only CustomerCode can show which of them was taken. The
// apostrophe in the second code would end an SQL literal early if it were pasted in unescaped.
void TestPickCallbacks::vendorPickedByItsCode() {
  BILLS_OPEN(b);
  QVERIFY(b.addVender(QStringLiteral("V01"), QStringLiteral("同名商行")));
  QVERIFY(b.addVender(QStringLiteral("V'02"), QStringLiteral("同名商行")));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  // Without a pending field the window takes nothing.
  QCOMPARE(w->SetControlText(QStringLiteral("V01"), QStringLiteral("同名商行"), 1), fields::PickAnswer::NotHandled);
  w->SetPickKey(QStringLiteral("Vender"));
  QCOMPARE(w->SetControlText(QStringLiteral("V'02"), QStringLiteral("同名商行"), 2), fields::PickAnswer::Done);
  QCOMPARE(w->editor().Order()->Vender, QStringLiteral("同名商行"));
  QCOMPARE(w->editor().Order()->CustomerCode, QStringLiteral("V'02"));
  QCOMPARE(w->Header()->GetItem(QStringLiteral("vender"))->Text(), QStringLiteral("同名商行"));
  w->editor().SetChanged(false);
  w->close();
}

void TestPickCallbacks::roomPickedWithOrWithoutItsRate_data() {
  QTest::addColumn<bool>("chosen");
  QTest::addColumn<int>("rateType");
  QTest::newRow("rate chosen") << true << 0;      // the first rate, "缺省计费"
  QTest::newRow("rate box closed") << false << 3;  // the item's own rate
}

// The item waiting for a room has its own rate 3, while the box's first entry stands for 0. The
// RateType of the added line thus tells whether the box's choice or the item's rate was used.
void TestPickCallbacks::roomPickedWithOrWithoutItsRate() {
  QFETCH(bool, chosen);
  QFETCH(int, rateType);
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  QPointer<dlgOrder> w = bwtest::OpenBillWindow(b, 31);
  goods::clsMtl fee;
  fee.Code = QStringLiteral("FJF");
  fee.name = QStringLiteral("包间费");
  fee.RateType = 3;
  fee.SetOriginPrice(100);
  w->SetPendingPick(QStringLiteral("fj"), fee);
  testsupport::DialogScript script;
  // The answer has to be in place before InsertMtlEx, which opens the rate box during the call.
  // Returning without a click leaves the box unconfirmed. A QVERIFY failing in here leaves only
  // this function, not the test.
  script.on(QStringLiteral("dlgInput"), [chosen](QDialog& d) {
    if (!chosen) return;
    auto* rates = d.findChild<QComboBox*>(QStringLiteral("cmbEdit"));
    QVERIFY(rates && rates->count() > 0);
    rates->setCurrentIndex(0);
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  QCOMPARE(w->InsertMtlEx(QStringLiteral("V08"), QStringLiteral("VIP8")), fields::PickAnswer::Done);
  QCOMPARE(script.met(), QStringList{QStringLiteral("dlgInput")});
  // The room line is added either way.
  QCOMPARE(bwtest::WindowLines(*w), 1);
  const goods::MtlPtr room = LineAt(*w, 0);
  QVERIFY(room);
  // The line takes the picked room's code, not the item's FJF, and is named 房间费 instead of the
  // item's 包间费.
  QCOMPARE(room->Code, QStringLiteral("V08"));
  QCOMPARE(room->name, QStringLiteral("房间费"));
  QCOMPARE(room->IsRoom, 1);
  QCOMPARE(room->MtlType, 2);
  QCOMPARE(room->HourJF, 1);
  QCOMPARE(room->Amount().toString(), QStringLiteral("1"));
  QCOMPARE(room->RateType, rateType);
  w->editor().SetChanged(false);
  w->close();
}

// Runs three picks on one guest bill: the first is cancelled and must leave lines and remark
// alone, the next two are confirmed and each add a line.
void TestPickCallbacks::secondTechnicianNamesTheRemark() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  testsupport::ScriptedPrompter prompter;
  // The factory ignores its argument, so whichever mode the window asks for, it gets the one that
  // writes nothing.
  billwindow::SetConsumptionModeFactory([](int) { return std::make_unique<QuietDesk>(); });
  rooms::clsHotel guest;
  guest.Code = QStringLiteral("S01");
  guest.Remark = QStringLiteral("老客");
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->InitEx(guest, 2603, 0, 0, {});
  w->SetMsgID(1164);
  w->LoadWindow();
  w->show();
  goods::clsMtl foot;
  foot.Code = QStringLiteral("F01");
  foot.name = QStringLiteral("足疗");
  foot.MtlType = 1;
  foot.SetOriginPrice(98);
  testsupport::DialogScript script;
  // Cancelled: no line, the remark kept.
  script.on(QStringLiteral("dlgFWS"), [](QDialog& d) { QVERIFY(testsupport::Click(d, QStringLiteral("cmdCancel"))); });
  // Set once for all three picks below: neither a cancelled nor a confirmed dialog uses up the
  // pending item.
  w->SetPendingPick(QStringLiteral("js"), foot);
  QCOMPARE(w->InsertMtlEx(QStringLiteral("008"), QStringLiteral("小李"), QStringLiteral("2.5")), fields::PickAnswer::Done);
  QCOMPARE(bwtest::WindowLines(*w), 0);
  QCOMPARE(w->editor().Room()->Remark, QStringLiteral("老客"));
  const auto confirm = [](QDialog& d) { static_cast<billwindow::ui::dlgFWS&>(d).cmdOK_Click(); };
  // Each registered answer serves one opening of the dialog, so two picks need it twice.
  script.on(QStringLiteral("dlgFWS"), confirm);
  script.on(QStringLiteral("dlgFWS"), confirm);
  QCOMPARE(w->InsertMtlEx(QStringLiteral("008"), QStringLiteral("小李"), QStringLiteral("2.5")), fields::PickAnswer::Done);
  QCOMPARE(w->InsertMtlEx(QStringLiteral("012"), QStringLiteral("小王"), QStringLiteral("3.5")), fields::PickAnswer::Done);
  QCOMPARE(bwtest::WindowLines(*w), 2);
  // The technician's place in the queue: halves to the even neighbour.
  QCOMPARE(LineAt(*w, 0)->OrderNo, 2);
  // 2.5 gives 2 and 3.5 gives 4: rounding halves up would fail on the first line, cutting the
  // fraction off on the second.
  QCOMPARE(LineAt(*w, 1)->OrderNo, 4);
  QCOMPARE(LineAt(*w, 1)->CusText2, QStringLiteral("小王"));
  const goods::MtlPtr second = LineAt(*w, 1);
  // The remark is replaced, not extended: both 老客 and technician 008 are gone. A planned end of
  // 21:30 would read 技师:012预离:21:30.
  QCOMPARE(w->editor().Room()->Remark,
           QStringLiteral("技师:012预离:") + second->XQDate.toString(QStringLiteral("hh:mm")));
  QCOMPARE(w->editor().Room()->YDLKDate, second->XQDate);
  w->editor().SetChanged(false);
  w->close();
}

// Used to go wrong: 一个钟缺省时间 typed in the technician dialog changed
// the program's copy only; charging read the session's, taken at login, so
// the typed minutes applied after the next login.
void TestPickCallbacks::typedUnitMinutesApplyAtOnce() {
  billstest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  bwtest::IniSettings settings;
  testsupport::ScriptedPrompter prompter;
  billwindow::SetConsumptionModeFactory([](int) { return std::make_unique<QuietDesk>(); });
  rooms::clsHotel guest;
  guest.Code = QStringLiteral("S01");
  QPointer<dlgOrder> w = new dlgOrder(b.session(), b.sys());
  w->InitEx(guest, 2603, 0, 0, {});
  w->SetMsgID(1164);
  w->LoadWindow();
  w->show();
  goods::clsMtl foot;
  foot.Code = QStringLiteral("F01");
  foot.name = QStringLiteral("足疗");
  foot.MtlType = 1;
  foot.SetOriginPrice(98);
  // Were the session at 30 minutes already, the checks below would pass without the typed value
  // having any effect.
  QVERIFY(b.session().charging().HourMinutes != 30);
  testsupport::DialogScript script;
  QString shownNext;
  script.on(QStringLiteral("dlgFWS"), [](QDialog& d) {
    auto& fws = static_cast<billwindow::ui::dlgFWS&>(d);
    fws.txtHourMinutes->setFocus();
    // Selected first so that the typed 30 replaces the offered minutes instead of being inserted
    // among their digits.
    fws.txtHourMinutes->selectAll();
    QTest::keyClicks(fws.txtHourMinutes, QStringLiteral("30"));
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdOK")));
  });
  // The second opening only reads what the box offers and cancels, so the shown value is what the
  // first confirmation left behind.
  script.on(QStringLiteral("dlgFWS"), [&shownNext](QDialog& d) {
    shownNext = static_cast<billwindow::ui::dlgFWS&>(d).txtHourMinutes->text();
    QVERIFY(testsupport::Click(d, QStringLiteral("cmdCancel")));
  });
  w->SetPendingPick(QStringLiteral("js"), foot);
  // Taken from the books' clock before the pick, as the planned end is compared with it to the
  // second: 30 * 60 = 1800.
  const QDateTime before = b.clock().now();
  QCOMPARE(w->InsertMtlEx(QStringLiteral("008"), QStringLiteral("小李"), QStringLiteral("1")), fields::PickAnswer::Done);
  QCOMPARE(bwtest::WindowLines(*w), 1);
  // The service's planned end is one unit of the typed minutes away, and
  // charging (which reads the session) has the same minutes.
  QCOMPARE(before.secsTo(LineAt(*w, 0)->XQDate), 30 * 60);
  QCOMPARE(b.session().charging().HourMinutes, 30);
  // A cancelled dialog still answers Done, so this result alone does not mean that a line was
  // added.
  QCOMPARE(w->InsertMtlEx(QStringLiteral("012"), QStringLiteral("小王"), QStringLiteral("2")), fields::PickAnswer::Done);
  QCOMPARE(shownNext, QStringLiteral("30"));
  w->editor().SetChanged(false);
  w->close();
}

TV_TEST_MAIN(TestPickCallbacks)
#include "tst_pickcallbacks.moc"
