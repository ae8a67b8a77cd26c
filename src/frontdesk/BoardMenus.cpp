/*
 * Builds the board's pop-up menus and quick toolbar as plain data, with no window involved.
 * BoardMenu first assembles the entries for the requested kind, where only the tile menu varies
 * with edition and page, and then adjusts them to the selected tile's state. The entry ids tie the
 * two steps together, since the enabling rules look at the id and not at the caption. The toolbar
 * depends on the edition alone.
 */
#include "frontdesk/BoardMenus.h"

#include "frontdesk/BoardLayout.h"
#include "rooms/RoomCodes.h"
#include "rooms/clsHotel.h"

namespace frontdesk {

namespace {

MenuEntry entry(int id, const QString& caption, bool separatorBefore = false) {
  MenuEntry e;
  e.id = id;
  e.caption = caption;
  e.separatorBefore = separatorBefore;
  return e;
}

// Operations that need the open bill of the tile, and those that need none.
bool needsOpenBill(int id) {
  switch (id) {
    case 1137: case 1164: case 1165: case 1166: case 1167: case 1168: case 1171: case 1173: return true;
    default: return false;
  }
}
bool needsNoBill(int id) { return id == 1162 || id == 1170; }

// An id found in neither list, such as 1163 or 1195, keeps the state it was built with. The
// recursion is needed because the checkable entry 5 sits in the submenu of entry 1.
void enableFor(MenuEntry& e, const rooms::clsHotel& tile, int showState) {
  const bool open = tile.State == rooms::TileState::Open;
  if (needsOpenBill(e.id)) e.enabled = open;
  if (needsNoBill(e.id)) e.enabled = !open;
  if (e.checkable) e.checked = showState != 0;
  for (MenuEntry& sub : e.entries) enableFor(sub, tile, showState);
}

std::vector<MenuEntry> tileMenu(int softID, int page) {
  std::vector<MenuEntry> m{entry(1166, QStringLiteral("宾客结账[F7]")), entry(1163, QStringLiteral("宾客预订[F2]")),
                           entry(1162, QStringLiteral("宾客开单[F4]")), entry(1164, QStringLiteral("增加消费[F5]")),
                           entry(1167, QStringLiteral("合并账单"), true), entry(1168, QStringLiteral("拆分账单"))};
  const bool rooms = page == kRoomPage;
  // Edition 21 offers the deposit entry on both pages and edition 22 on neither; the other
  // editions have it only on the room page.
  if (softID == 21 || (softID != 22 && rooms)) m.push_back(entry(1165, QStringLiteral("续退押金")));
  // Edition 22 is tested first, as its room page would otherwise fall into the room wording of the
  // next branch. The id is 1170 in each branch, so the enabling rule holds whatever the caption.
  if (softID == 22) {
    m.push_back(entry(1170, QStringLiteral("餐桌状态")));
  } else if (softID == 21 || rooms || softID == 24) {
    m.push_back(entry(1170, QStringLiteral("房态更改")));
  } else {
    m.push_back(entry(1170, QStringLiteral("手牌更改")));
  }
  // ObjectWord supplies the noun here, so edition 22 reads 餐桌更换 and edition 21 reads 房间更换.
  if (softID == 21 || softID == 22 || rooms) {
    m.push_back(entry(1171, ObjectWord(softID) + QStringLiteral("更换")));
  } else if (softID == 24) {
    m.push_back(entry(1171, QStringLiteral("更换房间")));
  } else {
    m.push_back(entry(1171, QStringLiteral("更换手牌")));
  }
  m.push_back(entry(1173, QStringLiteral("修改登记")));
  if (!rooms) m.push_back(entry(1201, QStringLiteral("并入客房")));
  m.push_back(entry(1195, QStringLiteral("历史明细")));
  m.push_back(entry(1137, QStringLiteral("删除当前开单")));
  MenuEntry grid = entry(1, QStringLiteral("设置网格"));
  grid.entries = {entry(2, QStringLiteral("字体")), entry(3, QStringLiteral("行高")), entry(4, QStringLiteral("列宽")),
                  entry(5, QStringLiteral("显示状态"))};
  // The flag goes to the last entry, so entry 5 has to stay at the end of the list. It is set
  // before grid is copied into the menu; a later change to grid would not reach the copy.
  grid.entries.back().checkable = true;
  m.push_back(grid);
  return m;
}

}  // namespace

std::vector<MenuEntry> BoardMenu(BoardMenuKind kind, int softID, int page, const rooms::clsHotel* tile,
                                 int showState) {
  std::vector<MenuEntry> m;
  switch (kind) {
    case BoardMenuKind::Tiles: m = tileMenu(softID, page); break;
    case BoardMenuKind::Lines: m = {entry(1261, QStringLiteral("显示隐藏列"))}; break;
    case BoardMenuKind::Tree: m = {entry(1034, QStringLiteral("查看权限设置"))}; break;
    case BoardMenuKind::Tabs:
      m = {entry(6, QStringLiteral("显示所有面板")), entry(7, QStringLiteral("显示第一个面板")),
           entry(8, QStringLiteral("显示第二个面板"))};
      break;
    case BoardMenuKind::Technicians: m = {entry(1127, QStringLiteral("显示隐藏列"))}; break;
  }
  // Before any tile was selected every entry stays enabled and unchecked.
  if (tile)
    for (MenuEntry& e : m) enableFor(e, *tile, showState);
  return m;
}

std::vector<ToolbarButton> QuickToolbarButtons(int softID) {
  // Captions are Chinese and must be read as UTF-8, while the keys are plain ASCII, for which
  // Latin-1 is enough.
  const auto button = [](const char* key, const char* caption) {
    return ToolbarButton{QString::fromLatin1(key), QString::fromUtf8(caption)};
  };
  const bool hotel = softID == 21;
  std::vector<ToolbarButton> buttons{
      button("bkkd", "宾客开单"), hotel ? button("zjxf", "增加消费") : button("kcwm", "快餐外卖"),
      button("bkjz", "宾客结账"), button("ydgl", "预订管理"),
      button("yycx", "营业查询"), button("cwgl", "财务管理"),
      button("spgl", "商品管理"), button("hygl", "会员管理")};
  // The extra buttons are pushed in place because the order of the vector is the order handed to
  // the caller. Edition 21 ends up with 13 buttons and the others with 11.
  if (hotel) buttons.push_back(button("fjsz", "房间设置"));
  buttons.push_back(button("xtsz", "系统选项"));
  buttons.push_back(button("jbgl", "交班管理"));
  if (hotel) buttons.push_back(button("gzgl", "挂帐管理"));
  buttons.push_back(button("bbcx", "报表查询"));
  return buttons;
}

}  // namespace frontdesk
