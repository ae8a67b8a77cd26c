#pragma once
// The consumption lines of a front-desk bill (Hotel_XFMX) between the table
// and the line grid of the bill window: every data row holds one goods line
// (goods::clsMtl) in its row data, every column is keyed by a line field.

#include <QString>

namespace grid {
class FlexGrid;
}

namespace rooms {

class clsHotel;

namespace mdlHotel {

// Appends the bill's lines from the line source (a table or view name from
// the bill type's configuration) in OrderNo order, each marked stored; with
// clearFirst the grid keeps only its fixed rows first. Read from
// "v_HotelXF", a timed line (XFDate set) shows the view's XFRemark as its
// remark. Errors are logged.
void LoadPropMtlRs(grid::FlexGrid& grid, const QString& lineSource, const QString& billCode, bool clearFirst);

// Shows only the rows of one bill (all rows for an empty code), up to the
// first subtotal row.
void UpdateGridShow(grid::FlexGrid& grid, const QString& billCode);

// Rewrites the bill's lines from the grid, makes the technicians of new
// service lines busy, takes free leisure rooms of room items, refreshes the
// stock cache of goods lines and recharges the bill: all in one
// transaction. Afterwards the lines are marked stored. False (the old
// lines, states and totals kept; logged) when anything failed.
bool SaveXFMX(grid::FlexGrid& grid, clsHotel* hotel);

// Adds (or rewrites with a new ID) the top-up line "最低消费补差价" worth
// MinConsume - TotalPrice of the record. False when it could not be written.
bool AddMinConsumeLine(const clsHotel& hotel);
// Removes the record's top-up line.
bool DelMinConsumeLine(const clsHotel& hotel);

// Stops (stop 1) or restarts (any other value) the timing of the grid's
// current line after the operator confirmed. Restarting moves the line's
// start on by the time it stood still, so that time is never charged.
// Stopping or restarting a service frees its technician unless he still
// serves another running line.
void ProcEditStopJS(grid::FlexGrid& grid, clsHotel* hotel, int stop);

}  // namespace mdlHotel
}  // namespace rooms
