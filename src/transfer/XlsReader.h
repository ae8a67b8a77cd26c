#pragma once
// Reads the sheets of an Excel 97–2003 workbook (.xls) into memory, read
// only, through libfreexl when the build has it. Numbers come as doubles,
// dates as "yyyy-MM-dd HH:mm:ss" texts (as the .xlsx reader gives them),
// texts as texts. A damaged or protected file gives one reason and no rows.

#include <optional>

#include <QString>
#include <QStringList>

#include "transfer/Workbook.h"

namespace transfer {

// The build reads .xls files.
bool XlsReadable();
// One sheet by name (the first when the name is empty); a name the workbook
// does not have is an error, never another sheet.
std::optional<Sheet> ReadXlsSheet(const QString& path, const QString& sheetName, QString* error = nullptr);
// The sheet names in workbook order.
std::optional<QStringList> XlsSheetNames(const QString& path, QString* error = nullptr);

}  // namespace transfer
