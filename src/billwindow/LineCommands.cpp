/*
 * Adds, deletes, refunds and gives away lines of a bill in its grid. Each command first asks for
 * the user's right, then tests what could refuse it, and changes rows after that. New rows come
 * from InsertBelow, which shifts texts and row data down, and deletions work on the ascending list
 * from SelectedRows. Refunds and gifts share CheckConsumptionLine, which differs between them just
 * in its texts. The LineResult tells the window whether it worked, what to show and which row to
 * go to.
 */
#include "billwindow/LineCommands.h"

#include <optional>
#include <vector>

#include "bills/clsFee.h"
#include "goods/LineGrid.h"
#include "goods/clsMtl.h"
#include "goods/mdlMtlGrid.h"

namespace billwindow {

namespace {

constexpr int kAddOper = 2;
constexpr int kDeleteOper = 4;
const char* const kLockedMessage = "已经审核或者执行的单据,不能再做增加删除操作!";

// Without a `denied` hook nothing is denied.
bool Denied(const LineContext& ctx, int oper) { return ctx.denied && ctx.denied(ctx.msgID, oper); }

LineResult Refused(const QString& message) { return {false, message, -1}; }


// A line stored in the line table: a stored id, or saved as it stands.
bool Stored(const goods::clsMtl& line) { return line.ID > 0 || line.IsSaved; }

// A bill discount of zero counts as not set and becomes 1, so that new lines are not priced at
// nothing.
core::Decimal AgioOf(const LineContext& ctx) { return ctx.billAgio.isZero() ? core::Decimal(1) : ctx.billAgio; }

int InsertBelow(goods::LineGrid& grid, int currentRow) {
  // Rows below the current one move down by one.
  const int at = grid.IsDataRow(currentRow) ? currentRow + 1 : grid.Rows();
  const int last = grid.Rows();
  grid.setRows(last + 1);
  // Runs from the bottom so that each row is copied before it is overwritten. Inserting at 3 in a
  // grid of 5 rows copies 4 to 5, then 3 to 4.
  for (int r = last; r > at; --r) {
    for (int c = 0; c < grid.Cols(); ++c) grid.setTextMatrix(r, c, grid.TextMatrix(r - 1, c));
    grid.setRowData(r, grid.RowData(r - 1));
  }
  for (int c = 0; c < grid.Cols(); ++c) grid.setTextMatrix(at, c, QString());
  // Row 'at' still holds what was just copied down; without this two rows would carry the same row
  // data.
  grid.setRowData(at, QVariant());
  return at;
}

// Marked rows win, and the current row counts when none is marked. The order is ascending, which
// the deletions rely on when they walk the list backwards.
std::vector<int> SelectedRows(const goods::LineGrid& grid, int currentRow) {
  std::vector<int> rows;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.IsSelected(r)) rows.push_back(r);
  if (rows.empty() && grid.IsDataRow(currentRow)) rows.push_back(currentRow);
  return rows;
}

// The texts of a refund or a gift of a consumption line.
struct ConsumptionWords {
  const char* noLine;
  const char* ownRoom;
  const char* refunded;
  const char* reasonPrompt;
  const char* reasonDefault;
};
const ConsumptionWords kRefundWords{"请选择消费退单商品！", "已经开单的房间不能删除也不能退单！", "消费退单不能重复退单！",
                                    "请输入退房原因！", "更换房间"};
const ConsumptionWords kGiftWords{"请选择消费赠单商品！", "已经开单的房间不能删除也不能赠单！", "消费退单不能再赠单！",
                                  "请输入赠单原因！", "更换"};

// Refuses a missing line, the bill's own room and a refunded line or
// refund copy before anything changes; another room's charge line is asked
// its reason and stops charging once every check passed.
std::optional<LineResult> CheckConsumptionLine(goods::LineGrid& grid, int row, const goods::MtlPtr& line,
                                               const LineContext& ctx, const ConsumptionWords& words) {
  if (!line) return Refused(QString::fromUtf8(words.noLine));
  const bool ownRoom = line->IsRoom != 0 && line->Code == ctx.ownCode;
  // Catches both halves of a refund: the copy by its negative quantity, the original by its flag.
  const bool refunded = line->Amount().isNegative() || line->TDFlag == 1;
  if (ownRoom || refunded) {
    grid.setIsSelected(row, false);
    return Refused(QString::fromUtf8(ownRoom ? words.ownRoom : words.refunded));
  }
  if (line->IsRoom != 0) {
    if (ctx.askReason) ctx.askReason(QString::fromUtf8(words.reasonPrompt), QString::fromUtf8(words.reasonDefault));
    line->StopJS = 1;
  }
  return std::nullopt;
}

}  // namespace

bool IsConsumptionKind(int orderType) { return orderType > 2000; }

LineResult AddLine(goods::LineGrid& grid, int currentRow, const LineContext& ctx) {
  if (Denied(ctx, kAddOper)) return Refused({});
  if (ctx.locked) return Refused(QString::fromUtf8(kLockedMessage));
  const int row = InsertBelow(grid, currentRow);
  auto line = std::make_shared<goods::clsMtl>();
  line->SetAgio(AgioOf(ctx));
  goods::mdlMtl::UpdateGridRowToMtl(grid, row, *line);
  // Set again because reading the blank row into the line may have replaced the discount.
  line->SetAgio(AgioOf(ctx));
  grid.setRowMtl(row, line);
  goods::mdlMtl::UpdateMtlToGrid(grid, line, row, true);
  return {true, {}, row};
}

LineResult DeleteLines(goods::LineGrid& grid, int currentRow, const LineContext& ctx) {
  if (Denied(ctx, kDeleteOper)) return Refused({});
  if (ctx.locked) return Refused(QString::fromUtf8(kLockedMessage));
  const std::vector<int> rows = SelectedRows(grid, currentRow);
  // Nothing to delete is no failure, so the window gets a success without a row.
  if (rows.empty()) return {true, {}, -1};
  if (IsConsumptionKind(ctx.orderType) || ctx.consumption) {
    // The rows are all tested before the first one is removed, so a single stored line stops the
    // whole deletion and leaves the grid complete.
    for (int r : rows) {
      const goods::MtlPtr line = grid.RowMtl(r);
      if (line && Stored(*line)) {
        grid.setIsSelected(r, false);
        LineResult refused = Refused(QStringLiteral("已经保存的消费信息不能删除，请选择消费退单！"));
        refused.row = r;
        return refused;
      }
    }
  }
  if (ctx.confirmDelete && !ctx.confirmDelete(rows)) return Refused({});
  // The highest row goes first: with 3 and 5 chosen, removing 3 first would turn 5 into 4.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) grid.RemoveItem(*it);
  return {true, {}, -1};
}

LineResult AddFeeLine(goods::LineGrid& grid, int currentRow, const LineContext& ctx) {
  if (Denied(ctx, kAddOper)) return Refused({});
  if (ctx.locked) return Refused(QString::fromUtf8(kLockedMessage));
  const int row = InsertBelow(grid, currentRow);
  bills::SetRowFee(grid, row, std::make_shared<bills::clsFee>());
  return {true, {}, row};
}

LineResult DeleteFeeLines(goods::LineGrid& grid, int currentRow, const LineContext& ctx) {
  if (Denied(ctx, kDeleteOper)) return Refused({});
  if (ctx.locked) return Refused(QString::fromUtf8(kLockedMessage));
  const std::vector<int> rows = SelectedRows(grid, currentRow);
  if (rows.empty()) return {true, {}, -1};
  if (ctx.confirmDelete && !ctx.confirmDelete(rows)) return Refused({});
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) grid.RemoveItem(*it);
  return {true, {}, -1};
}

LineResult RefundLine(goods::LineGrid& grid, int row, const LineContext& ctx) {
  if (Denied(ctx, kAddOper)) return Refused({});
  const goods::MtlPtr line = grid.IsDataRow(row) ? grid.RowMtl(row) : nullptr;
  if (auto refused = CheckConsumptionLine(grid, row, line, ctx, kRefundWords)) return *refused;
  // Set before the line is cloned, so the copy carries the flag too and neither of the two can be
  // refunded again.
  line->TDFlag = 1;
  line->Remark = QStringLiteral("已退单");
  if (line->IsKind(goods::LineKind::Service)) line->StopJS = 1;
  goods::mdlMtl::UpdateMtlToGrid(grid, line, row, true);

  goods::MtlPtr copy = line->Clone();
  copy->IsSaved = false;
  // Without a stored id and with IsSaved off, the copy counts as new in Stored(), so DeleteLines
  // can still remove it.
  copy->ID = -1;
  copy->Remark = QStringLiteral("退单");
  copy->SetAgio(AgioOf(ctx));
  // 3 bottles sold get a copy of -3, so the two quantities cancel out.
  copy->SetAmount(-line->Amount());
  const int at = InsertBelow(grid, row);
  grid.setRowMtl(at, copy);
  goods::mdlMtl::UpdateMtlToGrid(grid, copy, at, true);
  return {true, {}, at};
}

LineResult GiftLine(goods::LineGrid& grid, int row, const QString& user, const QString& password,
                    const LineContext& ctx) {
  // Starts as false, so a check that succeeds without setting it grants no gift.
  bool right = false;
  // A wrong user or password is told by the check itself.
  if (!ctx.checkUser || !ctx.checkUser(user, password, kGiftRight, 1, &right)) return Refused({});
  if (!right) return Refused(QStringLiteral("用户") + user + QStringLiteral("没有赠单的权限！"));
  const goods::MtlPtr line = grid.IsDataRow(row) ? grid.RowMtl(row) : nullptr;
  if (auto refused = CheckConsumptionLine(grid, row, line, ctx, kGiftWords)) return *refused;
  // The quantity stays and the deal price drops to zero, so the goods still count as given out.
  line->SetCJPrice(0);
  // The line must count as changed, yet one with a stored id is still Stored() and cannot be
  // deleted from a consumption bill.
  line->IsSaved = false;
  line->Remark = QStringLiteral("赠");
  goods::mdlMtl::UpdateMtlToGrid(grid, line, row, true);
  return {true, {}, row};
}

}  // namespace billwindow
