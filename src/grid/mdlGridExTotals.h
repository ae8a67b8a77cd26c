#pragma once
// Total rows "合计：" of grids filled other than by the page loader, and the
// one-row footer grid of column sums under a record grid. Sums are exact
// decimals of the cells' stored values, written rounded to 2 decimals (or
// as many as the column's number format shows).

namespace core {
class Recordset;
}

namespace grid {
class FlexGridModel;
}

namespace grid::mdlGridEx {

// Appends a total row summing every numeric column (data type 5 or 3) of the
// rows above; with markedOnly, only rows whose row data is 1 (subtotals).
// The recordset is not consulted.
void GridAddTotalRowByRs(FlexGridModel& grid, core::Recordset* rs, bool markedOnly);
// The same, leaving price columns (Price, Agio, CJPrice, OriginPrice) and the
// tax rate (Cess) empty;
// without `append` the last row is overwritten.
void GridAddTotalRow(FlexGridModel& grid, bool markedOnly, bool append = true);
// Recomputes the last row when it is a total row (else appends one) after
// rows were removed; price and tax rate columns stay empty. Nothing without data rows.
void GridRefreshTotalRow(FlexGridModel& grid);
// Row 0 of the footer receives the sums of the record grid's numeric,
// non-price columns (price, tax rate and text columns empty), "合计：" in the first visible column,
// SumLRRate = SumLR x 100 / SumCost, and column 0 the record grid's width.
void GridUpdateFooterTotal(FlexGridModel& grid, FlexGridModel& footer);

}  // namespace grid::mdlGridEx
