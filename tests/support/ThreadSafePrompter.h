#pragma once
// A prompt service for desks saving at once on several threads: every
// message is recorded under a lock and the messages that contain the word
// the caller expects (a told conflict) are counted apart. Every question
// gets the cancelling answer unless told otherwise: nobody answers a race.
// Installs itself; the previous prompt service comes back on destruction.

#include <mutex>
#include <optional>

#include <QString>
#include <QStringList>

#include "platform/PromptService.h"

namespace testsupport {

class ThreadSafePrompter final : public platform::PromptService {
 public:
  explicit ThreadSafePrompter(QString toldWord = {});
  ~ThreadSafePrompter() override;
  ThreadSafePrompter(const ThreadSafePrompter&) = delete;
  ThreadSafePrompter& operator=(const ThreadSafePrompter&) = delete;

  // The answer every question gets from now on (Cancel at first; any other
  // answer and a plain message is answered Ok).
  void answerQuestions(platform::Answer a) { questionAnswer_ = a; }
  // Every message so far, in the order the threads showed them.
  QStringList messages() const;
  // How many messages contained the told word.
  int told() const;
  // The messages without the told word.
  QStringList others() const;

  platform::Answer message(const platform::MessageRequest& request) override;
  std::optional<QString> input(const platform::InputRequest& request) override;
  QStringList files(const platform::FileRequest& request) override;
  QString folder(const QString& title, const QString& startFolder) override;
  std::optional<QColor> color(const QColor& initial, const QString& title) override;

 private:
  platform::PromptService* previous_;
  const QString toldWord_;
  mutable std::mutex mutex_;
  QStringList messages_;
  QStringList others_;
  int told_ = 0;
  platform::Answer questionAnswer_ = platform::Cancel;
};

}  // namespace testsupport
