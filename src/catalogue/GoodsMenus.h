#pragma once
// The pop-up menus of the goods catalogue: the items of each menu, the right
// a command needs in the window, and the small commands that are only a
// statement or a flag (goods with a repeated code or name, the tree's two
// switches).

#include <optional>

#include <QList>
#include <QString>

#include "catalogue/GoodsList.h"
#include "catalogue/GoodsRights.h"

namespace catalogue {

// Which grid or tree asked for a menu.
enum class MenuKind : int { List = 0, Tree = 1, Picker = 2, Prices = 3, Bom = 4, Stock = 5 };

struct GoodsMenuItem {
  int id = 0;
  QString caption;
  bool newGroup = false;  // a separator above it
};

// Command ids of the menus.
namespace cmd {
inline constexpr int kInsert = 1, kReplace = 2, kColumns = 8, kSameCode = 9, kSameName = 10, kRecalcStock = 11,
                     kSyncNames = 12, kSyncUnit = 13, kShowCode = 14, kExpandAll = 15, kBomByCode = 17,
                     kRenumber = 18, kBatchEdit = -2, kPerm = 1034, kGroupAdd = 1035, kGroupAddSub = 1036,
                     kGroupDel = 1037, kGroupRename = 1038, kGroupUp = 1041, kGroupDown = 1042, kAddGoods = 1060,
                     kEditGoods = 1061, kDelGoods = 1062, kPinyin = 1092, kPropAdd = 1124, kDefaultPrice = 1125,
                     kPropDelete = 1126, kPropColumns = 1127, kSortSettings = 1155;
}

QList<GoodsMenuItem> MenuItems(MenuKind kind);

// The operation of the window's rights a command needs; nullopt for none
// (commands that only show, or check other rights themselves).
std::optional<GoodsOper> CommandRight(int id);

// The goods of the list view whose `column` (Code or Name) occurs more than
// once; nullopt for any other column.
std::optional<SqlPiece> RepeatedValueStatement(const QString& column);

// A switch of the tree menu pressed once: 1 becomes 0, anything else 1.
int ToggledFlag(int flag);

// The refusal of the goods list's column settings without the audit right.
QString ColumnSettingsRefusal();

}  // namespace catalogue
