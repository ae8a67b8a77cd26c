#pragma once
// Asset cost-benefit statistics of a period: per asset the running hours and
// income of its running-day records and the cost of its cost records,
// stored in EquipMent (LJYZHours, InMoney, OutMoney) and listed with profit
// and profit ratio for the assets with income.

#include <QDateTime>
#include <QString>

#include "core/db/DbTool.h"
#include "fields/SearchCondition.h"

namespace modules {

struct CostBenefitRun {
  core::RecordsetPtr result;  // every column of EquipMent plus YKMoney and PerYK
  QString error;              // set when nothing was written (rolled back)
};

// Both ends of the period count. `cond` (the report's condition controls,
// " and …" with its bound values) narrows the running-day and cost records.
// One transaction: every asset's three columns are zeroed, then filled.
CostBenefitRun AnlySBTJ(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const fields::SqlCondition& cond);

}  // namespace modules
