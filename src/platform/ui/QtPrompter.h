#pragma once
// The prompt service of the running program: Qt's own dialogs.

#include "platform/PromptService.h"

namespace platform {

class QtPrompter final : public PromptService {
 public:
  Answer message(const MessageRequest& request) override;
  std::optional<QString> input(const InputRequest& request) override;
  QStringList files(const FileRequest& request) override;
  QString folder(const QString& title, const QString& startFolder) override;
  std::optional<QColor> color(const QColor& initial, const QString& title) override;

  // Turns "desc|*.a|desc2|*.b;*.c" into Qt's ";;"-separated filter.
  static QString QtFilter(const QString& filter);
};

}  // namespace platform
