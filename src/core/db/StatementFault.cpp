#include "core/db/StatementFault.h"

namespace core::StatementFault {

namespace {

Hook& installedFault() {
  static Hook hook;
  return hook;
}

}  // namespace

void Install(Hook hook) { installedFault() = std::move(hook); }

bool Strikes(const QString& sql) {
  const Hook& hook = installedFault();
  return hook && hook(sql);
}

}  // namespace core::StatementFault
