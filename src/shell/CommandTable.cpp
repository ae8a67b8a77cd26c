/*
 * Holds the main window's commands as plain data: nested items for menus and toolbar, lists of ids
 * to delete, a categorised library, key bindings and one id test. Nothing here creates a control
 * or runs a command; the id is what ties an entry to its handling. The toolbar takes shape in
 * three steps, the designed buttons, then the removals, then the additions, and that order matters
 * because one id is both removed and added. Each call builds a new list, so a caller may change
 * its copy without touching the table.
 */
#include "shell/CommandTable.h"

#include <QtCore/qnamespace.h>

namespace shell::CommandTable {

namespace {
// An entry without children. The third argument starts a new group before the entry, and the key
// text is last because only a few edit entries need it; to give a key text, the group flag has to
// be written out too.
Item B(int id, const QString& caption, bool group = false, const QString& keyText = {}) {
  return Item{id, caption, group, Kind::Button, keyText, {}};
}
// An entry that opens a list of its own. Here the group flag comes after the children, unlike in
// B, so for a nested pop-up it stands behind the closing brace of its items, as with 1099.
Item P(int id, const QString& caption, QList<Item> items, bool group = false) {
  return Item{id, caption, group, Kind::Popup, {}, std::move(items)};
}
}  // namespace

// Ids are not unique across this tree: pop-ups without a command of their own share -1, so a
// search for -1 cannot tell the file menu from the edit menu. The operations and tools menus carry
// 1079 and 1025 and can be found by id. The toolbar list (59392) and the window list (35000) are
// single items with no children; their kind, not a list of entries, says what they are. Pop-ups
// nest, as the bookmarks do inside the edit menu, so code that walks the result has to descend
// into items.
QList<Item> Menus() {
  // The flag set on an entry divides the menu above that entry. The file menu thus falls into six
  // groups: 1078 to 1906, then 1076 and 1075, then 1186 and 1187, and 1188, 1184 and 57602 each
  // alone. Moving a flagged entry moves the division with it.
  return {
      P(-1, QStringLiteral("文件(&F)"),
        {B(1078, QStringLiteral("切换用户")), B(1073, QStringLiteral("用户设置")),
         B(1074, QStringLiteral("密码修改")), B(1906, QStringLiteral("系统锁定")),
         B(1076, QStringLiteral("导入数据"), true), B(1075, QStringLiteral("导出数据")),
         B(1186, QStringLiteral("备份数据"), true), B(1187, QStringLiteral("恢复数据")),
         B(1188, QStringLiteral("压缩数据"), true), B(1184, QStringLiteral("清空数据"), true),
         B(57602, QStringLiteral("退出(&C)"), true)}),
      P(-1, QStringLiteral("编辑(&E)"),
        {B(57635, QStringLiteral("剪切"), false, QStringLiteral("Ctrl+X")),
         B(57634, QStringLiteral("复制(&C)"), false, QStringLiteral("Ctrl+C")),
         B(57637, QStringLiteral("粘贴(P)"), false, QStringLiteral("Ctrl+V")),
         B(1064, QStringLiteral("全选"), false, QStringLiteral("Ctrl+A")),
         P(1065, QStringLiteral("书签"),
           {B(1069, QStringLiteral("设置书签")), B(1066, QStringLiteral("上一书签")), B(1067, QStringLiteral("下一书签")),
            B(1068, QStringLiteral("清除所有书签"))})}),
      P(-1, QStringLiteral("视图(&V)"),
        {P(-1, QStringLiteral("工具条"), {Item{59392, QStringLiteral("&Toolbars"), false, Kind::ToolbarList, {}, {}}}),
         B(59393, QStringLiteral("状态条")), B(1142, QStringLiteral("显示隐藏列"), true),
         B(1158, QStringLiteral("显示隐藏属性")),
         P(1099, QStringLiteral("工具条图标"),
           {B(1097, QStringLiteral("显示大图标")), B(1100, QStringLiteral("显示中等图标")),
            B(1103, QStringLiteral("显示小图标"))},
           true),
         B(1093, QStringLiteral("界面方案"))}),
      P(1079, QStringLiteral("操作"),
        {B(1035, QStringLiteral("增加分组")), B(1036, QStringLiteral("增加子分组")), B(1037, QStringLiteral("删除分组")),
         B(1038, QStringLiteral("重命名分组")), B(1041, QStringLiteral("分组上移"), true),
         B(1042, QStringLiteral("分组下移"))}),
      P(1025, QStringLiteral("工具(&T)"),
        {B(1026, QStringLiteral("计算器")), B(1185, QStringLiteral("记事本"), true), B(1160, QStringLiteral("身份证验证")),
         B(1027, QStringLiteral("电话号码归属地")), B(1104, QStringLiteral("邮编查询")), B(1030, QStringLiteral("万年历")),
         B(1028, QStringLiteral("IP地址查询")), B(1191, QStringLiteral("公司信息")), B(1029, QStringLiteral("系统选项")),
         B(1826, QStringLiteral("物资管理"), true)}),
      P(-1, QStringLiteral("窗口(&W)"),
        {B(57650, QStringLiteral("层叠(&C)")), B(57651, QStringLiteral("平铺")), B(57649, QStringLiteral("排列图标")),
         Item{35000, QStringLiteral("文件列表"), true, Kind::WindowList, {}, {}}}),
      P(-1, QStringLiteral("帮助(&H)"),
        {B(1022, QStringLiteral("帮助手册")), B(1020, QStringLiteral("给我Email")), B(1021, QStringLiteral("访问主页")),
         B(1023, QStringLiteral("在线更新")), B(1118, QStringLiteral("查看公告")), B(57664, QStringLiteral("关于"))}),
  };
}

// This is the state before the rebuild, fifteen buttons. An id put in here stays on the rebuilt
// toolbar unless ToolBarRemovals() names it as well.
QList<Item> StandardToolBar() {
  return {B(57635, QStringLiteral("剪切")),         B(57634, QStringLiteral("复制")),
          B(57637, QStringLiteral("粘贴")),         B(57603, QStringLiteral("保存(&S)"), true),
          B(1041, QStringLiteral("上移"), true),    B(1042, QStringLiteral("下移")),
          B(1069, QStringLiteral("设置书签"), true), B(1066, QStringLiteral("上一书签")),
          B(1067, QStringLiteral("下一书签")),       B(1068, QStringLiteral("清除所有书签")),
          B(1094, QStringLiteral("导出到Excel"), true), B(1077, QStringLiteral("统计查询")),
          B(1029, QStringLiteral("系统选项")),       B(1021, QStringLiteral("访问主页")),
          B(57664, QStringLiteral("关于"))};
}

// Every id here is on the designed toolbar, and of its fifteen buttons only system options (1029)
// is left out of this list, so that one alone survives. About (57664) is deleted although it comes
// back with the additions: this moves it to the end. Deleting by id after the additions were made
// could take the new About button away too.
QList<int> ToolBarRemovals() {
  return {57634, 57635, 57637, 57603, 1021, 1094, 1041, 1042, 1066, 1068, 1077, 1069, 1067, 57664};
}

// With 1029 left over from the design, the rebuilt toolbar has nineteen buttons, About being the
// last. The two buttons with 1176 differ in caption only, guest rooms and private rooms, so
// whatever handles them needs the caption of the chosen control as well as the id. Code that looks
// up, hides or removes a button by id has to expect both.
QList<Item> ToolBarAdditions() {
  return {B(1174, QStringLiteral("类别维护")), B(1191, QStringLiteral("公司资料")),
          B(1198, QStringLiteral("技师设置")), B(1176, QStringLiteral("客房设置")),
          B(1176, QStringLiteral("包房设置")), B(1199, QStringLiteral("手牌设置")),
          B(1200, QStringLiteral("计费设置"), true), B(1175, QStringLiteral("商品管理")),
          B(1189, QStringLiteral("会员管理")),
          B(1177, QStringLiteral("统计报表")), B(1172, QStringLiteral("交班管理")),
          B(1178, QStringLiteral("预订管理"), true), B(1166, QStringLiteral("宾客结账")),
          B(1162, QStringLiteral("宾客开单")), B(1173, QStringLiteral("修改登记"), true),
          B(1164, QStringLiteral("增加消费")), B(1179, QStringLiteral("挂帐管理"), true),
          B(57664, QStringLiteral("关于"))};
}

// Captions belong to the place, not to the id: 1191 is "公司设置" here, "公司信息" in the tools menu and
// "公司资料" among the toolbar additions, so none of them can serve as a key. Within the library 1215
// stands twice in the category Object, and a search by id has to settle for one of the two. The
// captions of 1123 and 1133 are empty, and the last two categories have no items, so a reader must
// cope with both. No entry starts a group.
QList<Category> Library() {
  return {
      {QStringLiteral("File"),
       {B(57600, QStringLiteral("新建(&N)")), B(57601, QStringLiteral("打开(&O)")), B(57602, QStringLiteral("退出(&C)")), B(57603, QStringLiteral("保存(&S)")), B(57604, QStringLiteral("另存为")), B(57665, QStringLiteral("退出(&E)")), B(1073, QStringLiteral("用户设置")), B(1074, QStringLiteral("密码修改")), B(1075, QStringLiteral("导出数据")), B(1076, QStringLiteral("导入数据")), B(1077, QStringLiteral("预览")), B(57607, QStringLiteral("打印")), B(1078, QStringLiteral("切换用户")), B(1094, QStringLiteral("导出到Excel")), B(1183, QStringLiteral("JBGL")), B(1184, QStringLiteral("清空数据")), B(1186, QStringLiteral("备份数据")), B(1187, QStringLiteral("恢复数据")), B(1188, QStringLiteral("压缩数据"))}},
      {QStringLiteral("Edit"),
       {B(57643, QStringLiteral("撤销(U)")), B(57635, QStringLiteral("剪切")), B(57634, QStringLiteral("复制(&C)")), B(57637, QStringLiteral("粘贴(P)")), B(1064, QStringLiteral("全选"))}},
      {QStringLiteral("View"),
       {B(59393, QStringLiteral("状态条")), B(1058, QStringLiteral("WinXp样式")), B(1061, QStringLiteral("Office2000样式")), B(1060, QStringLiteral("Office2003样式")), B(1062, QStringLiteral("NativeXp样式")), B(1063, QStringLiteral("显示/隐藏分组")), B(1070, QStringLiteral("显示隐藏列")), B(1071, QStringLiteral("自定义列")), B(1072, QStringLiteral("表格显示在上")), B(1084, QStringLiteral("显示隐藏属性")), B(1093, QStringLiteral("界面方案")), B(1097, QStringLiteral("显示大图标")), B(1100, QStringLiteral("显示中等图标")), B(1103, QStringLiteral("显示小图标"))}},
      {QStringLiteral("Window"),
       {B(57650, QStringLiteral("层叠(&C)")), B(57651, QStringLiteral("平铺")), B(57649, QStringLiteral("排列图标"))}},
      {QStringLiteral("Help"),
       {B(57664, QStringLiteral("关于")), B(1020, QStringLiteral("给我Email")), B(1021, QStringLiteral("访问主页")), B(1022, QStringLiteral("帮助手册")), B(1023, QStringLiteral("在线更新")), B(1118, QStringLiteral("查看公告")), B(1197, QStringLiteral("ShowWebB"))}},
      {QStringLiteral("Tool"),
       {B(1026, QStringLiteral("计算器")), B(1027, QStringLiteral("电话号码归属地")), B(1028, QStringLiteral("IP地址查询")), B(1030, QStringLiteral("万年历")), B(1029, QStringLiteral("系统选项")), B(1031, QStringLiteral("用户论坛")), B(1092, QStringLiteral("名片设置")), B(1096, QStringLiteral("报表设置")), B(1104, QStringLiteral("邮编查询")), B(1160, QStringLiteral("身份证验证")), B(1185, QStringLiteral("记事本")), B(1191, QStringLiteral("公司设置"))}},
      {QStringLiteral("Group"),
       {B(1035, QStringLiteral("增加分组")), B(1036, QStringLiteral("增加子分组")), B(1037, QStringLiteral("删除分组")), B(1038, QStringLiteral("重命名分组")), B(1039, QStringLiteral("展开所有")), B(1040, QStringLiteral("折叠")), B(1041, QStringLiteral("分组上移")), B(1042, QStringLiteral("分组下移")), B(1080, QStringLiteral("给该组发送Email")), B(1081, QStringLiteral("给该组发送短信")), B(1157, QStringLiteral("显示编码"))}},
      {QStringLiteral("Person"),
       {B(1043, QStringLiteral("Person")), B(1044, QStringLiteral("增加空白记录")), B(1045, QStringLiteral("增加相似记录")), B(1046, QStringLiteral("修改记录")), B(1047, QStringLiteral("删除记录")), B(1048, QStringLiteral("删除姓名为空的记录")), B(1054, QStringLiteral("高级查询")), B(1082, QStringLiteral("发送Email")), B(1083, QStringLiteral("发送短信")), B(1105, QStringLiteral("自定义排列顺序")), B(1106, QStringLiteral("显示提醒信息")), B(1110, QStringLiteral("姓名相同")), B(1111, QStringLiteral("手机相同")), B(1112, QStringLiteral("办公电话相同")), B(1113, QStringLiteral("邮箱相同")), B(1114, QStringLiteral("公司相同"))}},
      {QStringLiteral("contact"),
       {B(1050, QStringLiteral("增加联系记录")), B(1051, QStringLiteral("删除联系记录")), B(1052, QStringLiteral("导出联系记录")), B(1053, QStringLiteral("修改联系记录")), B(1122, QStringLiteral("显示隐藏列"))}},
      {QStringLiteral("BookMark"),
       {B(1066, QStringLiteral("上一书签")), B(1067, QStringLiteral("下一书签")), B(1068, QStringLiteral("清除所有书签")), B(1069, QStringLiteral("设置书签"))}},
      {QStringLiteral("Corp"),
       {B(1086, QStringLiteral("显示隐藏列")), B(1087, QStringLiteral("发送Email")), B(1095, QStringLiteral("导入到我的通讯录")), B(1089, QStringLiteral("导出到Excel")), B(1091, QStringLiteral("显示详细信息")), B(1115, QStringLiteral("高级查询")), B(1116, QStringLiteral("授权设置")), B(1117, QStringLiteral("互联网搜索")), B(1119, QStringLiteral("互联网搜索")), B(1120, QStringLiteral("选择所有")), B(1121, QStringLiteral("取消所有选择"))}},
      {QStringLiteral("Prop"),
       {B(1123, QStringLiteral("")), B(1124, QStringLiteral("Add")), B(1125, QStringLiteral("Edit")), B(1126, QStringLiteral("Del")), B(1127, QStringLiteral("ShowHideCol")), B(1128, QStringLiteral("Import")), B(1129, QStringLiteral("Export")), B(1130, QStringLiteral("PrintView")), B(1131, QStringLiteral("Find")), B(1132, QStringLiteral("Insert")), B(1150, QStringLiteral("ShowHideTab"))}},
      {QStringLiteral("Object"),
       {B(1133, QStringLiteral("")), B(1134, QStringLiteral("增加")), B(1135, QStringLiteral("增加类似")), B(1136, QStringLiteral("修改")), B(1137, QStringLiteral("Del")), B(1138, QStringLiteral("DelNull")), B(1139, QStringLiteral("Check")), B(1140, QStringLiteral("Import")), B(1141, QStringLiteral("Export")), B(1142, QStringLiteral("显示隐藏列")), B(1143, QStringLiteral("Sql")), B(1144, QStringLiteral("AdvSql")), B(1145, QStringLiteral("Insert")), B(1152, QStringLiteral("CheckA")), B(1146, QStringLiteral("CheckB")), B(1147, QStringLiteral("CheckC")), B(1148, QStringLiteral("CheckD")), B(1153, QStringLiteral("CheckE")), B(1149, QStringLiteral("发送Email")), B(1151, QStringLiteral("资产清除")), B(1154, QStringLiteral("排序")), B(1155, QStringLiteral("排序设置")), B(1156, QStringLiteral("显示提醒")), B(1158, QStringLiteral("显示隐藏属性")), B(1159, QStringLiteral("重新编码")), B(1182, QStringLiteral("系统设置")), B(1203, QStringLiteral("维修计划")), B(1204, QStringLiteral("检修计划")), B(1205, QStringLiteral("设备出入库")), B(1206, QStringLiteral("调拨管理")), B(1207, QStringLiteral("设备试验")), B(1208, QStringLiteral("维修管理")), B(1209, QStringLiteral("供应商资料")), B(1210, QStringLiteral("配件入库")), B(1211, QStringLiteral("配件领用")), B(1212, QStringLiteral("合同管理")), B(1213, QStringLiteral("客户管理")), B(1214, QStringLiteral("集装箱动态图")), B(1215, QStringLiteral("需求计划")), B(1216, QStringLiteral("Refresh")), B(1219, QStringLiteral("PD")), B(1215, QStringLiteral("XMSZ"))}},
      {QStringLiteral("Hotel"),
       {B(1162, QStringLiteral("宾客开单")), B(1163, QStringLiteral("宾客预定")), B(1164, QStringLiteral("增加消费")), B(1165, QStringLiteral("续退押金")), B(1166, QStringLiteral("宾客结账")), B(1167, QStringLiteral("合并账单")), B(1168, QStringLiteral("拆分账单")), B(1171, QStringLiteral("更换房间")), B(1170, QStringLiteral("房态更改")), B(1172, QStringLiteral("交班管理")), B(1173, QStringLiteral("更改宾客登记信息")), B(1174, QStringLiteral("系统配置")), B(1175, QStringLiteral("商品管理")), B(1176, QStringLiteral("房间设置")), B(1177, QStringLiteral("报表查询")), B(1178, QStringLiteral("预订管理")), B(1179, QStringLiteral("挂账管理")), B(1180, QStringLiteral("快餐外卖")), B(1181, QStringLiteral("财务管理")), B(1189, QStringLiteral("会员管理")), B(1190, QStringLiteral("客户管理")), B(1192, QStringLiteral("员工管理")), B(1194, QStringLiteral("费用开支")), B(1195, QStringLiteral("历史明细")), B(1198, QStringLiteral("技师管理")), B(1199, QStringLiteral("手牌管理")), B(1200, QStringLiteral("计费设置")), B(1201, QStringLiteral("并入客房")), B(1202, QStringLiteral("修改数量"))}},
      {QStringLiteral("OA"),
       {B(1218, QStringLiteral("流程设置"))}},
      {QStringLiteral("Operate"),
       {}},
      {QStringLiteral("Built-in Menus"),
       {}},
  };
}

// Each of these is an entry of the tools pop-up 1025. After they are gone, 1026, 1185, 1030, 1191,
// 1029 and 1826 remain, and the group starts at 1185 and 1826 are kept, since the entries that
// carry them stay.
QList<int> ToolsMenuRemovals() { return {1028, 1027, 1104, 1160}; }

// The captions repeat the library's wording and have to follow it when it changes, because
// front-desk commands are handed on together with their caption. The library has no entry for
// 1161, so F3 carries an empty caption, and a message about that command falls back to its number.
QList<KeyBinding> KeyBindings() {
  return {{Qt::Key_F2, 1163, QStringLiteral("宾客预定")},
          {Qt::Key_F3, 1161, QString()},
          {Qt::Key_F4, 1162, QStringLiteral("宾客开单")},
          {Qt::Key_F5, 1164, QStringLiteral("增加消费")},
          {Qt::Key_F7, 1166, QStringLiteral("宾客结账")}};
}

// Covers the ids around the hotel commands with gaps that matter: 1172, 1175, 1189, 1192, 1198 and
// 1199 are left out and have names in CommandId instead, while none of the ids accepted here has
// one. Of the function keys, F2, F4, F5 and F7 give true and F3 (1161) gives false. Being in the
// library's Hotel category is not enough: 1201 and 1202 are there and give false, so a new
// front-desk id has to be added to this test too.
bool IsFrontDeskCommand(int id) {
  return (id >= 1162 && id <= 1168) || id == 1170 || id == 1171 || id == 1173 || id == 1174 ||
         (id >= 1176 && id <= 1181) || id == 1190 || id == 1194 || id == 1195 || id == 1200;
}

}  // namespace shell::CommandTable
