#pragma once
// The consumption lines of a front-desk bill (Hotel_XFMX; XF = consumption,
// XFMX = consumption lines): goods, technician services, leisure rooms and
// the room charge, each a goods::clsMtl. The bill window shows them in its
// line grid; here they are lists of lines or the rows of a line grid.

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/db/DbTool.h"
#include "goods/LineGrid.h"
#include "goods/Outcome.h"
#include "goods/clsMtl.h"

namespace core {
class DbTool;
class DrawnIds;
}
namespace grid {
class FlexGridModel;
}
namespace params {
class AccountSession;
}

namespace rooms {

class clsHotel;

namespace mdlHotel {

// The bill's lines from the line source (a table or view name from the bill
// type's configuration) in OrderNo order, each marked stored. Read from
// "v_HotelXF", a timed line (XFDate set) shows the view's XFRemark as its
// remark. False (logged) when the source cannot be read.
bool LoadPropMtlRs(params::AccountSession& session, const QString& lineSource, const QString& billCode,
                   std::vector<goods::MtlPtr>& lines);
// The same appended to a line grid; with clearFirst the grid keeps only its
// fixed rows first.
bool LoadPropMtlRs(params::AccountSession& session, goods::LineGrid& grid, const QString& lineSource,
                   const QString& billCode, bool clearFirst);

// Shows only the rows of one bill (all rows for an empty code), up to the
// first subtotal row.
void UpdateGridShow(grid::FlexGridModel& grid, const QString& billCode);

// Saves `lines` into the bill (numbered 1, 2 … in their order): stored lines
// by their ID (only when changed or renumbered; a changed one through the
// line writer, LineWriter.h), new lines under new IDs;
// rows of the bill that `lines` does not hold (another desk's) stay. It
// makes the technicians of new service lines busy, takes free leisure rooms
// of room items, refreshes the stock cache of goods lines and recharges the
// bill: all in one transaction of the session's account set, the lines
// written by its user. Afterwards the lines are marked stored.
// Fails (the old lines, states and totals kept, the line objects as they
// were; logged) when anything failed, the recharge included. Each kind of
// row goes in one statement (the new lines, the places of the lines kept,
// the stock caches). `newIds`, when given, holds IDs drawn before for the
// lines without an ID (as many as there are); else they are drawn here.
// Refused (nothing written) when a goods the lines to write name is no
// longer in the catalogue (re-coded while the window was open); on the
// server those goods stay held until the save ends. `goodsHeld`: the
// caller's transaction asked for them already (CatalogueCodes).
// `adding`: the desk's adding (see DeskAdding).
struct DeskAdding {
  // The statement that holds the guest bill while it is still being
  // consumed; it changes no row when the bill takes nothing more. It goes to
  // the server with the stored lines' read; the new lines, their places and
  // the reads of the stock caches and of the running lines go in one
  // exchange after it, and the cache figures, the recharge and the bill's
  // totals with the caller's commit (the caller reads none of them back
  // before it). When it changed no row, `refused` runs, still inside the
  // transaction, and the save fails with nothing written.
  core::DbTool::Together check;
  std::function<void()> refused;
};
goods::Outcome SaveXFMX(params::AccountSession& session, const clsHotel& hotel,
                        const std::vector<goods::MtlPtr>& lines,
                        const std::shared_ptr<core::DrawnIds>& newIds = nullptr, bool goodsHeld = false,
                        DeskAdding* adding = nullptr);
// The catalogue's codes among the lines a save may write (a stored line
// unchanged is only placed): goods, services and dishes, not rooms or
// charges.
QStringList CatalogueCodes(const std::vector<goods::MtlPtr>& lines);

// Deletes the lines of the bills inside the caller's unit and brings the
// stock cache of their goods back to the movements that remain. False when
// a statement failed.
bool DeleteBillLines(params::AccountSession& session, const QStringList& billCodes);

// The leisure rooms the bills took as lines (YL_Hotel rows open under one of
// the bills) freed into `state`: the statement and its values, for a caller
// that runs it with others; empty when there is no bill. It reads no line,
// so it holds before or after the lines go.
QString TakenRoomsFreeStatement(const QStringList& billCodes, int state, QVariantList& values);
// The same run inside the caller's unit. False when the statement failed.
bool FreeTakenRooms(core::DbTool& db, const QStringList& billCodes, int state);

// Adds (or rewrites with a new ID) the top-up line "最低消费补差价" worth
// MinConsume - TotalPrice of the record. False when it could not be written.
bool AddMinConsumeLine(params::AccountSession& session, const clsHotel& hotel);
// Removes the record's top-up line.
bool DelMinConsumeLine(params::AccountSession& session, const clsHotel& hotel);

// Stops (stop true) or restarts the timing of a saved line. Without the
// operator's yes (confirmed false) nothing happens: the outcome asks the
// question the window puts, and the window calls again with its answer. A
// line not saved yet is refused ("还未保存，不能停止计费！"); a line that is
// not timed (no service, room or room charge) is left as it is. Restarting
// moves the line's start on by the time it stood still, so that time is
// never charged. Stopping a service frees its technician unless he still
// serves another running line; restarting it makes him busy again. Done with the note
// "信息修改成功!"; failed (logged, the line unchanged) when a write failed.
goods::Outcome ProcEditStopJS(params::AccountSession& session, goods::clsMtl& line, bool stop, bool confirmed);

}  // namespace mdlHotel
}  // namespace rooms
