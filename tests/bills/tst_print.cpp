// Print data of a bill, its code details and approval steps, and the record
// lookups, units and currencies, on both engines.

#include <QtTest>

#include "bills/helpers/BillsTestDb.h"
#include "bills/mdlJxcDetail.h"
#include "bills/mdlJxcLookup.h"
#include "bills/mdlJxcOrder.h"
#include "bills/mdlJxcPrint.h"
#include "core/db/Recordset.h"
#include "goods/LineTable.h"
#include "grid/clsGridDisp.h"
#include "params/ValueDicts.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using namespace bills;
using billstest::D;
using billstest::Header;
using core::Decimal;

namespace {

// Checks the read side of bills: print queries, report parameters, code details, approval steps,
// lookups, unit rates and tip texts. For printing, a PrintRequest is filled in, GetPrintSQL
// returns the header as an open recordset, and GetPrintPropSQL returns SQL and parameters that the
// test opens itself. The print slots reuse one request and change a few fields at a time, so a
// value set early stays in force until it is overwritten. Two small helpers insert goods lines and
// read one column of a result.
bool line(billstest::Books& b, int id, const char* bill, const char* code, const char* amount, const char* price,
          const QVariantMap& more = {}) {
  // The extras go in first and the fixed keys after them, so extras can add fields such as IOType
  // but cannot change Amount or Price.
  QVariantMap row = more;
  row.insert("ID", id);
  row.insert("BillCode", bill);
  row.insert("CLCode", code);
  row.insert("OrderNo", id);
  row.insert("Amount", QVariant::fromValue(D(amount)));
  row.insert("Price", QVariant::fromValue(D(price)));
  row.insert("OriginPrice", QVariant::fromValue(D(price)));
  row.insert("CJPrice", QVariant::fromValue(D(price)));
  return b.insert("JXC_IOCKCJB", row);
}

// Reads from the current row to the end, so the recordset is used up afterwards. A null recordset
// gives an empty list, which makes the comparison fail instead of crashing.
QStringList column(const core::RecordsetPtr& rs, const char* field) {
  QStringList out;
  for (; rs && !rs->Eof(); rs->MoveNext()) out << rs->Text(field);
  return out;
}

}  // namespace

class TestPrint : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void goodsBillHeaderAndLines_data() { testsupport::AddEngineRows(); }
  void goodsBillHeaderAndLines();
  void reportParameters_data() { testsupport::AddEngineRows(); }
  void reportParameters();
  void roomBillQueries_data() { testsupport::AddEngineRows(); }
  void roomBillQueries();
  void codeDetailsAndApprovalSteps_data() { testsupport::AddEngineRows(); }
  void codeDetailsAndApprovalSteps();
  void lookupsAndSums_data() { testsupport::AddEngineRows(); }
  void lookupsAndSums();
  // Has no engine rows because it works on global dictionaries and a database file of its own.
  void unitsCaptionsAndTips();
};

void TestPrint::goodsBillHeaderAndLines() {
  BILLS_OPEN(b);
  clsOrder o = Header(41, "XS1", "100");
  // The number itself is not printed; the header query adds its text as SKTypeEx.
  o.SKType = 1;
  o.TKType = 5;  // no text for it: the bill still prints
  QVERIFY(mdlJxc::AddOrder(o));
  PrintRequest q;
  q.order = &o;
  q.headerTable = "JXC_IOCK";
  q.orderType = 41;
  q.lineTable = "JXC_IOCKCJB";
  auto header = mdlJxc::GetPrintSQL(q);
  QVERIFY(header);
  QCOMPARE(header->RecordCount(), 1);
  QCOMPARE(header->Text("SKTypeEx"), QStringLiteral("预收款"));
  QCOMPARE(header->Text("TKTypeEx"), QString());

  QVERIFY(line(b, 1, "XS1", "A01", "2", "5"));
  QVERIFY(line(b, 2, "XS1", "A01", "3", "5"));
  // Differs from the first two lines in price only, so merging must give 2 + 3 = 5 at price 5 and
  // 1 at price 6.
  QVERIFY(line(b, 3, "XS1", "A01", "1", "6"));
  q.mergeSameCodes = 1;
  PrintQuery lines = mdlJxc::GetPrintPropSQL(q);
  auto merged = b.db().OpenRecordset(lines.sql, lines.params);
  QVERIFY2(merged, qPrintable(b.db().LastError()));
  // Lines of one goods and price print as one; another price stays apart.
  QMap<QString, QString> amountByPrice;
  // Keyed by price, unmerged lines would overwrite each other and leave 2 or 3 at price 5, never
  // the expected 5.
  for (; !merged->Eof(); merged->MoveNext())
    amountByPrice.insert(merged->Dec("Price").toString(), merged->Dec("Amount").toString());
  QCOMPARE(amountByPrice, (QMap<QString, QString>{{"5", "5"}, {"6", "1"}}));
  q.mergeSameCodes = 0;
  // The query is a result built from the request as it stood, so it has to be built again after
  // each change to q.
  lines = mdlJxc::GetPrintPropSQL(q);
  QCOMPARE(b.db().OpenRecordset(lines.sql, lines.params)->RecordCount(), 3);

  // Stock-take: the book quantity is counted less the difference.
  QVERIFY(line(b, 4, "PD1", "A01", "10", "5", {{"PDAmount", QVariant::fromValue(D("8"))}}));
  q.orderType = 56;
  clsOrder pd = Header(56, "PD1");
  // The request holds only a pointer, and the bill's lines are found through it, so it must change
  // together with orderType.
  q.order = &pd;
  lines = mdlJxc::GetPrintPropSQL(q);
  auto take = b.db().OpenRecordset(lines.sql, lines.params);
  QVERIFY2(take, qPrintable(b.db().LastError()));
  QCOMPARE(take->Dec("QMAmount"), D("-2"));
  // Transfers print their outgoing half, assemblies leave the main goods out.
  QVERIFY(line(b, 5, "DB1", "A01", "1", "5", {{"IOType", -1}}));
  // The two lines differ only in ID, order and IOType. Merging is off by now, so the single row
  // below comes from the filter on direction.
  QVERIFY(line(b, 6, "DB1", "A01", "1", "5", {{"IOType", 1}}));
  clsOrder db = Header(57, "DB1");
  q.order = &db;
  q.orderType = 57;
  lines = mdlJxc::GetPrintPropSQL(q);
  QCOMPARE(b.db().OpenRecordset(lines.sql, lines.params)->RecordCount(), 1);
  // IsZZCX marks the main goods of the assembly; the component A01 is all that should print.
  QVERIFY(line(b, 7, "ZZ1", "A09", "1", "50", {{"IsZZCX", 1}}));
  QVERIFY(line(b, 8, "ZZ1", "A01", "2", "5"));
  clsOrder zz = Header(58, "ZZ1");
  q.order = &zz;
  q.orderType = 58;
  lines = mdlJxc::GetPrintPropSQL(q);
  QCOMPARE(column(b.db().OpenRecordset(lines.sql, lines.params), "CLCode"), QStringList{"A01"});
}

void TestPrint::reportParameters() {
  BILLS_OPEN(b);
  QVERIFY(b.addVender("V01", "东方饮料"));
  QVERIFY(b.exec("Update Pub_Vender Set CorpBankName='工行' Where Code='V01'"));
  clsOrder o = Header(31, "RK1");
  // Only the vendor's name is set, so the code V01 and the bank name have to be looked up by that
  // name.
  o.Vender = "东方饮料";
  // The leftover entry shows that BuildRptParm drops what the hash held, which lets one hash serve
  // several bills.
  QHash<QString, QString> parms{{"stale", "x"}};
  mdlJxc::BuildRptParm(parms, o, 31, "JXC_IOCKCJB");
  QVERIFY(!parms.contains("stale"));
  QCOMPARE(parms.value("v_corpcode"), QStringLiteral("V01"));
  QCOMPARE(parms.value("v_corpname"), QStringLiteral("东方饮料"));
  QCOMPARE(parms.value("v_corpbankname"), QStringLiteral("工行"));
  QCOMPARE(parms.value("l_corpname"), QStringLiteral("Tivasko软件"));
  QVERIFY(!parms.contains("c_code"));

  // The line with IsZZCX set supplies the assembly's name and its value, 2 × 50 = 100.
  QVERIFY(line(b, 1, "ZZ1", "A09", "2", "50", {{"IsZZCX", 1}, {"CLName", "果盘"}}));
  clsOrder zz = Header(58, "ZZ1");
  zz.ZZCXType = 0;
  mdlJxc::BuildRptParm(parms, zz, 58, "JXC_IOCKCJB");
  QCOMPARE(parms.value("zz_clname"), QStringLiteral("果盘"));
  QCOMPARE(D(qPrintable(parms.value("zz_sumhk"))), D("100"));
  QCOMPARE(parms.value("zz_zzcxtype"), QStringLiteral("组装单"));
}

void TestPrint::roomBillQueries() {
  BILLS_OPEN(b);
  // A01 and A02 are joined by the settlement code SPJZ1, while A03 has none and serves the
  // unsettled case.
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 1}, {"Code", "A01"}, {"BillCode", "SPKD1"}, {"RelBillCode", "SPJZ1"}}));
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 2}, {"Code", "A02"}, {"BillCode", "SPKD2"}, {"RelBillCode", "SPJZ1"}}));
  QVERIFY(b.insert("Hotel_BKKD", {{"ID", 3}, {"Code", "A03"}, {"BillCode", "SPKD3"}}));
  // OriginPrice 10 against Price 8 gives each line a reduction of 2, read later as SumYH.
  auto xf = [&](int id, const char* bill, int printed, int type) {
    return b.insert("Hotel_XFMX", {{"ID", id}, {"BillCode", bill}, {"CLCode", "C1"}, {"OrderNo", id}, {"PrintFlag", printed},
                                   {"MtlType", type}, {"Amount", 1}, {"OriginPrice", 10}, {"Price", 8}});
  };
  QVERIFY(xf(1, "SPKD1", 0, 0) && xf(2, "SPKD1", 1, 0) && xf(3, "SPKD2", 0, 0) && xf(4, "SPKD2", 0, 2) && xf(5, "SPKD3", 0, 0));

  PrintRequest q;
  q.roomBill = true;
  q.command = 1166;
  q.room.Code = "A01";
  q.room.BillCode = "SPJZ1";
  // FlagF chooses where the bill comes from: with 3 the settled bills are printed, and with 0
  // further down the bill of boardRoom is used.
  q.room.FlagF = 3;
  q.room.GZMoney = D("12.5");
  q.billCodes = {"SPKD1", "SPKD2"};
  q.lineTable = "Hotel_XFMX";
  // A settlement of two tiles prints both bills.
  auto settled = mdlJxc::GetPrintSQL(q);
  QVERIFY2(settled, qPrintable(b.db().LastError()));
  QCOMPARE(column(settled, "BillCode"), QStringList({"SPKD1", "SPKD2"}));
  // The header is queried again because column() has moved the first recordset to its end. GZMoney
  // comes from the request's room, as no row inserted here holds it.
  QCOMPARE(mdlJxc::GetPrintSQL(q)->Dec("GZMoney"), D("12.5"));
  // Of the five lines, 2 is already printed, 4 has MtlType 2 and 5 belongs to another bill, which
  // leaves 1 and 3.
  q.onlyNewLines = 1;
  PrintQuery lines = mdlJxc::GetPrintPropSQL(q);
  auto fresh = b.db().OpenRecordset(lines.sql, lines.params);
  QVERIFY2(fresh, qPrintable(b.db().LastError()));
  QCOMPARE(column(fresh, "ID"), QStringList({"1", "3"}));
  // This is the first line's own reduction, 10 - 8 = 2; a sum over both lines would be 4.
  QCOMPARE(b.db().OpenRecordset(lines.sql, lines.params)->Dec("SumYH"), D("2"));

  // Not yet saved: the board's bill; no list: the single bill.
  q.room.FlagF = 0;
  q.room.Code = "A03";
  q.boardRoom.BillCode = "SPKD3";
  q.billCodes.clear();
  QCOMPARE(column(mdlJxc::GetPrintSQL(q), "BillCode"), QStringList{"SPKD3"});
  q.onlyNewLines = 0;
  lines = mdlJxc::GetPrintPropSQL(q);
  QCOMPARE(column(b.db().OpenRecordset(lines.sql, lines.params), "ID"), QStringList{"5"});
  // Adding consumption names the attached tiles.
  q.command = 1164;
  q.room.BillCode = "SPKD3";
  q.room.ChildCodeList = "A04,A05";
  auto add = mdlJxc::GetPrintSQL(q);
  QVERIFY2(add, qPrintable(b.db().LastError()));
  QCOMPARE(add->Text("CodeList"), QStringLiteral("A04,A05"));
}

void TestPrint::codeDetailsAndApprovalSteps() {
  BILLS_OPEN(b);
  goods::LineTable grid({"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"});
  for (const char* anti : {"FW001", "FW002"}) {
    const int r = grid.AddRow();
    // The grid's BillCode is deliberately another bill's; saving must store the order's own code
    // RK1 instead.
    grid.setRowValues(r, {{"BillCode", "别的"}, {"CLCode", "A01"}, {"BarCode", "690"}, {"AntiCode", anti},
                          {"Amount", QVariant::fromValue(D("6"))}});
  }
  clsOrder o = Header(31, "RK1");
  QVERIFY(mdlJxc::SaveDetail(grid, o));
  // A second save replaces the first, so two rows remain and not four.
  QVERIFY(mdlJxc::SaveDetail(grid, o));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJBAnti Where BillCode='RK1'"), 2);
  goods::LineTable loaded({"BillCode", "CLCode", "BarCode", "AntiCode", "Amount"});
  // This blank row must be cleared by loading. Three rows are expected: row 0, which holds no
  // detail, and the two details from row 1 on.
  loaded.AddRow();
  QVERIFY(mdlJxc::LoadDetail(loaded, o));
  QCOMPARE(loaded.Rows(), 3);
  QCOMPARE(loaded.TextMatrix(2, loaded.ColIndex("AntiCode")), QStringLiteral("FW002"));
  QCOMPARE(loaded.TextMatrix(1, loaded.ColIndex("BillCode")), QStringLiteral("RK1"));
  QCOMPARE(loaded.DecimalMatrix(1, loaded.ColIndex("Amount")), D("6"));
  goods::LineTable none({"BillCode"});
  // An empty grid is a valid save that removes the bill's stored details, even without the other
  // columns.
  QVERIFY(mdlJxc::SaveDetail(none, o));
  QCOMPARE(b.count("Select Count(*) From JXC_IOCKCJBAnti"), 0);

  o.ID = 12;
  o.FlowID = 3;
  // Steps are matched by DBID, FlowID and ObjID, here 31, 3 and the order's ID 12. This one is
  // inserted before the step with ID 1, so the order checked below cannot come from insertion.
  QVERIFY(b.insert("OA_AuthStep", {{"ID", 2}, {"DBID", 31}, {"FlowID", 3}, {"ObjID", 12}, {"AuthMan", "李四"}, {"AuthResult", "通过"}}));
  QVERIFY(b.insert("OA_AuthStep", {{"ID", 1}, {"DBID", 31}, {"FlowID", 3}, {"ObjID", 12}, {"AuthMan", "王五"}}));
  QVERIFY(b.insert("OA_AuthStep", {{"ID", 3}, {"DBID", 32}, {"FlowID", 3}, {"ObjID", 12}, {"AuthMan", "别人"}}));
  goods::LineTable steps({"BillCode", "AuthMan", "AuthTime", "AuthResult"});
  QVERIFY(mdlJxc::LoadOrderAuth(steps, 31, o));
  QCOMPARE(steps.Rows(), 3);
  QCOMPARE(steps.TextMatrix(1, steps.ColIndex("AuthMan")), QStringLiteral("王五"));
  // A step with no result yet shows as blank text.
  QCOMPARE(steps.TextMatrix(1, steps.ColIndex("AuthResult")), QString());
  QCOMPARE(steps.TextMatrix(2, steps.ColIndex("AuthResult")), QStringLiteral("通过"));
}

void TestPrint::lookupsAndSums() {
  BILLS_OPEN(b);
  QVERIFY(b.addVender("V01", "东方饮料"));
  QCOMPARE(mdlJxc::GetValueByNameEx("东方饮料", "Pub_Vender", "Code"), QStringLiteral("V01"));
  // The apostrophe would end a quoted string if the name were pasted into the SQL; as a value it
  // simply finds nothing.
  QCOMPARE(mdlJxc::GetValueByNameEx("O'Brien", "Pub_Vender", "Code"), QString());
  const int id = b.scalar("Select ID From Pub_Vender Where Code='V01'").toInt();
  QCOMPARE(mdlJxc::GetValueByName(id, "Pub_Vender", "Name"), QStringLiteral("东方饮料"));
  // A table name cannot be bound as a parameter, so one that is not a plain name must give an
  // empty result. The next check still finds the vendor, which shows the table was not dropped.
  QCOMPARE(mdlJxc::GetValueByName(1, "Pub_Vender; Drop Table Pub_Vender", "Name"), QString());
  QVERIFY(mdlJxc::GetRsByName("东方饮料", "Pub_Vender")->RecordCount() == 1);

  // The top-ups' member, its stored value and points as its rows give them.
  QVERIFY(b.addMember(5, "M5", "会员五"));
  QVERIFY(b.exec("Update Member Set TotalJE=30, TotalJF=1 Where ID=5"));
  // Only the third row has JF 1, so the filters split the 30 into 10 and 20.
  for (int i = 1; i <= 3; ++i)
    QVERIFY(b.insert("Mem_Pay", {{"ID", i}, {"ObjID", 5}, {"JFValue", QVariant::fromValue(D("10"))}, {"JF", i == 3 ? 1 : 0}}));
  QCOMPARE(mdlJxc::GetSumByObjID("Mem_Pay", 5, "JFValue", "JF=1"), D("10"));
  // The condition may begin with AND or not; both forms must work.
  QCOMPARE(mdlJxc::GetSumByObjID("Mem_Pay", 5, "JFValue", "AND JF=0"), D("20"));
  QCOMPARE(mdlJxc::GetSumByObjID("Mem_Pay", 5, "JFValue", ""), D("30"));
  // No matching rows give zero, not a null value.
  QCOMPARE(mdlJxc::GetSumByObjID("Mem_Pay", 6, "JFValue", ""), Decimal());
  QCOMPARE(mdlJxc::GetSumBySQL("Mem_Pay", "JFValue", "ObjID=?", {9}).value(), Decimal());
  // The inserted rows have no BillDate, so the null test counts all three. The text is kept in a
  // variable because the call rewrites it: the # date marks stay only when DbType is 0.
  QString sql = "Select Count(*) From Mem_Pay Where BillDate Is Null Or BillDate<#2026-01-01#";
  QCOMPARE(mdlJxc::GetValueBySQL(b.db(), sql), D("3"));
  QCOMPARE(sql.contains('#'), b.db().DbType() == 0);
}

void TestPrint::unitsCaptionsAndTips() {
  // The dictionary is global, so units left by other code would affect the rates below.
  params::mdlSystem::gUnitDict.Clear();
  params::clsUnit box;
  box.name = "箱";
  box.BaseUnit = "瓶";
  box.dXS = Decimal(12);
  // The key differs from the unit's name, so the lookup has to go by the name field.
  params::mdlSystem::gUnitDict.Add("K箱", box);
  params::clsUnit kg;
  kg.name = "公斤";
  kg.BaseUnit = "克";
  kg.dXS = Decimal(1000);
  params::mdlSystem::gUnitDict.Add("K公斤", kg);
  QCOMPARE(mdlJxc::GetUnitRate("箱", "瓶"), Decimal(12));
  // The reverse rate is 1 / 12, kept to six decimals.
  QCOMPARE(mdlJxc::GetUnitRate("瓶", "箱"), D("0.083333"));
  // The two units have different base units, so there is no rate between them and the result is
  // zero.
  QCOMPARE(mdlJxc::GetUnitRate("箱", "公斤"), Decimal());
  QCOMPARE(mdlJxc::GetUnitRate("个", "个"), Decimal(1));
  QCOMPARE(mdlJxc::GetUnitRate("个", "只"), Decimal());
  QString base;
  // A unit missing from the dictionary is its own base at rate 1.
  QCOMPARE(mdlJxc::GetBaseUnit("个", base), Decimal(1));
  QCOMPARE(base, QStringLiteral("个"));
  QCOMPARE(mdlJxc::GetBaseUnit("箱", base), Decimal(12));
  QCOMPARE(base, QStringLiteral("瓶"));

  QString caption = "原样";
  QVERIFY(mdlJxc::GetRelOrderCaption(51, caption));
  QCOMPARE(caption, QStringLiteral("原样"));
  QVERIFY(mdlJxc::GetRelOrderCaption(81, caption));
  QCOMPARE(caption, QStringLiteral("引用销售出库单"));
  // The caption is set even though the result is false, so a caller must go by the result. Type 51
  // above is the opposite case: true, with the caption left as it was.
  QVERIFY(!mdlJxc::GetRelOrderCaption(1, caption));
  QCOMPARE(caption, QStringLiteral("引用相关订单"));
  QCOMPARE(mdlJxc::GetDateInterval("小时"), QStringLiteral("h"));
  QCOMPARE(mdlJxc::GetDateInterval("周"), QString());

  auto layout = std::make_shared<grid::clsGridDisp>();
  auto col = [&](const char* key, const char* caption, int type = 0, bool hidden = false) {
    layout->AddCol(key, caption, 1000, type, 1, QString(), hidden, 0, 0);
  };
  // Each column stands for one rule: GroupName is left out, Tel is hidden, BillDate has type 7 and
  // loses its time, Missing has no field in the recordset, and Last, the final column, does not
  // appear.
  col("Code", "编号");
  col("Name", "名称");
  col("GroupName", "分组");
  col("Tel", "电话", 0, true);
  col("BillDate", "日期", 7);
  col("Missing", "没有");
  col("Last", "最后");
  grid::gGridDispDict.insert(grid::clsGridDisp::KeyOf(777), layout);
  // Declared before the database so that it is destroyed after it, once the file inside is no
  // longer in use.
  QTemporaryDir dir;
  core::DbTool mem;
  mem.SetFileName(dir.filePath("tip.db"));
  QVERIFY(mem.CreateNew());
  auto rs = mem.OpenRecordset("Select 'A01' As Code, '张三' As Name, 'g' As GroupName, '123' As Tel, "
                              "'2024-01-05 10:00:00' As BillDate, 'x' As Last");
  QCOMPARE(mdlJxc::GetTextFromRs(777, *rs, 0), QStringLiteral("编号: A01\r\n名称: 张三\r\n日期: 2024-01-05\r\n"));
  // With 1 as the last argument the hidden Tel column appears as well; the rest of the text is the
  // same.
  QCOMPARE(mdlJxc::GetTextFromRs(777, *rs, 1), QStringLiteral("编号: A01\r\n名称: 张三\r\n电话: 123\r\n日期: 2024-01-05\r\n"));
  QCOMPARE(mdlJxc::GetTextFromRs(0, *rs, 0), QString());
}

TV_TEST_GUILESS_MAIN(TestPrint)
#include "tst_print.moc"
