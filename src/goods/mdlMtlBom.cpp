/*
 * Checks bills of material for loops and turns stored components into goods lines. The check
 * starts from the rows in the grid and recurses through the stored BOMs, collecting each offending
 * path in one shared string; an empty string means no repetition was found. The two methods that
 * fill grids share one query and one line builder, so price, quantity and level are set alike.
 * Both run their queries before they remove rows.
 */
#include "goods/mdlMtlBom.h"

#include <vector>

#include <QStringList>

#include "core/db/DbTool.h"
#include "core/mdlFile.h"
#include "goods/GoodsContext.h"
#include "goods/GoodsLogs.h"
#include "goods/GoodsValues.h"
#include "goods/mdlMtlGrid.h"

namespace goods::mdlMtl {

using core::Decimal;

namespace {

// The components of a goods with their goods rows; null when the query fails.
core::RecordsetPtr components(const QString& code) {
  // The inner join drops a component that has no goods row. The aliases keep the BOM's own Remark
  // and Amount apart from columns of those names that C.* may bring.
  core::DbTool* db = AccountDb();
  if (!db) return nullptr;
  return db->OpenRecordset(
      QStringLiteral("Select B.Remark As BRowLevel, B.Amount As BomAmount, C.* From SC_BOM AS B "
                     "Inner Join Pub_CJB AS C On B.Code = C.Code Where B.ParentCode = ? Order By B.OrderNo, B.ID"),
      {code});
}

// A component line: the goods at its cost price, quantity per parent unit
// times the parent's, the BOM row level in BarCode.
MtlPtr componentLine(core::Recordset& rs, Decimal parentAmount) {
  auto m = std::make_shared<clsMtl>();
  // The row is read first because the calls below build on it or replace what it set: the cost
  // price is taken over as list price, and a BOM amount of 2 under a parent amount of 5 gives 10.
  m->Serial(true, rs);
  m->SetOriginPrice(m->CostPrice);
  m->SetAmount(values::NumberOf(rs.Field(QStringLiteral("BomAmount"))) * parentAmount);
  m->BarCode = rs.Text(QStringLiteral("BRowLevel"));
  return m;
}

void appendLine(LineGrid& grid, const MtlPtr& line) {
  // The row has to exist before the write, since UpdateMtlToGrid writes nothing to a row outside
  // the grid.
  grid.setRows(grid.Rows() + 1);
  UpdateMtlToGrid(grid, line, grid.Rows() - 1, true);
}

}  // namespace

bool IsValidBOMCode(const QString& code, const QString& parent, const QString& path, QString& result) {
  Q_UNUSED(parent);
  core::DbTool* db = AccountDb();
  core::RecordsetPtr rs =
      db ? db->OpenRecordset(QStringLiteral("Select * From SC_BOM Where ParentCode = ? Order By OrderNo, ID"), {code})
         : nullptr;
  if (!rs) {
    kMtlLog.Error(QStringLiteral("IsValidBOMCode"), db ? db->LastError() : QStringLiteral("没有打开的帐套"));
    return false;
  }
  // Only the goods on the current path count as repeated. A part used in two branches, A->B->D and
  // A->C->D, is allowed. With path "A,B" and child "A" the text gains "A,B,A" on a new line, and
  // the walk does not descend again, which ends the recursion. Codes must hold no comma, as it
  // separates the path.
  const QStringList above = path.split(',');
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString child = rs->Text(QStringLiteral("Code"));
    if (above.contains(child))
      result += '\n' + path + ',' + child;
    else
      IsValidBOMCode(child, code, path + ',' + code, result);
  }
  // Tests the string shared by the whole walk, so text appended by earlier calls also makes this
  // false.
  return result.isEmpty();
}

Outcome IsValidBOM(LineGrid& grid, const QString& code) {
  QString result;
  const int col = grid.BoundCol(QStringLiteral("Code"));
  if (col > 0) {
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
      const QString child = grid.TextMatrix(r, col);
      // The goods itself among its own components is a repetition as well,
      // whether or not it has a stored BOM to walk.
      if (child == code)
        result += '\n' + code + ',' + child;
      else
        IsValidBOMCode(child, code, code, result);
    }
  }
  if (result.isEmpty()) return Outcome::Done();
  return Outcome::Failed(QStringLiteral("该物料清单存在循环引用问题！") + result.replace(',', QStringLiteral("->")));
}

void ProcBacthEdit(LineGrid& grid) {
  const QString proc = QStringLiteral("ProcBacthEdit");
  // Components are collected first and the rows changed only afterwards, so an error return inside
  // the loop removes no line.
  std::vector<MtlPtr> made;
  const int rows = grid.Rows();
  for (int r = grid.FixedRows(); r < rows; ++r) {
    const MtlPtr line = grid.RowMtl(r);
    if (!line) return kMtlLog.Error(proc, QStringLiteral("第%1行没有商品行对象").arg(r));
    core::RecordsetPtr rs = components(line->Code);
    if (!rs) return kMtlLog.Error(proc, AccountDb() ? AccountDb()->LastError() : QString());
    for (; !rs->Eof(); rs->MoveNext()) {
      // Selection serves as the removal mark. It is set only inside the component loop, so a line
      // without components is not marked here.
      grid.setIsSelected(r, true);
      made.push_back(componentLine(*rs, line->Amount()));
    }
  }
  // With nothing to insert, rows the user had selected stay too.
  if (made.empty()) return;
  // Runs from the bottom up because removing a row shifts those below it. The new lines are
  // appended afterwards and so cannot be caught by this loop.
  for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r)
    if (grid.IsSelected(r)) grid.RemoveItem(r);
  for (const MtlPtr& m : made) appendLine(grid, m);
}

void InsertBomLines(LineGrid& grid, const clsMtl& headerGoods) {
  core::RecordsetPtr rs = components(headerGoods.Code);
  if (!rs) return kMtlLog.Error(QStringLiteral("InsertBomLines"), AccountDb() ? AccountDb()->LastError() : QString());
  if (rs->RecordCount() == 0) return;
  grid.setRows(grid.FixedRows());
  int id = 0;
  for (; !rs->Eof(); rs->MoveNext()) {
    MtlPtr m = componentLine(*rs, headerGoods.Amount());
    // Set before the line is written so that the ID cell shows it. UpdateGridRowToMtl ignores IDs
    // that are not above 0, so reading the row back keeps the line's own ID.
    m->ID = --id;
    appendLine(grid, m);
  }
}

}  // namespace goods::mdlMtl
