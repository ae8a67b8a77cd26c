#pragma once
// One fee line of a receipt, payment or other fee bill: it settles an amount
// of this bill against an earlier bill (the related bill) or records a fee
// item. Stored in JXC_SFDetail (or the line table a fee bill kind names).

#include <memory>

#include <QDateTime>
#include <QString>

#include "core/Decimal.h"

namespace core {
class Recordset;
}
namespace goods {
class LineGrid;
}

namespace bills {

class clsFee {
 public:
  using Decimal = core::Decimal;

  int ID = 0;
  QString BillCode;
  QString RelBillCode;   // the bill settled; empty when the line settles none
  QDateTime RelBillDate;
  Decimal RelTotalPrice;
  int RelOrderType = 0;
  Decimal YSFMoney;   // already received or paid on the related bill
  Decimal WSFMoney;   // still open on it when the line was made
  Decimal YTMoney;    // returned on it
  Decimal BCSFMoney;  // received or paid by this bill
  Decimal BCJHMoney;
  QString Remark;
  QString Memos;
  QString FeeType;
  QString FeeName;

  // Loads from (true) or saves into (false) the current row by lower-cased
  // column name; other columns are left alone. A related-bill date that is
  // not a date loads as the moment of loading; an empty one is stored as null.
  void Serial(bool bLoad, core::Recordset& rs);
};

using FeePtr = std::shared_ptr<clsFee>;

// The fee line a row of a line grid holds (its row data); null when none.
FeePtr RowFee(const goods::LineGrid& grid, int r);
void SetRowFee(goods::LineGrid& grid, int r, const FeePtr& fee);

}  // namespace bills

Q_DECLARE_METATYPE(bills::FeePtr)
