/*
 * Keeps one process-wide set of module callbacks and forwards list loads and menu commands to it,
 * doing nothing where a callback is empty.
 */
#include "doclist/ListModuleHooks.h"

#include "core/SeamRegistry.h"

namespace doclist {

namespace {

// The function-local static is built on first use, whatever order other files' statics start in.
ListModuleHooks& InstalledModuleHooks() {
  static ListModuleHooks hooks;
  return hooks;
}

// Only the command callback decides whether this seam counts as installed.
const int kListModuleHooksDeclared = core::seams::Declare(QStringLiteral("doclist"), QStringLiteral("SetListModuleHooks"),
                                                          [] { return InstalledModuleHooks().command != nullptr; });

}  // namespace

void SetListModuleHooks(ListModuleHooks hooks) { InstalledModuleHooks() = std::move(hooks); }

void RunListLoadHook(const ListModuleCall& call) {
  (void)kListModuleHooksDeclared;
  if (InstalledModuleHooks().load) InstalledModuleHooks().load(call);
}

bool RunListCommandHook(int id, const ListModuleCall& call) {
  return InstalledModuleHooks().command && InstalledModuleHooks().command(id, call);
}

}  // namespace doclist
