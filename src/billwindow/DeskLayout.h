#pragma once
// The layout of a consumption bill in the bill window, without widgets: its
// caption, the tendered amount and change it opens with, and the tile list
// beside the lines.

#include <QString>

#include "core/Decimal.h"

namespace goods {
class LineGrid;
}
namespace grid {
class FlexGridModel;
}
namespace rooms {
class clsHotel;
}

namespace billwindow {

namespace desk {
struct DeskBill;
}

// The kind's caption followed by the keys of the consumption mode.
QString DeskCaption(const QString& caption);

// Before the bill is prepared: no tendered amount yet means the amount due.
void ProposeTendered(rooms::clsHotel& work);

// The header opens with the amount due as tendered; a deposit above the
// consumption (amount due below 0) opens with nothing tendered and that
// excess as change.
void OpeningTendered(rooms::clsHotel& work);

// The tiles of the bill into the rows of the tile list, by the list's column
// keys (Code, Name, GroupName, BillCode, Agio, OriginPrice, Price); columns
// the list lacks are left out.
void ShowDeskTiles(goods::LineGrid& list, const desk::DeskBill& bill);

// Merge and split: the open tiles on offer as a tree (main tiles at the top
// level, the tiles attached to each under it) in the rows of the left list,
// by its column keys (Code, Name, GroupName, BillCode).
void ShowOfferedTiles(grid::FlexGridModel& list, const desk::DeskBill& bill);
// The tiles the line grid lists now (its shown rows, by their Code) become
// the bill's tiles, each as it was offered (the tile the window was opened
// on as it was taken at the start).
void TakeListedTiles(const grid::FlexGridModel& lines, desk::DeskBill& bill);

// A discount, list price or price typed into a tile's row keeps the three
// together: the price is the list price at the discount (0 counting as none),
// a typed price gives the discount of a list price that is not 0. False for
// any other column.
bool TypeTilePrice(desk::TileLine& tile, const QString& key, const core::Decimal& value);

}  // namespace billwindow
