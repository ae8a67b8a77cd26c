// Imported barcode lists: one message per refused row on incoming and
// outgoing bills, the input row's goods and price, the summary and the
// UTF-8 result file.

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "billwindow/BarcodeImport.h"
#include "goods/LineTable.h"
#include "goods/mdlMtlGrid.h"
#include "support/TestRegistry.h"

using billwindow::BarcodeRow;
using core::Decimal;

namespace {

// A goods line table and an import context whose lookups answer from fixed barcodes: B2 is already
// received, B3 has no receipt and B4 has no stock. The insert callback captures this bench's
// address, so a bench has to stay where it was built; a copy would still write into the original's
// table.
struct ImportBench {
  goods::LineTable lines{QStringList{"Code", "BarCode", "Amount", "CJPrice"}};
  billwindow::BarcodeImportContext ctx;
  ImportBench(int direction) {
    ctx.direction = direction;
    ctx.insert = [this](const goods::MtlPtr& line) {
      const int r = lines.Rows();
      lines.setRows(r + 1);
      goods::mdlMtl::UpdateMtlToGrid(lines, line, r, false);
    };
    ctx.receivedTotal = [](const QString& bc) { return bc == QLatin1String("B2") ? Decimal(1) : Decimal(); };
    // An empty Code stands for a barcode without a receipt. The other codes get a saved line with
    // ID 77 and price 50, so the outgoing test can see the ID and the saved flag being reset.
    ctx.receivedLine = [](const QString& bc) {
      auto m = std::make_shared<goods::clsMtl>();
      if (bc != QLatin1String("B3")) {
        m->Code = QStringLiteral("CARD");
        m->SetOriginPrice(50);
        m->ID = 77;
        m->IsSaved = true;
      }
      return m;
    };
    ctx.stock = [](const QString& bc) { return bc == QLatin1String("B4") ? Decimal() : Decimal(1); };
  }
  goods::MtlPtr line(int i) { return lines.RowMtl(lines.FixedRows() + i); }
};

}  // namespace

class TestBarcodeImport : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void incomingRefusals();
  void outgoingRefusals();
  void incomingNeedsTheInputGoods();
  void resultFile();
};

void TestBarcodeImport::incomingRefusals() {
  ImportBench b(1);
  b.ctx.templateLine = std::make_shared<goods::clsMtl>();
  b.ctx.templateLine->Code = QStringLiteral("CARD");
  b.ctx.inputPrice = 0;
  // Row 1 is empty, B1 comes twice and B2 has a received total of 1, which leaves the first B1 and
  // B5: two imported, three messages in input order.
  const auto r = billwindow::ImportBarcodes(b.lines, {{1, ""}, {2, "B1"}, {3, "B1"}, {4, "B2"}, {5, "B5"}}, b.ctx);
  QCOMPARE(r.imported, 2);
  QCOMPARE(r.messages, (QStringList{"行号[1]条码为空！", "已经扫描过该条码[B1]，请勿重复扫描！",
                                    "已经扫描过该条码[B2]，请勿重复扫描！"}));
  QCOMPARE(b.line(0)->BarCode, QStringLiteral("B1"));
  // The input row's price, 0 included.
  QCOMPARE(b.line(0)->CJPrice().toString(), QStringLiteral("0"));
  QCOMPARE(billwindow::ImportSummary(r.imported), QStringLiteral("成功导入2条记录!"));
}

void TestBarcodeImport::outgoingRefusals() {
  ImportBench b(-1);
  // No input goods are set: the received line supplies them on the way out. B3 has none and B4 has
  // stock 0, so B5 and B6 go in.
  const auto r = billwindow::ImportBarcodes(b.lines, {{1, "B3"}, {2, "B4"}, {3, "B5"}, {4, "B6"}}, b.ctx);
  QCOMPARE(r.imported, 2);
  QCOMPARE(r.messages, (QStringList{"条码B3还未入库，请先做入库操作，再出库!", "条码B4已经扫描出库或者还未扫描入库！"}));
  // A new line of this bill with the received price (input price 0 keeps it).
  QCOMPARE(b.line(0)->ID, -1);
  QVERIFY(!b.line(0)->IsSaved);
  QCOMPARE(b.line(0)->CJPrice().toString(), QStringLiteral("50"));
  ImportBench priced(-1);
  priced.ctx.inputPrice = 45;
  billwindow::ImportBarcodes(priced.lines, {{1, "B5"}}, priced.ctx);
  QCOMPARE(priced.line(0)->CJPrice().toString(), QStringLiteral("45"));
}

void TestBarcodeImport::incomingNeedsTheInputGoods() {
  ImportBench b(0);
  // Without a template line the import as a whole is refused, and the table keeps only its fixed
  // rows.
  const auto r = billwindow::ImportBarcodes(b.lines, {{1, "B1"}}, b.ctx);
  QCOMPARE(r.refusal, QStringLiteral("请先选择商品，再扫描条码！"));
  QCOMPARE(r.imported, 0);
  QCOMPARE(b.lines.Rows(), b.lines.FixedRows());
}

void TestBarcodeImport::resultFile() {
  QTemporaryDir dir;
  const QString path = billwindow::ImportResultPath(dir.path(), QDateTime(QDate(2026, 12, 14), QTime(9, 5, 7)));
  QVERIFY(path.endsWith(QStringLiteral("/26-12-14_090507.txt")));
  QVERIFY(billwindow::WriteImportResult(path, {QStringLiteral("条码B3还未入库")}));
  QFile f(path);
  // Opened without the Text flag, which would turn CRLF into LF and hide the line ends compared
  // below.
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("条码B3还未入库\r\n\r\n"));
}

TV_TEST_GUILESS_MAIN(TestBarcodeImport)
#include "tst_barcodeimport.moc"
