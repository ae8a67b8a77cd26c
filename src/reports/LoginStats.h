#pragma once
// The monthly login statistics of the operators: every user who has no row
// of a month in the log gets one empty row, so that the month's statistics
// list every user, those who never logged in with nothing counted.

#include <QString>

#include "core/db/DbTool.h"

namespace reports::mdlRpt {

// The login statistics report, whose grid menu offers the empty rows.
inline constexpr int kLoginStatsReport = 501;

struct UserOperResult {
  bool ok = true;
  int added = 0;  // users who got their empty row
  QString error;
};
// Adds the empty rows of `year` / `month` (LoginUserName, TJYear, TJMonth and
// OccurTime the 1st of the month), in one transaction. A month below 1 adds
// nothing; run twice, the second run adds nothing.
UserOperResult InitUserOper(core::DbTool& db, int year, int month);

}  // namespace reports::mdlRpt
