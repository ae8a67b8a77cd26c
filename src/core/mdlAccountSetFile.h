#pragma once
// The account-set file of the single-user edition: where it lies, and making
// it from the template when it is missing.

#include <QString>

namespace core::mdlSystem {

// The account-set file: the template itself when RunInfo is 1, else
// "<exe>Data.sys" in the work folder.
QString AccountSetFile();
// The set the single-user edition opens at start: the one opened last while
// the list still names it and its file is there, else AccountSetFile().
// The list is the management database gDbMng (not looked at when closed).
QString StartAccountSetFile();
// A single-user set the program opened: listed in gDbMng when it was not
// (the account-set window then offers it) and remembered for the next start.
void NoteOpenedSetFile(const QString& file);
// Makes the file from the template and initialises it when it is missing;
// false (with its message shown) when it could not be made.
bool EnsureAccountSetFile(const QString& path);

}  // namespace core::mdlSystem
