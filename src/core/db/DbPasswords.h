#pragma once
// The database passwords the classic Access files carried. SQLite files have
// no password, so the values only travel with the connection settings (they
// keep the settings compatible); keep them here, not spread through the code.

#include <QString>

namespace core {

// System and language databases.
inline QString SystemDbPassword() { return QStringLiteral("vk580"); }
// Account sets, the template database and the goods exchange file.
inline QString AccountSetDbPassword() { return QStringLiteral("pqmrtz_902817"); }

}  // namespace core
