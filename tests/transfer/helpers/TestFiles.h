#pragma once
// Test files: their bytes read and written whole, and fixtures written or
// read by Python modules of the system's packages (openpyxl, xlwt).

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace transfertest {

// The whole file; empty when it cannot be read.
inline QByteArray FileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file by exactly `bytes`.
inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A Python that imports `module` (the one on the PATH, else the system's);
// empty when none does.
inline QString PythonWith(const QString& module) {
  for (const QString& python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QStringLiteral("import ") + module});
    if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return python;
  }
  return {};
}

// Runs `script` with `args` in that Python; its standard error on failure.
inline bool RunPython(const QString& python, const QString& script, const QStringList& args, QString* error) {
  QProcess p;
  p.start(python, QStringList{QStringLiteral("-c"), script} + args);
  const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!ok && error) *error = QString::fromUtf8(p.readAllStandardError());
  return ok;
}

}  // namespace transfertest
