/*
 * Cuts a command line down to its first token and builds the second-start message.
 */
#include "core/mdlMain.h"

#include "platform/Paths.h"

namespace core::mdlMain {

QString GetCmdLineFile(const QString& commandLine) {
  QString s = commandLine.trimmed();
  if (const int tab = s.indexOf('\t'); tab >= 0) s = s.left(tab);
  // A line that begins with a slash, such as "/s", therefore gives an empty text.
  if (const int slash = s.indexOf('/'); slash >= 0) s = s.left(slash);
  s.remove('"');
  return s.trimmed();
}

QString AlreadyRunningMessage() { return QStringLiteral("程序") + platform::ExeName() + QStringLiteral(" 已经运行！"); }

}  // namespace core::mdlMain
