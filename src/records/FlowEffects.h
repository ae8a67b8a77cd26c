#pragma once
// What a finished approval changes (mdlDoc's SaveAuthInfoOneAfter): asset
// quantities and single pieces, and the audited flag of an approved bill. It
// runs inside the approval's transaction: false undoes the approval too.

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace records {

bool SaveAuthInfoOneAfter(core::DbTool& db, int dbid, const QString& table, qint64 record);

// The whole numbers of a comma list of piece IDs; nullopt-like empty list
// with `ok` false when a part is not a whole number.
QList<qint64> WholeNumberList(const QString& list, bool* ok);

}  // namespace records
