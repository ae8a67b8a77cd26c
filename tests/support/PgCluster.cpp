#include "support/PgCluster.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>

namespace testsupport {

namespace {

bool asRoot() { return geteuid() == 0; }

void stopAtExit() { PgCluster::instance().stop(); }

int freePort() {
  QTcpServer s;
  if (!s.listen(QHostAddress::LocalHost, 0)) return 0;
  return s.serverPort();
}

}  // namespace

PgCluster& PgCluster::instance() {
  static PgCluster* cluster = new PgCluster();  // stopped by the post routine, never destroyed
  return *cluster;
}

PgCluster::PgCluster(bool startNow) {
  bin_ = qEnvironmentVariable("TV_PG_BIN", QStringLiteral("/usr/lib/postgresql/15/bin"));
  available_ = QFileInfo(bin_ + QStringLiteral("/initdb")).isExecutable() &&
               QFileInfo(bin_ + QStringLiteral("/pg_ctl")).isExecutable();
  if (!available_) {
    error_ = QStringLiteral("server binaries not found in ") + bin_;
    return;
  }
  if (startNow && !joinShared()) start();
}

bool PgCluster::joinShared() {
  const QString folder = qEnvironmentVariable("TV_PG_SHARED");
  if (folder.isEmpty() || qEnvironmentVariableIsSet("TV_PG_PRIVATE")) return false;
  QFile portFile(folder + QStringLiteral("/port"));
  QFile pwFile(folder + QStringLiteral("/password"));
  if (!portFile.open(QIODevice::ReadOnly) || !pwFile.open(QIODevice::ReadOnly)) return false;
  port_ = QString::fromUtf8(portFile.readAll()).trimmed().toInt();
  password_ = QString::fromUtf8(pwFile.readAll()).trimmed();
  if (port_ <= 0 || password_.isEmpty()) return false;
  shared_ = true;
  running_ = true;
  qAddPostRoutine(stopAtExit);  // drops this process's databases
  return true;
}

bool PgCluster::runAsServer(const QString& program, const QStringList& args, QString* output) {
  QProcess p;
  if (asRoot()) p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
  else p.start(program, args);
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    if (output) *output = QStringLiteral("timed out: ") + program;
    return false;
  }
  if (output) *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void PgCluster::start() {
  base_ = QDir::tempPath() + QStringLiteral("/tvpg_%1_%2").arg(QCoreApplication::applicationPid()).arg(QRandomGenerator::global()->generate(), 8, 16, QChar('0'));
  if (!QDir().mkpath(base_)) {
    error_ = QStringLiteral("cannot create ") + base_;
    return;
  }
  QFile::setPermissions(base_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (asRoot()) {
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(base_.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
      error_ = QStringLiteral("running as root needs the \"postgres\" user to own the cluster");
      return;
    }
  }
  QString out;
  const QString data = base_ + QStringLiteral("/data");
  if (!copyTemplate(qEnvironmentVariable("TV_PG_TEMPLATE"), data) && !initCluster(data, &out)) {
    error_ = QStringLiteral("initdb failed: ") + out;
    return;
  }
  if (!launch(data, 60, QCoreApplication::applicationPid(), &out)) {
    error_ = QStringLiteral("the server did not start: ") + out;
    return;
  }
  qAddPostRoutine(stopAtExit);
}

bool PgCluster::launch(const QString& data, int maxConnections, qint64 watchedPid, QString* out) {
  // A few tries: another process may take the port between probe and start.
  for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
    port_ = freePort();
    // Tests need no durability against power loss; benchmarks ask for it (TV_PG_FSYNC=on).
    const QString fsync = qEnvironmentVariable("TV_PG_FSYNC", QStringLiteral("off")) == QLatin1String("on")
                              ? QStringLiteral("on")
                              : QStringLiteral("off");
    QString opts = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=%3 -c shared_buffers=16MB "
                                  "-c max_connections=%4 -c synchronous_commit=on")
                       .arg(port_)
                       .arg(base_, fsync)
                       .arg(maxConnections);
    // Benchmarks that profile the server add settings of their own (a preloaded library).
    if (qEnvironmentVariableIsSet("TV_PG_SERVER_OPTIONS"))
      opts += QLatin1Char(' ') + qEnvironmentVariable("TV_PG_SERVER_OPTIONS");
    running_ = runAsServer(bin_ + QStringLiteral("/pg_ctl"),
                           {QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                            QStringLiteral("-D"), data, QStringLiteral("-l"), base_ + QStringLiteral("/server.log"),
                            QStringLiteral("-o"), opts},
                           out);
  }
  if (!running_) return false;
  // Should the watched process die without stopping the server, the watchdog does it.
  const QString stopCmd = (asRoot() ? QStringLiteral("runuser -u postgres -- ") : QString()) + bin_ +
                          QStringLiteral("/pg_ctl stop -m immediate -D '") + data + '\'';
  const QString watchdog = QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; %2 >/dev/null 2>&1; rm -rf '%3'")
                               .arg(watchedPid)
                               .arg(stopCmd, base_);
  // Detached from our output: CTest waits until every holder of a test's
  // output has closed it, and the watchdog outlives the test.
  QProcess dog;
  dog.setProgram(QStringLiteral("/bin/sh"));
  dog.setArguments({QStringLiteral("-c"), watchdog});
  dog.setStandardInputFile(QProcess::nullDevice());
  dog.setStandardOutputFile(QProcess::nullDevice());
  dog.setStandardErrorFile(QProcess::nullDevice());
  dog.startDetached();
  return true;
}

// One initdb per test run: CTest's fixture (pg.template) makes a cluster
// folder once and names it in TV_PG_TEMPLATE; each test process copies it
// and starts its own server on it, which keeps the processes apart.
bool PgCluster::copyTemplate(const QString& tmpl, const QString& data) {
  if (tmpl.isEmpty() || !QFileInfo::exists(tmpl + QStringLiteral("/data/PG_VERSION"))) return false;
  QFile pw(tmpl + QStringLiteral("/password"));
  if (!pw.open(QIODevice::ReadOnly)) return false;
  password_ = QString::fromUtf8(pw.readAll()).trimmed();
  if (password_.isEmpty()) return false;
  // cp -a keeps the owner (postgres, when run as root) and the modes.
  const int rc = QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), tmpl + QStringLiteral("/data"), data});
  return rc == 0;
}

bool PgCluster::initCluster(const QString& data, QString* out) {
  password_ = QString::number(QRandomGenerator::global()->generate64(), 36);
  const QString pwfile = base_ + QStringLiteral("/pw");
  {
    QFile f(pwfile);
    if (!f.open(QIODevice::WriteOnly)) {
      *out = QStringLiteral("cannot write ") + pwfile;
      return false;
    }
    f.write(password_.toUtf8() + '\n');
  }
  if (asRoot()) {
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(pwfile.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
      *out = QStringLiteral("cannot hand the password file to postgres");
      return false;
    }
  }
  const bool ok = runAsServer(bin_ + QStringLiteral("/initdb"),
                              {QStringLiteral("-D"), data, QStringLiteral("-U"), user(), QStringLiteral("--pwfile=") + pwfile,
                               QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("--auth-local=scram-sha-256"),
                               QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                               QStringLiteral("--no-sync")},
                              out);
  QFile::remove(pwfile);
  return ok;
}

int PgCluster::MakeTemplate(const QString& folder) {
  PgCluster cluster(false);
  if (!cluster.available_) return 0;  // nothing to share: the tests skip or fail on their own
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) return 1;
  if (asRoot()) {
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(folder.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) return 1;
  }
  QString out;
  cluster.base_ = folder;
  const bool ok = cluster.initCluster(folder + QStringLiteral("/data"), &out);
  if (!ok) {
    std::fprintf(stderr, "initdb failed: %s\n", qPrintable(out));
    return 1;
  }
  QFile pw(folder + QStringLiteral("/password"));
  if (!pw.open(QIODevice::WriteOnly)) return 1;
  pw.write(cluster.password_.toUtf8());
  return 0;
}

void PgCluster::stop() {
  if (!running_) return;
  if (shared_) {
    dropCreated();
    running_ = false;
    return;
  }
  running_ = false;
  runAsServer(bin_ + QStringLiteral("/pg_ctl"),
              {QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-D"), base_ + QStringLiteral("/data")});
  QDir(base_).removeRecursively();
}

QString PgCluster::createDatabase(const QString& prefix) { return createDatabaseFrom(QString(), prefix); }

QString PgCluster::createDatabaseFrom(const QString& templateName, const QString& prefix) {
  if (!running_) return {};
  static std::atomic<int> n{0};
  const QString name = QStringLiteral("%1_%2_%3").arg(prefix.toLower()).arg(QCoreApplication::applicationPid()).arg(++n);
  // A file copy of the template: its tables are small, and the cluster
  // runs without fsync, so the copy is much cheaper than building again.
  const bool ok = admin(templateName.isEmpty()
                            ? QStringLiteral("CREATE DATABASE \"%1\"").arg(name)
                            : QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE \"%2\" STRATEGY FILE_COPY").arg(name, templateName));
  if (!ok) return {};
  if (shared_) created_.append(name);
  return name;
}

bool PgCluster::dropDatabase(const QString& name) {
  if (!running_ || name.isEmpty()) return false;
  if (!admin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name))) return false;
  created_.removeAll(name);
  return true;
}

// Statements on the server's maintenance database over one connection per
// thread, kept for the process: a connection costs tens of milliseconds.
bool PgCluster::admin(const QString& sql, const QVariantList& params, QVariant* value) {
  const QString conn = QStringLiteral("pgcluster_admin_%1").arg(reinterpret_cast<quintptr>(QThread::currentThread()));
  QSqlDatabase db = QSqlDatabase::contains(conn) ? QSqlDatabase::database(conn, false)
                                                 : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), conn);
  if (!db.isOpen()) {
    db.setHostName(host());
    db.setPort(port_);
    db.setUserName(user());
    db.setPassword(password_);
    db.setDatabaseName(QStringLiteral("postgres"));
    if (!db.open()) {
      error_ = db.lastError().text();
      return false;
    }
  }
  QSqlQuery q(db);
  bool ok = false;
  if (params.isEmpty()) {
    ok = q.exec(sql);  // CREATE and DROP DATABASE cannot be prepared
  } else {
    ok = q.prepare(sql);
    for (const QVariant& p : params) q.addBindValue(p);
    ok = ok && q.exec();
  }
  if (!ok) {
    error_ = q.lastError().text();
    return false;
  }
  if (value) *value = q.next() ? q.value(0) : QVariant();
  return true;
}

QString PgCluster::buildOnce(const QString& key,
                             const std::function<bool(const QString& dbName, QString* error)>& fill, QString* error) {
  const auto failed = [&](const QString& why) {
    if (error) *error = why;
    return QString();
  };
  if (!running_) return failed(error_);
  if (!shared_) {
    const QString name = createDatabase(QStringLiteral("tvmaster"));
    if (name.isEmpty()) return failed(error_);
    return fill(name, error) ? name : QString();
  }
  // The first process builds it under a name of its own and renames it when
  // complete; the others wait on the lock, then find it.
  const QString name = QStringLiteral("tvonce_") + key;
  if (!admin(QStringLiteral("SELECT pg_advisory_lock(hashtext(?))"), {name})) return failed(error_);
  QVariant have;
  QString built;
  if (!admin(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {name}, &have)) {
    built = failed(error_);
  } else if (have.toInt() > 0) {
    built = name;
  } else {
    const QString work = createDatabase(QStringLiteral("tvbuild"));
    if (work.isEmpty()) {
      built = failed(error_);
    } else if (fill(work, error)) {
      if (admin(QStringLiteral("ALTER DATABASE \"%1\" RENAME TO \"%2\"").arg(work, name))) {
        created_.removeAll(work);  // it stays for the other processes of the run
        built = name;
      } else {
        built = failed(error_);
      }
    }
  }
  admin(QStringLiteral("SELECT pg_advisory_unlock(hashtext(?))"), {name});
  return built;
}

void PgCluster::dropCreated() {
  // FORCE: this process may still hold connections in objects that outlive the tests.
  for (const QString& name : std::as_const(created_))
    admin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name));
  created_.clear();
  const QString conn = QStringLiteral("pgcluster_admin_%1").arg(reinterpret_cast<quintptr>(QThread::currentThread()));
  if (QSqlDatabase::contains(conn)) {
    QSqlDatabase::database(conn, false).close();
    QSqlDatabase::removeDatabase(conn);
  }
}

int PgCluster::StartShared(const QString& templateFolder, const QString& folder) {
  PgCluster cluster(false);
  if (!cluster.available_) return 0;  // the tests skip or fail on their own
  QDir(folder).removeRecursively();
  if (!QDir().mkpath(folder)) return 1;
  QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  if (asRoot()) {
    const passwd* pw = getpwnam("postgres");
    if (!pw || chown(folder.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) return 1;
  }
  cluster.base_ = folder;
  const QString data = folder + QStringLiteral("/data");
  QString out;
  if (!cluster.copyTemplate(templateFolder, data)) {
    std::fprintf(stderr, "no cluster template in %s\n", qPrintable(templateFolder));
    return 1;
  }
  // The run's processes each hold a handful of connections, eight or more at a time.
  if (!cluster.launch(data, 300, getppid(), &out)) {
    std::fprintf(stderr, "the shared server did not start: %s\n", qPrintable(out));
    return 1;
  }
  QFile pw(folder + QStringLiteral("/password"));
  QFile port(folder + QStringLiteral("/port.part"));
  if (!pw.open(QIODevice::WriteOnly) || !port.open(QIODevice::WriteOnly)) return 1;
  pw.write(cluster.password_.toUtf8());
  pw.close();
  port.write(QByteArray::number(cluster.port_));
  port.close();
  // The port file appears last: a process that finds it finds a server.
  return QFile::rename(folder + QStringLiteral("/port.part"), folder + QStringLiteral("/port")) ? 0 : 1;
}

int PgCluster::StopShared(const QString& folder) {
  PgCluster cluster(false);
  if (!cluster.available_ || !QFileInfo::exists(folder + QStringLiteral("/data/PG_VERSION"))) return 0;
  cluster.base_ = folder;
  cluster.running_ = true;
  cluster.stop();
  return 0;
}

}  // namespace testsupport
