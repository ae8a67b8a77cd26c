#pragma once
// An edited goods carried into the copies of its texts: component rows of
// bills of material and, for goods already on bills, the stock and order
// bill lines; its code into every row that names it (bills::ChangeCodes). Also the request to carry names or units,
// and the audit of a goods record. Each carry is one transaction: a failure
// leaves every copy as it was.

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/db/DbTool.h"
#include "goods/Outcome.h"
#include "goods/clsMtl.h"

namespace catalogue {

// After `edited` was saved over a goods whose code was `oldCode`; `used`:
// the goods had bill lines before the edit (its names reach them). Refused,
// changing nothing, when the code cannot be carried (the reason says why).
goods::Outcome CarryEditedGoods(core::DbTool& db, const QString& oldCode, const goods::clsMtl& edited, bool used);

// The questions before a carry on request: the unit asks twice.
QStringList SyncQuestions(bool unit);
QString SyncDeniedMessage();
// Names and specifications (or the unit) of the goods into every bill line
// of their codes; goods without a code are skipped.
goods::Outcome SyncBillLines(core::DbTool& db, const QList<goods::clsMtl>& lines, bool unit);

// Audit (flag 1) or unaudit (0) of the goods record `line` by `user` at
// `now`. Judged by the stored record; writes only the audit columns. The
// line takes the stored state afterwards; the note says what happened.
goods::Outcome AuditGoods(core::DbTool& db, goods::clsMtl& line, int flag, const QString& user, bool auditSame,
                          const QDateTime& now);

}  // namespace catalogue
