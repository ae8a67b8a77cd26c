/*
 * Edits the groups of a type setting and the detail rows of the chosen group, with the groups in a
 * grid or a tree. Init reads the definition into def_ and must come before Load, which lays out
 * the grids and fills the group side from it. Choosing a group sets mlngGroupID, which decides the
 * details shown and the group new details go into. A row added in a grid stays on the screen only,
 * described by newRow_, until its first confirmed edit inserts it and writes the cell in one
 * transaction. The two grids share that one slot, so commands first settle the open editor and
 * drop a row still unwritten.
 */
#include "dictionaries/ui/dlgTypeSetEx.h"

#include <functional>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/db/ScopedTransaction.h"
#include "core/mdlReg.h"
#include "core/mdlString.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/mdlRegPlaces.h"
#include "bills/Namings.h"
#include "dictionaries/DictionaryLists.h"
#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/GridCells.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/NotAvailable.h"
#include "fields/ui/mdlControlSplitter.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "grid/mdlGridExCombo.h"
#include "grid/mdlGridExDelete.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExOrder.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexTableView.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "grid/ui/GridExportHook.h"

namespace dictionaries::ui {

namespace {

const core::ModuleLog kTypeSetExLog(QStringLiteral("dlgTypeSetEx"));

// The key is kept as the action's data, which the toolbar handler passes on as the command. It has
// to match the names GroupCommand and DetailCommand test for.
QAction* button(QToolBar* bar, const QString& key, const QString& caption, bool shown = true,
                const QString& tip = {}) {
  QAction* a = bar->addAction(caption);
  a->setObjectName(key);
  a->setData(key);
  if (!tip.isEmpty()) a->setToolTip(tip);
  a->setVisible(shown);
  return a;
}

// Compares with case. Gives nullptr for a key the bar does not have, so callers test the result
// before using it.
QAction* keyedInTypeSetEx(QToolBar* bar, const QString& key) {
  for (QAction* a : bar->actions())
    if (a->data().toString() == key) return a;
  return nullptr;
}

// The row data of a row added on the screen and not written yet.
const QString kNewRowMark = QStringLiteral("new");

// Maps a move command to the code MoveGridRow takes, ignoring case: "Top" and "first" both give 4,
// "Up" gives 2. 0 means the key is no move, which lets callers use the result as their condition.
int moveCode(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("first") || k == QLatin1String("top")) return 4;
  if (k == QLatin1String("up")) return 2;
  if (k == QLatin1String("down")) return 3;
  if (k == QLatin1String("last") || k == QLatin1String("bottom")) return 5;
  return 0;
}

}  // namespace

dlgTypeSetEx::dlgTypeSetEx(QWidget* parent) : dlgTypeSetEx(core::gDbSys.get(), parent) {}

// Builds the widgets and connects them but reads no data, since the type is not known until Init.
// Load fills the window later.
dlgTypeSetEx::dlgTypeSetEx(core::DbTool* systemDb, QWidget* parent) : QDialog(parent), sys_(systemDb) {
  setObjectName(QStringLiteral("dlgTypeSetEx"));
  setWindowTitle(QStringLiteral("类型设置"));
  resize(679, 442);  // 10176 x 6636 twips
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  elcMain_ = new QSplitter(Qt::Vertical, this);
  elcMain_->setObjectName(QStringLiteral("elcMain"));
  layout->addWidget(elcMain_);

  // The group pane holds both the grid and the tree. Load hides one of them according to
  // mlngShowType.
  auto* groupPane = new QWidget(elcMain_);
  auto* gl = new QVBoxLayout(groupPane);
  gl->setContentsMargins(0, 0, 0, 0);
  tbrGroup_ = new QToolBar(groupPane);
  tbrGroup_->setObjectName(QStringLiteral("tbrGroup"));
  grdLeft_ = new grid::FlexGrid(groupPane);
  grdLeft_->setObjectName(QStringLiteral("grdLeft"));
  treeGroup_ = new IndexTreeView(groupPane);
  treeGroup_->setObjectName(QStringLiteral("treeGroup"));
  gl->addWidget(tbrGroup_);
  gl->addWidget(grdLeft_);
  gl->addWidget(treeGroup_);

  auto* detailPane = new QWidget(elcMain_);
  detailPane->setObjectName(QStringLiteral("elcBottom"));
  auto* dl = new QVBoxLayout(detailPane);
  dl->setContentsMargins(0, 0, 0, 0);
  tbrTop_ = new QToolBar(detailPane);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  lblMsg_ = new QLabel(QStringLiteral("说明："), detailPane);
  lblMsg_->setObjectName(QStringLiteral("lblMsg"));
  lblMsg_->setWordWrap(true);
  lblMsg_->setStyleSheet(QStringLiteral("color: blue"));
  grdPage_ = new grid::FlexGrid(detailPane);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  dl->addWidget(tbrTop_);
  dl->addWidget(lblMsg_);
  dl->addWidget(grdPage_);

  // Both bars get the same keys except for the second button. The buttons made hidden here are for
  // the group tree: Load shows them on the group bar in tree mode.
  for (QToolBar* bar : {tbrGroup_, tbrTop_}) {
    const bool group = bar == tbrGroup_;
    button(bar, QStringLiteral("Add"), QStringLiteral("增加"));
    if (group) button(bar, QStringLiteral("GroupAddChild"), QStringLiteral("下级"), false, QStringLiteral("增加子结点"));
    else button(bar, QStringLiteral("AddSame"), QStringLiteral("类似"));
    button(bar, QStringLiteral("Edit"), QStringLiteral("修改"), false);
    button(bar, QStringLiteral("Delete"), QStringLiteral("删除"));
    button(bar, QStringLiteral("Export"), QStringLiteral("导出"), true, QStringLiteral("导出到Excel"));
    button(bar, QStringLiteral("Top"), QStringLiteral("顶部"));
    button(bar, QStringLiteral("Up"), QStringLiteral("向上"));
    button(bar, QStringLiteral("Down"), QStringLiteral("向下"));
    button(bar, QStringLiteral("Bottom"), QStringLiteral("底部"));
    button(bar, QStringLiteral("Exit"), QStringLiteral("退出"));
    connect(bar, &QToolBar::actionTriggered, this, [this, group](QAction* a) {
      // A toolbar button takes no focus: the keys the user types next go to
      // the grid of the toolbar used, never to the other one.
      grid::FlexGrid* own = group ? grdLeft_ : grdPage_;
      // In tree mode grdLeft_ is hidden and must not take the focus. Exit is left out because the
      // window is about to close.
      if (own->isVisible() && a->data().toString() != QLatin1String("Exit")) own->view()->setFocus(Qt::OtherFocusReason);
      if (group) GroupCommand(a->data().toString());
      else DetailCommand(a->data().toString());
    });
    core::mdlSystem::InitToolBarIcons(bar);
  }

  // The current group row drives the detail grid. A stored group loads its details, while a group
  // not written yet has no ID to load by and empties the grid instead. Header rows and tree mode
  // are ignored.
  connect(grdLeft_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
    if (mlngShowType != 0 || newRow < grdLeft_->FixedRows()) return;
    if (newRow == newRowIndex(*grdLeft_)) {
      // A group not written yet has no rows.
      mlngGroupID = 0;
      // An unwritten detail row disappears with the rows cut off below, so its description in
      // newRow_ has to go too.
      if (newRowIndex(*grdPage_) >= 0) newRow_.reset();
      grdPage_->setRows(grdPage_->FixedRows());
      return;
    }
    // Queued, so that the row is not removed while the grid is still handling its row change.
    // dropIfLeft looks the row up again when it runs.
    if (oldRow != newRow && newRowIndex(*grdLeft_) >= 0)
      QMetaObject::invokeMethod(this, [this] { dropIfLeft(grdLeft_); }, Qt::QueuedConnection);
    mlngGroupID = grdLeft_->TextMatrix(newRow, grdLeft_->ColIndex(QStringLiteral("ID"))).toLongLong();
    loadDetails(mlngGroupID, true);
  });
  // The same rule for details: moving to another row gives up a new row that was never confirmed,
  // but only after this event has finished.
  connect(grdPage_, &grid::FlexGrid::AfterRowColChange, this, [this](int oldRow, int, int newRow, int) {
    if (oldRow != newRow && newRowIndex(*grdPage_) >= 0 && newRow != newRowIndex(*grdPage_))
      QMetaObject::invokeMethod(this, [this] { dropIfLeft(grdPage_); }, Qt::QueuedConnection);
  });
  // Cancelling the edit in a new row takes the whole row back, since nothing of it has been
  // stored.
  for (grid::FlexGrid* g : {grdLeft_, grdPage_})
    connect(g, &grid::FlexGrid::EditCancelled, this, [this, g](int row, int) {
      if (row == newRowIndex(*g)) dropNewRow();
    });
  // Clicking the group already shown does not reload its details, so an unwritten detail row
  // survives the click.
  connect(treeGroup_, &IndexTreeView::nodeClicked, this, [this](Node* node) {
    if (!node) return;
    const qint64 id = IndexTree::NodeID(node);
    if (id == mlngGroupID) return;
    mlngGroupID = id;
    loadDetails(id, false);
  });
  // Children are read when their node opens, so Load need not fetch the whole tree.
  connect(treeGroup_, &IndexTreeView::nodeExpanding, this,
          [this](Node* node) { mdlIndex::LoadIndex(treeGroup_->tree(), db(), node); });
  // Both grids take typing into every column but the row's number; each
  // edit is written at once.
  grid::FlexGrid::EditRules detailRules;
  // ID is locked because the window finds stored records by the text of this column, both to load
  // a group's details and to delete rows.
  detailRules.lockedKeys = {QStringLiteral("ID")};
  // Asked through a function because def_ is still empty while the constructor runs. The answer
  // follows whatever Init reads later.
  detailRules.writable = [this] { return !def_.tableName.isEmpty(); };
  grdPage_->SetEditRules(std::move(detailRules));
  grid::FlexGrid::EditRules groupRules;
  groupRules.lockedKeys = {QStringLiteral("ID")};
  groupRules.writable = [this] { return mlngShowType == 0 && !def_.tableGroup.isEmpty(); };
  grdLeft_->SetEditRules(std::move(groupRules));
  // Typing into a stored row changes the settings at once: operation 3
  // (修改) of the window's right is asked as the user starts to type. A new
  // row is the add right's, asked when it was made.
  for (grid::FlexGrid* g : {grdLeft_, grdPage_})
    connect(g, &grid::FlexGrid::BeforeEdit, this, [this, g](int row, int, bool& cancel) {
      if (row >= 0 && row == newRowIndex(*g)) return;
      if (denied(3)) cancel = true;
    });
  // Validation is where a cell is stored: these handlers write to the database and set `cancel`
  // when the write is refused.
  connect(grdPage_, &grid::FlexGrid::ValidateEdit, this, &dlgTypeSetEx::validateDetail);
  connect(grdLeft_, &grid::FlexGrid::ValidateEdit, this, &dlgTypeSetEx::validateGroup);
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int b, int, double, double) {
    if (b == 2) popup(0);
  });
  connect(grdLeft_, &grid::FlexGrid::MouseDown, this, [this](int b, int, double, double) {
    if (b == 2) popup(1);
  });
}

dlgTypeSetEx::~dlgTypeSetEx() = default;

// The database given to Init, else the program's own. One of the two must exist before anything is
// loaded or written.
core::DbTool& dlgTypeSetEx::db() const { return mDbAdo ? *mDbAdo : *core::gDbAdo; }

// Operations asked in this window: 1 to open it, 2 to add, 3 to change or move, 4 to delete and 7
// to export details. The answer depends on mlngMsgID, which Load sets before its first question.
bool dlgTypeSetEx::denied(int oper) const { return params::mdlSystem::IsOperDeniedMsg(mlngMsgID, oper); }

// Nothing is assigned until the definition has been found, so a false result leaves the members as
// they were. `lShowType` 0 shows the groups in a grid, any other value in a tree. `dbTool` is kept
// as a pointer and may be null, in which case db() uses the program's database.
bool dlgTypeSetEx::Init(int lTypeID, core::DbTool* dbTool, int lShowType) {
  if (!sys_) return false;
  const auto def = ReadTypeDef(*sys_, lTypeID);
  if (!def) return false;
  def_ = *def;
  fields_ = ReadLayoutFields(*sys_, def_.gridTypeCmb);
  mlngShowType = lShowType;
  mDbAdo = dbTool;
  return true;
}

void dlgTypeSetEx::Show(core::DbTool* systemDb, int typeID, core::DbTool& db, int showType, bool modal,
                        QWidget* owner) {
  auto* w = new dlgTypeSetEx(systemDb, owner);
  // The window deletes itself on closing. It keeps the addresses of both databases, so they must
  // live at least as long.
  w->setAttribute(Qt::WA_DeleteOnClose);
  if (!w->Init(typeID, &db, showType)) {
    kTypeSetExLog.Error(QStringLiteral("Init"), QString::number(typeID), QStringLiteral("no TypeList row"));
  }
  OpenLoaded(w, w->Load(), modal);
}

// Runs once and remembers the outcome. Show calls it before the window appears and showEvent would
// call it otherwise; a second call only repeats whether opening was refused.
bool dlgTypeSetEx::Load() {
  if (loaded_) return !refused_;
  loaded_ = true;
  mlngGroupID = 0;
  mlngMsgID = kTypeSettingsRight;
  if (denied(1)) {
    refused_ = true;
    return false;
  }
  // The detail grid gets its columns before the groups are loaded, because a change of the current
  // group row loads details into it.
  grid::mdlGridEx::InitGrid(*grdPage_, def_.gridType, true);
  if (mlngShowType != 0) {
    grdLeft_->hide();
    treeGroup_->show();
    elcMain_->setOrientation(Qt::Horizontal);
    for (const char* k : {"GroupAddChild", "Edit"})
      if (QAction* a = keyedInTypeSetEx(tbrGroup_, QString::fromLatin1(k))) a->setVisible(true);
    for (const char* k : {"Top", "Up", "Down", "Bottom", "Export"})
      if (QAction* a = keyedInTypeSetEx(tbrGroup_, QString::fromLatin1(k))) a->setVisible(false);
    treeGroup_->tree().Clear();
    // The tag names the group table and is set before LoadIndex, whose arguments carry no table
    // name.
    treeGroup_->tree().SetTag(def_.tableGroup);
    mdlIndex::LoadIndex(treeGroup_->tree(), db(), nullptr);
    mdlIndex::ExpandNode(treeGroup_->tree());
  } else {
    treeGroup_->hide();
    grdLeft_->show();
    grid::mdlGridEx::InitGrid(*grdLeft_, def_.gridTypeG, true);
    // The table name becomes part of the SQL text, where it cannot be bound as a parameter. It
    // must therefore pass as an identifier and is quoted; otherwise the group grid stays empty.
    if (core::DbTool::IsValidIdentifier(def_.tableGroup))
      grid::mdlGridEx::LoadGridBySQL(*grdLeft_, db(),
                                     QStringLiteral("Select * From  %1 Order By OrderNo")
                                         .arg(core::DbTool::QuoteIdentifier(def_.tableGroup)));
    grid::mdlGridEx::InitGridComboList(*grdLeft_, def_.gridTypeG);
  }
  // Comes after InitGrid, because the lists are matched to the columns by their keys.
  setDetailCombos();
  lblMsg_->setText(def_.IsPayroll()
                       ? QStringLiteral("注意:ID,EmpID,CurMonQJDays,CQDays,EmpCode,EmpName,Sum,SJ,YFGZ等字段不能删除\n"
                                        "首次做工资帐套可以在下方点击右键利用自动填充数据功能！")
                       : QStringLiteral("注意:ID,Code,Name等系统字段不要删除！"));
  if (!def_.name.isEmpty()) setWindowTitle(def_.name);
  // The splitter position is kept per grid layout and direction, so types with different layouts
  // do not disturb each other. Layout 8003 in tree mode uses "dlgTypeSetExelcMain8003W0", in grid
  // mode the same with "H1".
  const QString paneKey = QStringLiteral("dlgTypeSetEx") + QStringLiteral("elcMain") + QString::number(def_.gridType);
  int state = 1;
  // The group side starts with a third of the space, before the stored position is looked up. At
  // the starting size of 679 by 442 that is 226 and 453 side by side, or 147 and 295 one above the
  // other.
  if (mlngShowType != 0) elcMain_->setSizes({width() / 3, width() - width() / 3});
  else elcMain_->setSizes({height() / 3, height() - height() / 3});
  if (mlngShowType != 0)
    fields::mdlControl::RegLoadSaveElasticPos(paneKey + QStringLiteral("W0"), elcMain_, fields::mdlControl::kElasticColWidth, 0, state);
  else
    fields::mdlControl::RegLoadSaveElasticPos(paneKey + QStringLiteral("H1"), elcMain_, fields::mdlControl::kElasticRowHeight, 0, state);
  core::mdlReg::LoadFormPositionKeyed(this, QString::number(def_.gridType));
  return true;
}

// Gives each detail column whose key has a list its drop-down. An empty list leaves the column as
// it was set up.
void dlgTypeSetEx::setDetailCombos() {
  for (int c = 0; c < grdPage_->Cols(); ++c) {
    const QString list = DetailComboList(grdPage_->ColKey(c), fields_);
    if (!list.isEmpty()) grdPage_->setColComboList(c, list);
  }
}

// Covers a window shown without an earlier Load. The rejection is queued because the dialog is
// still in the middle of being shown.
void dlgTypeSetEx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!loaded_ && !Load()) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

void dlgTypeSetEx::savePanes() {
  const QString paneKey = QStringLiteral("dlgTypeSetEx") + QStringLiteral("elcMain") + QString::number(def_.gridType);
  fields::mdlControl::RegSaveElasticPos(paneKey + QStringLiteral("W0"), elcMain_, fields::mdlControl::kElasticColWidth, 0, 1);
  fields::mdlControl::RegSaveElasticPos(paneKey + QStringLiteral("H1"), elcMain_, fields::mdlControl::kElasticRowHeight, 0, 1);
}

// Exit, the close box and reject() all end here. A window that was never loaded or was refused
// stores nothing, so it cannot replace the user's saved positions with its starting sizes.
void dlgTypeSetEx::done(int result) {
  if (loaded_ && !refused_) {
    core::mdlReg::SaveFormPositionKeyed(this, QString::number(def_.gridType));
    core::mdlReg::WriteAppSetting(QStringLiteral("ObjID"), QString::number(mlngGroupID));
    savePanes();
  }
  QDialog::done(result);
}

void dlgTypeSetEx::loadDetails(qint64 groupId, bool ordered) {
  // The reload clears the grid, an unconfirmed row with it.
  if (newRowIndex(*grdPage_) >= 0) newRow_.reset();
  // Groups from the grid load their details through GroupRowsQuery; the tree and the payroll fill
  // use the plain select. Either way a table name that is no identifier should end in an empty
  // query, and the group id is passed as a value, not as text in the SQL.
  const Query q = ordered ? GroupRowsQuery(def_.tableName, groupId)
                          : Query{core::DbTool::IsValidIdentifier(def_.tableName)
                                      ? QStringLiteral("Select * From %1 Where ObjID=?")
                                            .arg(core::DbTool::QuoteIdentifier(def_.tableName))
                                      : QString(),
                                  {groupId}};
  if (q.sql.isEmpty()) return;
  grid::mdlGridEx::LoadGridBySQL(*grdPage_, db(), q.sql, true, 0, false, q.values);
}

// The heading the user sees over the Name column, taken from row 0 for use in the delete refusals.
// Empty when the layout has no such column.
QString dlgTypeSetEx::nameCaption() const {
  const int c = grdPage_->ColIndex(QStringLiteral("Name"));
  return c >= 0 ? grdPage_->TextMatrix(0, c) : QString();
}

// Ids of the selected rows without the header rows. With nothing selected the current row counts,
// and the list is empty when there is none or the grid has no ID column.
QList<qint64> dlgTypeSetEx::selectedIds(grid::FlexGrid& g) const {
  QList<qint64> ids;
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  if (idCol < 0) return ids;
  for (int i = 0; i < g.SelectedRows(); ++i) {
    const int r = g.SelectedRow(i);
    if (r >= g.FixedRows()) ids << g.TextMatrix(r, idCol).toLongLong();
  }
  if (ids.isEmpty() && g.Row() >= g.FixedRows()) ids << g.TextMatrix(g.Row(), idCol).toLongLong();
  return ids;
}

void dlgTypeSetEx::GroupCommand(const QString& key) {
  const QString k = key.toLower();
  // Done before any command, Exit included, so text still in an editor is stored and not lost.
  settleEditing();
  if (k == QLatin1String("exit")) {
    close();
    return;
  }
  // Tree mode ends in this branch, so the move and export keys do nothing there.
  if (mlngShowType != 0) {
    IndexTree& tree = treeGroup_->tree();
    if (k == QLatin1String("add") || k == QLatin1String("groupadd")) {
      if (!denied(2)) mdlIndex::IndexAdd(tree, db(), 0);
    } else if (k == QLatin1String("groupaddchild") || k == QLatin1String("addchild")) {
      if (!denied(2)) mdlIndex::IndexAdd(tree, db(), 1);
    } else if (k == QLatin1String("edit") || k == QLatin1String("groupedit")) {
      if (!denied(3)) mdlIndex::IndexReName(tree, db(), {});
    } else if (k == QLatin1String("delete") || k == QLatin1String("del") || k == QLatin1String("groupdel")) {
      if (!denied(4)) deleteTreeGroup();
    }
    return;
  }
  // addGroupRow and deleteGroupRows ask for the right themselves, because the pop-up menu calls
  // them too.
  if (k == QLatin1String("add")) {
    addGroupRow();
  } else if (k == QLatin1String("delete") || k == QLatin1String("del")) {
    deleteGroupRows();
  } else if (const int code = moveCode(k)) {
    // A move stores the rows' order: a change of the list.
    if (!denied(3)) MoveGridRow(*grdLeft_, code, db(), def_.tableGroup);
  } else if (k == QLatin1String("export") || k == QLatin1String("excel")) {
    exportGrid(*grdLeft_);
  }
}

void dlgTypeSetEx::addGroupRow() {
  if (denied(2) || !core::DbTool::IsValidIdentifier(def_.tableGroup)) return;
  startNewRow(*grdLeft_, def_.tableGroup, {});
}

// Adds a row to the screen only and opens its editor. `fields` are shown where the grid has a
// column for them and are also kept whole in newRow_, so a value without a column, such as ObjID,
// still reaches the insert.
void dlgTypeSetEx::startNewRow(grid::FlexGrid& g, const QString& table, const QList<QPair<QString, QVariant>>& fields) {
  // Comes first because newRow_ describes one row only, and because removing a row can change the
  // current row that the next lines read.
  dropNewRow();
  // Placed and numbered as the written row will be: after the current row.
  const int orderNo = g.Row() + 1;
  const int row = grid::mdlGridEx::AddNewRecordRow(g, g.Row(), 6);
  if (row < g.FixedRows()) return;
  // The mark, not the index, identifies the row later, so it is still found after rows above it
  // come or go.
  g.setRowData(row, kNewRowMark);
  for (const auto& [key, value] : fields)
    if (const int c = g.ColIndex(key); c > 0) g.setTextMatrix(row, c, value.toString());
  if (const int stateCol = g.ColIndex(QStringLiteral("State")); stateCol > 0) g.setTextMatrix(row, stateCol, QStringLiteral("0"));
  grid::mdlGridEx::GridRefreshRowNo(*g.model());
  // Set before the cell is made current and edited: the event handlers ask newRowIndex, and
  // without this they would take the row for a stored one and ask for the change right.
  newRow_ = NewRow{&g, table, orderNo, fields};
  // The keys the user types next go into the new row's code (or name, or
  // its first column that takes typing).
  const auto typable = [&](int c) { return c > 0 && !g.ColHidden(c) && g.CanType(row, c); };
  int col = -1;
  // The test on `col` keeps the first hit, so Code wins over Name when both can be typed into.
  for (const char* key : {"Code", "Name"})
    if (const int c = g.ColIndex(QString::fromLatin1(key)); col < 0 && typable(c)) col = c;
  for (int c = g.FixedCols(); col < 0 && c < g.Cols(); ++c)
    if (typable(c)) col = c;
  g.view()->setFocus(Qt::OtherFocusReason);
  // With no column to type into, the row only becomes current and no editor opens.
  if (col < 0 || !g.setCurrentCell(row, col)) {
    g.setRow(row);
    return;
  }
  g.ShowCell(row, col);
  g.EditCell();
}

// Row of the unwritten record in this grid, or -1 when there is none or it belongs to the other
// grid. It is searched for each time, as its index can change.
int dlgTypeSetEx::newRowIndex(const grid::FlexGrid& g) const {
  if (!newRow_ || newRow_->grid != &g) return -1;
  for (int r = g.Rows() - 1; r >= g.FixedRows(); --r)
    if (g.RowData(r).toString() == kNewRowMark) return r;
  return -1;
}

// Inserts the pending record and shows the stored one in its row. newRow_ must be set, and the
// caller holds the transaction and decides whether the insert stays. `why` is filled only on
// failure.
bool dlgTypeSetEx::confirmNewRow(grid::FlexGrid& g, int row, QString* why) {
  const auto id = grid::mdlGridEx::InsertNewRecord(db(), newRow_->table, newRow_->orderNo, newRow_->fields);
  if (!id) {
    *why = db().LastError();
    return false;
  }
  grid::mdlGridEx::ShowNewRecord(g, row, db(), newRow_->table, *id);
  return true;
}

// Runs `write` for one edited cell. A stored row goes straight to it; for a new row the insert and
// the cell edit succeed or fail together. A result that is not written and has no message means
// nothing had to be done.
CellResult dlgTypeSetEx::writeCell(grid::FlexGrid& g, int row, int col, const CellWriter& write) {
  // Typed and old text are taken now, because showing the inserted record later overwrites both
  // the cell and the editor.
  CellEdit edit = GridCellEdit(g, row, col);
  const QString oldText = g.TextMatrix(row, col);
  // The test for a negative row is needed because newRowIndex answers -1 for "none", which would
  // otherwise match a row of -1.
  if (row < 0 || row != newRowIndex(g)) return write(edit, oldText);
  // Leaving the proposed text as it was confirms nothing, unless with Enter or Tab.
  if (edit.text == oldText && !g.StoredByKey()) return {};
  // The first confirmed edit writes the new row and the edit together.
  core::ScopedTransaction tx(db());
  QString why;
  if (!tx.ok() || !confirmNewRow(g, row, &why)) {
    CellResult failed;
    failed.message = QStringLiteral("增加失败：") + (why.isEmpty() ? db().LastError() : why);
    return failed;
  }
  // Showing the written row put the stored text back into the open editor.
  edit.id = g.TextMatrix(row, g.ColIndex(QStringLiteral("ID"))).toLongLong();
  g.setEditText(edit.text);
  CellResult r = write(edit, oldText);
  // No message counts as success even if the writer had nothing to change. That is how Enter on an
  // untouched proposed code, say A031, still stores the new row.
  if ((r.written || r.message.isEmpty()) && tx.Commit()) {
    // Forgotten only after the commit, since a failed attempt needs the description again for the
    // next try.
    newRow_.reset();
    // A new group that is the current row is now the group new rows go into.
    if (&g == grdLeft_ && g.Row() == row)
      mlngGroupID = g.TextMatrix(row, g.ColIndex(QStringLiteral("ID"))).toLongLong();
    return r;
  }
  // Either the writer refused, and its message is kept, or the commit failed. The database's error
  // is read before the rollback, which could replace it.
  if (r.message.isEmpty()) r.message = QStringLiteral("增加失败：") + db().LastError();
  r.written = false;
  tx.Rollback();
  // Still a row of the screen only.
  g.setRowData(row, kNewRowMark);
  // The ID shown belonged to the insert just rolled back, so it is cleared along with restoring
  // the mark. The next confirmed edit inserts the row afresh.
  if (const int idCol = g.ColIndex(QStringLiteral("ID")); idCol > 0) g.setTextMatrix(row, idCol, QString());
  return r;
}

// Removes the unwritten row, whichever grid it is in; does nothing when there is none.
void dlgTypeSetEx::dropNewRow() {
  if (!newRow_) return;
  grid::FlexGrid* g = newRow_->grid;
  const int row = newRowIndex(*g);
  // Cleared after the row has been looked up but before the editor closes and the row goes. Both
  // steps can raise grid events that lead back here, and these then find nothing left to drop.
  newRow_.reset();
  if (row < 0) return;
  if (g->IsEditing()) g->FinishEditing(false);
  g->RemoveItem(row);
  grid::mdlGridEx::GridRefreshRowNo(*g->model());
}

// Runs from the event queue, so it tests again: by then the row may have been stored, or the user
// may have come back to it.
void dlgTypeSetEx::dropIfLeft(grid::FlexGrid* g) {
  const int row = newRowIndex(*g);
  if (row >= 0 && g->Row() != row) dropNewRow();
}

// After this no editor is open with typed text pending and no unwritten row remains. Typed text
// goes through validation, which stores a new row with it; a row that was refused or left
// untouched is dropped. Pressing Add twice therefore leaves one new row, not two.
void dlgTypeSetEx::settleEditing() {
  for (grid::FlexGrid* g : {grdLeft_, grdPage_}) {
    if (!g->IsEditing()) continue;
    // Typed text is stored (a new row with it); an untouched editor closes.
    const bool typed = g->EditText() != g->TextMatrix(g->Row(), g->Col());
    g->FinishEditing(typed);
  }
  dropNewRow();
}

void dlgTypeSetEx::deleteGroupRows() {
  if (denied(4) || !core::DbTool::IsValidIdentifier(def_.tableGroup)) return;
  // Asked before the confirmation, so the user is not made to confirm a delete that is bound to be
  // refused.
  if (const auto refusal = GroupDeleteRefusal(db(), def_, selectedIds(*grdLeft_), nameCaption())) {
    platform::Warn(*refusal);
    return;
  }
  QVector<int> rows;
  if (!askDelete(*grdLeft_, rows)) return;
  // The in-use test is made again inside the delete.
  removeDeleted(*grdLeft_, DeleteGroupRows(db(), def_, idsOfRows(*grdLeft_, rows), nameCaption(), &bills::InUseRefusal), def_.tableGroup);
}

// Turns row numbers into record ids while the grid is still unchanged, as the numbers shift once
// rows are removed.
QList<qint64> dlgTypeSetEx::idsOfRows(const grid::FlexGrid& g, const QVector<int>& rows) const {
  QList<qint64> ids;
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  for (int r : rows)
    if (idCol >= 0 && r >= g.FixedRows()) ids << g.TextMatrix(r, idCol).toLongLong();
  return ids;
}

bool dlgTypeSetEx::askDelete(grid::FlexGrid& g, QVector<int>& rows) {
  // The current row counts as chosen when nothing else is.
  if (g.SelectedRows() <= 0 && g.Row() >= g.FixedRows()) g.setIsSelected(g.Row(), true);
  QString caption;
  return grid::mdlGridEx::ShowDelMsg(g, caption, rows);
}

// Takes off the screen only the rows the delete reports as gone, then renumbers the rest. A failed
// delete leaves the grid as it is.
void dlgTypeSetEx::removeDeleted(grid::FlexGrid& g, const DeleteOutcome& o, const QString& table) {
  if (!o.ok) {
    if (!o.refusal.isEmpty()) platform::Warn(o.refusal);
    return;
  }
  const int idCol = g.ColIndex(QStringLiteral("ID"));
  // Goes from the bottom up, so a removal does not shift rows still to be tested: after row 5
  // goes, row 4 is still row 4.
  for (int r = g.Rows() - 1; r >= g.FixedRows() && idCol >= 0; --r)
    if (o.deleted.contains(g.TextMatrix(r, idCol).toLongLong())) g.RemoveItem(r);
  int first = 0, last = 0;
  grid::mdlGridEx::RefreshOrderNo(*g.model(), first, last, true, &db(), table);
}

// The caller has asked for the delete right. The group is tested for use first, then IndexDel is
// given the detail table and the column that links it to the tree.
void dlgTypeSetEx::deleteTreeGroup() {
  IndexTree& tree = treeGroup_->tree();
  Node* node = tree.SelectedItem();
  if (!node) return;
  if (const auto refusal = GroupDeleteRefusal(db(), def_, {IndexTree::NodeID(node)}, nameCaption())) {
    platform::Warn(*refusal);
    return;
  }
  // Detail rows point to their group by ObjID.
  mdlIndex::IndexDel(tree, db(), def_.tableName, true, false, mdlIndex::DefaultEditServices(), QStringLiteral("ObjID"));
}

// Proposes a new detail of the current group; the caller has asked for the add right. Nothing is
// stored here, as startNewRow keeps the values until the first confirmed edit.
void dlgTypeSetEx::addDetail(bool same) {
  if (!core::DbTool::IsValidIdentifier(def_.tableName)) return;
  grid::FlexGrid& g = *grdPage_;
  // -1 when no data row is current. The code then follows the last row, and `same` has no name to
  // start from.
  const int anchor = g.Row() >= g.FixedRows() ? g.Row() : -1;
  const int codeCol = g.ColIndex(QStringLiteral("Code"));
  const int nameCol = g.ColIndex(QStringLiteral("Name"));
  QList<QPair<QString, QVariant>> values{{QStringLiteral("ObjID"), mlngGroupID}};
  QString code, name;
  // The table is asked, not the grid, since the value goes into the insert and a table without
  // this column could not take it.
  const bool hasCodeColumn = TableHasColumn(db(), def_.tableName, QStringLiteral("Code"));
  if (hasCodeColumn) {
    // A new row takes a free code: after the row above, or with no row
    // chosen after the group's last row (A031 after A030, never "1").
    const int base = anchor >= 0 ? anchor : g.Rows() - 1;
    const QString above = base >= g.FixedRows() && codeCol >= 0 ? g.TextMatrix(base, codeCol) : QString();
    code = FreeCode(db(), def_.tableName, above, false);
    values << qMakePair(QStringLiteral("Code"), QVariant(code));
  }
  // The similar row takes its neighbour's name with the number raised. Without a current row it is
  // the same as a plain add.
  if (same && anchor >= 0 && nameCol >= 0) {
    name = core::mdlString::IncrementCodeNumber(g.TextMatrix(anchor, nameCol));
    values << qMakePair(QStringLiteral("Name"), QVariant(name));
  }
  startNewRow(g, def_.tableName, values);
}

void dlgTypeSetEx::deleteDetails(bool checked) {
  if (!core::DbTool::IsValidIdentifier(def_.tableName)) return;
  if (checked && denied(4)) return;
  // The pop-up used to delete without the check; occupied rows stay either way.
  if (const auto refusal = DetailDeleteRefusal(db(), def_, selectedIds(*grdPage_), nameCaption())) {
    platform::Warn(*refusal);
    return;
  }
  QVector<int> rows;
  if (!askDelete(*grdPage_, rows)) return;
  // A row opened at another desk since the check stays: the delete tests it again.
  removeDeleted(*grdPage_, DeleteDetailRows(db(), def_, idsOfRows(*grdPage_, rows), nameCaption(), &bills::InUseRefusal), def_.tableName);
}

// Unlike GroupCommand, keys are compared with case here. moveCode ignores case, so the moves are
// also checked against the exact spellings: "Up" moves a row, "up" does nothing.
void dlgTypeSetEx::DetailCommand(const QString& key) {
  settleEditing();
  if (key == QLatin1String("Add")) {
    if (denied(2)) return;
    addDetail(false);
  } else if (key == QLatin1String("AddSame")) {
    if (denied(2)) return;
    addDetail(true);
  } else if (key == QLatin1String("Delete")) {
    deleteDetails(true);
  } else if (const int code = moveCode(key);
             code && QStringList{"First", "Top", "Up", "Down", "Last", "Bottom"}.contains(key)) {
    if (!denied(3)) MoveGridRow(*grdPage_, code, db(), def_.tableName);
  } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
    if (denied(7)) return;
    exportGrid(*grdPage_);
  } else if (key == QLatin1String("Exit")) {
    close();
  }
}

void dlgTypeSetEx::exportGrid(grid::FlexGrid& g) {
  grid::GridExportRequest r;
  r.window = this;
  r.grid = g.model();
  r.caption = windowTitle();
  grid::ExportGrid(r);
}

// Ids 1, 3, 4 and 5 come from the detail menu, 11, 12 and 14 from the group menu. Unknown ids are
// ignored.
void dlgTypeSetEx::PopupCommand(int id) {
  settleEditing();
  switch (id) {
    case 1:
      if (!denied(2)) addDetail(false);
      return;
    case 3:
      deleteDetails(true);
      return;
    case 4: {
      // The fill replaces the payroll rows already there, so any answer but OK leaves them alone.
      if (platform::MsgBox(QStringLiteral("确定要重新生成帐套数据吗，新生成的将会覆盖当前的工资帐套！单击确定继续，单击取消退出"),
                           platform::Buttons::OkCancel, platform::Icon::Question) != platform::Ok)
        return;
      QString why;
      if (!sys_ || !AutoFillPayroll(db(), *sys_, def_, mlngGroupID, &why)) {
        platform::Warn(QStringLiteral("自动填充失败：") + why);
        return;
      }
      // The fill writes to the database without going through the grid, so the rows are read
      // again.
      loadDetails(mlngGroupID, false);
      return;
    }
    case 5:
    case 14: {
      grid::dlgGridSet dlg(this);
      dlg.Init(id == 5 ? grdPage_ : grdLeft_, id == 5 ? def_.gridType : def_.gridTypeG);
      core::Modal::Exec(dlg);
      return;
    }
    case 11:
      addGroupRow();
      return;
    case 12:
      deleteGroupRows();
      return;
    default:
      return;
  }
}

// `kind` 0 builds the detail menu, any other the group menu. The payroll fill is offered for
// layout 8003 only. exec waits for the choice, so the menu can live on the stack.
void dlgTypeSetEx::popup(int kind) {
  QMenu menu(this);
  auto item = [&](const QString& caption, int id, bool group = false) {
    if (group) menu.addSeparator();
    menu.addAction(caption, this, [this, id] { PopupCommand(id); });
  };
  if (kind == 0) {
    item(QStringLiteral("增加"), 1);
    item(QStringLiteral("删除"), 3);
    item(QStringLiteral("显示隐藏列"), 5, true);
    if (def_.gridType == 8003) item(QStringLiteral("自动填充数据"), 4, true);
  } else {
    item(QStringLiteral("增加"), 11);
    item(QStringLiteral("删除"), 12);
    item(QStringLiteral("显示隐藏列"), 14, true);
  }
  menu.exec(QCursor::pos());
}

// Stores the edited detail cell through writeCell, then brings the screen in line with what was
// stored.
void dlgTypeSetEx::validateDetail(int row, int col, bool& cancel) {
  grid::FlexGrid& g = *grdPage_;
  CellEdit e;
  QString nameFill;
  const CellResult r = writeCell(g, row, col, [&](const CellEdit& edit, const QString& oldText) {
    // The edit is copied out because the comparison below needs the typed text after writeCell has
    // returned.
    e = edit;
    return WriteDetailCell(db(), def_, fields_, edit, oldText, {&bills::NamesHeldRecord, &bills::MissingNamedRecord}, &nameFill);
  });
  if (!r.written) {
    // A message means a refusal: the edit is cancelled and the user told why. Without one there
    // was simply nothing to store.
    if (!r.message.isEmpty()) {
      cancel = true;
      platform::Warn(r.message);
    }
    return;
  }
  // When the stored form differs from the typed text, the editor shows the stored one. An edit
  // that carries a list item keeps its own text.
  if (!r.shown.isEmpty() && r.shown != e.text && !e.item) g.setEditText(r.shown);
  if (!nameFill.isEmpty())
    if (const int nameCol = g.ColIndex(QStringLiteral("Name")); nameCol >= 0) g.setTextMatrix(row, nameCol, nameFill);
}

// Only a refusal needs handling here, as a group cell has no follow-up on the screen.
void dlgTypeSetEx::validateGroup(int row, int col, bool& cancel) {
  const CellResult r = writeCell(*grdLeft_, row, col, [&](const CellEdit& edit, const QString& oldText) {
    return WriteGroupCell(db(), def_, edit, oldText);
  });
  if (!r.written && !r.message.isEmpty()) {
    cancel = true;
    platform::Warn(r.message);
  }
}

}  // namespace dictionaries::ui
