/*
 * Picks the account set, parameters and user a posting works with, and runs database work as units
 * that are kept whole or not at all. The parameters and user name come from the scoped session
 * when there is one, else from the program's globals. SumOf goes through SumsOf, which runs its
 * query inside RunUnit.
 */
#include "bills/BillsContext.h"

#include <algorithm>

#include "core/DbGlobals.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"
#include "goods/GoodsContext.h"
#include "params/AccountSession.h"
#include "params/ParamGlobals.h"

namespace bills {

core::DbTool* AccountDb() { return goods::AccountDb(); }

const params::SystemParams& SysParams() {
  const params::AccountSession* s = goods::ScopedSession();
  return s ? s->params() : params::gSystemParams;
}

QString UserName() {
  const params::AccountSession* s = goods::ScopedSession();
  return s ? s->user().name : params::gUserName;
}
core::DbTool* SystemDb() { return core::gDbSys.get(); }

bool SumsLeaveOutVoid() { return core::gDBVer > 10; }

bool RunUnit(core::DbTool& db, const std::function<bool()>& work) {
  return RunUnit(db, core::ScopedTransaction::Nesting::Savepoints, work);
}

bool RunUnit(core::DbTool& db, core::ScopedTransaction::Nesting nesting, const std::function<bool()>& work) {
  core::ScopedTransaction tx(db, nesting);
  if (!tx.ok()) return false;
  // Leaving before Commit is what discards the work when it answers false.
  if (!work()) return false;
  return tx.Commit();
}

std::optional<core::Decimal> SumOf(core::DbTool& db, const QString& sql, const QVariantList& params) {
  const auto sums = SumsOf(db, sql, params, 1);
  if (!sums) return std::nullopt;
  return sums->front();
}

std::optional<std::vector<core::Decimal>> SumsOf(core::DbTool& db, const QString& sql, const QVariantList& params,
                                                 int count) {
  std::optional<std::vector<core::Decimal>> out;
  RunUnit(db, [&] {
    core::RecordsetPtr rs = db.OpenRecordset(sql, params);
    if (!rs) return false;
    // A query that opens but returns no row yields `count` zeros; one that fails to open leaves
    // `out` at nullopt.
    std::vector<core::Decimal> sums(static_cast<std::size_t>(count));
    if (!rs->Eof())
      for (int i = 0; i < count; ++i) sums[std::size_t(i)] = core::Decimal::FromVariant(rs->Field(i));
    out = std::move(sums);
    return true;
  });
  return out;
}

int Percent(int done, int total) {
  // 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38; max keeps a total of 0 from dividing
  // by zero.
  const core::Decimal p = core::Decimal(done * 100) / core::Decimal(std::max(total, 1));
  return int(p.round(0, core::Decimal::Rounding::HalfEven).toInt64());
}

}  // namespace bills
