#pragma once
// Where the program lives and what it is called. The program folder is the
// folder of the executable unless TVBATH_HOME names another one: an installed
// copy cannot write beside itself, and tests and the demo need a folder of
// their own.

#include <QString>

namespace platform {

// The executable name without extension; it feeds file names
// ("tvbathData.sys", "tvbath_mgr") and the settings key path.
QString ExeName();

// The program folder, without a trailing separator.
QString ProgramFolder();
// Lets a test or the demo point the program at another folder at run time.
void SetProgramFolder(const QString& folder);

// True when the demo bath house is asked for (TVBATH_DEMO=1): a new
// single-user account set then starts with its tiles, technicians, rate lists
// and goods.
bool DemoRequested();

// The per-user configuration folder that replaces the registry.
QString UserConfigFolder();
void SetUserConfigFolder(const QString& folder);

// True when `path`, once made absolute and cleaned, lies inside `folder`
// (or is the folder itself). Paths built from typed text or stored data use
// this before they touch the file system.
bool IsInsideFolder(const QString& path, const QString& folder);

// Joins a folder and a name that must stay inside it; returns an empty text
// when the name would climb out (".." parts, absolute names).
QString SafeJoin(const QString& folder, const QString& name);

// Makes a file private to the user (mode 0600); used for database files and
// settings that hold a password.
bool MakePrivate(const QString& path);

// Clears read-only marks so the program can write the file again.
void ResetFileAttributes(const QString& path);

}  // namespace platform
