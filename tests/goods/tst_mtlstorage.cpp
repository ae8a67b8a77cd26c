// A goods line to and from the rows of every table that holds goods lines, on
// both engines: the column mapping, its conversions and its order effects.

#include <QtTest>

#include "core/db/Recordset.h"
#include "goods/clsMtl.h"
#include "goods/helpers/GoodsTestDb.h"
#include "support/FakeClock.h"
#include "support/RowWriter.h"
#include "support/ShippedDb.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using goods::clsMtl;

namespace {

using testsupport::D;
using testsupport::V;
// The time of day defaults to midnight, so T(2026, 7, 15) is the bare date and T(2026, 1, 15, 14,
// 5, 9) carries seconds. Nothing finer than a second can be given, which suits storedFields(),
// where dates are compared in ISO text without milliseconds.
QDateTime T(int y, int m, int d, int h = 0, int mi = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi, s)); }

// A line with every stored field set to a value of its own.
clsMtl fullLine() {
  // The values differ from field to field wherever the type allows it, so that two columns swapped
  // in the mapping show up as a difference after the round trip. A new stored field needs a value
  // here and an entry in storedFields(); with only one of the two, its loss would go unnoticed.
  clsMtl m;
  m.ID = 41;
  m.ObjID = 7;
  m.BillCode = QStringLiteral("XS20260115001");
  m.OrderNo = 3;
  m.ParentID = 2;
  m.ParentCode = QStringLiteral("P1");
  m.RowLevel = 1;
  m.MtlType = 3;
  m.Code = QStringLiteral("C01");
  m.name = QStringLiteral("矿泉水");
  m.sName = QStringLiteral("KQS");
  m.BarCode = QStringLiteral("6901234567890");
  m.FCode = QStringLiteral("F1");
  m.PosCode = QStringLiteral("A-3");
  m.XHType = QStringLiteral("500ml");
  m.GroupID = 4;
  m.GroupName = QStringLiteral("饮料");
  m.Unit = QStringLiteral("瓶");
  // The text gives two larger units with their factors: one 箱 is 12 base units, and the second
  // factor is 144. The amounts set further down in UBAmount, UAmount1 and UAmount2 are counted in
  // these units, and UPrice1 is the price for the first factor.
  m.SetFZUnit(QStringLiteral("箱=12=144"));
  m.Color = QStringLiteral("红");
  m.ColorID = 5;
  m.SizeEx = QStringLiteral("L");
  m.ColorGroupID = 6;
  m.SizeGroupID = 8;
  m.PinPai = QStringLiteral("农夫");
  m.PiHao = QStringLiteral("20260115A");
  m.SNPre = QStringLiteral("SN");
  m.SNLen = 8;
  m.ProductArea = QStringLiteral("杭州");
  m.Provide = QStringLiteral("供货商");
  m.MoneyType = QStringLiteral("人民币");
  m.CodeEx = QStringLiteral("T07");
  m.EmpMan = QStringLiteral("张三");
  m.CKName = QStringLiteral("吧台");
  m.IOType = -1;
  m.DefaultCK = QStringLiteral("总仓库");
  // Together the three amounts make 3 + 2 × 12 + 1 × 144 = 171 base units, the Amount that the
  // round trip expects. Every sum checked there is built on this figure.
  m.SetUBAmount(Decimal(3));
  m.SetUAmount1(Decimal(2));
  m.SetUAmount2(Decimal(1));
  m.AmountExec = D("4.5");
  m.PDAmount = Decimal(170);
  m.JS = Decimal(2);
  m.UpAmount = Decimal(500);
  m.DownAmount = Decimal(10);
  // List price 10 and discount 0.8 give the deal price 8; no deal price is set directly. With the
  // tax rate of 13 below, the taxed price becomes 8 × 1.13 = 9.04.
  m.SetOriginPrice(Decimal(10));
  m.SetAgio(D("0.8"));
  m.Cess = Decimal(13);
  m.BuyPrice = Decimal(6);
  m.CostPrice = D("6.5");
  m.SalePrice = Decimal(10);
  m.Price1 = Decimal(9);
  m.Price2 = D("8.5");
  m.JF = D("0.5");
  m.AgioFlag = 0;
  m.TDFlag = 1;
  m.IsRoom = 1;
  m.RateType = 2;
  m.StopJS = 1;
  m.HourJF = 1;
  // The three values add up to 1.25 + 2 - 0.5 = 2.75. This is exactly what SumPEx exceeds SumP by
  // in the round trip, and the negative one shows that the sign survives storage.
  m.CusVal1 = D("1.25");
  m.CusVal2 = Decimal(2);
  m.CusVal3 = D("-0.5");
  m.CusText1 = QStringLiteral("轮钟");
  m.CusText2 = QStringLiteral("t2");
  m.CusText3 = QStringLiteral("t3");
  m.CusText4 = QStringLiteral("t4");
  m.CusText5 = QStringLiteral("t5");
  m.UseDate = 6;
  m.ExpDate = T(2026, 7, 15);
  m.XFDate = T(2026, 1, 15, 14, 5, 9);
  m.XQDate = T(2026, 1, 15, 15, 0);
  m.SJJHDate = T(2026, 2, 1);
  m.RelBillCode = QStringLiteral("DD001");
  m.RelOrderType = 2;
  m.RelBillDate = T(2026, 1, 2);
  m.CheckFlag = 1;
  m.AuthMan = QStringLiteral("审核人");
  m.AuthDate = T(2026, 1, 16, 8, 0);
  m.BillMan = QStringLiteral("Admin");
  m.BillDate = T(2026, 1, 15, 14, 0);
  m.Remark = QStringLiteral("赠");
  m.Memos = QStringLiteral("备注");
  m.PrintFlag = 1;
  m.EditFlag = 1;
  return m;
}

// Every stored field, as text, for comparing two lines.
QStringList storedFields(clsMtl& m) {
  // Everything is turned into text so that two lines compare as one list, and a failed comparison
  // can point at the index that differs. Decimals are compared by their printed form, so a value
  // has to come back from either engine printing the same way.
  auto n = [](Decimal d) { return d.toString(); };
  auto t = [](const QDateTime& d) { return d.toString(Qt::ISODate); };
  // The order is free as long as both sides of a comparison go through this function. Derived
  // values such as the taxed price and the sums are left out, because they are checked against
  // fixed numbers on the raw row instead.
  return {QString::number(m.ID), QString::number(m.ObjID), m.BillCode, QString::number(m.OrderNo),
          QString::number(m.ParentID), m.ParentCode, QString::number(m.RowLevel), QString::number(m.MtlType), m.Code,
          m.name, m.sName, m.BarCode, m.FCode, m.PosCode, m.XHType, QString::number(m.GroupID), m.GroupName, m.Unit,
          m.FZUnit(), m.Color, QString::number(m.ColorID), m.SizeEx, QString::number(m.ColorGroupID),
          QString::number(m.SizeGroupID), m.PinPai, m.PiHao, m.SNPre, QString::number(m.SNLen), m.ProductArea,
          m.Provide, m.MoneyType, m.CodeEx, m.EmpMan, m.CKName, QString::number(m.IOType), m.DefaultCK,
          n(m.UBAmount()), n(m.UAmount1()), n(m.UAmount2()), n(m.Amount()), n(m.AmountExec), n(m.PDAmount), n(m.JS),
          n(m.UpAmount), n(m.DownAmount), n(m.CJPrice()), n(m.OriginPrice()), n(m.Agio()), n(m.Cess), n(m.BuyPrice),
          n(m.CostPrice), n(m.SalePrice), n(m.Price1), n(m.Price2), n(m.JF), QString::number(m.AgioFlag),
          QString::number(m.TDFlag), QString::number(m.IsRoom), QString::number(m.RateType),
          QString::number(m.StopJS), QString::number(m.HourJF), n(m.CusVal1), n(m.CusVal2), n(m.CusVal3), m.CusText1,
          m.CusText2, m.CusText3, m.CusText4, m.CusText5, QString::number(m.UseDate), t(m.ExpDate), t(m.XFDate),
          t(m.XQDate), t(m.SJJHDate), m.RelBillCode, QString::number(m.RelOrderType), t(m.RelBillDate),
          QString::number(m.CheckFlag), m.AuthMan, t(m.AuthDate), m.BillMan, t(m.BillDate), m.Remark, m.Memos,
          QString::number(m.PrintFlag), QString::number(m.EditFlag)};
}

}  // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first, to fill the table of rows. The test body then runs once per row, so every case below is
// repeated with its own account set.
class TestMtlStorage : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void roundTripThroughEveryLineTable_data();
  void roundTripThroughEveryLineTable();
  void loadConversions_data() { testsupport::AddEngineRows(); }
  void loadConversions();
  void columnOrderDecidesThePrices_data();
  void columnOrderDecidesThePrices();
  void saveConversions_data() { testsupport::AddEngineRows(); }
  void saveConversions();
  void aValueThatDoesNotFitIsLoggedAndSkipped_data() { testsupport::AddEngineRows(); }
  void aValueThatDoesNotFitIsLoggedAndSkipped();
  void rowWithoutKnownColumns_data() { testsupport::AddEngineRows(); }
  void rowWithoutKnownColumns();
};

void TestMtlStorage::roundTripThroughEveryLineTable_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("table");
  // Two engines times seven tables make 14 rows, each named engine/table so that a failure tells
  // both. A further table that holds goods lines belongs in this list; the test body needs no
  // change for it as long as the table has the same derived columns.
  for (int engine : {0, 1})
    for (const char* t : {"JXC_OrderCJB", "JXC_IOCKCJB", "JXC_SQDetail", "SC_JGDetail", "SC_FYDetail", "SC_YSDetail",
                          "Hotel_XFMX"})
      QTest::newRow(qPrintable(testsupport::EngineName(engine) + '/' + t)) << engine << QString::fromLatin1(t);
}

void TestMtlStorage::roundTripThroughEveryLineTable() {
  QFETCH(QString, table);
  GOODS_OPEN_ACCOUNT_SET(a);
  // The line's goods is on file, as a bill's goods are.
  QVERIFY2(a.insert(QStringLiteral("Pub_CJB"), {{"ID", 9001}, {"Code", "C01"}, {"Name", "矿泉水"}}), qPrintable(a.error()));
  clsMtl line = fullLine();
  QCOMPARE(line.Amount(), Decimal(171));
  // The condition is never true, so the recordset comes back without rows but with all the columns
  // of the table. That is all AddNew needs, and Serial then finds by name which columns it can
  // fill.
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where 1=0"));
  QVERIFY(rs);
  QVERIFY(rs->AddNew());
  // With false the line is written into the current row of the recordset, with true it is read
  // from it. Serial only sets the values here; the row reaches the table with the Update that
  // follows.
  line.Serial(false, *rs);
  QVERIFY2(rs->Update(), qPrintable(rs->LastError()));

  // Derived values are written for reports.
  auto raw = a.db().OpenRecordset(QStringLiteral("Select Price, SumP, SumCess, SumPEx, SumJF, UPrice1, CLCode, CLName From ") +
                                  table + QStringLiteral(" Where ID = ?"), {41});
  // The row is looked up by 41, the ID the line carried, so the line's own key must have been
  // stored and not a newly assigned one.
  QVERIFY(raw && raw->RecordCount() == 1);
  // The chain starts from the deal price 8 and the amount 171: Price is 8 × 1.13 = 9.04, SumP is
  // 9.04 × 171 = 1545.84, SumCess is 8 × 171 × 0.13 = 177.84, SumPEx adds the 2.75 of the three
  // CusVal fields, and SumJF is 0.5 × 171 = 85.5.
  QCOMPARE(raw->Dec("Price"), D("9.04"));
  QCOMPARE(raw->Dec("SumP"), D("1545.84"));
  QCOMPARE(raw->Dec("SumCess"), D("177.84"));
  QCOMPARE(raw->Dec("SumPEx"), D("1548.59"));
  QCOMPARE(raw->Dec("SumJF"), D("85.5"));
  // The price of the first larger unit is 12 times the deal price without tax: 8 × 12 = 96.
  QCOMPARE(raw->Dec("UPrice1"), Decimal(96));
  QCOMPARE(raw->Text("CLCode"), QStringLiteral("C01"));
  QCOMPARE(raw->Text("CLName"), QStringLiteral("矿泉水"));

  auto back = a.db().OpenRecordset(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ID = ?"), {41});
  QVERIFY(back && back->RecordCount() == 1);
  // Loading starts from a fresh line, so a column that was not stored or not read leaves its
  // initial value behind and differs from the list of the original line. The amounts and prices
  // also have to survive the order in which the table's columns arrive.
  clsMtl loaded;
  loaded.Serial(true, *back);
  QCOMPARE(storedFields(loaded), storedFields(line));
}

void TestMtlStorage::loadConversions() {
  GOODS_OPEN_ACCOUNT_SET(a);
  // The column types differ from those of the fields on purpose of the test: text where a number
  // is expected, MONEY where a whole number is expected. Remark gets no value in the insert below
  // and therefore arrives as NULL.
  QVERIFY(a.db().ExecuteScript(QStringLiteral(
      "CREATE TABLE T_Conv (ID INTEGER PRIMARY KEY, Remark VARCHAR(50), Amount VARCHAR(20), OrderNo MONEY,\n"
      "  RowLevel MONEY, UseDate VARCHAR(10), XFDate VARCHAR(30), Name VARCHAR(20), CLName VARCHAR(20));\n")));
  QVERIFY(a.insert("T_Conv", {{"ID", 1}, {"Amount", "12.5kg"}, {"OrderNo", V("2.5")}, {"RowLevel", V("3.5")},
                              {"UseDate", "6个月"}, {"XFDate", "2026-01-15 08:30:00"}, {"Name", "N1"}, {"CLName", "N2"}}));
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From T_Conv"));
  clsMtl m;
  m.Remark = QStringLiteral("before");
  m.Serial(true, *rs);
  // NULL is loaded as an empty text and replaces "before". It does not count as a missing column,
  // which would have left the field alone.
  QCOMPARE(m.Remark, QString());
  // Of a text that only begins with a number, the leading part is taken: "12.5kg" gives 12.5, and
  // "6个月" gives 6 for UseDate.
  QCOMPARE(m.Amount(), D("12.5"));
  // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Both values are needed to
  // pin this down, since cutting off would give 2 and 3, and rounding halves up would give 3 and
  // 4.
  QCOMPARE(m.OrderNo, 2);
  QCOMPARE(m.RowLevel, 4);
  QCOMPARE(m.UseDate, 6);
  QCOMPARE(m.XFDate, T(2026, 1, 15, 8, 30));
  // Of two name columns the later one wins.
  QCOMPARE(m.name, QStringLiteral("N2"));

  // The goods code: a "clcode" column wins in either order.
  QVERIFY(a.db().ExecuteScript(QStringLiteral(
      "CREATE TABLE T_Code1 (ID INTEGER PRIMARY KEY, CLCode VARCHAR(10), Code VARCHAR(10));\n"
      "CREATE TABLE T_Code2 (ID INTEGER PRIMARY KEY, Code VARCHAR(10), CLCode VARCHAR(10));\n")));
  QVERIFY(a.insert("T_Code1", {{"ID", 1}, {"CLCode", "A1"}, {"Code", "B1"}}));
  QVERIFY(a.insert("T_Code2", {{"ID", 1}, {"CLCode", "A1"}, {"Code", "B1"}}));
  // The two tables hold the same values and differ only in column order. In T_Code2 the CLCode
  // column comes last and would win anyway; T_Code1 is the case that shows the precedence, because
  // there the later Code column must not replace A1.
  for (const char* t : {"T_Code1", "T_Code2"}) {
    clsMtl c;
    // The recordset is a temporary that lives until the end of this statement, so it stays open
    // while Serial reads from it.
    c.Serial(true, *a.db().OpenRecordset(QStringLiteral("Select * From ") + t));
    QCOMPARE(c.Code, QStringLiteral("A1"));
  }
}

void TestMtlStorage::columnOrderDecidesThePrices_data() {
  QTest::addColumn<int>("engine");
  QTest::addColumn<QString>("columns");
  QTest::addColumn<QString>("cjPrice");
  QTest::addColumn<QString>("agio");
  for (int engine : {0, 1}) {
    const QString e = testsupport::EngineName(engine) + '/';
    // The deal price 8 is loaded first, then the list price 10, and the discount 0.5 comes last
    // and recalculates the deal price as 10 × 0.5 = 5.
    QTest::newRow(qPrintable(e + "deal, list, discount")) << engine << "CJPrice, OriginPrice, Agio" << "5" << "0.5";
    // Here the deal price comes last. It replaces the 5 that discount and list price had given,
    // and the discount is recalculated as 8 / 10 = 0.8.
    QTest::newRow(qPrintable(e + "discount, list, deal")) << engine << "Agio, OriginPrice, CJPrice" << "8" << "0.8";
  }
}

void TestMtlStorage::columnOrderDecidesThePrices() {
  QFETCH(QString, columns);
  QFETCH(QString, cjPrice);
  QFETCH(QString, agio);
  GOODS_OPEN_ACCOUNT_SET(a);
  // The stored row contradicts itself, since 10 × 0.5 is 5 and not 8. With values that agree, both
  // column orders would end in the same prices and the test could not tell them apart.
  QVERIFY(a.insert("JXC_IOCKCJB", {{"ID", 1}, {"CJPrice", 8}, {"OriginPrice", 10}, {"Agio", V("0.5")}}));
  // The select list sets the order in which the recordset presents its columns, and Serial applies
  // them in that order. Reordering a select list that feeds a line can therefore change its
  // prices.
  auto rs = a.db().OpenRecordset(QStringLiteral("Select ") + columns + QStringLiteral(" From JXC_IOCKCJB"));
  clsMtl m;
  m.Serial(true, *rs);
  QCOMPARE(m.CJPrice().toString(), cjPrice);
  QCOMPARE(m.Agio().toString(), agio);
  QCOMPARE(m.OriginPrice(), Decimal(10));
}

void TestMtlStorage::saveConversions() {
  // The clock is held at a fixed second, so that the dates filled in during saving can be compared
  // exactly. The time of day is not midnight, which keeps "now" and "today" apart.
  testsupport::FakeClock clock(T(2026, 3, 1, 12, 0, 5));
  GOODS_OPEN_ACCOUNT_SET(a);
  clsMtl m;
  m.ID = 9;
  m.SetCJPrice(Decimal(8));
  m.Cess = Decimal(25);
  m.XFDate = QDateTime();      // no date: replaced by now, on the line too
  m.XQDate = QDateTime();      // empty: today is written
  m.RelBillDate = QDateTime(); // no date: now is written, the line keeps none
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Where 1=0"));
  QVERIFY(rs->AddNew());
  m.Serial(false, *rs);
  QVERIFY2(rs->Update(), qPrintable(rs->LastError()));
  QCOMPARE(m.XFDate, T(2026, 3, 1, 12, 0, 5));
  QVERIFY(!m.RelBillDate.isValid());

  auto back = a.db().OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Where ID = 9"));
  // How a missing date is stored depends on the column: AuthDate, BillDate and ExpDate become
  // NULL, SJJHDate becomes 1 January 1901, XQDate the current day at midnight, and XFDate and
  // RelBillDate the current moment. Code that looks for lines without a date has to test for the
  // right one of these.
  QVERIFY(back->IsNull("AuthDate"));
  QVERIFY(back->IsNull("BillDate"));
  QVERIFY(back->IsNull("ExpDate"));
  QCOMPARE(back->Date("SJJHDate"), T(1901, 1, 1));
  QCOMPARE(back->Date("XQDate"), T(2026, 3, 1));
  QCOMPARE(back->Date("XFDate"), T(2026, 3, 1, 12, 0, 5));
  QCOMPARE(back->Date("RelBillDate"), T(2026, 3, 1, 12, 0, 5));
  // The line has the deal price 8 and the tax rate 25, so the derived price is 8 × 1.25 = 10.
  QCOMPARE(back->Dec("Price"), Decimal(10));
  // Empty texts are stored as empty texts, so conditions on '' find them.
  QCOMPARE(a.db().Scalar(QStringLiteral("Select Count(*) From JXC_IOCKCJB Where Remark = '' And CLCode = ''")).toInt(), 1);

  // The taxed price column always follows the deal price and the tax rate.
  QVERIFY(a.db().Execute(QStringLiteral("Update JXC_IOCKCJB Set Price = 99 Where ID = 9")));
  // The existing row is opened and saved over without AddNew, so this takes the edit path of
  // Serial. The 99 put into the column directly has to give way to 10, calculated anew from the
  // line.
  auto again = a.db().OpenRecordset(QStringLiteral("Select * From JXC_IOCKCJB Where ID = 9"));
  m.Serial(false, *again);
  QVERIFY(again->Update());
  QCOMPARE(a.db().Scalar(QStringLiteral("Select Price From JXC_IOCKCJB Where ID = 9")).value<Decimal>(), Decimal(10));
}

void TestMtlStorage::aValueThatDoesNotFitIsLoggedAndSkipped() {
  testsupport::TempProgramFolder folder;
  folder.sub(QStringLiteral("Log"));
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.db().ExecuteScript(QStringLiteral(
      "CREATE TABLE T_Big (ID INTEGER PRIMARY KEY, OrderNo MONEY, Remark VARCHAR(20), MtlType INTEGER);\n")));
  // 3000000000 is above 2147483647, the largest value of a 32-bit int, but fits a MONEY column.
  // OrderNo stands before Remark and MtlType in the table, so these two are loaded only if the
  // loop goes on after the failure.
  QVERIFY(a.insert("T_Big", {{"ID", 1}, {"OrderNo", V("3000000000")}, {"Remark", "ok"}, {"MtlType", 2}}));
  clsMtl m;
  m.OrderNo = 5;
  m.Serial(true, *a.db().OpenRecordset(QStringLiteral("Select * From T_Big")));
  // The field keeps the 5 it had before loading; it is neither set to 0 nor to a cut-off number.
  QCOMPARE(m.OrderNo, 5);
  QCOMPARE(m.Remark, QStringLiteral("ok"));
  QCOMPARE(m.MtlType, 2);
  const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Log/ErrorOper.log")));
  // One line end means one entry, so the columns that were loaded without trouble log nothing. The
  // entry names the column at fault.
  QCOMPARE(log.count(QStringLiteral("\r\n")), 1);
  QVERIFY2(log.contains(QStringLiteral("clsMtl.Serial(sFiled=OrderNo)")), qPrintable(log));
  QVERIFY(log.contains(QStringLiteral("可能是数据库字段长度不够")));
}

void TestMtlStorage::rowWithoutKnownColumns() {
  GOODS_OPEN_ACCOUNT_SET(a);
  QVERIFY(a.db().ExecuteScript(QStringLiteral("CREATE TABLE T_None (RowKey INTEGER PRIMARY KEY, Other VARCHAR(20));\n")));
  QVERIFY(a.insert("T_None", {{"RowKey", 1}, {"Other", "x"}}));
  auto rs = a.db().OpenRecordset(QStringLiteral("Select * From T_None"));
  clsMtl m;
  // Both columns of T_None are unknown to the line, even the key. Code is set beforehand to show
  // that a load without any matching column leaves the line as it was; the discount of 1 is the
  // one a new line starts with.
  m.Code = QStringLiteral("keep");
  m.Serial(true, *rs);
  QCOMPARE(m.Code, QStringLiteral("keep"));
  QCOMPARE(m.Agio(), Decimal(1));
  m.Serial(false, *rs);
  // Saving without a matching column must not even begin an edit. The caller then has nothing to
  // update or cancel, and the row keeps its value.
  QVERIFY(!rs->EditPending());
  QCOMPARE(a.db().Scalar(QStringLiteral("Select Other From T_None")).toString(), QStringLiteral("x"));
}

TV_TEST_GUILESS_MAIN(TestMtlStorage)
#include "tst_mtlstorage.moc"
