/*
 * Keeps the parameter pop-up in a seam and hands out a copy, empty when none is installed, so
 * callers must test it first.
 */
#include "grid/ui/GridUiHooks.h"

#include "core/SeamRegistry.h"

namespace grid {

namespace {
core::Seam<PopParmsHook> gPopParms("grid", "SetPopParmsHook");
}  // namespace

void SetPopParmsHook(PopParmsHook hook) { gPopParms.Install(std::move(hook)); }
PopParmsHook PopParms() {
  const PopParmsHook* hook = gPopParms.Use();
  return hook ? *hook : PopParmsHook();
}


}  // namespace grid
