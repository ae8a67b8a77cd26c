/*
 * Points the settings store's caption and font hooks at this folder's loaders, so that the restore
 * reaches them by hook instead of by include.
 */
#include "shell/ui/AppearanceHooks.h"

#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "shell/ui/mdlCtrlFont.h"
#include "shell/ui/mdlLan.h"

namespace shell {

void InstallAppearanceHooks() {
  core::mdlReg::SetInitLanHook(
      [](QWidget* window, const QString& key, const QString& caption) { mdlReg::InitLan(window, key, caption); });
  core::mdlReg::SetLoadCtrlFontHook([](QWidget* window) { mdlReg::LoadCtrlFont(window); });
  mdlReg::KeepMenusOnAppFont();
}

}  // namespace shell
