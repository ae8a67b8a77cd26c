#pragma once
// The conditions of a report run as SQL: the date condition of the report's
// condition frame on its date column, the condition controls, the data
// scope of group-aware tables, and the stored query with all of them put in.
// Values (dates, years, typed texts) are bound, never pasted; the stored
// query keeps its letter case, and its clauses are found at its top level
// only, never inside a subquery or a string.

#include <functional>
#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariantList>

#include "core/db/DbTool.h"
#include "fields/SearchCondition.h"
#include "reports/ReportDefinition.h"

namespace reports {

using fields::SqlCondition;

// What the visible condition frame holds.
struct ConditionFrame {
  int sqlConType = -1;
  QDateTime start, end;  // the pickers of frames 0, 2, 3 and 4
  QString year;          // the year box of frames 1, 5 and 6
  int period = 0;        // item data of the chosen period (frames 1 and 6); 0: none chosen
};

// The condition controls' text, and for the open-quantity reports with the
// option ticked, only rows with an unexecuted quantity.
SqlCondition GetCondSql(const SqlCondition& controls, int anlyType, int showUnExec);

struct DateCondition {
  bool ok = true;       // false: the frame's values do not read (a year that is no number)
  SqlCondition cond;    // the date condition followed by the controls' condition
  int usedQuarter = 0;  // frame 6 without a chosen quarter: the quarter that was used
};
DateCondition GetDateCondSql(const AnlyDefinition& def, const ConditionFrame& frame, const QTime& dayStart,
                             const QDate& today, const SqlCondition& controls);

// The data-scope condition of a group-aware main table (its GroupID column),
// empty for other tables or a user who sees every group.
QString GetGroupCondition(const QString& table);

struct ReportQuery {
  QString sql;
  QVariantList params;
  QString mainTable;
};
// The stored query with the condition, the data scope of its main table and
// the grid's sort order (which replaces a stored one) put in.
ReportQuery BuildReportSql(const QString& storedQuery, const SqlCondition& cond, const QString& gridOrderBy,
                           const std::function<QString(const QString& mainTable)>& scope);

// A report query is one SELECT that writes nothing. False (and why) for
// anything else.
bool IsReadOnlySelect(const QString& sql, QString* why = nullptr);
// Runs a report query as one read-only SELECT: refused unless it is one,
// and run so that the database refuses any write it might attempt.
core::RecordsetPtr OpenReportQuery(core::DbTool& db, const ReportQuery& query, QString* error = nullptr);

}  // namespace reports
