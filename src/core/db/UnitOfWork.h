#pragma once
// Helpers for a save that writes many tables as one unit of work.

#include <functional>

#include <QString>

#include "core/db/DbTool.h"

namespace core {

// Runs `work` as part of the transaction that is open, without a savepoint
// of its own (no statements for it): a failure fails the enclosing level, so
// the caller must give up too. With no transaction open it is a transaction
// of its own. whole: the units inside open no savepoint either (see
// DbTool::BeginWholeTrans). True when the work succeeded (and, alone, was
// committed).
bool RunJoined(DbTool& db, bool whole, const std::function<bool()>& work);

// An empty recordset of every column of `table` (a name from
// configuration), to add rows to: what "Select * From table Where 1=2"
// opens. The columns are read once per connection and again after a change
// of the schema.
RecordsetPtr OpenNewRows(DbTool& db, const QString& table);

// Holds the rows of `table` whose column `key` is one of `keys` until the
// open transaction ends: what the caller reads of them next is what other
// workstations committed, and none of them changes them meanwhile. A server
// takes the rows' locks in key order (so two callers never wait for each
// other crosswise); a database file lets one writer in at a time (its
// transactions begin immediate), so there is nothing more to take. Names
// come from the caller's code; false when the statement failed.
bool LockRows(DbTool& db, const QString& table, const QString& key, const QVariantList& keys);

}  // namespace core
