#pragma once
// Click rules of the contract and equipment forms beyond the plan and
// repair switches: a chosen receipt or payment plan brings its amounts and
// date, a bank account its name or number, a contract its code, name and
// custom fields (in the record editor the record then belongs to it), a
// category its code, and an equipment type lists its sub-types.

namespace fieldrules::ui {

void RegisterContractFieldRules();

}  // namespace fieldrules::ui
