/*
 * Works out one asset row's quantities and sums and adds the grid's columns up into the record
 * form's total fields. CalcEquipAmount writes its results into the row's cells, and CalcPropTotal
 * later sums those same columns without recomputing them, so changed rows have to be calculated
 * before the totals are taken. The two share no state beyond the grid. Cells and fields that a
 * particular grid or form lacks are passed over on writing, which lets one set of routines serve
 * many record types.
 */
#include "recordeditor/DetailCalc.h"

#include "core/ModuleLog.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExSelect.h"
#include "recordeditor/EntryForm.h"

namespace recordeditor {

namespace {

const core::ModuleLog kDetailCalcLog(QStringLiteral("dlgInputEx"));

void SetNumber(grid::FlexGridModel& grid, int row, const QString& key, core::Decimal value) {
  if (const int c = DetailCol(grid, key); c > 0) grid.setTextMatrix(row, c, value.toString());
}

void SetField(EntryForm& form, const QString& field, const QString& text) {
  if (form.Has(field)) form.SetText(field, text);
}

}  // namespace

int DetailCol(const grid::FlexGridModel& grid, const QString& key) {
  const int c = grid.ColIndex(key);
  // The key is compared again after the lookup, so a column whose key differs, even in letter case
  // only, gives -1.
  return c > 0 && grid.ColKey(c) == key ? c : -1;
}

core::Decimal DetailNumber(const grid::FlexGridModel& grid, int row, const QString& key) {
  const int c = DetailCol(grid, key);
  return c > 0 ? core::Decimal::LeadingNumber(grid.TextMatrix(row, c)) : core::Decimal();
}

// MovementInOut and CalcEquipAmount compare these texts literally, so a changed spelling here has
// to be changed there as well.
QString EquipAmountMode(int recordType) {
  switch (recordType) {
    case 6027: return QStringLiteral("出库");
    case 6073: return QStringLiteral("入库");
    case 6038: return QStringLiteral("直接领用");
    case 5036: return QStringLiteral("清查盘点");
    default: return {};
  }
}

MovedInOut MovementInOut(const QString& kind, core::Decimal moved) {
  if (kind == QStringLiteral("出库")) return {core::Decimal(), moved};
  if (kind == QStringLiteral("入库")) return {moved, core::Decimal()};
  // Direct issue passes through stock: 3 moved gives 3 in and 3 out, a net change of 0.
  if (kind == QStringLiteral("直接领用")) return {moved, moved};
  return {};
}

// AmountEx and Price are checked before the first write, so a failure there leaves the row as it
// was. For type 6027 with Amount 10, AmountEx 4 and Price 5, the row gets AmountDiff 6, Amount1 0,
// Amount2 4, SumP2 20, SumP 50 and SumPrice 20.
bool CalcEquipAmount(grid::FlexGridModel& grid, int row, int recordType) {
  const QString proc = QStringLiteral("CalcEquipAmount");
  const QString mode = EquipAmountMode(recordType);
  const int exCol = DetailCol(grid, QStringLiteral("AmountEx"));
  if (exCol < 0) return kDetailCalcLog.Fail(proc, QStringLiteral("AmountEx 列不存在"));
  // The moved quantity must be a number as a whole: a half-typed text
  // computes nothing.
  const std::optional<core::Decimal> ex = core::Decimal::Parse(grid.TextMatrix(row, exCol).trimmed());
  if (!ex) return kDetailCalcLog.Fail(proc, grid.TextMatrix(row, exCol), QStringLiteral("AmountEx 不是数字"));
  const core::Decimal amount = DetailNumber(grid, row, QStringLiteral("Amount"));
  if (DetailCol(grid, QStringLiteral("Price")) < 0) return kDetailCalcLog.Fail(proc, QStringLiteral("Price 列不存在"));
  const core::Decimal price = DetailNumber(grid, row, QStringLiteral("Price"));
  core::Decimal diff = amount - *ex;
  const core::Decimal moved = price * *ex;
  const core::Decimal whole = price * amount;
  SetNumber(grid, row, QStringLiteral("AmountDiff"), diff);
  // Zeroed ahead of the stock-take branch, so a stop at a missing PDAmount column leaves no in or
  // out figures from an earlier calculation.
  for (const char* key : {"Amount1", "Amount2", "SumP1", "SumP2"}) SetNumber(grid, row, QString::fromLatin1(key), 0);
  auto [in, out] = MovementInOut(mode, *ex);
  core::Decimal counted;
  if (mode == QStringLiteral("清查盘点")) {
    if (DetailCol(grid, QStringLiteral("PDAmount")) < 0)
      return kDetailCalcLog.Fail(proc, QStringLiteral("PDAmount 列不存在"));
    const core::Decimal pd = DetailNumber(grid, row, QStringLiteral("PDAmount"));
    // A stock-take books the gap between counted and expected: PDAmount 8 against AmountEx 10
    // gives -2, so nothing comes in, 2 go out and AmountDiff becomes -2.
    const core::Decimal gap = pd - *ex;
    in = gap > 0 ? gap : core::Decimal();
    out = gap > 0 ? core::Decimal() : gap.abs();
    counted = price * pd;
    diff = gap;
    SetNumber(grid, row, QStringLiteral("AmountDiff"), diff);
  }
  SetNumber(grid, row, QStringLiteral("Amount1"), in);
  SetNumber(grid, row, QStringLiteral("Amount2"), out);
  SetNumber(grid, row, QStringLiteral("SumP1"), price * in);
  SetNumber(grid, row, QStringLiteral("SumP2"), price * out);
  SetNumber(grid, row, QStringLiteral("SumP"), whole);
  SetNumber(grid, row, QStringLiteral("SumPrice"), moved);
  // Stays 0 for movements other than a stock-take.
  SetNumber(grid, row, QStringLiteral("SumPD"), counted);
  return true;
}

void CalcPropTotal(const grid::FlexGridModel& grid, EntryForm& form, int detailGridType) {
  const auto sum = [&grid](const char* key) {
    const QString k = QString::fromLatin1(key);
    // A missing column sums to 0, so its total field is still written.
    return DetailCol(grid, k) > 0 ? grid::mdlGridEx::GridColSum(grid, k) : core::Decimal();
  };
  const core::Decimal sumP = sum("SumP"), sumP1 = sum("SumP1"), sumP2 = sum("SumP2");
  SetField(form, QStringLiteral("TotalPrice"), sumP.toString());
  SetField(form, QStringLiteral("TotalAmount"), sum("Amount").toString());
  SetField(form, QStringLiteral("TotalPricePD"), sum("SumPD").toString());
  SetField(form, QStringLiteral("TotalAmountPD"), sum("PDAmount").toString());
  SetField(form, QStringLiteral("TotalPriceEx"), sum("SumPrice").toString());
  SetField(form, QStringLiteral("TotalAmountEx"), sum("AmountEx").toString());
  SetField(form, QStringLiteral("TotalPriceBJ"), sum("BJMoney").toString());
  // All six are emptied first, so a changed JFFrom or LYType leaves no amount behind in the field
  // that applied before.
  for (const char* f : {"TotalPrice1", "TotalPrice2", "TotalPrice11", "TotalPrice12", "TotalPrice21", "TotalPrice22"})
    SetField(form, QString::fromLatin1(f), QString());
  // The same two fields have two meanings: in and out sums without JFFrom, the funding source with
  // it.
  if (!form.Has(QStringLiteral("JFFrom"))) {
    SetField(form, QStringLiteral("TotalPrice1"), sumP1.toString());
    SetField(form, QStringLiteral("TotalPrice2"), sumP2.toString());
  } else {
    const QString from = form.Text(QStringLiteral("JFFrom"));
    const bool supplied =
        form.Has(QStringLiteral("LYType")) && form.Text(QStringLiteral("LYType")) == QStringLiteral("供应部队");
    QString whole, part;
    if (from == QStringLiteral("上级调拨")) {
      whole = QStringLiteral("TotalPrice1");
      part = supplied ? QStringLiteral("TotalPrice11") : QStringLiteral("TotalPrice12");
    } else if (from == QStringLiteral("本级自筹")) {
      whole = QStringLiteral("TotalPrice2");
      part = supplied ? QStringLiteral("TotalPrice21") : QStringLiteral("TotalPrice22");
    }
    // With SumP adding up to 500, 上级调拨 and 供应部队 put 500 in TotalPrice1 and TotalPrice11. Another
    // JFFrom text leaves all six empty.
    if (!whole.isEmpty()) {
      SetField(form, whole, sumP.toString());
      SetField(form, part, sumP.toString());
    }
  }
  if (detailGridType != 6051) return;
  if (DetailCol(grid, QStringLiteral("SumP")) < 0) return;
  // The rows' SumP is added on top of the in and out sums. A row without MtlType reads as 0 and
  // counts as material.
  core::Decimal labour = sumP1, material = sumP2;
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
    const core::Decimal p = DetailNumber(grid, r, QStringLiteral("SumP"));
    if (DetailNumber(grid, r, QStringLiteral("MtlType")) == 1)
      labour += p;
    else
      material += p;
  }
  // Each figure goes to two field names; the form takes whichever it has.
  SetField(form, QStringLiteral("WXRGF"), labour.toString());
  SetField(form, QStringLiteral("BYRGF"), labour.toString());
  SetField(form, QStringLiteral("WXCLF"), material.toString());
  SetField(form, QStringLiteral("BYCLF"), material.toString());
}

}  // namespace recordeditor
