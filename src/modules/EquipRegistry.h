#pragma once
// The in / out registry of one asset kind: every approved movement of fixed
// assets or stock materials in a date range, one line each, with the running
// balance of quantity and amount, in the login's own rows of Anly_EquipIO.

#include <QDateTime>
#include <QString>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fields/SearchCondition.h"

namespace modules {

struct RegistryRun {
  core::RecordsetPtr result;
  QString error;  // set when the run failed (rolled back)
};

// `kind` "固定资产" reads v_Equip_ZCOper and runs one balance over the whole
// registry; any other kind reads v_Equip_ZCIOEx with a balance per item
// (Name "_" XHType; rows without a key share one). `scope` limits GroupID
// to the user's departments (empty: every department). One transaction.
RegistryRun AnlyEquipIO(core::DbTool& db, const QDateTime& begin, const QDateTime& end, const QString& kind,
                        const fields::SqlCondition& cond, const QString& scope, int loginId);

}  // namespace modules
