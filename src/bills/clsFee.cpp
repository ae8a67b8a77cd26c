/*
 * Moves a fee line between a recordset row and memory, and attaches it to a grid row. Serial walks
 * the columns the row has and matches them by name, so a table with only some of these fields
 * works too. RowFee and SetRowFee keep the fee in the grid's row data as a shared pointer, so a
 * change made through a fetched fee reaches the one the grid holds.
 */
#include "bills/clsFee.h"

#include "core/db/DbValue.h"
#include "core/db/Recordset.h"
#include "goods/GoodsValues.h"
#include "goods/LineGrid.h"
#include "platform/Clock.h"

namespace bills {

void clsFee::Serial(bool bLoad, core::Recordset& rs) {
  using goods::values::NumberOf;
  auto whole = [](const QVariant& v) { return goods::values::WholeOr0(NumberOf(v)); };
  for (int i = 0; i < rs.FieldCount(); ++i) {
    const QString n = rs.FieldName(i).toLower();
    if (bLoad) {
      const QVariant v = rs.Field(i);
      if (n == QLatin1String("id")) ID = whole(v);
      else if (n == QLatin1String("billcode")) BillCode = core::dbvalue::ToText(v);
      else if (n == QLatin1String("relbillcode")) RelBillCode = core::dbvalue::ToText(v);
      else if (n == QLatin1String("relbilldate")) {
        // The fallback stays in the object: saving a fee loaded this way writes the moment of
        // loading, not null.
        const QDateTime d = goods::values::DateOf(v);
        RelBillDate = d.isValid() ? d : platform::Now();
      } else if (n == QLatin1String("reltotalprice")) RelTotalPrice = NumberOf(v);
      else if (n == QLatin1String("relordertype")) RelOrderType = whole(v);
      else if (n == QLatin1String("ysfmoney")) YSFMoney = NumberOf(v);
      else if (n == QLatin1String("wsfmoney")) WSFMoney = NumberOf(v);
      else if (n == QLatin1String("ytmoney")) YTMoney = NumberOf(v);
      else if (n == QLatin1String("bcsfmoney")) BCSFMoney = NumberOf(v);
      else if (n == QLatin1String("bcjhmoney")) BCJHMoney = NumberOf(v);
      else if (n == QLatin1String("remark")) Remark = core::dbvalue::ToText(v);
      else if (n == QLatin1String("memos")) Memos = core::dbvalue::ToText(v);
      else if (n == QLatin1String("feetype")) FeeType = core::dbvalue::ToText(v);
      else if (n == QLatin1String("feename")) FeeName = core::dbvalue::ToText(v);
      // Ends the load for this column; without it the code below would go on to write to the row.
      continue;
    }
    using goods::values::Text;
    // Money goes in through fromValue because Decimal is no built-in QVariant type, and an unset
    // date becomes a null that still carries the QDateTime type.
    QVariant v;
    if (n == QLatin1String("id")) v = ID;
    else if (n == QLatin1String("billcode")) v = Text(BillCode);
    else if (n == QLatin1String("relbillcode")) v = Text(RelBillCode);
    else if (n == QLatin1String("relbilldate")) v = RelBillDate.isValid() ? QVariant(RelBillDate) : QVariant(QMetaType::fromType<QDateTime>());
    else if (n == QLatin1String("reltotalprice")) v = QVariant::fromValue(RelTotalPrice);
    else if (n == QLatin1String("relordertype")) v = RelOrderType;
    else if (n == QLatin1String("ysfmoney")) v = QVariant::fromValue(YSFMoney);
    else if (n == QLatin1String("wsfmoney")) v = QVariant::fromValue(WSFMoney);
    else if (n == QLatin1String("ytmoney")) v = QVariant::fromValue(YTMoney);
    else if (n == QLatin1String("bcsfmoney")) v = QVariant::fromValue(BCSFMoney);
    else if (n == QLatin1String("bcjhmoney")) v = QVariant::fromValue(BCJHMoney);
    else if (n == QLatin1String("remark")) v = Text(Remark);
    else if (n == QLatin1String("memos")) v = Text(Memos);
    else if (n == QLatin1String("feetype")) v = Text(FeeType);
    else if (n == QLatin1String("feename")) v = Text(FeeName);
    else continue;
    // Reached only for a recognised column, so the empty variant never overwrites another one.
    rs.SetField(i, v);
  }
}

// The row data must be exactly a FeePtr, as SetRowFee stores it; data of another type counts as no
// fee.
FeePtr RowFee(const goods::LineGrid& grid, int r) {
  const QVariant v = grid.RowData(r);
  return v.metaType() == QMetaType::fromType<FeePtr>() ? v.value<FeePtr>() : nullptr;
}

void SetRowFee(goods::LineGrid& grid, int r, const FeePtr& fee) { grid.setRowData(r, QVariant::fromValue(fee)); }

}  // namespace bills
