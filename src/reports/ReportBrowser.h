#pragma once
// What the report browser does apart from its window: the report tree of a
// report-definition table below its roots, and one run of a stored report
// with the conditions of its frame.

#include <functional>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QVariantHash>

#include "core/db/DbTool.h"
#include "reports/ReportConditions.h"
#include "reports/ReportDefinition.h"

namespace reports {

// The databases a report window works on: the system database (the report
// definitions, their layouts and templates) and the open account set (the
// data a report reads). Either may be missing; what needs it then does nothing.
struct ReportDatabases {
  core::DbTool* system = nullptr;
  core::DbTool* account = nullptr;
  bool operator==(const ReportDatabases&) const = default;
};

struct ReportTreeRow {
  int id = 0;
  int parentID = 0;
  QString name;
  int level = 0;  // 0 for a root
  bool isTip = false;
  QString key() const { return QString::number(id) + 'K'; }
};

struct ReportTreeOptions {
  QString rootList;         // comma list of root IDs; empty: every top row
  bool remindOnly = false;  // reminder mode: only rows with IsTip 1
  bool showHidden = false;  // setting ShowHideRpt
};

// The rows depth first, each followed by its children in OrderNo order. A
// root is shown even when hidden; a row met twice (a loop of parents) once.
std::vector<ReportTreeRow> LoadReportTree(core::DbTool& sys, const QString& table, const ReportTreeOptions& options);

struct ReportRun {
  bool ok = false;
  QString error;
  core::RecordsetPtr result;
  QVariantHash parms;  // what a built-in analysis hands to the template
  bool paged = false;  // the result is shown page by page (the goods detail ledger)
  // Result columns the analysis shapes by key: hidden, or shown under its
  // caption (a column the grid lacks is passed over).
  struct Column {
    QString key;
    QString caption;
    bool hidden = false;
  };
  QList<Column> columns = {};
};

// The option boxes' values (1 ticked) that the built-in analyses take.
struct AnalysisOptions {
  int showXJ = 0;
  int showZJ = 0;
  int sizeColor = 0;   // 按颜色尺寸统计
  int batch = 0;       // 按批号统计
  int qmShowZero = 0;  // 不显示期末数量为0的商品
  int showZero = 0;    // 本期发生额为0不显示
};
inline const QString kBuiltInNotAvailable = QStringLiteral("该报表的统计功能暂不可用");

// Runs the report: a built-in analysis by its grid type, from the table of
// every built-in analysis (reports/ReportAnalyses.h) under its progress
// caption, else its stored query. A built-in grid type no analysis serves
// answers kBuiltInNotAvailable.
ReportRun RunReport(core::DbTool& account, const AnlyDefinition& def, const ConditionFrame& frame,
                    const SqlCondition& controls, const QTime& dayStart, const QDate& today,
                    const AnalysisOptions& options = {});

// Whether the report's result already ends with its own total row "合计"
// (the room statistics and the payment ranking): the grid's subtotals and
// total would count that row a second time, so the report shows none.
bool BringsOwnTotal(const AnlyDefinition& def);

// Runs the stored query of the report with the frame's date condition, the
// controls' condition and the data scope of its main table, on the account set.
ReportRun RunStoredReport(core::DbTool& account, const AnlyDefinition& def, const ConditionFrame& frame,
                          const SqlCondition& controls, const QTime& dayStart, const QDate& today);

}  // namespace reports
