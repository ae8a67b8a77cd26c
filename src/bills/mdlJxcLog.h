#pragma once
// The operation log of the account set (Sys_Log): logins, logouts and the
// recorded user actions, with the user and the workstation.

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace bills::mdlJxc {

// Adds one row when `force` is not 0 or the setting AutoLog is on. Columns an
// older account set lacks are skipped; any other failure goes to the error
// log and the row is not stored. Never reports to the caller: inside a
// caller's transaction the row is written in a savepoint, so a failed log
// write never undoes the action it records.
void AddLogInfoEx(const QString& billCode, const QString& operation, const QString& action, int force);
void AddLogInfoEx(core::DbTool& db, const QString& billCode, const QString& operation, const QString& action,
                  int force);

// One row of the log: the code it is about, the operation, the action text.
struct LogEntry {
  QString billCode;
  QString operation;
  QString action;
};
// The rows of one action on many records, as AddLogInfoEx writes each, in one
// savepoint for all of them (an action on a thousand records costs no two
// thousand round trips on a server): when one cannot be written none is.
void AddLogRows(core::DbTool& db, const QList<LogEntry>& rows, int force);

// An action on a bill or room record: its Code and OrderCaption with the
// action text ("增加操作", "修改操作", "删除操作", "作废操作" for bills), not forced.
void AddLogInfo(const QString& code, const QString& orderCaption, const QString& action);
// Any record with the members Code and OrderCaption (bill headers, room records).
template <class Record>
void AddLogInfo(const Record& record, const QString& action) {
  AddLogInfo(record.Code, record.OrderCaption, action);
}

// The login row of this run: BillCode is the login time.
void AddLoginLog();

}  // namespace bills::mdlJxc
