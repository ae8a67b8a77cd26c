/*
 * Lets a lock file decide which process came first and uses a local socket to wake that process
 * from later ones. A caller tries acquire() and, if that fails, notifyRunning(). Lock and socket
 * are both named by key(), so every copy must compute it alike.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include "platform/Paths.h"

namespace platform {

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() {
  delete server_;
  delete lock_;
}

QString SingleInstance::key() const {
  // The folder is part of the key, so copies in different folders (tests,
  // a demo beside a real installation) do not see each other.
  const QByteArray h = QCryptographicHash::hash(ProgramFolder().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  // The hash stands for the folder because a path's slashes could not be part of a file name.
  return ExeName() + '-' + qEnvironmentVariable("USER") + '-' + QString::fromLatin1(h);
}

bool SingleInstance::acquire() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  lock_ = new QLockFile(dir + '/' + key() + QStringLiteral(".lock"));
  // Zero turns off expiry by age, so a long-running instance keeps its lock; a lock whose process
  // has died is still recognised.
  lock_->setStaleLockTime(0);
  if (!lock_->tryLock(100)) {
    delete lock_;
    lock_ = nullptr;
    return false;
  }
  server_ = new QLocalServer(this);
  // A crashed instance can leave a socket that would make listen() fail. It is removed only once
  // the lock is held, otherwise a live instance could lose its socket.
  QLocalServer::removeServer(key());
  if (server_->listen(key())) {
    connect(server_, &QLocalServer::newConnection, this, [this] {
      while (QLocalSocket* s = server_->nextPendingConnection()) {
        // The connection itself is the request; the text sent with it is not read.
        s->deleteLater();
        Q_EMIT raiseRequested();
      }
    });
  }
  return true;
}

bool SingleInstance::notifyRunning() {
  QLocalSocket s;
  s.connectToServer(key());
  if (!s.waitForConnected(1000)) return false;
  s.write("raise");
  s.waitForBytesWritten(1000);
  s.disconnectFromServer();
  return true;
}

}  // namespace platform
