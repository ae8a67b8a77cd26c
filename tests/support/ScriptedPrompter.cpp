/*
 * Answers each prompt at once from a queue of its own kind, so a queued file answer never serves a
 * message box. Each handler records the question first and then takes the front answer, or falls
 * back to a refusal when the queue is empty. Clearing the record leaves queued answers in place.
 */
#include "support/ScriptedPrompter.h"

namespace testsupport {

ScriptedPrompter::ScriptedPrompter() { platform::PromptService::setInstance(this); }
ScriptedPrompter::~ScriptedPrompter() { platform::PromptService::setInstance(nullptr); }

QStringList ScriptedPrompter::messageTexts() const {
  QStringList out;
  for (const auto& a : asked_)
    if (a.kind == AskedPrompt::Message) out << a.text;
  return out;
}

QString ScriptedPrompter::lastMessage() const {
  const QStringList all = messageTexts();
  // Only message boxes count here, so an input or file prompt asked later does not hide the last
  // message.
  return all.isEmpty() ? QString() : all.last();
}

platform::Answer ScriptedPrompter::message(const platform::MessageRequest& r) {
  AskedPrompt a;
  a.kind = AskedPrompt::Message;
  a.text = r.text;
  a.title = r.title;
  a.buttons = r.buttons;
  a.icon = r.icon;
  asked_ << a;
  if (!messages_.empty()) {
    const auto answer = messages_.front();
    messages_.pop_front();
    return answer;
  }
  // An Ok-only box has no refusal to give, so it returns Ok; YesNo gets No, and other button sets
  // get Cancel.
  switch (r.buttons) {
    case platform::Buttons::Ok: return platform::Ok;
    case platform::Buttons::YesNo: return platform::No;
    default: return platform::Cancel;
  }
}

std::optional<QString> ScriptedPrompter::input(const platform::InputRequest& r) {
  AskedPrompt a;
  a.kind = AskedPrompt::Input;
  a.text = r.prompt;
  a.title = r.title;
  asked_ << a;
  if (inputs_.empty()) return std::nullopt;
  // A queued nullopt is an answer too: it cancels this one prompt and leaves the next entry for
  // the following one.
  auto v = inputs_.front();
  inputs_.pop_front();
  return v;
}

QStringList ScriptedPrompter::files(const platform::FileRequest& r) {
  AskedPrompt a;
  a.kind = AskedPrompt::Files;
  a.text = r.title;
  a.title = r.title;
  a.filter = r.filter;
  a.initialFolder = r.initialFolder;
  a.fileName = r.fileName;
  a.save = r.save;
  asked_ << a;
  if (files_.empty()) return {};
  auto v = files_.front();
  files_.pop_front();
  return v;
}

QString ScriptedPrompter::folder(const QString& title, const QString& startFolder) {
  AskedPrompt a;
  a.kind = AskedPrompt::Folder;
  a.text = title;
  a.initialFolder = startFolder;
  asked_ << a;
  if (folders_.empty()) return {};
  auto v = folders_.front();
  folders_.pop_front();
  return v;
}

std::optional<QColor> ScriptedPrompter::color(const QColor&, const QString& title) {
  AskedPrompt a;
  a.kind = AskedPrompt::Color;
  a.text = title;
  asked_ << a;
  if (colors_.empty()) return std::nullopt;
  auto v = colors_.front();
  colors_.pop_front();
  return v;
}

}  // namespace testsupport
