// The record editor: the click rules of the member fields on every entry
// form. The record operations open the editor itself through
// recordeditor::ui::OpenRecordEditor once they are built.

#include "app/InstallServices.h"
#include "fieldrules/ui/CtrlItemsClick.h"

namespace app {

void InstallRecordEditor() { fieldrules::ui::RegisterMemberFieldRules(); }

}  // namespace app
