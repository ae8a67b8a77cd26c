#pragma once
// Internal to the database layer: how a DbTool's FileName names a PostgreSQL
// server, and how a database name is spelt on it.

#include <QString>

namespace core::pgserver {

inline constexpr int kDefaultPort = 5432;

struct Address {
  QString host;
  int port = kDefaultPort;
};

// "host", "host:port" or "host,port" (the SQL Server way of writing it);
// an empty text is the local server.
Address Parse(const QString& fileName);

// The name as the server keeps it: folded to lower case; "master" and the
// empty text mean the maintenance database "postgres".
QString DatabaseName(const QString& name);

}  // namespace core::pgserver
