// The order finder and the prompt boxes: the input box answers the grid's
// batch-change prompt on the open account set of the current session.

#include <optional>

#include "app/AccountSessions.h"
#include "app/InstallServices.h"
#include "core/DbGlobals.h"
#include "finder/ui/BatchEditPrompt.h"
#include "grid/GridHooks.h"

namespace app {

void InstallFinder() {
  grid::SetBatchEditPrompt([](const grid::BatchEditRequest& request) -> std::optional<grid::BatchEditAnswer> {
    const params::AccountSessionPtr session = CurrentSession();
    if (!session) return std::nullopt;
    return finder::AskBatchEdit({&session->db(), core::gDbSys.get(), session->user().name}, request);
  });
}

}  // namespace app
