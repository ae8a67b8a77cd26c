/*
 * Runs the window that maintains value lists: the navigation tree on the left picks a list, and
 * the right side shows its values in a grid or, when mlngShowTree is 1, in a second tree. An Init
 * call comes first, then Load, which checks rights, fills the navigation and passes the current
 * node to LoadList. LoadList sets the key, title and, for ordinary lists, the table and layout
 * that later writes rely on. Toolbar buttons go through ToolCommand and menu entries through
 * WinCmdMsg; both share procType and the tree helpers for changes.
 */
#include "dictionaries/ui/dlgTypeSet.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "bills/Namings.h"
#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/ModuleLog.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/mdlRegPlaces.h"
#include "dictionaries/TypeSettings.h"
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
#include "params/ParamGlobals.h"
#include "params/Permissions.h"
#include "params/ValueDicts.h"
#include "params/mdlSoftParm.h"
#include "platform/PromptService.h"
#include "grid/ui/GridExportHook.h"

namespace dictionaries::ui {

namespace {

const core::ModuleLog kLog(QStringLiteral("dlgTypeSet"));

// Finds a button by the key the constructor stored as its data, with exact case. The result is
// null for an unknown key, which showKey ignores.
QAction* keyed(QToolBar* bar, const QString& key) {
  for (QAction* a : bar->actions())
    if (a->data().toString() == key) return a;
  return nullptr;
}

// Operation 1 of both 1073 and 1249, or the refusal.
bool adminRights() {
  if (HoldsListAdminRights([](int c, int o) { return params::mdlSystem::IsOperDenied(c, o); })) return true;
  platform::Warn(mdlIndex::DeniedMessage(params::gUserName));
  return false;
}

void showKey(QToolBar* bar, const QString& key, bool on) {
  if (QAction* a = keyed(bar, key)) a->setVisible(on);
}

}  // namespace

dlgTypeSet::dlgTypeSet(QWidget* parent) : dlgTypeSet(core::gDbSys.get(), parent) {}

// Builds the widgets and connections only; no list is read until InitEx or Load. The system
// database may be null, so InitEx and command 5 test it before use.
dlgTypeSet::dlgTypeSet(core::DbTool* systemDb, QWidget* parent) : QDialog(parent), sys_(systemDb) {
  setObjectName(QStringLiteral("dlgTypeSet"));
  setWindowTitle(QStringLiteral("类别维护"));
  resize(720, 460);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  layout->addWidget(tbrTop_);
  elcMain_ = new QSplitter(Qt::Horizontal, this);
  elcMain_->setObjectName(QStringLiteral("elcMain"));
  layout->addWidget(elcMain_);
  treeNavigate_ = new IndexTreeView(elcMain_);
  treeNavigate_->setObjectName(QStringLiteral("treeNavigate"));
  auto* right = new QWidget(elcMain_);
  auto* rl = new QVBoxLayout(right);
  rl->setContentsMargins(0, 0, 0, 0);
  grdPage_ = new grid::FlexGrid(right);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  treeRight_ = new IndexTreeView(right);
  treeRight_->setObjectName(QStringLiteral("treeRight"));
  treeRight_->hide();
  rl->addWidget(grdPage_);
  rl->addWidget(treeRight_);
  elcMain_->setStretchFactor(1, 3);

  // Each entry is key, caption and first visibility. The key serves as object name and as data,
  // which is what ToolCommand compares. Hidden buttons can be turned on later: "OK" appears when
  // Load finds check boxes wanted, "Select" in pick mode.
  const QList<std::tuple<QString, QString, bool>> buttons{
      {"Add", "增加", true},        {"Edit", "修改", true},         {"Delete", "删除", true},
      {"Import", "导入", true},     {"Export", "导出", true},       {"Top", "顶部", true},
      {"Left", "向左", true},       {"Right", "向右", true},        {"Up", "向上", true},
      {"Down", "向下", true},       {"Bottom", "底部", false},      {"Save", "保存", false},
      {"PrintPreview", "打印", false}, {"Cancel", "取消", false},   {"Set", "设置", false},
      {"OK", "确定", false},        {"Select", "选择", false},      {"Exit", "退出", true}};
  for (const auto& [key, caption, shown] : buttons) {
    QAction* a = tbrTop_->addAction(caption);
    a->setObjectName(key);
    a->setData(key);
    a->setVisible(shown);
    if (key == QLatin1String("Export")) a->setToolTip(QStringLiteral("导出到Excel"));
    if (key == QLatin1String("Add")) {
      auto* menu = new QMenu(this);
      QAction* same = menu->addAction(QStringLiteral("增加同级"), this, [this] { addTreeValue(0); });
      same->setObjectName(QStringLiteral("Add"));
      QAction* child = menu->addAction(QStringLiteral("增加下级"), this, [this] { addTreeValue(1); });
      child->setObjectName(QStringLiteral("AddChild"));
      a->setMenu(menu);
    }
  }
  core::mdlSystem::InitToolBarIcons(tbrTop_);
  connect(tbrTop_, &QToolBar::actionTriggered, this, [this](QAction* a) {
    // The entries of the Add menu carry no data and act through their own handlers, so the empty
    // test keeps them out of ToolCommand.
    if (!a->data().toString().isEmpty()) ToolCommand(a->data().toString());
  });
  connect(treeNavigate_, &IndexTreeView::nodeClicked, this, [this](Node* n) { LoadList(n); });
  connect(treeNavigate_, &IndexTreeView::nodeExpanding, this, [this](Node* n) {
    // LoadIndex switches its flag off when the table has no Code column. Handing it a local copy
    // keeps mlngShowCode as the user's choice, which done() saves.
    bool codes = mlngShowCode != 0;
    QString where;
    mdlIndex::LoadIndex(treeNavigate_->tree(), db(), n, 0, codes, {}, where);
  });
  connect(treeRight_, &IndexTreeView::nodeExpanding, this,
          [this](Node* n) { mdlIndex::LoadIndex(treeRight_->tree(), db(), n); });
  connect(treeRight_, &IndexTreeView::nodeDoubleClicked, this, [this](Node* n) {
    // A double click chooses a value only when SetParentInfo named an opener, and only on a node
    // without children; a branch is merely opened or closed.
    if (n && mfrmParent && IndexTree::ChildCount(n) == 0) WinCmdMsg(7);
  });
  // The values take typing, but not the row's number nor its system flag;
  // none in read-only mode or without the edit right of the opener.
  grid::FlexGrid::EditRules rules;
  rules.lockedKeys = {QStringLiteral("ID"), QStringLiteral("IsSys")};
  // The condition is evaluated when the grid asks, not here, because the table and the read-only
  // state are set later by Init, Load and LoadList.
  rules.writable = [this] { return mlngReadMode != 1 && !readOnlyGrid_ && !mstrTable.isEmpty(); };
  grdPage_->SetEditRules(std::move(rules));
  connect(grdPage_, &grid::FlexGrid::ValidateEdit, this, &dlgTypeSet::validateEdit);
  connect(grdPage_, &grid::FlexGrid::CellButtonClick, this, &dlgTypeSet::cellButton);
  connect(grdPage_, &grid::FlexGrid::AfterUserResize, this, [this] { mbWidthChanged = true; });
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int b, int, double, double) {
    if (b == 2) popup(0);
  });
  treeNavigate_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeNavigate_, &QWidget::customContextMenuRequested, this, [this] { popup(1); });
  treeRight_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(treeRight_, &QWidget::customContextMenuRequested, this, [this] { popup(2); });
}

dlgTypeSet::~dlgTypeSet() = default;

// The list shown last, this window's own: the type settings and the bill
// manager keep a group id under "ObjID", which names no list here.
const QString dlgTypeSet::kLastListSetting = QStringLiteral("dlgTypeSetObjID");

// The database given to Init or InitEx wins; otherwise the account database is used, which must
// then be open, as the pointer is dereferenced without a test.
core::DbTool& dlgTypeSet::db() const { return mDbAdo ? *mDbAdo : *core::gDbAdo; }

// An empty key reopens the list that done() stored last, and an empty table name means
// Pub_TypeDetail. ModalResult starts at 2 and becomes 1 only when the user confirms, so the opener
// can tell a choice from a plain close.
void dlgTypeSet::Init(const QString& strKey, core::DbTool* dbTool, const QString& strTableName, bool bShowNav) {
  mstrKey = strKey.isEmpty() ? core::mdlReg::ReadAppSetting(kLastListSetting, QString()).toString() : strKey;
  mbShowNav = bShowNav;
  mstrTable = strTableName.isEmpty() ? QStringLiteral("Pub_TypeDetail") : strTableName;
  mstrTableGroup = QStringLiteral("Pub_TypeList");
  mDbAdo = dbTool;
  mlngTypeListMode = 0;
  ModalResult = 2;
}

// Sets the window up from type definition `lTypeID` in the system database, which also becomes the
// database for all reads and writes here. With no system database or no such definition it returns
// early and leaves the table and mode as they were. Type 28 starts on the node `strCu` and lets
// Load restrict the top level to the IDs in gRptStrIndex.
void dlgTypeSet::InitEx(int lTypeID, const QString& strCu) {
  mDbAdo = sys_;
  if (!sys_) return;
  const auto def = ReadTypeDef(*sys_, lTypeID);
  if (!def) return;
  mstrListName = def->name;
  mstrTable = def->tableName;
  mstrTableGroup = def->tableGroup;
  mlngGridType = def->gridType;
  mbShowNav = true;
  mlngTypeListMode = 1;
  if (lTypeID == 28) {
    mlngRptGroupMode = 1;
    mstrKey = strCu;
  }
  // In this mode the layout is the same for every group, and LoadList does not set it up again, so
  // it has to be done here.
  grid::mdlGridEx::InitGrid(*grdPage_, mlngGridType, true);
  ModalResult = 2;
}

// Must run before Load, which puts the ticks on. `strNavIndex` is an ID list such as "3,9";
// pressing OK replaces it with the IDs ticked at that moment.
void dlgTypeSet::SetParm(bool bShowCheck, const QString& strNavIndex) {
  mbShowCheck = bShowCheck;
  mstrNavIndex = strNavIndex;
  ModalResult = 2;
}

void dlgTypeSet::SetParentInfo(QObject* frmParent) {
  mlngPickMode = 1;
  mfrmParent = frmParent;
}

// The window is freed in one of two ways: closing it deletes it through WA_DeleteOnClose, and a
// refused Load, after which it is never shown, leaves the deletion to OpenLoaded.
void dlgTypeSet::Show(const QString& key, const QString& table, bool showNav, bool modal, QWidget* owner) {
  auto* w = new dlgTypeSet(owner);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->Init(key, core::gDbAdo.get(), table, showNav);
  OpenLoaded(w, w->Load(), modal);
}

// Does its work once and afterwards returns the first outcome, so Show can call it early and
// showEvent can ask again without loading twice or repeating the refusal message.
bool dlgTypeSet::Load() {
  if (loaded_) return !refused_;
  loaded_ = true;
  // The dictionary right is needed in every case, and the opener's own right as well when
  // mlngMsgID names one. Either refusal keeps the window shut.
  if (params::mdlSystem::IsOperDeniedMsg(kDictionaryRight, 1) ||
      (mlngMsgID >= 1 && params::mdlSystem::IsOperDeniedMsg(mlngMsgID, 1))) {
    refused_ = true;
    return false;
  }
  // Lacking the opener's edit right (operation 3) does not close the window; it only makes the
  // grid's writable rule answer no.
  readOnlyGrid_ = mlngMsgID > 0 && params::mdlSystem::IsOperDenied(mlngMsgID, 3);
  mlngShowCode = core::mdlReg::ReadAppSetting(QStringLiteral("dlgTypeSetShowCode"), 1).toInt();
  core::mdlReg::LoadFormPositionKeyed(this, mstrKey);
  loadTreeMode(listId());

  IndexTree& nav = treeNavigate_->tree();
  nav.Clear();
  nav.SetTag(mstrTableGroup);
  bool codes = false;
  QString where;
  if (mlngRptGroupMode == 1) {
    mdlIndex::LoadIndex(nav, db(), nullptr, 0, codes, params::gRptStrIndex, where);
  } else if (mbShowNav) {
    mdlIndex::LoadIndex(nav, db(), nullptr, 0, codes, params::gStrIndex, where);
  }
  if (mbShowNav) {
    // LoadIndex brings in one level per call, so the children of the top nodes need a second round
    // before the tree is expanded. Deeper branches wait for nodeExpanding.
    for (Node* n : nav.TopNodes()) mdlIndex::LoadIndex(nav, db(), n, 0, codes, {}, where);
    mdlIndex::ExpandNode(nav);
  }
  if (mbShowCheck && restrictOffer_) {
    // Bottom up, so an entry whose offered lists went stays only when one is left.
    QList<Node*> nodes = nav.AllNodes();
    // Suppose entry 2 holds lists 5 and 6 and only 6 is offered: 5 is removed, and 2 stays because
    // it still has a child. If neither is offered, both go first and 2 follows with a count of 0.
    // Only nodes without children are removed, so the pointers still to be visited stay valid.
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it)
      if (!offered_.contains(IndexTree::NodeID(*it)) && IndexTree::ChildCount(*it) == 0) nav.Remove(*it);
  }
  Node* current = nullptr;
  // Keys are compared without regard to case. When the navigation is shown and no node matches,
  // nothing is selected and no list is loaded until the user clicks one.
  for (Node* n : nav.AllNodes())
    if (IndexTree::Key(n).compare(mstrKey, Qt::CaseInsensitive) == 0) current = n;
  if (current) {
    nav.SetSelectedItem(current);
    LoadList(current);
  } else if (!mbShowNav) {
    // Without navigation there is no node to click, yet LoadList takes its key, ID and title from
    // one. A single node is therefore made from mstrKey and the list's name, in a tree that stays
    // hidden.
    if (const auto list = ReadValueList(db(), listId())) mstrListName = list->name;
    Node* only = nav.Add(nullptr, mstrKey, mstrListName, 1, 0, 1);
    if (mlngGridType == 0) mlngGridType = kValueLayout;
    if (only) {
      nav.SetSelectedItem(only);
      LoadList(only);
    }
  }
  // Without the navigation tree its pane is collapsed.
  treeNavigate_->setVisible(mbShowNav);
  // At a width of 720 the panes get 180 and 540. Without navigation the left one gets 0, and the
  // splitter gives the remaining space to the right one. A stored position, read only when the
  // navigation is shown, comes after this default.
  elcMain_->setSizes({mbShowNav ? width() / 4 : 0, width() - width() / 4});
  if (mbShowNav) {
    int state = 1;
    fields::mdlControl::RegLoadSaveElasticPos(QStringLiteral("dlgTypeSetelcMain") + mstrKey, elcMain_,
                                              fields::mdlControl::kElasticColWidth, 0, state);
  }
  if (mbShowCheck) {
    nav.SetCheckboxes(true);
    // Only nodes present in the tree can be ticked, so this follows the loading and the removal of
    // lists that are not offered.
    mdlIndex::SetSelectNodeIndex(nav, mstrNavIndex);
    showKey(tbrTop_, QStringLiteral("OK"), true);
  }
  showKey(tbrTop_, QStringLiteral("Select"), mlngPickMode == 1);
  if (mlngReadMode == 1)
    for (const char* k : {"Add", "Edit", "Delete"}) showKey(tbrTop_, QString::fromLatin1(k), false);
  return true;
}

void dlgTypeSet::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Covers a window shown without a prior Load. The rejection is queued so that the dialog does
  // not close itself while it is still handling its own show event.
  if (!loaded_ && !Load()) QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

// Accepting, rejecting and closing a visible dialog all end here, so the settings are saved in one
// place. A window that was refused or never loaded writes nothing. LoadList moves mstrKey along
// with the selection, so the position is stored for the list shown last, and that list is the one
// an Init with an empty key opens next.
void dlgTypeSet::done(int result) {
  if (loaded_ && !refused_) {
    core::mdlReg::SaveFormPositionKeyed(this, mstrKey);
    core::mdlReg::WriteAppSetting(kLastListSetting, mstrKey);
    core::mdlReg::WriteAppSetting(QStringLiteral("dlgTypeSetShowCode"), mlngShowCode);
    if (mbShowNav)
      fields::mdlControl::RegSaveElasticPos(QStringLiteral("dlgTypeSetelcMain") + mstrKey, elcMain_,
                                            fields::mdlControl::kElasticColWidth, 0, 1);
    else
      grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), mlngGridType);
    // The account set's lists may have changed: its discount types again.
    if (mlngTypeListMode == 0) params::mdlSystem::InitYHType(db());
  }
  QDialog::done(result);
}

void dlgTypeSet::loadTreeMode(qint64 id) {
  // When the mode of the list cannot be read, the mode used so far stays in force; the toolbar is
  // brought in line either way.
  const auto mode = ReadShowTree(db(), id);
  if (mode) mlngShowTree = *mode;
  applyToolbar();
}

void dlgTypeSet::applyToolbar() {
  const bool tree = mlngShowTree == 1;
  showKey(tbrTop_, QStringLiteral("Edit"), tree);
  // Import serves both: the values of a tree come in as its nodes.
  for (const char* k : {"Export", "Top", "Bottom"}) showKey(tbrTop_, QString::fromLatin1(k), !tree);
  showKey(tbrTop_, QStringLiteral("Left"), tree);
  showKey(tbrTop_, QStringLiteral("Right"), tree);
  if (QAction* add = keyed(tbrTop_, QStringLiteral("Add")); add && add->menu()) {
    // A plain click on Add already adds at the same level, so the menu offers only the child
    // entry. For a grid both entries are hidden and the button loses its separate menu arrow.
    for (QAction* item : add->menu()->actions()) item->setVisible(tree && item->objectName() == QLatin1String("AddChild"));
    if (auto* b = qobject_cast<QToolButton*>(tbrTop_->widgetForAction(add)))
      b->setPopupMode(tree ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
  }
  if (tree) treeRight_->tree().Clear();
}

// Makes `node` the current list. In mode 1 the table and layout fixed by InitEx stay and only the
// group changes; otherwise each list brings its own table, name and layout. The tree mode is read
// before the values because it decides which control is filled.
void dlgTypeSet::LoadList(Node* node) {
  if (!node) return;
  mstrKey = IndexTree::Key(node);
  const qint64 id = IndexTree::NodeID(node);
  loadTreeMode(id);
  Query q;
  if (mlngTypeListMode == 1) {
    setWindowTitle(mstrListName + QLatin1Char('[') + IndexTree::Text(node) + QLatin1Char(']'));
    q = GroupRowsQuery(mstrTable, id);
  } else {
    setWindowTitle(IndexTree::Text(node));
    // The rows of the former list go before the layout changes. In tree mode no query refills the
    // hidden grid, so it would otherwise keep them.
    grdPage_->setRows(grdPage_->FixedRows());
    if (mbWidthChanged) {
      // The widths the user set belong to the layout shown so far.
      grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), mlngGridType);
      mbWidthChanged = false;
    }
    if (const auto list = ReadValueList(db(), id)) {
      mstrListName = list->name;
      mstrTable = list->table;
      mlngGridType = list->gridType;
    } else if (mlngGridType == 0) {
      // Reached when the list's row cannot be read: the table stays as it was, and a layout is
      // supplied only if none has been set yet.
      mlngGridType = kValueLayout;
    }
    grid::mdlGridEx::InitGrid(*grdPage_, mlngGridType, true);
    q = ValuesQuery(mstrTable, id);
  }
  if (mlngShowTree == 1) {
    grdPage_->hide();
    treeRight_->show();
    IndexTree& values = treeRight_->tree();
    values.Clear();
    // The tag is the table LoadIndex reads, so it has to be set before the call.
    values.SetTag(mstrTable);
    bool codes = false;
    // Pub_TypeDetail is shared by many lists, so its rows are narrowed to this one: list 12 gives
    // "objid=12". Any other table is loaded without a condition.
    QString where = mstrTable.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("objid=") + QString::number(id)
                        : QString();
    mdlIndex::LoadIndex(values, db(), nullptr, 0, codes, {}, where);
  } else {
    treeRight_->hide();
    grdPage_->show();
    if (!q.sql.isEmpty()) grid::mdlGridEx::LoadGridBySQL(*grdPage_, db(), q.sql, true, 0, false, q.values);
  }
  // Set again after each load because the layout may have changed the columns. A "#number;caption"
  // entry pairs the number to be stored with its caption, and GridCellEdit looks for that '#'.
  // Columns given "..." get a button, whose click arrives in cellButton.
  for (int c = 0; c < grdPage_->Cols(); ++c) {
    const QString key = grdPage_->ColKey(c).toLower();
    if (key == QLatin1String("changetype")) grdPage_->setColComboList(c, QStringLiteral("|#0;借入借出|#1;还入还出"));
    else if (key == QLatin1String("inouttype")) grdPage_->setColComboList(c, QStringLiteral("|#1;入库类|#-1;出库类"));
    else if (key == QLatin1String("filename") || key == QLatin1String("forecolor") || key == QLatin1String("backcolor"))
      grdPage_->setColComboList(c, QStringLiteral("..."));
  }
}

// The value an opener reads after a choice. In the grid it is empty when there is no Name column
// or the current row is a heading.
QString dlgTypeSet::ChosenText() const {
  if (mlngShowTree == 1) return IndexTree::Text(treeRight_->tree().SelectedItem());
  const int c = grdPage_->ColIndex(QStringLiteral("Name"));
  const int r = grdPage_->Row();
  return c >= 0 && r >= grdPage_->FixedRows() ? grdPage_->TextMatrix(r, c) : QString();
}

// Operations are 2 for adding, 3 for changing and 4 for deleting. The opener's right counts only
// for a grid with mlngMsgID of 1 or more; a value tree, or a window opened without such an ID, is
// judged by the dictionary right.
bool dlgTypeSet::writeDenied(int oper) const {
  const int right = mlngShowTree == 1 || mlngMsgID < 1 ? kDictionaryRight : mlngMsgID;
  return params::mdlSystem::IsOperDeniedMsg(right, oper);
}

void dlgTypeSet::procType(int oper) {
  if (writeDenied(oper)) return;
  if (mlngShowTree == 1) {
    if (oper == 2) addTreeValue(0);
    else if (oper == 4) deleteTreeValue();
    return;
  }
  if (!core::DbTool::IsValidIdentifier(mstrTable)) return;
  if (oper == 2) {
    // Rows of the shared value table, and rows of a group in mode 1, name their list in ObjID. The
    // new row needs it to belong to the list shown; a list with a table of its own gets no such
    // field.
    const bool tied = mstrTable.compare(QLatin1String("Pub_TypeDetail"), Qt::CaseInsensitive) == 0 || mlngTypeListMode == 1;
    QList<QPair<QString, QVariant>> fields;
    if (tied) fields << qMakePair(QStringLiteral("ObjID"), QVariant(listId()));
    AddGridRecord(*grdPage_, db(), mstrTable, fields);
  } else if (oper == 4) {
    // Every row that goes is checked, not only the current one: a value
    // that rows name (a warehouse) stays.
    const int nameCol = grdPage_->ColIndex(QStringLiteral("Name"));
    const int idCol = grdPage_->ColIndex(QStringLiteral("ID"));
    QList<int> rows;
    for (int i = 0; i < grdPage_->SelectedRows(); ++i) rows << grdPage_->SelectedRow(i);
    if (rows.isEmpty() && grdPage_->Row() >= grdPage_->FixedRows()) rows << grdPage_->Row();
    // All checks finish before the deletion starts, so one refusal keeps every row: with three
    // rows selected and the third in use, none is deleted. KeeperRefusal judges the value by its
    // name within the list, InUseRefusal by its ID in the table.
    for (int r : rows) {
      if (r < grdPage_->FixedRows() || nameCol < 0) continue;
      const QString name = grdPage_->TextMatrix(r, nameCol);
      auto refusal = KeeperRefusal(db(), listId(), name);
      if (!refusal && idCol >= 0)
        refusal = bills::InUseRefusal(db(), mstrTable, grdPage_->TextMatrix(r, idCol).toLongLong());
      if (refusal) {
        platform::Warn(*refusal);
        return;
      }
    }
    grid::mdlGridEx::GridDelFromDB(*grdPage_, db(), mstrTable);
  }
}

// Adds a value beside the selected node (0) or below it (1). The record editor saves the row
// first, then the node is inserted, and TieTreeValue finally gets the parent and the order of the
// siblings. Cancelling the editor leaves both table and tree untouched.
void dlgTypeSet::addTreeValue(int addType) {
  IndexTree& tree = treeRight_->tree();
  if (tree.Count() == 0) {
    // The first value of an empty tree list belongs to the list.
    QList<QPair<QString, QVariant>> extra;
    if (TableHasColumn(db(), mstrTable, QStringLiteral("ObjID"))) extra << qMakePair(QStringLiteral("ObjID"), QVariant(listId()));
    mdlIndex::AddRootGroup(tree, db(), extra);
    return;
  }
  Node* selected = tree.SelectedItem();
  if (!selected) return;
  const auto rs = db().OpenRecordset(
      QStringLiteral("Select * From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(mstrTable)),
      {IndexTree::NodeID(selected)});
  if (!rs || rs->RecordCount() <= 0) return;
  rs->MoveFirst();
  // With row 5 selected under parent 2, a sibling gets parent 2 and a child gets parent 5. The row
  // is read before the editor opens, so one that no longer exists stops the work before anything
  // is added.
  const qint64 parent = addType == 1 ? rs->Int(QStringLiteral("ID")) : rs->Int(QStringLiteral("ParentID"));
  const RecordAdder* adder = UseRecordAdder();
  if (!adder) return;
  const auto newId = (*adder)(this, mlngGridType, mstrTable, db(), listId());
  if (!newId) return;
  const auto row = db().OpenRecordset(
      QStringLiteral("Select * From %1 Where ID=?").arg(core::DbTool::QuoteIdentifier(mstrTable)), {*newId});
  QString text;
  if (row && row->RecordCount() > 0) {
    row->MoveFirst();
    text = row->Text(QStringLiteral("Code")) + QLatin1Char('|') + row->Text(QStringLiteral("Name"));
  }
  // Group nodes are keyed by ID and "K", so row 42 becomes "42K", the form FindNode looks for.
  const QString key = QString::number(*newId) + QLatin1Char('K');
  // A sibling takes over the tag of the selected node, while a child gets that tag's number plus
  // one: 1 becomes 2.
  Node* node = addType == 1 ? tree.Add(selected, key, text, 1, 2, IndexTree::NodeID(IndexTree::NodeTag(selected).toString()) + 1)
                            : tree.AddAfter(selected, key, text, 1, 2, IndexTree::NodeTag(selected));
  if (!node) return;
  Node* parentNode = IndexTree::Parent(node);
  QList<qint64> siblings;
  // Collected after the insertion, so the new ID already stands in its place: adding 9 after 5,
  // with 6 following, gives 5, 9, 6. Nodes whose key is not a group key are left out.
  for (Node* n : parentNode ? IndexTree::Children(parentNode) : tree.TopNodes())
    if (IndexTree::IsGroupKey(IndexTree::Key(n))) siblings << IndexTree::NodeID(n);
  TieTreeValue(db(), mstrTable, *newId, parent, listId(), siblings);
  tree.SetSelectedItem(node);
}

void dlgTypeSet::deleteTreeValue() {
  // A value that rows name (a warehouse) stays, as in the grid; values have
  // no members elsewhere: the value alone goes.
  if (Node* node = treeRight_->tree().SelectedItem())
    if (const auto refusal = bills::InUseRefusal(db(), mstrTable, IndexTree::NodeID(node))) {
      platform::Warn(*refusal);
      return;
    }
  mdlIndex::IndexDel(treeRight_->tree(), db(), QString(), true, true);
}

// Carries out a command by number, as sent by the context menus, the toolbar and the double click.
// Numbers 1 to 3 leave the rights check to procType or to command 14, while the other changes to
// lists and values check before they act. Commands 11 and 12 move a value in the right tree, 1041
// and 1042 a list in the navigation. Unknown numbers do nothing.
void dlgTypeSet::WinCmdMsg(int iMsgID) {
  IndexTree& values = treeRight_->tree();
  switch (iMsgID) {
    case 1: procType(2); return;
    case 2: procType(3); return;
    case 3:
      if (mlngShowTree == 1) WinCmdMsg(14);
      else procType(4);
      return;
    case 4: {
      grid::dlgGridSet dlg(this);
      dlg.Init(grdPage_, mlngGridType);
      core::Modal::Exec(dlg);
      return;
    }
    case 5: {
      if (!adminRights()) return;
      QString why;
      if (!sys_ || !CopyListsFromSystem(db(), *sys_, &why)) {
        platform::Warn(QStringLiteral("更新失败：") + why);
        return;
      }
      platform::Info(QStringLiteral("更新成功,请先关闭该窗体然后重新打开查看更新效果！"));
      return;
    }
    case 6:
      if (!writeDenied(3)) mdlIndex::IndexReName(treeNavigate_->tree(), db(), {});
      return;
    case 7:
      ModalResult = 1;
      accept();
      return;
    // Takes effect on branches opened from now on, since a branch already loaded runs no new
    // query; done() stores the choice.
    case 8: mlngShowCode = mlngShowCode == 1 ? 0 : 1; return;
    case 9:
    case 10:
      if (!writeDenied(2)) addTreeValue(iMsgID == 9 ? 0 : 1);
      return;
    case 11:
    case 12:
      if (!writeDenied(3)) mdlIndex::IndexMove(values, db(), iMsgID == 11 ? 0 : 1);
      return;
    case 13: return;
    case 14:
      if (!writeDenied(4)) deleteTreeValue();
      return;
    case 15:
    case 16: {
      const int n = iMsgID == 15 ? 1 : 0;
      if (writeDenied(3)) return;
      if (ProcSetTree(db(), listId(), n)) mlngShowTree = n;
      return;
    }
    case 1034: {
      if (!adminRights()) return;
      // The users' rights to the rows of the warehouse list.
      if (const GroupScopeOpener* open = UseGroupScopeOpener()) (*open)(this, mstrTable);
      return;
    }
    case 1041:
    case 1042:
      if (!writeDenied(3)) mdlIndex::IndexMove(treeNavigate_->tree(), db(), iMsgID == 1041 ? 0 : 1);
      return;
    default: return;
  }
}

// Sends each button to the tree or the grid, whichever is shown. Row moves use the codes of
// MoveGridRow, so Top is 4 and Down is 3, and all need operation 3. Left and Right have no meaning
// for a grid and fall through without effect.
void dlgTypeSet::ToolCommand(const QString& key) {
  const bool tree = mlngShowTree == 1;
  auto move = [&](int code) {
    if (!writeDenied(3)) MoveGridRow(*grdPage_, code, db(), mstrTable);
  };
  if (key == QLatin1String("Add")) tree ? WinCmdMsg(9) : procType(2);
  else if (key == QLatin1String("Edit")) tree ? WinCmdMsg(13) : procType(3);
  else if (key == QLatin1String("Delete")) tree ? WinCmdMsg(14) : procType(4);
  else if (key == QLatin1String("Top")) tree ? WinCmdMsg(11) : move(4);
  else if (key == QLatin1String("Up")) tree ? WinCmdMsg(11) : move(2);
  else if (key == QLatin1String("Down")) tree ? WinCmdMsg(12) : move(3);
  else if (key == QLatin1String("Bottom")) tree ? WinCmdMsg(12) : move(5);
  else if ((key == QLatin1String("Left") || key == QLatin1String("Right")) && tree) {
    if (!writeDenied(3)) mdlIndex::IndexMoveLevel(treeRight_->tree(), db(), key == QLatin1String("Left") ? 1 : -1);
  } else if (key == QLatin1String("Import")) {
    if (!writeDenied(2)) importValues();
  }
  else if (key == QLatin1String("Export") && !tree) {
    if (mlngMsgID > 0 && params::mdlSystem::IsOperDeniedMsg(mlngMsgID, 7)) return;
    grid::GridExportRequest r;
    r.window = this;
    r.grid = grdPage_->model();
    r.caption = windowTitle();
    grid::ExportGrid(r);
  } else if (key == QLatin1String("OK")) {
    // The ticks are read before accept() because the opener takes the ID list from mstrNavIndex
    // once the dialog has ended.
    mstrNavIndex = mdlIndex::GetSelectNodeIndex(treeNavigate_->tree());
    ModalResult = 1;
    accept();
  } else if (key == QLatin1String("Select")) {
    ModalResult = 1;
    accept();
  } else if (key == QLatin1String("Exit")) {
    close();
  }
}

void dlgTypeSet::importValues() {
  // Rows of a workbook become values of the list shown (its ObjID), or rows
  // of the table the list names.
  // A value tree takes the rows as its nodes (a Name column is needed).
  grid::GridImportRequest r;
  r.mode = mlngShowTree == 1 ? grid::GridImportRequest::Mode::Tree : grid::GridImportRequest::Mode::Records;
  r.window = this;
  r.parentID = listId();
  r.gridType = mlngGridType;
  r.groupTable = mstrTableGroup;
  r.table = mstrTable;
  r.caption = QStringLiteral("导入");
  // Reloads the list so the new rows appear. This works without navigation too, since Load adds
  // its single node under mstrKey. The callback holds this window, which must therefore outlive
  // the import.
  r.imported = [this](const QList<qint64>&) {
    if (Node* node = treeNavigate_->tree().Find(mstrKey)) LoadList(node);
  };
  grid::ImportRows(r);
}

// Writes the cell to the database while the grid is still validating it. A refusal with a message
// cancels the edit and tells the user; one without a message passes silently. InUseRefusal is
// handed in so that the writer can ask whether other rows use the value.
void dlgTypeSet::validateEdit(int row, int col, bool& cancel) {
  ValueList list;
  list.id = listId();
  list.table = mstrTable;
  list.gridType = mlngGridType;
  const CellEdit e = GridCellEdit(*grdPage_, row, col);
  QString sname;
  const CellResult r = WriteValueCell(db(), list, e, grdPage_->TextMatrix(row, col), &sname, &bills::InUseRefusal);
  if (!r.written) {
    if (!r.message.isEmpty()) {
      cancel = true;
      platform::Warn(r.message);
    }
    return;
  }
  // A typed number is shown in the form the writer returned. Items of a numbered list are skipped,
  // because there the edit text is the item's number.
  if (e.kind == CellKind::Number && !e.item && r.shown != e.text) grdPage_->setEditText(r.shown);
  if (!sname.isEmpty())
    if (const int c = grdPage_->ColIndex(QStringLiteral("SName")); c >= 0) grdPage_->setTextMatrix(row, c, sname);
}

void dlgTypeSet::cellButton(int row, int col) {
  if (mstrTable.isEmpty() || row < grdPage_->FixedRows()) return;
  const QString key = grdPage_->ColKey(col);
  const qint64 id = grdPage_->TextMatrix(row, grdPage_->ColIndex(QStringLiteral("ID"))).toLongLong();
  if (key.compare(QLatin1String("FileName"), Qt::CaseInsensitive) == 0) {
    Node* nav = treeNavigate_->tree().SelectedItem();
    // Templates are filed under the parent of the selected list, or under the list itself when it
    // is a top node. That node's text becomes a folder name in the path, hence the check before
    // any file is asked for.
    Node* folderNode = nav && IndexTree::Parent(nav) ? IndexTree::Parent(nav) : nav;
    const QString folder = IndexTree::Text(folderNode);
    if (!IsFolderName(folder)) {
      platform::Warn(QStringLiteral("[") + folder + QStringLiteral("]不是有效的文件夹名称！"));
      return;
    }
    platform::FileRequest req;
    req.title = QStringLiteral("打开报表模板");
    req.filter = QStringLiteral("报表模板|*.tab");
    req.initialFolder = QDir(core::gDftPathRpt).filePath(folder);
    const QStringList chosen = platform::PromptService::instance().files(req);
    if (chosen.isEmpty()) return;
    bool replaced = false;
    QString why;
    const auto base = PlaceReportTemplate(core::gDftPathRpt, folder, chosen.first(), &replaced, &why);
    if (!base) {
      platform::Warn(why);
      return;
    }
    if (replaced)
      platform::Info(QStringLiteral("[") + QDir(core::gDftPathRpt).filePath(folder) + QStringLiteral("]路径下已经存在文件[") +
                     *base + QStringLiteral("],新的文件将会替换原来的文件"));
    CellEdit e;
    e.table = mstrTable;
    e.id = id;
    e.column = key;
    // The cell receives the name PlaceReportTemplate returned, not the path the user picked, and
    // the grid shows it only after the database has accepted it.
    e.text = *base;
    if (WriteCell(db(), e).written) grdPage_->setTextMatrix(row, col, *base);
    return;
  }
  if (key.compare(QLatin1String("ForeColor"), Qt::CaseInsensitive) == 0 ||
      key.compare(QLatin1String("BackColor"), Qt::CaseInsensitive) == 0) {
    const bool fore = key.compare(QLatin1String("ForeColor"), Qt::CaseInsensitive) == 0;
    const auto color = platform::PromptService::instance().color(QColor(), fore ? QStringLiteral("字体颜色") : QStringLiteral("背景颜色"));
    qint64 number = 0;
    // Red is the lowest byte, then green, then blue: (255, 128, 0) gives 255 + 256 * 128 + 0 =
    // 33023.
    if (color) number = color->red() + 256 * color->green() + 65536 * color->blue();
    const CellResult r = WriteColorCell(db(), mstrTable, id, key, number);
    if (r.written) grdPage_->setTextMatrix(row, col, number ? QString::number(number) : QString());
    else if (!r.message.isEmpty()) platform::Warn(r.message);
  }
}

// Builds the menu for the grid (0), the navigation (1) or the value tree (any other kind). Each
// entry keeps its own command number and passes it to WinCmdMsg, so rights are checked there and
// not when the menu opens. The choose entry appears only in pick mode, and the permission entry
// only for the table JXC_CK.
void dlgTypeSet::popup(int kind) {
  QMenu menu(this);
  auto item = [&](const QString& caption, int id, bool group = false) {
    if (group) menu.addSeparator();
    QAction* a = menu.addAction(caption, this, [this, id] { WinCmdMsg(id); });
    return a;
  };
  if (kind == 0) {
    if (mlngPickMode == 1) item(QStringLiteral("选择"), 7);
    item(QStringLiteral("增加"), 1);
    item(QStringLiteral("删除"), 3);
    item(QStringLiteral("显示隐藏列"), 4, true);
    if (mstrTable == QLatin1String("JXC_CK")) item(QStringLiteral("用户仓库权限设置"), 1034);
  } else if (kind == 1) {
    QAction* codes = item(QStringLiteral("显示编码"), 8);
    codes->setCheckable(true);
    codes->setChecked(mlngShowCode != 0);
    item(QStringLiteral("重命名"), 6, true);
    item(QStringLiteral("上移"), 1041, true);
    item(QStringLiteral("下移"), 1042);
  } else {
    item(QStringLiteral("增加同级"), 9);
    item(QStringLiteral("增加下级"), 10);
    item(QStringLiteral("删除"), 14);
    item(QStringLiteral("修改"), 13);
    item(QStringLiteral("上移"), 11, true);
    item(QStringLiteral("下移"), 12, true);
  }
  menu.exec(QCursor::pos());
}

}  // namespace dictionaries::ui
