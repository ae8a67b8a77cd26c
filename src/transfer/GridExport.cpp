/*
 * Turns grid contents into sheet cells and settles the wizard's texts and target file name. The
 * full export first picks the grid columns that may appear, then writes the heading, the widths
 * and the shown rows through that one list, so they stay aligned. The column export works
 * separately: the count per row fixes a list of places, and the values are filled in along it.
 */
#include "transfer/GridExport.h"

#include <algorithm>
#include <cmath>

#include <QFileInfo>

#include "core/Decimal.h"
#include "core/mdlFile.h"
#include "fields/FieldKinds.h"
#include "grid/FlexGridModel.h"

namespace transfer {

QString KindListText(ExportKind kind) {
  switch (kind) {
    case ExportKind::Excel: return QStringLiteral("Excel文件");
    // The copy is a database file of this system, not an Access file.
    case ExportKind::Database: return QStringLiteral("导出到 数据库文件");
    case ExportKind::Csv: return QStringLiteral("导出到 CSV 文件");
  }
  return {};
}

QString KindNote(ExportKind kind) {
  switch (kind) {
    case ExportKind::Excel: return QStringLiteral("导出为 Excel 文件格式");
    case ExportKind::Database:
      return QStringLiteral("导出为 数据库文件(.db)：当前窗体的分组、主表和属性页数据，可在其他帐套中用“分组导入”读入");
    case ExportKind::Csv: return {};
  }
  return {};
}

QString KindExtension(ExportKind kind) {
  switch (kind) {
    case ExportKind::Excel: return QStringLiteral(".xlsx");
    case ExportKind::Database: return QStringLiteral(".db");
    case ExportKind::Csv: return QStringLiteral(".csv");
  }
  return {};
}

// Stored numbers are the enum values: 2 selects CSV, while 3 or -1 falls back to Excel.
int StoredKindIndex(int stored) { return stored >= 0 && stored < kExportKinds ? stored : 0; }

QString DefaultExportName(const QString& caption, const QDate& today) {
  QString name = (caption.isEmpty() ? QStringLiteral("导出文件") : caption) + today.toString(QStringLiteral("yyyyMMdd"));
  name.remove(QLatin1Char('|'));
  return name;
}

QString ExportTarget(const QString& folder, const QString& fileName, ExportKind kind) {
  // "report.txt" → "report"; a name with dots keeps all but its last part.
  const QString name = QFileInfo(fileName).fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  const QString base = dot > 0 ? name.left(dot) : name;
  return core::mdlFile::JoinPath(folder, base + KindExtension(kind));
}

namespace {

// A grid value of a numeric column as a number; the text when it is none.
QVariant GridCellValue(const grid::FlexGridModel& g, int r, int c) {
  const QString text = g.TextMatrix(r, c);
  if (text.isEmpty()) return {};
  // Text such as "inf" or "nan" can parse as a double but fails the finite test. Decimal gets the
  // second try, and what neither accepts stays text, so no cell content is lost.
  if (fields::IsNumericType(g.ColDataType(c))) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok && std::isfinite(d)) return d;
    if (const auto dec = core::Decimal::Parse(text.trimmed())) return dec->toDouble();
  }
  return text;
}

}  // namespace

Sheet SheetFromGrid(const grid::FlexGridModel& g, const GridSheetOptions& options) {
  Sheet s;
  s.name = options.sheetName;
  QList<int> cols;
  for (int c = g.FixedCols(); c < g.Cols(); ++c) {
    if (g.ColHidden(c) || g.ColWidth(c) == 0) continue;
    if (options.protectedColumns.contains(g.ColKey(c), Qt::CaseInsensitive)) continue;
    cols << c;
  }
  // The last fixed row holds the captions; without fixed rows this is -1 and the field keys become
  // the headings.
  const int header = g.FixedRows() - 1;
  QVariantList head;
  for (int i = 0; i < cols.size(); ++i) {
    const int c = cols[i];
    head << (header >= 0 ? g.TextMatrix(header, c) : g.ColKey(c));
    // Widths are keyed by the sheet column i, not the grid column c, because left-out columns
    // shift the rest. A width of 2100 twips gives 20 characters.
    if (g.ColWidth(c) > 0) s.colWidths.insert(i, g.ColWidth(c) / 105.0);  // twips to characters
  }
  s.rows.reserve(size_t(std::max(1, g.Rows() - g.FixedRows() + 1)));
  s.rows.push_back(head);
  s.boldRows = 1;
  for (int r = g.FixedRows(); r < g.Rows(); ++r) {
    if (g.RowHidden(r)) continue;
    QVariantList row;
    row.reserve(cols.size());
    for (int c : cols) row << GridCellValue(g, r, c);
    s.rows.push_back(std::move(row));
  }
  if (options.rowHeights && g.FixedRows() < g.Rows()) {
    // Twenty twips make a point: a first data row of 300 twips gives every sheet row, the heading
    // included, 15 points.
    const int twips = g.RowHeight(g.FixedRows());
    if (twips > 0)
      for (int r = 0; r < s.RowCount(); ++r) s.rowHeights.insert(r, twips / 20.0);
  }
  return s;
}

int ValuesPerRow(const QString& text) {
  bool ok = false;
  const double d = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(d)) return 1;
  const long long n = std::llround(d);
  // A row holds at most Excel's 16,384 columns, every other one used.
  if (n < 1) return 1;
  // With 8192 values the last one lands in column 2 * 8191 = 16382, counted from 0, which still
  // fits.
  return int(std::min<long long>(n, 8192));
}

QList<QPoint> ColumnExportPlaces(int fixedRows, int rows, int n) {
  QList<QPoint> places;
  if (n < 1) n = 1;
  int r = 0, c = 0;
  for (int j = fixedRows; j < rows; ++j) {
    places << QPoint(c, r);
    c += 2;
    // The test uses the grid row number, not the count of values placed. With one fixed row and n
    // = 2, rows 1 and 2 fill columns 0 and 2 and row 3 opens the next sheet row; with two fixed
    // rows and n = 3, the first sheet row takes only grid rows 2 and 3.
    if (j % n == 0) {
      ++r;
      c = 0;
    }
  }
  return places;
}

void FillColumnExport(Sheet& sheet, const grid::FlexGridModel& g, int col, int n) {
  const QList<QPoint> places = ColumnExportPlaces(g.FixedRows(), g.Rows(), n);
  for (int i = 0; i < places.size(); ++i) {
    const QString text = g.TextMatrix(g.FixedRows() + i, col);
    sheet.SetValue(places[i].y(), places[i].x(), text.isEmpty() ? QVariant() : QVariant(text));
  }
}

}  // namespace transfer
