// The record editor: the click rules of every entry form (member, equipment,
// staff and contract fields, the pickers and the file upload of the
// buttons), and the contract money totals that executed and approved
// payments recompute inside their own save, and the steps record kinds add
// to the editor's save. The record operations open the editor itself
// through recordeditor::ui::OpenRecordEditor.

#include "app/InstallServices.h"
#include "admin/Users.h"
#include "fieldrules/ContractRules.h"
#include "fieldrules/ui/ContractFieldRules.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fieldrules/ui/FieldButtonRules.h"
#include "records/AssetAmounts.h"
#include "records/ContractTotals.h"
#include "recordeditor/RecordKindSave.h"

namespace app {

void InstallRecordEditor() {
  fieldrules::ui::RegisterMemberFieldRules();
  fieldrules::ui::RegisterFileUploadRules();
  fieldrules::ui::RegisterEquipmentFieldRules();
  fieldrules::ui::RegisterStaffFieldRules();
  fieldrules::ui::RegisterContractFieldRules();
  fieldrules::ui::RegisterFieldButtonRules();
  records::SetContractTotals(fieldrules::UpdateHTLR);

  using recordeditor::RecordKindSaving;
  // A user added through a user form is filed under the first group.
  for (const int kind : admin::kUserRecordTypes)
    recordeditor::RegisterRecordKindSave(kind, {nullptr, [](RecordKindSaving& s) {
                                                  if (!s.adding || admin::FileUnderFirstGroup(s.db, s.recordId))
                                                    return true;
                                                  s.error = s.db.LastError();
                                                  return false;
                                                }});
  // The asset with attached assets recounts the assets its rows named
  // before and after the save.
  recordeditor::RegisterRecordKindSave(
      5106, {[](RecordKindSaving& s) {
               if (!s.withDetail) return true;
               QList<qint64> named;
               if (!records::AttachedAssetsBeforeSave(s.db, s.detailTable, s.relField, s.recordId, named, s.error))
                 return false;
               s.carried = QVariant::fromValue(named);
               return true;
             },
             [](RecordKindSaving& s) {
               if (!s.withDetail) return true;
               return records::AttachedAssetsAfterSave(s.db, s.detailTable, s.relField, s.recordId,
                                                       s.carried.value<QList<qint64>>(), s.error);
             }});
}

}  // namespace app
