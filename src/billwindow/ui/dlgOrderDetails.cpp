// The bill window's detail pane: the detail grid under the lines (codes or
// review opinions) with its sums and menu, and the bill's attachments.

#include "billwindow/ui/dlgOrder.h"

#include <QCheckBox>
#include <QCursor>
#include <QMenu>

#include "billwindow/BillCommands.h"
#include "billwindow/DetailGrid.h"
#include "billwindow/ReviewOpinions.h"
#include "bills/mdlJxcDetail.h"
#include "core/db/DbTool.h"
#include "goods/ModelLineGrid.h"
#include "grid/mdlGridExTotals.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "records/ui/PictureListView.h"
#include "records/ui/dlgAttachments.h"

namespace billwindow::ui {

void dlgOrder::refreshDetailSums() {
  if (detail_) grid::mdlGridEx::GridUpdateFooterTotal(*grdDetail_->model(), *grdDetailSum_->model());
}

void dlgOrder::showDetails() {
  if (!detail_) return;
  detail_->setRows(detail_->FixedRows());
  const bills::OrderPtr o = editor_.Order();
  if (DetailGridTypeOf(editor_.OrderType()) == kOpinionLayout && o && o->ID != 0) {
    // The steps the bill has passed in its approval flow, then the reviewers' opinions.
    if (o->FlowID > 0) bills::mdlJxc::LoadOrderAuth(*detail_, editor_.GridType(), *o);
    if (const auto opinions = LoadOpinions(session_.db(), o->Code)) ShowOpinions(*detail_, *opinions);
  } else if (chkBarCodeMode_->isChecked() && o && o->ID != 0) {
    ensureAntiColumns();
    bills::mdlJxc::LoadDetail(*detail_, *o);
  }
  grid::mdlGridEx::GridUpdateFooterTotal(*grid_->model(), *grdSum_->model());
  refreshDetailSums();
}

void dlgOrder::showDetailMenu() {
  QMenu menu(this);
  if (DetailMenuKind(DetailGridTypeOf(editor_.OrderType())) == 10) {
    menu.addAction(QStringLiteral("修改"), this, [this] { ProcAuth(3); });
  } else {
    menu.addAction(QStringLiteral("删除"), this, [this] {
      if (!detail_ || locked_ || !detail_->IsDataRow(grdDetail_->Row())) return;
      const int c = detail_->BoundCol(QStringLiteral("CLCode"));
      const QString code = c > 0 ? detail_->TextMatrix(grdDetail_->Row(), c) : QString();
      detail_->RemoveItem(grdDetail_->Row());
      if (lines_) UpdateMtlAmountFromDetail(*detail_, *lines_, code);
      editor_.SetChanged();
      refreshDetailSums();
    });
  }
  menu.addAction(QStringLiteral("显示隐藏列"), this, [this] { openGridSettings(cmd::kDetailSettings); });
  menu.exec(QCursor::pos());
}

void dlgOrder::showAttachments() {
  const bills::OrderPtr o = editor_.Order();
  records::PicListTarget t;
  t.table = records::AttachmentTableOf(editor_.HeaderTable());
  t.objId = o && !editor_.ConsumptionModeOn() ? o->ID : 0;
  t.tag = t.table;
  lstProp_->SetTarget(&session_.db(), records::FoldersOf(session_), t);
  // A bill not stored yet has none; its table comes from the configuration.
  if (t.objId <= 0 || !core::DbTool::IsValidIdentifier(t.table)) lstProp_->ShowItems({});
  else lstProp_->Reload();
}

void dlgOrder::tbrPropEx_ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("add")) {
    // Attachments belong to a stored bill; the list says so otherwise.
    lstProp_->AddPics();
  } else if (k == QLatin1String("edit")) {
    lstProp_->OpenSelected();
  } else if (k == QLatin1String("find")) {
    const bills::OrderPtr o = editor_.Order();
    records::ui::OpenAttachments(this, session_, {lstProp_->Target().table, o ? o->ID : 0, windowTitle()});
    showAttachments();
  } else if (k == QLatin1String("rename")) {
    lstProp_->RenameSelected();
  } else if (k == QLatin1String("delete")) {
    lstProp_->DeleteSelected();
  }
}

}  // namespace billwindow::ui
