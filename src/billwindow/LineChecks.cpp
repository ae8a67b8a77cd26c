/*
 * Tidies and checks the goods lines of a bill before it is saved. CheckGoodsLines first walks the
 * grid backwards to drop empty rows and find lines without quantity, then gathers the remaining
 * lines and gives them the bill's code. From the bill's kind it builds one or more StockPass
 * entries, each a warehouse with a direction, and runs them in turn until one is refused. The
 * order matters: row numbers are collected after the removals, because the colouring at the end
 * uses them.
 */
#include "billwindow/LineChecks.h"

#include <vector>

#include "billwindow/BillKinds.h"
#include "bills/clsOrder.h"
#include "core/Progress.h"
#include "goods/LineGrid.h"
#include "goods/mdlMtlStock.h"
#include "params/mdlSysSetting.h"

namespace billwindow {

LineCheckSettings LineCheckSettings::Current() {
  LineCheckSettings s;
  s.autoCKTip = params::gAutoCKTip;
  s.defaultCK = params::gDftCK;
  return s;
}

namespace {

// Kinds 11 to 59 are checked, and outside that range the added consumption and whatever is checked
// against the default warehouse. Stock takes and assembly bills are left out whatever the command.
bool ChecksLines(int orderType, int msgID) {
  if ((orderType < 11 || orderType > 59) && msgID != int(bills::DeskCommand::AddConsume) &&
      !ChecksStockAgainstDefault(orderType, msgID))
    return false;
  return orderType != int(bills::OrderType::StockTake) && orderType != int(bills::OrderType::AssemblyDisassembly);
}

// One stock check of a warehouse: direction 1 brings the lines in, -1 takes them out.
struct StockPass {
  QString ck;
  int direction = 0;
  std::vector<goods::MtlPtr> lines;
  bool replaceStored = true;  // false: only the lines added now, on top of the stored ones
};

}  // namespace

bool IsEmptyLine(const goods::clsMtl& line) { return line.Code.isEmpty() && line.name.isEmpty(); }

void DropEmptyLines(goods::LineGrid& grid) {
  // From the bottom up, so a removal does not shift the rows still to be looked at. Rows without a
  // line object stay.
  for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r)
    if (const goods::MtlPtr line = grid.RowMtl(r); line && IsEmptyLine(*line)) grid.RemoveItem(r);
}

LineCheckResult CheckGoodsLines(goods::LineGrid& grid, bills::clsOrder& order, int orderType, int msgID,
                                const LineCheckSettings& settings) {
  LineCheckResult result;
  // The status bar shows the check from its start to however it ends.
  const core::Progress::Scope progress(QStringLiteral("开始检验数据！"));
  if (!ChecksLines(orderType, msgID)) return result;

  // Backwards, so the refused line is the last one without quantity.
  for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r) {
    const goods::MtlPtr line = grid.RowMtl(r);
    if (!line) continue;
    if (line->Amount().isZero() && !line->Code.isEmpty()) {
      const QString zero = QStringLiteral("商品[") + line->Code + QStringLiteral("]数量为0,请输入数量或者删除！");
      if (settings.autoCKTip != 0) {
        result.ok = false;
        result.row = r;
        result.message = zero;
        return result;
      }
      // With the stock tips off the line is still named, once, and the save
      // goes on; the stock is still checked, so a bill the warehouse cannot
      // give stays refused.
      if (result.row < 0) {
        result.row = r;
        result.warnings << zero;
      }
      continue;
    }
    if (IsEmptyLine(*line)) {
      grid.RemoveItem(r);
      // The named row slides up when a row above it goes: named at 7, with row 4 removed, it is
      // now 6.
      if (result.row > r) --result.row;
    }
  }

  std::vector<goods::MtlPtr> lines;
  std::vector<int> rows;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    const goods::MtlPtr line = grid.RowMtl(r);
    if (!line) continue;
    line->BillCode = order.Code;
    lines.push_back(line);
    rows.push_back(r);
  }

  std::vector<StockPass> passes;
  if (ChecksStockAgainstDefault(orderType, msgID)) {
    StockPass out{settings.defaultCK, -1, {}, false};
    // Stored lines are left out, since this pass counts on top of them.
    for (const auto& l : lines)
      if (!l->IsSaved) out.lines.push_back(l);
    passes.push_back(std::move(out));
  } else if (orderType == int(bills::OrderType::Transfer)) {
    // A transfer must hold at both ends, so the same lines are checked going in and coming out.
    passes.push_back({order.InCK, 1, lines});
    passes.push_back({order.OutCK, -1, lines});
  } else if (orderType == int(bills::OrderType::StockChange)) {
    if (order.InOutType == -1) passes.push_back({order.OutCK, -1, lines});
    else if (order.InOutType == 1) passes.push_back({order.InCK, 1, lines});
  } else if (order.InOutType == 1) {
    passes.push_back({order.InCK, 1, lines});
  } else {
    passes.push_back({order.OutCK, -1, lines});
  }

  for (size_t p = 0; p < passes.size(); ++p) {
    const StockPass& pass = passes[p];
    core::Progress::Value(int(p * 100 / passes.size()));
    if (pass.lines.empty()) continue;
    const goods::Outcome outcome = goods::mdlMtl::IsValidMtlsEx(pass.ck, pass.lines, pass.direction, pass.replaceStored);
    // Notes are added before the outcome is tested, so a refusal carries them as well.
    result.warnings << outcome.notes;
    if (!outcome.ok) {
      result.ok = false;
      result.message = outcome.reason;
      return result;
    }
  }
  core::Progress::Value(100);
  // Reached when no pass was refused; `lines` and `rows` run in parallel, so one index serves
  // both.
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i]->KCFlag != 0)
      grid.setCellBackColor(rows[i], grid.FixedCols(), rows[i], grid.Cols() - 1, kStockWarnColour);
  return result;
}

}  // namespace billwindow
