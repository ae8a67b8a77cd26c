// Record operations: the record editor the launchers open. The editor is a
// window of its own module; until it is wired here the launchers say it is
// not available.

#include "app/InstallServices.h"
#include "records/RecordEditor.h"
#include "shell/CommandRegistry.h"

namespace app {

void InstallRecords() {
  records::SetRecordEditorOpener([](QWidget*, params::AccountSession&, int, int, qint64) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("记录编辑"));
    return false;
  });
}

}  // namespace app
