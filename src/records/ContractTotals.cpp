/*
 * Passes a payment row's change to a recomputation function held in one process-wide slot, and
 * reads which contract such a row belongs to.
 */
#include "records/ContractTotals.h"

#include "core/ModuleLog.h"
#include "core/SeamRegistry.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace records {

namespace {

const core::ModuleLog kContractTotalsLog(QStringLiteral("mdlControl"));

// A function-local static is built on first use, so the slot can be filled or asked even while
// other statics are still being set up.
ContractTotalsFn& Installed() {
  static ContractTotalsFn fn;
  return fn;
}

// The start-up test checks that the program installs the recomputation.
const int kContractTotalsSeam = core::seams::Declare(QStringLiteral("records"), QStringLiteral("SetContractTotals"),
                                                     [] { return static_cast<bool>(Installed()); });

}  // namespace

void SetContractTotals(ContractTotalsFn fn) { Installed() = std::move(fn); }
bool ContractTotalsInstalled() { return static_cast<bool>(Installed()); }

bool UpdateHTLR(core::DbTool& db, const QString& header, qint64 contract, const QString& table, qint64 record) {
  if (Installed()) return Installed()(db, header, contract, table, record);
  kContractTotalsLog.Error(QStringLiteral("UpdateHTLR"), QStringLiteral("%1[%2] %3[%4]").arg(header).arg(contract).arg(table).arg(record),
                           QStringLiteral("合同收付款汇总功能暂不可用，合同汇总未重算"));
  // True although nothing was recomputed: false would make the caller undo its transaction.
  return true;
}

qint64 ContractOfPayment(core::DbTool& db, const QString& table, qint64 record) {
  // The name becomes part of the SQL text, as a placeholder can only stand for a value.
  if (!core::DbTool::IsValidIdentifier(table)) return -1;
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select ObjID From %1 Where ID = ?").arg(core::DbTool::QuoteIdentifier(table)), {record});
  if (!rs) return -1;
  return rs->Eof() ? 0 : rs->Int(QStringLiteral("ObjID"));
}

}  // namespace records
