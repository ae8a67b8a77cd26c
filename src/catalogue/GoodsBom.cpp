/*
 * Moves a goods' components between SC_BOM and the objects behind a line grid's rows. A save
 * judges the stored CheckFlag first, then looks for loops, then collects the rows and replaces the
 * stored set inside one transaction. New IDs and order numbers are worked out on copies, which
 * reach the shared line objects only after the commit. Loading and saving both find the components
 * by the parent's code, while the audit state and the maker are found by the goods' ID.
 */
#include "catalogue/GoodsBom.h"

#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/db/ScopedTransaction.h"
#include "dictionaries/mdlIndex.h"
#include "goods/mdlMtlBom.h"
#include "goods/mdlMtlGrid.h"

namespace catalogue {

namespace {

const core::ModuleLog kLog("frmGoods");

goods::Outcome Failed(const QString& proc, const QString& sql, const QString& error) {
  kLog.Error(proc, sql, error);
  return goods::Outcome::Failed(QStringLiteral("物料结构保存失败：") + error);
}

}  // namespace

int LoadBom(goods::LineGrid& grid, core::DbTool& db, const QString& parentCode) {
  // The old data rows go before the query runs, so a failed read returns -1 with an empty grid and
  // not with another goods' components.
  grid.setRows(grid.FixedRows());
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From SC_BOM Where ParentCode = ? Order By OrderNo, ID"), {parentCode});
  if (!rs) {
    kLog.Error(QStringLiteral("LoadProp"), db.LastError());
    return -1;
  }
  grid.setRedraw(false);
  int r = grid.FixedRows();
  for (; !rs->Eof(); rs->MoveNext(), ++r) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, *rs);
    line->IsSaved = true;
    grid.setRows(r + 1);
    goods::mdlMtl::UpdateMtlToGrid(grid, line, r, false);
  }
  grid.setRedraw(true);
  // r stops one past the last filled row: with 1 fixed row and 3 records it runs from 1 to 4,
  // giving 3.
  return r - grid.FixedRows();
}

// An unset ID, a failed query and a missing record all give the same "no goods chosen" text, so an
// unreadable audit state refuses the change.
QString BomChangeRefusal(core::DbTool& db, qint64 goodsID, BomChange change) {
  if (goodsID <= 0) return QStringLiteral("表格上方还未选择货品！");
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select CheckFlag From Pub_CJB Where ID = ?"), {goodsID});
  if (!rs || rs->Eof()) return QStringLiteral("表格上方还未选择货品！");
  if (rs->Int(QStringLiteral("CheckFlag")) != 1) return {};
  switch (change) {
    case BomChange::Add: return QStringLiteral("已经审核不能再增加");
    case BomChange::Delete: return QStringLiteral("已经审核不能再删除");
    case BomChange::Move: return QStringLiteral("已经审核不能再移动");
    case BomChange::Save: break;
  }
  return QStringLiteral("已经审核不能再保存");
}

goods::Outcome SaveBom(core::DbTool& db, goods::LineGrid& grid, goods::clsMtl& parent, const QString& user,
                       const QDateTime& now) {
  const QString refusal = BomChangeRefusal(db, parent.ID, BomChange::Save);
  if (!refusal.isEmpty()) return goods::Outcome::Failed(refusal);
  if (goods::Outcome loop = goods::mdlMtl::IsValidBOM(grid, parent.Code); !loop) return loop;

  QList<goods::MtlPtr> rows;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    goods::MtlPtr line = grid.RowMtl(r);
    // A row without a line object gets one built from its cells, so typed rows are saved as well.
    if (!line) {
      line = std::make_shared<goods::clsMtl>();
      goods::mdlMtl::UpdateGridRowToMtl(grid, r, *line);
    }
    // Blank codes drop out before numbering, so OrderNo has no gaps: rows A, blank, B are stored
    // as 1 and 2.
    if (!line->Code.trimmed().isEmpty()) rows << line;
  }

  const QString proc = QStringLiteral("SaveBOM");
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return Failed(proc, QString(), db.LastError());
  const QString del = QStringLiteral("Delete From SC_BOM Where ParentCode = ?");
  if (!db.Execute(del, {parent.Code})) return Failed(proc, del, db.LastError());
  // The condition matches nothing; the recordset serves only to append rows.
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From SC_BOM Where 1 = 0"));
  if (!rs) return Failed(proc, QString(), db.LastError());
  // One block of IDs is drawn for all rows: a first ID of 501 with three rows gives 501 to 503.
  // With no rows none is drawn, and the delete alone is the save.
  const qint32 first = rows.isEmpty() ? 0 : dictionaries::mdlIndex::GetNextIDs(&db, QStringLiteral("SC_BOM"), {}, int(rows.size()));
  if (!rows.isEmpty() && first <= 0) return Failed(proc, QStringLiteral("SC_BOM"), db.LastError());
  // Written on copies: the grid's lines keep what they were if the save fails.
  QList<goods::clsMtl> written;
  for (int i = 0; i < rows.size(); ++i) {
    goods::clsMtl o = *rows[i];
    o.ID = first + i;
    o.ParentCode = parent.Code;
    o.OrderNo = i + 1;
    if (!rs->AddNew()) return Failed(proc, QStringLiteral("SC_BOM"), rs->LastError());
    o.Serial(false, *rs);
    if (!rs->Update()) return Failed(proc, QStringLiteral("SC_BOM"), rs->LastError());
    written << o;
  }
  const core::RecordsetPtr maker =
      db.OpenRecordset(QStringLiteral("Select BillMan From Pub_CJB Where ID = ?"), {parent.ID});
  // An empty stored BillMan marks the first save; later saves leave maker and date alone.
  const bool firstSave = maker && !maker->Eof() && maker->Text(QStringLiteral("BillMan")).isEmpty();
  if (firstSave && !db.Execute(QStringLiteral("Update Pub_CJB Set BillMan = ?, BillDate = ? Where ID = ?"),
                               {user, now, parent.ID}))
    return Failed(proc, QStringLiteral("Pub_CJB"), db.LastError());
  if (!tx.Commit()) return Failed(proc, QString(), db.LastError());

  // Each pass of the insert loop appended one copy or returned, so both lists match by index here.
  for (int i = 0; i < rows.size(); ++i) {
    *rows[i] = written[i];
    rows[i]->IsSaved = true;
  }
  if (firstSave) {
    parent.BillMan = user;
    parent.BillDate = now;
  }
  goods::Outcome o;
  o.notes << QStringLiteral("已经成功保存！");
  return o;
}

}  // namespace catalogue
