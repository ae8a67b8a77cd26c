#pragma once
// What the catalogue does with goods records besides the record editor:
// moving goods into a group, taking a goods line as a new record, the
// question before a used goods is edited, and deleting goods with their
// pictures. Each write that belongs together is one transaction; codes and
// ids are bound.

#include <optional>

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

// Rows keep the goods (bills::Namings: bill lines of every kind, the desk's
// lines, stock, cost, another goods' bill of material): editing it asks
// first. A set that cannot be read counts as used.
bool HasBillLines(core::DbTool& db, const QString& code);
// The question asked before such a goods is edited.
QString UsedGoodsQuestion();
// The refusal when the user lacks the audit right for it.
QString AuditRightNeeded();

// Deletes goods by ID (an ID of 0 or less is no goods), each with its own
// parts (pictures, extra prices, its bill of material, empty stock rows),
// all in one transaction. Goods that rows keep are left and named in the
// reason with what keeps them; the others are deleted. `deletedIds`
// receives the ids gone.
goods::Outcome DeleteGoods(core::DbTool& db, const QList<qint64>& ids, QList<qint64>* deletedIds = nullptr);

// The same inside the caller's transaction: the goods gone, and the codes of
// the goods kept with what keeps them ("0501（单据明细、库存）"). Nullopt when
// a statement failed.
struct UnusedGoodsDelete {
  QList<qint64> gone;
  QStringList kept;
};
std::optional<UnusedGoodsDelete> DeleteUnusedGoods(core::DbTool& db, const QList<qint64>& ids);

}  // namespace catalogue
