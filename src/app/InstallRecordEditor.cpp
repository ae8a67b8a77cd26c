// The record editor: the click rules of the member fields and of the file
// buttons on every entry form, and the contract money totals that executed
// and approved payments recompute inside their own save. The record
// operations open the editor itself through recordeditor::ui::OpenRecordEditor.

#include "app/InstallServices.h"
#include "fieldrules/ContractRules.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "records/ContractTotals.h"

namespace app {

void InstallRecordEditor() {
  fieldrules::ui::RegisterMemberFieldRules();
  fieldrules::ui::RegisterFileUploadRules();
  fieldrules::ui::RegisterEquipmentFieldRules();
  fieldrules::ui::RegisterStaffFieldRules();
  records::SetContractTotals(fieldrules::UpdateHTLR);
}

}  // namespace app
