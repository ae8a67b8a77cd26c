#pragma once
// The front desk as a cashier drives it in the road tests: a tile made
// current as a click does, a key pressed on the active window, and the bill
// window the board opened.

#include <QApplication>
#include <QString>
#include <QtTest>

#include "billwindow/ui/dlgOrder.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/ui/frmHotel.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "rooms/clsHotel.h"

namespace roadtest {

// The bill window the board opened (one at a time).
inline billwindow::ui::dlgOrder* OpenBillWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* bill = qobject_cast<billwindow::ui::dlgOrder*>(w); bill && bill->isVisible()) return bill;
  return nullptr;
}

// Makes the tile with that code current, as a click on it does.
inline bool SelectTile(frontdesk::frmHotel& board, const QString& code) {
  board.LoadMainRs();
  grid::FlexGridModel& m = *board.TileGrid(board.CurrentPage())->model();
  for (int r = m.FixedRows(); r < m.Rows(); ++r)
    for (int c = m.FixedCols(); c < m.Cols(); ++c)
      if (const rooms::HotelPtr t = frontdesk::TileAt(m, r, c); t && t->Code == code) {
        board.SelectCell(r, c);
        return board.CurrentTile() && board.CurrentTile()->Code == code;
      }
  return false;
}

// A key pressed on a window while it is the active one (its shortcuts are
// the window's own: the main window's accelerators, the bill window's F8).
inline bool PressOn(QWidget& window, Qt::Key key) {
  window.activateWindow();
  QApplication::setActiveWindow(&window);
  if (!QTest::qWaitFor([&window] { return QApplication::activeWindow() == &window; })) return false;
  QTest::keyClick(&window, key);
  return true;
}

}  // namespace roadtest
