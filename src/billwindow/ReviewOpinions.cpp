/*
 * Reads and writes the review opinions in JXC_OrderAuth and mirrors them in the detail grid.
 * Adding and changing both start with MayReview, then ask for the text, then write to the
 * database, and touch the grid only once the write has succeeded. That order keeps the grid from
 * showing an opinion that was not stored. Database errors on loading and writing go to the log,
 * and the caller sees nullopt or false.
 */
#include "billwindow/ReviewOpinions.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/IdCounter.h"
#include "core/db/Recordset.h"
#include "goods/LineGrid.h"
#include "platform/PromptService.h"

namespace billwindow {

namespace {
const core::ModuleLog kOpinionLog("dlgOrder");
const QString kTable = QStringLiteral("JXC_OrderAuth");
constexpr int kReviewOper = 5;

void SetCell(goods::LineGrid& grid, int row, const QString& key, const QString& text) {
  const int c = grid.BoundCol(key);
  // A layout without the column simply omits that value; the other cells of the row are still
  // written.
  if (c > 0) grid.setTextMatrix(row, c, text);
}

void ShowRowOf(goods::LineGrid& grid, int row, const Opinion& o) {
  // ChangeOpinion reads this cell back to find the stored row, so it has to carry the real ID.
  SetCell(grid, row, QStringLiteral("ID"), QString::number(o.id));
  SetCell(grid, row, QStringLiteral("AuthMan"), o.authMan);
  SetCell(grid, row, QStringLiteral("AuthDate"), o.authDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  SetCell(grid, row, QStringLiteral("AuthCont"), o.text);
}

// The right and the stored bill, checked before anything is asked.
bool MayReview(const OpinionContext& ctx) {
  // Comes first because `denied` has already told the user the reason; a second warning would be
  // noise.
  if (ctx.denied && ctx.denied(kReviewOper)) return false;
  if (!ctx.billStored) {
    platform::Warn(QStringLiteral("还未选择单据，不能评审！"));
    return false;
  }
  return ctx.db != nullptr;
}
}  // namespace

std::optional<QList<Opinion>> LoadOpinions(core::DbTool& db, const QString& billCode) {
  auto rs = db.OpenRecordset(QStringLiteral("Select * From JXC_OrderAuth Where BillCode=? Order By ID"), {billCode});
  if (!rs) {
    kOpinionLog.Error(QStringLiteral("LoadOpinions"), billCode, db.LastError());
    return std::nullopt;
  }
  QList<Opinion> list;
  for (; !rs->Eof(); rs->MoveNext())
    list.append({rs->Text(QStringLiteral("ID")).toLongLong(), rs->Text(QStringLiteral("AuthMan")),
                 rs->Date(QStringLiteral("AuthDate")), rs->Text(QStringLiteral("AuthCont"))});
  return list;
}

void ShowOpinions(goods::LineGrid& grid, const QList<Opinion>& opinions) {
  // The old row count is the first new index: a grid of 3 rows with 2 opinions grows to 5 and is
  // filled at rows 3 and 4.
  int row = grid.Rows();
  grid.setRows(row + int(opinions.size()));
  for (const Opinion& o : opinions) ShowRowOf(grid, row++, o);
}

bool AddOpinion(goods::LineGrid& detail, const OpinionContext& ctx) {
  if (!MayReview(ctx)) return false;
  // Without an `ask` callback this behaves like a cancelled prompt. Only nullopt cancels; an empty
  // text counts as an answer.
  const std::optional<QString> text = ctx.ask ? ctx.ask() : std::nullopt;
  if (!text) return false;
  // Drawn after the prompt, so cancelling does not use up a number.
  const std::optional<qint64> id = core::DrawIds(*ctx.db, kTable, QStringLiteral("ID"));
  if (!id) {
    kOpinionLog.Error(QStringLiteral("ProcAuth"), QStringLiteral("cOrder"), ctx.db->LastError());
    return false;
  }
  // One object feeds both the insert and the grid row, so the two show the same number, name and
  // time.
  const Opinion o{*id, ctx.userName, ctx.now, *text};
  if (!ctx.db->Execute(QStringLiteral("Insert Into JXC_OrderAuth (ID, BillCode, AuthMan, AuthDate, AuthCont) "
                                      "Values (?, ?, ?, ?, ?)"),
                       {o.id, ctx.billCode, o.authMan, o.authDate, o.text})) {
    kOpinionLog.Error(QStringLiteral("ProcAuth"), QStringLiteral("cOrder"), ctx.db->LastError());
    return false;
  }
  const int row = detail.Rows();
  detail.setRows(row + 1);
  ShowRowOf(detail, row, o);
  return true;
}

bool ChangeOpinion(goods::LineGrid& detail, int row, const OpinionContext& ctx) {
  if (!MayReview(ctx)) return false;
  const int manCol = detail.BoundCol(QStringLiteral("AuthMan"));
  if (!detail.IsDataRow(row) || manCol < 0) return false;
  // Checked on the grid before the prompt, so nobody types a text that is then refused; the stored
  // author is checked again afterwards.
  if (detail.TextMatrix(row, manCol) != ctx.userName) {
    platform::Warn(QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"));
    return false;
  }
  const int idCol = detail.BoundCol(QStringLiteral("ID"));
  // A missing column, an empty cell or text that is no number all become 0 and end at the check
  // below.
  const qint64 id = idCol > 0 ? detail.TextMatrix(row, idCol).trimmed().toLongLong() : 0;
  // An approval step shown beside the opinions carries no number: no opinion to change.
  if (id <= 0) return false;
  const std::optional<QString> text = ctx.ask ? ctx.ask() : std::nullopt;
  if (!text) return false;
  // The stored row must be the reviewer's own too, whatever the grid shows.
  auto rs = ctx.db->OpenRecordset(QStringLiteral("Select AuthMan From JXC_OrderAuth Where ID=?"), {id});
  // The row may have been deleted since the grid was filled; then there is nothing to update.
  if (!rs || rs->Eof()) return false;
  if (rs->Text(QStringLiteral("AuthMan")) != ctx.userName) {
    platform::Warn(QStringLiteral("系统评审只能修改自己的评审意见，不能修改其他人评审意见！"));
    return false;
  }
  // Only text and time change; the author and the bill stay as stored.
  if (!ctx.db->Execute(QStringLiteral("Update JXC_OrderAuth Set AuthCont=?, AuthDate=? Where ID=?"),
                       {*text, ctx.now, id})) {
    kOpinionLog.Error(QStringLiteral("ProcAuth"), QStringLiteral("cOrder"), ctx.db->LastError());
    return false;
  }
  ShowRowOf(detail, row, {id, ctx.userName, ctx.now, *text});
  return true;
}

}  // namespace billwindow
