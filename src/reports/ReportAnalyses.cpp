/*
 * Connects report grid types to the analyses that compute them in code. RunBuiltInAnalysis looks
 * up the entry for the call's grid type, puts up its caption and calls its routine. The routines
 * are thin adapters: they turn the frame, controls and options of an AnalysisCall into the
 * arguments of one analysis, and its answer into a ReportRun. Entries come from a fixed table and
 * from a hash that other code fills through RegisterBuiltInAnalysis; the fixed table is searched
 * first.
 */
#include "reports/ReportAnalyses.h"

#include <optional>

#include <QHash>

#include "analyses/mdlRptBalances.h"
#include "analyses/mdlRptHotel.h"
#include "analyses/mdlRptHotelSales.h"
#include "analyses/mdlRptMoney.h"
#include "analyses/mdlRptMonths.h"
#include "analyses/mdlRptStock.h"
#include "analyses/mdlRptTurnover.h"
#include "core/Progress.h"
#include "core/db/Recordset.h"
#include "grid/mdlGridExCache.h"
#include "params/ParamGlobals.h"

namespace reports {

namespace {
namespace a = analyses::mdlRpt;

const QString kStock = QStringLiteral("正在进行商品库存统计");
const QString kGoods = QStringLiteral("正在进行商品计算分析");

ReportRun from(const a::AnlyResult& r) {
  ReportRun run;
  run.ok = r.ok;
  run.error = r.error;
  // Rows of a failed analysis are dropped, so the caller never gets figures along with an error.
  run.result = r.ok ? r.rows : nullptr;
  return run;
}

// An analysis that failed on the way shows no figures: they would pass for the period's.
ReportRun fromTable(const analyses::ResultTable& t, const QString& error = {}) {
  ReportRun run;
  run.error = error;
  run.result = error.isEmpty() ? t.ToRecordset() : nullptr;
  // Success follows from the recordset itself: an error text, or a table that gives no recordset,
  // both leave ok false.
  run.ok = bool(run.result);
  return run;
}

// The two options are tested differently: any nonzero sizeColor adds its fields, but batch counts
// only when it is exactly 1.
QStringList groupFieldsOf(const AnalysisCall& c) {
  return a::GroupFieldList(c.options.sizeColor != 0, c.options.batch == 1);
}

// Guards the analyses that work on a whole year. When the frame's year can't be read, the run is
// never called and the answer carries kBadYear alone.
ReportRun yearRequired(const AnalysisCall& c, const std::function<ReportRun(int year)>& run) {
  const std::optional<int> year = a::ReadYear(c.frame.year);
  if (!year) {
    ReportRun refused;
    refused.error = a::kBadYear;
    return refused;
  }
  return run(*year);
}

ReportRun stockLedger(core::DbTool& db, const AnalysisCall& c) {
  const int type = c.def.GridType;
  a::StockLedgerArgs args;
  args.begin = c.frame.start;
  args.end = c.frame.end;
  args.cond = c.controls;
  args.groupFields = groupFieldsOf(c);
  // One routine serves ten grid types and the type picks the variant: 74 groups by warehouse, 76
  // merges units, 420 gives group form 1 and 423 form 2, while 73 leaves all of these off.
  args.byWarehouse = type == 74 || type == 184;
  args.unitMerge = type == 76 || type == 186;
  args.groupForm = type == 420 ? 1 : type == 423 ? 2 : 0;
  // A value of 1 in qmShowZero is what turns the hiding of zero closing stock on.
  args.hideZeroClosing = c.options.qmShowZero == 1;
  return from(a::AnlyCKCJB(db, args));
}

ReportRun detailLedger(core::DbTool& db, const AnalysisCall& c) {
  a::DetailLedgerArgs args;
  args.begin = c.frame.start;
  args.end = c.frame.end;
  args.cond = c.controls;
  args.groupFields = groupFieldsOf(c);
  // Of the three detail types only 405 splits by warehouse; 413 and 415 do not.
  args.byWarehouse = c.def.GridType == 405;
  args.hideWithoutMovement = c.options.showZero == 1;
  ReportRun run = from(a::AnlyCJBMX(db, args));
  run.paged = true;
  return run;
}

ReportRun roomStatistics(core::DbTool& db, const AnalysisCall& c) {
  const a::RoomStats r = a::AnlyHotel(db, c.frame.start, c.frame.end, c.controls);
  // A single error fails the whole run. Only the first is reported, and parms are passed on just
  // for a run without errors.
  if (!r.errors.isEmpty()) return fromTable(r.sources, QStringLiteral("客房营业统计失败：") + r.errors.first());
  ReportRun run = fromTable(r.sources);
  run.parms = r.parms;
  return run;
}

ReportRun ranking(core::DbTool& db, const AnalysisCall& c) {
  // The ranking follows the layout's sort; without one the highest amount leads.
  QString order = grid::mdlGridEx::GetGridOrderBy(c.def.GridType);
  // The analysis takes a complete clause, so the fallback carries its own "Order By" and a leading
  // space.
  if (order.trimmed().isEmpty()) order = QStringLiteral(" Order By SumPrice Desc");
  const a::Ranking r = a::AnlyHotelPHB(db, c.frame.start, c.frame.end, c.controls, order);
  if (!r.ok) {
    ReportRun run;
    run.error = r.error;
    return run;
  }
  return fromTable(r.modes);
}

ReportRun revenueDetail(core::DbTool& db, const AnalysisCall& c) {
  // Subtotals gather by kind of row: the rows come ordered by the layout's
  // sort, else by their kind.
  QString error;
  const core::RecordsetPtr rs = a::AnlyHotelIncomeDetail(
      db, c.frame.start, c.frame.end, a::CheckoutRuleOf(params::gJFTime[1], params::gJFTime[3]),
      grid::mdlGridEx::GetGridOrderBy(c.def.GridType), QStringLiteral("MemoF"), &error);
  ReportRun run;
  // Either sign of failure counts, a missing recordset or an error text; rows that arrive together
  // with an error are withheld.
  run.ok = bool(rs) && error.isEmpty();
  run.result = run.ok ? rs : nullptr;
  run.error = error;
  return run;
}

// Works in two stages: the stored report is run first, from a copy of the definition with
// BuildType 0, and its rows are then gathered by money type using the currency rates.
ReportRun moneyTypes(core::DbTool& db, const AnalysisCall& c) {
  AnlyDefinition stored = c.def;
  stored.BuildType = 0;
  const ReportRun rows = RunStoredReport(db, stored, c.frame, c.controls, c.dayStart, c.today);
  // The failed run is handed back as it is, since the next step dereferences its result.
  if (!rows.ok) return rows;
  // The sign is 1 for type 210 and -1 for 313, the other type of this entry.
  return fromTable(a::AnlyIOMoneyType(c.def.GridType == 210 ? 1 : -1, *rows.result, a::CurrencyListRate()));
}

ReportRun salesByMonthInYear(core::DbTool& db, int year) {
  const a::SalesYear y = a::AnlySalesByMonthInYear(db, year);
  ReportRun run;
  run.ok = y.ok;
  run.error = y.error;
  if (y.ok) run.result = y.rows.ToRecordset();
  return run;
}

// The table. Captions as each analysis shows them; the room analyses and the
// amounts by money type show none of their own.
const QList<BuiltInAnalysisEntry>& ownAnalyses() {
  // Built once on the first call and never changed, so pointers to its entries stay valid. No grid
  // type appears in two entries; a repeated one would only ever reach the earlier entry.
  static const QList<BuiltInAnalysisEntry> table{
      {{73, 75, 183, 185, 74, 184, 76, 186, 420, 423}, kStock, stockLedger},
      {{405, 413, 415}, QStringLiteral("正在进行商品库存明细统计"), detailLedger},
      {{505}, QStringLiteral("正在进行银计算分析"),
       [](core::DbTool& db, const AnalysisCall& c) { return from(a::AnlyBankIO(db, c.frame.start, c.frame.end)); }},
      {{83, 84}, QStringLiteral("正在进行应收付款分析"),
       [](core::DbTool& db, const AnalysisCall& c) {
         return from(a::AnlyYSF(db, c.def.GridType == 83 ? 1 : -1, c.frame.start, c.frame.end, c.controls));
       }},
      {{81, 191, 82, 192}, QStringLiteral("正在进行应收帐应付帐分析"),
       [](core::DbTool& db, const AnalysisCall& c) {
         QString error;
         // Types 82 and 192 run with -1, 81 and 191 with 1. The call passes today's date and
         // neither the frame's period nor the controls.
         const int direction = c.def.GridType == 82 || c.def.GridType == 192 ? -1 : 1;
         const analyses::ResultTable t = a::AnlySFB(db, direction, c.today, &error);
         return fromTable(t, error);
       }},
      {{65, 175}, QStringLiteral("正在进行商品购销分析"),
       [](core::DbTool& db, const AnalysisCall& c) {
         return from(a::AnlyPurchaseSaleStock(db, c.frame.start, c.frame.end, c.controls, groupFieldsOf(c)));
       }},
      {{72, 182}, kGoods,
       [](core::DbTool& db, const AnalysisCall& c) {
         return yearRequired(c, [&](int year) { return from(a::AnlyCKKCByMonth(db, year, groupFieldsOf(c))); });
       }},
      {{52, 162, 62, 172}, kGoods,
       [](core::DbTool& db, const AnalysisCall& c) {
         // The sign separates the two sides that share this entry: 52 and 162 give 1, 62 and 172
         // give -1.
         const int direction = c.def.GridType == 52 || c.def.GridType == 162 ? 1 : -1;
         return yearRequired(
             c, [&](int year) { return from(a::AnlyIOAmountByMonth(db, direction, year, groupFieldsOf(c))); });
       }},
      {{64, 174}, kGoods,
       [](core::DbTool& db, const AnalysisCall& c) {
         return yearRequired(c, [&](int year) { return salesByMonthInYear(db, year); });
       }},
      {{51, 161, 61, 171}, kGoods,
       [](core::DbTool& db, const AnalysisCall& c) {
         const int direction = c.def.GridType == 51 || c.def.GridType == 161 ? 1 : -1;
         return from(a::AnlyIOPrice(db, direction, c.frame.start, c.frame.end, groupFieldsOf(c)));
       }},
      {{71, 181}, kGoods,
       [](core::DbTool& db, const AnalysisCall& c) {
         return yearRequired(c, [&](int year) { return from(a::AnlyCKKCJG(db, year, groupFieldsOf(c))); });
       }},
      {{53, 163, 63, 173, 519}, kGoods,
       [](core::DbTool& db, const AnalysisCall& c) {
         // The period list of the quarter frame holds quarters, the other one months.
         const a::ComparedPeriod period{c.frame.sqlConType == 6, c.frame.period};
         // 53 and 163 give 1; 63, 173 and also 519 give -1.
         const int direction = c.def.GridType == 53 || c.def.GridType == 163 ? 1 : -1;
         return yearRequired(c, [&](int year) {
           return from(a::AnlyIOAmountByPeriod(db, direction, year, period, groupFieldsOf(c)));
         });
       }},
      {{2146}, QString(), roomStatistics},
      {{2147}, QString(), ranking},
      {{2156}, QString(), revenueDetail},
      {{2150}, QString(),
       [](core::DbTool& db, const AnalysisCall& c) {
         QString error;
         const analyses::ResultTable t = a::AnlyHotelYear(db, c.today, &error);
         return fromTable(t, error);
       }},
      {{210, 313}, QString(), moneyTypes},
  };
  return table;
}

// A function-local static exists from its first use, so a registration made during another file's
// static initialisation already finds the hash.
QHash<int, BuiltInAnalysisEntry>& registeredAnalyses() {
  static QHash<int, BuiltInAnalysisEntry> registered;
  return registered;
}
}  // namespace

const BuiltInAnalysisEntry* FindBuiltInAnalysis(int gridType) {
  // The fixed table wins: registering a grid type that it lists has no effect on the lookup.
  for (const BuiltInAnalysisEntry& e : ownAnalyses())
    if (e.gridTypes.contains(gridType)) return &e;
  const auto it = registeredAnalyses().constFind(gridType);
  // An entry registered without a routine counts as not found. Use the pointer at once, since a
  // later registration may replace the entry behind it.
  return it != registeredAnalyses().constEnd() && it->run ? &*it : nullptr;
}

ReportRun RunBuiltInAnalysis(core::DbTool& account, const AnalysisCall& call) {
  const BuiltInAnalysisEntry* entry = FindBuiltInAnalysis(call.def.GridType);
  if (!entry) {
    ReportRun run;
    run.error = kBuiltInNotAvailable;
    return run;
  }
  // The display is taken down on every way out, a failed run's included.
  std::optional<core::Progress::Scope> progress;
  // Entries with an empty caption, such as 2146, run without a progress display.
  if (!entry->caption.isEmpty()) progress.emplace(entry->caption);
  return entry->run(account, call);
}

// Adapts a routine with separate arguments to the table's form. An empty one is stored as an empty
// run, which the lookup treats as missing, so it also cancels an earlier registration of the same
// type.
void RegisterBuiltInAnalysis(const QList<int>& gridTypes, const QString& caption, BuiltInAnalysis analysis) {
  AnalysisRoutine run;
  if (analysis)
    run = [analysis](core::DbTool& account, const AnalysisCall& c) {
      // The call's options and dayStart are not passed on; a registered analysis gets only these
      // five arguments.
      return analysis(account, c.def, c.frame, c.controls, c.today);
    };
  // Each type gets its own copy of the entry, and inserting a type again replaces the previous
  // one.
  for (int type : gridTypes) registeredAnalyses().insert(type, {gridTypes, caption, run});
}

}  // namespace reports
