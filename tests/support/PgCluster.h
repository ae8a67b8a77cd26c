#pragma once
// A throwaway PostgreSQL 15 cluster for the tests that need a server: made by
// initdb in a temporary folder, listening on a free port of 127.0.0.1 with
// password authentication, started once per test process on first use and
// stopped at its end (a watchdog stops it too if the process dies). Under
// CTest the cluster folder is copied from one made once per run (TV_PG_TEMPLATE). Run as
// root (CI), the server runs as the unprivileged "postgres" user. It runs with
// fsync off unless TV_PG_FSYNC=on (benchmarks of durable commits).
//
// Under CTest the test processes share one server started for the whole run
// (TV_PG_SHARED names its folder): starting a server, and building the shipped
// databases on it, cost each process seconds. Every database a process makes
// here has a name of its own and is dropped when the process ends. A test class
// that makes databases with fixed names, or lists the server's databases, runs
// on a server of its own (TV_PG_PRIVATE=1, set for it in tests/CMakeLists.txt).

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace testsupport {

class PgCluster {
 public:
  static PgCluster& instance();

  // The server binaries are installed (/usr/lib/postgresql/15/bin, or the
  // folder named by TV_PG_BIN).
  bool available() const { return available_; }
  bool running() const { return running_; }
  // Why the cluster is not running.
  QString error() const { return error_; }

  QString host() const { return QStringLiteral("127.0.0.1"); }
  int port() const { return port_; }
  QString user() const { return QStringLiteral("tvtest"); }
  QString password() const { return password_; }
  // "127.0.0.1:port", the form DbTool's FileName takes.
  QString address() const { return host() + ':' + QString::number(port_); }
  QString binFolder() const { return bin_; }

  // A new empty database with a unique name; empty text on failure.
  QString createDatabase(const QString& prefix = QStringLiteral("tvtest"));
  // A new database copied from `templateName` (which nobody may be connected
  // to); empty on failure, with the reason in error().
  QString createDatabaseFrom(const QString& templateName, const QString& prefix = QStringLiteral("tvtest"));
  // Drops a database this process made (a test that makes many, one after
  // the other, gives each back when done with it). False when it could not.
  bool dropDatabase(const QString& name);
  // A database that `fill` builds once and that callers then copy with
  // createDatabaseFrom: once per run on the shared server (the other
  // processes wait for the first), once per process on a server of its own.
  // `key` is a lower-case name; `fill` gets the new database's name and must
  // leave no connection to it. Empty on failure.
  QString buildOnce(const QString& key, const std::function<bool(const QString& dbName, QString* error)>& fill,
                    QString* error = nullptr);
  // The server is the one of the whole run, not this process's own.
  bool shared() const { return shared_; }

  // Points a DbTool (or anything with its setters) at a database of the cluster.
  template <class Db>
  void configure(Db& db, const QString& dbName) const {
    db.SetDbType(1);
    db.SetFileName(address());
    db.SetDBName(dbName);
    db.SetUserName(user());
    db.SetPassword(password());
  }

  void stop();

  // Makes the cluster folder that the test processes of one CTest run copy
  // instead of running initdb each (TV_PG_TEMPLATE); 0 on success or when
  // the server binaries are missing.
  static int MakeTemplate(const QString& folder);
  // Starts the server the test processes of one CTest run share, on a copy of
  // the template folder, and writes its port where they look (`folder`); a
  // watchdog stops it should CTest die first. StopShared ends it.
  static int StartShared(const QString& templateFolder, const QString& folder);
  static int StopShared(const QString& folder);

 private:
  explicit PgCluster(bool startNow = true);
  void start();
  bool joinShared();
  bool launch(const QString& data, int maxConnections, qint64 watchedPid, QString* out);
  bool admin(const QString& sql, const QVariantList& params = {}, QVariant* value = nullptr);
  void dropCreated();
  bool copyTemplate(const QString& tmpl, const QString& data);
  bool initCluster(const QString& data, QString* out);
  bool runAsServer(const QString& program, const QStringList& args, QString* output = nullptr);

  bool available_ = false;
  bool running_ = false;
  bool shared_ = false;
  QStringList created_;  // databases this process made on the shared server
  QString error_;
  QString bin_;
  QString base_;
  QString password_;
  int port_ = 0;
};

}  // namespace testsupport

// Skips a test (with a visible message) when the server binaries are missing
// outside CI; fails it when they are missing in CI or the cluster would not start.
#define TV_REQUIRE_PG()                                                                                         \
  do {                                                                                                          \
    auto& pg_ = testsupport::PgCluster::instance();                                                              \
    if (!pg_.available()) {                                                                                     \
      if (qEnvironmentVariableIsSet("CI")) QFAIL("PostgreSQL 15 server binaries missing in CI");                \
      QSKIP("PostgreSQL 15 server binaries not installed (/usr/lib/postgresql/15/bin): PostgreSQL case skipped"); \
    }                                                                                                           \
    if (!pg_.running()) QFAIL(qPrintable(QStringLiteral("PostgreSQL test cluster: ") + pg_.error()));           \
  } while (0)
