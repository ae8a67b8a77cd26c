/*
 * Lists a report table as a flat, depth-first tree and runs single reports. LoadReportTree picks
 * the root rows and a loader descends from them, one query per row for its children. RunReport
 * splits on whether the definition is built in: those go to the analysis table, the others have
 * their stored query joined with conditions and opened read-only. A run that fails comes back with
 * ok false and the reason in error.
 */
#include "reports/ReportBrowser.h"

#include <QHash>
#include <QSet>

#include "core/Decimal.h"
#include "core/db/Recordset.h"
#include "reports/ReportAnalyses.h"
#include "grid/mdlGridExCache.h"
#include "params/ParamGlobals.h"

namespace reports {

namespace {

int number(const core::Recordset& rs, const QString& field) {
  return int(core::Decimal::LeadingNumber(rs.Text(field)).toInt64());
}

struct TreeLoader {
  core::DbTool& sys;
  QString table;
  ReportTreeOptions options;
  std::vector<ReportTreeRow> rows;
  // Shared by all levels of the recursion: a row stays where it was first met, and a loop of
  // parents ends.
  QSet<int> seen;

  // Each filter opens with And, so the caller's SQL must already hold a condition. A NULL IsHide
  // counts as shown.
  QString filters(bool root) const {
    QString f;
    if (options.remindOnly) f += QStringLiteral(" And IsTip=1");
    if (!root && !options.showHidden) f += QStringLiteral(" And (IsHide Is Null Or IsHide<>1)");
    return f;
  }

  // Reads the level to its end before descending, so no recordset is half read while the recursion
  // opens others.
  void add(const QString& sql, const QVariantList& params, int level) {
    const core::RecordsetPtr rs = sys.OpenRecordset(sql + QStringLiteral(" Order By OrderNo, ID"), params);
    std::vector<ReportTreeRow> level_rows;
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      ReportTreeRow r;
      r.id = number(*rs, QStringLiteral("ID"));
      r.parentID = number(*rs, QStringLiteral("ParentID"));
      r.name = rs->Text(QStringLiteral("Name"));
      r.isTip = number(*rs, QStringLiteral("IsTip")) == 1;
      r.level = level;
      level_rows.push_back(r);
    }
    for (const ReportTreeRow& r : level_rows) {
      if (seen.contains(r.id)) continue;
      // Marked before the descent: if rows 5 and 8 name each other as parent, the query below 8
      // finds 5 again and skips it.
      seen.insert(r.id);
      rows.push_back(r);
      add(QStringLiteral("Select * From ") + table + QStringLiteral(" Where ParentID = ?") + filters(false), {r.id},
          level + 1);
    }
  }
};

}  // namespace

std::vector<ReportTreeRow> LoadReportTree(core::DbTool& sys, const QString& table, const ReportTreeOptions& options) {
  // The table name is pasted into the SQL, since a name cannot be bound; only a known report table
  // gets that far.
  if (!IsReportTable(table)) return {};
  TreeLoader loader{sys, table, options, {}, {}};
  QString sql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where ");
  QVariantList params;
  QStringList marks;
  // "3, x,7" becomes ID In (?,?) with 3 and 7; a list without one readable number falls back to
  // the top rows.
  for (const QString& part : options.rootList.split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const int id = part.trimmed().toInt(&ok);
    if (!ok) continue;
    marks << QStringLiteral("?");
    params << id;
  }
  sql += marks.isEmpty() ? QStringLiteral("ParentID = 0") : QStringLiteral("ID In (") + marks.join(',') + ')';
  loader.add(sql + loader.filters(true), params, 0);
  return loader.rows;
}

bool BringsOwnTotal(const AnlyDefinition& def) {
  return def.IsBuiltIn() && (def.GridType == 2146 || def.GridType == 2147);
}

ReportRun RunStoredReport(core::DbTool& account, const AnlyDefinition& def, const ConditionFrame& frame,
                          const SqlCondition& controls, const QTime& dayStart, const QDate& today) {
  ReportRun run;
  if (def.IsBuiltIn()) {
    run.error = kBuiltInNotAvailable;
    return run;
  }
  const DateCondition date = GetDateCondSql(def, frame, dayStart, today, controls);
  if (!date.ok) {
    run.error = QStringLiteral("查询条件有误");
    return run;
  }
  // The layout's sort order replaces the stored one: subtotals gather runs of equal rows.
  const QString order = def.GridType > 0 ? grid::mdlGridEx::GetGridOrderBy(def.GridType) : QString();
  // date.cond already ends with the controls' condition, so the controls are not passed again.
  const ReportQuery query = BuildReportSql(def.SqlQuery, date.cond, order, GetGroupCondition);
  run.result = OpenReportQuery(account, query, &run.error);
  run.ok = bool(run.result);
  return run;
}

ReportRun RunReport(core::DbTool& account, const AnlyDefinition& def, const ConditionFrame& frame,
                    const SqlCondition& controls, const QTime& dayStart, const QDate& today,
                    const AnalysisOptions& options) {
  if (!def.IsBuiltIn()) return RunStoredReport(account, def, frame, controls, dayStart, today);
  // The call holds references to def, frame and controls, so a routine must not keep it after
  // returning.
  return RunBuiltInAnalysis(account, {def, frame, controls, dayStart, today, options});
}

}  // namespace reports
