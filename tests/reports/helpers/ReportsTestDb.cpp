/*
 * Opens a pair of databases for a report test and points the program's global state at them. The
 * constructor only fixes the clock and creates the two database objects; open has to succeed
 * before anything else is used. From then on the globals share ownership of the databases with the
 * object, and the destructor takes them back. Failures are kept as error text for the test to
 * print.
 */
#include "reports/helpers/ReportsTestDb.h"

#include <QDir>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/mdlReg.h"
#include "params/ParamGlobals.h"
#include "support/ShippedDb.h"
#include "support/BooksCheck.h"

namespace reportstest {

Books::Books()
    : clock_(QDateTime(QDate(2026, 3, 10), QTime(9, 0))),
      db_(std::make_shared<core::DbTool>()),
      sys_(std::make_shared<core::DbTool>()) {}

// The closing check needs the database still open, so it comes first. A global is reset only if it
// still points at this object's database, so one set by somebody else survives.
Books::~Books() {
  if (db_) testsupport::CheckBooksAtEnd(*db_);
  if (core::gDbAdo == db_) core::gDbAdo.reset();
  if (core::gDbSys == sys_) core::gDbSys.reset();
  core::gDftPathRpt.clear();
}

bool Books::open(int engine) {
  // The counter gives every call its own folder, so a repeated open does not meet the files of an
  // earlier one.
  static int n = 0;
  engine_ = engine;
  const QString folder = dir_.path() + QStringLiteral("/b%1").arg(++n);
  QDir().mkpath(folder);
  if (!testsupport::OpenShippedDb(*db_, engine, folder, QStringLiteral("tmptv"), &error_)) return false;
  // The system database is opened on engine 0 whatever engine the test asks for; only the account
  // set follows the parameter.
  if (!testsupport::OpenShippedDb(*sys_, 0, folder, QStringLiteral("sys"), &error_)) return false;
  core::gDbAdo = db_;
  core::gDbSys = sys_;
  core::gDftPathRpt = folder_.sub(QStringLiteral("Report"));
  core::mdlReg::InitSettingPaths(QStringLiteral("SOFTWARE\\Orvasoft\\tvbath"), QStringLiteral("Postion"),
                                 QStringLiteral("Setting"), QStringLiteral("WzdFile"), QStringLiteral("RecentFile"));
  core::mdlReg::UseIniSettings(folder_.path() + QStringLiteral("/Config.ini"));
  params::gUserName = QStringLiteral("张三");
  params::gLoginID = 1;
  params::gImgSaveMode = 0;
  return true;
}

QString Books::reportFolder() const { return core::gDftPathRpt; }

bool Books::insertSys(const QString& table, const QVariantMap& row) {
  QStringList names, marks;
  QVariantList values;
  // Names, marks and values are filled in one pass, so each mark lines up with its column. Names
  // are quoted and values are bound.
  for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
    names << core::DbTool::QuoteIdentifier(it.key());
    marks << QStringLiteral("?");
    values << it.value();
  }
  if (sys_->Execute(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                        .arg(core::DbTool::QuoteIdentifier(table), names.join(','), marks.join(',')),
                    values))
    return true;
  error_ = sys_->LastError();
  return false;
}

QString ArtifactPath(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// Text in another format gives an invalid date-time, not an error.
QDateTime DT(const char* text) {
  return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}  // namespace reportstest
