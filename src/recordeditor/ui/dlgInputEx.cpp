#include "recordeditor/ui/dlgInputEx.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFrame>
#include <QHeaderView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/DbGlobals.h"
#include "core/ModuleLog.h"
#include "core/Globals.h"
#include "core/db/DbTool.h"
#include "core/db/Recordset.h"
#include "core/mdlReg.h"
#include "core/ui/mdlRegPlaces.h"
#include "grid/mdlGridExSetup.h"
#include "core/ui/ModalDialog.h"
#include "catalogue/ui/frmGoods.h"
#include "finder/ui/dlgInput.h"
#include "finder/ui/dlgRelOrder.h"
#include "grid/mdlGridExStyle.h"
#include "grid/ui/GridExportHook.h"
#include "shell/ui/frmMain.h"
#include "goods/ModelLineGrid.h"
#include "goods/mdlMtlGrid.h"
#include "grid/mdlGridExDelete.h"
#include "grid/ui/dlgGridSet.h"
#include "platform/Clock.h"
#include "recordeditor/DetailCalc.h"
#include "recordeditor/FieldRules.h"
#include "records/FileStore.h"
#include "records/ui/dlgTree.h"
#include "params/NumberText.h"
#include "records/RecordEditor.h"
#include "shell/CommandRegistry.h"
#include "shell/DesignerOpener.h"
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

const core::ModuleLog kInputExLog("dlgInputEx");
// Detail columns that hold a comma list of people.
const QStringList kApproverListKeys{QStringLiteral("userlistsee"), QStringLiteral("authmanlist"),
                                    QStringLiteral("userlistperm")};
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
  if (!core::gDbSys || !fields::mdlControl::InitControlsOfType(*items_, *core::gDbSys, type.id)) {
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

void dlgInputEx::BuildDetailPage() {
  const RecordType& type = editor_->Type();
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("pageProp"));
  auto* v = new QVBoxLayout(page);
  v->setContentsMargins(0, 0, 0, 0);
  tbrProp_ = new QToolBar(page);
  tbrProp_->setObjectName(QStringLiteral("tbrProp"));
  struct Button {
    const char* key;
    const char* caption;
    const char* tip;
    bool shown;  // the buttons without a command stay hidden
  };
  static const Button kButtons[] = {
      {"Add", "增加", "增加记录", true},       {"AddNew", "新增", "", true},   {"Sel", "引用", "", true},
      {"Edit", "修改", "修改记录", false},     {"ReName", "更名", "", false},  {"Delete", "删除", "删除记录", true},
      {"Find", "查看", "点击查看大图", false}, {"Import", "引用", "", false},  {"Export", "导出", "导出到Excel", true},
      {"Print", "打印", "设计输入框形式", true},
  };
  for (const Button& b : kButtons) {
    QAction* a = tbrProp_->addAction(QString::fromUtf8(b.caption));
    const QString key = QString::fromLatin1(b.key);
    a->setObjectName(key);
    if (*b.tip) a->setToolTip(QString::fromUtf8(b.tip));
    a->setVisible(b.shown);
    connect(a, &QAction::triggered, this, [this, key] { ProcPropCommand(key); });
  }
  tbrProp_->setEnabled(!editor_->ViewOnly());
  auto* lblTXM = new QLabel(QStringLiteral("条码"), tbrProp_);
  lblTXM->setObjectName(QStringLiteral("lblTXM"));
  QAction* txmAction = tbrProp_->addWidget(lblTXM);
  txtBarCode_ = new QLineEdit(tbrProp_);
  txtBarCode_->setObjectName(QStringLiteral("txtBarCode"));
  QAction* barCodeAction = tbrProp_->addWidget(txtBarCode_);
  connect(txtBarCode_, &QLineEdit::returnPressed, this, &dlgInputEx::ProcBarCode);
  // Bar codes enter goods and asset lines; an inspection takes none.
  const bool barCodes = type.propType > 0 && type.id != 6022;
  txmAction->setVisible(barCodes);
  barCodeAction->setVisible(barCodes);
  // Asset movements pick their rows (no empty line), except the kinds
  // whose rows are typed in; rows to pick need a related table.
  static const QList<int> pickedOnly{5036, 5101, 6022, 6027, 6053, 6073, 6093};
  tbrProp_->findChild<QAction*>(QStringLiteral("Add"))
      ->setVisible(type.propType != 6 || !pickedOnly.contains(type.id));
  if (type.tableRel.isEmpty()) tbrProp_->findChild<QAction*>(QStringLiteral("Sel"))->setVisible(false);
  v->addWidget(tbrProp_);
  grdPage_ = new grid::FlexGrid(page);
  grdPage_->setObjectName(QStringLiteral("grdPage"));
  v->addWidget(grdPage_, 1);
  tabProp_->insertTab(0, page, QStringLiteral("明细"));
  // The approval tab shows only with the approval page.
  tabProp_->setTabVisible(1, false);
  tabProp_->setCurrentIndex(0);
  tabProp_->show();
  grid::mdlGridEx::InitGrid(*grdPage_, type.gridTypeC, true, 0);
  // Typing goes into the cells the detail kind leaves open, while the record
  // may be changed: never when viewing, nor while the approval page keeps
  // the rows as submitted.
  grid::FlexGrid::EditRules rules;
  rules.mode = grid::EditKeyboardMouse;
  rules.writable = [this] { return !editor_->ViewOnly() && (!authPage_ || authPage_->detailToolbarEnabled); };
  rules.cellTypable = [this](int, int col) { return MayEditDetailCell(DetailCtx(), grdPage_->ColKey(col)); };
  grdPage_->SetEditRules(std::move(rules));
  const int mode = editor_->Mode();
  if ((mode == kModeModify || mode == kModeApprove) && editor_->mlngID > 0)
    LoadProp(editor_->Session().db(), {type.tableSub, type.tableSubView, type.relField}, editor_->mlngID, *grdPage_);
  editor_->detailGrid = grdPage_->model();

  // The date editor lies hidden on the grid until a date cell is edited.
  dtPick_ = new QDateEdit(grdPage_->view()->viewport());
  dtPick_->setObjectName(QStringLiteral("dtPick"));
  dtPick_->setCalendarPopup(true);
  dtPick_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  dtPick_->hide();
  dtPick_->installEventFilter(this);
  grdPage_->view()->viewport()->installEventFilter(this);
  connect(dtPick_, &QDateEdit::dateChanged, this, [this] { OnDatePicked(); });
  connect(grdPage_, &grid::FlexGrid::BeforeEdit, this, &dlgInputEx::OnDetailBeforeEdit);
  connect(grdPage_, &grid::FlexGrid::ValidateEdit, this, &dlgInputEx::OnDetailValidate);
  // The totals follow the stored cell.
  connect(grdPage_, &grid::FlexGrid::AfterEdit, this, [this](int, int) { RecalcTotals(); });
  connect(grdPage_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(0);
  });
  // Lists of people take their names from the user picker, by the cell's button.
  for (int c = grdPage_->FixedCols(); c < grdPage_->Cols(); ++c)
    if (kApproverListKeys.contains(grdPage_->ColKey(c).toLower())) grdPage_->setColComboList(c, QStringLiteral("..."));
  connect(grdPage_, &grid::FlexGrid::CellButtonClick, this, &dlgInputEx::OnDetailCellButton);
}

void dlgInputEx::OnDetailCellButton(int row, int col) {
  const QString key = grdPage_->ColKey(col).toLower();
  if (!kApproverListKeys.contains(key) || row < grdPage_->FixedRows()) return;
  pickField_ = key;
  grdPage_->setRow(row);
  authPickTarget_ = 1;
  records::OpenListPicker(this, *this, records::PickUsers(params::gUseGroup, 1));
  authPickTarget_ = 0;
}

void dlgInputEx::ShowPopupMenu(int kind) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("Popup"));
  for (const PopupItem& item : PopupMenuItems(kind, editor_->Type().id)) {
    QAction* a = menu.addAction(item.caption);
    const int command = item.command;
    connect(a, &QAction::triggered, this, [this, command] { RunPopupCommand(command); });
  }
  menu.exec(QCursor::pos());
}

void dlgInputEx::RunPopupCommand(int command) {
  switch (command) {
    case 3:
      if (grdPage_) OpenGridSettings(*grdPage_, editor_->Type().gridTypeC);
      break;
    case 4:
      OpenGridSettings(*grdAuth_, kAuthActionsGridType);
      break;
    case 1124:
      if (grdPage_ && !editor_->ViewOnly()) InsertMtl(goods::clsMtl(), true);
      break;
    case 1126:
      if (grdPage_ && !editor_->ViewOnly()) DelProp();
      break;
    case -4:
      if (grdPage_ && !editor_->ViewOnly()) AutoEquipPD();
      break;
    default:
      break;
  }
}

void dlgInputEx::OpenGridSettings(grid::FlexGrid& grid, int gridType) {
  grid::dlgGridSet dlg(this);
  dlg.Init(&grid, gridType);
  core::Modal::Exec(dlg);
}

void dlgInputEx::AutoEquipPD() {
  if (!form_->Has(QStringLiteral("DepartMent"))) {
    platform::MsgBox(QStringLiteral("无部门设置字段，无法自动盘点！"));
    return;
  }
  if (recordeditor::AutoEquipPD(editor_->Session().db(), *grdPage_->model(), form_->Text(QStringLiteral("DepartMent"))))
    editor_->mbChanged = true;
}

DetailContext dlgInputEx::DetailCtx() const {
  const RecordType& type = editor_->Type();
  DetailContext ctx;
  ctx.recordType = type.id;
  ctx.propType = type.propType;
  ctx.detailGridType = type.gridTypeC;
  ctx.mainTable = type.tableName;
  ctx.movementKind = form_->Has(QStringLiteral("ZCIOType")) ? form_->Text(QStringLiteral("ZCIOType")) : QString();
  ctx.inspecting = inspecting_;
  return ctx;
}

void dlgInputEx::OnDetailBeforeEdit(int row, int col, bool& cancel) {
  if (grdPage_->ColDataType(col) == grid::TypeDate) {
    // Dates are picked in the date editor, not typed.
    cancel = true;
    OpenDatePicker(row, col);
  }
}

void dlgInputEx::OpenDatePicker(int row, int col) {
  const QRect cell = grdPage_->view()->visualRect(grdPage_->model()->IndexOf(row, col));
  dateRow_ = -1;  // placing the editor writes nothing
  dtPick_->setDate(DateEditorStart(grdPage_->TextMatrix(row, col), platform::Today()));
  dtPick_->setGeometry(cell.isValid() ? cell : QRect(0, 0, 120, 22));
  dateTag_ = grdPage_->TextMatrix(row, col);
  dateRow_ = row;
  dateCol_ = col;
  // The grid holds still while the editor lies over a cell.
  grdPage_->view()->verticalScrollBar()->setEnabled(false);
  grdPage_->view()->horizontalScrollBar()->setEnabled(false);
  grdPage_->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdPage_->view()->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  dtPick_->show();
  dtPick_->raise();
  dtPick_->setFocus();
}

void dlgInputEx::OnDatePicked() {
  if (dateRow_ < 0 || dateCol_ < 0 || !grdPage_) return;
  grdPage_->setTextMatrix(dateRow_, dateCol_, dtPick_->date().toString(QStringLiteral("yyyy-MM-dd")));
  if (editor_->Type().propType == 1) {
    // The row's goods line carries the new date at once.
    goods::ModelLineGrid lines(*grdPage_->model());
    if (const goods::MtlPtr line = lines.RowMtl(dateRow_)) goods::mdlMtl::UpdateGridRowToMtl(lines, dateRow_, *line);
  }
}

void dlgInputEx::HideDatePicker() {
  if (!dtPick_ || dtPick_->isHidden()) return;
  dtPick_->hide();
  grdPage_->view()->verticalScrollBar()->setEnabled(true);
  grdPage_->view()->horizontalScrollBar()->setEnabled(true);
  grdPage_->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grdPage_->view()->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

bool dlgInputEx::eventFilter(QObject* watched, QEvent* event) {
  if (dtPick_ && watched == dtPick_) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Escape) {
        // The text the cell had before the editor opened.
        if (dateRow_ >= 0 && dateCol_ >= 0) {
          const int row = dateRow_;
          dateRow_ = -1;
          grdPage_->setTextMatrix(row, dateCol_, dateTag_);
          dateRow_ = row;
        }
        HideDatePicker();
        return true;
      }
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        HideDatePicker();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
      HideDatePicker();
    }
  } else if (grdPage_ && watched == grdPage_->view()->viewport() && event->type() == QEvent::Wheel && dtPick_ &&
             !dtPick_->isHidden()) {
    return true;
  } else if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched)) {
    // A remark box of a user without the modify right (GuardRemarkBoxes).
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Paste) ||
        (key->key() == Qt::Key_Insert && (key->modifiers() & Qt::ShiftModifier)))
      return true;
    if (key->key() == Qt::Key_Menu) {
      ShowEditMenu(static_cast<QWidget*>(watched));
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void dlgInputEx::OnDetailValidate(int row, int col, bool& cancel) {
  const EditVerdict v =
      ValidateDetailEdit(editor_->Session().db(), *grdPage_->model(), row, col, grdPage_->EditText(), DetailCtx());
  grdPage_->setEditText(v.editText);
  if (v.refused) {
    platform::Warn(v.message);
    cancel = true;
  }
  editor_->mbChanged = true;
}

void dlgInputEx::RecalcTotals() {
  if (grdPage_) CalcPropTotal(*grdPage_->model(), *form_, editor_->Type().gridTypeC);
}

void dlgInputEx::ProcPropCommand(const QString& key) {
  if (!grdPage_ || editor_->ViewOnly()) return;
  // A pick handed back from here is a detail row, not a field's value.
  pickField_.clear();
  if (key == QLatin1String("Add")) {
    goods::clsMtl line;
    line.EditFlag = 1;
    InsertMtl(line, true);
  } else if (key == QLatin1String("AddNew")) {
    ProcProp(kModeAdd);
  } else if (key == QLatin1String("Sel")) {
    const std::optional<QString> oldDept = form_->Has(QStringLiteral("OldDepartMent"))
                                               ? std::optional<QString>(form_->Text(QStringLiteral("OldDepartMent")))
                                               : std::nullopt;
    const DetailPick pick = DetailPickOf(editor_->Type().id, editor_->Type().propType, editor_->mlngID, oldDept);
    switch (pick.kind) {
      case DetailPick::Kind::Goods: ProcFindMtl(); break;
      // Each chosen asset or person comes back through SetControlText as a
      // detail row.
      case DetailPick::Kind::Assets: records::OpenListPicker(this, *this, records::PickEquipment(1, pick.sqlCond)); break;
      case DetailPick::Kind::Staff: records::OpenListPicker(this, *this, records::PickEmployee(1)); break;
      case DetailPick::Kind::RelatedRows: OpenRelatedRows(); break;
    }
  } else if (key == QLatin1String("Delete")) {
    DelProp();
  } else if (key == QLatin1String("Print")) {
    editor_->PrintDetailRows(*grdPage_->model());
  } else if (key == QLatin1String("Export") || key == QLatin1String("Excel")) {
    grid::GridExportRequest request;
    request.window = this;
    request.grid = grdPage_->model();
    request.caption = windowTitle();
    grid::ExportGrid(request);
  }
}

void dlgInputEx::ProcProp(int oper) {
  const RecordType& type = editor_->Type();
  records::AddEditRequest r;
  r.mode = static_cast<records::EditMode>(oper);
  r.grid = grdPage_->model();
  r.currentRow = grdPage_->Row();
  r.gridType = type.gridTypeC;
  r.table = type.tableSub;
  r.groupTable = type.tableGroup;
  r.msgID = type.msgId;  // the record's right covers its rows
  r.parent = this;
  if (records::ObjectAddEdit(editor_->Session(), r) == 1) {
    editor_->mbChanged = true;
    RecalcTotals();
  }
}

void dlgInputEx::DelProp() {
  // The rows leave the grid only: the record's save takes them out of the
  // table with the rest of the record, and Cancel keeps them.
  QString caption;
  QVector<int> rows;
  if (!grid::mdlGridEx::ShowDelMsg(*grdPage_->model(), caption, rows)) return;
  grid::mdlGridEx::RemoveSelectedRows(*grdPage_->model());
  editor_->mbChanged = true;
  RecalcTotals();
}

void dlgInputEx::OpenRelatedRows() {
  // The rows of the related table come back through InsertRelOrderInfo.
  const RecordType& type = editor_->Type();
  finder::RelPickerContext context;
  context.db = &editor_->Session().db();
  context.sysDb = core::gDbSys.get();
  context.userName = editor_->Session().user().name;
  // Over the editor: a modal editor leaves no other window reachable.
  finder::dlgRelOrder picker(context, this);
  // The related table's own date field; the record's when it names none.
  const QString date = !type.dateCode.isEmpty() ? type.dateCode : type.dateField;
  picker.InitRel(type.tableRel, date.isEmpty() ? QStringLiteral("BillDate") : date, type.gridTypeC + 1, this);
  core::Modal::Exec(picker);
}

void dlgInputEx::ProcFindMtl() {
  const goods::MtlPtr current = DetailRowMtl(*grdPage_->model(), grdPage_->Row());
  catalogue::ui::ShowGoodsPicker(*this, current.get(), false, true);
}

fields::PickAnswer dlgInputEx::InsertRelOrderInfo(const grid::FlexGridModel& pickedRows) {
  if (!grdPage_) return fields::PickAnswer::NotHandled;
  const int n = pickedRows.SelectedRows();
  const int appended = recordeditor::InsertRelOrderInfo(pickedRows, *grdPage_->model());
  if (appended < 0) return fields::PickAnswer::Done;
  if (appended > 0) editor_->mbChanged = true;
  if (appended == n) platform::Info(RelRowsImportedMessage(n));
  return fields::PickAnswer::Done;
}

void dlgInputEx::ProcBarCode() {
  if (!grdPage_ || editor_->ViewOnly()) return;
  const int kind = editor_->Type().propType;
  if (kind == 1) {
    if (!InsertMtlByCode(*grdPage_->model(), grdPage_->Row(), txtBarCode_->text())) return;
  } else if (kind == 6) {
    const BarCodeLines scanned = ParseBarCodeLines(txtBarCode_->text());
    for (const auto& [code, count] : scanned.lines) {
      core::Decimal amount = count;
      InsertSBBarCodeEx(editor_->Session().db(), *grdPage_->model(), grdPage_->Row(), code, amount, DetailCtx(),
                        platform::Now());
    }
    RecalcTotals();
    if (!scanned.complete) return;
  } else {
    return;
  }
  editor_->mbChanged = true;
  txtBarCode_->clear();
}

fields::PickAnswer dlgInputEx::SetMtl(goods::clsMtl& line) {
  if (editor_->ViewOnly()) return fields::PickAnswer::NotHandled;
  RecordEditor::SetMtl(*form_, line);
  editor_->mbChanged = true;
  return fields::PickAnswer::Done;
}

fields::PickAnswer dlgInputEx::InsertMtl(const goods::clsMtl& line, bool addRow) {
  if (!grdPage_) return fields::PickAnswer::NotHandled;
  const int row = InsertDetailMtl(*grdPage_->model(), grdPage_->Row(), line, addRow);
  if (row > 0) {
    grdPage_->setRow(row);
    editor_->mbChanged = true;
  }
  return fields::PickAnswer::Done;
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
  connect(grdAuth_, &grid::FlexGrid::MouseDown, this, [this](int button, int, double, double) {
    if (button == 2) ShowPopupMenu(1);
  });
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
  // The detail rows as submitted stay while the flow runs.
  if (tbrProp_) tbrProp_->setEnabled(!editor_->ViewOnly() && page.detailToolbarEnabled);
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
  if (target == 1 && grdPage_ && (pickField_ == QLatin1String("userlistsee") || pickField_ == QLatin1String("authmanlist"))) {
    const int row = grdPage_->Row();
    const int col = grdPage_->ColIndex(pickField_);
    if (row < grdPage_->FixedRows() || col < 0) return;
    grdPage_->setTextMatrix(row, col, records::KeepItemsInText(grdPage_->TextMatrix(row, col), name));
    editor_->mbChanged = true;
  }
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
  if (!out.handled && grdPage_) {
    // No field waits for the pick: it is a detail row of the related table.
    const AssetRow added = InsertSBByID(editor_->Session().db(), *grdPage_->model(), grdPage_->Row(),
                                        editor_->Type().tableRel, code, id, DetailCtx(), platform::Now());
    if (!added.refusal.isEmpty()) platform::Warn(added.refusal);
    if (added.row > 0) editor_->mbChanged = true;
    RecalcTotals();
    return fields::PickAnswer::Done;
  }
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
    // The object summary follows the picked object; the save stores it.
    editor_->objSummaryId = out.detailObjId;
    editor_->objSummary = out.detailText;
    txtDetail_->setPlainText(out.detailText);
  }
  if (out.reloadCustodiansOf > 0) ReloadKeepers(out.reloadCustodiansOf);
  editor_->mbChanged = true;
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

void dlgInputEx::OnChange(fields::ControlItem* item) {
  // Values the load puts into the fields run no rule.
  if (!ready_ || !item) return;
  const ChangeRuleResult r = RunChangeRule(*form_, item->FieldName, item->ControlType == fields::ctDTPicker,
                                           editor_->Type().id, editor_->Session().db());
  if (!r.ok) {
    kInputExLog.Error(QStringLiteral("mCtrlItems_Change"), QString(), r.error);
    return;
  }
  // A plan's next date follows its last date and period.
  if (r.nextDate) fieldrules::ui::CalcNextDateN(*items_);
  editor_->mbChanged = true;
}

void dlgInputEx::OnKeyPress(fields::ControlItem* item, int& keyAscii) {
  if (!item) return;
  if (keyAscii == 13) {
    if (!RunEnterRule(*form_, item->FieldName, editor_->Session().db()))
      fields::mdlControl::CtrlItems_KeyPress(*items_, item, keyAscii);
    // Enter moves on to the next field, whatever the rule did.
    if (item->mCtrl)
      QCoreApplication::postEvent(item->mCtrl, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
  }
  const bool numberBox = item->ControlType == fields::ctTextBox && item->DateType == 1;
  keyAscii = FilterTypedCharacter(item->FieldName, numberBox, item->Text(), keyAscii);
}

void dlgInputEx::OnValidate(fields::ControlItem* item, bool& cancel) {
  if (!ready_ || !item) return;
  const LeaveRuleResult r = RunLeaveRule(*form_, item->FieldName, editor_->LeaveRules());
  if (!r.ok) {
    kInputExLog.Error(QStringLiteral("mCtrlItems_Validate"), QString(), r.error);
    return;
  }
  if (!r.message.isEmpty()) platform::MsgBox(r.message);
  if (r.cancel) cancel = true;
  // Leaving a field marks the record changed, edited or not.
  editor_->mbChanged = true;
}

void dlgInputEx::OnGotFocus(fields::ControlItem* item) {
  if (!item) return;
  const QString field = item->FieldName.toLower();
  // The group list was read with the record; without a group table there is none.
  if (field == QLatin1String("groupid")) return;
  if (field == QLatin1String("sfkname")) {
    if (item->IsLoadList || !item->cmbBox) return;
    // The payment plans of the record's contract.
    const std::optional<qint64> contract = editor_->ParentRowId();
    if (!contract) {
      kInputExLog.Error(QStringLiteral("mCtrlItems_GotFocus"), QString(), QStringLiteral("no contract row"));
      return;
    }
    QString key;
    fields::mdlControl::LoadComboListBySql(item->cmbBox, &editor_->Session().db(),
                                           QStringLiteral("Select * From HT_SFJH Where ObjID=?"),
                                           QStringLiteral("SFKName"), key, false, {*contract});
    item->IsLoadList = true;
    return;
  }
  fields::mdlControl::CtrlItems_GotFocus(*items_, item, editor_->Type().id);
}

void dlgInputEx::OnClick(fields::ControlItem* item) {
  if (!ready_ || !item) return;
  const QString field = item->FieldName.toLower();
  const RecordType& type = editor_->Type();
  switch (item->ControlType) {
    case fields::ctComboBox:
      if (field == QLatin1String("jystate")) {
        // The inspection fields of the detail grid open while the record is
        // not in inspection.
        inspecting_ = item->Text() != QStringLiteral("在检");
      } else if (field == QLatin1String("groupid")) {
        editor_->mlngGroupID = item->cmbBox ? params::WholeNumber(item->cmbBox->currentData()) : 0;
        if (type.id == 5107 && params::gUseGroup == 1) ReloadKeepers(editor_->mlngGroupID);
      } else if (field == QLatin1String("zciotype") && type.id == 6027) {
        // An issue is confirmed with OK; a receipt with 入库确定.
        const bool issue = item->Text() == QStringLiteral("出库");
        cmdAddLike_->setVisible(!issue);
        cmdOK_->setEnabled(issue);
      } else if (field == QLatin1String("jffrom") || field == QLatin1String("lytype")) {
        RecalcTotals();
      }
      {
        // A shared rule that hands a chosen record back (a contract by its
        // name) fills this combo's fields; the button's pick field stays.
        const QString buttonPick = pickField_;
        pickField_ = item->FieldName;
        fieldrules::ui::CtrlItems_Click(*items_, *item);
        pickField_ = buttonPick;
      }
      break;
    case fields::ctCheckBox:
      if (!OnCheckRule(*item, field)) return;
      break;
    case fields::ctCommandButton:
      // A picker the rule opens hands its pick back to this field.
      pickField_ = item->FieldName;
      OnButtonRule(*item, field);
      break;
    default:
      break;
  }
  editor_->mbChanged = true;
}

bool dlgInputEx::OnCheckRule(fields::ControlItem& box, const QString& field) {
  // Ticked or not, whatever state the box shows a tick with.
  const int value = box.chkBox && box.chkBox->checkState() != Qt::Unchecked ? 1 : 0;
  const auto setTicked = [&box](bool on) {
    if (box.chkBox) box.chkBox->setChecked(on);
  };
  if (field == QLatin1String("dbtype")) {
    // A transfer between departments moves one asset.
    if (value == 1 && grdPage_ && grdPage_->Rows() > 2) {
      platform::Warn(QStringLiteral("多台设备不能做部门级之间调拨！"));
      setTicked(false);
      return false;
    }
  } else if (field == QLatin1String("dbtype1")) {
    if (value == 1) {
      if (fields::ControlItem* group = items_->GetItem(QStringLiteral("groupid"))) {
        group->SetText(QString());
        group->SetEnabled(false);
      }
    } else {
      platform::MsgBox(QStringLiteral("是否取消临时调拨，取消后，调入单位自动变成为调拨来源了"));
      fields::ControlItem* to = items_->GetItem(QStringLiteral("newdepartment"));
      fields::ControlItem* from = items_->GetItem(QStringLiteral("olddepartment"));
      if (to && from) to->SetText(from->Text());
    }
  } else if (field == QLatin1String("delflag")) {
    if (value == 1 && grdPage_) {
      const int col = grdPage_->ColIndex(QStringLiteral("UseState"));
      for (int r = grdPage_->FixedRows(); col > 0 && r < grdPage_->Rows(); ++r)
        grdPage_->setTextMatrix(r, col, QStringLiteral("已报废"));
    }
  } else if (field == QLatin1String("cwflag")) {
    // Taking a posted record back out of the books is a finance right.
    const core::Recordset* record = editor_->Record();
    const bool posted = record && !record->Eof() && record->HasField(QStringLiteral("CWFlag")) &&
                        record->Int(QStringLiteral("CWFlag")) == 1;
    if (value == 0 && posted && editor_->OperDenied(6)) {
      setTicked(true);
      platform::Warn(QStringLiteral("需要取得财务核销执行权限，才能反核销操作!"));
      return false;
    }
  } else if (field == QLatin1String("flage")) {
    if (value == 1 && editor_->OperDenied(6)) {
      platform::Warn(QStringLiteral("需要取得财务付款执行权限，才能执行付款执行操作!"));
      box.SetEnabled(false);
      setTicked(false);
      return false;
    }
  } else {
    fieldrules::ui::CtrlItems_Click(*items_, box);
  }
  return true;
}

void dlgInputEx::OnButtonRule(fields::ControlItem& button, const QString& field) {
  const RecordType& type = editor_->Type();
  if (field == QLatin1String("objid") || field == QLatin1String("objname")) {
    OpenObjectPicker();
  } else if (field == QLatin1String("filepathopen")) {
    if (editor_->mlngID > 0 && !records::OpenRecordFile(editor_->Session().db(), records::FoldersOf(editor_->Session()),
                                                         type.tableName, editor_->mlngID))
      kInputExLog.Error(QStringLiteral("OpenCtrlFile"), type.tableName, QString::number(editor_->mlngID));
  } else if (field == QLatin1String("authmanlist") || field == QLatin1String("userlistsee") ||
             field == QLatin1String("userlistperm")) {
    records::OpenListPicker(this, *this, records::PickUsers(params::gUseGroup, 1));
  } else if (field == QLatin1String("groupid") || field == QLatin1String("oldgroupid")) {
    records::ui::PickTreeNode(this, *this, editor_->Session().db(), type.msgId, editor_->mlngParentID,
                              type.tableGroup, 0);
  } else if (field == QLatin1String("lbsubject")) {
    records::OpenListPicker(this, *this, records::PickUsersEx(params::gUseGroup));
  } else {
    fieldrules::ui::CtrlItems_Click(*items_, button);
  }
}

void dlgInputEx::OpenObjectPicker() {
  // The list the record's objects come from, by the record type.
  const int type = editor_->Type().id;
  records::ListPick pick;
  if (type >= 2001 && type <= 2998) {
    pick.id = 2;
  } else if (type >= 3001 && type <= 3998) {
    pick.id = 3;
  } else if (type >= 7001 && type <= 7998) {
    pick.id = 7;
  } else if ((type >= 4001 && type <= 4999) || (type >= 5001 && type <= 6999)) {
    pick.source = records::ListPick::Source::TableRow;
    pick.id = type <= 4999 ? 4247 : 5011;
    pick.showNav = true;
    pick.showProp = false;
    pick.hideToolBar = true;
  } else {
    return;
  }
  records::OpenListPicker(this, *this, pick);
}

void dlgInputEx::OnSelectObject() {
  pickField_ = QStringLiteral("objid");
  // By the group table: the asset list, the staff files of the parent
  // type's list, the contracts through the object picker.
  const QString group = editor_->Type().tableGroup.toLower();
  if (group == QLatin1String("equipment") || group == QLatin1String("v_equipment"))
    records::OpenListPicker(this, *this, records::PickEquipment(0, QString()));
  else if (group == QLatin1String("rs_dab") || group == QLatin1String("v_rs_dab"))
    records::OpenListPicker(this, *this, records::PickByObjList(editor_->Type().gridTypeG, 0));
  else if (group == QLatin1String("htb") || group == QLatin1String("ht_sb") || group == QLatin1String("v_htb"))
    OpenObjectPicker();
}

void dlgInputEx::ReloadKeepers(qint64 group) {
  fields::ControlItem* keeper = items_->GetItem(QStringLiteral("BGMan"));
  if (!keeper || !keeper->cmbBox) return;
  QString key;
  keeper->cmbBox->clear();
  fields::mdlControl::LoadComboListBySql(keeper->cmbBox, &editor_->Session().db(),
                                         QStringLiteral("Select * From v_Sys_users Where GroupID=? And AuthGrade>0"),
                                         QStringLiteral("Name"), key, true, {group});
  keeper->IsLoadList = true;
}

void dlgInputEx::OnAudit() {
  // Told by the button's caption: the audit word audits, the other unaudits.
  if (editor_->ProcAudit(cmdAudit_->text() == core::gAuditWord ? 1 : 0)) RefreshCallerRow(false);
  lblFlag_->setText(editor_->mlngCheckFlag == 1 ? QStringLiteral("已审核") : QStringLiteral("未审核"));
  cmdAudit_->setText(editor_->mlngCheckFlag != 0 ? core::gUnAuditWord : core::gAuditWord);
}

void dlgInputEx::OnExecute() {
  if (editor_->ProcExecute(cmdExec_->text() == QStringLiteral("执行") ? 1 : 0)) RefreshCallerRow(false);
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
  finder::dlgInput box({&editor_->Session().db(), core::gDbSys.get(), editor_->Session().user().name},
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
  if (core::gDbSys) {
    QString key = QStringLiteral("dlgInputExcmbFile") + QString::number(type.id);
    fields::mdlControl::LoadComboListBySql(cmbFile_, core::gDbSys.get(),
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
  // The record type's own rights id wins; without one the launcher's guards it.
  if (type->msgId <= 0) type->msgId = setup.msgId;
  if (setup.showSelObj == 1) type->showSelObj = 1;
  dlgInputEx dialog(session, *type, mode, setup.parentId, recordId, parent);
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
