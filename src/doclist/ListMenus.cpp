/*
 * Builds the right-click menus of a list window as plain data, with no widget involved. The menu
 * kind depends on the control clicked and on whether another window opened the list; PopupMenu
 * turns that kind and the list's state into items, and VisibleMenu then filters them for display.
 * The record menu is put together from two blocks, one chosen by module number and one shared by
 * the modules. Nothing is kept between calls, so a menu reflects just the state passed in.
 */
#include "doclist/ListMenus.h"

namespace doclist {

namespace {

using Items = QList<ListMenuItem>;

ListMenuItem I(const char* caption, int id, bool group = false) {
  return ListMenuItem{QString::fromUtf8(caption), id, group, {}};
}

// The short form offers equal code and equal name; the full one adds phone, mail and company. The
// parent's id 1139 counts in VisibleMenu too: if it is filtered out, the sub-items go with it.
ListMenuItem CheckData(bool full) {
  ListMenuItem m = I("检查数据", 1139);
  m.sub = {I("编码相同", 1152), I("名称相同", 1146)};
  if (full) m.sub << I("手机相同", 1147) << I("邮件相同", 1148) << I("公司相同", 1153);
  return m;
}

bool IsAssetModule(int softID) {
  return softID == 5 || softID == 6 || softID == 35 || softID == 36 || softID == 38 || softID == 89 || softID == 95;
}

// The first matching module number decides, and a number without a branch of its own gets the
// general set at the end. Number 0 adds nothing, so that record menu consists of CommonBlock
// alone.
Items ModuleBlock(const ListMenuState& s) {
  const int id = s.softID;
  if (id == 0) return {};
  if (id == 3)
    return {I("会员卡挂失", 20031), I("取消挂失", 20032), I("会员卡换卡", 20033), I("增加", 1134, true),
            I("复制增加", 1135), I("删除", 1137), I("自定义排列顺序", 1155), CheckData(true), I("提醒显示", 1156),
            I("重新编码", 1159, true), I("给选定用户发送Email", 1149, true), I("显示隐藏列", 1142, true),
            I("显示隐藏属性", 1158)};
  if (id == 2 || id == 2082)
    return {I("增加", 1134, true), I("复制增加", 1135), I("删除", 1137, true), I("删除名称为空的记录", 1138),
            I("自定义排列顺序", 1155), I("提醒显示", 1156), I("重新编码", 1159), I("发送Email", 1149),
            I("显示隐藏列", 1142, true), I("显示隐藏属性", 1158)};
  if (id == 4 || id == 82) {
    Items m{I("增加", 1134, true), I("复制增加", 1135)};
    if (s.treeMode) m << I("增加子合同", 12);
    m << I("删除", 1137, true) << I("删除名称为空的记录", 1138) << I("自定义排列顺序", 1155)
      << I("显示隐藏列", 1142, true) << I("显示隐藏属性", 1158) << I("发送通知信息", 1901, true);
    return m;
  }
  if (IsAssetModule(id)) {
    Items m{I("新增资产", 1134, true), I("复制增加", 1135), I("删除", 1137), I("自定义排列顺序", 1155),
            CheckData(false), I("资产清理", 1151), I("重新编码", 1159), I("显示隐藏列", 1142, true),
            I("显示隐藏属性", 1158), I("查看折旧信息", 1154), I("资产拆分", 1855), I("自动报废", 1467, true)};
    // The branch is chosen by the list's number but this item by the program's: list 5 inside
    // program 89 gets it, list 89 inside program 5 does not.
    if (s.programSoftID == 89) m << I("自动计算日租金", 1468, true);
    return m;
  }
  Items m{I("增加", 1134, true), I("复制增加", 1135)};
  if (s.treeMode) m << I("增加子节点", 12);
  m << I("删除", 1137, true) << I("删除名称为空的记录", 1138) << I("自定义排列顺序", 1155) << I("提醒显示", 1156)
    << I("重新编码", 1159) << I("发送Email", 1149) << I("显示隐藏列", 1142, true) << I("显示隐藏属性", 1158);
  return m;
}

Items CommonBlock(const ListMenuState& s) {
  Items m;
  if (s.programSoftID != 38) m << I("生成拼音码", 1092);
  m << I("导出选定字段", 2) << I("按照当前排序生产新序号", 3) << I("查找编码相同", 9, true) << I("查找条形码相同", 11)
    << I("查找名称相同", 10);
  const QString table = s.tableName.toLower();
  if (table == QLatin1String("rs_employee") || table == QLatin1String("ht_zwb")) m << I("自动计算", 1515, true);
  m << I("批量修改", -2, true);
  // Column 0 counts as no attachment column, just like -1; the item needs an index of 1 or more.
  if (s.filePathCol >= 1) m << I("查看附件", 13, true);
  if (s.gridType == 5101 && s.programSoftID == 95) m << I("自动生成附属设备", 1829, true);
  if (s.gridType == 5121 && s.treeMode) m << I("增加子节点", 12);
  if (s.gridType == 5301) m << I("自动生成资产明细", 1829, true);
  return m;
}

}  // namespace

ListMenuKind RecordMenuKind(bool hasCaller) { return hasCaller ? ListMenuKind::Picking : ListMenuKind::Record; }
ListMenuKind GroupMenuKind(bool hasCaller) { return hasCaller ? ListMenuKind::GroupPick : ListMenuKind::Group; }

QList<ListMenuItem> PopupMenu(ListMenuKind kind, const ListMenuState& s) {
  switch (kind) {
    case ListMenuKind::Group:
      // The groups' entry forms (1903 the group, 1904 with its sub-groups)
      // close the menu.
      return {I("增加分组", 1035), I("增加子分组", 1036), I("删除分组", 1037), I("重命名分组", 1038),
              I("分组上移", 1041, true), I("分组下移", 1042), I("查看权限设置", 1034, true),
              I("设置分组录入格式", 1903, true), I("设置分组及下级录入格式", 1904)};
    case ListMenuKind::GroupPick: return {I("选择该分组", 15, true)};
    case ListMenuKind::Record: return ModuleBlock(s) + CommonBlock(s);
    case ListMenuKind::Picking: return {I("选择插入", 1145), I("显示隐藏列", 1142)};
    case ListMenuKind::PropGrid: {
      // Rows the list may not write offer no add, delete, copy or plan run.
      Items m;
      if (s.propMayAdd) m << I("增加", 1124);
      if (s.propMayDelete) m << I("删除", 1126);
      m << I("查看", 1131) << I("导出", 1129, true) << I("显示隐藏列", 1127, true) << I("设置自定义排列顺序", 20, true);
      if (s.propMayAdd && s.propGridType == 6005) m << I("拷贝属性到选定主表内容", 14);
      if (s.propMayAdd && (s.propGridType == 6021 || s.propGridType == 6025)) m << I("执行此计划", 1044, true);
      return m;
    }
    case ListMenuKind::PictureGrid:
      return {I("增加", 1124), I("删除", 1126), I("查看", 1131), I("导出", 1129, true), I("显示隐藏列", 7, true),
              I("设置为缺省打印照片", 22, true)};
    case ListMenuKind::Attachment: return {I("重命名文件", 1125), I("设置为缺省照片", 23, true)};
    case ListMenuKind::SideGrid: return {I("显示隐藏列", -3)};
    case ListMenuKind::Tab: return {I("属性页显示设置", 1150)};
    case ListMenuKind::Navigation: return {I("导航显示设置", 1123)};
  }
  return {};
}

// The property-area test comes before the restriction test, so 1158 stays hidden without that area
// even though the restricted set contains it.
bool MenuItemVisible(int id, bool showProp, bool restricted) {
  if (id == 1158 && !showProp) return false;
  if (!restricted) return true;
  static const QList<int> kept{1034, 1035, 1036, 1037, 1038, 1040, 1042, 1127, 1142, 1155, 1158};
  return kept.contains(id);
}

QList<ListMenuItem> VisibleMenu(const QList<ListMenuItem>& items, bool showProp, bool restricted) {
  QList<ListMenuItem> out;
  for (const ListMenuItem& m : items) {
    if (!MenuItemVisible(m.id, showProp, restricted)) continue;
    // The copy keeps its own group flag, so a hidden item takes its separator with it. A general
    // record menu under restriction, with the property area shown, keeps 1155, 1142 and 1158, and
    // the separator stands above 1142.
    ListMenuItem kept = m;
    kept.sub = VisibleMenu(m.sub, showProp, restricted);
    out << kept;
  }
  return out;
}

}  // namespace doclist
