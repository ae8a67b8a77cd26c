#pragma once
// A list of serial barcodes imported into a bill, one line per barcode:
// each row checked against the bill and the booked lines (received before on
// incoming bills; received and still in stock on outgoing ones), the
// refusals collected one message per row, and the result file they go to.

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace goods {
class LineGrid;
}
namespace grid {
class FlexGridModel;
}

namespace billwindow {

struct BarcodeRow {
  int row = 0;      // the source row number
  QString barcode;
};

struct BarcodeImportContext {
  int direction = 0;              // 1 incoming, -1 outgoing, 0 neither
  goods::MtlPtr templateLine;     // the input row's goods (incoming and 0)
  core::Decimal inputPrice;       // the input row's price
  // Booked lines of the line table: the received total, the first line of
  // the barcode (outgoing), and its stock.
  std::function<core::Decimal(const QString&)> receivedTotal;
  std::function<goods::MtlPtr(const QString&)> receivedLine;
  std::function<core::Decimal(const QString&)> stock;
  std::function<void(const goods::MtlPtr&)> insert;
  // After each accepted row, with the rows accepted so far.
  std::function<void(int imported)> taken;
};

struct BarcodeImportResult {
  QString refusal;       // nothing imported at all
  int imported = 0;
  QStringList messages;  // one per refused row
};

// The barcodes of the import dialog's grid: its selected data rows in the
// order the grid lists them (the mapping row never), each with the number
// the grid shows it under in its first column and the text of the column
// mapped to BarCode (empty when no column is).
QList<BarcodeRow> BarcodeRowsOf(const grid::FlexGridModel& source);

BarcodeImportResult ImportBarcodes(goods::LineGrid& lines, const QList<BarcodeRow>& rows,
                                   const BarcodeImportContext& ctx);

// "成功导入" + count + "条记录!"
QString ImportSummary(int imported);
// The result file of an import at that time in the log folder ("yy-MM-dd_hhmmss.txt").
QString ImportResultPath(const QString& logFolder, const QDateTime& at);
// Writes the messages (each ended by CR LF) and a line break, UTF-8.
bool WriteImportResult(const QString& path, const QStringList& messages);

}  // namespace billwindow
