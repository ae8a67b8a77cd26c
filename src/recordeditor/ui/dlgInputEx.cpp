#include "recordeditor/ui/dlgInputEx.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "params/AccountSession.h"
#include "platform/PromptService.h"
#include "recordeditor/ui/ControlItemsForm.h"

namespace recordeditor::ui {

namespace {

constexpr int kTwipsPerPixel = 15;

QString AddTypeKey(int recordType) { return QStringLiteral("AddType") + QString::number(recordType); }

}  // namespace

dlgInputEx::dlgInputEx(params::AccountSession& session, RecordType type, int mode, qint64 parentId, qint64 recordId,
                       QWidget* parent, EditorServices services)
    : QDialog(parent),
      editor_(std::make_unique<RecordEditor>(session, std::move(type), mode, parentId, recordId, std::move(services))),
      items_(std::make_unique<fields::ControlItems>()),
      form_(std::make_unique<ControlItemsForm>(*items_)) {
  setObjectName(QStringLiteral("dlgInputEx"));
  setWindowTitle(editor_->Caption());
  auto* layout = new QVBoxLayout(this);
  lblFlag_ = new QLabel(this);
  lblFlag_->setObjectName(QStringLiteral("lblFlag"));
  lblFlag_->setStyleSheet(QStringLiteral("color: red"));
  lblFlag_->hide();
  layout->addWidget(lblFlag_);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(false);
  frameParent_ = new QWidget;
  frameParent_->setObjectName(QStringLiteral("frameParent"));
  scroll->setWidget(frameParent_);
  layout->addWidget(scroll, 1);

  auto* bar = new QHBoxLayout;
  chkAddType_ = new QCheckBox(QStringLiteral("连续增加"), this);
  chkAddType_->setObjectName(QStringLiteral("chkAddType"));
  cmdAudit_ = new QPushButton(core::gAuditWord.isEmpty() ? QStringLiteral("审核") : core::gAuditWord, this);
  cmdAudit_->setObjectName(QStringLiteral("Audit"));
  cmdOK_ = new QPushButton(QStringLiteral("确定"), this);
  cmdOK_->setObjectName(QStringLiteral("OK"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  bar->addWidget(chkAddType_);
  bar->addStretch(1);
  bar->addWidget(cmdAudit_);
  bar->addWidget(cmdOK_);
  bar->addWidget(cancel);
  layout->addLayout(bar);

  connect(cmdOK_, &QPushButton::clicked, this, [this] { SaveData(true); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    editor_->Cancel();
    reject();
  });
  connect(cmdAudit_, &QPushButton::clicked, this, &dlgInputEx::OnAudit);
  connect(items_.get(), &fields::ControlItems::Click, this, &dlgInputEx::OnClick);
  connect(items_.get(), &fields::ControlItems::Change, this, [this](fields::ControlItem*) { editor_->mbChanged = true; });
  connect(items_.get(), &fields::ControlItems::GotFocus, this, [this](fields::ControlItem* item) {
    fields::mdlControl::CtrlItems_GotFocus(*items_, item, editor_->Type().id);
  });
}

dlgInputEx::~dlgInputEx() {
  core::mdlReg::WriteAppSetting(AddTypeKey(editor_->Type().id), chkAddType_->isChecked() ? 1 : 0);
}

bool dlgInputEx::Load() {
  const RecordType& type = editor_->Type();
  fields::ControlItems::CreateRemarkBoxes(this, fields::ControlItems::kRemarkSlots);
  items_->SetForm(this, frameParent_);
  items_->SetRemarkTextBox(this, fields::ControlItems::kRemarkSlots);
  if (!core::gDbSys || !fields::mdlControl::InitControlsOfType(*items_, *core::gDbSys, type.id)) {
    platform::Warn(QStringLiteral("没有找到该对象的录入界面设置！"));
    return false;
  }
  // The form's own extent, from the places of its controls.
  QRect extent;
  for (QWidget* w : frameParent_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) extent = extent.united(w->geometry());
  frameParent_->resize(extent.right() + 12, extent.bottom() + 12);
  resize(qMax(9200 / kTwipsPerPixel, frameParent_->width() + 40), frameParent_->height() + 110);

  // The group list of the record's group table (a table from configuration).
  if (fields::ControlItem* group = items_->GetItem(QStringLiteral("GroupID")); group && group->cmbBox &&
      core::DbTool::IsValidIdentifier(type.tableGroup)) {
    QString key;
    fields::mdlControl::LoadComboListBySql(group->cmbBox, &editor_->Session().db(),
                                           QStringLiteral("Select * From ") + type.tableGroup +
                                               QStringLiteral("  Order By ParentID,OrderNo"),
                                           QStringLiteral("Name"), key, false);
    group->cmbBox->setCurrentIndex(-1);
    group->IsLoadList = true;
  }
  chkAddType_->setChecked(core::mdlReg::ReadAppSetting(AddTypeKey(type.id), 0).toInt() != 0);
  chkAddType_->setVisible(editor_->Mode() != kModeModify);
  if (!editor_->Load(*form_)) return false;
  editor_->ApplyFieldRights(*form_);
  if (editor_->ViewOnly()) cmdOK_->hide();
  cmdAudit_->setVisible(editor_->AuditButtonVisible());
  lblFlag_->setVisible(editor_->ShowsAuditFlag());
  lblFlag_->setText(editor_->mlngCheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
  setWindowTitle(editor_->Caption());
  editor_->mbChanged = false;
  return true;
}

bool dlgInputEx::SaveData(bool hide) {
  editor_->continuousAdd = chkAddType_->isChecked();
  const bool saved = editor_->SaveData(*form_, hide);
  if (saved && editor_->hidden) accept();
  return saved;
}

void dlgInputEx::OnClick(fields::ControlItem* item) {
  if (item) fieldrules::ui::CtrlItems_Click(*items_, *item);
}

void dlgInputEx::OnAudit() {
  const bool audit = editor_->mlngCheckFlag == 0;
  editor_->ProcAudit(audit ? 1 : 0);
  lblFlag_->setText(editor_->mlngCheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
  cmdAudit_->setText(editor_->mlngCheckFlag != 0 ? core::gUnAuditWord : core::gAuditWord);
}

void dlgInputEx::closeEvent(QCloseEvent* event) {
  if (editor_->mbChanged && !editor_->mbCancelled && editor_->mRet != 1 &&
      platform::AskYesNo(QStringLiteral("单据已经改变，是否保存当前单据?"))) {
    editor_->mbChanged = false;
    SaveData(true);
    event->ignore();
    return;
  }
  editor_->mbChanged = false;
  QDialog::closeEvent(event);
}

bool OpenRecordEditorUnder(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode,
                           qint64 parentId, qint64 recordId) {
  if (!core::gDbSys) return false;
  const std::optional<RecordType> type = LoadRecordType(*core::gDbSys, dbTblListId);
  if (!type) {
    platform::Warn(QStringLiteral("没有找到该对象的录入界面设置！"));
    return false;
  }
  dlgInputEx dialog(session, *type, mode, parentId, recordId, parent);
  if (!dialog.Load()) return false;
  dialog.exec();
  return dialog.Editor().mRet == 1;
}

bool OpenRecordEditor(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId) {
  return OpenRecordEditorUnder(parent, session, dbTblListId, mode, 0, recordId);
}

}  // namespace recordeditor::ui
