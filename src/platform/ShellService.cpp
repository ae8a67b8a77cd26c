/*
 * Hands URLs to the desktop, starts detached programs, and runs others to their end while
 * collecting their output. Callers reach the first two through instance(), which setInstance() can
 * redirect. RunProcess and FindProgram are free functions outside that switch, so a replaced
 * service does not intercept them.
 */
#include "platform/ShellService.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {
class DesktopShell final : public ShellService {
 public:
  bool openUrl(const QUrl& url) override { return url.isValid() && QDesktopServices::openUrl(url); }
  bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder) override {
    const QFileInfo fi(program);
    // A bare name such as "pg_dump" is refused here, not searched for on the PATH.
    if (!fi.isAbsolute() || !fi.isFile() || !fi.isExecutable()) return false;
    return QProcess::startDetached(program, arguments, workingFolder);
  }
};
ShellService* g_shell = nullptr;
}  // namespace

ShellService& ShellService::instance() {
  if (g_shell) return *g_shell;
  static DesktopShell desktop;
  return desktop;
}

void ShellService::setInstance(ShellService* service) { g_shell = service; }

ProcessResult RunProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                         const QStringList& extraEnvironment) {
  ProcessResult result;
  QProcess p;
  if (!extraEnvironment.isEmpty()) {
    // The caller's entries replace inherited ones of the same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : extraEnvironment) {
      const int eq = entry.indexOf('=');
      // Splits at the first "=" only: "A=b=c" sets A to "b=c". Entries without "=" or without a
      // name are skipped.
      if (eq > 0) env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
  }
  p.start(program, arguments);
  // exitCode keeps its initial -1 on each early return; only a normal exit sets it.
  if (!p.waitForStarted(30000)) {
    result.errorText = p.errorString();
    return result;
  }
  if (!p.waitForFinished(timeoutMs)) {
    // The error text is read before kill(), which would replace the timeout with a crash error.
    // The second wait lets the process end, so the output written so far can still be collected.
    result.errorText = p.errorString();
    p.kill();
    p.waitForFinished(5000);
    result.output = p.readAllStandardOutput();
    result.errorOutput = p.readAllStandardError();
    return result;
  }
  result.output = p.readAllStandardOutput();
  result.errorOutput = p.readAllStandardError();
  // After a crash exitCode() has no valid meaning, so -1 stays.
  if (p.exitStatus() != QProcess::NormalExit) {
    result.errorText = p.errorString();
    return result;
  }
  result.exitCode = p.exitCode();
  return result;
}

QString FindProgram(const QString& name, const QStringList& extraFolders) {
  // The extra folders are tried in the given order and win over the PATH.
  for (const QString& f : extraFolders) {
    const QString p = QDir(f).filePath(name);
    if (QFileInfo(p).isExecutable()) return p;
  }
  return QStandardPaths::findExecutable(name);
}

}  // namespace platform
