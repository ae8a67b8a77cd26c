// Goods lines into goods grid rows and back, by column key.

#include <QtTest>

#include "core/Progress.h"

#include "goods/GoodsContext.h"
#include "goods/LineTable.h"
#include "goods/helpers/GoodsTestDb.h"
#include "goods/mdlMtlGrid.h"
#include "support/RowWriter.h"
#include "support/TempProgramFolder.h"
#include "support/TestDatabases.h"
#include "support/TestRegistry.h"

using core::Decimal;
using namespace goods;

namespace {
using testsupport::D;

// Finds the column through its key, so the expectations do not depend on where a key stands in the
// list a test passes to LineTable.
QString cell(LineTable& g, int row, const char* key) { return g.TextMatrix(row, g.ColIndex(QLatin1String(key))); }

// Builds the usual test line from text, so that fractions such as 1.234567 stay exact decimals.
// The name is made from the code, which therefore has to be set first. The deal price is set on a
// line without a list price, so the list price follows it and the discount stays 1.
MtlPtr line(const char* code, const char* amount, const char* cjPrice) {
  auto m = std::make_shared<clsMtl>();
  m->Code = QLatin1String(code);
  m->name = QStringLiteral("名称") + m->Code;
  m->SetAmount(D(amount));
  m->SetCJPrice(D(cjPrice));
  return m;
}

// The keys take the columns from 1 on. Column 0 has no key of its own here and shows the row
// number.
const QStringList kBillKeys = {"ID", "CLCode", "CLName", "Unit", "Amount", "OriginPrice", "Agio", "CJPrice", "Cess",
                               "Price", "SumP", "SumCess", "PiHao", "UseDate", "ExpDate", "Remark", "UBAmount",
                               "UAmount1", "UAmount2", "FZUnit", "PDAmount", "QMAmount", "AgioFlag", "JS", "PerJS"};
}  // namespace

// Most tests fill a LineTable by hand, run one mdlMtl call on it and compare cells or line fields;
// row 0 is the heading row, so data starts at row 1. Both directions are covered first on their
// own and then together in valuesSurviveTheRoundTrip. Only loadQueryIntoGrid opens a database and
// runs once per engine.
class TestMtlGrid : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Runs before each test and each data row. The settings are global, so without this the MoneyLen
  // of derivedColumns would carry over into the tests after it.
  void init() { SetParms(GoodsParms{}); }
  void lineIntoRow();
  void missingKeysAndColumnZero();
  void derivedColumns();
  void expiryFromBatchNumber_data();
  void expiryFromBatchNumber();
  void rowColours_data();
  void rowColours();
  void rowBackIntoLine();
  void pricesReadInTheirOrder_data();
  void pricesReadInTheirOrder();
  void pickListReadStopsAtAMissingColumn();
  void valuesSurviveTheRoundTrip();
  void loadQueryIntoGrid_data() { testsupport::AddEngineRows(); }
  void loadQueryIntoGrid();
};

// Writes one line into row 2 and checks three things together: the cells, the line object the row
// keeps, and what the writing does to that line.
void TestMtlGrid::lineIntoRow() {
  LineTable g(kBillKeys);
  g.setRows(3);
  MtlPtr m = line("A01", "-2", "1.234567");
  m->ID = 7;
  m->Unit = QStringLiteral("瓶");
  m->PDAmount = Decimal(12);
  // With false as the last argument the derived columns are left out, which is why SumP has to be
  // empty further down. The calls with true fill it.
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 2, false));
  QCOMPARE(g.RowMtl(2).get(), m.get());  // the same object, no copy
  QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("2"));
  QCOMPARE(cell(g, 2, "ID"), QStringLiteral("7"));
  QCOMPARE(cell(g, 2, "CLCode"), QStringLiteral("A01"));
  QCOMPARE(cell(g, 2, "CLName"), QStringLiteral("名称A01"));
  QCOMPARE(cell(g, 2, "Amount"), QStringLiteral("-2"));
  // The book quantity of a stock-take line: counted 12, difference -2.
  QCOMPARE(cell(g, 2, "QMAmount"), QStringLiteral("14"));
  // Without the derived columns the taxed price is not rounded.
  QCOMPARE(cell(g, 2, "Price"), QStringLiteral("1.234567"));
  QVERIFY(cell(g, 2, "SumP").isEmpty());
  // PerJS turned a JS of 0 into 1 after the JS column was written.
  QCOMPARE(cell(g, 2, "JS"), QStringLiteral("0"));
  QCOMPARE(cell(g, 2, "PerJS"), QStringLiteral("-2"));
  // Writing to the grid is not read-only for the line: its JS is 1 from here on, so writing the
  // same line again would show 1 in the JS cell.
  QCOMPARE(m->JS, Decimal(1));
  // A null line is reported with false, whereas the row outside the grid below still returns true.
  // The result therefore does not tell whether a cell was written.
  QVERIFY(!mdlMtl::UpdateMtlToGrid(g, nullptr, 1, true));
  // A row outside the grid writes nothing.
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 9, true));
  // The grid is not grown to make room for row 9.
  QCOMPARE(g.Rows(), 3);
}

// Most of the keys a line could fill have no column here, and the write has to pass over them and
// still succeed. Column 0 is given the key Name on purpose: the row number must win there, so the
// cell shows 1 and not 名称A01.
void TestMtlGrid::missingKeysAndColumnZero() {
  LineTable g({"Code", "Amount"});
  g.setColKey(0, QStringLiteral("Name"));
  g.setRows(2);
  MtlPtr m = line("A01", "3", "2");
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 1, true));
  QCOMPARE(g.TextMatrix(1, 0), QStringLiteral("1"));
  QCOMPARE(cell(g, 1, "Code"), QStringLiteral("A01"));
  QCOMPARE(cell(g, 1, "Amount"), QStringLiteral("3"));
}

// Covers the columns worked out from the line: first while the whole row is written, then through
// UpdateTailGridByRow after the line has changed.
void TestMtlGrid::derivedColumns() {
  GoodsParms p;
  p.MoneyLen = 2;
  SetParms(p);
  LineTable g(kBillKeys);
  g.setRows(2);
  // 1 x 10.125 lies exactly between two cents. Rounding half up would show 10.13.
  MtlPtr m = line("A01", "1", "10.125");
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 1, true));
  // Half to even at MoneyLen decimals.
  QCOMPARE(cell(g, 1, "SumP"), QStringLiteral("10.12"));
  // With 10 percent tax the price is 1.234567 x 1.1 = 1.3580237. For 171 pieces the untaxed sum is
  // 211.110957, the tax on it 21.11 and the total 232.22.
  m->SetCJPrice(D("1.234567"));
  m->Cess = Decimal(10);
  m->SetAmount(Decimal(171));
  // The text gives the factors 12 and 144, so 171 splits into 1 x 144, 2 x 12 and 3 left over.
  m->SetFZUnit(QStringLiteral("箱=12=144"));
  // No line is passed in. The call works from the object that UpdateMtlToGrid left in row 1, so it
  // needs that earlier write, and it sees the changes just made through m.
  mdlMtl::UpdateTailGridByRow(g, 1);
  QCOMPARE(cell(g, 1, "Price"), QStringLiteral("1.358"));
  QCOMPARE(cell(g, 1, "SumCess"), QStringLiteral("21.11"));
  QCOMPARE(cell(g, 1, "SumP"), QStringLiteral("232.22"));
  // The unit split of the current quantity, on the line too.
  QCOMPARE(cell(g, 1, "UAmount2"), QStringLiteral("1"));
  QCOMPARE(cell(g, 1, "UAmount1"), QStringLiteral("2"));
  QCOMPARE(cell(g, 1, "UBAmount"), QStringLiteral("3"));
  QCOMPARE(m->UBAmount(), Decimal(3));
}

void TestMtlGrid::expiryFromBatchNumber_data() {
  QTest::addColumn<QString>("batch");
  QTest::addColumn<int>("months");
  QTest::addColumn<QDateTime>("before");
  QTest::addColumn<QString>("shown");
  // An expiry date the line already has, to tell "left alone" from "cleared" in the rows below.
  const QDateTime set(QDate(2030, 1, 1), QTime(0, 0));
  // The first eight characters are read as the date and the A7 behind them is ignored: 15 January
  // plus 6 months.
  QTest::newRow("date plus shelf life") << "20260115A7" << 6 << QDateTime() << "2026-07-15";
  // Six months after 31 August would be 31 February, so the last day of that month is taken; 2027
  // is no leap year.
  QTest::newRow("month end") << "20260831" << 6 << QDateTime() << "2027-02-28";
  // Too short to hold a date, so the expiry on the line stays as it was.
  QTest::newRow("seven characters") << "2026011" << 6 << set << "2030-01-01";
  QTest::newRow("no valid month") << "20261315" << 6 << set << "2030-01-01";
  // The batch number does hold a date, but one before 1901 counts as no date and even removes the
  // expiry set earlier.
  QTest::newRow("before 1901 is none") << "18991231" << 0 << set << "";
  // The first day that still counts as a date. With a shelf life of 0 the batch date itself is the
  // expiry.
  QTest::newRow("1 January 1901 stays") << "19010101" << 0 << QDateTime() << "1901-01-01";
}

void TestMtlGrid::expiryFromBatchNumber() {
  QFETCH(QString, batch);
  QFETCH(int, months);
  QFETCH(QDateTime, before);
  QFETCH(QString, shown);
  LineTable g({"PiHao", "ExpDate"});
  g.setRows(2);
  MtlPtr m = line("A01", "1", "1");
  m->PiHao = batch;
  m->UseDate = months;
  m->ExpDate = before;
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 1, true));
  QCOMPARE(cell(g, 1, "ExpDate"), shown);
  // The result goes to the line as well as the cell: an empty cell has to go with an invalid date
  // on the line.
  QCOMPARE(m->ExpDate.isValid(), !shown.isEmpty());
}

void TestMtlGrid::rowColours_data() {
  QTest::addColumn<bool>("saved");
  QTest::addColumn<QString>("amount");
  QTest::addColumn<int>("tdFlag");
  QTest::addColumn<int>("editFlag");
  QTest::addColumn<int>("first");  // columns 0 to 3
  QTest::addColumn<int>("last");   // the last column
  // Colour 0 stands for a cell without a colour of its own.
  QTest::newRow("saved line") << true << "1" << 0 << 0 << 0 << 0;
  QTest::newRow("new line") << false << "1" << 0 << 0 << kNewLineColour << 0;
  // Grey takes the place of the new-line colour; the two are not mixed across the row.
  QTest::newRow("new negative line is grey") << false << "-1" << 0 << 0 << kReturnedLineColour << 0;
  // TDFlag alone is enough, although the line is saved and its quantity is positive.
  QTest::newRow("returned line") << true << "1" << 1 << 0 << kReturnedLineColour << 0;
  // The negative quantity brings no grey here, and this is the one case where the colour reaches
  // the last column.
  QTest::newRow("edited line, whole row") << true << "-1" << 0 << 1 << kNewLineColour << kNewLineColour;
}

void TestMtlGrid::rowColours() {
  QFETCH(bool, saved);
  QFETCH(QString, amount);
  QFETCH(int, tdFlag);
  QFETCH(int, editFlag);
  QFETCH(int, first);
  QFETCH(int, last);
  LineTable g(kBillKeys);
  g.setRows(2);
  MtlPtr m = line("A01", qPrintable(amount), "1");
  m->IsSaved = saved;
  m->TDFlag = tdFlag;
  m->EditFlag = editFlag;
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 1, false));
  for (int c = 0; c <= 3; ++c) QCOMPARE(g.CellBackColor(1, c), first);
  QCOMPARE(g.CellBackColor(1, g.Cols() - 1), last);
}

// Each cell holds text that is awkward in its own way, so the test fixes which column wins, how
// numbers are cut or rounded, and which cells are ignored.
void TestMtlGrid::rowBackIntoLine() {
  // Code and CLCode stand side by side, as do CLName and Name, to show which wins: CLCode for the
  // code and Name for the name, whatever their order in the grid.
  LineTable g({"ID", "Code", "CLCode", "CLName", "Name", "OrderNo", "Price", "Amount", "AgioFlag", "UseDate",
                    "Remark", "XQDate", "MtlType"});
  g.setRows(3);
  auto set = [&](const char* key, const char* text) { g.setTextMatrix(2, g.ColIndex(QLatin1String(key)), QString::fromUtf8(text)); };
  set("ID", "");
  set("Code", "B1");
  set("CLCode", "A1");
  set("CLName", "旧名");
  set("Name", "新名");
  set("OrderNo", "9");
  set("Price", "12.5元");
  set("Amount", "1,200");
  set("AgioFlag", "2.5");
  set("UseDate", "3.5");
  set("Remark", "  留空格 ");
  set("XQDate", "2026-01-15 16:30:00");
  set("MtlType", "3");
  clsMtl m;
  // An ID from before the read. Empty, 0 and -3 in the ID cell must leave it alone; only a
  // positive number such as 12 replaces it.
  m.ID = 5;
  mdlMtl::UpdateGridRowToMtl(g, 2, m);
  QCOMPARE(m.ID, 5);
  QCOMPARE(m.Code, QStringLiteral("A1"));
  QCOMPARE(m.name, QStringLiteral("新名"));
  // Taken from the grid row, not from the 9 in the OrderNo cell.
  QCOMPARE(m.OrderNo, 2);
  // The Price column lands in SalePrice, and the text after the number is dropped. The taxed price
  // of the line stays 0.
  QCOMPARE(m.SalePrice, D("12.5"));
  QCOMPARE(m.Price(), Decimal());
  // Reading stops at the comma, so "1,200" becomes 1 and not 1200.
  QCOMPARE(m.Amount(), Decimal(1));
  // Whole numbers round half to even: 2.5 gives 2, and 3.5 in UseDate gives 4.
  QCOMPARE(m.AgioFlag, 2);
  QCOMPARE(m.UseDate, 4);
  QCOMPARE(m.Remark, QStringLiteral("  留空格 "));
  QCOMPARE(m.XQDate, QDateTime(QDate(2026, 1, 15), QTime(16, 30)));
  QCOMPARE(m.MtlType, 0);  // not read back
  for (const char* id : {"0", "-3"}) {
    set("ID", id);
    mdlMtl::UpdateGridRowToMtl(g, 2, m);
    QCOMPARE(m.ID, 5);
  }
  set("ID", "12");
  mdlMtl::UpdateGridRowToMtl(g, 2, m);
  QCOMPARE(m.ID, 12);
}

void TestMtlGrid::pricesReadInTheirOrder_data() {
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<QString>("origin");
  QTest::addColumn<QString>("deal");
  QTest::addColumn<QString>("agio");
  QTest::addColumn<QString>("previousAgio");
  QTest::addColumn<QString>("wantOrigin");
  QTest::addColumn<QString>("wantDeal");
  QTest::addColumn<QString>("wantAgio");
  const QStringList all{"OriginPrice", "CJPrice", "Agio"};
  // 100 x 0.8 = 80 replaces the 90 that was read from the deal price cell.
  QTest::newRow("the discount decides") << all << "100" << "90" << "0.8" << "1" << "100" << "80" << "0.8";
  // A discount of 0 is kept as 0, but the deal price goes to the list price instead of to 0.
  QTest::newRow("discount 0 keeps the list price") << all << "100" << "90" << "0" << "1" << "100" << "100" << "0";
  // A deal price of 0 wipes the list price of 100 too, so the discount read afterwards has nothing
  // to work on.
  QTest::newRow("deal price 0 clears") << all << "100" << "0" << "0.8" << "1" << "0" << "0" << "0.8";
  // The list price is worked back from the deal price with the discount the line had before the
  // read: 40 / 0.5 = 80.
  QTest::newRow("list price 0, same discount") << all << "0" << "40" << "0.5" << "0.5" << "80" << "40" << "0.5";
  // With no discount cell to override it, the deal price decides: 90 / 100 = 0.9.
  QTest::newRow("without a discount column") << QStringList{"OriginPrice", "CJPrice"} << "100" << "90" << ""
                                              << "1" << "100" << "90" << "0.9";
}

void TestMtlGrid::pricesReadInTheirOrder() {
  QFETCH(QStringList, keys);
  QFETCH(QString, origin);
  QFETCH(QString, deal);
  QFETCH(QString, agio);
  QFETCH(QString, previousAgio);
  QFETCH(QString, wantOrigin);
  QFETCH(QString, wantDeal);
  QFETCH(QString, wantAgio);
  LineTable g(keys);
  g.setRows(2);
  const QStringList cells{origin, deal, agio};
  // Runs over the keys and not the cells, so the row without a discount column simply leaves its
  // third text unused.
  for (int i = 0; i < keys.size(); ++i) g.setTextMatrix(1, i + 1, cells[i]);
  clsMtl m;
  // Has to be set before the read, because a list price of 0 is filled by way of this value.
  m.SetAgio(D(qPrintable(previousAgio)));
  mdlMtl::UpdateGridRowToMtl(g, 1, m);
  QCOMPARE(m.OriginPrice().toString(), wantOrigin);
  QCOMPARE(m.CJPrice().toString(), wantDeal);
  QCOMPARE(m.Agio().toString(), wantAgio);
}

// Unlike UpdateGridRowToMtl, this read gives up at the first column it needs and cannot find. What
// it has read up to then stays on the line, and the error goes to the log.
void TestMtlGrid::pickListReadStopsAtAMissingColumn() {
  // Gives the error log a place of its own, with the Log folder made beforehand, so that the test
  // can read it back.
  testsupport::TempProgramFolder folder;
  folder.sub(QStringLiteral("Log"));
  LineTable g({"Code", "Name", "OriginPrice", "Amount", "Agio", "JF", "XHType", "Unit", "UseDate"});
  g.setRows(4);
  const QStringList cells{"A01", "矿泉水", "10", "2", "0.5", "1", "500ml", "瓶", "6"};
  for (int i = 0; i < cells.size(); ++i) g.setTextMatrix(3, i + 1, cells[i]);
  clsMtl m;
  mdlMtl::UpdateGridRowToMtlEx(g, 3, m);
  QCOMPARE(m.Code, QStringLiteral("A01"));
  QCOMPARE(m.name, QStringLiteral("矿泉水"));
  QCOMPARE(m.OrderNo, 3);
  QCOMPARE(m.CJPrice(), Decimal(5));
  QCOMPARE(m.Amount(), Decimal(2));
  QCOMPARE(m.JF, Decimal(1));
  QCOMPARE(m.XHType, QStringLiteral("500ml"));
  QCOMPARE(m.Unit, QStringLiteral("瓶"));
  // The UseDate cell holds 6, but the read ended before reaching it. AgioFlag likewise keeps the 1
  // a new line starts with.
  QCOMPARE(m.UseDate, 0);
  QCOMPARE(m.AgioFlag, 1);
  const QString log = QString::fromUtf8(folder.readFile(QStringLiteral("Log/ErrorOper.log")));
  QVERIFY2(log.contains(QStringLiteral("mdlMtlUpdateGridRowToMtlEx(3)")), qPrintable(log));
}

void TestMtlGrid::valuesSurviveTheRoundTrip() {
  LineTable g(kBillKeys);
  g.setRows(2);
  MtlPtr m = line("A01", "3.333333", "0.000001");
  // The list price and the discount set after it work out the deal price anew, so the 0.000001
  // given to line() is replaced by 7.777777 x 0.123457, about 0.96.
  m->SetOriginPrice(D("7.777777"));
  m->SetAgio(D("0.123457"));
  m->Cess = D("17");
  // Looks like a number with a comma, but as a remark it has to come back letter for letter.
  m->Remark = QStringLiteral("1,200 元");
  QVERIFY(mdlMtl::UpdateMtlToGrid(g, m, 1, true));
  // A fresh line, so that equal values can only have come through the cells.
  clsMtl back;
  mdlMtl::UpdateGridRowToMtl(g, 1, back);
  QCOMPARE(back.Amount(), m->Amount());
  QCOMPARE(back.OriginPrice(), m->OriginPrice());
  QCOMPARE(back.Agio(), m->Agio());
  QCOMPARE(back.CJPrice(), m->CJPrice());
  QCOMPARE(back.Cess, m->Cess);
  QCOMPARE(back.Remark, m->Remark);
}

void TestMtlGrid::loadQueryIntoGrid() {
  QFETCH(int, engine);
  if (engine == 1) TV_REQUIRE_PG();
  goodstest::AccountSet a;
  QVERIFY2(a.open(engine), qPrintable(a.error()));
  for (int i = 1; i <= 3; ++i)
    QVERIFY(a.insert("JXC_IOCKCJB", {{"ID", i}, {"BillCode", "RK1"}, {"OrderNo", i}, {"CLCode", QStringLiteral("A%1").arg(i)},
                                     {"Amount", i * 2}, {"CJPrice", 5}, {"OriginPrice", 10}, {"Agio", QVariant::fromValue(D("0.5"))}}));
  QList<int> progress;
  QStringList captions;
  struct Sink : core::Progress::Sink {
    QStringList* captions;
    QList<int>* progress;
    void SetProgressOn(const QString& c, const QString&) override { *captions << c; }
    void SetProgressValue(int v) override { *progress << v; }
    // Goes into the same list as the captions, so one comparison proves that progress was switched
    // on once and then off.
    void SetProgressOff() override { *captions << QStringLiteral("off:"); }
  } sink;
  sink.captions = &captions;
  sink.progress = &progress;
  core::Progress::SetSink(&sink);
  LineTable g(kBillKeys);
  // One row more than needed: the load has to bring the grid to the heading and three lines, 4
  // rows.
  g.setRows(5);
  QVERIFY(mdlMtl::LoadMtlRsToGrid(g, a.db(), QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ? Order By OrderNo"),
                                  {"RK1"}));
  // The sink is a local object and is taken out once the first load is done; the two loads below
  // add nothing to the lists.
  core::Progress::SetSink(nullptr);
  QCOMPARE(g.Rows(), 4);
  QCOMPARE(cell(g, 3, "CLCode"), QStringLiteral("A3"));
  QCOMPARE(cell(g, 3, "Amount"), QStringLiteral("6"));
  QCOMPARE(g.TextMatrix(3, 0), QStringLiteral("3"));
  // Lines from the database count as saved, so the row does not get the new-line colour.
  QVERIFY(g.RowMtl(1)->IsSaved);
  QCOMPARE(g.CellBackColor(1, 0), 0);
  QVERIFY(cell(g, 1, "SumP").isEmpty());
  QCOMPARE(g.CurrentRow(), 1);
  QVERIFY(g.Redraw());
  QCOMPARE(captions, (QStringList{"正在加载分部分项数据到网格", "off:"}));
  QCOMPARE(progress.last(), 100);

  // No rows found returns false, as a failed query does below. In both cases the old lines are
  // gone and just the heading row is left.
  QVERIFY(!mdlMtl::LoadMtlRsToGrid(g, a.db(), QStringLiteral("Select * From JXC_IOCKCJB Where BillCode = ?"), {"none"}));
  QCOMPARE(g.Rows(), 1);
  QVERIFY(!mdlMtl::LoadMtlRsToGrid(g, a.db(), QStringLiteral("Select * From No_Such_Table")));
  QCOMPARE(g.Rows(), 1);
  // Drawing has to be on again after an error too, or the grid would stay frozen on screen.
  QVERIFY(g.Redraw());
}

TV_TEST_GUILESS_MAIN(TestMtlGrid)
#include "tst_mtlgrid.moc"
