#pragma once
// RFC 4180 CSV as the shipped data files and the import use it: UTF-8 (a BOM
// is skipped), fields separated by ",", quoted fields may hold commas, quotes
// ("" for one) and line ends. An empty unquoted field is NULL (invalid
// QVariant); a quoted empty field is the empty text.

#include <optional>

#include <QList>
#include <QString>
#include <QVariant>

namespace core {

struct CsvTable {
  QStringList header;
  QList<QVariantList> rows;  // each value a QString or an invalid QVariant (NULL)
};

// How much a text from outside may hold: fields in one record, records,
// fields in all (0: no bound). Parsing stops at the first field past them,
// so an oversized text never sits in memory as a table.
struct CsvLimits {
  qsizetype fields = 0;
  qsizetype records = 0;
  qsizetype cells = 0;
};

// nullopt (and `error` set) for an unreadable file or a broken quote, and
// for a text past `limits` (`*overLimit` set then).
std::optional<CsvTable> ReadCsv(const QString& path, QString* error = nullptr);
std::optional<CsvTable> ParseCsv(const QString& text, QString* error = nullptr, const CsvLimits& limits = {},
                                 bool* overLimit = nullptr);

}  // namespace core
