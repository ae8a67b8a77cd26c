#pragma once
// The lists the command census keeps: the commands that cannot be built on
// this platform (each with its reason; the README's "What it does not do"
// names the same), the commands whose windows are still being built (each
// with the issue letter that builds it; empty when the round is done), and
// the entry points every one of which must sit on a menu, toolbar, page or
// pop-up and open a window or ask its question.
//
// An entry is the window and the command id ("frmHotel|1176"), or the
// window and the key of a toolbar button that carries no id
// ("dlgOrder|ImpPrice"), as the census prints them; "入口|id" stands for a
// named entry point.

#include <QList>
#include <QString>

namespace censustest {

struct Listed {
  QString name;
  QString reason;
};

inline const QList<Listed>& CannotBeBuiltHere() {
  static const QList<Listed> list{
  };
  return list;
}

inline const QList<Listed>& PendingOnAreaIssues() {
  static const QList<Listed> list{
  };
  return list;
}

// Entries that take the whole program down today ("surface|id" or
// "surface|key" as the census prints them, "surface|*" for all of a bar),
// with the issue letter that
// mends them; the census does not fire them. Empty when the round is done.
inline const QList<Listed>& CrashingPending() {
  static const QList<Listed> list{
  };
  return list;
}

// Entries the look-only walk does not fire because they end the walk's
// session or the program itself (answered yes), each with the reason; they
// write nothing a look-only user could not.
inline const QList<Listed>& EndsTheLookWalk() {
  static const QList<Listed> list{
      {QStringLiteral("*|57601"), QStringLiteral("打开帐套: closes the open set and its session")},
      {QStringLiteral("*|57602"), QStringLiteral("退出: ends the program")},
      {QStringLiteral("*|57665"), QStringLiteral("退出: ends the program")},
      {QStringLiteral("*|1188"), QStringLiteral("压缩数据: closes the open set to compact its file")},
      {QStringLiteral("*|1906"), QStringLiteral("系统锁定: locks the set for everybody until unlocked; locking is what "
                                                "its own right allows")},
      {QStringLiteral("frmLogin/按钮|cmdOK"), QStringLiteral("登录's 确定: logs in as whoever the window names, ending "
                                                             "the look-only user's session")},
  };
  return list;
}

// Entries that write without asking for a right today, with what mends
// them: the look-only walk does not fire them. Empty while none is known.
inline const QList<Listed>& LookOnlyWritesPending() {
  static const QList<Listed> list{
  };
  return list;
}

// Commands of the function tree, and routes of the main window, that have
// no place on a menu, toolbar, the toolbar's command library, command page,
// pop-up, key or board button of this edition, each with the reason; the
// README's "What it does not do" names each id too. Every other command
// must sit on one of those: firing it from the function tree checks its
// rights, it does not place it.
inline const QList<Listed>& NotPlacedInThisEdition() {
  static const QList<Listed> list{
      {QStringLiteral("1027"), QStringLiteral("电话号码归属地: the tools menu's adjustment at start removes it, and the "
                                              "refresh rules hide it wherever it stands, so the command library does "
                                              "not offer it")},
      {QStringLiteral("1028"), QStringLiteral("IP地址查询: the tools menu's adjustment at start removes it, and the "
                                              "refresh rules hide it wherever it stands")},
      {QStringLiteral("1030"), QStringLiteral("万年历: always hidden in the tools menu and wherever it stands")},
      {QStringLiteral("1214"), QStringLiteral("集装箱动态图: opens software number 79, another product; the command "
                                              "library does not offer it here")},
      {QStringLiteral("1651"), QStringLiteral("外部程序1: on the tools menu only when SysInfo.ini configures it; none ships")},
      {QStringLiteral("1652"), QStringLiteral("外部程序2: on the tools menu only when SysInfo.ini configures it; none ships")},
      {QStringLiteral("1653"), QStringLiteral("外部程序3: on the tools menu only when SysInfo.ini configures it; none ships")},
      {QStringLiteral("1654"), QStringLiteral("外部程序4: on the tools menu only when SysInfo.ini configures it; none ships")},
      {QStringLiteral("1655"), QStringLiteral("外部程序5: on the tools menu only when SysInfo.ini configures it; none ships")},
  };
  return list;
}

// The same in the network edition only.
inline const QList<Listed>& NotPlacedOnServer() {
  static const QList<Listed> list{
      {QStringLiteral("1188"), QStringLiteral("压缩数据: shown only with single-user (file) account sets")},
  };
  return list;
}

// Routes of the main window to the active list window that no node of the
// function tree names: held to the same rule as the tree's commands.
inline const QList<int>& MainWindowRoutes() {
  static const QList<int> ids{1216, 1080, 1039, 1040, 1052};
  return ids;
}

// Nodes of the function tree that are rights or the headings of menus, not
// commands: a user never fires them.
inline const QList<int>& RightsNotCommands() {
  static const QList<int> ids{
      1025,    // 工具菜单: the tools menu's heading
      1065,    // 书签: the bookmark sub-menu's heading
      1079,    // 操作菜单: the operations menu's heading
      1099,    // 工具条图标: the icon-size sub-menu's heading
      1133,    // 记录列表: the right of record lists without one of their own
      1249,    // 操作员管理: the administrator right beside 1073
      35000,   // 文件列表: the window list of the window menu
      59392,   // 工具条: the toolbar list of the view menu
      100027,  // 报表查询权限: the right to query reports
      1023,    // 在线更新: the online update, hidden in every edition
  };
  return ids;
}

inline const QList<int>& NamedEntryPoints() {
  static const QList<int> ids{
      // the order finder and the settlement of receivables and payables
      1404, 1405, 1473, 1606, 1607, 1608, 1609,
      // room settings and the dictionary editor
      1176, 1174,
      // the plan commands of the materials page
      1203, 1204,
      // the staff lists
      1043, 1192,
      // the approval lists
      1431, 1434, 1435, 1711,
  };
  return ids;
}

}  // namespace censustest
