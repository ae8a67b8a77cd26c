// The formula evaluator: named parameters in arithmetic formulas.

#include <QtTest>

#include "bills/ExprEval.h"
#include "bills/clsCalc.h"
#include "support/RowWriter.h"
#include "support/TestRegistry.h"

using bills::clsCalc;
using core::Decimal;

namespace {
using testsupport::D;
}  // namespace

// Evaluates formulas through clsCalc against known decimal parameters, then works its parameter
// collection directly. The formulas row table feeds formulas, which builds a fresh evaluator for
// each row, so parameters don't leak from one row to the next. A formula clsCalc cannot evaluate
// is expected to yield zero, while EvalArithmetic, tested on its own rows, reports the same kind
// of failure as an empty optional.
class TestCalc : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void formulas_data();
  void formulas();
  void parametersByName();
  void arithmeticRefusesWhatIsNoFormula_data();
  void arithmeticRefusesWhatIsNoFormula();
};

void TestCalc::formulas_data() {
  QTest::addColumn<QString>("formula");
  QTest::addColumn<QString>("value");
  // Parameters: A = 2, B = 3, rate = 0.5, N = -2.
  QTest::newRow("sum times") << "(A+B)*2" << "10";
  QTest::newRow("sum halved") << "(A+B)/2" << "2.5";
  QTest::newRow("precedence") << "A+B*2" << "8";
  // Equal precedence groups from the left: (2-3)-1 is -2, while grouping from the right would give
  // 0.
  QTest::newRow("left to right") << "A-B-1" << "-2";
  QTest::newRow("division chain") << "12/A/B" << "2";
  QTest::newRow("nested") << "((A+1)*(B-1))/4" << "1.5";
  QTest::newRow("lower-case name") << "rate*10" << "5";
  QTest::newRow("negative value") << "B*N" << "-6";
  QTest::newRow("unary minus") << "-A+5" << "3";
  QTest::newRow("minus of a group") << "-(A+B)" << "-5";
  QTest::newRow("double sign") << "A--1" << "3";
  // Needs exact decimal arithmetic; binary doubles would give 0.30000000000000004.
  QTest::newRow("decimals") << "0.1+0.2" << "0.3";
  QTest::newRow("one digit") << "7" << "7";
  // A formula of one letter gives 0 although A is 2, whereas the single digit above keeps its
  // value.
  QTest::newRow("one letter") << "A" << "0";
  QTest::newRow("one sign") << "+" << "0";
  QTest::newRow("empty") << "" << "0";
  QTest::newRow("blank") << "   " << "0";
  QTest::newRow("division by zero") << "A/(B-3)" << "0";
  QTest::newRow("unknown parameter") << "A+C" << "0";
  // Blanks are tolerated between numbers, as the next row shows, but not beside a parameter name.
  QTest::newRow("blank beside a name") << "A + 1" << "0";
  QTest::newRow("blanks between numbers") << "1 + 2" << "3";
  QTest::newRow("unbalanced") << "(A+B" << "0";
  QTest::newRow("times and divide signs") << "A×B÷2" << "3";
  QTest::newRow("out of range") << "9000000000000*10" << "0";
}

void TestCalc::formulas() {
  QFETCH(QString, formula);
  QFETCH(QString, value);
  clsCalc c;
  c.Add(QStringLiteral("A"), D("2"));
  c.Add(QStringLiteral("B"), D("3"));
  c.Add(QStringLiteral("rate"), D("0.5"));
  c.Add(QStringLiteral("N"), D("-2"));
  QCOMPARE(c.Value(formula), D(qPrintable(value)));
}

void TestCalc::parametersByName() {
  clsCalc c;
  QString name = QStringLiteral("rate");
  c.Add(name, D("0.5"));
  QCOMPARE(name, QStringLiteral("RATE"));  // the caller's variable is upper-cased
  QString formula = QStringLiteral("rate*10");
  QCOMPARE(c.Value(formula), D("5"));
  // Value writes the upper-cased text back into the caller's formula too, so it agrees with the
  // stored name.
  QCOMPARE(formula, QStringLiteral("RATE*10"));

  // The same name in another case replaces the parameter and moves it last.
  clsCalc d;
  d.Add(QStringLiteral("a"), D("1"));
  d.Add(QStringLiteral("x"), D("9"));
  d.Add(QStringLiteral("A"), D("2"));
  QCOMPARE(d.Count(), 2);
  // Positions count from 1: x has moved up to 1 and the replaced A stands at 2.
  QCOMPARE(d.Item(2)->name, QStringLiteral("A"));
  QCOMPARE(d.Item(QStringLiteral("a"))->Value, D("2"));
  QVERIFY(d.Exist(QStringLiteral("a")));
  // Remove by name expects the name followed by K: plain "A" is refused although A exists, and
  // "AK" removes it.
  QVERIFY(!d.Remove(QStringLiteral("A")));
  QVERIFY(d.Remove(QStringLiteral("AK")));
  QVERIFY(!d.Exist(QStringLiteral("A")));
  QVERIFY(d.Remove(1));
  QCOMPARE(d.Count(), 0);
  QVERIFY(d.Item(1) == nullptr);

  // A copy is independent of the evaluator it was made from.
  clsCalc copy = c.Clone();
  copy.Add(QStringLiteral("extra"), D("1"));
  copy.Add(QStringLiteral("RATE"), D("2"));
  QCOMPARE(c.Count(), 1);
  QCOMPARE(c.Value(QStringLiteral("RATE*10")), D("5"));
  QCOMPARE(copy.Value(QStringLiteral("RATE*10")), D("20"));
  c.Clear();
  // With the parameters cleared RATE is unknown, so the same formula falls back to zero.
  QCOMPARE(c.Value(QStringLiteral("RATE*10")), Decimal());
}

void TestCalc::arithmeticRefusesWhatIsNoFormula_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("letters") << "abc";
  QTest::newRow("trailing operator") << "1+";
  QTest::newRow("two numbers") << "1 2";
  QTest::newRow("empty group") << "()";
  QTest::newRow("grouped thousands") << "1,200";
}

void TestCalc::arithmeticRefusesWhatIsNoFormula() {
  QFETCH(QString, text);
  QVERIFY(!bills::EvalArithmetic(text).has_value());
}

TV_TEST_APPLESS_MAIN(TestCalc)
#include "tst_calc.moc"
