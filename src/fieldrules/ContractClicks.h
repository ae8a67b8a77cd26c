#pragma once
// The fields that follow a receipt or payment plan, a bank account or a
// category chosen on a form of the contract module or of a payment record.
// Widget-free: the click rules pass the form's fields and the chosen entry.
// Names and codes are bound; of rows sharing a name the lowest ID is taken.

#include <optional>

#include <QString>

#include "fieldrules/LookupFills.h"

namespace core {
class DbTool;
}

namespace fieldrules {

// The plan `planId` into YSMoney and WSFMoney (as numbers), YSDate and
// YiShouMoney (as stored). Returns the plan's HTSFType as number text (the
// plan field keeps it); nullopt when there is no such plan, nothing filled.
std::optional<QString> FillFromPlan(core::DbTool& db, FormFields& form, qint64 planId);
// The account of `code` gives AccountName; false when there is none.
bool FillAccountByCode(core::DbTool& db, FormFields& form, const QString& code);
// The account named `name` gives AccountCode, its bank account number.
bool FillAccountByName(core::DbTool& db, FormFields& form, const QString& name);
// The value-list entry `id` gives GCLBCode when it is named `name` (a
// stale choice whose name and ID disagree finds nothing).
bool FillCategoryCode(core::DbTool& db, FormFields& form, const QString& name, qint64 id);

}  // namespace fieldrules
