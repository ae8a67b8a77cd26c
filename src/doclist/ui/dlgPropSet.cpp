/*
 * Shows one module's tab rows in an editable grid and writes changes back through the list
 * window's system database. Init ties the dialog to a list, a grid layout and a module, and must
 * run before the buttons have anything to work on. After that, ButtonClick drives everything:
 * moves act on the table directly, while cell edits only raise IsChangeGrid and wait for save().
 * The outcome is left in ModalResult, and closing passes through done(), which stores the window's
 * place.
 */
#include "doclist/ui/dlgPropSet.h"

#include <QToolBar>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/mdlRegPlaces.h"
#include "doclist/ListConfig.h"
#include "doclist/PropTabs.h"
#include "doclist/ui/frmDocument.h"
#include "grid/mdlGridExLoad.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "grid/ui/dlgGridSet.h"
#include "params/Permissions.h"
#include "platform/PromptService.h"
#include "shell/ui/frmMain.h"

namespace doclist {

dlgPropSet::dlgPropSet(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgPropSet"));
  setWindowTitle(QStringLiteral("属性页显示设置"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrTop"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  const QList<std::pair<QString, QString>> buttons = {
      {QStringLiteral("Top"), QStringLiteral("置顶")},     {QStringLiteral("Up"), QStringLiteral("上移")},
      {QStringLiteral("Down"), QStringLiteral("下移")},    {QStringLiteral("Bottom"), QStringLiteral("置底")},
      {QStringLiteral("Set"), QStringLiteral("设置")},     {QStringLiteral("OK"), QStringLiteral("确定")},
      {QStringLiteral("Apply"), QStringLiteral("应用")},   {QStringLiteral("Cancel"), QStringLiteral("取消")}};
  for (const auto& [key, caption] : buttons) {
    QAction* a = bar->addAction(caption);
    a->setObjectName(key);
    // A lambda cannot portably capture a structured binding before C++20, so the key is copied
    // into a plain variable first.
    const QString k = key;
    connect(a, &QAction::triggered, this, [this, k] { ButtonClick(k); });
  }
  layout->addWidget(bar);
  core::mdlSystem::InitToolBarIcons(bar);
  grdPage_ = new grid::FlexGrid(this);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  grdPage_->setEditable(grid::EditKeyboardMouse);
  layout->addWidget(grdPage_, 1);
  // Only the caption and visibility are the user's to change here.
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, [this](int, int col, bool& cancel) {
    static const QStringList editable{QStringLiteral("isshow"), QStringLiteral("tabcaption"),
                                      QStringLiteral("tabvisible"), QStringLiteral("datatype"),
                                      QStringLiteral("alignment")};
    // The column key is lowered before the lookup, so entries in the list must be lower case.
    // OrderNo, for example, becomes "orderno", is not found, and the edit is cancelled.
    cancel = !editable.contains(grdPage_->ColKey(col).toLower());
  });
  connect(grdPage_, &grid::FlexGrid::AfterEdit, this, [this](int, int) { IsChangeGrid = true; });
  resize(460, 360);
}

dlgPropSet::~dlgPropSet() = default;

// The grid type keys both the column layout and the stored window place, and done() saves under
// the same number. With a null list the columns are still set up but no rows are read.
void dlgPropSet::Init(frmDocument* list, int gridType, int softID) {
  list_ = list;
  sys_ = list ? list->SystemDb() : nullptr;
  gridType_ = gridType;
  softID_ = softID;
  core::mdlReg::LoadFormPositionKeyed(this, QString::number(gridType), false);
  grid::mdlGridEx::InitGrid(*grdPage_, gridType);
  if (sys_)
    grid::mdlGridEx::LoadGridBySQL(*grdPage_->model(), *sys_,
                                   QStringLiteral("Select * From ") + table_ +
                                       QStringLiteral(" Where SoftID=? Order By OrderNo"),
                                   true, 0, false, {softID});
}

bool dlgPropSet::save() {
  // Nothing to store counts as success, so OK still rebuilds the tabs and closes.
  if (!IsChangeGrid || !sys_) return true;
  const int idCol = grdPage_->ColIndex(QStringLiteral("ID")), capCol = grdPage_->ColIndex(QStringLiteral("TabCaption")),
            visCol = grdPage_->ColIndex(QStringLiteral("TabVisible"));
  if (idCol < 0) return false;
  QList<PropSetRow> rows;
  for (int r = grdPage_->FixedRows(); r < grdPage_->Rows(); ++r) {
    PropSetRow row;
    row.id = grdPage_->TextMatrix(r, idCol).toLongLong();
    row.caption = capCol >= 0 ? grdPage_->TextMatrix(r, capCol) : QString();
    row.visible = visCol >= 0 ? grdPage_->TextMatrix(r, visCol) : QString();
    // Text that is not a number converts to 0, so a row without a real ID is left out of the
    // update.
    if (row.id > 0) rows << row;
  }
  if (SavePropSettings(*sys_, table_, rows)) return true;
  platform::Warn(QStringLiteral("属性页设置保存失败，请查看错误日志！"));
  return false;
}

void dlgPropSet::ButtonClick(const QString& key) {
  const QString k = key.toLower();
  if (k == QLatin1String("top") || k == QLatin1String("up") || k == QLatin1String("down") ||
      k == QLatin1String("bottom")) {
    // The tabs' order is the list's for every user: operation 3 of the
    // list's right, as the list's own row moves ask.
    if (list_ && params::mdlSystem::IsWriteDeniedMsg(ListRight(list_->Config()), 3)) return;
    // Moves do not wait for Apply, so Cancel does not take them back.
    if (sys_) grid::mdlGridEx::GridGotoPos(*grdPage_, k, *sys_, table_);
    return;
  }
  if (k == QLatin1String("set")) {
    // Under a modal dialog the settings window must be its child, or it would be blocked from
    // input.
    auto* dlg = new grid::dlgGridSet(isModal() ? static_cast<QWidget*>(this) : shell::frmMain::Instance());
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->Init(grdPage_, gridType_, 0);
    if (isModal()) core::Modal::Exec(*dlg);
    else dlg->show();
    return;
  }
  if (k == QLatin1String("apply") || k == QLatin1String("ok")) {
    if (!save()) return;
    // The list pointer turns null by itself if that window is destroyed while this dialog is open.
    if (list_) list_->InitTabPropEx(0);
    ModalResult = 1;
    if (k == QLatin1String("ok")) close();
    return;
  }
  if (k == QLatin1String("cancel")) {
    // Overrides the 1 left by an earlier Apply: Apply then Cancel ends with 2, though the applied
    // edits stay stored.
    ModalResult = 2;
    close();
  }
}

void dlgPropSet::done(int result) {
  // The place is written once per dialog object, before QDialog::done hides the window.
  if (!placeSaved_) {
    placeSaved_ = true;
    core::mdlReg::SaveFormPositionKeyed(this, QString::number(gridType_));
  }
  QDialog::done(result);
}

}  // namespace doclist
