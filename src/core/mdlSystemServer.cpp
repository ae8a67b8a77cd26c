/*
 * Creates the databases behind new account sets. CreateServerAccountSet has EnsureServerDatabase
 * build the template when it is missing and then makes the new database from it, while
 * CopyDatabaseFile does the like for a database file. The functions that can fail return false and
 * put the reason in error, which may be null.
 */
#include "core/mdlSystemServer.h"

#include <QFile>
#include <QFileInfo>

#include "core/ShippedData.h"
#include "core/db/DbFileTool.h"
#include "core/db/DbServerTool.h"
#include "core/db/DbTool.h"

namespace core::mdlSystem {

namespace {
bool failWith(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// Takes over the login of server and changes only the database name; db is not opened here.
void pointAt(DbTool& db, const DbTool& server, const QString& database) {
  db.SetDbType(1);
  db.SetFileName(server.FileName());
  db.SetUserName(server.UserName());
  db.SetPassword(server.Password());
  db.SetDBName(database);
}
}  // namespace

QString ServerTemplateName() { return ShippedData::kTemplate; }

bool EnsureServerDatabase(const DbTool& server, const QString& database, const QString& shippedName, QString* error) {
  DbServerTool tool = DbServerTool::For(server);
  if (tool.Exists(database)) return true;
  DbTool db;
  pointAt(db, server, database);
  if (!db.CreateNew()) {
    // Another workstation may have made it a moment ago.
    if (tool.Exists(database)) return true;
    return failWith(error, db.LastError());
  }
  QString buildError;
  if (!ShippedData::Build(db, shippedName, &buildError)) {
    db.Close();
    // Left in place, a half-built database would satisfy the Exists test of the next call and pass
    // for a complete one.
    tool.DropDatabase(database);
    return failWith(error, buildError);
  }
  db.Close();
  return true;
}

bool CreateServerAccountSet(const DbTool& server, const QString& code, QString* error) {
  if (!EnsureServerDatabase(server, ServerTemplateName(), ShippedData::kTemplate, error)) return false;
  DbTool db;
  pointAt(db, server, code);
  if (!db.CreateNew(ServerTemplateName())) return failWith(error, db.LastError());
  db.Close();
  return true;
}

bool CopyDatabaseFile(const QString& from, const QString& to, QString* error) {
  if (QFileInfo::exists(to)) return failWith(error, QStringLiteral("文件已经存在：") + to);
  DbTool source;
  source.SetDbType(0);
  source.SetFileName(from);
  if (!source.Open()) {
    // A template that cannot be opened for writing (a read-only
    // installation) is copied as it lies; nobody writes to it.
    if (QFileInfo(from).isFile() && QFile::copy(from, to)) {
      // QFile::copy carries over the permissions, so a copy of a read-only template would itself
      // be read-only without this.
      QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      return true;
    }
    return failWith(error, source.LastError());
  }
  DbFileTool files;
  if (!files.BackupTo(source, to)) return failWith(error, files.LastError());
  return true;
}

}  // namespace core::mdlSystem
