#pragma once
// One running copy of the program per program folder and user. The first
// instance listens on a local socket; a second start tells it to raise its
// window and then ends.

#include <QObject>
#include <QString>

class QLocalServer;
class QLockFile;

namespace platform {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when this is the only instance (and it now holds the lock).
  bool acquire();
  // Asks the running instance to show its window; true when it answered.
  bool notifyRunning();

 Q_SIGNALS:
  void raiseRequested();

 private:
  QString key() const;
  QLockFile* lock_ = nullptr;
  QLocalServer* server_ = nullptr;
};

}  // namespace platform
