/*
 * Keeps one hook and one step for the whole process, each in a function-local static built on
 * first use.
 */
#include "core/db/StatementFault.h"

namespace core::StatementFault {

namespace {

Hook& installedFault() {
  static Hook hook;
  return hook;
}

Step& installedStep() {
  static Step step;
  return step;
}

}  // namespace

void Install(Hook hook) { installedFault() = std::move(hook); }

bool Strikes(const QString& sql) {
  const Hook& hook = installedFault();
  return hook && hook(sql);
}

void InstallStep(Step step) { installedStep() = std::move(step); }

void RunStep(const QString& sql) {
  // Per thread, so a step's own statements do not start it again.
  thread_local bool running = false;
  const Step& step = installedStep();
  if (!step || running) return;
  running = true;
  step(sql);
  running = false;
}

}  // namespace core::StatementFault
