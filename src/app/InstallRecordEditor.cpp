// The record editor: the click rules of the member fields and of the file
// buttons on every entry form. The record operations open the editor itself through
// recordeditor::ui::OpenRecordEditor once they are built.

#include "app/InstallServices.h"
#include "fieldrules/ui/CtrlItemsClick.h"

namespace app {

void InstallRecordEditor() {
  fieldrules::ui::RegisterMemberFieldRules();
  fieldrules::ui::RegisterFileUploadRules();
}

}  // namespace app
