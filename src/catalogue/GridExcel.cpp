/*
 * Writes the visible part of a grid to an .xlsx file through libxlsxwriter. The workbook is built
 * under a temporary name beside the target and takes the target's name only after it was closed
 * without error; each failing step removes the temporary file and reports through GridExcelFailed.
 */
#include "catalogue/GridExcel.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include "core/Decimal.h"
#include "fields/FieldKinds.h"
#include "grid/FlexGridModel.h"

namespace catalogue {

namespace {

// Returns false so that a failing step can set the text and leave in one statement; a null `error`
// is allowed.
bool GridExcelFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Excel's sheet names: at most 31 characters, none of []:*?/\.
QString SheetName(QString name) {
  for (const QChar c : QStringLiteral("[]:*?/\\")) name.replace(c, QLatin1Char('_'));
  name = name.left(31);
  return name.isEmpty() ? QStringLiteral("Sheet1") : name;
}

}  // namespace

bool WriteGridXlsx(const grid::FlexGridModel& g, const QString& path, const QString& sheetName, QString* error) {
  if (path.isEmpty()) return GridExcelFailed(error, QStringLiteral("没有指定文件"));
  const QString part = path + QStringLiteral(".part");
  // Removes what an interrupted export may have left under the temporary name.
  QFile::remove(part);
  const QByteArray partName = QFile::encodeName(part);
  lxw_workbook* book = workbook_new(partName.constData());
  if (!book) return GridExcelFailed(error, QStringLiteral("无法创建文件 ") + path);
  const QByteArray sheetUtf8 = SheetName(sheetName).toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheetUtf8.constData());
  QList<int> cols;
  // Holds the grid columns to export; the position in this list is the sheet column. A negative
  // width is kept here but sets no sheet width below, and 1050 twips become 10 characters.
  for (int c = 0; c < g.Cols(); ++c)
    if (!g.ColHidden(c) && g.ColWidth(c) != 0) cols << c;
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  // With several fixed rows the last one holds the captions; with none (-1) the column keys serve
  // instead.
  const int header = g.FixedRows() > 0 ? g.FixedRows() - 1 : -1;
  for (int i = 0; i < cols.size(); ++i) {
    const int c = cols[i];
    // Twips to Excel's character widths (about 105 twips a character).
    if (g.ColWidth(c) > 0) worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), g.ColWidth(c) / 105.0, nullptr);
    const QByteArray caption = (header >= 0 ? g.TextMatrix(header, c) : g.ColKey(c)).toUtf8();
    worksheet_write_string(sheet, 0, lxw_col_t(i), caption.constData(), bold);
  }
  lxw_row_t out = 1;
  for (int r = g.FixedRows(); r < g.Rows(); ++r, ++out) {
    for (int i = 0; i < cols.size(); ++i) {
      const QString text = g.TextMatrix(r, cols[i]);
      if (text.isEmpty()) continue;
      bool number = false;
      // Text in a numeric column that does not parse as a number is written as text, so it is not
      // lost.
      if (fields::IsNumericType(g.ColDataType(cols[i]))) text.toDouble(&number);
      if (number) {
        worksheet_write_number(sheet, out, lxw_col_t(i), text.toDouble(), nullptr);
      } else {
        const QByteArray utf8 = text.toUtf8();
        worksheet_write_string(sheet, out, lxw_col_t(i), utf8.constData(), nullptr);
      }
    }
  }
  // Closing is what writes the file, and it also frees the workbook, so `book` and `sheet` must
  // not be used afterwards.
  const lxw_error closed = workbook_close(book);
  if (closed != LXW_NO_ERROR) {
    QFile::remove(part);
    return GridExcelFailed(error, QString::fromUtf8(lxw_strerror(closed)));
  }
  // QFile::rename does not overwrite, so an existing target has to be removed first.
  if (QFileInfo::exists(path) && !QFile::remove(path)) {
    QFile::remove(part);
    return GridExcelFailed(error, QStringLiteral("无法替换文件 ") + path);
  }
  if (!QFile::rename(part, path)) {
    QFile::remove(part);
    return GridExcelFailed(error, QStringLiteral("无法写入文件 ") + path);
  }
  return true;
}

}  // namespace catalogue
