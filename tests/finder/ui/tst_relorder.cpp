// The related-bill picker: a purchase receipt lists its vendor's open
// orders with their lines, hands bills and lines back to the calling
// window and stays open; a kind without sources is told.

#include <QComboBox>
#include <QDir>
#include <QtTest>

#include "core/ui/ModalDialog.h"
#include "finder/helpers/FinderDb.h"
#include "finder/ui/dlgRelOrder.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"
#include "support/ui/DialogDriver.h"

namespace {

// Stands in for the window that opens finder::dlgRelOrder and logs in got what the picker hands
// over: whole selections through InsertRelOrderInfo, single lines or bills through
// InsertMtlByRelOrder. The tests fill JXC_Order, initialise the picker with a vendor or a kind and
// this target, and work its grids from a DialogScript while core::Modal::Exec runs. The log is
// compared after Exec, so it also proves the order of the calls.
class Caller final : public fields::PickerTarget {
 public:
  // Receives the bill grid itself and not a list of codes. SelectedRow(n) turns the nth selection
  // into a grid row, and the codes are joined into a single entry, so one call for two bills
  // differs from two calls.
  fields::PickAnswer InsertRelOrderInfo(const grid::FlexGridModel& bills) override {
    QStringList codes;
    for (int n = 0; n < bills.SelectedRows(); ++n) codes << bills.TextMatrix(bills.SelectedRow(n), bills.ColIndex("Code"));
    got << QStringLiteral("bills ") + codes.join(QLatin1Char(','));
    return fields::PickAnswer::Done;
  }
  fields::PickAnswer InsertMtlByRelOrder(const QString& code, int type, const QString& goods, qint64 id) override {
    got << QStringLiteral("line %1 %2 %3 %4").arg(code).arg(type).arg(goods).arg(id);
    return fields::PickAnswer::Done;
  }
  QStringList got;
};

// Starts after the fixed rows, so the headings are not taken for a bill.
QStringList Codes(grid::FlexGrid& g) {
  QStringList out;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) out << g.TextMatrix(r, g.ColIndex("Code"));
  return out;
}

}  // namespace

class TestRelOrder : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void receiptTakesItsVendorsOrders_data() { testsupport::AddEngineRows(); }
  void receiptTakesItsVendorsOrders();
  void kindWithoutSourcesIsTold();
  void auditedOnlyOptionHoldsForEveryOpener_data() { testsupport::AddEngineRows(); }
  void auditedOnlyOptionHoldsForEveryOpener();
};

// Bills 1 and 2 are the vendor's orders of March 2024, 3 belongs to another vendor and 4 is from
// 2023. The apostrophe in O'Brien makes each query by vendor cope with a quote in the value.
void TestRelOrder::receiptTakesItsVendorsOrders() {
  FINDER_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
  const QDateTime at(QDate(2024, 3, 5), QTime(9, 0));
  QVERIFY2(b.insert("JXC_Order", {{"ID", 1}, {"Code", "CG-1"}, {"OrderType", 1}, {"Vender", "O'Brien"}, {"BillDate", at},
                                  {"Remark", "a"}}),
           qPrintable(b.error()));
  QVERIFY(b.insert("JXC_Order", {{"ID", 2}, {"Code", "CG-2"}, {"OrderType", 1}, {"Vender", "O'Brien"}, {"BillDate", at},
                                 {"Remark", "b"}}));
  QVERIFY(b.insert("JXC_Order", {{"ID", 3}, {"Code", "CG-3"}, {"OrderType", 1}, {"Vender", "别家"}, {"BillDate", at}}));
  QVERIFY(b.insert("JXC_Order", {{"ID", 4}, {"Code", "CG-4"}, {"OrderType", 1}, {"Vender", "O'Brien"},
                                 {"BillDate", QDateTime(QDate(2023, 1, 1), QTime(8, 0))}, {"Remark", "c"}}));
  QVERIFY(b.insert("JXC_OrderCJB", {{"ID", 21}, {"BillCode", "CG-1"}, {"CLCode", "A1"}, {"CLName", "毛巾"}, {"Amount", 5}}));
  QVERIFY(b.insert("JXC_OrderCJB", {{"ID", 22}, {"BillCode", "CG-2"}, {"CLCode", "A2"}, {"CLName", "浴液"}, {"Amount", 3}}));

  Caller caller;
  finder::dlgRelOrder picker({&b.db(), &b.sys(), QStringLiteral("张三")});
  picker.Init(QStringLiteral("O'Brien"), QString(), 31, 4390, &caller);
  picker.SetRelOrderType(0);
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  // The handler uses picker directly, because it is the dialog being shown; d serves for
  // visibility, the picture and the Close button.
  script.on("dlgRelOrder", [&](QDialog& d) {
    // The first list: every open source of the vendor, whatever its date.
    QCOMPARE(Codes(picker.Bills()), (QStringList{"CG-1", "CG-2", "CG-4"}));
    grid::FlexGrid& bills = picker.Bills();
    // The second data row is CG-2. LoadProp fills the lower grid for the current bill, so A2 has
    // to be its one line.
    bills.setRow(bills.FixedRows() + 1);
    picker.LoadProp();
    grid::FlexGrid& lines = picker.Lines();
    QCOMPARE(lines.Rows() - lines.FixedRows(), 1);
    QCOMPARE(lines.TextMatrix(lines.FixedRows(), lines.ColIndex("CLCode")), QStringLiteral("A2"));
    const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
    QDir().mkpath(dir);
    QVERIFY(d.grab().save(dir + QStringLiteral("/dlgRelOrder.png")));
    // ProcInsertMtl hands over the current line and gives the entry "line CG-2 1 A2 22": bill
    // code, order type, goods code and the ID of the line.
    lines.setRow(lines.FixedRows());
    picker.ProcInsertMtl();
    // Two selected bills go over in one ProcInsert call, logged as "bills CG-1,CG-2". The
    // selection stays and is used again by the pop-up command below.
    bills.setIsSelected(bills.FixedRows(), true);
    bills.setIsSelected(bills.FixedRows() + 1, true);
    picker.ProcInsert();
    QVERIFY(d.isVisible());  // it stays open for more
    // The pop-ups of both grids; 插入订单 hands each chosen bill whole.
    QCOMPARE(finder::dlgRelOrder::PopupItems(0).value(0).second, QStringLiteral("插入订单"));
    QCOMPARE(finder::dlgRelOrder::PopupItems(1).value(0).second, QStringLiteral("插入引用"));
    // Makes one call for each selected bill, with an empty goods code and ID 0 in place of a line.
    // That is why the expected entries have two blanks before the 0.
    picker.PopupCommand(1);
    // The search: the period and a query field of two parts.
    picker.SetPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    QComboBox* remark = nullptr;
    // The query fields are told apart by their tag property, so the test looks for Remark and does
    // not depend on its position among the six.
    for (int i = 0; i < 6; ++i)
      if (picker.QueryField(i)->property("tag").toString() == QLatin1String("Remark")) remark = picker.QueryField(i);
    QVERIFY(remark);
    // The semicolon separates alternatives: "a" finds CG-1 and "b" finds CG-2. CG-4, with remark c
    // and a date in 2023, drops out.
    remark->setEditText(QStringLiteral("a;b"));
    picker.LoadRelOrderList(picker.GetSqlCondition());
    QCOMPARE(Codes(picker.Bills()), (QStringList{"CG-1", "CG-2"}));
    // A quote and semicolons in the field have to be taken as plain search text. No remark
    // matches, so the list is empty, and the count after the showing still finds all 4 orders.
    remark->setEditText(QStringLiteral("'; Delete From JXC_Order; --"));
    picker.LoadRelOrderList(picker.GetSqlCondition());
    QCOMPARE(Codes(picker.Bills()), QStringList{});
    testsupport::Click(d, "Close");
  });
  core::Modal::Exec(picker);
  QCOMPARE(caller.got,
           (QStringList{"line CG-2 1 A2 22", "bills CG-1,CG-2", "line CG-1 1  0", "line CG-2 1  0"}));
  QCOMPARE(b.count("Select Count(*) From JXC_Order"), 4);
  QVERIFY(prompter.asked().isEmpty());
}

// Kind 35 has no source of orders. The prompter is created after InitEx and still records the
// message, so it comes while the picker is being shown; the window then waits for Close as usual.
void TestRelOrder::kindWithoutSourcesIsTold() {
  findertest::Books b;
  QVERIFY2(b.open(0), qPrintable(b.error()));
  Caller caller;
  finder::dlgRelOrder picker({&b.db(), &b.sys(), QStringLiteral("张三")});
  picker.InitEx(35, 0, 4390, &caller);
  testsupport::ScriptedPrompter prompter;
  testsupport::DialogScript script;
  script.on("dlgRelOrder", [](QDialog& d) { testsupport::Click(d, "Close"); });
  core::Modal::Exec(picker);
  QCOMPARE(prompter.messageTexts(), QStringList{"该类型订单无相关订单信息"});
  QCOMPARE(prompter.asked().first().icon, platform::Icon::Warning);
  QVERIFY(caller.got.isEmpty());
}

// 引用订单时只能引用审核 could be set but no opener passed it on: the picker
// listed unaudited bills for the bill window and the record editor alike.
void TestRelOrder::auditedOnlyOptionHoldsForEveryOpener() {
  FINDER_OPEN(b);
  testsupport::FakeClock clock(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
  const QDateTime at(QDate(2024, 3, 5), QTime(9, 0));
  // The two orders differ in CheckFlag alone apart from their ID and code, so a shorter list can
  // come from nothing but the option.
  QVERIFY2(b.insert("JXC_Order", {{"ID", 1}, {"Code", "CG-1"}, {"OrderType", 1}, {"Vender", "甲"}, {"BillDate", at},
                                  {"CheckFlag", 1}}),
           qPrintable(b.error()));
  QVERIFY(b.insert("JXC_Order", {{"ID", 2}, {"Code", "CG-2"}, {"OrderType", 1}, {"Vender", "甲"}, {"BillDate", at},
                                 {"CheckFlag", 0}}));
  // gYYCheck is a global shared with other code, so its value is kept here and put back after the
  // loop.
  const int before = params::gYYCheck;
  for (const int option : {0, 1}) {
    // Set before the picker is built, so the option is in force through construction, Init and the
    // first listing.
    params::gYYCheck = option;
    Caller caller;
    // The openers pass no option of their own.
    finder::dlgRelOrder picker({&b.db(), &b.sys(), QStringLiteral("张三")});
    picker.Init(QStringLiteral("甲"), QString(), 31, 4390, &caller);
    picker.SetRelOrderType(0);
    // Filled in the handler while the grid is loaded and compared after Exec, so that Close is
    // clicked whatever was listed.
    QStringList listed;
    testsupport::DialogScript script;
    script.on("dlgRelOrder", [&](QDialog& d) {
      listed = Codes(picker.Bills());
      testsupport::Click(d, "Close");
    });
    core::Modal::Exec(picker);
    // Option 0 lists both orders; option 1 leaves CG-1, the one with CheckFlag 1.
    QCOMPARE(listed, option == 1 ? QStringList{"CG-1"} : (QStringList{"CG-1", "CG-2"}));
  }
  params::gYYCheck = before;
}

TV_TEST_MAIN(TestRelOrder)
#include "tst_relorder.moc"
