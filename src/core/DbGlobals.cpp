/*
 * Defines the shared connection settings and the shared handles, which start empty.
 */
#include "core/DbGlobals.h"

namespace core {

int gDBType = 0;
QString gDBSource;
QString gDBName;
QString gDBUser = QStringLiteral("sa");
QString gDBPwd;
QString gDBProj;
QString gDBCaption;

DbToolPtr gDbAdo;
DbToolPtr gDbSys;
DbToolPtr gDbLan;
DbToolPtr gDbTemp;
DbToolPtr gDbMng;
int gDBVer = 0;

// Drops only these references; a connection someone else still holds stays alive.
void CloseSharedConnections() {
  gDbAdo.reset();
  gDbSys.reset();
  gDbLan.reset();
  gDbTemp.reset();
  gDbMng.reset();
}

}  // namespace core
