// The record editor: the click rules of every entry form (member, equipment,
// staff and contract fields, the pickers and the file upload of the
// buttons), and the contract money totals that executed and approved
// payments recompute inside their own save. The record operations open the
// editor itself through recordeditor::ui::OpenRecordEditor.

#include "app/InstallServices.h"
#include "fieldrules/ContractRules.h"
#include "fieldrules/ui/ContractFieldRules.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fieldrules/ui/FieldButtonRules.h"
#include "records/ContractTotals.h"

namespace app {

void InstallRecordEditor() {
  fieldrules::ui::RegisterMemberFieldRules();
  fieldrules::ui::RegisterFileUploadRules();
  fieldrules::ui::RegisterEquipmentFieldRules();
  fieldrules::ui::RegisterStaffFieldRules();
  fieldrules::ui::RegisterContractFieldRules();
  fieldrules::ui::RegisterFieldButtonRules();
  records::SetContractTotals(fieldrules::UpdateHTLR);
}

}  // namespace app
