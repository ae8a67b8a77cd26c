/*
 * Answers prompts without showing anything: message() files each text under one mutex and returns
 * a preset answer, while input, file, folder and colour requests come back empty. Construction
 * swaps the instance in and destruction puts the earlier one back, so nested instances must end in
 * reverse order.
 */
#include "support/ThreadSafePrompter.h"

#include <QColor>

namespace testsupport {

ThreadSafePrompter::ThreadSafePrompter(QString toldWord)
    : previous_(platform::PromptService::installed() ? &platform::PromptService::instance() : nullptr),
      toldWord_(std::move(toldWord)) {
  platform::PromptService::setInstance(this);
}

ThreadSafePrompter::~ThreadSafePrompter() { platform::PromptService::setInstance(previous_); }

QStringList ThreadSafePrompter::messages() const {
  // The copy is made under the lock, so later messages do not change the returned list.
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

int ThreadSafePrompter::told() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return told_;
}

QStringList ThreadSafePrompter::others() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return others_;
}

platform::Answer ThreadSafePrompter::message(const platform::MessageRequest& request) {
  std::lock_guard<std::mutex> lock(mutex_);
  messages_ << request.text;
  // contains() is true for an empty word; without the first test every message would count as
  // told.
  if (!toldWord_.isEmpty() && request.text.contains(toldWord_)) ++told_;
  else others_ << request.text;
  if (questionAnswer_ != platform::Cancel && request.buttons == platform::Buttons::Ok) return platform::Ok;
  return questionAnswer_;
}

std::optional<QString> ThreadSafePrompter::input(const platform::InputRequest&) { return std::nullopt; }
QStringList ThreadSafePrompter::files(const platform::FileRequest&) { return {}; }
QString ThreadSafePrompter::folder(const QString&, const QString&) { return {}; }
std::optional<QColor> ThreadSafePrompter::color(const QColor&, const QString&) { return std::nullopt; }

}  // namespace testsupport
