#pragma once
// The database connection settings of section DBSet of SysInfo.ini, read at
// start-up and again whenever a dialog has rewritten the section. gDBPwd holds
// the decoded password; it is never shown or logged.

#include <QString>

namespace core {

extern int gDBType;       // 0 single-user files (SQLite), 1 network edition (PostgreSQL)
extern QString gDBSource; // server address
extern QString gDBUser;
extern QString gDBPwd;
extern QString gDBProj;   // management (project) database on the server
extern QString gDBName;   // the open account set's database

}  // namespace core
