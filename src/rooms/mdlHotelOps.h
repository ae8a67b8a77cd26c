#pragma once
// Front-desk operations: the bill type a command opens, a room record by
// one column value, the room grid filled from a query, and the seam that
// opens the bill window of a desk operation.

#include <functional>

#include <QString>
#include <QVariantList>

#include "bills/OrderTypes.h"
#include "rooms/clsHotel.h"

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace rooms::mdlHotel {

// The order type (OrderList id) of a front-desk command: family x 100 +
// step, the family being the running software number, or 21 (guest rooms)
// when roomFlag is not 0; families other than 21, 22 and 24 take 26. 0 when
// the command opens no bill.
int GetOrderTypeByCmd(int cmdID, int roomFlag);

// The record of the first row of a table or view (or of a select text, to
// which the condition is added with " And ") whose column holds the value.
// Null when no row matched or the query failed (logged).
HotelPtr GetHotelByCode(const QString& value, const QString& source, const QString& column);

// Appends one room-grid row per row of the query (bound values in params),
// each record loaded, priced and written by SerialGridRow. Errors are
// logged; rows added before stay.
void LoadHotelInfo(grid::FlexGridModel& grid, core::DbTool& db, const QString& sql, const QVariantList& params = {});

// The windows the next step uses; a seam the program installs at start-up
// (used without it, the missing service is named).
struct NextStepWindows {
  // Unloads the open window of that name ("dlgOrder"), if any.
  std::function<void(const QString& formName)> unloadDlg;
  // Opens a new bill window in consumption mode on the record (window mode
  // 1, object id 0, no message), with the command as its message id,
  // modeless over the main window.
  std::function<void(const HotelPtr& hotel, int orderType, int msgID)> showConsumptionBill;
};
// The desk's operations open their bill window through it, each after the
// desk's one gate (frontdesk::RunOperation), the next step after a bill's
// OK included (frontdesk::RunFollowOn).
NextStepWindows& NextStep();

}  // namespace rooms::mdlHotel
