/*
 * Checks the Decimal value type on its own, without a database: reading text, arithmetic, rounding
 * and long sums. The parse and rounding slots take their input from the "_data" slot of the same
 * name, which Qt Test runs first, while the others hold their values inline. Results are mostly
 * compared as text from toString(), which drops trailing zeros unless a number of places is given,
 * so 12.50 reads as "12.5".
 */
#include <QtTest>

#include "core/Decimal.h"
#include "support/TestRegistry.h"

using core::Decimal;

class TestDecimal : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void parse_data();
  void parse();
  void arithmetic();
  void rounding_data();
  void rounding();
  void centsDoNotDrift();
};

void TestDecimal::parse_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QString>("plain");
  QTest::newRow("int") << "1200" << true << "1200";
  QTest::newRow("neg frac") << "-12.50" << true << "-12.5";
  QTest::newRow("tiny") << "0.000001" << true << "0.000001";
  // Six decimals are kept. The 5 in the seventh place is exactly half and rounds away from zero.
  QTest::newRow("7th digit rounds") << "0.0000005" << true << "0.000001";
  QTest::newRow("exp") << "1.5e2" << true << "150";
  QTest::newRow("grouped is no number") << "1,200" << false << "";
  QTest::newRow("text") << "abc" << false << "";
  QTest::newRow("empty") << "" << false << "";
}

void TestDecimal::parse() {
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(QString, plain);
  const auto d = Decimal::Parse(text);
  QCOMPARE(d.has_value(), ok);
  if (ok) QCOMPARE(d->toString(), plain);
}

void TestDecimal::arithmetic() {
  QCOMPARE((Decimal(10) * *Decimal::Parse("0.5")).toString(), QString("5"));
  QCOMPARE((Decimal(1) / Decimal(3)).toString(), QString("0.333333"));
  QCOMPARE((Decimal(2) / Decimal(3)).toString(), QString("0.666667"));
  // Division by zero gives 0 and no error, so callers get no signal of it.
  QCOMPARE((Decimal(5) / Decimal(0)).toString(), QString("0"));
  QCOMPARE(Decimal::LeadingNumber("12abc").toString(), QString("12"));
  QCOMPARE(Decimal::LeadingNumber("abc").toString(), QString("0"));
  QCOMPARE(Decimal::FromVariant(QVariant(QString("3.25"))).toString(2), QString("3.25"));
  // In binary, 0.1 + 0.2 is slightly more than 0.3; rounding to six places removes the excess.
  QCOMPARE(Decimal::FromVariant(QVariant(0.1 + 0.2)).toString(), QString("0.3"));
}

void TestDecimal::rounding_data() {
  QTest::addColumn<QString>("value");
  QTest::addColumn<int>("decimals");
  QTest::addColumn<QString>("away");
  QTest::addColumn<QString>("even");
  // 2.345 lies halfway: away from zero gives 2.35, while half-even picks 2.34 because 4 is even.
  QTest::newRow("half up") << "2.345" << 2 << "2.35" << "2.34";
  QTest::newRow("neg half") << "-2.345" << 2 << "-2.35" << "-2.34";
  QTest::newRow("whole half") << "2.5" << 0 << "3" << "2";
  QTest::newRow("below half") << "1.2349" << 2 << "1.23" << "1.23";
  // Negative places round left of the point. Both modes give 160, since 16 is even.
  QTest::newRow("tens") << "155" << -1 << "160" << "160";
}

void TestDecimal::rounding() {
  QFETCH(QString, value);
  QFETCH(int, decimals);
  QFETCH(QString, away);
  QFETCH(QString, even);
  const Decimal d = *Decimal::Parse(value);
  QCOMPARE(d.round(decimals).toString(), away);
  QCOMPARE(d.round(decimals, Decimal::Rounding::HalfEven).toString(), even);
}

void TestDecimal::centsDoNotDrift() {
  // A thousand 0.10 lines add to exactly 100.00, where doubles drift.
  Decimal sum;
  for (int i = 0; i < 1000; ++i) sum += *Decimal::Parse("0.1");
  QCOMPARE(sum, Decimal(100));
  QCOMPARE(sum.toString(2), QString("100.00"));
}

TV_TEST_GUILESS_MAIN(TestDecimal)
#include "tst_decimal.moc"
