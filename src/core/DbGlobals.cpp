#include "core/DbGlobals.h"

namespace core {

int gDBType = 0;
QString gDBSource;
QString gDBUser;
QString gDBPwd;
QString gDBProj;
QString gDBName;

}  // namespace core
