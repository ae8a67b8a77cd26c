/*
 * Builds a search form from a list's field layout and turns what the user entered into one bound
 * condition. The caller runs Init, which creates the controls inside the scrolled frame, then
 * shows the dialog and reads mRet and SqlCont. While the dialog is open, list clicks run field
 * rules and the group list is filled on first focus. OK builds the condition before closing, and
 * each way of closing passes through done, which stores the window place and the fuzzy setting.
 */
#include "doclist/ui/dlgAdvSql.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlCombo.h"
#include "fields/ui/mdlControlSearch.h"

namespace doclist {

namespace {

// Marks a combo box whose groups are already loaded, so that a later focus does not clear the
// user's choice.
const char* const kAdvListLoaded = "advListLoaded";

QString FuzzyKey() { return QStringLiteral("dlgAdvSqlchkSelType"); }

}  // namespace

dlgAdvSql::dlgAdvSql(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("dlgAdvSql"));
  setWindowTitle(QStringLiteral("高级查询"));
  auto* layout = new QVBoxLayout(this);
  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("tbrTop"));
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  QAction* ok = bar->addAction(QStringLiteral("确定"));
  ok->setObjectName(QStringLiteral("OK"));
  QAction* cancel = bar->addAction(QStringLiteral("取消"));
  cancel->setObjectName(QStringLiteral("Cancel"));
  connect(ok, &QAction::triggered, this, &dlgAdvSql::Ok);
  connect(cancel, &QAction::triggered, this, [this] {
    mRet = 2;
    reject();
  });
  layout->addWidget(bar);
  chkSelType_ = new QCheckBox(QStringLiteral("模糊查询"), this);
  chkSelType_->setObjectName(QStringLiteral("chkSelType"));
  chkSelType_->setChecked(core::mdlReg::ReadAppSetting(FuzzyKey(), 0).toInt() == 1);
  layout->addWidget(chkSelType_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  frameParent_ = new QWidget(scroll);
  frameParent_->setObjectName(QStringLiteral("frameParent"));
  scroll->setWidget(frameParent_);
  layout->addWidget(scroll, 1);
  items_ = new fields::ControlItems(this);
  connect(items_, &fields::ControlItems::GotFocus, this, [this](fields::ControlItem* item) { gotFocus(item); });
  // A list's click runs its field's rule (a province lists its cities).
  connect(items_, &fields::ControlItems::Click, this, [this](fields::ControlItem* item) {
    // Filling the lists during Init can raise clicks too; building_ keeps rules from running on a
    // half-built set of controls.
    if (!building_ && item && item->cmbBox && !item->IsRangeSelector) fieldrules::ui::CtrlItems_Click(*items_, *item);
  });
  resize(620, 420);
}

dlgAdvSql::~dlgAdvSql() = default;

// Resets the result and the condition first, so that closing the window without OK reports 2 and
// an empty condition.
void dlgAdvSql::Init(int gridType, int msgID, core::RecordsetPtr listed, const QString& groupTable) {
  gridType_ = gridType;
  msgID_ = msgID;
  listed_ = std::move(listed);
  groupTable_ = groupTable;
  sqlCont_ = {};
  mRet = 2;
  building_ = true;
  if (core::gDbSys) fields::mdlControl::InitDynamicControlSql(*core::gDbSys, items_, this, frameParent_, gridType, 0);
  building_ = false;
  // The controls are placed by position: the frame takes their extent.
  int bottom = 0, right = 0;
  for (const QWidget* child : frameParent_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    bottom = std::max(bottom, child->geometry().bottom());
    right = std::max(right, child->geometry().right());
  }
  // The controls sit in no layout, so the scroll area learns their extent only from this minimum
  // size. The window is widened to fit but never narrowed.
  frameParent_->setMinimumSize(right + 6, bottom + 6);
  resize(std::max(width(), right + 48), height());
  // Comes after the resize, so the place remembered for this grid type has the last word.
  core::mdlReg::LoadFormPositionKeyed(this, QString::number(gridType), false);
}

void dlgAdvSql::gotFocus(fields::ControlItem* item) {
  if (!item || !item->cmbBox) return;
  QComboBox* combo = item->cmbBox;
  if (item->FieldName.toLower() != QLatin1String("groupid") || combo->property(kAdvListLoaded).toBool()) return;
  // The list's groups by name, loaded at first use.
  core::DbTool* const db = items_->AccountDb();
  // Leaves without setting the mark, so the next focus tries again.
  if (groupTable_.isEmpty() || !core::DbTool::IsValidIdentifier(groupTable_) || !db) return;
  combo->clear();
  combo->addItem(QStringLiteral("所有"));
  combo->setCurrentIndex(0);
  QString key;
  fields::mdlControl::LoadComboListBySql(combo, db,
                                         QStringLiteral("Select * From ") + groupTable_ +
                                             QStringLiteral("  Order By OrderNo"),
                                         QStringLiteral("Name"), key, false);
  combo->setProperty(kAdvListLoaded, true);
}

void dlgAdvSql::Ok() {
  mRet = 1;
  // listed_ may be null, in which case a null pointer is passed on. The check box goes in as 1 or
  // 0.
  sqlCont_ = fields::mdlControl::GetDynamicControlSql(*items_, listed_.get(), chkSelType_->isChecked() ? 1 : 0);
  accept();
}

// accept and reject both end here, so the fuzzy setting is kept after a cancel as well.
// placeSaved_ limits the saving to one time.
void dlgAdvSql::done(int result) {
  if (!placeSaved_) {
    placeSaved_ = true;
    core::mdlReg::SaveFormPositionKeyed(this, QString::number(gridType_));
    core::mdlReg::WriteAppSetting(FuzzyKey(), chkSelType_->isChecked() ? 1 : 0);
  }
  QDialog::done(result);
}

}  // namespace doclist
