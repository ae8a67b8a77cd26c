// The figures of the price dialog, the technician options of a service line
// and the quantity change with its reason.

#include <QtTest>

#include "billwindow/LineDialogs.h"
#include "core/Decimal.h"
#include "goods/clsMtl.h"
#include "support/TestRegistry.h"

using billwindow::PriceBox;

// Checks the figures the price dialog shows, how an edit in one of its boxes changes the others,
// the technician options of a service line and the change of an amount with its reason. The dialog
// functions work on a goods line without any window: an edit is applied to the line, and the
// figures are then read afresh from it, so the line is the one place where the values live. The
// box type is declared to Qt's meta-type system because a test data column carries it.
Q_DECLARE_METATYPE(billwindow::PriceBox)

namespace {

// The parsed values are dereferenced unchecked, so each argument has to be a valid number.
goods::clsMtl PricedLine(const char* origin, const char* agio, const char* cess, const char* amount) {
  goods::clsMtl m;
  m.name = QStringLiteral("啤酒");
  m.Cess = *core::Decimal::Parse(QString::fromLatin1(cess));
  m.SetOriginPrice(*core::Decimal::Parse(QString::fromLatin1(origin)));
  m.SetAgio(*core::Decimal::Parse(QString::fromLatin1(agio)));
  m.SetAmount(*core::Decimal::Parse(QString::fromLatin1(amount)));
  return m;
}

// A fixed start lets the end time be compared exactly; 90 minutes of service end at 21:30.
const QDateTime kStart(QDate(2026, 12, 14), QTime(20, 0));

}  // namespace

class TestLineDialogs : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void priceFiguresOfALine();
  void editedBoxKeepsFiguresLinked_data();
  void editedBoxKeepsFiguresLinked();
  void technicianOptions_data();
  void technicianOptions();
  void amountChangeNeedsAReason();
};

void TestLineDialogs::priceFiguresOfALine() {
  // Traced through: 100 * 0.9 = 90, with 17 percent tax 105.3; two pieces make 180, the tax on
  // them 30.6, together 210.6.
  goods::clsMtl m = PricedLine("100", "0.9", "17", "2");
  const auto f = billwindow::ShowPriceFigures(m, 2);
  QCOMPARE(f.cjPrice, QStringLiteral("90"));
  QCOMPARE(f.price, QStringLiteral("105.3"));
  QCOMPARE(f.hk, QStringLiteral("180"));
  QCOMPARE(f.sumCess, QStringLiteral("30.6"));
  QCOMPARE(f.sumP, QStringLiteral("210.6"));
  QCOMPARE(f.name, QStringLiteral("啤酒"));
  // A discount of 0 prices as 1 but totals 0.
  goods::clsMtl free = PricedLine("50", "0", "0", "1");
  const auto z = billwindow::ShowPriceFigures(free, 2);
  QCOMPARE(z.cjPrice, QStringLiteral("50"));
  QCOMPARE(z.sumP, QStringLiteral("0"));
  // Shown figures are rounded half to even; the line keeps full precision.
  goods::clsMtl fine = PricedLine("1.00005", "1", "0", "1");
  QCOMPARE(billwindow::ShowPriceFigures(fine, 2).originPrice, QStringLiteral("1"));
  QCOMPARE(fine.OriginPrice().toString(), QStringLiteral("1.00005"));
}

void TestLineDialogs::editedBoxKeepsFiguresLinked_data() {
  QTest::addColumn<QString>("origin");
  QTest::addColumn<QString>("agio");
  QTest::addColumn<PriceBox>("box");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("originOut");
  QTest::addColumn<QString>("agioOut");
  QTest::addColumn<QString>("cjOut");
  // The list price stays and the discount gives way: 80 / 100 = 0.8.
  QTest::newRow("deal price 80") << "100" << "0.9" << PriceBox::CJPrice << "80" << "100" << "0.8" << "80";
  // The tax is taken out first, 117 / 1.17 = 100, and the discount follows as 100 / 100 = 1.
  QTest::newRow("price with tax 117") << "100" << "0.9" << PriceBox::Price << "117" << "100" << "1" << "100";
  // Without a list price there is nothing to divide by, so the discount stays and the list price
  // is worked back: 40 / 0.5 = 80.
  QTest::newRow("no list price") << "0" << "0.5" << PriceBox::CJPrice << "40" << "80" << "0.5" << "40";
  // A deal price of 0 sets the list price to 0 and keeps the discount at 0.9 instead of making it
  // 0.
  QTest::newRow("deal price 0") << "100" << "0.9" << PriceBox::CJPrice << "0" << "0" << "0.9" << "0";
  QTest::newRow("discount") << "100" << "0.9" << PriceBox::Agio << "0.75" << "100" << "0.75" << "75";
  // Text that is no number counts as 0, and the deal price follows the list price to 0.
  QTest::newRow("list price, text no number") << "100" << "0.9" << PriceBox::OriginPrice << "abc" << "0" << "0.9"
                                              << "0";
}

void TestLineDialogs::editedBoxKeepsFiguresLinked() {
  QFETCH(QString, origin);
  QFETCH(QString, agio);
  QFETCH(PriceBox, box);
  QFETCH(QString, typed);
  QFETCH(QString, originOut);
  QFETCH(QString, agioOut);
  QFETCH(QString, cjOut);
  goods::clsMtl m = PricedLine(origin.toLatin1().constData(), agio.toLatin1().constData(), "17", "1");
  billwindow::ApplyPriceBox(m, box, typed);
  const auto f = billwindow::ShowPriceFigures(m, 2);
  QCOMPARE(f.originPrice, originOut);
  QCOMPARE(f.agio, agioOut);
  QCOMPARE(f.cjPrice, cjOut);
}

void TestLineDialogs::technicianOptions_data() {
  QTest::addColumn<bool>("rotation");
  QTest::addColumn<QString>("clocks");
  QTest::addColumn<QString>("minutes");
  QTest::addColumn<QString>("word");
  QTest::addColumn<QString>("commission");
  QTest::addColumn<int>("minutesOut");
  QTest::addColumn<int>("endAfter");
  QTest::newRow("defaults") << true << "1" << "50" << "轮单" << "30" << 50 << 50;
  // The minutes returned are those of one clock, 45, while the end lies two clocks later: 2 * 45 =
  // 90. A chosen technician earns the second price, 40, one in rotation the first, 30.
  QTest::newRow("chosen, two clocks of 45") << false << "2" << "45" << "选单" << "40" << 45 << 90;
  // Empty clocks count as 0, so the service ends when it starts, though the minutes are still
  // returned as 50.
  QTest::newRow("empty clocks") << true << "" << "50" << "轮单" << "30" << 50 << 0;
  // 44.5 rounds to the even 44, and the end time uses the rounded minutes.
  QTest::newRow("minutes half to even") << true << "1" << "44.5" << "轮单" << "30" << 44 << 44;
}

void TestLineDialogs::technicianOptions() {
  QFETCH(bool, rotation);
  QFETCH(QString, clocks);
  QFETCH(QString, minutes);
  QFETCH(QString, word);
  QFETCH(QString, commission);
  QFETCH(int, minutesOut);
  QFETCH(int, endAfter);
  goods::clsMtl service;
  service.Price1 = 30;
  service.Price2 = 40;
  billwindow::TechnicianOptions o;
  o.rotation = rotation;
  o.amountText = clocks;
  o.minutesText = minutes;
  o.stopJS = 0;
  QCOMPARE(billwindow::ApplyTechnicianOptions(service, o, kStart), minutesOut);
  QCOMPARE(service.CusText1, word);
  QCOMPARE(service.CostPrice.toString(), commission);
  QCOMPARE(service.StopJS, 0);
  QCOMPARE(service.XFDate, kStart);
  QCOMPARE(service.XQDate, kStart.addSecs(60 * endAfter));
}

void TestLineDialogs::amountChangeNeedsAReason() {
  goods::clsMtl m;
  m.SetAmount(3);
  m.Remark = QStringLiteral("旧");
  // Without a reason the message comes back and neither the amount nor the old remark is touched.
  QCOMPARE(billwindow::ApplyAmountChange(m, QStringLiteral("5"), QString()), QStringLiteral("修改原因不能为空"));
  QCOMPARE(m.Amount().toString(), QStringLiteral("3"));
  QCOMPARE(m.Remark, QStringLiteral("旧"));
  // Only an empty reason is refused: a single space passes, and it replaces the old remark.
  QVERIFY(billwindow::ApplyAmountChange(m, QStringLiteral("5"), QStringLiteral(" ")).isEmpty());
  QCOMPARE(m.Amount().toString(), QStringLiteral("5"));
  QCOMPARE(m.Remark, QStringLiteral(" "));
}

TV_TEST_GUILESS_MAIN(TestLineDialogs)
#include "tst_linedialogs.moc"
