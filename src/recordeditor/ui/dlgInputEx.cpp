// The record editor window's set-up and commands: the form, the object
// row and the button row built, the record loaded, the buttons (OK, audit,
// execute, print, design) run, the window's place and choices kept.

#include "recordeditor/ui/dlgInputEx.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Globals.h"
#include "core/mdlReg.h"
#include "core/ui/ModalDialog.h"
#include "core/ui/ToolBarIcons.h"
#include "core/ui/mdlRegPlaces.h"
#include "fields/ui/ControlItems.h"
#include "fields/ui/mdlControlBuild.h"
#include "fields/ui/mdlControlCombo.h"
#include "finder/ui/dlgInput.h"
#include "grid/mdlGridExSetup.h"
#include "grid/mdlGridExStyle.h"
#include "grid/ui/FlexGrid.h"
#include "params/AccountSession.h"
#include "platform/PromptService.h"
#include "recordeditor/ui/ControlItemsForm.h"
#include "records/RecordEditor.h"
#include "shell/DesignerOpener.h"
#include "shell/ui/frmMain.h"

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
  // The form's rules read the set this editor writes.
  items_->SetAccountDb(&session.db());
  setWindowTitle(editor_->Caption());
  auto* layout = new QVBoxLayout(this);
  lblFlag_ = new QLabel(this);
  lblFlag_->setObjectName(QStringLiteral("lblFlag"));
  lblFlag_->setStyleSheet(QStringLiteral("color: red"));
  lblFlag_->hide();
  layout->addWidget(lblFlag_);
  // The object the record belongs to: its summary and its picker.
  auto* objectRow = new QHBoxLayout;
  cmdSelObj_ = new QPushButton(this);
  cmdSelObj_->setObjectName(QStringLiteral("cmdSelObj"));
  cmdSelObj_->hide();
  txtDetail_ = new QPlainTextEdit(this);
  txtDetail_->setObjectName(QStringLiteral("txtDetail"));
  txtDetail_->setReadOnly(true);
  txtDetail_->setMaximumHeight(60);
  txtDetail_->hide();
  objectRow->addWidget(cmdSelObj_);
  objectRow->addWidget(txtDetail_, 1);
  layout->addLayout(objectRow);
  connect(cmdSelObj_, &QPushButton::clicked, this, [this] { OnSelectObject(); });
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
  // A button with a drop-down: its click runs the button, its arrow offers
  // the entries (keys as the toolbar names them).
  const auto dropButton = [this](const char* key, const QString& caption, const QString& tip,
                                 const QList<std::pair<const char*, QString>>& entries) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(key));
    b->setText(caption);
    b->setToolTip(tip);
    b->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(b);
    for (const auto& [entryKey, entryCaption] : entries) {
      QAction* a = menu->addAction(entryCaption);
      const QString k = QString::fromLatin1(entryKey);
      a->setObjectName(k);
      connect(a, &QAction::triggered, this, [this, k] { tbrTop_ButtonMenuClick(k); });
    }
    b->setMenu(menu);
    const QString k = QString::fromLatin1(key);
    connect(b, &QToolButton::clicked, this, [this, k] { tbrTop_ButtonClick(k); });
    return b;
  };
  cmdPrint_ = dropButton("Print", QStringLiteral("打印"), QStringLiteral("打印预览单据"),
                         {{"PrintDirect", QStringLiteral("直接打印")}, {"PrintSet", QStringLiteral("报表设置")}});
  cmdDesign_ = dropButton("Design", QStringLiteral("设计"), QStringLiteral("设计输入表格形式"),
                          {{"styleexp", QStringLiteral("导出设计样式")},
                           {"styleimp", QStringLiteral("导入设计样式")},
                           {"SetField", QStringLiteral("设置校验字段")},
                           {"setcryptfield", QStringLiteral("设置保密字段")},
                           {"setfieldstrict", QStringLiteral("设置严管字段")},
                           {"setfieldpermgrade", QStringLiteral("设置分级录入权限")}});
  cmdExec_ = new QPushButton(QStringLiteral("执行"), this);
  cmdExec_->setObjectName(QStringLiteral("Exec"));
  cmdExec_->hide();
  lblExec_ = new QLabel(this);
  lblExec_->setObjectName(QStringLiteral("lblExec"));
  lblExec_->setStyleSheet(QStringLiteral("color: red"));
  lblExec_->hide();
  cmbFile_ = new QComboBox(this);
  cmbFile_->setObjectName(QStringLiteral("cmbFile"));
  cmbFile_->setMinimumWidth(140);
  cmdOK_ = new QPushButton(QStringLiteral("确定"), this);
  cmdOK_->setObjectName(QStringLiteral("OK"));
  cmdAddLike_ = new QPushButton(QStringLiteral("复制增加"), this);
  cmdAddLike_->setObjectName(QStringLiteral("cmdAddLike"));
  cmdAddLike_->hide();
  chkCheckCode_ = new QCheckBox(QStringLiteral("编码校验"), this);
  chkCheckCode_->setObjectName(QStringLiteral("chkCheckCode"));
  chkCheckCode_->hide();
  auto* cancel = new QPushButton(QStringLiteral("取消"), this);
  cancel->setObjectName(QStringLiteral("Cancel"));
  bar->addWidget(chkAddType_);
  bar->addWidget(chkCheckCode_);
  bar->addWidget(cmdAddLike_);
  bar->addWidget(lblExec_);
  bar->addStretch(1);
  bar->addWidget(cmbFile_);
  bar->addWidget(cmdAudit_);
  bar->addWidget(cmdExec_);
  bar->addWidget(cmdSubmit_);
  bar->addWidget(cmdPrint_);
  bar->addWidget(cmdDesign_);
  bar->addWidget(cmdOK_);
  bar->addWidget(cancel);
  layout->addLayout(bar);

  // The shared pictures of the buttons' keys, as a toolbar shows them.
  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{cmdOK_, cancel, cmdAudit_, cmdPrint_, cmdDesign_})
    core::mdlSystem::SetButtonPicture(b, b->objectName());
  for (QPushButton* b : {cmdOK_, cancel, cmdAudit_, cmdSubmit_, cmdExec_}) {
    const QString key = b->objectName();
    connect(b, &QPushButton::clicked, this, [this, key] { tbrTop_ButtonClick(key); });
  }
  connect(cmdAddLike_, &QPushButton::clicked, this, [this] {
    // The shown record becomes a new one with fresh codes; OK saves it.
    editor_->AddLike(*form_);
    setWindowTitle(editor_->Caption());
    if (cmdAddLike_->isVisible()) cmdOK_->setEnabled(true);
  });
  connect(cmbFile_, qOverload<int>(&QComboBox::activated), this,
          [this](int) { editor_->SetReportFile(cmbFile_->currentText()); });
  connect(items_.get(), &fields::ControlItems::Click, this, &dlgInputEx::OnClick);
  connect(items_.get(), &fields::ControlItems::Change, this, &dlgInputEx::OnChange);
  connect(items_.get(), &fields::ControlItems::GotFocus, this, &dlgInputEx::OnGotFocus);
  connect(items_.get(), &fields::ControlItems::KeyPress, this, &dlgInputEx::OnKeyPress);
  connect(items_.get(), &fields::ControlItems::Validate, this, &dlgInputEx::OnValidate);
}

dlgInputEx::~dlgInputEx() {
  const RecordType& type = editor_->Type();
  core::mdlReg::WriteAppSetting(AddTypeKey(type.id), chkAddType_->isChecked() ? 1 : 0);
  core::mdlReg::WriteAppSetting(QStringLiteral("dlgInputExCheckCode") + QString::number(type.id),
                                chkCheckCode_->isChecked() ? 1 : 0);
  if (placeLoaded_) core::mdlReg::SaveFormPositionKeyed(this, type.tableName + QString::number(type.id));
  // The widths the user gave the detail columns go into their layout.
  if (grdPage_) grid::mdlGridEx::SaveGridColWidth(grdPage_->model(), type.gridTypeC);
}

bool dlgInputEx::Load() {
  const RecordType& type = editor_->Type();
  fields::ControlItems::CreateRemarkBoxes(this, fields::ControlItems::kRemarkSlots);
  items_->SetForm(this, frameParent_);
  items_->SetRemarkTextBox(this, fields::ControlItems::kRemarkSlots);
  core::DbTool* sys = editor_->SystemDb();
  if (!sys || !fields::mdlControl::InitControlsOfType(*items_, *sys, type.id)) {
    // A record opened only to be looked at goes without the warning.
    if (editor_->mlngParentID != kViewOnly)
      platform::Warn(QStringLiteral("系统无相关设置配置，请检查系统文件或者重新配置！"));
    return false;
  }
  // The form's own extent, from the places of its controls.
  QRect extent;
  for (QWidget* w : frameParent_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (!w->isHidden()) extent = extent.united(w->geometry());
  frameParent_->resize(extent.right() + 12, extent.bottom() + 12);
  // The fields keep their height beside a detail page (which would take it
  // all); a form taller than a few rows scrolls.
  if (auto* scroll = qobject_cast<QScrollArea*>(frameParent_->parentWidget()->parentWidget()))
    scroll->setMinimumHeight(qMin(frameParent_->height() + 2 * scroll->frameWidth(), 240));
  resize(qMax(9200 / kTwipsPerPixel, frameParent_->width() + 40), frameParent_->height() + 110);
  // The place the window had last time for this record type; never narrower
  // than the toolbar needs.
  core::mdlReg::LoadFormPositionKeyed(this, type.tableName + QString::number(type.id));
  placeLoaded_ = true;
  if (width() < 8658 / kTwipsPerPixel) resize(9200 / kTwipsPerPixel, height());

  // The group list of the record's group table (a table from configuration),
  // as far as the user's data scope reaches.
  if (fields::ControlItem* group = items_->GetItem(QStringLiteral("GroupID"));
      group && group->cmbBox && !editor_->GroupListSql().isEmpty()) {
    QString key;
    fields::mdlControl::LoadComboListBySql(group->cmbBox, &editor_->Session().db(), editor_->GroupListSql(),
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
  cmdAudit_->setText(editor_->mlngCheckFlag != 0 ? core::gUnAuditWord : core::gAuditWord);
  const bool exec = type.showExec == 1;
  cmdExec_->setVisible(exec);
  lblExec_->setVisible(exec);
  lblExec_->setText(editor_->mlngExecFlag != 0 ? QStringLiteral("已执行") : QStringLiteral("未执行"));
  cmdExec_->setText(editor_->mlngExecFlag != 0 ? QStringLiteral("反执行") : QStringLiteral("执行"));
  LoadDftRptList();
  // The code check is always on; its box keeps the user's setting.
  chkCheckCode_->setChecked(
      core::mdlReg::ReadAppSetting(QStringLiteral("dlgInputExCheckCode") + QString::number(type.id), 1).toInt() != 0);
  if (type.id == 6027) cmdAddLike_->setText(QStringLiteral("入库确定"));
  // The record type's asset register prints through its own reports.
  if (type.id == 5101) cmdPrint_->hide();
  ShowObjectBox();
  setWindowTitle(editor_->Caption());
  if (type.gridTypeC > 0 && !type.tableSub.isEmpty()) BuildDetailPage();
  if (editor_->ShowsApprovalPage()) LoadAuthInfo();
  GuardRemarkBoxes();
  editor_->mbChanged = false;
  ready_ = true;
  return true;
}

void dlgInputEx::ShowObjectBox() {
  const QString text = editor_->objSummary.isEmpty() ? editor_->mstrObjDetail : editor_->objSummary;
  txtDetail_->setPlainText(text);
  txtDetail_->setVisible(!text.isEmpty());
  const qint64 parent = editor_->mlngParentID;
  if (parent != -1 && parent != -2 && parent != -3 && editor_->Type().showSelObj != 1) return;
  // The picker's caption by the group table; others have no picker.
  static const QList<std::pair<QStringList, const char*>> captions{
      {{"HTB", "HT_Group", "HT_SB", "v_HTB"}, "选择合同项目"},
      {{"RS_EmpGroup", "RS_Employee", "v_RS_Employee"}, "选择人员"},
      {{"EquipMent", "v_EquipMent"}, "选择设备"},
      {{"RS_DAB"}, "选择档案"}};
  for (const auto& [tables, caption] : captions)
    if (tables.contains(editor_->Type().tableGroup)) {
      cmdSelObj_->setText(QString::fromUtf8(caption));
      cmdSelObj_->show();
      txtDetail_->show();
    }
}

void dlgInputEx::GuardRemarkBoxes() {
  // Without the modify right nothing is pasted into the remark boxes; their
  // menu offers only the copy, which answers with the refusal.
  if (!editor_->OperDenied(3)) return;
  for (int i = 0; i < items_->RemarkCount(); ++i) {
    QPlainTextEdit* box = items_->txtRemark(i);
    if (!box) continue;
    box->installEventFilter(this);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box] { ShowEditMenu(box); });
  }
}

void dlgInputEx::ShowEditMenu(QWidget* box) {
  QMenu mnuEdit(this);
  mnuEdit.setObjectName(QStringLiteral("mnuEdit"));
  QAction* copy = mnuEdit.addAction(QStringLiteral("复制"));
  copy->setObjectName(QStringLiteral("mnuEditCopy"));
  connect(copy, &QAction::triggered, this, [] {
    platform::Warn(QStringLiteral("您没有该操作的权限，请联系管理员授予相应修改的权限！"));
  });
  box->setFocus();
  mnuEdit.exec(QCursor::pos());
}

bool dlgInputEx::SaveData(bool hide) {
  editor_->continuousAdd = chkAddType_->isChecked();
  const bool adding = editor_->mlngID == 0 && editor_->Mode() != kModeModify;
  const bool saved = editor_->SaveData(*form_, hide);
  if (saved && !editor_->ViewOnly()) RefreshCallerRow(adding);
  if (saved && editor_->hidden) accept();
  return saved;
}

void dlgInputEx::RefreshCallerRow(bool added) {
  if (!editor_->Record() || !caller_.grid) return;
  // The caller's list shows the record at once, as its list reads it (view
  // or group join); a record saved again (after Print) rewrites the row its
  // first save added.
  const std::optional<QString> group = form_->Has(QStringLiteral("GroupID"))
                                           ? std::optional<QString>(form_->Text(QStringLiteral("GroupID")))
                                           : std::nullopt;
  const std::shared_ptr<core::Recordset> shown = editor_->CallerRowRecord();
  core::Recordset& row = shown ? *shown : *editor_->Record();
  const int at = UpdateCallerGrid(caller_, added ? kModeAdd : kModeModify, row, group, editor_->mlngPID);
  if (at > 0) caller_.currentRow = at;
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

void dlgInputEx::OnAudit() {
  // Told by the button's caption: the audit word audits, the other unaudits.
  if (editor_->ProcAudit(cmdAudit_->text() == core::gAuditWord ? 1 : 0, *form_)) RefreshCallerRow(false);
  lblFlag_->setText(editor_->mlngCheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
  cmdAudit_->setText(editor_->mlngCheckFlag != 0 ? core::gUnAuditWord : core::gAuditWord);
}

void dlgInputEx::OnExecute() {
  if (editor_->ProcExecute(cmdExec_->text() == QStringLiteral("执行") ? 1 : 0, *form_)) RefreshCallerRow(false);
  lblExec_->setText(editor_->mlngExecFlag != 0 ? QStringLiteral("已执行") : QStringLiteral("未执行"));
  cmdExec_->setText(editor_->mlngExecFlag != 0 ? QStringLiteral("反执行") : QStringLiteral("执行"));
}

void dlgInputEx::tbrTop_ButtonClick(const QString& key) {
  if (key == QLatin1String("OK")) {
    SaveData(true);
  } else if (key == QLatin1String("BatchSubmit")) {
    SaveAuthInfo();
  } else if (key == QLatin1String("Cancel")) {
    editor_->Cancel();
    reject();
  } else if (key == QLatin1String("Audit")) {
    OnAudit();
  } else if (key == QLatin1String("Exec")) {
    OnExecute();
  } else if (key == QLatin1String("Design")) {
    ProcDesign();
  } else if (key == QLatin1String("Print") || key == QLatin1String("PrintPreview")) {
    PrintRecord();
  }
}

void dlgInputEx::tbrTop_ButtonMenuClick(const QString& key) {
  const QString k = key.toLower();
  const RecordType& type = editor_->Type();
  const qint64 flow = authPage_ ? authPage_->flow : 0;
  // The print entries print the record as it is stored; they save nothing.
  if (k == QLatin1String("printset")) {
    editor_->ProcPrintPreview(1, false, lblAuthStatus_->text(), flow);
  } else if (k == QLatin1String("printdirect")) {
    editor_->ProcPrintPreview(0, true, lblAuthStatus_->text(), flow);
  } else if (k == QLatin1String("styleimp") || k == QLatin1String("styleexp")) {
    grid::mdlGridEx::GridDispImpExp(k == QLatin1String("styleimp") ? grid::mdlGridEx::kImport
                                                                   : grid::mdlGridEx::kExport,
                                    caller_.grid, type.id, 0, type.id);
  } else if (k == QLatin1String("setfield")) {
    EditFieldList(15);
  } else if (k == QLatin1String("setcryptfield")) {
    EditFieldList(19);
  } else if (k == QLatin1String("setfieldstrict")) {
    EditFieldList(20);
  } else if (k == QLatin1String("setfieldpermgrade")) {
    // Graded entry rights are not kept by this system: the check alone.
    editor_->MayEditFieldLists();
  }
}

void dlgInputEx::EditFieldList(int mode) {
  if (!editor_->MayEditFieldLists()) return;
  const FieldList which = mode == 15 ? FieldList::Duplicate : mode == 19 ? FieldList::Secret : FieldList::Strict;
  finder::dlgInput box({&editor_->Session().db(), editor_->SystemDb(), editor_->Session().user().name},
                       mode == 20 ? shell::frmMain::Instance() : static_cast<QWidget*>(this));
  box.SetGridType(editor_->Type().id);
  box.Init(mode, editor_->FieldListText(which), QString());
  core::Modal::Exec(box);
  if (box.mRet != 1) return;
  QString list;
  for (const QString& key : box.TickedKeys()) list += key + QLatin1Char('|');
  editor_->StoreFieldList(which, list);
}

void dlgInputEx::LoadDftRptList() {
  const RecordType& type = editor_->Type();
  cmbFile_->clear();
  if (core::DbTool* sys = editor_->SystemDb()) {
    QString key = QStringLiteral("dlgInputExcmbFile") + QString::number(type.id);
    fields::mdlControl::LoadComboListBySql(cmbFile_, sys,
                                           QStringLiteral("Select * From DBTblDftRpt Where ObjID=? Order By OrderNo"),
                                           QStringLiteral("FileName"), key, true, {type.id});
  }
  // Without templates of its own the record type's file stands.
  if (cmbFile_->count() == 0) {
    cmbFile_->setEditable(true);
    cmbFile_->setEditText(type.rptFileName);
  } else if (cmbFile_->currentIndex() < 0) {
    const int i = cmbFile_->findText(type.rptFileName);
    cmbFile_->setCurrentIndex(i >= 0 ? i : 0);
  }
  editor_->SetReportFile(cmbFile_->currentText());
}

void dlgInputEx::closeEvent(QCloseEvent* event) {
  if (editor_->mbChanged && !editor_->mbCancelled && editor_->mRet != 1 &&
      platform::AskYesNo(QStringLiteral("单据已经改变，是否保存当前单据?"))) {
    // A save closes the window; a refused one leaves it open with the
    // edits, still marked changed, so the next close asks again.
    event->ignore();
    SaveData(true);
    return;
  }
  QDialog::closeEvent(event);
}

bool OpenRecordEditorUnder(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode,
                           qint64 parentId, qint64 recordId, const CallerRow& caller) {
  EditorSetup setup;
  setup.parentId = parentId;
  setup.caller = caller;
  return OpenRecordEditorWith(parent, session, dbTblListId, mode, recordId, setup);
}

bool OpenRecordEditorWith(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode,
                          qint64 recordId, const EditorSetup& setup) {
  EditorServices services = EditorServices::Program();
  if (!services.systemDb) return false;
  std::optional<RecordType> type = LoadRecordType(*services.systemDb, dbTblListId);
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
  // The record type's own rights id wins; without one the launcher's guards it.
  if (type->msgId <= 0) type->msgId = setup.msgId;
  if (setup.showSelObj == 1) type->showSelObj = 1;
  dlgInputEx dialog(session, *type, mode, setup.parentId, recordId, parent, std::move(services));
  dialog.SetCaller(setup.caller);
  dialog.Editor().mlngPID = setup.pid;
  dialog.Editor().mlngRelID = setup.relId;
  dialog.Editor().mstrObjDetail = setup.detailText;
  if (!dialog.Load()) return false;
  // Through the modal service: tests fill and answer the editor there.
  core::Modal::Exec(dialog);
  return dialog.Editor().mRet == 1;
}

int dlgInputEx::ProcDesign() {
  if (editor_->OperDenied(6)) {
    platform::Warn(QStringLiteral("您没有权限执行此项操作，需要获得相应的操作执行权限！"));
    return 0;
  }
  shell::DesignerRequest design;
  design.objID = editor_->Type().id;
  design.softID = core::gSoftID;
  design.dftRptTable = QStringLiteral("DBTblDftRpt");
  // A changed layout shows the next time an editor opens; the templates now.
  const int result = shell::OpenDesigner(this, design).mRet;
  if (result == 1) LoadDftRptList();
  return result;
}

bool OpenRecordEditor(QWidget* parent, params::AccountSession& session, int dbTblListId, int mode, qint64 recordId) {
  return OpenRecordEditorUnder(parent, session, dbTblListId, mode, 0, recordId);
}

}  // namespace recordeditor::ui
