#pragma once
// The front-desk board (营业操作): the tiles of the edition's own page and of
// the guest rooms, the group trees, the lines of the current tile, the
// technicians and the totals, the one-second clock. The window shows and
// asks; loading, checks and writes are the board logic of src/frontdesk.

#include <array>
#include <memory>

#include <QWidget>

class QMdiSubWindow;
class QMenu;

#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardMenus.h"
#include "frontdesk/BoardOps.h"
#include "frontdesk/BoardTiles.h"
#include "frontdesk/OrderMng.h"
#include "params/AccountSession.h"
#include "shell/WinCmdTarget.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QSplitter;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace grid {
class FlexGrid;
}

namespace frontdesk {

class frmHotel : public QWidget, public shell::WinCmdTarget {
  Q_OBJECT

 public:
  explicit frmHotel(params::AccountSessionPtr session, QWidget* parent = nullptr);
  ~frmHotel() override;

  // The board's command entry (front-desk commands of the main window, its
  // pop-up menus).
  void WinCmdMsg(int id, const QString& wParam, const QString& lParam) override;
  // Whether a main-window command reaching the board does something: one of
  // its own cases, or a window the program registered for the id.
  static bool Serves(int id);
  // Reloads the tiles of the current page; a change of a tile or a bill
  // published on the session's change hub reloads them too.
  Q_INVOKABLE void LoadMainRs();
  void UpdateTotalMsg();
  void LoadGridStatus();
  // Runs operation id on the current tile (0: the default of its state).
  void ProcOper(int& id);
  // The pop-up menu of an area for the current tile (entries run through
  // WinCmdMsg; the menu deletes itself once closed), and its showing at the mouse.
  QMenu* PopupMenu(BoardMenuKind kind);
  void ShowPopupMenu(BoardMenuKind kind);
  // Deletes the bill open on the current tile (an authorising user first).
  void ProcDelOrder();
  // A key of the quick toolbar ("bkkd", "zjxf", "spgl", "gzgl"); other keys
  // do nothing.
  void ButtonClick(const QString& key);
  // The bill manager on a list (bookings, on account, settled bills).
  void OpenManager(const ManagerOpening& opening);
  // Finds the tile whose code is typed in the quick-find box.
  void ProcFind();
  // One tick of the clock (the timer calls it every second).
  void Tick();

  // The windows the operations open; the program installs the real ones,
  // tests script them.
  OpWindows& Windows() { return windows_; }
  int CurrentPage() const { return curPage_; }
  void SetCurrentPage(int page);
  rooms::HotelPtr CurrentTile() const { return curTile_; }
  // Makes the tile in that cell current, as a click does.
  void SelectCell(int row, int col);
  // For tests: the parts of the window.
  grid::FlexGrid* TileGrid(int page) const { return pages_[size_t(page)].tiles; }
  grid::FlexGrid* LinesGrid(int page) const { return pages_[size_t(page)].lines; }
  grid::FlexGrid* TechnicianGrid() const { return grdStatus_; }
  QString TotalsText() const;
  QString StatusText() const;
  BoardClock& Clock() { return clock_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Page {
    QTreeWidget* tree = nullptr;
    grid::FlexGrid* tiles = nullptr;
    grid::FlexGrid* lines = nullptr;
    int group = 0;
    bool loaded = false;  // its tiles loaded at least once
  };

  void buildWindow();
  void loadSettings();
  void saveSettings();
  void fillGroupTree(int page);
  void addGroupLevel(int page, QTreeWidgetItem* parent, int parentID);
  void loadProp();
  void cellChanged(int page, int row, int col);
  // The whole record of a cell's tile on the page (-1: the current page),
  // or the cell's own when the tile cannot be read.
  rooms::HotelPtr wholeRecord(const rooms::HotelPtr& tile, int page = -1);
  void runDefault(int page);
  void redrawTile(const rooms::HotelPtr& tile);
  TileLook look(int page) const;
  // The columns of a page's tiles: what its shown width holds, or before it
  // is shown the width kept at the last closing.
  int columnsOf(int page) const;
  void applyTileFont();
  void askFont();
  void askWholeNumber(int& value, const QString& setting, bool widths);
  void toggleShowState();
  void showTabs(int id);
  // The pages the settings leave visible, with their captions.
  void applyShowTab();
  // The pane sizes kept in RegPostion: restored once the window is laid out,
  // stored when it closes.
  QString paneRow(const QString& panel, int index) const;
  void restorePanes();
  void savePanes();
  // The main-window frame the board is shown in (none outside the main window).
  QMdiSubWindow* mdiWindow() const;
  void restorePlace();
  // Room set-up (1176): the room codes checked for duplicates, then the
  // groups and tiles reloaded.
  void checkRoomCodes();
  void showColumns(grid::FlexGrid* grid, int gridType);

  params::AccountSessionPtr session_;
  std::array<Page, 2> pages_;
  int curPage_ = 0;
  int stateFilter_ = -1;
  int showState_ = 1;
  QString fontSize_ = QStringLiteral("12");
  int fontBold_ = 1;
  int rowHeightMin_ = 1000;
  int colWidth_ = 1200;
  int gridWidth_ = 12000;
  rooms::HotelPtr curTile_;
  bool reloadQueued_ = false;
  bool relayoutQueued_ = false;
  BoardClock clock_;
  OpWindows windows_;

  QLineEdit* txtCode_ = nullptr;
  QLineEdit* txtAutoRefreshTimes_ = nullptr;
  QComboBox* cmbSQLState_ = nullptr;
  QPushButton* cmdRefresh_ = nullptr;
  QTabWidget* tabMain_ = nullptr;
  QSplitter* elcMain_ = nullptr;
  std::array<QSplitter*, 2> elcProp_{};
  std::array<QSplitter*, 2> elcRight_{};
  bool panesRestored_ = false;  // also the window's place, restored with the panes
  QComboBox* cmbJSState_ = nullptr;
  grid::FlexGrid* grdStatus_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QLabel* lblTotalMsg_ = nullptr;
  std::array<QLabel*, 2> clockCaptions_{};
  QTimer* timer1_ = nullptr;
  QToolBar* tbrTop_ = nullptr;  // the quick toolbar, built but never shown
};

}  // namespace frontdesk
