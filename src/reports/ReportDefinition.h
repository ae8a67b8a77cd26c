#pragma once
// A report definition: one row of AnlyList (or AnlyListEx) in the system
// database, and the few statements that write back into it.

#include <optional>

#include <QString>

#include "core/db/DbTool.h"

namespace reports {

// The report-definition tables a report window may be opened on.
bool IsReportTable(const QString& table);

struct AnlyDefinition {
  int ID = -1;
  int ParentID = 0;
  QString Name;
  int OrderNo = 0;
  int IsHide = 0;
  int GridType = 0;
  int BuildType = 0;
  QString SqlQuery;
  int SqlConType = -1;
  QString DateCode;
  QString RptFileName;
  QString GroupCode;
  QString TblName;
  QString ChartType;  // held as text; its number decides
  int ShowXJ = 0;
  int ShowZJ = 0;
  int IsTip = 0;
  int TipDays = 0;

  int ChartNumber() const;
  // 0 days read as 30.
  int ReminderDays() const { return TipDays == 0 ? 30 : TipDays; }
  bool IsBuiltIn() const { return BuildType == 1; }
};

// Reads the row of that ID over `base`: a column the table lacks keeps the
// value `base` has. Nullopt when there is no such row or table.
std::optional<AnlyDefinition> LoadAnlyDefinition(core::DbTool& sys, const QString& table, int id,
                                                 const AnlyDefinition& base = {});

// The option boxes "显示小计" / "显示总计" store their value into the row.
bool StoreShowXJ(core::DbTool& sys, const QString& table, int id, int value);
bool StoreShowZJ(core::DbTool& sys, const QString& table, int id, int value);
// The reminder days of the row.
bool StoreTipDays(core::DbTool& sys, const QString& table, int id, int days);
// The report's stored query. Only an administrator may change what every
// workstation of the account set runs: false (nothing stored) for anyone else.
bool StoreSqlQuery(core::DbTool& sys, const QString& table, int id, const QString& sql, bool administrator);
// Hides (1) or shows (0) a report of AnlyList.
bool StoreHidden(core::DbTool& sys, int id, bool hidden);

}  // namespace reports
