#pragma once
// Where the front-desk road's screenshots go: test-artifacts/road under the
// build folder, one picture per step.

#include <QDir>
#include <QString>
#include <QWidget>

namespace roadtest {

inline QString ArtifactPath(const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts/road");
  QDir().mkpath(dir);
  return dir + QLatin1Char('/') + name;
}

// Saves the window as it is drawn now; false when the picture was not written.
inline bool SaveShot(QWidget& w, const QString& name) { return w.grab().save(ArtifactPath(name)); }

}  // namespace roadtest
