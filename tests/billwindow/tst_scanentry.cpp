// The barcode box: scans with quantities after a TAB or a comma, the same
// barcode raising its line, scale barcodes, stock-take counts, a quantity
// that is no number, and batch scanning with positions.

#include <QtTest>

#include "billwindow/ScanEntry.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "support/TestRegistry.h"

using core::Decimal;

namespace {

// Goods known to the fake catalogue: code, barcode, list price.
struct Known {
  const char* code;
  const char* barcode;
  int price;
};
// Goods 12345 has no barcode and can be found by code alone. Its five digits are the ones that
// stand under WWWWW in the scale barcodes below.
const Known kCatalogue[] = {{"A01", "6901234567890", 3}, {"12345", "", 20}, {"B02", "6909999999999", 5}};

// The callbacks capture this, so a Bench must stay where it was built; a copy would still call
// into the old object.
struct Bench {
  goods::LineTable grid{QStringList{"Code", "BarCode", "PiHao", "PosCode", "Amount", "PDAmount", "QMAmount"}};
  int lookups = 0;
  billwindow::ScanContext ctx;
  Bench() {
    // With this mask 2212345004505 splits into 22, goods code 12345, 00450 and 5. The NNNNN digits
    // are read in hundredths, which gives 4.5.
    ctx.scaleMask = QStringLiteral("FFWWWWWNNNNNC");
    // Searches by code when the field is "Code" and by barcode otherwise. An unknown value returns
    // a goods object with an empty Code, not a null pointer.
    ctx.lookup = [this](const QString& value, const QString& field) {
      ++lookups;
      auto m = std::make_shared<goods::clsMtl>();
      for (const Known& k : kCatalogue) {
        const QString key = QString::fromLatin1(field == QLatin1String("Code") ? k.code : k.barcode);
        // Without the check for an empty value, a blank scan would match the blank barcode of
        // goods 12345.
        if (!value.isEmpty() && key == value) {
          m->Code = QString::fromLatin1(k.code);
          m->BarCode = QString::fromLatin1(k.barcode);
          m->SetOriginPrice(k.price);
          m->SetAmount(1);
        }
      }
      return m;
    };
    ctx.insert = [this](const goods::MtlPtr& line) {
      // The row count before growing is the index of the new last row.
      const int r = grid.Rows();
      grid.setRows(r + 1);
      goods::mdlMtl::UpdateMtlToGrid(grid, line, r, false);
    };
  }
  int lines() const { return grid.Rows() - grid.FixedRows(); }
  // Takes a line number counted from 0 and skips the fixed rows, so amount(0) reads grid row 1.
  QString amount(int i) const { return grid.RowMtl(grid.FixedRows() + i)->Amount().toString(); }
};

}  // namespace

class TestScanEntry : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void scansWithQuantities_data();
  void scansWithQuantities();
  void badQuantityKeepsEarlierScans();
  void layoutWithoutBarcodeColumnFindsTheLine();
  void scaleBarcodes_data();
  void scaleBarcodes();
  void stockTakeCountIsSetNotAdded();
  void batchesTakeThePosition();
};

void TestScanEntry::scansWithQuantities_data() {
  QTest::addColumn<QString>("separator");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("lines");
  QTest::addColumn<QString>("firstAmount");
  QTest::newRow("tab 3") << "Tab键" << "6901234567890\t3" << 1 << "3";
  QTest::newRow("comma 2.5") << "逗号" << "6901234567890,2.5" << 1 << "2.5";
  // A scan without a quantity counts as 1, so two of them make 1 + 1 = 2 on a single line.
  QTest::newRow("twice without quantity") << "Tab键" << "6901234567890\r\n6901234567890" << 1 << "2";
  // The third scan goes back to the first line and raises it from 1 to 5, though another line was
  // added in between.
  QTest::newRow("three lines in order") << "逗号" << "6901234567890,1\r\n6909999999999\r\n6901234567890,4" << 2
                                         << "5";
  // The whole text, comma included, is looked up as one barcode and matches nothing. That adds no
  // line, yet it doesn't count as stopped.
  QTest::newRow("unknown separator keeps the line whole") << "分号" << "6901234567890,2" << 0 << "";
}

void TestScanEntry::scansWithQuantities() {
  QFETCH(QString, separator);
  QFETCH(QString, text);
  QFETCH(int, lines);
  QFETCH(QString, firstAmount);
  Bench b;
  const auto out = billwindow::InsertMtlByCodeLines(b.grid, text, billwindow::BarCodeSeparator(separator), b.ctx);
  QVERIFY(!out.stopped);
  QCOMPARE(b.lines(), lines);
  if (lines > 0) QCOMPARE(b.amount(0), firstAmount);
}

void TestScanEntry::badQuantityKeepsEarlierScans() {
  Bench b;
  // The second line's quantity x ends the run. The third line is never reached, which is why the
  // amount stays 2 instead of becoming 3.
  const auto out = billwindow::InsertMtlByCodeLines(b.grid, QStringLiteral("6901234567890,2\r\n6909999999999,x\r\n6901234567890"),
                                                    QLatin1Char(','), b.ctx);
  QVERIFY(out.stopped);
  QCOMPARE(out.handled, 1);
  QCOMPARE(b.lines(), 1);
  QCOMPARE(b.amount(0), QStringLiteral("2"));
}

void TestScanEntry::layoutWithoutBarcodeColumnFindsTheLine() {
  Bench b;
  goods::LineTable plain{QStringList{"Code", "Amount"}};
  // Sends new lines to the plain grid; the callback from Bench would add them to b.grid, where the
  // second scan could not find the first.
  b.ctx.insert = [&plain](const goods::MtlPtr& line) {
    const int r = plain.Rows();
    plain.setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(plain, line, r, false);
  };
  // The lines end in a bare \n here, while the other tests use \r\n; both must split.
  billwindow::InsertMtlByCodeLines(plain, QStringLiteral("6901234567890\n6901234567890"), QLatin1Char('\t'), b.ctx);
  QCOMPARE(plain.Rows() - plain.FixedRows(), 1);
  QCOMPARE(plain.RowMtl(1)->Amount().toString(), QStringLiteral("2"));
}

void TestScanEntry::scaleBarcodes_data() {
  QTest::addColumn<QString>("mask");
  QTest::addColumn<QString>("code");
  QTest::addColumn<bool>("added");
  QTest::addColumn<QString>("amount");
  QTest::newRow("weight") << "FFWWWWWNNNNNC" << "2212345004505" << true << "4.5";
  // The EEEEE digits 01000 are an amount of money, 10.00. Divided by the list price of 20 this
  // gives a quantity of 0.5.
  QTest::newRow("money by list price") << "FFWWWWWEEEEEC" << "2212345010005" << true << "0.5";
  QTest::newRow("unknown goods") << "FFWWWWWNNNNNC" << "2299999004505" << false << "";
}

void TestScanEntry::scaleBarcodes() {
  QFETCH(QString, mask);
  QFETCH(QString, code);
  QFETCH(bool, added);
  QFETCH(QString, amount);
  Bench b;
  b.ctx.scaleMask = mask;
  // Starts at a value that no row expects, so the check of q further down proves that the call
  // wrote the quantity from the barcode back into it.
  Decimal q = 7;
  QCOMPARE(billwindow::InsertMtlByCodeOne(b.grid, code, q, b.ctx), added);
  QCOMPARE(b.lines(), added ? 1 : 0);
  if (!added) return;
  QCOMPARE(b.amount(0), amount);
  QCOMPARE(q.toString(), amount);
  QCOMPARE(b.grid.RowMtl(1)->Code, QStringLiteral("12345"));
  // The line carries the goods' barcode, so the next scan is a new line.
  q = 1;
  QVERIFY(billwindow::InsertMtlByCodeOne(b.grid, code, q, b.ctx));
  QCOMPARE(b.lines(), 2);
}

void TestScanEntry::stockTakeCountIsSetNotAdded() {
  Bench b;
  b.ctx.orderType = 56;
  // The book stock is fixed at 5, and the line's Amount becomes the counted quantity less the book
  // stock.
  b.ctx.bookAmount = [](const goods::clsMtl&) { return Decimal(5); };
  Decimal q = 1;
  QVERIFY(billwindow::InsertMtlByCodeOne(b.grid, QStringLiteral("6901234567890"), q, b.ctx));
  // Two more scans of 1 must leave the count at 1, not 3, and so the difference at 1 - 5 = -4.
  for (int i = 0; i < 2; ++i) {
    q = 1;
    QVERIFY(billwindow::InsertMtlByCodeOne(b.grid, QStringLiteral("6901234567890"), q, b.ctx));
  }
  const goods::MtlPtr l = b.grid.RowMtl(1);
  QCOMPARE(l->PDAmount.toString(), QStringLiteral("1"));
  QCOMPARE(l->Amount().toString(), QStringLiteral("-4"));
  // A count of zero is a valid result and not a missing quantity: 0 - 5 = -5. The pointer l was
  // taken before this scan, so the check also shows that the same line object is updated in place.
  q = 0;
  QVERIFY(billwindow::InsertMtlByCodeOne(b.grid, QStringLiteral("6901234567890"), q, b.ctx));
  QCOMPARE(l->Amount().toString(), QStringLiteral("-5"));
}

void TestScanEntry::batchesTakeThePosition() {
  Bench b;
  billwindow::BatchContext ctx;
  // Knows a single batch, with an amount of 6; other batches come back with an empty Code.
  ctx.lookup = [](const QString& batch) {
    auto m = std::make_shared<goods::clsMtl>();
    if (batch == QLatin1String("20260101")) {
      m->Code = QStringLiteral("A01");
      m->PiHao = batch;
      m->SetAmount(6);
    }
    return m;
  };
  ctx.insert = b.ctx.insert;
  using billwindow::BatchScan;
  // The closing X marks a shelf position. It is cut off and the rest is kept in ctx, so this scan
  // must come before the batch that is to receive the position.
  QCOMPARE(billwindow::InsertMtlByPiHao(b.grid, QStringLiteral("SHELF-0001X"), ctx), BatchScan::Position);
  QCOMPARE(ctx.position, QStringLiteral("SHELF-0001"));
  QCOMPARE(billwindow::InsertMtlByPiHao(b.grid, QStringLiteral("20260101"), ctx), BatchScan::Added);
  QCOMPARE(b.grid.RowMtl(1)->PosCode, QStringLiteral("SHELF-0001"));
  QCOMPARE(b.amount(0), QStringLiteral("6"));
  // A batch already in the grid is reported and adds no second line; the line count at the end
  // confirms it.
  QCOMPARE(billwindow::InsertMtlByPiHao(b.grid, QStringLiteral("20260101"), ctx), BatchScan::AlreadyListed);
  QCOMPARE(billwindow::InsertMtlByPiHao(b.grid, QStringLiteral("20269999"), ctx), BatchScan::NotFound);
  // Nine digits are ignored outright, whereas the eight-digit batch above was looked up and not
  // found.
  QCOMPARE(billwindow::InsertMtlByPiHao(b.grid, QStringLiteral("123456789"), ctx), BatchScan::Ignored);
  QCOMPARE(b.lines(), 1);
}

TV_TEST_GUILESS_MAIN(TestScanEntry)
#include "tst_scanentry.moc"
