#pragma once
// What other rows keep of the tables 清空数据 empties, brought in line with
// the rows left, inside the clearing's transaction: the board's tiles (open
// on a bill, reserved for a booking), the technicians' busy state, the stock
// cache, the members' and the partners' totals. Each is recomputed when one
// of the tables it comes from was cleared, so no card stays occupied by a
// bill that is gone, no technician busy with a service that is gone, no
// stock figure or balance left without the rows behind it.

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}

namespace rooms {

// `cleared`: the tables just emptied (any case). False, with `error` (what
// failed), when a step failed: the caller undoes the clearing.
bool FollowClearedTables(core::DbTool& db, const QStringList& cleared, QString& error);

}  // namespace rooms
