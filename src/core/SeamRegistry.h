#pragma once
// The seams of the modules: services a lower module calls but a higher one
// (or the program's composition root in src/app) provides. Each module
// declares its seams here, next to the setter that installs them, so the
// start-up test can check that the program's real start-up installs every
// one without naming them; and a seam used while nothing is installed says
// so loudly (an error-log line each time, a message naming the service once
// per run) instead of silently doing nothing.
//
// A seam of a module's own:
//   core::Seam<std::function<bool(core::DbTool&)>> gTemplateSource("params", "SetParmTemplateSource");
//   void SetParmTemplateSource(Source s) { gTemplateSource.Install(std::move(s)); }
//   ... if (const auto* source = gTemplateSource.Use()) (*source)(db);
// An existing slot elsewhere, declared with its own test:
//   const int kDeclared = core::seams::Declare("grid", "SetSizeGroupSource", [] { return H().sizeGroups != nullptr; });
//
// Declarations made at namespace scope run when their source file is linked,
// which is whenever the module that uses the seam is.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

namespace core {

struct SeamInfo {
  QString module;
  QString name;
  std::function<bool()> installed;
  QString id() const { return module + QLatin1Char('.') + name; }
};

namespace seams {

// Adds a seam to the list (a second declaration of the same id replaces the
// first); the answer lets a namespace-scope constant declare it.
int Declare(const QString& module, const QString& name, std::function<bool()> installed);
QList<SeamInfo> Declared();
// "module.name" of every declared seam that is not installed now.
QStringList Missing();
// The loud failure of a seam used before anything was installed.
void ReportMissing(const QString& module, const QString& name);
// The text shown for a missing service.
QString MissingMessage(const QString& module, const QString& name);
// Forgets which missing seams were already shown (each test starts afresh).
void ResetReported();

}  // namespace seams

// A service slot that declares itself. Service is a std::function or a
// pointer: anything that tests false while empty.
template <class Service>
class Seam {
 public:
  Seam(const char* module, const char* name) : module_(QString::fromLatin1(module)), name_(QString::fromLatin1(name)) {
    seams::Declare(module_, name_, [this] { return Installed(); });
  }
  Seam(const Seam&) = delete;
  Seam& operator=(const Seam&) = delete;

  void Install(Service service) { service_ = std::move(service); }
  void Reset() { service_ = Service(); }
  bool Installed() const { return static_cast<bool>(service_); }
  // The service for a call; nullptr, after reporting the missing service,
  // when none is installed.
  const Service* Use() const {
    if (Installed()) return &service_;
    seams::ReportMissing(module_, name_);
    return nullptr;
  }

 private:
  QString module_;
  QString name_;
  Service service_{};
};

}  // namespace core
