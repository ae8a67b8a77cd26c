#include "reports/ReportAnalyses.h"

#include "analyses/mdlRptBalances.h"
#include "analyses/mdlRptMonths.h"
#include "analyses/mdlRptStock.h"
#include "analyses/mdlRptTurnover.h"
#include "core/Progress.h"

namespace reports {

QString AnalysisCaption(int gridType) {
  switch (gridType) {
    case 73: case 75: case 183: case 185: case 74: case 184: case 76: case 186: case 420: case 423:
      return QStringLiteral("正在进行商品库存统计");
    case 405: case 413: case 415: return QStringLiteral("正在进行商品库存明细统计");
    case 505: return QStringLiteral("正在进行银计算分析");
    case 83: case 84: return QStringLiteral("正在进行应收付款分析");
    case 65: case 175: return QStringLiteral("正在进行商品购销分析");
    case 72: case 182: case 52: case 162: case 62: case 172: case 64: case 174: case 71: case 181: case 51: case 161:
    case 61: case 171: case 53: case 163: case 63: case 173: case 519:
      return QStringLiteral("正在进行商品计算分析");
    default: return QString();
  }
}

std::optional<ReportRun> RunGoodsAnalysis(core::DbTool& account, const AnlyDefinition& def, const ConditionFrame& frame,
                                          const SqlCondition& controls, const AnalysisOptions& options) {
  namespace a = analyses::mdlRpt;
  const QString caption = AnalysisCaption(def.GridType);
  if (caption.isEmpty()) return std::nullopt;
  // The display is taken down on every way out, a failed run's included.
  core::Progress::Scope progress(caption);
  ReportRun run;
  const auto from = [&run](const a::AnlyResult& r) {
    run.ok = r.ok;
    run.error = r.error;
    run.result = r.ok ? r.rows : nullptr;
    return run;
  };
  const QStringList groupFields = a::GroupFieldList(options.sizeColor != 0, options.batch == 1);
  switch (def.GridType) {
    case 73: case 75: case 183: case 185: case 74: case 184: case 76: case 186: case 420: case 423: {
      a::StockLedgerArgs args;
      args.begin = frame.start;
      args.end = frame.end;
      args.cond = controls;
      args.groupFields = groupFields;
      args.byWarehouse = def.GridType == 74 || def.GridType == 184;
      args.unitMerge = def.GridType == 76 || def.GridType == 186;
      args.groupForm = def.GridType == 420 ? 1 : def.GridType == 423 ? 2 : 0;
      args.hideZeroClosing = options.qmShowZero == 1;
      return from(a::AnlyCKCJB(account, args));
    }
    case 405: case 413: case 415: {
      a::DetailLedgerArgs args;
      args.begin = frame.start;
      args.end = frame.end;
      args.cond = controls;
      args.groupFields = groupFields;
      args.byWarehouse = def.GridType == 405;
      args.hideWithoutMovement = options.showZero == 1;
      from(a::AnlyCJBMX(account, args));
      run.paged = true;
      return run;
    }
    case 505: return from(a::AnlyBankIO(account, frame.start, frame.end));
    case 83: case 84: return from(a::AnlyYSF(account, def.GridType == 83 ? 1 : -1, frame.start, frame.end, controls));
    case 72: case 182: case 52: case 162: case 62: case 172: case 64: case 174: {
      const std::optional<int> year = a::ReadYear(frame.year);
      if (!year) {
        run.error = a::kBadYear;
        return run;
      }
      if (def.GridType == 72 || def.GridType == 182) return from(a::AnlyCKKCByMonth(account, *year, groupFields));
      if (def.GridType == 64 || def.GridType == 174) {
        const a::SalesYear y = a::AnlySalesByMonthInYear(account, *year);
        run.ok = y.ok;
        run.error = y.error;
        if (y.ok) run.result = y.rows.ToRecordset();
        return run;
      }
      const int direction = def.GridType == 52 || def.GridType == 162 ? 1 : -1;
      return from(a::AnlyIOAmountByMonth(account, direction, *year, groupFields));
    }
    case 51: case 161: case 61: case 171:
      return from(a::AnlyIOPrice(account, def.GridType == 51 || def.GridType == 161 ? 1 : -1, frame.start, frame.end,
                                 groupFields));
    case 65: case 175: return from(a::AnlyPurchaseSaleStock(account, frame.start, frame.end, controls, groupFields));
    case 71: case 181: case 53: case 163: case 63: case 173: case 519: {
      const std::optional<int> year = a::ReadYear(frame.year);
      if (!year) {
        run.error = a::kBadYear;
        return run;
      }
      if (def.GridType == 71 || def.GridType == 181) return from(a::AnlyCKKCJG(account, *year, groupFields));
      // The period list of the quarter frame holds quarters, the other one months.
      const a::ComparedPeriod period{frame.sqlConType == 6, frame.period};
      const int direction = def.GridType == 53 || def.GridType == 163 ? 1 : -1;
      return from(a::AnlyIOAmountByPeriod(account, direction, *year, period, groupFields));
    }
    default: return std::nullopt;
  }
}

}  // namespace reports
