#include "transfer/CsvText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtCore5Compat/QTextCodec>

#include "core/db/CsvReader.h"
#include "transfer/XlsxWriter.h"
#include "transfer/ZipArchive.h"

namespace transfer {

namespace {

bool CsvFailed(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// A text a spreadsheet program would run as a formula.
bool LooksLikeFormula(const QString& text) {
  return !text.isEmpty() && QStringLiteral("=+-@").contains(text.front());
}

QString CsvField(const QVariant& value, const QString& shown) {
  QString text = shown;
  // A text (never a number) that begins like a formula is written behind an
  // apostrophe, which spreadsheets take as "this is text".
  if (value.typeId() != QMetaType::Double && LooksLikeFormula(text)) text.prepend(QLatin1Char('\''));
  if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
      !text.contains(QLatin1Char('\r')))
    return text;
  QString q = text;
  q.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

// The apostrophe the writer puts before a formula-like text goes again.
QString CsvCellText(const QString& text) {
  if (text.size() > 1 && text.front() == QLatin1Char('\'') && LooksLikeFormula(text.mid(1))) return text.mid(1);
  return text;
}

// The text of a CSV file: UTF-8 (with or without its mark), else the
// GB18030 a Chinese-locale spreadsheet saves as "ANSI"; nullopt when it is
// neither.
std::optional<QString> CsvFileText(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (!utf8.hasError()) return text;
  QTextCodec* gb = QTextCodec::codecForName("GB18030");
  if (!gb) return std::nullopt;
  QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull);
  text = gb->toUnicode(bytes.constData(), int(bytes.size()), &state);
  if (state.invalidChars > 0 || state.remainingChars > 0) return std::nullopt;
  // The codec may let a byte it cannot read through as a null or U+FFFD.
  if (text.contains(QChar::ReplacementCharacter) || (text.contains(QChar::Null) && !bytes.contains('\0')))
    return std::nullopt;
  return text;
}

}  // namespace

QString CsvTextOf(const Sheet& sheet) {
  const int cols = sheet.ColCount();
  QString out;
  for (int r = 0; r < sheet.RowCount(); ++r) {
    for (int c = 0; c < cols; ++c) {
      if (c > 0) out += QLatin1Char(',');
      out += CsvField(sheet.Value(r, c), sheet.Text(r, c));
    }
    out += QLatin1String("\r\n");
  }
  return out;
}

bool WriteCsv(const Sheet& sheet, const QString& path, QString* error) {
  if (path.isEmpty()) return CsvFailed(error, QStringLiteral("没有指定文件"));
  const QString part = path + QStringLiteral(".part");
  QFile f(part);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
    return CsvFailed(error, QStringLiteral("无法创建文件 ") + path);
  const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + CsvTextOf(sheet).toUtf8();
  const bool written = f.write(bytes) == bytes.size() && f.flush();
  f.close();
  if (!written) {
    QFile::remove(part);
    return CsvFailed(error, QStringLiteral("无法写入文件 ") + path);
  }
  return ReplaceWithPart(part, path, error);
}

std::optional<Sheet> ReadCsvSheet(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    CsvFailed(error, QStringLiteral("无法打开文件 ") + path);
    return std::nullopt;
  }
  // A text holds no more than a workbook would: the same file size, rows,
  // columns and cells.
  if (f.size() > kMaxZipFile) {
    CsvFailed(error, DamagedWorkbookText());
    return std::nullopt;
  }
  const std::optional<QString> text = CsvFileText(f.readAll());
  if (!text) {
    CsvFailed(error, QStringLiteral("文件不是UTF-8或GBK编码的CSV文本，请另存为UTF-8编码后再导入"));
    return std::nullopt;
  }
  QString why;
  bool tooLarge = false;
  const auto table = core::ParseCsv(*text, &why, core::CsvLimits{kMaxSheetCols, kMaxSheetRows, kMaxSheetCells}, &tooLarge);
  if (!table) {
    CsvFailed(error, tooLarge ? DamagedWorkbookText() : QStringLiteral("CSV文件格式错误：") + why);
    return std::nullopt;
  }
  Sheet s;
  s.name = QFileInfo(path).completeBaseName();
  QVariantList head;
  for (const QString& h : table->header) head << CsvCellText(h);
  s.rows.push_back(head);
  for (const QVariantList& row : table->rows) {
    QVariantList texts;
    for (const QVariant& v : row) texts << CsvCellText(v.toString());
    s.rows.push_back(texts);
  }
  return s;
}

}  // namespace transfer
