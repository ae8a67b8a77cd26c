#include "billwindow/RelOrderLines.h"

#include <algorithm>
#include <optional>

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
constexpr int kGoodsTypesBelow = 60;

// The lines already taken: by their line objects, so a layout without the
// column still sees them.
bool LinesHold(const goods::LineGrid& lines, QString goods::clsMtl::*field, const QString& value) {
  for (int r = lines.FixedRows(); r < lines.Rows(); ++r)
    if (const goods::MtlPtr line = lines.RowMtl(r); line && (*line).*field == value) return true;
  return false;
}

// The id below every stored line of the table (and below 0).
std::optional<qint64> FirstProvisionalId(core::DbTool& db, const QString& table) {
  core::RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Min(ID) As M From %1").arg(core::DbTool::QuoteIdentifier(table)));
  if (!rs) return std::nullopt;
  const qint64 least = rs->Eof() ? 0 : rs->Text(QStringLiteral("M")).toLongLong();
  return std::min<qint64>(least, 0) - 1;
}

}  // namespace

RelOrderTake TakeRelOrderLines(core::DbTool& db, goods::LineGrid& lines, const QString& ownLineTable, const QString& code,
                               int refType, const QString& clCode, qint64 lineId) {
  RelOrderTake result;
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
  QString sql = QStringLiteral("Select *, Amount-AmountExec As UnAmountExec, BillCode As RelBillCode From %1 "
                               "Where (Amount-AmountExec>0) And BillCode=?")
                    .arg(table);
  QVariantList args{code};
  if (lineId != 0) {
    sql += QStringLiteral(" And ID=?");
    args << lineId;
  }
  sql += QStringLiteral(" Order By ID");
  core::RecordsetPtr rs = db.OpenRecordset(sql, args);
  std::optional<qint64> nextId = rs ? FirstProvisionalId(db, ownLineTable) : std::nullopt;
  if (!rs || !nextId) {
    kRelOrderLinesLog.Error(QStringLiteral("InsertMtlByRelOrder"), code, db.LastError());
    return result;
  }
  for (; !rs->Eof(); rs->MoveNext()) {
    auto line = std::make_shared<goods::clsMtl>();
    line->Serial(true, *rs);
    const core::Decimal open = core::Decimal::LeadingNumber(rs->Text(QStringLiteral("UnAmountExec")));
    line->SetAmount(open);
    if (refType < kGoodsTypesBelow) {
      line->ID = int((*nextId)--);
      line->RelOrderType = refType;
      line->RelBillCode = code;
      line->UnAmountExec = open;
    }
    line->IsSaved = false;
    const int row = lines.Rows();
    lines.setRows(row + 1);
    goods::mdlMtl::UpdateMtlToGrid(lines, line, row, true);
    ++result.added;
  }
  result.ok = true;
  return result;
}

}  // namespace billwindow
