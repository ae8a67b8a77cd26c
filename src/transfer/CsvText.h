#pragma once
// CSV texts of the export and import: UTF-8 with a byte-order mark, fields
// quoted by RFC 4180 when they hold a comma, a quote or a line end, lines
// ended by CR LF. A text that is not UTF-8 is refused on reading, so a
// legacy-encoded file never comes in as garbled rows.

#include <optional>

#include <QString>

#include "transfer/Workbook.h"

namespace transfer {

// The sheet's rows as CSV text (numbers in their shortest decimal form).
QString CsvTextOf(const Sheet& sheet);
// Writes the sheet whole or not at all.
bool WriteCsv(const Sheet& sheet, const QString& path, QString* error = nullptr);
// Every row of the file, the heading first; cells are texts (a field left
// empty is an empty text). nullopt with a reason for an unreadable file,
// a text that is not UTF-8, or a broken quote.
std::optional<Sheet> ReadCsvSheet(const QString& path, QString* error = nullptr);

}  // namespace transfer
