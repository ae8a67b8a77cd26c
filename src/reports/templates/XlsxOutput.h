#pragma once
// A computed report as an Excel workbook (.xlsx, one sheet): values (numbers
// as numbers), looks, merged blocks, column widths, row heights and pictures.

#include <QString>

#include "reports/templates/Pages.h"

namespace reports {

// Written whole or not at all. False (with the reason) on failure.
bool WriteXlsx(const Report& report, const Pagination& pages, const QString& path, QString* error = nullptr);

}  // namespace reports
