// Pieces of anti-counterfeit codes in both schemes and the refusals of
// codes already booked (the code, its box, its carton); scans in the
// anti-counterfeit mode, goods barcodes and box codes mixed, on incoming
// and outgoing bills in both schemes.

#include <QtTest>

#include "billwindow/AntiCode.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "support/TestRegistry.h"

class TestAntiCode : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void standardPieces();
  void mixedPieces_data();
  void mixedPieces();
  void cartonAndBoxRefusals();
  void incomingScansMixBarcodesAndBoxes_data();
  void incomingScansMixBarcodesAndBoxes();
  void outgoingStandardBoxesComeFromReceivedCodes();
  void outgoingMixedSumsTheBoxesOfTheLine();
};

namespace {

goods::MtlPtr AntiGoods(const QString& code, const QString& barcode) {
  auto g = std::make_shared<goods::clsMtl>();
  g->Code = code;
  g->name = code;
  g->BarCode = barcode;
  g->SetAmount(core::Decimal(1));
  return g;
}

struct AntiBooks {
  goods::LineTable lines{{"CLCode", "BarCode", "Amount", "CusText1"}};
  goods::LineTable detail{{"BillCode", "CLCode", "AntiCode", "BarCode", "Amount"}};
  billwindow::AntiCodeContext ctx;
  int row = -1;
  AntiBooks(bool incoming, bool mixed) {
    ctx.incoming = incoming;
    ctx.mixed = mixed;
    ctx.billCode = QStringLiteral("RK-1");
    ctx.goodsByBarcode = [](const QString& bc) {
      return bc == QLatin1String("6901234567890") ? AntiGoods(QStringLiteral("G1"), bc)
             : bc == QLatin1String("6909999999990") ? AntiGoods(QStringLiteral("G2"), bc)
                                                      : nullptr;
    };
    ctx.goodsByCode = [](const QString& code) {
      return code == QLatin1String("G1") ? AntiGoods(code, QStringLiteral("6901234567890")) : nullptr;
    };
    ctx.received = [](const QString& anti, QString& barCode, goods::MtlPtr& line) -> QString {
      if (anti != QLatin1String("12345678") && anti != QLatin1String("87654321")) return {};
      barCode = QStringLiteral("6901234567890");
      line = AntiGoods(QStringLiteral("G1"), barCode);
      line->CusText1 = QStringLiteral("批次A");
      return QStringLiteral("G1");
    };
    ctx.insert = [this](const goods::MtlPtr& l) {
      const int r = lines.Rows();
      lines.setRows(r + 1);
      goods::mdlMtl::UpdateMtlToGrid(lines, l, r, true);
    };
  }
  bool scan(const QString& code) { return billwindow::InsertMtlByAntiCode(lines, detail, code, ctx, row); }
  QString amount(int r) const { return lines.RowMtl(r)->Amount().toString(); }
  QStringList codes() const {
    QStringList out;
    for (int r = detail.FixedRows(); r < detail.Rows(); ++r)
      out << detail.TextMatrix(r, detail.ColIndex(QStringLiteral("AntiCode"))) + QLatin1Char('=') +
                 detail.TextMatrix(r, detail.ColIndex(QStringLiteral("Amount")));
    return out;
  }
};

}  // namespace

void TestAntiCode::incomingScansMixBarcodesAndBoxes_data() {
  QTest::addColumn<bool>("mixed");
  QTest::addColumn<QString>("box");
  QTest::addColumn<QString>("second");
  QTest::addColumn<QStringList>("booked");
  QTest::addColumn<QString>("amount");
  QTest::newRow("standard") << false << "12345678" << "123456789" << QStringList{"12345678=48", "123456789=96"}
                            << "144";
  QTest::newRow("mixed") << true << "91234567" << "2100000001" << QStringList{"91234567=20", "2100000001=36"}
                         << "56";
}

void TestAntiCode::incomingScansMixBarcodesAndBoxes() {
  QFETCH(bool, mixed);
  QFETCH(QString, box);
  QFETCH(QString, second);
  QFETCH(QStringList, booked);
  QFETCH(QString, amount);
  AntiBooks b(true, mixed);
  // A box before any goods line has nothing to go to.
  QVERIFY(!b.scan(box));
  QVERIFY(b.codes().isEmpty());
  // A goods barcode adds its goods with quantity 0; the boxes raise it.
  QVERIFY(b.scan(QStringLiteral("6901234567890")));
  QCOMPARE(b.row, 1);
  QCOMPARE(b.amount(1), QStringLiteral("0"));
  QVERIFY(b.scan(box));
  QVERIFY(!b.scan(box));  // the same box twice
  QVERIFY(b.scan(second));
  QCOMPARE(b.codes(), booked);
  QCOMPARE(b.amount(1), amount);
  QCOMPARE(b.detail.TextMatrix(1, b.detail.ColIndex(QStringLiteral("BarCode"))), QStringLiteral("6901234567890"));
  QCOMPARE(b.detail.TextMatrix(1, b.detail.ColIndex(QStringLiteral("BillCode"))), QStringLiteral("RK-1"));
  // A second goods, then its barcode again: the line is only selected.
  QVERIFY(b.scan(QStringLiteral("6909999999990")));
  QCOMPARE(b.row, 2);
  QVERIFY(!b.scan(QStringLiteral("6901234567890")));
  QCOMPARE(b.row, 1);
  QCOMPARE(b.lines.Rows(), 3);
  // A barcode no goods carries adds nothing.
  QVERIFY(!b.scan(QStringLiteral("6900000000000")));
  QCOMPARE(b.lines.Rows(), 3);
}

void TestAntiCode::outgoingStandardBoxesComeFromReceivedCodes() {
  AntiBooks b(false, false);
  // Never received: nothing.
  QVERIFY(!b.scan(QStringLiteral("99999999")));
  // A carton code found by its box (the code without its last two characters).
  QVERIFY(b.scan(QStringLiteral("1234567801")));
  QCOMPARE(b.lines.Rows(), 2);
  QCOMPARE(b.lines.RowMtl(1)->Code, QStringLiteral("G1"));
  QCOMPARE(b.amount(1), QStringLiteral("12"));
  QCOMPARE(b.lines.RowMtl(1)->CusText1, QStringLiteral("批次A"));
  QVERIFY(b.scan(QStringLiteral("87654321")));
  QCOMPARE(b.lines.Rows(), 2);
  QCOMPARE(b.amount(1), QStringLiteral("60"));
  QVERIFY(!b.scan(QStringLiteral("87654321")));
  QCOMPARE(b.codes(), (QStringList{"1234567801=12", "87654321=48"}));
  // Lengths outside 8 to 11 are no box codes here.
  QVERIFY(!b.scan(QStringLiteral("6901234567890")));
}

void TestAntiCode::outgoingMixedSumsTheBoxesOfTheLine() {
  AntiBooks b(false, true);
  QVERIFY(!b.scan(QStringLiteral("512345678900")));  // no line yet
  b.ctx.insert(AntiGoods(QStringLiteral("G1"), QStringLiteral("6901234567890")));
  QVERIFY(b.scan(QStringLiteral("512345678900")));
  QCOMPARE(b.amount(1), QStringLiteral("12"));
  // A single item of a listed carton is refused; a box and a single item of another carton count.
  QVERIFY(!b.scan(QStringLiteral("512345678907")));
  QVERIFY(b.scan(QStringLiteral("81234567")));
  QVERIFY(b.scan(QStringLiteral("612345678907")));
  QCOMPARE(b.codes(), (QStringList{"512345678900=12", "81234567=20", "612345678907=1"}));
  QCOMPARE(b.amount(1), QStringLiteral("33"));
  QVERIFY(!b.scan(QStringLiteral("1234567")));
}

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
