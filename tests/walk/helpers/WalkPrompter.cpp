/*
 * Answers the program's prompts from a seeded generator, so a walk runs unattended and gives the
 * same answers for the same seed and order of prompts. Messages and input boxes are recorded and
 * draw against the yes chance; file, folder and colour requests come back empty, without a record
 * or a draw.
 */
#include "walk/helpers/WalkPrompter.h"

#include <QColor>

namespace walktest {

// With no service installed null is kept, and the destructor puts that back.
WalkPrompter::WalkPrompter()
    : previous_(platform::PromptService::installed() ? &platform::PromptService::instance() : nullptr) {
  platform::PromptService::setInstance(this);
}

WalkPrompter::~WalkPrompter() { platform::PromptService::setInstance(previous_); }

void WalkPrompter::startStep(quint32 seed) {
  std::lock_guard<std::mutex> lock(mutex_);
  rng_.seed(seed ^ 0x5bd1e995u);
  messages_.clear();
}

void WalkPrompter::setYesChance(int percent) {
  std::lock_guard<std::mutex> lock(mutex_);
  yes_ = percent;
}

QStringList WalkPrompter::messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

void WalkPrompter::note(const QString& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_ << text;
}

// Notes and input prompts share this list, so either may be the last entry.
QString WalkPrompter::lastMessage() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_.isEmpty() ? QString() : messages_.last();
}

platform::Answer WalkPrompter::message(const platform::MessageRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_ << request.text;
  // The draw runs from 0 to 99, so 75 agrees on 0 to 74 and 100 agrees every time. A plain OK
  // message uses up a draw too.
  const bool yes = int(rng_.bounded(100)) < yes_;
  using B = platform::Buttons;
  switch (request.buttons) {
    case B::Ok: return platform::Ok;
    case B::OkCancel: return yes ? platform::Ok : platform::Cancel;
    case B::YesNo: return yes ? platform::Yes : platform::No;
    // At 75 the remaining quarter splits evenly between No and Cancel.
    case B::YesNoCancel: return yes ? platform::Yes : (rng_.bounded(2) ? platform::No : platform::Cancel);
    case B::RetryCancel: return platform::Cancel;
    case B::AbortRetryIgnore: return platform::Abort;
  }
  return platform::Cancel;
}

std::optional<QString> WalkPrompter::input(const platform::InputRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_ << QStringLiteral("[输入] ") + request.prompt;
  if (int(rng_.bounded(100)) >= yes_) return std::nullopt;
  return request.defaultText;
}

QStringList WalkPrompter::files(const platform::FileRequest&) { return {}; }
QString WalkPrompter::folder(const QString&, const QString&) { return {}; }
std::optional<QColor> WalkPrompter::color(const QColor&, const QString&) { return std::nullopt; }

}  // namespace walktest
