/*
 * Keeps the installed designer opener in a seam and sends OpenDesigner calls to it, or warns the
 * user and returns mRet 0 while none is installed.
 */
#include "shell/DesignerOpener.h"

#include "core/SeamRegistry.h"
#include "shell/CommandRegistry.h"

namespace shell {

namespace {
core::Seam<DesignerOpener> gDesignerOpener("shell", "SetDesignerOpener");
}

void SetDesignerOpener(DesignerOpener opener) { gDesignerOpener.Install(std::move(opener)); }

DesignerResult OpenDesigner(QWidget* owner, const DesignerRequest& request) {
  if (!gDesignerOpener.Installed()) {
    CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("数据字段设置"));
    return {};
  }
  return (*gDesignerOpener.Use())(owner, request);
}

}  // namespace shell
