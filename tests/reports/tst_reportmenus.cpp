// The report browser's pop-up menus without the window: the items each menu
// holds, the tree edits they lead to (hiding, renaming, moving reports) on
// both engines, and the bill a result row names.

#include <QtTest>

#include "core/db/Recordset.h"
#include "reports/ReportMenus.h"
#include "reports/ReportRowBill.h"
#include "reports/helpers/ReportsTestDb.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

namespace {

// Keeps the order of the items, so comparing the result with an expected list checks the sequence
// of the menu as well as its content.
QList<int> MenuIds(const QList<reports::ReportMenuItem>& items) {
  QList<int> ids;
  for (const reports::ReportMenuItem& i : items) ids << i.id;
  return ids;
}

// Puts three reports under folder 950 for treeEdits. 951 and 952 share OrderNo 1 on purpose, so
// that their order rests on the ID, and 953 has a gap before its 5 and starts out hidden. The &&
// chain stops at the first insert that fails and returns false.
bool AddMenuReports(reportstest::Books& b) {
  return b.insertSys("AnlyList", {{"ID", 950}, {"ParentID", 0}, {"Name", "菜单报表"}, {"OrderNo", 9}}) &&
         b.insertSys("AnlyList", {{"ID", 951}, {"ParentID", 950}, {"Name", "甲"}, {"OrderNo", 1}}) &&
         b.insertSys("AnlyList", {{"ID", 952}, {"ParentID", 950}, {"Name", "乙"}, {"OrderNo", 1}}) &&
         b.insertSys("AnlyList", {{"ID", 953}, {"ParentID", 950}, {"Name", "丙"}, {"OrderNo", 5}, {"IsHide", 1}});
}

// Gives the children of 950 as "ID:OrderNo" pairs, for example "951:1 952:1 953:5" right after
// AddMenuReports, so one comparison covers both sequence and numbers. The sort by OrderNo and then
// ID makes ties come out the same on both engines. A failed query returns a text that no expected
// value equals, and the test output then shows the reason.
QString SiblingOrder(core::DbTool& sys) {
  QStringList out;
  const auto rs = sys.OpenRecordset(QStringLiteral("Select ID, OrderNo From AnlyList Where ParentID=950 Order By OrderNo, ID"));
  if (!rs) return QStringLiteral("query failed");
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
    out << rs->Text(QStringLiteral("ID")) + ':' + rs->Text(QStringLiteral("OrderNo"));
  return out.join(' ');
}

}  // namespace

// Two kinds of test stand side by side here: the menu and bill tests work on values alone, while
// treeEdits opens books and fills them through AddMenuReports. MenuIds and SiblingOrder turn
// results into simple values that can be compared in one step.
class TestReportMenus : public QObject {
  Q_OBJECT

 private slots:
  // The common list is 1, 12, 11, 1155. A report with a command of its own gets it directly after
  // 1, and a file path adds 17 at the very end; 6065 shows both at once. 519 and 6046 are there to
  // prove that they get no extra command.
  void gridMenuItems_data() {
    QTest::addColumn<int>("anlyType");
    QTest::addColumn<bool>("filePath");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("ordinary report") << 902 << false << QList<int>{1, 12, 11, 1155};
    QTest::newRow("open orders") << 202 << false << QList<int>{1, 2, 12, 11, 1155};
    QTest::newRow("login statistics") << 501 << false << QList<int>{1, 19, 12, 11, 1155};
    QTest::newRow("quarter comparison") << 519 << false << QList<int>{1, 12, 11, 1155};
    QTest::newRow("usage bill") << 2417 << false << QList<int>{1, 9, 12, 11, 1155};
    QTest::newRow("repair plans") << 6045 << false << QList<int>{1, 15, 12, 11, 1155};
    QTest::newRow("inspection plans") << 6051 << false << QList<int>{1, 16, 12, 11, 1155};
    QTest::newRow("asset days") << 6065 << true << QList<int>{1, 18, 12, 11, 1155, 17};
    QTest::newRow("6046 is no plan report") << 6046 << false << QList<int>{1, 12, 11, 1155};
    QTest::newRow("with files") << 902 << true << QList<int>{1, 12, 11, 1155, 17};
  }
  void gridMenuItems() {
    QFETCH(int, anlyType);
    QFETCH(bool, filePath);
    const QList<reports::ReportMenuItem> items = reports::GridMenuItems(anlyType, filePath);
    QTEST(MenuIds(items), "ids");
    // The layout commands start a group of their own.
    for (const reports::ReportMenuItem& i : items) QCOMPARE(i.newGroup, i.id == 1 || i.id == 12);
  }

  // The debug row puts 1035, 1036 and 1037 in front of the ordinary items and leaves the rest in
  // the same order. It also turns showHidden on, which must tick item 8 and no other.
  void treeMenuItems_data() {
    QTest::addColumn<int>("showDebug");
    QTest::addColumn<bool>("showHidden");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("ordinary") << 0 << false << QList<int>{1038, 1041, 1042, 8, 7, 13, 14};
    QTest::newRow("debug") << 1 << true << QList<int>{1035, 1036, 1037, 1038, 1041, 1042, 8, 7, 13, 14};
  }
  void treeMenuItems() {
    QFETCH(int, showDebug);
    QFETCH(bool, showHidden);
    const QList<reports::ReportMenuItem> items = reports::TreeMenuItems(showDebug, showHidden);
    QTEST(MenuIds(items), "ids");
    for (const reports::ReportMenuItem& i : items) QCOMPARE(i.checked, i.id == 8 && showHidden);
  }

  void treeEdits_data() {
    QTest::addColumn<int>("engine");
    testsupport::AddEngineRows();
  }
  // The steps build on each other: each move starts from the order the previous one left, so
  // inserting or swapping steps changes the expected strings below. REPORTS_OPEN brings b into
  // scope and therefore has to come first.
  void treeEdits() {
    REPORTS_OPEN(b);
    QVERIFY(AddMenuReports(b));
    core::DbTool& sys = b.sys();
    QVERIFY(reports::HiddenReports(sys).contains(953));
    // Hiding writes every report given: the checked hidden, the others shown.
    QVERIFY(reports::StoreHiddenReports(sys, {951, 952, 953}, {951}));
    // Read again from the database, since the list must show both directions of the change: 951
    // went from shown to hidden, and 953, given but not checked, from hidden to shown.
    const QList<int> hidden = reports::HiddenReports(sys);
    QVERIFY(hidden.contains(951));
    QVERIFY(!hidden.contains(952));
    QVERIFY(!hidden.contains(953));
    // Moving renumbers the siblings in their new order; equal numbers keep the ID order.
    QVERIFY(reports::MoveReport(sys, QStringLiteral("AnlyList"), 953, 0));
    // Direction 0 moves up. From 951:1 952:1 953:5, report 953 changes places with 952, and the
    // siblings are then numbered 1, 2, 3, which also removes the tie and the gap.
    QCOMPARE(SiblingOrder(sys), QStringLiteral("951:1 953:2 952:3"));
    // Direction 1 moves down: 951 changes places with 953, its next sibling.
    QVERIFY(reports::MoveReport(sys, QStringLiteral("AnlyList"), 951, 1));
    QCOMPARE(SiblingOrder(sys), QStringLiteral("953:1 951:2 952:3"));
    QVERIFY(!reports::MoveReport(sys, QStringLiteral("AnlyList"), 953, 0));  // already first
    QVERIFY(!reports::MoveReport(sys, QStringLiteral("AnlyList"), 952, 1));  // already last
    QVERIFY(!reports::MoveReport(sys, QStringLiteral("AnlyList"), 999, 1));  // no such report
    QVERIFY(!reports::MoveReport(sys, QStringLiteral("Sys_Users"), 951, 1)); // no report table
    // The four refused moves must leave the numbers as they were, not merely return false.
    QCOMPARE(SiblingOrder(sys), QStringLiteral("953:1 951:2 952:3"));
    // Renaming binds the name as typed (quotes included); an empty name is refused.
    QVERIFY(reports::StoreReportName(sys, QStringLiteral("AnlyList"), 951, QStringLiteral(" O'Neil 报表 ")));
    // A name of spaces alone counts as empty, because the surrounding spaces are cut off before
    // the name is stored.
    QVERIFY(!reports::StoreReportName(sys, QStringLiteral("AnlyList"), 952, QStringLiteral("  ")));
    QVERIFY(!reports::StoreReportName(sys, QStringLiteral("Sys_Users"), 952, QStringLiteral("x")));
    // Sorted by ID so that the renamed 951 comes first and 952 second. The latter must still have
    // its old name after the two refused calls.
    const auto rs = sys.OpenRecordset(QStringLiteral("Select ID, Name From AnlyList Where ID In (951, 952) Order By ID"));
    QVERIFY(rs && !rs->Eof());
    QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("O'Neil 报表"));
    rs->MoveNext();
    QCOMPARE(rs->Text(QStringLiteral("Name")), QStringLiteral("乙"));
  }

  // Keys and texts run in parallel, one entry per column. "Code" wins over "BillCode" unless it is
  // the first column, where it is passed over; "BillCode" itself may be first. Column names match
  // in any case, as "ordertype" shows. An empty expected code stands for no bill at all, which is
  // the outcome when the order type or a usable code is absent or the code is blank.
  void billOfAResultRow_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("orderType");
    QTest::newRow("bill code") << QStringList{"BillCode", "OrderType"} << QStringList{"XS001", "21"} << "XS001" << 21;
    QTest::newRow("code after the first column")
        << QStringList{"ID", "Code", "BillCode", "ordertype"} << QStringList{"1", "K01", "B01", "66"} << "K01" << 66;
    QTest::newRow("code in the first column counts not")
        << QStringList{"Code", "BillCode", "OrderType"} << QStringList{"K01", "B01", "66"} << "B01" << 66;
    QTest::newRow("no order type") << QStringList{"BillCode"} << QStringList{"XS001"} << QString() << 0;
    QTest::newRow("no code column") << QStringList{"Customer", "OrderType"} << QStringList{"张三", "21"} << QString() << 0;
    QTest::newRow("empty code") << QStringList{"BillCode", "OrderType"} << QStringList{" ", "21"} << QString() << 0;
    QTest::newRow("code column only first")
        << QStringList{"Code", "OrderType"} << QStringList{"K01", "21"} << QString() << 0;
  }
  void billOfAResultRow() {
    QFETCH(QStringList, keys);
    QFETCH(QStringList, texts);
    QFETCH(QString, code);
    const std::optional<reports::RowBill> bill = reports::RowBillOf(keys, texts);
    QCOMPARE(bill.has_value(), !code.isEmpty());
    // Rows without a bill end here, as reading through an empty optional is undefined.
    if (!bill) return;
    QCOMPARE(bill->code, code);
    QTEST(bill->orderType, "orderType");
  }
};

TV_TEST_GUILESS_MAIN(TestReportMenus)
#include "tst_reportmenus.moc"
