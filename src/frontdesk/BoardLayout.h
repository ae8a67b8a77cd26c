#pragma once
// The front-desk board without its window: which tables and view a page
// reads, how many columns and rows its tiles take, the query of its tiles,
// the totals text, the departure mark, the technicians' query and the
// one-second clock with its two-minute upkeep.

#include <optional>

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace core {
class DbTool;
}

namespace frontdesk {

// The two pages of the board: the edition's own tiles and the guest rooms.
inline constexpr int kOwnPage = 0;
inline constexpr int kRoomPage = 1;

// Where a page's tiles live, by edition and page.
struct PageTables {
  QString itemTable;   // the tile table (Hotel, CY_Table, YL_Hotel, YL_SP)
  QString groupTable;  // its group tree table
  QString view;        // the board view of the tiles with their open bills
};
PageTables PageTablesOf(int softID, int page);
// The table the totals count (leisure rooms count their own table on both
// pages of edition 24).
QString CountedTable(int softID, int page);

// "房间", or "餐桌" in the catering edition.
QString ObjectWord(int softID);

// Tile columns of a grid `gridWidth` twips wide with columns `colWidth`
// twips wide (0 counts as 600): the nearest whole number, halves to even,
// and never fewer than 8.
int ColumnCount(int gridWidth, int colWidth);
// Rows needed for `tiles` tiles in `columns` columns.
int RowCount(int tiles, int columns);

// The tiles of a page: `scope` is the user's group condition (empty: all),
// `stateFilter` -1 for every state, `group` 0 for every group, `columns`
// the select list. Only whole numbers go into the text; the view comes from
// PageTablesOf.
QString TilesSql(const QString& view, const QString& scope, int stateFilter, int group,
                 const QString& columns = QStringLiteral("*"));

// A tile whose expected departure is less than 10 minutes away, or past,
// carries the departure mark; a departure that is not set carries none.
bool DepartureSoon(const QDateTime& departure, const QDateTime& now);

// Tiles per state of a tile table.
struct StateCounts {
  int total = 0;
  int free = 0;
  int open = 0;
  int reserved = 0;
  int cleaning = 0;
  int disabled = 0;
};
// Counts the whole table in the database; nullopt when the query failed
// (logged).
std::optional<StateCounts> CountStates(core::DbTool& db, const QString& table);
// open x 100 / total to 2 decimals, halves to even, as its shortest text.
QString OccupancyRate(const StateCounts& counts);
// The totals panel's text (lines separated by a blank line); empty when
// nothing was counted, so the panel keeps what it showed.
QString TotalsText(int softID, const StateCounts& counts);

// Technician filter of the panel's combo box.
enum class TechnicianFilter { All = 0, Busy = 1, Idle = 2 };
// Every technician with each service he runs (one row per running service,
// one with empty service columns when he runs none) and LeftTime, the
// minutes from now (the first bound value) to the service's planned end.
QString TechniciansSql(TechnicianFilter filter);
QVariantList TechniciansParams(const QDateTime& now);

// The board's one-second clock. Tick() counts one second and says what the
// board does on it: the upkeep every 120 seconds (first on the 121st tick)
// and, on a network account set, the reload every `AutoRefresh` seconds.
class BoardClock {
 public:
  struct Step {
    bool upkeep = false;
    bool reload = false;
  };
  Step Tick(int dbType);
  qint64 Ticks() const { return ticks_; }
  int AutoRefresh() const { return autoRefresh_; }
  // 0 switches the automatic reload off; a negative interval counts as 0.
  void SetAutoRefresh(int seconds) { autoRefresh_ = seconds > 0 ? seconds : 0; }
  // The interval typed in the box: its leading number, rounded; 0 when the
  // text does not start with a number.
  static int ParseAutoRefresh(const QString& text);

 private:
  qint64 ticks_ = 0;
  int autoRefresh_ = 30;
};

}  // namespace frontdesk
