/*
 * Looks up the row behind an entry chosen on the form and copies its columns into the fields that
 * depend on it. Each function reads first and fills only once a row is found, so a failed query
 * leaves the form as it was. The return value tells the caller whether there was a row to fill
 * from.
 */
#include "fieldrules/ContractClicks.h"

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"

namespace fieldrules {

namespace {

// A stored amount as the form shows it: empty reads as 0.
QString AmountText(const core::Recordset& rs, const QString& column) { return rs.Dec(column).toString(); }

}  // namespace

std::optional<QString> FillFromPlan(core::DbTool& db, FormFields& form, qint64 planId) {
  const core::RecordsetPtr rs = db.OpenRecordset(
      QStringLiteral("Select HTSFType, YSMoney, WSFMoney, YSDate, YiShouMoney From HT_SFJH Where ID=?"), {planId});
  // A failed query and an unknown plan give the same nullopt, so a caller cannot tell them apart.
  if (!rs || rs->Eof()) return std::nullopt;
  // An empty YSMoney or WSFMoney shows as 0 through AmountText, while YSDate and YiShouMoney below
  // skip that conversion and are passed on as text.
  FillIfPresent(form, QStringLiteral("YSMoney"), AmountText(*rs, QStringLiteral("YSMoney")));
  FillIfPresent(form, QStringLiteral("WSFMoney"), AmountText(*rs, QStringLiteral("WSFMoney")));
  FillIfPresent(form, QStringLiteral("YSDate"), rs->Text(QStringLiteral("YSDate")));
  FillIfPresent(form, QStringLiteral("YiShouMoney"), rs->Text(QStringLiteral("YiShouMoney")));
  return AmountText(*rs, QStringLiteral("HTSFType"));
}

bool FillAccountByCode(core::DbTool& db, FormFields& form, const QString& code) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Top 1 Name From Pub_Bank Where Code=? Order By ID"), {code});
  if (!rs || rs->Eof()) return false;
  FillIfPresent(form, QStringLiteral("AccountName"), rs->Text(QStringLiteral("Name")));
  return true;
}

bool FillAccountByName(core::DbTool& db, FormFields& form, const QString& name) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Top 1 BANKAccount From Pub_Bank Where Name=? Order By ID"), {name});
  if (!rs || rs->Eof()) return false;
  FillIfPresent(form, QStringLiteral("AccountCode"), rs->Text(QStringLiteral("BANKAccount")));
  return true;
}

bool FillCategoryCode(core::DbTool& db, FormFields& form, const QString& name, qint64 id) {
  const core::RecordsetPtr rs =
      db.OpenRecordset(QStringLiteral("Select Code From Pub_TypeDetail Where Name=? And ID=?"), {name, id});
  if (!rs || rs->Eof()) return false;
  FillIfPresent(form, QStringLiteral("GCLBCode"), rs->Text(QStringLiteral("Code")));
  return true;
}

}  // namespace fieldrules
