#pragma once
// The goods and money analyses the report browser runs by grid type: the
// stock ledgers, the goods detail ledger and the analyses of money, bank and
// goods turnover, each handed the frame's dates or year, the condition
// controls and the option boxes.

#include <optional>

#include "reports/ReportBrowser.h"

namespace reports {

// Nullopt for a grid type none of these analyses has.
std::optional<ReportRun> RunGoodsAnalysis(core::DbTool& account, const AnlyDefinition& def, const ConditionFrame& frame,
                                          const SqlCondition& controls, const AnalysisOptions& options);

}  // namespace reports
