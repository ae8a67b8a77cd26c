#pragma once
// Administration of the network edition's database server (PostgreSQL):
// which databases exist, whether the login may make them, dropping one after
// ending its other sessions, and backups as pg_dump custom archives restored
// with pg_restore into a fresh database that then takes the old one's place.
// The server programs run as child processes with argument lists; the
// password reaches them only through PGPASSWORD in their environment.

#include <QString>
#include <QStringList>

namespace core {

class DbTool;

class DbServerTool {
 public:
  // The server ("host" or "host:port"), login and password.
  DbServerTool(QString server, QString user, QString password);
  // The server, login and password of a connection's properties.
  static DbServerTool For(const DbTool& settings);

  // The login holds the right to create databases (CREATEDB or superuser):
  // what the network edition asks before it creates or drops an account set.
  bool CanCreateDatabases();
  // The databases of the server (templates left out), by name.
  QStringList Databases();
  bool Exists(const QString& database);
  // Ends every other session on the database.
  bool EndSessions(const QString& database);
  // Ends its sessions and drops it; true when it is gone (also when it never was).
  bool DropDatabase(const QString& database);

  // Writes a custom-format archive of the database to `file`. The archive is
  // written beside the file first and moved over it only when complete, so a
  // failed backup never leaves a half file nor spoils an older one.
  bool Backup(const QString& database, const QString& file);
  // Restores an archive into a new database and, when that succeeded
  // completely and the copy holds every one of `requiredTables`, lets it take
  // the place of `database` (replacing one that exists). A failed restore
  // leaves `database` as it was.
  bool Restore(const QString& file, const QString& database, const QStringList& requiredTables = {});

  QString LastError() const { return lastError_; }

  // pg_dump / pg_restore: on the PATH or in the server's own folder.
  static QString ProgramPath(const QString& name);

 private:
  bool admin(const QString& sql, const QStringList& values = {}, QStringList* firstColumn = nullptr);
  bool runTool(const QString& name, const QStringList& arguments);
  bool fail(const QString& message);

  QString server_, user_, password_;
  QString lastError_;
};

}  // namespace core
