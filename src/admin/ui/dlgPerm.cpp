/*
 * Lets an administrator edit who may use which function, report or data group. Clicking a node in
 * the user tree resolves the holder its rights are stored under and reads them into rows_, the
 * grid and the report tree, or into the group tree in scope mode. Ticks then live in the widgets
 * until SavePermission collects them and writes them back under the holder. The shared flag
 * filling_ keeps the change handlers quiet while code sets ticks, and loadFailed_ blocks a save
 * after a failed read. permGroups_ and scopeTable_ are set in the constructor, so a scope table
 * must be handed to SetGroupSet before Show creates the window.
 */
#include "admin/ui/dlgPerm.h"

#include "core/db/ScopedTransaction.h"

#include <tuple>

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QSet>
#include <QHash>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "admin/AdminRights.h"
#include "admin/Users.h"
#include "admin/ui/dlgUserDialogs.h"
#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/mdlIndexEdit.h"
#include "dictionaries/mdlIndexScope.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "finder/ui/dlgInput.h"
#include "params/NumberText.h"
#include "params/ParamGlobals.h"
#include "params/ParmSet.h"
#include "params/mdlSoftParm.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "shell/CommandRegistry.h"
#include "shell/mdlNav.h"

namespace admin::ui {

namespace {

using dictionaries::IndexTree;
using dictionaries::Node;
namespace mdlIndex = dictionaries::mdlIndex;

// Becomes null by itself when the window is deleted, so no dangling pointer is left after a delete
// on close.
QPointer<dlgPerm> gCurrent;
// The window is open (shown and not closed yet); a closed one waits for its
// deletion and is never shown again.
bool gOpen = false;
// The group table of the next opening (group-scope mode); empty = normal.
QString& PendingScopeTable() {
  // Created at the first call and returned by reference: callers set and clear the pending table
  // through it.
  static QString table;
  return table;
}
// Report items carry their report ID under this role; saving and ticking find a report by it, not
// by its text.
constexpr int kIdRole = Qt::UserRole;

// Ties a grid column to an operation. The position indexes PermRow::ticks directly and the saved
// permission string from 1, so position 5 is ticks[5] and the character at index 4.
struct OperColumn {
  int position;
  const char* header;
};
// Column 2 is the row's select-all box (position 9).
const OperColumn kPermColumns[] = {{9, "全选"}, {1, "浏览"}, {2, "新增"}, {3, "修改"}, {4, "删除"},
                               {5, "审核"}, {6, "执行"}, {7, "打印"}, {10, "严管"}};
// Columns 0 and 1 hold the function's number and name, so entry i of kPermColumns is grid column i
// + 2: position 3 is entry 3 and stands in column 5.
constexpr int kFirstOperColumn = 2;
constexpr int kRowAll = 9;

// Makes a button, names it and appends it to the bar. The button is returned so that the caller
// can connect it; the parent widget owns it.
QPushButton* tool(QWidget* parent, QHBoxLayout* bar, const char* name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromLatin1(name));
  bar->addWidget(b);
  return b;
}

}  // namespace

// Connects the handlers before the trees are loaded, so handlers must cope with items that appear
// or change during loading. No user's rights are read here: that waits for clicked().
dlgPerm::dlgPerm(params::AccountSessionPtr session, QWidget* parent) : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgPerm"));
  setWindowTitle(QStringLiteral("权限管理"));
  resize(900, 560);
  // Taken once per opening. Ticking the mode box later does not turn the trees and toolbar of this
  // window over.
  permGroups_ = session_->params().UsePermGroup == 1;
  // Copied here because Show clears the pending table as soon as the constructor has returned.
  scopeTable_ = PendingScopeTable();
  // In scope mode the rights are kept under base + softID, apart from the function rights: a base
  // of 500 and softID 21 give 521. In normal mode the base stays 0 and is not used.
  scopeBase_ = scopeTable_.isEmpty() ? 0 : params::mdlSystem::GetGroupPermBase(scopeTable_);

  users_ = new dictionaries::ui::IndexTreeView(this);
  users_->setObjectName(QStringLiteral("treeUser"));
  users_->setHeaderHidden(true);
  users_->setContextMenuPolicy(Qt::CustomContextMenu);
  reports_ = new QTreeWidget(this);
  reports_->setObjectName(QStringLiteral("treeRpt"));
  reports_->setHeaderHidden(true);
  groups_ = new dictionaries::ui::IndexTreeView(this);
  groups_->setObjectName(QStringLiteral("treeGroup"));
  groups_->setHeaderHidden(true);
  groups_->tree().SetCheckboxes(true);
  roles_ = new dictionaries::ui::IndexTreeView(this);
  roles_->setObjectName(QStringLiteral("treeRole"));
  roles_->setHeaderHidden(true);
  roles_->tree().SetCheckboxes(true);
  roles_->setMaximumHeight(140);
  // Two text columns and nine operation columns make 11. Rows come with loadPerm.
  grid_ = new QTableWidget(0, 2 + int(std::size(kPermColumns)), this);
  grid_->setObjectName(QStringLiteral("grdPage"));
  grid_->setContextMenuPolicy(Qt::CustomContextMenu);
  QStringList headers{QStringLiteral("MsgID"), QStringLiteral("功能")};
  for (const OperColumn& c : kPermColumns) headers << QString::fromUtf8(c.header);
  grid_->setHorizontalHeaderLabels(headers);
  grid_->verticalHeader()->hide();
  grid_->setColumnWidth(0, 50);
  grid_->setColumnWidth(1, 120);
  for (int c = kFirstOperColumn; c < grid_->columnCount(); ++c) grid_->setColumnWidth(c, 44);
  // The columns of positions 5 and 6 (grid columns 7 and 8) are hidden, not removed: their ticks
  // are still read, set and saved with the row.
  if (session_->softID() == 21 || session_->softID() == 22) {
    grid_->setColumnHidden(columnOf(5), true);
    grid_->setColumnHidden(columnOf(6), true);
  }

  // The user toolbar: users and passwords, or permission groups and the user list.
  auto* top = new QHBoxLayout;
  // A button meant for users shows when permGroups_ is false, one meant for groups when it is
  // true; the two values must differ.
  auto show = [this](QPushButton* b, bool users) { b->setVisible(users != permGroups_); };
  QPushButton* b = tool(this, top, "AddUser", QStringLiteral("增加用户"));
  connect(b, &QPushButton::clicked, this, [this] { addUser(false); });
  show(b, true);
  b = tool(this, top, "AddPerm", QStringLiteral("增加权限"));
  connect(b, &QPushButton::clicked, this, [this] { RunCommand(1035); });
  show(b, false);
  b = tool(this, top, "DelPerm", QStringLiteral("删除权限组"));
  connect(b, &QPushButton::clicked, this, [this] { RunCommand(1037); });
  show(b, false);
  b = tool(this, top, "DelUser", QStringLiteral("删除用户"));
  connect(b, &QPushButton::clicked, this, [this] { deleteUser(); });
  show(b, true);
  b = tool(this, top, "EditPwd", QStringLiteral("修改密码"));
  connect(b, &QPushButton::clicked, this, [this] { editPassword(); });
  show(b, true);
  b = tool(this, top, "UserSet", QStringLiteral("用户设置"));
  connect(b, &QPushButton::clicked, this, [this] { userSet(); });
  show(b, false);
  top->addStretch();

  auto* sel = new QHBoxLayout;
  // The name serves as object name and as the command for SelectPerm, which lowercases it:
  // "SelAll" becomes "selall". Renaming a button here would change what it does.
  for (const auto& [name, text] : {std::pair{"SelAll", "全选"}, std::pair{"UnSelAll", "全清"}, std::pair{"UnSel", "反选"}}) {
    const QString type = QString::fromLatin1(name);
    connect(tool(this, sel, name, QString::fromUtf8(text)), &QPushButton::clicked, this, [this, type] { SelectPerm(type); });
  }
  connect(tool(this, sel, "Save", QStringLiteral("保存")), &QPushButton::clicked, this, [this] { SavePermission(); });
  // Goes through closeEvent, where the rights mode is stored.
  connect(tool(this, sel, "Exit", QStringLiteral("退出")), &QPushButton::clicked, this, &QDialog::close);
  chkPermGroup_ = new QCheckBox(QStringLiteral("采用权限授权模式"), this);
  chkPermGroup_->setObjectName(QStringLiteral("chkUserPermGorup"));
  // The box has no handler; closeEvent compares its state with the stored mode.
  chkPermGroup_->setChecked(permGroups_);
  sel->addWidget(chkPermGroup_);
  sel->addStretch();

  auto* left = new QVBoxLayout;
  left->addLayout(top);
  left->addWidget(users_);
  auto* middle = new QVBoxLayout;
  label1_ = new QLabel(GroupScopeMode() ? QStringLiteral("分组权限设置，如果一个分组都没没有选中则代表有所有分组查看的权限")
                                        : QStringLiteral("报表查询权限设置"),
                       this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setWordWrap(true);
  middle->addWidget(label1_);
  middle->addWidget(reports_);
  middle->addWidget(groups_);
  reports_->setVisible(!GroupScopeMode());
  groups_->setVisible(GroupScopeMode());
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(QStringLiteral("功能权限设置"), this));
  right->addWidget(roles_);
  right->addWidget(grid_);
  auto* panes = new QHBoxLayout;
  panes->addLayout(left, 2);
  panes->addLayout(middle, 2);
  // The function grid says nothing about a data scope.
  auto* rightPane = new QWidget(this);
  // The layout sits in a widget of its own so that the role tree, the grid and their label can be
  // hidden together.
  rightPane->setLayout(right);
  rightPane->setVisible(!GroupScopeMode());
  panes->addWidget(rightPane, 5);
  auto* v = new QVBoxLayout(this);
  v->addLayout(sel);
  v->addLayout(panes, 1);

  connect(users_, &dictionaries::ui::IndexTreeView::nodeClicked, this, [this](Node* n) { clicked(n); });
  connect(roles_, &dictionaries::ui::IndexTreeView::nodeClicked, this, [this](Node* n) { roleClicked(n); });
  // Two levels: a node below the top opens onto nothing.
  connect(roles_, &dictionaries::ui::IndexTreeView::nodeExpanding, this, [this](Node* n) {
    // A role node's tag is its level: 1 for a top node, 2 for its children. At level 2 whatever
    // hangs below is removed instead of loaded.
    if (IndexTree::NodeTag(n).toInt() >= 2) {
      for (Node* child : IndexTree::Children(n)) roles_->tree().Remove(child);
      return;
    }
    // Loads the children when the node opens. They have no level yet and get the parent's plus
    // one; without it the check above would read them wrongly the next time.
    mdlIndex::LoadIndex(roles_->tree(), session_->db(), n);
    for (Node* child : IndexTree::Children(n)) IndexTree::SetNodeTag(child, IndexTree::NodeTag(n).toInt() + 1);
  });
  connect(roles_->tree().model(), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    // showRoleTicks sets these boxes from the grid under filling_. Without the check that would
    // come back as a user's tick and overwrite the grid.
    if (filling_ || !item->isCheckable()) return;
    roleTicked(item);
  });
  connect(users_, &QWidget::customContextMenuRequested, this, [this] { showUserMenu(); });
  connect(grid_, &QWidget::customContextMenuRequested, this, [this] { showGridMenu(); });
  connect(grid_, &QTableWidget::cellChanged, this, [this](int r, int c) { cellChanged(r, c); });
  // A tick given by the user carries to the children and up to the top.
  connect(groups_->tree().model(), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    // CheckNode changes more items, and these raise itemChanged again; the flag ends that
    // recursion.
    if (filling_) return;
    filling_ = true;
    mdlIndex::CheckNode(groups_->tree(), item);
    filling_ = false;
  });
  // A report folder ticked or unticked carries to its reports; a tick also
  // goes up to every folder above it.
  connect(reports_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    // Setting other items raises this signal again, and the flag turns those calls away. So a
    // change goes down one level and a tick goes up to the root; unticking leaves the folders
    // above as they are.
    if (filling_ || column != 0) return;
    filling_ = true;
    const Qt::CheckState state = item->checkState(0);
    for (int i = 0; i < item->childCount(); ++i) item->child(i)->setCheckState(0, state);
    if (state == Qt::Checked)
      for (QTreeWidgetItem* up = item->parent(); up; up = up->parent()) up->setCheckState(0, Qt::Checked);
    filling_ = false;
  });
  // Loading rebuilds the tree without choosing a user; the grid stays without rows until a node is
  // clicked or SelectUser is called.
  loadUsers();
  // The first group is the node the tree's commands act on until another
  // is clicked: 增加用户 pressed at once files the new user under it, never
  // at the top, where a row is a group and cannot log in.
  if (!permGroups_ && !users_->tree().TopNodes().isEmpty())
    users_->tree().SetSelectedItem(users_->tree().TopNodes().first());
  loadRoles();
  if (GroupScopeMode()) {
    // The tag names the table the tree is loaded from, so it has to be set before LoadIndexAll.
    groups_->tree().SetTag(scopeTable_);
    mdlIndex::LoadIndexAll(groups_->tree(), session_->db(), nullptr, 0);
    groups_->tree().SetCheckboxes(true);
  } else {
    loadReports();
  }
}

// Covers a window deleted without an accepted close, for example together with its owner. gCurrent
// still points here at this moment, since the QPointer is cleared in the base class destructors.
dlgPerm::~dlgPerm() {
  if (gCurrent == this) gOpen = false;
}

// Null when there is no window. Between closing and deletion it still gives the closed one.
dlgPerm* dlgPerm::Current() { return gCurrent; }

// Leaves the table for the next opening; an empty name means the normal mode. Refused while a
// window is open, because the constructor is the one place that takes the table over.
bool dlgPerm::SetGroupSet(const QString& groupTable) {
  if (gCurrent && gOpen) return false;
  PendingScopeTable() = groupTable;
  return true;
}

// Reuses the open window, in which case session and owner are ignored, or makes a new one for an
// administrator. Returns null when refused, and also after a modal run if the window has been
// deleted by then.
dlgPerm* dlgPerm::Show(params::AccountSessionPtr session, QWidget* owner, bool modal) {
  // A closed window may still wait for its deletion. Dropping the pointer lets a new one be made
  // at once; the old destructor then finds another gCurrent and leaves gOpen alone.
  if (gCurrent && !gOpen) gCurrent.clear();
  if (!gCurrent) {
    if (!session || !CheckAdministrator()) {
      // Cleared on refusal too, or the next ordinary opening would come up in scope mode.
      PendingScopeTable().clear();
      return nullptr;
    }
    gCurrent = new dlgPerm(std::move(session), owner);
    gCurrent->setAttribute(Qt::WA_DeleteOnClose);
    // The mode lasts one opening.
    PendingScopeTable().clear();
  }
  gOpen = true;
  if (modal) {
    // The window deletes itself on close, possibly before Exec returns. The guarded copy is then
    // null instead of dangling.
    QPointer<dlgPerm> w = gCurrent;
    core::Modal::Exec(*w);
    return w;
  }
  gCurrent->show();
  gCurrent->raise();
  return gCurrent;
}

// Opens the window for the data scope of one group table, modal. The refusals come in this order:
// right denied, table without a scope, window already open.
void dlgPerm::ShowGroupScope(params::AccountSessionPtr session, QWidget* owner, const QString& groupTable) {
  if (params::mdlSystem::IsOperDenied(kUserRightsCommand, 1) || params::mdlSystem::IsOperDenied(kOperatorsRightCommand, 1)) {
    params::mdlSystem::ShowOperDenied();
    return;
  }
  // A base of 0 marks a table that has no scope rights; there would be no number to store them
  // under.
  if (groupTable.isEmpty() || params::mdlSystem::GetGroupPermBase(groupTable) == 0) {
    shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("查看权限设置"));
    return;
  }
  // Comes after the other checks because it leaves a pending table behind, which Show has to use
  // up or clear.
  if (!SetGroupSet(groupTable)) {
    platform::Warn(QStringLiteral("权限管理窗口已经打开，请先关闭该窗口再设置分组权限！"));
    return;
  }
  Show(std::move(session), owner, true);
}

// Stores a changed rights mode, then closes. When storing fails, the session and the global keep
// the old mode, the user is told, and the window closes all the same.
void dlgPerm::closeEvent(QCloseEvent* e) {
  // The rights mode shows from the next opening on.
  const int mode = chkPermGroup_->isChecked() ? 1 : 0;
  if (mode != session_->params().UsePermGroup) {
    QString why;
    if (params::mdlSystem::SetParm(session_->db(), QStringLiteral("UsePermGroup"), QString::number(mode), &why)) {
      // The database comes first, then a changed copy of the parameters goes back to the session,
      // then the global follows, so that the three agree.
      params::SystemParams p = session_->params();
      p.UsePermGroup = mode;
      session_->SetParams(std::move(p));
      params::gUsePermGroup = mode;
    } else
      platform::Warn(QStringLiteral("权限授权模式保存失败：") + why);
  }
  QDialog::closeEvent(e);
  // The base class may refuse the close; the window then still counts as open.
  if (e->isAccepted() && gCurrent == this) gOpen = false;
}

dictionaries::IndexTree& dlgPerm::UserTree() { return users_->tree(); }

// Turns an operation's position into its grid column: position 9 gives 2, position 10 is entry 8
// and gives 10. An unknown position gives -1, where the grid has no item.
int dlgPerm::columnOf(int position) const {
  for (int i = 0; i < int(std::size(kPermColumns)); ++i)
    if (kPermColumns[i].position == position) return kFirstOperColumn + i;
  return -1;
}

// Rights of groups and of users share the UserID column of Sys_Permission. A group's node ID must
// therefore go through PermGroupHolder first, or it would hit the user with the same number.
int dlgPerm::holderOf(int id) const { return permGroups_ ? params::PermGroupHolder(id) : id; }

// Rebuilds the whole tree, so Node pointers taken before the call must not be used after it; look
// nodes up again by ID. userID_ and the grid are left alone.
void dlgPerm::loadUsers() {
  IndexTree& t = users_->tree();
  t.Clear();
  t.SetTag(permGroups_ ? QStringLiteral("Sys_PermGroup") : QStringLiteral("Sys_Users"));
  mdlIndex::LoadIndexAll(t, session_->db(), nullptr, 0);
  users_->expandAll();
}

// Loads the first two levels and tags them 1 and 2, the levels the expanding handler counts on.
void dlgPerm::loadRoles() {
  roleID_ = session_->softID();
  IndexTree& t = roles_->tree();
  t.Clear();
  t.SetTag(QStringLiteral("Sys_Roles"));
  // The product's top functions (every top node when the edition names
  // none), opened one level.
  mdlIndex::LoadIndex(t, session_->db(), nullptr, 0, false, params::gRoleStrIndex);
  for (Node* top : t.TopNodes()) {
    IndexTree::SetNodeTag(top, 1);
    mdlIndex::LoadIndex(t, session_->db(), top);
    for (Node* child : IndexTree::Children(top)) IndexTree::SetNodeTag(child, 2);
    t.SetExpanded(top, true);
  }
}

// Makes the clicked role the current one and reads the rights again. A click on the current role
// does nothing, and the click that belongs to a tick must not reload, or the ticks just set in the
// grid would be lost.
void dlgPerm::roleClicked(Node* node) {
  if (!node) return;
  const int id = int(IndexTree::NodeID(node));
  // Compared first and cleared next, so the mark serves a single click.
  const bool ticking = node == roleTickClick_;
  roleTickClick_ = nullptr;
  if (id == roleID_) return;
  roleID_ = id;
  if (ticking) return;
  // Unsaved ticks go: the grid is read again for the user shown.
  grid_->setRowCount(0);
  // userID_ is -1 after the shown user was deleted; the grid then stays empty.
  if (!GroupScopeMode() && userID_ >= 0 && users_->tree().SelectedItem()) loadPerm();
}

// Gives the tick of a role box to the nine boxes of the functions filed below that role, whether
// it is one of their folders or their own role.
void dlgPerm::roleTicked(Node* node) {
  // The click that ticked the box follows at once; a tick by key has no click.
  roleTickClick_ = node;
  // Runs when control is back in the event loop, after the click of the same mouse action. A mark
  // left by a key would otherwise swallow the next real click on that node.
  QTimer::singleShot(0, this, [this] { roleTickClick_ = nullptr; });
  const int folder = int(IndexTree::NodeID(node));
  const bool ticked = IndexTree::Checked(node);
  int first = -1;
  filling_ = true;
  // Entry i of rows_ is grid row i + 1, as row 0 is the select-all row. The second bound matters
  // when the grid has been emptied while rows_ is still filled.
  for (int i = 0; i < rows_.size() && i + 1 < grid_->rowCount(); ++i)
    if (rows_[i].folders.contains(folder) || rows_[i].roleID == folder) {
      if (first < 0) first = i + 1;
      for (const OperColumn& c : kPermColumns) SetTick(i + 1, c.position, ticked);
    }
  filling_ = false;
  // Folders overlap, so the boxes above and below may change too. A role without functions in the
  // grid loses its new tick here.
  showRoleTicks();
  // The rows the tick changed come into sight.
  if (first > 0) grid_->scrollToItem(grid_->item(first, 1), QAbstractItemView::PositionAtTop);
}

// Works out the role boxes from the grid; they are not stored anywhere. A role with 3 functions
// has 27 boxes below it and is ticked when the 27 are; with 26, or with no function at all, it is
// not.
void dlgPerm::showRoleTicks() {
  // The old value is put back at the end, so a call made in the middle of a fill does not wake the
  // handlers early.
  const bool wasFilling = filling_;
  filling_ = true;
  for (Node* n : roles_->tree().AllNodes()) {
    if (!n->isCheckable()) continue;
    const int folder = int(IndexTree::NodeID(n));
    int below = 0;
    bool all = true;
    for (int i = 0; i < rows_.size() && i + 1 < grid_->rowCount(); ++i) {
      if (!rows_[i].folders.contains(folder) && rows_[i].roleID != folder) continue;
      ++below;
      for (const OperColumn& c : kPermColumns)
        if (!Tick(i + 1, c.position)) all = false;
    }
    IndexTree::SetChecked(n, below > 0 && all);
  }
  filling_ = wasFilling;
}

// Tree keys are the ID followed by K: role 12 is found as "12K".
bool dlgPerm::RoleTicked(int roleID) const {
  return IndexTree::Checked(roles_->tree().Find(QString::number(roleID) + QLatin1Char('K')));
}

// Fills the report tree from the system database, with the boxes unticked; loadPerm ticks them per
// user. Without that database or on a failed query the tree stays empty.
void dlgPerm::loadReports() {
  // Setting the check state of new items would run the carry-over handler; signals are off until
  // this returns.
  const QSignalBlocker quiet(reports_);
  reports_->clear();
  if (!core::gDbSys) return;
  core::RecordsetPtr rs = core::gDbSys->OpenRecordset(
      QStringLiteral("Select ID, ParentID, Name From AnlyList Where IsHide=0 Order By ParentID, OrderNo, ID"));
  if (!rs) return;
  // The product's report folders at the top (all top rows when it names
  // none), each with the reports below it.
  QSet<int> tops;
  // "3, 7,,x" gives 3 and 7: empty parts are skipped, and what is no positive number is dropped.
  // An empty set means no limit.
  for (const QString& part : params::gRptStrIndex.split(QLatin1Char(','), Qt::SkipEmptyParts))
    if (const int id = part.trimmed().toInt(); id > 0) tops.insert(id);
  QList<std::tuple<int, int, QString>> pending;
  // Copied out of the recordset first, because placing may take several passes over the rows.
  for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
    pending << std::make_tuple(int(params::WholeNumber(rs->Field(QStringLiteral("ID")))),
                               int(params::WholeNumber(rs->Field(QStringLiteral("ParentID")))),
                               rs->Text(QStringLiteral("Name")));
  // Finds an item by its ID and at the same time shows which rows are already placed.
  QHash<int, QTreeWidgetItem*> items;
  const auto make = [&](QTreeWidgetItem* item, int id, const QString& name) {
    item->setText(0, name);
    item->setData(0, kIdRole, id);
    item->setCheckState(0, Qt::Unchecked);
    items.insert(id, item);
  };
  for (const auto& [id, parent, name] : pending)
    if (parent == 0 && (tops.isEmpty() || tops.contains(id))) make(new QTreeWidgetItem(reports_), id, name);
  // Children may come before their parents: place rows until none can be.
  bool placed = true;
  // With 9 at the top, 5 below 3 and 3 below 9, the first pass skips 5 and places 3, the second
  // places 5, the third places nothing and ends the loop. Rows whose parent never appears, or that
  // point at each other in a ring, are left out.
  while (placed) {
    placed = false;
    for (const auto& [id, parent, name] : pending) {
      // A row with parent 0 that is still missing belongs to another product; it stays out and so
      // does what lies below it.
      if (items.contains(id) || parent == 0) continue;
      if (QTreeWidgetItem* p = items.value(parent)) {
        make(new QTreeWidgetItem(p), id, name);
        placed = true;
      }
    }
  }
  reports_->expandAll();
}

// Shows another user. A click on the one already shown returns early and so keeps unsaved ticks;
// choosing a different one replaces them without asking. userID_ is set before loading because
// both loaders read it.
void dlgPerm::clicked(Node* node) {
  if (!node) return;
  const int id = int(IndexTree::NodeID(node));
  if (id == userID_) return;
  userID_ = id;
  userName_ = IndexTree::Text(node);
  setWindowTitle(QStringLiteral("权限管理[") + userName_ + QLatin1Char(']'));
  if (GroupScopeMode()) loadScope();
  else loadPerm();
}

// Sets the selection and runs clicked() as well, since SavePermission needs a selected node and a
// userID_. Returns false, with nothing changed, when the tree has no such node.
bool dlgPerm::SelectUser(int id) {
  Node* found = users_->tree().Find(QString::number(id) + QLatin1Char('K'));
  if (!found) return false;
  users_->tree().SetSelectedItem(found);
  clicked(found);
  return true;
}

// Reads the data scope of the shown user into the ticks of the group tree.
void dlgPerm::loadScope() {
  Node* n = users_->tree().SelectedItem();
  // A group of users has no scope of its own: the ticks stay.
  if (!n || IndexTree::ChildCount(n) > 0) return;
  // A user who takes a template is resolved to the template, so the ticks shown are those in
  // force.
  const int holder =
      permGroups_ ? params::PermGroupHolder(userID_) : params::ResolveHolder(session_->db(), userID_, core::gDBVer, 0);
  // The stored ticks must land as they are; the handler would spread them to children and parents.
  filling_ = true;
  // A failed read leaves ticks that say nothing about the user, so the flag makes SavePermission
  // refuse to write them.
  loadFailed_ = !mdlIndex::LoadUserGroupPerm(groups_->tree(), session_->db(), holder, scopeBase_ + session_->softID());
  filling_ = false;
  if (loadFailed_) platform::Error(QStringLiteral("读取分组权限失败：") + session_->db().LastError());
}

// Resolves the holder, reads its function and report rights, then fills the grid, the report tree
// and the role boxes. If either read fails, no function is listed, the reports are unticked and
// saving is blocked.
void dlgPerm::loadPerm() {
  int isTemplate = 0;
  QString templateName;
  const int holder = permGroups_ ? params::PermGroupHolder(userID_)
                                 : params::ResolveHolder(session_->db(), userID_, core::gDBVer, 0, &isTemplate, &templateName);
  QString caption = QStringLiteral("权限管理[") + userName_ + QLatin1Char(']');
  // A holder other than the user is the template taken, and its name is added to the title.
  if (!permGroups_ && holder != userID_) caption += QStringLiteral("-[") + templateName + QLatin1Char(']');
  if (isTemplate == 1) caption += QStringLiteral("-(权限模板)");
  setWindowTitle(caption);

  QString why;
  const bool rowsRead = LoadPermRows(session_->db(), params::gRoleStrIndex, session_->softID(), holder, rows_, &why);
  // The report rights are read only when the rows were, so the reason shown is that of the first
  // failure.
  const std::optional<QSet<int>> allowed =
      rowsRead ? LoadReportRights(session_->db(), session_->softID(), holder, &why) : std::nullopt;
  // An empty set is a good answer, a user without reports; nullopt alone means failure.
  loadFailed_ = !allowed;
  if (loadFailed_) rows_.clear();
  filling_ = true;
  // Going through 0 throws the old items away, with their red background. Three functions then
  // make four rows, row 0 being the select-all row.
  grid_->setRowCount(0);
  grid_->setRowCount(rows_.size() + 1);
  // Makes a text cell that cannot be edited.
  auto fixed = [](const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
  };
  grid_->setItem(0, 1, fixed(QStringLiteral("全选列")));
  for (int c = 1; c < grid_->columnCount(); ++c) {
    if (!grid_->item(0, c)) grid_->setItem(0, c, fixed(QString()));
    grid_->item(0, c)->setBackground(palette().color(QPalette::ToolTipBase));
  }
  for (int i = 0; i < rows_.size(); ++i) {
    const PermRow& r = rows_[i];
    grid_->setItem(i + 1, 0, fixed(QString::number(r.msgID)));
    grid_->setItem(i + 1, 1, fixed(r.name));
    for (const OperColumn& c : kPermColumns) {
      auto* item = new QTableWidgetItem;
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      // ticks is indexed by position, not by column.
      item->setCheckState(r.ticks[c.position] ? Qt::Checked : Qt::Unchecked);
      // A locked operation shows red and stays locked whatever the tick.
      if (r.saved && r.permString.mid(c.position - 1, 1) == QLatin1String("S")) item->setBackground(QColor(255, 0, 0));
      grid_->setItem(i + 1, columnOf(c.position), item);
    }
  }
  // These boxes replace the empty cells put there above; setItem deletes the former item. They
  // start unticked whatever the rows hold.
  for (const OperColumn& c : kPermColumns) {
    auto* all = new QTableWidgetItem;
    all->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    all->setCheckState(Qt::Unchecked);
    all->setBackground(palette().color(QPalette::ToolTipBase));
    grid_->setItem(0, columnOf(c.position), all);
  }
  // filling_ is still set, and has to be: a ticked folder would otherwise tick reports the holder
  // has no right to.
  for (QTreeWidgetItemIterator it(reports_); *it; ++it)
    (*it)->setCheckState(0, allowed && allowed->contains((*it)->data(0, kIdRole).toInt()) ? Qt::Checked : Qt::Unchecked);
  filling_ = false;
  // Reads the grid, so it has to follow the fill.
  showRoleTicks();
  if (loadFailed_) platform::Error(QStringLiteral("读取用户权限失败：") + why);
}

// A cell without an item counts as not ticked.
bool dlgPerm::Tick(int row, int position) const {
  const QTableWidgetItem* item = grid_->item(row, columnOf(position));
  return item && item->checkState() == Qt::Checked;
}

// With filling_ off this acts like a click of the user and spreads through cellChanged; code that
// fills many boxes sets the flag first.
void dlgPerm::SetTick(int row, int position, bool ticked) {
  if (QTableWidgetItem* item = grid_->item(row, columnOf(position)))
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Gives the grid row, which is the index plus one, or -1 when the function is not listed. It
// cannot give 0, the select-all row.
int dlgPerm::RowOfFunction(int msgID) const {
  for (int i = 0; i < rows_.size(); ++i)
    if (rows_[i].msgID == msgID) return i + 1;
  return -1;
}

// Does not set filling_, so the tick carries to the children and folders as one given by hand.
void dlgPerm::SetReportTicked(int reportID, bool ticked) {
  for (QTreeWidgetItemIterator it(reports_); *it; ++it)
    if ((*it)->data(0, kIdRole).toInt() == reportID) (*it)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

// An ID the tree does not hold is passed over.
void dlgPerm::SetGroupTicked(int groupID, bool ticked) {
  if (Node* n = groups_->tree().Find(QString::number(groupID) + QLatin1Char('K'))) IndexTree::SetChecked(n, ticked);
}

bool dlgPerm::GroupTicked(int groupID) const {
  return IndexTree::Checked(groups_->tree().Find(QString::number(groupID) + QLatin1Char('K')));
}

// Keeps the boxes consistent after one changed. With 4 functions, a tick in row 0 under position 3
// ticks position 3 in rows 1 to 4 and then works out the select-all box of those rows anew.
void dlgPerm::cellChanged(int row, int col) {
  if (filling_ || col < kFirstOperColumn) return;
  // Column 5 is entry 3, position 3.
  const int position = kPermColumns[col - kFirstOperColumn].position;
  const bool ticked = Tick(row, position);
  filling_ = true;
  // The select-all row stands for its column; a row's select-all box for its row.
  if (row == 0) {
    for (int r = 1; r < grid_->rowCount(); ++r) SetTick(r, position, ticked);
  }
  if (position == kRowAll) {
    // From row 0 this runs over the whole grid, row 0 included; from another row it covers that
    // row alone.
    for (int r = row; r < (row == 0 ? grid_->rowCount() : row + 1); ++r)
      for (const OperColumn& c : kPermColumns) SetTick(r, c.position, ticked);
  } else {
    // A row's select-all box stays ticked only while the row has every
    // operation (a column cleared through the select-all row clears it).
    for (int r = row == 0 ? 1 : row; r < (row == 0 ? grid_->rowCount() : row + 1); ++r) {
      bool all = true;
      // The select-all box is left out of its own test: while unticked it would keep the answer
      // false for good.
      for (const OperColumn& c : kPermColumns)
        if (c.position != kRowAll && !Tick(r, c.position)) all = false;
      SetTick(r, kRowAll, all);
    }
  }
  filling_ = false;
  // Any change in the grid can complete or break a role's set.
  showRoleTicks();
}

// Runs a selection command by name, in any case of letters: one row, or the whole grid with the
// reports, or the scope tree in scope mode.
void dlgPerm::SelectPerm(const QString& selType) {
  const QString t = selType.toLower();
  if (t == QLatin1String("selrow") || t == QLatin1String("unselrow")) {
    // -1 means no current row and 0 is the select-all row; neither is a function.
    const int r = grid_->currentRow();
    if (GroupScopeMode() || r < 1) {
      platform::Warn(QStringLiteral("请选定行！"));
      return;
    }
    filling_ = true;
    for (const OperColumn& c : kPermColumns) SetTick(r, c.position, t == QLatin1String("selrow"));
    filling_ = false;
    showRoleTicks();
    return;
  }
  if (GroupScopeMode()) {
    // The scope tree alone; the grid plays no part in a data scope.
    filling_ = true;
    mdlIndex::SelectTree(groups_->tree(), t);
    filling_ = false;
    return;
  }
  // An unknown name must stop here: below, whatever is neither selall nor unsel clears the boxes.
  if (t != QLatin1String("selall") && t != QLatin1String("unselall") && t != QLatin1String("unsel")) return;
  filling_ = true;
  for (int r = 1; r < grid_->rowCount(); ++r)
    for (const OperColumn& c : kPermColumns) {
      const bool now = Tick(r, c.position);
      SetTick(r, c.position, t == QLatin1String("selall") ? true : t == QLatin1String("unsel") ? !now : false);
    }
  // Items are set one by one with the carry-over off. Otherwise turning a folder over would change
  // its reports before they are read and turned over themselves.
  for (QTreeWidgetItemIterator it(reports_); *it; ++it) {
    QTreeWidgetItem* item = *it;
    const bool now = item->checkState(0) == Qt::Checked;
    const bool on = t == QLatin1String("selall") ? true : t == QLatin1String("unsel") ? !now : false;
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  showRoleTicks();
}

// Writes what the window shows under the holder of the shown user. Returns true only after a
// successful write; the failures are told to the user here, so a caller need not do it.
bool dlgPerm::SavePermission() {
  Node* node = users_->tree().SelectedItem();
  // Both are needed: userID_ says whose ticks are shown, the node whether it is a group of users.
  if (userID_ < 0 || !node) {
    platform::Warn(QStringLiteral("请选定要保存的用户！"));
    return false;
  }
  // Saving now would replace stored rights with the empty grid of a failed read.
  if (loadFailed_) {
    platform::Warn(QStringLiteral("用户权限没有读取成功，不能保存！请重新选择用户。"));
    return false;
  }
  // Names the number to save under; a refusal text that is not empty means nothing may be written.
  const PermHolder h = SaveHolder(session_->db(), holderOf(userID_), userName_, core::gDBVer, permGroups_ ? 1 : 0);
  if (GroupScopeMode()) {
    // Matches loadScope, which reads nothing for a node with children, so the ticks would be
    // another user's.
    if (IndexTree::ChildCount(node) > 0) {
      platform::Warn(QStringLiteral("请选定要授权的用户"));
      return false;
    }
    // The scope is read under the holder: a template's taker shows the
    // template's, and is saved there, not under its own number.
    if (!h.refusal.isEmpty()) {
      platform::Warn(h.refusal);
      return false;
    }
    // The same sum as in loadScope; the two must stay alike or a saved scope would not be found
    // again.
    const int role = scopeBase_ + session_->softID();
    QString why;
    if (!mdlIndex::SaveUserGroupPerm(groups_->tree(), session_->db(), h.holder, role, &why)) {
      platform::Error(QStringLiteral("分组权限保存失败：") + why);
      return false;
    }
    platform::Info(QStringLiteral("已经成功保存！"));
    // Reads the scope of the logged-in user again, so that a change to it applies without a new
    // login.
    params::mdlSystem::InitUserScopePerm(scopeBase_, session_->user().loginID);
    return true;
  }
  if (!h.refusal.isEmpty()) {
    platform::Warn(h.refusal);
    return false;
  }
  // The grid is the source here; rows_ still holds the ticks as they were read.
  for (int i = 0; i < rows_.size(); ++i)
    for (const OperColumn& c : kPermColumns) rows_[i].ticks[c.position] = Tick(i + 1, c.position);
  // Ticked folders are saved by their ID just like reports.
  QSet<int> reports;
  for (QTreeWidgetItemIterator it(reports_); *it; ++it)
    if ((*it)->checkState(0) == Qt::Checked) reports.insert((*it)->data(0, kIdRole).toInt());
  QString why;
  if (!SavePermissions(session_->db(), h.holder, session_->softID(), rows_, reports, &why)) {
    platform::Error(QStringLiteral("权限保存失败，没有保存任何权限：") + why);
    return false;
  }
  platform::Info(QStringLiteral("已经成功保存！"));
  // One's own rights, or the template's or group's one works under, apply at once.
  params::mdlSystem::InitUserPermAll(0);
  return true;
}

// Null after the warning has been shown, so callers just return. A node with children is accepted;
// callers that need a single user check that themselves.
Node* dlgPerm::selectedUser(const QString& warning) const {
  Node* n = users_->tree().SelectedItem();
  if (!n) platform::Warn(warning);
  return n;
}

// Carries out the command numbers of the two context menus and of the toolbar. An unknown number
// does nothing, and several commands act differently in the permission-group mode.
void dlgPerm::RunCommand(int id) {
  IndexTree& t = users_->tree();
  switch (id) {
    case 5: SelectPerm(QStringLiteral("selall")); return;
    case 6: SelectPerm(QStringLiteral("unselall")); return;
    case 7: SelectPerm(QStringLiteral("selrow")); return;
    case 8: SelectPerm(QStringLiteral("unselrow")); return;
    case 9: markGroups(); return;
    case 11: copyFromGroup(); return;
    case 12:
    case 13: {
      Node* n = selectedUser(QStringLiteral("请选定要授权的用户"));
      if (!n || permGroups_) return;
      // 12 makes the user a template, 13 withdraws it.
      const UserAnswer a = SetPermTemplate(session_->db(), int(IndexTree::NodeID(n)), id == 12);
      if (a.ok) platform::Info(a.message);
      else platform::Warn(a.message);
      // Read again so that the title gains or loses its template mark.
      if (a.ok && userID_ == a.id && !GroupScopeMode()) loadPerm();
      return;
    }
    case 14: chooseTemplate(); return;
    case 1035:
      // Outside the group mode, true files the new row at the top of the tree, where it is a
      // group; false files it below the selected node.
      if (permGroups_) mdlIndex::IndexAdd(t, session_->db(), 0);
      else addUser(true);
      return;
    case 1036:
      if (permGroups_) mdlIndex::IndexAdd(t, session_->db(), 1);
      else addUser(false);
      return;
    case 1037: deleteUser(); return;
    case 1038: mdlIndex::IndexReName(t, session_->db(), QString()); return;
    case 1041: mdlIndex::IndexMove(t, session_->db(), 0); return;
    case 1042: mdlIndex::IndexMove(t, session_->db(), 1); return;
    default: return;
  }
}

// Built anew for each request, as the entries depend on the mode. popup() returns at once, so the
// menu lives on the heap and deletes itself when it closes.
void dlgPerm::showUserMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto entry = [&](int id, const QString& text) {
    // The number is captured by value because the action fires after this function has returned.
    connect(menu->addAction(text), &QAction::triggered, this, [this, id] { RunCommand(id); });
  };
  entry(1035, QStringLiteral("增加分组"));
  entry(1036, permGroups_ ? QStringLiteral("增加角色组") : QStringLiteral("增加用户"));
  entry(1037, QStringLiteral("删除"));
  entry(1038, QStringLiteral("重命名"));
  entry(1041, QStringLiteral("上移"));
  menu->addSeparator();
  entry(1042, QStringLiteral("下移"));
  if (!permGroups_) {
    menu->addSeparator();
    entry(11, QStringLiteral("复制分组权限"));
    entry(12, QStringLiteral("设为权限模板"));
    entry(13, QStringLiteral("取消权限模板"));
    entry(14, QStringLiteral("选择权限模板"));
    menu->addSeparator();
    entry(9, QStringLiteral("标记用户分组"));
  }
  menu->popup(QCursor::pos());
}

// Works like the user menu; its numbers are the selection commands of RunCommand.
void dlgPerm::showGridMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto entry = [&](int id, const QString& text) {
    connect(menu->addAction(text), &QAction::triggered, this, [this, id] { RunCommand(id); });
  };
  entry(5, QStringLiteral("全选"));
  entry(6, QStringLiteral("全清"));
  entry(7, QStringLiteral("选中选定行"));
  menu->addSeparator();
  entry(8, QStringLiteral("全清选定行"));
  menu->popup(QCursor::pos());
}

// Asks for a new user and shows it. A node must be selected even for a group, though its ID is
// then not used.
void dlgPerm::addUser(bool group) {
  Node* current = selectedUser(QStringLiteral("请选定要增加的节点！"));
  if (!current) return;
  dlgAddUser d(session_->db(), this);
  d.Init(group ? 0 : int(IndexTree::NodeID(current)));
  d.Run();
  // Any result but 1 means that no user was added, and the tree stays as it is.
  if (d.ModalResult != 1) return;
  // The new node exists only after the reload, and current is no longer valid then; the user is
  // found by its ID.
  loadUsers();
  SelectUser(d.mlngUserID);
}

// Deletes the selected permission group or user, and empties the grid if it was the one shown.
void dlgPerm::deleteUser() {
  Node* current = users_->tree().SelectedItem();
  if (!current) return;
  // Read now, because the node is gone by the time the ID is compared below.
  const int id = int(IndexTree::NodeID(current));
  if (permGroups_) {
    // The group's members keep no number of a group that is gone; its own
    // rights rows go with it, in the same transaction.
    core::ScopedTransaction tx(session_->db());
    if (!mdlIndex::IndexDel(users_->tree(), session_->db(), QStringLiteral("Sys_Users"), true, false,
                            mdlIndex::DefaultEditServices(), QStringLiteral("PermID")))
      return;
    // The rights lie under the holder number, not the group's own ID. When the delete fails, the
    // commit is not tried.
    if (!session_->db().Execute(QStringLiteral("Delete From Sys_Permission Where UserID=?"),
                                {params::PermGroupHolder(id)}) ||
        !tx.Commit()) {
      // The error text is read before the rollback, so that it is the one of the failed step.
      platform::Warn(QStringLiteral("权限组删除失败：") + session_->db().LastError());
      tx.Rollback();
      // The tree shows what the table still holds.
      loadUsers();
      return;
    }
  } else {
    // Users still filed below would lose their parent row.
    if (IndexTree::ChildCount(current) > 0) {
      platform::Warn(QStringLiteral("不能删除管理员分组,请先删除该分组的用户!\n\n"));
      return;
    }
    const QString name = IndexTree::Text(current);
    // Asked before the question, so nobody confirms a deletion that is then refused.
    if (const UserAnswer may = MayDeleteUser(session_->db(), id, session_->user().loginID); !may.ok) {
      platform::Warn(may.message);
      return;
    }
    if (!platform::AskYesNo(DeleteUserQuestion(name))) return;
    // The answer is checked once more: the rows may have changed while the question was open.
    const UserAnswer a = DeleteUser(session_->db(), id, session_->user().loginID);
    if (!a.ok) {
      platform::Warn(a.message);
      return;
    }
    // The node leaves the tree only once the row is gone.
    users_->tree().Remove(current);
  }
  // Forgets the deleted number. With userID_ at -1, SavePermission refuses and a role click loads
  // nothing.
  if (id == userID_) {
    userID_ = -1;
    rows_.clear();
    grid_->setRowCount(0);
  }
}

// Passes the user on by name. Rights are not touched, so nothing is read again afterwards.
void dlgPerm::editPassword() {
  Node* current = selectedUser(QStringLiteral("请选择用户 ！"));
  if (!current) return;
  dlgPwd d(session_->db(), this);
  d.Init(IndexTree::Text(current), 1);
  d.Run();
}

// Copies the rights of the parent group to the selected user, straight in the database; unsaved
// ticks play no part in it.
void dlgPerm::copyFromGroup() {
  Node* n = selectedUser(QStringLiteral("请选定要授权的用户"));
  if (!n) return;
  if (IndexTree::ChildCount(n) > 0) {
    platform::Warn(QStringLiteral("请选定要授权的用户"));
    return;
  }
  Node* parent = IndexTree::Parent(n);
  if (!parent) {
    platform::Warn(QStringLiteral("该选择没有组"));
    return;
  }
  const int user = int(IndexTree::NodeID(n));
  // The user's own rows take the group's: refused for a template's taker,
  // whose own rows would not apply.
  const PermHolder h = SaveHolder(session_->db(), user, IndexTree::Text(n), core::gDBVer, 0);
  if (!h.refusal.isEmpty()) {
    platform::Warn(h.refusal);
    return;
  }
  QString why;
  // The group is the source and the user the target; swapped, the user's rights would overwrite
  // the group's.
  if (!CopyRights(session_->db(), int(IndexTree::NodeID(parent)), user, &why)) {
    platform::Error(QStringLiteral("权限复制失败：") + why);
    return;
  }
  platform::Info(QStringLiteral("已经成功复制了权限！"));
  // The changed user may be the one logged in, or one whose rights that user works under.
  params::mdlSystem::InitUserPermAll(0);
  if (user == userID_ && !GroupScopeMode()) loadPerm();
}

// Lets the user take the rights of a template or return to its own. Works in the user mode alone,
// since groups take no templates.
void dlgPerm::chooseTemplate() {
  Node* n = selectedUser(QStringLiteral("请选定要授权的用户"));
  if (!n || permGroups_) return;
  const int id = int(IndexTree::NodeID(n));
  finder::dlgInput d(finder::InputContext{&session_->db(), core::gDbSys.get(), session_->user().name}, this);
  if (!d.Init(22)) return;
  core::Modal::Exec(d);
  // Anything but 1 is a cancelled dialog. That differs from confirming without an entry, which
  // gives template 0 and so the user's own rights.
  if (d.mRet != 1) return;
  // No entry chosen: the user works under its own rights again.
  const QVariant chosen = d.ValueData();
  const UserAnswer a = ChooseTemplate(session_->db(), id, chosen.isValid() ? chosen.toInt() : 0);
  if (!a.ok) {
    platform::Warn(a.message);
    return;
  }
  params::mdlSystem::InitUserPermAll(0);
  if (id == userID_ && !GroupScopeMode()) loadPerm();
}

// Sets the group flag on the nodes that have children; the others are not written. It stops at the
// first failure, and rows updated before that keep their flag unless an outer transaction undoes
// them.
void dlgPerm::markGroups() {
  if (permGroups_) return;
  for (Node* n : users_->tree().AllNodes())
    if (IndexTree::ChildCount(n) > 0 &&
        !session_->db().Execute(QStringLiteral("Update Sys_Users Set ISGroup=1 Where ID=?"), {IndexTree::NodeID(n)})) {
      platform::Warn(session_->db().LastError());
      return;
    }
}

// Opens the user list through the navigation service, by record type number 534, one of the kinds
// whose rows are users.
void dlgPerm::userSet() {
  // The users' list of the record type "用户设置", modal, with its
  // navigation and without its property area. It has no group tree to
  // click, so it shows every user as it opens.
  using shell::mdlNav::ListSetting;
  shell::mdlNav::ListSpec spec;
  spec.byRow = true;
  spec.number = 534;
  spec.table = QStringLiteral("DBTblList");
  spec.newInstance = true;
  spec.modal = true;
  spec.settings = {ListSetting{ListSetting::ShowProp, 0, {}, {}}, ListSetting{ListSetting::ShowNav, 1, {}, {}},
                   ListSetting{ListSetting::LoadAll, 1, {}, {}}};
  // The service is a callable that may not have been set; calling it empty would fail, so the user
  // gets a message instead.
  if (shell::mdlNav::Services().showList) shell::mdlNav::Services().showList(spec);
  else shell::CommandRegistry::ShowFunctionNotAvailable(QStringLiteral("用户设置"));
}

}  // namespace admin::ui
