#pragma once
// The system parameters of an account set (table Pub_ParmSet) as one value,
// and the logged-in user as another. The account session keeps a copy of
// each; the classic globals of ParamGlobals.h are names for the members of
// the program-wide copy, so code not yet handed a session reads the same
// values.
//
// Member names are the parameter codes (the Code column keys on them); their
// abbreviations: KC stock, FKC negative stock, JZ (period) closing, TH
// return, DD order, LLD material requisition, YY referencing (an order), ZD
// scheduled, WH intact, LY utilised, ZR calendar (days), JF (time) charging,
// FTP / HTTP the picture servers, SoftVer the software-update source.

#include <array>

#include <QHash>
#include <QString>
#include <QStringList>

#include "core/Decimal.h"

namespace params {

// The rules of time-charged lines: the switches chkJF0..3 and the values
// txtJF0..8 as stored (clock texts "06:00", minutes, hours), and the user
// setting HourMinutes (the minutes of one service unit).
struct ChargingRules {
  // chkJF0: a day count below 1 is charged as one day.
  // chkJF1: an hourly bill turns into a day bill after txtJF5 hours.
  // chkJF2: an hourly bill turns into a day bill after the clock time txtJF6.
  // chkJF3: a day count ending in exactly .5 is raised to the next whole day.
  std::array<int, 4> chkJF{};
  // txtJF0 day-change time, txtJF1 half-day time, txtJF2 full-day time,
  // txtJF3 grace minutes of those three (and of txtJF6), txtJF4 units of a
  // service line that counts none, txtJF5 hours, txtJF6 clock time (see
  // chkJF1/2), txtJF7 grace minutes of hourly charging and service units,
  // txtJF8 minutes a room stays in cleaning after checkout.
  std::array<QString, 9> txtJF{};
  // Minutes of one service unit (0: an hour).
  int HourMinutes = 0;

  bool DayAtLeastOne() const { return chkJF[0] == 1; }
  bool HourlyToDayAfterHours() const { return chkJF[1] == 1; }
  bool HourlyToDayAfterClock() const { return chkJF[2] == 1; }
  bool HalfDayRoundsUp() const { return chkJF[3] == 1; }
  // The number value of txtJFn (its leading number; 0 for none or out of range).
  core::Decimal Value(int index) const;

  bool operator==(const ChargingRules&) const = default;
};

struct SystemParams {
  // Code -> Value as text, case-sensitive; rows with ParentID < 0 are not in it.
  QHash<QString, QString> dict;

  core::Decimal Cess;  // tax rate of new bills
  int NeedAudit = 0;
  int AuditSame = 0;
  int AllowSameMakeOrder = 0;
  int OnlySeeMe = 0;
  int YYCheck = 0;
  int DelState = 0;
  int PrintOne = 0;
  int PrintFlagAuth = 0;
  int UseSysUGruopDept = 0;
  int UseDftDept = 0;
  int OnlySeeDept = 0;
  int OnlyOperMe = 0;
  int PrintExec = 0;
  int AllowZeroKC = 0;  // KC stock: issue below zero stock allowed
  int AllowFKCJZ = 0;   // FKC negative stock, JZ closing: period closing with negative stock allowed
  int THAutoCalcDD = 0;
  int GoodsPriceCalcType = 0;
  int AutoBuildLLD = 0;  // LLD: material requisition bill
  QString StrBarCodeMode;
  int AmountLen = 0;  // decimals of quantities
  int MoneyLen = 0;   // decimals of money
  int ZDDays = 22;
  int WHDays = 22;
  int UseZRDaysLY = 0;
  int UseZRDaysWH = 0;
  ChargingRules charging;  // chkJF*, txtJF* (HourMinutes is a user setting)
  int ImgSaveMode = 0;
  QString ServerFTP;
  QString ServerHTTP;
  QString FtpUser;
  QString FtpPwd;
  int ImgPath = 0;
  QString ServerSharePath;
  QString SoftVerPath;
  int SoftVerDB = 0;
  QString SoftVerUser;
  QString SoftVerPwd;
  QString UseServerShare = QStringLiteral("0");
  int FileSaveToDB = 0;
  int UsePermGroup = 0;

  // Sets the members from `dict` (only the member of code `only` when one is
  // named). Absent codes give their defaults; a switch whose stored value is
  // no number keeps the member as it was.
  void ReadDict(const QString& only = {});
};

// The logged-in user of an account set.
struct SessionUser {
  QString name;
  int loginID = 0;  // Sys_Users.ID
  // Whose rights apply: the user, its template user, or its permission
  // group (stored under PermGroupHolder(id), see Permissions.h).
  int permUserID = 0;
  QString dept;
  QString deptCode;
  // The department as bills carry it (the branch).
  QString branch;
  // The user's warehouses (CK) as 'A','B' ("" = every warehouse) and as a
  // list for bound "In (?,?)" conditions.
  QString ckList;
  QStringList ckNames;
};

}  // namespace params
