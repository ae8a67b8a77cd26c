/*
 * Holds the one hook table, created empty on the first call and shared by every caller.
 */
#include "shell/ui/ModuleHooks.h"

namespace shell {

ModuleHooks& Hooks() {
  static ModuleHooks hooks;
  return hooks;
}

}  // namespace shell
