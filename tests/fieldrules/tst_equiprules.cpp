// The after-save rules of the asset module and of the staff, customer-care
// and vendor tables on both engines (clock 2026-03-15 10:00): cost sheets
// shared among their rows, repair and maintenance dates, running-day
// ratios, the newest in / out and transfer, asset bill approvals, vouchers,
// hand-overs; staff transfers, the month's attendance, archive lending,
// contact notes, service dates and vendor grades. With the faults they had:
// a ratio over no days divided by zero, a voucher put its stored table name
// and id list into SQL, an empty old name renamed every nameless row.

#include <QtTest>

#include "core/db/Recordset.h"
#include "fieldrules/AfterSave.h"
#include "fieldrules/EquipRules.h"
#include "fieldrules/helpers/SharedRuleDb.h"
#include "recordeditor/helpers/EditorDb.h"
#include "support/FakeClock.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using testsupport::D;
using testsupport::V;

namespace {

// Midnight of the day. The date checks compare whole QDateTime values, so a stored time other than
// 00:00 would fail them.
QDateTime Day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

// The master defaults to EquipMent. Tests pass an empty one for vouchers and hand-overs, which are
// saved without a master record.
bool AssetRule(editortest::EditorDb& b, const QString& table, qint64 parent, qint64 record,
               const QString& master = "EquipMent") {
  return fieldrules::UpdateTableAfterSave(b.session(), {table, master, parent, record});
}

}  // namespace

// Each test sets up rows, runs the after-save rule as a save would, and reads back what it wrote.
// Assets go through AssetRule, while the staff, customer and vendor tables call the same entry
// point with their own master.
class TestEquipRules : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Set again before each data row. The attendance month and the approval time checked below both
  // come from this moment.
  void init() { clock_.set(QDateTime(QDate(2026, 3, 15), QTime(10, 0))); }
  void cleanupTestCase() { shared_.reset(); }
  void costSheetSharesItsAmountsInMoneyDecimals_data() { testsupport::AddEngineRows(); }
  void costSheetSharesItsAmountsInMoneyDecimals();
  void repairAndMaintenanceDates_data() { testsupport::AddEngineRows(); }
  void repairAndMaintenanceDates();
  void runningDaysOverNoDaysGiveZero_data() { testsupport::AddEngineRows(); }
  void runningDaysOverNoDaysGiveZero();
  void newestInOutTransferAndApproval_data() { testsupport::AddEngineRows(); }
  void newestInOutTransferAndApproval();
  void voucherMarksOnlyAssetRecordsByBoundIds_data() { testsupport::AddEngineRows(); }
  void voucherMarksOnlyAssetRecordsByBoundIds();
  void handOverWithAnEmptyOldNameChangesNothing_data() { testsupport::AddEngineRows(); }
  void handOverWithAnEmptyOldNameChangesNothing();
  void staffCustomerAndVendorMasters_data() { testsupport::AddEngineRows(); }
  void staffCustomerAndVendorMasters();

 private:
  testsupport::FakeClock clock_;
  // These are the tables the tests insert into. EQUIP_RY is run as a rule too, but it gets no rows
  // and is not listed.
  fieldrulestest::SharedRuleDb shared_{{"Equip_FYM", "Equip_FY", "EquipMent", "Equip_WX", "Equip_BY", "EQUIP_SG", "Equip_Days", "Equip_IO", "EQUIP_DBGL", "Equip_DBM", "EQUIP_DBAUTH", "Equip_ZCIO", "Equip_LSM", "Equip_ZCJJ", "RS_Employee", "RS_DDGL", "RS_KQB", "RS_DAB", "RS_DAIO", "Pub_Customer", "CRM_NOTE", "Crm_SaleSvc", "CRM_SALEBY2", "Pub_Vender", "VEN_GRADE"}};
};

void TestEquipRules::costSheetSharesItsAmountsInMoneyDecimals() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("Equip_FYM", {{"ID", 1}, {"RYFY", V("100")}, {"QGF", V("9")}, {"TJDate", Day(2026, 3, 1)}}));
  // The rows start with a GPSF of 5 that the sheet does not have, so the check for 0 proves that
  // the old amount was overwritten.
  for (int i = 1; i <= 3; ++i) QVERIFY(b.insert("Equip_FY", {{"ID", i}, {"PID", 1}, {"GPSF", V("5")}}));
  // A cost row of another sheet, which has to keep its 1.
  QVERIFY(b.insert("Equip_FY", {{"ID", 9}, {"PID", 2}, {"RYFY", V("1")}}));
  // Other asset tables run the same step and change no cost row.
  QVERIFY(AssetRule(b, "EQUIP_RY", 0, 1));
  // Record 1 is also the ID of the cost sheet, yet the save was of another table, so the sheet's
  // 100 has not been shared out.
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_FY", 1, "RYFY"), D("0"));
  QVERIFY(AssetRule(b, "Equip_FYM", 0, 1));
  for (int i = 1; i <= 3; ++i) {
    // 100 / 3 is rounded to six decimals. The three rows add up to 99.999999, and the last
    // 0.000001 is not put on any row.
    QCOMPARE(fieldrulestest::RowDec(b, "Equip_FY", i, "RYFY"), D("33.333333"));
    QCOMPARE(fieldrulestest::RowDec(b, "Equip_FY", i, "QGF"), D("3"));
    // An empty amount of the sheet is 0 in every row.
    QCOMPARE(fieldrulestest::RowDec(b, "Equip_FY", i, "GPSF"), D("0"));
    QCOMPARE(fieldrulestest::RowText(b, "Equip_FY", i, "FYLY"), QStringLiteral("费用分摊"));
    QCOMPARE(fieldrulestest::RowDec(b, "Equip_FY", i, "IOType"), D("-1"));
    QCOMPARE(fieldrulestest::RowDate(b, "Equip_FY", i, "TJDate"), Day(2026, 3, 1));
  }
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_FY", 9, "RYFY"), D("1"));
  // A sheet without rows writes nothing.
  QVERIFY(b.insert("Equip_FYM", {{"ID", 3}, {"RYFY", V("50")}}));
  // There are no rows to divide the 50 among. The rule has to succeed without dividing by that
  // count.
  QVERIFY(AssetRule(b, "EQUIP_FYM", 0, 3));
}

void TestEquipRules::repairAndMaintenanceDates() {
  RULES_OPEN(shared_, b);
  // The periods count in months. Starting on the 31st makes the next date fall on a day that the
  // following month does not have.
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "SB1"}, {"BeginDate", Day(2024, 1, 31)}, {"WXPeriod", 1}, {"BYPeriod", 3}}));
  // No repair: the next is a period after the start of use.
  QVERIFY(AssetRule(b, "EQUIP_WX", 1, 0));
  // One month after 31 January is cut to the last day of February, the 29th in the leap year 2024.
  QCOMPARE(fieldrulestest::RowDate(b, "EquipMent", 1, "WXDateN"), Day(2024, 2, 29));
  // EditDate holds the newest repair, so it stays null while there is none.
  QVERIFY(fieldrulestest::RowDate(b, "EquipMent", 1, "EditDate").isNull());
  QVERIFY(b.insert("Equip_WX", {{"ID", 1}, {"ObjID", 1}, {"WXDate", Day(2026, 1, 10)}}));
  QVERIFY(b.insert("Equip_WX", {{"ID", 2}, {"ObjID", 1}, {"WXDate", Day(2025, 5, 1)}}));
  // The record saved is the older repair of 2025. The asset still takes the newest by date, 10
  // January 2026, and one month later as the next.
  QVERIFY(AssetRule(b, "Equip_WX", 1, 2));
  QCOMPARE(fieldrulestest::RowDate(b, "EquipMent", 1, "EditDate"), Day(2026, 1, 10));
  QCOMPARE(fieldrulestest::RowDate(b, "EquipMent", 1, "WXDateN"), Day(2026, 2, 10));
  // Maintenance: its next date by the asset's period, the asset the newest.
  QVERIFY(b.insert("Equip_BY", {{"ID", 1}, {"ObjID", 1}, {"BYDate", Day(2025, 11, 30)}}));
  QVERIFY(AssetRule(b, "EQUIP_BY", 1, 1));
  // 30 November plus three months ends on 28 February, as 2026 is no leap year. The date is
  // written on the maintenance row first and shows on the asset as well.
  QCOMPARE(fieldrulestest::RowDate(b, "Equip_BY", 1, "BYDateN"), Day(2026, 2, 28));
  QCOMPARE(fieldrulestest::RowDate(b, "EquipMent", 1, "BYDateN"), Day(2026, 2, 28));
  // An accident's cost total.
  QVERIFY(b.insert("EQUIP_SG", {{"ID", 1}, {"TJFY", V("12.5")}, {"SGSHMoney", V("7.5")}}));
  QVERIFY(AssetRule(b, "EQUIP_SG", 1, 1));
  // The total is written on the accident row itself: 12.5 + 7.5 = 20.
  QCOMPARE(fieldrulestest::RowDec(b, "EQUIP_SG", 1, "SGSumFY"), D("20"));
}

void TestEquipRules::runningDaysOverNoDaysGiveZero() {
  RULES_OPEN(shared_, b);
  // ZDDays and LJYZHours are both 0 here. They are the divisors of the ratios checked first, while
  // the amounts above them are not 0.
  QVERIFY(b.insert("Equip_Days", {{"ID", 1}, {"CQDays", V("20")}, {"ZDDays", V("0")}, {"WXDays", V("1")}, {"Amount", V("30")},
                                  {"LJYZHours", V("0")}, {"YHED", V("2")}, {"Price", V("3")}, {"PriceED", V("4")}}));
  QVERIFY(b.insert("Equip_Days", {{"ID", 2}, {"CQDays", V("20")}, {"ZDDays", V("25")}, {"WXDays", V("5")}, {"Amount", V("30")},
                                  {"LJYZHours", V("10")}, {"YHED", V("2")}, {"Price", V("3")}, {"PriceED", V("4")}}));
  QVERIFY(AssetRule(b, "EQUIP_DAYS", 0, 1));
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 1, "PerCQ"), D("0"));
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 1, "PerWH"), D("0"));
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 1, "YHYX"), D("0"));
  // Only the saved row is computed, so each of the two rows needs its own call.
  QVERIFY(AssetRule(b, "Equip_Days", 0, 2));
  // 20 of 25 days give 0.8. The ratio is stored as a fraction, not as a percentage.
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 2, "PerCQ"), D("0.8"));
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 2, "PerWH"), D("0.8"));
  // Amount over LJYZHours: 30 / 10 = 3. The limit in YHED is 2, so the difference in YHJC is 1.
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 2, "YHYX"), D("3"));
  // Each step reads the ones before: YHJC the new YHYX, JCJE the new JCRY.
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 2, "YHJC"), D("1"));
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 2, "JCRY"), D("-29.8"));
  // -29.8 times the Price of 3. With the JCRY from before the save, which the row did not have,
  // the product could not come out like this.
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 2, "JCJE"), D("-89.4"));
  // LJYZHours times PriceED: 10 * 4 = 40.
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_Days", 2, "YZMoney"), D("40"));
}

void TestEquipRules::newestInOutTransferAndApproval() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "SB1"}, {"UseState", "完好"}}));
  QVERIFY(b.insert("Equip_IO", {{"ID", 1}, {"ObjID", 1}, {"JCDate", Day(2026, 3, 1)}, {"ZCIOType", "出库"}}));
  QVERIFY(AssetRule(b, "EQUIP_IO", 1, 1));
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "UseState"), QStringLiteral("出库"));
  QVERIFY(b.insert("Equip_IO", {{"ID", 2}, {"ObjID", 1}, {"JCDate", Day(2026, 3, 2)}, {"ZCIOType", "借出"}}));
  QVERIFY(AssetRule(b, "EQUIP_IO", 1, 2));
  // The state is not always a copy of the type: 出库 is taken over as it stands, but 借出 turns into
  // 库存.
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "UseState"), QStringLiteral("库存"));
  QVERIFY(b.insert("EQUIP_DBGL", {{"ID", 1}, {"ObjID", 1}, {"DBDate", Day(2026, 3, 3)}, {"NewDepartment", "工程部"},
                                  {"NewBGMan", "O'Brien"}, {"NewAddress", "二号库"}, {"NewTeam", "一队"}, {"NewProjName", "一期"}}));
  QVERIFY(AssetRule(b, "EQUIP_DBGL", 1, 1));
  // The New fields of the transfer go to fields with other names on the asset: NewDepartment to
  // UseDepartment, NewTeam to UseTeam, NewBGMan to BGMan.
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "UseDepartment"), QStringLiteral("工程部"));
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "BGMan"), QStringLiteral("O'Brien"));
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "ProjName"), QStringLiteral("一期"));
  // The newest deleted from the list: the asset keeps what it was given.
  QVERIFY(b.exec("Delete From EQUIP_DBGL"));
  QVERIFY(AssetRule(b, "EQUIP_DBGL", 1, 0));
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "UseTeam"), QStringLiteral("一队"));

  QVERIFY(b.insert("Equip_DBM", {{"ID", 4}}));
  // The higher FlowCurNo sits on the lower ID, and the row with the higher ID is the one saved
  // below. The result therefore shows that the step number decides.
  QVERIFY(b.insert("EQUIP_DBAUTH", {{"ID", 1}, {"ObjID", 4}, {"FlowCurNo", 2}, {"AuthResult", "通过"}, {"FlowCurStep", "终审"},
                                    {"AuthManList", "甲|乙"}}));
  QVERIFY(b.insert("EQUIP_DBAUTH", {{"ID", 2}, {"ObjID", 4}, {"FlowCurNo", 1}, {"AuthResult", "初审"}}));
  QVERIFY(AssetRule(b, "EQUIP_DBAUTH", 4, 2, "Equip_DBM"));
  QCOMPARE(fieldrulestest::RowText(b, "Equip_DBM", 4, "AuthResult"), QStringLiteral("通过"));
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_DBM", 4, "FlowCurNo"), D("2"));
  // The approver is the user of the session and the time is the clock's. Neither is in the
  // approval rows inserted above.
  QCOMPARE(fieldrulestest::RowText(b, "Equip_DBM", 4, "AuthMan"), b.session().user().name);
  QCOMPARE(fieldrulestest::RowDate(b, "Equip_DBM", 4, "AuthDate"), QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
}

void TestEquipRules::voucherMarksOnlyAssetRecordsByBoundIds() {
  RULES_OPEN(shared_, b);
  for (int i = 1; i <= 3; ++i) QVERIFY(b.insert("Equip_ZCIO", {{"ID", i}, {"CWFlag", 0}}));
  // The table name is in lower case and the list has a space after the comma. Both must be
  // accepted.
  QVERIFY(b.insert("Equip_LSM", {{"ID", 1}, {"tblName", "equip_zcio"}, {"ObjIDList", "1, 3"}}));
  QVERIFY(AssetRule(b, "EQUIP_LSM", 0, 1, QString()));
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWFlag=1"), 2);
  // ID 2 lies between the two listed IDs, so a list read as a range would have marked it.
  QCOMPARE(fieldrulestest::RowDec(b, "Equip_ZCIO", 2, "CWFlag"), D("0"));
  // A stored list or table that is not what a voucher holds fails the save
  // and changes nothing.
  QVERIFY(b.exec("Update Equip_ZCIO Set CWFlag=0"));
  // Put into an In list as text, this would close the list and match every row. As a list of IDs
  // it cannot be read, so the save fails before a row is marked.
  QVERIFY(b.insert("Equip_LSM", {{"ID", 2}, {"tblName", "Equip_ZCIO"}, {"ObjIDList", "2) Or (1=1"}}));
  QVERIFY(!AssetRule(b, "EQUIP_LSM", 0, 2, QString()));
  // The ID list is in order this time. The table alone, which is none of the asset tables, makes
  // the save fail.
  QVERIFY(b.insert("Equip_LSM", {{"ID", 3}, {"tblName", "Sys_Users"}, {"ObjIDList", "1"}}));
  QVERIFY(!AssetRule(b, "EQUIP_LSM", 0, 3, QString()));
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWFlag=1"), 0);
  // A voucher entered by hand has no source table: nothing to mark.
  QVERIFY(b.insert("Equip_LSM", {{"ID", 4}, {"tblName", ""}, {"ObjIDList", ""}}));
  QVERIFY(AssetRule(b, "EQUIP_LSM", 0, 4, QString()));
  QCOMPARE(b.count("Select Count(*) From Equip_ZCIO Where CWFlag=1"), 0);
}

void TestEquipRules::handOverWithAnEmptyOldNameChangesNothing() {
  RULES_OPEN(shared_, b);
  // Each asset has one of the two names empty, the other way round from its neighbour. A rename
  // that matched empty names would show on one of them.
  QVERIFY(b.insert("EquipMent", {{"ID", 1}, {"Code", "A"}, {"BillMan", "张三"}, {"BGMan", ""}}));
  QVERIFY(b.insert("EquipMent", {{"ID", 2}, {"Code", "B"}, {"BillMan", ""}, {"BGMan", "李四"}}));
  QVERIFY(b.insert("Equip_ZCIO", {{"ID", 1}, {"BillMan", "张三"}}));
  // The two name pairs of a hand-over are handled apart from each other. Here the BillMan pair
  // applies and the BGMan pair is passed over.
  QVERIFY(b.insert("Equip_ZCJJ", {{"ID", 1}, {"OldBillMan", "张三"}, {"NewBillMan", "王五"}, {"OldBGMan", ""}, {"NewBGMan", "赵六"}}));
  QVERIFY(AssetRule(b, "EQUIP_ZCJJ", 0, 1, QString()));
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "BillMan"), QStringLiteral("王五"));
  // The new name goes to the other asset tables too, not just to EquipMent.
  QCOMPARE(fieldrulestest::RowText(b, "Equip_ZCIO", 1, "BillMan"), QStringLiteral("王五"));
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 1, "BGMan"), QString());
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 2, "BillMan"), QString());
  QVERIFY(b.insert("Equip_ZCJJ", {{"ID", 2}, {"OldBillMan", ""}, {"NewBillMan", "钱七"}, {"OldBGMan", "李四"}, {"NewBGMan", "孙八"}}));
  QVERIFY(AssetRule(b, "EQUIP_ZCJJ", 0, 2, QString()));
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 2, "BillMan"), QString());
  // The second hand-over is the reverse case: its BGMan pair still applies although the BillMan
  // pair is passed over.
  QCOMPARE(fieldrulestest::RowText(b, "EquipMent", 2, "BGMan"), QStringLiteral("孙八"));
}

void TestEquipRules::staffCustomerAndVendorMasters() {
  RULES_OPEN(shared_, b);
  QVERIFY(b.insert("RS_Employee", {{"ID", 1}, {"Code", "E1"}, {"Name", "O'Brien"}}));
  QVERIFY(b.insert("RS_DDGL", {{"ID", 1}, {"ObjID", 1}, {"ddDate", Day(2026, 1, 1)}, {"NewDepartment", "财务部"}, {"NewHeadShip", "会计"}}));
  QVERIFY(b.insert("RS_DDGL", {{"ID", 2}, {"ObjID", 1}, {"ddDate", Day(2026, 2, 1)}, {"NewDepartment", "工程部"}, {"NewHeadShip", "经理"}}));
  // The record saved is the older transfer. The employee still gets the department and post of the
  // newest by ddDate.
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"RS_DDGL", "RS_Employee", 1, 1}));
  QCOMPARE(fieldrulestest::RowText(b, "RS_Employee", 1, "NewDepartMent"), QStringLiteral("工程部"));
  QCOMPARE(fieldrulestest::RowText(b, "RS_Employee", 1, "HeadShip"), QStringLiteral("经理"));
  // Only the clock's month counts.
  QVERIFY(b.insert("RS_KQB", {{"ID", 1}, {"ObjID", 1}, {"TXDate", Day(2026, 3, 1)}, {"JBDays", V("3")}, {"TXDays", V("1")}}));
  QVERIFY(b.insert("RS_KQB", {{"ID", 2}, {"ObjID", 1}, {"TXDate", Day(2026, 2, 28)}, {"JBDays", V("9")}}));
  // The saved record is the one from February, so the month comes from the clock and not from the
  // record.
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"rs_kqb", "RS_Employee", 1, 2}));
  // Days worked extra less days taken off, 3 - 1 = 2. With February's 9 it would be 11.
  QCOMPARE(fieldrulestest::RowDec(b, "RS_Employee", 1, "HSTxDays"), D("2"));
  QVERIFY(b.insert("RS_DAB", {{"ID", 1}}));
  QVERIFY(b.insert("RS_DAIO", {{"ID", 1}, {"ObjID", 1}, {"JCDate", Day(2026, 3, 2)}, {"ZCIOType", "借出"}, {"EmpMan", "王五"}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"RS_DAIO", "RS_DAB", 1, 1}));
  // The borrower's name comes from EmpMan and the lending date from JCDate of the newest 借出 row.
  QCOMPARE(fieldrulestest::RowText(b, "RS_DAB", 1, "JYManL"), QStringLiteral("王五"));
  QCOMPARE(fieldrulestest::RowDate(b, "RS_DAB", 1, "JYDate"), Day(2026, 3, 2));

  QVERIFY(b.insert("Pub_Customer", {{"ID", 1}, {"Code", "C1"}, {"Name", "客户"}}));
  QVERIFY(b.insert("CRM_NOTE", {{"ID", 1}, {"ObjID", 1}, {"RelDate", Day(2026, 3, 5)}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"CRM_NOTE", "Pub_Customer", 1, 1}));
  QCOMPARE(fieldrulestest::RowDate(b, "Pub_Customer", 1, "LastRelDate"), Day(2026, 3, 5));
  QVERIFY(b.insert("Crm_SaleSvc", {{"ID", 1}}));
  QVERIFY(b.insert("CRM_SALEBY2", {{"ID", 1}, {"ObjID", 1}, {"BYDate2", Day(2026, 4, 1)}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"CRM_SALEBY2", "Crm_SaleSvc", 1, 1}));
  QCOMPARE(fieldrulestest::RowDate(b, "Crm_SaleSvc", 1, "BYDate2"), Day(2026, 4, 1));
  // The save of CRM_SALEBY2 fills the second date and leaves the first one null.
  QVERIFY(fieldrulestest::RowDate(b, "Crm_SaleSvc", 1, "BYDate1").isNull());

  QVERIFY(b.insert("Pub_Vender", {{"ID", 1}, {"Code", "V1"}, {"Name", "供应商"}}));
  QVERIFY(b.insert("VEN_GRADE", {{"ID", 1}, {"ObjID", 1}, {"GradeDate", Day(2026, 3, 1)}, {"Grade0", V("5")}, {"Grade1", V("7")}}));
  QVERIFY(fieldrules::UpdateTableAfterSave(b.session(), {"VEN_GRADE", "Pub_Vender", 1, 1}));
  // The vendor's total adds the grades of the row, 5 + 7 = 12. The grades not given count as
  // nothing instead of making the sum null.
  QCOMPARE(fieldrulestest::RowDec(b, "Pub_Vender", 1, "SumGrade"), D("12"));
  QCOMPARE(fieldrulestest::RowDate(b, "Pub_Vender", 1, "LastGradeDate"), Day(2026, 3, 1));
}

// As with the contract tests, the generated .moc has to be included after the class, because that
// is declared in this .cpp file.
TV_TEST_GUILESS_MAIN(TestEquipRules)
#include "tst_equiprules.moc"
