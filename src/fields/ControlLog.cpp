/*
 * Creates the shared form log on first call, then returns that one.
 */
#include "fields/ControlLog.h"

namespace fields {

const core::ModuleLog& ControlLog() {
  static const core::ModuleLog log(QStringLiteral("mdlControl"));
  return log;
}

}  // namespace fields
