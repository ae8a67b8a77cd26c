#pragma once
// What the after-save rules of the module tables share: the master row's
// lock, sums that say when they could not be read, the newest child row of
// a master, and statements that log their failure. A failure is never
// taken as 0 or skipped: the rule fails and the caller's save rolls back.

#include <optional>

#include <QList>
#include <QString>
#include <QVariantList>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace fieldrules::rulesql {

// Runs a statement; false (logged under `proc`) when it failed.
bool Exec(core::DbTool& db, const QString& proc, const QString& sql, const QVariantList& values = {});

// Locks the row `id` of `table` until the transaction ends, so that two
// workstations saving rows of one master count each other's rows. `table`
// is one of the rules' own names.
bool LockRow(core::DbTool& db, const QString& proc, const QString& table, qint64 id);

// The first row of a query of sums (or other numbers): each column as a
// Decimal, an empty sum as 0. nullopt (logged) when it could not be read.
std::optional<QList<core::Decimal>> Sums(core::DbTool& db, const QString& proc, const QString& sql,
                                         const QVariantList& values = {});

// A query's rows; null (logged) when it could not be read.
core::RecordsetPtr Rows(core::DbTool& db, const QString& proc, const QString& sql, const QVariantList& values = {});

// The newest row of `table` under the master `parent` by `orderBy` (a
// column), ties broken by ID the same way on both engines; `ascending`
// gives the oldest. Null (logged) on failure; Eof when there is none.
core::RecordsetPtr Latest(core::DbTool& db, const QString& proc, const QString& table, qint64 parent,
                          const QString& orderBy, bool ascending = false);

// Copies columns of the newest row of `table` under `parent` onto the
// master row `parent` of `master`: (source column, master column) pairs,
// values bound as read. No row: the master keeps what it had.
bool CopyNewest(core::DbTool& db, const QString& proc, const QString& table, const QString& master, qint64 parent,
                const QString& orderBy, const QList<std::pair<QString, QString>>& columns);

}  // namespace fieldrules::rulesql
