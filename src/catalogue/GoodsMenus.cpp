/*
 * Supplies the pop-up menus as plain data and answers small questions about their commands.
 * Nothing is executed here: MenuItems describes what to show, CommandRight names the operation to
 * check for a chosen id, and RepeatedValueStatement returns a statement for the caller to run. No
 * state is kept between calls.
 */
#include "catalogue/GoodsMenus.h"

namespace catalogue {

// The optional third value puts a separator above the item. Ids are shared between menus: kPropAdd
// stands in both Prices and Bom, so a handler must also know which menu was open.
QList<GoodsMenuItem> MenuItems(MenuKind kind) {
  using namespace cmd;
  switch (kind) {
    case MenuKind::List:
      return {{kAddGoods, QStringLiteral("增加货品")},
              {kEditGoods, QStringLiteral("修改货品")},
              {kDelGoods, QStringLiteral("删除货品")},
              {kBatchEdit, QStringLiteral("批量修改"), true},
              {kColumns, QStringLiteral("显示隐藏列"), true},
              {kSortSettings, QStringLiteral("自定义排列顺序")},
              {kPinyin, QStringLiteral("生成拼音码"), true},
              {kSameCode, QStringLiteral("查找编码相同"), true},
              {kSameName, QStringLiteral("查找名称相同"), true},
              {kSyncNames, QStringLiteral("同步名称型号规格"), true},
              {kSyncUnit, QStringLiteral("同步单位")},
              {kRenumber, QStringLiteral("按照当前排序生产新序号"), true}};
    case MenuKind::Picker:
      return {{kInsert, QStringLiteral("插入商品")},
              {kReplace, QStringLiteral("替换商品")},
              {kColumns, QStringLiteral("显示隐藏列"), true}};
    case MenuKind::Tree:
      return {{kGroupAdd, QStringLiteral("增加分组")},
              {kGroupAddSub, QStringLiteral("增加子分组")},
              {kGroupRename, QStringLiteral("修改分组名称")},
              {kGroupDel, QStringLiteral("删除分组")},
              {kGroupUp, QStringLiteral("上移"), true},
              {kGroupDown, QStringLiteral("下移")},
              {kPerm, QStringLiteral("查看权限设置"), true},
              {kShowCode, QStringLiteral("显示编码"), true},
              {kExpandAll, QStringLiteral("显示所有"), true}};
    case MenuKind::Prices:
      return {{kPropAdd, QStringLiteral("增加价格")},
              {kPropDelete, QStringLiteral("删除")},
              {kPropColumns, QStringLiteral("显示隐藏列")},
              {kDefaultPrice, QStringLiteral("设置为当前缺省价格")}};
    case MenuKind::Bom:
      return {{kPropAdd, QStringLiteral("增加")},
              {kPropDelete, QStringLiteral("删除")},
              {kPropColumns, QStringLiteral("显示隐藏列")},
              {kBomByCode, QStringLiteral("按编码重新排序"), true}};
    case MenuKind::Stock:
      return {{kRecalcStock, QStringLiteral("重算并刷新库存")}, {kPropColumns, QStringLiteral("显示隐藏列")}};
  }
  // Reached only by a value outside the enum, since the switch covers each kind.
  return {};
}

std::optional<GoodsOper> CommandRight(int id) {
  using namespace cmd;
  switch (id) {
    case kAddGoods: return GoodsOper::Add;
    case kDelGoods: return GoodsOper::Delete;
    case kEditGoods:
    case kBatchEdit:
    case kPinyin:
    case kRenumber:
    case kDefaultPrice:
    case kBomByCode:
    case kPropAdd:
    case kPropDelete: return GoodsOper::Edit;
    // An id not listed above ends as nullopt, so a new command that needs one of these rights must
    // be added here.
    default: break;
  }
  return std::nullopt;
}

std::optional<SqlPiece> RepeatedValueStatement(const QString& column) {
  // The name is inserted into the SQL text, so just these two exact spellings pass; "code" is
  // refused.
  if (column != QLatin1String("Code") && column != QLatin1String("Name")) return std::nullopt;
  // Each %1 becomes the column. With codes A1, B2, A1 both A1 rows are returned, side by side
  // because of the order. The conditioned flag stays false, so PageStatement leaves this text
  // alone.
  return SqlPiece{QStringLiteral("Select * From v_Pub_CJB Where %1 In (Select %1 From v_Pub_CJB Group By %1 "
                                 "Having Count(*) > 1) Order By %1, ID")
                      .arg(column),
                  {}};
}

// A flag of -1 counts as off: one press makes it 1, the next 0.
int ToggledFlag(int flag) { return flag == 1 ? 0 : 1; }

QString ColumnSettingsRefusal() {
  return QStringLiteral("必须有商品审核权限才能设置显示隐藏列等操作,请联系管理员开通此权限!");
}

}  // namespace catalogue
