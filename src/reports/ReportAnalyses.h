#pragma once
// The goods and money analyses the report browser runs by grid type: the
// stock ledgers, the goods detail ledger and the analyses of money, bank and
// goods turnover, each handed the frame's dates or year, the condition
// controls and the option boxes.

#include <optional>

#include "reports/ReportBrowser.h"

namespace reports {

// The progress caption an analysis shows while it runs; empty for a grid
// type none of these analyses has.
QString AnalysisCaption(int gridType);

// Nullopt for a grid type none of these analyses has. The progress display
// shows the analysis's caption while it runs.
std::optional<ReportRun> RunGoodsAnalysis(core::DbTool& account, const AnlyDefinition& def, const ConditionFrame& frame,
                                          const SqlCondition& controls, const AnalysisOptions& options);

}  // namespace reports
