/*
 * Routes message and input boxes to the installed prompter, or to a headless one if there is none.
 * The short forms build a request, normalise its line breaks, fill in the default title and pass
 * it to instance(), so a prompter installed later serves the next question.
 */
#include "platform/PromptService.h"

#include "platform/HeadlessPrompter.h"

namespace platform {

namespace {
PromptService* g_service = nullptr;
QString g_defaultTitle = QStringLiteral("Tivasko洗浴管理系统");
}  // namespace

PromptService& PromptService::instance() {
  if (g_service) return *g_service;
  // Nothing installed (a tool, or a test that installed none): nobody is
  // there to answer, so the cautious answers.
  static HeadlessPrompter fallback;
  return fallback;
}

// The installed object must stay alive until it is replaced or reset with nullptr, because
// instance() dereferences it.
void PromptService::setInstance(PromptService* service) { g_service = service; }
bool PromptService::installed() { return g_service != nullptr; }

QString MessageText(const QString& text) {
  QString out = text;
  // Pairs go first: "a\r\nb" would otherwise end up with two breaks.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return out;
}
QString PromptService::defaultTitle() { return g_defaultTitle; }
void PromptService::setDefaultTitle(const QString& title) { g_defaultTitle = title; }

// The default button cannot be chosen here and stays the first.
Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title) {
  MessageRequest r;
  r.text = MessageText(text);
  r.title = title.isEmpty() ? PromptService::defaultTitle() : title;
  r.buttons = buttons;
  r.icon = icon;
  return PromptService::instance().message(r);
}

bool AskYesNo(const QString& text, const QString& title, int defaultButton) {
  MessageRequest r;
  r.text = MessageText(text);
  r.title = title.isEmpty() ? PromptService::defaultTitle() : title;
  r.buttons = Buttons::YesNo;
  r.icon = Icon::Question;
  r.defaultButton = defaultButton;
  // Anything but Yes counts as refusal, including the headless No.
  return PromptService::instance().message(r) == Yes;
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  InputRequest r;
  r.prompt = MessageText(prompt);
  r.title = title.isEmpty() ? PromptService::defaultTitle() : title;
  r.defaultText = defaultText;
  // nullopt means cancelled, which differs from an empty text that was confirmed.
  return PromptService::instance().input(r);
}

}  // namespace platform
