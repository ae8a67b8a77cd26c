#pragma once
// The contract's money totals (receipts, requested and paid payments, fees,
// profit) recomputed after one of its payment rows changed: an approval
// finished, or the row was executed or unexecuted. The contract rules
// install the recomputation; until then the call is logged as not available
// and changes nothing.

#include <functional>

#include <QString>

namespace core {
class DbTool;
}

namespace records {

// (contract table, contract id, changed table, changed row id) → false when
// the recomputation failed: the caller's transaction is undone.
using ContractTotalsFn =
    std::function<bool(core::DbTool& db, const QString& header, qint64 contract, const QString& table, qint64 record)>;

void SetContractTotals(ContractTotalsFn fn);
bool ContractTotalsInstalled();

// mdlControl's UpdateHTLR: the installed recomputation, or one log line.
bool UpdateHTLR(core::DbTool& db, const QString& header, qint64 contract, const QString& table, qint64 record);

// The contract of a payment row (its ObjID); 0 when the row is not found,
// nullopt-like -1 when it cannot be read.
qint64 ContractOfPayment(core::DbTool& db, const QString& table, qint64 record);

}  // namespace records
