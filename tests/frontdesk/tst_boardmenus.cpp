// The board's pop-up menus: the tile menu's entries by edition and page, the
// entries enabled by the selected tile's state, the other areas' menus, and
// the quick toolbar's buttons by edition.

#include <QtTest>

#include "frontdesk/BoardMenus.h"
#include "rooms/clsHotel.h"
#include "support/TestRegistry.h"

using frontdesk::BoardMenuKind;
using frontdesk::MenuEntry;

namespace {

// Joins the captions of one level only, so a sub-menu has to be passed in by itself. An entry with
// separatorBefore gets a "|" in front, which lets one string check wording, order and separators
// together.
QString menuCaptions(const std::vector<MenuEntry>& menu) {
  QStringList out;
  for (const MenuEntry& e : menu) out << (e.separatorBefore ? QStringLiteral("|") : QString()) + e.caption;
  return out.join(QLatin1Char(','));
}

// "id+" enabled, "id-" disabled, over the entries and the sub-menu.
QString menuEnabling(const std::vector<MenuEntry>& menu) {
  QStringList out;
  for (const MenuEntry& e : menu) {
    out << QString::number(e.id) + (e.enabled ? QLatin1Char('+') : QLatin1Char('-'));
    for (const MenuEntry& s : e.entries)
      out << QString::number(s.id) + (s.enabled ? QLatin1Char('+') : QLatin1Char('-')) +
                 (s.checked ? QStringLiteral("v") : QString());
  }
  return out.join(QLatin1Char(' '));
}

// Ends with a comma because the edition's middle part is appended to it directly. The "|" before
// 合并账单 expects a separator at that place.
const QString kFixedHead = QStringLiteral("宾客结账[F7],宾客预订[F2],宾客开单[F4],增加消费[F5],|合并账单,拆分账单,");

}  // namespace

class TestBoardMenus : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void tileMenuByEditionAndPage_data();
  void tileMenuByEditionAndPage();
  void enabledByTileState_data();
  void enabledByTileState();
  void otherAreas_data();
  void otherAreas();
  void quickToolbarByEdition_data();
  void quickToolbarByEdition();
};

void TestBoardMenus::tileMenuByEditionAndPage_data() {
  QTest::addColumn<int>("softID");
  QTest::addColumn<int>("page");
  QTest::addColumn<QString>("middle");  // after 拆分账单, before 历史明细
  // In these rows 并入客房 is expected on page 0 and is absent on page 1, whatever the edition. Page 1
  // of hand cards is expected to match page 1 of the hotel edition.
  QTest::newRow("hand cards, page 0") << 27 << 0 << "手牌更改,更换手牌,修改登记,并入客房";
  QTest::newRow("hand cards, rooms page") << 27 << 1 << "续退押金,房态更改,房间更换,修改登记";
  QTest::newRow("hotel") << 21 << 0 << "续退押金,房态更改,房间更换,修改登记,并入客房";
  QTest::newRow("hotel, rooms page") << 21 << 1 << "续退押金,房态更改,房间更换,修改登记";
  QTest::newRow("catering") << 22 << 0 << "餐桌状态,餐桌更换,修改登记,并入客房";
  QTest::newRow("catering, rooms page") << 22 << 1 << "餐桌状态,餐桌更换,修改登记";
  QTest::newRow("leisure rooms") << 24 << 0 << "房态更改,更换房间,修改登记,并入客房";
}

void TestBoardMenus::tileMenuByEditionAndPage() {
  QFETCH(int, softID);
  QFETCH(int, page);
  QFETCH(QString, middle);
  const std::vector<MenuEntry> menu = frontdesk::BoardMenu(BoardMenuKind::Tiles, softID, page, nullptr, 1);
  QCOMPARE(menuCaptions(menu), kFixedHead + middle + QStringLiteral(",历史明细,删除当前开单,设置网格"));
  // The grid entry has to be the last one, as its sub-menu is reached through back(). The
  // comparison above leaves the function on failure, so an empty menu never gets this far.
  QCOMPARE(menuCaptions(menu.back().entries), QStringLiteral("字体,行高,列宽,显示状态"));
}

void TestBoardMenus::enabledByTileState_data() {
  QTest::addColumn<int>("state");  // -1: no tile selected yet
  QTest::addColumn<int>("showState");
  QTest::addColumn<QString>("enabling");
  // The ids follow the captions of edition 27, page 0: thirteen top-level entries from 1166 to 1,
  // then 2 to 5 for the sub-menu of the last one. With an open bill only 1162 and 1170 are
  // disabled.
  QTest::newRow("open bill") << 1 << 1
                             << "1166+ 1163+ 1162- 1164+ 1167+ 1168+ 1170- 1171+ 1173+ 1201+ 1195+ 1137+ 1+ 2+ 3+ 4+ 5+v";
  QTest::newRow("free") << 0 << 0
                        << "1166- 1163+ 1162+ 1164- 1167- 1168- 1170+ 1171- 1173- 1201+ 1195+ 1137- 1+ 2+ 3+ 4+ 5+";
  QTest::newRow("reserved") << 2 << 1
                            << "1166- 1163+ 1162+ 1164- 1167- 1168- 1170+ 1171- 1173- 1201+ 1195+ 1137- 1+ 2+ 3+ 4+ 5+v";
  // Without a tile every entry stays enabled, and 5 has no "v" although showState is 1. The mark
  // therefore needs both a tile and the option.
  QTest::newRow("none selected") << -1 << 1
                                 << "1166+ 1163+ 1162+ 1164+ 1167+ 1168+ 1170+ 1171+ 1173+ 1201+ 1195+ 1137+ 1+ 2+ 3+ 4+ 5+";
}

void TestBoardMenus::enabledByTileState() {
  QFETCH(int, state);
  QFETCH(int, showState);
  QFETCH(QString, enabling);
  rooms::clsHotel tile;
  tile.State = state;
  // State -1 never reaches the menu as a value; it selects the null pointer below, and the tile
  // object is then left out.
  const std::vector<MenuEntry> menu =
      frontdesk::BoardMenu(BoardMenuKind::Tiles, 27, 0, state < 0 ? nullptr : &tile, showState);
  QCOMPARE(menuEnabling(menu), enabling);
}

void TestBoardMenus::otherAreas_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("captions");
  QTest::addColumn<QString>("ids");
  // The numbers are cast to BoardMenuKind in the test body, so reordering that enum changes which
  // menu each row asks for.
  QTest::newRow("lines") << 2 << "显示隐藏列" << "1261+";
  QTest::newRow("tree") << 3 << "查看权限设置" << "1034+";
  QTest::newRow("tabs") << 4 << "显示所有面板,显示第一个面板,显示第二个面板" << "6+ 7+ 8+";
  QTest::newRow("technicians") << 5 << "显示隐藏列" << "1127+";
}

void TestBoardMenus::otherAreas() {
  QFETCH(int, kind);
  QFETCH(QString, captions);
  QFETCH(QString, ids);
  rooms::clsHotel open;
  // An open tile disables 1162 and 1170 in the tile menu. Passing one here shows that these menus
  // stay enabled whatever the tile's state.
  open.State = 1;
  const std::vector<MenuEntry> menu = frontdesk::BoardMenu(BoardMenuKind(kind), 27, 0, &open, 1);
  QCOMPARE(menuCaptions(menu), captions);
  QCOMPARE(menuEnabling(menu), ids);
}

void TestBoardMenus::quickToolbarByEdition_data() {
  QTest::addColumn<int>("softID");
  QTest::addColumn<QString>("buttons");
  QTest::newRow("hotel") << 21
                         << "bkkd 宾客开单,zjxf 增加消费,bkjz 宾客结账,ydgl 预订管理,yycx 营业查询,cwgl 财务管理,"
                            "spgl 商品管理,hygl 会员管理,fjsz 房间设置,xtsz 系统选项,jbgl 交班管理,gzgl 挂帐管理,"
                            "bbcx 报表查询";
  // Compared with the hotel row, this list has kcwm and lacks zjxf, fjsz and gzgl. The order
  // counts too, since the buttons are compared as one joined string.
  const QString others = QStringLiteral("bkkd 宾客开单,kcwm 快餐外卖,bkjz 宾客结账,ydgl 预订管理,yycx 营业查询,"
                                        "cwgl 财务管理,spgl 商品管理,hygl 会员管理,xtsz 系统选项,jbgl 交班管理,"
                                        "bbcx 报表查询");
  QTest::newRow("hand cards") << 27 << others;
  QTest::newRow("catering") << 22 << others;
}

void TestBoardMenus::quickToolbarByEdition() {
  QFETCH(int, softID);
  QFETCH(QString, buttons);
  QStringList shown;
  for (const frontdesk::ToolbarButton& b : frontdesk::QuickToolbarButtons(softID)) shown << b.key + u' ' + b.caption;
  QCOMPARE(shown.join(u','), buttons);
}

TV_TEST_GUILESS_MAIN(TestBoardMenus)
#include "tst_boardmenus.moc"
