#pragma once
// The bill behind a result row of the report browser, and the seam that
// shows it read-only in the bill window.

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace bills {
class clsOrder;
}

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

// Shows a bill read-only: the header as loaded (or just its code and order
// type when it no longer exists) and the message id of its kind. A seam the
// program installs at start-up.
using SeeOrderOpener = std::function<void(const bills::clsOrder& order, int orderType, int msgID)>;
void SetSeeOrderOpener(SeeOrderOpener opener);
// The bill of the row, loaded and shown; false when the row names none.
bool SeeOrderOfRow(const QStringList& keys, const QStringList& texts);

}  // namespace reports
