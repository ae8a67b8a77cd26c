#pragma once
// Follow-up operations of a bill: the items of the bill window's "Oper"
// drop-down, and the derived bills they build (a purchase receipt from a
// purchase order, a return from a receipt or delivery, a usage bill from a
// receipt, a production order or a repair record, a purchase order from a
// production order), and the usage bill of the goods-usage report.
//
// A derived bill is stored at once, header and lines in one unit of work,
// with OldCode naming its source; its lines are copies of the source's lines
// linked back to the source, so the source window's lines stay as they were.
// Building again from the same source replaces the earlier derived bills of
// that kind that are neither audited nor executed; those that are stay. The
// success message and the new bill window come only after the bill was
// written.

#include <functional>

#include <QDate>
#include <QString>

#include "bills/clsOrder.h"
#include "goods/LineGrid.h"
#include "goods/Outcome.h"

namespace bills {

// The drop-down button "Oper" of the bill window's toolbar.
class OperMenu {
 public:
  virtual ~OperMenu() = default;
  virtual void ClearItems() = 0;
  virtual void AddItem(const QString& key, const QString& caption) = 0;
  virtual void SetItemEnabled(const QString& key, bool on) = 0;
  virtual void SetVisible(bool on) = 0;
};

// How a bill window shows its bill: editable, read-only (buttons that change
// the bill hidden, header and lines locked) or for finding (editable, the
// caption says so).
enum class SeeMode : int { Normal = 0, ReadOnly = 1, Find = 2 };

// Opens a bill window on a bill: the header, the OrderList row it opens as,
// modal or not, the message id to set (0 none) and how it shows the bill.
// A seam: the program installs it at start-up; used without one it names
// the missing service.
using BillWindowOpener =
    std::function<void(const clsOrder& order, int orderListID, bool modal, int msgID, SeeMode seeMode)>;
void SetBillWindowOpener(BillWindowOpener opener);
// Opens the bill through the installed opener.
void OpenBillWindow(const clsOrder& order, int orderListID, bool modal, int msgID, SeeMode seeMode = SeeMode::Normal);

namespace mdlJxc {

void InitOperMenu(OperMenu& menu, int orderType);
// Shows the button for the production types 4701 to 4704 only; a processing
// order (4702) enables its items by its finished flag (not finished while
// the production extension is absent).
void UpdateOperMenu(OperMenu& menu, int orderType, const clsOrder& order);

// The new order type of a drop-down key ("buildcgrkd" 31 …); 0 for none.
int NextOrderTypeOfKey(const QString& key);

// Builds the bill of `newType` from `source` and the lines of its grid (the
// code drawn for `codeDate`) and opens it in the bill window. Done when it
// was written, with the note the window shows ("已经成功生成[…]，还有部分信息
// 未完善…" for the kinds that have one). Pairs outside the builds fail with no
// reason; a usage bill from a fully executed source fails with
// "已经引用完毕，不能再生成领料出库单！", a build that could not be written with
// "生成[…]失败，没有保存任何数据！". Nothing is shown here.
goods::Outcome BuildNextOrder(const clsOrder& source, int newType, goods::LineGrid& grid, const QDate& codeDate);
// The usage bill (51) of the goods-usage report's result rows (SumAmount,
// AvgPrice and the goods columns); opened as OrderList row 2451. Fails as a
// build does.
goods::Outcome BuildUsageOrder(goods::LineGrid& reportGrid);

}  // namespace mdlJxc
}  // namespace bills
