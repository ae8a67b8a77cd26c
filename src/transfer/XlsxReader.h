#pragma once
// Reads .xlsx workbooks into memory. Numbers come as doubles (their text is
// the shortest decimal that reads back the same); cells whose number
// format is a date come as "yyyy-MM-dd HH:mm:ss" texts; shared, inline and
// formula texts as texts. Row heights, column widths, page margins and row
// page breaks are kept. A damaged file gives one reason and no content.

#include <optional>

#include <QString>
#include <QStringList>

#include "transfer/Workbook.h"

namespace transfer {

std::optional<Workbook> ReadXlsx(const QString& path, QString* error = nullptr);
// One sheet by name (the first when the name is empty); a name the
// workbook does not have is an error, never another sheet.
std::optional<Sheet> ReadXlsxSheet(const QString& path, const QString& sheetName, QString* error = nullptr);
// The same sheet's cells as texts (numbers in their shortest decimal form),
// read in one pass for a grid that shows texts only.
std::optional<SheetTexts> ReadXlsxSheetTexts(const QString& path, const QString& sheetName, QString* error = nullptr);
// The sheet names in workbook order.
std::optional<QStringList> XlsxSheetNames(const QString& path, QString* error = nullptr);

}  // namespace transfer
