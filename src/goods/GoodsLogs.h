#pragma once
// The error logs of the goods and bill procedures, one per module name the
// log lines carry: mdlMtl (goods lines and stock), clsMtl. (the goods line's
// storage and the goods master) and mdlJXC (JXC = goods, stock and bills,
// 进销存: the colour and size groups and every bill posting).

#include "core/ModuleLog.h"

namespace goods {

inline const core::ModuleLog kMtlLog{QStringLiteral("mdlMtl")};
inline const core::ModuleLog kMtlRecordLog{QStringLiteral("clsMtl.")};
inline const core::ModuleLog kJxcLog{QStringLiteral("mdlJXC")};

}  // namespace goods
