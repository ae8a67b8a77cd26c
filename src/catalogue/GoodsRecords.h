#pragma once
// What the catalogue does with goods records besides the record editor:
// moving goods into a group, taking a goods line as a new record, the
// question before a used goods is edited, and deleting goods with their
// pictures. Each write that belongs together is one transaction; codes and
// ids are bound.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/db/DbTool.h"
#include "goods/Outcome.h"
#include "goods/clsMtl.h"

namespace catalogue {

// Goods rows dropped on a group: needs the edit right of the window, a
// target group that exists and lies in the user's scope (empty = all); all
// rows move or none. The root (0) is no target.
goods::Outcome MoveGoodsToGroup(core::DbTool& db, const QList<qint64>& ids, qint64 target, int msgID,
                                const QList<qint64>& scope);

// A goods line taken as a new record: refused when its code exists; a line
// without a group takes `groupID` (the group selected in the tree). The line
// carries the new ID afterwards.
goods::Outcome InsertGoodsLine(core::DbTool& db, goods::clsMtl& line, qint64 groupID);

// The stored goods record `id` into `line`; false when there is none.
bool ReadGoods(core::DbTool& db, qint64 id, goods::clsMtl& line);

// The goods has stock or order bill lines, or was sold at the desk
// (editing it asks first).
bool HasBillLines(core::DbTool& db, const QString& code);
// The question asked before such a goods is edited.
QString UsedGoodsQuestion();
// The refusal when the user lacks the audit right for it.
QString AuditRightNeeded();

// Codes among `codes` that bill lines, consumption lines or another goods'
// bill of material still name.
QStringList CodesInUse(core::DbTool& db, const QStringList& codes);

// Deletes goods by ID (an ID of 0 or less is no goods), each with its
// pictures, all in one transaction. Goods still in use are left and named in
// the reason; the others are deleted. `deletedIds` receives the ids gone.
goods::Outcome DeleteGoods(core::DbTool& db, const QList<qint64>& ids, QList<qint64>* deletedIds = nullptr);

}  // namespace catalogue
