#pragma once
// The error log of one module. Every line a module writes names the module
// the same way, so a module keeps one of these (usually a constant of its
// source file) instead of a wrapper of its own around WriteErrorLog.
//
//   const core::ModuleLog kLog(QStringLiteral("mdlHotel"));
//   kLog.Error(QStringLiteral("CalcHotel"), billCode, db.LastError());
//   return kLog.Fail(QStringLiteral("SaveXFMX"), error);  // logs, then false

#include <QString>

#include "core/mdlFile.h"

namespace core {

class ModuleLog {
 public:
  explicit ModuleLog(QString module) : module_(std::move(module)) {}

  const QString& Module() const { return module_; }

  // One line "<module><procedure>(<extra>) Err(<n>):<error>" of the error log.
  void Error(const QString& procedure, const QString& extra, const QString& error,
             const mdlFile::ErrorInfo& info = {}) const {
    mdlFile::WriteErrorLog(module_, procedure, extra, error, info);
  }
  void Error(const QString& procedure, const QString& error) const { Error(procedure, QString(), error); }

  // Logs and answers false, for the failure branch of a function that
  // reports its result.
  bool Fail(const QString& procedure, const QString& error) const {
    Error(procedure, error);
    return false;
  }
  bool Fail(const QString& procedure, const QString& extra, const QString& error) const {
    Error(procedure, extra, error);
    return false;
  }

 private:
  QString module_;
};

}  // namespace core
