#include "grid/ui/GridUiHooks.h"

#include "core/SeamRegistry.h"

namespace grid {

namespace {
core::Seam<PopParmsHook> gPopParms("grid", "SetPopParmsHook");
core::Seam<ToolBarIconsHook> gToolBarIcons("grid", "SetToolBarIconsHook");
}  // namespace

void SetPopParmsHook(PopParmsHook hook) { gPopParms.Install(std::move(hook)); }
PopParmsHook PopParms() {
  const PopParmsHook* hook = gPopParms.Use();
  return hook ? *hook : PopParmsHook();
}

void SetToolBarIconsHook(ToolBarIconsHook hook) { gToolBarIcons.Install(std::move(hook)); }
bool ToolBarIconsInstalled() { return gToolBarIcons.Installed(); }
void InitToolBarIcons(QToolBar* bar) {
  if (!bar) return;
  if (const ToolBarIconsHook* hook = gToolBarIcons.Use()) (*hook)(bar);
}

}  // namespace grid
