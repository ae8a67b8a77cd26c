#pragma once
// A prompt service for tests: answers come from queues the test fills, and
// every question asked is recorded so the test can assert its exact text.
// An unexpected question (empty queue) gets the cancelling answer and is
// still recorded.

#include <deque>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/PromptService.h"

namespace testsupport {

struct AskedPrompt {
  enum Kind { Message, Input, Files, Folder, Color } kind = Message;
  QString text;   // message text, input prompt or dialog title
  QString title;
  platform::Buttons buttons = platform::Buttons::Ok;
  platform::Icon icon = platform::Icon::None;
  QString filter;         // file dialogs
  QString initialFolder;  // file dialogs
  QString fileName;       // file dialogs
  bool save = false;
};

class ScriptedPrompter final : public platform::PromptService {
 public:
  // Installs itself as the prompt service; the previous one comes back on destruction.
  ScriptedPrompter();
  ~ScriptedPrompter() override;

  void answerMessage(platform::Answer a) { messages_.push_back(a); }
  void answerInput(const std::optional<QString>& text) { inputs_.push_back(text); }
  void answerFiles(const QStringList& paths) { files_.push_back(paths); }
  void answerFolder(const QString& path) { folders_.push_back(path); }
  void answerColor(const std::optional<QColor>& c) { colors_.push_back(c); }

  const QList<AskedPrompt>& asked() const { return asked_; }
  // The texts of the message boxes shown so far, in order.
  QStringList messageTexts() const;
  QString lastMessage() const;
  void clear() { asked_.clear(); }

  platform::Answer message(const platform::MessageRequest& request) override;
  std::optional<QString> input(const platform::InputRequest& request) override;
  QStringList files(const platform::FileRequest& request) override;
  QString folder(const QString& title, const QString& startFolder) override;
  std::optional<QColor> color(const QColor& initial, const QString& title) override;

 private:
  std::deque<platform::Answer> messages_;
  std::deque<std::optional<QString>> inputs_;
  std::deque<QStringList> files_;
  std::deque<QString> folders_;
  std::deque<std::optional<QColor>> colors_;
  QList<AskedPrompt> asked_;
};

}  // namespace testsupport
