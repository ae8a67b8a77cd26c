#pragma once
// The operation and login log (Sys_Log) as the log viewer reads it: the
// newest rows of a date range (the start exclusive, the end inclusive),
// who may delete or export them, and deleting the chosen rows.

#include <QDateTime>
#include <QList>
#include <QString>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace core {
class DbTool;
}

namespace admin {

inline constexpr int kSysLogGridType = 110;
inline constexpr int kDefaultSysLogRows = 500;

// The newest `count` rows with start < OccurTime <= end, newest first;
// nullptr when the query failed.
core::RecordsetPtr OpenSysLog(core::DbTool& db, const QDateTime& start, const QDateTime& end, int count);

// Deleting and exporting the log need operation 1 of 1249 and operation 4
// of 1073; the message when the logged-in user lacks them.
bool MayChangeLog();
QString LogDeniedMessage(const QString& userName, bool deleting);

// Deletes the rows by ID in one transaction; false with the reason.
bool DeleteLogRows(core::DbTool& db, const QList<int>& ids, QString* error = nullptr);

}  // namespace admin
