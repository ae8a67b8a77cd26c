// The list window's left pane: the group tree (its records, its entry types,
// records dragged onto a group) and the navigation lists. The window's event
// filter lives here too: most of it is the drag onto the group tree.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QTextEdit>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/mdlSystemSysDb.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "dictionaries/ui/dlgTypeSet.h"
#include "doclist/GroupEntryType.h"
#include "doclist/GroupMove.h"
#include "doclist/ListQuery.h"
#include "doclist/ListSearch.h"
#include "doclist/NavTree.h"
#include "doclist/PropRecords.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "params/Permissions.h"
#include "params/ScopeFilters.h"
#include "platform/PromptService.h"
#include "recordeditor/RecordWriter.h"
#include "shell/DesignerOpener.h"
#include "shell/ui/frmMain.h"

namespace doclist {

namespace {

const QString kRecordIdsMime = QStringLiteral("application/x-tvbath-record-ids");
// The group tree's top node: every record.
const QString kGroupRootKey = QStringLiteral("0K");

// The node is a top group of the group table (or bears its top group's name)
// and that top group has no named group beside it.
bool IsOnlyTopGroup(const dictionaries::Node* node) {
  using dictionaries::IndexTree;
  const dictionaries::Node* top = node;
  const dictionaries::Node* root = IndexTree::Parent(top);
  for (; root && IndexTree::Key(root) != kGroupRootKey; root = IndexTree::Parent(root)) top = root;
  if (!root || IndexTree::Text(top) != IndexTree::Text(node)) return false;
  for (const dictionaries::Node* n : IndexTree::Children(root))
    if (n != top && !IndexTree::IsDummy(n) && !IndexTree::Text(n).isEmpty()) return false;
  return true;
}

}  // namespace

void frmDocument::loadGroupTree() {
  dictionaries::IndexTree& tree = treeGroup_->tree();
  tree.Clear();
  if (!core::DbTool::IsValidIdentifier(config_.tableGroup)) return;
  // Only the groups the user may see (with the groups above them).
  groupScope_ = params::mdlSystem::GetGroupPermWhere(config_.tableGroup, QStringLiteral("ID"), 0, 1);
  dictionaries::Node* root =
      tree.Add(nullptr, kGroupRootKey, config_.caption.isEmpty() ? QStringLiteral("全部") : config_.caption);
  tree.Add(root, dictionaries::IndexTree::DummyKey(kGroupRootKey), QString());
  dictionaries::mdlIndex::LoadIndex(tree, session_->db(), root, 0, false, {}, groupScope_);
  // Every level at once: a group's records are those of its whole branch.
  for (bool more = true; more;) {
    more = false;
    for (dictionaries::Node* n : tree.AllNodes()) {
      if (!dictionaries::IndexTree::IsDummy(n)) continue;
      dictionaries::mdlIndex::LoadIndex(tree, session_->db(), dictionaries::IndexTree::Parent(n), 0, false, {},
                                        groupScope_);
      more = true;
      break;
    }
  }
  dictionaries::mdlIndex::ExpandNode(tree);
  tree.SetSelectedItem(root);
  curGroup_ = 0;
}

void frmDocument::restoreGroup() {
  // The group shown last time (group 2 when none was kept) opens again; the
  // root, or a group gone since, shows nothing until a group is clicked,
  // unless the caller asked for the whole list.
  const qint64 saved = core::mdlReg::ReadAppSetting(
                           config_.formName + QStringLiteral("CurGroupIndex") + QString::number(config_.gridType), 2)
                           .toLongLong();
  dictionaries::IndexTree& tree = treeGroup_->tree();
  dictionaries::Node* node =
      saved < 0 ? nullptr : tree.Find(saved == 0 ? kGroupRootKey : QString::number(saved) + QLatin1Char('K'));
  curGroup_ = -1;
  groupShown_ = false;
  if (node) {
    tree.SetSelectedItem(node);
    dictionaries::Node* root = node;
    while (dictionaries::Node* up = dictionaries::IndexTree::Parent(root)) root = up;
    if (node != root && dictionaries::IndexTree::Text(node) != dictionaries::IndexTree::Text(root)) {
      onGroupClicked(node);
      return;
    }
  } else {
    tree.SetSelectedItem(nullptr);
  }
  if (config_.loadAll == 1) LoadMainGrid({});
}

QList<qint64> frmDocument::subtreeIds(const dictionaries::Node* node) const {
  return ParseIdList(dictionaries::mdlIndex::GetNodeChildIndexS(node));
}

void frmDocument::onGroupClicked(dictionaries::Node* node) {
  if (!node || !dictionaries::IndexTree::IsGroupKey(dictionaries::IndexTree::Key(node))) return;
  const qint64 id = dictionaries::IndexTree::NodeID(node);
  // The group shown already is not read again.
  if (id == curGroup_ && groupShown_) return;
  curGroup_ = id;
  groupShown_ = true;
  // The root lists every record, the others their branch's; so does the
  // group table's own top group ("所有") when it stands alone at its level:
  // records of no group (GroupID 0, such as those of a deleted group) are
  // shown there. Beside other named top groups it keeps to its branch.
  const bool everything =
      dictionaries::IndexTree::Key(node) == kGroupRootKey || IsOnlyTopGroup(node);
  nodeIds_ = everything ? QList<qint64>{} : subtreeIds(node);
  LoadMainGrid({});
}

void frmDocument::SelectGroup(qint64 id) {
  dictionaries::IndexTree& tree = treeGroup_->tree();
  dictionaries::Node* node = tree.Find(id == 0 ? kGroupRootKey : QString::number(id) + QLatin1Char('K'));
  if (!node) return;
  tree.SetSelectedItem(node);
  onGroupClicked(node);
}

qint64 frmDocument::CurrentGroupId() const { return curGroup_ > 0 ? curGroup_ : 0; }

void frmDocument::SetGroupGridType(int mode) {
  const dictionaries::Node* item = treeGroup_->tree().SelectedItem();
  const bool root = item && dictionaries::IndexTree::Key(item) == kGroupRootKey;
  GroupEntryTarget target;
  target.table = config_.tableGroup;
  target.selected = item != nullptr;
  target.root = root;
  target.group = item && !root ? dictionaries::IndexTree::NodeID(item) : 0;
  target.subtree = item && !root ? subtreeIds(item) : QList<qint64>{};
  if (params::mdlSystem::IsOperDenied(1073, 1) || params::mdlSystem::IsOperDenied(1249, 1)) {
    platform::Warn(params::mdlSystem::OperDeniedMessage());
    return;
  }
  shell::DesignerRequest design;
  design.objID = config_.gridType;
  design.softID = config_.cfgTable.isEmpty() ? config_.softID : core::gSoftID;
  design.dftRptTable = QStringLiteral("DBTblDftRpt");
  design.groupMode = true;
  design.groupGridType = config_.gridTypeInit ? config_.gridTypeInit : config_.gridType;
  design.groupGridTypeSel = target.group > 0 ? GroupEntryType(session_->db(), target.table, target.group) : 0;
  design.groupName = dictionaries::IndexTree::Text(item);
  const shell::DesignerResult chosen = shell::OpenDesigner(this, design);
  if (chosen.mRet != 1 || chosen.selObj <= 0) return;
  const GroupEntryWrite w = WriteGroupEntryType(session_->db(), target, mode == 1, chosen.selObj);
  if (!w.ok) platform::Warn(w.error);
}

bool frmDocument::DropOnGroup(const QList<qint64>& ids, qint64 group) {
  GroupMove m;
  m.ids = ids;
  m.target = group;
  m.mayChange = !params::mdlSystem::IsOperDenied(ListRight(config_), 3);
  const int base = params::mdlSystem::GetGroupPermBase(config_.tableGroup);
  m.scope = base > 0 ? params::mdlSystem::GetScopeIDList(base, 0) : QStringLiteral("all");
  // A record its lock keeps stays in its group.
  const auto writer = std::make_shared<recordeditor::RecordWriter>(recordWriter());
  m.lock = [this, writer](qint64 id) { return writer->LockRefusalOf(session_->db(), id); };
  const GroupMoveResult r = MoveToGroup(session_->db(), config_, m);
  if (!r.moved) {
    platform::Warn(r.refusal);
    return false;
  }
  SelectGroup(group);
  return true;
}

bool frmDocument::eventFilter(QObject* watched, QEvent* event) {
  if (cmbValue_ && watched == cmbValue_->lineEdit()) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    LoadMainGrid(GetSqlContent());
    return true;
  }
  if (watched == rtfProp_) {
    if (event->type() == QEvent::FocusOut && rtfProp_->document()->isModified() && !IsReadOnlyList(config_) &&
        curID_ > 0 && currentRowId() == curID_)
      saveRemark();
    return false;
  }
  if (watched == gridViewport_) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* e = static_cast<QMouseEvent*>(event);
      // A press on a chosen row may start a drag; elsewhere it chooses.
      dragArmed_ = e->button() == Qt::LeftButton && e->modifiers() == Qt::NoModifier && !treeGroup_->isHidden() &&
                   !IsReadOnlyList(config_);
      if (dragArmed_) {
        const int r = grdPage_->Row();
        bool chosen = false;
        for (int i = 0; i < grdPage_->SelectedRows(); ++i) chosen = chosen || grdPage_->SelectedRow(i) == r;
        dragArmed_ = chosen && grdPage_->SelectedRows() > 0;
      }
      dragStart_ = e->position().toPoint();
    } else if (event->type() == QEvent::MouseMove && dragArmed_) {
      auto* e = static_cast<QMouseEvent*>(event);
      if ((e->position().toPoint() - dragStart_).manhattanLength() < QApplication::startDragDistance()) return false;
      dragArmed_ = false;
      QStringList ids;
      for (const PickRow& row : pickInput().selected)
        if (row.id > 0) ids << QString::number(row.id);
      if (ids.isEmpty()) return false;
      auto* mime = new QMimeData;
      mime->setData(kRecordIdsMime, ids.join(QLatin1Char(',')).toLatin1());
      auto* drag = new QDrag(grdPage_);
      drag->setMimeData(mime);
      drag->exec(Qt::MoveAction);
      return true;
    } else if (event->type() == QEvent::MouseButtonRelease) {
      dragArmed_ = false;
    }
    return false;
  }
  if (watched == treeGroup_->viewport()) {
    const auto target = [this](const QPoint& pos) {
      const dictionaries::Node* node = treeGroup_->HitTest(pos);
      // Records go to a group, never to the root.
      return node && dictionaries::IndexTree::Key(node) != kGroupRootKey &&
                     dictionaries::IndexTree::IsGroupKey(dictionaries::IndexTree::Key(node))
                 ? dictionaries::IndexTree::NodeID(node)
                 : qint64(0);
    };
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
      auto* e = static_cast<QDropEvent*>(event);
      const bool ok = e->mimeData()->hasFormat(kRecordIdsMime) && target(e->position().toPoint()) > 0;
      if (ok) e->acceptProposedAction();
      else e->ignore();
      return true;
    }
    if (event->type() == QEvent::Drop) {
      auto* e = static_cast<QDropEvent*>(event);
      const qint64 group = target(e->position().toPoint());
      const QList<qint64> ids = ParseIdList(QString::fromLatin1(e->mimeData()->data(kRecordIdsMime)));
      // The list moves the rows itself: the drag source removes nothing.
      e->setDropAction(Qt::IgnoreAction);
      e->accept();
      if (group > 0 && !ids.isEmpty()) DropOnGroup(ids, group);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmDocument::LoadNavigate() {
  // Without dictionaries the tree keeps what it shows: emptying the list in
  // 导航显示设置 leaves the tree as it was until the window is built again.
  if (ParseIdList(config_.navIndex).isEmpty()) return;
  treeNavigate_->clear();
  bool ok = true;
  // Only lists whose values this list's rows carry: a node never asks for a
  // column the list does not have.
  const QList<NavList> lists = FilteringLists(LoadNavigationLists(session_->db(), config_.navIndex, &ok),
                                              config_.tableName, ListColumns(session_->db(), config_));
  // The shared tree pictures: a folder on each node, an open folder on the
  // value chosen.
  const QList<QIcon> pictures = dictionaries::ui::TreeIcons();
  QIcon valueIcon;
  if (pictures.size() >= 2) {
    const int side = treeNavigate_->style()->pixelMetric(QStyle::PM_SmallIconSize);
    valueIcon.addPixmap(pictures[0].pixmap(side), QIcon::Normal);
    valueIcon.addPixmap(pictures[1].pixmap(side), QIcon::Selected);
  }
  for (const NavList& l : lists) {
    auto* node = new QTreeWidgetItem(treeNavigate_, {l.name});
    node->setData(0, Qt::UserRole, QString::number(l.id) + QLatin1Char('K'));
    node->setData(0, Qt::UserRole + 1, l.code);
    node->setIcon(0, pictures.value(0));
    for (const NavValue& v : l.values) {
      auto* value = new QTreeWidgetItem(node, {v.name});
      value->setIcon(0, valueIcon);
      value->setData(0, Qt::UserRole, QString::number(l.id) + QLatin1Char('K') + QString::number(v.id) + QLatin1Char('C'));
    }
  }
  treeNavigate_->expandAll();
}

void frmDocument::onNavigationClicked(QTreeWidgetItem* item) {
  if (!item) return;
  const QString key = item->data(0, Qt::UserRole).toString();
  const bool listNode = key.endsWith(QLatin1Char('K'));
  if (!listNode && !key.endsWith(QLatin1Char('C'))) return;
  const QTreeWidgetItem* list = listNode ? item : item->parent();
  const QString field = list ? list->data(0, Qt::UserRole + 1).toString() : QString();
  // With the box ticked the navigation keeps the selected group.
  const QList<qint64> groups = chkSqlUnion_->isChecked() ? nodeIds_ : QList<qint64>{};
  fields::SqlCondition c =
      NavigationCondition(config_.tableName, field, item->text(0), listNode, config_.parentKey, groups);
  // A list node shows everything (of the group, when kept).
  if (c.isEmpty()) c.text = QStringLiteral(" and 1=1");
  navText_ = item->text(0);
  updateAuthUI();
  LoadMainGrid(c);
}

bool frmDocument::ClickNavigation(const QString& text) {
  for (QTreeWidgetItemIterator it(treeNavigate_); *it; ++it) {
    if (text.isEmpty() || (*it)->text(0) == text) {
      treeNavigate_->setCurrentItem(*it);
      onNavigationClicked(*it);
      return true;
    }
  }
  return false;
}

void frmDocument::setNavigate() {
  // The dictionary lists the navigation shows, ticked in the dictionary
  // window; stored with the list's configuration.
  // What the list's own columns can be filtered by, nothing else.
  const QSet<qint64> offered = NavigableLists(session_->db(), config_);
  if (offered.isEmpty()) {
    platform::Info(QStringLiteral("当前列表没有可以用来导航的类别！"));
    return;
  }
  dictionaries::ui::dlgTypeSet d(shell::frmMain::Instance() ? static_cast<QWidget*>(shell::frmMain::Instance()) : window());
  d.Init(QStringLiteral("1K"), &session_->db(), QStringLiteral("Pub_TypeDetail"), true);
  d.SetParm(true, config_.navIndex);
  d.SetOfferedLists(offered);
  core::Modal::Exec(d);
  if (d.ModalResult != 1 || !sys_) return;
  if (!SaveNavIndex(*sys_, core::gSysVer, config_.softID, config_.gridType,
                    config_.cfgTable == QLatin1String("OrderList"), config_.orderType, d.mstrNavIndex)) {
    platform::Warn(QStringLiteral("导航设置保存失败，请查看错误日志！"));
    return;
  }
  QStringList ids;
  for (qint64 n : ParseIdList(d.mstrNavIndex)) ids << QString::number(n);
  config_.navIndex = ids.join(QLatin1Char(','));
  LoadNavigate();
}

}  // namespace doclist
