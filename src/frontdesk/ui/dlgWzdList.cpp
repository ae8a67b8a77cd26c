/*
 * Shows the rows of a query in a modal grid and returns the one the operator checks. The
 * constructor loads the rows with no pick set, and editing is confined to the check box column.
 * The OK button and a double click both go through ProcOpenFile, which closes the dialog only when
 * a row is checked. PickReservation wraps the whole run and reads ModalResult, then the picked
 * row, while the dialog object still exists.
 */
#include "frontdesk/ui/dlgWzdList.h"

#include <QCloseEvent>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ui/ModalDialog.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/ui/dlgGridSet.h"
#include "frontdesk/PickList.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "platform/PromptService.h"

namespace frontdesk {

namespace {
constexpr int kReservationGridType = 2110;
}

dlgWzdList::dlgWzdList(core::DbTool& db, int gridType, const QString& sql, const QVariantList& params,
                       const QString& caption, QWidget* parent)
    : QDialog(parent), gridType_(gridType) {
  setObjectName(QStringLiteral("dlgWzdList"));
  setWindowTitle(caption + QStringLiteral("选择"));
  resize(720, 360);
  auto* box = new QVBoxLayout(this);
  grdPage_ = new grid::FlexGrid(this);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grid::mdlGridEx::InitGrid(*grdPage_->model(), gridType_, true, 0);
  grid::mdlGridEx::LoadGridBySQL(*grdPage_->model(), db, sql, true, 0, false, params);
  ClearPicks(*grdPage_->model());
  // Only the check boxes take a click; the rows themselves are read-only.
  grid::FlexGrid::EditRules rules;
  rules.onlyKeys = {kPickColumn};
  grdPage_->SetEditRules(rules);
  box->addWidget(grdPage_, 1);
  // A right click offers the column settings of the list's layout.
  grdPage_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdPage_, &QWidget::customContextMenuRequested, this, [this] { ShowPopupMenu(0)->popup(QCursor::pos()); });
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrTop"));
  QAction* ok = bar->addAction(QStringLiteral("确定"));
  ok->setObjectName(QStringLiteral("OK"));
  QAction* cancel = bar->addAction(QStringLiteral("取消"));
  cancel->setObjectName(QStringLiteral("Cancel"));
  box->addWidget(bar);
  connect(ok, &QAction::triggered, this, &dlgWzdList::ProcOpenFile);
  // ModalResult already starts as 2, so closing the dialog by Esc or its title bar counts as
  // cancelled too.
  connect(cancel, &QAction::triggered, this, [this] {
    ModalResult = 2;
    reject();
  });
  // Only the check boxes may change.
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancelEdit) {
    if (grdPage_->model()->ColKey(col) != kPickColumn) cancelEdit = true;
  });
  // The row just edited is passed along so that the new check mark can take the place of an
  // earlier one.
  connect(grdPage_, &grid::FlexGrid::AfterEdit, this, [this](int row, int) { KeepOnePick(*grdPage_->model(), row); });
  connect(grdPage_, &grid::FlexGrid::DblClick, this, &dlgWzdList::ProcOpenFile);
  core::mdlReg::LoadFormPosition(this);
}

// A kind other than 0 gives a menu without entries. The menu deletes itself when it closes.
QMenu* dlgWzdList::ShowPopupMenu(int kind) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("Popup"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (kind == 0) {
    QAction* columns = menu->addAction(QStringLiteral("显示隐藏列"));
    columns->setData(1);
    connect(columns, &QAction::triggered, this, [this] { CmdBars_Execute(1); });
  }
  return menu;
}

void dlgWzdList::CmdBars_Execute(int id) {
  if (id != 1) return;
  grid::dlgGridSet set(this);
  set.Init(grdPage_, gridType_, 0, nullptr);
  core::Modal::Exec(set);
}

// accept and reject both end here, which makes it the one place to save. The flag keeps a repeated
// call from saving twice.
void dlgWzdList::done(int r) {
  // Confirmed or cancelled, the place and the column widths are kept.
  if (!saved_) {
    saved_ = true;
    core::mdlReg::SaveFormPosition(this);
    grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), gridType_);
  }
  QDialog::done(r);
}

// A double click does not pick the row under the pointer; without a check mark it brings up the
// message as well.
void dlgWzdList::ProcOpenFile() {
  if (PickedRow(*grdPage_->model()) < 0) {
    platform::Warn(QStringLiteral("请选择一个预定信息开单！"));
    return;
  }
  ModalResult = 1;
  accept();
}

// Gives an empty string when no row is checked or the layout has no such column.
QString dlgWzdList::PickedText(const QString& key) const {
  const grid::FlexGridModel& m = *grdPage_->model();
  const int row = PickedRow(m);
  const int col = m.ColIndex(key);
  return row < 0 || col < 0 ? QString() : m.TextMatrix(row, col);
}

std::optional<QString> dlgWzdList::PickReservation(core::DbTool& db, const QString& code, QWidget* parent) {
  dlgWzdList dlg(db, kReservationGridType, QStringLiteral("Select * From Hotel_Order Where Code=?"), {code},
                 QStringLiteral("预订单"), parent);
  core::Modal::Exec(dlg);
  // nullopt means cancelled. A confirmed reservation whose BillCode is empty returns an empty
  // string instead, so callers should test the optional before the text.
  if (dlg.ModalResult != 1) return std::nullopt;
  return dlg.PickedText(QStringLiteral("BillCode"));
}

}  // namespace frontdesk
