/*
 * Builds and drives a modal picker over the tree of one group table. Init stores the database, the
 * receiver and the table, Load fills the tree once, and Pick checks the selected node, hands it to
 * the receiver and closes the window. The rights flag has to be set before Load, because the
 * filter of each later query is worked out from it. PickTreeNode goes through these steps in that
 * order.
 */
#include "records/ui/dlgTree.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "dictionaries/mdlIndexTree.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "params/ScopeFilters.h"
#include "platform/PromptService.h"
#include "records/TreePick.h"

namespace records::ui {

dlgTree::dlgTree(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgTree"));
  setWindowTitle(QStringLiteral("树形选择"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrGroup"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The group buttons belong to the group editors; here they are shown
  // switched off.
  const QList<QPair<QString, QString>> groups{{"GroupAdd", "同级"}, {"GroupAddChild", "下级"}, {"GroupEdit", "修改"},
                                              {"GroupDel", "删除"}};
  for (const auto& [key, caption] : groups) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(key);
    a->setEnabled(false);
  }
  bar->addSeparator();
  QAction* sel = bar->addAction(QStringLiteral("选择"));
  sel->setObjectName(QStringLiteral("Sel"));
  connect(sel, &QAction::triggered, this, [this] { Pick(); });
  QAction* exit = bar->addAction(QStringLiteral("退出"));
  exit->setObjectName(QStringLiteral("Exit"));
  connect(exit, &QAction::triggered, this, &QDialog::reject);
  core::mdlSystem::InitToolBarIcons(bar);
  root->addWidget(bar);
  tree_ = new dictionaries::ui::IndexTreeView(this);
  tree_->setObjectName(QStringLiteral("treeGroup"));
  root->addWidget(tree_);
  // Children are read when their parent opens, with the same filter as the top level, so that
  // opening a branch applies the same data scope as the first load.
  connect(tree_, &dictionaries::ui::IndexTreeView::nodeExpanding, this, [this](dictionaries::Node* node) {
    if (db_) dictionaries::mdlIndex::LoadIndex(tree_->tree(), *db_, node, 0, false, {}, scope(1));
  });
  connect(tree_, &dictionaries::ui::IndexTreeView::nodeDoubleClicked, this, [this](dictionaries::Node*) { Pick(); });
  // At 15 twips to the pixel, 5625 / 15 = 375 and 7560 / 15 = 504.
  resize(375, 504);  // 5625 x 7560 twips
}

void dlgTree::Init(core::DbTool& db, fields::PickerTarget* caller, const QString& table, int msgID, qint64 currentID) {
  db_ = &db;
  caller_ = caller ? caller->Ref() : fields::PickerTargetRef();
  table_ = table;
  msgID_ = msgID;
  currentID_ = currentID;
}

// An empty clause means no restriction; it is returned for a rights flag of exactly 1, any other
// value asks for the filter of table_.
QString dlgTree::scope(int withAncestors) const {
  if (allRight_ == 1) return {};
  return params::mdlSystem::GetGroupPermWhere(table_, QStringLiteral("ID"), 0, withAncestors);
}

void dlgTree::Load() {
  // Without a database loaded_ stays false, so a Load before Init does not use up the one load.
  if (loaded_ || !db_) return;
  loaded_ = true;
  tree_->tree().SetTag(table_);
  const QString where = scope(1);
  dictionaries::mdlIndex::LoadIndex(tree_->tree(), *db_, nullptr, 0, false, {}, where);
  // Runs after the top level is in the tree; an id of 0 or less means there is no current group to
  // select.
  if (currentID_ > 0) dictionaries::mdlIndex::FindNodeByDB(*db_, tree_->tree(), currentID_, where);
}

void dlgTree::showEvent(QShowEvent* event) {
  // Does nothing after PickTreeNode, which has loaded already; it serves a dialog that is shown
  // directly.
  Load();
  QDialog::showEvent(event);
}

bool dlgTree::Pick() {
  dictionaries::Node* node = tree_->tree().SelectedItem();
  if (!node) return false;
  const qint64 id = dictionaries::IndexTree::NodeID(node);
  const QString text = dictionaries::IndexTree::Text(node);
  // The check uses scope(0) while the tree was loaded with scope(1), so a node that is visible can
  // still be refused. The window then stays open for another choice.
  if (const auto refusal = TreePickRefusal(scope(0), id, text)) {
    platform::Warn(*refusal);
    return false;
  }
  currentID_ = id;
  if (caller_) caller_->SetControlText(QString(), text, id);
  accept();
  return true;
}

void PickTreeNode(QWidget* owner, fields::PickerTarget& caller, core::DbTool& db, int msgID, qint64 currentID,
                  const QString& table, int allRight) {
  dlgTree dlg(owner);
  dlg.Init(db, &caller, table, msgID, currentID);
  dlg.SetAllRight(allRight);
  dlg.Load();
  core::Modal::Exec(dlg);
}

}  // namespace records::ui
