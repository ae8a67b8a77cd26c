/*
 * Turns a choice made in a list into a run of the record editor. The launchers settle which table
 * and record are meant, probe the table with a query, fill an EditorLaunch and hand it to Open.
 * Open parks it in one module-wide slot, where the editor can read it through CurrentLaunch while
 * the installed opener runs. The two launchers that take a rights id check it, when it is above 0,
 * before the probe. Saves made through ObjectAddEdit and ObjectAddExec are logged here; those of
 * ObjectEditFind are not.
 */
#include "records/RecordEditor.h"

#include "bills/mdlJxcLog.h"
#include "core/ModuleLog.h"
#include "core/SeamRegistry.h"
#include "core/db/DbTool.h"
#include "grid/FlexGridModel.h"
#include "params/AccountSession.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "records/GridRows.h"

namespace records {

namespace {

const core::ModuleLog kRecordEditorLog(QStringLiteral("mdlDoc"));
core::Seam<RecordEditorOpener> gOpener("records", "SetRecordEditorOpener");
EditorLaunch gLaunch;

// Keeps the launch readable while the opener runs, then clears it.
class LaunchScope {
 public:
  // There is one slot, not a stack: a launch started inside another replaces the outer data and
  // leaves the slot empty when it ends. An editor must therefore read what it needs before it
  // starts another launch.
  explicit LaunchScope(EditorLaunch launch) { gLaunch = std::move(launch); }
  ~LaunchScope() { gLaunch = EditorLaunch(); }
  LaunchScope(const LaunchScope&) = delete;
  LaunchScope& operator=(const LaunchScope&) = delete;
};

// True when the record can be read (a failing query is logged): the editor
// opens on a record it could read, or on a new one.
bool RecordReadable(core::DbTool& db, const QString& table, qint64 id, const QString& procedure) {
  // The text is built before the name is checked so that a refusal can be logged with it; it is
  // run only after the check.
  const QString sql = QStringLiteral("Select * From %1 Where ID=? Order By ID").arg(core::DbTool::QuoteIdentifier(table));
  if (!core::DbTool::IsValidIdentifier(table)) {
    kRecordEditorLog.Error(procedure, sql, QStringLiteral("表名无效: ") + table);
    return false;
  }
  // Only a null recordset counts as a failure, since the rows are not looked at. A new record is
  // therefore probed with ID -1, which tests just that the table can be queried.
  const core::RecordsetPtr rs = db.OpenRecordset(sql, {id});
  if (!rs) {
    kRecordEditorLog.Error(procedure, sql, db.LastError());
    return false;
  }
  return true;
}

int Open(params::AccountSession& session, QWidget* parent, int gridType, EditMode mode, qint64 id,
         EditorLaunch launch) {
  const RecordEditorOpener* opener = gOpener.Use();
  if (!opener) return 0;
  const LaunchScope scope(std::move(launch));
  return (*opener)(parent, session, gridType, int(mode), id) ? 1 : 2;
}

}  // namespace

void SetRecordEditorOpener(RecordEditorOpener opener) { gOpener.Install(std::move(opener)); }

// The reference is to the shared slot, which is reset when the opener returns; copy whatever has
// to outlive the editor.
const EditorLaunch& CurrentLaunch() { return gLaunch; }

QString OneLevelOnlyMessage() {
  return QStringLiteral("只能增加一个层次的子节点，请移动到该节点的父节点再点击增加子节点！");
}

int ObjectAddEdit(params::AccountSession& session, const AddEditRequest& r) {
  if (r.msgID > 0) {
    // A copy needs the add right; opening for a change needs only the use
    // right (the editor checks the change right when it saves).
    int oper = int(r.mode);
    // The mode's number doubles as the right's number except for two modes: AddLike (8) asks for
    // right 2 and Modify (3) for right 1, while Add (2) and Approve (5) stay as they are. Right 1
    // goes through the plain check, the others through the write check.
    if (r.mode == EditMode::AddLike) oper = 2;
    if (r.mode == EditMode::Modify) oper = 1;
    if (oper == 1 ? params::mdlSystem::IsOperDeniedMsg(r.msgID, oper) : params::mdlSystem::IsWriteDeniedMsg(r.msgID, oper))
      return 0;
  }
  qint64 id = 0;
  int level = 0;
  QString code;
  // A record named by the caller needs no grid (a window without a list
  // opens one record by its ID).
  if (r.recordID > 0) {
    // With a record named by ID the level stays 0 and the code empty, so the child-level test
    // below passes and the log entry carries no code.
    id = r.recordID;
  } else if (r.grid) {
    if (IsDataRow(*r.grid, r.currentRow)) {
      id = CellId(*r.grid, r.currentRow, QStringLiteral("ID"));
      level = r.grid->RowOutlineLevel(r.currentRow);
      code = CellText(*r.grid, r.currentRow, QStringLiteral("Code"));
    }
  }
  const bool adding = r.mode == EditMode::Add;
  // Only Add may go on without a record; copying, changing and approving need the ID of an
  // existing one.
  if (!adding && id < 1) return 0;
  core::DbTool& db = r.db ? *r.db : session.db();
  if (!RecordReadable(db, r.table, adding ? -1 : id, QStringLiteral("ObjectAddEdit"))) return 0;

  EditorLaunch launch;
  launch.groupID = r.groupID;
  launch.needAuth = r.needAuth;
  launch.msgID = r.msgID;
  launch.db = r.db;
  launch.table = r.table;
  launch.groupTable = r.groupTable;
  launch.detailText = r.detailText;
  launch.grid = r.grid;
  launch.currentRow = r.currentRow;
  launch.showSelObj = r.showSelObj;
  if (r.addChild) {
    // The current row becomes the parent of the new record. A row at outline level 0 can take a
    // child; one at level 1 is already a child and is refused.
    if (level > 0) {
      platform::Warn(OneLevelOnlyMessage());
      return 0;
    }
    launch.parentID = id;
  }
  if (r.relatedID > 0) launch.relatedID = r.relatedID;

  const int result = Open(session, r.parent, r.gridType, r.mode, adding ? 0 : id, std::move(launch));
  // Only a save is an action worth logging.
  if (result == 1)
    bills::mdlJxc::AddLogInfoEx(db, code, QString(), adding ? QStringLiteral("增加") : QStringLiteral("修改"), 0);
  return result;
}

int ObjectAddExec(params::AccountSession& session, const grid::FlexGridModel* grid, int currentRow,
                  const QString& planTable, qint64 parentID, const QString& detailText, QWidget* parent) {
  QString table;
  int gridType = 0;
  const QString plan = planTable.toLower();
  if (plan == QLatin1String("equip_wxjh")) {
    table = QStringLiteral("Equip_WX");
    gridType = 6003;
  } else if (plan == QLatin1String("equip_jyjh")) {
    table = QStringLiteral("Equip_JYJLM");
    gridType = 6022;
  } else {
    kRecordEditorLog.Error(QStringLiteral("ObjectAddExec"), planTable, QStringLiteral("不是维修或检验计划表"));
    return 0;
  }
  // Without a data row the record is still opened, with no related plan row (0). The caller's
  // parentID travels as the launch's groupID.
  const qint64 related = grid && IsDataRow(*grid, currentRow) ? CellId(*grid, currentRow, QStringLiteral("ID")) : 0;
  if (!RecordReadable(session.db(), table, -1, QStringLiteral("ObjectAddExec"))) return 0;
  EditorLaunch launch;
  launch.groupID = parentID;
  launch.relatedID = related;
  launch.table = table;
  launch.detailText = detailText;
  const int result = Open(session, parent, gridType, EditMode::Add, 0, std::move(launch));
  if (result == 1) bills::mdlJxc::AddLogInfoEx(session.db(), QString(), QString(), QStringLiteral("增加"), 0);
  return result;
}

int ObjectEditFind(params::AccountSession& session, const grid::FlexGridModel& grid, int currentRow,
                   core::DbTool* db, int msgID, QWidget* parent) {
  if (!IsDataRow(grid, currentRow)) return 0;
  const qint64 id = CellId(grid, currentRow, QStringLiteral("OrderID"));
  if (id <= 0) return 0;
  if (msgID > 0 && params::mdlSystem::IsOperDeniedMsg(msgID, 1)) return 0;
  const int gridType = int(CellId(grid, currentRow, QStringLiteral("OrderType")));
  // The table name comes from a grid cell, so RecordReadable has to accept it as an identifier and
  // query it before the editor is opened on it.
  const QString table = CellText(grid, currentRow, QStringLiteral("TableName")).trimmed();
  if (!RecordReadable(db ? *db : session.db(), table, id, QStringLiteral("ObjectEditFind"))) return 0;
  EditorLaunch launch;
  launch.groupID = CellId(grid, currentRow, QStringLiteral("ObjID"));
  launch.msgID = msgID;
  launch.db = db;
  launch.table = table;
  // A finder row is no row of the record's own list: nothing is written back.
  return Open(session, parent, gridType, EditMode::Modify, id, std::move(launch));
}

}  // namespace records
