#include "transfer/XlsxWriter.h"

#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include "transfer/Workbook.h"

namespace transfer {

namespace {

bool XlsxFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Excel's sheet names: at most 31 characters, none of []:*?/\, unique.
QString ValidSheetName(QString name, const QStringList& taken) {
  for (const QChar c : QStringLiteral("[]:*?/\\")) name.replace(c, QLatin1Char('_'));
  name = name.left(31);
  if (name.isEmpty()) name = QStringLiteral("Sheet1");
  QString unique = name;
  for (int n = 2; taken.contains(unique, Qt::CaseInsensitive); ++n)
    unique = name.left(28) + QLatin1Char('_') + QString::number(n);
  return unique;
}

}  // namespace

bool ReplaceWithPart(const QString& part, const QString& path, QString* error) {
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
  QList<Sheet> sheets = book.sheets;
  if (sheets.isEmpty()) sheets.append(Sheet{});
  for (const Sheet& s : sheets) {
    const QString name = ValidSheetName(s.name, names);
    names << name;
    const QByteArray nameUtf8 = name.toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, nameUtf8.constData());
    if (!ws) {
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
      std::vector<lxw_row_t> breaks;
      for (int r : s.rowBreaks)
        if (r > 0) breaks.push_back(lxw_row_t(r));
      breaks.push_back(0);
      worksheet_set_h_pagebreaks(ws, breaks.data());
    }
    // Heights of rows beyond the data are set as the rows come.
    int last = s.RowCount() - 1;
    if (!s.rowHeights.isEmpty()) last = std::max(last, s.rowHeights.lastKey());
    for (int r = 0; r <= last; ++r) {
      lxw_format* f = r < s.boldRows ? bold : nullptr;
      const auto h = s.rowHeights.constFind(r);
      if (h != s.rowHeights.cend()) worksheet_set_row(ws, lxw_row_t(r), h.value(), f);
      if (r >= s.RowCount()) continue;
      const QVariantList& row = s.rows[size_t(r)];
      for (int c = 0; c < row.size(); ++c) {
        const QVariant& v = row[c];
        if (!v.isValid() || v.isNull()) continue;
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
  const lxw_error closed = workbook_close(wb);
  if (closed != LXW_NO_ERROR) {
    QFile::remove(part);
    return XlsxFailed(error, QString::fromUtf8(lxw_strerror(closed)));
  }
  return ReplaceWithPart(part, path, error);
}

}  // namespace transfer
