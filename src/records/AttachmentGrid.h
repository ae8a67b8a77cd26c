#pragma once
// The attachment tab of a list window in its grid mode (mdlDraw's grid
// commands): the rows of the tab's table in a grid, the selected rows
// deleted together, and the file reference the tab passes on.

#include <QString>

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace records {

// Edit: warns "请选定要修改的行！" without a current data row; otherwise
// only reads the row. Always false.
bool FtpEditFile(grid::FlexGridModel& grid, int currentRow, core::DbTool& db, const QString& table);
// Delete: two or more selected rows go through FtpDelFiles; otherwise
// warns "请选定要删除的行！" without a current row and deletes nothing.
bool FtpDelFile(grid::FlexGridModel& grid, int currentRow, core::DbTool& db, const QString& table);
// Deletes the selected rows after the question, in one transaction: a row
// the database refuses leaves every row (the user is told which); the grid
// rows go only after the commit. One log row names the deleted ids. Always
// false (the callers ignore the result); the rows' files stay.
bool FtpDelFiles(grid::FlexGridModel& grid, core::DbTool& db, const QString& table);
// The file reference of a mode: 0 base, 1 name + "/" + base, 2 name + "_" +
// prefix, else empty.
QString GetFileRef(const QString& name, const QString& prefix, const QString& base, int mode);

}  // namespace records
