#pragma once
// The open lines of a referenced goods bill taken into the bill's lines
// (a purchase receipt from its purchase orders, a delivery from its sales
// orders): each with what is still open, a provisional negative id and the
// reference it came from.

#include <utility>

#include <QList>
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

// A referenced bill as a fee line of a receipt or payment bill: what was
// settled on it before (prepaid and settled), what it still owes, its date
// and total; the amount this bill settles is left for the user. Refused when
// the bill is already a line.
RelOrderTake TakeRelOrderFee(core::DbTool& db, goods::LineGrid& lines, const QString& code, int refType);
// The application lines that refer to bill `code` as fee lines (each
// column from the line's own field). Refused when that bill is already a line.
RelOrderTake TakeApplicationFees(core::DbTool& db, goods::LineGrid& lines, const QString& code, int refType);
// The bills an application bill's lines refer to (bill code, order type).
QList<std::pair<QString, int>> ApplicationReferences(core::DbTool& db, const QString& applicationCode);

}  // namespace billwindow
