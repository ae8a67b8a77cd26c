#pragma once
// Opening files, folders, web pages and mail addresses, and starting outside
// programs. Programs always start from an absolute path with an argument
// list: no command line ever passes through a shell.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {

class ShellService {
 public:
  virtual ~ShellService() = default;

  // A web page, a "mailto:" address or a file:// URL, in the desktop's handler.
  virtual bool openUrl(const QUrl& url) = 0;
  // Starts a program detached; false when it could not be started.
  virtual bool startProgram(const QString& program, const QStringList& arguments, const QString& workingFolder = {}) = 0;

  bool openPath(const QString& path) { return openUrl(QUrl::fromLocalFile(path)); }

  static ShellService& instance();
  static void setInstance(ShellService* service);  // not owned; nullptr restores the desktop one
};

// Runs a program to its end (pg_dump, pg_restore and the like) and collects
// its output. Returns the exit code, or -1 when it could not start or timed out.
struct ProcessResult {
  int exitCode = -1;
  QByteArray output;
  QByteArray errorOutput;
  QString errorText;  // why it failed to start or finish
};
ProcessResult RunProcess(const QString& program, const QStringList& arguments, int timeoutMs = 600000,
                         const QStringList& extraEnvironment = {});

// Finds a program on the PATH (or in the given extra folders); empty when missing.
QString FindProgram(const QString& name, const QStringList& extraFolders = {});

}  // namespace platform
