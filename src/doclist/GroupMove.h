#pragma once
// Moving records of a list into another group (records dropped on the group
// tree): all or nothing, in one transaction, and each refusal named.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace doclist {

struct ListConfig;

struct GroupMove {
  QList<qint64> ids;   // the records dropped, by ID
  qint64 target = 0;   // the group they go to
  bool mayChange = false;  // the user holds operation 3 (edit) of the list's right
  // The groups the user may use: "all" or "" for every group, else a comma
  // list of ids.
  QString scope = QStringLiteral("all");
  // The records' own lock (the record writer's): why record `id` may not be
  // changed; nullopt when it may. One refused record moves none.
  std::function<std::optional<QString>(qint64 id)> lock;
};

struct GroupMoveResult {
  bool moved = false;
  int rows = 0;         // records moved
  QString refusal;      // why nothing was moved (for the user)
};

// Refused, with nothing written: a view-only or approval list, a list
// without a group table, no edit right, the root or a group outside the
// scope as target, a target that is no group, records that are not in the
// main table. The group column is the list's, "GroupID" when it has none.
GroupMoveResult MoveToGroup(core::DbTool& db, const ListConfig& c, const GroupMove& move);

}  // namespace doclist
