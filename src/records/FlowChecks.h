#pragma once
// The content checks of the asset module's record kinds before a submission
// and before the last step is passed. Each shows its own message (the
// submission of an asset asks for a confirmation); kinds without a rule pass.

namespace core {
class DbTool;
class Recordset;
}

namespace records {

// `record` stands on the record's row.
bool CheckSubmitAuth(core::DbTool& db, int dbid, const core::Recordset& record);
// `sys` holds the entry-form fields (DBTblField) of the record kind.
bool CheckFinalAuthFields(core::DbTool* sys, int dbid, const core::Recordset& record);

}  // namespace records
