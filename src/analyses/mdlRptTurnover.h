#pragma once
// Goods turnover: the stock structure of a year, the prices paid or asked in
// a period, purchases set against sales, and a month or quarter against the
// one before. Each is one grouped query keyed by the whole group field list;
// dates, years and the condition's values are bound.

#include <QDateTime>
#include <QStringList>

#include "analyses/mdlRptStock.h"
#include "fields/SearchCondition.h"

namespace analyses::mdlRpt {

// Per group of the year's movements in the ledger's stock view (StockView()): SumAmount, SumCessP,
// SumPrice (net, in minus out) and PerAmount, PerPrice: the group's share in
// percent of the year's totals (a total of 0 divides as 1).
AnlyResult AnlyCKKCJG(core::DbTool& db, int year, const QStringList& groupFields);

// Per group of the period's lines moving the way of the direction (1:
// purchases into stock from v_cjStock, -1: sales out of stock from
// v_cjSale), lines with a price only: IOType, maxprice, minprice, avgprice
// (the plain average of the line prices) and the partners of the lines at
// the highest and the lowest price of the same group (MaxVender,
// MaxCustomer, MinVender, MinCustomer); several partners at one extreme give
// several rows.
AnlyResult AnlyIOPrice(core::DbTool& db, int direction, const QDateTime& begin, const QDateTime& end,
                       const QStringList& groupFields);

// Per group with purchases or sales in the period: QCAmount, QCSumPrice
// (purchased, at cost), QMAmount, QMSumPrice (sold, at the line price, as
// positive figures), BQAmount, BQSumPrice (sold minus purchased), BQCusVal1
// (sold per purchased quantity) and BQCusVal2 (share of the sales value left
// after the purchase cost), both 0 where nothing was purchased or nothing
// sold. `cond` (columns of the two line views) applies to both.
AnlyResult AnlyPurchaseSaleStock(core::DbTool& db, const QDateTime& begin, const QDateTime& end,
                                 const fields::SqlCondition& cond, const QStringList& groupFields);

// The chosen month or quarter of a year and the one before it (January
// against December and the first quarter against the fourth of the year
// before).
struct ComparedPeriod {
  bool quarter = false;
  int number = 0;  // month 1..12 or quarter 1..4
};
inline const QString kChoosePeriod = QStringLiteral("请选择时期");
// Per group of v_cjStock (direction 1) or v_cjSale (-1), figures positive
// for ordinary business: PreAmount, PreSumPrice, SumAmount, SumPrice,
// IncAmount, IncSumPrice, PerAmount and PerSumPrice, each percentage 100 ×
// increase ÷ the previous figure, 100 where that figure is 0.
AnlyResult AnlyIOAmountByPeriod(core::DbTool& db, int direction, int year, const ComparedPeriod& period,
                                const QStringList& groupFields);

}  // namespace analyses::mdlRpt
