/*
 * Turns a list of scanned barcodes into bill lines, one line for each accepted barcode.
 * BarcodeRowsOf reads the selected rows of the import grid, ImportBarcodes checks them one by one
 * and passes the accepted lines to the insert callback, and the remaining functions word the
 * summary and write the messages to a file. A refused row adds a message and the loop goes on;
 * only a missing template line stops the whole import.
 */
#include "billwindow/BarcodeImport.h"

#include <QDir>
#include <QFile>

#include "goods/LineGrid.h"
#include "grid/FlexGridModel.h"

namespace billwindow {

namespace {

// Compares the visible cell when the grid has a BarCode column, and falls back to the row's line
// object otherwise.
bool OnBill(const goods::LineGrid& lines, const QString& barcode) {
  const int c = lines.ColIndex(QStringLiteral("BarCode"));
  for (int r = lines.FixedRows(); r < lines.Rows(); ++r) {
    if (c >= 0 ? lines.TextMatrix(r, c) == barcode : (lines.RowMtl(r) && lines.RowMtl(r)->BarCode == barcode))
      return true;
  }
  return false;
}

QString AlreadyScanned(const QString& barcode) {
  return QStringLiteral("已经扫描过该条码[") + barcode + QStringLiteral("]，请勿重复扫描！");
}

}  // namespace

BarcodeImportResult ImportBarcodes(goods::LineGrid& lines, const QList<BarcodeRow>& rows,
                                   const BarcodeImportContext& ctx) {
  BarcodeImportResult out;
  const bool outgoing = ctx.direction == -1;
  if (!outgoing && (!ctx.templateLine || ctx.templateLine->Code.isEmpty())) {
    out.refusal = QStringLiteral("请先选择商品，再扫描条码！");
    return out;
  }
  for (const BarcodeRow& row : rows) {
    const QString bc = row.barcode;
    if (bc.isEmpty()) {
      out.messages << QStringLiteral("行号[") + QString::number(row.row) + QStringLiteral("]条码为空！");
      continue;
    }
    // Lines accepted earlier in this run are on the bill once insert has added them, so a barcode
    // listed twice is caught here too.
    if (OnBill(lines, bc)) {
      out.messages << AlreadyScanned(bc);
      continue;
    }
    goods::MtlPtr line;
    if (!outgoing) {
      if (ctx.receivedTotal && ctx.receivedTotal(bc) > core::Decimal(0)) {
        out.messages << AlreadyScanned(bc);
        continue;
      }
      // Each barcode needs its own copy; sharing the template would give all lines the last
      // barcode.
      line = ctx.templateLine->Clone();
      line->UpdatePrice(ctx.inputPrice);
    } else {
      line = ctx.receivedLine ? ctx.receivedLine(bc) : nullptr;
      if (!line || line->Code.isEmpty()) {
        out.messages << QStringLiteral("条码") + bc + QStringLiteral("还未入库，请先做入库操作，再出库!");
        continue;
      }
      if (ctx.stock && ctx.stock(bc) < core::Decimal(1)) {
        out.messages << QStringLiteral("条码") + bc + QStringLiteral("已经扫描出库或者还未扫描入库！");
        continue;
      }
      // A new line of this bill with the received line's goods and prices.
      line->ID = -1;
      // Together with the ID of -1 this cuts the tie to the received line: SaveMtls draws a number
      // for any ID of 0 or less.
      line->BillCode.clear();
      line->IsSaved = false;
      // A zero input price keeps the price the goods were received at.
      if (!ctx.inputPrice.isZero()) line->UpdatePrice(ctx.inputPrice);
    }
    line->BarCode = bc;
    if (ctx.insert) ctx.insert(line);
    ++out.imported;
    if (ctx.taken) ctx.taken(out.imported);
  }
  return out;
}

QList<BarcodeRow> BarcodeRowsOf(const grid::FlexGridModel& source) {
  QList<BarcodeRow> out;
  const int col = source.ColIndex(QStringLiteral("BarCode"));
  // Row 0 holds the captions and row 1 the mapping; data follows, numbered from 1.
  for (int n = 0; n < source.SelectedRows(); ++n) {
    const int r = source.SelectedRow(n);
    if (r < 2) continue;
    // Grid row 2 is reported as row 1. With no mapped column the text is empty, and ImportBarcodes
    // then reports each row as blank.
    out.append({r - 1, col < 0 ? QString() : source.TextMatrix(r, col).trimmed()});
  }
  return out;
}

QString ImportSummary(int imported) {
  return QStringLiteral("成功导入") + QString::number(imported) + QStringLiteral("条记录!");
}

// The name is exact to the second, so two imports within one second share a file and the later one
// replaces it.
QString ImportResultPath(const QString& logFolder, const QDateTime& at) {
  return QDir(logFolder).filePath(at.toString(QStringLiteral("yy-MM-dd_HHmmss")) + QStringLiteral(".txt"));
}

bool WriteImportResult(const QString& path, const QStringList& messages) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QString text;
  for (const QString& m : messages) text += m + QStringLiteral("\r\n");
  // Written even without messages, so a clean import still leaves a file with one line break.
  text += QStringLiteral("\r\n");
  return f.write(text.toUtf8()) >= 0;
}

}  // namespace billwindow
