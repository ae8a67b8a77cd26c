#pragma once
// The open lines of a referenced goods bill taken into the bill's lines
// (a purchase receipt from its purchase orders, a delivery from its sales
// orders): each with what is still open, a provisional negative id and the
// reference it came from.

#include <QString>

namespace core {
class DbTool;
}
namespace goods {
class LineGrid;
}

namespace billwindow {

struct RelOrderTake {
  bool ok = false;
  QString message;  // the refusal (empty after a failed read, which is logged)
  int added = 0;
};

// The open lines (ordered minus executed above 0) of bill `code` of order
// type `refType`; with `lineId` only that line of it. Refused when the bill
// is already referenced in `lines` (whole bill), or when the single line's
// goods `clCode` is already among them. `ownLineTable` is the line table of
// the bill being written, whose smallest id the provisional ids start below.
RelOrderTake TakeRelOrderLines(core::DbTool& db, goods::LineGrid& lines, const QString& ownLineTable, const QString& code,
                               int refType, const QString& clCode = {}, qint64 lineId = 0);

}  // namespace billwindow
