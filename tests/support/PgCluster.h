#pragma once
// A throwaway PostgreSQL 15 cluster for the tests that need a server: made by
// initdb in a temporary folder, listening on a free port of 127.0.0.1 with
// password authentication, started once per test process on first use and
// stopped at its end (a watchdog stops it too if the process dies). Under
// CTest the cluster folder is copied from one made once per run (TV_PG_TEMPLATE). Run as
// root (CI), the server runs as the unprivileged "postgres" user. It runs with
// fsync off unless TV_PG_FSYNC=on (benchmarks of durable commits).

#include <QString>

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

 private:
  explicit PgCluster(bool startNow = true);
  void start();
  bool copyTemplate(const QString& data);
  bool initCluster(const QString& data, QString* out);
  bool runAsServer(const QString& program, const QStringList& args, QString* output = nullptr);

  bool available_ = false;
  bool running_ = false;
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
