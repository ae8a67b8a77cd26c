#pragma once
// Grid style files (".grd"): SQLite files with the six layout tables of the
// system database (GridList / GridDisp, OrderList / OrderField, DBTblList /
// DBTblField) that carry layouts between installations. A new style file
// is a copy of the empty template "style.grd" in the Data folder.

#include <QString>

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

inline constexpr int kImport = 1;
inline constexpr int kExport = -1;

// The template's path: Data folder + "/style.grd".
QString StyleTemplatePath();
// Makes an empty style file: the six layout tables of the system schema,
// no rows. The build places one in the Data folder.
bool CreateStyleTemplate(const QString& path, QString* error = nullptr);

// Imports (1) or exports (-1) the layouts behind one window through a file
// chosen by the user: its grid layout (the grid then shows the imported
// layout at once), bill-type entry layout and record-type entry layout; an
// id of 0 skips that unit. Export first saves the grid's column widths.
void GridDispImpExp(int mode, FlexGridModel* grid, int gridType, int billTypeId = 0, int recordTypeId = 0);
// Imports every grid layout of a chosen file (no message, the cache is not
// refreshed), or exports every grid layout matching a condition on GridList
// (SQL from the caller; trimmed in place; one beginning with "and" is joined
// after "Where 1=1 ").
void GridDispImpExpAll(int mode, QString& condition);

}  // namespace grid::mdlGridEx
