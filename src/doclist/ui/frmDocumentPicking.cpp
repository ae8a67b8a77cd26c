// Picking and approval: the chosen rows handed to the window that opened the
// list as a picker, and the approval view chosen in the navigation.

#include <QToolBar>

#include "dictionaries/ui/IndexTreeView.h"
#include "doclist/ApprovalTicks.h"
#include "doclist/ui/frmDocument.h"
#include "grid/ui/FlexGrid.h"
#include "platform/PromptService.h"

namespace doclist {

// Also feeds the drag onto the group tree and the copying of property rows, so a change here
// reaches both. A column the grid lacks leaves its PickRow field at the default.
PickInput frmDocument::pickInput() const {
  PickInput in;
  const grid::FlexGrid& g = *grdPage_;
  const int code = g.ColIndex(QStringLiteral("Code")), name = g.ColIndex(QStringLiteral("Name")),
            idCol = g.ColIndex(QStringLiteral("ID"));
  auto rowAt = [&](int r) {
    PickRow p;
    p.row = r;
    if (code >= 0) p.code = g.TextMatrix(r, code);
    if (name >= 0) p.name = g.TextMatrix(r, name);
    if (idCol >= 0) p.id = g.TextMatrix(r, idCol).toLongLong();
    return p;
  };
  const int cur = g.Row();
  // With one fixed row and five rows in all, only 1 to 4 pass; otherwise current stays empty.
  if (cur >= g.FixedRows() && cur < g.Rows()) in.current = rowAt(cur);
  for (int i = 0; i < g.SelectedRows(); ++i) {
    const int r = g.SelectedRow(i);
    if (r >= g.FixedRows() && r < g.Rows()) in.selected << rowAt(r);
  }
  // Nothing highlighted: the current row is the selection.
  if (in.selected.isEmpty() && in.current) in.selected << *in.current;
  return in;
}

void frmDocument::ProcSelInsert(int operation) {
  PickResult r;
  if (operation == 1) {
    r = PickGroup(config_, caller_, CurrentGroupId(), dictionaries::IndexTree::Text(treeGroup_->tree().SelectedItem()));
  } else if (operation == 0) {
    r = PickRecords(session_->db(), config_, caller_, pickInput());
  } else {
    return;
  }
  // A warning ends the pick here: no row is removed and pickDone is not emitted.
  if (!r.warning.isEmpty()) {
    platform::Warn(r.warning);
    return;
  }
  // Each removal moves the rows below up by one, so removeRows must run from the bottom: for 2 and
  // 5, taking 2 first would turn old row 5 into 4.
  for (int row : r.removeRows)
    if (row >= grdPage_->FixedRows() && row < grdPage_->Rows()) grdPage_->RemoveItem(row);
  if (r.close) emit pickDone();
}

// Reads navText_, which onNavigationClicked sets just before calling this.
void frmDocument::updateAuthUI() {
  if (config_.needAuth != 1) return;
  const ApprovalView view = ApprovalViewOf(navText_);
  // A view that is neither submit nor done leaves the button as it was.
  if (QAction* a = tbrTop_[0]->findChild<QAction*>(QStringLiteral("BatchSubmit"))) {
    if (view.submit) a->setVisible(true);
    else if (view.done) a->setVisible(false);
  }
  if (const int c = grdPage_->ColIndex(QStringLiteral("@AuthSubmit")); c >= 0) grdPage_->setColHidden(c, !view.submit);
}

}  // namespace doclist
