#pragma once
// The prompt service of a run without a screen (QT_QPA_PLATFORM=offscreen),
// and the one that answers while the program has installed none: nobody can
// answer a dialog, so every question is written to stderr and gets its
// cancelling answer (OK for a plain message, No / Cancel otherwise).

#include "platform/PromptService.h"

namespace platform {

class HeadlessPrompter final : public PromptService {
 public:
  Answer message(const MessageRequest& request) override;
  std::optional<QString> input(const InputRequest& request) override;
  QStringList files(const FileRequest& request) override;
  QString folder(const QString& title, const QString& startFolder) override;
  std::optional<QColor> color(const QColor& initial, const QString& title) override;

  // The line written for a message: "MsgBox[icon=<n>][<title>] <text>".
  static QString MessageLine(const MessageRequest& request);
};

}  // namespace platform
