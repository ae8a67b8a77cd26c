// The command dispatch of the list window: every id of its menus, toolbars
// and keys, and the ids the main window passes on, with the rights each asks.

#include <QAction>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QSet>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QUrl>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/Recordset.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "doclist/ListActions.h"
#include "doclist/ListModuleHooks.h"
#include "doclist/ListQuery.h"
#include "doclist/ListSearch.h"
#include "doclist/NavTree.h"
#include "doclist/PropTabs.h"
#include "doclist/ui/dlgPropSet.h"
#include "doclist/ui/frmDocument.h"
#include "fields/ui/mdlControlSplitter.h"
#include "grid/mdlGridExBatch.h"
#include "grid/mdlGridExMarks.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlSystemPinyin.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/GridExportHook.h"
#include "grid/ui/dlgGridSet.h"
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/mdlSysSetting.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordWriter.h"
#include "platform/ShellService.h"
#include "records/FileStore.h"
#include "records/RecordDetail.h"
#include "records/RecordEditor.h"
#include "records/ui/PictureListView.h"
#include "records/ui/dlgReCode.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"
#include "shell/ui/frmMain.h"

namespace doclist {

namespace {

// Carries out the list window's commands by id. A menu item enters through runMenuCommand, which
// offers an id the window does not serve to the module hooks and passes a served one to WinCmdMsg.
// WinCmdMsg drops writing ids on a read-only list, then looks the id up in two small id-to-column
// tables, and only then enters its switch. The cases act on the window's shared state: the record
// grid, the group tree, the current property tab and the current record. Where a right is asked in
// a case, it is asked before the work starts.
const core::ModuleLog kCommandsLog("frmDocument");
constexpr int kCommandsPicGridType = 1002;  // the attachment grid's layout

// The ids the window serves itself (the accepted ones without an action too).
const QSet<int>& ServedIds() {
  // Membership here decides how a menu id travels: one that has a case in WinCmdMsg but is absent
  // from this set goes to the module hook and then to the "not available" message, so a new case
  // needs its id added here too.
  static const QSet<int> ids{
      -3,   -2,   2,    3,    7,    9,    10,   11,   12,   13,   14,   15,   17,   18,   19,   20,   21,   22,   23,
      1,    143,  1025, 1026, 1027, 1028, 1029, 1030, 1031, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1044,
      1052, 1065, 1066, 1067, 1068, 1069, 1073, 1075, 1076, 1077, 1078, 1080, 1081, 1092, 1094, 1123, 1124, 1125,
      1126, 1127, 1129, 1131, 1133, 1134, 1135, 1136, 1137, 1138, 1140, 1142, 1143, 1144, 1145, 1146, 1147, 1148,
      1149, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1158, 1159, 1182, 1216, 1533, 1855, 1903, 1904, 20031, 20032,
      20033, 57600, 57601, 57602, 57604, 57664, 57665, 65532};
  return ids;
}

}  // namespace

// True means the id is accepted, not that something happens: 1025, for example, is in the set but
// ends in the default branch of WinCmdMsg.
bool frmDocument::Serves(int id) { return ServedIds().contains(id); }

// The hook is asked only for ids outside ServedIds, so on this path a module cannot replace a
// command the window serves itself. The caption is used for the message alone.
void frmDocument::runMenuCommand(int id, const QString& caption) {
  // The module batch jobs (asset scrapping, rents, staff ages …) are the
  // modules' own.
  if (!Serves(id) && RunListCommandHook(id, moduleCall())) return;
  // Reached for an unserved id only when the hook did not take it.
  if (!Serves(id)) {
    shell::CommandRegistry::ShowNotAvailable(id, caption);
    return;
  }
  WinCmdMsg(id, QString(), QString());
}

// The modal argument can only be raised, never lowered: false still ends in a modal dialog when
// the list is no MDI child or there is no main window.
void frmDocument::openGridSettings(grid::FlexGrid* grid, int gridType, int sortMode, bool modal) {
  if (!grid) return;
  // Modeless over the main window; modal over a modal picker, where a
  // modeless window could not be reached.
  modal = modal || !config_.mdiChild || !shell::frmMain::Instance();
  auto* dlg = new grid::dlgGridSet(modal ? static_cast<QWidget*>(window()) : shell::frmMain::Instance());
  // The dialog deletes itself on closing, so no pointer to it is kept and dlg must not be used
  // after it was run.
  dlg->setAttribute(Qt::WA_DeleteOnClose);
  dlg->SetMsgID(config_.msgID);
  dlg->Init(grid, gridType, sortMode);
  if (modal) core::Modal::Exec(*dlg);
  else dlg->show();
}

// Works on the tree's own model, so treeGroup_ must exist; the id picks the operation and, for
// pairs such as 1041 and 1042, the last argument.
void frmDocument::groupCommand(int id) {
  dictionaries::IndexTree& tree = treeGroup_->tree();
  core::DbTool& db = session_->db();
  switch (id) {
    case 1035:
    case 1036: {
      // The list's own top node stands for every group and has no row: a
      // group added "beside" it is a group of the top level.
      const dictionaries::Node* selected = tree.SelectedItem();
      // A node without a parent is the top node. On an ordinary group 1035 passes 0 (beside) and
      // 1036 passes 1 (below); on the top node both pass 1. With nothing selected, root is false
      // and the id alone decides.
      const bool root = selected && !dictionaries::IndexTree::Parent(selected);
      dictionaries::mdlIndex::IndexAdd(tree, db, id == 1036 || root ? 1 : 0);
      return;
    }
    case 1037:
      // Deleting a group is an administrator's: operation 1 of 1073 and of 1249.
      if (params::mdlSystem::IsOperDenied(1073, 1) || params::mdlSystem::IsOperDenied(1249, 1)) {
        platform::Warn(QStringLiteral("您没有权限执行此项操作，请联系管理员为您开通此权限， 只有管理员才有此权限！"
                                      "在【文件】-【操作员管理】或【用户管理】可以设置权限管理！"));
        return;
      }
      // The record table and the column that links a record to its group go along; the column
      // falls back to GroupID when the configuration names none, the same default SendEmail uses.
      dictionaries::mdlIndex::IndexDel(tree, db, config_.tableName, true, false,
                                       dictionaries::mdlIndex::DefaultEditServices(),
                                       config_.tgField.isEmpty() ? QStringLiteral("GroupID") : config_.tgField);
      return;
    case 1038:
      dictionaries::mdlIndex::IndexReName(tree, db, QString());
      return;
    case 1039:
      dictionaries::mdlIndex::ExpandNode(tree);
      return;
    case 1040:
      dictionaries::mdlIndex::ColapseNode(tree);
      return;
    case 1041:
    case 1042:
      dictionaries::mdlIndex::IndexMove(tree, db, id == 1042 ? 1 : 0);
      return;
    default:
      return;
  }
}

void frmDocument::toggleProperties() {
  // Lists configured without a property area ignore the command, and their kept state stays
  // untouched.
  if (!config_.showProp) return;
  // The state flips and is kept with the area's open height; the area then
  // takes its kept height, or none.
  elcState_ = elcState_ == 1 ? 0 : 1;
  // The key holds the form name and the grid type, so each grid type keeps its own height: form
  // "frmDocument" with type 5 gives "frmDocument5elcRight".
  const QString key = config_.formName + QString::number(config_.gridType) + QStringLiteral("elcRight");
  fields::mdlControl::RegSaveElasticPos(key, elcRight_, fields::kElasticRowHeight, 1, elcState_);
  // The second call works on a copy, so elcState_ keeps the value just flipped whatever that call
  // does with its argument.
  int state = elcState_;
  fields::mdlControl::RegLoadSaveElasticPos(key, elcRight_, fields::kElasticRowHeight, 1, state);
}

// Both modes only collect addresses; blanks are dropped and the mail is opened in one common tail.
// An address held by two records appears twice.
void frmDocument::SendEmail(int mode) {
  QStringList addresses;
  // The table name is joined into the SQL text below, so anything but a plain identifier ends the
  // command, without a message.
  if (!core::DbTool::IsValidIdentifier(config_.tableName)) return;
  if (mode == 1) {
    // The chosen records' addresses, in the order they were chosen (read
    // from the table: the list need not show them).
    QList<qint64> ids;
    for (const PickRow& row : pickInput().selected)
      if (row.id > 0) ids << row.id;
    // The piece is appended after "Where 1=1". An empty piece must skip the query, since the
    // statement would otherwise read the whole table.
    const QString in = IdInPiece(QStringLiteral("ID"), ids);
    QHash<qint64, QString> byId;
    if (!in.isEmpty()) {
      const core::RecordsetPtr rs = session_->db().OpenRecordset(QStringLiteral("Select ID, Email From ") +
                                                                 config_.tableName + QStringLiteral(" Where 1=1") + in);
      for (; rs && !rs->Eof(); rs->MoveNext())
        byId.insert(rs->Int(QStringLiteral("ID")), rs->Text(QStringLiteral("Email")).trimmed());
    }
    // The query promises no order, hence the lookup by id. With 7, 3 and 5 chosen and no address
    // on 3, the list becomes that of 7, an empty string, and that of 5; the empty one goes below.
    for (qint64 id : ids) addresses << byId.value(id);
  } else {
    // The records of the selected group and of the groups below it.
    const QString group = config_.tgField.isEmpty() ? QStringLiteral("GroupID") : config_.tgField;
    // nodeIds_ already holds the selected group and its descendants. When it is empty the current
    // group stands alone, which is 0 for the root or no selection.
    const QList<qint64> ids = nodeIds_.isEmpty() ? QList<qint64>{CurrentGroupId()} : nodeIds_;
    const QString in = IdInPiece(group, ids);
    if (!in.isEmpty()) {
      const core::RecordsetPtr rs = session_->db().OpenRecordset(QStringLiteral("Select Email From ") + config_.tableName +
                                                                 QStringLiteral(" Where 1=1") + in +
                                                                 QStringLiteral(" Order By ID"));
      for (; rs && !rs->Eof(); rs->MoveNext()) addresses << rs->Text(QStringLiteral("Email")).trimmed();
    }
  }
  // Qt treats a null and an empty string as equal, so this removes records not found as well as
  // blank addresses.
  addresses.removeAll(QString());
  if (addresses.isEmpty()) {
    platform::Warn(QStringLiteral("在选定的用户中没有Email，请重新选择！"));
    return;
  }
  // A missing mail handler is only logged; the user gets no message.
  if (!platform::ShellService::instance().openUrl(QUrl(QStringLiteral("mailto:") + addresses.join(QLatin1Char(';')))))
    kCommandsLog.Error(QStringLiteral("SendEmail"), addresses.join(QLatin1Char(';')), QStringLiteral("no mail handler"));
}

void frmDocument::exportProp(bool contacts) {
  // curPropPage_ indexes colProp_, which is empty for a module without tabs, so the range is
  // checked before the tab is taken.
  if (curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
  const clsProp& tab = colProp_[curPropPage_];
  grid::GridExportRequest r;
  r.mode = grid::GridExportRequest::Mode::All;
  r.window = this;
  // A grid tab exports its rows, any other tab its files' grid.
  r.grid = contacts || tab.ControlType == kPropGrid ? grdProp_->model() : grdPropPic_->model();
  r.caption = tab.TabCaption;
  r.formName = config_.formName;
  r.mainTable = tab.TableName;
  grid::ExportGrid(r);
}

// The browse mode picks the way: 2 opens the grid row's file from the server, 0 and 1 open it from
// the folders, other values do nothing.
void frmDocument::viewAttachment() {
  // This writes the program-wide browse mode, not a local copy: while files are kept in folders, a
  // remembered web or grid choice is overwritten with "0".
  if (params::gImgSaveMode == 0) params::gImgBrowMode = QStringLiteral("0");
  const int mode = params::gImgBrowMode.toInt();
  if (mode == 2) {
    records::OpenGridFileUrl(params::gServerHTTP, *grdPropPic_->model(), grdPropPic_->Row());
    return;
  }
  if (mode != 0 && mode != 1) return;
  // Files kept in folders: the chosen picture, else the chosen row's file.
  if (lstProp_->isVisible() && lstProp_->currentItem()) {
    lstProp_->OpenSelected();
    return;
  }
  // The picture pages have their own attachment grid; on every other page the row comes from the
  // property grid.
  grid::FlexGrid* g = tabProp_->currentWidget() == picPages_ ? grdPropPic_ : grdProp_;
  const int r = g->Row(), path = g->ColIndex(QStringLiteral("FilePath"));
  // No data row or no FilePath column ends the command silently. RelPath is optional and is passed
  // as an empty string when the column is absent.
  if (r < g->FixedRows() || r >= g->Rows() || path < 0) return;
  const int rel = g->ColIndex(QStringLiteral("RelPath"));
  if (!records::OpenAttachment(records::FoldersOf(*session_), g->TextMatrix(r, path), rel >= 0 ? g->TextMatrix(r, rel) : QString()))
    platform::Warn(QStringLiteral("附件文件不存在或不能打开！"));
}

// With current true the editor gets the list's group, grid, row, detail text and group table. With
// false it gets 0, no grid, row -1 and empty texts, so the new record is not tied to this list.
void frmDocument::openRecordOfType(int oper, int recordType, const QString& table, int msgID, bool current) {
  records::AddEditRequest r;
  // The cast is unchecked, so callers must pass a number that is a valid EditMode; the calls here
  // use 2 to add and 3 to modify.
  r.mode = static_cast<records::EditMode>(oper);
  r.groupID = current ? CurrentGroupId() : 0;
  r.grid = current ? grdPage_->model() : nullptr;
  r.currentRow = current ? grdPage_->Row() : -1;
  r.gridType = recordType;
  r.table = table;
  r.detailText = current ? GetDetailInfo() : QString();
  r.groupTable = current ? config_.tableGroup : QString();
  r.msgID = msgID;
  r.parent = this;
  records::ObjectAddEdit(*session_, r);
}

// Both text parameters are ignored; the id alone selects the action.
void frmDocument::WinCmdMsg(int id, const QString&, const QString&) {
  // Command id to the column whose repeated values the list is reloaded with: 1147, for instance,
  // lists records by repeated Mobile.
  static const QHash<int, QString> duplicates{{1152, QStringLiteral("Code")},
                                              {1146, QStringLiteral("Name")},
                                              {1147, QStringLiteral("Mobile")},
                                              {1148, QStringLiteral("Email")},
                                              {1153, QStringLiteral("CorpName")}};
  static const QHash<int, QString> sameRows{
      {9, QStringLiteral("Code")}, {10, QStringLiteral("Name")}, {11, QStringLiteral("BarCode")}};
  // What a list opened to look at or to approve may not do.
  static const QSet<int> writes{-2,   3,    12,   14,   1044, 1068, 1069, 1076, 1092, 1124, 1125,
                                1126, 1134, 1135, 1136, 1137, 1138, 1151, 1159, 20031, 20032, 20033};
  // This stands before every other branch, so a blocked id neither asks for a right nor shows a
  // message. A new writing command is held back on read-only lists only if its id is added to the
  // set.
  if (writes.contains(id) && IsReadOnlyList(config_)) return;
  if (duplicates.contains(id)) {
    // Inside the list's own view, as the list reads it.
    const QString alias = !config_.tableGroup.isEmpty() && config_.viewName.isEmpty() ? QStringLiteral("M") : QString();
    // The alias M is passed only for a list that has a group table and no view of its own; in the
    // other cases the columns go unqualified.
    LoadMainGrid(DuplicateCondition(duplicates.value(id), config_.tableName, alias));
    return;
  }
  if (sameRows.contains(id)) {
    if (!records::FindSameRows(session_->db(), *grdPage_->model(), sameRows.value(id), ListSource(config_)))
      platform::Warn(QStringLiteral("该列表没有可查找的字段！"));
    return;
  }
  switch (id) {
    case 65532:
      // F3: the search value box.
      if (cmbValue_->isVisible()) cmbValue_->setFocus();
      return;
    case 1144:
      ProcAdvSearch(0);
      return;
    case 1134:
    // Both ids add a record; 12 adds it as a child of the current one.
    case 12:
      ObjectAddDelEx(2, id == 12);
      return;
    case 1135:
    case 1136:
      ObjectAddDelEx(id == 1135 ? 8 : 3);
      return;
    case 1137:
    case 1138:
      // Deleting needs the lists' common delete right, and for blank records
      // the list's own too.
      if (params::mdlSystem::IsOperDeniedMsg(1133, 4)) return;
      // A user with the common delete right but without the list's own can run 1137 and is stopped
      // here for 1138.
      if (id == 1138 && params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 4)) return;
      deleteRecords(id == 1138);
      return;
    case 1159:
      // Operation 6 is needed under both 1133 and the list's right. The second check runs only
      // when the first passes, so a refusal shows one message.
      if (params::mdlSystem::IsOperDeniedMsg(1133, 6) || params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 6)) return;
      records::ui::RunReCode(this, session_->db(), *grdPage_->model(), config_.tableName);
      return;
    case -2:
      // A batch change is operation 6 (执行) of the list's right.
      if (params::mdlSystem::IsWriteDenied(ListRight(config_), 6)) {
        platform::Warn(params::mdlSystem::ExecDeniedMessage(windowTitle(), QStringLiteral("批量修改数据")));
        return;
      }
      // Through the record writer: its lock and its columns' rights hold
      // for every selected record, and its after-save rules run.
      grid::mdlGridEx::GridBatchEdit(*grdPage_->model(), session_->db(), config_.tableName, config_.tableGroup,
                                     recordWriter().BatchRules());
      return;
    case 1092:
      if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 3)) return;
      grid::mdlSystem::GenPinyinSName(*grdPage_->model(), session_->db(), config_.tableName);
      return;
    case 1155:
      openGridSettings(grdPage_, config_.gridType, 1, false);
      return;
    case 1142:
      // Opens the layout whose number stands in the grid model's Tag, where 1155 uses the
      // configured grid type and sort mode 1.
      openGridSettings(grdPage_, grdPage_->model()->Tag().toInt(), 0, false);
      return;
    case 1127:
      openGridSettings(grdProp_, grdProp_->model()->Tag().toInt(), 0, true);
      return;
    case -3:
      openGridSettings(grdPropEx_, grdPropEx_->model()->Tag().toInt(), 0, true);
      return;
    case 7:
      openGridSettings(grdPropPic_, kCommandsPicGridType, 0, false);
      return;
    case 20: {
      if (curPropPage_ < 0 || curPropPage_ >= colProp_.size()) return;
      const int type = colProp_[curPropPage_].GridType;
      // A tab without a grid type, or with the attachment type, is set up through the picture
      // grid; any other type belongs to the property grid.
      if (type == 0 || type == kCommandsPicGridType) openGridSettings(grdPropPic_, kCommandsPicGridType, 1, false);
      else openGridSettings(grdProp_, type, 1, false);
      return;
    }
    case 1075:
    case 1094:
    case 2:
      // 1075 and 1094 do the same export; 2 asks for a single column.
      exportGrid(id == 2);
      return;
    case 1076:
      // Operation 6 (执行) of the list's right, asked by the import itself.
      importRows(0);
      return;
    case 3: {
      if (params::mdlSystem::IsWriteDeniedMsg(ListRight(config_), 3)) return;
      // The range covers every data row, from the first below the fixed rows to the last.
      int first = grdPage_->FixedRows(), last = grdPage_->Rows() - 1;
      grid::mdlGridEx::RefreshOrderNo(*grdPage_->model(), first, last, true, &session_->db(), config_.tableName);
      return;
    }
    case 13: {
      const int r = grdPage_->Row(), path = grdPage_->ColIndex(QStringLiteral("FilePath"));
      // A FilePath found at column 0 counts as absent here, and no relative path is passed on,
      // unlike in viewAttachment.
      if (r < grdPage_->FixedRows() || r >= grdPage_->Rows() || path < 1) return;
      if (!records::OpenAttachment(records::FoldersOf(*session_), grdPage_->TextMatrix(r, path), QString()))
        platform::Warn(QStringLiteral("附件文件不存在或不能打开！"));
      return;
    }
    case 1069:
      grid::mdlGridEx::GridToggleMark(*grdPage_->model(), session_->db(), config_.tableName);
      return;
    case 1066:
    case 1067:
      grid::mdlGridEx::GridGotoMark(*grdPage_, id == 1066 ? 1 : 2);
      return;
    case 1068:
      grid::mdlGridEx::GridClearMarks(*grdPage_->model(), session_->db(), config_.tableName);
      return;
    case 1080:
    case 1149:
      // 1149 writes to the chosen rows, 1080 to the selected group with its sub-groups.
      SendEmail(id == 1149 ? 1 : 0);
      return;
    case 1145:
    case 15:
      ProcSelInsert(id == 1145 ? 0 : 1);
      return;
    case 1216:
      // isHidden asks whether the panel itself was hidden, so a panel inside a window that is not
      // on screen at the moment is still reloaded.
      if (!treeNavigate_->parentWidget()->isHidden()) LoadNavigate();
      if (!treeGroup_->isHidden()) {
        // The shown group is remembered before the tree is rebuilt, so the refresh can return to
        // it.
        const qint64 shown = curGroup_;
        loadGroupTree();
        // Clearing the flag marks no group as shown, so that selecting the same group again counts
        // as a fresh choice. A value of -1, no group shown yet, becomes the root.
        groupShown_ = false;
        SelectGroup(shown > 0 ? shown : 0);
        return;
      }
      LoadMainGrid({});
      return;
    case 1035:
    case 1036:
    case 1037:
    case 1038:
    case 1039:
    case 1040:
    case 1041:
    case 1042:
      groupCommand(id);
      return;
    case 1034:
      // The data scope of the list's groups, in the permission window.
      if (params::mdlSystem::IsOperDenied(1073, 1) || params::mdlSystem::IsOperDenied(1249, 1)) {
        platform::Warn(params::mdlSystem::OperDeniedMessage());
        return;
      }
      // The empty test comes first, so the permission window is not asked for a list without
      // groups. A run that fails ends in the same warning.
      if (config_.tableGroup.isEmpty() ||
          !shell::CommandRegistry::Run(shell::CommandContext{id, QStringLiteral("查看权限设置"), config_.tableGroup, QString()}))
        platform::Warn(QStringLiteral("该列表没有分组，没有可设置的分组权限！"));
      return;
    case 1903:
    case 1904:
      SetGroupGridType(id == 1904 ? 1 : 0);
      return;
    case 1123:
      setNavigate();
      return;
    case 1150: {
      // The same rule as in openGridSettings: modeless needs both an MDI child and a main window.
      const bool modal = !config_.mdiChild || !shell::frmMain::Instance();
      auto* dlg = new dlgPropSet(modal ? static_cast<QWidget*>(window()) : shell::frmMain::Instance());
      dlg->setAttribute(Qt::WA_DeleteOnClose);
      // The tabs' module number wins when it is set; 0 falls back to the list's software number.
      dlg->Init(this, 112, propModule_ != 0 ? propModule_ : config_.softID);
      if (modal) core::Modal::Exec(*dlg);
      else dlg->show();
      return;
    }
    case 1124:
    case 1125:
    case 1126:
      // The ids map straight to ProcProp's operations: 1124 gives 2 (add), 1125 gives 3 (edit),
      // 1126 gives 4 (delete).
      ProcProp(id - 1122);
      return;
    case 14:
      PropPropCopy();
      return;
    case 1044:
      execPlan();
      return;
    case 1052:
    case 1129:
      exportProp(id == 1052);
      return;
    case 1131:
      viewAttachment();
      return;
    case 22:
      // Without a current record the test stops at curID_ and nothing is shown; the warning
      // appears only when setting the picture failed.
      if (curID_ > 0 && !records::SetDftImgUrl(session_->db(), curID_, *grdPropPic_->model(), grdPropPic_->Row(),
                                                config_.tableName))
        platform::Warn(QStringLiteral("设置缺省打印照片失败，请选择一个附件！"));
      return;
    case 23:
      if (curID_ > 0) lstProp_->SetDefaultSelected(config_.tableName, curID_);
      return;
    case 21:
      // Attachments lie on a file server for the rest of this run.
      params::gImgSaveMode = 1;
      return;
    case 1158:
      toggleProperties();
      return;
    case 20031:
    case 20032:
      ProcCardState(id == 20031);
      return;
    case 20033:
      // The member's card changed in its own entry form.
      if (currentRowId() <= 0) return;
      // Opens the current row for modifying under record type 3008 in place of the list's own
      // type, with 0 as the right number.
      openRecordOfType(3, 3008, config_.tableName, 0, true);
      return;
    case 1151:
      ProcEquipScrap();
      return;
    case 1855:
      // Splitting an asset has nothing to do in this edition.
      return;
    case 17:
      // The record goes into Equip_IOM, not the list's table, hence current is false; 18 and 19 do
      // the same with another record type and right.
      openRecordOfType(2, 6073, QStringLiteral("Equip_IOM"), 1813, false);
      return;
    case 18:
    case 19:
      openRecordOfType(2, 6027, QStringLiteral("Equip_IOM"), 1814, false);
      return;
    case 1077:
      // showReport is a callback that may be unset, so it is tested before the call.
      if (shell::mdlNav::Services().showReport) shell::mdlNav::Services().showReport(-1, true);
      else shell::CommandRegistry::ShowNotAvailable(id, QStringLiteral("统计查询"));
      return;
    case 1031:
      if (!shell::CommandRegistry::Run(shell::CommandContext{1031, QStringLiteral("系统日志"), {}, {}}))
        shell::CommandRegistry::ShowNotAvailable(id, QStringLiteral("系统日志"));
      return;
    default:
      // The accepted ids without an action of the list's own.
      return;
  }
}

}  // namespace doclist
