#pragma once
// The prompt service of a run without a screen (QT_QPA_PLATFORM=offscreen):
// nobody can answer a dialog, so every question is written to stderr and gets
// its cancelling answer (OK for a plain message, No / Cancel otherwise).

#include "platform/PromptService.h"

namespace core {

class HeadlessPrompter final : public platform::PromptService {
 public:
  platform::Answer message(const platform::MessageRequest& request) override;
  std::optional<QString> input(const platform::InputRequest& request) override;
  QStringList files(const platform::FileRequest& request) override;
  QString folder(const QString& title, const QString& startFolder) override;
  std::optional<QColor> color(const QColor& initial, const QString& title) override;

  // The line written for a message: "MsgBox[icon=<n>][<title>] <text>".
  static QString MessageLine(const platform::MessageRequest& request);
};

}  // namespace core
