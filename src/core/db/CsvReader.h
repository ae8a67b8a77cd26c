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

// nullopt (and `error` set) for an unreadable file or a broken quote.
std::optional<CsvTable> ReadCsv(const QString& path, QString* error = nullptr);
std::optional<CsvTable> ParseCsv(const QString& text, QString* error = nullptr);

}  // namespace core
