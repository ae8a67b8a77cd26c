#pragma once
// The bill behind a result row of the report browser, shown read-only in
// the bill window.

#include <optional>

#include <QString>
#include <QStringList>

namespace reports {

struct RowBill {
  QString code;
  int orderType = 0;
};
// The bill of a row from its columns (keys and texts side by side): the code
// of a "Code" column that is not the first, else of a "BillCode" column, and
// the number of the "OrderType" column. Nullopt without a code column, an
// order-type column or a code.
std::optional<RowBill> RowBillOf(const QStringList& keys, const QStringList& texts);

// The bill of the row, loaded (or just its code and order type when it no
// longer exists) and shown read-only in the bill window with the message id
// of its kind; false when the row names none.
bool SeeOrderOfRow(const QStringList& keys, const QStringList& texts);

}  // namespace reports
