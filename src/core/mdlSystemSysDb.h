#pragma once
// The databases the program keeps for itself: the system database (windows,
// grids, bill kinds, reports, software parameters, window places), the
// language database and the account-set template. Opens them, patches the
// system database's schema at every start, merges a shipped layout file once,
// and reads the version numbers that decide which columns exist.

#include <functional>
#include <memory>

#include <QString>
#include <QVariant>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"

namespace core {

// The system database (open from start-up on), the language database (only
// with multi-language captions) and the template database (from its first
// use) are the connections of DbGlobals.h.
extern int gDBSysVer;      // layout version of the system database (drives the patches)
extern int gSysVer;        // schema version: newer configuration columns are read from certain values on
extern int gUsePermGroup;  // 1 from account-set version 15 on; never set back

namespace mdlSystem {

// "Data" in the program folder, or in its parent when RunInfo is 1.
QString DataFolder();

QString SysFileMissingMessage(const QString& path);  // "系统文件丢失【path】，请重新安装软件！"
QString InitSysFailedMessage();

// Opens the system database (then the language database); a missing file shows the
// warning and ends the program. False when it did not open.
bool OpenDbSys();
// Opens gDbLan, only when LanMul is 1; a missing file gives false silently.
bool OpenDbLan();
// Opens gDbTemp; a missing file shows the warning and ends the program.
bool OpenDbTemp();

// Opens the system database and brings its schema up to date. False when the
// program ends.
bool InitDbSys();

// Imports one layout (head row and its detail rows) from the layout file into
// the system database; the grid services provide it.
using LayoutImport = std::function<bool(int direction, const QVariant& key, const QString& headTable,
                                        const QString& detailTable, const QString& linkField, DbTool& file)>;

// Merges the shipped layout file (gDftCfgFile in the data folder) into the
// system database: GridList/GridDisp by GridType, OrderList/OrderField and
// DBTblList/DBTblField by ID, only the layouts the system database lacks (a
// layout it holds keeps its users' edits). Marked done only when every new
// layout came over, so a failed one is tried again, alone, at the next start.
void DBSysInit(DbTool& sys, const LayoutImport& import);

// Version queries: 0 on any failure.
int GetDBVer(DbTool& db);     // also sets gDBVer and, from 15 on, gUsePermGroup
int ReadDBVer(DbTool& db);    // the same number, setting nothing (a set not yet open)
int GetDBSysVer(DbTool& db);
int GetSysVer(DbTool& db);

// Closes and releases the three connections (the program's end).
void CloseSystemDatabases();

}  // namespace mdlSystem
}  // namespace core
