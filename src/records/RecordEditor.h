#pragma once
// Adding, copying, editing and approving one record of a configured table
// through the record editor (mdlDoc's ObjectAddEdit, ObjectAddExec and
// ObjectEditFind). The launchers check the right first, find the record,
// and open the editor through the editor opener, which the record editor
// module installs; until then the opener says the editor is not available.
// The launchers never write the record: the editor saves it.

#include <functional>

#include <QString>

class QWidget;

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

// The editor's modes.
enum class EditMode : int { Add = 2, Modify = 3, Approve = 5, AddLike = 8 };

// Opens the editor modally on record type `dbTblListId` in `mode` on
// `recordId` (0 for a new record); true when it saved a record.
using RecordEditorOpener =
    std::function<bool(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId)>;
void SetRecordEditorOpener(RecordEditorOpener opener);

// What the opener's caller knows besides the opener's arguments (the group
// of a new record, its parent and related record, the approval flag, the
// rights id, the database, the descriptive text). Valid while the opener
// runs; the editor reads it when it sets itself up.
struct EditorLaunch {
  qint64 groupID = 0;
  qint64 parentID = 0;   // the parent row of a new child record (SetPID)
  qint64 relatedID = 0;  // the related master record (SetRelID)
  int needAuth = 0;
  int msgID = 0;
  core::DbTool* db = nullptr;  // nullptr: the session's account set
  QString table;
  QString groupTable;
  QString detailText;
  // The caller's list and its current row: the editor writes the saved
  // record there (a new record in a new row after the current one).
  grid::FlexGridModel* grid = nullptr;
  int currentRow = -1;
  int showSelObj = 0;
};
const EditorLaunch& CurrentLaunch();

struct AddEditRequest {
  EditMode mode = EditMode::Add;
  qint64 groupID = 0;
  grid::FlexGridModel* grid = nullptr;  // the caller's list; gets the saved record
  int currentRow = -1;  // the grid's current row
  int gridType = 0;
  QString table;
  QString detailText;
  QString groupTable;
  int msgID = 0;  // 0 = no rights check
  core::DbTool* db = nullptr;
  bool addChild = false;
  qint64 relatedID = 0;
  int needAuth = 0;
  qint64 recordID = 0;  // > 0: this record, else the grid's current row
  int showSelObj = 0;   // the picker flag of the calling list window
  QWidget* parent = nullptr;
};

// The editor's result: 1 saved, 2 closed without a save, 0 when no editor
// was shown (right refused, no record, the record could not be read).
int ObjectAddEdit(params::AccountSession& session, const AddEditRequest& request);

// A new execution record of the plan row (tables "Equip_WXJH" and
// "Equip_JYJH", any case) that is the grid's current row.
int ObjectAddExec(params::AccountSession& session, const grid::FlexGridModel* grid, int currentRow,
                  const QString& planTable, qint64 parentID, const QString& detailText, QWidget* parent = nullptr);

// The record behind a finder row that names its own table ("TableName"),
// record type ("OrderType"), record ("OrderID") and parent ("ObjID").
int ObjectEditFind(params::AccountSession& session, const grid::FlexGridModel& grid, int currentRow,
                   core::DbTool* db, int msgID, QWidget* parent = nullptr);

// The text shown when a child record is added below a child.
QString OneLevelOnlyMessage();

}  // namespace records
