#include "params/ParmGlobals.h"

namespace params {

QString gStrBarCodeMode;

}  // namespace params
