#pragma once
// Rows of the source grid into a grid type's table, in two phases: a plan
// that only reads (the mapping, the value conversions, the duplicate
// questions, the groups; the table's codes and names read once), then one
// transaction that writes every planned row under IDs drawn as one block
// from the next-id counter. A failure stores nothing, and the user is told.
//
// A row whose Code is taken (in the table or by an earlier row of the same
// import) is stored under that code followed by "_" and the first letter
// from B on that makes it free; only that row changes. A blank code stays
// blank.

#include <functional>
#include <utility>

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include "grid/mdlGridExBatch.h"

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}

namespace transfer {

struct RecordImportSpec {
  QString table;             // from configuration
  qint64 currentGroup = 0;   // ObjID, and GroupID without automatic grouping
  // Automatic grouping: the groups (ID, Name) in OrderNo order; a row's
  // GroupName cell names its group exactly.
  bool autoGroup = false;
  QList<std::pair<qint64, QString>> groups;
  bool allRows = true;       // else the grid's selected rows
  bool askCode = false;      // ask before a code the table already holds
  bool askName = false;      // ask before a name the table already holds
  bool merge = false;        // change the records with the same code instead
  // A merge never writes the columns `codes.locked` names (the code it
  // matches by, a card number); a column `codes.carries` names (a
  // partner's name, which his bills carry) goes through `codes.write` for
  // each merged record, inside the import's transaction.
  grid::mdlGridEx::BatchEditRules codes;
  // The user's data scope on the table's records (a condition built by the
  // data-scope rules, whole numbers only; empty when not limited): merging
  // changes only records inside it, the others count as not in the table.
  QString scope;
  bool defaultDate = false;  // a date cell that is no date gives today
  // A dictionary's value tree: a Name column is needed, and the window is
  // asked to be opened again to show the new nodes.
  bool treeMode = false;
  QDate today;
};

struct RecordImportResult {
  bool ok = false;      // false: nothing was stored
  int stored = 0;
  QList<qint64> ids;    // the records written, to reload exactly those
  QString message;      // what the user is told
};

// Asked with the value that is already there; true goes on with the row.
using DuplicateQuestion = std::function<bool(const QString& value)>;

// A code already taken gets "_" and the first free letter from B on
// ("M1" → "M1_B", then "M1_C" …; after "_Z" "_Z2", "_Z3" …).
QString SuffixedFreeCode(const QString& code, const QSet<QString>& taken);

RecordImportResult ImportRecords(core::DbTool& db, const grid::FlexGridModel& source, const RecordImportSpec& spec,
                                 const DuplicateQuestion& ask);

// The record grid's IDs in their order with `added` put after the row at
// `current` (an index into `shown`; at the end when out of range), each ID
// once.
QList<qint64> OrderAfterRow(const QList<qint64>& shown, int current, const QList<qint64>& added);
// Writes OrderNo 1, 2, … to the records of `ordered` in one transaction;
// false with the reason (nothing written). A table without OrderNo is left
// as it is (true).
bool WriteRecordOrder(core::DbTool& db, const QString& table, const QList<qint64>& ordered, QString* error = nullptr);

// A number cell: empty gives no value; the number the text begins with,
// grouped digits read whole ("1,250" is 1250, "12.5kg" is 12.5); a text
// without a number gives 0.
QVariant NumberCell(const QString& text);
// A date cell: the date and time it names, or an invalid value.
QVariant DateCell(const QString& text);

}  // namespace transfer

namespace transfer {

// Rows under their parent records (member top-ups, member consumption
// bills, any property table). Each row's parent is the record of the parent
// table whose Code is the row's ObjCode cell (the codes read once), else the
// current record. The same two phases as ImportRecords: all rows or none,
// IDs as one block; OrderNo takes the row's ID, "JXC_IOCK" rows become
// member consumption bills. Before the commit, `afterParent` runs once for
// every parent that received rows, with its ID and code (the member totals,
// in the same transaction); false from it undoes the whole import.
struct PropertyImportSpec {
  QString table;
  QString parentTable;
  qint64 parentID = 0;
  qint64 groupID = 0;
  // The user's data scope on the parent records (as RecordImportSpec::scope):
  // a row whose ObjCode names a parent outside it is not imported.
  QString parentScope;
  bool allRows = true;
  bool askCode = false;
  bool askName = false;
  QDate today;
};
RecordImportResult ImportPropertyRows(core::DbTool& db, const grid::FlexGridModel& source,
                                      const PropertyImportSpec& spec, const DuplicateQuestion& ask,
                                      const std::function<bool(qint64 parentID, const QString& parentCode)>& afterParent);

}  // namespace transfer
