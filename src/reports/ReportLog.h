#pragma once
// The error log of the report windows and procedures: one line per trapped
// failure, named by the window or module it happened in.

#include <QString>

#include "core/mdlFile.h"

namespace reports {

class ModuleLog {
 public:
  explicit ModuleLog(QString module) : module_(std::move(module)) {}
  void Error(const QString& procedure, const QString& extra, const QString& error) const {
    core::mdlFile::WriteErrorLog(module_, procedure, extra, error);
  }
  void Error(const QString& procedure, const QString& error) const { Error(procedure, QString(), error); }
  bool Fail(const QString& procedure, const QString& error) const {
    Error(procedure, error);
    return false;
  }

 private:
  QString module_;
};

}  // namespace reports
