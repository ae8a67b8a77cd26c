#pragma once
// The entry-form type of a list's groups: the group table's GridType column,
// which the designer's group mode chooses for one group, for a group with
// its sub-groups, or (from the root) for every group.

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace doclist {

struct GroupEntryTarget {
  QString table;           // the list's group table (configuration)
  bool selected = false;   // a node of the group tree is current
  bool root = false;       // the current node is the tree's root
  qint64 group = 0;        // the current group's ID (not read for the root)
  QList<qint64> subtree;   // the group and its descendants
};

struct GroupEntryWrite {
  bool ok = false;
  int rows = 0;
  QString error;
};

// Writes `type` into the GridType of the groups the command means: the
// current group only, or with `withSubGroups` the group and its subtree (the
// root: every group). No current node, or the root with the current group
// only, writes nothing and is no failure. One statement.
GroupEntryWrite WriteGroupEntryType(core::DbTool& db, const GroupEntryTarget& target, bool withSubGroups, int type);

// The group's present entry-form type; 0 without one or without the row.
int GroupEntryType(core::DbTool& db, const QString& table, qint64 group);

}  // namespace doclist
