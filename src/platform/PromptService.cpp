#include "platform/PromptService.h"

#include "platform/QtPrompter.h"

namespace platform {

namespace {
PromptService* g_service = nullptr;
QString g_defaultTitle = QStringLiteral("Tivasko洗浴管理系统");
}  // namespace

PromptService& PromptService::instance() {
  if (g_service) return *g_service;
  static QtPrompter qtPrompter;
  return qtPrompter;
}

void PromptService::setInstance(PromptService* service) { g_service = service; }
QString PromptService::defaultTitle() { return g_defaultTitle; }
void PromptService::setDefaultTitle(const QString& title) { g_defaultTitle = title; }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
  MessageRequest r;
  r.text = text;
  r.title = title.isEmpty() ? PromptService::defaultTitle() : title;
  r.buttons = buttons;
  r.icon = icon;
  return PromptService::instance().message(r);
}

bool AskYesNo(const QString& text, const QString& title, int defaultButton) {
  MessageRequest r;
  r.text = text;
  r.title = title.isEmpty() ? PromptService::defaultTitle() : title;
  r.buttons = Buttons::YesNo;
  r.icon = Icon::Question;
  r.defaultButton = defaultButton;
  return PromptService::instance().message(r) == Yes;
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  InputRequest r;
  r.prompt = prompt;
  r.title = title.isEmpty() ? PromptService::defaultTitle() : title;
  r.defaultText = defaultText;
  return PromptService::instance().input(r);
}

}  // namespace platform
