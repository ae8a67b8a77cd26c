#pragma once
// Handing work to the desktop: web pages, mail links and files, the help
// file, the maker's tool program, the configured outside programs and the
// desktop's calculator and text editor. Everything goes through the shell
// service; programs start from an absolute path with an argument list.

#include <QString>

namespace shell::mdlSystem {

// Trims the address (the caller's text receives the trimmed form) and opens
// it; a failure goes to the error log only.
void GoWebURL(QString& address);
void GoWebURL(const QString& address);

// "<program folder>/<program title>软件操作手册.CHM"
QString HelpFilePath();
void ShowHelp();

// The tool program "TvTool" of the program folder in the mode of the command
// (1104 → 1, 1027 → 2, 1030 → 3, 1028 → 4, 1160 → 5).
QString ToolProgramPath();
void RunToolProgram(int commandId);

// Commands 1651..1655: outside program entry id − 1650 of SysInfo.ini.
void RunExternExe(int commandId);

// The desktop's calculator (1026) or text editor (1185).
void RunDesktopTool(int commandId);

}  // namespace shell::mdlSystem
