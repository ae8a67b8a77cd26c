#pragma once
// The export and import of a window's grid belong to the transfer module,
// which is built on top of the windows that offer the commands. A window
// fills a request and calls ExportGrid or ImportRows; the program installs
// the services at start-up (seams "grid.SetGridExportHook" and
// "grid.SetGridImportHook"), and a call while none is installed is reported
// as a missing service.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "grid/mdlGridExBatch.h"

class QAbstractItemModel;
class QWidget;

namespace grid {

class FlexGrid;
class FlexGridModel;

struct GridExportRequest {
  // All: the export wizard over the whole grid (xlsx, CSV or a database
  // copy of the window's table group). Column: one chosen column laid out
  // several values a row (or the whole grid as CSV). Excel: straight to a
  // workbook chosen in a save dialog.
  enum class Mode { All, Column, Excel };
  Mode mode = Mode::All;
  QWidget* window = nullptr;            // the calling window (owner of the dialogs)
  const FlexGridModel* grid = nullptr;  // what the window shows
  QString caption;                      // the default file name begins with it
  // Only list windows can be copied to a database: their object name
  // ("frmDocument" or "dlgCustomer") and their table group.
  QString formName;
  QString groupTable;
  QString mainTable;
  QStringList propTables;
  // Group ids the user may see (empty: every group), and columns the user
  // may not see (field keys); both apply to every kind of export. The
  // export adds the scope of the group table and the protected columns
  // itself: users denied operation 6 of `rightId` (the window's right) do
  // not get the grid type's protected columns.
  QList<int> groupScope;
  QStringList protectedColumns;
  int rightId = 0;
};

using GridExportHook = std::function<void(const GridExportRequest& request)>;
void SetGridExportHook(GridExportHook hook);
bool GridExportInstalled();
// Runs the export; reports the missing service when none is installed.
void ExportGrid(const GridExportRequest& request);
// A plain table view's rows as a grid for the export: one heading row of
// its header captions, then the texts each cell shows; the columns listed
// in `hiddenColumns` are left out. `request.grid` is filled in.
void ExportItemModel(const QAbstractItemModel& model, GridExportRequest request,
                     const QList<int>& hiddenColumns = {});

// Imports into a window. Records: rows of a workbook or CSV text mapped
// onto the fields of the window's grid type. Property: such rows under
// records of `parentTable` (the current one `parentID`) into a property
// tab's table. Tree: rows as records of `table` under record `parentID`
// (a dictionary's value tree; a Name column is needed). Lines: rows into
// the window's detail grid `grid` as lines (goods lines by their code),
// owned by record `parentID` of `table`; `linesImported` runs after.
// TableGroup / Table: the window's table group (with or without its group
// table) appended from another account-set file.
struct GridImportRequest {
  enum class Mode { Records, Property, TableGroup, Table, Tree, Lines };
  Mode mode = Mode::Records;
  QWidget* window = nullptr;
  qint64 parentID = 0;  // the window's current group
  int gridType = 0;
  QString groupTable;
  QString table;
  QStringList propTables;
  QString parentTable;  // Property: the table of the records the rows belong to
  QString caption;
  // Records: the list's right; without its operation 6 (执行) nothing is
  // imported (0: no right asked).
  int msgID = 0;
  // Records: columns the import never offers nor writes (those that
  // after-save rules compute, such as balances); none when unset.
  std::function<bool(const QString& column)> computed;
  // Records: the owner of the records a merge changes (the record writer's
  // lock, columns' rights and after-save rules); unset, the codes' rules.
  mdlGridEx::BatchEditRules recordRules;
  // Shows the records written (their IDs) in the window.
  std::function<void(const QList<qint64>& ids)> imported;
  // Lines: the grid that takes the rows. Records: the window's record grid,
  // whose order the import writes when its rows go after the current row.
  FlexGrid* grid = nullptr;
  std::function<void()> linesImported;
  // Lines: asked again at every import of the modeless dialog, since the
  // window behind it may have moved to a bill that may not be changed.
  std::function<bool()> linesWritable;
  // Lines handed over instead of copied: the dialog offers the field
  // `handField` (captioned `handFieldCaption` when the grid type lacks it)
  // in its mapping and gives its source grid, the chosen rows selected, to
  // `takeRows` (a barcode list read into a bill one line per barcode).
  QString handField;
  QString handFieldCaption;
  std::function<void(FlexGridModel& source)> takeRows;
};
using GridImportHook = std::function<void(const GridImportRequest& request)>;
void SetGridImportHook(GridImportHook hook);
void ImportRows(const GridImportRequest& request);

}  // namespace grid
