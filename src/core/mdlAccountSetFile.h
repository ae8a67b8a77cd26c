#pragma once
// The account-set file of the single-user edition: where it lies, and making
// it from the template when it is missing.

#include <QString>

namespace core::mdlSystem {

// The account-set file: the template itself when RunInfo is 1, else
// "<exe>Data.sys" in the work folder.
QString AccountSetFile();
// Makes the file from the template and initialises it when it is missing;
// false (with its message shown) when it could not be made.
bool EnsureAccountSetFile(const QString& path);

}  // namespace core::mdlSystem
