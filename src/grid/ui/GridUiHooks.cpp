#include "grid/ui/GridUiHooks.h"

namespace grid {

namespace {

struct UiHooks {
  PopParmsHook popParms;
  ToolBarIconsHook toolBarIcons;
};

UiHooks& H() {
  static UiHooks h;
  return h;
}

}  // namespace

void SetPopParmsHook(PopParmsHook hook) { H().popParms = std::move(hook); }
PopParmsHook PopParms() { return H().popParms; }

void SetToolBarIconsHook(ToolBarIconsHook hook) { H().toolBarIcons = std::move(hook); }
bool ToolBarIconsInstalled() { return bool(H().toolBarIcons); }
void InitToolBarIcons(QToolBar* bar) {
  if (H().toolBarIcons && bar) H().toolBarIcons(bar);
}

}  // namespace grid
