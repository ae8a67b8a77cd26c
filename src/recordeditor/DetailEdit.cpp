/*
 * Applies what the user does on the detail page: checks a typed cell, inserts goods, assets,
 * related rows or scanned codes, and carries the saved record back to the calling grid. The grid
 * is the shared state: cells are found by column key, and derived figures are recomputed from the
 * cells through CalcEquipAmount, so inputs have to be written before it runs. Asset inserts by ID
 * and by bar code both end in InsertSBByRs, which picks the starting quantity. Goods rows also
 * have a line object that has to agree with their cells. Edits mostly stay in the grid until the
 * record is saved, but a disposal quantity is stored in the database during validation.
 */
#include "recordeditor/DetailEdit.h"

#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/DialectTranslator.h"
#include "core/db/Recordset.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "goods/mdlMtlLookup.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExRows.h"
#include "recordeditor/DetailCalc.h"
#include "records/AssetAmounts.h"

namespace recordeditor {

namespace {

const core::ModuleLog kDetailEditLog(QStringLiteral("dlgInputEx"));

// Compared with the context's propType: goods lines are kept in step with a clsMtl, asset lines
// limit the editable columns, and staff lines choose the staff picker.
constexpr int kGoodsLines = 1;
constexpr int kAssetLines = 6;
constexpr int kStaffLines = 7;

QString Num(core::Decimal d) { return d.toString(); }

void SetCell(grid::FlexGridModel& grid, int row, const QString& key, const QString& text) {
  if (const int c = DetailCol(grid, key); c > 0) grid.setTextMatrix(row, c, text);
}

// The disposal limit of record type 5106: the asset's own figures. nullopt
// when the asset cannot be read (logged; no limit then).
std::optional<EditVerdict> DisposalCheck(core::DbTool& db, grid::FlexGridModel& grid, int row, core::Decimal typed,
                                         qint64 objId, qint64 rowId, const DetailContext& ctx) {
  const QString proc = QStringLiteral("grdPage_ValidateEdit");
  const std::optional<records::EquipAmounts> a = records::CalcEquipSBAmount(db, objId, ctx.recordType, rowId);
  if (!a) {
    kDetailEditLog.Error(proc, QString::number(objId), QStringLiteral("资产数量不能计算"));
    return std::nullopt;
  }
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From EquipMent Where ID=?"), {objId});
  if (!rs || rs->Eof()) {
    kDetailEditLog.Error(proc, QString::number(objId), rs ? QStringLiteral("资产不存在") : db.LastError());
    return std::nullopt;
  }
  const QString kind = rs->Text(QStringLiteral("ZCIOType"));
  const core::Decimal registered = core::Decimal::LeadingNumber(rs->Text(QStringLiteral("AmountDJ")));
  const core::Decimal price = core::Decimal::LeadingNumber(rs->Text(QStringLiteral("Price")));
  EditVerdict v;
  v.editText = Num(typed);
  core::Decimal bound;
  QString message;
  if (kind == QStringLiteral("入库")) {
    // What was issued, less what is already disposed of and accepted: 10 out, 3 disposed and 2
    // accepted leave 5. Typing 5 passes, 6 is refused.
    bound = a->out - a->cz - a->hb;
    message = QStringLiteral("该资产出库[") + Num(a->out) + QStringLiteral("]已处置[") + Num(a->cz) +
              QStringLiteral("]已验收[") + Num(a->hb) + QStringLiteral("]本次处置数量不能大于 (") + Num(bound) +
              QStringLiteral(")");
  } else if (kind == QStringLiteral("直接领用")) {
    // Directly issued assets are measured against the registered quantity, not the quantity issued
    // from stock.
    bound = registered - a->cz - a->hb;
    message = QStringLiteral("该资产登记[") + Num(registered) + QStringLiteral("]已处置[") + Num(a->cz) +
              QStringLiteral("]已验收[") + Num(a->hb) + QStringLiteral("]本次处置数量不能大于 (") + Num(bound) +
              QStringLiteral(")");
  } else {
    // Another movement kind sets no limit of its own.
    return v;
  }
  // The refusal returns before the Amount cell and the stored AmountEx are touched.
  if (typed > bound) {
    v.refused = true;
    v.message = message;
    return v;
  }
  SetCell(grid, row, QStringLiteral("Amount"), Num(typed));
  // The disposed quantity is stored at once, ahead of the record's save.
  if (!core::DbTool::IsValidIdentifier(ctx.mainTable)) {
    kDetailEditLog.Error(proc, ctx.mainTable, QStringLiteral("表名无效"));
    return v;
  }
  // A table name cannot be bound, so it is checked above and quoted here, while the quantity and
  // the ID are bound.
  if (!db.Execute(QStringLiteral("Update %1 Set AmountEx=?  Where ID=?").arg(core::DbTool::QuoteIdentifier(ctx.mainTable)),
                  {typed.toVariant(), rowId})) {
    // A failed store is logged but is no refusal; the sums below are then not rewritten.
    kDetailEditLog.Error(proc, ctx.mainTable, db.LastError());
    return v;
  }
  // Amount now equals the typed quantity, so both sums are the same: price 20 and 3 typed give 60
  // in each.
  SetCell(grid, row, QStringLiteral("SumP"), Num(price * typed));
  SetCell(grid, row, QStringLiteral("SumPrice"), Num(price * typed));
  // Runs after the store so that it sees the new quantity, this time with 0 as row ID. Its result
  // is not used and cannot change the verdict.
  records::CalcEquipSBAmount(db, objId, ctx.recordType, 0);
  return v;
}

}  // namespace

// The order of the tests matters: type 6091 lifts the restrictions below, and asset pages are
// decided by their list alone. ZSCode and JYCost therefore depend on `inspecting` only on the
// remaining pages.
bool MayEditDetailCell(const DetailContext& ctx, const QString& key) {
  if (ctx.recordType == 6091) return true;
  if (ctx.propType == kAssetLines) {
    static const QStringList editable{"PDAmount", "AmountEx", "ISState", "Memo", "DelReason", "BJMoney"};
    return editable.contains(key);
  }
  if (key == QLatin1String("ZSCode") || key == QLatin1String("JYCost")) return ctx.inspecting;
  return true;
}

// Reads the first ten characters as yyyy-MM-dd, so "2024-05-06 10:20:00" gives 6 May 2024;
// otherwise the whole text must fit yyyy/M/d, as "2024/5/6" does. Empty or unreadable text starts
// the editor on yesterday.
QDate DateEditorStart(const QString& cellText, const QDate& today) {
  QDate d = QDate::fromString(cellText.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
  if (!d.isValid()) d = QDate::fromString(cellText.trimmed(), QStringLiteral("yyyy/M/d"));
  if (!d.isValid()) d = today.addDays(-1);
  // A stored 1 January 1901 opens on today instead of more than a century back.
  if (d == QDate(1901, 1, 1)) d = today;
  return d;
}

// nullopt means the quantity may stand. A quantity equal to the bound is accepted: for 入库 with
// Amount 10 and AmountIn 4 the bound is 6, so 6 passes and 7 is refused. A stock-take or an empty
// kind has no limit here.
std::optional<QString> MovementRefusal(const QString& kind, core::Decimal typed, core::Decimal amount,
                                       core::Decimal amountIn, core::Decimal amountOut, core::Decimal amountKC) {
  if (kind == QStringLiteral("入库")) {
    const core::Decimal bound = amount - amountIn;
    if (typed > bound)
      return QStringLiteral("已入库") + Num(amountIn) + QStringLiteral("本次入库不能大于 (") + Num(bound) +
             QStringLiteral(")");
  } else if (kind == QStringLiteral("直接领用")) {
    const core::Decimal bound = amount - amountOut;
    if (typed > bound)
      return QStringLiteral("资产登记是") + Num(amount) + QStringLiteral("已经出库 ") + Num(amountOut) +
             QStringLiteral(",本次直接领用不能大于 (") + Num(bound) + QStringLiteral(")");
  } else if (kind == QStringLiteral("出库")) {
    // Issuing from stock is limited by the stock quantity alone; what was registered or issued
    // before is not looked at.
    if (typed > amountKC)
      return QStringLiteral("库存只有") + Num(amountKC) + QStringLiteral("本次出库不能大于 (") + Num(amountKC) +
             QStringLiteral(")");
  }
  return std::nullopt;
}

// Gives nullptr for a header row or a row outside the grid.
goods::MtlPtr DetailRowMtl(grid::FlexGridModel& grid, int row) {
  if (row < grid.FixedRows() || row >= grid.Rows()) return nullptr;
  goods::ModelLineGrid lines(grid);
  // The row's own object is returned when it has one, so changes made through it reach the row's
  // line. Otherwise a new object is filled from the cells and not attached here, and a caller has
  // to write its changes back to the cells.
  if (goods::MtlPtr own = lines.RowMtl(row)) return own;
  auto line = std::make_shared<goods::clsMtl>();
  goods::mdlMtl::UpdateGridRowToMtl(lines, row, *line);
  return line;
}

// Branches on the column's key. `editText` is the text the editor is to show: numeric columns
// reduce it to the leading number, so "12abc" becomes "12". A column without a branch gets its
// text back unchanged, and nothing is written to the grid.
EditVerdict ValidateDetailEdit(core::DbTool& db, grid::FlexGridModel& grid, int row, int col, const QString& typed,
                               const DetailContext& ctx) {
  EditVerdict v;
  v.editText = typed;
  const QString key = grid.ColKey(col);
  const core::Decimal value = core::Decimal::LeadingNumber(typed);
  goods::ModelLineGrid lines(grid);
  if (key == QLatin1String("IOState")) {
    grid.setTextMatrix(row, col, typed);
  } else if (key == QLatin1String("Amount")) {
    v.editText = Num(value);
    // Written before the figures that follow from it, because they are read back from the cells
    // and not from the typed text.
    grid.setTextMatrix(row, col, v.editText);
    const goods::MtlPtr line = ctx.propType == kGoodsLines ? DetailRowMtl(grid, row) : nullptr;
    if (DetailCol(grid, QStringLiteral("Price")) > 0 && DetailCol(grid, QStringLiteral("SumP")) > 0)
      SetCell(grid, row, QStringLiteral("SumP"), Num(DetailNumber(grid, row, QStringLiteral("Price")) * value));
    // Comes after SumP is written, so the line object takes over both the new amount and the new
    // sum.
    if (line) goods::mdlMtl::UpdateGridRowToMtl(lines, row, *line);
  } else if (key == QLatin1String("Price")) {
    v.editText = Num(value);
    grid.setTextMatrix(row, col, v.editText);
    CalcEquipAmount(grid, row, ctx.recordType);
    // Has to follow CalcEquipAmount, which writes SumP as Price times Amount; for goods lines the
    // line object's own sum replaces that.
    if (ctx.propType == kGoodsLines) {
      if (const goods::MtlPtr line = DetailRowMtl(grid, row)) {
        line->SetPrice(value);
        SetCell(grid, row, QStringLiteral("SumP"), Num(line->SumP()));
      }
    }
  } else if (key == QLatin1String("BJMoney")) {
    v.editText = Num(value);
    grid.setTextMatrix(row, col, v.editText);
    CalcEquipAmount(grid, row, ctx.recordType);
  } else if (key == QLatin1String("AmountEx") || key == QLatin1String("PDAmount")) {
    v.editText = Num(value);
    const qint64 objId = DetailNumber(grid, row, QStringLiteral("ObjID")).toInt64();
    const qint64 rowId = DetailNumber(grid, row, QStringLiteral("ID")).toInt64();
    // Tested while the cell still holds its old value. A counted quantity in PDAmount is held to
    // the same movement limit as AmountEx.
    if (const std::optional<QString> refusal = MovementRefusal(
            ctx.movementKind, value, DetailNumber(grid, row, QStringLiteral("Amount")),
            DetailNumber(grid, row, QStringLiteral("AmountIn")), DetailNumber(grid, row, QStringLiteral("AmountOut")),
            DetailNumber(grid, row, QStringLiteral("AmountKC")))) {
      v.refused = true;
      v.message = *refusal;
    }
    if (ctx.recordType == 5106) {
      if (v.refused) return v;
      // Without a verdict the asset could not be read, and the quantity is accepted as typed.
      // CalcEquipAmount is not run for disposals; DisposalCheck sets the sums itself.
      if (std::optional<EditVerdict> d = DisposalCheck(db, grid, row, value, objId, rowId, ctx)) {
        if (d->refused) return *d;
      }
      grid.setTextMatrix(row, col, v.editText);
      return v;
    }
    // A refused quantity leaves the cell and the row's derived figures as they were; the caller
    // gets the message.
    if (!v.refused) {
      grid.setTextMatrix(row, col, v.editText);
      CalcEquipAmount(grid, row, ctx.recordType);
    }
  }
  return v;
}

// Returns the new row, or -1 when the grid has no CLCode column beyond column 0 or already lists
// the code.
int InsertDetailMtl(grid::FlexGridModel& grid, int currentRow, const goods::clsMtl& line, bool addRow) {
  // The clone keeps the caller's line free of the price and amount changes made here.
  const goods::MtlPtr copy = line.Clone();
  copy->SetOriginPrice(copy->CostPrice);
  const int codeCol = grid.ColIndex(QStringLiteral("CLCode"));
  if (codeCol <= 0) return -1;
  // A goods item stands at most once in the grid.
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, codeCol) == copy->Code) return -1;
  // Added only after the duplicate search, so a declined item leaves no blank row.
  const int row = grid::mdlGridEx::GridAddRow(grid, currentRow, addRow);
  if (copy->Amount().isZero()) copy->SetAmount(1);
  goods::ModelLineGrid lines(grid);
  goods::mdlMtl::UpdateMtlToGrid(lines, copy, row, true);
  return row;
}

namespace {

// A data row whose Code cell holds the code (whole text).
bool HasCode(const grid::FlexGridModel& grid, const QString& code) {
  // Callers insert nothing on true, so a grid without this column takes no asset rows.
  const int c = grid.ColIndex(QStringLiteral("Code"));
  if (c < 0) return true;  // no code column: nothing can be told apart
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    if (grid.TextMatrix(r, c) == code) return true;
  return false;
}

// A field the source lacks counts as 0, so recordsets with different field sets can be used in the
// same formulas.
core::Decimal SourceNumber(const core::Recordset& rs, const char* field) {
  const QString f = QString::fromLatin1(field);
  return rs.HasField(f) ? core::Decimal::LeadingNumber(rs.Text(f)) : core::Decimal();
}

}  // namespace

// Copies the source's fields into the columns of the same key, then sets the quantity this
// document is to move. A result whose row is not set means nothing was inserted; `refusal` is
// filled only when the user is owed a reason, so an empty source or a code already listed passes
// silently.
AssetRow InsertSBByRs(core::DbTool& db, grid::FlexGridModel& grid, int currentRow, core::Recordset& rs,
                      core::Decimal amount, const DetailContext& ctx, const QDateTime& now) {
  AssetRow out;
  QString kind = ctx.movementKind;
  if (rs.Eof()) return out;
  const QString code = rs.Text(QStringLiteral("Code"));
  const qint64 sourceId = rs.Int(QStringLiteral("ID"));
  if (HasCode(grid, code)) return out;
  // Only type 4051 turns scrapped assets away, and it does so before a row is added.
  if (ctx.recordType == 4051 && rs.HasField(QStringLiteral("UseState")) &&
      rs.Text(QStringLiteral("UseState")) == QStringLiteral("已报废")) {
    out.refusal = QStringLiteral("该设备处于[") + rs.Text(QStringLiteral("UseState")) +
                  QStringLiteral("]状态，不能做设备需求引用计划！");
    return out;
  }
  const int row = grid::mdlGridEx::GridAddRow(grid, currentRow, true);
  // These columns belong to the document, not to the asset, so values of the same name in the
  // source must not be copied in.
  static const QStringList own{"ObjID", "AmountEx", "Memo", "IOState", "SumPrice"};
  for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
    const QString key = grid.ColKey(c);
    if (key.isEmpty() || own.contains(key)) continue;
    if (rs.HasField(key)) grid.setTextMatrix(row, c, rs.Text(key));
  }
  core::Decimal q;
  if (ctx.recordType == 5036) {
    q = SourceNumber(rs, "Amount");
  } else if (ctx.recordType == 5106) {
    // A disposal goes by the way the asset itself was booked, which replaces the movement kind of
    // the page.
    kind = rs.HasField(QStringLiteral("ZCIOType")) ? rs.Text(QStringLiteral("ZCIOType")) : QString();
    const core::RecordsetPtr issued =
        db.OpenRecordset(QStringLiteral("Select Sum(AmountEx) From Equip_FS Where ObjID=?"), {sourceId});
    if (!issued) kDetailEditLog.Error(QStringLiteral("InsertSBByRs"), QString::number(sourceId), db.LastError());
    const core::Decimal out_ = issued && !issued->Eof() ? core::Decimal::FromVariant(issued->Field(0)) : core::Decimal();
    // What is left to dispose of: AmountOut 10, 3 already in Equip_FS and AmountCZ 2 suggest 5.
    // Direct issue starts from AmountDJ instead, and another kind takes the caller's amount.
    if (kind == QStringLiteral("入库"))
      q = SourceNumber(rs, "AmountOut") - out_ - SourceNumber(rs, "AmountCZ");
    else if (kind == QStringLiteral("直接领用"))
      q = SourceNumber(rs, "AmountDJ") - out_ - SourceNumber(rs, "AmountCZ");
    else
      q = amount;
    // Replaces the Amount copied from the source, so CalcEquipAmount below finds no difference
    // between Amount and AmountEx.
    SetCell(grid, row, QStringLiteral("Amount"), Num(q));
    SetCell(grid, row, QStringLiteral("BillDate"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  } else {
    // The quantity this document moves.
    q = SourceNumber(rs, "Amount");
    // Suggests the whole remainder, by the same formulas MovementRefusal uses as its bounds:
    // Amount 10 with AmountIn 4 proposes 6.
    if (kind == QStringLiteral("入库"))
      q = SourceNumber(rs, "Amount") - SourceNumber(rs, "AmountIn");
    else if (kind == QStringLiteral("直接领用"))
      q = SourceNumber(rs, "Amount") - SourceNumber(rs, "AmountOut");
    else if (kind == QStringLiteral("出库"))
      q = SourceNumber(rs, "AmountKC");
  }
  SetCell(grid, row, QStringLiteral("ObjID"), QString::number(sourceId));
  SetCell(grid, row, QStringLiteral("AmountEx"), Num(q));
  // Lasts only if CalcEquipAmount stops before its first write, for example without a Price
  // column; otherwise it is recomputed there.
  SetCell(grid, row, QStringLiteral("AmountDiff"), Num(q));
  SetCell(grid, row, QStringLiteral("IOState"), QStringLiteral("完好"));
  // The asset's present department becomes the one it leaves.
  if (rs.HasField(QStringLiteral("NewDepartMent")))
    SetCell(grid, row, QStringLiteral("OutDepartMent"), rs.Text(QStringLiteral("NewDepartMent")));
  grid.setRowData(row, QString::number(sourceId));
  // Stands last because it reads the Amount, Price and AmountEx cells set above. The row stays in
  // the grid even when the calculation stops.
  CalcEquipAmount(grid, row, ctx.recordType);
  out.row = row;
  out.quantity = q;
  return out;
}

AssetRow InsertSBByID(core::DbTool& db, grid::FlexGridModel& grid, int currentRow, const QString& tableRel,
                      const QString& code, qint64 id, const DetailContext& ctx, const QDateTime& now) {
  // InsertSBByRs makes the same test on the code it reads; asking here first saves the query for
  // an asset already listed.
  if (HasCode(grid, code)) return {};
  if (!core::DbTool::IsValidIdentifier(tableRel)) {
    kDetailEditLog.Error(QStringLiteral("InsertSBByID"), tableRel, QStringLiteral("表名无效"));
    return {};
  }
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(tableRel)), {id});
  if (!rs) {
    kDetailEditLog.Error(QStringLiteral("InsertSBByID"), tableRel, db.LastError());
    return {};
  }
  // An unknown ID gives an empty recordset, which InsertSBByRs answers with no row. The 0 becomes
  // the quantity only for a disposal whose movement kind has no formula.
  return InsertSBByRs(db, grid, currentRow, *rs, 0, ctx, now);
}

// Appends the selected source rows at the end of the grid and returns how many were completed, or
// -1 when nothing is selected.
int InsertRelOrderInfo(const grid::FlexGridModel& source, grid::FlexGridModel& grid) {
  const int n = source.SelectedRows();
  if (n <= 0) return -1;
  const int idCol = DetailCol(grid, QStringLiteral("ID"));
  const int relCol = DetailCol(grid, QStringLiteral("RelID"));
  const int sourceId = source.ColIndex(QStringLiteral("ID"));
  int appended = 0;
  // Runs from the last selected index to the first, so selections 0, 1, 2 are appended as 2, 1, 0.
  for (int i = n - 1; i >= 0; --i) {
    const int src = source.SelectedRow(i);
    const int row = grid.Rows();
    grid.setRows(row + 1);
    for (int c = source.FixedCols(); c < source.Cols(); ++c) {
      const int to = grid.ColIndex(source.ColKey(c));
      // Columns are matched by key, so the two grids may order them differently; keys the target
      // lacks are dropped.
      if (to > 0) grid.setTextMatrix(row, to, source.TextMatrix(src, c));
    }
    bool whole = false;
    const qint64 id = sourceId >= 0 ? source.TextMatrix(src, sourceId).trimmed().toLongLong(&whole) : 0;
    // A source ID that is no whole number ends the import, and the count covers the rows completed
    // before it.
    if (!whole) {
      kDetailEditLog.Error(QStringLiteral("InsertRelOrderInfo"), source.TextMatrix(src, sourceId),
                           QStringLiteral("ID 不是整数"));
      return appended;
    }
    // Must follow the copying, which may have brought the source's ID along: the row gets ID 0 and
    // keeps the source's ID in RelID.
    if (idCol > 0) grid.setTextMatrix(row, idCol, QStringLiteral("0"));
    if (relCol > 0) grid.setTextMatrix(row, relCol, QString::number(id));
    ++appended;
  }
  return appended;
}

QString RelRowsImportedMessage(int count) {
  return QStringLiteral("成功导入") + QString::number(count) + QStringLiteral("条记录!");
}

// Each line is a code with an optional quantity after its first comma: "A1,3" followed by "B2"
// gives A1 with 3 and B2 with 1.
BarCodeLines ParseBarCodeLines(const QString& text) {
  BarCodeLines out;
  // Only a carriage return with line feed separates lines, and empty lines are kept as entries of
  // their own.
  const QStringList lines = text.split(QStringLiteral("\r\n"));
  for (const QString& line : lines) {
    const int comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) {
      out.lines.append({line, core::Decimal(1)});
      continue;
    }
    const std::optional<core::Decimal> n = core::Decimal::Parse(line.mid(comma + 1).trimmed());
    if (!n) {
      // Parsing ends at the first quantity that is no number; the lines read before it are still
      // handed back, with `complete` telling the caller that the rest is absent.
      out.complete = false;
      return out;
    }
    out.lines.append({line.left(comma), *n});
  }
  return out;
}

// `amount` goes both ways: it arrives as the scanned quantity and leaves as the difference for a
// row already listed, or as the quantity given to a new row. On false it is unchanged.
bool InsertSBBarCodeEx(core::DbTool& db, grid::FlexGridModel& grid, int currentRow, const QString& barCode,
                       core::Decimal& amount, const DetailContext& ctx, const QDateTime& now) {
  const int barCol = DetailCol(grid, QStringLiteral("BarCode"));
  for (int r = grid.FixedRows(); barCol > 0 && r < grid.Rows(); ++r) {
    if (grid.TextMatrix(r, barCol) != barCode) continue;
    SetCell(grid, r, QStringLiteral("PDAmount"), Num(amount));
    // A count of 8 against AmountEx 10 writes 8 to PDAmount and hands back -2. PDAmount has to be
    // set first, since `amount` is overwritten here.
    if (DetailCol(grid, QStringLiteral("AmountEx")) > 0) amount = amount - DetailNumber(grid, r, QStringLiteral("AmountEx"));
    SetCell(grid, r, QStringLiteral("AmountDiff"), Num(amount));
    CalcEquipAmount(grid, r, ctx.recordType);
    return true;
  }
  // The bar code is the scanner's text: bound, never part of the statement.
  const core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From EquipMent  Where BarCode=?"), {barCode});
  if (!rs || rs->Eof()) return false;
  const AssetRow added = InsertSBByRs(db, grid, currentRow, *rs, amount, ctx, now);
  // Also reached when the asset's code is already in the grid under another bar code, or when the
  // asset was refused.
  if (added.row < 0) return false;
  amount = added.quantity;
  return true;
}

// Scanning a listed bar code again raises that line by 1 instead of adding a row. True means the
// code was recognised, not that a row was added, since InsertDetailMtl may decline an item already
// listed.
bool InsertMtlByCode(grid::FlexGridModel& grid, int currentRow, const QString& code) {
  goods::ModelLineGrid lines(grid);
  const int barCol = DetailCol(grid, QStringLiteral("BarCode"));
  for (int r = grid.FixedRows(); barCol > 0 && r < grid.Rows(); ++r) {
    if (grid.TextMatrix(r, barCol) != code) continue;
    if (const goods::MtlPtr line = lines.RowMtl(r)) {
      line->SetAmount(line->Amount() + 1);
      goods::mdlMtl::UpdateMtlToGrid(lines, line, r, true);
    }
    return true;
  }
  // The text is tried as a bar code first and as a goods code only when that finds nothing, so a
  // bar code match wins.
  goods::MtlPtr line = goods::mdlMtl::GetMtlFromDBByCode(code, goods::mdlMtl::kSalesBusiness, QString(),
                                                          QStringLiteral("BarCode"));
  if (line) line->SetAmount(1);
  if (!line || line->Code.isEmpty())
    line = goods::mdlMtl::GetMtlFromDBByCode(code, goods::mdlMtl::kSalesBusiness, QString(), QStringLiteral("Code"));
  if (!line || line->Code.isEmpty()) return false;
  InsertDetailMtl(grid, currentRow, *line, true);
  return true;
}

// The record type decides first; the page's propType counts only for types not named in the
// switch.
DetailPick DetailPickOf(int recordType, int propType, qint64 recordId, const std::optional<QString>& oldDepartment) {
  DetailPick p;
  switch (recordType) {
    case 5003: case 5073: case 6003: case 6112:
      p.kind = DetailPick::Kind::Goods;
      return p;
    case 5106:
      p.kind = DetailPick::Kind::Assets;
      // Keeps the record itself out of its own pick list and treats a missing IsMain like 0. The
      // ID is a number, so it can stand in the condition's text.
      p.sqlCond = QStringLiteral(" ID <>") + QString::number(recordId) + QStringLiteral(" And (IsMain=0 Or IsMain Is Null) ");
      return p;
    case 6026: case 6027: case 6038: case 6053: case 6073: case 6074:
      p.kind = DetailPick::Kind::Assets;
      // The department is the user's text: a bound value, never SQL.
      if (recordType == 6053 && oldDepartment && !oldDepartment->isEmpty()) {
        // The condition's one placeholder belongs to the one entry in sqlParams; the two have to
        // be changed together.
        p.sqlCond = QStringLiteral(" UseDepartMent=?");
        p.sqlParams = {*oldDepartment};
      }
      return p;
    default:
      break;
  }
  if (propType == kAssetLines)
    p.kind = DetailPick::Kind::Assets;
  else if (propType == kStaffLines)
    p.kind = DetailPick::Kind::Staff;
  else
    p.kind = DetailPick::Kind::RelatedRows;
  return p;
}

QList<PopupItem> PopupMenuItems(int kind, int recordType) {
  if (kind == 1) return {{QStringLiteral("显示隐藏列"), 4}};
  QList<PopupItem> items{{QStringLiteral("插入"), 1124}, {QStringLiteral("删除"), 1126}, {QStringLiteral("显示隐藏列"), 3}};
  // Offered only for the record type that EquipAmountMode treats as a stock-take.
  if (recordType == 5036) items.append({QStringLiteral("自动盘点资产"), -4});
  return items;
}

// Loads the department's assets with both AmountEx and PDAmount set to the registered Amount, so
// each starts as counted in full and the user corrects only what differs. CalcEquipAmount is not
// run on the rows here.
bool AutoEquipPD(core::DbTool& db, grid::FlexGridModel& grid, const QString& department) {
  const QString sql = QStringLiteral(
      "Select *, Amount As AmountEx,Amount*1 As PDAmount,  ID as ObjID From v_EquipMent Where UseDepartment =?");
  const core::RecordsetPtr rs = db.OpenRecordset(sql, {department.trimmed()});
  if (!rs) return kDetailEditLog.Fail(QStringLiteral("AutoEquipPD"), db.LastError());
  grid::mdlGridEx::LoadGridByRs(grid, *rs, true);
  return true;
}

// Modes 2 and 8 add a row for the saved record; other modes refresh the current one. Returns the
// row shown, or 0 when there is no grid or no data row to update.
int UpdateCallerGrid(const CallerRow& caller, int mode, core::Recordset& saved, const std::optional<QString>& groupText,
                     qint64 parentId) {
  if (!caller.grid) return 0;
  grid::FlexGridModel& g = *caller.grid;
  int row = caller.currentRow;
  if (mode == 2 || mode == 8) row = grid::mdlGridEx::GridAddRow(g, caller.currentRow, true);
  // Keeps the header rows from being overwritten when the caller has no current data row.
  if (row < g.FixedRows() || row >= g.Rows()) return 0;
  grid::mdlGridEx::RefreshGridRowByRs(&g, saved, row);
  // Set after the refresh, so the given group text prevails over what the saved record put there.
  if (const int c = g.ColIndex(QStringLiteral("GroupName")); c > 0 && groupText) g.setTextMatrix(row, c, *groupText);
  // A record with a parent is shown as an outline node at level 1.
  if (parentId != 0) {
    g.setIsSubtotal(row, true);
    g.setRowOutlineLevel(row, 1);
  }
  return row;
}

}  // namespace recordeditor
