#pragma once
// The asset register (EquipMent) and the asset bills kept in step with the
// records of the asset module: the newest repair, maintenance, in / out and
// transfer decide an asset's dates, state and place; approval rows the
// bill's approval state; a hand-over renames the persons; a voucher marks
// its source records; cost sheets share their amounts among their rows.

#include <QString>

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace fieldrules {

struct AfterSave;

// The cost sheet `record` (only when `table` is Equip_FYM) shares each of
// its amounts equally among its cost rows (Equip_FY.PID), in the decimals of
// money (100 among three is 33.333333 each), and stamps them as allocated
// costs of its date. Any other table changes nothing.
bool EquipADDFYMX(core::DbTool& db, const QString& table, qint64 record);

bool AssetApprovalAfterSave(params::AccountSession& session, const AfterSave& saved);  // EQUIP_DBAUTH
bool RepairAfterSave(params::AccountSession& session, const AfterSave& saved);         // EQUIP_WX
bool AssetCostAfterSave(params::AccountSession& session, const AfterSave& saved);      // EQUIP_RY, EQUIP_FYM, EQUIP_ZJDETAIL
bool AccidentAfterSave(params::AccountSession& session, const AfterSave& saved);       // EQUIP_SG
bool UpkeepAfterSave(params::AccountSession& session, const AfterSave& saved);         // EQUIP_BY
bool AssetInOutAfterSave(params::AccountSession& session, const AfterSave& saved);     // EQUIP_IO
bool AssetTransferAfterSave(params::AccountSession& session, const AfterSave& saved);  // EQUIP_DBGL
bool RunningDaysAfterSave(params::AccountSession& session, const AfterSave& saved);    // EQUIP_DAYS
bool VoucherAfterSave(params::AccountSession& session, const AfterSave& saved);        // EQUIP_LSM
bool HandOverAfterSave(params::AccountSession& session, const AfterSave& saved);       // EQUIP_ZCJJ

}  // namespace fieldrules
