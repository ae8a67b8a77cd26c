#pragma once
// The rule of the group-tree picker: a user limited to some groups picks
// only among them.

#include <optional>

#include <QString>

namespace records {

// Why the group may not be picked under the scope condition (the "ID In
// (…, 0)" text of the user's groups; empty: no limit). The list's final 0
// stands for records outside every group, not for a group to pick.
std::optional<QString> TreePickRefusal(const QString& scopeWhere, qint64 id, const QString& text);

}  // namespace records
