#pragma once
// The database server dialog's work: testing a server and saving the
// connection settings of the network edition (section DBSet of SysInfo.ini;
// the password scrambled, never in the clear).

#include <QString>

namespace core::mdlLoginDB {

// The four boxes of the dialog, as typed.
struct ServerSettings {
  QString server;
  QString user;
  QString password;
  QString dbName;
};

QString ConnectFailedMessage();  // "连接服务器错误，…错误信息：" (the error follows)

// Connects to the server's maintenance database and says whether the
// server and the named database are there (`found` when both are; each
// window that tests says what follows). Writes nothing.
QString ConnectedMessage();  // "连接服务器和数据库成功!"
void TestConnection(const ServerSettings& typed, const QString& found = ConnectedMessage());

// Writes DBSource, DBUser, DBPwd (scrambled) and DBProj, trimmed, and loads
// the database settings again so the globals hold them at once.
void SaveSettings(const ServerSettings& typed);

}  // namespace core::mdlLoginDB
