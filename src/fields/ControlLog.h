#pragma once
// The error log of the run-time form routines (module "mdlControl").

#include "core/ModuleLog.h"

namespace fields {

const core::ModuleLog& ControlLog();

}  // namespace fields
