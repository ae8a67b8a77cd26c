// Fee lines of receipt and payment bills and voucher lines, on both engines:
// values taken from cells by column, the settled amount of the related bill,
// and all-or-nothing rewriting.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcBillSave.h"
#include "bills/mdlJxcFee.h"
#include "bills/mdlJxcOrder.h"
#include "core/DbGlobals.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "goods/ModelLineGrid.h"
#include "grid/FlexGridModel.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::Header;
using core::Decimal;

namespace {

// Makes a new fee line on each call, so no two rows share one. FeeName is the type with 费 added,
// and stays empty without a type; 运费 therefore becomes 运费费, which looks odd in the checks but is
// right.
FeePtr fee(const QString& rel, int relType, const QString& type = {}) {
  auto f = std::make_shared<clsFee>();
  f->RelBillCode = rel;
  f->RelOrderType = relType;
  f->FeeType = type;
  f->FeeName = type.isEmpty() ? QString() : type + QStringLiteral("费");
  return f;
}

}  // namespace

class TestFee : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void feeLinesFromCells_data() { testsupport::AddEngineRows(); }
  void feeLinesFromCells();
  void rowWithoutFeeLineChangesNothing_data() { testsupport::AddEngineRows(); }
  void rowWithoutFeeLineChangesNothing();
  void voucherLines_data() { testsupport::AddEngineRows(); }
  void voucherLines();
  void feeRecordFromRow_data() { testsupport::AddEngineRows(); }
  void feeRecordFromRow();
  void feeLinesFromTheGridModel_data() { testsupport::AddEngineRows(); }
  void feeLinesFromTheGridModel();
  void oldAccountSetIsToldNotShown_data() { testsupport::AddEngineRows(); }
  void oldAccountSetIsToldNotShown();
};

void TestFee::feeLinesFromCells() {
  BILLS_OPEN(b);
  clsOrder rk = Header(31, "RK1", "3000");
  // The receipt must exist before the fee lines are saved, since the save writes the settled
  // amount into its YSFMoney.
  QVERIFY(mdlJxc::AddOrder(rk));
  goods::LineTable grid({"RelBillCode", "RelBillDate", "BCSFMoney", "Remark", "NoSuchColumn", "BillCode", "ID"});
  int r = grid.AddRow();
  // The amount shown with grouping: its value is taken, never the text.
  grid.setValueMatrix(r, grid.ColIndex("BCSFMoney"), QVariant::fromValue(D("1200")), "1,200.00");
  // Three of these cells must have no effect. NoSuchColumn matches no field, and BillCode and ID
  // belong to the save itself: the line has to be found under FK1 and with an ID other than 999.
  grid.setRowValues(r, {{"RelBillCode", "RK1"}, {"RelBillDate", "2026-01-05"}, {"Remark", "首付"}, {"NoSuchColumn", "x"},
                        {"BillCode", "XXX"}, {"ID", 999}});
  // The attached fee line brings what the grid has no column for, such as the related order type
  // and the fee type.
  SetRowFee(grid, r, fee("RK1", 31, "运费"));
  r = grid.AddRow();
  // Input as a user may leave it: the number is taken from the start of 12.5元, and the empty date
  // becomes 2026-01-15 at midnight.
  grid.setRowValues(r, {{"RelBillCode", "RK1"}, {"BCSFMoney", "12.5元"}, {"RelBillDate", ""}});
  SetRowFee(grid, r, fee("RK1", 31));

  QVERIFY(mdlJxc::SaveFee("FK1", grid, 71, "JXC_SFDetail"));
  auto rs = b.db().OpenRecordset("Select * From JXC_SFDetail Where BillCode='FK1' Order By ID");
  QCOMPARE(rs->RecordCount(), 2);
  QCOMPARE(rs->Dec("BCSFMoney"), D("1200"));
  QCOMPARE(rs->Date("RelBillDate"), QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
  QCOMPARE(rs->Text("Remark"), QStringLiteral("首付"));
  QCOMPARE(rs->Text("FeeType"), QStringLiteral("运费"));
  QCOMPARE(rs->Text("FeeName"), QStringLiteral("运费费"));
  QCOMPARE(rs->Int("RelOrderType"), 31);
  QVERIFY(rs->Int("ID") != 999);
  rs->MoveNext();
  QCOMPARE(rs->Dec("BCSFMoney"), D("12.5"));
  QCOMPARE(rs->Date("RelBillDate"), QDateTime(QDate(2026, 1, 15), QTime(0, 0)));
  // The receipt shows what the fee lines settle.
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='RK1'"), D("1212.5"));

  // A single line replaces them all; the settled amount is not touched by it.
  clsFee one;
  one.BCSFMoney = D("5");
  one.RelBillCode = "RK1";
  // Both earlier lines go and this one takes their place. AddFee also writes the bill code and the
  // new ID back into the caller's object.
  QVERIFY(mdlJxc::AddFee("FK1", one, 71, "JXC_SFDetail"));
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where BillCode='FK1'"), 1);
  QCOMPARE(one.BillCode, QStringLiteral("FK1"));
  QVERIFY(one.ID > 0);
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='RK1'"), D("1212.5"));
  // The settled amount is summed afresh from the stored lines, not adjusted by a difference. The
  // 1212.5 left over from the replaced lines becomes 5.
  QVERIFY(mdlJxc::UpdateRelOrderByFee("RK1", 71, 31, QString()));
  QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='RK1'"), D("5"));
  // A void line settles nothing once the account set keeps void lines apart
  // (version 11 on); before, every line counts.
  QVERIFY(b.exec("Update JXC_SFDetail Set EditFlag=-1 Where BillCode='FK1'"));
  // The version is a global that other tests read too, so the old value is kept for putting back.
  const int dbVer = core::gDBVer;
  for (const int ver : {10, 11}) {
    core::gDBVer = ver;
    const bool updated = mdlJxc::UpdateRelOrderByFee("RK1", 71, 31, QString());
    // Restored before the QVERIFY. A failing QVERIFY returns from the function, and later tests
    // would then run with the wrong version.
    core::gDBVer = dbVer;
    QVERIFY(updated);
    // The only line is void: version 10 still counts its 5, version 11 leaves 0.
    QCOMPARE(b.dec("Select YSFMoney From JXC_IOCK Where Code='RK1'"), ver > 10 ? D("0") : D("5"));
  }
  QVERIFY(b.exec("Update JXC_SFDetail Set EditFlag=0 Where BillCode='FK1'"));
  // Brings the amount back to 5 after the loop ended on version 11 with 0.
  QVERIFY(mdlJxc::UpdateRelOrderByFee("RK1", 71, 31, QString()));

  // A grid without rows leaves the bill without lines.
  goods::LineTable empty({"BCSFMoney"});
  // No rows is a valid state and not a failure: the save succeeds and deletes what was there.
  QVERIFY(mdlJxc::SaveFee("FK1", empty, 71, "JXC_SFDetail"));
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where BillCode='FK1'"), 0);
}

void TestFee::rowWithoutFeeLineChangesNothing() {
  // The save stopped at such a row after deleting and partly rewriting the lines.
  BILLS_OPEN(b);
  goods::LineTable grid({"BCSFMoney", "Remark"});
  for (const char* amount : {"10", "20"}) {
    const int r = grid.AddRow();
    grid.setRowValues(r, {{"BCSFMoney", QVariant::fromValue(D(amount))}});
    // These lines settle no other bill, so the related code is empty and the type 0.
    SetRowFee(grid, r, fee(QString(), 0));
  }
  QVERIFY(mdlJxc::SaveFee("SK1", grid, 81, "JXC_SFDetail"));
  const int r = grid.AddRow();
  grid.setRowValues(r, {{"BCSFMoney", QVariant::fromValue(D("30"))}});
  // Row 1 stays good and row 2 loses its fee line. The save meets the gap behind a row it could
  // already have written, which is where a half-done rewrite would show.
  SetRowFee(grid, 1, fee(QString(), 0));
  SetRowFee(grid, 2, nullptr);
  QVERIFY(!mdlJxc::SaveFee("SK1", grid, 81, "JXC_SFDetail"));
  // Both checks are needed. The sum of 30 is 10 + 20 from the first save, but the new third row
  // alone would give 30 as well; the count of 2 tells them apart.
  QCOMPARE(b.count("Select Count(*) From JXC_SFDetail Where BillCode='SK1'"), 2);
  QCOMPARE(b.dec("Select Sum(BCSFMoney) From JXC_SFDetail Where BillCode='SK1'"), D("30"));
}

void TestFee::voucherLines() {
  BILLS_OPEN(b);
  goods::LineTable grid({"SubCode", "SubName", "DebitMoney", "CreditMoney", "CertMemo", "Unknown"});
  int r = grid.AddRow();
  grid.setRowValues(r, {{"SubCode", "1001"}, {"SubName", "库存现金"}, {"DebitMoney", QVariant::fromValue(D("500"))},
                        {"CertMemo", "收款"}, {"Unknown", "x"}});
  r = grid.AddRow();
  grid.setRowValues(r, {{"SubCode", "6001"}, {"SubName", "主营业务收入"}, {"CreditMoney", QVariant::fromValue(D("500"))}});
  QVERIFY(mdlJxc::SaveCWDetail("PZ1", grid, 5101, "CW_CertDetail"));
  // Saving the same grid again replaces the lines, so there are two afterwards and not four.
  QVERIFY(mdlJxc::SaveCWDetail("PZ1", grid, 0, "CW_CertDetail"));  // the order type changes nothing
  auto rs = b.db().OpenRecordset("Select * From CW_CertDetail Where BillCode='PZ1' Order By ID");
  QCOMPARE(rs->RecordCount(), 2);
  QCOMPARE(rs->Dec("DebitMoney"), D("500"));
  // The cell was never filled, and an empty amount is stored as zero.
  QCOMPARE(rs->Dec("CreditMoney"), Decimal());
  QCOMPARE(rs->Text("SubName"), QStringLiteral("库存现金"));
  rs->MoveNext();
  QCOMPARE(rs->Dec("DebitMoney"), Decimal());
  QCOMPARE(rs->Text("SubCode"), QStringLiteral("6001"));
}

void TestFee::feeRecordFromRow() {
  BILLS_OPEN(b);
  // A row whose types don't fit the fields: a fraction for the ID, text for the order type and for
  // the date, and a column Other that matches no field. Sys_DBInfo only serves to supply a row.
  auto rs = b.db().OpenRecordset(
      "Select 7.5 As ID, 'FK1' As BillCode, 'x' As RelBillDate, 12 As BCSFMoney, '3' As RelOrderType, 'k' As Other "
      "From Sys_DBInfo");
  QVERIFY(rs && !rs->Eof());
  clsFee f;
  // Remark is not among the selected columns, so loading must leave it as it is.
  f.Remark = "留着";
  f.Serial(true, *rs);
  // 7.5 ends as 8, not cut to 7.
  QCOMPARE(f.ID, 8);
  QCOMPARE(f.BillCode, QStringLiteral("FK1"));
  QCOMPARE(f.BCSFMoney, D("12"));
  QCOMPARE(f.RelOrderType, 3);
  QCOMPARE(f.RelBillDate, QDateTime(QDate(2026, 1, 15), QTime(9, 0)));  // not a date: the moment of loading
  QCOMPARE(f.Remark, QStringLiteral("留着"));
}

void TestFee::feeLinesFromTheGridModel() {
  BILLS_OPEN(b);
  // One fixed row and one data row. Column 0 gets no key; the fields sit in columns 1 and 2.
  grid::FlexGridModel control;
  control.setCols(3);
  control.setFixedRows(1);
  control.setRows(2);
  control.setColKey(1, "BCSFMoney");
  control.setColKey(2, "Remark");
  control.setValueMatrix(1, 1, 1200);
  control.setTextMatrix(1, 2, "定金");
  // The adapter lets SaveFee and SetRowFee work on the model of a real grid just as on a
  // LineTable.
  goods::ModelLineGrid grid(control);
  SetRowFee(grid, 1, fee(QString(), 0, "押金"));
  QCOMPARE(RowFee(grid, 1)->FeeType, QStringLiteral("押金"));
  // The heading row has no fee line, and asking for it gives null.
  QVERIFY(!RowFee(grid, 0));
  // Column keys are found regardless of case; the key was set as Remark.
  QCOMPARE(grid.ColIndex("remark"), 2);
  QVERIFY(mdlJxc::SaveFee("SK1", grid, 81, "JXC_SFDetail"));
  auto rs = b.db().OpenRecordset("Select * From JXC_SFDetail Where BillCode='SK1'");
  QCOMPARE(rs->Dec("BCSFMoney"), D("1200"));
  QCOMPARE(rs->Text("Remark"), QStringLiteral("定金"));
  QCOMPARE(rs->Text("FeeType"), QStringLiteral("押金"));
}

// An account set too old to keep the settled amount showed its warning in
// the middle of the bill's save; the save now fails with it as its reason.
void TestFee::oldAccountSetIsToldNotShown() {
  BILLS_OPEN(b);
  testsupport::ScriptedPrompter prompter;
  clsOrder rk = Header(31, "RK1", "3000");
  QVERIFY(mdlJxc::AddOrder(rk));
  // Dropped only after the receipt is stored. What fails later is then the update of the settled
  // amount, when the payment is saved.
  QVERIFY(b.exec("Alter Table JXC_IOCK Drop Column YSFMoney"));
  goods::LineTable grid({"RelBillCode", "BCSFMoney"});
  const int r = grid.AddRow();
  grid.setRowValues(r, {{"RelBillCode", "RK1"}, {"BCSFMoney", QVariant::fromValue(D("100"))}});
  SetRowFee(grid, r, fee("RK1", 31));
  clsOrder pay = Header(71, "FK1", "100");
  BillSave s;
  s.order = &pay;
  s.isNew = true;
  // Fee lines are handed over as lineGrid, while goods bills use goodsGrid.
  s.lineGrid = &grid;
  QVERIFY(!mdlJxc::SaveOrderPosted(b.session(), s));
  QCOMPARE(s.reason, mdlJxc::kOldDatabase);
  QVERIFY(prompter.asked().isEmpty());
  // The payment's header must be gone as well, so the late failure has undone the whole save.
  QCOMPARE(b.count("Select Count(*) From JXC_SFB"), 0);
}

TV_TEST_GUILESS_MAIN(TestFee)
#include "tst_fee.moc"
