#pragma once
// Data clearing and compaction of the open account set, without the window.
// The groups that can be cleared come from SoftParm.TableList of the running
// edition: "caption:T1|T2;caption:T3;" (every group ends with ";"). The
// ticked groups are emptied in one transaction: all of them or, when one
// table refuses, none.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/DbGlobals.h"

namespace core::mdlDBClear {

struct Group {
  QString name;  // the caption: the text before the first ":"
  QString Func;  // the table list: everything after it
};

// Splits at ";" (the text after the last one is ignored), then each group
// at its first ":" (a group without one has an empty caption and the whole
// text as its table list).
QList<Group> ParseTableList(const QString& text);
// The table names of a table list; empty names are skipped.
QStringList TableNames(const QString& func);
// TableList of the SoftParm row of the edition ("" when there is none).
QString ReadTableList(DbTool& sys, int softID);

QString DeniedMessage();  // the warning for a user who is no administrator

struct ClearResult {
  enum Outcome { Cleared, Denied, Failed } outcome = Failed;
  QString error;          // Failed: what the database said
  QString table;          // Failed: the table that refused
  QStringList missing;    // tables the account set does not have (nothing to clear)
};

// Empties every table of the ticked groups (positions into `groups`) in one
// transaction, with what derives from them brought in line with the rows
// left (SessionServices::FollowClearedTables), then writes one
// operation-log row per ticked group. Only an administrator of the open set
// may.
ClearResult ClearGroups(DbTool& db, const QList<Group>& groups, const QList<int>& ticked);

}  // namespace core::mdlDBClear

namespace core::mdlSystem {

// Closes the set of the connection (the variable is emptied) and compacts
// its file; says how it went. Database files only.
bool DBCompactDatabase(DbToolPtr& conn);

}  // namespace core::mdlSystem
