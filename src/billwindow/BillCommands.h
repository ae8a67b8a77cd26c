#pragma once
// What the bill window's toolbars and pop-up menus do, without widgets: the
// command behind a button or drop-down key, the rights of the settings
// command, what follows a confirmed front-desk bill, the checks before the
// related-bill picker opens, and the items of each line pop-up menu.

#include <functional>
#include <memory>

#include <QList>
#include <QString>

namespace goods {
class clsMtl;
}

namespace billwindow {

// ---- main toolbar ------------------------------------------------------------------------

enum class MainAction {
  None,
  NewBill,      // arg 2
  Modify,       // arg 3
  Delete,       // arg 4
  Void,         // arg 9
  Move,         // arg 0 first, 1 previous, 2 next, 3 last
  Save,
  SaveAdd,
  OK,
  Checkout,     // the chain flag, then OK
  Settings,
  Print,
  Export,
  Audit,        // arg 1 audit, 0 unaudit
  Approval,
  Execute,      // arg 1 execute, 0 un-execute
  Exit,
  Design,
  DesignTemplate,  // the template in the report designer
  PrintDirect,
  StyleImport,
  StyleExport,
  Reference,    // arg 1 set, 0 clear
  Opinion,
  BuildNext,    // arg the generated order type
};

struct MainCommand {
  MainAction action = MainAction::None;
  int arg = 0;
  bool operator==(const MainCommand&) const = default;
};

// A button of the main toolbar: keys compared exactly; Delete, Audit and
// Oper read their current caption.
MainCommand MainButtonCommand(const QString& key, const QString& caption, const QString& auditWord);
// A drop-down item of the main toolbar (key in any case).
MainCommand MainMenuCommand(const QString& key);

// The settings command needs operation 1 of 1246, then of both 1249 and
// 1073. denied(permID, oper) is true when the user may NOT run it. Returns
// the refusal to show once, empty when allowed.
QString SettingsRefusal(const std::function<bool(int, int)>& denied, const QString& userName);

// What follows a saved front-desk bill: the print after confirming and the
// next operation of the chain.
struct AfterConfirm {
  bool print = false;
  bool openNext = false;
};
AfterConfirm AfterConsumptionOK(int msgID, bool printAfterConfirm, bool chain);

// ---- related bills -----------------------------------------------------------------------

bool IsExistRelOrder(int orderType);
// The source kind of a reference drop-down item: relcgjh 4 purchase plans,
// relcgsq 9 purchase applications, relxsdd 2 sales orders, relfksq 101
// payment applications; 0 for any other key.
int RelMenuSourceType(const QString& key);
// Whether the item is offered on the kind: sales orders to a purchase
// order, purchase plans to a purchase receipt; the stock goods and payment
// applications never in this edition (nor the purchase plans and
// applications of a purchase order, which another edition offers).
bool RelMenuItemShown(const QString& key, int orderType);

struct RelHeaderField {
  QString field;     // field name of the header control
  QString text;
  int controlType = 0;  // -1 label, 4 command button: skipped
};

struct RelOrderRequest {
  bool ok = false;
  QString message;     // the refusal
  QString focusField;  // the control to focus after a refusal
  QString vendor;
  QString customer;
  int sourceType = 0;
};
// The checks before the related-bill picker opens, and what it is given.
RelOrderRequest CheckRelOrder(int orderType, int sourceType, const QList<RelHeaderField>& header,
                              const QString& buttonCaption);

// ---- line pop-up menus -------------------------------------------------------------------

// The command ids of the menus the window runs.
namespace cmd {
inline constexpr int kRefund = 11;        // consumption refund of a goods line
inline constexpr int kGift = 4;
inline constexpr int kDeleteFees = 12;
inline constexpr int kPickSources = 13;
inline constexpr int kAddFee = 16;        // "增加" of the fee-line menus
inline constexpr int kAutoPiHao = 15;       // batch numbers for every line
inline constexpr int kAgioSelected = 20;
inline constexpr int kMoveUp = 31;
inline constexpr int kMoveDown = 32;
inline constexpr int kStockTakeBook = 33;  // book quantities of the warehouse into a stock-take
inline constexpr int kCurrentStock = 34;   // each line's stock in the warehouse
inline constexpr int kSortByCode = 38;     // stored lines renumbered by goods code
inline constexpr int kStopTiming = 1057;
inline constexpr int kAddLine = 1060;
inline constexpr int kBatchEdit = 1061;
inline constexpr int kDeleteLines = 1062;
inline constexpr int kEditAmount = 1202;
inline constexpr int kFindGoods = 1262;
inline constexpr int kGridSettings = 1261;
inline constexpr int kPickListSettings = 10;   // the pick list's columns
inline constexpr int kDetailSettings = 1127;   // the detail grid's columns
}  // namespace cmd

// The menu of the line grid for the window's operation and line layout.
int LinePopupKind(int msgID, int lineLayout);

struct PopupItem {
  int id = 0;
  QString caption;
  bool beginGroup = false;
  bool enabled = true;
};

struct PopupContext {
  int kind = 0;
  bool goodsLines = false;    // the window's line kind is goods lines
  int orderType = 0;
  bool bomOffered = true;     // the edition offers the BOM item
  bool consumption = false;
  bool hasDataRow = false;    // the line grid's current row is a data row
  const goods::clsMtl* line = nullptr;  // the line of the current row
};

// The items of the menu, enabled as they are while shown. An empty list:
// no menu.
QList<PopupItem> PopupItems(const PopupContext& ctx);

}  // namespace billwindow
