#pragma once
// The one writer of the desk's consumption lines (Hotel_XFMX) once a bill
// holds them. A stored line changes here, whoever changes it: the adding
// window's save (SaveXFMX), the checkout (a line typed over in its window,
// a line added there, a refund's mark) and the bill manager's line grid
// (历史明细, 挂帐管理). What a changed line moves follows it on every road:
// its row, the stock of its goods (the goods and warehouse it left as well
// as those it names now) and the totals of its bill; and what a road may not
// change is refused here, with the reason to tell the user.
//
// A writer works inside the caller's unit of work: its changes, then
// Finish, then the caller's commit. Nothing is written when a change is
// refused; the caller then rolls its unit back.

#include <memory>

#include <QString>
#include <QVariant>

#include "goods/clsMtl.h"

namespace params {
class AccountSession;
}

namespace rooms::mdlHotel {

// A line whose charge runs with time (a service, a room taken as a line, the
// tile's own room charge): it moves no stock.
bool IsTimedLine(const goods::clsMtl& line);

// Whose change it is, and so what it may change.
enum class LineRoad {
  OpenBill,     // a window on a bill still being consumed (增加消费, 快餐外卖)
  Checkout,     // the checkout that settles the line's bill in the same unit
  SettledBill,  // a settled bill's line grid (历史明细, 挂帐管理)
};

class LineWriter {
 public:
  LineWriter(params::AccountSession& session, LineRoad road);
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  // A stored line takes what its window changed: the whole row as the line
  // holds it, under `billCode` at `orderNo`, written by the session's user
  // from the default warehouse; a stop the table holds (`stopDate`) stays.
  bool Rewrite(goods::clsMtl& line, int orderNo, const QString& billCode, const QVariant& stopDate);
  // The checkout: the stored line takes the quantity, discount, prices and
  // sum its window shows, and its timing stops.
  bool Reprice(const goods::clsMtl& line);
  // One cell typed into the bill manager's line grid: `column` of the line
  // with that ID takes `value`.
  bool SetCell(qint64 id, const QString& column, const QVariant& value);
  // A line added while its bill is being settled: a copy under a new ID in
  // `billCode` at `orderNo`, its timing stopped. No technician or leisure
  // room is taken: the settlement ends them.
  bool Append(const goods::clsMtl& line, int orderNo, const QString& billCode);
  // The refund mark the window put on a stored line (消费退单: TDFlag, the
  // remark "已退单", and the stop of a timed line); nothing when the line
  // carries no mark or its row has it already. `marked` (when given) tells
  // whether the row took the mark now.
  bool MarkRefund(const goods::clsMtl& line, bool* marked = nullptr);

  // What the lines written move, once they are all written: the stock cache
  // of every goods and warehouse a line left or now names, and (`totals`)
  // the totals of the bills whose lines changed. A caller that recharges its
  // bill afterwards (SaveXFMX) leaves the totals to the recharge.
  bool Finish(bool totals = true);

  // Why a change was refused (to tell the user); empty when none was.
  const QString& Refusal() const;
  // Why a statement failed (logged by the caller); empty when none did.
  const QString& Error() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> d_;
};

}  // namespace rooms::mdlHotel
