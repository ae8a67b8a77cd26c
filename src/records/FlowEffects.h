#pragma once
// What a finished approval changes (mdlDoc's SaveAuthInfoOneAfter): asset
// quantities and single pieces, and the audited flag of an approved bill. It
// runs inside the approval's transaction: false undoes the approval too.

#include <QDateTime>
#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace records {

// An approved bill (JXC_Order, JXC_IOCK) counts as audited: its CheckFlag
// with the audit's date `now` (the clock's when not given) and, when given,
// the approver `user` as its auditor, as an audit in the bill window stamps it.
bool SaveAuthInfoOneAfter(core::DbTool& db, int dbid, const QString& table, qint64 record, const QDateTime& now = {},
                          const QString& user = {});

// The whole numbers of a comma list of piece IDs; nullopt-like empty list
// with `ok` false when a part is not a whole number.
QList<qint64> WholeNumberList(const QString& list, bool* ok);

}  // namespace records
