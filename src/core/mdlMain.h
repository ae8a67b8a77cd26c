#pragma once
// The program's entry road: single-instance test, identity, initialisation,
// main window, command line.

#include <QString>

namespace core::mdlMain {

// The first token of a command line: trimmed, cut before the first TAB, then
// before the first "/", double quotes removed, trimmed again. Only whether it
// is empty matters to the start-up.
QString GetCmdLineFile(const QString& commandLine);

// The message a second start shows: "程序" + executable name + " 已经运行！".
QString AlreadyRunningMessage();

}  // namespace core::mdlMain
