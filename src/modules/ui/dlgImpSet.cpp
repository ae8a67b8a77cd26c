/*
 * Lets the user pick a payroll set, one of its periods and, in a grid, the fields to import. Init
 * has to come before the dialog is shown, because the first showEvent uses the grid type to
 * restore the window and set up the grid. Each change of set goes through chooseSet, which refills
 * the period list and the grid. ProcOK leaves mRet 1 and the period's ID in mlngGZZTID, ProcCancel
 * leaves mRet 2; both save the window state through saveState, which writes once.
 */
#include "modules/ui/dlgImpSet.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/FlexGridModel.h"
#include "grid/mdlGridExLoad.h"
#include "grid/mdlGridExSelect.h"
#include "grid/mdlGridExSetup.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/dlgGridSet.h"
#include "platform/PromptService.h"

namespace modules::ui {

namespace {
const QString kImpSetSetting = QStringLiteral("dlgImpSetcmbZT");
const QString kImpPeriodSetting = QStringLiteral("dlgImpSetcmbGZZT");

// The remembered entry of a list: below 0 the first, beyond the list the last.
void SelectRemembered(QComboBox* list, const QString& setting) {
  // Needed before the clamp, whose upper bound would be -1, below its lower one. With three
  // entries, a remembered 5 selects index 2 and -1 selects 0.
  if (list->count() == 0) return;
  list->setCurrentIndex(std::clamp(core::mdlReg::ReadAppSetting(setting, 0).toInt(), 0, list->count() - 1));
}
}  // namespace

dlgImpSet::dlgImpSet(params::AccountSessionPtr session, QWidget* parent)
    : QDialog(parent), session_(std::move(session)) {
  setObjectName(QStringLiteral("dlgImpSet"));
  setWindowTitle(QStringLiteral("工资帐套导入设置"));
  resize(560, 420);
  auto* box = new QVBoxLayout(this);
  tbrTop_ = new QToolBar(this);
  tbrTop_->setObjectName(QStringLiteral("tbrTop"));
  tbrTop_->addAction(QStringLiteral("确定"))->setObjectName(QStringLiteral("OK"));
  tbrTop_->addAction(QStringLiteral("取消"))->setObjectName(QStringLiteral("Cancel"));
  connect(tbrTop_, &QToolBar::actionTriggered, this, [this](QAction* a) {
    const QString key = a->objectName().toLower();
    if (key == QStringLiteral("ok")) ProcOK();
    else if (key == QStringLiteral("cancel") || key == QStringLiteral("exit")) ProcCancel();
  });
  core::mdlSystem::InitToolBarIcons(tbrTop_);
  box->addWidget(tbrTop_);
  auto* form = new QGridLayout;
  form->addWidget(new QLabel(QStringLiteral("帐套类型"), this), 0, 0);
  cmbZT_ = new QComboBox(this);
  cmbZT_->setObjectName(QStringLiteral("cmbZT"));
  form->addWidget(cmbZT_, 0, 1);
  form->addWidget(new QLabel(QStringLiteral("工资帐套"), this), 1, 0);
  cmbGZZT_ = new QComboBox(this);
  cmbGZZT_->setObjectName(QStringLiteral("cmbGZZT"));
  form->addWidget(cmbGZZT_, 1, 1);
  form->addWidget(new QLabel(QStringLiteral("导入字段选择"), this), 2, 0, 1, 2);
  form->setColumnStretch(1, 1);
  box->addLayout(form);
  grdPage_ = new grid::FlexGrid(this);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  box->addWidget(grdPage_, 1);
  connect(cmbZT_, &QComboBox::currentIndexChanged, this, &dlgImpSet::chooseSet);
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button != 2) return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("选择所有")), &QAction::triggered, this, [this] { RunPopupCommand(2); });
    connect(menu.addAction(QStringLiteral("取消所有选择")), &QAction::triggered, this, [this] { RunPopupCommand(3); });
    menu.addSeparator();
    connect(menu.addAction(QStringLiteral("显示隐藏列")), &QAction::triggered, this, [this] { RunPopupCommand(4); });
    // exec blocks until the menu closes, so the menu on the stack outlives the chosen command.
    menu.exec(QCursor::pos());
  });
}

void dlgImpSet::Init(int lGridType) { gridType_ = lGridType; }

void dlgImpSet::showEvent(QShowEvent* event) {
  // A dialog shown again gets another show event; without the flag the sets would be added twice.
  if (!loaded_) {
    loaded_ = true;
    core::mdlReg::LoadFormPositionKeyed(this, QString::number(gridType_), true);
    grid::mdlGridEx::InitGrid(*grdPage_->model(), gridType_, true, 0);
    const core::RecordsetPtr rs =
        session_->db().OpenRecordset(QStringLiteral("Select ID, Name From GZ_ZTB Order By OrderNo, ID"));
    {
      // Adding the first item and restoring the selection can both change the index; with signals
      // blocked, chooseSet runs once, by the call below, which also covers an empty list with
      // index -1.
      const QSignalBlocker block(cmbZT_);
      for (; rs && !rs->Eof(); rs->MoveNext())
        cmbZT_->addItem(rs->Text(QStringLiteral("Name")), rs->Int(QStringLiteral("ID")));
      SelectRemembered(cmbZT_, kImpSetSetting);
    }
    chooseSet(cmbZT_->currentIndex());
  }
  QDialog::showEvent(event);
}

void dlgImpSet::chooseSet(int index) {
  cmbGZZT_->clear();
  // Cuts the grid back to its fixed rows, so that having no set selected doesn't leave the
  // previous set's fields on show.
  grdPage_->model()->setRows(grdPage_->FixedRows());
  if (index < 0) return;
  const qint64 set = cmbZT_->itemData(index).toLongLong();
  const core::RecordsetPtr rs = session_->db().OpenRecordset(
      QStringLiteral("Select ID, Name From GZ_GZZT Where ZTID = ? Order By GZYear, GZMonth"), {set});
  // A failed query leaves the list empty, and ProcOK then refuses to go on.
  for (; rs && !rs->Eof(); rs->MoveNext())
    cmbGZZT_->addItem(rs->Text(QStringLiteral("Name")), rs->Int(QStringLiteral("ID")));
  SelectRemembered(cmbGZZT_, kImpPeriodSetting);
  grid::mdlGridEx::LoadGridBySQL(*grdPage_->model(), session_->db(),
                                 QStringLiteral("Select * From GZ_ZTDetail Where TypeF = 0 And ObjID = ? Order By OrderNo, ID"),
                                 true, 0, false, {set});
}

void dlgImpSet::RunPopupCommand(int id) {
  if (id == 2) grid::mdlGridEx::SelectGridByCol(*grdPage_->model(), QStringLiteral("selall"), QStringLiteral("IsUse"));
  else if (id == 3) grid::mdlGridEx::SelectGridByCol(*grdPage_->model(), QStringLiteral("unselall"), QStringLiteral("IsUse"));
  else if (id == 4) {
    grid::dlgGridSet dlg(this);
    dlg.Init(grdPage_, gridType_, 0, nullptr);
    core::Modal::Exec(dlg);
  }
}

void dlgImpSet::ProcOK() {
  if (cmbGZZT_->currentIndex() < 0) {
    platform::Warn(QStringLiteral("请选择要导入的工资帐套！"));
    cmbGZZT_->setFocus();
    return;
  }
  mlngGZZTID = cmbGZZT_->currentData().toLongLong();
  mRet = 1;
  // accept() sends no close event, so the state is saved here rather than in closeEvent.
  saveState();
  hide();
  accept();
}

void dlgImpSet::ProcCancel() {
  mRet = 2;
  // close() leads to closeEvent, which saves the state. Closing by the window's own button takes
  // the same way but leaves mRet untouched.
  close();
}

void dlgImpSet::closeEvent(QCloseEvent* event) {
  saveState();
  QDialog::closeEvent(event);
}

void dlgImpSet::saveState() {
  // A dialog that was never shown has empty lists and must not overwrite the remembered choice;
  // saved_ lets only the first call write.
  if (saved_ || !loaded_) return;
  saved_ = true;
  core::mdlReg::SaveFormPositionKeyed(this, mstrCurTypeID);
  // The position in the list is stored, not the set's ID.
  core::mdlReg::WriteAppSetting(kImpSetSetting, cmbZT_->currentIndex());
}

}  // namespace modules::ui
