#pragma once
// A grid as an Excel workbook (.xlsx, one sheet): the header captions, then
// every data row, columns hidden in the grid left out; cells of numeric
// columns that hold a number are written as numbers. The file is written
// whole or not at all: an existing file is only replaced by a complete one.

#include <QString>

namespace grid {
class FlexGridModel;
}

namespace catalogue {

bool WriteGridXlsx(const grid::FlexGridModel& g, const QString& path, const QString& sheetName,
                   QString* error = nullptr);

}  // namespace catalogue
