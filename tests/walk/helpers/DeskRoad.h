#pragma once
// The front desk's windows as a cashier meets them, without the widgets: the
// board's operation on a tile opens the bill window in its consumption
// mode, prepared as its load prepares it, with its payment-kind boxes and
// its line grid; a list opens the window on a record. The walk takes every
// step through here, and the tests of the faults it found replay them here.

#include <memory>
#include <optional>

#include <QString>

#include "bills/HeaderControls.h"

namespace billwindow {
class BillEditor;
class PaymentKinds;
namespace desk {
struct DeskBill;
}
}  // namespace billwindow
namespace core {
class DbTool;
}
namespace goods {
class LineTable;
class clsMtl;
}  // namespace goods
namespace params {
class AccountSession;
}
namespace rooms {
class clsHotel;
}

namespace walktest {

// A bill window in the consumption mode: its editor with the prepared bill,
// its payment-kind boxes and (for goods lines) its line grid, which OK reads.
struct DeskWindow {
  DeskWindow();
  ~DeskWindow();
  std::unique_ptr<billwindow::BillEditor> e;
  std::unique_ptr<billwindow::PaymentKinds> pay;
  std::unique_ptr<goods::LineTable> grid;
  // The header the totals show (the window's own controls).
  bills::MemoryHeaderControls header;
  rooms::clsHotel& room();
  billwindow::desk::DeskBill& desk();
  // OK: true when the bill was written.
  bool ok();
  // The totals of the lines into the bill and its amount due, as the window
  // recomputes them after a line changed.
  void totals();
  // The side of business of the window's kind, which prices its lines.
  int businessType();
  // Goods or a service `code` from the tree, as the window looks it up
  // (null when it has none such).
  std::shared_ptr<goods::clsMtl> pick(const QString& code);
  // `line` (picked, its amount and technician set) inserted as the window
  // inserts it: priced for the bill's side, discounted for the guest, a
  // new row of the grid.
  void insertLine(const std::shared_ptr<goods::clsMtl>& line);
};
using WindowPtr = std::shared_ptr<DeskWindow>;

// The program's next-step windows pointed at the desks of the walk (each
// desk's thread gets the window its own OK opened); installed once.
void InstallFollowOnWindows();

class DeskRoad {
 public:
  DeskRoad(params::AccountSession& session, core::DbTool& sys) : session_(session), sys_(sys) {}

  // The window the board's operation `op` opens on the tile of the page
  // (an empty code: no tile selected); null when the board refused or
  // opened none (it told the user why). `reservation` answers the
  // reservation list of a reserved tile (nullopt: cancelled).
  WindowPtr board(int op, const QString& code, int page, const std::optional<QString>& reservation = {});
  // The window a list opens on a record (the bill manager's rows).
  WindowPtr window(const rooms::clsHotel& record, int orderType, int op);
  // After an OK with its follow-on chosen (开单后立即增加消费 on an opening,
  // 结账 in 增加消费): the next window the program opens on the bill, null
  // when it opened none.
  WindowPtr followOn(int finishedOp, const rooms::clsHotel& record);

 private:
  params::AccountSession& session_;
  core::DbTool& sys_;
};

}  // namespace walktest
