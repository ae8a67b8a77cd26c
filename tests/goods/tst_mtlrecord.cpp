// The goods line: its price, unit and sum arithmetic, the stock-limit
// warning, and copies.

#include <QtTest>

#include "goods/clsMtl.h"
#include "support/FakeClock.h"
#include "support/TestRegistry.h"

using core::Decimal;
using goods::clsMtl;

namespace {

// Takes text and not a double, so that values such as 0.333333 are exact.
Decimal D(const QString& t) { return Decimal::Parse(t).value(); }

// Runs "Name=value" steps on the line, in order.
void apply(clsMtl& m, const QString& steps) {
  // The order matters, because many setters work out other fields from what is already on the
  // line: a discount set before the list price takes another path than one set after it.
  for (const QString& step : steps.split(';', Qt::SkipEmptyParts)) {
    const QString key = step.section('=', 0, 0).trimmed();
    // Everything after the first equals sign, so that the unit text in "FZUnit=箱=12=144" keeps its
    // own equals signs. A step without a value, such as CalcFJAmount, gives an empty text that is
    // not parsed.
    const QString val = step.section('=', 1);
    if (key == "OriginPrice") m.SetOriginPrice(D(val));
    else if (key == "Agio") m.SetAgio(D(val));
    else if (key == "CJPrice") m.SetCJPrice(D(val));
    else if (key == "Cess") m.Cess = D(val);
    else if (key == "Amount") m.SetAmount(D(val));
    else if (key == "Price") m.SetPrice(D(val));
    else if (key == "UpdatePrice") m.UpdatePrice(D(val));
    else if (key == "FZUnit") m.SetFZUnit(val);
    else if (key == "UBAmount") m.SetUBAmount(D(val));
    else if (key == "UAmount1") m.SetUAmount1(D(val));
    else if (key == "UAmount2") m.SetUAmount2(D(val));
    else if (key == "UPrice1") m.SetUPrice1(D(val));
    else if (key == "UPrice2") m.SetUPrice2(D(val));
    else if (key == "CostPrice") m.CostPrice = D(val);
    else if (key == "PriceNew") m.PriceNew = D(val);
    else if (key == "JS") m.JS = D(val);
    else if (key == "MtlType") m.MtlType = val.toInt();
    else if (key == "CalcFJAmount") m.CalcFJAmount();
    else if (key == "UpdateSumP") m.UpdateSumP(D(val));
    else QFAIL(qPrintable("unknown step " + key));
  }
}

// The line is not const because reading can change it: PerJS turns a JS of 0 into 1.
Decimal read(clsMtl& m, const QString& key) {
  if (key == "CJPrice") return m.CJPrice();
  if (key == "OriginPrice") return m.OriginPrice();
  if (key == "Agio") return m.Agio();
  if (key == "Price") return m.Price();
  if (key == "Amount") return m.Amount();
  if (key == "SumHK") return m.SumHK();
  if (key == "SumP") return m.SumP();
  if (key == "SumPEx") return m.SumPEx();
  if (key == "SumCess") return m.SumCess();
  if (key == "SumYH") return m.SumYH();
  if (key == "SumDiffPrice") return m.SumDiffPrice();
  if (key == "SumLR") return m.SumLR();
  if (key == "SumLRRate") return m.SumLRRate();
  if (key == "SumCost") return m.SumCost();
  if (key == "UXS1") return m.UXS1();
  if (key == "UXS2") return m.UXS2();
  if (key == "UBAmount") return m.UBAmount();
  if (key == "UAmount1") return m.UAmount1();
  if (key == "UAmount2") return m.UAmount2();
  if (key == "UPrice1") return m.UPrice1();
  if (key == "PerJS") return m.PerJS();
  if (key == "JS") return m.JS;
  // There is no value to return for an unknown key, so the run is aborted.
  qFatal("unknown value %s", qPrintable(key));
}

}  // namespace

// Works on the line object alone, without a database or settings. Most of the arithmetic is in one
// table: apply() runs the steps of a row on a fresh line, and read() fetches each expected value.
class TestMtlRecord : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void newLine();
  void arithmetic_data();
  void arithmetic();
  void taxRateOfMinus100ChangesNothing();
  void unitSplitRefusesAFactorThatRoundsToZero();
  void warning_data();
  void warning();
  void cellText();
  void cloneCopiesPricesThroughTheSetters();
};

void TestMtlRecord::newLine() {
  // The clock has to be in place before the line is made, since the line takes its dates from it
  // when constructed.
  testsupport::FakeClock clock(QDateTime(QDate(2026, 3, 4), QTime(10, 30, 0)));
  clsMtl m;
  QCOMPARE(m.Agio(), Decimal(1));
  QCOMPARE(m.AgioFlag, 1);
  QCOMPARE(m.OriginPrice(), Decimal());
  QCOMPARE(m.CJPrice(), Decimal());
  QCOMPARE(m.Price(), Decimal());
  QCOMPARE(m.Amount(), Decimal());
  QCOMPARE(m.SumP(), Decimal());
  QVERIFY(!m.IsSaved);
  QCOMPARE(m.ID, 0);
  QCOMPARE(m.XFDate, QDateTime(QDate(2026, 3, 4), QTime(10, 30, 0)));
  // XFDate keeps the time of day; XQDate starts at midnight.
  QCOMPARE(m.XQDate, QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
}

void TestMtlRecord::arithmetic_data() {
  QTest::addColumn<QString>("steps");
  QTest::addColumn<QString>("expected");
  // 10 x 0.5 = 5, and with 25 percent tax 6.25. For two pieces that is 10 without tax, 12.5 with
  // it and 2.5 tax. SumYH is the list value less the taxed sum, 20 - 12.5 = 7.5.
  QTest::newRow("list price then discount") << "OriginPrice=10;Agio=0.5;Cess=25;Amount=2"
                                            << "CJPrice=5;Price=6.25;SumHK=10;SumP=12.5;SumCess=2.5;SumYH=7.5";
  // The same figures as the row above, so the two setters may be called in either order.
  QTest::newRow("discount then list price") << "Agio=0.5;OriginPrice=10;Cess=25;Amount=2"
                                            << "CJPrice=5;Price=6.25;SumP=12.5;SumCess=2.5";
  // The deal price shows the list price and not 0, while the line amount is 0. The two cannot be
  // worked out from each other here.
  QTest::newRow("discount 0 prices at list, sums 0") << "OriginPrice=10;Agio=0.5;Cess=25;Amount=2;Agio=0"
                                                     << "CJPrice=10;Agio=0;SumP=0";
  QTest::newRow("deal price 0 clears the list price") << "OriginPrice=10;Agio=0.5;CJPrice=0"
                                                      << "OriginPrice=0;CJPrice=0;Agio=0.5";
  // The list price is worked back through the discount: 5 / 0.5 = 10.
  QTest::newRow("deal price without list price sets it") << "Agio=0.5;CJPrice=5" << "OriginPrice=10;Agio=0.5";
  // With a list price present the discount gives way: 5 / 20 = 0.25.
  QTest::newRow("deal price with list price sets the discount") << "OriginPrice=20;CJPrice=5"
                                                                << "OriginPrice=20;Agio=0.25";
  // 12.5 / 1.25 = 10 goes into the deal price, which was still 0.
  QTest::newRow("taxed price only fills an empty deal price") << "Cess=25;Price=12.5" << "CJPrice=10;Price=12.5";
  // The deal price of 5 is already there, so the 12.5 is ignored and the taxed price stays 5 x
  // 1.25.
  QTest::newRow("taxed price leaves a deal price") << "OriginPrice=10;Agio=0.5;Cess=25;Price=12.5"
                                                   << "CJPrice=5;Price=6.25";
  // Unlike Price, this replaces the existing deal price of 5. The result of 10 equals the list
  // price, so the discount becomes 1.
  QTest::newRow("typed taxed price always derives") << "OriginPrice=10;Agio=0.5;Cess=25;UpdatePrice=12.5"
                                                    << "CJPrice=10;Price=12.5;Agio=1";
  QTest::newRow("multi-unit text sets both factors") << "FZUnit=箱=12=144" << "UXS1=12;UXS2=144";
  QTest::newRow("empty multi-unit text changes nothing") << "FZUnit=箱=12=144;FZUnit=" << "UXS1=12;UXS2=144";
  // The new text has no second factor, and the 144 from the earlier text remains in force.
  QTest::newRow("shorter multi-unit text keeps the second factor") << "FZUnit=箱=12=144;FZUnit=瓶=6"
                                                                   << "UXS1=6;UXS2=144";
  // 3 + 2 x 12 + 1 x 144 = 171.
  QTest::newRow("unit parts make the quantity") << "FZUnit=箱=12=144;UBAmount=3;UAmount1=2;UAmount2=1"
                                                << "Amount=171";
  // The larger factor goes first: 171 holds 144 once, the remaining 27 holds 12 twice, and 3 are
  // left.
  QTest::newRow("quantity splits into units") << "FZUnit=箱=12=144;Amount=171;CalcFJAmount"
                                              << "UAmount2=1;UAmount1=2;UBAmount=3";
  QTest::newRow("whole second units") << "FZUnit=箱=12=144;Amount=288;CalcFJAmount"
                                      << "UAmount2=2;UAmount1=0;UBAmount=0";
  // 25 = 2 x 10 + 2 x 2 + 1. The factors are small enough for each of the three parts to be
  // filled.
  QTest::newRow("factors 2 and 10") << "FZUnit=x=2=10;Amount=25;CalcFJAmount" << "UAmount2=2;UAmount1=2;UBAmount=1";
  QTest::newRow("without multi-unit text the parts leave the quantity") << "Amount=5;UAmount1=2;UAmount2=1"
                                                                         << "Amount=5";
  // 24 / 12 = 2 for a single piece; the row below gets the same 2 from 288 / 144.
  QTest::newRow("price per first unit") << "FZUnit=箱=12=144;UPrice1=24" << "CJPrice=2;UPrice1=24";
  QTest::newRow("price per second unit") << "FZUnit=箱=12=144;UPrice2=288" << "CJPrice=2";
  QTest::newRow("unit prices without factors do nothing") << "CJPrice=3;UPrice1=24;UPrice2=288" << "CJPrice=3";
  // PerJS has to stand before JS in the expected list: JS becomes 1 only through the reading of
  // PerJS.
  QTest::newRow("quantity per piece turns JS 0 into 1") << "Amount=5" << "PerJS=5;JS=1";
  // For MtlType 7 the reading leaves JS at 0.
  QTest::newRow("fee line has no quantity per piece") << "Amount=5;MtlType=7" << "PerJS=0;JS=0";
  // The cost is 0 here, and the rate has to come out as 0 instead of dividing by it.
  QTest::newRow("profit rate without cost") << "CJPrice=12" << "SumLRRate=0";
  // A profit of 4 on a cost of 8 is 50 percent. For three pieces the profit is 12 and the cost 24.
  QTest::newRow("profit rate") << "CJPrice=12;CostPrice=8;Amount=3" << "SumLRRate=50;SumLR=12;SumCost=24";
  // The amount includes tax: 4 x 1.25 = 5 a piece, and 15 / 5 = 3.
  QTest::newRow("quantity from a line amount") << "CJPrice=4;Cess=25;UpdateSumP=15" << "Amount=3";
  // The new price less the deal price, times the quantity: (5 - 4) x 2.
  QTest::newRow("price change value") << "CJPrice=4;Amount=2;PriceNew=5" << "SumDiffPrice=2";
  // Thirds: the deal price keeps what was typed even though the discount rounds.
  QTest::newRow("exact deal price with a recurring discount") << "OriginPrice=3;CJPrice=1;Amount=3"
                                                              << "CJPrice=1;Agio=0.333333;SumP=3";
}

void TestMtlRecord::arithmetic() {
  QFETCH(QString, steps);
  QFETCH(QString, expected);
  clsMtl m;
  apply(m, steps);
  // Read in the order written, which matters for values that change when they are read.
  for (const QString& e : expected.split(';')) {
    const QString key = e.section('=', 0, 0);
    QCOMPARE(read(m, key).toString(), D(e.section('=', 1)).toString());
  }
}

void TestMtlRecord::taxRateOfMinus100ChangesNothing() {
  clsMtl m;
  // At -100 percent the divisor 1 + Cess / 100 is 0. Both setters have to return false and leave
  // the deal price as it was.
  m.Cess = Decimal(-100);
  QVERIFY(!m.UpdatePrice(Decimal(10)));
  QVERIFY(!m.SetPrice(Decimal(10)));
  QCOMPARE(m.CJPrice(), Decimal());
}

void TestMtlRecord::unitSplitRefusesAFactorThatRoundsToZero() {
  clsMtl m;
  // The split works with whole factors, and 0.4 rounds to 0, which nothing can be divided by.
  m.SetFZUnit(QStringLiteral("x=0.4=10"));
  m.SetAmount(Decimal(25));
  // A marker: it has to survive the refused split.
  m.SetUAmount1(Decimal(7));
  QVERIFY(!m.CalcFJAmount());
  QCOMPARE(m.UAmount1(), Decimal(7));
}

void TestMtlRecord::warning_data() {
  QTest::addColumn<QString>("up");
  QTest::addColumn<QString>("down");
  QTest::addColumn<QString>("stock");
  QTest::addColumn<int>("flagBefore");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("flag");
  // The text names the excess, 120 - 100 = 20, and not the stock.
  QTest::newRow("above") << "100" << "0" << "120" << 0 << "商品[A01]在仓库 [主仓]中上限是100新库存将超过20" << 1;
  // Reaching the limit is not yet above it.
  QTest::newRow("at upper limit") << "100" << "0" << "100" << 0 << "" << 0;
  // Below the lower limit the text gives the remaining stock of 4, not the shortage of 6.
  QTest::newRow("below") << "0" << "10" << "4" << 0 << "商品[A01]在仓库 [主仓]中下限是10新库存量4" << -1;
  QTest::newRow("fractions") << "0" << "10" << "2.5" << 0 << "商品[A01]在仓库 [主仓]中下限是10新库存量2.5" << -1;
  // A limit of 0 means there is none, so even a stock of -50 gives no text. The flag is not reset,
  // so it can still show an earlier result.
  QTest::newRow("no limits keep an earlier flag") << "0" << "0" << "-50" << 1 << "" << 1;
}

void TestMtlRecord::warning() {
  QFETCH(QString, up);
  QFETCH(QString, down);
  QFETCH(QString, stock);
  QFETCH(int, flagBefore);
  QFETCH(QString, text);
  QFETCH(int, flag);
  clsMtl m;
  m.Code = QStringLiteral("A01");
  m.UpAmount = D(up);
  m.DownAmount = D(down);
  m.CurCkSumAmount = D(stock);
  m.KCFlag = flagBefore;
  // The call sets KCFlag besides returning the text, so the flag can be compared only after it.
  QCOMPARE(m.GetWarnMsg(QStringLiteral("主仓")), text);
  QCOMPARE(m.KCFlag, flag);
}

void TestMtlRecord::cellText() {
  clsMtl m;
  m.Code = QStringLiteral("0101");
  m.name = QStringLiteral("洗浴门票");
  m.SalePrice = D("58.50");
  // The price loses its trailing zero, 58.50 to 58.5, and the leading zero of the code stays
  // because it is text.
  QCOMPARE(m.GetCellText(), QStringLiteral("0101\n洗浴门票\n价格:58.5"));
}

// Clone passes on a chosen set of fields, not the whole object. The fields listed as not carried
// are given values here that a new line does not have, so a field that starts being copied makes
// the test fail.
void TestMtlRecord::cloneCopiesPricesThroughTheSetters() {
  testsupport::FakeClock clock;
  clsMtl src;
  src.Code = QStringLiteral("A1");
  src.SetFZUnit(QStringLiteral("箱=12=144"));
  src.SetOriginPrice(Decimal(10));
  src.SetAgio(D("0.8"));
  src.Cess = Decimal(10);
  src.SetAmount(Decimal(30));
  src.DefaultCK = QStringLiteral("吧台");
  src.JF = Decimal(2);
  src.GroupID = 4;
  src.IOType = -1;
  src.CKName = QStringLiteral("总仓库");
  src.SetUBAmount(Decimal(6));
  src.IsSaved = true;
  const goods::MtlPtr c = src.Clone();
  QCOMPARE(c->Code, src.Code);
  QCOMPARE(c->OriginPrice(), Decimal(10));
  QCOMPARE(c->CJPrice(), Decimal(8));
  QCOMPARE(c->Agio(), D("0.8"));
  // Worked out on the copy from its deal price and tax rate: 8 x 1.1.
  QCOMPARE(c->Price(), D("8.8"));
  QCOMPARE(c->Amount(), Decimal(30));
  // The copy gets its factors along with the unit text.
  QCOMPARE(c->UXS1(), Decimal(12));
  QCOMPARE(c->DefaultCK, src.DefaultCK);
  // Not carried: the copy keeps its own initial values.
  QCOMPARE(c->JF, Decimal());
  QCOMPARE(c->GroupID, 0);
  QCOMPARE(c->IOType, 0);
  QVERIFY(c->CKName.isEmpty());
  QCOMPARE(c->UBAmount(), Decimal());
  QVERIFY(!c->IsSaved);

  // A line with a discount of 0 and a list price: the copy's discount comes
  // from its prices, so its line amount is no longer 0.
  clsMtl gift;
  gift.SetOriginPrice(Decimal(10));
  // The deal price becomes the list price of 10 while the discount stays 0.
  gift.SetAgio(Decimal(0));
  gift.SetAmount(Decimal(1));
  QCOMPARE(gift.SumP(), Decimal());
  const goods::MtlPtr g = gift.Clone();
  // List and deal price are both 10 on the copy, and 10 / 10 gives a discount of 1.
  QCOMPARE(g->Agio(), Decimal(1));
  QCOMPARE(g->SumP(), Decimal(10));
}

TV_TEST_GUILESS_MAIN(TestMtlRecord)
#include "tst_mtlrecord.moc"
