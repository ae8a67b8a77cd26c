#pragma once
// Copies a window's table group (its group table, main table and the
// tables of its property tabs, whose rows hang on the main table through
// ObjID) between two databases.
//
// - Replace: each target table is emptied and refilled from the source,
//   limited to the groups in scope and without the protected columns (the
//   database export).
// - Append: the source rows are added to the target under new IDs drawn
//   from the target's next-id counter; GroupID, ParentID and ObjID follow
//   the rows they point to (the table import from another account set).
//   A code the target holds already (the main table's Code, a column kept
//   unique by an index) gets the record import's suffix. The source is only
//   read.
// Either way the whole group is one transaction on the target: a failure
// at any table leaves the target as it was.

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}

namespace transfer {

struct TableGroup {
  QString groupTable;  // may be empty
  QString mainTable;
  QStringList propTables;
};

struct CopyScope {
  QList<int> groups;             // empty: every group
  QStringList protectedColumns;  // left empty in the copy
};

bool ReplaceTableGroup(core::DbTool& source, core::DbTool& target, const TableGroup& group, const CopyScope& scope,
                       QString* error = nullptr);

struct AppendResult {
  int groups = 0;
  int rows = 0;
  int propRows = 0;
  QList<qint64> groupIds;  // the IDs written, to reload exactly those
  QList<qint64> rowIds;
  // Codes the target held already, written with the record import's
  // suffix: "编号 S1 → S1_B" (the main table's Code), "单号 P1 → P1_B" (a
  // column kept unique by an index).
  QStringList renamed;
};
// Runs on the target after every table was appended, before the commit,
// with the main table's new IDs: false undoes the whole copy.
using AppendedRows = std::function<bool(core::DbTool& target, const QList<qint64>& mainIds)>;
std::optional<AppendResult> AppendTableGroup(core::DbTool& source, core::DbTool& target, const TableGroup& group,
                                             QString* error = nullptr, const AppendedRows& appended = {});

// The database export: a new SQLite file of the account-set template at
// `path` holding the table group of `accountSet`. Written whole or not at
// all: on failure no file is left and `error` says why.
bool ExportTableGroupFile(core::DbTool& accountSet, const QString& path, const TableGroup& group,
                          const CopyScope& scope, QString* error = nullptr);

// Why a window's grid cannot go to a database copy (only list windows
// can); empty when it can.
QString DatabaseExportRefusal(const QString& formName, const TableGroup& group);

// Opens a copy of an account-set file in `folder`, so that reading it
// never changes the user's file; false with a reason when it is no
// account-set file.
bool OpenDatabaseFileCopy(const QString& path, const QString& folder, core::DbTool& db, QString* error = nullptr);

}  // namespace transfer
