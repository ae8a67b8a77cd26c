/*
 * Turns CSV text into a header and rows in one pass over the characters. Flags hold the state of
 * the current field; endField moves it into the record and endRecord moves the record into the
 * list. ReadCsv loads a whole file as UTF-8 and passes it on without limits.
 */
#include "core/db/CsvReader.h"

#include <QFile>

namespace core {

std::optional<CsvTable> ParseCsv(const QString& input, QString* error, const CsvLimits& limits, bool* overLimit) {
  if (overLimit) *overLimit = false;
  const QStringView text = input.startsWith(QChar(0xFEFF)) ? QStringView(input).mid(1) : QStringView(input);
  QList<QVariantList> records;
  QVariantList record;
  QString field;
  bool quoted = false, inQuotes = false, fieldStarted = false;
  bool over = false;
  qsizetype cells = 0;
  int line = 1;
  auto endField = [&] {
    if (quoted) record << field;
    else record << (field.isEmpty() ? QVariant() : QVariant(field));
    field.clear();
    quoted = fieldStarted = false;
    ++cells;
    // A lambda cannot return from ParseCsv, so a passed limit only raises the flag; the loop tests
    // it at the next character, and once more after the last.
    if ((limits.fields > 0 && record.size() > limits.fields) || (limits.cells > 0 && cells > limits.cells)) over = true;
  };
  auto endRecord = [&] {
    endField();
    // A blank line is no record.
    if (!(record.size() == 1 && !record.first().isValid())) records << record;
    record.clear();
    // The header line is still among the records here and counts towards the limit.
    if (limits.records > 0 && records.size() > limits.records) over = true;
  };
  const auto tooLarge = [&] {
    if (overLimit) *overLimit = true;
    if (error) *error = QStringLiteral("line %1: more fields or lines than allowed").arg(line);
    return std::nullopt;
  };
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    if (over) return tooLarge();
    const QChar c = text[i];
    if (inQuotes) {
      if (c == '"') {
        if (i + 1 < n && text[i + 1] == '"') {
          field += '"';
          ++i;
        } else {
          inQuotes = false;
        }
      } else {
        // Line ends inside quotes are counted too, so that error messages name the right line.
        if (c == '\n') ++line;
        field += c;
      }
      continue;
    }
    if (c == '"') {
      if (fieldStarted && !quoted) {
        if (error) *error = QStringLiteral("line %1: quote inside an unquoted field").arg(line);
        return std::nullopt;
      }
      // quoted stays true after the closing quote until endField, so in "a"b the b is refused,
      // while a comma or line end is accepted.
      if (quoted) {
        if (error) *error = QStringLiteral("line %1: text after a closing quote").arg(line);
        return std::nullopt;
      }
      quoted = inQuotes = fieldStarted = true;
    } else if (c == ',') {
      endField();
    } else if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
      // Only the CR of a CR LF pair is dropped, and the LF then ends the record; a CR alone
      // becomes field text.
      continue;
    } else if (c == '\n') {
      endRecord();
      ++line;
    } else {
      if (quoted) {
        if (error) *error = QStringLiteral("line %1: text after a closing quote").arg(line);
        return std::nullopt;
      }
      field += c;
      fieldStarted = true;
    }
  }
  if (inQuotes) {
    if (error) *error = QStringLiteral("line %1: unterminated quoted field").arg(line);
    return std::nullopt;
  }
  // Closes a last line that has no line end. For "a," the record already holds one field, so a
  // NULL second one is added; after a final line end nothing is left to close.
  if (fieldStarted || !record.isEmpty()) endRecord();
  if (over) return tooLarge();
  CsvTable t;
  if (records.isEmpty()) return t;
  // Rows are not matched against the header, so they may be shorter or longer than it.
  for (const QVariant& h : records.takeFirst()) t.header << h.toString().trimmed();
  t.rows = std::move(records);
  return t;
}

std::optional<CsvTable> ReadCsv(const QString& path, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("cannot read %1").arg(path);
    return std::nullopt;
  }
  return ParseCsv(QString::fromUtf8(f.readAll()), error);
}

}  // namespace core
