#pragma once
// CSV texts of the export and import: UTF-8 with a byte-order mark, fields
// quoted by RFC 4180 when they hold a comma, a quote or a line end, lines
// ended by CR LF. A text cell that begins with = + - or @ is written behind
// an apostrophe so that spreadsheets open it as text, not as a formula; the
// reader drops that apostrophe again. Reading takes UTF-8 and the GB18030
// (GBK) that Chinese-locale spreadsheets save; any other bytes are refused,
// so a file never comes in as garbled rows.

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
