/*
 * Runs the room picker window from setup to choice. Init or InitEx must come before LoadWindow,
 * because configure sets the tables and the mode that the later steps read. A tree click goes
 * through SetGroup to LoadMainRs, which refills the grid; a cell change goes through SelectCell,
 * which keeps the tile in mHotel. ProcAdd and ProcAddEx then judge that tile and close the dialog
 * when it may be taken.
 */
#include "frontdesk/ui/dlgHotel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/ModuleLog.h"
#include "core/ui/ModalDialog.h"
#include "core/mdlReg.h"
#include "core/ui/ToolBarIcons.h"
#include "frontdesk/ui/BoardGrid.h"
#include "frontdesk/BoardLayout.h"
#include "frontdesk/BoardTiles.h"
#include "grid/FlexGridModel.h"
#include "grid/ui/FlexGrid.h"
#include "params/mdlSoftParm.h"
#include "platform/Clock.h"
#include "platform/PromptService.h"

namespace frontdesk {

namespace {

const core::ModuleLog kLog(QStringLiteral("dlgHotel"));
const QString kGroupSetting = QStringLiteral("dlgHotelCurObjID");

}  // namespace

dlgHotel::dlgHotel(params::AccountSessionPtr session, QWidget* parent) : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgHotel"));
  setWindowTitle(QStringLiteral("请选择房间"));
  resize(900, 560);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrTop0"));
  add_ = bar->addAction(QStringLiteral("选择"));
  add_->setObjectName(QStringLiteral("Add"));
  bar->addAction(QStringLiteral("修改"))->setObjectName(QStringLiteral("Edit"));
  bar->addAction(QStringLiteral("删除"))->setObjectName(QStringLiteral("Delete"));
  bar->addSeparator();
  ok_ = bar->addAction(QStringLiteral("确定"));
  ok_->setObjectName(QStringLiteral("OK"));
  ok_->setVisible(false);
  QAction* exit = bar->addAction(QStringLiteral("退出"));
  exit->setObjectName(QStringLiteral("Exit"));
  connect(add_, &QAction::triggered, this, &dlgHotel::ProcAdd);
  connect(ok_, &QAction::triggered, this, &dlgHotel::ProcAddEx);
  connect(exit, &QAction::triggered, this, &QDialog::reject);
  core::mdlSystem::InitToolBarIcons(bar);

  treeGroup_ = new QTreeWidget;
  treeGroup_->setObjectName(QStringLiteral("treeGroup"));
  treeGroup_->setHeaderHidden(true);
  grdPage_ = new grid::FlexGrid;
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grdPage_->setEditable(0);
  InitBoardGrid(*grdPage_, 1000);
  lblStatus_ = new QLabel;
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setWordWrap(true);
  lblTotalMsg_ = new QLabel;
  lblTotalMsg_->setObjectName(QStringLiteral("lblTotalMsg"));
  auto* side = new QWidget;
  auto* sideBox = new QVBoxLayout(side);
  sideBox->addWidget(lblStatus_);
  sideBox->addWidget(lblTotalMsg_);
  sideBox->addStretch(1);
  auto* split = new QSplitter(Qt::Horizontal, this);
  split->setObjectName(QStringLiteral("elcMain"));
  split->addWidget(treeGroup_);
  split->addWidget(grdPage_);
  split->addWidget(side);
  split->setStretchFactor(1, 1);
  auto* box = new QVBoxLayout(this);
  box->addWidget(bar);
  box->addWidget(split, 1);

  connect(treeGroup_, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { SetGroup(item->data(0, Qt::UserRole).toInt()); });
  connect(grdPage_, &grid::FlexGrid::AfterRowColChange, this, [this](int, int, int r, int c) { SelectCell(r, c); });
  connect(grdPage_, &grid::FlexGrid::DblClick, this, [this] {
    // SelectCell ignores an empty cell and keeps the earlier choice, so without this test a
    // double-click on a blank cell would take the tile chosen before.
    if (!TileAt(*grdPage_->model(), grdPage_->Row(), grdPage_->Col())) return;
    merge_ ? ProcAddEx() : ProcAdd();
  });
}

dlgHotel::~dlgHotel() = default;

// The picker lives on the stack and is gone on return, so the choice reaches the caller through
// InsertMtlEx alone.
void dlgHotel::PickFreeRoom(params::AccountSessionPtr session, fields::PickerTargetRef caller, QWidget* parent) {
  dlgHotel picker(std::move(session), parent);
  picker.Init(29, caller);
  picker.LoadWindow();
  core::Modal::Exec(picker);
}

void dlgHotel::configure(int type, bool merge, fields::PickerTargetRef caller) {
  merge_ = merge;
  caller_ = caller;
  tables_ = PickerTablesFor(type, merge, params::gTableGroup, params::gTableName);
  // For type 29, merging starts mRet at 2, so that closing without a choice differs from the 1
  // that ProcAddEx sets; for other types it starts at 0.
  if (merge && type == 29) {
    mRet = 2;
    mlnModal = 1;
    setWindowTitle(QStringLiteral("请选择要并入的客服"));
  }
  add_->setVisible(!merge);
  ok_->setVisible(merge);
}

void dlgHotel::Init(int type, fields::PickerTargetRef caller) { configure(type, false, caller); }

void dlgHotel::InitEx(int type, fields::PickerTargetRef caller) { configure(type, true, caller); }

void dlgHotel::LoadWindow() {
  treeGroup_->clear();
  auto* root = new QTreeWidgetItem(treeGroup_, {TreeRootCaption(session_->softID())});
  // Id 0 makes LoadPickerTiles leave out the group filter, so the root shows every tile.
  root->setData(0, Qt::UserRole, 0);
  for (const TileGroup& g : LoadChildGroups(session_->db(), tables_.groupTable)) {
    auto* item = new QTreeWidgetItem(root, {g.name});
    item->setData(0, Qt::UserRole, g.id);
  }
  root->setExpanded(true);
  lblStatus_->setText(rooms::clsHotel().GetDetailText(session_->softID()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
  // Makes the SetGroup call below load even when the same group was shown before, as SetGroup
  // skips a group that is already current.
  curGroup_ = -1;
  // The last group shown, while its node is still there.
  const int last = core::mdlReg::ReadAppSetting(kGroupSetting, -1).toInt();
  // Selecting a node from code emits no itemClicked, so SetGroup is called here as well. When no
  // node has the saved id, no tiles are loaded until a click.
  for (QTreeWidgetItemIterator it(treeGroup_); *it; ++it) {
    if ((*it)->data(0, Qt::UserRole).toInt() == last) {
      treeGroup_->setCurrentItem(*it);
      SetGroup(last);
      break;
    }
  }
}

void dlgHotel::SetGroup(int group) {
  if (group == curGroup_) return;
  curGroup_ = group;
  LoadMainRs();
}

void dlgHotel::LoadMainRs() {
  std::vector<rooms::HotelPtr> tiles;
  if (!LoadPickerTiles(session_->db(), tables_.itemTable, curGroup_ < 0 ? 0 : curGroup_, tiles)) return;
  TileLook look;
  // Pixels become twips at 15 each: a grid 600 pixels wide is 9000 twips and gets 7 columns.
  look.columns = PickerColumns(qRound(grdPage_->width() * 15.0));
  look.showState = 1;
  look.now = platform::Now();
  FillTileGrid(*grdPage_->model(), tiles, session_->colors(), look);
  grdPage_->setRow(-1);
  grdPage_->setCol(-1);
  // The new tiles replace the old, so an earlier choice must go, or ProcAdd could take a room that
  // is no longer shown. This follows the cursor moves, so that a choice made through SelectCell on
  // the way is dropped too.
  mHotel.reset();
  UpdateTotalMsg();
}

void dlgHotel::UpdateTotalMsg() {
  // The rooms shown are the rooms counted.
  const std::optional<StateCounts> counts = CountStates(session_->db(), tables_.itemTable);
  // Without counts, or with a total of 0, the label keeps its former text.
  if (!counts || counts->total == 0) return;
  lblTotalMsg_->setText(TotalsText(session_->softID(), *counts).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void dlgHotel::SelectCell(int row, int col) {
  const rooms::HotelPtr tile = TileAt(*grdPage_->model(), row, col);
  if (!tile) return;
  // A cell change reported by the grid finds the cursor here already; a call from code has to move
  // it.
  if (grdPage_->Row() != row || grdPage_->Col() != col) grdPage_->Select(row, col);
  mHotel = tile;
  lblStatus_->setText(tile->GetDetailText(session_->softID()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void dlgHotel::ProcAdd() {
  // Nothing chosen, nothing taken.
  if (!mHotel) return;
  if (const QString refusal = FreeRoomRefusal(*mHotel); !refusal.isEmpty()) {
    platform::Warn(refusal);
    return;
  }
  fields::PickerTarget* caller = caller_.get();
  // The dialog stays open when the caller is missing or answers NotHandled; any other answer
  // closes it.
  if (!caller || caller->InsertMtlEx(mHotel->Code, mHotel->name) == fields::PickAnswer::NotHandled) {
    kLog.Error(QStringLiteral("ProcAdd"), mHotel->Code, QStringLiteral("the caller takes no room"));
    return;
  }
  accept();
}

void dlgHotel::ProcAddEx() {
  if (!mHotel) {
    // A default tile is used to fetch the refusal text, which works while its State is not 1.
    platform::Warn(MergeRoomRefusal(rooms::clsHotel()));
    return;
  }
  if (const QString refusal = MergeRoomRefusal(*mHotel); !refusal.isEmpty()) {
    platform::Warn(refusal);
    return;
  }
  mRet = 1;
  hide();
  accept();
}

void dlgHotel::done(int result) {
  // Both accept and reject end here, so the group is saved whether or not a room was taken; it is
  // -1 when none was shown.
  core::mdlReg::WriteAppSetting(kGroupSetting, curGroup_);
  QDialog::done(result);
}

}  // namespace frontdesk
