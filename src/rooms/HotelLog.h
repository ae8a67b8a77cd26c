#pragma once
// The error logs of the room module: its procedures log under "mdlHotel",
// the room record's storage under "clsHotel.".

#include "core/ModuleLog.h"

namespace rooms {

inline const core::ModuleLog kHotelLog{QStringLiteral("mdlHotel")};
inline const core::ModuleLog kHotelRecordLog{QStringLiteral("clsHotel.")};

}  // namespace rooms
