// The platform's services for the program: the Qt dialogs as the prompt
// service (the headless one on a run without a screen) and the print system.

#include <cstdio>

#include <QGuiApplication>

#include "app/InstallServices.h"
#include "platform/HeadlessPrompter.h"
#include "platform/ui/QtPrinters.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/QtTranslation.h"

namespace app {

namespace {
bool isHeadless() {
  const QString p = QGuiApplication::platformName();
  return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}
}  // namespace

void InstallPlatform() {
  // A prompter installed before (a test's scripted one) stays.
  if (!platform::PromptService::installed()) {
    static platform::QtPrompter qtPrompter;
    static platform::HeadlessPrompter headless;
    platform::PromptService::setInstance(isHeadless() ? static_cast<platform::PromptService*>(&headless) : &qtPrompter);
  }
  platform::SetPrinterQuery(platform::QtPrinterQuery());
  // Standard buttons and dialogs speak the program's language.
  if (!platform::InstallQtTranslation())
    std::fprintf(stderr, "tvbath: Qt's Chinese translation (qt6-translations-l10n) is missing\n");
}

}  // namespace app
