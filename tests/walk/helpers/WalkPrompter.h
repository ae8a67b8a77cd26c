#pragma once
// The user of a walk at the prompt: a question (Yes/No, OK/Cancel) gets a
// random answer drawn from the step's own numbers, a plain message is
// read and closed, an input box gets its default text or is cancelled.
// Every message is recorded, so a step can tell what it was told. Safe to
// use from several desks' threads at once. Installs itself; the previous
// prompt service comes back on destruction.

#include <mutex>
#include <optional>

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include "platform/PromptService.h"

namespace walktest {

class WalkPrompter final : public platform::PromptService {
 public:
  WalkPrompter();
  ~WalkPrompter() override;
  WalkPrompter(const WalkPrompter&) = delete;
  WalkPrompter& operator=(const WalkPrompter&) = delete;

  // The draws of the answers from now on; the messages recorded so far are
  // forgotten.
  void startStep(quint32 seed);
  // Questions answered "yes" with this chance in percent (the rest "no" or
  // cancel); 100 for a user who agrees to everything.
  void setYesChance(int percent);
  QStringList messages() const;
  // A line the step's log shows with what the user was told (not a message).
  void note(const QString& text);
  QString lastMessage() const;

  platform::Answer message(const platform::MessageRequest& request) override;
  std::optional<QString> input(const platform::InputRequest& request) override;
  QStringList files(const platform::FileRequest& request) override;
  QString folder(const QString& title, const QString& startFolder) override;
  std::optional<QColor> color(const QColor& initial, const QString& title) override;

 private:
  platform::PromptService* previous_;
  mutable std::mutex mutex_;
  QRandomGenerator rng_;
  int yes_ = 75;
  QStringList messages_;
};

}  // namespace walktest
