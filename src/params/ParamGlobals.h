#pragma once
// The logged-in user and the system parameters of the open account set, as
// globals every module reads. The login sets the user; the parameter loader
// (LoadPubParmSet) sets the parameter globals each time an account set opens.

#include <array>

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"

#include "params/mdlSoftParm.h"

namespace params {

// ---- The logged-in user ------------------------------------------------------
inline QString gUserName;
inline int gLoginID = 0;
// Whose rights apply to the user: the user, its template user, or its
// permission group (stored under PermGroupHolder(id), see Permissions.h).
inline int gPermUserID = 0;
inline QString gUserDept;
inline QString gUserDeptCode;
// Copy of gUserDept taken by the department lookup; bills carry it as branch.
inline QString gUserBranch;
// The user's warehouses as 'A','B' ("" = every warehouse) and as a list for
// bound "In (?,?)" conditions.
inline QString gUserCKList;
inline QStringList gUserCKNames;

// ---- Values of other loaders that these modules read ---------------------------
// Software parameters of the running edition (gRoleStrIndex, gDBIDIndex)
// come from the software-parameter loader.
// 1 while customer lists read Member (set by the customer picker launcher).
inline int gMemberAsCustomer = 0;

// ---- System parameters (Pub_ParmSet) -----------------------------------------------
// Code -> Value as text, case-sensitive; rows with ParentID < 0 are not in it.
inline QHash<QString, QString> gParmDict;

inline core::Decimal gCess;
inline int gNeedAudit = 0;
inline int gAuditSame = 0;
inline int gAllowSameMakeOrder = 0;
inline int gOnlySeeMe = 0;
inline int gYYCheck = 0;
inline int gDelState = 0;
inline int gPrintOne = 0;
inline int gPrintFlagAuth = 0;
inline int gUseSysUGruopDept = 0;
inline int gUseDftDept = 0;
inline int gOnlySeeDept = 0;
inline int gOnlyOperMe = 0;
inline int gPrintExec = 0;
inline int gAllowZeroKC = 0;
inline int gAllowFKCJZ = 0;
inline int gTHAutoCalcDD = 0;
inline int gGoodsPriceCalcType = 0;
inline int gAutoBuildLLD = 0;
inline QString gStrBarCodeMode;
inline int gAmountLen = 0;
inline int gMoneyLen = 0;
inline int gZDDays = 22;
inline int gWHDays = 22;
inline int gUseZRDaysLY = 0;
inline int gUseZRDaysWH = 0;
// Time charging: switches chkJF0..3 and values txtJF0..8 (times "06:00",
// minutes, hours as stored).
inline std::array<int, 4> gJFEnable{};
inline std::array<QString, 9> gJFTime{};
inline int gImgSaveMode = 0;
inline QString gServerFTP;
inline QString gServerHTTP;
inline QString gFtpUser;
inline QString gFtpPwd;
inline int gImgPath = 0;
inline QString gServerSharePath;
inline QString gSoftVerPath;
inline int gSoftVerDB = 0;
inline QString gSoftVerUser;
inline QString gSoftVerPwd;
inline QString gUseServerShare = QStringLiteral("0");
inline int gFileSaveToDB = 0;
inline int gUsePermGroup = 0;
// Written by the permission window; never loaded (starts at 0 each run).
inline int gUseGroup = 0;

}  // namespace params
