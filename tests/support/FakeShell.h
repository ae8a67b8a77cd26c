#pragma once
// A shell service that only records what it was asked to open or start.

#include <QList>
#include <QPair>

#include "platform/ShellService.h"

namespace testsupport {

class FakeShell final : public platform::ShellService {
 public:
  FakeShell();
  ~FakeShell() override;

  bool openUrl(const QUrl& url) override;
  bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override;

  QList<QUrl> opened;
  QList<QPair<QString, QStringList>> started;
  bool result = true;  // what the calls answer
};

}  // namespace testsupport
