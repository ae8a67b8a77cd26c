#pragma once
// The connection settings of the open account set (SysInfo.ini, section
// DBSet) and the shared connections. The account-set connection is opened
// only by the account-set connection code; everything else borrows it.

#include <memory>

#include <QString>

#include "core/db/DbTool.h"

namespace core {

// 0 = single-user edition (SQLite file), 1 = network edition (PostgreSQL).
inline int gDBType = 0;
inline QString gDBSource;
inline QString gDBName;
inline QString gDBUser;
inline QString gDBPwd;
inline QString gDBProj;

// The open account set.
inline std::unique_ptr<DbTool> gDbAdo;
// The system database (tvcfg.sys).
inline std::unique_ptr<DbTool> gDbSys;
// Version of the open account set (largest Sys_DBInfo.DBVer); gates the
// columns an older account set lacks.
inline int gDBVer = 0;

// Closes and drops the shared connections. The program calls it before its
// application object ends: a connection left to the exit handlers outlives
// the SQL drivers it was made with.
inline void CloseSharedConnections() {
  gDbAdo.reset();
  gDbSys.reset();
}

}  // namespace core
