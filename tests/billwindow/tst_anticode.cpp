// Pieces of anti-counterfeit codes in both schemes and the refusals of
// codes already booked (the code, its box, its carton).

#include <QtTest>

#include "billwindow/AntiCode.h"
#include "support/TestRegistry.h"

class TestAntiCode : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void standardPieces();
  void mixedPieces_data();
  void mixedPieces();
  void cartonAndBoxRefusals();
};

void TestAntiCode::standardPieces() {
  QCOMPARE(billwindow::StandardPieces(8), 48);
  QCOMPARE(billwindow::StandardPieces(9), 96);
  QCOMPARE(billwindow::StandardPieces(10), 12);
  QCOMPARE(billwindow::StandardPieces(11), 12);
  QCOMPARE(billwindow::StandardPieces(13), 0);
}

void TestAntiCode::mixedPieces_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<int>("incoming");
  QTest::addColumn<int>("outgoing");  // -1: refused (no digit)
  QTest::newRow("8 starting 9") << "91234567" << 20 << 48;
  QTest::newRow("8 starting 8") << "81234567" << 48 << 20;
  QTest::newRow("8 other") << "51234567" << 48 << 48;
  QTest::newRow("10 starting 21") << "2100000001" << 36 << 36;
  QTest::newRow("10 starting 12") << "1200000001" << 24 << 24;
  QTest::newRow("10 other") << "3300000001" << 12 << 12;
  QTest::newRow("12 carton of 9") << "912345678900" << 5 << 5;
  QTest::newRow("12 carton") << "512345678900" << 12 << 12;
  QTest::newRow("12 single item") << "512345678907" << 1 << 1;
  QTest::newRow("8 without a digit") << "A1234567" << -1 << -1;
  QTest::newRow("other length") << "123" << 0 << 0;
}

void TestAntiCode::mixedPieces() {
  QFETCH(QString, code);
  QFETCH(int, incoming);
  QFETCH(int, outgoing);
  QCOMPARE(billwindow::MixedPieces(code, true).value_or(-1), incoming);
  QCOMPARE(billwindow::MixedPieces(code, false).value_or(-1), outgoing);
}

void TestAntiCode::cartonAndBoxRefusals() {
  const QStringList listed = {QStringLiteral("512345678900"), QStringLiteral("61234567")};
  QVERIFY(billwindow::MixedRefused(QStringLiteral("512345678907"), listed));   // item of a booked carton
  QVERIFY(billwindow::MixedRefused(QStringLiteral("6123456799"), listed));     // its box is booked
  QVERIFY(billwindow::MixedRefused(QStringLiteral("512345678900"), listed));   // the carton again
  QVERIFY(!billwindow::MixedRefused(QStringLiteral("512345678807"), listed));  // another carton
}

TV_TEST_GUILESS_MAIN(TestAntiCode)
#include "tst_anticode.moc"
