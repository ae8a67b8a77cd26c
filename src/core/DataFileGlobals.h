#pragma once
// File names in the data folder that the software parameters name and the
// core services open: the goods file a new account set is filled from and the
// layout file merged into the system database once. The software-parameter
// loader sets them.

#include <QString>

namespace core {

extern QString gDftDBMtlFile;
extern QString gDftCfgFile;

}  // namespace core
