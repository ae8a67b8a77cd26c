/*
 * Writes a Workbook through libxlsxwriter and swaps the finished file into place. WriteXlsx goes
 * sheet by sheet: first widths, margins, breaks, names and shapes, then the rows from top to
 * bottom, because the library runs in its constant-memory mode and cannot go back to an earlier
 * row. ShapePicture draws each shape, which is then placed as an image. The library assembles the
 * file in workbook_close, and only when that succeeds does ReplaceWithPart move it to the asked
 * path.
 */
#include "transfer/XlsxWriter.h"

#include <list>
#include <vector>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include "transfer/Workbook.h"
#include "transfer/clsExcel.h"

namespace transfer {

namespace {

bool XlsxFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Excel's sheet names: at most 31 characters, none of []:*?/\, unique.
QString ValidSheetName(QString name, const QStringList& taken) {
  // Cleaning and cutting come before the search for a free name, as either can make two names
  // equal. Two sheets "Data" become "Data" and "Data_2"; 28 characters are kept there to leave
  // room for the underscore and two digits. Case is ignored because Excel takes "data" and "Data"
  // for one name.
  for (const QChar c : QStringLiteral("[]:*?/\\")) name.replace(c, QLatin1Char('_'));
  name = name.left(31);
  if (name.isEmpty()) name = QStringLiteral("Sheet1");
  QString unique = name;
  for (int n = 2; taken.contains(unique, Qt::CaseInsensitive); ++n)
    unique = name.left(28) + QLatin1Char('_') + QString::number(n);
  return unique;
}

// The sheet's name as a formula names it.
QString QuotedSheet(const QString& name) {
  // Quotes go around the name whether it needs them or not, and a quote inside is doubled: It's
  // becomes 'It''s'.
  QString q = name;
  q.replace(QLatin1Char('\''), QLatin1String("''"));
  return QLatin1Char('\'') + q + QLatin1Char('\'');
}

// "C12" → "$C$12", "C:C" → "$C:$C".
QString AbsoluteAddress(const QString& address) {
  QStringList parts;
  // Each side of a range is done on its own: "A1:B2" gives "$A$1:$B$2".
  for (const QString& part : address.split(QLatin1Char(':'))) {
    int i = 0;
    while (i < part.size() && part[i].isLetter()) ++i;
    parts << QLatin1Char('$') + part.left(i) + (i < part.size() ? QLatin1Char('$') + part.mid(i) : QString());
  }
  return parts.join(QLatin1Char(':'));
}

// A shape drawn as a picture of its box, in pixels (4 pixels to 3 points).
QByteArray ShapePicture(const SheetShape& shape) {
  const double left = std::min(shape.x1, shape.x2), top = std::min(shape.y1, shape.y2);
  const double w = std::abs(shape.x2 - shape.x1), h = std::abs(shape.y2 - shape.y1);
  // The picture is larger than the shape by one pen width, and drawing starts half a pen in, so
  // the stroke is not cut at the edges. A width of 72 points with a pen of 1 pixel gives 96 + 1 =
  // 97 pixels.
  const double pen = std::max(1.0, shape.weight / 0.75);
  QImage img(std::max(1, int(std::ceil(w / 0.75 + pen))), std::max(1, int(std::ceil(h / 0.75 + pen))),
             QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, pen));
  const auto px = [](double points) { return points / 0.75; };
  const QRectF box(pen / 2, pen / 2, px(w), px(h));
  switch (shape.kind) {
    case SheetShape::Kind::Line:
      // Measured from the top left corner, the two ends keep the line's direction, which the box
      // alone would lose.
      p.drawLine(QPointF(px(shape.x1 - left) + pen / 2, px(shape.y1 - top) + pen / 2),
                 QPointF(px(shape.x2 - left) + pen / 2, px(shape.y2 - top) + pen / 2));
      break;
    case SheetShape::Kind::Rectangle: p.drawRect(box); break;
    case SheetShape::Kind::Ellipse: p.drawEllipse(box); break;
    case SheetShape::Kind::Arc: {
      // A quarter ellipse filling the box, turned as the shape says.
      QRectF whole(box.left() - box.width(), box.top(), box.width() * 2, box.height() * 2);
      // drawArc counts sixteenths of a degree counter-clockwise from three o'clock, so without
      // flips 0 to 90 * 16 is the ellipse's top right quarter.
      int start = 0;
      if (shape.flipHorizontal) {
        whole.moveLeft(box.left());
        start = 90 * 16;
      }
      if (shape.flipVertical) whole.moveTop(box.top() - box.height());
      p.drawArc(whole, start + (shape.flipVertical ? -90 * 16 : 0), 90 * 16);
      break;
    }
    case SheetShape::Kind::Text: {
      p.fillRect(box, QColor(255, 255, 255, 128));
      // Text needs the fonts of a running GUI; without one the box stays empty.
      if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) break;
      QFont f = p.font();
      f.setPixelSize(12);
      p.setFont(f);
      p.setPen(Qt::blue);
      p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shape.text);
      break;
    }
  }
  // The painter has to let go of the image before it is saved.
  p.end();
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "PNG");
  return png;
}

}  // namespace

bool ReplaceWithPart(const QString& part, const QString& path, QString* error) {
  // QFile::rename does not overwrite, so an existing file has to go first.
  if (QFileInfo::exists(path) && !QFile::remove(path)) {
    QFile::remove(part);
    return XlsxFailed(error, QStringLiteral("无法替换文件 ") + path);
  }
  if (!QFile::rename(part, path)) {
    QFile::remove(part);
    return XlsxFailed(error, QStringLiteral("无法写入文件 ") + path);
  }
  return true;
}

bool WriteXlsx(const Workbook& book, const QString& path, QString* error) {
  if (path.isEmpty()) return XlsxFailed(error, QStringLiteral("没有指定文件"));
  const QString part = path + QStringLiteral(".part");
  QFile::remove(part);
  const QByteArray partName = QFile::encodeName(part);
  // Rows go out in order, so the rows need not all be held twice.
  QByteArray tmp = QFile::encodeName(QDir::tempPath());
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = tmp.data();
  lxw_workbook* wb = workbook_new_opt(partName.constData(), &options);
  if (!wb) return XlsxFailed(error, QStringLiteral("无法创建文件 ") + path);
  lxw_format* bold = workbook_add_format(wb);
  format_set_bold(bold);
  QStringList names;
  std::list<QByteArray> pictures;  // kept until the book is closed
  QList<Sheet> sheets = book.sheets;
  // An .xlsx needs at least one sheet, so an empty book gets a blank one.
  if (sheets.isEmpty()) sheets.append(Sheet{});
  for (const Sheet& s : sheets) {
    const QString name = ValidSheetName(s.name, names);
    names << name;
    const QByteArray nameUtf8 = name.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, nameUtf8.constData());
    if (!ws) {
      // Closing is what frees the workbook, and it may write the file, so the part is removed
      // after it.
      workbook_close(wb);
      QFile::remove(part);
      return XlsxFailed(error, QStringLiteral("无法创建工作表 ") + name);
    }
    for (auto it = s.colWidths.cbegin(); it != s.colWidths.cend(); ++it)
      worksheet_set_column(ws, lxw_col_t(it.key()), lxw_col_t(it.key()), it.value(), nullptr);
    if (s.margins) {
      worksheet_set_margins(ws, s.margins->left, s.margins->right, s.margins->top, s.margins->bottom);
      // The header and footer margins travel with an (empty) header and footer.
      lxw_header_footer_options header{};
      header.margin = s.margins->header > 0 ? s.margins->header : 0.3;
      worksheet_set_header_opt(ws, "", &header);
      lxw_header_footer_options footer{};
      footer.margin = s.margins->footer > 0 ? s.margins->footer : 0.3;
      worksheet_set_footer_opt(ws, "", &footer);
    }
    if (!s.rowBreaks.isEmpty()) {
      // The library reads the list up to a 0, so breaks at 0 are left out: they would end it
      // early. 20, 0, 40 goes out as 20, 40, 0.
      std::vector<lxw_row_t> breaks;
      for (int r : s.rowBreaks)
        if (r > 0) breaks.push_back(lxw_row_t(r));
      breaks.push_back(0);
      worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    if (!s.colBreaks.isEmpty()) {
      std::vector<lxw_col_t> breaks;
      for (int c : s.colBreaks)
        if (c > 0) breaks.push_back(lxw_col_t(c));
      breaks.push_back(0);
      worksheet_set_v_pagebreaks(ws, breaks.data());
    }
    // Names the workbook refuses (not a name to it) are left out.
    for (auto it = s.names.cbegin(); it != s.names.cend(); ++it) {
      // The reference uses the cleaned name, not s.name, so it points at the sheet as it was
      // written, as in ='Data'!$C$12.
      const QByteArray n = it.key().toUtf8();
      const QByteArray ref = (QLatin1Char('=') + QuotedSheet(name) + QLatin1Char('!') + AbsoluteAddress(it.value())).toUtf8();
      workbook_define_name(wb, n.constData(), ref.constData());
    }
    for (const SheetShape& shape : s.shapes) {
      // The picture goes in at the cell under its top left corner.
      const double left = std::min(shape.x1, shape.x2), top = std::min(shape.y1, shape.y2);
      // Walks from the sheet's edge to the cell that holds the corner; what is left becomes an
      // offset in pixels. With columns of 48 points and left at 100, it stops at column 2 with x =
      // 96, and the offset is 4 / 0.75, cut to 5.
      int col = 0, row = 0;
      double x = 0, y = 0;
      while (col < kMaxSheetCols - 1 && x + ColumnPoints(s, col) <= left) x += ColumnPoints(s, col++);
      while (row < kMaxSheetRows - 1 && y + RowPoints(s, row) <= top) y += RowPoints(s, row++);
      pictures.push_back(ShapePicture(shape));
      lxw_image_options o{};
      o.x_offset = int32_t((left - x) / 0.75);
      o.y_offset = int32_t((top - y) / 0.75);
      worksheet_insert_image_buffer_opt(ws, lxw_row_t(row), lxw_col_t(col),
                                        reinterpret_cast<const unsigned char*>(pictures.back().constData()),
                                        size_t(pictures.back().size()), &o);
    }
    // Heights of rows beyond the data are set as the rows come.
    int last = s.RowCount() - 1;
    if (!s.rowHeights.isEmpty()) last = std::max(last, s.rowHeights.lastKey());
    // Rows must go up, and a row's height comes before its cells, since constant-memory mode
    // writes a row out once a later one begins.
    for (int r = 0; r <= last; ++r) {
      lxw_format* f = r < s.boldRows ? bold : nullptr;
      const auto h = s.rowHeights.constFind(r);
      if (h != s.rowHeights.cend()) worksheet_set_row(ws, lxw_row_t(r), h.value(), f);
      if (r >= s.RowCount()) continue;
      const QVariantList& row = s.rows[size_t(r)];
      for (int c = 0; c < row.size(); ++c) {
        const QVariant& v = row[c];
        if (!v.isValid() || v.isNull()) continue;
        // Only these three types are written as numbers; any other value goes out as the text
        // QVariant makes of it, and an empty text leaves the cell unwritten.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
          worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), f);
        } else {
          const QString text = v.toString();
          if (text.isEmpty()) continue;
          const QByteArray utf8 = text.toUtf8();
          worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), f);
        }
      }
    }
  }
  // Closing frees the workbook whether or not it succeeds, so wb is not used after this.
  const lxw_error closed = workbook_close(wb);
  if (closed != LXW_NO_ERROR) {
    QFile::remove(part);
    return XlsxFailed(error, QString::fromUtf8(lxw_strerror(closed)));
  }
  return ReplaceWithPart(part, path, error);
}

}  // namespace transfer
