#pragma once
// Giving the records of a list new codes in one pass (mdlDoc's
// ObjectReCode): a prefix and a zero-padded running number, or a copy of the
// other code column with an optional "_" and the record's ID. All codes are
// written in one transaction; the grid shows them only after the commit, and
// a code the table refuses leaves every record as it was. A copy needs its
// source column in the grid (rows whose source is empty keep their code),
// and no run gives two records the same code.

#include <QList>
#include <QString>

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace records {

// The choices of the re-coding dialog.
struct ReCodeOptions {
  int reCodeType = 0;  // 0 prefix and number, 1 Code from CodeEx, 2 CodeEx from Code
  int type = 0;        // rule 0's column: 0 Code, any other BarCode
  int range = 0;       // 0 all rows, 1 the selected rows
  bool useStartNo = false;
  double startNo = 1;
  bool onlyBlank = false;  // only records whose code is empty
  QString prefix;
  QString lengthText;  // digits of the running number, as typed
  bool addIdRule1 = false;
  bool addIdRule2 = false;
  bool exportCodes = false;
};

struct ReCodeRow {
  int gridRow = -1;
  qint64 id = 0;
  QString code;     // Code
  QString barCode;  // BarCode
  QString codeEx;   // CodeEx
};

struct ReCodeChange {
  int gridRow = -1;
  qint64 id = 0;
  QString oldCode;  // the Code before
  QString newCode;
};

struct ReCodeResult {
  bool ok = false;
  QString reason;
  QString column;  // the column written: Code, BarCode or CodeEx
  QList<ReCodeChange> changes;
};

// The column a rule writes.
QString ReCodeColumn(const ReCodeOptions& options);
// The column a copying rule reads (CodeEx for rule 1, Code for rule 2);
// empty for rule 0.
QString ReCodeSourceColumn(const ReCodeOptions& options);
// Why the grid cannot be re-coded by these options (the copy's source
// column is not in it); empty when it can.
QString ReCodeRefusal(const grid::FlexGridModel& grid, const ReCodeOptions& options);
// The new codes of the rows, in their order (rows skipped by the blank-code
// option use no number, rows whose copy source is empty are skipped);
// nothing is written.
QList<ReCodeChange> PlanReCode(const QList<ReCodeRow>& rows, const ReCodeOptions& options);
// Plans and writes them in one transaction; refused when two new codes are
// the same or a new code is another record's.
ReCodeResult ReCode(core::DbTool& db, const QString& table, const QList<ReCodeRow>& rows, const ReCodeOptions& options);
// The rows of the grid the range names (all data rows, or the selected ones).
QList<ReCodeRow> ReCodeRows(const grid::FlexGridModel& grid, int range);
// The list window's re-coding: writes the codes, then the grid's cells.
ReCodeResult ObjectReCode(core::DbTool& db, grid::FlexGridModel& grid, const QString& table,
                          const ReCodeOptions& options);

}  // namespace records
