/*
 * Gives the lines of a bill consecutive batch numbers and puts one discount on the selected lines.
 * The result of HighestBatchNumber is the starting point for NumberBatches. Both commands change
 * the line object as well as the grid, so the two stay in step.
 */
#include "billwindow/LineBatch.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "platform/PromptService.h"

namespace billwindow {

namespace {
const core::ModuleLog kLineBatchLog("dlgOrder");
}  // namespace

std::optional<qint64> HighestBatchNumber(core::DbTool& db, int orderType, const QString& billCode) {
  // The bill's own lines are left out, so numbering it again does not start after its own earlier
  // numbers.
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select PiHao From v_cjio Where OrderType=? And BillCode<>?"), {orderType, billCode});
  if (!rs) {
    kLineBatchLog.Error(QStringLiteral("ProcAutoPiHao"), billCode, db.LastError());
    return std::nullopt;
  }
  qint64 highest = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    bool whole = false;
    // The text 00000012 reads as 12, while an empty text or 12A fails the conversion and is
    // skipped.
    const qint64 n = rs->Text(QStringLiteral("PiHao")).trimmed().toLongLong(&whole);
    if (whole && n > highest) highest = n;
  }
  return highest;
}

int NumberBatches(goods::LineGrid& grid, qint64 highest) {
  const int col = grid.BoundCol(QStringLiteral("PiHao"));
  int numbered = 0;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    // After a highest number of 41 the first line gets 00000042. A number longer than eight digits
    // is written in full.
    const QString text = QStringLiteral("%1").arg(highest + numbered + 1, 8, 10, QLatin1Char('0'));
    if (goods::MtlPtr line = grid.RowMtl(r)) line->PiHao = text;
    if (col > 0) grid.setTextMatrix(r, col, text);
    ++numbered;
  }
  return numbered;
}

bool DiscountSelectedLines(goods::LineGrid& grid, const std::function<std::optional<core::Decimal>()>& ask) {
  // The rows are noted before ask() runs, so the discount goes to the lines selected when the
  // command began.
  std::vector<int> rows;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.IsSelected(r)) rows.push_back(r);
  if (rows.empty()) {
    platform::Warn(QStringLiteral("请选择要打折的数据行！"));
    return false;
  }
  const std::optional<core::Decimal> ratio = ask ? ask() : std::nullopt;
  if (!ratio || ratio->isZero()) return false;
  bool changed = false;
  for (int r : rows) {
    goods::MtlPtr line = grid.RowMtl(r);
    // A row without a line object is passed over; if all selected rows are like that, the result
    // is false.
    if (!line) continue;
    line->SetAgio(*ratio);
    goods::mdlMtl::UpdateMtlToGrid(grid, line, r, false);
    changed = true;
  }
  return changed;
}

}  // namespace billwindow
