/*
 * Discards the mode and returns at once, touching no state.
 */
#include "core/mdlSystemWzd.h"

#include <QtGlobal>

namespace core::mdlSystem {

void ShowWzdFile(int mode) { Q_UNUSED(mode); }

}  // namespace core::mdlSystem
