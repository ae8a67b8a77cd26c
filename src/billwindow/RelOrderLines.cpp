/*
 * Copies rows of referenced bills into the line grid, as fee lines or as goods lines, and reports
 * the outcome in a RelOrderTake. The take functions first search the grid for the reference, then
 * read the database, and add rows only after the read succeeded, so a refusal or a failed read
 * leaves the grid as it was. Both fee functions end in AppendFees and differ in their query and in
 * how a column key maps to a field. Nothing is written to the database here; the new lines live in
 * the grid and its line objects.
 */
#include "billwindow/RelOrderLines.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QHash>

#include "billwindow/LineCellEdits.h"
#include "bills/clsFee.h"
#include "bills/mdlJxcOrderInfo.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "goods/LineGrid.h"
#include "goods/clsMtl.h"
#include "goods/mdlMtlGrid.h"

namespace billwindow {

namespace {

const core::ModuleLog kRelOrderLinesLog("dlgOrder");
// Order types below this get a provisional id and the reference fields in TakeRelOrderLines; other
// types keep what Serial left in the line.
constexpr int kGoodsTypesBelow = 60;

// The lines already taken: by their line objects, so a layout without the
// column still sees them.
bool LinesHold(const goods::LineGrid& lines, QString goods::clsMtl::*field, const QString& value) {
  // The member pointer lets one loop serve both the RelBillCode and the Code check. Rows without a
  // line object are passed over.
  for (int r = lines.FixedRows(); r < lines.Rows(); ++r)
    if (const goods::MtlPtr line = lines.RowMtl(r); line && (*line).*field == value) return true;
  return false;
}

// The id below every stored line of the table (and below 0).
std::optional<qint64> FirstProvisionalId(core::DbTool& db, const QString& table) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Min(ID) As M From %1").arg(core::DbTool::QuoteIdentifier(table)));
  // A failed read must stay distinct from an empty table, which still yields a valid first id of
  // -1.
  if (!rs) return std::nullopt;
  const qint64 least = rs->Eof() ? 0 : rs->Text(QStringLiteral("M")).toLongLong();
  // A smallest stored id of 120 gives -1, and one of -4 gives -5, so the result is negative and
  // below every stored id.
  return std::min<qint64>(least, 0) - 1;
}

// The fee lines already taken, by the bill each settles.
bool FeesHold(const goods::LineGrid& lines, const QString& relBillCode) {
  for (int r = lines.FixedRows(); r < lines.Rows(); ++r)
    if (const bills::FeePtr fee = bills::RowFee(lines, r); fee && fee->RelBillCode == relBillCode) return true;
  // Second pass over the cell text, for rows that carry no fee object. A layout without the column
  // skips the loop through `c > 0`.
  const int c = lines.BoundCol(QStringLiteral("RelBillCode"));
  for (int r = lines.FixedRows(); c > 0 && r < lines.Rows(); ++r)
    if (lines.TextMatrix(r, c) == relBillCode) return true;
  return false;
}

// One fee line per row of the read: each column from the field of its key
// (`fieldOf` may name another field), the amount settled now left empty.
RelOrderTake AppendFees(goods::LineGrid& lines, core::Recordset& rs, int relOrderType,
                        const std::function<QString(const QString& key)>& fieldOf) {
  RelOrderTake result;
  for (; !rs.Eof(); rs.MoveNext()) {
    const int row = lines.Rows();
    lines.setRows(row + 1);
    // Column 0 holds the running number counted from the first data row: with one fixed row, grid
    // row 3 shows 3.
    lines.setTextMatrix(row, 0, QString::number(row - lines.FixedRows() + 1));
    for (int c = lines.FixedCols(); c < lines.Cols(); ++c) {
      const QString key = lines.ColKey(c);
      if (key == QLatin1String("BCSFMoney")) continue;
      const QString field = fieldOf(key);
      // Columns without a key, or whose field the query does not return, are left unfilled instead
      // of failing the row.
      if (!key.isEmpty() && rs.HasField(field)) lines.setTextMatrix(row, c, rs.Text(field));
    }
    auto fee = std::make_shared<bills::clsFee>();
    fee->RelOrderType = relOrderType;
    // The fee object is filled from the grid row, so the cells above have to be written first.
    // SetRowFee then attaches it to the row, where FeesHold looks first.
    GetFeeFromGridByRow(lines, row, *fee);
    bills::SetRowFee(lines, row, fee);
    ++result.added;
  }
  // A read without rows is still a success with `added` 0, so a caller that needs lines has to
  // check the count as well.
  result.ok = true;
  return result;
}

}  // namespace

RelOrderTake TakeRelOrderFee(core::DbTool& db, goods::LineGrid& lines, const QString& code, int refType) {
  if (FeesHold(lines, code)) return {false, QStringLiteral("不能重复引用单据！"), 0};
  const QString table = bills::mdlJxc::GetTableName(refType);
  // The name is put into the SQL text, so it has to be a plain identifier. An order type without
  // one is logged and returns `ok` false with no message.
  if (!core::DbTool::IsValidIdentifier(table)) {
    kRelOrderLinesLog.Error(QStringLiteral("InsertFeeByRelOrder"), QString::number(refType), QStringLiteral("no header table"));
    return {};
  }
  // The header has columns of these names of its own: the derived values
  // come under names of their own.
  core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select *, YUSFK+YSFMoney As RefSettled, Code As RefCode, BillDate As RefDate, "
                     "TotalPrice As RefTotal, (TotalPrice-YUSFK-YSFMoney-YTMoney) As RefOpen From %1 Where Code=?")
          .arg(table),
      {code});
  if (!rs) {
    kRelOrderLinesLog.Error(QStringLiteral("InsertFeeByRelOrder"), code, db.LastError());
    return {};
  }
  // What was settled before is what was prepaid and settled together.
  static const QHash<QString, QString> derived = {{"YSFMoney", "RefSettled"}, {"RelBillCode", "RefCode"},
                                                  {"RelBillDate", "RefDate"},  {"RelTotalPrice", "RefTotal"},
                                                  {"WSFMoney", "RefOpen"}};
  // The YSFMoney column shows RefSettled, not the header's field of the same name; keys absent
  // from `derived` read their own field. For TotalPrice 1000, YUSFK 200, YSFMoney 300 and YTMoney
  // 50, RefSettled is 500 and RefOpen 450.
  return AppendFees(lines, *rs, refType, [](const QString& key) { return derived.value(key, key); });
}

RelOrderTake TakeApplicationFees(core::DbTool& db, goods::LineGrid& lines, const QString& code, int refType) {
  if (FeesHold(lines, code)) return {false, QStringLiteral("不能重复引用单据！"), 0};
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select * From v_JXC_SQDetail Where RelBillCode=?"), {code});
  if (!rs) {
    kRelOrderLinesLog.Error(QStringLiteral("InsertFeeBySQD"), code, db.LastError());
    return {};
  }
  // Here each column key is itself the field name, so no renaming is needed.
  return AppendFees(lines, *rs, refType, [](const QString& key) { return key; });
}

// Gives one pair per application line, so a bill named by two lines appears twice. A failed read
// returns an empty list, just like an application without lines. The search goes by BillCode, the
// application itself, whereas TakeApplicationFees searches by RelBillCode.
QList<std::pair<QString, int>> ApplicationReferences(core::DbTool& db, const QString& applicationCode) {
  QList<std::pair<QString, int>> out;
  core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select * From v_JXC_SQDetail Where BillCode=?"), {applicationCode});
  for (; rs && !rs->Eof(); rs->MoveNext())
    out << std::pair{rs->Text(QStringLiteral("RelBillCode")),
                     int(core::Decimal::LeadingNumber(rs->Text(QStringLiteral("RelOrderType"))).toInt64())};
  return out;
}

RelOrderTake TakeRelOrderLines(core::DbTool& db, goods::LineGrid& lines, const QString& ownLineTable, const QString& code,
                               int refType, const QString& clCode, qint64 lineId) {
  RelOrderTake result;
  // Taking a whole bill is refused as soon as any line refers to it. Taking a single line is
  // refused only if the bill is referenced and `clCode` is also present, and that code is compared
  // with all lines, not just those from this bill.
  if (LinesHold(lines, &goods::clsMtl::RelBillCode, code)) {
    if (lineId == 0) {
      result.message = QStringLiteral("不能重复引用单据！");
      return result;
    }
    if (LinesHold(lines, &goods::clsMtl::Code, clCode)) {
      result.message = QStringLiteral("不能重复引用商品资料！");
      return result;
    }
  }
  // Both tables come from the bill kinds' configuration, never from input.
  const QString table = bills::mdlJxc::GetTableProp(refType);
  if (!core::DbTool::IsValidIdentifier(table) || !core::DbTool::IsValidIdentifier(ownLineTable)) {
    kRelOrderLinesLog.Error(QStringLiteral("InsertMtlByRelOrder"), QString::number(refType), QStringLiteral("no line table"));
    return result;
  }
  // An ordered amount of 10 with 4 executed comes in as 6 open; fully executed lines are filtered
  // out by the query.
  QString sql = QStringLiteral("Select *, Amount-AmountExec As UnAmountExec, BillCode As RelBillCode From %1 "
                               "Where (Amount-AmountExec>0) And BillCode=?")
                    .arg(table);
  // The arguments must follow the order of the placeholders: the bill code first, then the
  // optional line id.
  QVariantList args{code};
  if (lineId != 0) {
    sql += QStringLiteral(" And ID=?");
    args << lineId;
  }
  sql += QStringLiteral(" Order By ID");
  core::RecordsetPtr rs = db.OpenRecordset(sql, args);
  // Read once before the loop and counted down from there. Without a starting id no line is added,
  // even if the lines themselves were read.
  std::optional<qint64> nextId = rs ? FirstProvisionalId(db, ownLineTable) : std::nullopt;
  if (!rs || !nextId) {
    kRelOrderLinesLog.Error(QStringLiteral("InsertMtlByRelOrder"), code, db.LastError());
    return result;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, *rs);
    const core::Decimal open = core::Decimal::LeadingNumber(rs->Text(QStringLiteral("UnAmountExec")));
    // Set after Serial so that the open amount, not the amount originally ordered, ends up in the
    // line.
    line->SetAmount(open);
    if (refType < kGoodsTypesBelow) {
      // Starting at -1, the lines of one call get -1, -2, -3 and so on, so they stay distinct from
      // each other and from stored rows.
      line->ID = int((*nextId)--);
      line->RelOrderType = refType;
      line->RelBillCode = code;
      line->UnAmountExec = open;
    }
    // The data came from another bill's table; for the bill being written this line is still new.
    line->IsSaved = false;
    const int row = lines.Rows();
    // The row has to exist before UpdateMtlToGrid can fill it.
    lines.setRows(row + 1);
    goods::mdlMtl::UpdateMtlToGrid(lines, line, row, true);
    ++result.added;
  }
  result.ok = true;
  return result;
}

}  // namespace billwindow
