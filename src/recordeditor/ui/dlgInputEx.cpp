#include "recordeditor/ui/dlgInputEx.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "fieldrules/ui/CtrlItemsClick.h"
#include "fields/ui/ControlItem.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "grid/ui/FlexGrid.h"
#include "grid/ui/FlexGridOps.h"
#include "params/ParamGlobals.h"
#include "params/ValueLists.h"
#include "params/ui/ComboTargetQt.h"
#include "recordeditor/DetailRows.h"
#include "records/ListPickers.h"
#include "records/RecordEditor.h"
#include "records/NameList.h"
#include "records/FlowSteps.h"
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
  BuildApprovalPage();
  layout->addWidget(frameAuth_);
  layout->addWidget(tabProp_);

  auto* bar = new QHBoxLayout;
  chkAddType_ = new QCheckBox(QStringLiteral("连续增加"), this);
  chkAddType_->setObjectName(QStringLiteral("chkAddType"));
  cmdAudit_ = new QPushButton(core::gAuditWord.isEmpty() ? QStringLiteral("审核") : core::gAuditWord, this);
  cmdAudit_->setObjectName(QStringLiteral("Audit"));
  cmdSubmit_ = new QPushButton(QStringLiteral("提交"), this);
  cmdSubmit_->setObjectName(QStringLiteral("BatchSubmit"));
  cmdSubmit_->hide();
  cmdPrint_ = new QPushButton(QStringLiteral("打印"), this);
  cmdPrint_->setObjectName(QStringLiteral("Print"));
  cmdOK_ = new QPushButton(QStringLiteral("确定"), this);
  cmdOK_->setObjectName(QStringLiteral("OK"));
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  bar->addWidget(chkAddType_);
  bar->addStretch(1);
  bar->addWidget(cmdAudit_);
  bar->addWidget(cmdSubmit_);
  bar->addWidget(cmdPrint_);
  bar->addWidget(cmdOK_);
  bar->addWidget(cancel);
  layout->addLayout(bar);

  connect(cmdOK_, &QPushButton::clicked, this, [this] { SaveData(true); });
  connect(cancel, &QPushButton::clicked, this, [this] {
    editor_->Cancel();
    reject();
  });
  connect(cmdAudit_, &QPushButton::clicked, this, &dlgInputEx::OnAudit);
  connect(cmdSubmit_, &QPushButton::clicked, this, [this] { SaveAuthInfo(); });
  connect(cmdPrint_, &QPushButton::clicked, this, [this] { PrintRecord(); });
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
  if (type.gridTypeC > 0 && !type.tableSub.isEmpty()) BuildDetailPage();
  if (editor_->ShowsApprovalPage()) LoadAuthInfo();
  editor_->mbChanged = false;
  return true;
}

void dlgInputEx::BuildDetailPage() {
  const RecordType& type = editor_->Type();
  grdPage_ = new grid::FlexGrid;
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  tabProp_->insertTab(0, grdPage_, QStringLiteral("明细"));
  // The approval tab shows only with the approval page.
  tabProp_->setTabVisible(1, false);
  tabProp_->setCurrentIndex(0);
  tabProp_->show();
  grid::mdlGridEx::InitGrid(*grdPage_, type.gridTypeC, true, 0);
  const int mode = editor_->Mode();
  if ((mode == kModeModify || mode == kModeApprove) && editor_->mlngID > 0)
    LoadProp(editor_->Session().db(), {type.tableSub, type.tableSubView, type.relField}, editor_->mlngID, *grdPage_);
  editor_->detailGrid = grdPage_->model();
}

void dlgInputEx::BuildApprovalPage() {
  const auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    return l;
  };
  frameAuth_ = new QFrame(this);
  frameAuth_->setObjectName(QStringLiteral("frameAuth"));
  auto* g = new QGridLayout(frameAuth_);
  lblStepNo_ = label("lblStepNo", QStringLiteral("流程步骤"));
  lblStepNo_->setAlignment(Qt::AlignCenter);
  lblAuthStatus_ = label("lblAuthStatus", QStringLiteral("流程状态"));
  lblAuthResult_ = label("lblAuthResult", QStringLiteral("审核结果"));
  cmbAuthResult_ = new QComboBox(this);
  cmbAuthResult_->setObjectName(QStringLiteral("cmbAuthResult"));
  lblAuthsug_ = label("lblAuthsug", QStringLiteral("审核意见"));
  cmbAuthNote_ = new QLineEdit(this);
  cmbAuthNote_->setObjectName(QStringLiteral("cmbAuthNote"));
  lblAuthManList_ = label("lblAuthManList", QStringLiteral("本阶段审核人"));
  txtAuthManList_ = new QLineEdit(this);
  txtAuthManList_->setObjectName(QStringLiteral("txtAuthManList"));
  txtAuthManList_->setReadOnly(true);
  txtAuthManList_->hide();
  lblAuthManListNext_ = label("lblAuthManListNext", QStringLiteral("下阶段审核人"));
  txtNextAuthManList_ = new QLineEdit(this);
  txtNextAuthManList_->setObjectName(QStringLiteral("txtNextAuthManList"));
  cmdSelAuth_ = new QPushButton(QStringLiteral("..."), this);
  cmdSelAuth_->setObjectName(QStringLiteral("cmdSelAuth"));
  lblAuthing_ = label("lblAuthing", QStringLiteral("当前正在审核 如果不通过会自动返回上一个审核步骤"));
  g->addWidget(lblStepNo_, 0, 0, 1, 2);
  g->addWidget(lblAuthStatus_, 0, 2, 1, 2);
  g->addWidget(lblAuthResult_, 1, 0);
  g->addWidget(cmbAuthResult_, 1, 1);
  g->addWidget(lblAuthsug_, 1, 2);
  g->addWidget(cmbAuthNote_, 1, 3);
  g->addWidget(lblAuthManList_, 2, 0, 1, 4);
  g->addWidget(lblAuthManListNext_, 3, 0);
  g->addWidget(txtNextAuthManList_, 3, 1, 1, 2);
  g->addWidget(cmdSelAuth_, 3, 3);
  g->addWidget(lblAuthing_, 4, 0, 1, 4);
  frameAuth_->hide();

  tabProp_ = new QTabWidget(this);
  tabProp_->setObjectName(QStringLiteral("TabProp"));
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pageAuth"));
  auto* v = new QVBoxLayout(page);
  auto* flowRow = new QHBoxLayout;
  flowRow->addWidget(label("lblFlow", QStringLiteral("流程选择")));
  cmbFlow_ = new QComboBox(page);
  cmbFlow_->setObjectName(QStringLiteral("cmbFlow"));
  flowRow->addWidget(cmbFlow_, 1);
  v->addLayout(flowRow);
  v->addWidget(label("lblFlowInfo", QStringLiteral("流程信息")));
  grdAuthStep_ = new grid::FlexGrid(page);
  grdAuthStep_->setObjectName(QStringLiteral("grdAuthStep"));
  v->addWidget(grdAuthStep_, 1);
  lblAuthed_ = label("lblAuthed", QStringLiteral("已审核步骤"));
  v->addWidget(lblAuthed_);
  grdAuth_ = new grid::FlexGrid(page);
  grdAuth_->setObjectName(QStringLiteral("grdAuth"));
  v->addWidget(grdAuth_, 1);
  tabProp_->addTab(page, QStringLiteral("审批流程"));
  tabProp_->hide();

  connect(cmbFlow_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnFlowChosen(); });
  connect(cmdSelAuth_, &QPushButton::clicked, this, &dlgInputEx::OnSelAuth);
  connect(cmbAuthResult_, &QComboBox::currentTextChanged, this, [this](const QString& decision) {
    const QString remark = SuggestedRemark(decision);
    if (!remark.isEmpty()) cmbAuthNote_->setText(remark);
  });
}

void dlgInputEx::LoadAuthInfo() {
  AuthPageInput in;
  in.recordType = editor_->Type().id;
  in.detailGridType = editor_->Type().gridTypeC;
  in.approving = editor_->Approving();
  in.facts = editor_->AuthFactsOfRecord();
  authPage_ = recordeditor::LoadAuthInfo(editor_->Session().db(), in);
  if (!authPage_) return;
  const AuthPage& page = *authPage_;
  grid::mdlGridEx::InitGrid(*grdAuth_, kAuthActionsGridType, true, 0);
  if (in.facts.recordId > 0) {
    if (const core::RecordsetPtr rs = editor_->Session().db().OpenRecordset(
            QString::fromLatin1(kAuthActionsSql), {in.recordType, page.flow, in.facts.recordId}))
      grid::mdlGridEx::LoadGridByRs(*grdAuth_, *rs);
  }
  cmbFlow_->clear();
  for (const FlowChoice& f : page.flows) cmbFlow_->addItem(f.name, f.id);
  cmbFlow_->setCurrentIndex(cmbFlow_->findData(page.flow));
  LoadAuthStep(*grdAuthStep_);
  ShowAuthPage(page);
  // The decision starts empty: the approver chooses it.
  params::QComboTarget target(cmbAuthResult_);
  params::mdlSystem::LoadCmbList(editor_->Session().db(), &target, QStringLiteral("AuthResult"), true, 0);
  cmbAuthResult_->setCurrentIndex(-1);
}

void dlgInputEx::ShowAuthPage(const AuthPage& page) {
  frameAuth_->show();
  tabProp_->show();
  tabProp_->setTabVisible(tabProp_->indexOf(tabProp_->findChild<QWidget*>(QStringLiteral("pageAuth"))), true);
  lblStepNo_->setText(page.stepLabel);
  lblAuthStatus_->setText(page.statusText);
  txtAuthManList_->setText(page.currentApprovers);
  lblAuthManList_->setText(page.currentApproversLabel);
  txtNextAuthManList_->setText(page.nextApprovers);
  txtNextAuthManList_->setVisible(page.nextVisible);
  lblAuthManListNext_->setText(page.nextLabel);
  lblAuthManListNext_->setVisible(page.nextVisible || page.nextLabel == QStringLiteral("终审"));
  cmdSelAuth_->setVisible(page.selAuthVisible);
  lblAuthing_->setText(page.authingHint);
  for (QWidget* w : {static_cast<QWidget*>(lblAuthResult_), static_cast<QWidget*>(cmbAuthResult_),
                     static_cast<QWidget*>(lblAuthsug_), static_cast<QWidget*>(cmbAuthNote_),
                     static_cast<QWidget*>(lblAuthManList_), static_cast<QWidget*>(lblAuthed_),
                     static_cast<QWidget*>(grdAuth_)})
    w->setVisible(page.decisionVisible);
  if (page.finished) {
    QFont big = lblStepNo_->font();
    big.setPointSize(15);
    lblStepNo_->setFont(big);
    lblAuthStatus_->setFont(big);
    items_->EnalbleByField(editor_->mstrFieldStrict, false);
  }
  cmdPrint_->setVisible(page.printVisible);
  cmdSubmit_->setText(page.submitCaption);
  cmdSubmit_->setVisible(page.submitVisible);
  cmdSubmit_->setEnabled(page.submitEnabled);
  cmdOK_->setEnabled(page.okEnabled);
  if (!page.okCaption.isEmpty()) cmdOK_->setText(page.okCaption);
  cmbFlow_->setEnabled(page.flowChoiceEnabled);
}

void dlgInputEx::LoadAuthStep(grid::FlexGrid& grid) {
  if (!editor_->Approving()) txtNextAuthManList_->clear();
  const qint64 flow = authPage_ ? authPage_->flow : 0;
  grid::mdlGridEx::InitGrid(grid, kFlowStepsGridType, true, 0);
  if (const core::RecordsetPtr rs = editor_->Session().db().OpenRecordset(QString::fromLatin1(kFlowStepsSql), {flow}))
    grid::mdlGridEx::LoadGridByRs(grid, *rs);
}

void dlgInputEx::OnFlowChosen() {
  if (!authPage_) return;
  authPage_->flow = cmbFlow_->currentData().toLongLong();
  LoadAuthStep(*grdAuthStep_);
}

bool dlgInputEx::SaveAuthInfo() {
  AuthDecision d;
  d.flow = cmbFlow_->currentIndex() >= 0 ? cmbFlow_->currentData().toLongLong() : 0;
  if (editor_->Approving() && authPage_) d.flow = authPage_->flow;
  d.result = cmbAuthResult_->currentIndex() >= 0 ? cmbAuthResult_->currentText() : QString();
  d.note = cmbAuthNote_->text();
  d.currentApprovers = txtAuthManList_->text();
  d.nextApprovers = txtNextAuthManList_->text();
  editor_->continuousAdd = false;
  if (!editor_->SaveAuthInfo(*form_, d)) {
    if (editor_->Approving() && d.result.isEmpty()) cmbAuthResult_->setFocus();
    return false;
  }
  accept();
  return true;
}

bool dlgInputEx::PrintRecord(int kind, bool direct) {
  // A record in a flow prints as it stands; any other is saved first, and
  // stays open so that later edits are saved too.
  const bool inFlow = editor_->Approving() || editor_->Type().needAuth == 1;
  editor_->continuousAdd = false;
  if (!inFlow && !editor_->ViewOnly() && !editor_->SaveData(*form_, false)) return false;
  const qint64 flow = authPage_ ? authPage_->flow : 0;
  return editor_->ProcPrintPreview(kind, direct, lblAuthStatus_->text(), flow);
}

void dlgInputEx::OnSelAuth() {
  authPickTarget_ = 2;
  records::OpenListPicker(this, *this, records::PickUsers(0, 1));
  authPickTarget_ = 0;
}

void dlgInputEx::AddAuthManToList(int target, const QString& code, const QString& name) {
  (void)code;
  // Whole names: 李 joins a list that holds 李四; a name already there is not added again.
  if (target == 2) txtNextAuthManList_->setText(records::KeepItemsInText(txtNextAuthManList_->text(), name));
}

fields::PickAnswer dlgInputEx::SetControlText(const QString& code, const QString& text, qint64 id) {
  if (authPickTarget_ == 1 || authPickTarget_ == 2) {
    // A user picked for an approver list goes there only.
    AddAuthManToList(authPickTarget_, code, text);
    return fields::PickAnswer::Done;
  }
  if (editor_->ViewOnly()) return fields::PickAnswer::NotHandled;
  const PickContext ctx{editor_->Type().id, pickField_, params::gUseGroup == 1};
  const PickOutcome out = PickRow(editor_->Session().db(), *form_, ctx, code, text, id);
  if (!out.handled) return fields::PickAnswer::NotHandled;
  ApplyPick(out);
  return fields::PickAnswer::Done;
}

fields::PickAnswer dlgInputEx::SetSelGroup(qint64 id, const QString& text, const QString& table) {
  if (authPickTarget_ == 1 || authPickTarget_ == 2) {
    AddAuthManToList(authPickTarget_, QString(), text);
    return fields::PickAnswer::Done;
  }
  const PickContext ctx{editor_->Type().id, pickField_, params::gUseGroup == 1};
  ApplyPick(PickGroupNode(editor_->Session().db(), *form_, ctx, id, text, table));
  return fields::PickAnswer::Done;
}

void dlgInputEx::ApplyPick(const PickOutcome& out) {
  if (out.parentId >= 0) editor_->mlngParentID = out.parentId;
  if (out.detailObjId != 0) {
    detailObjId_ = out.detailObjId;
    detailText_ = out.detailText;
  }
  if (out.reloadCustodiansOf > 0) {
    fields::ControlItem* custodian = items_->GetItem(QStringLiteral("BGMan"));
    if (custodian && custodian->cmbBox) {
      QString key;
      custodian->cmbBox->clear();
      fields::mdlControl::LoadComboListBySql(
          custodian->cmbBox, &editor_->Session().db(),
          QStringLiteral("Select * From v_Sys_users Where GroupID=? And AuthGrade>0"), QStringLiteral("Name"), key,
          true, {out.reloadCustodiansOf});
      custodian->IsLoadList = true;
    }
  }
  editor_->mbChanged = true;
}

bool dlgInputEx::SaveData(bool hide) {
  editor_->continuousAdd = chkAddType_->isChecked();
  const bool saved = editor_->SaveData(*form_, hide);
  if (saved && editor_->hidden) accept();
  return saved;
}

void dlgInputEx::OnClick(fields::ControlItem* item) {
  if (!item) return;
  // A picker the rule opens hands its pick back to this field.
  pickField_ = item->Key;
  fieldrules::ui::CtrlItems_Click(*items_, *item);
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
  std::optional<RecordType> type = LoadRecordType(*core::gDbSys, dbTblListId);
  if (!type) {
    platform::Warn(QStringLiteral("没有找到该对象的录入界面设置！"));
    return false;
  }
  // A record type without a table of its own (the attachments of a bill
  // kind) edits the table its launcher names.
  if (type->tableName.isEmpty()) {
    type->tableName = records::CurrentLaunch().table.trimmed();
    if (!core::DbTool::IsValidIdentifier(type->tableName)) {
      platform::Warn(QStringLiteral("没有找到该对象的录入界面设置！"));
      return false;
    }
  }
  dlgInputEx dialog(session, *type, mode, parentId, recordId, parent);
  if (!dialog.Load()) return false;
  // Through the modal service: tests fill and answer the editor there.
  core::Modal::Exec(dialog);
  return dialog.Editor().mRet == 1;
}

bool OpenRecordEditor(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId) {
  return OpenRecordEditorUnder(parent, session, dbTblListId, mode, 0, recordId);
}

}  // namespace recordeditor::ui
