#pragma once
// Connecting the account set, and emptying a table on a connection.

#include <QString>

#include "core/DbGlobals.h"

namespace core::mdlSystem {

// Opens a new connection on the current settings (gDBType, gDBSource,
// gDBName, gDBUser, gDBPwd) into `conn`, replacing what it held. File mode
// always uses the account-set password, whatever gDBPwd holds. A file that
// cannot be opened shows LastError followed by "连接失败！" and leaves `conn`
// empty; in server mode a failure shows nothing and leaves the unopened
// connection in `conn` for the caller to report.
bool DBAdoConnect(DbToolPtr& conn);

// Where a connect goes: the globals above, or the values of another set
// (the account-set window connects a set before it becomes the open one).
struct ConnectSettings {
  int type = 0;
  QString source;  // file path, or server
  QString name;    // server mode: the database
  QString user;
  QString password;  // server mode only
};
ConnectSettings CurrentConnectSettings();
bool DBAdoConnect(DbToolPtr& conn, const ConnectSettings& settings);

// Deletes every row of the table on that connection. The outcome is not
// reported; a name that is not a plain identifier is not run at all.
void DBAdoDelTable(DbToolPtr& conn, const QString& table);

}  // namespace core::mdlSystem
