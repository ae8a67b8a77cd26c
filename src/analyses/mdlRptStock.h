#pragma once
// Stock analyses of goods: the stock ledger of a period (all warehouses, by
// warehouse, units merged, by goods group), the book stock of one warehouse
// for a stock-take, and the goods detail ledger with its opening, movement
// and closing rows. Each is set-based SQL on the stock movement view; values
// of the condition and the dates are bound, never pasted. A run's rows are
// its own: a query result, or a temporary table of the run's connection.

#include <QDateTime>
#include <QStringList>

#include "analyses/AnlyQuery.h"
#include "core/db/DbTool.h"
#include "fields/SearchCondition.h"

namespace analyses::mdlRpt {

// The goods grouping fields of the report browser's options: code, unit,
// name and model, then colour and size, then the batch.
QStringList GroupFieldList(bool sizeColor, bool batch);

// The stock movement view of the ledgers: v_cjkcYL (front-desk sales
// included) when core::gUseYLStockView is 1, v_cjkc otherwise.
QString StockView();

struct StockLedgerArgs {
  QDateTime begin, end;         // both inclusive
  fields::SqlCondition cond;    // the condition controls (columns of the view)
  QStringList groupFields;      // GroupFieldList(...)
  bool byWarehouse = false;     // CKName leads the group; transfers count
  bool unitMerge = false;       // quantities in base units, one row per base unit
  int groupForm = 0;            // 0 goods rows, 1 with their goods group, 2 one row per group
  bool hideZeroClosing = false;
};

// The ledger: per group the opening (QC…), in (BQ…In), out (BQ…Out, as
// positive figures), net change (BQ…) and closing (QM…) as quantity, cost
// value and the three user values. In: IOType 1 except order types 42 and
// 52, and purchase returns (33) with their sign; out: IOType -1 except 33,
// and 42 and 52 with their sign. Transfers (57) count only by warehouse.
// Rows come ordered by their group (by warehouse: the warehouse first; group
// form 1: the goods group first), so subtotals gather whole groups. Empty and
// missing keys are one key.
AnlyResult AnlyCKCJB(core::DbTool& db, const StockLedgerArgs& args);

inline const QString kNoStockTakeWarehouse = QStringLiteral("请选择要盘点的仓库！");

// The book stock of one warehouse before `now`, per goods, colour and size:
// CKName, CLCode, Unit, CLName, XHType, Color, SizeEx, QMAmount, QMSumPrice,
// QMCusVal1..3 and the goods' CostPrice, SalePrice, GroupName, GroupID,
// ordered by goods group and code. Reads the same view as the stock-take's
// book quantity (StockView), so front-desk sales count. An empty warehouse
// answers kNoStockTakeWarehouse.
AnlyResult AnlyPDCKCJB(core::DbTool& db, const QString& warehouse, const QDateTime& now);

struct DetailLedgerArgs {
  QDateTime begin, end;
  fields::SqlCondition cond;
  QStringList groupFields;
  bool byWarehouse = false;
  bool hideWithoutMovement = false;  // a group without movements in the period is left out
};

// The goods detail ledger, built in the connection's temporary table
// kDetailLedgerTable: per group an opening row (Kind 0, "期初", the begin
// date), the period's movements (Kind 1: Amount signed, SumP not) and a
// closing row (Kind 2, "期末", the end date). `select` reads the table and
// `order` is its order (the group, then Kind, BillDate, OrderType), ties by
// the ID column, for a grid::GridPager; `rows` holds the whole result in
// that order.
inline const QString kDetailLedgerTable = QStringLiteral("tv_anly_cjmx");
struct DetailLedger : AnlyResult {
  QString select;
  QString order;
};
DetailLedger AnlyCJBMX(core::DbTool& db, const DetailLedgerArgs& args);

}  // namespace analyses::mdlRpt
