/*
 * Maps a table name to a row number in one fixed label list and runs the rule stored under that
 * number, once the row has been written. A top-up takes two steps: ReadBeforeSave notes its share
 * before the write, then the member rule moves the totals by the difference, or sums again when no
 * share was read. Tables outside the list still pass a changed code on if bills::CodeOwnerOfTable
 * knows them. A false result means failure, and a refused carry of codes or goods also leaves its
 * reason in the AfterSave record.
 */
#include "fieldrules/AfterSave.h"

#include <map>

#include "bills/CodeCarry.h"
#include "bills/mdlJxcMember.h"
#include "catalogue/GoodsCarry.h"
#include "catalogue/GoodsRecords.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fieldrules/ContractRules.h"
#include "fieldrules/EquipRules.h"
#include "fieldrules/StaffRules.h"
#include "goods/GoodsContext.h"
#include "params/AccountSession.h"

namespace fieldrules {

namespace {

const core::ModuleLog kRulesLog("mdlControl");

// The label rows whose rule keeps totals of the master record from the
// rows' money (a member's top-ups, a contract's receipts and payments).
const QStringList& moneyRowLabels() {
  // One label per row is enough here, because IsMoneyRowTable compares row numbers and not names.
  static const QStringList labels{"MEM_PAY", "HT_SKB", "HT_FKMX"};
  return labels;
}

// Built on first use and then shared by the whole process; it is handed out by reference so that
// RegisterAfterSaveRule can replace entries.
std::map<int, AfterSaveRule>& Rules() {
  static std::map<int, AfterSaveRule> rules = [] {
    // HT_SBZL has its label and no rule: its rows feed nothing.
    const std::pair<const char*, AfterSaveRule> built[] = {
        {"MEM_PAY", MemberTotalsAfterSave},
        {"HT_XMB", ProjectAfterSave},
        {"HT_FJ_YZSP", SealAfterSave},
        {"HTB", ContractAfterSave},
        {"HT_YJS", SettlementAfterSave},
        {"HT_SFJH", PlanAfterSave},
        {"HT_COST", CostAfterSave},
        {"HT_PRODUCT", CostAfterSave},
        {"HT_FPGL", InvoiceAfterSave},
        {"HT_SFB", InstalmentAfterSave},
        {"HT_SKB", MoneyAfterSave},
        {"HT_FKMX", PaymentDetailAfterSave},
        {"HT_CLGY", SupplyAfterSave},
        {"HT_JSGL", ClosingCopyAfterSave},
        {"HT_CBF", CostSheetAfterSave},
        {"HT_JDGL", ProgressAfterSave},
        {"HT_XMJS", CompletionAfterSave},
        {"HT_SBJS", EquipLedgerAfterSave},
        {"OA_AUTH", ApprovalAfterSave},
        {"HT_SCS", ApproversAfterSave},
        {"HT_CBG", ChangeAfterSave},
        {"HT_GD", FilingAfterSave},
        {"EQUIP_DBAUTH", AssetApprovalAfterSave},
        {"HT_ZLZW", DocumentsAfterSave},
        {"EQUIP_WX", RepairAfterSave},
        {"EQUIP_RY", AssetCostAfterSave},
        {"EQUIP_SG", AccidentAfterSave},
        {"EQUIP_BY", UpkeepAfterSave},
        {"EQUIP_IO", AssetInOutAfterSave},
        {"EQUIP_DBGL", AssetTransferAfterSave},
        {"EQUIP_DAYS", RunningDaysAfterSave},
        {"EQUIP_FYM", AssetCostAfterSave},
        {"EQUIP_ZJDETAIL", AssetCostAfterSave},
        {"RS_DDGL", StaffTransferAfterSave},
        {"RS_KQB", AttendanceAfterSave},
        {"RS_DAIO", ArchiveLendingAfterSave},
        {"CRM_NOTE", ContactNoteAfterSave},
        {"CRM_SALEBY", ServiceAfterSave},
        {"CRM_SALEBY2", ServiceAfterSave},
        {"VEN_GRADE", VendorGradeAfterSave},
        {"EQUIP_LSM", VoucherAfterSave},
        {"EQUIP_ZCJJ", HandOverAfterSave},
        {"PUB_CJB", GoodsCarryAfterSave},
        {"MEMBER", RecordCodeAfterSave},
        {"PUB_VENDER", RecordCodeAfterSave},
    };
    std::map<int, AfterSaveRule> r;
    // The key is the row number, so one entry serves each label of its row: the rule listed under
    // MEM_PAY also runs for JXC_IOCK and HOTEL_SFB. A label absent from AfterSaveLabels would land
    // under -1, which UpdateTableAfterSave never looks up.
    for (const auto& [label, rule] : built) r[AfterSaveRow(QLatin1String(label))] = rule;
    return r;
  }();
  return rules;
}

}  // namespace

bool IsMoneyRowTable(const QString& table) {
  const int row = AfterSaveRow(table.trimmed());
  if (row < 0) return false;
  // HT_FKB counts as a money table although it is not listed, since it shares its row with HT_SKB.
  for (const QString& label : moneyRowLabels())
    if (AfterSaveRow(label) == row) return true;
  return false;
}

// Members and partners are matched by the full column name, contracts and projects by prefix. On
// HTB a column "SumMoney" becomes "summoney", starts with "sum" and is computed; on Member the
// same name is not. A new HTB or HT_XMB column that begins with one of these prefixes is therefore
// treated as computed at once.
bool IsComputedColumn(const QString& table, const QString& column) {
  const QString t = table.trimmed().toLower(), c = column.trimmed().toLower();
  static const QStringList member{"totalje", "totaljf", "totalxf", "totalxfczk"};
  static const QStringList partner{"totalje", "totalysfmoney", "totalwsfmoney"};
  static const QStringList contract{"sum", "curyear", "curmon", "per"};
  static const QStringList project{"sum", "month", "year", "peryear"};
  const auto startsWithAny = [&c](const QStringList& prefixes) {
    for (const QString& p : prefixes)
      if (c.startsWith(p)) return true;
    return false;
  };
  if (t == QLatin1String("member")) return member.contains(c);
  if (t == QLatin1String("pub_customer") || t == QLatin1String("pub_vender")) return partner.contains(c);
  if (t == QLatin1String("htb")) return startsWithAny(contract);
  if (t == QLatin1String("ht_xmb")) return startsWithAny(project);
  return false;
}

// A row's position is its key in Rules(), and the names inside a row share one rule. Labels must
// be written in upper case, because AfterSaveRow converts only the name it is given.
const QList<QStringList>& AfterSaveLabels() {
  static const QList<QStringList> labels{
      {"MEM_PAY", "JXC_IOCK", "HOTEL_SFB"},
      {"HT_XMB"},
      {"HT_FJ_YZSP"},
      {"HTB"},
      {"HT_YJS"},
      {"HT_SFJH"},
      {"HT_COST"},
      {"HT_PRODUCT"},
      {"HT_FPGL"},
      {"HT_SFB"},
      {"HT_SKB", "HT_FKB"},
      {"HT_FKMX"},
      {"HT_CLGY"},
      {"HT_JSGL"},
      {"HT_CBF"},
      {"HT_JDGL", "HT_FJ_GZZB"},
      {"HT_XMJS"},
      {"HT_SBJS"},
      {"OA_AUTH"},
      {"HT_SCS"},
      {"HT_CBG"},
      {"HT_GD"},
      {"EQUIP_DBAUTH"},
      {"HT_ZLZW"},
      {"HT_SBZL"},
      {"EQUIP_WX"},
      {"EQUIP_RY"},
      {"EQUIP_SG"},
      {"EQUIP_BY"},
      {"EQUIP_IO"},
      {"EQUIP_DBGL"},
      {"EQUIP_DAYS"},
      {"EQUIP_FYM"},
      {"EQUIP_ZJDETAIL"},
      {"RS_DDGL"},
      {"RS_KQB"},
      {"RS_DAIO"},
      {"CRM_NOTE"},
      {"CRM_SALEBY"},
      {"CRM_SALEBY2"},
      {"VEN_GRADE"},
      {"EQUIP_LSM"},
      {"EQUIP_ZCJJ"},
      {"PUB_CJB"},
      {"MEMBER"},
      {"PUB_VENDER", "PUB_CUSTOMER"},
  };
  return labels;
}

// A label must equal the whole name, so CRM_SALEBY2 does not stop at CRM_SALEBY. Blanks are not
// trimmed here; a padded name finds no row.
int AfterSaveRow(const QString& table) {
  const QString name = table.toUpper();
  const QList<QStringList>& rows = AfterSaveLabels();
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].contains(name)) return i;
  return -1;
}

bool RegisterAfterSaveRule(const QString& label, AfterSaveRule rule) {
  const int row = AfterSaveRow(label);
  if (row < 0) return false;
  // This replaces the rule for the whole row: registering under PUB_CUSTOMER changes PUB_VENDER
  // too. An empty function switches the row's rule off.
  Rules()[row] = std::move(rule);
  return true;
}

bool UpdateTableAfterSave(params::AccountSession& session, const AfterSave& saved) {
  const int row = AfterSaveRow(saved.table);
  // A record that other rows name (a technician, a tile, staff…) carries
  // its new code to them, whatever else its table's rules do.
  if (row < 0) return bills::CodeOwnerOfTable(saved.table) ? RecordCodeAfterSave(session, saved) : true;
  const auto it = Rules().find(row);
  // HT_SBZL ends here: it has a row but no entry. find() keeps the lookup from adding an empty
  // one.
  if (it == Rules().end() || !it->second) return true;
  return it->second(session, saved);
}

namespace {

// Narrower than the label row: JXC_IOCK and HOTEL_SFB share the member rule but are always summed
// again, never moved by a difference.
bool isTopUp(const AfterSave& saved) { return saved.table.toUpper() == QLatin1String("MEM_PAY"); }

}  // namespace

bool ReadBeforeSave(params::AccountSession& session, AfterSave& saved) {
  if (!isTopUp(saved)) return true;
  bills::mdlJxc::MemberRows rows;
  // A new row has ID 0 and leaves the list empty, as there is no stored payment to read.
  if (saved.recordId > 0) rows.payments << saved.recordId;
  // Under the row's lock: a save of the same top-up at another workstation
  // waits, and each moves the totals by what it changed.
  saved.membersBefore = bills::mdlJxc::LockedMemberShares(session.db(), rows);
  if (!saved.membersBefore) return kRulesLog.Fail(QStringLiteral("ReadBeforeSave"), session.db().LastError());
  return true;
}

bool MemberTotalsAfterSave(params::AccountSession& session, const AfterSave& saved) {
  // A top-up read before its save moves the totals by its own share: the
  // member's other rows are not summed again.
  if (isTopUp(saved) && saved.membersBefore && saved.recordId > 0) {
    const goods::SessionScope scope(session);
    bills::mdlJxc::MemberRows rows;
    rows.payments << saved.recordId;
    // Read after the write, so the two shares differ by exactly this save. A top-up changed from
    // 100 to 150 moves the balance by 50; one moved to another member takes 100 from the first and
    // gives 150 to the second.
    const auto after = bills::mdlJxc::StoredMemberShares(session.db(), rows);
    return after && bills::mdlJxc::MoveMemberTotals(session.db(), *saved.membersBefore, *after);
  }
  // A bill's ObjID is its partner: only under a member it is a member's ID.
  if (saved.table.toUpper() == QLatin1String("JXC_IOCK") &&
      saved.parentTable.compare(QLatin1String("Member"), Qt::CaseInsensitive) != 0)
    return true;
  if (saved.parentId <= 0) return true;
  core::DbTool& db = session.db();
  // Looking the parent up also proves that it is a member; a parent ID not found there ends in
  // success with nothing changed.
  const core::RecordsetPtr member = db.OpenRecordset(QStringLiteral("Select ID,Code From Member Where ID=?"), {saved.parentId});
  if (!member) return kRulesLog.Fail(QStringLiteral("UpdateTableAfterSave"), db.LastError());
  if (member->Eof()) return true;
  goods::SessionScope scope(session);
  return bills::mdlJxc::UpdateMemberTotal(saved.table, int(saved.parentId), member->Text(QStringLiteral("Code")));
}

bool RecordCodeAfterSave(params::AccountSession& session, const AfterSave& saved) {
  // Deletes carry no record ID and new rows no old code, so nothing can name them under an earlier
  // code.
  if (saved.recordId <= 0 || saved.oldCode.isEmpty()) return true;
  const std::optional<bills::CodeOwner> owner = bills::CodeOwnerOfTable(saved.table);
  if (!owner) return true;
  core::DbTool& db = session.db();
  QString code, name;
  // The saved record holds only the old values; the new code and name are read back from the row
  // just written.
  if (!bills::StoredCode(db, *owner, saved.recordId, code, name)) return true;
  if (bills::NamedColumnOf(saved.table, QStringLiteral("Code")) != bills::NamedColumn::Key) return true;
  // Partners and staff are named by their name beside the code.
  const bool partner = bills::InfoOf(*owner).nameColumn != nullptr;
  goods::SessionScope scope(session);
  // A vendor going from V01 "A" to V02 "B" passes both pairs; an owner without a name column
  // passes the codes and two empty names.
  const bills::CodeCarryResult carried = bills::ChangeCodes(
      db, *owner, {{saved.recordId, saved.oldCode, code, partner ? saved.oldName : QString(), partner ? name : QString()}});
  if (!carried.ok) {
    // The record is const here, but refusal is mutable, so the reason still reaches the caller.
    saved.refusal = carried.reason;
    return kRulesLog.Fail(QStringLiteral("UpdateTableAfterSave"), saved.oldCode, carried.reason);
  }
  return true;
}

bool GoodsCarryAfterSave(params::AccountSession& session, const AfterSave& saved) {
  if (saved.recordId <= 0 || saved.oldCode.isEmpty()) return true;
  core::DbTool& db = session.db();
  // The bill lines still carry the old code: they say whether it was used.
  const bool used = catalogue::HasBillLines(db, saved.oldCode);
  goods::clsMtl edited;
  // The row is already saved, so this reads the edited values. A failed read is a fault and leaves
  // refusal empty, unlike a refused carry below.
  if (!catalogue::ReadGoods(db, saved.recordId, edited))
    return kRulesLog.Fail(QStringLiteral("UpdateTableAfterSave"), QString::number(saved.recordId), db.LastError());
  const goods::Outcome carried = catalogue::CarryEditedGoods(db, saved.oldCode, edited, used);
  if (!carried.ok) {
    saved.refusal = carried.reason;
    return kRulesLog.Fail(QStringLiteral("UpdateTableAfterSave"), saved.oldCode, carried.reason);
  }
  return true;
}

}  // namespace fieldrules
