#pragma once
// The software parameters of the running edition: the SoftParm row of gSoftID
// in the system database, copied into product-wide globals once at start-up
// (and again by the list windows in show-debug mode).
//
// Also set here: core::gSoftName (from Caption) and core::gDftDBMtlFile /
// core::gDftCfgFile, which the core services read.

#include <QString>

namespace core {
class DbTool;
}

namespace params {

extern int gSoftGridType;
extern QString gTableGroup;
extern QString gTableName;
extern QString gStrIndex;
extern QString gRoleStrIndex;
extern QString gStrGridListIndex;  // software numbers whose grid layouts are cached, "0,27"
extern QString gRptStrIndex;
extern QString gTableColor;
extern int gColorObjID;
extern QString gDBIDIndex;  // read from schema version 3 on
extern QString gCheckList;  // read from schema version 3 on

namespace mdlSoftParm {

// Reads the row of gSoftID (nothing for 0) from the system database `sys`.
// Without the system database, a
// readable table or the row, the reason goes to the error log and the program
// ends (false). A missing or unreadable column leaves its global as it was.
bool InitSoftParm(core::DbTool* sys);

}  // namespace mdlSoftParm
}  // namespace params
