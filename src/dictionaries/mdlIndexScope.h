#pragma once
// Ticks of a group tree that stand for a rights holder's data scope: which
// groups of one group table the holder's lists show. The holder's row in
// Sys_Permission (RoleID = the table's group base + software number) keeps
// the ticked IDs as "|3|7|"; "|" (nothing ticked) or no row means every
// group.
//
// Who the holder is (the user, its template, its permission group) is the
// caller's business: these read and write exactly the holder they are given.

#include <QString>

#include "dictionaries/IndexTree.h"

namespace core {
class DbTool;
}

namespace dictionaries::mdlIndex {

// "selall" ticks every node, "unselall" unticks every node, "unsel" inverts
// every node (compared in lower case); any other command changes nothing.
void SelectTree(IndexTree& tree, const QString& command);

// A tick made by the user: the node's direct children take its state; a
// ticked node ticks its ancestors up to the top (unticking leaves them).
void CheckNode(IndexTree& tree, Node* node);

// "|" and each ticked node's ID followed by "|", in tree order.
QString TickedIDList(const IndexTree& tree);

// Ticks exactly the nodes the holder's scope row lists; no row unticks
// every node. False when the row could not be read (the ticks stay).
bool LoadUserGroupPerm(IndexTree& tree, core::DbTool& db, int holder, int roleID);

// Writes the ticked IDs as the holder's scope row (one row per holder and
// role: updated, or added when missing). False with the reason when it
// could not be written; nothing changed then.
bool SaveUserGroupPerm(const IndexTree& tree, core::DbTool& db, int holder, int roleID, QString* error = nullptr);

}  // namespace dictionaries::mdlIndex
