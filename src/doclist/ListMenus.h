#pragma once
// The context menus of a list window without widgets: for each kind (the
// control right-clicked, and whether the list was opened by a caller) the
// items with their command ids, in order, where a new group begins, and the
// one sub-menu. Every chosen id goes to the window's command dispatch.

#include <QList>
#include <QString>

namespace doclist {

enum class ListMenuKind {
  Group = 0,         // group tree of a floating list
  Record = 1,        // record grid of a floating list
  PropGrid = 2,      // property grid
  Tab = 6,           // second row of property tabs
  Attachment = 7,    // attachment list
  Navigation = 8,    // navigation tree
  SideGrid = 9,      // side grid of a property page
  PictureGrid = 10,  // picture grid
  GroupPick = 11,    // group tree of a picker
  Picking = 5,       // record grid of a picker
};

struct ListMenuItem {
  QString caption;
  int id = 0;
  bool group = false;  // begins a new group (a separator above it after another item)
  QList<ListMenuItem> sub;
};

// What the record and property menus depend on.
struct ListMenuState {
  int softID = 0;         // the list's module or configuration row
  int programSoftID = 27;  // the program's software number
  int gridType = 0;
  QString tableName;
  bool treeMode = false;  // records shown as a tree
  int filePathCol = -1;   // column index of "FilePath" in the record grid (-1: none)
  int propGridType = 0;   // grid type of the current property tab
  bool propMayAdd = true;     // the current tab's rows may be added and changed
  bool propMayDelete = true;  // … and deleted
};

// The kind of a right click on the record grid or group tree: the pick
// menus when the list has a caller.
ListMenuKind RecordMenuKind(bool hasCaller);
ListMenuKind GroupMenuKind(bool hasCaller);

QList<ListMenuItem> PopupMenu(ListMenuKind kind, const ListMenuState& s);

// What a menu shows when it is drawn: "显示隐藏属性" (1158) only with the
// property area; in a view-only or approval list (`restricted`) only the
// group commands 1034–1038, 1040 and 1042, the column settings 1127 and
// 1142, the sort settings 1155 and 1158. A sub-menu goes with its items.
bool MenuItemVisible(int id, bool showProp, bool restricted);
QList<ListMenuItem> VisibleMenu(const QList<ListMenuItem>& items, bool showProp, bool restricted);

}  // namespace doclist
