#pragma once
// What the bill postings share: the open account set and the system database,
// the error log of the module, and the small value rules every posting uses.

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QVariant>

#include "core/Decimal.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "params/SystemParams.h"

namespace bills {

// The account set the postings work on: the scoped session's connection
// (goods::SessionScope, entered by the entry points that take a session),
// else the open account set (core::gDbAdo); and the system database
// (core::gDbSys). Null when there is none.
core::DbTool* AccountDb();
core::DbTool* SystemDb();
// The system parameters and the user name the postings follow: the scoped
// session's, else the program's (params::gSystemParams, params::gUserName).
const params::SystemParams& SysParams();
QString UserName();

// From account-set version 11 on, void bills (FlagE -1) and void lines
// (EditFlag -1) leave the sums.
bool SumsLeaveOutVoid();

// Runs `work` as one unit: in a savepoint when a transaction is open, so that
// a failing statement inside it rolls back only its own part, otherwise in a
// transaction of its own. False (nothing kept) when `work` answers false or
// the commit fails.
bool RunUnit(core::DbTool& db, const std::function<bool()>& work);
// The same for work that fails as a whole whenever any part of it fails:
// the units inside it open no savepoint (no round trips), and one of them
// failing fails this one.
bool RunUnit(core::DbTool& db, core::ScopedTransaction::Nesting nesting, const std::function<bool()>& work);

// A sum read as a number: an empty (null) sum is 0; nullopt when the query
// failed. Inside a transaction the query runs in a savepoint.
std::optional<core::Decimal> SumOf(core::DbTool& db, const QString& sql, const QVariantList& params);
// The first `count` columns of a query's one row of sums, read the same way.
std::optional<std::vector<core::Decimal>> SumsOf(core::DbTool& db, const QString& sql, const QVariantList& params,
                                                 int count);

// How far a run of `total` steps is after `done`, in whole percent (half to
// even), for the progress display.
int Percent(int done, int total);

// Plain decimal text ("12.5", "3", "-2"): the form numbers take in texts.
inline QString NumText(core::Decimal v) { return v.toString(); }

}  // namespace bills
