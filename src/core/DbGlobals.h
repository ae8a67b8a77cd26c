#pragma once
// The database connections and the connection settings every module reads.
// The settings are read at start-up (SysInfo.ini, section DBSet) and set by
// the callers of mdlSystem::DBAdoConnect before each connect.

#include <memory>

#include <QString>

#include "core/db/DbTool.h"

namespace core {

// 0 = the account set is a SQLite file; 1 = a database on the PostgreSQL server.
extern int gDBType;
// File mode: the full path of the account-set file. Server mode: the server ("host[:port]").
extern QString gDBSource;
// Server mode: the account set's database (its code).
extern QString gDBName;
extern QString gDBUser;
// The server password (kept only in memory in the clear).
extern QString gDBPwd;
// Server mode: the management (project) database.
extern QString gDBProj;
// Display name of the open account set (DBList.ChineseName); the main
// window's caption begins with it.
extern QString gDBCaption;

using DbToolPtr = std::shared_ptr<DbTool>;

// The open account set; empty until the first successful connect.
extern DbToolPtr gDbAdo;
// The system, language, template and management databases.
extern DbToolPtr gDbSys;
extern DbToolPtr gDbLan;
extern DbToolPtr gDbTemp;
extern DbToolPtr gDbMng;

// Version of the open account set (largest Sys_DBInfo.DBVer); gates the
// columns an older account set lacks.
extern int gDBVer;

// Closes and drops the shared connections. The program calls it before its
// application object ends: a connection left to the exit handlers outlives
// the SQL drivers it was made with.
void CloseSharedConnections();

}  // namespace core
