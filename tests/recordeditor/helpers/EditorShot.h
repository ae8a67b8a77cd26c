#pragma once
// A window rendered offscreen into build-ci/test-artifacts/<name>.

#include <QDir>
#include <QWidget>

namespace editortest {

inline bool SaveShot(QWidget& w, const QString& name) {
  const QString dir = QStringLiteral(TV_BINARY_DIR) + QStringLiteral("/test-artifacts");
  QDir().mkpath(dir);
  w.show();
  return w.grab().save(dir + QLatin1Char('/') + name);
}

}  // namespace editortest
