/*
 * Holds two shared file names, both empty until set.
 */
#include "core/DataFileGlobals.h"

namespace core {

QString gDftDBMtlFile;
QString gDftCfgFile;

}  // namespace core
