#pragma once
// Payroll amounts read from a workbook or CSV text into one period: the
// first row names the columns, one column finds the employee (工号 by code,
// or 姓名 by name), and each column named like a payroll item of the set
// (its name or field name) fills that amount of the employee's row of the
// period. The period window's 导入 calls it on the period chosen in its grid.

#include <QString>
#include <QStringList>

namespace core {
class DbTool;
}
namespace transfer {
struct Sheet;
}

namespace modules {

struct PayrollImport {
  bool ok = false;
  QString error;          // why nothing was written
  int imported = 0;       // employees whose row took the amounts
  QStringList notInPeriod;  // employees of the file without a row in the period (or unknown)
  QStringList ambiguous;    // names the file gives that several employees of the period share
  QStringList items;        // the item columns taken, as the file names them
};

// Writes the amounts of `rows` (header first) into the period of the set, in
// one transaction: a closed period, a file without an employee column or
// without an item column, or a failed write leaves every row as it was.
PayrollImport ImportPayrollRows(core::DbTool& db, qint64 setId, qint64 periodId, const transfer::Sheet& rows);

// The message the window shows after an import.
QString PayrollImportMessage(const PayrollImport& r);

}  // namespace modules
