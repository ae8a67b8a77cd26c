#pragma once
// Editing a group tree and its table together, without reloading the tree:
// add, rename, hide, delete, renumber, move. Every write of one edit is one
// transaction and the tree changes only after it committed, so a failed write
// leaves the table and the tree as they were.
//
// Add, rename, move and delete are guarded by the group-maintenance command
// 1034 (2 add, 3 rename and move, 4 delete).

#include <functional>
#include <optional>

#include <QString>

#include "core/SessionServices.h"
#include "dictionaries/IndexTree.h"

namespace core {
class DbTool;
}

namespace dictionaries::mdlIndex {

inline constexpr int kGroupCommand = 1034;

// What the edits ask of the layers around them; DefaultEditServices() takes
// the logged-in user's rights and name and the program's code-and-name prompt.
struct EditServices {
  std::function<bool(int command, int oper)> operDenied;
  std::function<std::optional<core::CodeName>(const QString& caption, const QString& code, const QString& name)>
      inputCodeName;
  QString userName;
};
EditServices DefaultEditServices();

// The warnings of a denied edit (moves name the group right they need).
QString DeniedMessage(const QString& userName);
QString MoveDeniedMessage(const QString& userName);

// Mode 1: a child of the selected group (the first node when none is
// selected); otherwise a sibling. An empty tree gets its root "所有" instead.
// The new node is selected and returned.
Node* IndexAdd(IndexTree& tree, core::DbTool& db, int mode, const EditServices& svc = DefaultEditServices());
Node* IndexAddEx(IndexTree& tree, core::DbTool& db, int mode, const EditServices& svc = DefaultEditServices());
// The root row "所有" of an empty tree; `extra` columns are written with it
// (a dictionary's first value takes its list as ObjID).
Node* AddRootGroup(IndexTree& tree, core::DbTool& db, const QList<QPair<QString, QVariant>>& extra = {});
// Deletes the selected leaf group; its members (rows of `memberTable` whose
// `linkColumn` names it) move to group 0 in the same transaction.
bool IndexDel(IndexTree& tree, core::DbTool& db, const QString& memberTable, bool enabled = true,
              bool rootDeletable = false, const EditServices& svc = DefaultEditServices(),
              const QString& linkColumn = QStringLiteral("GroupID"));
// flag 1 hides the selected group (its node leaves the tree), 0 shows it.
bool IndexHide(IndexTree& tree, core::DbTool& db, int flag);
// Code and name by the code-and-name prompt; members' GroupName follows.
bool IndexReName(IndexTree& tree, core::DbTool& db, const QString& memberTable,
                 const EditServices& svc = DefaultEditServices());
// The name by an input box; a "code." prefix of the node text stays.
bool IndexReNameEx(IndexTree& tree, core::DbTool& db, const QString& memberTable,
                   const EditServices& svc = DefaultEditServices());
// OrderNo of the node and its sibling groups in tree order: 1, 2, 3 at the
// top, 0, 1, 2 below a parent. Placeholders and items are not groups.
bool RenumberSiblings(IndexTree& tree, Node* node, core::DbTool& db);

// Direction 0 or less: up; above 0: down. The siblings are renumbered.
bool IndexMove(IndexTree& tree, core::DbTool& db, int direction, const EditServices& svc = DefaultEditServices());
// Direction 0 or less: in, under the previous sibling; above 0: out, after
// the parent. ParentID is written; the branch keeps its keys.
bool IndexMoveLevel(IndexTree& tree, core::DbTool& db, int direction,
                    const EditServices& svc = DefaultEditServices());

// What is being dragged over a group tree.
struct DragSource {
  bool recordGrid = false;    // rows of a record grid
  bool headerRowCurrent = false;  // the grid's current row is a header row
};
// The drop effect (2 move, 0 none) over `target`, the node under the pointer;
// sets the drop highlight. Without a source the effect and highlight stay.
int IndexDragOver(IndexTree& tree, Node* target, const std::optional<DragSource>& source, int effect);

}  // namespace dictionaries::mdlIndex
