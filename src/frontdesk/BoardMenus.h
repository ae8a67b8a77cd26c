#pragma once
// The board's pop-up menus without widgets: which entries a right click on
// each area offers, with their command ids, and which are enabled for the
// selected tile; and the keyed buttons of its quick toolbar.

#include <vector>

#include <QString>

namespace rooms {
class clsHotel;
}

namespace frontdesk {

// The areas of the board that have a menu.
enum class BoardMenuKind { Tiles = 1, Lines = 2, Tree = 3, Tabs = 4, Technicians = 5 };

struct MenuEntry {
  int id = 0;
  QString caption;
  bool separatorBefore = false;
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
  std::vector<MenuEntry> entries;  // a sub-menu's own entries
};

// The entries of the menu of that area. The tile menu depends on the edition
// and the page; `tile` (null when none was ever selected) enables the
// operations that fit its state and `showState` checks "显示状态".
std::vector<MenuEntry> BoardMenu(BoardMenuKind kind, int softID, int page, const rooms::clsHotel* tile,
                                 int showState);

// A button of the board's quick toolbar: its key (what a click runs) and
// caption.
struct ToolbarButton {
  QString key;
  QString caption;
};

// The quick toolbar's buttons in toolbar order. The hotel edition (21) has
// its own set; every other edition shares one.
std::vector<ToolbarButton> QuickToolbarButtons(int softID);

}  // namespace frontdesk
