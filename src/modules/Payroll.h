#pragma once
// Payroll periods (GZ_GZZT: one month of one payroll set) and their rows
// (GZ_GZDetail: one employee's amounts in one period). The payroll window
// asks the user and calls these; every function runs on the account set.

#include <optional>

#include <QList>
#include <QString>

namespace core {
class DbTool;
}

namespace modules {

// "2024年3月": year and month without leading zeros.
QString PeriodName(int year, int month);

inline const QString kPeriodExists = QStringLiteral("帐套 已经存在,请重新输入!");

struct AddedPeriod {
  enum class Result { Added, Exists, Failed } result = Result::Failed;
  qint64 id = 0;
  QString name;
  int days = 0;
};

// Adds the month to the set (created today by the clock) and builds its
// payroll rows from the set's staff with the default period's amounts, all
// in one transaction. Exists when the set has that month already.
AddedPeriod AddPeriod(core::DbTool& db, qint64 setId, int year, int month);

// Writes a typed QQDays: only a number is taken (bound, never spliced);
// false for any other text, the caller keeps the old cell.
bool SetPeriodQQDays(core::DbTool& db, qint64 periodId, const QString& typed);

// Rebuilds the period's rows: one per employee of the set who still exists,
// with the department and every payroll amount of the set's default period
// (null read as 0); working columns are never copied. One transaction: a
// failure keeps the rows the period had.
bool BuildPeriodRows(core::DbTool& db, qint64 periodId, qint64 setId);

// The upper-case names of the columns a new period never takes from the
// default period.
const QStringList& PayrollWorkingColumns();
// The payroll amounts of GZ_GZDetail: every numeric column that is not a
// working column, as the table spells them; nullopt when it cannot be read.
std::optional<QStringList> PayrollAmountNames(core::DbTool& db);

// Staff of the set who exist as employees, and the period's rows of
// existing employees.
struct StaffCounts {
  int setStaff = 0;
  int periodRows = 0;
  bool ok = false;
};
StaffCounts CountPeriodStaff(core::DbTool& db, qint64 setId, qint64 periodId);
// The question asked when the set has more staff than the period has rows.
QString MissingStaffQuestion(const StaffCounts& counts);
// Adds a row (no department, no amounts) for each existing employee of the
// set the period lacks; the number added, -1 on failure (nothing added).
int AddMissingStaff(core::DbTool& db, qint64 setId, qint64 periodId);

// The period as opened: its name and closed flag; rows without an ID are
// dropped first.
struct OpenedPeriod {
  bool found = false;
  QString name;
  int isJZ = 0;
};
OpenedPeriod OpenPeriod(core::DbTool& db, qint64 periodId);

// Closes (1) or reopens (0) a period.
bool SetPeriodClosed(core::DbTool& db, qint64 periodId, bool closed);
// Makes the period its set's one default period, or clears the set's
// default when `on` is false.
bool SetDefaultPeriod(core::DbTool& db, qint64 setId, qint64 periodId, bool on);

}  // namespace modules
