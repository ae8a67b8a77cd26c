#pragma once
// The totals of a bill from its line grid, kept in step with the header: the
// goods (service, room) totals with the guest bill's money in consumption
// mode, the fee totals of a receipt or payment bill with whichever of total,
// discount amount and rate the user just typed, one header value applied to
// every line, and the discount list of a discount type. Nothing is cached:
// every call reads the grid afresh.

#include <functional>

#include <QString>

#include "billwindow/BillKinds.h"
#include "core/Decimal.h"
#include "goods/clsMtl.h"

namespace bills {
class clsOrder;
class HeaderControls;
}
namespace goods {
class LineGrid;
}
namespace rooms {
class clsHotel;
}

namespace billwindow {

class PaymentKinds;

// The sum of a line column over the data rows: each cell's number as it
// shows; a column the grid lacks sums to 0.
core::Decimal ColumnSum(const goods::LineGrid& grid, const QString& key);
// A number as a header box shows it: plain, no grouping, no fixed decimals.
QString NumberText(core::Decimal v);

// What the totals write into.
struct TotalsTarget {
  bills::clsOrder* order = nullptr;
  bills::HeaderControls* controls = nullptr;  // null: the totals do nothing
  int orderType = 0;
  // Consumption mode: the guest bill and its payment kinds (which keep an
  // amount the operator typed as tendered).
  rooms::clsHotel* room = nullptr;
  PaymentKinds* payment = nullptr;
};

// Totals of a bill of goods, service or room lines.
void CalcOrderMtlPrice(const goods::LineGrid& grid, const TotalsTarget& t);
// Totals of a bill of fee lines after `key` changed ("totalprice",
// "yhmoney", "agio", any case; empty after a change of rows). False when a
// typed total is no number: what was set before stays and it is logged.
bool CalcOrderFeePrice(const goods::LineGrid& grid, const TotalsTarget& t, const QString& key);

// The rate a goods line of `group` gets from the discount list ("水果:0.8;饮料:0.9;"):
// the rate of the entry whose group name is exactly the line's, else `agio`.
core::Decimal AgioFromList(const QString& group, core::Decimal agio, const QString& list);

// The goods master's discount permission of a code (0 when unknown).
using AgioFlagFn = std::function<int(const QString& code)>;

// Applies one value to every line ("Cess", "Agio" or "Amount", exact key),
// then totals. Nothing at all when the grid has no such column. Goods lines
// take the rate only where the goods allow a discount (room lines in
// consumption mode always), then the discount list of the bill.
// Room rows (a consumption bill being opened or booked) take "Cess" and
// "Agio" through `roomOfRow` (null for a row without one).
using RoomOfRowFn = std::function<rooms::clsHotel*(int row)>;
void UpdateMtlValueAll(goods::LineGrid& grid, LineKind kind, const QString& key, core::Decimal value,
                       const TotalsTarget& t, const AgioFlagFn& agioFlagOf, const RoomOfRowFn& roomOfRow = {});

}  // namespace billwindow
