#pragma once
// The contract receivable analyses of the report browser: the plan of the
// contracts month by month (per contract or summed per project, category
// and vendor) in the login's own rows of HT_SFJHEx, and the part of every
// contract that falls inside a period, computed for the list without
// writing the contracts.

#include <QDateTime>
#include <QString>

#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "fields/SearchCondition.h"

namespace modules {

struct ContractRun {
  core::RecordsetPtr result;
  core::RecordsetPtr project;  // grid type 4141: the chosen project's HT_XMB row
  QStringList monthCaptions;   // grid types 4140 and 4144: the captions of YSFM1..YSFMn
  QString error;               // set when the run failed (nothing kept) or was refused
};

// "1=1 And ", "1=1 <condition> And " or "<condition> And " for a condition
// of the report's controls: the prefix of a further condition.
QString ConditionPrefix(const fields::SqlCondition& cond);

// The value the condition binds to `column` (the project name of XMName),
// empty when the condition does not name it.
QString ConditionValue(const fields::SqlCondition& cond, const QString& column);

// Grid types 4140 to 4146. Months are counted from the begin's month across
// a year end; a plan after the twelfth month of the period has no column.
// 4141 and 4145 without a project name answer the error
// "还未选定项目，请先选择项目!" and touch nothing. One transaction over the login's rows.
ContractRun AnlyHTSFByMonth(core::DbTool& db, int gridType, const QString& projectName, const QDateTime& begin,
                            const QDateTime& end, const fields::SqlCondition& cond, int loginId);

// Grid types 4172 and 4173: every contract of v_HTB with its period values
// (QJBeginDate, QJEndDate, Amount days, CusVal1 money, CusVal2 days since its
// start, SumYSFMoney money due) in place of the stored ones; a contract
// outside the period has 0 days. Nothing is written.
ContractRun AnlyHTSFByPeriod(core::DbTool& db, int gridType, const QDateTime& begin, const QDateTime& end,
                             const fields::SqlCondition& cond);

}  // namespace modules
