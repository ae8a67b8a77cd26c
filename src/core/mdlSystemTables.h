#pragma once
// Whole-table work on an account set: copying the rows of one recordset into
// another column by column by name (with progress), replacing a table from
// another database, group views, per-user work tables and the value test.
// The account-set connection is passed in; callers hand over the open set.

#include <optional>

#include <QString>

namespace core {
class DbTool;
class Recordset;
}  // namespace core

namespace core::mdlSystem {

// Every row from the source's current one to its end is added to the target
// (a recordset opened for adding rows), each column written into the target
// column of the same name; `skipColumn` (exact spelling) is left out. A row or
// column that fails is passed over. Shows the progress.
void CopyRecords(Recordset& source, Recordset& target, const QString& skipColumn = {});
// The same, each value converted by the kind of its source column: numbers
// (null for an empty text), dates (null for a text that is no date), yes/no;
// other columns as text. Binary columns are copied unchanged.
void CopyRecordsEx(Recordset& source, Recordset& target, const QString& unused = {});
// As CopyRecordsEx, and each new row's ID is `nextId`, which grows by one per row.
void CopyRecordsNewID(Recordset& source, Recordset& target, int& nextId);

// Progress of row k of n: k × 100 / n rounded to the nearest whole number, halves to even.
int CopyProgress(int k, int n);

// Replaces every row of `table` in `ado` with the rows of the same table in
// `source`, all or nothing: false (and the table as it was) when either side
// cannot be read or the copy fails.
bool DBUpdateTableSysToAdo(DbTool& source, const QString& table, DbTool& ado);

// Creates the view `viewName` joining the main table to its group table
// (GroupCode, GroupName and every main column); nothing when the name is
// empty or the view exists. Failures are ignored.
void CreateGroupView(DbTool& db, const QString& groupTable, const QString& mainTable, const QString& viewName,
                     const QString& groupColumn);

// The per-user copy's name: table, login id with at least three digits, suffix.
QString UserTempTableName(const QString& table, int loginId, const QString& suffix);
// The table the caller is to use: on a single-user file without force the
// shared table itself; otherwise a fresh copy of it for this login. nullopt
// when the copy failed (the reason is ado.LastError()).
std::optional<QString> CopyToUserTempTable(DbTool& ado, const QString& table, bool force, const QString& suffix,
                                           int loginId);

// True when the table has a row whose column equals the value. Failures are
// logged and give false.
bool IsExistRs(DbTool& ado, const QString& table, const QString& value, const QString& column);

}  // namespace core::mdlSystem
