/*
 * Builds a navigation pane of trees in a tool box and calls OpenAccountSet when a page is chosen.
 * Positions and ids differ: Items maps a page position to an id, and that id is the index into
 * trees_. SelectItem goes from id to position, and SelectedChanged goes back to the id and shows
 * its tree. Changes to tree nodes go to NodeCheck, which hands the check state to the children.
 */
#include "shell/ui/paneDoc.h"

#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Progress.h"
#include "shell/ui/frmMain.h"

namespace shell {

paneDoc::paneDoc(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("paneDoc"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  wndShortcutBar_ = new QToolBox(this);
  wndShortcutBar_->setObjectName(QStringLiteral("wndShortcutBar"));
  layout->addWidget(wndShortcutBar_);
  // The ids in Items run up to 8 and index this list directly, so nine trees are needed; trees 0
  // and 1 get no page.
  for (int i = 0; i < 9; ++i) {
    auto* tree = new QTreeWidget(this);
    tree->setObjectName(QStringLiteral("treeNavigate%1").arg(i));
    tree->setHeaderHidden(true);
    tree->setVisible(false);
    connect(tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* node, int) { NodeCheck(node); });
    trees_ << tree;
  }
  CreateShortcutBar();
}

QList<paneDoc::Item> paneDoc::Items() {
  return {{2, QStringLiteral("客户管理")}, {3, QStringLiteral("会员管理")}, {4, QStringLiteral("合同管理")},
          {5, QStringLiteral("资产管理")}, {6, QStringLiteral("设备管理")}, {7, QStringLiteral("人事管理")},
          {8, QStringLiteral("工资管理")}};
}

void paneDoc::CreateShortcutBar() {
  // Each entry hosts the tree whose index is its id, the tree that selecting it shows.
  const QList<Item> items = Items();
  for (const Item& item : items) wndShortcutBar_->addItem(trees_[item.id], item.caption);
  QSignalBlocker quiet(wndShortcutBar_);
  // Position 1 is id 3. The signal is blocked and connected only afterwards, so building the pane
  // opens nothing.
  wndShortcutBar_->setCurrentIndex(1);
  connect(wndShortcutBar_, &QToolBox::currentChanged, this, &paneDoc::SelectedChanged);
}

void paneDoc::SelectItem(int id) {
  const QList<Item> items = Items();
  for (int i = 0; i < items.size(); ++i)
    if (items[i].id == id) {
      // QToolBox emits no change signal when the page is already current, so the handler is called
      // directly.
      if (wndShortcutBar_->currentIndex() == i) SelectedChanged(i);
      else wndShortcutBar_->setCurrentIndex(i);
    }
}

int paneDoc::SelectedItem() const { return Items().value(wndShortcutBar_->currentIndex()).id; }

void paneDoc::SelectedChanged(int position) {
  const Item item = Items().value(position);
  for (int i = 0; i < trees_.size(); ++i) trees_[i]->setVisible(i == item.id);
  // False only means a window was brought forward or the set did not open;
  // the opening reports its own failures.
  OpenAccountSet(item.id);
}

void paneDoc::NodeCheck(QTreeWidgetItem* node) {
  // Setting a check state emits itemChanged again. The flag stops those nested calls, so the state
  // reaches direct children only.
  if (checking_ || !node) return;
  checking_ = true;
  const Qt::CheckState state = node->checkState(0);
  if (QTreeWidgetItem* parent = node->parent()) parent->setCheckState(0, Qt::Checked);
  node->treeWidget()->setCurrentItem(node);
  core::Progress::On(QStringLiteral("正在生成报表"));
  const int count = node->childCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* child = node->child(i);
    child->setCheckState(0, state);
    // With four children, the second leaf reports 50.
    if (child->childCount() == 0) core::Progress::Value(qRound((i + 1) * 100.0 / count));
  }
  core::Progress::Off();
  checking_ = false;
}

}  // namespace shell
