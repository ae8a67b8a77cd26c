#pragma once
// The logged-in user and the system parameters of the open account set, as
// globals every module reads. The login sets the user; the parameter loader
// (LoadPubParmSet) sets the parameters each time an account set opens.
//
// The g-names are the classic names for the members of gUser and
// gSystemParams; new code takes the values from its AccountSession instead.

#include <array>

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"

#include "params/SystemParams.h"
#include "params/mdlSoftParm.h"

namespace params {

// ---- The logged-in user ------------------------------------------------------
inline SessionUser gUser;
inline QString& gUserName = gUser.name;
inline int& gLoginID = gUser.loginID;
inline int& gPermUserID = gUser.permUserID;
inline QString& gUserDept = gUser.dept;
inline QString& gUserDeptCode = gUser.deptCode;
// Copy of gUserDept taken by the department lookup; bills carry it as branch.
inline QString& gUserBranch = gUser.branch;
inline QString& gUserCKList = gUser.ckList;
inline QStringList& gUserCKNames = gUser.ckNames;

// ---- Values of other loaders that these modules read ---------------------------
// Software parameters of the running edition (gRoleStrIndex, gDBIDIndex)
// come from the software-parameter loader.
// 1 while customer lists read Member (set by the customer picker launcher).
inline int gMemberAsCustomer = 0;

// ---- System parameters (Pub_ParmSet) -----------------------------------------------
inline SystemParams gSystemParams;
inline QHash<QString, QString>& gParmDict = gSystemParams.dict;

inline core::Decimal& gCess = gSystemParams.Cess;
inline int& gNeedAudit = gSystemParams.NeedAudit;
inline int& gAuditSame = gSystemParams.AuditSame;
inline int& gAllowSameMakeOrder = gSystemParams.AllowSameMakeOrder;
inline int& gOnlySeeMe = gSystemParams.OnlySeeMe;
inline int& gYYCheck = gSystemParams.YYCheck;
inline int& gDelState = gSystemParams.DelState;
inline int& gPrintOne = gSystemParams.PrintOne;
inline int& gPrintFlagAuth = gSystemParams.PrintFlagAuth;
inline int& gUseSysUGruopDept = gSystemParams.UseSysUGruopDept;
inline int& gUseDftDept = gSystemParams.UseDftDept;
inline int& gOnlySeeDept = gSystemParams.OnlySeeDept;
inline int& gOnlyOperMe = gSystemParams.OnlyOperMe;
inline int& gPrintExec = gSystemParams.PrintExec;
inline int& gAllowZeroKC = gSystemParams.AllowZeroKC;
inline int& gAllowFKCJZ = gSystemParams.AllowFKCJZ;
inline int& gTHAutoCalcDD = gSystemParams.THAutoCalcDD;
inline int& gGoodsPriceCalcType = gSystemParams.GoodsPriceCalcType;
inline int& gAutoBuildLLD = gSystemParams.AutoBuildLLD;
inline QString& gStrBarCodeMode = gSystemParams.StrBarCodeMode;
inline int& gAmountLen = gSystemParams.AmountLen;
inline int& gMoneyLen = gSystemParams.MoneyLen;
inline int& gZDDays = gSystemParams.ZDDays;
inline int& gWHDays = gSystemParams.WHDays;
inline int& gUseZRDaysLY = gSystemParams.UseZRDaysLY;
inline int& gUseZRDaysWH = gSystemParams.UseZRDaysWH;
// Time charging: switches chkJF0..3 and values txtJF0..8 (see ChargingRules).
inline std::array<int, 4>& gJFEnable = gSystemParams.charging.chkJF;
inline std::array<QString, 9>& gJFTime = gSystemParams.charging.txtJF;
inline int& gImgSaveMode = gSystemParams.ImgSaveMode;
inline QString& gServerFTP = gSystemParams.ServerFTP;
inline QString& gServerHTTP = gSystemParams.ServerHTTP;
inline QString& gFtpUser = gSystemParams.FtpUser;
inline QString& gFtpPwd = gSystemParams.FtpPwd;
inline int& gImgPath = gSystemParams.ImgPath;
inline QString& gServerSharePath = gSystemParams.ServerSharePath;
inline QString& gSoftVerPath = gSystemParams.SoftVerPath;
inline int& gSoftVerDB = gSystemParams.SoftVerDB;
inline QString& gSoftVerUser = gSystemParams.SoftVerUser;
inline QString& gSoftVerPwd = gSystemParams.SoftVerPwd;
inline QString& gUseServerShare = gSystemParams.UseServerShare;
inline int& gFileSaveToDB = gSystemParams.FileSaveToDB;
inline int& gUsePermGroup = gSystemParams.UsePermGroup;
// Written by the permission window; never loaded (starts at 0 each run).
inline int gUseGroup = 0;

}  // namespace params
