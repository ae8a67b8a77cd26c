#pragma once
// The program's entry road: single-instance test, identity, initialisation,
// main window, command line.

#include <QString>

namespace core::mdlMain {

// The start-up road as far as it is built: a second start shows the running
// message, asks the first instance to come to the front and ends; the first
// sets the product identity and reads the command line. Returns the exit code.
// TVBATH_TEST_HOLD_MS keeps the first instance running that many milliseconds
// (for the single-instance test); it then says so on stderr.
int Main();

// Brings the window of this instance to the front (the modal dialog when one
// is open, else the login or main window), restored from minimised.
void RaiseTopWindow();

// The first token of a command line: trimmed, cut before the first TAB, then
// before the first "/", double quotes removed, trimmed again. Only whether it
// is empty matters to the start-up.
QString GetCmdLineFile(const QString& commandLine);

// The message a second start shows: "程序" + executable name + " 已经运行！".
QString AlreadyRunningMessage();

}  // namespace core::mdlMain
