#pragma once
// Deleting records of a list with everything that hangs on them (mdlDoc's
// ObjectDel): the rows of the related tables configured in SysTblRelD, the
// record's approval steps, the bills and rows of the window's property tabs,
// and the rows of a detail table. Every record is checked first (may this
// user change it at all) and the whole selection is deleted in one
// transaction: a record or a dependent row the database refuses leaves
// everything as it was.

#include <functional>
#include <optional>

#include <QList>
#include <QString>

#include "records/GridRows.h"

namespace core {
class DbTool;
}
namespace grid {
class FlexGridModel;
}
namespace params {
class AccountSession;
}

namespace records {

// A property tab of a list window: its table (rows point to the master
// record through ObjID) and the order type of the bills it lists (0: none).
struct PropTab {
  QString tableName;
  int orderType = 0;
};

struct DeleteRequest {
  int gridType = 0;
  int msgID = 0;  // 0: no rights check
  QString table;
  bool withDependents = true;  // false: only the rows, related rows and approval steps
  bool withRelated = true;     // false: the rows alone (blank records)
  QList<PropTab> tabs;
  QString detailTable;
  core::DbTool* sysDb = nullptr;  // where SysTblRelD lives; nullptr: the system database
  // Runs after the rows are gone, inside the delete's transaction (the
  // masters' totals of a property tab); false undoes the whole delete.
  std::function<bool()> afterDelete;
  // The records' own lock (the record writer's: audited, in approval,
  // another user's): why record `id` may not go; nullopt when it may. A
  // refused record stops the delete before the question, shown.
  std::function<std::optional<QString>(qint64 id)> lock;
};

struct DeleteResult {
  bool ok = false;
  QString reason;           // why nothing was deleted (empty when cancelled)
  QList<qint64> deleted;    // the records gone
};

// Why the logged-in user may not change or delete the record; nullopt when
// allowed (also when the record is gone). A record that cannot be read is
// refused.
std::optional<QString> EditRefusal(params::AccountSession& session, int msgID, qint64 id, const QString& table);
// The refusal of the first record of `rows` that may not be changed, the
// records read in a few statements; nullopt when every one may.
std::optional<QString> SelectionRefusal(params::AccountSession& session, int msgID, const QList<RecordRow>& rows,
                                        const QString& table);
// The same, the refusal shown (warning).
bool IsCanEditDelRs(params::AccountSession& session, int msgID, qint64 id, const QString& table);
// Every row may be changed; false at the first that may not (shown), or
// when there is no row.
bool CanEditSelRows(params::AccountSession& session, int msgID, const QList<RecordRow>& rows,
                    const QString& table);

// Deletes the records with their dependents in one transaction and logs each
// (forced). Nothing is asked or shown: the checks and the question come first.
DeleteResult DeleteRecords(params::AccountSession& session, const DeleteRequest& request,
                           const QList<RecordRow>& rows);

// The list window's delete of the grid's selected rows: the delete right,
// the check of every row, the question, the delete; the rows leave the grid
// after the commit. A failure is shown.
DeleteResult ObjectDel(params::AccountSession& session, const DeleteRequest& request, grid::FlexGridModel& grid);

// Deletes every record of the grid whose `key` cell is empty (the callers
// pass "Name"): the delete right, one question, records the user may not
// change are skipped; one transaction, each logged (forced); then the rows
// are renumbered.
DeleteResult ObjectDelNull(params::AccountSession& session, int msgID, grid::FlexGridModel& grid,
                           const QString& table, const QString& key = QStringLiteral("Name"));

// The question asked before the blank records go.
QString DelNullQuestion(int count);

}  // namespace records
