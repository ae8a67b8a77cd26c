// The report browser's tree and pop-up menus: loading the report tree, a click
// on a report, the menus of the tree and the result grid and their commands.

#include "reports/ui/frmReport.h"

#include <algorithm>

#include <QLabel>
#include <QMenu>

#include "core/DbGlobals.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "dictionaries/ui/IndexTreeView.h"
#include "grid/mdlGridExStyle.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "goods/ModelLineGrid.h"
#include "bills/mdlJxcNextOrder.h"
#include "bills/mdlJxcRelExec.h"
#include "dictionaries/mdlIndexEdit.h"
#include "records/RecordDetail.h"
#include "grid/ui/FlexGrid.h"
#include "params/ParamGlobals.h"
#include "platform/PromptService.h"
#include "reports/LoginStats.h"
#include "reports/ReportLog.h"
#include "reports/mdlRptRemind.h"
#include "shell/CommandRegistry.h"

namespace reports {

namespace {
const ModuleLog kTreeLog(QStringLiteral("frmReport"));
}  // namespace

void frmReport::loadTree() {
  dictionaries::IndexTree& tree = tree_->tree();
  tree.Clear();
  tree.SetTag(tableName_);
  if (!dbs_.system) return;
  ReportTreeOptions o;
  o.rootList = rptIndex_;
  o.remindOnly = remindFlag_ == 1;
  o.showHidden = showHideRpt_ == 1;
  const bool marks = remindFlag_ == 1 || clickSql_ == 1;
  std::vector<dictionaries::Node*> stack;
  for (const ReportTreeRow& r : LoadReportTree(*dbs_.system, tableName_, o)) {
    stack.resize(std::min<size_t>(stack.size(), size_t(r.level)));
    const QString text = marks ? mdlRpt::MarkedText(r.key(), r.name) : r.name;
    dictionaries::Node* node = tree.Add(stack.empty() ? nullptr : stack.back(), r.key(), text, 1, 0, r.level + 1);
    if (!node) break;  // a report met twice ends the branch
    stack.push_back(node);
  }
  for (dictionaries::Node* node : tree.AllNodes()) tree.SetExpanded(node, true);
}

void frmReport::ClickNode(const QString& key) {
  dictionaries::IndexTree& tree = tree_->tree();
  dictionaries::Node* node = tree.Find(key);
  if (!node) return;
  tree.SetSelectedItem(node);
  // A group chooses nothing, nor does the report on show; in reminder and
  // click-run modes a report runs as soon as it is chosen.
  if (dictionaries::IndexTree::ChildCount(node) > 0) return;
  if (def_ && int(dictionaries::IndexTree::NodeID(node)) == anlyType_) return;
  chooseReport(int(dictionaries::IndexTree::NodeID(node)), remindFlag_ || clickSql_);
}

QList<ReportMenuItem> frmReport::PopupItems(int kind) const {
  if (kind == 1) return TreeMenuItems(showDebug_, showHideRpt_ == 1);
  bool filePath = false;
  if (result_) {
    const QStringList fields = result_->FieldNames();
    for (int c = 1; c < fields.size(); ++c)
      if (fields[c].compare(QLatin1String("FilePath"), Qt::CaseInsensitive) == 0) filePath = true;
  }
  return GridMenuItems(anlyType_, filePath);
}

void frmReport::showPopupMenu(int kind, const QPoint& globalAt) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  for (const ReportMenuItem& item : PopupItems(kind)) {
    if (item.newGroup && !menu.isEmpty()) menu.addSeparator();
    QAction* a = menu.addAction(item.caption);
    a->setData(item.id);
    if (item.checked) {
      a->setCheckable(true);
      a->setChecked(true);
    }
  }
  if (QAction* chosen = menu.exec(globalAt)) ExecuteCommand(chosen->data().toInt());
}

void frmReport::ExecuteCommand(int id) {
  dictionaries::IndexTree& tree = tree_->tree();
  dictionaries::Node* current = tree.SelectedItem();
  const int currentID = current ? int(dictionaries::IndexTree::NodeID(current)) : -1;
  const int gridType = def_ ? def_->GridType : 0;
  switch (id) {
    case 1:
    case 1155: {
      // The result grid's column settings; 自定义排列顺序 with the sort column shown.
      grid::dlgGridSet dlg(mdlRpt::MainWindow());
      dlg.Init(grid_, gridType, id == 1155 ? 1 : 0, nullptr);
      core::Modal::Exec(dlg);
      return;
    }
    case 2:
      ReClacAmountExec();
      return;
    case 9: {
      if (!result_) return;
      goods::ModelLineGrid lines(*grid_->model());
      const goods::Outcome built = bills::mdlJxc::BuildUsageOrder(lines);
      if (!built.ok && !built.reason.isEmpty()) platform::Warn(built.reason);
      return;
    }
    case 11:
    case 12:
      grid::mdlGridEx::GridDispImpExp(id == 11 ? 1 : -1, grid_, gridType, 0, 0);
      return;
    case 13:
    case 14: {
      QString condition = QStringLiteral("SoftID In (") + params::gStrGridListIndex + QLatin1Char(')');
      grid::mdlGridEx::GridDispImpExpAll(id == 14 ? 1 : -1, condition);
      return;
    }
    case 17: {
      const int row = grid_->Row();
      if (row < grid_->FixedRows() || !records::OpenGridFileUrl(params::gServerHTTP, *grid_->model(), row))
        platform::Warn(QStringLiteral("没有可以查看的文件"));
      return;
    }
    case 19: {
      // The month of the year-and-month frame; its users without a login get their empty row.
      if (!dbs_.account) return;
      const ConditionFrame frame = CurrentFrame();
      const mdlRpt::UserOperResult r = mdlRpt::InitUserOper(*dbs_.account, frame.year.trimmed().toInt(), frame.period);
      if (!r.ok) platform::Warn(QStringLiteral("初始化未上线用户次数失败：") + r.error);
      else RunReport();
      return;
    }
    case 1035:
    case 1036:
      if (!dbs_.system) return;
      dictionaries::mdlIndex::IndexAdd(tree, *dbs_.system, id == 1036 ? 1 : 0);
      return;
    case 1037:
      // A report group is deleted only when nothing is left below it.
      if (!dbs_.system) return;
      dictionaries::mdlIndex::IndexDel(tree, *dbs_.system, tableName_, true, false,
                                       dictionaries::mdlIndex::DefaultEditServices(), QStringLiteral("ParentID"));
      return;
    case 8: {
      // Show every report with a box to hide it, or take the boxes away.
      showHideRpt_ = showHideRpt_ == 1 ? 0 : 1;
      if (showHideRpt_ == 1) {
        loadTree();
        tree.SetCheckboxes(true);
        const QList<int> hidden = dbs_.system ? HiddenReports(*dbs_.system) : QList<int>();
        for (dictionaries::Node* node : tree.AllNodes())
          dictionaries::IndexTree::SetChecked(node, hidden.contains(int(dictionaries::IndexTree::NodeID(node))));
      } else {
        tree.SetCheckboxes(false);
        for (dictionaries::Node* node : tree.AllNodes()) node->setData(QVariant(), Qt::CheckStateRole);
      }
      core::mdlReg::WriteAppSetting(QStringLiteral("ShowHideRpt"), showHideRpt_);
      return;
    }
    case 7: {
      // Every report of the tree is written: the checked ones hidden, the others shown.
      QList<int> ids, checked;
      QList<dictionaries::Node*> leaving;
      const bool boxes = tree.Checkboxes();
      for (dictionaries::Node* node : tree.AllNodes()) {
        const int rid = int(dictionaries::IndexTree::NodeID(node));
        ids << rid;
        if (boxes && dictionaries::IndexTree::Checked(node)) {
          checked << rid;
          leaving << node;
        }
      }
      if (!dbs_.system || !StoreHiddenReports(*dbs_.system, ids, checked)) {
        platform::Warn(QStringLiteral("保存失败"));
        return;
      }
      // Only the outermost hidden nodes are removed: each takes its branch along.
      QStringList leavingKeys;
      for (dictionaries::Node* node : leaving) {
        bool insideLeaving = false;
        for (dictionaries::Node* p = dictionaries::IndexTree::Parent(node); p; p = dictionaries::IndexTree::Parent(p))
          insideLeaving = insideLeaving || leaving.contains(p);
        if (!insideLeaving) leavingKeys << dictionaries::IndexTree::Key(node);
      }
      for (const QString& key : leavingKeys)
        if (dictionaries::Node* node = tree.Find(key)) tree.Remove(node);
      return;
    }
    case 1038: {
      // Code and name of the selected report or group, by the group prompt.
      if (!current || !dbs_.system) return;
      tree.SetSelectedItem(current);
      if (!dictionaries::mdlIndex::IndexReName(tree, *dbs_.system, QString())) return;
      if (currentID == anlyType_ && def_) {
        def_->Name = dictionaries::IndexTree::Text(current);
        lblReport_->setText(def_->Name);
      }
      return;
    }
    case 1041:
    case 1042: {
      if (!current || !dbs_.system) return;
      if (!MoveReport(*dbs_.system, tableName_, currentID, id == 1041 ? 0 : 1)) return;
      dictionaries::Node* parent = dictionaries::IndexTree::Parent(current);
      const int at = current->row();
      const int to = id == 1041 ? at - 1 : at + 1;
      const int siblings = parent ? parent->rowCount() : tree.model()->rowCount();
      if (to < 0 || to >= siblings) return;
      const bool expanded = tree.Expanded(current);
      tree.Relocate(current, parent, to);
      tree.SetExpanded(current, expanded);
      tree.SetSelectedItem(current);
      return;
    }
    default:
      break;
  }
  // A report's own command that a module installed.
  if (const ReportMenuCommand* own = FindReportMenuCommand(id); own && dbs_.account) {
    if ((*own)(*dbs_.account, {anlyType_, CurrentFrame(), grid_->model(), grid_->Row()})) RunReport();
    return;
  }
  // The grid settings, the layout files, the group edits and the commands of
  // other editions' reports come with the windows that provide them.
  for (int kind : {0, 1})
    for (const ReportMenuItem& item : PopupItems(kind))
      if (item.id == id) {
        shell::CommandRegistry::ShowNotAvailable(0, item.caption);
        return;
      }
}

// The executed quantities of the orders of the result, recomputed from the
// bills that executed them; then the report runs again.
void frmReport::ReClacAmountExec() {
  if (!result_) return;
  const bool sales = anlyType_ == 201 || anlyType_ == 202;
  const bool purchases = anlyType_ == 309 || anlyType_ == 310;
  if (!sales && !purchases) return;
  const int executing = sales ? 41 : 31;
  const int referenced = sales ? 2 : 1;
  QStringList codes;
  for (result_->MoveFirst(); !result_->Eof(); result_->MoveNext()) codes << result_->Text(QStringLiteral("BillCode"));
  for (const QString& code : codes) {
    if (!bills::mdlJxc::UpdateRelOrderExec(code, executing, referenced, nullptr) ||
        !bills::mdlJxc::UpdateRelOrderFlag(code, referenced, executing)) {
      kTreeLog.Error(QStringLiteral("ReClacAmountExec"), code, QStringLiteral("执行量未能重新计算"));
      break;
    }
  }
  RunReport();
}

}  // namespace reports
