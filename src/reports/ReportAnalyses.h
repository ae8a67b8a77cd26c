#pragma once
// Every built-in analysis the report browser runs, in one table: the grid
// types it serves, the caption the progress display shows while it runs
// (none where the analysis shows none) and its routine. The room, money,
// goods and ledger analyses are the table's own; a later module adds its
// analyses at start-up (RegisterBuiltInAnalysis). Whichever it is, a report
// runs down the same road: its entry looked up by grid type, the caption
// shown, the routine run, the display taken down.

#include <functional>

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include "reports/ReportBrowser.h"

namespace reports {

// What a built-in analysis is handed: the report, its condition frame and
// controls, the start of the business day, today and the option boxes.
struct AnalysisCall {
  const AnlyDefinition& def;
  const ConditionFrame& frame;
  const SqlCondition& controls;
  QTime dayStart;
  QDate today;
  AnalysisOptions options;
};
using AnalysisRoutine = std::function<ReportRun(core::DbTool& account, const AnalysisCall& call)>;

struct BuiltInAnalysisEntry {
  QList<int> gridTypes;
  QString caption;  // shown while it runs; empty: none
  AnalysisRoutine run;
};

// The entry serving a grid type; nullptr when no analysis serves it.
const BuiltInAnalysisEntry* FindBuiltInAnalysis(int gridType);

// Runs the analysis of the report's grid type under its caption;
// kBuiltInNotAvailable when no analysis serves it.
ReportRun RunBuiltInAnalysis(core::DbTool& account, const AnalysisCall& call);

// An analysis of a later module, added to the table at start-up for its grid
// types with its progress caption; a grid type registered again takes the
// new one.
using BuiltInAnalysis = std::function<ReportRun(core::DbTool& account, const AnlyDefinition& def,
                                                const ConditionFrame& frame, const SqlCondition& controls,
                                                const QDate& today)>;
void RegisterBuiltInAnalysis(const QList<int>& gridTypes, const QString& caption, BuiltInAnalysis analysis);

}  // namespace reports
