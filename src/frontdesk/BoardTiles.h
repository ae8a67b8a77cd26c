#pragma once
// The tiles of a board page: loaded by the one query of the page and laid
// into the widget-free grid model, one cell per tile, coloured by state.

#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "frontdesk/BoardLayout.h"
#include "rooms/clsHotel.h"

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}
namespace params {
class AccountSession;
struct StateColors;
}  // namespace params

namespace frontdesk {

// What a page load reads.
struct TileQuery {
  int page = kOwnPage;
  int group = 0;         // 0: every group of the page
  int stateFilter = -1;  // -1: every state
};

// The columns a page's tiles are read with: what a tile's text, colours,
// departure mark and menus show, and what finds it again (a reload reads
// a thousand tiles; the whole record is read for the current tile only).
QString TileColumns();

// The records of the page's tiles in board order, or false when the query
// failed (logged with its text). The user's group scope comes from
// GetGroupPermWhere for the page's group table. Each record holds the
// TileColumns() only; LoadTileRecord reads the whole one.
bool LoadTiles(params::AccountSession& session, const TileQuery& query, std::vector<rooms::HotelPtr>& tiles);

// The whole record of the tile of that code on a page, as it is now (the
// one the operations act on); null when no tile has the code any more or
// the query failed (logged).
rooms::HotelPtr LoadTileRecord(params::AccountSession& session, int page, const QString& code);

// How the cells are drawn.
struct TileLook {
  int columns = 8;
  int colWidth = 1200;  // twips
  int showState = 1;    // 1: the state word and group in the text
  bool leisureRooms = false;  // over-time leisure rooms are drawn white
  QDateTime now;
};

// The image key of the departure mark.
inline const QString kDepartureMark = QStringLiteral("BA");

// Lays the tiles into the model: left to right, then top to bottom; every
// cell gets the tile's text, colours, the departure mark (as its picture
// key) and the record as its data. The model is emptied first.
void FillTileGrid(grid::FlexGridModel& grid, const std::vector<rooms::HotelPtr>& tiles,
                  const params::StateColors& colors, const TileLook& look);
// Redraws one cell from its record (after a state change on the board).
void DrawTile(grid::FlexGridModel& grid, int row, int col, const rooms::HotelPtr& tile,
              const params::StateColors& colors, const TileLook& look);

// The record of a cell; null for a cell without a tile.
rooms::HotelPtr TileAt(const grid::FlexGridModel& grid, int row, int col);
// The cell holding the tile of that code (compared without case); false
// when no cell does. Of several, the last in grid order.
bool FindTileCell(const grid::FlexGridModel& grid, const QString& code, int& row, int& col);

// A group of a page's tree.
struct TileGroup {
  int id = 0;
  QString name;
};
// The groups under `parentID` (0: the first level) of a group table that
// the user may see, in their order. Empty (logged) when the table cannot be
// read.
std::vector<TileGroup> LoadChildGroups(core::DbTool& db, const QString& groupTable, int parentID = 0);

// The root caption of the group trees: "所有房间" (21), "所有餐桌" (22),
// "所有" otherwise.
QString TreeRootCaption(int softID);

// A tile font size typed or stored as text: a positive number, or nullopt
// (the grids keep their size and nothing is stored).
std::optional<double> ParseFontSize(const QString& text);

}  // namespace frontdesk
