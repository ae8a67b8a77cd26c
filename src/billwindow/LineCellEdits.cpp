/*
 * Takes the text typed into a cell of a bill row and carries it into the row's goods line, fee
 * line or voucher cells. ValidateLineEdit is the way in: it checks the position, turns the
 * dictionary entry into the picked name and hands over by line kind. For goods, the column key
 * becomes a GoodsKey, one case of ValidateGoods changes the line, and GoodsCommonEnd marks the
 * line and rewrites the row from it. Fees change the row's fee and the typed cell, while vouchers
 * live in their cells alone. Questions and look-ups run through CellEditHooks, and each hook is
 * tested before it is called.
 */
#include "billwindow/LineCellEdits.h"

#include <QHash>

#include "bills/clsFee.h"
#include "bills/mdlJxcGuards.h"
#include "goods/GoodsValues.h"
#include "goods/LineGrid.h"
#include "goods/mdlMtlGrid.h"

namespace billwindow {

namespace {

using core::Decimal;

// Spaces go before the number is read, so "1 200" is read as "1200" and does not stop at the gap.
Decimal CellNumber(const QString& text) { return Decimal::LeadingNumber(QString(text).remove(QLatin1Char(' '))); }
QString PlainNumber(const Decimal& v) { return v.toString(); }
// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int WholeNumber(const Decimal& v) { return int(v.round(0, Decimal::Rounding::HalfEven).toInt64()); }

// The row's goods line; a row typed into directly gets one made from its cells.
goods::MtlPtr EnsureLine(goods::LineGrid& grid, int row) {
  // The pointer is shared with the grid, so a change made through it is a change of the row's own
  // line, even before the row is redrawn.
  goods::MtlPtr line = grid.RowMtl(row);
  if (line) return line;
  line = std::make_shared<goods::clsMtl>();
  goods::mdlMtl::UpdateGridRowToMtl(grid, row, *line);
  // The new line has to be attached to the row; otherwise the edit would land in an object that
  // nobody keeps.
  grid.setRowMtl(row, line);
  return line;
}

// What every accepted goods edit ends with: the line is no longer as
// stored, edited lines of a stored bill are marked, and the row shows the
// line with its derived cells. `keepTyped`: the key is no field of the line,
// the typed text stays in its cell only.
CellEditResult GoodsCommonEnd(goods::LineGrid& grid, int row, int col, const goods::MtlPtr& line, const QString& text,
                              const CellEditHooks& h, bool keepTyped = false) {
  // Clearing the flag has effects elsewhere: LineCellTypable then opens the columns it holds shut
  // for a stored line, and CheckGoodsLines counts the line among the newly added ones when it
  // checks against the default warehouse.
  line->IsSaved = false;
  if (h.modifying) line->EditFlag = 1;
  goods::mdlMtl::UpdateMtlToGrid(grid, line, row, true);
  // This comes after the refresh of the row, which could otherwise write over a text that the line
  // itself does not hold.
  if (keepTyped) grid.setTextMatrix(row, col, text);
  return {CellEditOutcome::Accepted, text};
}

// Groups the columns by how their text is treated, not one value per column. Where several columns
// share a value, the case in ValidateGoods looks at the key again to find the field.
enum class GoodsKey {
  Other, Code, Amount, UnitAmount, AmountExec, Counted, OriginPrice, CostPrice, UnitPrice1, UnitPrice2, DealPrice,
  TaxedPrice, Agio, Cess, Points, CustomValue, Unit, TrimmedText, CountRange, RawText, Colour, ShelfLife, RelBill,
  Pieces, RateType, CataloguePrice
};

// Keys are matched with their exact case, and one missing here becomes Other, whose text stays in
// the cell without reaching a field of its own. A new TrimmedText or RawText column also needs its
// entry in SetTextField.
GoodsKey GoodsKeyOf(const QString& key) {
  static const QHash<QString, GoodsKey> keys = {
      {"CLCode", GoodsKey::Code},          {"Amount", GoodsKey::Amount},          {"UBAmount", GoodsKey::UnitAmount},
      {"UAmount1", GoodsKey::UnitAmount},  {"UAmount2", GoodsKey::UnitAmount},    {"AmountExec", GoodsKey::AmountExec},
      {"PDAmount", GoodsKey::Counted},     {"OriginPrice", GoodsKey::OriginPrice}, {"CostPrice", GoodsKey::CostPrice},
      {"UPrice1", GoodsKey::UnitPrice1},   {"UPrice2", GoodsKey::UnitPrice2},     {"CJPrice", GoodsKey::DealPrice},
      {"Price", GoodsKey::TaxedPrice},     {"Agio", GoodsKey::Agio},              {"Cess", GoodsKey::Cess},
      {"JF", GoodsKey::Points},            {"CusVal1", GoodsKey::CustomValue},    {"CusVal2", GoodsKey::CustomValue},
      {"CusVal3", GoodsKey::CustomValue},  {"Unit", GoodsKey::Unit},              {"CodeEx", GoodsKey::TrimmedText},
      {"BarCode", GoodsKey::TrimmedText},  {"MoneyType", GoodsKey::TrimmedText},  {"CusText1", GoodsKey::TrimmedText},
      {"CusText3", GoodsKey::TrimmedText}, {"CusText4", GoodsKey::TrimmedText},   {"CusText5", GoodsKey::TrimmedText},
      {"Remark", GoodsKey::TrimmedText},   {"Memos", GoodsKey::TrimmedText},      {"CusText2", GoodsKey::CountRange},
      {"SizeEx", GoodsKey::RawText},       {"PinPai", GoodsKey::RawText},         {"PiHao", GoodsKey::RawText},
      {"FCode", GoodsKey::RawText},        {"PosCode", GoodsKey::RawText},        {"Color", GoodsKey::Colour},
      {"UseDate", GoodsKey::ShelfLife},    {"RelBillCode", GoodsKey::RelBill},    {"JS", GoodsKey::Pieces},
      {"RateType", GoodsKey::RateType},    {"SalePrice", GoodsKey::CataloguePrice},
      {"Price1", GoodsKey::CataloguePrice}, {"Price2", GoodsKey::CataloguePrice},
  };
  return keys.value(key, GoodsKey::Other);
}

// Maps a column key to a member pointer, so that the plain text columns can share one assignment.
// A key that is not in the table changes nothing, which would lose the text once the row is
// redrawn from the line.
void SetTextField(goods::clsMtl& m, const QString& key, const QString& v) {
  static const QHash<QString, QString goods::clsMtl::*> fields = {
      {"CodeEx", &goods::clsMtl::CodeEx},     {"BarCode", &goods::clsMtl::BarCode},   {"MoneyType", &goods::clsMtl::MoneyType},
      {"CusText1", &goods::clsMtl::CusText1}, {"CusText2", &goods::clsMtl::CusText2}, {"CusText3", &goods::clsMtl::CusText3},
      {"CusText4", &goods::clsMtl::CusText4}, {"CusText5", &goods::clsMtl::CusText5}, {"Remark", &goods::clsMtl::Remark},
      {"Memos", &goods::clsMtl::Memos},       {"SizeEx", &goods::clsMtl::SizeEx},     {"PinPai", &goods::clsMtl::PinPai},
      {"PiHao", &goods::clsMtl::PiHao},       {"FCode", &goods::clsMtl::FCode},       {"PosCode", &goods::clsMtl::PosCode},
  };
  if (auto it = fields.constFind(key); it != fields.constEnd()) m.*(*it) = v;
}

// A room's price typed by hand is logged before it changes.
void LogRoomPrice(const goods::clsMtl& line, const QString& cellText, const QString& editText, const CellEditHooks& h) {
  // The old price is the cell's text and the new one is the text as typed, before it is
  // normalised. ValidateGoods has already returned for an unchanged text, so leaving the cell as
  // it was logs nothing.
  if (line.IsRoom != 0 && h.logRoomPrice)
    h.logRoomPrice(QStringLiteral("修改房价:原房价(") + cellText + QStringLiteral(") 新房价(") + editText + QStringLiteral(")"));
}

// An incoming kind takes a typed deal price as its cost (a sales return does not).
bool IncomingKind(const CellEditHooks& h) { return h.inOutType == 1 && h.orderType != 42; }

// Replaces the goods of a row by a typed or picked code. Codes are compared by their first nine
// characters, so "ABC123456-2" typed over "ABC123456-1" leaves the line alone; shorter codes are
// compared whole. Results marked Kept do not redraw the row, and the caller runs no totals for
// them.
CellEditResult GoodsCode(goods::LineGrid& grid, int row, const goods::MtlPtr& line, QString code, const QString& cellText,
                         const CellEditHooks& h) {
  // A code that keeps the first nine characters names the same goods.
  if (code.left(9) == line->Code.left(9)) return {CellEditOutcome::Kept, code};
  // Without a codeExists hook the code goes straight to the look-up. With one, an unknown code
  // opens the pick list, and the picked code takes the place of the typed one.
  if (h.codeExists && !h.codeExists(code)) {
    const std::optional<QString> picked = h.pickCode ? h.pickCode(code) : std::nullopt;
    if (!picked) {
      // With nothing picked the line loses its code. If it has no name either, IsEmptyLine then
      // takes it for an empty row and it is dropped before the save.
      line->Code.clear();
      return {CellEditOutcome::Kept, QString()};
    }
    code = *picked;
    // Picking the goods the cell already shows ends here, so the row's quantity and prices are not
    // replaced by those of a fresh line.
    if (cellText == code) return {CellEditOutcome::Kept, code};
  }
  const goods::MtlPtr goods = h.lookup ? h.lookup(code) : nullptr;
  // A look-up that finds nothing leaves the old goods in the line, although the cell keeps the new
  // code.
  if (!goods || goods->Code.isEmpty()) return {CellEditOutcome::Kept, code};
  // The row goes on with the line that the look-up returned, not with the old one. Its quantity
  // starts at 1, whatever was typed for the goods before.
  goods->SetAmount(1);
  goods->IsSaved = false;
  if (h.modifying) goods->EditFlag = 1;
  goods::mdlMtl::UpdateMtlToGrid(grid, goods, row, true);
  return {CellEditOutcome::Accepted, code};
}

CellEditResult ValidateGoods(goods::LineGrid& grid, int row, int col, QString text, const CellEditHooks& h) {
  // The line is made before the texts are compared, so a row without one gets it even when the
  // edit turns out to change nothing.
  const goods::MtlPtr line = EnsureLine(grid, row);
  const QString key = grid.ColKey(col);
  const QString cellText = grid.TextMatrix(row, col);
  // The comparison is on the text, not the number: "5.0" typed over "5" counts as an edit and runs
  // the whole case.
  if (text == cellText) return {CellEditOutcome::Unchanged, text};
  // Read for text columns too, whose cases ignore it. Number columns mostly return `plain`, so
  // their cell shows the normalised number and not what was typed.
  const Decimal n = CellNumber(text);
  const QString plain = PlainNumber(n);
  goods::clsMtl& m = *line;
  switch (GoodsKeyOf(key)) {
    case GoodsKey::Code: return GoodsCode(grid, row, line, text, cellText, h);
    // With 5 still open on the related order, typing 8 asks first while 5 goes straight through.
    // The question comes before the line is touched, so a No leaves the old quantity in place.
    case GoodsKey::Amount:
      // Delivering more than the order still holds is the user's decision.
      if ((h.orderType == 41 || h.orderType == 48) && !m.RelBillCode.isEmpty() && n > m.UnAmountExec) {
        const QString q = QStringLiteral("您输入的出库数量[") + plain + QStringLiteral("]已超出该订单的未执行数量[") +
                          PlainNumber(m.UnAmountExec) + QStringLiteral("]您确认保存吗？");
        // Without an askYes hook nobody can agree, so the edit is refused.
        if (!h.askYes || !h.askYes(q)) return {CellEditOutcome::Refused, text};
      }
      m.SetAmount(n);
      // A service's quantity typed by hand stops its timing.
      if (m.IsKind(goods::LineKind::Service)) m.StopJS = 1;
      m.CalcFJAmount();
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::UnitAmount:
      if (key == QLatin1String("UBAmount")) m.SetUBAmount(n);
      else if (key == QLatin1String("UAmount1")) m.SetUAmount1(n);
      else m.SetUAmount2(n);
      // Called once the new part quantity is in the line, whichever of the three columns it came
      // from.
      m.CalcSumAmount();
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    // The number does not go into the line; the typed text is put back into the cell after the
    // refresh. The line still counts as edited.
    case GoodsKey::AmountExec: return GoodsCommonEnd(grid, row, col, line, text, h, true);
    case GoodsKey::Counted: {
      // The difference needs the book quantity from the row's QMAmount cell. In a grid without
      // that column the count stays as text in its cell.
      const int book = grid.ColIndex(QStringLiteral("QMAmount"));
      if (book < 0) return GoodsCommonEnd(grid, row, col, line, text, h, true);
      m.PDAmount = n;
      // The line's quantity becomes the difference and not the count: 8 counted against 10 in the
      // book gives -2.
      m.SetAmount(n - grid.DecimalMatrix(row, book));
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    }
    case GoodsKey::OriginPrice:
      LogRoomPrice(m, cellText, text, h);
      m.SetOriginPrice(n);
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::CostPrice:
      m.CostPrice = n;
      // Wider than IncomingKind, because an inOutType of 0 counts here as well. The two conditions
      // are not interchangeable.
      if ((h.inOutType == 1 || h.inOutType == 0) && h.orderType != 42) m.SetOriginPrice(n);
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::UnitPrice1:
    case GoodsKey::UnitPrice2:
      if (key == QLatin1String("UPrice1")) m.SetUPrice1(n);
      else m.SetUPrice2(n);
      // The cost is read back through CJPrice() after the unit price is set, so it takes the
      // line's resulting deal price and not the typed unit price.
      if (IncomingKind(h)) m.CostPrice = m.CJPrice();
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::DealPrice:
      LogRoomPrice(m, cellText, text, h);
      m.SetCJPrice(n);
      if (IncomingKind(h)) m.CostPrice = m.CJPrice();
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::TaxedPrice:
      LogRoomPrice(m, cellText, text, h);
      m.UpdatePrice(n);
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::Agio: m.SetAgio(n); return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::Cess: m.Cess = n; return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::Points: m.JF = n; return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::CustomValue:
      (key == QLatin1String("CusVal1") ? m.CusVal1 : key == QLatin1String("CusVal2") ? m.CusVal2 : m.CusVal3) = n;
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::Unit: {
      // The rate is asked for from the old unit to the new one, so this must come before m.Unit
      // changes. In the example below the factor is 0.1: 10 * 0.1 = 1 and 5 / 0.1 = 50, which
      // leaves the line's value at 50.
      const Decimal factor = h.unitRate ? h.unitRate(m.Unit, text) : Decimal();
      if (factor > Decimal(0)) {
        // 10 pieces at 5 become 1 box of 10 at 50.
        m.Unit = text.trimmed();
        m.SetAmount(m.Amount() * factor);
        m.SetOriginPrice(m.OriginPrice() / factor);
        return GoodsCommonEnd(grid, row, col, line, m.Unit, h);
      }
      // Reached when there is no usable factor, which includes a unitRate hook that is not set.
      // The question names the old unit, so it is built before the change.
      const QString q = QStringLiteral("不支持单位") + m.Unit + QStringLiteral(" 到 ") + text +
                        QStringLiteral("换算，确信要更改吗？") + QStringLiteral("\r\r") +
                        QStringLiteral(" 您可以到系统设置中设置单位换算规则！");
      if (!h.askYes || !h.askYes(q)) return {CellEditOutcome::Refused, text};
      // After a Yes the unit alone changes; quantity and price keep their numbers.
      m.Unit = text;
      return GoodsCommonEnd(grid, row, col, line, text, h);
    }
    case GoodsKey::TrimmedText: {
      const QString t = text.trimmed();
      SetTextField(m, key, t);
      return GoodsCommonEnd(grid, row, col, line, t, h);
    }
    // CusText1 holds the first number and this column the last. With 101 and 110 the quantity
    // becomes 110 - 101 + 1 = 10, provided that autoCalcCMtlAmount is 1; otherwise just the text
    // is stored.
    case GoodsKey::CountRange: {
      const QString t = text.trimmed();
      m.CusText2 = t;
      // A range of numbered pieces, both ends counted.
      if (h.autoCalcCMtlAmount == 1) m.SetAmount(CellNumber(t) - CellNumber(m.CusText1) + Decimal(1));
      return GoodsCommonEnd(grid, row, col, line, t, h);
    }
    case GoodsKey::RawText: SetTextField(m, key, text); return GoodsCommonEnd(grid, row, col, line, text, h);
    case GoodsKey::Colour:
      m.Color = text;
      // The id comes from the chosen drop-down entry and not from the text, so the caller must
      // fill chosenItemData for this very cell before the call. RateType depends on it in the same
      // way.
      m.ColorID = int(h.chosenItemData);
      return GoodsCommonEnd(grid, row, col, line, text, h);
    case GoodsKey::ShelfLife: m.UseDate = WholeNumber(n); return GoodsCommonEnd(grid, row, col, line, text, h);
    case GoodsKey::RelBill:
      m.RelBillCode = text;
      // A line whose related kind is 0 keeps 0; any other value is replaced by the default for
      // this bill's kind.
      if (m.RelOrderType != 0) m.RelOrderType = bills::mdlJxc::GetDftRelOrderType(h.orderType);
      return GoodsCommonEnd(grid, row, col, line, text, h);
    case GoodsKey::Pieces:
      m.JS = n;
      m.BillCode = h.billCode;
      return GoodsCommonEnd(grid, row, col, line, text, h, true);
    case GoodsKey::RateType: m.RateType = int(h.chosenItemData); return GoodsCommonEnd(grid, row, col, line, text, h);
    case GoodsKey::CataloguePrice:
      // The catalogue's prices a price-change line carries to the goods.
      if (key == QLatin1String("SalePrice")) {
        m.SalePrice = n;
        // The line carries the sale price twice, and both fields have to move together.
        m.PriceNew = n;
      } else {
        (key == QLatin1String("Price1") ? m.Price1 : m.Price2) = n;
      }
      return GoodsCommonEnd(grid, row, col, line, plain, h);
    case GoodsKey::Other: break;
  }
  // Columns without a case of their own end here. The line takes the bill's code and counts as
  // edited, while the typed text lives in the cell alone.
  m.BillCode = h.billCode;
  return GoodsCommonEnd(grid, row, col, line, text, h, true);
}

// Applies one cell to the row's fee. A refused amount returns before the fee or the cell is
// written, so a fee just built from the cells is dropped and the row stays as it was. A key
// without a branch changes the cell but no field.
CellEditResult ValidateFee(goods::LineGrid& grid, int row, int col, const QString& text) {
  bills::FeePtr fee = bills::RowFee(grid, row);
  if (!fee) {
    fee = std::make_shared<bills::clsFee>();
    // The cells still hold the values from before this edit, so the typed text is laid over them
    // further down.
    GetFeeFromGridByRow(grid, row, *fee);
  }
  const QString key = grid.ColKey(col);
  QString kept = text;
  if (key == QLatin1String("BCSFMoney") || key == QLatin1String("BCJHMoney")) {
    // With 100 still owed on a related bill, 120 is refused and 100 is accepted. A fee without a
    // related bill has no cap.
    const Decimal n = CellNumber(text);
    // What a related bill still owes caps what this bill settles on it.
    if (!fee->RelBillCode.isEmpty() && n > fee->WSFMoney)
      return {CellEditOutcome::Refused, text, QStringLiteral("本次收付金额不能大于未收付的金额")};
    kept = PlainNumber(n);
    (key == QLatin1String("BCSFMoney") ? fee->BCSFMoney : fee->BCJHMoney) = n;
  } else if (key == QLatin1String("Remark")) {
    fee->Remark = text;
  } else if (key == QLatin1String("Memos")) {
    fee->Memos = text;
  } else if (key == QLatin1String("FeeType")) {
    fee->FeeType = text;
  } else if (key == QLatin1String("FeeName")) {
    fee->FeeName = text;
  }
  grid.setTextMatrix(row, col, kept);
  bills::SetRowFee(grid, row, fee);
  return {CellEditOutcome::Accepted, kept};
}

CellEditResult ValidateVoucher(goods::LineGrid& grid, int row, int col, const QString& text,
                               const CellEditHooks& hooks) {
  // Lower-cased so that the case of the column key does not matter; the names compared below must
  // therefore be written in lower case.
  const QString key = grid.ColKey(col).toLower();
  // A voucher row keeps a debit or a credit amount, never both.
  const auto clear = [&](const char* other) {
    const int c = grid.ColIndex(QLatin1String(other));
    // An empty text clears nothing: wiping the debit cell leaves a credit amount standing. A grid
    // without the other column is passed over.
    if (!text.isEmpty() && c >= 0) grid.setTextMatrix(row, c, QString());
  };
  if (key == QLatin1String("debitmoney")) clear("CreditMoney");
  else if (key == QLatin1String("creditmoney")) clear("DebitMoney");
  // A typed account code brings its name; a code the chart lacks leaves none.
  if (const int name = grid.ColIndex(QStringLiteral("SubName")); key == QLatin1String("subcode") && name >= 0)
    grid.setTextMatrix(row, name, (hooks.accountName ? hooks.accountName(text.trimmed()) : std::nullopt).value_or(QString()));
  // Voucher amounts are kept as typed and are not normalised like goods and fee amounts.
  grid.setTextMatrix(row, col, text);
  return {CellEditOutcome::Accepted, text};
}

}  // namespace

// Walks the columns and not the fields, so a field whose column is absent from the grid keeps the
// value the caller passed in. Amounts are read through DecimalMatrix, the other columns as text.
void GetFeeFromGridByRow(const goods::LineGrid& grid, int row, bills::clsFee& fee) {
  for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
    const QString key = grid.ColKey(c);
    const QString t = grid.TextMatrix(row, c);
    if (key == QLatin1String("BillCode")) fee.BillCode = t;
    else if (key == QLatin1String("RelBillCode")) fee.RelBillCode = t;
    else if (key == QLatin1String("RelBillDate")) fee.RelBillDate = goods::values::DateOf(QVariant(t));
    else if (key == QLatin1String("Remark")) fee.Remark = t;
    else if (key == QLatin1String("FeeType")) fee.FeeType = t;
    else if (key == QLatin1String("FeeName")) fee.FeeName = t;
    else if (key == QLatin1String("RelTotalPrice")) fee.RelTotalPrice = grid.DecimalMatrix(row, c);
    else if (key == QLatin1String("YSFMoney")) fee.YSFMoney = grid.DecimalMatrix(row, c);
    else if (key == QLatin1String("YTMoney")) fee.YTMoney = grid.DecimalMatrix(row, c);
    else if (key == QLatin1String("WSFMoney")) fee.WSFMoney = grid.DecimalMatrix(row, c);
    else if (key == QLatin1String("BCSFMoney")) fee.BCSFMoney = grid.DecimalMatrix(row, c);
  }
}

// The list is built once and lives as long as the program, so callers may hold on to the
// reference.
const QStringList& GoodsLockedColumns() {
  static const QStringList keys = {"CLName", "XHType", "SumP", "PerJS", "SumCess", "SumYH", "SumPEx", "SumJF", "FZUnit"};
  return keys;
}

// The tests run from strict to open: a locked column is refused even on a new row, then a row
// without a line or with an unsaved one is open, and the short list at the end applies to stored
// lines alone. An accepted edit clears IsSaved, so after a change of the remark the row's other
// unlocked columns open too.
bool LineCellTypable(LineKind kind, const goods::LineGrid& grid, int row, const QString& key) {
  if (kind != LineKind::Goods) return kind != LineKind::None;
  if (GoodsLockedColumns().contains(key)) return false;
  const goods::MtlPtr line = grid.RowMtl(row);
  if (!line || !line->IsSaved) return true;
  if (key == QLatin1String("Amount")) return !line->IsKind(goods::LineKind::Room);
  return key == QLatin1String("RateType") || key == QLatin1String("Remark") || key == QLatin1String("Agio");
}

CellEditResult ValidateLineEdit(LineKind kind, goods::LineGrid& grid, int row, int col, const QString& editText,
                                const CellEditHooks& hooks) {
  // Fixed columns and rows that hold no data are turned away here, so the functions below can rely
  // on a valid cell.
  if (!grid.IsDataRow(row) || col < grid.FixedCols() || col >= grid.Cols()) return {CellEditOutcome::Unchanged, editText};
  QString text = editText;
  if (text.trimmed() == kEditDictionaryEntry) {
    const std::optional<QString> picked = hooks.editDictionary ? hooks.editDictionary(grid.ColKey(col)) : std::nullopt;
    // A dictionary closed without a choice passes on an empty text, so the caption of the entry
    // itself never lands in the cell.
    text = picked.value_or(QString());
  }
  switch (kind) {
    case LineKind::Goods: return ValidateGoods(grid, row, col, text, hooks);
    case LineKind::Fees: return ValidateFee(grid, row, col, text);
    case LineKind::Voucher: return ValidateVoucher(grid, row, col, text, hooks);
    // Kinds without line rules let the cell keep its text and cause no totals.
    default: return {CellEditOutcome::Kept, text};
  }
}

}  // namespace billwindow
