#pragma once
// Pieces of the program's entry that the rest of the system shares: the
// command-line token and the second-start message (raising this instance's
// window is in core/ui/TopWindow.h).
// The start-up road itself lives in the application (src/app).

#include <QString>

namespace core::mdlMain {

// The first token of a command line: trimmed, cut before the first TAB, then
// before the first "/", double quotes removed, trimmed again. Only whether it
// is empty matters to the start-up.
QString GetCmdLineFile(const QString& commandLine);

// The message a second start shows: "程序" + executable name + " 已经运行！".
QString AlreadyRunningMessage();

}  // namespace core::mdlMain
