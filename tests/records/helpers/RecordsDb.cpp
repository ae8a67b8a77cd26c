/*
 * Opens a private pair of databases for one test, makes them the process-wide ones and switches
 * between logged-in users. open() has to succeed first: it opens both databases, sets the core
 * globals, adds the test role and logs Admin in. Each login() then rewrites the user's permission
 * row and builds a new session on the same database. The free functions prepare a list grid and
 * make the database itself refuse chosen deletes.
 */
#include "records/helpers/RecordsDb.h"

#include <QDir>

#include "core/DbGlobals.h"
#include "core/db/DbSession.h"
#include "grid/FlexGridModel.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace recordstest {

RecordsDb::RecordsDb() : db_(std::make_shared<core::DbTool>()), sys_(std::make_shared<core::DbTool>()) {}

// The books are checked while the session and globals are still in place. The session goes before
// the databases, and the login returns to user 1 so that nothing carries over into the next test.
RecordsDb::~RecordsDb() {
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  session_.reset();
  params::gLoginID = 1;
  params::gUserName = QStringLiteral("Admin");
  params::mdlSystem::ClearUserPermissions();
  // The globals are released only if they still point to this object's databases; a RecordsDb
  // opened later may have replaced them.
  if (core::gDbAdo == db_) core::gDbAdo.reset();
  if (core::gDbSys == sys_) core::gDbSys.reset();
}

bool RecordsDb::open(int engine) {
  // Counts openings over the whole process, so folders run r1, r2 and so on.
  static int n = 0;
  engine_ = engine;
  const QString folder = dir_.path() + QStringLiteral("/r%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  if (!testsupport::OpenShippedDb(*sys_, engine, folder, QStringLiteral("sys"), &error_)) return false;
  core::gDbAdo = db_;
  core::gDbSys = sys_;
  // login() gives this role's ID, 99901, in its permission rows; the role's Code is kCommand as
  // text, "9901".
  if (!exec(QStringLiteral("Insert Into Sys_Roles (ID, ParentID, OrderNo, Code, Name, PermString) "
                           "Values (99901, 0, 99, ?, 'test', 'AAAAAAA')"),
            {QString::number(kCommand)}))
    return false;
  return login(1, QStringLiteral("Admin"), QString());
}

bool RecordsDb::sysExec(const QString& sql, const QVariantList& params) {
  if (sys_->Execute(sql, params)) return true;
  error_ = sys_->LastError();
  return false;
}

bool RecordsDb::addUser(int id, const QString& name, int group, int authGrade) {
  return insert(QStringLiteral("Sys_Users"), {{"ID", id},
                                              {"Code", QStringLiteral("U%1").arg(id)},
                                              {"Name", name},
                                              {"ParentID", 1},
                                              {"GroupID", group},
                                              {"AuthGrade", authGrade}});
}

bool RecordsDb::login(int id, const QString& name, const QString& perm, int onlyOperMe) {
  // Removing the old row first lets a user log in again with other rights. If either statement
  // fails, the login globals and the session keep their earlier values.
  if (!exec(QStringLiteral("Delete From Sys_Permission Where UserID = ?"), {id})) return false;
  if (!perm.isEmpty() &&
      !exec(QStringLiteral("Insert Into Sys_Permission (UserID, RoleID, PermString) Values (?, 99901, ?)"), {id, perm}))
    return false;
  params::gLoginID = id;
  params::gUserName = name;
  params::mdlSystem::InitUserPermAll(0);
  params::AccountSession::Parts parts;
  parts.user.name = name;
  parts.user.loginID = id;
  parts.params.OnlyOperMe = onlyOperMe;
  parts.softID = 27;
  // Replaces the previous session, so a reference taken from session() before this call must not
  // be used afterwards.
  session_ = std::make_unique<params::AccountSession>(db_, parts);
  return true;
}

void FillGrid(grid::FlexGridModel& grid, const QList<std::tuple<qint64, QString, QString>>& rows) {
  grid.setCols(4);
  grid.setFixedCols(1);
  grid.setRows(1);
  grid.setFixedRows(1);
  const QStringList keys{QString(), QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Name")};
  for (int c = 0; c < keys.size(); ++c) grid.setColKey(c, keys[c]);
  for (const auto& [id, code, name] : rows) {
    // Rows() is read before the append, so with only the header present the first record is
    // numbered 1.
    const int r = grid.AppendRow({QString::number(grid.Rows()), QString::number(id), code, name});
    grid.setIsSelected(r, true);
  }
}

// The trigger and function names are fixed, so this can be used once per opened database.
// PostgreSQL needs the function created before the trigger that names it.
bool RefuseDeleteWhere(RecordsDb& b, const QString& table, const QString& column, int value) {
  const auto session = b.db().session();
  if (b.engine() == 0)
    return session->runNative(QStringLiteral("CREATE TRIGGER t_refuse BEFORE DELETE ON %1 WHEN OLD.%2 = %3 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                  .arg(table, column)
                                  .arg(value),
                              {}, nullptr);
  return session->runNative(QStringLiteral("CREATE FUNCTION tv_refuse() RETURNS trigger LANGUAGE plpgsql AS "
                                           "$$BEGIN RAISE EXCEPTION 'refused'; END$$"),
                            {}, nullptr) &&
         session->runNative(QStringLiteral("CREATE TRIGGER t_refuse BEFORE DELETE ON %1 FOR EACH ROW "
                                           "WHEN (OLD.%2 = %3) EXECUTE FUNCTION tv_refuse()")
                                .arg(table.toLower(), column.toLower())
                                .arg(value),
                            {}, nullptr);
}

}  // namespace recordstest
