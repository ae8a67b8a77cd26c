#include "bills/BillsContext.h"

#include "core/DbGlobals.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlFile.h"

namespace bills {

core::DbTool* AccountDb() { return core::gDbAdo.get(); }
core::DbTool* SystemDb() { return core::gDbSys.get(); }

void LogJxc(const QString& procedure, const QString& extra, const QString& text) {
  core::mdlFile::WriteErrorLog(QStringLiteral("mdlJXC"), procedure, extra, text);
}

bool SumsLeaveOutVoid() { return core::gDBVer > 10; }

bool RunUnit(core::DbTool& db, const std::function<bool()>& work) {
  core::ScopedTransaction tx(db);
  if (!tx.ok()) return false;
  if (!work()) return false;
  return tx.Commit();
}

std::optional<core::Decimal> SumOf(core::DbTool& db, const QString& sql, const QVariantList& params) {
  std::optional<core::Decimal> out;
  RunUnit(db, [&] {
    core::RecordsetPtr rs = db.OpenRecordset(sql, params);
    if (!rs) return false;
    out = rs->Eof() ? core::Decimal() : core::Decimal::FromVariant(rs->Field(0));
    return true;
  });
  return out;
}

}  // namespace bills
