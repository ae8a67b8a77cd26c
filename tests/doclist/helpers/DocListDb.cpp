/*
 * Opens the account set and the system database on one engine, publishes both through the shared
 * globals core::gDbAdo and core::gDbSys, and fills in member rows. A successful open comes before
 * every write, and the destructor withdraws the globals again.
 */
#include "doclist/helpers/DocListDb.h"

#include <QDir>

#include "core/DbGlobals.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace doclisttest {

ListDb::ListDb() : db_(std::make_shared<core::DbTool>()), sys_(std::make_shared<core::DbTool>()) {}

// The books are checked while the connection is still held. Each global is reset only if it still
// points at this object's database, so one set since by another owner survives.
ListDb::~ListDb() {
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  if (core::gDbAdo == db_) core::gDbAdo.reset();
  if (core::gDbSys == sys_) core::gDbSys.reset();
}

bool ListDb::open(int engine) {
  static int n = 0;
  // The counter gives each open a folder of its own, even when one object is opened twice.
  const QString folder = dir_.path() + QStringLiteral("/l%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  if (!testsupport::OpenShippedDb(*sys_, engine, folder, QStringLiteral("sys"), &error_)) return false;
  core::gDbAdo = db_;
  core::gDbSys = sys_;
  return true;
}

bool ListDb::sysExec(const QString& sql, const QVariantList& params) {
  if (sys_->Execute(sql, params)) return true;
  error_ = sys_->LastError();
  return false;
}

// With n = 5 and groups = 2, members 1, 3 and 5 land in group 2, and 2 and 4 in group 1. With
// groups = 0 every member gets GroupID 0. A failed insert rolls back everything.
bool ListDb::addMembers(int n, int groups) {
  if (!db_->BeginTrans()) return false;
  for (int g = 1; g <= groups; ++g) {
    if (!insert(QStringLiteral("Mem_Group"), {{"ID", g}, {"ParentID", 0}, {"Code", QStringLiteral("G%1").arg(g)},
                                              {"Name", QStringLiteral("分组%1").arg(g)}, {"OrderNo", g}})) {
      db_->RollbackTrans();
      return false;
    }
  }
  for (int i = 1; i <= n; ++i) {
    QVariantMap row{{"ID", i},
                    {"Code", QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0'))},
                    {"Name", QStringLiteral("会员%1").arg(i)},
                    {"GroupID", groups > 0 ? i % groups + 1 : 0}};
    if (!insert(QStringLiteral("Member"), row)) {
      db_->RollbackTrans();
      return false;
    }
  }
  return db_->CommitTrans();
}

}  // namespace doclisttest
