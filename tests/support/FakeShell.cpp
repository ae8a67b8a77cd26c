/*
 * Takes the shell service's place while it lives and logs calls in order.
 */
#include "support/FakeShell.h"

namespace testsupport {

FakeShell::FakeShell() { platform::ShellService::setInstance(this); }
FakeShell::~FakeShell() { platform::ShellService::setInstance(nullptr); }

bool FakeShell::openUrl(const QUrl& url) {
  opened << url;
  return result;
}

bool FakeShell::startProgram(const QString& program, const QStringList& arguments, const QString&) {
  // Recorded even when result is false; the working folder is dropped.
  started << qMakePair(program, arguments);
  return result;
}

}  // namespace testsupport
