// The bill window's rules by bill kind: line kinds, the front-desk rules by
// family and step, the rights id, the saved input mode and the toolbar.

#include <QtTest>

#include "billwindow/BillKinds.h"
#include "billwindow/ToolbarState.h"
#include "support/TestRegistry.h"

using billwindow::LineKind;

// Checks plain functions that need neither database nor window. The expected answers stand in the
// _data tables, one row per case, and the slots pass each row to the functions of billwindow; a
// new kind or mode is covered by adding a row.
class TestBillKinds : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void lineKindOfOrderType_data();
  void lineKindOfOrderType();
  void deskRulesGoByFamilyAndStep_data();
  void deskRulesGoByFamilyAndStep();
  void windowWithoutMsgIdTakesTheKindsRightsId();
  void badInputModeIsBarcodeScanning_data();
  void badInputModeIsBarcodeScanning();
  void toolbarFollowsModes_data();
  void toolbarFollowsModes();
};

void TestBillKinds::lineKindOfOrderType_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("kind");
  // Pairs of bill type and line kind, chosen around the limits. The kind changes at 60, 4700 and
  // 5100, and these values themselves give 0: 59 gives 1, 60 gives 0, 61 gives 2. A negative type
  // gives 1.
  const std::pair<int, int> rows[] = {{59, 1}, {60, 0}, {61, 2}, {4699, 2}, {4700, 0}, {4701, 1},
                                      {5099, 1}, {5100, 0}, {5101, 4}, {-3, 1}, {31, 1}, {2603, 2}};
  for (auto [t, k] : rows) QTest::newRow(qPrintable(QString::number(t))) << t << k;
}

void TestBillKinds::lineKindOfOrderType() {
  QFETCH(int, type);
  QFETCH(int, kind);
  QCOMPARE(int(billwindow::GetPropType(type)), kind);
}

// The last two digits are the step and the digits before them the family. 2605 and 2105 share step
// 05, and with it menu 6 and closing without a question. 2305 has the same step, but 23 is not a
// desk family, so it gets the same answers as the purchase receipt 31.
void TestBillKinds::deskRulesGoByFamilyAndStep_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("asks");
  QTest::addColumn<int>("menu");
  QTest::addColumn<bool>("dftCK");  // under 1164
  QTest::newRow("2605 checkout") << 2605 << false << 6 << false;
  QTest::newRow("2105 checkout") << 2105 << false << 6 << false;
  QTest::newRow("2409 take-away") << 2409 << false << 0 << false;
  QTest::newRow("2210 change room") << 2210 << false << 0 << false;
  QTest::newRow("2607 split") << 2607 << true << 5 << false;
  QTest::newRow("2113 expenses") << 2113 << true << 7 << false;
  QTest::newRow("2603 add consumption") << 2603 << true << 0 << true;
  QTest::newRow("2203 add consumption") << 2203 << true << 0 << true;
  QTest::newRow("31 purchase receipt") << 31 << true << 0 << false;
  QTest::newRow("2305 no desk family") << 2305 << true << 0 << false;
}

void TestBillKinds::deskRulesGoByFamilyAndStep() {
  QFETCH(int, type);
  QFETCH(bool, asks);
  QFETCH(int, menu);
  QFETCH(bool, dftCK);
  QCOMPARE(billwindow::AsksBeforeClosing(type), asks);
  QCOMPARE(billwindow::ConsumeMenuKind(type), menu);
  QCOMPARE(billwindow::ChecksStockAgainstDefault(type, 1164), dftCK);
  // The default warehouse rule needs both the kind and the rights id: even 2603 and 2203, true
  // under 1164, are false under 1166.
  QVERIFY(!billwindow::ChecksStockAgainstDefault(type, 1166));
}

void TestBillKinds::windowWithoutMsgIdTakesTheKindsRightsId() {
  QCOMPARE(billwindow::WindowMsgID(0, 31), 1381);
  // An id that is not 0 is kept as it is; only 0 is replaced by the id of the kind.
  QCOMPARE(billwindow::WindowMsgID(1164, 2603), 1164);
  QCOMPARE(billwindow::WindowMsgID(0, 71), 1082);
}

void TestBillKinds::badInputModeIsBarcodeScanning_data() {
  QTest::addColumn<QString>("saved");
  QTest::addColumn<int>("mode");
  QTest::newRow("0") << "0" << 0;
  QTest::newRow("1") << "1" << 1;
  // Only 0 and 1 are accepted. Numbers outside that range, other text and an empty setting all
  // fall back to 0.
  QTest::newRow("2") << "2" << 0;
  QTest::newRow("-1") << "-1" << 0;
  QTest::newRow("text") << "abc" << 0;
  QTest::newRow("empty") << "" << 0;
}

void TestBillKinds::badInputModeIsBarcodeScanning() {
  QFETCH(QString, saved);
  QFETCH(int, mode);
  QCOMPARE(billwindow::InputModeOf(saved), mode);
}

// The two lists name only the buttons that matter for a case; a button in neither list is not
// checked, apart from JZ, which the slot compares in each row.
void TestBillKinds::toolbarFollowsModes_data() {
  QTest::addColumn<bool>("modal");
  QTest::addColumn<int>("seeMode");
  QTest::addColumn<bool>("consumption");
  QTest::addColumn<bool>("checkout");  // adding consumption, which goes on to the checkout
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<QStringList>("hidden");
  QTest::newRow("modeless") << false << 0 << false << false << QStringList{"Save", "Add", "Next", "Audit", "Oper"}
                            << QStringList{"OK", "Card", "preorder"};
  QTest::newRow("modal") << true << 0 << false << false << QStringList{"OK", "Audit", "Oper"}
                         << QStringList{"Save", "Add", "Delete", "First", "Last"};
  QTest::newRow("modal view-only") << true << 1 << false << false << QStringList{"Audit"} << QStringList{"OK", "Save"};
  QTest::newRow("modeless find") << false << 2 << false << false << QStringList{"Save", "First", "Next"} << QStringList{"OK"};
  QTest::newRow("consumption modal") << true << 0 << true << false << QStringList{"OK"} << QStringList{"Audit", "Oper"};
  QTest::newRow("consumption modeless") << false << 0 << true << false << QStringList{"Save"} << QStringList{"Audit", "Oper"};
  QTest::newRow("adding consumption") << true << 0 << true << true << QStringList{"OK", "JZ"} << QStringList{"Audit", "Save"};
}

void TestBillKinds::toolbarFollowsModes() {
  QFETCH(bool, modal);
  QFETCH(int, seeMode);
  QFETCH(bool, consumption);
  QFETCH(bool, checkout);
  QFETCH(QStringList, shown);
  QFETCH(QStringList, hidden);
  billwindow::WindowModes m;
  m.hasOrder = true;
  m.modal = modal;
  m.seeMode = seeMode;
  m.consumption = consumption;
  m.checkoutButtonShown = checkout;
  const auto s = billwindow::ToolbarFor(m);
  for (const auto& k : shown) QVERIFY2(s.Visible(k), qPrintable(k));
  for (const auto& k : hidden) QVERIFY2(!s.Visible(k), qPrintable(k));
  QCOMPARE(s.Visible("JZ"), checkout);
  // The second bar is missing only in a modal window without the checkout button; adding
  // consumption is modal too, but keeps the bar for it.
  QCOMPARE(s.secondBarVisible, !modal || checkout);
  QVERIFY(s.deleteCaption.isEmpty());
  QVERIFY(s.Enabled("Delete"));

  // The same modes again, now without an order: deleting and previewing are disabled, yet the
  // delete button still gets its voiding caption, which depends on the flag alone.
  m.hasOrder = false;
  m.voidInsteadOfDelete = true;
  const auto none = billwindow::ToolbarFor(m);
  QVERIFY(!none.Enabled("Delete"));
  QVERIFY(!none.Enabled("PrintPreview"));
  QCOMPARE(none.deleteCaption, QStringLiteral("作废"));
  // Only mode 0 has no prefix; 1 and 2 must give a text.
  QCOMPARE(billwindow::SeeModePrefix(seeMode).isEmpty(), seeMode == 0);
}

TV_TEST_APPLESS_MAIN(TestBillKinds)
#include "tst_billkinds.moc"
