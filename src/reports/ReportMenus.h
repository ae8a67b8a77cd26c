#pragma once
// The pop-up menus of the report browser apart from the window: which items
// the result grid's and the report tree's menus hold, and the edits of the
// report tree they lead to (hiding, renaming, moving reports).

#include <functional>

#include <QList>
#include <QString>

#include "core/db/DbTool.h"
#include "reports/ReportConditions.h"

namespace grid {
class FlexGridModel;
}

namespace reports {

struct ReportMenuItem {
  int id = 0;
  QString caption;
  bool newGroup = false;  // a separator above it
  bool checked = false;
};

// The result grid's menu: the column settings, at most one item of the
// report's own, the layout group, and 查看文件 when the grid has a
// "FilePath" column after its first.
QList<ReportMenuItem> GridMenuItems(int anlyType, bool filePathColumn);
// The command behind a report's own grid menu item, installed at start-up by
// the module that serves it; it answers true when the report should run
// again to show what it changed. Items without one say "not available".
struct ReportMenuCall {
  int anlyType = 0;
  ConditionFrame frame;
  grid::FlexGridModel* grid = nullptr;  // the result grid
  int row = -1;                          // its current row
};
using ReportMenuCommand = std::function<bool(core::DbTool& account, const ReportMenuCall& call)>;
void RegisterReportMenuCommand(int id, ReportMenuCommand command);
const ReportMenuCommand* FindReportMenuCommand(int id);

// The report tree's menu: the group edits for a window opened to debug,
// then renaming, moving, the hidden reports and the layout files.
QList<ReportMenuItem> TreeMenuItems(int showDebug, bool showHidden);

// IsHide of every report in `ids`: 1 for those in `checked`, 0 for the
// others, in one transaction. False (nothing written) when it failed.
bool StoreHiddenReports(core::DbTool& sys, const QList<int>& ids, const QList<int>& checked);

// The IDs of the hidden reports (IsHide 1) of AnlyList.
QList<int> HiddenReports(core::DbTool& sys);

// The name of a report. False for an empty name, a table that is no report
// table or a failed write.
bool StoreReportName(core::DbTool& sys, const QString& table, int id, const QString& name);

// Moves a report one place up (direction <= 0) or down among the rows of
// its parent in OrderNo order, and numbers those rows 1, 2, 3… in their new
// order, in one transaction. False when it cannot move (first / last row,
// no such row) or the write failed.
bool MoveReport(core::DbTool& sys, const QString& table, int id, int direction);

}  // namespace reports
