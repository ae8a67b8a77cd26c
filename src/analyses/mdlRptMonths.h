#pragma once
// The analyses of one year month by month: stock by month, purchases or
// sales by month, and the sales of a year with their gain. The year becomes
// a bound date range; each groups the year's lines once, one row per group
// of the whole group field list.

#include <optional>

#include <QStringList>

#include "analyses/ResultTable.h"
#include "analyses/mdlRptStock.h"

namespace analyses::mdlRpt {

// The year of the condition frame's year box; nullopt (and the run is told
// kBadYear) for a text that is no year.
std::optional<int> ReadYear(const QString& text);
inline const QString kBadYear = QStringLiteral("年份必须是数字");

// Per group of the ledger's stock view (StockView(): the desk's sales too in
// this edition): the net stock movement of the year up to the end of
// each month, Amount1..Amount12 (quantity) and Sum1..Sum12 (SumP), stock of
// earlier years not counted.
AnlyResult AnlyCKKCByMonth(core::DbTool& db, int year, const QStringList& groupFields);

// Per group of the year's lines of v_cjStock (direction 1, in minus out) or
// v_cjSale (-1, out minus back in): Amount1..12 and Sum1..12 of each month,
// Amount and TotalPrice of the year. Void bills are left out; an empty
// amount counts 0.
AnlyResult AnlyIOAmountByMonth(core::DbTool& db, int direction, int year, const QStringList& groupFields);

// Always twelve rows, Month 1..12: SumCJPrice, SumAmount, SumPrice,
// SumCostPrice, SumCessP of the month's sales (v_cjSale, returns
// subtracting), SumGain (SumPrice - SumCostPrice), IncSumGain and
// PerSumGain (against the month before; 0 for January and where the month
// before gained 0). A month without sales is all zeros.
struct SalesYear {
  bool ok = false;
  QString error;
  ResultTable rows{{}};
};
SalesYear AnlySalesByMonthInYear(core::DbTool& db, int year);

}  // namespace analyses::mdlRpt
