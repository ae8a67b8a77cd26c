#include "shell/CommandTable.h"

#include <QtCore/qnamespace.h>

namespace shell::CommandTable {

namespace {
Item B(int id, const QString& caption, bool group = false, const QString& keyText = {}) {
  return Item{id, caption, group, Kind::Button, keyText, {}};
}
Item P(int id, const QString& caption, QList<Item> items, bool group = false) {
  return Item{id, caption, group, Kind::Popup, {}, std::move(items)};
}
}  // namespace

QList<Item> Menus() {
  return {
      P(-1, QStringLiteral("文件(&F)"),
        {B(57601, QStringLiteral("打开帐套")), B(1078, QStringLiteral("切换用户"), true), B(1073, QStringLiteral("用户设置")),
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
         B(1218, QStringLiteral("流程设置")), B(1826, QStringLiteral("物资管理"), true)}),
      P(-1, QStringLiteral("窗口(&W)"),
        {B(57650, QStringLiteral("层叠(&C)")), B(57651, QStringLiteral("平铺")), B(57649, QStringLiteral("排列图标")),
         Item{35000, QStringLiteral("文件列表"), true, Kind::WindowList, {}, {}}}),
      P(-1, QStringLiteral("帮助(&H)"),
        {B(1022, QStringLiteral("帮助手册")), B(1020, QStringLiteral("给我Email")), B(1021, QStringLiteral("访问主页")),
         B(1023, QStringLiteral("在线更新")), B(1118, QStringLiteral("查看公告")), B(57664, QStringLiteral("关于"))}),
  };
}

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

QList<int> ToolBarRemovals() {
  return {57634, 57635, 57637, 57603, 1021, 1094, 1041, 1042, 1066, 1068, 1077, 1069, 1067, 57664};
}

QList<Item> ToolBarAdditions() {
  return {B(1174, QStringLiteral("类别维护")), B(1191, QStringLiteral("公司资料")),
          B(1198, QStringLiteral("技师设置")), B(1176, QStringLiteral("客房设置")),
          B(1176, QStringLiteral("包房设置")), B(1199, QStringLiteral("手牌设置")),
          B(1200, QStringLiteral("计费设置"), true), B(1175, QStringLiteral("商品管理")),
          B(1189, QStringLiteral("会员管理")), B(1190, QStringLiteral("客户管理")),
          B(1177, QStringLiteral("统计报表")), B(1172, QStringLiteral("交班管理")),
          B(1178, QStringLiteral("预订管理"), true), B(1166, QStringLiteral("宾客结账")),
          B(1162, QStringLiteral("宾客开单")), B(1173, QStringLiteral("修改登记"), true),
          B(1164, QStringLiteral("增加消费")), B(1180, QStringLiteral("快餐外卖")),
          B(1194, QStringLiteral("费用开支")), B(1179, QStringLiteral("挂帐管理"), true),
          B(57664, QStringLiteral("关于"))};
}

QList<int> ToolsMenuRemovals() { return {1028, 1027, 1104, 1160}; }

QList<KeyBinding> KeyBindings() {
  return {{Qt::Key_F2, 1163, QStringLiteral("宾客预定")},
          {Qt::Key_F3, 1161, QString()},
          {Qt::Key_F4, 1162, QStringLiteral("宾客开单")},
          {Qt::Key_F5, 1164, QStringLiteral("增加消费")},
          {Qt::Key_F7, 1166, QStringLiteral("宾客结账")}};
}

bool IsFrontDeskCommand(int id) {
  return (id >= 1162 && id <= 1168) || id == 1170 || id == 1171 || id == 1173 || id == 1174 ||
         (id >= 1176 && id <= 1181) || id == 1190 || id == 1194 || id == 1195 || id == 1200;
}

}  // namespace shell::CommandTable
