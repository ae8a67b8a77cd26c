#pragma once
// In-memory lookup dictionaries built when an account set opens: drop-down
// lists by field code, unit conversions, currencies with the base currency,
// member discount types, and member grades (loaded on first use).

#include <QString>

#include "core/Decimal.h"
#include "params/KeyedList.h"
#include "params/clsCalcParm.h"
#include "params/clsUnit.h"

namespace core {
class DbTool;
}

namespace params::mdlSystem {

// Lower-case Pub_TypeList.Code -> name = tblName, Key = DataField ("ID" when
// empty), Func = the list text, "null" until a grid builds it.
inline KeyedList<clsCalcParm> gComboDict;
// "K" + unit name / currency name.
inline KeyedList<clsUnit> gUnitDict;
inline KeyedList<clsUnit> gMoneyDict;
// "K" + Mem_YHType.ID: name, Value = Agio, Code = YHType.
inline KeyedList<clsCalcParm> gYHTypeDict;
// "K" + Mem_Grade.ID, highest threshold first: name, Value = Data (threshold),
// Code = Agio (the grade's discount rate, as text).
inline KeyedList<clsCalcParm> gMemGradeDict;
// Currency of new goods lines; the base currency after loading.
inline QString gBaseMoney;
inline int gSubVersion = 0;

// Reads Pub_TypeList of the account set `listDb`, then its units, currencies
// and parameters (InitSysParms). The NotDropDown column is honoured
// from account-set version 13 on (core::gDBVer).
void InitSysComboList(core::DbTool& listDb);
void InitSysParms(core::DbTool& db);
// ID of the first row of `table` whose Code is `code`; 0 when none or on error.
int GetIDByCode(core::DbTool& db, const QString& code, const QString& table);
void InitYHType(core::DbTool& db);
void InitMemGrade(core::DbTool& db);
// Gives the member the highest grade whose threshold lies strictly below
// `amount`. False when no grade applies or the update failed.
bool UpdateMemberGrade(core::DbTool& db, qint64 memberID, core::Decimal amount);

}  // namespace params::mdlSystem
