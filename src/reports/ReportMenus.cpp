/*
 * Builds the report browser's menus as lists of item IDs and captions, keeps the commands
 * registered under such IDs, and writes changes to the report tree into the system database. The
 * item lists depend only on their arguments, and an ID is the only link between an item and its
 * command. Changes that span several rows run inside a ScopedTransaction and count only once
 * Commit is reached.
 */
#include "reports/ReportMenus.h"

#include <QHash>

#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "reports/LoginStats.h"
#include "reports/ReportDefinition.h"

namespace reports {

namespace {

// The item of a report's own, by report ID (0: none).
ReportMenuItem reportItem(int anlyType) {
  if (anlyType == 202 || anlyType == 310) return {2, QStringLiteral("重新计算已经执行量")};
  // The login statistics; 519 is the quarter comparison, whose quarters are no months.
  if (anlyType == mdlRpt::kLoginStatsReport) return {19, QStringLiteral("初始化未上线用户次数")};
  if (anlyType == 2417) return {9, QStringLiteral("生成领用单")};
  if (anlyType >= 6041 && anlyType <= 6045) return {15, QStringLiteral("执行维修计划")};
  if (anlyType >= 6051 && anlyType <= 6055) return {16, QStringLiteral("执行检验计划")};
  if (anlyType == 6065) return {18, QStringLiteral("重新计算完好利用天数")};
  return {};
}

QHash<int, ReportMenuCommand>& MenuCommands() {
  // A function-local static is created on first use, so a command registered during the start-up
  // of another source file already finds the table.
  static QHash<int, ReportMenuCommand> commands;
  return commands;
}

}  // namespace

void RegisterReportMenuCommand(int id, ReportMenuCommand command) { MenuCommands().insert(id, std::move(command)); }

// The pointer leads into the hash, so use it at once: a later registration can move or replace the
// entry.
const ReportMenuCommand* FindReportMenuCommand(int id) {
  const auto it = MenuCommands().constFind(id);
  return it == MenuCommands().constEnd() ? nullptr : &it.value();
}

QList<ReportMenuItem> GridMenuItems(int anlyType, bool filePathColumn) {
  QList<ReportMenuItem> items{{1, QStringLiteral("显示隐藏列"), true}};
  // ID 0 means the report has no item of its own. Report 6043, for example, falls in 6041 to 6045
  // and adds item 15.
  if (const ReportMenuItem own = reportItem(anlyType); own.id != 0) items << own;
  items << ReportMenuItem{12, QStringLiteral("导出网格样式"), true} << ReportMenuItem{11, QStringLiteral("导入网格样式")}
        << ReportMenuItem{1155, QStringLiteral("自定义排列顺序")};
  if (filePathColumn) items << ReportMenuItem{17, QStringLiteral("查看文件")};
  return items;
}

QList<ReportMenuItem> TreeMenuItems(int showDebug, bool showHidden) {
  QList<ReportMenuItem> items;
  if (showDebug == 1)
    items << ReportMenuItem{1035, QStringLiteral("增加分组")} << ReportMenuItem{1036, QStringLiteral("增加子分组")}
          << ReportMenuItem{1037, QStringLiteral("删除类型")};
  items << ReportMenuItem{1038, QStringLiteral("修改报表名称")} << ReportMenuItem{1041, QStringLiteral("上移"), true}
        << ReportMenuItem{1042, QStringLiteral("下移")}
        << ReportMenuItem{8, QStringLiteral("显示所有报表"), true, showHidden}
        << ReportMenuItem{7, QStringLiteral("隐藏选中报表")} << ReportMenuItem{13, QStringLiteral("导出所有网格样式"), true}
        << ReportMenuItem{14, QStringLiteral("导入所有网格样式")};
  return items;
}

// Every ID in ids is written, so unchecked reports become visible again: ids 3, 4, 5 with 4
// checked store 0, 1, 0. A checked ID that is not in ids is ignored.
bool StoreHiddenReports(core::DbTool& sys, const QList<int>& ids, const QList<int>& checked) {
  core::ScopedTransaction tx(sys);
  if (!tx.ok()) return false;
  for (int id : ids)
    if (!StoreHidden(sys, id, checked.contains(id))) return false;
  return tx.Commit();
}

QList<int> HiddenReports(core::DbTool& sys) {
  QList<int> ids;
  const core::RecordsetPtr rs = sys.OpenRecordset(QStringLiteral("Select ID From AnlyList Where IsHide=1"));
  // A failed query gives the same empty list as having no hidden reports.
  if (!rs) return ids;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) ids << int(rs->Int(QStringLiteral("ID")));
  return ids;
}

bool StoreReportName(core::DbTool& sys, const QString& table, int id, const QString& name) {
  // A name of blanks only is refused, and the trimmed text is what gets stored.
  if (name.trimmed().isEmpty() || !IsReportTable(table)) return false;
  return sys.Execute(QStringLiteral("Update ") + core::DbTool::QuoteIdentifier(table) +
                         QStringLiteral(" Set Name = ? Where ID=?"),
                     {name.trimmed(), id});
}

bool MoveReport(core::DbTool& sys, const QString& table, int id, int direction) {
  if (!IsReportTable(table)) return false;
  const QString t = core::DbTool::QuoteIdentifier(table);
  // The parent is read first because a report moves only among the children of the same parent.
  const core::RecordsetPtr self = sys.OpenRecordset(QStringLiteral("Select ParentID From ") + t + QStringLiteral(" Where ID=?"), {id});
  if (!self || self->Eof()) return false;
  const core::RecordsetPtr rs = sys.OpenRecordset(
      QStringLiteral("Select ID From ") + t + QStringLiteral(" Where ParentID=? Order By OrderNo, ID"),
      {self->Int(QStringLiteral("ParentID"))});
  if (!rs) return false;
  QList<int> order;
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) order << int(rs->Int(QStringLiteral("ID")));
  const qsizetype at = order.indexOf(id);
  // Zero or a negative direction moves one place up, a positive one moves one place down.
  const qsizetype to = direction <= 0 ? at - 1 : at + 1;
  // The first report moved up gives to = -1, and the last one moved down gives the list's size;
  // both end here with nothing written.
  if (at < 0 || to < 0 || to >= order.size()) return false;
  order.swapItemsAt(at, to);
  core::ScopedTransaction tx(sys);
  if (!tx.ok()) return false;
  // All siblings are renumbered from 1 instead of two numbers being swapped, since a swap would do
  // nothing between equal numbers. If 7, 8 and 9 all have OrderNo 0, moving 9 up gives the order
  // 7, 9, 8, stored as 1, 2, 3.
  for (qsizetype i = 0; i < order.size(); ++i)
    if (!sys.Execute(QStringLiteral("Update ") + t + QStringLiteral(" Set OrderNo = ? Where ID=?"), {int(i + 1), order[i]}))
      return false;
  return tx.Commit();
}

}  // namespace reports
