#pragma once
// The command table of the main window: the menus and the standard toolbar as
// designed, what the start-up rebuild changes on them, and the function keys.
// Every control carries a command id; the router (frmMain::Execute) serves it.

#include <QList>
#include <QString>

namespace shell::CommandTable {

enum class Kind { Button, Popup, ToolbarList, WindowList };

struct Item {
  int id = 0;
  QString caption;
  bool beginGroup = false;
  Kind kind = Kind::Button;
  QString keyText;    // shown beside a menu entry only; binds no key
  QList<Item> items;  // a pop-up's own entries
};

// The menu bar as designed, in order.
QList<Item> Menus();
// The standard toolbar "标准" as designed.
QList<Item> StandardToolBar();
// What the start-up rebuild deletes from the standard toolbar, in order.
QList<int> ToolBarRemovals();
// What it appends afterwards, in order (two buttons carry 1176).
QList<Item> ToolBarAdditions();
// The command library: every command of the program by category, in
// library order, as the toolbar's customisation offers it (pop-ups, the
// toolbar list and the window list left out: a toolbar takes buttons).
struct Category {
  QString name;
  QList<Item> items;
};
QList<Category> Library();
// What the menu adjustment deletes from the tools menu, in order.
QList<int> ToolsMenuRemovals();

// Function keys without modifier and the command each raises, with the
// caption the command library gives that id.
struct KeyBinding {
  int key = 0;  // Qt::Key
  int id = 0;
  QString caption;
};
QList<KeyBinding> KeyBindings();

// The ids handed to the front-desk board with the chosen control's caption.
bool IsFrontDeskCommand(int id);

// The five outside-program commands 1651..1655 of the tools menu.
inline constexpr int kExternExeBase = 1650;

}  // namespace shell::CommandTable
