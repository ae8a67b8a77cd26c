#pragma once
// Shared pieces of the room and money analyses: the condition of the
// report's condition controls as it joins an analysis query, whole and
// decimal numbers read from a query, and the error log of the analyses.

#include <QString>
#include <QVariantList>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "fields/SearchCondition.h"
#include "reports/ReportLog.h"

namespace analyses {

inline const reports::ModuleLog kAnlyLog(QStringLiteral("mdlRpt"));

// The condition with one "and" in front (none added when it begins with
// that word), its letter case kept; empty for an empty condition.
QString AndCondition(const fields::SqlCondition& cond);

// The first value of the query as a decimal; 0 when there is none or the
// query fails (the failure is logged under the procedure).
core::Decimal ScalarDecimal(core::DbTool& db, const QString& sql, const QVariantList& params, const QString& procedure);

// The sales lines the sales analyses read: with the goods sold at the front
// desk (v_cjSaleYL) whenever the stock ledger counts them as leaving the
// stock (core::gUseYLStockView 1, this edition), else the bills' (v_cjSale).
QString SaleLineView();

// The number of whole days a period covers (at least 1): a business day
// from its start to one second before the next start counts 1.
int PeriodDays(const QDateTime& begin, const QDateTime& end);

}  // namespace analyses
