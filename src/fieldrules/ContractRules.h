#pragma once
// The stored totals and copies of the contract module (HTB contracts,
// HT_XMB projects), recomputed from all of their rows whenever a row that
// feeds them was saved or deleted, so a later run repairs an earlier one.
// They run in the caller's transaction under the master row's lock and
// report failure: an unreadable sum fails the save instead of counting 0.

#include <QString>

namespace core {
class DbTool;
}
namespace params {
class AccountSession;
}

namespace fieldrules {

struct AfterSave;

// The money totals of one contract: received, requested and paid, the paid
// and open shares of the sub-contract and material fees, profit and profit
// rate. A saved payment row (`table` HT_FKB, `record` its ID) first gets its
// paid amount. Only "HTB" is a header table; any other is refused.
bool UpdateHTLR(core::DbTool& db, const QString& header, qint64 contract, const QString& table, qint64 record);
// The project's totals over its contracts (in ten thousands) and how much of
// its yearly plan they reach.
bool UpdateHTXMB(core::DbTool& db, qint64 project);
// The ten value sums of an HT_GCB row from its payment details (0 without).
bool UpdateHTFKMX(core::DbTool& db, qint64 parent);
// The contract's period totals (all-time, this year, this month, by the
// program clock) of its progress records (`table` HT_JDGL), instalment
// receipts (HT_SFB) and invoices (HT_FPGL); HTB recomputes all three; then
// the project's totals.
bool UpdateJDFK(core::DbTool& db, const QString& table, qint64 contract);

// The after-save rules of the contract tables (dispatched by label).
bool ProjectAfterSave(params::AccountSession& session, const AfterSave& saved);      // HT_XMB
bool SealAfterSave(params::AccountSession& session, const AfterSave& saved);         // HT_FJ_YZSP
bool ContractAfterSave(params::AccountSession& session, const AfterSave& saved);     // HTB
bool SettlementAfterSave(params::AccountSession& session, const AfterSave& saved);   // HT_YJS
bool PlanAfterSave(params::AccountSession& session, const AfterSave& saved);         // HT_SFJH
bool CostAfterSave(params::AccountSession& session, const AfterSave& saved);         // HT_COST, HT_PRODUCT
bool InvoiceAfterSave(params::AccountSession& session, const AfterSave& saved);      // HT_FPGL
bool InstalmentAfterSave(params::AccountSession& session, const AfterSave& saved);   // HT_SFB
bool MoneyAfterSave(params::AccountSession& session, const AfterSave& saved);        // HT_SKB, HT_FKB
bool PaymentDetailAfterSave(params::AccountSession& session, const AfterSave& saved);  // HT_FKMX
bool SupplyAfterSave(params::AccountSession& session, const AfterSave& saved);       // HT_CLGY
bool ClosingCopyAfterSave(params::AccountSession& session, const AfterSave& saved);  // HT_JSGL
bool CostSheetAfterSave(params::AccountSession& session, const AfterSave& saved);    // HT_CBF
bool ProgressAfterSave(params::AccountSession& session, const AfterSave& saved);     // HT_JDGL, HT_FJ_GZZB
bool CompletionAfterSave(params::AccountSession& session, const AfterSave& saved);   // HT_XMJS
bool EquipLedgerAfterSave(params::AccountSession& session, const AfterSave& saved);  // HT_SBJS
bool ApprovalAfterSave(params::AccountSession& session, const AfterSave& saved);     // OA_AUTH
bool ApproversAfterSave(params::AccountSession& session, const AfterSave& saved);    // HT_SCS
bool ChangeAfterSave(params::AccountSession& session, const AfterSave& saved);       // HT_CBG
bool FilingAfterSave(params::AccountSession& session, const AfterSave& saved);       // HT_GD
bool DocumentsAfterSave(params::AccountSession& session, const AfterSave& saved);    // HT_ZLZW

}  // namespace fieldrules
